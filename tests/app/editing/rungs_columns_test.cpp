// Inserting and deleting rungs and columns on the engine with the shipped
// library (no main window), the insert/delete window and the rung-number
// options window as the user works them, and filling rung numbers. Writes
// position_window.png and rung_number_options.png.

#include "app/circuit/action_link_data.h"
#include "app/documents/document_capture.h"
#include "app/documents/document_content.h"
#include "app/editing/edit_services.h"
#include "app/editing/block_delete.h"
#include "app/editing/block_move.h"
#include "app/editing/cell_selection.h"
#include "app/editing/position_window.h"
#include "app/editing/rung_number_dialog.h"
#include "app/editing/rungs_columns.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/undo_service.h"
#include "app/startup/room_services.h"
#include "engine/rw16.h"
#include "tests/app/cell_planes.h"
#include "tests/app/editing/block_test_support.h"
#include "tests/app/editing/joint_marks.h"
#include "tests/app/event_pump.h"
#include "tests/app/file_bytes.h"
#include "tests/app/symbols/symbol_library_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTimer>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace relaywright {
namespace {


// Gives each test a fresh diagram, its size and untouched window choices. The window and its
// choices are program-wide, so whatever one test leaves there would reach the next.
class RungsAndColumns : public block_test::BlockDiagram {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the size read below is that of the diagram it
        // prepares.
        BlockDiagram::SetUp();
        positionWindowChoices() = {};
        GETDLLDIAGRAMSIZESTRUCTURE(size_);
    }
    void TearDown() override
    {
        // An open window is rejected and then unloaded before the choices are reset, so nothing a
        // closing window might store outlives the test. The base class is torn down last.
        if (frmGetPosition* window = positionWindow()) window->reject();
        UnloadGetPositionWindow();
        positionWindowChoices() = {};
        BlockDiagram::TearDown();
    }
    // The arguments are rung, column, plane, while the engine calls take rung, plane, column. The
    // symbol is picked first because the placing call gets 0 where other tests pass a symbol
    // number. A result above 0 means it was placed.
    static int32_t contact(int32_t rung, int32_t column, int32_t plane = kHorizontal)
    {
        testing::pickLibrarySymbol("NO CONTACT");
        return PlaceSymbolInCell(rung, plane, column, 0, true);
    }
    static bool holds(int32_t rung, int32_t column, int32_t plane = kHorizontal)
    {
        return GETLADINDEXSYMBOLPTR(rung, plane, column) != 0;
    }
    // A transformer placed side by side (plane 0) or stacked (plane 1) with
    // its middle cell at (rung, column).
    static void transformer(int32_t plane, int32_t rung, int32_t column)
    {
        // Placement starts at the first end, one cell before the middle: a middle at (10, 5) in
        // the horizontal plane starts at rung 9, column 5, and one at (20, 8) in the vertical
        // plane starts at rung 20, column 7.
        int32_t outRung = 0, outColumn = 0;
        const int32_t start = plane == kHorizontal ? rung - 1 : rung;
        const int32_t startColumn = plane == kVertical ? column - 1 : column;
        ASSERT_EQ(SETXFMR(6, 0, 1, start, plane == kVertical ? 1 : 0, startColumn, 0, 0, outRung, outColumn), 0);
        // Nine numbers describe three cells as rung, plane, column, so entries 3 to 5 are the
        // middle cell. A failed ASSERT here leaves only this helper, not the calling test.
        int32_t positions[9] = {};
        GETXFMRCELLPOSITIONS(GETUBXFMR(), positions);
        ASSERT_EQ((std::array<int32_t, 3>{positions[3], positions[4], positions[5]}),
                  (std::array<int32_t, 3>{rung, plane, column}));
    }
    // Gives the texts in the order shown, so a comparison with a list checks their number and
    // sequence as well as their wording.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> shown;
        for (const ProgramMessage& m : messages_.shown) shown.push_back(m.text);
        return shown;
    }

    rw::DIAGRAMSIZE size_{};
};

// Rung 5 takes the contact at (5, 3) to (6, 3) and the one at (8, 7) to (9, 7), and column 3 then
// takes them to (6, 4) and (9, 8). The contact at (4, 2) lies before both lines and must never
// move.
TEST_F(RungsAndColumns, InsertingMovesEveryCellFromTheLineOnAndDeletingMovesThemBack)
{
    ASSERT_GT(contact(4, 2), 0);
    ASSERT_GT(contact(5, 3), 0);
    ASSERT_GT(contact(8, 7, kVertical), 0);
    InsertRung(5);
    EXPECT_TRUE(holds(4, 2));
    EXPECT_FALSE(holds(5, 3));
    EXPECT_TRUE(holds(6, 3));
    EXPECT_TRUE(holds(9, 7, kVertical));
    // Argument 2 reads the modified flag, and argument 0, used in later tests, clears it.
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);

    InsertColumn(3);
    EXPECT_TRUE(holds(4, 2));
    EXPECT_TRUE(holds(6, 4));
    EXPECT_TRUE(holds(9, 8, kVertical));

    // Here 1 means a rung and 2 a column, unlike the 0 and 1 of RunPositionCommand. Undoing the
    // insertions in reverse order brings every contact back to its first cell.
    DeleteRungOrColumn(2, 3);
    DeleteRungOrColumn(1, 5);
    EXPECT_TRUE(holds(4, 2));
    EXPECT_TRUE(holds(5, 3));
    EXPECT_TRUE(holds(8, 7, kVertical));
    EXPECT_FALSE(holds(6, 3));
    EXPECT_TRUE(messages_.shown.empty());
}

// The joint bits of every cell computed again from the lines alone.
void refreshEveryJoint(const rw::DIAGRAMSIZE& size)
{
    // Visits both planes of each cell position, with rungs and columns counted from 1.
    const auto eachCell = [&size](auto&& step) {
        for (int32_t rung = 1; rung <= size.Rungs; ++rung)
            for (int32_t plane : {kVertical, kHorizontal})
                for (int32_t column = 1; column <= size.Columns; ++column) step(rung, plane, column);
    };
    // The reset runs over the whole diagram before any joint is set, so no joint is worked out
    // beside neighbours that still carry old marks. It changes a local copy, which has to be
    // written back.
    eachCell([](int32_t rung, int32_t plane, int32_t column) {
        rw::LADINDEX cell{};
        GETLADINDEX(rung, plane, column, cell);
        RESETSYMBOLLINESHORTBITSLONG(cell);
        SETLADINDEX(rung, plane, column, cell);
    });
    eachCell([](int32_t rung, int32_t plane, int32_t column) { SETSYMBOLLINESHORTBITS(rung, plane, column); });
}

// Each command leaves every cell as a refresh of every joint of the diagram
// would: the cells moved with all their neighbours keep their joint bits,
// and every cell whose neighbourhood changed gets them anew.
TEST_F(RungsAndColumns, EachLineCommandLeavesTheJointsAWholeRefreshGives)
{
    // Extra lines, and line bytes with lines saved in their upper halves.
    // Neither half holds the short mark (bit 3, bit 7 once saved): a reset
    // brings the saved half down, and a short mark there is a joint mark the
    // refresh, not the reset, sets.
    joint_test::scatterLines(1, size_.Rungs - 3, size_.Columns - 3, 5, 0x55, 0x77);
    // The contacts add symbols to the scattered lines, in both planes, so the commands have to
    // carry more than bare lines.
    for (int32_t column : {2, 6}) ASSERT_GT(contact(9, column), 0);
    ASSERT_GT(contact(12, 4, kVertical), 0);
    // Starts from joints that already agree with a refresh, so a difference found later comes from
    // the command and not from the way the lines were laid.
    refreshEveryJoint(size_);
    // The numbers are captured by value because the inner function runs long after this one has
    // returned.
    const auto line = [](int32_t insertDelete, int32_t rungColumn, int32_t n) {
        return [=] { RunPositionCommand(insertDelete, rungColumn, n); };
    };
    // The commands build on one another. The insertions and deletions add at most two rungs and
    // one column at a time and cancel out by the end. The block at the end covers rungs 14 to 24
    // and columns 2 to 9 and lands on rungs 26 to 36 and columns 4 to 11.
    const struct {
        const char* what;
        std::function<void()> run;
    } commands[] = {
        {"Insert Rung 5", line(0, 0, 5)},
        {"Insert Column 3", line(0, 1, 3)},
        {"Insert Rung 1", line(0, 0, 1)},
        {"Delete Rung 7", line(1, 0, 7)},
        {"Delete Column 1", line(1, 1, 1)},
        {"Delete Rung 1", line(1, 0, 1)},
        {"Insert Column 1", line(0, 1, 1)},
        {"Delete Column 6", line(1, 1, 6)},
        // A block moved further than its own size along and across: places
        // it leaves are not reached again.
        {"a block moved 12 rungs down and 2 columns right",
         [] { ShiftCellRange({14, kVertical, 2}, {24, kHorizontal, 9}, 12, 2); }},
    };
    for (const auto& command : commands) {
        const std::vector<joint_test::CellMarks> before = joint_test::everyCellMarks(size_.Rungs, size_.Columns);
        command.run();
        ClearAllSelections();
        const std::vector<joint_test::CellMarks> after = joint_test::everyCellMarks(size_.Rungs, size_.Columns);
        // A command that did nothing would agree with the refresh and pass unnoticed, so a change
        // is required first.
        ASSERT_NE(after, before) << command.what << " moved nothing";
        // The refresh changes the diagram itself, so the next command also starts from correct
        // joints and does not inherit a failure of this one.
        refreshEveryJoint(size_);
        const std::vector<joint_test::CellMarks> refreshed = joint_test::everyCellMarks(size_.Rungs, size_.Columns);
        int32_t differing = 0;
        // Reports at most five cells, since one wrong rule can upset a large part of the diagram.
        for (size_t k = 0; k < after.size() && differing < 5; ++k) {
            if (after[k] == refreshed[k]) continue;
            ++differing;
            // The marks run by rung, then plane, then column, with two planes to a rung. With 15
            // columns, k = 47 is rung 47 / 30 + 1 = 2, plane 47 / 15 % 2 = 1, column 47 % 15 + 1 =
            // 3.
            ADD_FAILURE() << command.what << ": rung " << k / (2 * size_.Columns) + 1 << " plane "
                          << k / size_.Columns % 2 << " column " << k % size_.Columns + 1;
        }
    }
    EXPECT_TRUE(messages_.shown.empty());
}

// An empty rung or column is deleted without the deletion pass over its
// cells: the diagram saves the same bytes as after that pass (the line's
// cells highlighted and deleted, then the cells behind it moved back).
TEST_F(RungsAndColumns, DeletingAnEmptyLineLeavesWhatTheFullDeletionLeaves)
{
    joint_test::scatterLines(1, size_.Rungs - 3, size_.Columns - 3, 9, 0x55, 0x77);
    // Contacts behind rung 7 and on both sides of column 5 give the deletions symbols to move as
    // well as lines.
    for (int32_t column : {2, 9}) ASSERT_GT(contact(11, column), 0);
    ASSERT_GT(contact(14, 3, kVertical), 0);
    // A rung is emptied across all columns and a column down all rungs, in both planes, because a
    // line left in either plane would make it occupied.
    const auto emptyLine = [this](GridLine line, int32_t n) {
        const int32_t cells = line == GridLine::Rung ? size_.Columns : size_.Rungs;
        for (int32_t plane : {kVertical, kHorizontal})
            for (int32_t k = 1; k <= cells; ++k)
                line == GridLine::Rung ? ERASECELLSTRUCTURE(n, plane, k) : ERASECELLSTRUCTURE(k, plane, n);
    };
    emptyLine(GridLine::Rung, 7);
    emptyLine(GridLine::Column, 5);
    // The cells beside the emptied lines have lost neighbours, so their joints are worked out
    // again before the comparison starts.
    refreshEveryJoint(size_);
    UpdateRungUsage(0, 0);
    // Saves the diagram as it stands and returns the bytes of the file. The error text gets its
    // 255 characters beforehand because the engine is handed only a pointer to the buffer.
    const auto saved = [this](const char* name) {
        const std::string path = (temporary_.temp() / name).string();
        int32_t reserved = 0, error = 0;
        std::string errorText(255, ' ');
        SAVEDIAGRAM(path.c_str(), "", "", "", "", "", reserved, error, errorText.data());
        EXPECT_EQ(error, 0) << name;
        return testing::readBytes(path);
    };
    // The deletion pass over the line's cells, then the cells behind it moved back.
    const auto fullDeletion = [this](GridLine line, int32_t n) {
        const bool rung = line == GridLine::Rung;
        const int32_t lines = rung ? size_.Rungs : size_.Columns;
        // Both ends name a plane, so a range from the vertical plane of its first line to the
        // horizontal plane of its last takes in both. Rung 7 alone runs from (7, vertical, 1) to
        // (7, horizontal, last column).
        const auto range = [&](int32_t from, int32_t to) {
            return rung ? std::pair<CellPosition, CellPosition>{{from, kVertical, 1}, {to, kHorizontal, size_.Columns}}
                        : std::pair<CellPosition, CellPosition>{{1, kVertical, from}, {size_.Rungs, kHorizontal, to}};
        };
        // Old selections go first, as the deletion works on whatever is highlighted and would take
        // them along.
        ClearAllSelections();
        const auto [a, b] = range(n, n);
        ASSERT_GT(HighlightCellRange(a, b), 0);
        ASSERT_EQ(DeleteHighlightedArea(highlightedArea(), false), 0);
        // Everything behind the line moves back by one: for column 5, columns 6 to 15 go to 5 to
        // 14.
        const auto [from, to] = range(n + 1, lines);
        ASSERT_EQ(ShiftCellRange(from, to, rung ? -1 : 0, rung ? 0 : -1), 1);
        RESETINVALIDXOVERS();
        ClearCellSelection();
    };
    const struct {
        const char* what;
        GridLine line;
        int32_t n;
    } cases[] = {{"rung 7", GridLine::Rung, 7}, {"column 5", GridLine::Column, 5}};
    for (const auto& c : cases) {
        // Both deletions start from the diagram as its undo snapshot loads.
        RecordUndo(kUndoDeleteRung);
        // Recording and undoing at once sends the diagram through the snapshot. The undo after the
        // command does the same, so both deletions begin from equal, reloaded data and a
        // difference in the bytes can only come from the deletion.
        UndoLastEdit();
        RunPositionCommand(1, c.line == GridLine::Rung ? 0 : 1, c.n);
        // The bytes are taken before the undo, which would otherwise bring the line back.
        const std::vector<uint8_t> command = saved("command.lad");
        UndoLastEdit();
        fullDeletion(c.line, c.n);
        // The full deletion is not undone, so the column case runs on a diagram that has already
        // lost rung 7.
        EXPECT_EQ(command, saved("full.lad")) << c.what;
    }
    // An empty last rung: nothing moves, and the diagram counts as changed
    // as after a deletion pass.
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    DeleteRungOrColumn(1, size_.Rungs);
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    EXPECT_TRUE(messages_.shown.empty());
}

// A workbook link names two contacts and an empty cell: an inserted rung or
// column takes a moved contact's action along, while the action of a contact
// before the line and that of the empty cell stay; deleting the lines again
// brings the contact's action back.
TEST_F(RungsAndColumns, WorkbookLinksFollowTheContactsALineMoves)
{
    ASSERT_GT(contact(4, 2), 0);
    ASSERT_GT(contact(6, 3), 0);
    // The edit services are shared by the whole program, so a copy is kept and put back at the
    // end. Only non-fatal checks follow, which makes sure the restoring line is reached.
    const EditServices saved = editServices();
    FillEditServices(editServices()); // the workbook's links, as the start-up gives them to the edits
    DocumentContent& workbook = documentContent(2);
    workbook.clear();
    // Each action takes five numbers, with the rung second and the column third. The three groups
    // name the contacts at (4, 2) and (6, 3) and the empty cell at (7, 5).
    const int32_t link = workbook.addField(std::string(kActionLinkHeader) + "10,4,2,1,0,10,6,3,1,1,10,7,5,1,0");
    QTextCharFormat format;
    // The field id set as a text property ties the inserted word to the link's data.
    format.setProperty(kFieldIdProperty, link);
    QTextCursor(&workbook.text()).insertText(QStringLiteral("contacts"), format);
    // The header is cut off so that the comparisons show only the number groups.
    const auto groups = [&] { return workbook.fieldData(link).value_or("").substr(kActionLinkHeader.size()); };

    // The contact goes from rung 6 to 7 and its group follows. The empty cell's group also names
    // rung 7, behind the new line, and still stays, because no contact moved from there.
    InsertRung(5);
    EXPECT_EQ(groups(), "10,4,2,1,0,10,7,3,1,1,10,7,5,1,0");
    InsertColumn(3);
    EXPECT_EQ(groups(), "10,4,2,1,0,10,7,4,1,1,10,7,5,1,0");
    DeleteRungOrColumn(2, 3);
    DeleteRungOrColumn(1, 5);
    EXPECT_EQ(groups(), "10,4,2,1,0,10,6,3,1,1,10,7,5,1,0");
    workbook.clear();
    editServices() = saved;
}

TEST_F(RungsAndColumns, AnOccupiedLastLineRefusesAndADrawingObjectThereOnlyWithTheCheckBox)
{
    ASSERT_GT(contact(size_.Rungs, 4), 0);
    ASSERT_GT(contact(3, 4), 0);
    // Inserting at rung 2 would push the contact in the last rung out of the diagram, so the
    // command refuses and the contact at (3, 4) stays.
    InsertRung(2);
    EXPECT_EQ(texts(), std::vector<std::string>{lastLineOccupiedMessage(GridLine::Rung)});
    EXPECT_TRUE(holds(3, 4));
    // The contact is removed so that only the drawing object can occupy the last rung in the
    // checks that follow.
    ERASECELLSTRUCTURE(size_.Rungs, kHorizontal, 4);
    messages_.shown.clear();

    // A rectangle anchored to the last rung.
    int32_t box[4] = {};
    // The rectangle takes the corners of a cell's box in the last rung, so its position follows
    // from the grid and not from fixed pixels.
    GETSYMBOLBOXXY(1.0F, size_.Rungs, kHorizontal, 6, box, 0, 0);
    rw::DRAWINGOBJECT o{};
    o.ObjectType = 3;
    o.X1 = box[0], o.Y1 = box[1], o.X2 = box[2], o.Y2 = box[3];
    // The array gets room for one object before object 1 is stored, and the grid references come
    // last because they are derived from the stored coordinates.
    SIZEDRAWINGOBJECTARRAY(0, 1);
    ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, 1, o);
    SETDRAWINGOBJECTGRIDREFERENCEVALUESBYOBJECTNUM(2, 1);
    // Makes sure the rectangle counts as occupying the rung in at least one plane; without that,
    // the refusal below would prove nothing.
    ASSERT_GT(ISRUNGOCCUPIED(size_.Rungs, kHorizontal, 1) + ISRUNGOCCUPIED(size_.Rungs, kVertical, 1), 0);

    // The choice is set directly, as the command reads it from the shared choices and needs no
    // open window.
    positionWindowChoices().updateDrawingObjectPositions = true;
    InsertRung(2);
    EXPECT_EQ(texts(), std::vector<std::string>{lastLineOccupiedMessage(GridLine::Rung)});
    EXPECT_TRUE(holds(3, 4));
    positionWindowChoices().updateDrawingObjectPositions = false;
    InsertRung(2);
    // The one message is still that of the refused attempt. This time the rung went in, and the
    // contact moved from rung 3 to 4.
    EXPECT_EQ(messages_.shown.size(), 1u);
    EXPECT_TRUE(holds(4, 4));
}

TEST_F(RungsAndColumns, ALineThroughATransformerIsRefusedInBothOrientations)
{
    transformer(kHorizontal, 10, 5); // stacked over rungs 9 to 11
    transformer(kVertical, 20, 8);   // side by side over columns 7 to 9
    // A marker below every rung tried here: a refused rung command that ran all the same would
    // move it to rung 31 or 29.
    ASSERT_GT(contact(30, 2), 0);
    // The messages are cleared before each command, so the expected one must also be the only one.
    const auto refusedWith = [&](const std::string& message, auto command) {
        messages_.shown.clear();
        command();
        EXPECT_EQ(texts(), std::vector<std::string>{message});
        EXPECT_TRUE(holds(30, 2)) << message;
    };
    // Rung 9 is missing from the insertions because it holds the first end and moves the
    // transformer whole. Deletion refuses it along with rungs 10 and 11.
    for (int32_t rung : {10, 11}) refusedWith(transformerInsertionMessage(GridLine::Rung, rung), [&] { InsertRung(rung); });
    for (int32_t rung : {9, 10, 11})
        refusedWith(transformerDeletionMessage(GridLine::Rung, rung), [&] { DeleteRungOrColumn(1, rung); });
    for (int32_t column : {8, 9})
        refusedWith(transformerInsertionMessage(GridLine::Column, column), [&] { InsertColumn(column); });
    for (int32_t column : {7, 8, 9})
        refusedWith(transformerDeletionMessage(GridLine::Column, column), [&] { DeleteRungOrColumn(2, column); });

    // A line before a transformer, or along one, moves it whole.
    messages_.shown.clear();
    // Rung 9 moves the first middle from 10 to 11 and the second from 20 to 21, and rung 20 then
    // moves the second to 22. Column 7 takes the second from column 8 to 9 and leaves the first in
    // column 5.
    InsertRung(9);
    InsertRung(20);
    InsertColumn(7);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(GETXFMRINDEXFROMLOCATION(11, kHorizontal, 5), 1);
    EXPECT_EQ(GETXFMRINDEXFROMLOCATION(22, kVertical, 9), 2);
}

TEST_F(RungsAndColumns, EveryTransformerOfTheLineCountsNotOnlyTheFirstMet)
{
    transformer(kHorizontal, 11, 3); // rungs 10 to 12: its first end lies in rung 10
    transformer(kHorizontal, 10, 8); // rungs 9 to 11: its middle lies in rung 10
    // Scanning from the left meets the end at column 3 first, which allows the insertion. Stopping
    // there would split the transformer at column 8.
    InsertRung(10);
    EXPECT_EQ(texts(), std::vector<std::string>{transformerInsertionMessage(GridLine::Rung, 10)});
    // The second transformer's middle is still in rung 10, so nothing moved before the refusal.
    EXPECT_EQ(GETXFMRINDEXFROMLOCATION(10, kHorizontal, 8), 2);
}

TEST_F(RungsAndColumns, AMultiCellSymbolIsNeverSplitByALine)
{
    // The strip's data file is looked for beside the test program, so the library folder has to be
    // there.
    const std::string strip =
        QCoreApplication::applicationDirPath().toStdString() + "/Terminal Strips/Terminal Strip - 4 Terminals.TIO";
    int32_t symbol = 0, rung = 0, column = 0;
    // A result of 0 means the file was loaded, and the number returned in symbol is the key for
    // reading the record afterwards.
    ASSERT_EQ(LOADMULTICELLSYMBOLDATAFILE(strip.c_str(), 2, 3, 6, symbol, rung, column), 0);
    rw::MULTICELLSYMBOL record{};
    GETMULTICELLSYMBOLSTRUCTURE(symbol, record);
    ASSERT_GT(record.Height, 0);
    // The messages show the file's name without folder and extension.
    const std::string name = "Terminal Strip - 4 Terminals";

    // A line one past the start would cut the strip, while deleting is refused from its first line
    // on. The four refusals are collected without clearing and must come in the order of the
    // commands.
    InsertRung(record.StartRung + 1);
    DeleteRungOrColumn(1, record.StartRung);
    InsertColumn(record.StartColumn + 1);
    DeleteRungOrColumn(2, record.StartColumn);
    EXPECT_EQ(texts(), (std::vector<std::string>{multiCellInsertionMessage(GridLine::Rung, record.StartRung + 1, name),
                                                 multiCellDeletionMessage(GridLine::Rung, record.StartRung, name),
                                                 multiCellInsertionMessage(GridLine::Column, record.StartColumn + 1, name),
                                                 multiCellDeletionMessage(GridLine::Column, record.StartColumn, name)}));
    messages_.shown.clear();
    InsertRung(record.StartRung);
    rw::MULTICELLSYMBOL moved{};
    GETMULTICELLSYMBOLSTRUCTURE(symbol, moved);
    EXPECT_EQ(moved.StartRung, record.StartRung + 1) << "a rung above it moves it whole";
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(RungsAndColumns, DeletingTheLastRungClearsItAndARungAnsweredYesClosesTheGap)
{
    ASSERT_GT(contact(size_.Rungs, 4), 0);
    ASSERT_GT(contact(size_.Rungs - 1, 4), 0);
    // Nothing lies behind the last rung, so it is only emptied, and the contact one rung above
    // stays where it is.
    DeleteRungOrColumn(1, size_.Rungs);
    EXPECT_FALSE(holds(size_.Rungs, 4));
    EXPECT_TRUE(holds(size_.Rungs - 1, 4));

    testing::pickLibrarySymbol("CR COIL");
    ASSERT_GT(PlaceSymbolInCell(5, kHorizontal, 8, 0, true), 0);
    ASSERT_GT(contact(9, 3), 0);
    // The contact becomes a child of the coil at (5, 8). Its class is read from the symbol in the
    // cell, so the contact must be placed before the assignment is made.
    rw::LADASSIGNMENT child{};
    child.ChildRung = 9, child.ChildPlane = kHorizontal, child.ChildColumn = 3;
    child.ChildClass = GETLADSYMBOLCLASS(GETLADINDEXSYMBOLPTR(9, kHorizontal, 3));
    ASSERT_GT(CREATEFIRSTASSIGNMENT(5, kHorizontal, 8, child), 0);

    // The answer is set before the command because the question comes up, and is answered, inside
    // it. No must leave both the coil and its contact alone.
    messages_.answer(msgbox::kResultNo);
    DeleteRungOrColumn(1, 5);
    EXPECT_TRUE(holds(5, 8));
    EXPECT_TRUE(holds(9, 3));
    messages_.answer(msgbox::kResultYes);
    DeleteRungOrColumn(1, 5);
    EXPECT_FALSE(holds(5, 8));
    // The contact moves from rung 9 to 8 as the gap closes, although the coil it was assigned to
    // is gone.
    EXPECT_TRUE(holds(8, 3)) << "the cells behind the rung moved up";
    EXPECT_FALSE(holds(9, 3));
    // One question for each attempt at rung 5; emptying the last rung asked nothing.
    EXPECT_EQ(messages_.shown.size(), 2u);
}

TEST_F(RungsAndColumns, AFillOfRungNumbersStopsAboveTheFirstOccupiedCell)
{
    const int32_t rungNumber = FindSymbolOfClassType(kRungNumberClassType);
    ASSERT_EQ(rungNumber, 11) << "the system's rung number";
    ASSERT_GT(PlaceSymbolInCell(3, kHorizontal, 1, rungNumber, false), 0);
    // The contact in rung 8 is the obstacle that ends the fill, which leaves rungs 4 to 7 to be
    // numbered.
    ASSERT_GT(contact(8, 1), 0);
    ASSERT_GT(PlaceSymbolInCell(2, kVertical, 10, rungNumber, false), 0);
    // Placing the symbols already marked the diagram, so the flag is cleared to show that the fill
    // sets it by itself.
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    FillWithRungNumbers(3, kHorizontal, 1);
    for (int32_t r = 4; r <= 7; ++r) EXPECT_EQ(GETLADINDEXSYMBOLPTR(r, kHorizontal, 1), rungNumber) << r;
    EXPECT_NE(GETLADINDEXSYMBOLPTR(8, kHorizontal, 1), rungNumber);
    // The fill ends at the obstacle and does not go on behind it.
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(9, kHorizontal, 1), 0);
    EXPECT_EQ(LastUndoKind(), kUndoFillRungNumbers);
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);

    // In the vertical plane the fill runs along the rung instead of down the column. Nothing
    // stands in its way, so it reaches the last column.
    FillWithRungNumbers(2, kVertical, 10);
    for (int32_t c = 11; c <= size_.Columns; ++c) EXPECT_EQ(GETLADINDEXSYMBOLPTR(2, kVertical, c), rungNumber) << c;
}

TEST_F(RungsAndColumns, ThePositionWindowChecksTheNumberRunsTheCommandAndRemembersItsChoices)
{
    ShowPositionWindow();
    frmGetPosition* window = positionWindow();
    ASSERT_NE(window, nullptr);
    // The state is positive while the window is in use, negative once it has asked to close, and 0
    // after it is unloaded.
    EXPECT_GT(GetPositionWindowState(), 0);
    EXPECT_EQ(window->Command1[0]->text(), QStringLiteral("Insert Rung"));
    EXPECT_EQ(window->SSPanel1[2]->text(), QStringLiteral("(Maximum = 49)"));
    EXPECT_TRUE(window->grab().save(QString::fromStdString(::testing::TempDir() + "position_window.png")));
    // Caption and maximum must follow each click at once, as they tell the user what the OK button
    // will do.
    window->ctoptInsertDelete[1]->click();
    EXPECT_EQ(window->Command1[0]->text(), QStringLiteral("Delete Rung"));
    window->ctoptColRung[1]->click();
    EXPECT_EQ(window->Command1[0]->text(), QStringLiteral("Delete Column"));
    EXPECT_EQ(window->SSPanel1[2]->text(), QStringLiteral("(Maximum = 14)"));
    // Goes back to inserting a rung, which the number checks and the command below rely on.
    window->ctoptInsertDelete[0]->click();
    window->ctoptColRung[0]->click();

    // Setting the text directly gets round the filter on typed keys, so the check behind the
    // button is what answers. None of the three may reach the command.
    for (const char* typed : {"", "0", "50"}) {
        window->ctnEdit1->setText(QString::fromLatin1(typed));
        window->Command1[0]->click();
    }
    window->ctnEdit1->clear();
    // Real key events are needed here, since a text set by the program does not pass through the
    // input filter.
    QTest::keyClicks(window->ctnEdit1, "x");
    EXPECT_TRUE(window->ctnEdit1->text().isEmpty()) << "a letter is not taken";
    EXPECT_EQ(texts(), (std::vector<std::string>{"Please enter a valid number.", "Please enter a valid number.",
                                                 "The value cannot exceed 49."}));
    EXPECT_FALSE(CurrentUndoHistory().canUndo) << "a refused number changes nothing";

    ASSERT_GT(contact(6, 3), 0);
    window->ctnEdit1->setText(QStringLiteral("6"));
    // Return in the number box does the work of the OK button: the contact moves from rung 6 to 7
    // and the edit can be undone.
    QTest::keyClick(window->ctnEdit1, Qt::Key_Return);
    EXPECT_TRUE(holds(7, 3));
    EXPECT_EQ(LastUndoKind(), kUndoInsertRung);
    EXPECT_EQ(positionWindow(), window) << "the window stays open";

    // The box is ticked just before closing, so the new window at the end can show that the choice
    // was kept.
    window->ctCheck1->click();
    window->Command1[1]->click();
    EXPECT_LT(GetPositionWindowState(), 0);
    EXPECT_FALSE(window->isVisible());
    SetPositionWindowShown(true);
    EXPECT_FALSE(window->isVisible()) << "a window that asked to close stays hidden";
    UnloadGetPositionWindow();
    EXPECT_EQ(GetPositionWindowState(), 0);
    // The state is 0 at once, but the window object goes away only when events are processed, so
    // the test waits for that before it opens a new one.
    ASSERT_TRUE(event_pump::waitUntil([] { return positionWindow() == nullptr; }, 5000));

    ShowPositionWindow();
    EXPECT_TRUE(positionWindow()->ctCheck1->isChecked()) << "the choices live for the program's run";
    // The typed number belongs to one window and is not kept with the choices.
    EXPECT_TRUE(positionWindow()->ctnEdit1->text().isEmpty());
}

TEST_F(RungsAndColumns, TheRungNumberWindowTakesDigitsUpTo98000AndItsOkMarksTheDiagram)
{
    ASSERT_GT(PlaceSymbolInCell(3, kHorizontal, 1, FindSymbolOfClassType(kRungNumberClassType), false), 0);
    // Size 9 and justification 0 are starting values that differ from what the window will set, so
    // the later 11 and 1 prove that OK stored them.
    SETRUNGNUMBERFONTSIZE(9);
    SETRUNGNUMBERJUSTIFICATION(0);
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    // Undo is made available here so that its absence after OK shows that the window withdrew it.
    SetUndoAvailable(true, false);

    // The options window is modal and the call that shows it returns only after it closes. The
    // steps are therefore queued first and run inside the window's own event loop.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* window = dynamic_cast<frmSetRungNumber*>(form);
        ASSERT_NE(window, nullptr);
        // The number box is locked while the automatic choice is on, and choosing the second
        // option opens it, empty.
        EXPECT_FALSE(window->Text1->isEnabled());
        EXPECT_EQ(window->ctcmbTextSize->currentText(), QStringLiteral("9"));
        window->ctOption1[1]->click();
        EXPECT_TRUE(window->Text1->text().isEmpty());
        QTest::keyClicks(window->Text1, "9a9b999");
        EXPECT_EQ(window->Text1->text(), QStringLiteral("99999")) << "letters are dropped, five digits at most";
        // 99999 is well formed but above the limit, so OK shows the message and keeps the window
        // open for a correction.
        window->Command1[0]->click();
        EXPECT_TRUE(window->isVisible()) << "above 98000 the window stays";
        window->Text1->setText(QStringLiteral("120"));
        window->ctcmbTextSize->setCurrentIndex(window->ctcmbTextSize->findText(QStringLiteral("11")));
        window->ctOption2[1]->click();
        EXPECT_TRUE(window->grab().save(QString::fromStdString(::testing::TempDir() + "rung_number_options.png")));
        window->Command1[0]->click();
    });
    ShowRungNumberOptions(3, kHorizontal, 1);
    // One message in all: the second OK, with 120, was accepted silently.
    EXPECT_EQ(texts(), std::vector<std::string>{std::string(kRungNumberTooLargeMessage)});
    float number = 0;
    GETLADINDEXPROPERTY1(3, kHorizontal, 1, number);
    // The number is kept as a float property of the cell. 120 has an exact float form, so a plain
    // comparison is enough.
    EXPECT_EQ(number, 120.0F);
    EXPECT_EQ(GETRUNGNUMBERFONTSIZE(), 11);
    EXPECT_EQ(GETRUNGNUMBERJUSTIFICATION(), 1);
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    EXPECT_FALSE(CurrentUndoHistory().canUndo);

    // Cancel changes nothing; "Auto" stores 0.
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    QTimer::singleShot(0, [] {
        auto* window = dynamic_cast<frmSetRungNumber*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        // The window opens with the stored number. Switching to automatic and cancelling must
        // leave both the 120 and the cleared modified flag alone.
        EXPECT_EQ(window->Text1->text(), QStringLiteral("120"));
        window->ctOption1[0]->click();
        window->Command1[1]->click();
    });
    ShowRungNumberOptions(3, kHorizontal, 1);
    GETLADINDEXPROPERTY1(3, kHorizontal, 1, number);
    EXPECT_EQ(number, 120.0F);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    // The same choice confirmed with OK replaces the 120 by 0, the value that stands for automatic
    // numbering.
    QTimer::singleShot(0, [] {
        auto* window = dynamic_cast<frmSetRungNumber*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        window->ctOption1[0]->click();
        window->Command1[0]->click();
    });
    ShowRungNumberOptions(3, kHorizontal, 1);
    GETLADINDEXPROPERTY1(3, kHorizontal, 1, number);
    EXPECT_EQ(number, 0.0F);
}

} // namespace
} // namespace relaywright
