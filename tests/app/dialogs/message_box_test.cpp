/*
 * Exercises the message box at two levels: the dialog itself, set up and measured or run modally,
 * and the calls that show it or hand the message to a recorder. Setup() builds and lays out the
 * buttons, icon, text and check box, so layout checks read the geometry without showing the
 * window. To get an answer, a test first queues a zero timer and then enters the modal call; the
 * timer presses a key, clicks or closes the box from inside that loop. The message handler and the
 * interface colours are process-wide, so they are replaced only for a test's own span.
 */
#include "app/dialogs/message_box.h"

#include "app/dialogs/form_helpers.h"
#include "tests/app/message_recorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace relaywright;
using relaywright::testing::MessageRecorder;

namespace {

void pressKey(QWidget& window, int key)
{
    // Keys go to the focused child, as Qt would deliver them, so Enter reaches the button that
    // Setup() focused.
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// A line of the message as the text box lays it out.
int lineHeightOf(const frmMsgBox& box) { return static_cast<int>(std::ceil(QFontMetricsF(box.font()).height())); }

struct BoxOutcome {
    int32_t clicked = -1;
    int32_t checkValue = -1;
    bool canceled = false;
};

// Sets a box up, shows it modally and lets `act` close it.
BoxOutcome runBox(MessageBoxFlags flags, const std::function<void(frmMsgBox&)>& act)
{
    frmMsgBox box;
    box.Setup("Message ", flags, "Title", "", 0, 0, kMessageMaxWidth);
    // The timer must be queued before exec(), which returns only after the box is closed. Tying it
    // to the box drops it if the box dies first, and act outlives the call.
    QTimer::singleShot(0, &box, [&box, &act] { act(box); });
    box.exec();
    return {box.PRV_ButtonClicked, box.PRV_CheckValue, box.PRV_Canceled};
}

QStringList captionsOf(const frmMsgBox& box)
{
    QStringList captions;
    for (const QPushButton* button : box.Command1) captions << button->text();
    return captions;
}

// ESC and the close box are kept apart because they can differ: Abort, Retry, Ignore answers 5 to
// ESC and 3 to the close box.
struct ButtonSetCase {
    MessageBoxFlags flags;
    QStringList captions;
    int32_t escResult;
    int32_t closeBoxResult;
    int32_t enterResult;
};

// The lowest bits pick the button set and 256 moves the default to the second button: 4 + 256
// makes Enter answer 7 (No) instead of 6 (Yes). Captions keep their & marks.
const ButtonSetCase kButtonSets[] = {
    {0, {"Ok"}, 1, 1, 1},
    {1, {"&Ok", "&Cancel"}, 2, 2, 1},
    {2, {"&Abort", "&Retry", "&Ignore"}, 5, 3, 3},
    {3, {"&Yes", "&No", "&Cancel"}, 2, 2, 6},
    {4, {"&Yes", "&No"}, 7, 7, 6},
    {5, {"&Retry", "&Cancel"}, 2, 2, 4},
    {6, {"&Yes", "&No", "Y&es To All", "N&o To All", "&Cancel"}, 2, 2, 6},
    {7, {"&Open It", "&Delete It", "&Keep It"}, 12, 12, 10},
    {4 + 256, {"&Yes", "&No"}, 7, 7, 7},
    {2 + 256, {"&Abort", "&Retry", "&Ignore"}, 5, 3, 4},
    {0 + 256, {"Ok"}, 1, 1, 1}, // one button ignores the default-button value
};

} // namespace

TEST(MessageBox, ButtonSetsAnswerEnterEscAndTheCloseBox)
{
    for (const ButtonSetCase& c : kButtonSets) {
        SCOPED_TRACE(c.flags);
        frmMsgBox box;
        box.Setup("Message ", c.flags, "Title", "", 0, 0, kMessageMaxWidth);
        EXPECT_EQ(captionsOf(box), c.captions);

        const BoxOutcome enter = runBox(c.flags, [](frmMsgBox& b) { pressKey(b, Qt::Key_Return); });
        EXPECT_EQ(enter.clicked, c.enterResult);
        EXPECT_FALSE(enter.canceled);
        // The answer worked out from the flags alone has to agree with what Enter does in a real
        // box.
        EXPECT_EQ(messageDefaultResult(c.flags), c.enterResult);

        const BoxOutcome esc = runBox(c.flags, [](frmMsgBox& b) { pressKey(b, Qt::Key_Escape); });
        EXPECT_EQ(esc.clicked, c.escResult);
        EXPECT_FALSE(esc.canceled);

        const BoxOutcome closed = runBox(c.flags, [](frmMsgBox& b) { b.close(); });
        EXPECT_EQ(closed.clicked, c.closeBoxResult);
        // Of the three ways out, only the close box counts as cancelled; ESC picks a button and
        // leaves the flag false, even when it answers Cancel.
        EXPECT_TRUE(closed.canceled);
    }
}

TEST(MessageBox, EveryButtonClickAnswersItsResult)
{
    for (const MessageBoxFlags flags : {msgbox::kYesNoToAll, msgbox::kOpenDeleteKeep}) {
        const auto set = messageButtonSet(flags);
        ASSERT_TRUE(set);
        for (size_t index = 0; index < set->buttons.size(); ++index) {
            const BoxOutcome outcome = runBox(flags, [index](frmMsgBox& b) { b.Command1[index]->click(); });
            EXPECT_EQ(outcome.clicked, set->buttons[index].result) << flags << " " << index;
        }
    }
}

TEST(MessageBox, QuestionWithDefaultNoShowsTheIconAndFocusesNo)
{
    frmMsgBox box;
    // 292 = 4 + 32 + 256: the Yes/No set, the question icon and the second button as default.
    box.Setup("Delete it? ", 292, "", "", 0, 0, kMessageMaxWidth);
    // isHidden() tells whether the picture itself was hidden; isVisible() would be false in any
    // case, as the box is never shown.
    EXPECT_FALSE(box.Image1->isHidden());
    EXPECT_EQ(box.Image1->geometry(), QRect(12, 11, 48, 48));
    EXPECT_EQ(box.Text1->x(), 73);
    EXPECT_EQ(box.focusWidget(), box.Command1[1]);
    EXPECT_EQ(box.Command1[1]->text(), "&No");
}

TEST(MessageBox, ShortMessagePanelIsAtLeast300WideWithTheTextCentred)
{
    frmMsgBox box;
    box.Setup("Done. ", msgbox::kOk, " Title with blanks  ", "", 0, 0, kMessageMaxWidth);
    EXPECT_EQ(box.windowTitle(), "Title with blanks");
    EXPECT_EQ(box.Picture1->geometry(), QRect(15, 15, 300, 75));
    EXPECT_EQ(box.Text1->x(), 10);
    EXPECT_EQ(box.Text1->width(), 300 - 10 - 12);
    EXPECT_EQ(box.Text1->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    // Window: panel margins and frame allowance taken off the Part's outer size.
    EXPECT_EQ(box.width(), 15 * 2 + 300 + 7 - kFrameWidthAllowance);
    EXPECT_EQ(box.height(), 75 + 100 - kFrameHeightAllowance);
    // The button row is centred, 495 twips above the bottom.
    EXPECT_EQ(box.Command1[0]->geometry(), QRect((box.width() - 89) / 2, box.height() - 33, 89, 23));
}

TEST(MessageBox, FiveButtonsWidenThePanelBeyondTheMaximum)
{
    frmMsgBox box;
    box.Setup("Replace the file? ", msgbox::kYesNoToAll, "", "", 0, 0, kMessageMaxWidth);
    ASSERT_EQ(box.Command1.size(), 5u);
    // Five buttons of 89 with four gaps of 6 make 5 x 89 + 4 x 6 = 469, more than the usual 450.
    EXPECT_EQ(box.Picture1->width(), 469);
    EXPECT_EQ(box.Command1[4]->x() + 89 - box.Command1[0]->x(), 469);

    frmMsgBox wrapped;
    // Two words of 300 letters cannot fit, so the text asks for the full maximum, which shows that
    // the limit itself rose from 450 to 469.
    wrapped.Setup(std::string(300, 'x') + " " + std::string(300, 'y') + " ", msgbox::kYesNoToAll, "", "", 0, 0,
                  kMessageMaxWidth);
    EXPECT_EQ(wrapped.Picture1->width(), 469); // the maximum grew to the button row
}

TEST(MessageBox, LongMessageWrapsAtTheMaximumWidthAndGrowsByLines)
{
    const std::string sentence = "The diagram could not be saved because the folder is write protected. ";
    frmMsgBox one;
    one.Setup("Short. ", msgbox::kIconWarning, "", "", 0, 0, kMessageMaxWidth);
    frmMsgBox many;
    many.Setup(sentence + sentence + sentence + sentence, msgbox::kIconWarning, "", "", 0, 0, kMessageMaxWidth);

    EXPECT_EQ(many.Picture1->width(), 450);
    EXPECT_EQ(many.Text1->width(), 450 - 73 - 12);
    EXPECT_EQ(many.Text1->document()->defaultTextOption().alignment(), Qt::AlignLeft);
    const int lineHeight = lineHeightOf(many);
    const int lines = many.Text1->height() / lineHeight;
    EXPECT_GE(lines, 3);
    // Multiplying the whole-number quotient back shows that the height is an exact multiple of the
    // line height, with no part of a line left over.
    EXPECT_EQ(many.Text1->height(), lines * lineHeight);
    // The text gets 35 pixels of room, but the panel never drops below 75, the height a box with
    // one line has.
    EXPECT_EQ(many.Picture1->height(), std::max(75, lines * lineHeight + 35));
    EXPECT_EQ(many.height() - one.height(), many.Picture1->height() - 75);
    // The text box sits in the middle of the panel and shows every line.
    EXPECT_EQ(many.Text1->y(), (many.Picture1->height() - many.Text1->height()) / 2);
    EXPECT_LE(many.Text1->document()->size().height(), many.Text1->height());

    frmMsgBox wide;
    wide.Setup(sentence + sentence, msgbox::kOk, "", "", 0, 0, 550);
    EXPECT_EQ(wide.Picture1->width(), 550);
}

TEST(MessageBox, LineBreaksStartNewLines)
{
    frmMsgBox box;
    box.Setup("First line\r\nSecond line\r\n\r\nFourth ", msgbox::kOk, "", "", 0, 0, kMessageMaxWidth);
    // The empty line between the two breaks counts too, and a CR LF pair is one break, not two.
    EXPECT_EQ(box.Text1->height(), 4 * lineHeightOf(box));
    EXPECT_EQ(box.Text1->toPlainText(), "First line\nSecond line\n\nFourth ");
}

TEST(MessageBox, BlankCheckTextShowsNoCheckBoxAndMakesTheBox20Lower)
{
    frmMsgBox without;
    // Blanks alone count as no text, even though a check value of 1 is passed.
    without.Setup("Message ", msgbox::kOk, "", "   ", 1, 0, kMessageMaxWidth);
    frmMsgBox with;
    with.Setup("Message ", msgbox::kOk, "", "Don't show this message in the future.", 1, 0, kMessageMaxWidth);
    EXPECT_TRUE(without.Check1->isHidden());
    EXPECT_FALSE(with.Check1->isHidden());
    EXPECT_EQ(with.height() - without.height(), 20);
    EXPECT_EQ(with.Check1->x(), 40);
    // QRect::bottom() is top + height - 1, so the + 1 gives the true lower edge, 20 above the
    // buttons.
    EXPECT_EQ(with.Check1->geometry().bottom() + 1, with.Command1[0]->y() - 20);
    EXPECT_GT(with.Check1->y(), with.Picture1->geometry().bottom());
    EXPECT_EQ(with.PRV_CheckValue, 1);
    with.Check1->click();
    EXPECT_EQ(with.PRV_CheckValue, 0);
}

TEST(MessageBox, UnusedButtonSetSaysNotFoundAndAnswersZero)
{
    // Has to exist before Setup(), which reports the unknown set 8 through a message of its own;
    // the recorder takes that message instead of a second box opening.
    MessageRecorder messages;
    frmMsgBox box;
    box.Setup("Message ", 8, "", "", 0, 0, kMessageMaxWidth);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "not found");
    EXPECT_EQ(messages.shown[0].title, "The Relaywright");
    ASSERT_EQ(box.Command1.size(), 1u);
    QTimer::singleShot(0, &box, [&box] { box.Command1[0]->click(); });
    box.exec();
    EXPECT_EQ(box.PRV_ButtonClicked, 0);
}

TEST(MessageBox, TakesItsColoursFromTheInterfaceColours)
{
    // The red part names the entry, at 5 per entry: 0 is entry 0 for the window, 10 is entry 2 for
    // the panel and the text background, 15 is entry 3 for the text.
    SetInterfaceColorSource([](int entry) { return QColor(entry * 5, 100, 200); });
    frmMsgBox box;
    box.Setup("Message ", msgbox::kOk, "", "", 0, 0, kMessageMaxWidth);
    // Taken away right after Setup(), so the checks below show that the box keeps the colours it
    // took then.
    SetInterfaceColorSource(nullptr);
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(0, 100, 200));
    EXPECT_EQ(box.Picture1->palette().color(QPalette::Window), QColor(10, 100, 200));
    EXPECT_EQ(box.Text1->palette().color(QPalette::Base), QColor(10, 100, 200));
    EXPECT_EQ(box.Text1->palette().color(QPalette::Text), QColor(15, 100, 200));
}

TEST(ShowMessageBox, ShowsTheProgramTitleAndHandsBackTheCheckBox)
{
    QString title;
    QString text;
    QTimer::singleShot(0, [&] {
        auto* box = dynamic_cast<frmMsgBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->Text1->toPlainText();
        pressKey(*box, Qt::Key_Return);
    });
    int32_t checkResult = -1;
    const int32_t result =
        ShowMessageBox("Saved.", msgbox::kOkCancel, "", nullptr, "Don't ask again", 1, &checkResult, 0, 450);
    EXPECT_EQ(result, msgbox::kResultOk);
    EXPECT_EQ(checkResult, 1);
    EXPECT_EQ(title, "The Relaywright");
    // ShowMessageBox() adds the blank at the end; the tests that call Setup() directly write it
    // themselves.
    EXPECT_EQ(text, "Saved. ");
}

TEST(ShowMessageBox, CentresOverItsOwner)
{
    QWidget owner;
    owner.setGeometry(200, 150, 640, 480);
    QRect placed;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        placed = box->frameGeometry();
        box->close();
    });
    // Closing the box counts as No in the Yes/No set, hence the expected result.
    EXPECT_EQ(ShowMessageBoxSimple("Text", msgbox::kYesNo, msgbox::kIconQuestion, 0, "", &owner), msgbox::kResultNo);
    EXPECT_NEAR(placed.center().x(), owner.frameGeometry().center().x(), 1);
    EXPECT_NEAR(placed.center().y(), owner.frameGeometry().center().y(), 1);
}

TEST(ShowMessageBox, ProgramAndEngineMessagesReachOneRecorder)
{
    MessageRecorder messages;
    // Holds for the next message only; the second one below gets its default result again.
    messages.answer(msgbox::kResultYes, 1);
    int32_t checkResult = 0;
    EXPECT_EQ(ShowMessageBox("Replace?", 3 + 48, "  Files ", nullptr, "Always", 0, &checkResult, 0, 450),
              msgbox::kResultYes);
    EXPECT_EQ(checkResult, 1);
    // Unanswered: Enter's result, the check box untouched.
    EXPECT_EQ(ShowMessageBoxSimple("Delete?", msgbox::kYesNo, msgbox::kIconQuestion, msgbox::kDefaultButton2, "",
                                   nullptr),
              msgbox::kResultNo);
    // The engine's own message call ends up in the same list. The 0x2000 bit is not recorded: 0 +
    // 48 is what is left in the flags.
    EXPECT_EQ(user::MessageBoxA(0, "The file could not be copied.", "The Relaywright [Error]",
                                user::MB_OK | user::MB_ICONEXCLAMATION | 0x2000),
              msgbox::kResultOk);

    ASSERT_EQ(messages.shown.size(), 3u);
    // The recorder sees the caller's text, without the blank that the real box gets at the end.
    EXPECT_EQ(messages.shown[0].text, "Replace?");
    EXPECT_EQ(messages.shown[0].title, "Files");
    EXPECT_EQ(messages.shown[0].checkText, "Always");
    EXPECT_EQ(messages.shown[1].flags, 292);
    EXPECT_EQ(messages.shown[1].title, "The Relaywright");
    EXPECT_EQ(messages.shown[1].maxWidth, 450);
    EXPECT_EQ(messages.shown[2].text, "The file could not be copied.");
    EXPECT_EQ(messages.shown[2].title, "The Relaywright [Error]");
    EXPECT_EQ(messages.shown[2].flags, 48);
}

TEST(ShowMessageBox, RecorderRestoresWhatWasInstalledBefore)
{
    // The outer handler answers 42, unlike the recorder's Ok, so it is plain which of the two took
    // each call.
    const auto previous = user::SetMessageBoxHandler([](const user::MessageBoxRequest&) { return 42; });
    {
        MessageRecorder messages;
        EXPECT_EQ(user::MessageBoxA(0, "x", "y", 0), msgbox::kResultOk);
    }
    EXPECT_EQ(user::MessageBoxA(0, "x", "y", 0), 42);
    user::SetMessageBoxHandler(previous);
}

// Pictures of every button set for a person to look at.
TEST(MessageBox, RendersEachButtonSet)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("relaywright-screens"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        MessageBoxFlags flags;
        const char* text;
        const char* check;
    } shots[] = {
        {0, "The diagram has been saved.", ""},
        {1 + 64, "The symbol library will be rebuilt. This can take a minute.", ""},
        {2 + 16, "The file \"Motor starter.rwd\" could not be read.\r\nThe disk may be full or removed.", ""},
        {3 + 48 + 256, "The diagram has changed. Do you want to save the changes before closing it?",
         "Don't show this message in the future."},
        {4 + 32 + 256, "Do you want to delete the selected rungs?", ""},
        {5 + 112, "The project password was accepted. Retry the command now?", ""},
        {6 + 32, "A file named \"Conveyor.rwd\" already exists in the destination folder. Replace it with the "
                 "file being copied? The existing file will be moved to the recycle folder first.",
         ""},
    };
    for (const auto& shot : shots) {
        frmMsgBox box;
        box.Setup(std::string(shot.text) + " ", shot.flags, "", shot.check, 1, 0, kMessageMaxWidth);
        // The low four bits leave the set's number: 3 + 48 + 256 = 307 gives 3, so each set writes
        // its own file and a later run overwrites it.
        const QString file = QStringLiteral("%1/message-set-%2.png").arg(folder).arg(shot.flags & 15);
        EXPECT_TRUE(box.grab().save(file));
    }
}
