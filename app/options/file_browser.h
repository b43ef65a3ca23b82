#pragma once
// frmLoad: the program's one file and folder chooser. Every command that
// opens, saves, exports, inserts or picks a file or folder goes through it;
// it never opens the chosen file itself, it returns a folder and a name.
//
// The calling protocol:
//     frmLoad browser;
//     browser.CustomSettings(...);          // mode 31 only
//     browser.Setup(owner, mode, folder, name, disable_windows, canreturnempty_flag);
//     if (!browser.PRV_Cancel) use(browser.PRV_RetPath, browser.PRV_RetName);
// Setup shows the browser modally and returns when it has closed. The mode
// (FileBrowserMode, file_browser_rules.h) fixes the caption, the file types,
// open or save, the option flags and whether a preview pane (file_preview.h)
// is shown. The window's size, view style and dividers are kept in the
// "Browser" section of the main settings file from one opening to the next.
//
// Rooms below this one reach it through ChooseFile (app/dialogs/file_chooser.h),
// which the start-up points at ShowFileBrowser. Tests of the callers answer
// through SetFileBrowserHandler instead of a window; tests of the browser
// call prepare() and show it themselves.

#include "app/dialogs/form_dialog.h"
#include "app/options/file_browser_rules.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace relaywright {

class FileList;
class FilePreviewPane;
class FolderTree;

// The horizontal bar between tree and list and the vertical divider left of
// the preview: a bar in interface colours that follows a left-button drag.
class BrowserBar : public QWidget {
public:
    explicit BrowserBar(QWidget* parent);
    void setColours(const QColor& normal, const QColor& hover, const QColor& dragged);
    bool isDragged() const { return dragged_; }
    bool draggable = true;
    // The drag, in the parent's coordinates: pressed at, moved to, released at.
    std::function<void(QPoint)> onPressed, onMoved, onReleased;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor normal_, hover_, draggedColour_;
    bool dragged_ = false;
};

class frmLoad : public FormDialog {
public:
    explicit frmLoad(QWidget* parent = nullptr);
    ~frmLoad() override;

    // Mode 31: stores the caller's settings; Setup applies them.
    void CustomSettings(const std::string& caption, int32_t dialog_type, int32_t display_items, int32_t flags,
                        const std::string& filter_string, const std::string& default_filter, int32_t valid_filetype,
                        const std::string& button1_caption, const std::string& button2_caption,
                        bool allow_useractions, bool mustuse_defaultext);
    // Prepares the browser for `setup_type` and shows it modally over `hwnd`,
    // starting in `temp_path` (empty: the data root) with `temp_name` proposed.
    void Setup(QWidget* hwnd, int32_t setup_type, const std::string& temp_path, const std::string& temp_name,
               int32_t disable_windows, int32_t canreturnempty_flag);
    // Setup's steps up to showing the window.
    void prepare(int32_t setup_type, const std::string& temp_path, const std::string& temp_name,
                 int32_t disable_windows, int32_t canreturnempty_flag);
    // Parks (non-zero) or opens (0) the preview pane.
    void SetWindowDividerClosedStatus(int32_t close_status);
    void ApplyColors() override;

    // Results, read after Setup.
    bool PRV_Cancel = true;
    std::string PRV_RetPath;
    std::string PRV_RetName;
    std::string PRV_DefaultExt;
    int16_t PRV_RetFileFormatIndex = -1;

    // The form's controls.
    FolderTree* Dir1;
    FileList* File1;
    BrowserBar* picHDivider;
    std::array<QWidget*, 2> Picture1;  // 0 type bar, 1 name bar
    std::array<QToolButton*, 5> ribFileDisplayType;
    std::array<QLabel*, 2> Label1;
    QComboBox* ctcomboFileType;
    QLineEdit* txtFileName;
    std::array<QPushButton*, 2> Command1; // 0 accept, 1 cancel
    BrowserBar* WindowDivider;
    QToolButton* sspanelWindowDividerClose;
    FilePreviewPane* picPreview;
    QFrame* Line1;

    // State the tests read.
    int32_t displayItems() const { return displayItems_; }
    int32_t dialogKind() const { return kind_; }
    int32_t flags() const { return flags_; }
    bool previewEnabled() const { return previewEnabled_; }
    bool previewParked() const { return parked_; }
    int previewDividerPosition() const { return dividerPosition_; }
    int horizontalBarTop() const { return dividerTop_; }
    int32_t viewStyle() const;
    const std::vector<FileType>& fileTypes() const { return types_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyMode(int32_t setupType);
    void applyButtonCaptions(const std::string& accept, const std::string& cancel);
    void readWindowSettings();
    void writeWindowSettings() const;
    void disableToolWindows();
    void restoreToolWindows();
    void selectType(int32_t index);
    void selectViewStyle(int32_t style);
    void LayoutForm();
    void folderChanged();
    void fileListed();
    void fileSelected(const QString& path);
    void nameChanged();
    std::string SelectListedFile(const std::string& text);
    void UpdateOkButton();
    void acceptClicked();
    bool acceptsName(const std::string& folder, const std::string& name);
    void reachPickedFile(const std::string& name);
    std::string nameText() const;
    void setNameText(const std::string& text);
    // The name as the file system has it (it may hold characters the
    // program's texts lack, which accept then refuses by name).
    void setShownName(const QString& name);

    // Set by Setup.
    bool setUp_ = false;
    int32_t displayItems_ = kShowFoldersAndFiles;
    int32_t kind_ = kBrowserOpen;
    int32_t flags_ = 0;
    bool previewEnabled_ = false;
    bool parked_ = false;
    int dividerPosition_ = 0;
    int dividerTop_ = 0;
    bool canReturnEmpty_ = false;
    bool mustUseDefaultExt_ = false;
    bool userActions_ = true;
    std::vector<FileType> types_;
    std::optional<BrowserCustomSettings> custom_;
    // The proposed name, looked up once the start folder has been listed.
    std::optional<std::string> pendingName_;
    std::string initialNameText_;

    // Name box flags.
    bool backspaceTyped_ = false;
    bool changeGuard_ = false;
    bool fillingTypes_ = false;

    // Drags.
    int barDragStart_ = 0;
    int barDragTop_ = 0;
    int dividerGrabOffset_ = 0;
    QWidget* barOutline_ = nullptr;

    // Tool windows disabled while the browser is open, with the state to give back.
    bool toolWindowsDisabled_ = false;
    bool libraryWasEnabled_ = true;
    std::optional<bool> positionWindowWasEnabled_;
    std::optional<bool> panelButtonsWereEnabled_;
    bool unloaded_ = false;
};

// ChooseFile's window (set by the start-up): frmLoad with the request's
// custom settings (mode 31), shown over `owner`, its results as the answer.
FileBrowserAnswer ShowFileBrowser(QWidget* owner, const FileBrowserRequest& request);

} // namespace relaywright
