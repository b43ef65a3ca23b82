// The value prompt: its modes, the key filters, Enter, the cleaned search
// words, the close box and the results; pictures of modes 3 and 5.

#include "app/dialogs/value_prompt.h"

#include "app/dialogs/typed_text_refusal.h"

#include "engine/rw16.h"
#include "tests/app/event_pump.h"
#include "tests/app/typed_keys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace relaywright {
namespace {

using namespace valueprompt;

TEST(ValuePromptModes, CaptionsAndWindowsOfTheEightModes)
{
    // 0 and 9 are the neighbours of the valid range 1 to 8; both give an empty result, which is
    // why the loop asserts the mode before reading through it.
    EXPECT_FALSE(valuePromptMode(0));
    EXPECT_FALSE(valuePromptMode(9));
    struct Case {
        int32_t type;
        const char* caption;
        // Width and height are in twips, 15 to the pixel; the dialog tests below check the pixel
        // size made from them.
        int32_t width, height, maxLength;
        bool description;
    };
    for (const Case& c : std::initializer_list<Case>{{kCountDown, "Counter Value", 5250, 3000, 5, true},
                                                     {kCountUp, "Counter Value", 5250, 3000, 5, true},
                                                     {kLogSize, "Log Size", 5250, 3000, 5, true},
                                                     {kLibraryTab, "Symbol Library Tab", 4950, 2700, 25, false},
                                                     {kAddSearchWords, "Add Search Words", 5250, 3000, 200, true},
                                                     {kRemoveSearchWords, "Remove Search Words", 5250, 3000, 200, true},
                                                     {kResetSearchWords, "Reset Search Words", 5250, 3000, 200, true},
                                                     {kFindSymbol, "Find A Symbol By Name", 5250, 3000, 25, true}}) {
        const auto mode = valuePromptMode(c.type);
        ASSERT_TRUE(mode);
        // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ(mode->caption, c.caption);
        EXPECT_EQ(mode->windowWidth, c.width);
        EXPECT_EQ(mode->windowHeight, c.height);
        EXPECT_EQ(mode->maxLength, c.maxLength);
        EXPECT_EQ(mode->description != nullptr, c.description) << c.type;
    }
}

// For the keys tried here, signed digits add "-" to plain digits, name characters add letters,
// backslash and space, and search characters add the comma and semicolon. Backspace passes all the
// filters, or typed text could not be corrected. "\xE9" and "~" pass where any key does.
TEST(ValuePromptKeys, EachEntryTypeTakesItsCharacters)
{
    struct Case {
        char key;
        bool anyKey, digits, signedDigits, names, searchWords;
    };
    for (const Case& c : std::initializer_list<Case>{
             {'7', true, true, true, true, true},
             {'-', true, false, true, true, true},
             {'a', true, false, false, true, true},
             {',', true, false, false, false, true},
             {';', true, false, false, false, true},
             {'\\', true, false, false, true, true},
             {' ', true, false, false, true, true},
             {'\x08', true, true, true, true, true}, // backspace
             {'\xE9', true, false, false, false, false},
             {'~', true, false, false, false, false},
         }) {
        SCOPED_TRACE(std::string(1, c.key));
        EXPECT_EQ(entryTypeTakes(kAnyKey, c.key), c.anyKey);
        // 7 stands for an entry type with no filter of its own: it falls back to taking any key
        // and not to refusing all.
        EXPECT_EQ(entryTypeTakes(7, c.key), c.anyKey) << "another entry type takes every key";
        EXPECT_EQ(entryTypeTakes(kDigits, c.key), c.digits);
        EXPECT_EQ(entryTypeTakes(kSignedDigits, c.key), c.signedDigits);
        EXPECT_EQ(entryTypeTakes(kNameCharacters, c.key), c.names);
        EXPECT_EQ(entryTypeTakes(kSearchCharacters, c.key), c.searchWords);
    }
}

// ---- The dialog ---------------------------------------------------------------

class ValuePrompt : public ::testing::Test {
protected:
    // The line limit is kept outside the prompt and outlives it, so it is put back for the tests
    // that follow.
    void TearDown() override { SETLOGMAXLINES(0, savedLogLines_); }
    // Setup comes before show(), so the prompt opens with its mode and first text in place. The
    // window is then made active so that the text box can hold the focus.
    void open(int32_t type, int32_t entryType, const std::string& text = "", int32_t r = 0)
    {
        prompt_.Setup(r, 0, 0, type, entryType, text);
        prompt_.show();
        QApplication::setActiveWindow(&prompt_);
        event_pump::settle();
    }
    void leaveTextBox()
    {
        // Sends the event straight to the text box. sendEvent() returns after it is handled, so
        // the cleaned text can be read at once, and the real focus does not move.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&prompt_.Text1(), &out);
    }
    void savePicture(const std::string& name)
    {
        EXPECT_TRUE(prompt_.grab().save(QString::fromStdString(::testing::TempDir() + name)));
    }
    QString text() const { return prompt_.Text1().text(); }

    // Read while the fixture is being built, thus before a test body can change the limit.
    int32_t savedLogLines_ = GETLOGMAXLINES(0);
    frmGetValues prompt_;
};

TEST_F(ValuePrompt, LogSizeOpensSelectedTakesDigitsOnlyAndEnterCloses)
{
    // Must come before open(): the text passed there is empty, and the prompt takes its first text
    // from this limit.
    SETLOGMAXLINES(0, 500);
    open(kLogSize, kDigits, "", 0);
    EXPECT_EQ(prompt_.windowTitle(), "Log Size");
    // 5250 / 15 - 7 = 343 wide and 3000 / 15 - 25 = 175 high; the amounts taken off turn the outer
    // size into the inner one.
    EXPECT_EQ(prompt_.size(), QSize(5250 / 15 - 7, 3000 / 15 - 25));
    EXPECT_EQ(prompt_.Label1(0).text(), "Maximum Lines:");
    EXPECT_EQ(text(), "500");
    EXPECT_EQ(prompt_.Text1().selectedText(), "500") << "the first text opens selected";
    EXPECT_EQ(prompt_.Text1().x(), (2805 + 120) / 15) << "120 right of the prompt";
    savePicture("value_prompt_mode3.png");

    // Puts the cursor at the end and drops the selection, so a letter let through by mistake would
    // show as "500a".
    prompt_.Text1().end(false);
    QTest::keyClick(&prompt_.Text1(), Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(text(), "500") << "a letter is dropped";
    QTest::keyClick(&prompt_.Text1(), Qt::Key_Return);
    EXPECT_FALSE(prompt_.isVisible());
    // 0 is the result of OK and Enter; closing the window gives 1.
    EXPECT_EQ(prompt_.PRV_RetButton, 0);
    EXPECT_FALSE(prompt_.PRV_FormCanceled);
    EXPECT_EQ(prompt_.PRV_TextBoxValue, 500);
    EXPECT_EQ(prompt_.PRV_TextboxText, "500");
    // Back to 0 once the prompt has closed; it is 1 while the prompt is loaded, as the last test
    // shows.
    EXPECT_EQ(prompt_.PRV_FormLoaded, 0);
}

TEST_F(ValuePrompt, NumbersTakeFiveDigitsAtMost)
{
    SETLOGMAXLINES(0, 1);
    open(kLogSize, kDigits, "", 0);
    prompt_.Text1().clear();
    // Six digits against a maximum length of 5: the sixth is dropped and the first five stay.
    QTest::keyClicks(&prompt_.Text1(), "123456");
    EXPECT_EQ(text(), "12345");
}

TEST_F(ValuePrompt, OkFollowsTheTextOfAnEmptyTabName)
{
    open(kLibraryTab, kNameCharacters, "");
    // isVisibleTo() asks about the label relative to the prompt, so the answer does not depend on
    // the prompt being on screen.
    EXPECT_FALSE(prompt_.Label1(1).isVisibleTo(&prompt_)) << "no description in mode 4";
    EXPECT_FALSE(prompt_.Command1(0).isEnabled());
    QTest::keyClick(&prompt_.Text1(), Qt::Key_M);
    EXPECT_TRUE(prompt_.Command1(0).isEnabled());
    // Emptying the box again must disable OK, so its state follows each change of the text and is
    // not set just once.
    QTest::keyClick(&prompt_.Text1(), Qt::Key_Backspace);
    EXPECT_FALSE(prompt_.Command1(0).isEnabled());
    QTest::keyClicks(&prompt_.Text1(), "a,b;c");
    EXPECT_EQ(text(), "abc") << "entry type 2 refuses , and ;";
}

TEST_F(ValuePrompt, SearchWordsAreCleanedWhenTheTextBoxIsLeft)
{
    open(kAddSearchWords, kSearchCharacters, "");
    EXPECT_EQ(prompt_.Label1(1).text(), "(Separate words and phrases with commas)");
    QTest::keyClicks(&prompt_.Text1(), "motor , pump,,  limit switch ,");
    EXPECT_EQ(text(), "motor , pump,,  limit switch ,") << "entry type 3 takes , and ;";
    savePicture("value_prompt_mode5.png");
    // Cleaning trims the spaces around each entry and drops empty ones, here between the double
    // commas and after the last comma. The space inside "limit switch" stays, as a phrase counts
    // as one entry.
    leaveTextBox();
    EXPECT_EQ(text(), "motor,pump,limit switch");

    frmGetValues find;
    // Trimming the first text is Setup's work and needs no focus change; this prompt is never
    // shown.
    find.Setup(0, 0, 0, kFindSymbol, kSearchCharacters, " NO Contact ");
    EXPECT_EQ(find.Text1().text(), "NO Contact") << "the first text trimmed";
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&find.Text1(), &out);
    find.Text1().setText("a , b");
    // In mode 5 the same step would give "a,b".
    QApplication::sendEvent(&find.Text1(), &out);
    EXPECT_EQ(find.Text1().text(), "a , b") << "mode 8 keeps its text";
}

TEST_F(ValuePrompt, ACharacterTheCodePageLacksIsRefusedByNameAndNeverStoredAsAQuestionMark)
{
    // The two digit types are left out because they take no letters at all, not even the "K" the
    // prompt starts with.
    for (const int32_t entryType : {kAnyKey, kNameCharacters, kSearchCharacters}) {
        // A new prompt for each entry type, as Enter closes it at the end of the pass.
        frmGetValues prompt;
        prompt.Setup(0, 0, 0, kFindSymbol, entryType, "K");
        prompt.show();
        QApplication::setActiveWindow(&prompt);
        event_pump::settle();
        prompt.Text1().end(false);
        testing::typeKeys(&prompt.Text1(), QString::fromUtf8("\u041f\u0443\u0441\u043a")); // Cyrillic "Pusk"
        EXPECT_EQ(prompt.Text1().text(), QStringLiteral("K")) << entryType;
        EXPECT_TRUE(TypingRefusalShown().contains(QString::fromUtf8("\"\u041f\""))) << entryType;
        // Enter stores the text as the result. Had the letters got in and been converted to the
        // code page, question marks would follow the "K".
        QTest::keyClick(&prompt.Text1(), Qt::Key_Return);
        EXPECT_EQ(prompt.PRV_TextboxText, "K") << entryType;
    }
}

TEST_F(ValuePrompt, TheCloseBoxCancels)
{
    // Opened with text in the box, so the empty results below show that cancelling discards it.
    open(kFindSymbol, kSearchCharacters, "CR1");
    prompt_.close();
    EXPECT_TRUE(prompt_.PRV_FormCanceled);
    EXPECT_EQ(prompt_.PRV_RetButton, 1);
    EXPECT_EQ(prompt_.PRV_TextboxText, "");
    EXPECT_EQ(prompt_.PRV_TextBoxValue, 0);
}

TEST_F(ValuePrompt, EnterActsAsOkEvenWhileOkIsDisabled)
{
    open(kLibraryTab, kNameCharacters, "");
    ASSERT_FALSE(prompt_.Command1(0).isEnabled());
    // Key_Enter is the keypad key, while the other tests press Key_Return; both must close the
    // prompt. The key does not go through the disabled button, so an empty name comes back as an
    // accepted result.
    QTest::keyClick(&prompt_.Text1(), Qt::Key_Enter);
    EXPECT_FALSE(prompt_.PRV_FormCanceled);
    EXPECT_EQ(prompt_.PRV_RetButton, 0);
    EXPECT_EQ(prompt_.PRV_TextboxText, "");
}

TEST_F(ValuePrompt, TheValueIsTheLeadingNumberOfTheText)
{
    open(kFindSymbol, kAnyKey, "");
    // The text is trimmed first, then the number is read up to the space before "lines". 12.5 lies
    // halfway and goes to the even 12; rounding halves up would give 13.
    prompt_.Text1().setText("  12.5 lines ");
    prompt_.Command1(0).click();
    EXPECT_EQ(prompt_.PRV_TextboxText, "12.5 lines");
    EXPECT_EQ(prompt_.PRV_TextBoxValue, 12) << "12.5 taken to the nearest whole number, halves to even";
}

TEST_F(ValuePrompt, ATypeOutsideOneToEightSetsNoMode)
{
    // Taken before Setup, as an unknown type must leave the size from construction untouched. The
    // text passed in is ignored too, yet the prompt still counts as loaded.
    const QSize loaded = prompt_.size();
    prompt_.Setup(0, 0, 0, 9, kAnyKey, "kept out");
    EXPECT_EQ(prompt_.size(), loaded);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(prompt_.PRV_FormLoaded, 1);
}

} // namespace
} // namespace relaywright
