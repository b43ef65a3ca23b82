// The documents in the started program, offscreen: typing in the notes makes
// closing ask to save, also after a text file failed to go in; Ctrl+X there
// cuts text, not the diagram's block; a locked workbook ignores typing and
// Paste; the list buttons and commands act on the selected paragraphs;
// pictures of each view, of the text popup and of a list numbered in part
// (document_view_*.png, document_popup_200.png, document_list_buttons.png in
// the test temporary folder).

#include "app/documents/document_commands.h"
#include "app/documents/document_header_footer.h"
#include "app/documents/document_layout.h"
#include "app/documents/document_view_commands.h"
#include "app/documents/document_pane.h"
#include "app/documents/document_services.h"
#include "app/documents/document_toolbar.h"
#include "app/commands/commands_services.h"
#include "app/commands/menus.h"
#include "app/editing/highlighted_area.h"
#include "app/mainwindow/main_views.h"
#include "app/mainwindow/window_furniture.h"
#include "app/options/file_browser.h"
#include "engine/rw16.h"
#include "tests/app/documents/document_fixture.h"
#include "tests/app/documents/document_lists.h"
#include "tests/app/engine_call_codes.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QMenu>
#include <QPainter>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <fstream>

namespace relaywright {
namespace {

using event_pump::settle;

// Starts the whole program for each test, drives it with simulated keys, clicks and menu commands,
// and reads back the text, list marks, modified flag and messages. The fixture opens the window
// with a clean flag and clipboard and afterwards resets the state that outlives a test, such as
// the workbook's lock and the highlighted block. A test usually chooses a tab, waits until the
// pane has the focus and only then types. Answers to message boxes and dialogs have to be set up
// before the action that opens them. Pictures go to the test temporary folder.
void savePicture(QWidget& widget, const std::string& name)
{
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(::testing::TempDir() + name)));
}

// The dark pixels `widget` shows (text on a white page).
int darkPixelsOf(QWidget& widget)
{
    const QImage image = widget.grab().toImage();
    // Counts pixels with a grey value below 96 of 255; each comparison adds 0 or 1. Only the
    // difference between two counts of the same widget says something about the text drawn.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 96;
    return dark;
}

// Runs `step` on the next context menu that opens.
void whenMenuOpens(std::function<void(QMenu&)> step)
{
    // Set up before the click that opens the menu, because an open popup can hold the caller in
    // its own event loop. The timer still fires there, every 20 ms until a menu is visible.
    auto* timer = new QTimer;
    timer->setInterval(20);
    // The step moves into the lambda because this function returns long before a menu opens.
    // Whatever the step captures by reference must still exist at that time.
    QObject::connect(timer, &QTimer::timeout, [timer, step = std::move(step)] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) return;
        // Stopped before settle() handles further events, or another tick could run the step a
        // second time. Deletion is deferred because the timer is still emitting the signal that
        // runs this code.
        timer->stop();
        timer->deleteLater();
        settle(); // laid out and shown
        step(*menu);
    });
    timer->start();
}

// Runs one program per test. GoogleTest calls TearDown before it destroys the members, so the
// program is stopped while the message recorder and the cleared documents still exist.
class DocumentWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = program_.start();
        ASSERT_NE(main_, nullptr);
        // A fixed size keeps the pictures comparable and puts the click position used for the
        // popup over the document.
        program_test::ProgramInHome::showSingleWindow(*main_, 1000, 700);
        settle();
        // Cleared only after the window has settled, so a value of 1 read later comes from what
        // the test did and not from starting up.
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        QApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // The handler a test installs refers to that test's local variables, so it must not remain
        // after the test.
        SetFileBrowserHandler(nullptr);
        ACCESSPERMISSIONFLAG(kSet, kWorkbookFlag, 0);
        highlightedArea() = {};
        QApplication::clipboard()->clear();
        // GoogleTest calls TearDown even when SetUp failed, and then there may be no window to
        // reset.
        if (main_) {
            chooseTab(kLadderDiagramView); // the shown view is program state
            // Leaves nothing unsaved, so stopping the program has no reason to ask about changes.
            ACCESSDIAGRAMMODIFIEDFLAG(0);
            program_.stop();
        }
    }

    void chooseTab(int index)
    {
        // Goes through the tab bar as a user would; settling lets the view change finish before
        // the caller looks at its pane.
        main_->commandBars().tabBar().setCurrentIndex(index);
        settle();
    }
    // Dereferences the pane at once, so it may be called only while the program is running.
    DocumentPane& pane(int32_t d) { return *documentPane(d); }
    void pressCtrlN(QWidget& where)
    {
        QTest::keyClick(&where, Qt::Key_N, Qt::ControlModifier);
        settle();
    }
    // Clicks a button of the formatting bar by its text.
    static void clickFormattingButton(const QString& text)
    {
        // Clicks the widget the tool bar made for the action instead of triggering the action, so
        // a disabled button does nothing, as for a user. If no text matches, nothing is clicked
        // and the caller's next expectation has to show it.
        QToolBar& bar = *documentBarsHost().formattingBar;
        for (QAction* action : bar.actions())
            if (action->text() == text) QTest::mouseClick(bar.widgetForAction(action), Qt::LeftButton);
        settle();
    }
    // Null if no button has this text; the tests use the result directly, so they pass only texts
    // that are on the bar.
    static QAction* formattingButton(const QString& text)
    {
        for (QAction* action : documentBarsHost().formattingBar->actions())
            if (action->text() == text) return action;
        return nullptr;
    }
    bool focusOn(QWidget& widget)
    {
        // The focus can arrive some time after the tab change, so this handles events until it
        // does and returns false when the time runs out.
        return event_pump::waitUntil([&] { return QApplication::focusWidget() == &widget; }, event_pump::kGenerousMs);
    }

    program_test::ProgramInHome program_;
    // Null until SetUp has started the program.
    frmmain* main_ = nullptr;
    document_test::ClearedDocuments cleared_;
    testing::MessageRecorder messages_;
};

TEST_F(DocumentWindow, TypingInTheNotesMakesClosingAskToSave)
{
    chooseTab(kNotesView);
    ASSERT_TRUE(focusOn(pane(kNotesDocumentIndex)));
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 0) << "showing a document is no change";
    QTest::keyClicks(&pane(kNotesDocumentIndex), QStringLiteral("Check the overload first."));
    EXPECT_EQ(pane(kNotesDocumentIndex).toPlainText(), QStringLiteral("Check the overload first."));
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 1);
    EXPECT_TRUE(main_->furniture().panel("ribDocumentToolbar")->findChild<QAction*>(QStringLiteral("documentButton6"))->isEnabled())
        << "Undo follows the typing";

    // Set before close(), which brings up the question while it runs.
    messages_.answer(msgbox::kResultCancel);
    main_->close();
    settle();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "The current diagram has changed. Would you like to save the changes?");
    // Cancel must stop the closing, not just the saving.
    EXPECT_TRUE(main_->isVisible());
}

TEST_F(DocumentWindow, CtrlXInTheNotesCutsTextAndLeavesTheDiagramBlock)
{
    // Gives the diagram a highlighted block, so a cut that went to the diagram by mistake would
    // have something to change.
    rw::HighlightedArea& block = highlightedArea();
    block.Present = 1;
    block.FirstRung = 2;
    block.FirstColumn = 2;
    block.Rows = 1;
    // A copy, because block refers to the live area and would change along with it.
    const rw::HighlightedArea before = block;
    chooseTab(kNotesView);
    DocumentPane& notes = pane(kNotesDocumentIndex);
    ASSERT_TRUE(focusOn(notes));
    QTest::keyClicks(&notes, QStringLiteral("Motor M1 runs"));
    QTextCursor cursor = notes.textCursor();
    cursor.setPosition(0);
    // Positions 0 to 6 cover the word and the space after it, so "Motor M1 runs" becomes "M1 runs"
    // and the clipboard gets "Motor " with its space.
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    notes.setTextCursor(cursor);
    QTest::keyClick(&notes, Qt::Key_X, Qt::ControlModifier);
    settle();
    EXPECT_EQ(notes.toPlainText(), QStringLiteral("M1 runs"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Motor "));
    EXPECT_EQ(highlightedArea().Present, before.Present);
    EXPECT_EQ(highlightedArea().FirstRung, before.FirstRung);
    EXPECT_TRUE(messages_.shown.empty()) << "the diagram's cut did not run";
    // The menu's Cut runs on the document too.
    cursor.setPosition(0);
    // Selects "M1 ", three characters of what the first cut left. The pane takes the selection
    // only through setTextCursor, since this cursor is a copy.
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    notes.setTextCursor(cursor);
    EXPECT_TRUE(main_->commandBars().dispatch().Execute(CommandBar::MainMenu, 1127));
    EXPECT_EQ(notes.toPlainText(), QStringLiteral("runs"));
}

TEST_F(DocumentWindow, ALockedWorkbookIgnoresTypingAndPaste)
{
    ACCESSPERMISSIONFLAG(kSet, kWorkbookFlag, 1);
    // Makes the window take up the changed flag; the same call is needed again after unlocking.
    UpdateInterfaceState(-1, 0);
    chooseTab(kWorkbookView);
    DocumentPane& workbook = pane(kWorkbookDocumentIndex);
    ASSERT_TRUE(focusOn(workbook));
    EXPECT_TRUE(workbook.readOnly());
    QTest::keyClicks(&workbook, QStringLiteral("typed"));
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClick(&workbook, Qt::Key_V, Qt::ControlModifier);
    // The third way in after typing and Ctrl+V; the toolbar's button 4 is the fourth. Each must
    // respect the lock by itself, since they start from different places.
    main_->commandBars().dispatch().Execute(CommandBar::MainMenu, 1129);
    DocumentToolbarClick(4, -1);
    settle();
    EXPECT_TRUE(workbook.toPlainText().isEmpty());
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 0);
    EXPECT_FALSE(main_->furniture().panel("TXButtonBar1")->isEnabled());
    // Unlocked again, it takes typing.
    ACCESSPERMISSIONFLAG(kSet, kWorkbookFlag, 0);
    // The same keys that were ignored before now go in, which shows that it was the lock that
    // stopped them and not a missing focus or a wrong pane.
    UpdateInterfaceState(-1, 0);
    QTest::keyClicks(&workbook, QStringLiteral("typed"));
    EXPECT_EQ(workbook.toPlainText(), QStringLiteral("typed"));
}

TEST_F(DocumentWindow, PicturesOfEachViewAndOfTheTextPopup)
{
    document_test::fillFixtureDocument(documentContent(kMainDocumentIndex));
    // Writes through a cursor on the document itself, so the text is there before its view has
    // been opened.
    QTextCursor(&documentContent(kWorkbookDocumentIndex).text())
        .insertText(QStringLiteral("Workbook\nQuestion 1: which contact holds the starter in?"));
    QTextCursor(&documentContent(kNotesDocumentIndex).text()).insertText(QStringLiteral("Notes of the instructor"));
    const struct {
        int view;
        const char* name;
    } views[] = {{kMainDocumentView, "main"}, {kWorkbookView, "workbook"}, {kNotesView, "notes"}};
    DocumentToolbar& toolbar = *documentBarsHost().toolbar;
    for (const auto& v : views) {
        chooseTab(v.view);
        // Page layout (the fixture's main document) enables the display button only.
        for (int32_t button : {15, 16, 17, 18}) EXPECT_FALSE(toolbar.button(button)->isEnabled()) << v.name << button;
        // Only the main document is in page layout here, so button 19 is on in one view of the
        // three.
        EXPECT_EQ(toolbar.button(19)->isEnabled(), v.view == kMainDocumentView) << v.name;
        savePicture(*main_, std::string("document_view_") + v.name + ".png");
    }
    chooseTab(kMainDocumentView);
    DocumentPane& document = pane(kMainDocumentIndex);
    bool shown = false;
    // Must come before the mouse press, which may not return until the menu closes. The step hides
    // the menu so that the test can go on.
    whenMenuOpens([&](QMenu& menu) {
        shown = true;
        savePicture(menu, "document_popup_200.png");
        EXPECT_EQ(menu.actions().front()->text(), QStringLiteral("Cut"));
        menu.hide();
    });
    QTest::mousePress(document.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(60, 60));
    QTest::mouseRelease(document.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(60, 60));
    // The checks inside the step count only if it ran; without this a menu that never opened would
    // go unnoticed.
    EXPECT_TRUE(shown);
}

TEST_F(DocumentWindow, PicturesOfPageLayoutWithHeadersAtFiftyAndAHundredPercent)
{
    document_test::fillDocumentWithHeaders(documentContent(kMainDocumentIndex), 3, true);
    chooseTab(kMainDocumentView);
    for (int32_t zoom : {50, 100}) {
        // The zoom is set on the document directly; settling lets the pages be laid out again
        // before the picture is taken.
        SetDocumentZoom(kMainDocumentIndex, zoom);
        settle();
        savePicture(*main_, "document_page_layout_" + std::to_string(zoom) + ".png");
    }
    // Opens the headers for editing first, so that button 18 has an editing state to move within.
    ToggleHeaderFooterEditing(kMainDocumentIndex, true);
    settle();
    savePicture(*main_, "document_page_layout_header_edited.png");
    // The following pages' header is edited on page 2; two more lines push its body down.
    HeaderFooterButton(18);
    // The keys go to the same pane as body text would; that they land in the header depends on the
    // caret, which the button has just moved.
    QTest::keyClicks(&pane(kMainDocumentIndex), QStringLiteral("Second line"));
    QTest::keyClick(&pane(kMainDocumentIndex), Qt::Key_Return);
    QTest::keyClicks(&pane(kMainDocumentIndex), QStringLiteral("Third line"));
    QTest::keyClick(&pane(kMainDocumentIndex), Qt::Key_Return);
    settle();
    // Pages count from 0, so 1 is the second page.
    EXPECT_EQ(pane(kMainDocumentIndex).caretPage(), 1);
    savePicture(*main_, "document_page_layout_second_page_header.png");
    // Leaves the header again, so the document is not still in that state when the program stops.
    EndHeaderFooterEditing(kMainDocumentIndex);
}

// With no selection a format change applies to what is typed next; the word
// at the caret keeps its format. Each change is made twice, as a user turns
// bold on and off again: "Alpha " keeps the first format, "Bravo" takes the
// first change and " Charlie" the second.
TEST_F(DocumentWindow, FormatChangesWithoutASelectionApplyToWhatIsTypedNext)
{
    chooseTab(kNotesView);
    DocumentPane& notes = pane(kNotesDocumentIndex);
    ASSERT_TRUE(focusOn(notes));
    QToolBar& bar = *documentBarsHost().formattingBar;
    // Does not settle after the click, unlike the fixture's helper: the next key follows at once
    // and must already get the new format.
    const auto click = [&bar](const QString& text) {
        for (QAction* action : bar.actions())
            if (action->text() == text) QTest::mouseClick(bar.widgetForAction(action), Qt::LeftButton);
    };
    auto* fonts = bar.findChild<QFontComboBox*>(QStringLiteral("formattingBarFont"));
    auto* sizes = bar.findChild<QComboBox*>(QStringLiteral("formattingBarSize"));
    ASSERT_TRUE(fonts && sizes);
    QStringList otherFonts; // two families the text does not have yet
    // Skips the font in use, since choosing it would change nothing, and stops at two. With fewer
    // than two other families installed the assertion below ends the test.
    for (int i = 0; i < fonts->count() && otherFonts.size() < 2; ++i)
        if (fonts->itemText(i) != fonts->currentText()) otherFonts << fonts->itemText(i);
    ASSERT_EQ(otherFonts.size(), 2);
    const QString fontA = otherFonts[0], fontB = otherFonts[1];
    // The colour dialog is modal and keeps the command from returning. The zero timer is therefore
    // started first and fires inside the dialog's event loop, where it picks the colour and
    // accepts.
    const auto colour = [](QColor chosen) {
        QTimer::singleShot(0, [chosen] {
            if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                dialog->setCurrentColor(chosen);
                dialog->accept();
            }
        });
        DocumentColourCommand(kNotesDocumentIndex, 0);
    };
    using Read = std::function<QString(const QTextCharFormat&)>;
    const struct {
        const char* name;
        // The two actions are run between the words. For bold, italic and underline both press the
        // same button, so the second turns the format off again; the others choose a second value.
        std::function<void()> first, second;
        Read read;
        // The expected texts are in the form the row's reader returns: a flag as 1 or 0, a colour
        // as hex, where 200 is c8 and QColor(200, 0, 0) reads "#c80000".
        QString bravo, charlie;
    } cases[] = {
        {"bold", [&] { click("B"); }, [&] { click("B"); },
         [](const QTextCharFormat& f) { return QString::number(f.fontWeight()); }, QString::number(QFont::Bold),
         QString::number(QFont::Normal)},
        {"italic", [&] { click("I"); }, [&] { click("I"); },
         [](const QTextCharFormat& f) { return QString::number(f.fontItalic()); }, "1", "0"},
        {"underline", [&] { click("U"); }, [&] { click("U"); },
         [](const QTextCharFormat& f) { return QString::number(f.fontUnderline()); }, "1", "0"},
        {"font", [&] { fonts->setCurrentFont(QFont(fontA)); }, [&] { fonts->setCurrentFont(QFont(fontB)); },
         [](const QTextCharFormat& f) { return f.fontFamilies().toStringList().value(0); }, fontA, fontB},
        {"size", [&] { sizes->setCurrentText("20"); }, [&] { sizes->setCurrentText("14"); },
         [](const QTextCharFormat& f) { return QString::number(f.fontPointSize()); }, "20", "14"},
        {"colour", [&] { colour(QColor(200, 0, 0)); }, [&] { colour(QColor(0, 0, 200)); },
         [](const QTextCharFormat& f) { return f.foreground().color().name(); }, "#c80000", "#0000c8"},
    };
    for (const auto& c : cases) {
        notes.clear();
        // Clearing the text need not reset the format for the next typing, so without this the
        // last row's format could reach "Alpha ".
        notes.setCurrentCharFormat(QTextCharFormat());
        settle();
        QTest::keyClicks(&notes, QStringLiteral("Alpha "));
        // Read before the first change, so the first word is compared with its own format and not
        // with an assumed default.
        const QString before = c.read(notes.currentCharFormat());
        c.first();
        QTest::keyClicks(&notes, QStringLiteral("Bravo"));
        c.second();
        QTest::keyClicks(&notes, QStringLiteral(" Charlie"));
        settle();
        // The positions checked below depend on this exact text: 6 characters for "Alpha ", 5 for
        // "Bravo" and 8 for " Charlie", 19 in all.
        ASSERT_EQ(notes.toPlainText(), QStringLiteral("Alpha Bravo Charlie")) << c.name;
        // The format of the character at `position`.
        const auto at = [&](int position) {
            QTextCursor cursor(notes.document());
            // A cursor reports the format of the character before it, so it has to stand one
            // position further on.
            cursor.setPosition(position + 1);
            return c.read(cursor.charFormat());
        };
        for (int p = 0; p < 6; ++p) EXPECT_EQ(at(p), before) << c.name << " Alpha, " << p;
        for (int p = 6; p < 11; ++p) EXPECT_EQ(at(p), c.bravo) << c.name << " Bravo, " << p;
        for (int p = 11; p < 19; ++p) EXPECT_EQ(at(p), c.charlie) << c.name << " Charlie, " << p;
    }
    EXPECT_TRUE(messages_.shown.empty());
}

// A text file that cannot be read goes in as nothing: after its message the
// pane reports changes as before, so what is typed there is drawn and makes
// the next new project and the close ask to save (the notes with a cut Word
// package, typed after a new project; the workbook with a binary Word 97
// file, typed at once).
TEST_F(DocumentWindow, AFailedTextFileInsertLeavesTheSaveQuestionToComeAfterTyping)
{
    const std::string kSaveQuestionText = "The current diagram has changed. Would you like to save the changes?";
    QTemporaryDir files;
    const std::string folder = files.path().toStdString();
    // The length is given because the bytes end in a zero, which a string made from the bare
    // literal would lose. The unnamed stream closes at the end of the statement, so the file is
    // complete before the program reads it.
    std::ofstream(folder + "/cut.docx", std::ios::binary) << std::string("PK\x03\x04\x14\x00", 6);
    std::ofstream(folder + "/old.doc", std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    const struct {
        int view;
        int32_t document;
        const char* name;
        int16_t listPosition;
        const char* error;
        bool newProjectFirst;
    } cases[] = {
        {kNotesView, kNotesDocumentIndex, "cut.docx", 1, "no zip package", true},
        {kWorkbookView, kWorkbookDocumentIndex, "old.doc", 0, "Binary Word 97-2003", false},
    };
    DocumentToolbar& toolbar = *documentBarsHost().toolbar;
    for (const auto& c : cases) {
        // Answers in place of the file dialog. It refers to this row and the folder, so it is
        // installed anew on each pass.
        SetFileBrowserHandler(
            [&](const FileBrowserRequest&) { return FileBrowserAnswer{false, folder, c.name, c.listPosition, ""}; });
        chooseTab(c.view);
        DocumentPane& typed = pane(c.document);
        ASSERT_TRUE(focusOn(typed)) << c.name;
        {
            // A recorder of its own for this step, so the count of one message covers the failed
            // insert alone.
            testing::MessageRecorder refused;
            QTest::mouseClick(toolbar.widgetForAction(toolbar.button(14)), Qt::LeftButton);
            settle();
            ASSERT_EQ(refused.shown.size(), 1u) << c.name;
            // Searching backwards from position 0 can match only at the very start, so this checks
            // the beginning of the message; the next line looks for the cause anywhere in it.
            EXPECT_EQ(refused.shown[0].text.rfind("The following error has occurred while trying to insert the text file: ", 0), 0u);
            EXPECT_NE(refused.shown[0].text.find(c.error), std::string::npos) << refused.shown[0].text;
        }
        EXPECT_TRUE(typed.toPlainText().isEmpty()) << c.name;
        // An undo step left behind would let the user undo an insert that never happened, so the
        // history has to be as empty as the text.
        EXPECT_FALSE(typed.document()->isUndoAvailable()) << c.name;
        EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 0) << c.name;

        if (c.newProjectFirst) {
            testing::MessageRecorder asked;
            asked.answer(msgbox::kResultYes); // nothing changed: nothing more asked
            pressCtrlN(typed);
            EXPECT_EQ(asked.shown.size(), 1u) << c.name;
            // The new project may have changed the view or the focus, so both are set up again
            // before typing.
            chooseTab(c.view);
            ASSERT_TRUE(focusOn(typed)) << c.name;
        }
        // Counted before typing, so what is already dark in the view drops out. The margin of 20
        // pixels keeps a tiny change from passing as drawn text.
        const int darkBefore = darkPixelsOf(*typed.viewport());
        QTest::keyClicks(&typed, QStringLiteral("XYZ"));
        settle();
        EXPECT_EQ(typed.toPlainText(), QStringLiteral("XYZ")) << c.name;
        EXPECT_GT(darkPixelsOf(*typed.viewport()), darkBefore + 20) << c.name << ": the typing is drawn";
        EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 1) << c.name;
        {
            testing::MessageRecorder asked;
            // The answers are used in order: Yes to starting a new project, then Cancel to the
            // save question, which comes up only because something was typed. Cancel keeps the
            // text for the close that follows.
            asked.answer(msgbox::kResultYes);
            asked.answer(msgbox::kResultCancel);
            pressCtrlN(typed);
            EXPECT_EQ(asked.shown.size(), 2u) << c.name;
            EXPECT_EQ(asked.shown.back().text, kSaveQuestionText) << c.name;
        }
        {
            testing::MessageRecorder asked; // File > Exit asks too
            asked.answer(msgbox::kResultCancel);
            main_->close();
            settle();
            EXPECT_EQ(asked.shown.size(), 1u) << c.name;
            // Tests for an empty list first, because the failed count above does not end the test
            // and there might be no message to read.
            EXPECT_TRUE(!asked.shown.empty() && asked.shown[0].text == kSaveQuestionText) << c.name;
            // Ends the test if the window has closed, since the next row needs it.
            ASSERT_TRUE(main_->isVisible()) << c.name;
        }
        EXPECT_EQ(typed.toPlainText(), QStringLiteral("XYZ")) << c.name;
        typed.clear();
        // Comes after clear(), which is itself a change to the document. The next row expects to
        // start from 0.
        ACCESSDIAGRAMMODIFIEDFLAG(0);
    }
}

// Eight bulleted paragraphs, the third to the fifth selected by keys: "1."
// numbers those three only; pressed again while lit it ends their list. The
// bullet button, lit on the last three, ends theirs; one undo step each.
TEST_F(DocumentWindow, TheListButtonsActOnTheSelectedParagraphs)
{
    using document_test::listLines;
    chooseTab(kNotesView);
    DocumentPane& notes = pane(kNotesDocumentIndex);
    ASSERT_TRUE(focusOn(notes));
    for (int i = 1; i <= 8; ++i) {
        // Return goes before each item except the first, so there are exactly eight paragraphs and
        // no empty one at the end.
        if (i > 1) QTest::keyClick(&notes, Qt::Key_Return);
        QTest::keyClicks(&notes, QStringLiteral("Item %1").arg(i));
    }
    QTest::keyClick(&notes, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&notes, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    clickFormattingButton(QStringLiteral("\u2022"));
    // In these lines "*" stands for the round bullet and "1." for a number; a line without a mark
    // is a plain paragraph.
    ASSERT_EQ(listLines(*notes.document()), (std::vector<std::string>{"* Item 1", "* Item 2", "* Item 3", "* Item 4",
                                                                       "* Item 5", "* Item 6", "* Item 7", "* Item 8"}));

    QTest::keyClick(&notes, Qt::Key_Home, Qt::ControlModifier);
    // Two steps down reach "Item 3", two more with Shift reach the start of "Item 5", and
    // Shift+End takes in the rest of that line.
    for (int i = 0; i < 2; ++i) QTest::keyClick(&notes, Qt::Key_Down);
    for (int i = 0; i < 2; ++i) QTest::keyClick(&notes, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&notes, Qt::Key_End, Qt::ShiftModifier);
    settle();
    // Qt puts U+2029 between paragraphs in a selected text, not a line feed.
    ASSERT_EQ(notes.textCursor().selectedText(), QStringLiteral("Item 3\u2029Item 4\u2029Item 5"));
    EXPECT_FALSE(formattingButton(QStringLiteral("1."))->isChecked());
    clickFormattingButton(QStringLiteral("1."));
    EXPECT_EQ(listLines(*notes.document()), (std::vector<std::string>{"* Item 1", "* Item 2", "1. Item 3", "2. Item 4",
                                                                       "3. Item 5", "* Item 6", "* Item 7", "* Item 8"}));
    EXPECT_TRUE(formattingButton(QStringLiteral("1."))->isChecked());
    savePicture(*main_, "document_list_buttons.png");
    // The selection is still the same three paragraphs. Their button is lit, so this press takes
    // the list away; they become plain and do not go back to bullets.
    clickFormattingButton(QStringLiteral("1."));
    EXPECT_EQ(listLines(*notes.document()), (std::vector<std::string>{"* Item 1", "* Item 2", "Item 3", "Item 4",
                                                                       "Item 5", "* Item 6", "* Item 7", "* Item 8"}));
    EXPECT_FALSE(formattingButton(QStringLiteral("1."))->isChecked());

    QTest::keyClick(&notes, Qt::Key_End, Qt::ControlModifier);
    // Going up twice from the end of the text extends the selection into "Item 6" from below, so
    // that paragraph counts as selected although its first characters are not.
    for (int i = 0; i < 2; ++i) QTest::keyClick(&notes, Qt::Key_Up, Qt::ShiftModifier);
    settle();
    EXPECT_TRUE(formattingButton(QStringLiteral("\u2022"))->isChecked());
    clickFormattingButton(QStringLiteral("\u2022"));
    EXPECT_EQ(listLines(*notes.document()), (std::vector<std::string>{"* Item 1", "* Item 2", "Item 3", "Item 4",
                                                                       "Item 5", "Item 6", "Item 7", "Item 8"}));
    // A single undo has to bring back all three bullets, while "Item 3" to "Item 5" stay plain
    // because they were changed in an earlier step.
    QTest::keyClick(&notes, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(listLines(*notes.document()), (std::vector<std::string>{"* Item 1", "* Item 2", "Item 3", "Item 4",
                                                                       "Item 5", "* Item 6", "* Item 7", "* Item 8"}));
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 1);
}

// Format > Bullets and Numbering 1187-1192 and the text popup's 212-217 on
// the third to the fifth of eight paragraphs of a list of squares (the
// selection ends at the sixth paragraph's start, which is not selected).
TEST_F(DocumentWindow, TheNumberingCommandsListTheSelectedParagraphs)
{
    using document_test::listLines;
    chooseTab(kNotesView);
    DocumentPane& notes = pane(kNotesDocumentIndex);
    // Pairs each menu command with the popup command for the same list style, and gives the marks
    // that the three selected paragraphs should show.
    const struct {
        int32_t menu, popup;
        const char* marks[3];
    } cases[] = {
        {1187, 212, {"1.", "2.", "3."}}, {1188, 213, {"a.", "b.", "c."}},    {1189, 214, {"A.", "B.", "C."}},
        {1190, 215, {"i.", "ii.", "iii."}}, {1191, 216, {"I.", "II.", "III."}}, {1192, 217, {"*", "*", "*"}},
    };
    for (const auto& c : cases)
        for (const bool fromMenu : {true, false}) {
            // Each pass builds the text and its list afresh, so no command works on what an
            // earlier one left.
            notes.clear();
            QTextCursor fill(notes.document());
            for (int i = 1; i <= 8; ++i) {
                if (i > 1) fill.insertBlock();
                fill.insertText(QStringLiteral("Item %1").arg(i));
            }
            fill.select(QTextCursor::Document);
            // Squares are used because none of the commands makes them: listLines shows them as
            // "#", so even the bullet command's "*" is a visible change.
            fill.createList(document_test::listFormat(QTextListFormat::ListSquare, 1));
            QTextCursor selection(notes.document()->findBlockByNumber(2));
            // Blocks count from 0, so the selection runs from the start of "Item 3" to the start
            // of "Item 6". It touches that paragraph without covering any of it, and it must keep
            // its square.
            selection.setPosition(notes.document()->findBlockByNumber(5).position(), QTextCursor::KeepAnchor);
            notes.setTextCursor(selection);
            // Both routes must give the same lines; the menu finds the document itself, while the
            // popup command is told which one.
            if (fromMenu) EXPECT_TRUE(main_->commandBars().dispatch().Execute(CommandBar::MainMenu, c.menu));
            else RunDocumentPopupCommand(c.popup, kNotesDocumentIndex);
            const std::vector<std::string> expected{"# Item 1",
                                                    "# Item 2",
                                                    std::string(c.marks[0]) + " Item 3",
                                                    std::string(c.marks[1]) + " Item 4",
                                                    std::string(c.marks[2]) + " Item 5",
                                                    "# Item 6",
                                                    "# Item 7",
                                                    "# Item 8"};
            // The failure text names the command that was run, which tells the passes of the two
            // loops apart.
            EXPECT_EQ(listLines(*notes.document()), expected) << (fromMenu ? c.menu : c.popup);
        }
}

// Numbering a whole outline: every paragraph keeps its level, the first level
// runs on through the plain paragraphs, each sub-list starts again at 1 and
// keeps its own text around the number.
TEST_F(DocumentWindow, NumberingKeepsEachParagraphsLevel)
{
    chooseTab(kNotesView);
    DocumentPane& notes = pane(kNotesDocumentIndex);
    document_test::fillWithLists(*notes.document());
    // The selection spans several lists, levels and plain paragraphs at once, so the command
    // cannot simply put them all into one flat list.
    notes.selectAll();
    EXPECT_TRUE(main_->commandBars().dispatch().Execute(CommandBar::MainMenu, 1187));
    // The nested items do not use up numbers of the first level: "Contactor" is 2 and "Relay",
    // after two sub-items, is 3. "motor runs" begins at 1 and keeps its brackets.
    EXPECT_EQ(document_test::listLines(*notes.document()),
              (std::vector<std::string>{"1. Parts", "2. Contactor", "  1. coil", "  2. contacts", "3. Relay", "4. Steps",
                                        "5. Press start", "  (1) motor runs", "6. between", "7. Press stop"}));
}

} // namespace
} // namespace relaywright
