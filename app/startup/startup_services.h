#pragma once
// The small services the start-up rests on: the write test of the temporary
// folder, the data-file version check, and the texts of the start-up's own
// messages. The logs are app/files/program_logs.h, the command line
// app/settings/program_state.h.

#include "app/project/recovery_files.h"
#include "app/settings/program_state.h"
#include "app/text/text_utils.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace relaywright {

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

// The DPI notice: its text when it is due, "" when not (twips per pixel of
// the screen, and whether the user ticked "Don't Show Me This Message Again").
std::string dpiNoticeText(double twipsPerPixelX, double twipsPerPixelY, bool suppressed);

// ---------------------------------------------------------------------------
// Message texts
std::string criticalFolderMessage(std::string_view dataRoot, std::string_view errorText);
// The first start in a data root that stands in for a documents folder the
// code page cannot name: why, and where the program's data and the user's
// projects are instead.
QString movedDataRootMessage(const QString& documents, const QString& dataRoot);
// The start refused: not even the stand-in folder `tried` can be named.
QString unnameableDataRootMessage(const QString& tried);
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
// The start's recovery question: it names the diagram the file holds (or
// that it had no name) and when the file was written.
std::string crashRecoveryQuestion(const RecoveryFileOnOffer& file);
std::string learningCenterQuestion();
inline constexpr const char* kLearningCenterTitle = "Relaywright Learning Center WEB Site";
inline constexpr const char* kLayersOffNotice = "Both the symbol grid layer and the drawing layer are currently turned off.";

} // namespace relaywright
