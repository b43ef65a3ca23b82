#pragma once
// The program's message box: ShowMessageBox fills the modal dialog frmMsgBox
// and answers the code of the button that closed it. Every message of the
// program goes through it, and so do the engine's (RouteEngineMessageBoxes),
// so a test that installs a message handler sees all of them without a window.

#include "app/dialogs/form_dialog.h"
#include "app/text/text_utils.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user/user.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace relaywright {

// MessageBoxFlags: a button set, an icon and the default button added together.
using MessageBoxFlags = int32_t;
namespace msgbox {
inline constexpr MessageBoxFlags kOk = 0;
inline constexpr MessageBoxFlags kOkCancel = 1;
inline constexpr MessageBoxFlags kAbortRetryIgnore = 2;
inline constexpr MessageBoxFlags kYesNoCancel = 3;
inline constexpr MessageBoxFlags kYesNo = 4;
inline constexpr MessageBoxFlags kRetryCancel = 5;
inline constexpr MessageBoxFlags kYesNoToAll = 6; // Yes, No, Yes To All, No To All, Cancel
// What to do with a thing kept aside: Open It, Delete It, Keep It (ESC and
// the close box keep it).
inline constexpr MessageBoxFlags kOpenDeleteKeep = 7;
inline constexpr MessageBoxFlags kIconError = 16;
inline constexpr MessageBoxFlags kIconQuestion = 32;
inline constexpr MessageBoxFlags kIconWarning = 48;
inline constexpr MessageBoxFlags kIconInformation = 64;
inline constexpr MessageBoxFlags kIconConfirmation = 112;
inline constexpr MessageBoxFlags kDefaultButton2 = 256;

inline constexpr MessageBoxFlags kButtonSetMask = 0x0F;
inline constexpr MessageBoxFlags kIconMask = 0x70;

// Result codes.
inline constexpr int32_t kResultOk = 1;
inline constexpr int32_t kResultCancel = 2;
inline constexpr int32_t kResultAbort = 3;
inline constexpr int32_t kResultRetry = 4;
inline constexpr int32_t kResultIgnore = 5;
inline constexpr int32_t kResultYes = 6;
inline constexpr int32_t kResultNo = 7;
inline constexpr int32_t kResultYesToAll = 8;
inline constexpr int32_t kResultNoToAll = 9;
inline constexpr int32_t kResultOpen = 10;
inline constexpr int32_t kResultDelete = 11;
inline constexpr int32_t kResultKeep = 12;
} // namespace msgbox

inline constexpr int32_t kMessageMaxWidth = 450;

struct MessageButton {
    std::string_view caption; // "&" marks the accelerator
    int32_t result;
};
struct MessageButtonSet {
    std::vector<MessageButton> buttons; // left to right
    int escapeIndex;                    // the button ESC presses
    int closeBoxIndex;                  // the button whose result the close box gives
};
// The buttons of a set (flags' bits 0-3); nullopt for the unused values 8-15.
std::optional<MessageButtonSet> messageButtonSet(MessageBoxFlags flags);
// The result of the button that has the focus when the box opens (Enter
// presses it); 0 for an unused set.
int32_t messageDefaultResult(MessageBoxFlags flags);

class frmMsgBox : public FormDialog {
public:
    explicit frmMsgBox(QWidget* parent = nullptr);

    // Builds the box on a freshly made form. `max_width` is the widest the
    // text panel may grow (pixels); `font_size` 0 keeps the design size.
    void Setup(std::string_view msg_text, MessageBoxFlags buttons, std::string_view msg_title,
               std::string_view chk_text, int32_t chk_value, int32_t font_size, int32_t max_width);
    // The same with the text as shown (it may hold characters the code page lacks).
    void SetupShownText(const QString& msg_text, MessageBoxFlags buttons, std::string_view msg_title,
                        std::string_view chk_text, int32_t chk_value, int32_t font_size, int32_t max_width);

    void ApplyColors() override;

    // Results, read after exec().
    int32_t PRV_ButtonClicked = 0;
    int32_t PRV_CheckValue = 0;
    bool PRV_Canceled = false; // closed with the close box rather than a button

    // The form's controls.
    QWidget* Picture1;  // panel holding the icon and the text
    QLabel* Image1;     // the icon
    QTextEdit* Text1;   // the message, read-only, selectable
    QCheckBox* Check1;  // the optional check box
    std::vector<QPushButton*> Command1;

protected:
    void activated() override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createButtons(MessageBoxFlags flags);
    QPushButton* focusButton() const;

    std::vector<int32_t> buttonResults_; // each button's result code, as Command1
    int closeBoxIndex_ = -1;
    int escapeIndex_ = -1;
    bool secondButtonFocused_ = false;
};

// Shows a message and returns the result code of the button that closed it.
// An empty title becomes "The Relaywright"; a blank check text shows no check
// box; `checkResult` (may be null) receives the check box's state. The box is
// centred over `owner`, else over the main window, else on the screen.
int32_t ShowMessageBox(std::string_view text, MessageBoxFlags flags, std::string_view title, QWidget* owner,
                       std::string_view checkText, int32_t checkValue, int32_t* checkResult, int32_t fontSize,
                       int32_t maxWidth);
// The flags are buttons + icon + default button; no check box, width 450.
int32_t ShowMessageBoxSimple(std::string_view text, MessageBoxFlags buttons, MessageBoxFlags icon,
                             MessageBoxFlags defaultButton, std::string_view title, QWidget* owner);

// A text that may hold characters the program's code-page texts lack (a
// name as the file system has it), shown as ShowMessageBoxSimple shows one.
int32_t ShowUnicodeMessageBox(const QString& text, MessageBoxFlags buttons, MessageBoxFlags icon, QWidget* owner);

// A message as ShowMessageBox was asked to show it (title as shown).
struct ProgramMessage {
    std::string text; // a character the code page lacks is "?" here, whole in shownText
    QString shownText;
    MessageBoxFlags flags = 0;
    std::string title;
    std::string checkText;
    int32_t checkValue = 0;
    int32_t maxWidth = kMessageMaxWidth;
    const QWidget* owner = nullptr;
};
struct ProgramMessageAnswer {
    int32_t result = 0;
    int32_t checkValue = 0;
};
// With a handler installed, ShowMessageBox hands every message to it instead
// of showing a window (tests record and answer messages this way). Returns the
// handler it replaces; nullptr removes it.
using ProgramMessageHandler = std::function<ProgramMessageAnswer(const ProgramMessage&)>;
ProgramMessageHandler SetProgramMessageHandler(ProgramMessageHandler handler);

// Makes the engine's message boxes show through ShowMessageBox. Returns the
// window-services handler it replaces.
user::MessageBoxHandler RouteEngineMessageBoxes();

} // namespace relaywright
