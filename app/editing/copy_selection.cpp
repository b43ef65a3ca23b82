/*
 * Turns the highlighted block of ladder cells and the selected drawing objects into one
 * CopyDataFile and writes it to disk as the clipboard. CopySelection sets the clipboard's state
 * around CopyToDataFile, which has GatherCopyData fill the file from the engine, encodes it once
 * and writes it. Inside the block, CopyGatherer runs its passes in a fixed order: the cells are
 * stored first, then later passes replace diagram numbers in the stored cells with indexes into
 * the file's own lists. Look-ups go through BlockReferences, which keeps the cells as the engine
 * held them, so rewriting a stored cell never disturbs a later search. Drawing objects, fonts and
 * multi-cell symbols are gathered after the cells, because the objects' bounds are put into the
 * cells' area when there is one.
 */
#include "app/editing/copy_selection.h"

#include "app/controls/command_bar_services.h"
#include "app/dialogs/message_box.h"
#include "app/display/main_view_state.h"
#include "app/editing/block_delete.h"
#include "app/editing/highlighted_area.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/records/engine_codes.h"
#include "app/records/stored_records.h"
#include "app/tables/global_values.h"
#include "app/text/engine_text_read.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/code_page.h"
#include "shared/writer/file_replace.h"
#include "shared/le_codec.h"

#include <QApplication>

#include <map>
#include <set>
#include <unordered_map>

namespace relaywright {

namespace {

// These three values belong to different scales: the first is compared with a cell's SymbolCode,
// the second with the result of ISCELLPARTOFXFMR and the third with a drawing object's ObjectType.
constexpr int32_t kPowerPointCell = 1;
constexpr int32_t kTransformerMiddle = 2;
constexpr int32_t kTextBoxObject = 10;

// A cell of the block with its place in the file, its record and its symbol's class.
struct BlockCell {
    // The position in the diagram; the two block fields below hold the same place counted from 1
    // within the block, and the plane is the same in both.
    CellPosition at;
    int32_t blockRung = 0;
    int32_t blockColumn = 0;
    rw::LADINDEX cell{};
    // Both class fields stay 0 for a cell whose SymbolCode is not positive, since they are looked
    // up only for real symbols.
    int32_t symbolClass = 0;
    int32_t classType = 0;
};

// Converts the place only, with the first rung and column becoming 1: with FirstRung 5, diagram
// rung 7 is block rung 3. The record and the class fields stay zero until a caller fills them.
BlockCell blockCell(const rw::HighlightedArea& area, const CellPosition& at)
{
    return {at, at.rung - area.FirstRung + 1, at.column - area.FirstColumn + 1};
}

rw::LADINDEX engineCell(const CellPosition& at)
{
    rw::LADINDEX cell{};
    GETLADINDEX(at.rung, at.plane, at.column, cell);
    return cell;
}

// The block's cells read once, with their assignment and group references
// indexed, so that every look-up of one copy is a short list.
class BlockReferences {
public:
    // Reads each block cell from the engine once and files the cells with a positive SymbolCode
    // under their raw link values. The sign is part of the key: an assignment parent is found
    // under n and its children under -n.
    explicit BlockReferences(const rw::HighlightedArea& area)
    {
        for (const CellPosition& at : HighlightedBlockCells(area)) {
            BlockCell c = blockCell(area, at);
            c.cell = engineCell(at);
            if (c.cell.SymbolCode > 0) {
                c.symbolClass = GETLADSYMBOLCLASS(c.cell.SymbolCode);
                c.classType = GETLADSYMBOLCLASSTYPE(c.cell.SymbolCode);
                byAssignment_[c.cell.AssignmentLink].push_back(cells_.size());
                byGroup_[c.cell.DeviceGroup].push_back(cells_.size());
            }
            cells_.push_back(c);
        }
    }

    const std::vector<BlockCell>& cells() const { return cells_; }

    // The cells whose reference equals `value` (ListBlockCellsWithReference).
    std::vector<CellPosition> list(int32_t value, int32_t kind, int32_t which) const
    {
        std::vector<CellPosition> found;
        // Selector 0 searches the assignment links and the other selectors the device groups.
        // Matches keep the order in which the block was walked, and this becomes the member order
        // in the file.
        const auto& index = which == 0 ? byAssignment_ : byGroup_;
        const auto bucket = index.find(value);
        if (bucket == index.end()) return found;
        for (const size_t i : bucket->second)
            if (counts(cells_[i], kind, which)) found.push_back(cells_[i].at);
        return found;
    }

private:
    // One link number can be used by unlike cells, so the class decides too. For assignments,
    // common points match only when common points are asked for, and other cells only when they
    // are not. The group selectors accept just one kind each, 2 for selector 1 and 69 for selector
    // 2; other combinations match nothing.
    static bool counts(const BlockCell& c, int32_t kind, int32_t which)
    {
        if (which == 0) return (kind == kCommonPointClass) == (c.symbolClass == kCommonPointClass);
        if (which == 1) return kind == 2 && c.classType == 2;
        return which == 2 && kind == 69 && c.symbolClass == 69;
    }

    std::vector<BlockCell> cells_;
    std::unordered_map<int32_t, std::vector<size_t>> byAssignment_, byGroup_;
};

// Gives names one form for comparison, so letter case and trailing padding do not make two of them
// differ.
std::string upperTrimmed(std::string_view text) { return rw::codepage::toUpper(rw::le::trimRight(text)); }

std::array<int16_t, 2> wireStyles56(const rw::LADINDEX& cell)
{
    return {static_cast<int16_t>(cell.WireStyle5), static_cast<int16_t>(cell.WireStyle6)};
}

// ---------------------------------------------------------------------------------
// The gathering passes of one copy
// ---------------------------------------------------------------------------------
class CopyGatherer {
public:
    CopyGatherer(const rw::HighlightedArea& area, CopyDataCells& out)
        : area_(area), out_(out), references_(area), cells_(references_.cells())
    {
        // The area has to be in place before resize, which takes the sizes of the cell and
        // crossover arrays from its spans.
        out_.area = area;
        out_.resize();
    }

    // gatherCells overwrites whole stored records, so it must precede the passes that edit single
    // fields of them: texts, assignments, common points and groups. Power points and transformers
    // go to lists of their own and read the engine's cells, so they do not depend on it.
    void run()
    {
        gatherPowerPoints();
        gatherTransformers();
        gatherCells();
        gatherTexts();
        gatherCrossovers();
        gatherAssignments();
        gatherCommonPoints();
        gatherGroups(0, 2, 1, 2);
        gatherGroups(1, 16, 2, 69);
    }

private:
    rw::LADINDEX& stored(const BlockCell& c) { return out_.cell(c.blockColumn, c.at.plane, c.blockRung); }

    void gatherPowerPoints()
    {
        // Several cells of the block can belong to one set; the first one met appends the whole
        // set, and the others are skipped by this record of sets already taken.
        std::set<int32_t> taken;
        for (const BlockCell& c : cells_) {
            if (c.cell.SymbolCode != kPowerPointCell) continue;
            int32_t record = 0, set = 0, terminal = 0;
            GETPOWERPOINTNUMBER(c.at.rung, c.at.plane, c.at.column, record, set, terminal);
            if (set <= 0 || !taken.insert(set).second) continue;
            for (int32_t k = 0; k < 4; ++k) {
                rw::POWERPOINT point{};
                // Set n owns the four consecutive records 4n-3 to 4n, so set 3 reads records 9 to
                // 12. In the file, the sets follow each other in the order met, starting at record
                // 1 after the empty record 0.
                GETPOWERPOINTSTRUCTURE(4 * set - 3 + k, point);
                std::array<int16_t, 2> lines{}, styles{};
                // A point without a place has no cell to read, so its lines and styles stay zero.
                // It is still appended, which keeps four records to a set and the three lists in
                // step.
                if (point.Rung > 0 && point.Column > 0) {
                    const rw::LADINDEX cell = engineCell({point.Rung, point.Plane, point.Column});
                    lines = {static_cast<int16_t>(cell.LTLine), static_cast<int16_t>(cell.RBLine)};
                    styles = wireStyles56(cell);
                }
                // Offsets here count from 0, unlike block positions: with FirstRung 5, a point on
                // rung 7 is stored as 2.
                point.Rung -= area_.FirstRung;
                point.Column -= area_.FirstColumn;
                out_.powerPoints.push_back(point);
                out_.powerPointLines.push_back(lines);
                out_.powerPointWireStyles.push_back(styles);
            }
        }
    }

    void gatherTransformers()
    {
        for (const BlockCell& c : cells_) {
            // Only the middle cell starts a transformer, so one that covers three cells is stored
            // once.
            if (ISCELLPARTOFXFMR(c.cell.SymbolCode) != kTransformerMiddle) continue;
            const int32_t n = GETXFMRINDEXFROMLOCATION(c.at.rung, c.at.plane, c.at.column);
            if (n <= 0) continue;
            rw::XFMR x{};
            ACCESSXFMRSTRUCTURE(n, x, 0);
            std::array<int32_t, 3> colours{};
            for (int32_t k = 0; k < 3; ++k) colours[static_cast<size_t>(k)] = GETPOWERPOINTFLOWCOLOR(x.FirstPowerPoint + k);
            // The cell before the middle cell, the middle cell and the cell after it.
            const bool stacked = c.at.plane == 1;
            // Two styles for each cell, in the order before, middle, after: k = -1 fills entries 0
            // and 1, k = 0 entries 2 and 3, k = 1 entries 4 and 5.
            std::array<int16_t, 6> styles{};
            for (int32_t k = -1; k <= 1; ++k) {
                const CellPosition at = stacked ? CellPosition{c.at.rung + k, c.at.plane, c.at.column}
                                                : CellPosition{c.at.rung, c.at.plane, c.at.column + k};
                const auto s = wireStyles56(engineCell(at));
                styles[static_cast<size_t>(2 * (k + 1))] = s[0];
                styles[static_cast<size_t>(2 * (k + 1) + 1)] = s[1];
            }
            // The extra 1 steps back from the middle cell to the first, along the rungs on plane 1
            // and along the columns otherwise. A stacked transformer with Rung 8 in a block with
            // FirstRung 5 is stored as 8 - 5 - 1 = 2.
            x.Rung = x.Rung - area_.FirstRung - (stacked ? 1 : 0);
            x.Column = x.Column - area_.FirstColumn - (stacked ? 0 : 1);
            x.Plane = stacked ? 0 : 1; // the stored orientation
            out_.transformers.push_back(x);
            out_.transformerFlowColours.push_back(colours);
            out_.transformerWireStyles.push_back(styles);
        }
    }

    // The file's index of diagram symbol s, appended with its pointers and primitives when new.
    int32_t storedSymbol(int32_t s)
    {
        // The map answers repeated uses of one diagram symbol without another engine read or name
        // search. Two diagram symbols with the same library and name still end up sharing one file
        // entry through FindStoredSymbol.
        if (const auto known = symbolIndex_.find(s); known != symbolIndex_.end()) return known->second;
        rw::LADSYMBOL symbol{};
        GETLADSYMBOLSTRUCTURE(s, symbol);
        int32_t index = FindStoredSymbol(out_.symbols, std::string_view(symbol.LibraryName, 50),
                                         std::string_view(symbol.SymbolName, 25));
        if (index == 0) {
            const int32_t frames = GETCLASSMAXFRAMES(symbol.Class);
            // The diagram's first pointer must be saved before the field is overwritten with the
            // file's own, which is the size of the pointer list before this symbol's pointers are
            // added.
            const int32_t firstPointer = symbol.FirstDrawRange;
            symbol.FirstDrawRange = static_cast<int32_t>(out_.drawPointers.size());
            // A symbol has two draw pointers for each frame of its class, so a class with 3 frames
            // copies 6. They are appended as one unbroken run, which is why a single first index
            // is enough to find them.
            for (int32_t p = firstPointer; p < firstPointer + 2 * frames; ++p) {
                const int32_t start = GETLADDRAWPTRSSTART(p), end = GETLADDRAWPTRSEND(p);
                const int32_t first = static_cast<int32_t>(out_.primitives.size());
                for (int32_t k = start; k <= end; ++k) {
                    rw::SYMBOLDRAWINGOBJECT primitive{};
                    GETLADDRAWSTRUCTURE(k, primitive);
                    out_.primitives.push_back(primitive);
                }
                // The range is rebuilt over the primitives just appended: diagram primitives 40 to
                // 42, stored when the list holds 11 records, become a run of 3 starting at 11.
                out_.drawPointers.push_back(rw::rangeOf(first, end - start + 1));
            }
            out_.symbols.push_back(symbol);
            index = static_cast<int32_t>(out_.symbols.size()) - 1;
        }
        symbolIndex_[s] = index;
        return index;
    }

    void gatherCells()
    {
        for (const BlockCell& c : cells_) {
            rw::LADINDEX cell = c.cell;
            const int32_t s = cell.SymbolCode;
            // Power point and transformer cells are stored blank because their own lists carry
            // them. Other negative codes are blanked as well, except -1 and -4, which pass through
            // unchanged together with 0.
            if (s == kPowerPointCell || ISCELLPARTOFXFMR(s) != 0 || (s < -1 && s != -4)) cell = rw::LADINDEX{};
            else if (s > 0) cell.SymbolCode = storedSymbol(s);
            stored(c) = cell;
        }
    }

    // References of 0 or below are returned as they are. Each positive one appends a new text,
    // even when two cells refer to the same one, so every stored reference has an entry to itself.
    int32_t storedText(int32_t reference, bool description)
    {
        if (reference <= 0) return reference;
        out_.texts.push_back(description ? readEngineText(reference, GETDESCRIPTIONTEXTLENGTH, GETDESCRIPTIONTEXT)
                                         : readEngineText(reference, GETIDBOXTEXTLENGTH, GETIDBOXTEXT));
        return static_cast<int32_t>(out_.texts.size()) - 1;
    }

    void gatherTexts()
    {
        for (const BlockCell& c : cells_) {
            rw::LADINDEX& cell = stored(c);
            // The text fields of a -4 cell are left exactly as gatherCells stored them and are not
            // treated as text references.
            if (cell.SymbolCode == -4) continue;
            cell.DescriptionText = storedText(cell.DescriptionText, true);
            cell.IdBoxText1 = storedText(cell.IdBoxText1, false);
            cell.IdBoxText2 = storedText(cell.IdBoxText2, false);
            cell.WireIdText1 = storedText(cell.WireIdText1, false);
            cell.WireIdText2 = storedText(cell.WireIdText2, false);
        }
    }

    void gatherCrossovers()
    {
        // Block rung 1 is left out when the block starts on plane 1, and the last rung and last
        // plane 1 column are left out as well. With FirstPlane 1 and RungsSpanned 4, rungs 2 and 3
        // are read. Entries not visited keep the zero from resize.
        for (int32_t r = area_.FirstPlane == 1 ? 2 : 1; r <= area_.RungsSpanned - 1; ++r)
            for (int32_t c = 1; c <= area_.Plane1Cells - 1; ++c)
                out_.crossover(c, r) = static_cast<uint8_t>(
                    GETLADXOVER(area_.FirstRung + r - 1, area_.FirstColumn + c - 1));
    }

    // Gives a found cell its place in the block only; the record and classes are empty, so callers
    // may use just the position fields.
    BlockCell inBlock(const CellPosition& at) const { return blockCell(area_, at); }

    void gatherAssignments()
    {
        for (const BlockCell& c : cells_) {
            const int32_t a = c.cell.AssignmentLink;
            if (c.cell.SymbolCode <= 0 || a == 0 || c.symbolClass == kCommonPointClass) continue;
            // A negative link marks a child. It is cleared when the parent lies outside the block;
            // otherwise it is left for the parent's turn, which writes the new number.
            if (a < 0) {
                if (references_.list(-a, 0, 0).empty()) stored(c).AssignmentLink = 0;
                continue;
            }
            // A positive link marks a parent, and its children carry the same number negated. A
            // parent with no child in the block loses its link, so no empty set is written.
            const std::vector<CellPosition> children = references_.list(-a, 0, 0);
            if (children.empty()) {
                stored(c).AssignmentLink = 0;
                continue;
            }
            const int32_t first = static_cast<int32_t>(out_.assignments.members.size());
            // The number the new set will have once it is pushed below. Numbering starts at 1
            // because entry 0 is the empty record, and 0 in a cell means no link.
            const int32_t q = static_cast<int32_t>(out_.assignments.sets.size());
            for (const CellPosition& at : children) {
                rw::LADASSIGNMENT record{};
                GETLADASSIGNMENTSTRUCTURE(GETASSIGNMENTINDEXFROMCHILDPOSITION(at.rung, at.plane, at.column), record);
                const BlockCell b = inBlock(at);
                // The engine's record names the child's diagram position, so it is replaced by the
                // position within the block.
                record.ChildRung = b.blockRung;
                record.ChildColumn = b.blockColumn;
                out_.assignments.members.push_back(record);
                stored(b).AssignmentLink = -q;
            }
            // Both ends of the range are inclusive: three children added to a list holding only
            // the empty record give 1 to 3.
            out_.assignments.sets.push_back(
                {static_cast<int16_t>(first), static_cast<int16_t>(out_.assignments.members.size() - 1)});
            stored(c).AssignmentLink = q;
        }
    }

    bool visited(const BlockCell& c) const { return visited_.count(key(c)) != 0; }
    // Packs rung, plane and column into one number: rung 3, plane 1, column 4 gives (3 * 2 + 1) *
    // 100000 + 4 = 700004. Keys stay distinct as long as block columns are below 100000.
    static int64_t key(const BlockCell& c)
    {
        return (static_cast<int64_t>(c.blockRung) * 2 + c.at.plane) * 100000 + c.blockColumn;
    }

    // Stores all block cells sharing one reference as a new set. Fewer than two members make no
    // set, and the starting cell is marked 0 instead. Otherwise each member is appended by read,
    // marked with the set's number and recorded as visited, so that meeting another member later
    // does not store the set again.
    template <class Member, class Read, class Place>
    void gatherSet(const BlockCell& c, CopyDataSets<Member>& sets, int32_t value, int32_t kind, int32_t which,
                   Read read, Place placeAndMark)
    {
        const std::vector<CellPosition> members = references_.list(value, kind, which);
        if (members.size() < 2) {
            placeAndMark(stored(c), 0);
            return;
        }
        const int32_t first = static_cast<int32_t>(sets.members.size());
        const int32_t q = static_cast<int32_t>(sets.sets.size());
        for (const CellPosition& at : members) {
            const BlockCell b = inBlock(at);
            sets.members.push_back(read(at, b));
            visited_.insert(key(b));
            placeAndMark(stored(b), q);
        }
        sets.sets.push_back({static_cast<int16_t>(first), static_cast<int16_t>(sets.members.size() - 1)});
    }

    void gatherCommonPoints()
    {
        for (const BlockCell& c : cells_) {
            // Common points share AssignmentLink with the assignments but are handled only here;
            // gatherAssignments skips their class, and the class check in the look-up keeps the
            // two apart even when the numbers coincide.
            if (visited(c) || c.cell.SymbolCode <= 0 || c.cell.AssignmentLink <= 0 || c.symbolClass != kCommonPointClass)
                continue;
            gatherSet(
                c, out_.commonPoints, c.cell.AssignmentLink, kCommonPointClass, 0,
                [](const CellPosition& at, const BlockCell& b) {
                    rw::COMMONPOINT point{};
                    GETCOMMONPOINTSTRUCTURE(GETCOMMONPOINTINDEXNUMBER(at.rung, at.plane, at.column), point);
                    point.Rung = b.blockRung;
                    point.Column = b.blockColumn;
                    return point;
                },
                [](rw::LADINDEX& s, int32_t q) { s.AssignmentLink = q; });
        }
    }

    // Switch groups (type 0, class type 2) or circuit-breaker groups (type 1,
    // class type 16, counted by class 69).
    void gatherGroups(int32_t type, int32_t classType, int32_t which, int32_t kind)
    {
        for (const BlockCell& c : cells_) {
            const int32_t g = c.cell.DeviceGroup;
            if (visited(c) || c.cell.SymbolCode <= 0 || g <= 0 || c.classType != classType) continue;
            gatherSet(
                c, out_.groups[static_cast<size_t>(type)], g, kind, which,
                [type](const CellPosition& at, const BlockCell& b) {
                    rw::GROUPMEMBER member{};
                    GETLADGROUPSTRUCTURE(type, GETGROUPINDEXNUMBER(type, at.rung, at.plane, at.column), member);
                    member.MemberRung = b.blockRung;
                    member.MemberColumn = b.blockColumn;
                    return member;
                },
                [](rw::LADINDEX& s, int32_t q) {
                    s.DeviceGroup = q;
                    // A cell that leaves its group because too few members lie in the block also
                    // drops its Defective mark.
                    if (q == 0) s.Defective = 0;
                });
        }
    }

    const rw::HighlightedArea& area_;
    CopyDataCells& out_;
    BlockReferences references_;
    // Refers to the vector inside references_, so it must stay declared after that member: members
    // are initialised in order of declaration.
    const std::vector<BlockCell>& cells_;
    std::map<int32_t, int32_t> symbolIndex_;
    std::set<int64_t> visited_;
};

// The selected drawing objects (status 1 or 2) with their grid references
// and texts; the bounding rectangle goes into the first working rectangle.
CopyDataObjects gatherObjects(CopyDataFile& file)
{
    CopyDataObjects o;
    const int32_t upper = GETUBDRAWINGOBJECTS(0);
    // The pool keeps the diagram's text numbers, so Param4 needs no renumbering; numbers that no
    // selected text box uses hold empty strings. The max keeps entry 0 present even when the
    // engine reports a negative bound.
    o.texts.assign(static_cast<size_t>(std::max(GETUBDRAWINGTEXT(0), 0)) + 1, std::string());
    for (int32_t i = 1; i <= upper; ++i) {
        const int32_t status = ACCESSDRAWINGOBJECTSTATUS(0, 0, i, 0);
        if (status != 1 && status != 2) continue;
        rw::DrawingObjectGridReference reference{};
        GETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(i, reference);
        // This call comes before the object is read, so the record copied is the one it leaves in
        // the engine.
        SETDRAWINGOBJECTVALUESFROMGRIDREFERENCE(2, i);
        rw::DRAWINGOBJECT object{};
        ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, i, object);
        if (object.ObjectType == kTextBoxObject && object.Param4 > 0) {
            if (static_cast<size_t>(object.Param4) < o.texts.size())
                o.texts[static_cast<size_t>(object.Param4)] = readEngineText(
                    object.Param4, [](int32_t n) { return GETDRAWINGTEXTLENGTH(0, n); },
                    [](int32_t n, char* text) { ACCESSDRAWINGTEXT(0, 0, n, text); });
            else
                object.Param4 = 0; // a text the pool does not hold: the box shows none either way
        }
        // The two lists grow together, so entry i of one always belongs to entry i of the other.
        o.objects.push_back(object);
        o.references.push_back(reference);
    }
    const int32_t count = static_cast<int32_t>(o.objects.size()) - 1;
    // With nothing gathered there is no entry 1, which the calls below take the address of or
    // count from.
    if (count == 0) return o;
    gdi::RECT bounds{};
    GETDRAWINGOBJECTSBOUNDINGRECT(GETSYMBOLDRAWEDITARRAYPTR(o.objects[0]), count, bounds);
    if (file.cells) {
        int32_t* frame = file.cells->area.FrameRect[0];
        frame[0] = bounds.left;
        frame[1] = bounds.top;
        frame[2] = bounds.right;
        frame[3] = bounds.bottom;
    } else {
        // Without a block there is no origin to measure from, so both corners of each object are
        // made relative to the first rung and column found for the whole selection. With a first
        // rung of 12, a corner on rung 14 becomes 2.
        int32_t firstColumn = 0, firstRung = 0, lastColumn = 0, lastRung = 0;
        GETDRAWINGOBJECTARRAYGRIDREFERENCEBOUNDERIES(&o.references[1], count, firstColumn, firstRung, lastColumn,
                                                     lastRung);
        for (size_t i = 1; i < o.references.size(); ++i)
            for (size_t k = 0; k < 2; ++k) {
                o.references[i].Rung[k] -= firstRung;
                o.references[i].Column[k] -= firstColumn;
            }
    }
    return o;
}

// Copies the whole font table in order, used or not, so a font keeps its diagram number as its
// index in the file.
std::vector<std::string> gatherFonts()
{
    std::vector<std::string> fonts{std::string()};
    for (int32_t n = 1; n <= GETUBFONTTABLE(); ++n)
        fonts.push_back(rw::le::trimRight(readEngineText(n, GETFONTNAMELENGTH, GETFONTNAME)));
    return fonts;
}

// The highlighted multi-cell symbols with their picture objects and texts.
CopyDataMultiCell gatherMultiCell(const rw::HighlightedArea& area)
{
    CopyDataMultiCell m;
    // The lists start with an empty record 0, so that real entries count from 1.
    m.pictures.assign(1, rw::DRAWINGOBJECT{});
    m.pictureInfos.assign(1, rw::MCSOBJECTINFO{});
    m.texts.assign(1, std::string());
    for (int32_t n = 1; n <= GETUBMULTICELLSYMBOLS(); ++n) {
        rw::MULTICELLSYMBOL symbol{};
        GETMULTICELLSYMBOLSTRUCTURE(n, symbol);
        // The highlight of the start cell on plane 1 alone decides whether the whole symbol is
        // taken.
        if (GETLADINDEXHIGHLIGHT(symbol.StartRung, 1, symbol.StartColumn) == 0) continue;
        // Subtracting one less than the first rung gives a position counted from 1: with FirstRung
        // 5, rung 7 becomes 7 - 4 = 3.
        symbol.StartRung -= area.FirstRung - 1;
        symbol.StartColumn -= area.FirstColumn - 1;
        // The range is taken by reference, so the new numbers are written into the symbol before
        // it is stored. Diagram pictures 8 to 10, copied first, become 1 to 3; a range whose First
        // is not positive keeps its values.
        for (rw::McsObjectRange& range : symbol.PictureRanges) {
            if (range.First <= 0) continue;
            const int32_t first = static_cast<int32_t>(m.pictures.size());
            for (int32_t j = range.First; j <= range.Last; ++j) {
                rw::DRAWINGOBJECT picture{};
                ACCESSDRAWINGOBJECTSTRUCTURE(0, 1, j, picture);
                rw::MCSOBJECTINFO info{};
                GETMULTICELLSYMBOLOBJECTINFOSTRUCTURE(j, info);
                if (picture.ObjectType == kTextBoxObject && picture.Param4 > 0) {
                    m.texts.push_back(readEngineText(
                        picture.Param4, [](int32_t t) { return GETDRAWINGTEXTLENGTH(1, t); },
                        [](int32_t t, char* text) { ACCESSDRAWINGTEXT(0, 1, t, text); }));
                    // Unlike the diagram's own drawing objects, these texts are appended one by
                    // one, so the text box must be given the new index.
                    picture.Param4 = static_cast<int32_t>(m.texts.size()) - 1;
                }
                m.pictures.push_back(picture);
                m.pictureInfos.push_back(info);
            }
            range = {first, static_cast<int32_t>(m.pictures.size()) - 1};
        }
        m.symbols.push_back(symbol);
    }
    // A list that never got past its empty record is emptied altogether, which is the form
    // CopyDataMultiCell uses for a count of zero. Pictures and their infos go together, as they
    // share indexes.
    if (m.pictures.size() == 1) m.pictures.clear(), m.pictureInfos.clear();
    if (m.texts.size() == 1) m.texts.clear();
    return m;
}

} // namespace

// One object for the whole program, created on the first call; callers that change it through the
// reference change it for all others.
ClipboardState& clipboardState()
{
    static ClipboardState state;
    return state;
}

std::string copyDataFilePath() { return JoinPath(appFolders().programFiles, "CopyData.dat"); }

// Compares library and symbol name without regard to case or trailing padding, and returns the
// first match. The search starts at 1 because entry 0 is empty, which leaves 0 free to mean not
// found.
int32_t FindStoredSymbol(const std::vector<rw::LADSYMBOL>& symbols, std::string_view library, std::string_view name)
{
    const std::string wantedLibrary = upperTrimmed(library), wantedName = upperTrimmed(name);
    for (size_t i = 1; i < symbols.size(); ++i)
        if (upperTrimmed(std::string_view(symbols[i].LibraryName, 50)) == wantedLibrary &&
            upperTrimmed(std::string_view(symbols[i].SymbolName, 25)) == wantedName)
            return static_cast<int32_t>(i);
    return 0;
}

// Indexes the whole block again for a single answer; code with many look-ups on one block should
// hold a BlockReferences, as CopyGatherer does.
std::vector<CellPosition> ListBlockCellsWithReference(const rw::HighlightedArea& area, int32_t value, int32_t kind,
                                                      int32_t which)
{
    return BlockReferences(area).list(value, kind, which);
}

int32_t CountBlockCellsWithReference(const rw::HighlightedArea& area, int32_t value, int32_t kind, int32_t which)
{
    return static_cast<int32_t>(ListBlockCellsWithReference(area, value, kind, which).size());
}

CopyDataFile GatherCopyData(const rw::FileHeader& header)
{
    CopyDataFile file;
    file.header = header;
    const rw::HighlightedArea area = highlightedArea();
    file.cellsFlag = static_cast<int16_t>(area.Present);
    // A first count that only decides whether there is anything to gather; it is replaced below by
    // the number of objects really stored.
    file.objectCount = static_cast<int16_t>(GETTOTALRESIZEFLAGSSET(GETDRAWINGOBJECTARRAYPTR(0), GETUBDRAWINGOBJECTS(0)));
    rw::SymbolSize size{};
    GETDLLSYMBOLSIZESTRUCTURE(size, 2);
    file.symbolSize = {static_cast<int16_t>(size.HorizontalLineLength), static_cast<int16_t>(size.VerticalLineLength)};
    if (file.cellsFlag == 0 && file.objectCount == 0) return file;

    if (file.cellsFlag != 0) {
        // The cells must exist before gatherObjects runs, since it checks for them to choose
        // between filling the frame rectangle and shifting the grid references.
        file.cells.emplace();
        CopyGatherer(area, *file.cells).run();
    }
    REMOVEINVALIDDRAWINGOBJECTS();
    // The array and its bound are asked for again after the removal above, which may have changed
    // them.
    const intptr_t objects = GETDRAWINGOBJECTARRAYPTR(0);
    if (FINDOBJECTWITHSTATUS(objects, GETUBDRAWINGOBJECTS(0), 0, 5, 0) > 0) {
        CopyDataObjects gathered = gatherObjects(file);
        // One entry means just the empty record 0, so the section is then left out and the count
        // below becomes 0.
        if (gathered.objects.size() > 1) file.objects = std::move(gathered);
    }
    file.objectCount = file.objects ? static_cast<int16_t>(file.objects->objects.size() - 1) : int16_t{0};
    file.fonts = gatherFonts();
    if (file.cells) file.multiCell = gatherMultiCell(area);
    return file;
}

// Returns the content kind written, 0 when the main display is of another type, -1 when the user
// gives up on a failed write and -2 when a power point set is only partly highlighted. The last
// case is checked first and shows its message before anything is gathered.
int32_t CopyToDataFile(const std::string& path, const rw::FileHeader& header)
{
    if (ISPOWERPOINTSETPARTIALLYHIGHLIGHTED() != 0) {
        ShowMessageBoxSimple(kPartialPowerPointSetMessage, msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle,
                             nullptr);
        return -2;
    }
    if (MainDisplayType() != 0) return 0;
    const CopyDataFile file = GatherCopyData(header);
    const std::vector<uint8_t> bytes = encodeCopyDataFile(file);
    // The bytes were encoded before the loop, so each retry writes the same content even if the
    // user waits long before answering.
    for (;;) {
        if (rw::writeFileReplacing(toFileSystemPath(path), bytes, nullptr, rw::FileFlush::Deferred))
            return file.contentKind();
        if (ShowMessageBoxSimple(kCopyFileLockedMessage, msgbox::kRetryCancel, msgbox::kIconWarning, 0,
                                 kProgramTitle, nullptr) != msgbox::kResultRetry)
            return -1;
    }
}

// Leaves the clipboard's state untouched when the display type is not 0 or when there is neither a
// matching drawing object nor a highlighted block.
int32_t CopySelection()
{
    if (MainDisplayType() != 0) return 0;
    const intptr_t objects = GETDRAWINGOBJECTARRAYPTR(0);
    const int32_t upper = GETUBDRAWINGOBJECTS(0);
    if (FINDOBJECTWITHSTATUS(objects, upper, 0, 1, 0) <= 0 && FINDOBJECTWITHSTATUS(objects, upper, 0, 4, 0) <= 0 &&
        highlightedArea().Present == 0)
        return 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A partly highlighted power point set stops the copy before the
    // clipboard's kind is touched, so a good clipboard stays pasteable.
    ClipboardState& clipboard = clipboardState();
    const int32_t kept = clipboard.PasteContentKind;
    // The kind is 0 while the file is being replaced, and the interface is updated at once to
    // match. Results of 0 and -1 leave it that way.
    clipboard.PasteContentKind = 0;
    UpdateInterfaceState(-1, 0);
    const int32_t result =
        CopyToDataFile(copyDataFilePath(), globalValues().fileHeader(rw::FileHeaderType::DiagramCopyData));
    if (result > 0) clipboard.PasteContentKind = result;
    else if (result == -2) clipboard.PasteContentKind = kept;
    UpdateInterfaceState(-1, 0);
    QApplication::restoreOverrideCursor();
    return clipboard.PasteContentKind;
}

void CutSelection()
{
    if (CopySelection() > 0) DeleteSelectionCommand();
}

} // namespace relaywright
