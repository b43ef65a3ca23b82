/*
 * Shows a fixed-size modal dialog that passes each entry to a verifier function given by its
 * caller. Setup has to run before the dialog is shown, because it supplies both the message and
 * the verifier. Typing enables Ok, Ok runs the verifier, and only a true answer accepts the
 * dialog; otherwise a message appears and the entry is selected for another try. The caller reads
 * the outcome from PRV_Canceled after the dialog has ended.
 */
#include "app/project/password_prompt.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/text/qt_text.h"
#include "shared/text_building.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace relaywright {

namespace {

constexpr int kWidth = 420, kHeight = 220, kMargin = 12;
constexpr int kButtonWidth = 80, kButtonHeight = 25;
constexpr int kMaxEntryLength = 20;
// Twips of the button layout: Ok 150 left of the centre, 300 above the
// bottom; Cancel 300 right of Ok.
constexpr int kOkFromCentre = twipsToPixels(150);
constexpr int kButtonsFromBottom = twipsToPixels(300);
constexpr int kButtonGap = twipsToPixels(300);

// The leading line breaks put an empty line between this sentence and the text before it.
constexpr const char* kPleaseEnter = "\r\n\r\nPlease enter the password below and then click the Ok button.";

} // namespace

frmPassword::frmPassword(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(QStringLiteral("  Password"));
    setFixedSize(kWidth, kHeight);
    lblMessage_ = new QLabel(this);
    lblMessage_->setWordWrap(true);
    lblMessage_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMessage_->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin, 90);
    auto* caption = new QLabel(QStringLiteral("Password:"), this);
    caption->setGeometry(kMargin, 112, 70, 21);
    txtPassword_ = new QLineEdit(this);
    txtPassword_->setEchoMode(QLineEdit::Password);
    // The property takes the number of a Unicode character; 42 is the asterisk.
    txtPassword_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // QLineEdit cuts longer input, pasted text included, to this length.
    txtPassword_->setMaxLength(kMaxEntryLength);
    RefuseCharactersTheCodePageLacks(*txtPassword_);
    txtPassword_->setGeometry(kMargin + 74, 112, 200, 21);
    txtPassword_->installEventFilter(this);
    auto* note = new QLabel(QStringLiteral("(Passwords are not case sensitive)"), this);
    note->setGeometry(kMargin + 74, 136, 250, 18);
    cmdOk_ = new QPushButton(QStringLiteral("Ok"), this);
    cmdOk_->setDefault(true);
    // The field starts empty and sends no textChanged for that, so the button has to start
    // disabled by hand.
    cmdOk_->setEnabled(false);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdOk_->resize(kButtonWidth, kButtonHeight);
    cmdCancel_->resize(kButtonWidth, kButtonHeight);
    connect(txtPassword_, &QLineEdit::textChanged, this, [this] { entryChanged(); });
    connect(cmdOk_, &QPushButton::clicked, this, [this] { okClicked(); });
    // The close box does not come through here; it relies on PRV_Canceled being true from the
    // start.
    connect(cmdCancel_, &QPushButton::clicked, this, [this] {
        PRV_Canceled = true;
        reject();
    });
    finishLoading();
    txtPassword_->setFocus();
}

// Numbers other than 1 and 2 get the full-access text, so 0 needs no test of its own.
std::string frmPassword::messageFor(int32_t setupType)
{
    if (setupType == 2)
        return "To access the project options you will need to enter a password. Enter the password in the box "
               "below and then click the Ok button.";
    if (setupType == 1)
        return rw::joined({"The file that you are trying to load requires a password in order for the file to be "
                           "loaded.",
                           kPleaseEnter});
    return rw::joined({"The file that you are trying to load requires a password to allow you to have full access "
                       "to the file. If you do not enter the password the file will still be loaded, but there may "
                       "be some restrictions to parts of the diagram.",
                       kPleaseEnter});
}

void frmPassword::Setup(int32_t setupType, Verifier verify)
{
    // The label shows CR LF as one line break.
    lblMessage_->setText(toQt(messageFor(setupType)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    verify_ = std::move(verify);
    unsetCursor();
}

// Trimming decides only whether Ok is enabled: three blanks keep it disabled, while " a" enables
// it and reaches the verifier with its blank.
void frmPassword::entryChanged() { cmdOk_->setEnabled(!txtPassword_->text().trimmed().isEmpty()); }

void frmPassword::okClicked()
{
    if (!cmdOk_->isEnabled()) return;
    std::string typed = fromQt(txtPassword_->text());
    // Calling an empty std::function throws, so the test comes first; with no verifier set, the
    // entry counts as wrong.
    const bool right = verify_ && verify_(typed);
    // Blanks this local copy as soon as the verifier has answered, before a message box can run.
    std::fill(typed.begin(), typed.end(), '\0');
    if (right) {
        PRV_Canceled = false;
        accept();
        return;
    }
    // The message as shown corrects "in incorrect".
    ShowMessageBox("The password that you entered is incorrect. Please re-enter the password.",
                   msgbox::kOk | msgbox::kIconInformation, "Incorrect Password", this, "", 0, nullptr, 0,
                   kMessageMaxWidth);
    txtPassword_->setFocus();
    txtPassword_->selectAll();
}

// Qt holds back the resize event of a hidden widget until it is shown, so both buttons exist here
// although the constructor sets the size before creating them. Ok moves first because Cancel is
// placed from Ok's new position.
void frmPassword::resizeEvent(QResizeEvent* event)
{
    const int top = height() - kButtonsFromBottom - kButtonHeight;
    cmdOk_->move(width() / 2 - kButtonWidth - kOkFromCentre, top);
    cmdCancel_->move(cmdOk_->x() + kButtonWidth + kButtonGap, top);
    FormDialog::resizeEvent(event);
}

bool frmPassword::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the event before the field does, so the selection waits for the next turn of
    // the event loop, where the field's own focus handling can no longer undo it. With the field
    // as context, the timer's call is dropped if the field is destroyed first.
    if (watched == txtPassword_ && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtPassword_, [this] { txtPassword_->selectAll(); });
    return FormDialog::eventFilter(watched, event);
}

} // namespace relaywright
