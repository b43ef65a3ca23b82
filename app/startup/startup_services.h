#pragma once
// The small services the start-up rests on: the text logs, the command line,
// the write test of the temporary folder, the data-file version check, the
// layout twips factors, and the texts of the start-up's own messages.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

inline constexpr const char* kLineBreak = "\r\n";
inline constexpr const char* kDoubleLineBreak = "\r\n\r\n";
inline constexpr const char* kTripleLineBreak = "\r\n\r\n\r\n";

// ---------------------------------------------------------------------------
// Logs
enum LogKind : int32_t { kStartupLog = 1, kPrintLog = 2, kLoadProjectLog = 3 };

// "Relaywright Startup Log.txt" and the others; "" for a kind out of range.
std::string logFileName(int32_t kind);
// The folder the logs lie in (the program files folder); set by the start-up.
void SetLogFolder(std::string_view folder);
// Writes `text` right-trimmed as one CR LF line to the log of `kind`, anew when
// `truncate`. Kinds outside 1..3, blank texts and a log that failed once are
// ignored; an error switches that log off until the program starts again.
void AppendLogLine(int32_t kind, std::string_view text, bool truncate = false);
// The date and time line that opens a log: "mm-dd-yyyy, hh:mm:ss".
std::string logDateTimeLine();
// Clears the failed-log flags (tests; a new start of the program).
void ResetLogFailures();

// ---------------------------------------------------------------------------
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

private:
    struct Switch {
        std::string name;
        std::string value;
    };
    std::vector<Switch> switches_;
    std::vector<std::string> files_;
    bool hasSwitches_ = false;
};

// The trimmed text without one leading and then one trailing quote (' or ").
std::string StripCommandLineQuotes(std::string_view text);

// ---------------------------------------------------------------------------
// Checks
// "" when the temporary folder can be written and read back, else the error.
std::string TestTempFolder(std::string_view tempFolder);
// 1 when `folder`/`name` is a file starting with the little-endian float `version`.
int32_t CheckDataFileVersion(std::string_view folder, std::string_view name, float version);

inline constexpr int32_t kSmallestScreenWidth = 800;
inline constexpr int32_t kSmallestScreenHeight = 590;
// "" when the screen is large enough, else the message that ends the start.
std::string screenSizeMessage(int32_t widthPixels, int32_t heightPixels);

// The main window's layout factors for the screen's dots per inch.
struct TwipsPerPixel {
    double x = 15;
    double y = 15;
    bool operator==(const TwipsPerPixel&) const = default;
};
TwipsPerPixel screenTwipsPerPixel(int32_t dpiX, int32_t dpiY);
TwipsPerPixel& LayoutTwipsPerPixel();
void SetScreenTwipsPerPixel(int32_t dpiX, int32_t dpiY);

// The DPI notice: its text when it is due, "" when not (twips per pixel of
// the screen, and whether the user ticked "Don't Show Me This Message Again").
std::string dpiNoticeText(double twipsPerPixelX, double twipsPerPixelY, bool suppressed);

// ---------------------------------------------------------------------------
// Message texts
std::string criticalFolderMessage(std::string_view dataRoot, std::string_view errorText);
std::string tempFolderCreationMessage(std::string_view folder, std::string_view errorText);
std::string classDataFileMessage(int32_t result);
std::string systemLibraryMessage(std::string_view path);
std::string unexpectedErrorMessage(std::string_view description);
inline constexpr const char* kUnableToContinueMessage = "Unable to continue loading The Relaywright.";
std::string fontWarningMessage();
// Without any installed font to print with, the start-up warns once (not
// under "/nofontcheck", like the program-font warning).
bool trueTypeWarningDue(std::string_view defaultFontName, const CommandLine& line);
inline constexpr const char* kNoTrueTypeFontsWarning =
    "No TrueType fonts were found. Without a TrueType font text in a printed diagram will be different from the "
    "same text that is displayed on the screen. Installing a TrueType font is recommended before doing any "
    "printing.";
std::string crashRecoveryQuestion();
std::string learningCenterQuestion();
inline constexpr const char* kLearningCenterTitle = "Relaywright Learning Center WEB Site";
inline constexpr const char* kLayersOffNotice = "Both the symbol grid layer and the drawing layer are currently turned off.";

} // namespace relaywright
