#pragma once
// The base of the program's dialogs. A dialog is a subclass named after its
// form (frmMsgBox, frmStatusBar, ...) that
// - builds its controls in its constructor and ends it with finishLoading(),
//   which replaces the design font by the program font and runs ApplyColors;
// - is filled through a public Setup where the form has one;
// - is shown with exec() and leaves its results in public PRV_ fields, read
//   by the opener afterwards;
// - treats its close box like its Cancel button: both end in reject() unless
//   the dialog says otherwise;
// - hides the symbol library's tool tip whenever it is activated (through
//   FormDialogServices, which the library window fills in when it is made).

#include <QDialog>

#include <functional>

class QPushButton;

namespace relaywright {

// What every dialog's activation asks of the rooms above: the symbol library
// window installs `resetLibraryToolTip` when it is made. An empty member is
// skipped; tests that replace one restore them with resetFormDialogServices().
struct FormDialogServices {
    std::function<void()> resetLibraryToolTip;
};
FormDialogServices& formDialogServices();
void resetFormDialogServices();
// Hides the symbol library's tool tip (nothing before the window is made);
// dialogs, tool windows and menus call it when they come to the front.
void ResetLibraryToolTip();

class FormDialog : public QDialog {
public:
    explicit FormDialog(QWidget* parent = nullptr);

    // Takes the colours from InterfaceColors (by default the background entry 0).
    virtual void ApplyColors();

protected:
    // The end of every constructor: the load event of the form.
    void finishLoading();
    // The form's "Ok" and "Cancel" (default size 80 x 25): "Ok" runs `ok`,
    // "Cancel" rejects; neither takes Enter as the default button.
    void addOkCancelButtons(QPushButton*& okButton, QPushButton*& cancelButton, std::function<void()> ok,
                            QSize size = QSize(80, 25));
    // Runs after the tool tip is hidden on every activation.
    virtual void activated() {}

    bool event(QEvent* event) override;
};

} // namespace relaywright
