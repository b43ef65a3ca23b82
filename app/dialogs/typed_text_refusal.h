#pragma once
// Text typed into the program's boxes that the code page cannot hold is
// refused where it is typed: the box keeps its text as it was, and a note
// under it names the refused characters (lackedCharactersMessage), so nothing
// is stored as "?" and nothing vanishes without a word. The note is a child of
// the box's window, never a window of its own, so it never takes the focus
// (an in-place box ends its edit when it loses the focus); it goes when the
// box loses the focus or is hidden, or after a while.

#include <QPlainTextEdit>
#include <QString>

class QComboBox;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QMimeData;
class QWidget;

namespace relaywright {

// Shows the note for `characters` under `box`. While the note stands for the
// same box, further refused characters join the ones it names.
void ShowTypingRefusal(QWidget& box, const QString& characters);
// The note's text while it is shown, else empty.
QString TypingRefusalShown();

// Makes the box refuse typed, pasted and dropped text that holds a character
// the code page lacks, with the note (which names no character of a box that
// hides its text); a validator the box already has stays the rule for the rest.
void RefuseCharactersTheCodePageLacks(QLineEdit& box);
// The same for the text box of an editable combo box.
void RefuseCharactersTheCodePageLacks(QComboBox& box);

// A multi-line box that takes only what the code page holds: a key, an input
// method's text, a paste or a drop with another character is refused whole,
// with the note.
class CodePagePlainTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    // Whether `typed` may go in; when not, the note names what it lacks.
    bool takes(const QString& typed);
};

} // namespace relaywright
