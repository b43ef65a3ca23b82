// Typed text the code page cannot hold, refused where it is typed: a line
// edit (its own validator kept), an editable combo box, a password box (the
// note names nothing), the multi-line box (keys, an input method's text, a
// paste); the note under the box names the characters, never takes the
// focus, and goes with the focus.

#include "app/dialogs/typed_text_refusal.h"

#include "tests/app/event_pump.h"
#include "tests/app/typed_keys.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace relaywright {
namespace {

const QString kPusk = QString::fromUtf8("\u041f\u0443\u0441\u043a"); // Cyrillic "Pusk", start

// Whether the note names each character of `characters` in quotation marks.
bool namesEach(const QString& note, const QString& characters)
{
    // toUcs4() yields whole code points, so a character stored as a surrogate pair would be looked
    // up as one character and not as two halves.
    for (const char32_t c : characters.toUcs4())
        if (!note.contains(QLatin1Char('"') + QString::fromUcs4(&c, 1) + QLatin1Char('"'))) return false;
    return true;
}

// One window with five boxes, so that the focus can move between them. SetUp turns the refusal on
// for line_, combo_ and password_; other_ is left plain, which lets one test give it a validator
// first and another use it as a neutral place to move the focus to. lines_ gets no such call, as
// its own class does the refusing.
class TypedTextRefusal : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_.resize(420, 300);
        auto* layout = new QVBoxLayout(&window_);
        // addWidget() makes window_ the parent of the boxes, so window_ deletes them and the raw
        // pointers below need no delete.
        for (QWidget* box : {static_cast<QWidget*>(line_), static_cast<QWidget*>(other_), static_cast<QWidget*>(combo_),
                             static_cast<QWidget*>(password_), static_cast<QWidget*>(lines_)})
            layout->addWidget(box);
        // A combo box has a line edit only once it is editable, so this must come before the
        // refusal is turned on for it.
        combo_->setEditable(true);
        password_->setEchoMode(QLineEdit::Password);
        for (QLineEdit* box : {line_, password_}) RefuseCharactersTheCodePageLacks(*box);
        RefuseCharactersTheCodePageLacks(*combo_);
        window_.show();
        // A widget reports hasFocus() only in the active window, which the focus() helper relies
        // on.
        QApplication::setActiveWindow(&window_);
        // A fatal failure in SetUp keeps the test body from running, so no test types into a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }
    void focus(QWidget& box)
    {
        box.setFocus();
        event_pump::settle();
        ASSERT_TRUE(box.hasFocus());
    }
    // Searches the children of window_ by object name and gives null when there is no such label,
    // so renaming the label or giving it another parent breaks this lookup.
    const QLabel* noteLabel() const { return window_.findChild<QLabel*>(QStringLiteral("TypingRefusal")); }

    QWidget window_;
    QLineEdit* line_ = new QLineEdit;
    QLineEdit* other_ = new QLineEdit;
    QComboBox* combo_ = new QComboBox;
    QLineEdit* password_ = new QLineEdit;
    CodePagePlainTextEdit* lines_ = new CodePagePlainTextEdit;
};

TEST_F(TypedTextRefusal, ALineEditKeepsItsTextAndTheNoteNamesTheCharactersWithoutTakingTheFocus)
{
    focus(*line_);
    // Accepted text goes in first, so that the check after the refusal shows it was left as it
    // stood.
    testing::typeKeys(line_, QStringLiteral("K1 "));
    testing::typeKeys(line_, kPusk);
    EXPECT_EQ(line_->text(), QStringLiteral("K1 ")) << "nothing of it goes in, no \"?\" either";
    const QString note = TypingRefusalShown();
    EXPECT_TRUE(namesEach(note, kPusk)) << note.toStdString();
    EXPECT_TRUE(line_->hasFocus()) << "the note never takes the focus";
    ASSERT_NE(noteLabel(), nullptr);
    // mapTo() turns the lower edge of the box into window coordinates, so that it can be compared
    // with the label's y.
    EXPECT_GE(noteLabel()->y(), line_->mapTo(&window_, QPoint(0, line_->height())).y()) << "the note lies under the box";

    testing::typeKeys(line_, QString::fromUtf8("\u00e9t\u00e9"));
    EXPECT_EQ(line_->text(), QString::fromUtf8("K1 \u00e9t\u00e9")) << "what the code page holds is typed as ever";

    QGuiApplication::clipboard()->setText(QStringLiteral("M") + kPusk);
    line_->paste();
    EXPECT_EQ(line_->text(), QString::fromUtf8("K1 \u00e9t\u00e9")) << "a paste with such a character is refused whole";

    focus(*other_);
    EXPECT_EQ(TypingRefusalShown(), QString()) << "the note goes with the focus";
}

TEST_F(TypedTextRefusal, TheBoxsOwnValidatorStaysTheRuleAndItsRefusalsShowNoNote)
{
    auto* digits = new QIntValidator(0, 999, other_);
    // The validator is set before the refusal is turned on, so the test covers a box that already
    // has a rule of its own. setValidator() takes no ownership; the validator lives as long as its
    // parent other_.
    other_->setValidator(digits);
    RefuseCharactersTheCodePageLacks(*other_);
    focus(*other_);
    // The "a" is dropped and the "3" after it still goes in, so one refusal does not block later
    // keys.
    testing::typeKeys(other_, QStringLiteral("12a3"));
    EXPECT_EQ(other_->text(), QStringLiteral("123"));
    EXPECT_EQ(TypingRefusalShown(), QString()) << "a letter the field's own rule refuses is no code-page matter";
    testing::typeKeys(other_, QString::fromUtf8("\u0661")); // an Arabic-Indic digit
    EXPECT_EQ(other_->text(), QStringLiteral("123"));
    EXPECT_TRUE(namesEach(TypingRefusalShown(), QString::fromUtf8("\u0661")));
}

TEST_F(TypedTextRefusal, AnEditableComboBoxAndAPasswordBoxRefuseToo)
{
    focus(*combo_);
    // Keys go to the inner line edit, whose text is what currentText() returns for an editable
    // combo box.
    testing::typeKeys(combo_->lineEdit(), QStringLiteral("a") + kPusk);
    EXPECT_EQ(combo_->currentText(), QStringLiteral("a"));
    EXPECT_TRUE(namesEach(TypingRefusalShown(), kPusk));

    focus(*password_);
    testing::typeKeys(password_, QStringLiteral("x") + kPusk);
    EXPECT_EQ(password_->text(), QStringLiteral("x"));
    const QString note = TypingRefusalShown();
    EXPECT_FALSE(note.isEmpty()) << "the refusal is said";
    // Looks for the bare character, without the quotation marks namesEach() wants, so a password
    // character fails the test in whatever form the note shows it.
    for (const char32_t c : kPusk.toUcs4())
        EXPECT_FALSE(note.contains(QString::fromUcs4(&c, 1))) << "but a password's characters are never shown";
}

TEST_F(TypedTextRefusal, TheMultiLineBoxRefusesKeysInputMethodTextAndPastesAlike)
{
    focus(*lines_);
    testing::typeKeys(lines_, QStringLiteral("one"));
    QTest::keyClick(lines_, Qt::Key_Return);
    testing::typeKeys(lines_, kPusk);
    EXPECT_EQ(lines_->toPlainText(), QStringLiteral("one\n"));
    EXPECT_TRUE(namesEach(TypingRefusalShown(), kPusk));

    const QString greek = QString::fromUtf8("\u03b1\u03b2");
    // An input method delivers its text as a commit string in one event and not as key presses, so
    // a check made on keys alone would let it through.
    QInputMethodEvent composed;
    composed.setCommitString(greek);
    QApplication::sendEvent(lines_, &composed);
    EXPECT_EQ(lines_->toPlainText(), QStringLiteral("one\n"));
    EXPECT_TRUE(namesEach(TypingRefusalShown(), kPusk + greek)) << "the note gathers what is refused in a row";

    QGuiApplication::clipboard()->setText(QString::fromUtf8("two \u4e2d"));
    lines_->paste();
    EXPECT_EQ(lines_->toPlainText(), QStringLiteral("one\n"));
    EXPECT_TRUE(namesEach(TypingRefusalShown(), QString::fromUtf8("\u4e2d")));
    // The euro sign lies outside Latin-1 and must still go in, so the rule cannot be narrowed to
    // Latin-1. The whole text is pasted after the line break typed earlier.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("two \u20ac"));
    lines_->paste();
    EXPECT_EQ(lines_->toPlainText(), QString::fromUtf8("one\ntwo \u20ac"));

    lines_->hide();
    EXPECT_EQ(TypingRefusalShown(), QString()) << "the note goes when its box is hidden";
}

} // namespace
} // namespace relaywright
