// The in-place text editors in the real main window (started as the program
// starts, offscreen): opened by a click on a cell's description, stored when
// the focus goes (a click elsewhere, Escape, a scroll), the empty and blank
// texts, the modified flag and undo, refused characters, the Edit menu's
// cut, copy and paste on the editor, a click on a multi-cell symbol, a text
// box object at zoom 2; pictures of the editor at zoom 1 and 2.

#include "app/commands/command_table.h"
#include "app/commands/commands.h"
#include "app/commands/menus.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/editing/block_move.h"
#include "app/editing/cell_selection.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/in_place_text.h"
#include "app/editing/in_place_text_box.h"
#include "app/editing/symbol_cells.h"
#include "platform/gdi/rect_ops.h"
#include "tests/app/cell_planes.h"
#include "tests/app/editing/in_place_edit_support.h"
#include "tests/app/editing/program_press_support.h"
#include "tests/app/typed_keys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace relaywright {
namespace {

using in_place_test::descriptionOf;
using press_test::settle;

// The kind of box that pointOfKind looks for when a test wants a point on a cell's description.
constexpr int32_t kDescriptionBox = 2;

// The font cases fit a rule that rounds the points to a whole number first, halves to even, and
// then scales by 96/72. So 7.5 becomes 8 and 10.67 gives 11, where scaling directly would give 10;
// 2.5 becomes 2 and 2.67 gives 3.
TEST(InPlaceTextRules, TheBoxLiesOnePixelInsideAndFontsFollowTheEnginesRule)
{
    // QRect takes a width and a height: 60 - 10 - 1 = 49 and 40 - 20 - 1 = 19. The editor thus
    // covers x 11 to 59 and y 21 to 39 and leaves the frame lines at 10, 60, 20 and 40 visible.
    EXPECT_EQ(editorRectInside(10, 20, 60, 40), QRect(11, 21, 49, 19));
    const struct {
        float points;
        int32_t pixels;
    } fonts[] = {{8.0F, 11}, {10.0F, 13}, {7.5F, 11}, {2.5F, 3}, {16.0F, 21}};
    for (const auto& f : fonts) EXPECT_EQ(engineFontPixels(f.points), f.pixels) << f.points;
    for (const char* blank : {"", "   ", "\r\n", " \t \r\n "}) EXPECT_TRUE(isBlankText(blank)) << blank;
    for (const char* text : {"a", "  a ", "\r\nx"}) EXPECT_FALSE(isBlankText(text)) << text;
}

// Runs each test in the real main window and works with the editor of window 0. Tests put a
// contact with contactAt, open its description with clickDescription, and end the edit by a click,
// by Escape or by calling EndInPlaceTextEdits, after which the text can be read back from the
// engine.
class InPlaceEditors : public press_test::ProgramWindowPresses {
protected:
    void TearDown() override
    {
        // Ending an edit stores its text, so a test that leaves one open must have it closed
        // before the base class begins its own teardown.
        EndInPlaceTextEdits();
        press_test::ProgramWindowPresses::TearDown();
    }

    InPlaceTextBox& box() { return main_->Text1(0); }

    // A contact at (rung, 1, column) whose description reads `text` ("" none).
    void contactAt(int32_t rung, int32_t column, const std::string& text = "")
    {
        // The symbol to place is the one picked last, so the pick has to come before
        // PlaceSymbolInCell.
        pick("NO CONTACT");
        ASSERT_GT(PlaceSymbolInCell(rung, kHorizontal, column, 0, true), 0);
        ASSERT_GE(GETLADINDEXDESCRIPTIONPTR(rung, kHorizontal, column), 0) << "the contact has a description box";
        // The text is stored directly, without an editor, so a test starts with no edit open. With
        // an empty text the cell keeps a description box but no text, which is reference 0.
        if (!text.empty()) CommitCellText(rung, kHorizontal, column, kDescriptionTextKind, text);
        RedrawDiagramWindows();
        settle();
    }

    // A click on the cell's description box opens the editor over it.
    void clickDescription(int32_t rung, int32_t column)
    {
        // The click takes the whole path from the mouse press to the focused editor. A failed
        // ASSERT leaves only this helper, not the calling test, so the later lines of that test
        // still run.
        click(pointOfKind(rung, kHorizontal, column, kDescriptionBox));
        ASSERT_TRUE(inPlaceEditState().active);
        ASSERT_TRUE(box().isVisible());
        ASSERT_EQ(FocusedInPlaceBox(), 0);
    }

    // Escape held until a poll tick has seen it, then let go.
    void pressEscape()
    {
        // Escape is noticed by polling the key's state, so it has to stay down while the events
        // settle; a press and release in one go could fall between two ticks. The release goes to
        // the widget that has the focus by then, because the edit has already ended.
        QTest::keyPress(&box(), Qt::Key_Escape);
        settle();
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
    }

    // Runs a command by its id through the dispatch of the main menu. No menu is opened, so the
    // focus stays on the editor, which the cut, copy and paste tests depend on.
    bool runMenu(int32_t id) { return main_->commandBars().dispatch().Execute(CommandBar::MainMenu, id); }

    void savePicture(const std::string& name, QRect around)
    {
        // The margin of 80 by 50 pixels shows the cell around the editor. The picture is meant for
        // the eye: the test checks only that it could be saved.
        const QImage picture = surface().grab(around.adjusted(-80, -50, 80, 50)).toImage();
        EXPECT_TRUE(picture.save(QString::fromStdString(::testing::TempDir() + name)));
    }
};

TEST_F(InPlaceEditors, AClickOnADescriptionOpensTheEditorInsideItsBoxInTheEnginesFontAndClearsUndo)
{
    contactAt(2, 3, "K1 main");
    // Both undo and redo are made available first, so finding them gone afterwards can only come
    // from opening the editor.
    SetUndoAvailable(true, true);
    clickDescription(2, 3);
    EXPECT_FALSE(CurrentUndoHistory().canUndo);
    EXPECT_FALSE(CurrentUndoHistory().canRedo);
    EXPECT_EQ(box().toPlainText(), QStringLiteral("K1 main"));
    EXPECT_EQ(box().textCursor().position(), 7) << "the caret after the last character";

    int32_t symbol[4] = {}, description[4] = {};
    // The symbol's box is worked out first because GETDESCBOXXY takes it as input for the
    // description's box. The scroll positions go in as well, so the result is in window
    // coordinates and can be compared with the widget's geometry.
    GETSYMBOLBOXXY(GETSCREENZOOMVALUE(0), 2, kHorizontal, 3, symbol, main_->HScrollWindow(0).value(),
                   main_->VScrollWindow(0).value());
    GETDESCBOXXY(GETSCREENZOOMVALUE(0), ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(0, 0), 2, kHorizontal, 3, symbol,
                 description);
    EXPECT_EQ(box().geometry(), editorRectInside(description[0], description[1], description[2], description[3]));
    rw::FONTOPTIONS style{};
    GETDLLDESCRIPTIONSTRUCTURE(0, style);
    EXPECT_EQ(box().font().pixelSize(), engineFontPixels(style.FontSize));
    savePicture("in_place_editor_zoom1.png", box().geometry());

    // A click on an empty place takes the focus away from the editor, and that alone ends the edit
    // and stores the text.
    click(emptyPlaceNear(boxCentre(5, kHorizontal, 6)));
    EXPECT_FALSE(inPlaceEditState().active);
    EXPECT_FALSE(box().isVisible());
    EXPECT_EQ(descriptionOf(2, kHorizontal, 3), "K1 main");
}

TEST_F(InPlaceEditors, TypingMarksTheDiagramModifiedEvenWhenTheTextEndsUnchanged)
{
    contactAt(2, 3, "abc");
    clickDescription(2, 3);
    // Placing the contact has already changed the diagram, so the flag is cleared here; otherwise
    // the check below would pass without any typing.
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    QTest::keyClick(&box(), Qt::Key_X);
    QTest::keyClick(&box(), Qt::Key_Backspace);
    EXPECT_EQ(box().toPlainText(), QStringLiteral("abc"));
    // The flag follows the keystrokes and not a comparison of the text before and after: X and
    // Backspace cancel out, yet the diagram counts as modified.
    EXPECT_TRUE(modified());
    QTest::keyClick(&box(), Qt::Key_Return);
    QTest::keyClicks(&box(), "d");
    EndInPlaceTextEdits();
    EXPECT_EQ(descriptionOf(2, kHorizontal, 3), "abc\r\nd") << "Enter starts a new line";
}

TEST_F(InPlaceEditors, EscapeStoresAndAClearedDescriptionDeletesItsTextShiftingTheLaterOnes)
{
    contactAt(2, 3, "first");
    contactAt(4, 3, "second");
    // References number the description texts from 1 in the order they were stored. Deleting text
    // 1 therefore moves "second!" from 2 to 1, and the cell that refers to it has to be corrected
    // too, or it would point at no text.
    ASSERT_EQ(GETLADINDEXDESCRIPTIONPTR(2, kHorizontal, 3), 1);
    ASSERT_EQ(GETLADINDEXDESCRIPTIONPTR(4, kHorizontal, 3), 2);

    clickDescription(4, 3);
    QTest::keyClicks(&box(), "!");
    pressEscape();
    EXPECT_FALSE(inPlaceEditState().active) << "Escape ends the edit";
    EXPECT_EQ(descriptionOf(4, kHorizontal, 3), "second!") << "and stores it";

    clickDescription(2, 3);
    // Emptying the box deletes nothing yet. The text and its reference go only when the edit ends,
    // here through Escape.
    box().selectAll();
    QTest::keyClick(&box(), Qt::Key_Delete);
    pressEscape();
    EXPECT_EQ(GETLADINDEXDESCRIPTIONPTR(2, kHorizontal, 3), 0);
    EXPECT_EQ(GETLADINDEXDESCRIPTIONPTR(4, kHorizontal, 3), 1) << "the later reference shifts down";
    EXPECT_EQ(descriptionOf(4, kHorizontal, 3), "second!");
}

TEST_F(InPlaceEditors, BlanksOnlyCountAsEmptyAndOtherTextsAreStoredAsTyped)
{
    contactAt(2, 3, "old");
    // The rounds share one cell, so texts are both replaced and created: "x" follows a round that
    // deleted the text. Blanks around other characters are kept, a text of blanks or line ends
    // alone is stored as none, and a single line feed becomes a carriage return and line feed.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"  a ", "  a "}, {"   ", ""}, {"x", "x"}, {"\n\n", ""}, {"two\nlines", "two\r\nlines"}};
    for (const auto& c : cases) {
        clickDescription(2, 3);
        box().setPlainText(QString::fromLatin1(c.typed));
        EndInPlaceTextEdits();
        EXPECT_EQ(descriptionOf(2, kHorizontal, 3), c.stored) << c.typed;
    }
}

TEST_F(InPlaceEditors, ACharacterTheCodePageLacksIsRefusedAsItIsTypedOrPastedAndNamed)
{
    contactAt(2, 3);
    clickDescription(2, 3);
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    const QString pusk = QString::fromUtf8("\u041f\u0443\u0441\u043a"); // Cyrillic "Pusk", start
    testing::typeKeys(&box(), pusk);
    EXPECT_TRUE(box().toPlainText().isEmpty());
    EXPECT_FALSE(modified()) << "a refused key changes nothing";
    const QString note = TypingRefusalShown();
    // The four letters are typed one after another and looked for in one note, so the note must
    // gather the refused characters and not show just the latest.
    for (const char32_t c : pusk.toUcs4())
        EXPECT_TRUE(note.contains(QLatin1Char('"') + QString::fromUcs4(&c, 1) + QLatin1Char('"'))) << note.toStdString();
    EXPECT_TRUE(inPlaceEditState().active) << "the note takes no focus, so the edit stays open";
    EXPECT_EQ(FocusedInPlaceBox(), 0);

    // The event has key code 0 and carries the character only as its text, so the editor must
    // judge what is typed by the text and not by the key.
    const auto type = [this](const QString& text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(&box(), &press);
    };
    type(QString::fromUtf8("\u00e9"));
    EXPECT_TRUE(modified());
    // Of these three characters only the middle one is missing from the code page. The whole paste
    // is refused, so neither the letter nor the euro sign may slip in.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("a\u4e2d\u20ac"));
    ASSERT_TRUE(runMenu(131)); // Paste To Diagram: the editor takes it
    EXPECT_EQ(box().toPlainText(), QString::fromUtf8("\u00e9")) << "a paste with such a character is refused whole";
    EXPECT_TRUE(TypingRefusalShown().contains(QString::fromUtf8("\"\u4e2d\"")));
    QGuiApplication::clipboard()->setText(QString::fromUtf8("a\u20ac"));
    ASSERT_TRUE(runMenu(131));
    EndInPlaceTextEdits();
    EXPECT_EQ(TypingRefusalShown(), QString()) << "the note goes with the edit";
    // The stored bytes are those of Windows code page 1252: 0xE9 for the accented e and 0x80 for
    // the euro sign. The literal is split because the letter a is a hex digit and would otherwise
    // be read as part of the first escape.
    EXPECT_EQ(descriptionOf(2, kHorizontal, 3), "\xe9" "a\x80");
}

TEST_F(InPlaceEditors, CutCopyAndPasteActOnTheFocusedEditorsText)
{
    contactAt(2, 3, "hello");
    clickDescription(2, 3);
    box().selectAll();
    ASSERT_TRUE(runMenu(130)); // Copy Diagram Selection
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("hello"));
    // Cleared after the copy, so the flag checked below can come only from the cut.
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    ASSERT_TRUE(runMenu(129)); // Cut
    EXPECT_TRUE(box().toPlainText().isEmpty());
    EXPECT_TRUE(modified()) << "a cut changes the text";
    // The cut text is pasted twice. The first paste fills the emptied box and leaves the caret
    // behind it, so the second one is appended.
    ASSERT_TRUE(runMenu(131));
    ASSERT_TRUE(runMenu(131));
    EXPECT_EQ(box().toPlainText(), QStringLiteral("hellohello"));
    EXPECT_TRUE(messages_.shown.empty()) << "no \"not available\" message while the editor has the focus";
}

TEST_F(InPlaceEditors, AClickOnAMultiCellSymbolWhileEditingStoresTheTextAndStartsNoDrag)
{
    const std::string strip =
        QCoreApplication::applicationDirPath().toStdString() + "/Terminal Strips/Terminal Strip - 4 Terminals.TIO";
    int32_t symbol = 0, rung = 0, column = 0;
    // The load reports the symbol's number and the cell it landed in, and the point to click is
    // derived from these.
    ASSERT_EQ(LOADMULTICELLSYMBOLDATAFILE(strip.c_str(), 2, 3, 6, symbol, rung, column), 0);
    SETALLMULTICELLSYMBOLPICTUREITEMPTRS();
    contactAt(2, 3);
    RedrawDiagramWindows();
    settle();
    const QPoint onStrip = boxCentre(rung + 1, kHorizontal, column);
    // Makes sure that the point really hits the strip; a click beside it would let the "no drag"
    // checks below pass for the wrong reason.
    ASSERT_EQ(GETMULTICELLSYMBOLIDFROMXY(0, onStrip.x(), onStrip.y(), main_->HScrollWindow(0).value(),
                                         main_->VScrollWindow(0).value()),
              symbol);

    // The block drag records its undo step before anything moves.
    const auto selected = [] { return highlightedArea().Present != 0; };
    const auto dragged = [] { return CurrentUndoHistory().canUndo && LastUndoKind() == kUndoMoveBlock; };
    // Without an edit open the press selects the symbol and drags it.
    click(onStrip);
    // The counter-check: without an open edit the same press does select and drag, so the two
    // negative results further down mean something.
    EXPECT_TRUE(selected());
    EXPECT_TRUE(dragged());
    // Both traces of the first click are wiped, or the old selection and the old undo step would
    // be taken for effects of the second press.
    ClearAllSelections();
    ResetUndoRedo();

    clickDescription(2, 3);
    QTest::keyClicks(&box(), "kept");
    send(surface(), QEvent::MouseMove, onStrip, Qt::NoButton, Qt::NoButton);
    send(surface(), QEvent::MouseButtonPress, onStrip, Qt::LeftButton, Qt::LeftButton);
    bool released = false;
    // The button stays down for 200 ms while the event loop runs, which gives a drag the time to
    // begin. The release comes from a timer because a press may keep the loop busy until the
    // button is let go.
    QTimer::singleShot(200, [&] {
        send(surface(), QEvent::MouseButtonRelease, onStrip, Qt::LeftButton, Qt::NoButton);
        released = true;
    });
    ASSERT_TRUE(event_pump::waitUntil([&] { return released; }, event_pump::kGenerousMs));
    settle();
    EXPECT_EQ(descriptionOf(2, kHorizontal, 3), "kept");
    EXPECT_FALSE(selected()) << "no selection of the symbol";
    EXPECT_FALSE(dragged()) << "no drag of the symbol";
    EXPECT_FALSE(pollState().PressDispatched);
}

TEST_F(InPlaceEditors, ATextBoxAtZoomTwoOpensAtTwiceItsSizeInsideItsFrameAndABlankTextDeletesIt)
{
    main_->ZoomDiagramWindow(0, 2.0F, true, 0, 2, false, false, false, 0, 0);
    settle();
    const int32_t object = ACCESSDRAWINGOBJECTARRAY(2, 0, 0);
    ASSERT_GT(object, 0);
    rw::DRAWINGOBJECT record{};
    record.ObjectType = 10;
    record.X1 = 100;
    record.Y1 = 80;
    record.X2 = 220;
    record.Y2 = 120;
    record.Param1 = ADDFONTNAMETOFONTTABLE("Arial");
    record.Param2 = 10;
    record.Param3 = 16; // bold
    record.Param4 = EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(0, "Start", 0);
    // The status is 16 before each edit of the object begins and is back at 0 once the edit has
    // ended.
    record.Status = 16;
    ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, object, record);
    // This call gets only the object's number, so the record must already be stored.
    SETDRAWINGOBJECTGRIDREFERENCEVALUESBYOBJECTNUM(2, object);
    // Counted with "Start" already in the list, so one text fewer at the end means that the
    // object's own text was removed.
    const int32_t texts = GETUBDRAWINGTEXT(0);

    const int32_t hs = main_->HScrollWindow(0).value(), vs = main_->VScrollWindow(0).value();
    BeginTextBoxObjectEdit(0, 0, object, hs, vs, 2.0F);
    // The local record still holds the corners at zoom 1 and has to be read again. The width of
    // 120 becomes about 240, and the check leaves two pixels for rounding.
    ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, object, record);
    EXPECT_GE(record.X2 - record.X1, 2 * 120 - 2) << "the object's corners at the window's zoom";
    EXPECT_EQ(box().geometry(), editorRectInside(record.X1 - hs, record.Y1 - vs, record.X2 - hs, record.Y2 - vs));
    // 20 * 96 / 72 = 26.67, which rounds to 27 pixels.
    EXPECT_EQ(box().font().pixelSize(), gdi::MulDiv(20, 96, 72)) << "twice its point size";
    EXPECT_TRUE(box().font().bold());
    EXPECT_NE(box().specialFont, 0);
    EXPECT_EQ(box().toPlainText(), QStringLiteral("Start"));
    savePicture("in_place_text_box_zoom2.png", box().geometry());

    box().setPlainText(QStringLiteral("Stop"));
    EndInPlaceTextEdits();
    ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, object, record);
    EXPECT_EQ(record.Status, 0);
    std::string text(static_cast<size_t>(GETDRAWINGTEXTLENGTH(0, record.Param4)), ' ');
    ACCESSDRAWINGTEXT(0, 0, record.Param4, text.data());
    EXPECT_EQ(text, "Stop");
    EXPECT_EQ(box().specialFont, 0) << "the font is let go";

    // The first edit reset the status, so it is set to 16 again before the second one begins.
    ACCESSDRAWINGOBJECTSTATUS(1, 0, object, 16);
    BeginTextBoxObjectEdit(0, 0, object, hs, vs, 2.0F);
    box().setPlainText(QStringLiteral("  "));
    EndInPlaceTextEdits();
    ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, object, record);
    // A blank text leaves the object without one: its reference becomes 0 and the entry leaves the
    // text list.
    EXPECT_EQ(record.Param4, 0);
    EXPECT_EQ(GETUBDRAWINGTEXT(0), texts - 1);
    SIZEDRAWINGOBJECTARRAY(0, 0);
}

TEST_F(InPlaceEditors, TheEditorOverADescriptionAtZoomTwo)
{
    main_->ZoomDiagramWindow(0, 2.0F, true, 0, 2, false, false, false, 0, 0);
    contactAt(2, 3, "M1 motor");
    // Opened by a direct call and not by a click, so the current scroll positions have to be
    // passed in.
    EditDescriptionInPlace(0, 2, kHorizontal, 3, main_->HScrollWindow(0).value(), main_->VScrollWindow(0).value());
    rw::FONTOPTIONS style{};
    GETDLLDESCRIPTIONSTRUCTURE(0, style);
    // No factor of two is applied here: the point size is read from the style of window 0 itself.
    EXPECT_EQ(box().font().pixelSize(), engineFontPixels(style.FontSize));
    QTest::keyClicks(&box(), " run");
    savePicture("in_place_editor_zoom2.png", box().geometry());
}

} // namespace
} // namespace relaywright
