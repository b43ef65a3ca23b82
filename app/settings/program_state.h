#pragma once
// What the start-up establishes about this run of the program for every room:
// the program's folder, its command line, and how far the run has come.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

// Command line. Arguments are whole: a switch is an argument equal to one of
// the program's switch names without regard to case ("/load", "Export Folder
// Path"); the arguments after it up to the next switch are its value, joined
// by blanks, case kept. "/noautoload" and "/nofontcheck" take no value, so an
// argument after them is a file.
class CommandLine {
public:
    CommandLine() = default;
    explicit CommandLine(std::vector<std::string> arguments);

    // "" when absent, "1" when present without a value.
    std::string GetCommandLineSwitch(std::string_view name) const;
    // The arguments that are neither a switch nor a switch's value.
    const std::vector<std::string>& files() const { return files_; }
    bool hasSwitches() const { return hasSwitches_; }
    // Where each of files() stands among the arguments (0-based).
    const std::vector<size_t>& fileArguments() const { return fileArguments_; }
    // Where the arguments of a switch's value stand; empty when it is absent
    // or has none.
    std::vector<size_t> switchArguments(std::string_view name) const;

private:
    struct Switch {
        std::string name;
        std::string value;
        std::vector<size_t> arguments; // of the value
    };
    std::vector<Switch> switches_;
    std::vector<std::string> files_;
    std::vector<size_t> fileArguments_;
    bool hasSwitches_ = false;
};

// The trimmed text without one leading and then one trailing quote (' or ").
std::string StripCommandLineQuotes(std::string_view text);

// Set by the start-up (and the shut-down), read by the rooms it concerns.
struct ProgramState {
    std::string ProgramFolder;       // the executable's folder
    CommandLine commandLine;
    bool StartupCompleted = false;   // the settings are written back only then
    bool MainWindowTracking = false; // the main window's moves and sizes go into the settings
    int32_t BitmapBackgroundColor = -1; // "/ChangeBitmapBackgroundColor", else -1
};
ProgramState& programState();

} // namespace relaywright
