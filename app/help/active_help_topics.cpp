/*
 * Works out which help topic belongs to the place under the pointer. placeFromNames turns the
 * names of the nested windows into a place, and chooseActiveHelpTopic turns a place into a
 * request, using the items remembered in the hover state and the answers of the ActiveHelpQueries
 * object. The diagram goes through a fixed series of hit tests, from resize handles down to the
 * grid cell. An empty result means that there is no topic to show. assignmentHelpTopicIndex
 * separately works out the number for the assignment window.
 */
#include "app/help/active_help_topics.h"

#include <algorithm>
#include <array>
#include <utility>

namespace relaywright {

// ---- Hover state ---------------------------------------------------------------
void MenuHover::highlight(int32_t id, const void* window)
{
    // The id changes even when the window is null or already listed; a window is listed once.
    lastId = id;
    if (window != nullptr && !shows(window)) windows.push_back(window);
}

bool MenuHover::shows(const void* window) const
{
    // Compares addresses without following them, so reset has to empty the list before an address
    // can be used again for another window.
    return window != nullptr && std::find(windows.begin(), windows.end(), window) != windows.end();
}

void MenuHover::reset()
{
    lastId = 0;
    windows.clear();
}

ActiveHelpHover& activeHelpHover()
{
    static ActiveHelpHover hover;
    return hover;
}

// ---- The place under the pointer --------------------------------------------------
namespace {

// A spare element in the table would hold an empty name and match an empty window name, so the
// array size must equal the number of rows.
struct NamedPlace {
    std::string_view name;
    HelpPlace place;
    int32_t part;
};

// The windows the steps compare with, by their form names.
constexpr std::array<NamedPlace, 28> kNamedPlaces{{
    {"picwindow0", HelpPlace::DiagramWindow0, 0},
    {"pnlToolBar7", HelpPlace::PowerSwitch, 0},
    {"imgPowerSwitchImage0", HelpPlace::PowerSwitch, 0},
    {"cttoolbarDrawing", HelpPlace::DrawingToolbar, 0},
    {"cttoolbarInterfaceModes", HelpPlace::ModesToolbar, 0},
    {"cttoolbarSpacing", HelpPlace::SpacingToolbar, 0},
    {"ctcomboWireStyles", HelpPlace::WireStyleBox, 0},
    {"ctcomboConnectingWireTypes", HelpPlace::WireTypeBox, 0},
    {"cttoolbarEdit", HelpPlace::EditToolbar, 0},
    {"cttoolbarLayers", HelpPlace::LayersToolbar, 0},
    {"cttbWindow0", HelpPlace::WindowTabBar, 0},
    {"picFindText", HelpPlace::FindPanel, 0},
    {"picSymbol0", HelpPlace::CurrentSymbol, 0},
    {"MainTabToolBar", HelpPlace::MainTabBar, 0},
    {"SymbolsTabToolBar", HelpPlace::LibraryWindow, 1},
    {"ctcomboLibraries", HelpPlace::LibraryWindow, 2},
    {"ucAnimatedBorderSymbolSelection", HelpPlace::LibraryWindow, 3},
    {"Picture1", HelpPlace::LibraryWindow, 4},
    {"txtSymbolsSearchWords", HelpPlace::LibraryWindow, 6},
    {"frmSymbolLibrary", HelpPlace::LibraryWindow, 0},
    {"frmPanelButtons", HelpPlace::PanelButtons, 0},
    {"frmAssignment", HelpPlace::AssignmentWindow, 0},
    {"frmTestProbe", HelpPlace::TestProbe, 0},
    // Names that end the search: the second diagram window and the frames
    // around what the steps name (a place inside them was found before).
    {"picwindow1", HelpPlace::Nothing, 0},
    {"pnlToolBar11", HelpPlace::Nothing, 0},
    {"pnlToolBarWindow1", HelpPlace::Nothing, 0},
    {"frmmainClient", HelpPlace::Nothing, 0},
    {"frmmain", HelpPlace::Nothing, 0},
}};

} // namespace

PointerPlace placeFromNames(const std::vector<std::string>& namesInnermostFirst)
{
    // The first known name wins: Picture1 inside frmSymbolLibrary gives part 4, not the window's
    // own part 0. Unknown names are passed over.
    for (const std::string& name : namesInnermostFirst) {
        const auto found = std::find_if(kNamedPlaces.begin(), kNamedPlaces.end(),
                                        [&name](const NamedPlace& p) { return p.name == name; });
        // The pointer position stays at its default, yet the diagram tests read place.client, so
        // the caller has to set it.
        if (found != kNamedPlaces.end()) return PointerPlace{found->place, found->part, {}};
    }
    return {};
}

// ---- The topic choice ----------------------------------------------------------------
namespace {

namespace kind {
constexpr int32_t kSymbol = 1, kTransformer = 2, kPowerPoint = 3, kMenuCommand = 4, kEditToolbar = 6,
                  kWireBoxes = 7, kSpacing = 8, kDrawingObject = 9, kResizeHandle = 10, kLayers = 12,
                  kPowerSwitch = 13, kWindowParts = 14, kCurrentSymbol = 15, kMainTabs = 16, kLibraryMenu = 17,
                  kLibraryWindow = 18, kBlock = 20, kCellParts = 21, kPanelButtons = 22, kMultiCell = 24,
                  kPopupMenu = 25, kAssignment = 26, kTestProbe = 32, kModes = 34;
}

// Hot-area kinds of GETHOTAREA.
constexpr int32_t kDescriptionArea = 2, kFirstIdArea = 3, kSecondIdArea = 4, kThirdIdArea = 5,
                  kFourthIdArea = 6, kLeftTopStub = 7, kRightBottomStub = 8, kWireNumberArea = 19;
constexpr int32_t kPowerPointReference = 1, kWireReference = -1;
constexpr int32_t kStubDrawnBit = 1;

HelpTopicRequest request(int32_t topicKind, int32_t index, int32_t flag = 0)
{
    // The flag is the second field although it is the last parameter; the last two fields serve
    // the power point and transformer requests, which pass plane and column there.
    return HelpTopicRequest{topicKind, flag, index, 0, 0};
}

// Steps 6 and 7 of the diagram: the grid under the pointer.
std::optional<HelpTopicRequest> gridTopic(QPoint point, ActiveHelpQueries& q)
{
    if (!q.gridLayerShown()) return std::nullopt;
    const HelpHotArea area = q.hotAreaAt(point);
    if (area.rung < 1 || area.column < 1) return std::nullopt;
    const HelpCell cell = q.cell(area.rung, area.plane, area.column);
    const int32_t p = q.powerSwitch();
    const int32_t reference = cell.symbolReference;
    // With the power switch at 0, the parts of a cell come before its symbol: area 5 gives part 4
    // even where a symbol lies.
    if (p == 0) {
        if (area.kind == kThirdIdArea || area.kind == kFourthIdArea) return request(kind::kCellParts, 4);
        if (area.kind == kDescriptionArea) return request(kind::kCellParts, 1);
        if (area.kind == kFirstIdArea || area.kind == kSecondIdArea) return request(kind::kCellParts, 4);
        // A stub is bare while bit 0 of its line word is clear: a word of 6 is bare, 7 is drawn. A
        // drawn one goes on to the symbol tests.
        const bool bareStub = (area.kind == kLeftTopStub && (cell.firstLineWord & kStubDrawnBit) == 0) ||
                              (area.kind == kRightBottomStub && (cell.secondLineWord & kStubDrawnBit) == 0);
        if (bareStub) return request(kind::kCellParts, reference != 0 ? 0 : 3);
    }
    // Reference 1 has to be caught before the test for positive references, which would treat it
    // as an ordinary symbol.
    if (reference == kPowerPointReference)
        return HelpTopicRequest{kind::kPowerPoint, p, area.rung, area.plane, area.column};
    if (reference != 0 && q.isTransformerPart(reference))
        return HelpTopicRequest{kind::kTransformer, p, area.rung, area.plane, area.column};
    if (reference == kWireReference && area.kind == kWireNumberArea) return request(kind::kCellParts, 2);
    if (reference == 0 && p == 0) return request(kind::kSymbol, 0);
    if (reference > 0) return request(kind::kSymbol, q.symbolClass(reference), p);
    // Left over are empty cells with the switch away from 0 and negative references that matched
    // no test above.
    return std::nullopt;
}

std::optional<HelpTopicRequest> diagramTopic(QPoint point, ActiveHelpHover& hover, ActiveHelpQueries& q)
{
    // Forgets the menu command once the pointer is over the diagram, so that a later visit to the
    // main menu does not show an old one.
    hover.mainMenu.lastId = 0;
    int32_t type = 0;
    // The first hit decides: handles, highlighted block, drawing objects, multi-cell symbols, then
    // the grid.
    if (q.drawingLayerShown() && q.resizeHandleAt(point, type) >= 1) return request(kind::kResizeHandle, type);
    if (q.inHighlightedBlock(point)) return request(kind::kBlock, 0);
    if (q.drawingObjectAt(point, type) != 0) return request(kind::kDrawingObject, type);
    int32_t multiCellKind = 0;
    if (q.powerSwitch() == 0 && q.multiCellSymbolAt(point, multiCellKind) > 0)
        return request(kind::kMultiCell, multiCellKind);
    return gridTopic(point, q);
}

// A remembered menu id that names an enabled control gives a topic.
std::optional<HelpTopicRequest> menuTopic(int32_t topicKind, int32_t id, bool enabled)
{
    if (id == 0 || !enabled) return std::nullopt;
    return request(topicKind, id);
}

constexpr int32_t kSyncPosition = 12, kFindPosition = 14;

// Position 14 gives 2, the same topic as the find panel itself; positions other than 12 and 14
// give 0.
int32_t windowTabIndex(int32_t position)
{
    if (position == kSyncPosition) return 1;
    if (position == kFindPosition) return 2;
    return 0;
}

} // namespace

std::optional<HelpTopicRequest> chooseActiveHelpTopic(const PointerPlace& place, ActiveHelpHover& hover,
                                                      ActiveHelpQueries& q)
{
    switch (place.place) {
    case HelpPlace::DiagramWindow0: return diagramTopic(place.client, hover, q);
    case HelpPlace::MainMenu: {
        // Read without clearing, unlike the two other menus: the id lasts until another highlight,
        // a visit to the diagram or a reset.
        const int32_t id = hover.mainMenu.lastId;
        return menuTopic(kind::kMenuCommand, id, id != 0 && q.mainMenuCommandEnabled(id));
    }
    case HelpPlace::PowerSwitch: return request(kind::kPowerSwitch, q.powerSwitch());
    case HelpPlace::DrawingToolbar: return request(kind::kDrawingObject, q.drawingToolOfItem(hover.drawingItem));
    case HelpPlace::ModesToolbar: return request(kind::kModes, hover.modesItem);
    case HelpPlace::SpacingToolbar: return request(kind::kSpacing, hover.spacingItem);
    case HelpPlace::WireStyleBox: return request(kind::kWireBoxes, 11);
    case HelpPlace::WireTypeBox: return request(kind::kWireBoxes, 12);
    case HelpPlace::EditToolbar:
        // An item of 0 or less gives nothing here, whereas the modes, spacing and layers toolbars
        // pass their item on as it is.
        if (hover.editItem > 0) return request(kind::kEditToolbar, hover.editItem);
        return std::nullopt;
    case HelpPlace::LayersToolbar: return request(kind::kLayers, hover.layersItem);
    case HelpPlace::WindowTabBar: return request(kind::kWindowParts, windowTabIndex(hover.windowTabItem));
    case HelpPlace::FindPanel: return request(kind::kWindowParts, 2);
    case HelpPlace::CurrentSymbol: return request(kind::kCurrentSymbol, 0);
    case HelpPlace::MainTabBar: return request(kind::kMainTabs, 0);
    case HelpPlace::LibraryMenu: {
        // Takes the id and leaves 0, so one highlight yields at most one request; looking again
        // without a new highlight gives nothing.
        const int32_t id = std::exchange(hover.libraryMenu.lastId, 0);
        return menuTopic(kind::kLibraryMenu, id, id != 0 && q.libraryMenuCommandEnabled(id));
    }
    case HelpPlace::LibraryWindow:
        if (q.powerSwitch() != 0) return std::nullopt;
        return request(kind::kLibraryWindow, place.part);
    case HelpPlace::PanelButtons:
        if (!q.panelButtonsShown()) return std::nullopt;
        return request(kind::kPanelButtons, 0, q.powerSwitch());
    case HelpPlace::PopupMenu: {
        const int32_t id = std::exchange(hover.popupMenu.lastId, 0);
        return menuTopic(kind::kPopupMenu, id, id != 0 && q.popupMenuCommandEnabled(id));
    }
    case HelpPlace::AssignmentWindow: {
        const int32_t index = q.assignmentHelpIndex();
        if (index == -1) return std::nullopt;
        return request(kind::kAssignment, index);
    }
    case HelpPlace::TestProbe:
        if (q.powerSwitch() != 1) return std::nullopt;
        return request(kind::kTestProbe, hover.probeElement);
    case HelpPlace::Nothing: break;
    }
    return std::nullopt;
}

// ---- The assignment window ---------------------------------------------------------------
int32_t assignmentHelpTopicIndex(bool shown, int32_t mode, AssignmentControl control, int32_t classIndex)
{
    constexpr int32_t kContacts = 0, kReaction = 1, kSwitchGroup = 2, kCommonPoint = 3;
    if (!shown || mode < kContacts || mode > kCommonPoint) return -1;
    // Each mode has its own block of a hundred: the common point mode with the second option gives
    // 300 + 22 = 322.
    const int32_t base = mode * 100;
    const auto value = [&]() -> int32_t {
        if (control == AssignmentControl::ClassBox) return classIndex + 1;
        switch (mode) {
        case kContacts:
            // Class numbers are five apart: class index 2 gives 30 for the first option and 31 for
            // the second.
            if (control == AssignmentControl::FirstOption) return classIndex * 5 + 20;
            if (control == AssignmentControl::SecondOption) return classIndex * 5 + 21;
            break;
        case kReaction:
            if (control == AssignmentControl::FirstDelay) return 21;
            if (control == AssignmentControl::SecondDelay) return 22;
            break;
        case kSwitchGroup:
            if (control == AssignmentControl::Window) return 0;
            break;
        case kCommonPoint:
            if (control == AssignmentControl::FirstOption) return 21;
            if (control == AssignmentControl::SecondOption) return 22;
            break;
        default: break;
        }
        // A control without a number of its own in this mode gives 0, which ends as the bare base;
        // Elsewhere, and a Window not handled above, give no topic.
        return control == AssignmentControl::Elsewhere || control == AssignmentControl::Window ? -1 : 0;
    }();
    // -1 must not be added to the base: in mode 1 it would become 99, a number in the block of
    // mode 0.
    return value == -1 ? -1 : base + value;
}

} // namespace relaywright
