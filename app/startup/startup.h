#pragma once
// InitializeProgram: brings the whole program up, step by step, each step
// first writing its line to the start-up log.

#include "app/settings/settings.h"
#include "app/startup/startup_services.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace relaywright {

class frmmain;

// The start-up's plain system message boxes (title "The Relaywright"); tests
// replace the handler to record them.
enum class PlainIcon { Information, Warning, Error };
using PlainMessageHandler = std::function<void(const std::string& text, PlainIcon icon)>;
PlainMessageHandler SetPlainMessageHandler(PlainMessageHandler handler);
void ShowPlainMessage(const std::string& text, PlainIcon icon);

// What the start-up reads of its surroundings; main fills it from the process.
struct StartupEnvironment {
    std::string programFolder;           // the executable's folder
    // The command line without the program, a relative file argument made
    // absolute in the folder the program was started in: as the program's
    // texts hold it, and as given (its characters may be more than those).
    std::vector<std::string> arguments;
    std::vector<QString> givenArguments;
    bool setCurrentFolder = true;        // make the program folder the current folder
    int32_t screenWidth = 0, screenHeight = 0; // pixels of the primary screen
    int32_t dpiX = 96, dpiY = 96;              // its logical dots per inch
    static StartupEnvironment ofProcess(int argc, char* argv[]);
    // The arguments of main's argv (the program's name first; their bytes
    // read name by name as the browser reads names on disk), read while the
    // current folder is still the one the program was started in.
    void takeArguments(int argc, char* argv[]);
};

// What only the start-up keeps; what it establishes for the other rooms is
// programState() (app/settings/program_state.h) and programSettings().
struct StartupState {
    std::string DefaultFontName;
};
StartupState& startupState();

// The system library must open, read and hold at least 3 symbols.
// What reading the system library's directory gave.
struct LibraryDirectoryRead {
    bool opened = false;
    bool failed = false;
    int32_t symbolCount = 0;
};
LibraryDirectoryRead readSystemLibraryDirectory(const std::string& path);
bool systemLibraryUsable(const LibraryDirectoryRead& read);

enum class StartupResult { Ready, Ended };
// Runs the start-up. Ended: a check failed after its message (or an
// unexpected error); the caller ends the process without shut-down.
StartupResult InitializeProgram(const StartupEnvironment& environment);
// Releases the main window (shut-down, tests).
void UnloadMainWindow();

} // namespace relaywright
