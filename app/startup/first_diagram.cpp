/*
 * Picks the diagram the start-up opens by trying the sources in a fixed order and returning at the
 * first that applies, together with the log lines that tell which one it was.
 */
#include "app/startup/first_diagram.h"

#include "app/files/file_routines.h"
#include "app/settings/program_state.h"
#include "shared/le_codec.h"

namespace relaywright {

FirstDiagramChoice chooseFirstDiagram(const FirstDiagramInputs& inputs)
{
    if (inputs.recoveryAccepted)
        return {FirstDiagramCase::Recovery, inputs.recoveryFile, {"  -file_name:" + inputs.recoveryFile}};

    const CommandLine& line = inputs.commandLine;
    if (!line.hasSwitches() && !line.files().empty()) {
        const std::string file = StripCommandLineQuotes(line.files().front());
        if (!file.empty()) {
            // An empty long form means none was found, so the path as typed is kept.
            std::string longForm = GetLongPath(file);
            if (longForm.empty()) longForm = file;
            return {FirstDiagramCase::BareFile,
                    longForm,
                    {"  -no switch/command:", "    - file short: " + file, "    - file long: " + longForm}};
        }
    }

    const std::string load = line.GetCommandLineSwitch("/load");
    // A value of "1" is not taken as a file name and falls through to the choices below.
    if (!load.empty() && load != "1")
        return {FirstDiagramCase::LoadSwitch, StripCommandLineQuotes(load), {"  -switch/command"}};

    // A last name of blanks only counts as none.
    if (rw::le::trim(inputs.lastDiagramName).empty() || !inputs.loadLastDiagram ||
        !line.GetCommandLineSwitch("/noautoload").empty())
        return {FirstDiagramCase::DefaultTemplate, inputs.defaultTemplate, {"  -no file"}};

    return {FirstDiagramCase::LastDiagram, inputs.lastDiagramName,
            {"  -last diagram worked:" + inputs.lastDiagramName}};
}

} // namespace relaywright
