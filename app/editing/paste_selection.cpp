/*
 * Reads a copy data or template file, finds a free place for its block of cells and writes cells,
 * links, texts and drawing objects into the diagram. PasteCopyData is the clipboard command around
 * PasteFromDataFile, which refuses bad files and locked layers before it changes any cell. One
 * Paster then does the writing in a fixed order: cells first, joints once the cells are in place,
 * then sets that refer to cells, then texts, and drawing objects last. Stored cells are numbered
 * from the block's corner and serve as working data, since some passes clear links in them to mark
 * a set as made.
 */
#include "app/editing/paste_selection.h"

#include "app/controls/command_bar_services.h"
#include "app/dialogs/message_box.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/main_view_state.h"
#include "app/editing/cell_selection.h"
#include "app/editing/connecting_lines.h"
#include "app/editing/copy_data_file.h"
#include "app/editing/copy_selection.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/find_text.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/in_place_text.h"
#include "app/editing/scroll_cell_into_view.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/undo_service.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/block_cells.h"
#include "shared/le_codec.h"

#include <QApplication>
#include <QComboBox>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <variant>

namespace relaywright {

std::string pastemessage::fileMissing(std::string_view path)
{
    return "The file '" + std::string(path) + "' could not be found.";
}

std::string pastemessage::cannotOpen(std::string_view path)
{
    return "An error occurred while trying to open the template or data file '" + std::string(path) + "'.";
}

namespace {

// The file type of the clipboard's own file; a refusal or an empty file of this type also turns
// off pasting, which other types do not.
constexpr int32_t kCopyDataType = 5;
constexpr int32_t kTextBoxObject = 10;
constexpr int32_t kSwitchGroupClassType = 2;
constexpr int32_t kBreakerGroupClassType = 16;
constexpr int32_t kAnchoredInPosition = 2; // option bit 1
constexpr int32_t kAnchoredInSize = 4;     // option bit 2

void inform(std::string_view text)
{
    ShowMessageBoxSimple(text, msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, nullptr);
}

void warn(std::string_view text)
{
    ShowMessageBoxSimple(text, msgbox::kOk, msgbox::kIconWarning, 0, kProgramTitle, nullptr);
}

rw::LADINDEX engineCell(int32_t rung, int32_t plane, int32_t column)
{
    rw::LADINDEX cell{};
    GETLADINDEX(rung, plane, column, cell);
    return cell;
}

// Sets into a line code the two status bits the stored line code reports.
int32_t withStoredLineStatus(int32_t code, int32_t storedCode)
{
    // The status packs two flags: 1 sets the first alone, 2 the second alone and 3 both. The code
    // was passed by value, so the changed copy has to be returned.
    const int32_t status = GETCONNECTINGLINESTATUS(storedCode, 0);
    SETCONNECTINGLINELONG(code, status & 1, (status >> 1) & 1, 0, 0, 1);
    return code;
}

int32_t shiftedLeft4(int32_t code) { return SHIFTBITSLEFT(code, 4); }

// ---------------------------------------------------------------------------------
// One paste
// ---------------------------------------------------------------------------------
class Paster {
public:
    // Holds a reference, so the file must outlive the paster, and the paste changes the file's
    // cells and objects as it goes.
    Paster(CopyDataFile& file, int32_t window) : file_(file), window_(window) {}

    // Places the cells at (rung, column); the result so far (2).
    int32_t pasteCells(int32_t rung, int32_t column)
    {
        // Needs file_.cells to be set. The file's own corner is saved here because placeReference
        // later measures how far the block moved.
        CopyDataCells& c = *file_.cells;
        oldRung_ = c.area.FirstRung;
        oldColumn_ = c.area.FirstColumn;
        area_ = c.area;
        area_.FirstRung = newRung_ = rung;
        area_.FirstColumn = newColumn_ = column;
        // These are positions in the diagram, not in the file; stored() leads from each one back
        // to its file cell.
        block_ = HighlightedBlockCells(area_);
        // This step and the next repair the stored cells, so they must run before placeCells
        // copies them.
        rebuildOldStubs();
        moveWireTexts();
        placeCells();
        setJoints();
        // The set makers write links into cells of the diagram, so the cells must be there
        // already; placeCells would otherwise overwrite the links with zeros.
        makeAssignments();
        makeCommonPoints();
        makeGroups<0>(kSwitchGroupClassType);
        makeGroups<1>(kBreakerGroupClassType);
        // Power points and transformers change line codes and wire styles of cells that placeCells
        // has written, so they too come after it.
        makePowerPointSets();
        makeTransformers();
        highlightAndTexts();
        setCrossovers();
        rw::HighlightedArea& shown = highlightedArea();
        // The size is read back after highlightAndTexts has flagged the cells, and the rectangles
        // of both windows are then worked out from it.
        GETHIGHLIGHTEDAREASIZE(0, shown);
        ComputeHighlightedAreaRect(0, shown, true, true);
        ComputeHighlightedAreaRect(1, shown, true, true);
        shown.Present = 1;
        UpdateRungUsage(0, 0);
        // From here on the object pass moves references by the block's shift instead of placing
        // them in the shown part of the window.
        cellsPasted_ = true;
        return kCopyCells;
    }

    // The drawing objects and multi-cell symbols; the final result.
    int32_t pasteObjects(int32_t result)
    {
        if (file_.objectCount != 0 && file_.objects) {
            // Checked before the first object is placed, so objects that are too large are left
            // out together while pasted cells stay.
            if (!objectsFitTheWorkArea()) {
                inform(pastemessage::kObjectsTooLarge);
                return result;
            }
            result = placeObjects(result);
        }
        // These symbols are placed relative to the block's corner, which exists only when cells
        // were pasted.
        if (cellsPasted_) placeMultiCellSymbols();
        return result;
    }

    bool limitReached() const { return limitReached_; }
    int32_t newRung() const { return newRung_; }
    int32_t newColumn() const { return newColumn_; }
    bool cellsPasted() const { return cellsPasted_; }

private:
    const rw::LADINDEX& stored(const CellPosition& at) const
    {
        // With the block at rung 7, diagram rung 9 is stored rung 9 - 7 + 1 = 3. The file's
        // accessor takes the column first and the rung last.
        return file_.cells->cell(at.column - newColumn_ + 1, at.plane, at.rung - newRung_ + 1);
    }
    rw::LADINDEX& stored(const CellPosition& at)
    {
        // The writable form lets passes repair a stored cell or clear a link in it.
        return file_.cells->cell(at.column - newColumn_ + 1, at.plane, at.rung - newRung_ + 1);
    }
    CellPosition target(int32_t blockRung, int32_t plane, int32_t blockColumn) const
    {
        // The reverse of stored(): block rung 3 of a block placed at rung 7 is diagram rung 7 + 3
        // - 1 = 9. The plane does not change.
        return {newRung_ + blockRung - 1, plane, newColumn_ + blockColumn - 1};
    }
    const rw::LADSYMBOL& storedSymbol(int32_t s) const { return file_.cells->symbols[static_cast<size_t>(s)]; }

    void rebuildOldStubs()
    {
        // The reader sets this flag on files whose line stubs have to be made anew from the
        // symbol's line codes; for other files the stored stubs are kept.
        if (!file_.cells->rebuildLineStubs) return;
        for (const CellPosition& at : block_) {
            rw::LADINDEX& cell = stored(at);
            rw::LINECODE codes{};
            GETSYMBOLLINECODESTRUCTURE(codes, cell.LineCode);
            SetSymbolLineStubs(cell, codes, at.plane);
        }
    }

    // A wire cell's label moves from the wire-ID texts to its description.
    void moveWireTexts()
    {
        for (const CellPosition& at : block_) {
            rw::LADINDEX& cell = stored(at);
            if (cell.SymbolCode != kWireCell) continue;
            // Both -1 and 0 mean that there is no description, so -1 is first made 0 and the next
            // test need look for one value.
            if (cell.DescriptionText == -1) cell.DescriptionText = 0;
            if (cell.DescriptionText == 0 && (cell.WireIdText1 > 0 || cell.WireIdText2 > 0)) {
                // The first wire-ID text wins when both are there: with 0 and 12 the description
                // becomes 12, with 5 and 12 it becomes 5. Both sources are cleared so that the
                // text pass writes the label once.
                cell.DescriptionText = cell.WireIdText1 > 0 ? cell.WireIdText1 : cell.WireIdText2;
                cell.WireIdText1 = 0;
                cell.WireIdText2 = 0;
            }
        }
    }

    // The diagram's number of file symbol s, appended with its draw data when
    // the diagram has no symbol of that library and name.
    int32_t diagramSymbol(int32_t s)
    {
        // A block may use one symbol in many cells; the map keeps the number found the first time,
        // so the lookup and the append run once for each file symbol.
        if (const auto known = symbols_.find(s); known != symbols_.end()) return known->second;
        const CopyDataCells& c = *file_.cells;
        rw::LADSYMBOL symbol = storedSymbol(s);
        // Library and symbol names are fixed fields of 50 and 25 characters; the padding at the
        // end is cut off before the engine compares them.
        const std::string library = rw::le::trimRight(std::string_view(symbol.LibraryName, 50));
        const std::string name = rw::le::trimRight(std::string_view(symbol.SymbolName, 25));
        int32_t number = ISSYMBOLLOADEDINLADSYMBOLARRAY(library.c_str(), name.c_str());
        if (number == 0) {
            number = GETUBLADSYMBOL() + 1;
            SIZELADSYMBOLARRAY(number, 1);
            // A negative answer counts as no frames, so that the pointer table is not made
            // smaller.
            const int32_t frames = std::max(GETCLASSMAXFRAMES(symbol.Class), 0);
            const int32_t pointerBase = GETUBLADDRAWPTRS();
            // Each frame has two draw ranges: with 40 pointers in use and 3 frames, the symbol
            // takes pointers 41 to 46.
            SIZELADDRAWPTRSARRAY(pointerBase + 2 * frames, 1);
            // The file's first range is saved before the record is pointed at the diagram's table,
            // since the copy below still reads from the file by it.
            const int32_t filePointer = symbol.FirstDrawRange;
            symbol.FirstDrawRange = pointerBase + 1;
            SETLADSYMBOLSTRUCTURE(number, symbol);
            for (int32_t k = 0; k < 2 * frames; ++k) {
                const rw::PTRRANGE range = c.drawPointers[static_cast<size_t>(filePointer + k)];
                // An empty range keeps its pointer but adds no primitives.
                const int32_t length = rw::isEmptyRange(range) ? 0 : range.Last - range.First + 1;
                // Read afresh for each range because the one before has made the table longer.
                // With 200 primitives and a length of 5, the range becomes 201 to 205.
                const int32_t primitiveBase = GETUBLADDRAW();
                SIZELADDRAWARRAY(primitiveBase + length, 1);
                SETLADDRAWPTRSSTRUCTURE(pointerBase + 1 + k, rw::rangeOf(primitiveBase + 1, length));
                for (int32_t j = 0; j < length; ++j)
                    SETLADDRAWSTRUCTURE(primitiveBase + 1 + j, c.primitives[static_cast<size_t>(range.First + j)]);
            }
        }
        symbols_[s] = number;
        return number;
    }

    // The stored cell as it goes into the diagram: no reference of the file
    // survives but its texts, which the text pass replaces.
    static rw::LADINDEX withoutLinks(rw::LADINDEX cell)
    {
        // These numbers refer to sets in the file and would mean other sets in the diagram; the
        // set makers write the new ones later.
        cell.AssignmentLink = 0;
        cell.DeviceGroup = 0;
        return cell;
    }

    // The diagram's record of one stored cell: symbols and wires take the
    // stored record (a symbol its number in the diagram), keeping the line
    // bytes the cell had with the stored lines' status; an empty stored cell
    // keeps the cell with that status; a part of a multi-cell symbol is
    // written as stored without its texts; other stored cells leave the
    // cell as it was. `placed` is set for a symbol or a wire.
    rw::LADINDEX pastedRecord(const CellPosition& at, const rw::LADINDEX& cell, bool& placed)
    {
        const int32_t s = cell.SymbolCode;
        if (s == kMultiCellPart) {
            rw::LADINDEX part = withoutLinks(cell);
            // A positive number refers to a text of the file and becomes 0, while 0 and -1 stay as
            // they are.
            for (int32_t* text : {&part.DescriptionText, &part.IdBoxText1, &part.IdBoxText2, &part.WireIdText1,
                                  &part.WireIdText2})
                *text = std::min(*text, 0);
            return part;
        }
        rw::LADINDEX after{};
        if (s == kWireCell) {
            // A wire is built from an empty record and its two wire styles, so its label is not
            // carried over here; highlightAndTexts writes it from the stored cell.
            after = ConnectingLineRecord(rw::LADINDEX{}, cell.WireStyle5, cell.WireStyle6, 1, 1, 1);
        } else if (s > 0) {
            after = withoutLinks(cell);
            after.SymbolCode = diagramSymbol(s);
        } else {
            after = engineCell(at.rung, at.plane, at.column);
            if (s != 0) return after;
        }
        if (s != 0) placed = true;
        // The line bytes are read from the diagram before placeCells overwrites this cell, and
        // they take over just the status of the stored lines.
        after.LTLine = withStoredLineStatus(GETLADINDEXLTLINE(at.rung, at.plane, at.column), cell.LTLine);
        after.RBLine = withStoredLineStatus(GETLADINDEXRBLINE(at.rung, at.plane, at.column), cell.RBLine);
        return after;
    }

    // Each cell of the block is written once, its joint bits cleared for the
    // pass that sets them (setJoints).
    void placeCells()
    {
        bool placed = false;
        for (const CellPosition& at : block_) {
            rw::LADINDEX record = pastedRecord(at, stored(at), placed);
            RESETSYMBOLLINESHORTBITSLONG(record);
            SETLADINDEX(at.rung, at.plane, at.column, record);
        }
        // Set once after the loop, and not for a block that held only empty cells or parts of
        // multi-cell symbols.
        if (placed) SetDiagramModified();
    }

    // Joint bits come from the lines of the cells one rung and one column
    // around, final once every cell is placed: each cell of the block sets its
    // own, and a cell at the block's edge also refreshes its neighbours, some
    // of which lie outside it (those inside set their own).
    void setJoints()
    {
        // A cell counts as inside the block when its neighbours are in it too, which spares the
        // refresh of neighbours that get their own turn.
        const rw::BlockCells<CellPosition> inBlock(block_);
        for (const CellPosition& at : block_) {
            SETSYMBOLLINESHORTBITS(at.rung, at.plane, at.column);
            if (!inBlock.surrounds(at)) SETADJOININGSYMBOLLINESHORTBITS(at.rung, at.plane, at.column);
        }
    }

    bool storedClassIs(const rw::LADINDEX& cell, int32_t symbolClass) const
    {
        // The symbol code is used as a table index, so callers first make sure that it is above 0.
        // This compares Class, whereas makeGroups compares ClassType.
        return storedSymbol(cell.SymbolCode).Class == symbolClass;
    }

    // One kind of set in the engine: its pointer table and its member table.
    struct EngineSets {
        // A pointer entry holds the first and last index of its members, so the members of one set
        // must lie next to each other in the member table.
        int32_t (*pointerUpper)();
        void (*sizePointers)(int32_t upper);
        int32_t (*memberUpper)();
        void (*sizeMembers)(int32_t upper);
        void (*setRange)(int32_t pointer, int32_t first, int32_t last);
    };

    // Appends set q of the file as a new engine set; `store` writes each
    // member (its engine index, the member, the member's diagram cell).
    // Answers the new pointer.
    template <class Member, class Store>
    int32_t appendSet(const EngineSets& engine, const CopyDataSets<Member>& sets, int32_t q, Store store)
    {
        // Both tables grow before they are written. With 4 pointers and 20 members in the engine,
        // a file set at 3 to 5 becomes pointer 5 with members 21 to 23.
        const int32_t pointer = engine.pointerUpper() + 1;
        engine.sizePointers(pointer);
        const rw::PTRRANGE set = sets.sets[static_cast<size_t>(q)];
        const int32_t count = set.Last - set.First + 1, base = engine.memberUpper();
        engine.sizeMembers(base + count);
        engine.setRange(pointer, base + 1, base + count);
        // The member is passed from the file's table with its new index; moving its position from
        // the block to the diagram is left to `store`.
        for (int32_t k = set.First; k <= set.Last; ++k) store(base + 1 + k - set.First, sets.members[static_cast<size_t>(k)]);
        return pointer;
    }

    void makeAssignments()
    {
        // The lambdas capture nothing, so they convert to the plain function pointers that
        // EngineSets holds.
        static constexpr EngineSets kAssignments{
            GETUBLADASSIGNMENTPTRS, [](int32_t n) { SIZELADASSIGNMENTPTRSARRAY(n, 1); }, GETUBLADASSIGNMENT,
            [](int32_t n) { SIZELADASSIGNMENTARRAY(n, 1); },
            [](int32_t p, int32_t first, int32_t last) {
                SETLADASSIGNMENTPTRSSTART(p, first);
                SETLADASSIGNMENTPTRSEND(p, last);
            }};
        for (const CellPosition& at : block_) {
            const rw::LADINDEX& cell = stored(at);
            const int32_t q = cell.AssignmentLink;
            // A link above 0 marks the cell that owns a set. Common points use the same field for
            // sets of their own and are left to makeCommonPoints.
            if (cell.SymbolCode <= 0 || q <= 0 || storedClassIs(cell, kCommonPointClass)) continue;
            std::vector<CellPosition> children;
            const int32_t pointer = appendSet(kAssignments, file_.cells->assignments, q,
                                              [&](int32_t index, rw::LADASSIGNMENT child) {
                                                  // The child's position is relative to the block.
                                                  // Rung and column are moved, while its plane can
                                                  // stay as stored.
                                                  const CellPosition childAt =
                                                      target(child.ChildRung, child.ChildPlane, child.ChildColumn);
                                                  child.ChildRung = childAt.rung;
                                                  child.ChildColumn = childAt.column;
                                                  SETLADASSIGNMENTSTRUCTURE(index, child);
                                                  children.push_back(childAt);
                                              });
            // The owner gets the pointer and its children the same number with a minus sign:
            // pointer 5 gives the children -5.
            SETLADINDEXASSIGNMENTPTR(at.rung, at.plane, at.column, pointer);
            for (const CellPosition& child : children)
                SETLADINDEXASSIGNMENTPTR(child.rung, child.plane, child.column, -pointer);
        }
    }

    void makeCommonPoints()
    {
        static constexpr EngineSets kCommonPoints{
            GETUBCOMMONPOINTPTR, [](int32_t n) { SIZECOMMONPOINTPTRARRAY(n, 1); }, GETUBCOMMONPOINTS,
            [](int32_t n) { SIZECOMMONPOINTARRAY(n, 1); },
            [](int32_t p, int32_t first, int32_t last) {
                SETCOMMONPOINTPTRSTART(p, first);
                SETCOMMONPOINTPTREND(p, last);
            }};
        for (const CellPosition& at : block_) {
            const rw::LADINDEX& cell = stored(at);
            const int32_t q = cell.AssignmentLink;
            if (cell.SymbolCode <= 0 || q <= 0 || !storedClassIs(cell, kCommonPointClass)) continue;
            // The diagram cells are collected while the set is written and linked afterwards, when
            // the new pointer is known.
            std::vector<CellPosition> members;
            const int32_t pointer =
                appendSet(kCommonPoints, file_.cells->commonPoints, q, [&](int32_t index, rw::COMMONPOINT member) {
                    const CellPosition memberAt = target(member.Rung, member.Plane, member.Column);
                    member.Rung = memberAt.rung;
                    member.Column = memberAt.column;
                    SETCOMMONPOINTSTRUCTURE(index, member);
                    members.push_back(memberAt);
                });
            SETLADINDEXASSIGNMENTPTR(at.rung, at.plane, at.column, pointer);
            for (const CellPosition& member : members) {
                // The members share one positive pointer, unlike the children of an assignment.
                // The first cell met in block order therefore makes the set.
                SETLADINDEXASSIGNMENTPTR(member.rung, member.plane, member.column, pointer);
                stored(member).AssignmentLink = 0; // the set is made once
            }
        }
    }

    // Switch groups (type 0) or circuit-breaker groups (type 1).
    template <int32_t Type> void makeGroups(int32_t classType)
    {
        static constexpr EngineSets kGroups{
            [] { return GETUBGROUPPTRS(Type); }, [](int32_t n) { SIZELADGROUPPTRSARRAY(Type, n, 1); },
            [] { return GETUBGROUP(Type); }, [](int32_t n) { SIZELADGROUPARRAY(Type, n, 1); },
            [](int32_t p, int32_t first, int32_t last) {
                SETLADGROUPPTRSTART(Type, p, first);
                SETLADGROUPPTREND(Type, p, last);
            }};
        for (const CellPosition& at : block_) {
            const rw::LADINDEX& cell = stored(at);
            const int32_t q = cell.DeviceGroup;
            // Both group types use the same field, so the symbol's ClassType decides which of the
            // two passes takes the cell.
            if (cell.SymbolCode <= 0 || q <= 0 || storedSymbol(cell.SymbolCode).ClassType != classType) continue;
            std::vector<CellPosition> members;
            appendSet(kGroups, file_.cells->groups[Type], q, [&](int32_t index, rw::GROUPMEMBER member) {
                const CellPosition memberAt = target(member.MemberRung, member.MemberPlane, member.MemberColumn);
                member.MemberRung = memberAt.rung;
                member.MemberColumn = memberAt.column;
                SETLADGROUPSTRUCTURE(Type, index, member);
                members.push_back(memberAt);
            });
            // Cells hold a group number and not the pointer that appendSet answers, which is why
            // that answer is not used here.
            const int32_t number = GETGROUPNEXTGROUPNUMBER(Type);
            SETLADINDEXASSIGNMENT2PTR(at.rung, at.plane, at.column, number);
            for (const CellPosition& member : members) {
                SETLADINDEXASSIGNMENT2PTR(member.rung, member.plane, member.column, number);
                // Clears the stored number so that the other members do not make the same group
                // again.
                stored(member).DeviceGroup = 0;
            }
        }
    }

    void makePowerPointSets()
    {
        const CopyDataCells& c = *file_.cells;
        const int32_t wireStyle = GetCurrentWireStyle();
        // Records come in fours from index 1, with one set in each four: a table of 9 entries
        // gives sets that start at 1 and 5. A last set of fewer than four records is not read.
        for (size_t first = 1; first + 3 < c.powerPoints.size(); first += 4) {
            // The count is held to 0 to 4, the room in the arrays below and the size of a set.
            const int32_t n = std::clamp(c.powerPoints[first].PointCount, 0, 4);
            std::array<int32_t, 12> positions{};
            std::array<CellPosition, 4> targets{};
            for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
                const rw::POWERPOINT& p = c.powerPoints[first + i];
                // These positions are offsets from the block's corner, counted from 0, so no 1 is
                // taken off as in target(): offset 0 in a block at rung 7 is rung 7.
                targets[i] = {newRung_ + p.Rung, p.Plane, newColumn_ + p.Column};
                // The engine takes the points as one flat list of rung, plane and column; the
                // third point fills entries 6 to 8.
                positions[3 * i] = targets[i].rung;
                positions[3 * i + 1] = targets[i].plane;
                positions[3 * i + 2] = targets[i].column;
            }
            int32_t outRung = 0, outColumn = 0;
            if (SETPOWERPOINTS(c.powerPoints[first].PowerType, wireStyle, -1, 0, positions.data(), 0, 0, outRung,
                               outColumn) != 0) {
                // A refusal ends this pass, but sets already placed stay and the rest of the paste
                // goes on.
                inform(pastemessage::kPowerPointSets);
                return;
            }
            // The new set is the last four entries of the engine's table: an upper index of 12
            // gives points 9 to 12.
            const int32_t firstPoint = GETUBPOWERPOINT() - 3;
            for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
                SETPOWERPOINTFLOWCOLOR(firstPoint + static_cast<int32_t>(i), c.powerPoints[first + i].FlowColour);
                const CellPosition& at = targets[i];
                // A point without a valid cell still gets its flow colour, but there is no cell to
                // change.
                if (at.rung <= 0 || at.column <= 0) continue;
                rw::LADINDEX cell = engineCell(at.rung, at.plane, at.column);
                cell.LTLine = shiftedLeft4(cell.LTLine);
                cell.RBLine = shiftedLeft4(cell.RBLine);
                cell.WireStyle5 = static_cast<uint8_t>(c.powerPointWireStyles[first + i][0]);
                cell.WireStyle6 = static_cast<uint8_t>(c.powerPointWireStyles[first + i][1]);
                SETLADINDEX(at.rung, at.plane, at.column, cell);
                // Read again after the write, so the stored line status is laid over what the
                // engine now holds for the cell.
                cell = engineCell(at.rung, at.plane, at.column);
                cell.LTLine = withStoredLineStatus(cell.LTLine, c.powerPointLines[first + i][0]);
                cell.RBLine = withStoredLineStatus(cell.RBLine, c.powerPointLines[first + i][1]);
                SETLADINDEX(at.rung, at.plane, at.column, cell);
            }
        }
    }

    void makeTransformers()
    {
        const CopyDataCells& c = *file_.cells;
        const int32_t wireStyle = GetCurrentWireStyle();
        for (size_t t = 1; t < c.transformers.size(); ++t) {
            const rw::XFMR& x = c.transformers[t];
            // Again offsets counted from 0. The field Plane serves as the orientation.
            const int32_t rung = newRung_ + x.Rung, column = newColumn_ + x.Column, orientation = x.Plane;
            std::array<CellPosition, 3> cells{};
            for (int32_t k = 0; k < 3; ++k)
                cells[static_cast<size_t>(k)] = orientation == 1 ? CellPosition{rung, 0, column + k}
                                                                 : CellPosition{rung + k, 1, column};
            // Orientation 1 takes three cells side by side in plane 0, for example columns 2, 3
            // and 4 of one rung; otherwise three rungs of one column in plane 1. Their line codes
            // are shifted before the transformer is placed, whereas power points are shifted
            // after.
            for (const CellPosition& at : cells) {
                rw::LADINDEX cell = engineCell(at.rung, at.plane, at.column);
                cell.LTLine = shiftedLeft4(cell.LTLine);
                cell.RBLine = shiftedLeft4(cell.RBLine);
                SETLADINDEX(at.rung, at.plane, at.column, cell);
            }
            int32_t outRung = 0, outColumn = 0;
            if (SETXFMR(x.Kind, x.WindingType, wireStyle, rung, orientation, column, 0, 1, outRung, outColumn) != 0) {
                inform(pastemessage::kTransformers);
                return;
            }
            // The transformer just placed is the last in the table.
            const int32_t n = GETUBXFMR();
            rw::XFMR placed{};
            // The engine's own record is read first, so that its power point number stays valid
            // while the labels come from the file. A last argument of 0 reads and 1 writes.
            ACCESSXFMRSTRUCTURE(n, placed, 0);
            std::copy_n(x.Label1, sizeof x.Label1 * 7, placed.Label1);
            for (int32_t k = 0; k < 3; ++k)
                SETPOWERPOINTFLOWCOLOR(placed.FirstPowerPoint + k, c.transformerFlowColours[t][static_cast<size_t>(k)]);
            ACCESSXFMRSTRUCTURE(n, placed, 1);
            // The wire styles are set after placement, on cells read anew. Each cell has a pair of
            // them: the third cell uses entries 4 and 5.
            for (size_t k = 0; k < 3; ++k) {
                rw::LADINDEX cell = engineCell(cells[k].rung, cells[k].plane, cells[k].column);
                cell.WireStyle5 = static_cast<uint8_t>(c.transformerWireStyles[t][2 * k]);
                cell.WireStyle6 = static_cast<uint8_t>(c.transformerWireStyles[t][2 * k + 1]);
                SETLADINDEX(cells[k].rung, cells[k].plane, cells[k].column, cell);
            }
        }
    }

    void highlightAndTexts()
    {
        const std::vector<std::string>& texts = file_.cells->texts;
        for (const CellPosition& at : block_) {
            // Set before the test below, so that empty cells and parts of multi-cell symbols are
            // highlighted too.
            SETLADINDEXHIGHLIGHT(at.rung, at.plane, at.column, 1);
            const rw::LADINDEX& cell = stored(at);
            if (cell.SymbolCode == kMultiCellPart) continue;
            // Taken from the stored cell, where moveWireTexts has already turned wire labels into
            // descriptions.
            const std::pair<int32_t, int32_t> kinds[] = {{cell.DescriptionText, kDescriptionTextKind},
                                                         {cell.IdBoxText1, 3},
                                                         {cell.IdBoxText2, 4},
                                                         {cell.WireIdText1, 5},
                                                         {cell.WireIdText2, 6}};
            for (const auto& [pointer, kind] : kinds) {
                // Neither 0 nor -1 refers to a text.
                if (pointer <= 0) continue;
                // The record written by placeCells may still hold the file's text number, which
                // would mean another text in the diagram. It is set to 0 before the real text is
                // committed; kinds 3 to 6 are pointers 1 to 4.
                if (kind == kDescriptionTextKind) SETLADINDEXDESCRIPTIONPTR(at.rung, at.plane, at.column, 0);
                else SETLADINDEXIDBOXPTR(kind - 2, at.rung, at.plane, at.column, 0);
                CommitCellText(at.rung, at.plane, at.column, kind, texts[static_cast<size_t>(pointer)]);
            }
        }
    }

    void setCrossovers()
    {
        CopyDataCells& c = *file_.cells;
        // A stored value above what this engine offers is lowered to its highest one.
        const int32_t most = GETXOVERMAXSELECTIONS();
        // Crossovers are numbered from 1 within the block, column before rung, and 0 means none is
        // stored. Rung 2 and column 3 of a block at 7, 4 is set at 8, 6.
        for (int32_t r = c.area.FirstPlane == 1 ? 2 : 1; r <= c.area.RungsSpanned - 1; ++r)
            for (int32_t k = 1; k <= c.area.Plane1Cells - 1; ++k)
                if (const int32_t value = c.crossover(k, r); value != 0)
                    SETLADXOVER(newRung_ + r - 1, newColumn_ + k - 1, std::min(value, most));
    }

    // --- drawing objects ------------------------------------------------------------
    bool objectsFitTheWorkArea()
    {
        CopyDataObjects& o = *file_.objects;
        // Entry 0 is not an object, so the count is one less than the size.
        const int32_t count = static_cast<int32_t>(o.objects.size()) - 1;
        // The order matters: old corners are moved to their place first, because the references
        // are then worked out from the corners.
        if (!o.hasReferences) shiftOldCorners(o);
        rederiveReferences(o);
        gdi::RECT bounds{};
        GETDRAWINGOBJECTSBOUNDINGRECT(GETSYMBOLDRAWEDITARRAYPTR(o.objects[0]), count, bounds);
        // The margin is taken off on both sides: a work area 1000 wide with an overlap of 20
        // leaves 960 for the objects.
        const int32_t overlap = 2 * GETDISPLAYOVERLAPSIZE(2);
        return bounds.right - bounds.left + 1 <= GETDISPLAYTOTALSIZEX(2) - overlap &&
               bounds.bottom - bounds.top + 1 <= GETDISPLAYTOTALSIZEY(2) - overlap;
    }

    // Files up to 1.3 hold no grid references: their corners move by the block's place.
    void shiftOldCorners(CopyDataObjects& o) const
    {
        // Uses the corner stored in the file and not the new one. Without cells the corner counts
        // as 1, 1 and nothing moves; with first column 3 and cells 40 wide, dx is 80.
        const int32_t firstColumn = file_.cells ? file_.cells->area.FirstColumn : 1;
        const int32_t firstRung = file_.cells ? file_.cells->area.FirstRung : 1;
        const int32_t dx = (firstColumn - 1) * GETDISPLAYCELLSIZEX(2), dy = (firstRung - 1) * GETDISPLAYCELLSIZEY(2);
        for (size_t i = 1; i < o.objects.size(); ++i) {
            o.objects[i].X1 += dx;
            o.objects[i].X2 += dx;
            o.objects[i].Y1 += dy;
            o.objects[i].Y2 += dy;
        }
    }

    static void rederiveReferences(CopyDataObjects& o)
    {
        for (size_t i = 1; i < o.objects.size(); ++i) {
            const rw::DRAWINGOBJECT& object = o.objects[i];
            // An object anchored in position keeps the references it was stored with; for the
            // others they are worked out from the corners.
            if ((object.Flags & kAnchoredInPosition) != 0) continue;
            rw::DrawingObjectGridReference& r = o.references[i];
            GETSYMBOLGRIDREFERENCEFROMPOINT(0, 2, object.X1, object.Y1, 0, 0, r.Rung[0], r.Plane[0], r.Column[0],
                                            r.XOffset[0], r.YOffset[0]);
            // With the size anchored, the second corner gets a cell of its own. Otherwise it is
            // first given the cell of the first corner, and the call passes 1 in place of 0, so
            // both corners refer to one cell.
            if ((object.Flags & kAnchoredInSize) != 0) {
                GETSYMBOLGRIDREFERENCEFROMPOINT(0, 2, object.X2, object.Y2, 0, 0, r.Rung[1], r.Plane[1], r.Column[1],
                                                r.XOffset[1], r.YOffset[1]);
            } else {
                r.Rung[1] = r.Rung[0];
                r.Plane[1] = r.Plane[0];
                r.Column[1] = r.Column[0];
                GETSYMBOLGRIDREFERENCEFROMPOINT(1, 2, object.X2, object.Y2, 0, 0, r.Rung[1], r.Plane[1], r.Column[1],
                                                r.XOffset[1], r.YOffset[1]);
            }
        }
    }

    // How references of objects pasted without cells move to the shown part.
    struct ObjectShift {
        int32_t rung = 0, column = 0;
    };
    ObjectShift shiftWithoutCells(const CopyDataObjects& o) const
    {
        int32_t firstColumn = 0, firstRung = 0, lastColumn = 0, lastRung = 0;
        GETDRAWINGOBJECTARRAYGRIDREFERENCEBOUNDERIES(&o.references[1], static_cast<int32_t>(o.references.size()) - 1,
                                                     firstColumn, firstRung, lastColumn, lastRung);
        rw::DIAGRAMSIZE size{};
        GETDLLDIAGRAMSIZESTRUCTURE(size);
        const int32_t f = GETDLLDISPLAYSTARTSTOPCOLSTART(window_), g = GETDLLDISPLAYSTARTSTOPRUNGSTART(window_);
        // Pulls the objects back when they would pass the diagram's edge. With the window's first
        // column 5, last object column 3 and 20 columns, the shift is 5 + 1 = 6. With 9 columns, 9
        // < 10 pulls back by 1, and the last column lands on 3 + 5 = 8.
        const int32_t columnShift = size.Columns < lastColumn + f + 2 ? lastColumn + f - size.Columns + 2 : 0;
        const int32_t rungShift = size.Rungs < lastRung + g + 2 ? lastRung + g - size.Rungs + 2 : 0;
        return {g - rungShift + 1, f - columnShift + 1};
    }

    void placeReference(rw::DrawingObjectGridReference r, const ObjectShift& shift, int32_t slot) const
    {
        // The reference is a copy, so the file's own stays unmoved. With cells, the objects move
        // as far as the block did: from rung 4 to 9, a reference to rung 5 becomes 10. Entries of
        // 0 or less name no cell and are not moved.
        if (cellsPasted_) {
            for (size_t k = 0; k < 4; ++k) {
                if (r.Rung[k] > 0) r.Rung[k] -= oldRung_ - newRung_;
                if (r.Column[k] > 0) r.Column[k] -= oldColumn_ - newColumn_;
            }
        } else {
            for (size_t k = 0; k < 2; ++k) {
                r.Rung[k] += shift.rung;
                r.Column[k] += shift.column;
            }
        }
        SETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(slot, r);
    }

    // A text box's font (by name, or kept when the diagram has it; a box
    // without one keeps none) and text, added to the diagram's tables (text pool `set`).
    void adoptTextBox(rw::DRAWINGOBJECT& object, const std::vector<std::string>& texts, int32_t set) const
    {
        // For a text box, Param1 is used as its font number and Param4 as its text number; both
        // refer to tables of the file until they are replaced here.
        if (object.ObjectType != kTextBoxObject) return;
        // A font stored by name is found or added in the diagram's table. Without names the number
        // is kept if the table reaches that far, else font 1 is taken.
        if (file_.fontsByName && file_.hasFonts) {
            if (object.Param1 > 0) { // a box without a font draws in the default one, here as there
                const std::string name = rw::le::trim(file_.fonts[static_cast<size_t>(object.Param1)]);
                object.Param1 = ADDFONTNAMETOFONTTABLE(name.c_str());
            }
        } else if (object.Param1 > GETUBFONTTABLE()) {
            object.Param1 = 1;
        }
        if (object.Param4 > 0) {
            const std::string& text = texts[static_cast<size_t>(object.Param4)];
            // An empty text gets number 0 and takes no entry in the text pool.
            object.Param4 = text.empty() ? 0 : EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(set, text.c_str(), 0);
        }
    }

    int32_t placeObjects(int32_t result)
    {
        CopyDataObjects& o = *file_.objects;
        const ObjectShift shift = cellsPasted_ ? ObjectShift{} : shiftWithoutCells(o);
        int32_t placed = 0;
        for (size_t i = 1; i < o.objects.size(); ++i) {
            rw::DRAWINGOBJECT object = o.objects[i];
            if (object.ObjectType <= 0) continue;
            // Operation 2 asks for a free slot, and 0 means that there is none. The loop goes on
            // and the limit is only noted, so that pasteFile can report it once.
            const int32_t slot = ACCESSDRAWINGOBJECTARRAY(2, 0, 0);
            if (slot == 0) {
                limitReached_ = true;
                continue;
            }
            ++placed;
            placeReference(o.references[i], shift, slot);
            object.Spare4 &= ~1;
            adoptTextBox(object, o.texts, 0);
            // A minus sign sets the file's group numbers apart from those the diagram already
            // uses, until giveFreshGroupNumbers replaces them.
            if (object.GroupNumber > 0) object.GroupNumber = -object.GroupNumber;
            // The anchors are dropped from the pasted object after its reference has been stored.
            object.Flags &= ~(kAnchoredInPosition | kAnchoredInSize);
            ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, slot, object);
        }
        // The objects' positions are worked out from the references placed above, so this has to
        // follow the loop.
        SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(window_);
        giveFreshGroupNumbers();
        // With nothing placed the result is still that of the cell pass, or 0 when there were no
        // cells.
        if (placed == 0) return result;
        // Entry 0 is no object, so a size above 2 means that the file holds at least two.
        if (o.objects.size() > 2) CREATEDOGROUPCONTAINER(window_);
        if (!cellsPasted_) {
            UpdateDrawingPropertiesPanel(1);
            return kCopyObjects;
        }
        const int32_t first = FINDOBJECTWITHSTATUS(GETDRAWINGOBJECTARRAYPTR(0), GETUBDRAWINGOBJECTS(0), 0, 5, 0);
        if (first > 0) {
            rw::DRAWINGOBJECT record{};
            ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, first, record);
            // Widens the highlighted rectangle so that it also takes in what was found among the
            // pasted objects.
            ExtendHighlightRectToBounds(window_, highlightedArea(), record);
        }
        return kCopyCellsAndObjects;
    }

    // Pasted groups (negative numbers) get numbers no object uses yet.
    static void giveFreshGroupNumbers()
    {
        for (int32_t i = 1; i <= GETUBDRAWINGOBJECTS(0); ++i) {
            rw::DRAWINGOBJECT object{};
            ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, i, object);
            // The change goes by group number and not by object: the first member met renumbers
            // its group, and a new number is asked for when the next negative one turns up.
            if (object.GroupNumber < 0) CHANGEDRAWINGOBJECTGROUPNUMBER(object.GroupNumber, GETUNUSEDGROUPNUMBER());
        }
    }

    void placeMultiCellSymbols()
    {
        const CopyDataMultiCell& m = file_.multiCell;
        if (m.symbols.empty()) return;
        // Read before any picture is added, so the ranges can be moved on: with 10 pictures in
        // place, a range of 1 to 4 becomes 11 to 14.
        const int32_t pictureBase = GETUBDRAWINGOBJECTS(1);
        for (rw::MULTICELLSYMBOL symbol : m.symbols) {
            // Start positions count from 1 within the block, so start rung 3 in a block at rung 7
            // becomes 9.
            symbol.StartRung = newRung_ + symbol.StartRung - 1;
            symbol.StartColumn = newColumn_ + symbol.StartColumn - 1;
            for (rw::McsObjectRange& range : symbol.PictureRanges)
                if (range.First > 0) {
                    range.First += pictureBase;
                    range.Last += pictureBase;
                }
            const int32_t n = GETUBMULTICELLSYMBOLS() + 1;
            SIZEMULTICELLSYMBOLARRAY(n, 1);
            SETMULTICELLSYMBOLSTRUCTURE(n, symbol);
        }
        for (size_t i = 1; i < m.pictures.size(); ++i) {
            rw::DRAWINGOBJECT picture = m.pictures[i];
            if (picture.ObjectType <= 0) continue;
            const int32_t slot = ACCESSDRAWINGOBJECTARRAY(2, 1, 0);
            if (slot == 0) {
                limitReached_ = true;
                continue;
            }
            // Pictures of multi-cell symbols live in object set 1 with a text pool of their own,
            // apart from the drawing objects in set 0.
            adoptTextBox(picture, m.texts, 1);
            ACCESSDRAWINGOBJECTSTRUCTURE(1, 1, slot, picture);
            // The information table is indexed by the picture's slot, so it must reach that slot
            // before the entry is written.
            SIZEMULTICELLSYMBOLOBJECTINFOARRAY(slot, 1);
            SETMULTICELLSYMBOLOBJECTINFOSTRUCTURE(slot, m.pictureInfos[i]);
        }
        RefreshMultiCellSymbolPictures();
    }

    // Working data as well as input: passes repair its cells, clear links in them and move object
    // corners.
    CopyDataFile& file_;
    int32_t window_;
    rw::HighlightedArea area_{};
    // The diagram cells the block covers, in the order the passes visit them.
    std::vector<CellPosition> block_;
    // From a symbol's number in the file to its number in the diagram.
    std::map<int32_t, int32_t> symbols_;
    int32_t oldRung_ = 0, oldColumn_ = 0, newRung_ = 0, newColumn_ = 0;
    bool cellsPasted_ = false;
    // Set when a drawing object or a picture found no free slot.
    bool limitReached_ = false;
};

// A read refused: the message, and -1.
int32_t refuse(std::string_view text, bool warning)
{
    warning ? warn(text) : inform(text);
    return -1;
}

int32_t refuseRead(CopyDataStatus status)
{
    if (status == CopyDataStatus::NewerVersion) return refuse(pastemessage::kNewerVersion, false);
    return refuse(pastemessage::kNotValid, true);
}

// The file read and checked whole, or the refusal's result.
std::variant<CopyDataFile, int32_t> readPasteFile(const std::string& path, int32_t fileType)
{
    // With an error code the test does not throw; a path that cannot be examined is reported as
    // not found.
    std::error_code error;
    if (!std::filesystem::is_regular_file(toFileSystemPath(path), error))
        return refuse(pastemessage::fileMissing(path), true);
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
    if (!bytes) return refuse(pastemessage::cannotOpen(path), true);
    // The prologue alone tells what the file holds, so an empty file or a locked layer is dealt
    // with before the whole file is read.
    const CopyDataRead prologue = readCopyDataPrologue(*bytes, fileType);
    if (prologue.status != CopyDataStatus::Ok) return refuseRead(prologue.status);
    if (prologue.file.cellsFlag == 0 && prologue.file.objectCount == 0) {
        inform(pastemessage::kNothing);
        if (fileType == kCopyDataType) clipboardState().PasteContentKind = 0;
        // This is 0 and not -1: the user has been told and the caller need not treat the file as
        // bad.
        return 0;
    }
    if (CheckPasteLayers(prologue.file.cellsFlag, prologue.file.objectCount) < 0) return 0;
    CopyDataReadContext context;
    context.expectedType = fileType;
    CopyDataRead read = readCopyDataFile(*bytes, context);
    if (read.status != CopyDataStatus::Ok) return refuseRead(read.status);
    return std::move(read.file);
}

int32_t pasteFile(CopyDataFile& file, int32_t window, int32_t rung, int32_t column, int32_t keepSelection)
{
    Paster paster(file, window);
    int32_t result = 0;
    if (file.cells) {
        // The wished cell, else one in from the window's first shown cell.
        const auto inFromShown = [](int32_t first) { return first > 1 ? first + 1 : first; };
        const bool wished = rung >= 1 && column >= 1;
        const int32_t startRung = wished ? rung : inFromShown(GETDLLDISPLAYSTARTSTOPRUNGSTART(window));
        const int32_t startColumn = wished ? column : inFromShown(GETDLLDISPLAYSTARTSTOPCOLSTART(window));
        int32_t placeRung = 0, placeColumn = 0;
        const int32_t found = FindPasteArea(window, file.cells->area, startRung, startColumn, placeRung, placeColumn);
        // A negative answer means that the last place tried had free cells but no room for the
        // objects, 0 that its cells were not free or that there was no place to try. Nothing has
        // been written yet.
        if (found <= 0) {
            inform(found < 0 ? pastemessage::kNoObjectArea : pastemessage::kNoCellArea);
            return 0;
        }
        result = paster.pasteCells(placeRung, placeColumn);
    }
    // Runs for files without cells too; the result passes through unchanged when no object is
    // placed.
    result = paster.pasteObjects(result);
    // 0 drops the highlight that the paste has just made; otherwise the window is moved to the
    // block.
    if (keepSelection == 0) ClearAllSelections();
    else if (paster.cellsPasted()) ScrollCellIntoView(window, paster.newRung(), 1, paster.newColumn());
    if (paster.limitReached()) inform(pastemessage::kObjectLimit);
    RunFindSearch();
    return result;
}

// Whether the candidate's cells are all empty.
bool candidateEmpty(const rw::HighlightedArea& area, int32_t rung, int32_t column)
{
    rw::HighlightedArea placed = area;
    placed.FirstRung = rung;
    placed.FirstColumn = column;
    return WalkHighlightedBlock(placed, BlockWalkShift::None, [](const CellPosition& at) {
        return GETLADINDEXSYMBOLPTR(at.rung, at.plane, at.column) == 0;
    });
}

// 1 when the block's drawing objects fit at the candidate, else -1 to -4.
int32_t objectsFitAt(int32_t window, const rw::HighlightedArea& area, int32_t rung, int32_t column)
{
    // A copy with a name of its own, because the two spans refer to rectangles inside it. Equal
    // rectangles mean that nothing reaches beyond the cells.
    rw::HighlightedArea copy = area;
    const std::span<int32_t, 4> block = blockRect(copy, window), working = workingRect(copy, window);
    if (std::equal(block.begin(), block.end(), working.begin())) return 1;
    const int32_t w = GETDISPLAYCELLSIZEX(2), h = GETDISPLAYCELLSIZEY(2);
    const int32_t tx = GETDISPLAYTOTALSIZEX(2), ty = GETDISPLAYTOTALSIZEY(2), v = GETDISPLAYOVERLAPSIZE(2);
    const int32_t left = working[0], top = working[1], right = working[2], bottom = working[3];
    // The four tests keep the objects inside the work area less its overlap. With cells 40 high, a
    // top of -30 and an overlap of 20, rung 1 gives 10 and fails with -3, while rung 2 gives 50
    // and passes.
    if (bottom - top + rung * h > ty - 2 * v) return -4;
    if (rung * h + top < v) return -3;
    if (right - left + (column - 1) * w > tx - v) return -2;
    if ((column - 1) * w + left < v) return -1;
    return 1;
}

} // namespace

int32_t FindPasteArea(int32_t window, const rw::HighlightedArea& area, int32_t startRung, int32_t startColumn,
                      int32_t& outRung, int32_t& outColumn)
{
    // Answers 1 with the place set, else 0 or a negative reason, and then the two outputs are not
    // touched.
    startRung = std::max(startRung, 1);
    startColumn = std::max(startColumn, 1);
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    // The last start at which the block still fits: 3 rungs in a diagram of 20 can start at 18 at
    // the latest. A block larger than the diagram gives a value below 1 and no candidate at all.
    const int32_t lastRung = size.Rungs - area.RungsSpanned + 1, lastColumn = size.Columns - area.ColumnsSpanned + 1;
    // Keeps the outcome of the last candidate, which is the reason given when the search fails.
    int32_t result = 0;
    // The cells are tested first, and the objects are measured just for a place whose cells are
    // free.
    const auto tryCandidate = [&](int32_t rung, int32_t column) {
        if (!candidateEmpty(area, rung, column)) {
            result = 0;
            return false;
        }
        result = objectsFitAt(window, area, rung, column);
        if (result != 1) return false;
        outRung = rung;
        outColumn = column;
        return true;
    };
    const auto searchRungs = [&](int32_t fromRung, int32_t toRung) {
        for (int32_t rung = fromRung; rung <= toRung; ++rung) {
            // The first rung starts at the wished column and comes back for the columns before it.
            // From 3, 4 with last column 6 the order is 4, 5, 6, 1, 2, 3 and then rung 4 from
            // column 1.
            const int32_t firstColumn = rung == fromRung ? startColumn : 1;
            for (int32_t column = firstColumn; column <= lastColumn; ++column)
                if (tryCandidate(rung, column)) return true;
            if (rung == fromRung && firstColumn > 1)
                for (int32_t column = 1; column < firstColumn && column <= lastColumn; ++column)
                    if (tryCandidate(rung, column)) return true;
        }
        return false;
    };
    if (searchRungs(startRung, lastRung)) return 1;
    // The rungs above the start come last, so a place at or below the wished rung is preferred.
    if (startRung > 1 && searchRungs(1, std::min(startRung - 1, lastRung))) return 1;
    return result;
}

int32_t CheckPasteLayers(int32_t cellsFlag, int32_t objectCount)
{
    // Both locks are tested before a layer is switched on, so a refused paste leaves the layers as
    // they were. Just the layers the file has content for count.
    if (cellsFlag != 0 && GETGLBDISPLAYGRIDLAYERLOCK() == 1) {
        inform(pastemessage::kGridLocked);
        return -1;
    }
    if (objectCount != 0 && GETGLBDISPLAYDRAWINGLAYERLOCK() == 1) {
        inform(pastemessage::kDrawingLocked);
        return -2;
    }
    // Noted so that one message covers both layers. The answer is 1 when a layer was switched on
    // and 0 when none had to be; callers may go on after either.
    bool shown = false;
    const auto show = [&](int32_t item) {
        PressLayerToolbarButton(item);
        shown = true;
    };
    if (cellsFlag != 0 && GETGLBDISPLAYGRIDLAYER() == 0) show(kGridVisibleItem);
    if (objectCount != 0 && GETGLBDISPLAYDRAWINGLAYER() == 0) show(kDrawingVisibleItem);
    if (!shown) return 0;
    inform(pastemessage::kLayersShown);
    return 1;
}

int32_t PasteFromDataFile(const std::string& path, int32_t fileType, int32_t rung, int32_t column,
                          int32_t keepSelection, bool force)
{
    // `force` skips both tests, so that a file can be pasted when the clipboard is empty or
    // another display is shown.
    if (!force && (clipboardState().PasteContentKind == 0 || MainDisplayType() != 0)) return 0;
    const int32_t lastWindow = GETLASTWINDOWUSEDINDEX();
    // With no window used yet, window 0 is taken.
    const int32_t window = lastWindow == -1 ? 0 : lastWindow;
    // The old highlighted area ends here, even if the file is then refused; pasteCells sets the
    // mark again.
    highlightedArea().Present = 0;
    std::variant<CopyDataFile, int32_t> read = readPasteFile(path, fileType);
    if (const int32_t* refused = std::get_if<int32_t>(&read)) {
        // Just -1 marks a clipboard file that could not be used. Paste is then turned off so that
        // the same file is not offered again; 0 leaves it available.
        if (*refused == -1 && fileType == kCopyDataType) {
            clipboardState().PasteContentKind = 0;
            UpdateInterfaceState(-1, 0);
        }
        return *refused;
    }
    try {
        return pasteFile(std::get<CopyDataFile>(read), window, rung, column, keepSelection);
    } catch (const std::exception&) {
        // An exception during the paste becomes a message and -1, so callers see it in the same
        // way as a refused file.
        return refuse(pastemessage::kUnknown, true);
    }
}

void PasteCopyData()
{
    // While a text box is open in place, it has the focus and the diagram is left alone.
    if (FocusedInPlaceBox() != -1) return;
    // Qt stacks override cursors, so this needs the one restore at the end; a return added in
    // between would have to restore it as well.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Recorded before the selections are cleared and the cells written, so that undo leads back to
    // the state before the paste.
    RecordUndo(kUndoPasteKind);
    ClearAllSelections();
    RedrawDiagramWindows();
    // Rung and column 0 mean that no place is wished for, and the 1 keeps the pasted block
    // selected. A result above 0 means that cells or objects went in.
    if (PasteFromDataFile(copyDataFilePath(), kCopyDataType, 0, 0, 1, false) > 0) SetDiagramModified();
    SetCutCopyButtonsEnabled(true);
    RefillWireStyleCombo();
    RedrawDiagramWindows();
    QApplication::restoreOverrideCursor();
}

} // namespace relaywright
