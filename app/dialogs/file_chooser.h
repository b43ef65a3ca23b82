#pragma once
// Choosing a file or folder from any room: the request names a file
// browser mode and where to start, the answer the folder and name chosen.
// The browser window itself (frmLoad) belongs to app/options, above most of
// its callers; the start-up sets it as the chooser (SetFileBrowserWindow).
// Tests of the callers answer through SetFileBrowserHandler instead of a
// window.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace relaywright {

// FileBrowserMode values (the setup_type of frmLoad::Setup).
namespace browsermode {
inline constexpr int32_t kSaveProject = 1;
inline constexpr int32_t kSaveLegend = 3;
inline constexpr int32_t kSelectLegend = 5;
inline constexpr int32_t kLoadPicture = 11;
inline constexpr int32_t kSaveTemplate = 12;
inline constexpr int32_t kLoadTemplate = 13;
inline constexpr int32_t kSavePdf = 15;
inline constexpr int32_t kSaveBitmap = 20;
inline constexpr int32_t kSaveLog = 21;
inline constexpr int32_t kOpenLog = 22;
inline constexpr int32_t kLoadPlcModule = 26;
inline constexpr int32_t kLoadTerminalStrip = 27;
inline constexpr int32_t kLoadSpeedDrive = 28;
inline constexpr int32_t kLoadSoftStarter = 29;
inline constexpr int32_t kCustom = 31;
inline constexpr int32_t kOpenProject = 34;
inline constexpr int32_t kSaveDxf = 46;
} // namespace browsermode

// Option flags.
inline constexpr int32_t kBrowserAskOverwrite = 0x2;
inline constexpr int32_t kBrowserListedFileOnly = 0x1000;

// Dialog kinds and display items.
inline constexpr int32_t kBrowserOpen = 0;
inline constexpr int32_t kBrowserSave = 1;
inline constexpr int32_t kShowFoldersOnly = 1;
inline constexpr int32_t kShowFilesOnly = 2;
inline constexpr int32_t kShowFoldersAndFiles = 3;

// The eleven values of frmLoad::CustomSettings (valid_filetype is not used).
struct BrowserCustomSettings {
    std::string caption;
    int32_t dialogType = kBrowserOpen;
    int32_t displayItems = kShowFoldersAndFiles;
    int32_t flags = 0;
    std::string filterString;
    std::string defaultFilter;
    int32_t validFileType = 0;
    std::string button1Caption;
    std::string button2Caption;
    bool allowUserActions = true;
    bool mustUseDefaultExt = false;
};

// What the browser is asked to show.
struct FileBrowserRequest {
    int32_t mode = 0;
    std::string folder;
    std::string name;
    int32_t disableToolWindows = 0;
    int32_t allowEmpty = 0;
    std::optional<BrowserCustomSettings> custom{}; // mode 31 (browsermode::kCustom) only
};

// What the user chose.
struct FileBrowserAnswer {
    bool cancelled = true;
    std::string folder; // with or without the trailing "/"
    std::string name;
    int16_t typeIndex = -1;  // the chosen file type's list position
    std::string defaultExt{}; // the chosen type's extension
};

using FileBrowserHandler = std::function<FileBrowserAnswer(const FileBrowserRequest&)>;
// Replaces the window by `handler` (nullptr: the window again); answers the previous one.
FileBrowserHandler SetFileBrowserHandler(FileBrowserHandler handler);
// The handler a test set; empty when the window answers.
const FileBrowserHandler& fileBrowserHandler();

// The browser window, shown modally over `owner` (nullptr: centred on the screen).
using FileBrowserWindow = std::function<FileBrowserAnswer(QWidget* owner, const FileBrowserRequest& request)>;
void SetFileBrowserWindow(FileBrowserWindow window);

// The handler's answer when a test set one, else the window's; cancelled
// when there is neither.
FileBrowserAnswer ChooseFile(QWidget* owner, const FileBrowserRequest& request);

} // namespace relaywright
