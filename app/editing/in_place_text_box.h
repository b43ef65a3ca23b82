#pragma once
// Text1(0) and Text1(1) of the main window: the borderless, multi-line text
// box laid over a text of diagram window n while the text is typed in place
// (hidden and disabled while no edit is open). The box reports its focus and
// keys to the editing rules (in_place_text.h) and takes only characters the
// engine's code page holds: a key, an input method's text or a paste with
// another is refused with a note that names it (typed_text_refusal.h), so
// nothing is ever stored as "?".
//
// The box is also a window the engine can reach (`hwnd()`): the font the
// engine makes for a text box (SETTEXTBOXFONT) is applied through it.

#include "app/dialogs/typed_text_refusal.h"
#include "platform/gdi/gdi_types.h"
#include "platform/user/user.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace relaywright {

class InPlaceTextBox : public CodePagePlainTextEdit {
public:
    InPlaceTextBox(int32_t index, QWidget* parent);
    ~InPlaceTextBox() override;

    int32_t index() const { return index_; }
    user::HWND hwnd() const { return hwnd_; }

    // The text as the engine keeps it (in the code page, lines ended by CR LF);
    // setting it puts the caret after the last character.
    void setEngineText(std::string_view text);
    std::string engineText() const;

    // The font the engine made for a drawing-object edit (TextBoxFontHandles);
    // 0 while the box shows a font of its own.
    gdi::HFONT specialFont = 0;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    int32_t index_;
    user::HWND hwnd_ = 0;
};

// The box of diagram window n (0 or 1); nullptr while no main window holds one.
InPlaceTextBox* inPlaceTextBox(int32_t n);

} // namespace relaywright
