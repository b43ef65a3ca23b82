/*
 * Gives the engine and the editing rules a Qt text widget to type in. Each box enters itself in a
 * two-slot table read by inPlaceTextBox and registers a BoxWindow, through which fonts set by
 * handle reach the widget. Focus changes and typed characters go on to the InPlaceBox handlers,
 * which do the storing.
 */
#include "app/editing/in_place_text_box.h"

#include "app/editing/in_place_text.h"
#include "app/text/engine_text.h"
#include "platform/gdi/gdi.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTextCursor>

#include <array>

namespace relaywright {

namespace {

std::array<InPlaceTextBox*, 2>& boxes()
{
    static std::array<InPlaceTextBox*, 2> registered{};
    return registered;
}

// The box as the engine reaches it: the font it hands over (SETTEXTBOXFONT,
// the system font back) becomes the box's font.
class BoxWindow final : public user::Window {
public:
    explicit BoxWindow(InPlaceTextBox& box) : box_(&box) {}
    void setFont(gdi::HFONT font, bool) override
    {
        font_ = font;
        // The system font stands for "no special font" and resets the widget to Qt's default font.
        if (box_) box_->setFont(font == gdi::GetStockObject(gdi::SYSTEM_FONT) ? QFont() : gdi::FontOf(font));
    }
    gdi::HFONT font() const override { return font_; }

private:
    // Becomes null when the widget is destroyed, as this window object is shared and may outlive
    // it.
    QPointer<InPlaceTextBox> box_;
    gdi::HFONT font_ = 0;
};

} // namespace

InPlaceTextBox::InPlaceTextBox(int32_t index, QWidget* parent) : CodePagePlainTextEdit(parent), index_(index)
{
    setObjectName(QStringLiteral("Text1_%1").arg(index));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves the focus on, and so ends the edit, instead of typing a tab.
    setTabChangesFocus(true);
    document()->setDocumentMargin(0);
    // Black on white, as colour 15 of the sixteen base colours.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    hide();
    // Disabled means no edit is open, so InPlaceBoxLostFocus ignores the box until showForTyping
    // enables it.
    setEnabled(false);
    hwnd_ = user::RegisterWindow(std::make_shared<BoxWindow>(*this));
    if (index_ == 0 || index_ == 1) boxes()[static_cast<size_t>(index_)] = this;
}

InPlaceTextBox::~InPlaceTextBox()
{
    // Clears the slot only if it is still this box's; a later box with the same index may have
    // taken it.
    if ((index_ == 0 || index_ == 1) && boxes()[static_cast<size_t>(index_)] == this)
        boxes()[static_cast<size_t>(index_)] = nullptr;
    user::UnregisterWindow(hwnd_);
    if (specialFont != 0) gdi::DeleteObject(specialFont);
}

void InPlaceTextBox::setEngineText(std::string_view text)
{
    setPlainText(editorTextOf(text));
    moveCursor(QTextCursor::End);
}

std::string InPlaceTextBox::engineText() const { return engineTextOf(toPlainText()); }

void InPlaceTextBox::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    InPlaceBoxGotFocus(index_);
}

void InPlaceTextBox::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    InPlaceBoxLostFocus(index_, event->reason() == Qt::MouseFocusReason);
}

void InPlaceTextBox::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (!takes(typed)) return;
    // Arrow keys and the like carry no text: they reach the editor but do not count as typing.
    if (!typed.isEmpty()) InPlaceBoxKeyTyped(index_);
    QPlainTextEdit::keyPressEvent(event);
}

void InPlaceTextBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (!takes(event->commitString())) {
        // Only the text is dropped; the event still goes to the editor, so it can follow the input
        // method's composition.
        event->setCommitString(QString());
    } else if (!event->commitString().isEmpty()) {
        InPlaceBoxKeyTyped(index_);
    }
    QPlainTextEdit::inputMethodEvent(event);
}

// The range check also covers the -1 that FocusedInPlaceBox answers.
InPlaceTextBox* inPlaceTextBox(int32_t n) { return n == 0 || n == 1 ? boxes()[static_cast<size_t>(n)] : nullptr; }

} // namespace relaywright
