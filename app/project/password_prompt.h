#pragma once
// frmPassword: the modal prompt for the project password. It never holds the
// password: Setup gets a verifier that asks the engine about each entry
// (blanks trimmed, case ignored there), so nothing typed is kept, logged or
// shown. A wrong entry says so and leaves the prompt open with the entry
// selected; any number of tries may follow.

#include "app/dialogs/form_dialog.h"

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace relaywright {

class frmPassword : public FormDialog {
public:
    using Verifier = std::function<bool(const std::string& entry)>;

    explicit frmPassword(QWidget* parent = nullptr);

    // 0 full access to a project that loads without the password, 1 the
    // password is required to load it, 2 access to the project options.
    void Setup(int32_t setupType, Verifier verify);
    // The message Setup shows for `setupType`.
    static std::string messageFor(int32_t setupType);

    // True after Cancel or the close box; false after the right password.
    bool PRV_Canceled = true;

    QLineEdit& entry() { return *txtPassword_; }
    QPushButton& okButton() { return *cmdOk_; }
    QPushButton& cancelButton() { return *cmdCancel_; }
    QLabel& message() { return *lblMessage_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void okClicked();
    void entryChanged();

    Verifier verify_;
    QLabel* lblMessage_ = nullptr;
    QLineEdit* txtPassword_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

} // namespace relaywright
