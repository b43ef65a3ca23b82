#include "app/dialogs/form_dialog.h"

#include "app/dialogs/form_helpers.h"
#include "app/symbols/symbol_library_window.h"

#include <QEvent>

namespace relaywright {

namespace {

constexpr double kDesignFontPoints = 8.25;

} // namespace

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
    ApplyColors();
}

bool FormDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        frmSymbolLibrary::ResetToolTip();
        activated();
    }
    return QDialog::event(event);
}

} // namespace relaywright
