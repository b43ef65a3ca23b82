/*
 * Decides what the user sees while the pointer rests on a diagram: tool tip, status panels,
 * highlighted groups, hover border and the pointer kind, with -1 returned where no kind is chosen.
 * UpdateHoverAtPoint picks one of three paths by mode, access and power, and each path finds the
 * hot area under the cursor. The last hot area is shared state: texts and borders are worked out
 * again only when the area differs from it, and it is reset when the pointer leaves the cells.
 * Most engine and window calls go through the replaceable functions in HoverServices.
 */
#include "app/mainwindow/hover.h"

#include "app/circuit/diagram_overlays.h"
#include "app/display/change_rules.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/in_place_text.h"
#include "app/editing/troubleshooting_menu.h"
#include "app/input/diagram_polling.h"
#include "app/input/interface_modes.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/window_furniture.h"
#include "app/records/engine_codes.h"
#include "app/tables/global_values.h"
#include "app/text/engine_text.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/code_page.h"
#include "shared/records/display.h"
#include "shared/records/symbol.h"
#include "shared/vbmath.h"

#include <QLabel>
#include <QToolTip>

#include <cstring>

namespace relaywright {

namespace {

constexpr int32_t kGetPermission = 0;
constexpr int32_t kAccessModePermission = 10;
constexpr int32_t kTroubleshootingAccess = 1;
constexpr int32_t kRungNumberClassType = 12;
// Symbol codes up to this one get no class type name in engineSymbolFacts.
constexpr int32_t kLastSpecialReference = 7;
constexpr const char* kNoDescription = "<No Description>";
// The RW16Convert class groups the parent sentence names, in the order they are tried.
constexpr int32_t kParentClassGroups[] = {13, 14, 5, 3};

// Gives null when there is no main window or the panel is not a label, so callers have to test the
// result. For n = 8 the name looked up is "pnlstatus8"; the temporary Latin-1 text lives until the
// call has returned.
QLabel* statusPanel(int n)
{
    frmmain* main = mainWindow();
    if (!main) return nullptr;
    return qobject_cast<QLabel*>(main->furniture().panel(QStringLiteral("pnlstatus%1").arg(n).toLatin1().constData()));
}

QString numberOrEmpty(int32_t value) { return value == 0 ? QString() : QString::number(value); }

// Asks for the length first and lets the engine write straight into a string of that size, so
// textOf must not write more than lengthOf reported. A length of zero or less gives an empty text
// without calling textOf.
std::string engineText(int32_t k, int32_t (*lengthOf)(int32_t), void (*textOf)(int32_t, char*))
{
    const int32_t length = lengthOf(k);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length), ' ');
    textOf(k, text.data());
    return text;
}

// Expects a negative link, whose positive value points to the parent: -42 looks up 42. A parent
// without a position gets the same upper-case placeholder as one without a description.
std::string parentName(int32_t assignment)
{
    int32_t position[3] = {};
    if (GETPARENTPOSITIONFROMPTR(-assignment, 0, 0, position) == 0) return rw::codepage::toUpper(kNoDescription);
    const int32_t description = GETLADINDEXDESCRIPTIONPTR(position[0], position[1], position[2]);
    return rw::codepage::toUpper(GetDescriptionSingleLine(description, kNoDescription));
}

// The first group that matches wins, so a class belonging to both 14 and 5 gives 14. Zero means
// that none matched.
int32_t parentClassGroup(int32_t symbolClass)
{
    for (const int32_t group : kParentClassGroups)
        if (ISSYMBOLACLASSOF(group, symbolClass) != 0) return group;
    return 0;
}

// What the symbol hover needs of a cell: its symbol, the numbering of rung
// and location symbols and the counts of the sentence that applies.
SymbolHoverFacts engineSymbolFacts(int32_t rung, int32_t plane, int32_t column, const rw::LADINDEX& read)
{
    // A copy, because the numbering steps below need to read the cell again.
    rw::LADINDEX cell = read;
    SymbolHoverFacts f;
    f.symbolReference = cell.SymbolCode;
    rw::LADSYMBOL symbol{};
    GETLADSYMBOLSTRUCTURE(cell.SymbolCode, symbol);
    // The length is bounded by the field's size, since a name that fills the field may have no
    // terminating null.
    f.symbolName = std::string(symbol.SymbolName, strnlen(symbol.SymbolName, sizeof symbol.SymbolName));
    f.classType = GETLADSYMBOLCLASSTYPE(cell.SymbolCode);
    f.symbolClass = symbol.Class;
    if (cell.SymbolCode > kLastSpecialReference) f.classTypeName = globalValues().classTypeName(f.classType);
    if (f.classType == kRungNumberClassType) {
        // The cell handed in was read before the numbers were generated, so it is read again
        // before its property is used. The contact locations below follow the same order.
        GENERATERUNGNUMBERS();
        GETLADINDEX(rung, plane, column, cell);
        f.rungValue = rw::roundHalfEven(cell.Property2);
    } else if (f.classType == kContactLocationClassType) {
        GENERATECONTACTLOCATIONS();
        GETLADINDEX(rung, plane, column, cell);
        const int32_t entry = cell.Property1 > 0 ? rw::roundHalfEven(cell.Property1) : 0;
        f.locations = engineText(entry, GETCONTACTLOCATIONTEXTLENGTH, GETCONTACTLOCATIONTEXT);
    }
    // The link's sign selects the facts: above zero the assignments or common point members are
    // counted, below zero the parent is named, and zero does neither.
    f.assignment = cell.AssignmentLink;
    f.group = cell.DeviceGroup;
    if (f.group > 0) {
        f.switchGroupTotal = GETGROUPTOTAL(0, f.group);
        f.breakerGroupTotal = GETGROUPTOTAL(1, f.group);
    }
    if (f.assignment > 0) {
        // Both ends of the range count as members: a start of 12 and an end of 15 give 15 - 12 + 1
        // = 4.
        if (f.classType == kCommonPointClassType)
            f.commonPointMembers = GETCOMMONPOINTPTREND(f.assignment) - GETCOMMONPOINTPTRSTART(f.assignment) + 1;
        else
            f.totalAssignments = GETTOTALASSIGNMENTS(rung, plane, column);
    }
    if (f.assignment < 0) f.parentName = parentName(f.assignment);
    f.classGroup = parentClassGroup(f.symbolClass);
    return f;
}

void setSurfaceToolTip(int32_t window, const std::string& tip)
{
    frmmain* main = mainWindow();
    if (!main || window < 0 || window > 1) return;
    main->picwindow(window).setToolTip(editorTextOf(tip));
    // setToolTip affects only the next display; a tip already on screen has to be hidden
    // separately.
    if (tip.empty()) QToolTip::hideText();
}

void setHighlightGroups(const HighlightGroups& groups)
{
    for (size_t n = 0; n < 2; ++n) {
        // The engine numbers its two highlight groups from 1, the array from 0.
        SETGLBHIGHLIGHTGROUPPTR(static_cast<int32_t>(n) + 1, groups.number[n]);
        SETGLBHIGHLIGHTGROUPTYPES(static_cast<int32_t>(n) + 1, groups.type[n]);
    }
}

// Lets the caller skip a redraw of the diagram windows when nothing is highlighted.
bool highlightGroupsSet() { return GETGLBHIGHLIGHTGROUPPTR(1) != 0 || GETGLBHIGHLIGHTGROUPPTR(2) != 0; }

// The lambdas adapt engine calls whose arguments or results differ from what the table expects;
// functions that already fit are assigned directly.
HoverServices defaultHoverServices()
{
    HoverServices s;
    s.hotArea = [](int32_t window, int32_t powerState) { return HotAreaUnderCursor(window, powerState); };
    s.interfaceMode = [] { return InterfaceModeState().Mode; };
    s.powerState = [] { return GETGLBPOWERSWITCH(); };
    s.troubleshootingAccess = [] {
        return ACCESSPERMISSIONFLAG(kGetPermission, kAccessModePermission, 0) == kTroubleshootingAccess;
    };
    s.inPlaceEditorOpen = [] { return FocusedInPlaceBox() != -1; };
    s.endInPlaceTextEdits = EndInPlaceTextEdits;
    s.symbolReference = GETLADINDEXSYMBOLPTR;
    s.readCell = [](int32_t rung, int32_t plane, int32_t column, rw::LADINDEX& cell) {
        GETLADINDEX(rung, plane, column, cell);
    };
    s.symbolFacts = engineSymbolFacts;
    s.setToolTip = setSurfaceToolTip;
    s.showStatus = ShowHoverStatus;
    s.clearStatus = ClearHoverStatus;
    s.redrawDiagramWindows = RedrawDiagramWindows;
    s.showHoverBorder = ShowHoverBorderAt;
    s.hideHoverBorder = HideHoverBorders;
    s.symbolSize = [](int32_t window, int32_t& boxSize, int32_t& lineLength) {
        rw::SymbolSize size{};
        GETDLLSYMBOLSIZESTRUCTURE(size, window);
        boxSize = size.BoxSize;
        lineLength = size.HorizontalLineLength;
    };
    s.troubleshootingMenuOpen = IsTroubleshootingMenuOpen;
    return s;
}

// The part of the cell counts too: moving from a symbol's box to its stub is a change even though
// the cell stays the same.
bool sameAsLast(const DiagramHotArea& hit)
{
    const HotAreaRecord& last = LastHotArea();
    return hit.rung == last.Rung && hit.plane == last.Plane && hit.column == last.Column && hit.kind == last.Kind;
}

void resetLastHotArea() { SetLastHotArea(-1, 0, 0, 0, 0); }

HoverInputs pointerInputs(int32_t mode, int32_t powerState, const DiagramHotArea& hit,
                          int32_t symbolReference, int32_t emptyCellFlag)
{
    HoverInputs in;
    in.mode = mode;
    in.powerState = powerState;
    in.rung = hit.rung;
    in.column = hit.column;
    in.hotAreaKind = hit.kind;
    in.symbolReference = symbolReference;
    in.emptyCellFlag = emptyCellFlag;
    return in;
}

// Connecting-lines mode: "Draw Line" over a cell's box and stubs.
int32_t connectingLinesHover(HoverServices& s, int32_t window, int32_t powerState)
{
    constexpr int32_t kDrawLinePointer = 15;
    const DiagramHotArea hit = s.hotArea(window, powerState);
    // Leaving the cells forgets the last area, so coming back to the same cell shows its status
    // again.
    if (!hit.isCell()) {
        resetLastHotArea();
        s.clearStatus();
    } else if (!sameAsLast(hit)) {
        SetLastHotArea(window, hit.rung, hit.plane, hit.column, hit.kind);
        const bool line = hit.kind == hotarea::kSymbolBox || hit.kind == hotarea::kFirstStub ||
                          hit.kind == hotarea::kSecondStub;
        // Other parts of a cell get an empty text but still show their rung and column.
        s.showStatus(line ? "Draw Line" : "", hit.rung, hit.column);
    }
    // This pointer holds for the whole mode, on a cell or off it.
    return kDrawLinePointer;
}

// Troubleshooting access: a border around the wire or symbol under the
// pointer, no texts; the border stays while the troubleshooting menu is open.
int32_t troubleshootingHover(HoverServices& s, int32_t window, int32_t powerState)
{
    const DiagramHotArea hit = s.hotArea(window, powerState);
    const bool menuOpen = s.troubleshootingMenuOpen();
    if (hit.isCell() && !menuOpen) {
        // The border for this area is already up, so there is nothing to redraw.
        if (sameAsLast(hit)) return -1;
        SetLastHotArea(window, hit.rung, hit.plane, hit.column, hit.kind);
        const int32_t reference = s.symbolReference(hit.rung, hit.plane, hit.column);
        const int32_t classType = reference > 0 ? GETLADSYMBOLCLASSTYPE(reference) : 0;
        int32_t boxSize = 0, lineLength = 0;
        // The sizes are fetched for wire cells only; for others the border calculation receives
        // zeros.
        if (reference == kWireCell) s.symbolSize(window, boxSize, lineLength);
        // When no rectangle results, control falls through to the code below, which removes the
        // old border and forgets the area.
        if (const auto rect = troubleshootingBorderRect(hit.rect, hit.plane, hit.kind, reference, classType, boxSize,
                                                        lineLength)) {
            s.showHoverBorder(window, *rect);
            return -1;
        }
    }
    if (menuOpen) return -1;
    s.hideHoverBorder(-1);
    resetLastHotArea();
    return -1;
}

// The texts and links of a changed hot area of a cell.
void showCellHover(HoverServices& s, int32_t window, const DiagramHotArea& hit, int32_t reference, int32_t emptyCellFlag)
{
    // Stored before the early returns, so an area without texts is not worked out again on the
    // next call.
    SetLastHotArea(window, hit.rung, hit.plane, hit.column, hit.kind);
    // Empty cells, and parts outside the symbol's box, need no symbol facts; their texts follow
    // from the kind and the reference alone, with the empty cell flag.
    if (reference <= 0 || hit.kind != hotarea::kSymbolBox) {
        const HoverTexts texts = cellHoverTexts(hit.kind, reference, emptyCellFlag);
        if (!texts.show) return;
        s.showStatus(texts.status, hit.rung, hit.column);
        s.setToolTip(window, texts.tip);
        return;
    }
    // Open text edits are ended before the cell is read, so the facts below are gathered after
    // them.
    s.endInPlaceTextEdits();
    rw::LADINDEX cell{};
    s.readCell(hit.rung, hit.plane, hit.column, cell);
    const SymbolHoverFacts facts = s.symbolFacts(hit.rung, hit.plane, hit.column, cell);
    const RelationSentence sentence = relationSentence(facts);
    // Setting the groups only changes engine values; the redraw makes them visible. The previous
    // highlight was already cleared in UpdateHoverAtPoint.
    if (sentence.highlight) {
        setHighlightGroups(*sentence.highlight);
        s.redrawDiagramWindows();
    }
    const HoverTexts texts = symbolHoverTexts(facts, sentence.text);
    s.showStatus(texts.status, hit.rung, hit.column);
    s.setToolTip(window, texts.tip);
}

} // namespace

// Built on first use and returned by reference, so a caller can replace single functions. A
// replacement stays in force until resetHoverServices.
HoverServices& hoverServices()
{
    static HoverServices services = defaultHoverServices();
    return services;
}

void resetHoverServices() { hoverServices() = defaultHoverServices(); }

int32_t UpdateHoverAtPoint(int32_t window, const gdi::POINT& /*point*/, int32_t emptyCellFlag)
{
    HoverServices& s = hoverServices();
    // Window -1 only forgets the last area; texts and borders are left as they are.
    if (window == -1) {
        resetLastHotArea();
        return -1;
    }
    const int32_t mode = s.interfaceMode();
    const int32_t powerState = s.powerState();
    // The order of these tests matters: connecting-lines mode comes first whatever the power or
    // access, then troubleshooting with the power off. The normal hover needs the power off and no
    // in-place editor open.
    if (mode == kConnectingLinesMode) return connectingLinesHover(s, window, powerState);
    if (s.troubleshootingAccess() && isPowerOff(powerState)) return troubleshootingHover(s, window, powerState);
    if (s.inPlaceEditorOpen() || !isPowerOff(powerState)) return -1;

    const DiagramHotArea hit = s.hotArea(window, powerState);
    const int32_t reference = hit.isCell() ? s.symbolReference(hit.rung, hit.plane, hit.column) : 0;
    // Worked out before the comparison with the last area, because mode, power and the empty cell
    // flag can change the pointer while the cursor stays put.
    const int32_t pointer = hoverPointerKind(pointerInputs(mode, powerState, hit, reference, emptyCellFlag));
    if (sameAsLast(hit)) return pointer;

    // What belonged to the old area goes first, so an area without texts does not keep the old tip
    // or highlight.
    s.setToolTip(window, "");
    if (highlightGroupsSet()) {
        setHighlightGroups(HighlightGroups{});
        s.redrawDiagramWindows();
    }
    if (!hit.isCell()) {
        resetLastHotArea();
        s.clearStatus();
        return -1;
    }
    showCellHover(s, window, hit, reference, emptyCellFlag);
    return pointer;
}

void ShowHoverStatus(const std::string& text, int32_t rung, int32_t column)
{
    QLabel* textPanel = statusPanel(8);
    QLabel* rungPanel = statusPanel(6);
    QLabel* columnPanel = statusPanel(7);
    // The three panels are written together or not at all.
    if (!textPanel || !rungPanel || !columnPanel) return;
    textPanel->setText(editorTextOf(text));
    rungPanel->setText(numberOrEmpty(rung));
    columnPanel->setText(numberOrEmpty(column));
}

void ClearHoverStatus()
{
    for (int32_t n = 0; n <= 1; ++n) setSurfaceToolTip(n, "");
    QLabel* rungPanel = statusPanel(6);
    // A blank rung panel is taken as the sign that the status is already clear. The tool tips are
    // emptied before this test, so they go in either case.
    if (!rungPanel || rungPanel->text().isEmpty()) return;
    for (int n = 6; n <= 8; ++n) statusPanel(n)->clear();
}

// With a window given, the hover stays while the cursor is still over one of its cells; -1 clears
// without asking.
void ClearHoverWhenIdle(int32_t window)
{
    if (window != -1) {
        HoverServices& s = hoverServices();
        if (s.hotArea(window, s.powerState()).isCell()) return;
    }
    resetLastHotArea();
    ClearHoverStatus();
}

// Goes through the table, so a replaced border function is used here as well.
void HideHoverBorder(int32_t which) { hoverServices().hideHoverBorder(which); }

} // namespace relaywright
