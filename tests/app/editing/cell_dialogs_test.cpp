// The cell dialogs in the real program (started offscreen) on fixture cells:
// the connecting-wires dialog on a contact and a wire cell, the transformer
// wire colours, connection labels and flow colours dialogs in both planes,
// what their Ok stores and that Cancel and the close box change nothing;
// pictures of each dialog.

#include "app/dialogs/form_helpers.h"
#include "app/editing/power_points.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/symbol_connecting_lines_dialog.h"
#include "app/editing/transformer_dialogs.h"
#include "app/tables/global_values.h"
#include "shared/records/power.h"
#include "shared/records/wire.h"
#include "tests/app/cell_planes.h"
#include "tests/app/editing/program_press_support.h"
#include "tests/app/modal_windows.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <functional>
#include <string>

namespace relaywright {
namespace {

using press_test::settle;


using modal_windows::whenModal;

// Returns the record by value, so a test that edits the result has to write it back with
// SETLADINDEX, as setWireStyles does.
rw::LADINDEX cellAt(CellAddress3 c)
{
    rw::LADINDEX cell{};
    GETLADINDEX(c.rung, c.plane, c.column, cell);
    return cell;
}

// Reads the whole cell, replaces two fields and writes it back, so the symbol code, line flags and
// the other styles keep their values.
void setWireStyles(CellAddress3 c, uint8_t five, uint8_t six)
{
    rw::LADINDEX cell = cellAt(c);
    cell.WireStyle5 = five;
    cell.WireStyle6 = six;
    SETLADINDEX(c.rung, c.plane, c.column, cell);
}

// Takes the colour from the diagram's own style table, so expectations follow the table instead of
// repeating fixed colours.
QColor colourOfStyle(int32_t style)
{
    rw::WireStyleEntry entry{};
    ACCESSDIAGRAMWIRESTYLESTRUCTUREINARRAY(0, style, entry);
    return colorOfRgb(entry.WireColour);
}

// Finds the row by its item data because a row's position need not equal its style number. A style
// missing from the list fails the test, but ASSERT_GE returns from this helper alone and the
// calling test goes on.
void choose(QComboBox& list, int32_t style)
{
    const int position = FindListIndexByItemData(list, style);
    ASSERT_GE(position, 0) << style;
    list.setCurrentIndex(position);
}

// A picture that cannot be written to the test's temporary directory is a failure; what the
// picture shows is not compared with anything.
void savePicture(QWidget& form, const std::string& name)
{
    form.show();
    settle();
    EXPECT_TRUE(form.grab().save(QString::fromStdString(::testing::TempDir() + name)));
    form.hide();
}

// Fixture whose helpers put transformers, contacts and wires on the diagram and hand back cell
// addresses. Tests give those addresses to the dialogs and read the same cells again with cellAt,
// so they check what was stored and not just what a form shows.
class CellDialogs : public press_test::ProgramWindowPresses {
protected:
    // A transformer of `kind` placed side by side (plane 0) or stacked
    // (plane 1) from the start cell; its three cells.
    std::array<CellAddress3, 3> transformer(int32_t kind, int32_t winding, int32_t plane, int32_t rung,
                                            int32_t column)
    {
        int32_t outRung = 0, outColumn = 0;
        // The orientation flag runs opposite to the plane number: plane 0 passes 1 and plane 1
        // passes 0. The checks here are EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_EQ(SETXFMR(kind, winding, 1, rung, plane == kVertical ? 1 : 0, column, 0, 0, outRung, outColumn), 0);
        int32_t positions[9] = {};
        // The nine numbers are three cells of rung, plane and column, so entries 3 to 5 are the
        // middle cell. The transformer is looked up by GETUBXFMR, which is why this has to follow
        // the placing directly.
        GETXFMRCELLPOSITIONS(GETUBXFMR(), positions);
        const CellAddress3 middle{positions[3], positions[4], positions[5]};
        // Catches a flag passed the wrong way round before a test goes on with cells of the other
        // plane.
        EXPECT_EQ(middle.plane, plane);
        return transformerCellsAround(middle);
    }

    // The symbol has to be picked first, since the placing call below is not told which one to
    // place. A result above 0 counts as placed; on failure the test is marked failed but the
    // address is still returned.
    CellAddress3 contact(int32_t rung, int32_t plane, int32_t column)
    {
        pick("NO CONTACT");
        EXPECT_GT(PlaceSymbolInCell(rung, plane, column, 0, true), 0);
        return {rung, plane, column};
    }

    // Writes a finished wire record straight into the cell without going through
    // PlaceSymbolInCell. Both line flags are on, both ends start with style 2, and the zeroed
    // LineStyleBits leave both ends undashed, which the dash test below relies on.
    static CellAddress3 wireCell(int32_t rung, int32_t column)
    {
        rw::LADINDEX wire{};
        wire.SymbolCode = -1;
        wire.Enabled = 1;
        wire.LTLine = wire.RBLine = 1;
        wire.WireStyle5 = wire.WireStyle6 = 2;
        SETLADINDEX(rung, kHorizontal, column, wire);
        return {rung, kHorizontal, column};
    }

    // Finds the transformer through its middle cell and returns its labels under the numbers 1 to
    // 7; entry 0 stays empty.
    static XfmrLabels labelsOf(const std::array<CellAddress3, 3>& cells)
    {
        rw::XFMR record{};
        ACCESSXFMRSTRUCTURE(transformerAt(cells[1]), record, 0);
        XfmrLabels labels;
        const char* fields[] = {record.Label1, record.Label2, record.Label3, record.Label4,
                                record.Label5, record.Label6, record.Label7};
        // The length of 4 is given explicitly so that a field is taken whole, padding blanks
        // included: a label X9 comes back as "X9  ". The array counts from 0 and the labels from
        // 1, hence n - 1.
        for (size_t n = 1; n <= 7; ++n) labels[n] = std::string(fields[n - 1], 4);
        return labels;
    }
};

// ---- Transformer wire colours -------------------------------------------------------
TEST_F(CellDialogs, ATransformersWireColoursGoToTheCellsBesideItsMiddleInEitherPlane)
{
    for (const int32_t plane : {kVertical, kHorizontal}) {
        SCOPED_TRACE(plane == kVertical ? "side by side" : "stacked");
        // Plane 0 starts at column 3 and plane 1 at column 3 + 4 = 7, so the second transformer
        // stands clear of the first on the same rung.
        const auto cells = transformer(6, 0, plane, 3, 3 + 4 * plane);
        // Side by side, the first cell is one column left of the middle; stacked, it is one rung
        // above it in the same column.
        const CellAddress3 expectedFirst = plane == kVertical
                                               ? CellAddress3{cells[1].rung, kVertical, cells[1].column - 1}
                                               : CellAddress3{cells[1].rung - 1, kHorizontal, cells[1].column};
        EXPECT_EQ(cells[0], expectedFirst);
        // Remembered to show at the end that Ok writes styles 5 and 6 and leaves style 1 of the
        // same cell alone.
        const uint8_t styleOfPoint1 = cellAt(cells[0]).WireStyle1;

        frmXfmrWireStyles form;
        // Setup gets the last cell, not the middle one, so the form has to find the middle itself
        // for the styles to land in the right cells.
        form.Setup(cells[2].rung, cells[2].plane, cells[2].column, labelsOf(cells)); // the menu on an end cell
        for (int32_t n = 0; n < 6; ++n) {
            ASSERT_TRUE(form.ctcomboWireStyles[n]->isVisibleTo(&form)) << n;
            // Six different styles, 1 to 6, make a swapped pair of lists or cells visible in the
            // checks after Ok.
            choose(*form.ctcomboWireStyles[n], n + 1);
            EXPECT_EQ(form.picLine[n]->colour(), colourOfStyle(n + 1)) << "the sample shows the choice at once";
        }
        form.Command1[0]->click();
        // Lists 2i and 2i + 1 belong to cell i. For the middle cell, i = 1, list 2 holds style 3
        // for WireStyle5 and list 3 holds style 4 for WireStyle6.
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(cellAt(cells[i]).WireStyle5, 2 * i + 1) << i;
            EXPECT_EQ(cellAt(cells[i]).WireStyle6, 2 * i + 2) << i;
        }
        EXPECT_EQ(cellAt(cells[0]).WireStyle1, styleOfPoint1);
    }
}

TEST_F(CellDialogs, StyleFiveStoresItsOneMiddleColourOnBothSidesAndStyleEightLeavesTheMiddleAtNone)
{
    const auto ct = transformer(5, 0, kVertical, 3, 3);
    frmXfmrWireStyles current;
    current.Setup(ct[1].rung, ct[1].plane, ct[1].column, labelsOf(ct));
    // With this style list 2 is hidden and list 3 alone stands for the middle cell. Its choice of
    // 4 has to reach both fields, or WireStyle5 would keep a value the user cannot see or change.
    EXPECT_FALSE(current.ctcomboWireStyles[2]->isVisibleTo(&current));
    ASSERT_TRUE(current.ctcomboWireStyles[3]->isVisibleTo(&current));
    choose(*current.ctcomboWireStyles[3], 4);
    current.Command1[0]->click();
    EXPECT_EQ(cellAt(ct[1]).WireStyle5, 4);
    EXPECT_EQ(cellAt(ct[1]).WireStyle6, 4);

    const auto parallel = transformer(8, 0, kVertical, 6, 3);
    // The 9s are planted so that the zeros expected after Ok can come only from Ok itself, not
    // from a cell that had no style to begin with.
    setWireStyles(parallel[1], 9, 9);
    frmXfmrWireStyles eight;
    eight.Setup(parallel[1].rung, parallel[1].plane, parallel[1].column, labelsOf(parallel));
    EXPECT_FALSE(eight.ctcomboWireStyles[2]->isVisibleTo(&eight));
    EXPECT_FALSE(eight.ctcomboWireStyles[3]->isVisibleTo(&eight));
    EXPECT_FALSE(eight.picLine[2]->isVisibleTo(&eight));
    eight.Command1[0]->click();
    EXPECT_EQ(cellAt(parallel[1]).WireStyle5, 0);
    EXPECT_EQ(cellAt(parallel[1]).WireStyle6, 0);
}

// ---- Ok, Cancel and the close box of every dialog ------------------------------------
TEST_F(CellDialogs, OkChangesTheDiagramMarksItAndClearsUndoWhileCancelAndTheCloseBoxChangeNothing)
{
    const auto cells = transformer(6, 0, kHorizontal, 3, 3);
    const CellAddress3 k = contact(2, kHorizontal, 6);
    // Joins into one string the parts of the diagram that the four dialogs below change: the raw
    // cell records, label 1 and the flow colour of the first power point. Each call reads them
    // afresh, so two strings compare the diagram before and after a dialog.
    const auto diagramState = [&] {
        std::string bytes;
        for (const CellAddress3& c : {cells[0], cells[1], cells[2], k}) {
            const rw::LADINDEX cell = cellAt(c);
            bytes.append(reinterpret_cast<const char*>(&cell), sizeof cell);
        }
        bytes += labelsOf(cells)[1];
        rw::XFMR record{};
        ACCESSXFMRSTRUCTURE(transformerAt(cells[1]), record, 0);
        bytes += std::to_string(GETPOWERPOINTFLOWCOLOR(record.FirstPowerPoint));
        return bytes;
    };
    // Each row pairs a call that opens a dialog with one that prepares the answer to it. The loop
    // below then puts all four dialogs through the same checks.
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<void(bool ok)> answer;
    } dialogs[] = {
        {"wire colours", [&] { ShowXfmrWireStylesDialog(cells[1].rung, cells[1].plane, cells[1].column); },
         [](bool ok) {
             // ok is captured by value because the handler runs later, when the dialog is up and
             // the surrounding call has already returned.
             whenModal<frmXfmrWireStyles>([ok](frmXfmrWireStyles& f) {
                 choose(*f.ctcomboWireStyles[0], 7);
                 // close() returns a bool and click() returns nothing, so the cast to void gives
                 // both branches of the conditional the same type.
                 ok ? f.Command1[0]->click() : void(f.close());
             });
         }},
        {"labels", [&] { ShowXfmrConnectionLabelsDialog(cells[0].rung, cells[0].plane, cells[0].column); },
         [](bool ok) {
             whenModal<frmXfmrConnectionLabels>([ok](frmXfmrConnectionLabels& f) {
                 f.Text1[1]->setText(QStringLiteral("X9"));
                 // This row uses the Cancel button where the other three use the close box, so
                 // both ways out are covered.
                 ok ? f.Command1[0]->click() : f.Command1[1]->click();
             });
         }},
        {"flow colours", [&] { ChangeXfmrPowerFlowColors(cells[1].rung, cells[1].plane, cells[1].column); },
         [](bool ok) {
             whenModal<frmXfmrColorPalette>([ok](frmXfmrColorPalette& f) {
                 // Sets the form's result directly, which avoids a nested colour dialog; Ok then
                 // has a changed first colour to store.
                 f.Ret_FlowColor1 = 0x123456;
                 ok ? f.Command1[0]->click() : void(f.close()); // the close box
             });
         }},
        {"connecting wires", [&] { ShowSymbolConnectingLinesDialog(k.rung, k.plane, k.column); },
         [](bool ok) {
             whenModal<frmSymbolConnectingLines>([ok](frmSymbolConnectingLines& f) {
                 choose(*f.ctcomboWireStyles[5], 8);
                 ok ? f.Command1[0]->click() : void(f.close());
             });
         }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        // Every pass starts with undo and redo available and the modified flag cleared. Without
        // this the Ok of the dialog before would already have marked the diagram and emptied the
        // history, and the checks would prove nothing about this dialog.
        SetUndoAvailable(true, true);
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        // Taken anew for each dialog, because the previous one changed the diagram with its Ok.
        const std::string before = diagramState();
        // The answer is prepared before opening, since the opening call does not return until the
        // dialog has been closed.
        d.answer(false);
        d.open();
        EXPECT_EQ(diagramState(), before);
        EXPECT_FALSE(modified());
        EXPECT_TRUE(CurrentUndoHistory().canUndo);

        d.answer(true);
        d.open();
        EXPECT_NE(diagramState(), before);
        EXPECT_TRUE(modified());
        // Ok drops the redo step as well as the undo step, though both were offered before the
        // dialog opened.
        EXPECT_FALSE(CurrentUndoHistory().canUndo);
        EXPECT_FALSE(CurrentUndoHistory().canRedo);
    }
    EXPECT_EQ(labelsOf(cells)[1], "X9  ") << "a label left-aligned in its field";
}

// ---- Connection labels -----------------------------------------------------------------
TEST_F(CellDialogs, TheLabelsDialogShowsTheStylesBoxesAndEnterSkipsHiddenOnesToOk)
{
    XfmrLabels labels;
    // Four blanks stand for an unused label, the same width as the fields of the transformer
    // record.
    labels.fill("    ");
    labels[1] = "H1  ";
    labels[4] = "H4  ";
    frmXfmrConnectionLabels form;
    // Setup takes the style, the winding and the labels, so this form can be tested without a
    // transformer on the diagram.
    form.Setup(6, 0, labels);
    EXPECT_EQ(form.Text1[1]->text(), QStringLiteral("H1"));
    EXPECT_TRUE(form.Text1[3]->isHidden()) << "a standard transformer has no label 3";
    EXPECT_EQ(form.Text1[1]->maxLength(), 2);
    form.show();
    // Qt reports a focus widget only for the active window, so the form is shown and activated
    // before the first setFocus.
    QApplication::setActiveWindow(&form);
    settle();
    form.Text1[2]->setFocus();
    QTest::keyClick(form.Text1[2], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.Text1[4]) << "the hidden box 3 is skipped";
    form.Text1[7]->setFocus();
    QTest::keyClick(form.Text1[7], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.Command1[0]) << "Enter in the last box goes to Ok";
    // Box 4 held "H4  ", so an empty result below shows that the cleared text was taken and the
    // old label was not kept.
    form.Text1[4]->clear();
    form.Command1[0]->click();
    EXPECT_FALSE(form.Form_Canceled);
    // The form returns the label without its padding; the blanks come back when the label is
    // stored in the record, as the test of Ok above shows with "X9  ".
    EXPECT_EQ(form.PRV_Label[1], "H1");
    EXPECT_EQ(form.PRV_Label[4], "") << "an empty box gives an empty label";

    frmXfmrConnectionLabels eight;
    eight.Setup(8, 0, labels);
    // The reverse of the standard style: box 6 is hidden here and box 3 is shown.
    EXPECT_TRUE(eight.Text1[6]->isHidden());
    EXPECT_FALSE(eight.Text1[3]->isHidden());
}

// ---- Flow colours -------------------------------------------------------------------
TEST_F(CellDialogs, TheFlowColourDialogHidesTheMiddlePanelOfStyleEightAndACancelledChoiceKeepsTheSwatch)
{
    frmXfmrColorPalette form;
    // Colours are packed with red in the lowest byte, so 0x0000FF is red and has to show as
    // QColor(255, 0, 0).
    form.Setup("Transformer Power Flow Color Selection", 0x0000FF, 0x00FF00, 0xFF0000, 8, 0);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Transformer Power Flow Color Selection"));
    EXPECT_TRUE(form.Picture3[1]->isHidden());
    EXPECT_EQ(form.Label1[0]->palette().color(QPalette::Window), QColor(255, 0, 0));

    // The handler is set before the click because the button opens the colour dialog modally.
    // Rejecting it has to leave both the stored colour and the swatch as they were.
    whenModal<QColorDialog>([](QColorDialog& d) { d.reject(); });
    form.cmdChange[0]->click();
    EXPECT_EQ(form.Ret_FlowColor1, 0x0000FF);
    EXPECT_EQ(form.Label1[0]->palette().color(QPalette::Window), QColor(255, 0, 0));
    whenModal<QColorDialog>([](QColorDialog& d) {
        d.setCurrentColor(QColor(1, 2, 3));
        d.accept();
    });
    form.cmdChange[2]->click();
    // Red 1, green 2 and blue 3 pack to 0x030201, with red lowest. Three different parts would
    // reveal a swapped byte order.
    EXPECT_EQ(form.Ret_FlowColor3, 0x030201);
    form.Command1[0]->click();
    EXPECT_EQ(form.Ret_FlowColor2, 0x00FF00) << "the hidden panel's colour returns unchanged";
    EXPECT_FALSE(form.Form_Canceled);
}

TEST_F(CellDialogs, TheFlowColoursBecomeThoseOfTheSecondarysPowerPoints)
{
    const auto cells = transformer(6, 0, kVertical, 3, 3);
    rw::XFMR record{};
    // The record is read for the number of its first power point; the colours themselves are
    // fetched after the dialog has closed.
    ACCESSXFMRSTRUCTURE(transformerAt(cells[1]), record, 0);
    whenModal<frmXfmrColorPalette>([](frmXfmrColorPalette& f) {
        EXPECT_FALSE(f.Picture3[1]->isHidden());
        f.Ret_FlowColor1 = 0x010101;
        f.Ret_FlowColor2 = 0x020202;
        f.Ret_FlowColor3 = 0x030303;
        f.Command1[0]->click();
    });
    // Opened from an end cell, so the call has to find the transformer from a cell other than the
    // middle.
    ChangeXfmrPowerFlowColors(cells[0].rung, cells[0].plane, cells[0].column);
    // The three colours go to three consecutive power points: for i = 1 the second point has to
    // hold 0x010101 * 2 = 0x020202.
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(GETPOWERPOINTFLOWCOLOR(record.FirstPowerPoint + i), 0x010101 * (i + 1));
}

// ---- Connecting wires -------------------------------------------------------------
TEST_F(CellDialogs, AContactShowsItsTwoStubsAndOkLeavesTheOtherPointsAsTheyWere)
{
    const CellAddress3 k = contact(2, kHorizontal, 3);
    rw::LADINDEX cell = cellAt(k);
    // A contact with extra stubs would show more than points 5 and 6, and the visibility checks
    // below would not hold.
    ASSERT_EQ(cell.ShortBits & 0x55, 0) << "a plain contact has no extra stubs";
    // Bit n - 1 belongs to point n, so points 2 and 4 start dashed and 1 and 3 solid. The mixture
    // shows a bit wrongly set as well as one wrongly cleared.
    cell.LineStyleBits = 0b0000'1010;
    cell.WireStyle1 = 11;
    cell.WireStyle2 = 12;
    cell.WireStyle3 = 13;
    cell.WireStyle4 = 14;
    SETLADINDEX(k.rung, k.plane, k.column, cell);

    frmSymbolConnectingLines form;
    ASSERT_EQ(form.Setup(k.rung, k.plane, k.column), 0);
    for (int32_t point = 1; point <= 6; ++point) {
        EXPECT_EQ(form.ctcomboWireStyles[point]->isVisibleTo(&form), point >= 5) << point;
        EXPECT_EQ(form.picConnectingLine[point]->isVisibleTo(&form), point >= 5) << point;
    }
    choose(*form.ctcomboWireStyles[5], 3);
    QTest::mouseClick(form.picConnectingLine[6], Qt::LeftButton);
    form.Command1[0]->click();
    EXPECT_FALSE(form.PRV_Cancel);
    const rw::LADINDEX after = cellAt(k);
    // The click on stub 6 adds bit 5: 0b00001010 with 0b00100000 gives 0b00101010.
    EXPECT_EQ(after.LineStyleBits, 0b0010'1010) << "point 6 dashed, points 1..4 as they were";
    EXPECT_EQ(after.WireStyle5, 3);
    EXPECT_EQ(after.WireStyle1, 11);
    EXPECT_EQ(after.WireStyle4, 14);
}

TEST_F(CellDialogs, APressTogglesAStubsDashAndADoubleClickLeavesIt)
{
    const CellAddress3 k = contact(2, kHorizontal, 3);
    frmSymbolConnectingLines form;
    ASSERT_EQ(form.Setup(k.rung, k.plane, k.column), 0);
    LineSample& stub = *form.picConnectingLine[5];
    ASSERT_FALSE(stub.dashed());
    // Sends single mouse events straight to the stub, so the press and the double-click event can
    // be checked as separate steps.
    const auto mouse = [&stub](QEvent::Type type, Qt::MouseButton button) {
        QMouseEvent event(type, QPointF(5, 4), stub.mapToGlobal(QPointF(5, 4)), button, button, Qt::NoModifier);
        QApplication::sendEvent(&stub, &event);
    };
    mouse(QEvent::MouseButtonPress, Qt::RightButton);
    EXPECT_TRUE(stub.dashed()) << "a press of any button";
    mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    // The stub is dashed at this point. The left press made it solid from the earlier dashed
    // state, and the double-click event toggles it once more, so it ends as it was before the
    // pair.
    mouse(QEvent::MouseButtonDblClick, Qt::LeftButton);
    EXPECT_TRUE(stub.dashed()) << "the press and the double click of a double click cancel out";
}

TEST_F(CellDialogs, AWireCellsOneListStylesBothPointsAndTheCloseBoxCancels)
{
    const CellAddress3 w = wireCell(3, 4);
    frmSymbolConnectingLines form;
    ASSERT_EQ(form.Setup(w.rung, w.plane, w.column), 0);
    for (int32_t point = 1; point <= 6; ++point)
        EXPECT_EQ(form.ctcomboWireStyles[point]->isVisibleTo(&form), point == 5) << point;
    EXPECT_TRUE(form.lineLineSymbol->isVisibleTo(&form));
    choose(*form.ctcomboWireStyles[5], 7);
    // The list for point 6 is hidden, so the choice in list 5 has to recolour the second stub and
    // the line of the wire too.
    EXPECT_EQ(form.picConnectingLine[6]->colour(), colourOfStyle(7));
    EXPECT_EQ(form.lineLineSymbol->colour(), colourOfStyle(7));
    form.picConnectingLine[5]->onPressed();
    EXPECT_TRUE(form.lineLineSymbol->dashed()) << "the wire is dashed when either stub is";
    form.Command1[0]->click();
    const rw::LADINDEX after = cellAt(w);
    EXPECT_EQ(after.WireStyle5, 7);
    EXPECT_EQ(after.WireStyle6, 7);
    // The mask 0x30 covers points 5 and 6. The result 0x10 means that just the pressed stub is
    // dashed, even though the sample draws the whole wire dashed.
    EXPECT_EQ(after.LineStyleBits & 0x30, 0x10);

    frmSymbolConnectingLines closed;
    ASSERT_EQ(closed.Setup(w.rung, w.plane, w.column), 0);
    choose(*closed.ctcomboWireStyles[5], 9);
    closed.show();
    settle();
    closed.close();
    EXPECT_TRUE(closed.PRV_Cancel);
    // The wire still has the 7 stored by the first form, not the 9 chosen before closing.
    EXPECT_EQ(cellAt(w).WireStyle5, 7);

    frmSymbolConnectingLines refused;
    // Setup answers -1 for an address outside the diagram, here rung 0 and then column 0, and -2
    // for a valid address whose cell is empty.
    EXPECT_EQ(refused.Setup(0, kHorizontal, 4), -1);
    EXPECT_EQ(refused.Setup(3, kHorizontal, 0), -1);
    EXPECT_EQ(refused.Setup(5, kHorizontal, 5), -2) << "an empty cell";
}

// ---- Pictures -----------------------------------------------------------------------
TEST_F(CellDialogs, PicturesOfEachDialog)
{
    XfmrLabels labels;
    labels.fill("    ");
    // The empty entry 0 lines the names up with label numbers 1 to 7.
    const char* names[] = {"", "H1", "H2", "H3", "H4", "X1", "X2", "X3"};
    for (size_t n = 1; n <= 7; ++n) labels[n] = names[n];
    const struct {
        int32_t kind, winding;
        const char* name;
    } transformers[] = {{6, 0, "6"}, {8, 0, "8"}, {5, 1, "5"}};
    int32_t rung = 3;
    for (const auto& t : transformers) {
        const auto cells = transformer(t.kind, t.winding, kVertical, rung, 3);
        // Four rungs per transformer put the three at rungs 3, 7 and 11, clear of each other.
        rung += 4;
        frmXfmrWireStyles colours;
        colours.Setup(cells[1].rung, cells[1].plane, cells[1].column, labels);
        // Lists hidden for the style are skipped. The shown ones get styles 2, 5, 8, 11, 14 and 17
        // according to their number, so neighbouring samples differ in the picture.
        for (int32_t n = 0; n < 6; ++n)
            if (colours.ctcomboWireStyles[n]->isVisibleTo(&colours)) choose(*colours.ctcomboWireStyles[n], 2 + 3 * n);
        savePicture(colours, std::string("xfmr_wire_colours_style_") + t.name + ".png");
        frmXfmrConnectionLabels names7;
        names7.Setup(t.kind, t.winding, labels);
        savePicture(names7, std::string("xfmr_labels_style_") + t.name + ".png");
        frmXfmrColorPalette flow;
        flow.Setup("Transformer Power Flow Color Selection", 0x0000FF, 0x00C000, 0xFF0000, t.kind, t.winding);
        savePicture(flow, std::string("xfmr_flow_colours_style_") + t.name + ".png");
    }
    const struct {
        CellAddress3 cell;
        const char* name;
    } cells[] = {{contact(2, kHorizontal, 7), "contact_plane1"},
                 {contact(2, kVertical, 9), "contact_plane0"},
                 {wireCell(4, 7), "wire_cell"}};
    for (const auto& c : cells) {
        frmSymbolConnectingLines form;
        ASSERT_EQ(form.Setup(c.cell.rung, c.cell.plane, c.cell.column), 0);
        savePicture(form, std::string("connecting_wires_") + c.name + ".png");
    }
}

} // namespace
} // namespace relaywright
