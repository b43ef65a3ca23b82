/*
 * Places symbols in diagram cells and removes them with what is tied to the cell: assignments,
 * groups, probes, clips, texts, and the symbol table entry once no cell uses it. PlaceSymbolInCell
 * builds a cell record from the symbol's class and line code and stores it. RemoveSymbolFromCell
 * releases the links first and erases the cell after that. While a CellRemovalBatch is open, table
 * deletes and the find search wait in a shared static and are done at its end. Rung usage is not
 * recounted by a bare placement or removal; that is left to the caller.
 */
#include "app/editing/symbol_cells.h"

#include "app/circuit/assignment_links.h"
#include "app/circuit/jumper_clip_buttons.h"
#include "app/circuit/test_probe.h"
#include "app/dialogs/message_box.h"
#include "app/editing/edit_services.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/find_text.h"
#include "app/editing/new_diagram.h"
#include "app/editing/undo_service.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace relaywright {

namespace {

constexpr int32_t kDrawStubFlag = 0;
constexpr int32_t kTakesWireFlag = 1;
constexpr int32_t kMainEnd1 = 4; // entries 5 and 6: the two main ends
constexpr int32_t kMainEnd2 = 5;
constexpr int32_t kConnectionPoints = 6;
constexpr int32_t kStubEntries = 4;
constexpr int32_t kMapValueFromSymbol[] = {254, 255};

constexpr int32_t kDashed = 1;
constexpr int32_t kDefectiveDashed = 3;

// Group kinds of DELETEGROUPMEMBER / UPDATEGROUPPOSITION.
constexpr int32_t kSwitchGroup = 0;
constexpr int32_t kBreakerGroup = 1;
constexpr int32_t kCommonPointGroup = 2;
constexpr int32_t kSwitchGroupClassType = 2;
constexpr int32_t kBreakerGroupClassType = 16;
// Class groups of ISSYMBOLACLASSOF.
constexpr int32_t kPanelControlGroup = 1;
constexpr int32_t kPanelIndicatorGroup = 3;

// Text kinds of DELETESYMBOLTEXTINARRAY for ID boxes 3 and 4.
constexpr int32_t kIdBox3TextKind = 5;
constexpr int32_t kIdBox4TextKind = 6;

constexpr int32_t kUndoDeleteSymbol = 1;
constexpr int32_t kProbes = 2;
constexpr int32_t kClips = 4;
constexpr int32_t kPlacementWrite = 1;

bool isTransformerEnd(int32_t code) { return code == -2 || code == -3; }

// One line byte of the cell written from a main end's flags 1 to 4.
void setLineByte(int32_t& line, int32_t entry)
{
    // The engine works on a byte while the cell record holds an int, so the value passes through a
    // local copy and only its low eight bits are kept.
    uint8_t byte = static_cast<uint8_t>(line);
    SETCONNECTINGLINE(byte, lineCodeFlag(entry, 1), lineCodeFlag(entry, 2), lineCodeFlag(entry, 3),
                      lineCodeFlag(entry, 4), 0);
    line = byte;
}

// The neighbours' bits depend on this cell too, so both calls are needed after its symbol is
// placed or removed.
void recomputeShortBits(int32_t rung, int32_t plane, int32_t column)
{
    SETSYMBOLLINESHORTBITS(rung, plane, column);
    SETADJOININGSYMBOLLINESHORTBITS(rung, plane, column);
}

// What an open CellRemovalBatch leaves to its end.
struct HeldRemovals {
    bool open = false;
    // Symbols whose cells were removed, each once, in the order of its last.
    std::vector<int32_t> symbols;
    // Set when at least one removal in the batch asked for the search, which then runs once
    // instead of once per cell.
    bool findSearch = false;
};

HeldRemovals& heldRemovals()
{
    static HeldRemovals held;
    return held;
}

// Removes the symbol from the table when no cell uses it any more; in a
// batch, notes it for the batch's end.
void removeSymbolWhenUnused(int32_t code)
{
    HeldRemovals& held = heldRemovals();
    // Codes below 1 skip the batch, because the walk at its end looks only at codes from 1 up.
    if (!held.open || code < 1) {
        if (SYMBOLPTREXIST(code) == 0) DELETEDATAINLADARRAYS(code);
        return;
    }
    // Erasing before appending moves a repeated code to the end: removals of 5, 7 and 5 leave 7,
    // 5. Each code is therefore deleted once, in the place of its last removal.
    std::erase(held.symbols, code);
    held.symbols.push_back(code);
}

void runFindSearchAfterRemoval()
{
    if (heldRemovals().open)
        heldRemovals().findSearch = true;
    else
        RunFindSearch();
}

// The symbols of `codes` that no cell uses, counted over the cells
// SYMBOLPTREXIST counts (the diagram's size, cut to the table): one walk,
// which ends once every one of them has shown up.
std::vector<int32_t> unusedSymbols(std::vector<int32_t> codes)
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    const int32_t rungs = std::min<int32_t>(size.Rungs, GETUBLADINDEX(1));
    const int32_t columns = std::min<int32_t>(size.Columns, GETUBLADINDEX(3));
    for (int32_t r = 1; r <= rungs && !codes.empty(); ++r)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t c = 1; c <= columns; ++c) {
                const int32_t code = GETLADINDEXSYMBOLPTR(r, p, c);
                if (code >= 1) std::erase(codes, code);
            }
    return codes;
}

// Deletes the held symbols no cell uses any more, in the order their last
// cells went: each delete lowers the later symbols' indexes above it, as it
// lowers the cells'.
void removeHeldSymbols(const std::vector<int32_t>& held)
{
    const std::vector<int32_t> unused = unusedSymbols(held);
    std::vector<int32_t> order;
    for (int32_t code : held)
        if (std::find(unused.begin(), unused.end(), code) != unused.end()) order.push_back(code);
    for (size_t i = 0; i < order.size(); ++i) {
        DELETEDATAINLADARRAYS(order[i]);
        // Without this step the later deletes would hit the wrong entries. For 3, 7, 5, deleting 3
        // turns the rest into 6 and 4; deleting 6 leaves the 4 as it is.
        for (size_t later = i + 1; later < order.size(); ++later)
            if (order[later] > order[i]) --order[later];
    }
}

// Detaches the test probes and jumper clips attached at the cell; outside a
// batch the buttons show it at once.
void detachProbesAndClips(int32_t rung, int32_t plane, int32_t column)
{
    constexpr int32_t kProbeIsAt = 18, kClipIsAt = 10;
    for (int32_t probe = 0; probe < kProbes; ++probe) {
        // The copies are made anew for each probe, so whatever the call writes into them cannot
        // change the position asked for next.
        int32_t r = rung, p = plane, c = column, m = 0, k = 0;
        if (ACCESSPROBE(kProbeIsAt, probe, r, p, c, m, k) == 0) continue;
        // Writing a position of all zeros takes the probe off; grid rungs and columns count from
        // 1, so it matches no cell.
        int32_t zero[5] = {};
        ACCESSPROBE(kPlacementWrite, probe, zero[0], zero[1], zero[2], zero[3], zero[4]);
    }
    // Clips are numbered from 1, whereas the probes above start at 0.
    for (int32_t clip = 1; clip <= kClips; ++clip) {
        int32_t r = rung, p = plane, c = column, m = 0, k = 0;
        if (ACCESSJUMPER(kClipIsAt, clip, r, p, c, m, k) == 0) continue;
        int32_t zero[5] = {};
        ACCESSJUMPER(kPlacementWrite, clip, zero[0], zero[1], zero[2], zero[3], zero[4]);
    }
    if (heldRemovals().open) return;
    SetProbeButtonsState();
    UpdateJumperClipButtons();
}

std::string fieldText(const char* field, size_t size)
{
    // The field may fill its array without a closing null, so the length is searched for only
    // within the array's size.
    return std::string(rw::le::trim(std::string_view(field, strnlen(field, size))));
}

// The library window's selected symbol in the diagram symbol table (loaded
// when it is not there yet); 0 when there is none or it failed.
int32_t currentSymbolIndex()
{
    const auto& selected = editServices().selectedLibrarySymbol;
    // The callback may be unset; the 0 returned then makes PlaceSymbolInCell leave the cell
    // untouched.
    return selected ? selected() : 0;
}

} // namespace

void SetSymbolLineStubs(rw::LADINDEX& cell, const rw::LINECODE& lineCode, int32_t plane)
{
    static constexpr int32_t kPlain[kStubEntries] = {0, 2, 4, 6};
    static constexpr int32_t kRotated[kStubEntries] = {6, 4, 2, 0};
    // Each table gives the bit for entries 1 to 4. If only entry 1 draws a stub, the result is 1
    // when plain, 64 when rotated, and 16 when flipped vertically in plane 0. A vertical flip in
    // one plane equals a horizontal flip in the other, so the rows of the two flip tables are the
    // same in reverse order.
    static constexpr int32_t kFlippedV[2][kStubEntries] = {{4, 6, 0, 2}, {2, 0, 6, 4}}; // by plane
    static constexpr int32_t kFlippedH[2][kStubEntries] = {{2, 0, 6, 4}, {4, 6, 0, 2}};
    const bool rotated = (cell.Rotated & kRotated180) != 0;
    const bool flippedV = (cell.Rotated & kFlippedVertically) != 0;
    const bool flippedH = (cell.Rotated & kFlippedHorizontally) != 0;
    const size_t p = plane == 0 ? 0 : 1;
    int32_t stubs = 0;
    for (size_t i = 0; i < kStubEntries; ++i) {
        if (!lineCodeFlag(lineCode.Entries[i], kDrawStubFlag)) continue;
        // Only one orientation is applied: rotation comes before the vertical flip, and that
        // before the horizontal one. Combined flags must first be reduced with
        // NormalizeSymbolOrientation, or the lower ones are ignored here.
        const int32_t bit = rotated ? kRotated[i] : flippedV ? kFlippedV[p][i] : flippedH ? kFlippedH[p][i] : kPlain[i];
        stubs |= 1 << bit;
    }
    // The two main ends change places under a half turn or a flip along the symbol's axis; a flip
    // across the axis leaves them where they are.
    const bool swapped = rotated || (flippedV && plane == 0) || (flippedH && plane == 1);
    const int32_t first = lineCode.Entries[kMainEnd1], second = lineCode.Entries[kMainEnd2];
    // A main end without the flag leaves its line byte as it was, while ShortBits is always
    // replaced as a whole.
    if (lineCodeFlag(first, kDrawStubFlag)) setLineByte(swapped ? cell.RBLine : cell.LTLine, first);
    if (lineCodeFlag(second, kDrawStubFlag)) setLineByte(swapped ? cell.LTLine : cell.RBLine, second);
    cell.ShortBits = stubs;
}

void ClearUnsupportedTextBoxes(rw::LADINDEX& cell, int32_t textBoxWord)
{
    int32_t* references[] = {&cell.WireIdText1, &cell.WireIdText2, &cell.IdBoxText1, &cell.IdBoxText2,
                             &cell.DescriptionText};
    // Bit k of the word stands for reference k: 0 marks a box the class has but with no text, -1
    // one it does not have. A word of 5 sets WireIdText1 and IdBoxText1 to 0 and the other three
    // to -1.
    for (size_t k = 0; k < std::size(references); ++k)
        *references[k] = ((textBoxWord >> k) & 1) != 0 ? 0 : -1;
}

int32_t CountClassConnections(const rw::LINECODE& lineCode)
{
    int32_t count = 0;
    for (int32_t entry : lineCode.Entries) count += lineCodeFlag(entry, kTakesWireFlag) ? 1 : 0;
    return count;
}

int32_t PlaceSymbolInCell(int32_t rung, int32_t plane, int32_t column, int32_t symbol, bool setShortBits)
{
    if (symbol == 0) symbol = currentSymbolIndex();
    // A symbol of 0 stands for the library window's selection. If that gives none either, the cell
    // and the diagram's modified state stay as they were.
    if (symbol <= 0) return 0;

    // The record starts at zero, so nothing the cell held before is carried into it, and every
    // field not set below stays 0.
    rw::LADINDEX cell{};
    cell.Enabled = 1;
    cell.SymbolCode = symbol;
    rw::CLASSRECORD classRecord{};
    GETCLASSSTRUCTURE(GETLADSYMBOLCLASS(symbol), classRecord);
    // Only classes with one of these two map values take the state from the symbol; for the others
    // MapState stays 0.
    for (int32_t value : kMapValueFromSymbol)
        if (classRecord.MapValue == value) cell.MapState = GETLADSYMBOLMAPVALUE(symbol);
    cell.LineCode = classRecord.LineCodeNumber;
    rw::LINECODE lineCode{};
    GETSYMBOLLINECODESTRUCTURE(lineCode, cell.LineCode);

    const int32_t wireType = ConnectingWireType();
    if (wireType == kDashed || wireType == kDefectiveDashed)
        for (int32_t i = 0; i < kConnectionPoints; ++i)
            if (lineCodeFlag(lineCode.Entries[i], kTakesWireFlag)) cell.LineStyleBits |= 1 << i;
    SetSymbolLineStubs(cell, lineCode, plane);
    ClearUnsupportedTextBoxes(cell, classRecord.TextBoxUsage);
    if (CountClassConnections(lineCode) > 0) {
        const auto style = static_cast<uint8_t>(GetCurrentWireStyle());
        uint8_t* styles[] = {&cell.WireStyle1, &cell.WireStyle2, &cell.WireStyle3,
                             &cell.WireStyle4, &cell.WireStyle5, &cell.WireStyle6};
        // Points that take no wire keep style 0, a difference SwapConnectionWireStyles has to keep
        // up when the symbol is turned.
        for (int32_t i = 0; i < kConnectionPoints; ++i)
            if (lineCodeFlag(lineCode.Entries[i], kTakesWireFlag)) *styles[i] = style;
    }
    SETLADINDEX(rung, plane, column, cell);
    if (setShortBits) recomputeShortBits(rung, plane, column);
    SetDiagramModified();
    return symbol;
}

void RemoveSymbolFromCell(int32_t rung, int32_t plane, int32_t column)
{
    rw::LADINDEX cell{};
    GETLADINDEX(rung, plane, column, cell);
    const int32_t code = cell.SymbolCode;
    // Empty cells, wires and transformer ends are left as they are. Wires are erased through
    // EraseWireCell instead.
    if (code == kEmptyCell || code == kWireCell || isTransformerEnd(code)) return;
    const int32_t symbolClass = code > 0 ? GETLADSYMBOLCLASS(code) : 0;
    const int32_t classType = code > 0 ? GETLADSYMBOLCLASSTYPE(code) : 0;

    // The sign tells the role: below 0 the cell is a child, above 0 a parent. For the common-point
    // class a positive link means membership of a group, so it must be tested before the parent
    // case.
    if (cell.AssignmentLink < 0)
        RemoveChildAssignment(rung, plane, column);
    else if (cell.AssignmentLink > 0 && symbolClass == kCommonPointClass)
        DELETEGROUPMEMBER(kCommonPointGroup, rung, plane, column, 0);
    else if (cell.AssignmentLink > 0)
        DeleteParentAssignments(rung, plane, column);
    // Switch and breaker groups share the DeviceGroup field, and only the class type tells which
    // kind the number belongs to.
    if (cell.DeviceGroup > 0 && classType == kSwitchGroupClassType)
        DELETEGROUPMEMBER(kSwitchGroup, rung, plane, column, 0);
    if (cell.DeviceGroup > 0 && classType == kBreakerGroupClassType)
        DELETEGROUPMEMBER(kBreakerGroup, rung, plane, column, 0);
    if (code > 0 && (ISSYMBOLACLASSOF(kPanelControlGroup, symbolClass) != 0 ||
                     ISSYMBOLACLASSOF(kPanelIndicatorGroup, symbolClass) != 0))
        DELETEPANELBUTTONASSIGNMENTS(rung, plane, column, -1);
    if (const auto& removeLinks = editServices().UpdateWorkbookActionLinks) removeLinks(2, 4, rung, plane, column, 0, 0, 0);
    detachProbesAndClips(rung, plane, column);
    // kMultiCellPart is a marker and not a table index, so the text deletes here and the table
    // check further down leave such cells out.
    if (code != kMultiCellPart) {
        DELETEALLCELLTEXT(rung, plane, column);
        // The texts of ID boxes 3 and 4 go with the symbol too; left in the
        // pool they would be saved with the diagram and never shown again.
        DELETESYMBOLTEXTINARRAY(rung, plane, column, kIdBox3TextKind);
        DELETESYMBOLTEXTINARRAY(rung, plane, column, kIdBox4TextKind);
    }
    // The steps above find their data by the cell's position and links, so the cell may be erased
    // only after them.
    ERASECELLSTRUCTURE(rung, plane, column);
    recomputeShortBits(rung, plane, column);
    // This must follow the erase; before it, the cell being cleared would itself count as a use
    // and the symbol would stay in the table.
    if (code != kMultiCellPart) removeSymbolWhenUnused(code);
    runFindSearchAfterRemoval();
}

// Assignments, groups and the symbol table are not touched, so this suits cells without a table
// symbol, such as wires. A cell holding a symbol needs RemoveSymbolFromCell.
void EraseCell(int32_t rung, int32_t plane, int32_t column)
{
    detachProbesAndClips(rung, plane, column);
    DELETEALLCELLTEXT(rung, plane, column);
    ERASECELLSTRUCTURE(rung, plane, column);
    SETSYMBOLLINESHORTBITS(rung, plane, column);
    runFindSearchAfterRemoval();
}

CellRemovalBatch::CellRemovalBatch()
{
    // A batch opened inside another one does not become the owner, and its end does nothing; the
    // held work waits for the outermost batch.
    if (heldRemovals().open) return;
    owner_ = true;
    heldRemovals().open = true;
    DEFERCELLTEXTDELETES(1);
}

CellRemovalBatch::~CellRemovalBatch()
{
    if (!owner_) return;
    DEFERCELLTEXTDELETES(0);
    // The shared state is taken out and reset before the deletes, so that any removal from here on
    // acts at once instead of being noted in a batch that has already ended.
    HeldRemovals held = std::move(heldRemovals());
    heldRemovals() = HeldRemovals{};
    removeHeldSymbols(held.symbols);
    if (held.findSearch) RunFindSearch();
}

void EraseWireCell(int32_t rung, int32_t plane, int32_t column)
{
    EraseCell(rung, plane, column);
    SetDiagramModified();
    // No undo step is recorded on this path; the undo and redo state is reset instead.
    ResetUndoRedo();
    UpdateRungUsage(rung, plane);
    RefreshMultiCellSymbolPictures();
}

std::string DeleteSymbolQuestion(int32_t symbolClass, int32_t count)
{
    struct KindWords {
        int32_t group;
        const char* kind;
        const char* child;
    };
    static constexpr KindWords kKinds[] = {{14, "relay", "contact"},
                                           {5, "pushbutton control head", "contact"},
                                           {3, "multi-position switch control head", "contact"},
                                           {13, "motor", "switch"},
                                           {22, "phase loss monitor", "contact"}};
    std::string kind, child = "switch";
    // The first row that matches wins. A class outside all rows is named by its own class name in
    // lower case, and its children are called switches.
    for (const KindWords& words : kKinds)
        if (ISSYMBOLACLASSOF(words.group, symbolClass) != 0) {
            kind = words.kind;
            child = words.child;
            break;
        }
    if (kind.empty()) {
        rw::CLASSRECORD record{};
        GETCLASSSTRUCTURE(symbolClass, record);
        kind = rw::codepage::toLower(fieldText(record.ClassName, sizeof record.ClassName));
    }
    const bool one = count == 1;
    // The ending depends on the last letter: "switch" becomes "switches" and "contact" becomes
    // "contacts". Every count other than 1 is worded as "multiple".
    if (!one) child += child.back() == 'h' ? "es" : "s";
    return "This " + kind + " has " + (one ? "one" : "multiple") + " " + child +
           " assigned to it. Do you still wish to delete it?";
}

bool DeleteSymbol(int32_t rung, int32_t plane, int32_t column)
{
    rw::LADINDEX cell{};
    GETLADINDEX(rung, plane, column, cell);
    // Negative codes are not table symbols, so wires and the like are refused here before any
    // question or undo step.
    if (cell.SymbolCode < 0) return false;
    const int32_t symbolClass = cell.SymbolCode > 0 ? GETLADSYMBOLCLASS(cell.SymbolCode) : 0;
    // Only a parent brings up the question. Child cells and common points are deleted without
    // asking.
    if (cell.AssignmentLink > 0 && symbolClass != kCommonPointClass) {
        const std::string question = DeleteSymbolQuestion(symbolClass, GETTOTALASSIGNMENTS(rung, plane, column));
        // The second button, No, is the default, and any result other than Yes keeps the symbol.
        if (ShowMessageBoxSimple(question, msgbox::kYesNo, msgbox::kIconQuestion, msgbox::kDefaultButton2,
                                 kProgramTitle, nullptr) != msgbox::kResultYes) {
            UpdateRungUsage(rung, plane);
            RefreshMultiCellSymbolPictures();
            return false;
        }
    }
    // The undo step is recorded only after the answer, so a declined deletion leaves none behind,
    // and before the removal, while the symbol is still in its cell.
    RecordUndo(kUndoDeleteSymbol);
    RemoveSymbolFromCell(rung, plane, column);
    UpdateRungUsage(rung, plane);
    RefreshMultiCellSymbolPictures();
    return true;
}

void UpdateRungUsage(int32_t rung, int32_t plane)
{
    // Rung 0 is no real rung but asks for a full recount, in which case the plane passed in is
    // ignored.
    if (rung != 0) {
        SETRUNGUSAGEARRAY(rung, plane);
        return;
    }
    SETRUNGUSAGEARRAY(0, 0); // every rung, both planes
}

void RefreshMultiCellSymbolPictures() { SETALLMULTICELLSYMBOLPICTUREITEMPTRS(); }

// SetSymbolLineStubs leaves the line byte of an unflagged main end alone, so bytes from an earlier
// orientation survive it unless they are cleared here first.
void ClearSymbolLineBytes(rw::LADINDEX& cell)
{
    cell.LTLine = 0;
    cell.RBLine = 0;
    cell.ShortBits = 0;
}

int32_t NormalizeSymbolOrientation(int32_t orientation)
{
    const int32_t flips = kFlippedVertically | kFlippedHorizontally;
    // Bits other than the three orientation flags are carried through unchanged.
    const int32_t rest = orientation & ~(kRotated180 | flips);
    const bool rotated = (orientation & kRotated180) != 0;
    const bool flippedV = (orientation & kFlippedVertically) != 0;
    const bool flippedH = (orientation & kFlippedHorizontally) != 0;
    // Two flips make a half turn, and together with a rotation they cancel out to no flag at all.
    // Likewise a rotation with one flip equals the other flip, so at most one of the three flags
    // is left.
    if (flippedV && flippedH) return rest | (rotated ? 0 : kRotated180);
    if (rotated && flippedV) return rest | kFlippedHorizontally;
    if (rotated && flippedH) return rest | kFlippedVertically;
    return orientation;
}

void SwapConnectionWireStyles(int32_t plane, int32_t orientation, const rw::LINECODE& lineCode,
                              std::array<uint8_t, 6>& styles)
{
    using Pairs = std::vector<std::pair<int, int>>; // connection points from 1
    const bool flippedV = (orientation & kFlippedVertically) != 0;
    const bool flippedH = (orientation & kFlippedHorizontally) != 0;
    Pairs pairs;
    // The pairs match the stub tables in SetSymbolLineStubs and must be kept in step with them.
    // Points 5 and 6, the main ends, change places only in the cases where that function swaps
    // them.
    if ((orientation & kRotated180) != 0)
        pairs = {{1, 4}, {2, 3}, {5, 6}};
    else if ((flippedV && plane == 1) || (flippedH && plane == 0))
        pairs = {{1, 2}, {3, 4}};
    else if ((flippedV && plane == 0) || (flippedH && plane == 1))
        pairs = {{1, 3}, {2, 4}, {5, 6}};
    for (const auto& [a, b] : pairs) {
        const bool takesA = lineCodeFlag(lineCode.Entries[a - 1], kTakesWireFlag);
        const bool takesB = lineCodeFlag(lineCode.Entries[b - 1], kTakesWireFlag);
        // A style has to go over only where exactly one of the two points takes a wire. If point 1
        // has style 3 and point 4 takes none, a half turn puts the 3 in place 4. With both or
        // neither taking a wire, the styles stay.
        if (takesA != takesB) std::swap(styles[static_cast<size_t>(a - 1)], styles[static_cast<size_t>(b - 1)]);
    }
}

} // namespace relaywright
