/*
 * Gives dialogs a common frame, font, colours and buttons. The constructor sets the design font,
 * the subclass builds its controls, and finishLoading then swaps the font and applies the colours.
 * Activation runs the shared service before the dialog's own hook.
 */
#include "app/dialogs/form_dialog.h"

#include "app/dialogs/form_helpers.h"

#include <QEvent>
#include <QPushButton>

namespace relaywright {

namespace {

constexpr double kDesignFontPoints = 8.25;

} // namespace

FormDialogServices& formDialogServices()
{
    static FormDialogServices services;
    return services;
}

void resetFormDialogServices() { formDialogServices() = {}; }

void ResetLibraryToolTip()
{
    if (const auto& reset = formDialogServices().resetLibraryToolTip) reset();
}

FormDialog::FormDialog(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(makeFont(kDesignFontName, kDesignFontPoints, 0));
}

void FormDialog::ApplyColors()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, InterfaceColor(0));
    setPalette(colours);
    setAutoFillBackground(true);
}

void FormDialog::finishLoading()
{
    ApplyProgramFont(*this);
    // Virtual, but during a subclass constructor the call reaches that class's version, not an
    // override in a class derived from it.
    ApplyColors();
}

void FormDialog::addOkCancelButtons(QPushButton*& okButton, QPushButton*& cancelButton, std::function<void()> ok,
                                    QSize size)
{
    okButton = new QPushButton(QStringLiteral("Ok"), this);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* button : {okButton, cancelButton}) {
        button->resize(size);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field could
        // then press one.
        button->setAutoDefault(false);
    }
    connect(okButton, &QPushButton::clicked, this, std::move(ok));
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });
}

bool FormDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        ResetLibraryToolTip();
        activated();
    }
    return QDialog::event(event);
}

} // namespace relaywright
