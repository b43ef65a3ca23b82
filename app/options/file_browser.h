#pragma once
// The program's file browser (frmLoad): Setup shows it modally for one task
// and leaves the user's choice in PRV_Cancel, PRV_RetPath and PRV_RetName.
//
// Until the browser itself is built, a system file dialog stands in for the
// tasks of saving (mode 1) and opening (mode 34) a project and of choosing a
// module data file (modes 26 to 29). Tests answer through
// SetFileBrowserHandler instead of a window.

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace relaywright {

namespace browsermode {
inline constexpr int32_t kSaveProject = 1;
inline constexpr int32_t kOpenProject = 34;
inline constexpr int32_t kPlcIoModule = 26;
inline constexpr int32_t kTerminalStrip = 27;
inline constexpr int32_t kVariableSpeedDrive = 28;
inline constexpr int32_t kSoftStarter = 29;
} // namespace browsermode

// What the browser is asked to show.
struct FileBrowserRequest {
    int32_t mode = 0;
    std::string folder;
    std::string name;
    int32_t disableToolWindows = 0;
    int32_t allowEmpty = 0;
};

// What the user chose.
struct FileBrowserAnswer {
    bool cancelled = true;
    std::string folder; // with or without the trailing "/"
    std::string name;
};

using FileBrowserHandler = std::function<FileBrowserAnswer(const FileBrowserRequest&)>;
// Replaces the window by `handler` (nullptr: the window again); answers the previous one.
FileBrowserHandler SetFileBrowserHandler(FileBrowserHandler handler);

class frmLoad {
public:
    // Shows the browser modally over `owner` for `mode`, starting in
    // `folder` with `name` proposed.
    void Setup(QWidget* owner, int32_t mode, const std::string& folder, const std::string& name,
               int32_t disableToolWindows, int32_t allowEmpty);

    bool PRV_Cancel = true;
    std::string PRV_RetPath;
    std::string PRV_RetName;
};

} // namespace relaywright
