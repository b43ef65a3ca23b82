#pragma once
// The file browser's rules as plain functions of their inputs, so they are
// tested as tables and the window (file_browser.h) only applies them: what
// each browser mode shows, the file types and their extensions, finding a
// listed name, when accept is possible, the default-extension rule, the
// overwrite question and the layout of the window.

#include "app/dialogs/file_chooser.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

// What a mode fixes. `startType` is the extension whose type is selected at
// start (empty: none); `defaultExt` is PRV_DefaultExt after the start.
struct BrowserModeSettings {
    std::string caption;
    std::string filter; // type text and pattern alternately, "|" between pieces
    std::string startType;
    std::string defaultExt;
    int32_t kind = kBrowserOpen;
    int32_t flags = 0;
    bool preview = false;
};

// The settings of a built-in mode; `diagramExtension` is the environment
// option's diagram file name extension (modes 1 and 34; blank gives "LAD").
// nullopt for a value that is no built-in mode (31 is the caller's).
std::optional<BrowserModeSettings> builtInBrowserMode(int32_t mode, std::string_view diagramExtension);

// The settings mode 31 takes from the custom settings: the default filter
// selects the start type and is the default extension, but "*" gives none.
BrowserModeSettings customBrowserMode(const BrowserCustomSettings& custom);

struct FileType {
    std::string text;      // as the type list shows it
    std::string extension; // taken from the text: "Legend Files [*.LEG]" gives "LEG"
};

// The types of a filter text: every even-numbered piece is a type text; the
// pattern pieces are not read.
std::vector<FileType> LoadFileTypes(std::string_view filter);
// The extension a type text names: after its last ".", cut at the first "]",
// trimmed.
std::string fileTypeExtension(std::string_view typeText);
// The index of the first type whose extension equals the part after the last
// "." of `extensionOrName` (any case); -1 for a blank text or no match.
int32_t SelectFileType(const std::vector<FileType>& types, std::string_view extensionOrName);
// The pattern the file list shows for a type's extension ("*." + extension).
std::string filePatternOf(std::string_view extension);
// The same as a file-system name filter: "*.*" matches every name, as it
// did on the system the names came from.
std::string nameFilterOf(std::string_view extension);

// The listed file that `text` names: left-trimmed, any case, equal to a
// listed name (trimmed). A name listed in exactly the case typed wins over
// the first listed in another case (names differing by case alone may lie
// side by side here). nullopt when the text is blank or names no listed file.
std::optional<int32_t> findListedFile(std::string_view text, int32_t count,
                                      const std::function<std::string(int32_t)>& nameAt);

// UpdateOkButton's rule.
struct OkButtonInputs {
    int32_t displayItems = kShowFoldersAndFiles;
    int32_t flags = 0;
    bool folderSelected = false;
    int32_t selectedFiles = 0;
    bool nameBlank = true;
    bool canReturnEmpty = false;
};
bool okButtonEnabled(const OkButtonInputs& in);

// The default-extension rule at accept: "." + the extension is appended to a
// name with no "." in it, and with `mustUse` to one that does not hold the
// extension (exact case) anywhere. A blank name, an empty extension and "*"
// are left alone.
std::string applyDefaultExtension(std::string_view name, std::string_view defaultExt, bool mustUse);

// The question asked before a file is overwritten.
std::string overwriteQuestion(std::string_view path);
// The message for a name that cannot be a file name.
std::string invalidFileNameMessage(std::string_view name);
// The message for a folder or file name that holds a character the
// program's code-page texts lack (the folder's first); nullopt when both
// can be held.
std::optional<QString> unholdableNameMessage(const QString& folder, const QString& name);
// The question asked before files or a folder go to the trash.
std::string moveToTrashQuestion(const std::vector<std::string>& names);

// ---- Layout (pixels of the client area) -----------------------------------

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool operator==(const Box&) const = default;
};

inline constexpr int kBrowserMinimumWidth = 550;  // the window, with its frame
inline constexpr int kBrowserMinimumHeight = 400;
inline constexpr int kPreviewDividerWidth = 20;
inline constexpr int kPreviewDividerLeast = 400; // least left edge while dragged
inline constexpr int kPreviewRightSpace = 100;   // least space right of the divider
inline constexpr int kHorizontalBarHeight = 5;
inline constexpr int kTypeBarHeight = 35; // the name bar is as high
inline constexpr int kBrowserButtonWidth = 81;
inline constexpr int kBrowserButtonHeight = 25;
inline constexpr int kPaneTop = 10;

struct BrowserLayoutInput {
    int width = 0;  // client area
    int height = 0;
    int displayItems = kShowFoldersAndFiles;
    bool preview = false; // the pane exists (enabled and files shown)
    bool parked = false;
    int dividerPosition = 0; // stored left edge of the open divider
    int dividerTop = 0;      // top of the horizontal bar
};

struct BrowserLayout {
    int dividerPosition = 0; // the stored position after the width rule
    int dividerTop = 0;      // the bar's top after its limits
    Box tree, bar, list;
    Box typeBar, nameBar;
    Box accept, cancel;
    Box divider, preview, line;
};

// The horizontal bar's limits for a client height: below the tree's top, and
// far enough above the bars and buttons (and 250 above the window's bottom).
int horizontalBarTopLimit();
int horizontalBarBottomLimit(int clientHeight);
// Where the horizontal bar starts when no position is stored.
int defaultHorizontalBarTop(int clientHeight);

BrowserLayout layOutBrowser(const BrowserLayoutInput& in);

// The open divider's left edge while dragged with the mouse at x.
int draggedDividerPosition(int mouseX, int grabOffset, int clientWidth);

} // namespace relaywright
