/*
 * Turns clicks on diagram symbols into a chosen parent and links to its children.
 * AssignmentModeClick reads the clicked cell and its symbol from the engine and goes by the parent
 * kind in the shared mode values: kNoParent leads to chooseParent, a positive kind to clickChild,
 * and kInactive to neither. Both paths update those values, and the panel is rebuilt from them
 * afterwards. Escape drops the parent but keeps the mode, while ResetAssignmentModeValues sets the
 * state for entering or leaving it.
 */
#include "app/circuit/assignment_mode.h"

#include "app/circuit/assignment_links.h"
#include "app/circuit/run_services.h"
#include "app/dialogs/message_box.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/diagram_window_widgets.h"
#include "app/display/pointers.h"
#include "engine/rw16.h"

#include <QApplication>

#include <cstdlib>

namespace relaywright {

namespace {

using namespace assignmode;

constexpr int32_t kSymbolBoxArea = 1;

AssignmentModeServices defaultServices()
{
    AssignmentModeServices s;
    // Without diagram windows the hit keeps rung 0, which AssignmentModeMouseDown takes as a miss.
    s.hitTest = [](int32_t window) {
        AssignmentHit hit;
        DiagramSurfaces* main = diagramWindows();
        if (!main) return hit;
        int32_t rect[4] = {};
        constexpr int32_t kSearchMode = 0, kLineFlag = 1;
        GETHOTAREA(main->picwindow(window).hwnd(), window, kSearchMode, hit.rung, hit.plane, hit.column, hit.kind,
                   rect, main->HScrollWindow(window).value(), main->VScrollWindow(window).value(), kLineFlag);
        return hit;
    };
    s.SetWindowCursor = [](int32_t window, int32_t kind) { SetWindowCursor(window, kind); };
    s.RedrawDiagramWindows = [] { RedrawDiagramWindows(); };
    // The panel's own rebuild once a panel is connected (ConnectAssignmentPanel).
    s.rebuildPanel = [] {};
    s.waitForButtonUp = [] {
        while (QApplication::mouseButtons() != Qt::NoButton) QApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    return s;
}

// The values go to the engine before the redraw because the engine draws the link lines of the
// parent they name.
void refreshAfterChange(int32_t window, int32_t cursor)
{
    const AssignmentModeServices& s = assignmentModeServices();
    SendAssignmentModeValues();
    callIfSet(s.SetWindowCursor, window, cursor);
    callIfSet(s.RedrawDiagramWindows);
    callIfSet(s.rebuildPanel);
}

void chooseParent(int32_t window, int32_t rung, int32_t plane, int32_t column, const rw::LADINDEX& cell,
                  const rw::LADSYMBOL& symbol)
{
    const AssignmentModeServices& s = assignmentModeServices();
    callIfSet(s.resetPanelScroll);
    callIfSet(s.setPanelTitle, AssignmentPanelTitle(symbol.ClassType));
    // A symbol that cannot be a parent leaves the kind at kNoParent, so the next click chooses
    // again.
    if (ISASSIGNMENTMODEVALIDPARENT(symbol.ClassType, symbol.Class) == 0) return;
    AssignmentModeRecord& v = AssignmentModeValues();
    v[kParentKind] = symbol.ClassType;
    v[kGroupNumber] = 0;
    if (symbol.ClassType == kSwitch) {
        v[kGroupNumber] = cell.DeviceGroup;
        int32_t link = cell.AssignmentLink;
        // A switch group may hold its assignment through another member than the clicked one. If
        // the clicked switch has link 0 but record 12 of its group names a cell with link -30, the
        // mode number becomes 30.
        if (const int32_t member = cell.DeviceGroup > 0 ? ISANYMEMBEROFSWITCHGROUPASSIGNED(cell.DeviceGroup) : 0) {
            rw::GROUPMEMBER record{};
            GETLADGROUPSTRUCTURE(0, member, record);
            link = GETLADINDEXASSIGNMENTPTR(record.MemberRung, record.MemberPlane, record.MemberColumn);
        }
        v[kAssignmentNumber] = std::abs(link);
    } else if (symbol.ClassType == kBreaker) {
        // Breakers are matched by group number alone, so they carry no assignment number.
        v[kGroupNumber] = cell.DeviceGroup;
        v[kAssignmentNumber] = 0;
    } else {
        v[kAssignmentNumber] = std::abs(cell.AssignmentLink);
    }
    v[kParentRung] = rung;
    v[kParentColumn] = column;
    v[kParentPlane] = plane;
    refreshAfterChange(window, kCursorAssignmentIdle);
}

LinkSet linkSetFor(int32_t kind)
{
    if (kind == kSwitch) return LinkSet::SwitchGroup;
    if (kind == kBreaker) return LinkSet::BreakerGroup;
    return LinkSet::Assignment;
}

void linkChild(int32_t window, int32_t rung, int32_t plane, int32_t column, const rw::LADINDEX& cell,
               const rw::LADSYMBOL& symbol)
{
    AssignmentModeRecord& v = AssignmentModeValues();
    const int32_t kind = v[kParentKind];
    if (symbol.ClassType == kContact) {
        rw::LADSYMBOL parentSymbol{};
        const int32_t code = GETLADINDEXSYMBOLPTR(v[kParentRung], v[kParentPlane], v[kParentColumn]);
        if (code > 0) GETLADSYMBOLSTRUCTURE(code, parentSymbol);
        const int32_t maximum = GetMaximumContacts(parentSymbol);
        // The limit is tested before anything is changed, so a refusal leaves the values and the
        // display as they were. With a maximum of 25, the click that would add a 26th contact
        // stops here.
        if (maximum > 0 && GETTOTALASSIGNMENTS(v[kParentRung], v[kParentPlane], v[kParentColumn]) == maximum) {
            ShowMessageBoxSimple(ContactLimitMessage(maximum), msgbox::kOk, msgbox::kIconInformation, 0,
                                 kProgramTitle, nullptr);
            return;
        }
    }
    const LinkSet set = linkSetFor(kind);
    const int32_t previousLink = std::abs(cell.AssignmentLink);
    // A switch associated by a click keeps the delays it had.
    LinkDelays delays;
    if (symbol.ClassType == kSwitch && set == LinkSet::Assignment) delays = CellDelays(cell);
    const int32_t result = LinkParentAndChild(v[kParentRung], v[kParentPlane], v[kParentColumn], 0, rung, plane,
                                              column, symbol.ClassType, symbol.Class, set, delays, false);
    if (set == LinkSet::SwitchGroup) {
        // A switch joining a group may already be linked to a load. If that is the group's own
        // list, the separate link is removed and the list's new number is stored. If the group had
        // no list, it takes the switch's: 0 and a link of -12 give 12. Otherwise the number stays.
        if (v[kAssignmentNumber] != 0 && v[kAssignmentNumber] == previousLink)
            v[kAssignmentNumber] = std::abs(RemoveChildAssignment(rung, plane, column));
        else if (v[kAssignmentNumber] == 0)
            v[kAssignmentNumber] = previousLink;
        v[kGroupNumber] = std::abs(result);
    } else if (set == LinkSet::BreakerGroup) {
        v[kGroupNumber] = std::abs(result);
    } else {
        v[kAssignmentNumber] = std::abs(result);
    }
    refreshAfterChange(window, kCursorAssignmentIdle);
}

void clickChild(int32_t window, int32_t rung, int32_t plane, int32_t column, const rw::LADINDEX& cell,
                const rw::LADSYMBOL& symbol)
{
    AssignmentModeRecord& v = AssignmentModeValues();
    if (IsValidAssignmentChild(v, rung, plane, column, cell, symbol) == 0) return;
    const bool byGroup = v[kParentKind] == kSwitch || v[kParentKind] == kBreaker;
    // A value of 0 means a free symbol, which is linked; the parent's own number means a present
    // child, which is removed. With mode number 8, a child holding -8 is taken away, while one
    // holding 5 belongs elsewhere and is left alone.
    const int32_t childValue = std::abs(byGroup ? cell.DeviceGroup : cell.AssignmentLink);
    const int32_t modeNumber = byGroup ? v[kGroupNumber] : v[kAssignmentNumber];
    if (childValue == 0) {
        linkChild(window, rung, plane, column, cell, symbol);
    } else if (childValue == modeNumber) {
        RemoveAssignmentModeChild(modeNumber, cell, rung, plane, column);
        const AssignmentModeServices& s = assignmentModeServices();
        callIfSet(s.SetWindowCursor, window, kCursorAssignable);
        callIfSet(s.RedrawDiagramWindows);
        callIfSet(s.rebuildPanel);
    }
}

} // namespace

AssignmentModeServices& assignmentModeServices()
{
    static AssignmentModeServices services = defaultServices();
    return services;
}

// This also drops the functions of a connected panel, as the whole set is replaced.
void resetAssignmentModeServices() { assignmentModeServices() = defaultServices(); }

void AssignmentModeClick(int32_t window, int32_t rung, int32_t plane, int32_t column)
{
    clearHighlightGroups();
    rw::LADINDEX cell{};
    GETLADINDEX(rung, plane, column, cell);
    rw::LADSYMBOL symbol{};
    // An empty cell leaves the symbol zeroed, so it goes on with class type 0.
    if (cell.SymbolCode > 0) GETLADSYMBOLSTRUCTURE(cell.SymbolCode, symbol);
    if (AssignmentModeValues()[kParentKind] == kNoParent)
        chooseParent(window, rung, plane, column, cell, symbol);
    else if (AssignmentModeValues()[kParentKind] > 0)
        clickChild(window, rung, plane, column, cell, symbol);
}

void AssignmentModeMouseDown(int32_t window, int32_t)
{
    const AssignmentModeServices& s = assignmentModeServices();
    const AssignmentHit hit = s.hitTest ? s.hitTest(window) : AssignmentHit{};
    if (hit.rung > 0 && hit.kind == kSymbolBoxArea) AssignmentModeClick(window, hit.rung, hit.plane, hit.column);
    // The wait runs after a miss too, so the handler returns once the button is released.
    callIfSet(s.waitForButtonUp);
}

bool AssignmentModeEscape()
{
    AssignmentModeRecord& v = AssignmentModeValues();
    // Both kNoParent and kInactive are not positive, so neither counts as a parent to drop.
    if (v[kParentKind] <= 0) return false;
    v = {kNoParent, 0, 0, 0, 0, 0};
    const AssignmentModeServices& s = assignmentModeServices();
    SendAssignmentModeValues();
    callIfSet(s.setPanelTitle, std::string("Assignments / Associations / Groups"));
    callIfSet(s.rebuildPanel);
    callIfSet(s.RedrawDiagramWindows);
    return true;
}

void ResetAssignmentModeValues(bool active)
{
    AssignmentModeRecord& v = AssignmentModeValues();
    // With -1 the next click picks a parent; with 0 clicks do nothing. Redrawing and rebuilding
    // the panel are left to the caller.
    v = {active ? kNoParent : kInactive, 0, 0, 0, 0, 0};
    SendAssignmentModeValues();
}

} // namespace relaywright
