/*
 * Refuses text the code page cannot hold and explains the refusal in a single note shared by all
 * boxes. Line edits are covered by a validator whose rejection signal raises the note, and the
 * plain text box checks its keys, input method text and pasted data before handing them to Qt.
 * Both paths end in the one RefusalNote object, which watches the box it currently stands for and
 * moves to another box when that one refuses something.
 */
#include "app/dialogs/typed_text_refusal.h"

#include "app/text/engine_text.h"

#include <QComboBox>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace relaywright {

namespace {

// Long enough to read the note twice.
constexpr int kNoteShownMs = 12000;
constexpr int kNoteWidth = 360;

// The one note: the box it stands for, what it names, and what takes it away.
class RefusalNote final : public QObject {
public:
    void show(QWidget& box, const QString& characters)
    {
        // Another box, or a note no longer visible, starts afresh; otherwise the characters
        // already named are kept. Closing first takes the event filter off the former box.
        if (box_ != &box || !label_ || !label_->isVisible()) {
            close();
            characters_.clear();
            box_ = &box;
            box.installEventFilter(this);
        }
        // Compares whole code points, so a surrogate pair counts as one character. If the note
        // names x and y, a refusal of y and z makes it x, y and z.
        for (const char32_t c : characters.toUcs4())
            if (!characters_.toUcs4().contains(c)) characters_ += QString::fromUcs4(&c, 1);
        QWidget* window = box.window();
        // The label is a child of the box's window, so a box in another window needs a new one.
        // The QPointer turns null when a window is destroyed with its label.
        if (!label_ || label_->parentWidget() != window) {
            delete label_;
            label_ = makeLabel(*window);
        }
        label_->setText(lackedCharactersMessage(characters_));
        label_->adjustSize();
        place(box, *label_);
        label_->show();
        label_->raise();
        timer_.start(kNoteShownMs);
    }

    QString shown() const { return label_ && label_->isVisible() ? label_->text() : QString(); }

    // Leaves the collected characters alone; show() clears them when it starts a new note.
    void close()
    {
        timer_.stop();
        if (box_) box_->removeEventFilter(this);
        box_ = nullptr;
        if (label_) label_->hide();
    }

    RefusalNote()
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { close(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide)) close();
        // The box still has to handle its own event, so nothing is filtered out.
        return false;
    }

private:
    static QLabel* makeLabel(QWidget& window)
    {
        auto* label = new QLabel(&window);
        label->setObjectName(QStringLiteral("TypingRefusal"));
        label->setWordWrap(true);
        label->setFocusPolicy(Qt::NoFocus);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setFrameShape(QFrame::Box);
        label->setMargin(4);
        label->setAutoFillBackground(true);
        label->setForegroundRole(QPalette::ToolTipText);
        label->setBackgroundRole(QPalette::ToolTipBase);
        label->setFixedWidth(kNoteWidth);
        return label;
    }

    // Under the box, or above it when the window has no room below; kept
    // inside the window.
    static void place(const QWidget& box, QLabel& label)
    {
        const QWidget& window = *label.parentWidget();
        label.setFixedHeight(label.heightForWidth(kNoteWidth));
        QPoint at = box.mapTo(&window, QPoint(0, box.height()));
        if (at.y() + label.height() > window.height()) at.setY(box.mapTo(&window, QPoint(0, 0)).y() - label.height());
        // For a window 500 wide and a note 360 wide, x = 200 becomes 140. The inner max keeps the
        // upper bound from falling below 0, which std::clamp does not allow.
        at.setX(std::clamp(at.x(), 0, std::max(0, window.width() - label.width())));
        at.setY(std::max(0, at.y()));
        label.move(at);
    }

    QPointer<QWidget> box_;
    QPointer<QLabel> label_;
    QString characters_;
    QTimer timer_;
};

RefusalNote& note()
{
    static RefusalNote* value = new RefusalNote; // lives as long as the program's widgets
    return *value;
}

} // namespace

void ShowTypingRefusal(QWidget& box, const QString& characters) { note().show(box, characters); }

QString TypingRefusalShown() { return note().shown(); }

void RefuseCharactersTheCodePageLacks(QLineEdit& box)
{
    // The box's former validator is read here, before setValidator replaces it, and handed to the
    // new one.
    auto* validator = new EngineTextValidator(&box, box.validator());
    box.setValidator(validator);
    // With the validator as context, the connection ends when the validator is destroyed, so the
    // lambda never uses a dead one.
    QObject::connect(&box, &QLineEdit::inputRejected, validator, [&box, validator] {
        if (validator->refused().isEmpty()) return; // the field's own rule refused it
        // A password's characters are not shown, not even the refused ones.
        ShowTypingRefusal(box, box.echoMode() == QLineEdit::Normal ? validator->refused() : QString());
    });
}

void RefuseCharactersTheCodePageLacks(QComboBox& box)
{
    // A combo box that is not editable has no line edit and is left as it is.
    if (QLineEdit* edit = box.lineEdit()) RefuseCharactersTheCodePageLacks(*edit);
}

bool CodePagePlainTextEdit::takes(const QString& typed)
{
    const QString lacked = charactersTheCodePageLacks(typed);
    if (lacked.isEmpty()) return true;
    ShowTypingRefusal(*this, lacked);
    return false;
}

void CodePagePlainTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (takes(event->text())) QPlainTextEdit::keyPressEvent(event);
}

void CodePagePlainTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Only the committed text is dropped; the event still goes on, so that the box can keep its
    // composition state up to date.
    if (!takes(event->commitString())) event->setCommitString(QString());
    QPlainTextEdit::inputMethodEvent(event);
}

void CodePagePlainTextEdit::insertFromMimeData(const QMimeData* source)
{
    // Data without text goes straight to the base class, which decides what to do with it.
    if (source && source->hasText() && !takes(source->text())) return;
    QPlainTextEdit::insertFromMimeData(source);
}

} // namespace relaywright
