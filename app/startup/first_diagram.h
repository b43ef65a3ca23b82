#include "app/settings/program_state.h"
#pragma once
// The choice of the first diagram at start-up: recovery file, a file named on
// the command line, "/load", the default project template or the last diagram.


#include <string>
#include <vector>

namespace relaywright {

enum class FirstDiagramCase { Recovery, BareFile, LoadSwitch, DefaultTemplate, LastDiagram };

struct FirstDiagramInputs {
    bool recoveryAccepted = false;
    std::string recoveryFile;       // the auto-save file
    CommandLine commandLine;
    std::string lastDiagramName;    // [Files] "Last Diagram Name"
    bool loadLastDiagram = false;   // [Files] "Load Last Diagram"
    std::string defaultTemplate;    // "Default.rpz" of the Project Wizard Templates folder
};

struct FirstDiagramChoice {
    FirstDiagramCase kind = FirstDiagramCase::DefaultTemplate;
    std::string path;                  // the file to open, or the template to read
    std::vector<std::string> logLines; // the start-up log lines of the choice
};

FirstDiagramChoice chooseFirstDiagram(const FirstDiagramInputs& inputs);

} // namespace relaywright
