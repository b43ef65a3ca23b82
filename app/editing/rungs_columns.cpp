/*
 * Inserts and deletes a rung or column in a grid of fixed size by shifting the cells behind it one
 * step, and fills free cells with rung numbers. Both edits first check the line against
 * transformers and multi-cell symbols and stop with a message before any cell changes. Insertion
 * also needs the last line empty, because the shift pushes the line before it into that place.
 * After the checks they clear the selection, move the cells, recheck crossovers and symbol
 * pictures, and move the drawing objects if the shared window choices ask for it.
 */
#include "app/editing/rungs_columns.h"

#include "app/dialogs/message_box.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/block_delete.h"
#include "app/editing/block_move.h"
#include "app/editing/cell_selection.h"
#include "app/editing/find_text.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/undo_service.h"
#include "app/text/text_utils.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/le_codec.h"

#include <QApplication>

#include <charconv>

namespace relaywright {

namespace {

constexpr int32_t kVertical = 0, kHorizontal = 1;
constexpr int32_t kFirstEndPart = 1, kMiddlePart = 2, kLastEndPart = 3;
// Position bits of a multi-cell symbol's cell: inner or last rung, inner or last column.
constexpr int32_t kInnerOrLastRungBits = (1 << 4) | (1 << 5);
// As masks these are 48 for rungs and 6 for columns. A cell that meets none of a mask's bits is
// not in an inner or last line of its symbol, so a new line there does not split it.
constexpr int32_t kInnerOrLastColumnBits = (1 << 1) | (1 << 2);

std::string_view lineWord(GridLine line) { return line == GridLine::Rung ? "Rung" : "Column"; }

void showInformation(std::string_view text)
{
    ShowMessageBoxSimple(text, msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, nullptr);
}

rw::DIAGRAMSIZE diagramSize()
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    return size;
}

int32_t lineCount(GridLine line, const rw::DIAGRAMSIZE& size)
{
    return line == GridLine::Rung ? size.Rungs : size.Columns;
}

// Cell k (1-based) of line n in `plane`: along the rung, or down the column.
CellPosition lineCell(GridLine line, int32_t n, int32_t plane, int32_t k)
{
    return line == GridLine::Rung ? CellPosition{n, plane, k} : CellPosition{k, plane, n};
}

int32_t cellsAlong(GridLine line, const rw::DIAGRAMSIZE& size)
{
    return line == GridLine::Rung ? size.Columns : size.Rungs;
}

// A transformer standing across rungs lies in the horizontal cells of a
// rung; one lying along a rung crosses columns in their vertical cells.
TransformerParts transformerPartsIn(GridLine line, int32_t n)
{
    const rw::DIAGRAMSIZE size = diagramSize();
    const int32_t plane = line == GridLine::Rung ? kHorizontal : kVertical;
    TransformerParts parts;
    // The flags add up over the whole line instead of stopping at the first part met. With a first
    // end in cell 2 and a last end in cell 7 both are set, and an insertion is refused because of
    // cell 7.
    for (int32_t k = 1; k <= cellsAlong(line, size); ++k) {
        const CellPosition c = lineCell(line, n, plane, k);
        switch (ISCELLPARTOFXFMR(GETLADINDEXSYMBOLPTR(c.rung, c.plane, c.column))) {
        case kFirstEndPart: parts.first = true; break;
        case kMiddlePart: parts.middle = true; break;
        case kLastEndPart: parts.last = true; break;
        default: break;
        }
    }
    return parts;
}

std::string multiCellSymbolName(int32_t symbol)
{
    rw::MULTICELLSYMBOL record{};
    GETMULTICELLSYMBOLSTRUCTURE(symbol, record);
    // Name is a fixed-size field that need not end in a null, so the view is bounded by the
    // field's size before it is cut at the first null and trimmed.
    return rw::le::trim(TrimAtNull(std::string_view(record.Name, sizeof record.Name)));
}

// The multi-cell symbol a new line n would split; 0 none.
int32_t multiCellSymbolSplitBy(GridLine line, int32_t n)
{
    const rw::DIAGRAMSIZE size = diagramSize();
    const int32_t bits = line == GridLine::Rung ? kInnerOrLastRungBits : kInnerOrLastColumnBits;
    for (int32_t k = 1; k <= cellsAlong(line, size); ++k) {
        const CellPosition c = lineCell(line, n, kVertical, k);
        int32_t symbol = 0;
        // The call fills in the symbol's number, which counts only when the position bits meet the
        // mask. For a column (mask 6), bits of 2 give 2 and report the symbol; for a rung (mask
        // 48) the same bits give 0 and the walk goes on.
        if ((ISCELLPARTOFMULTICELLSYMBOL(c.rung, c.plane, c.column, symbol) & bits) != 0) return symbol;
    }
    return 0;
}

// Height and Width count the lines after the starting one, so 0 means a single line. A symbol with
// StartRung 4 and Height 0 lies wholly in rung 4 and may be deleted with it; with Height 2 it
// reaches beyond.
bool reachesBeyond(GridLine line, int32_t n, const rw::MULTICELLSYMBOL& s)
{
    if (line == GridLine::Rung) return s.StartRung != n || s.Height != 0;
    return s.StartColumn != n || s.Width != 0;
}

// The multi-cell symbol that deleting line n would cut; 0 none.
int32_t multiCellSymbolCutBy(GridLine line, int32_t n)
{
    const rw::DIAGRAMSIZE size = diagramSize();
    for (int32_t plane : {kVertical, kHorizontal})
        for (int32_t k = 1; k <= cellsAlong(line, size); ++k) {
            const CellPosition c = lineCell(line, n, plane, k);
            if (GETLADINDEXSYMBOLPTR(c.rung, c.plane, c.column) != kMultiCellPart) continue;
            const int32_t symbol = GETMULTICELLSYMBOLIDFROMPOSITION(c.rung, c.plane, c.column);
            rw::MULTICELLSYMBOL record{};
            GETMULTICELLSYMBOLSTRUCTURE(symbol, record);
            // A symbol lying wholly in the line does not end the search, since another one further
            // along may still reach out of it.
            if (symbol > 0 && reachesBeyond(line, n, record)) return symbol;
        }
    return 0;
}

bool lineOccupied(GridLine line, int32_t n, bool withDrawingObjects)
{
    const int32_t flag = withDrawingObjects ? 1 : 0;
    for (int32_t plane : {kVertical, kHorizontal}) {
        // The two engine calls take their arguments in different order: the rung comes before the
        // plane, but the column after it.
        const int32_t occupied =
            line == GridLine::Rung ? ISRUNGOCCUPIED(n, plane, flag) : ISCOLUMNOCCUPIED(plane, n, flag);
        if (occupied != 0) return true;
    }
    return false;
}

bool lastLineOccupied(GridLine line, bool withDrawingObjects)
{
    return lineOccupied(line, lineCount(line, diagramSize()), withDrawingObjects);
}

// Only cells count here, so a line that holds nothing but drawing objects is taken as empty. A
// range with first above last gives false.
bool linesOccupied(GridLine line, int32_t first, int32_t last)
{
    for (int32_t n = first; n <= last; ++n)
        if (lineOccupied(line, n, false)) return true;
    return false;
}

// The whole range of lines from..to (all cells of both planes).
std::pair<CellPosition, CellPosition> lineRange(GridLine line, int32_t from, int32_t to, const rw::DIAGRAMSIZE& size)
{
    // The two corners span both planes. Rungs 3 to 5 of a grid with 20 columns give {3, 0, 1} and
    // {5, 1, 20}.
    if (line == GridLine::Rung) return {{from, kVertical, 1}, {to, kHorizontal, size.Columns}};
    return {{1, kVertical, from}, {size.Rungs, kHorizontal, to}};
}

// The move (or the deletion, where nothing moved) recounted the rung usage
// after its last change; the crossovers are checked again against it.
void refreshAfterShift()
{
    RESETINVALIDXOVERS();
    RefreshMultiCellSymbolPictures();
}

// Moves the drawing objects anchored in lines from..to by `step` lines.
void moveAnchoredObjects(GridLine line, int32_t from, int32_t to, int32_t step, const rw::DIAGRAMSIZE& size)
{
    // The engine takes from, to and step for the rungs and then the same for the columns. The axis
    // that stays put gets its full range and step 0. Inserting at rung 3 of 10 passes 3, 9, 1 for
    // the rungs.
    if (line == GridLine::Rung)
        MOVEDRAWINGOBJECTSINCELLBLOCKAREA(from, to, step, 1, size.Columns, 0);
    else
        MOVEDRAWINGOBJECTSINCELLBLOCKAREA(1, size.Rungs, 0, from, to, step);
}

// The insertion's refusal at line n; none when it may go on.
std::optional<std::string> insertionRefusal(GridLine line, int32_t n)
{
    // The first test that fails supplies the message, so an occupied last line is reported even
    // when a transformer or multi-cell symbol is in the way too. Drawing objects make the last
    // line occupied only when they are to move with the cells.
    if (lastLineOccupied(line, positionWindowChoices().updateDrawingObjectPositions))
        return lastLineOccupiedMessage(line);
    if (transformerRefusesInsertion(transformerPartsIn(line, n))) return transformerInsertionMessage(line, n);
    if (const int32_t symbol = multiCellSymbolSplitBy(line, n); symbol > 0)
        return multiCellInsertionMessage(line, n, multiCellSymbolName(symbol));
    return std::nullopt;
}

void insertLine(GridLine line, int32_t n)
{
    const rw::DIAGRAMSIZE size = diagramSize();
    const int32_t lines = lineCount(line, size);
    // Line n needs at least one line behind it to shift into, so with 10 rungs n may be 1 to 9,
    // and a grid of one line takes no insertion. Numbers outside that range are ignored without a
    // message.
    if (lines < 2 || n < 1 || n >= lines) return;
    if (const std::optional<std::string> refusal = insertionRefusal(line, n)) {
        showInformation(*refusal);
        return;
    }
    ClearAllSelections();
    // The last line stays out of the range because it is the empty place the others move into.
    // Inserting at rung 3 of 10 moves rungs 3 to 9 to rungs 4 to 10 and leaves rung 3 free.
    const auto [first, last] = lineRange(line, n, lines - 1, size);
    const bool rung = line == GridLine::Rung;
    // The drawing objects follow only when the shift reports a result other than 0; otherwise they
    // stay where they are, so that they keep their place relative to the cells.
    if (ShiftCellRange(first, last, rung ? 1 : 0, rung ? 0 : 1) != 0) {
        refreshAfterShift();
        if (positionWindowChoices().updateDrawingObjectPositions) moveAnchoredObjects(line, n, lines - 1, 1, size);
    }
    ClearCellSelection();
    RedrawDiagramWindows();
    if (!rung) RunFindSearch();
}

// Any kind other than 1 is taken as a column; a wrong number is not refused.
GridLine gridLineOf(int32_t kind) { return kind == 1 ? GridLine::Rung : GridLine::Column; }

} // namespace

// Callers get the one live object. A change to updateDrawingObjectPositions takes effect at the
// next insertion or deletion, because those read it here and not through a parameter.
PositionWindowChoices& positionWindowChoices()
{
    static PositionWindowChoices choices;
    return choices;
}

// ---- Rules and texts -----------------------------------------------------------
std::string positionOkCaption(int32_t insertDelete, int32_t rungColumn)
{
    // The numbers are the window's own, 0 for a rung and 1 for a column, and must not be mixed up
    // with GridLine, which counts from 1.
    return std::string(insertDelete == 0 ? "Insert" : "Delete") + " " + (rungColumn == 0 ? "Rung" : "Column");
}

int32_t positionMaximum(int32_t rungColumn, int32_t rungs, int32_t columns)
{
    // A grid of 10 rungs gives 9, the highest rung insertLine accepts. The same limit serves
    // deletion, although DeleteRungOrColumn itself would also take 10.
    return (rungColumn == 0 ? rungs : columns) - 1;
}

std::string positionMaximumText(int32_t maximum) { return "(Maximum = " + std::to_string(maximum) + ")"; }

std::optional<std::string> positionNumberRefusal(std::string_view text, int32_t maximum)
{
    const std::string trimmed = rw::le::trim(text);
    int64_t value = 0;
    // from_chars skips no blanks and accepts no plus sign, hence the trim before it. The whole
    // text must be used up: "12a" stops at the a and is refused as no valid number.
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // The call to front() below is reached only after a range error, which needs at least one
    // digit, so it never meets an empty text. A negative number too long for 64 bits fails that
    // test and gets the message for invalid numbers instead.
    const bool number = !trimmed.empty() && end == trimmed.data() + trimmed.size();
    // Digits beyond what a number holds are far above any maximum.
    if (error == std::errc::result_out_of_range && trimmed.front() != '-')
        return "The value cannot exceed " + std::to_string(maximum) + ".";
    if (!number || error != std::errc{} || value < 1) return std::string("Please enter a valid number.");
    // With a maximum of 9, "9" passes, "10" is refused here, and "0" was already refused above as
    // not valid.
    if (value > maximum) return "The value cannot exceed " + std::to_string(maximum) + ".";
    return std::nullopt;
}

// A first end alone is no obstacle, because the transformer begins in this line and all its parts
// move on together. For one standing in rungs 3 to 5, a new rung 3 is fine, but a new rung 4 or 5
// would tear it apart.
bool transformerRefusesInsertion(const TransformerParts& parts) { return parts.middle || parts.last; }
bool transformerRefusesDeletion(const TransformerParts& parts) { return parts.any(); }

std::string lastLineOccupiedMessage(GridLine line)
{
    if (line == GridLine::Rung)
        return "The diagram must contain at least one empty rung on the bottom of the diagram before an empty rung "
               "can be inserted inside the diagram.";
    return "The diagram must contain at least one empty column on the right side of the diagram before an empty "
           "column can be inserted inside the diagram.";
}

std::string transformerInsertionMessage(GridLine line, int32_t n)
{
    const bool rung = line == GridLine::Rung;
    // The transformer's direction is crosswise to the line: a rung cuts through a vertical one, a
    // column through a horizontal one. The deletion message below follows the same rule.
    return std::string(lineWord(line)) + " " + std::to_string(n) + " intersects one or more " +
           (rung ? "vertical" : "horizontal") +
           " transformers. Transformers cannot be split in half. Reposition any transformers that this " +
           (rung ? "rung" : "column") + " intersects before inserting an empty " + (rung ? "rung" : "column") +
           " here.";
}

std::string transformerDeletionMessage(GridLine line, int32_t n)
{
    const bool rung = line == GridLine::Rung;
    return std::string(lineWord(line)) + " " + std::to_string(n) + " contains part of a " +
           (rung ? "vertical" : "horizontal") + " transformer. Move or delete the transformer manually before " +
           "deleting this " + (rung ? "rung" : "column") + ".";
}

std::string multiCellInsertionMessage(GridLine line, int32_t n, std::string_view name)
{
    return std::string(lineWord(line)) + " " + std::to_string(n) + " intersects the " + std::string(name) +
           ". This item cannot be split in half. You will need to reposition it before attempting to insert an "
           "empty " +
           (line == GridLine::Rung ? "rung" : "column") + " here.";
}

std::string multiCellDeletionMessage(GridLine line, int32_t n, std::string_view name)
{
    return std::string(lineWord(line)) + " " + std::to_string(n) + " contains part of the " + std::string(name) +
           ". This item cannot be split in half. You will need to reposition or delete it before deleting this " +
           (line == GridLine::Rung ? "rung" : "column") + ".";
}

// ---- The commands -------------------------------------------------------------
void RunPositionCommand(int32_t insertDelete, int32_t rungColumn, int32_t n)
{
    // Qt stacks override cursors, so this call must be matched by the restore at the end. An early
    // return added in between would leave the wait cursor showing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool rung = rungColumn == 0;
    if (insertDelete == 1) {
        // The undo step is recorded ahead of the edit, while the diagram still has its old cells.
        RecordUndo(rung ? kUndoDeleteRung : kUndoDeleteColumn);
        // The window's 0 and 1 become the kinds 1 and 2 here. DeleteRungOrColumn does not redraw,
        // so the redraw has to follow.
        DeleteRungOrColumn(rung ? 1 : 2, n);
        RedrawDiagramWindows();
    } else {
        RecordUndo(rung ? kUndoInsertRung : kUndoInsertColumn);
        rung ? InsertRung(n) : InsertColumn(n); // redraws itself
    }
    QApplication::restoreOverrideCursor();
}

void InsertRung(int32_t rung) { insertLine(GridLine::Rung, rung); }

void InsertColumn(int32_t column) { insertLine(GridLine::Column, column); }

void DeleteRungOrColumn(int32_t kind, int32_t index)
{
    const GridLine line = gridLineOf(kind);
    const rw::DIAGRAMSIZE size = diagramSize();
    const int32_t lines = lineCount(line, size);
    // Unlike insertion, deletion accepts the last line, since it needs no line behind it.
    if (index < 1 || index > lines) return;
    if (transformerRefusesDeletion(transformerPartsIn(line, index))) {
        showInformation(transformerDeletionMessage(line, index));
        return;
    }
    if (const int32_t symbol = multiCellSymbolCutBy(line, index); symbol > 0) {
        showInformation(multiCellDeletionMessage(line, index, multiCellSymbolName(symbol)));
        return;
    }
    ClearAllSelections();
    // Any result but 1 means the user declined and no cell has shifted, so the drawing objects
    // must stay put as well. After deleting rung 4 of 10, the objects of rungs 5 to 10 move one
    // rung back.
    if (DeleteCellLine(kind, index, index) == 1) {
        refreshAfterShift();
        if (positionWindowChoices().updateDrawingObjectPositions) moveAnchoredObjects(line, index + 1, lines, -1, size);
    }
    ClearCellSelection();
    RunFindSearch();
}

int32_t DeleteCellLine(int32_t kind, int32_t first, int32_t last)
{
    const GridLine line = gridLineOf(kind);
    const rw::DIAGRAMSIZE size = diagramSize();
    const int32_t lines = lineCount(line, size);
    const auto [a, b] = lineRange(line, first, last, size);
    // Lines with no occupied cell have nothing to delete: the deletion pass
    // and the refreshes after it would leave every record as it is. The
    // diagram counts as changed all the same, as after that pass.
    if (!linesOccupied(line, first, last)) {
        SetDiagramModified();
    } else if (HighlightCellRange(a, b) > 0) {
        // A result of -1 is the user's refusal. The return must come before the shift below, or
        // the lines behind would be moved onto cells that are still there.
        if (DeleteHighlightedArea(highlightedArea(), false) == -1) {
            ClearCellSelection();
            return 0;
        }
        SetDiagramModified();
    }
    // Behind the last line there is nothing to move up, and the range would be empty. Deleting
    // rung 4 of 10 moves rungs 5 to 10 to rungs 4 to 9.
    if (last < lines) {
        const auto [from, to] = lineRange(line, last + 1, lines, size);
        const bool rung = line == GridLine::Rung;
        ShiftCellRange(from, to, rung ? -1 : 0, rung ? 0 : -1);
    }
    return 1;
}

int32_t FindSymbolOfClassType(int32_t classType)
{
    const int32_t upper = GETUBLADSYMBOL();
    // Table indexes start at 1, which leaves 0 free to mean none. When several symbols share the
    // class type, the lowest index wins.
    for (int32_t n = 1; n <= upper; ++n)
        if (GETLADSYMBOLCLASSTYPE(n) == classType) return n;
    return 0;
}

void FillWithRungNumbers(int32_t rung, int32_t plane, int32_t column)
{
    RecordUndo(kUndoFillRungNumbers);
    const int32_t symbol = FindSymbolOfClassType(kRungNumberClassType);
    // This return also keeps a 0 from reaching PlaceSymbolInCell, which would take it as a request
    // for the symbol selected in the library window.
    if (symbol <= 0) return;
    const rw::DIAGRAMSIZE size = diagramSize();
    const bool down = plane == kHorizontal;
    const int32_t end = down ? size.Rungs : size.Columns;
    // The given cell itself is left alone. From a vertical cell in column 3 of a 10-column grid
    // the fill covers columns 4 to 10, or ends sooner at the first cell that is not empty.
    for (int32_t k = (down ? rung : column) + 1; k <= end; ++k) {
        const CellPosition cell = down ? CellPosition{k, plane, column} : CellPosition{rung, plane, k};
        if (GETLADINDEXSYMBOLPTR(cell.rung, cell.plane, cell.column) != kEmptyCell) break;
        PlaceSymbolInCell(cell.rung, cell.plane, cell.column, symbol, false);
    }
    // The rung usage is counted once after the loop, for every rung, because a fill down a column
    // touches many of them.
    UpdateRungUsage(0, 0);
    SetDiagramModified();
    RedrawDiagramWindows();
}

} // namespace relaywright
