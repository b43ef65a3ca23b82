// The active-help topic choice as tables over a fake of the pointer's place,
// the hover state and what the engine and windows answer: the diagram steps
// in their order (handle, block, drawing object, module, then the grid's
// hot areas), each window step, the places found from widget names, and the
// assignment window's topics. GETACTIVEHELPID gives the numbers.

#include "app/help/active_help_topics.h"
#include "engine/rw16.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace relaywright {
namespace {

// Answers from fixed values; counts the menu look-ups.
struct FakeQueries final : ActiveHelpQueries {
    // 0 is power off, 1 is power on, and the window table also passes 2 for a tripped supply. The
    // tests set it before asking, since many steps give another topic, or none, when the power
    // changes.
    int32_t power = 0;
    // Both layers start shown, so a step drops out for a hidden layer only in a test that clears
    // one of these.
    bool drawingLayer = true, gridLayer = true;
    // 0 means nothing lies under the pointer. With these defaults the handle, block, object and
    // module steps all fall through, and a test fills in only the step it wants to win.
    int32_t handle = 0, handleObjectType = 0;
    bool inBlock = false;
    int32_t object = 0, objectType = 0;
    int32_t module = 0, moduleKind = 0;
    HelpHotArea area;
    HelpCell cellValue;
    bool transformerPart = false;
    int32_t symbolClassValue = 0;
    bool menuEnabled = true;
    bool panelShown = true;
    // -1 stands for no assignment topic. 0 cannot serve for that, because assignmentHelpTopicIndex
    // gives 0 as a real index.
    int32_t assignmentIndex = -1;

    int32_t powerSwitch() override { return power; }
    bool drawingLayerShown() override { return drawingLayer; }
    bool gridLayerShown() override { return gridLayer; }
    // The type is written even when the returned handle is 0, so it means something only beside a
    // nonzero result. The object and module look-ups below follow the same pattern.
    int32_t resizeHandleAt(QPoint, int32_t& type) override
    {
        type = handleObjectType;
        return handle;
    }
    bool inHighlightedBlock(QPoint) override { return inBlock; }
    int32_t drawingObjectAt(QPoint, int32_t& type) override
    {
        type = objectType;
        return object;
    }
    int32_t multiCellSymbolAt(QPoint, int32_t& kind) override
    {
        kind = moduleKind;
        return module;
    }
    HelpHotArea hotAreaAt(QPoint) override { return area; }
    // The same cell comes back for any coordinates, so a topic number alone cannot show that the
    // right cell was asked for. The power point and transformer test covers the coordinates by
    // comparing whole requests.
    HelpCell cell(int32_t, int32_t, int32_t) override { return cellValue; }
    bool isTransformerPart(int32_t) override { return transformerPart; }
    int32_t symbolClass(int32_t) override { return symbolClassValue; }
    bool mainMenuCommandEnabled(int32_t) override { return menuEnabled; }
    bool libraryMenuCommandEnabled(int32_t) override { return menuEnabled; }
    bool popupMenuCommandEnabled(int32_t) override { return menuEnabled; }
    // Multiplying by ten keeps the item and its object type apart: item 2 must come out as type 20
    // and topic 4050, which fails if the toolbar's item is used directly as the type.
    int32_t drawingToolOfItem(int32_t item) override { return item * 10; }
    bool panelButtonsShown() override { return panelShown; }
    int32_t assignmentHelpIndex() override { return assignmentIndex; }
};

// Lets the tables compare plain numbers: a request goes through the engine's numbering, and an
// empty optional, which leaves the pane as it is, becomes -99. That literal has to stay equal to
// kNoChange below.
int32_t topicOf(const std::optional<HelpTopicRequest>& r)
{
    return r ? GETACTIVEHELPID(r->kind, r->flag, r->index, r->second, r->third) : -99;
}

constexpr int32_t kNoChange = -99;
constexpr int32_t kSymbolCode = 7; // a symbol's entry in the diagram's table
// Equal to kSymbolCode but used differently: the code is what the cell refers to, while the class
// is what is added to 1000 with the power off or to 2000 with it on.
constexpr int32_t kRelayClass = 7;

// The fake ignores the point, so the outcome depends only on q and hover. The hover state is
// passed by reference because the choice changes it: over the diagram the main menu's last id is
// cleared.
std::optional<HelpTopicRequest> overDiagram(FakeQueries& q, ActiveHelpHover& hover)
{
    return chooseActiveHelpTopic(PointerPlace{HelpPlace::DiagramWindow0, 0, QPoint(40, 50)}, hover, q);
}

// Going down the table, a row takes away what decided the row before it, so the next step in the
// order comes to light. Handle, block, object and module are all present in the first row, and
// only the cell is left in the last.
TEST(ActiveHelpDiagramSteps, HandleBeforeBlockBeforeObjectBeforeModuleBeforeGrid)
{
    struct Case {
        const char* what;
        int32_t handle;
        bool block;
        int32_t object, module, power;
        bool drawingLayer;
        int32_t topic;
    };
    // The cell below every case holds a relay coil.
    const Case cases[] = {
        {"handle", 3, true, 1, 1, 0, true, 4060 + 5},
        {"handle, drawing layer hidden: the block", 3, true, 1, 1, 0, false, 3820},
        {"block", 0, true, 1, 1, 0, true, 3820},
        {"drawing object", 0, false, 1, 1, 0, true, 4030 + 10},
        {"module, power off", 0, false, 0, 1, 0, true, 3250 + 2},
        {"module, power on: the symbol", 0, false, 0, 1, 1, true, 2000 + kRelayClass},
        {"the grid's symbol", 0, false, 0, 0, 0, true, 1000 + kRelayClass},
    };
    for (const Case& c : cases) {
        FakeQueries q;
        // The three types differ so that the topic tells which step answered: handle type 5 gives
        // 4065, object type 10 gives 4040 and module kind 2 gives 3252.
        q.handle = c.handle, q.handleObjectType = 5, q.inBlock = c.block, q.object = c.object, q.objectType = 10;
        q.module = c.module, q.moduleKind = 2, q.power = c.power, q.drawingLayer = c.drawingLayer;
        // The area holds the cell's rung and two further coordinates, then the kind of spot within
        // it. Kind 1 is the symbol itself, so no box or stub topic gets in the way.
        q.area = {2, 1, 3, 1};
        q.cellValue.symbolReference = kSymbolCode;
        q.symbolClassValue = kRelayClass;
        ActiveHelpHover hover;
        // A leftover id must be there beforehand, or the check that it is cleared would pass
        // without anything having been done.
        hover.mainMenu.lastId = 55;
        EXPECT_EQ(topicOf(overDiagram(q, hover)), c.topic) << c.what;
        EXPECT_EQ(hover.mainMenu.lastId, 0) << "the diagram forgets the main menu's item: " << c.what;
    }
}

// Hot areas count only with the power off: the description box gives 3831 then, but the symbol's
// 2007 with the power on. An empty cell gives 1000 with the power off and leaves the pane alone
// with it on.
TEST(ActiveHelpDiagramSteps, GridTopicsByHotAreaCellAndPower)
{
    struct Case {
        const char* what;
        // A reference above 0 is a symbol, 0 an empty cell, -1 a wire and -4 a cell covered by a
        // module. In the stub rows the two lines hold opposite values, so reading the wrong one
        // changes the topic: the left stub goes by firstLine, the right by secondLine.
        int32_t power, areaKind, reference, firstLine, secondLine;
        bool transformer;
        int32_t topic;
    };
    const Case cases[] = {
        {"description box", 0, 2, kSymbolCode, 0, 0, false, 3831},
        {"ID box 1", 0, 3, kSymbolCode, 0, 0, false, 3834},
        {"ID box 2", 0, 4, kSymbolCode, 0, 0, false, 3834},
        {"ID box 3", 0, 5, kSymbolCode, 0, 0, false, 3834},
        {"ID box 4", 0, 6, kSymbolCode, 0, 0, false, 3834},
        {"left stub not drawn, symbol", 0, 7, kSymbolCode, 0, 1, false, 3830},
        {"right stub not drawn, empty", 0, 8, 0, 1, 0, false, 3833},
        {"left stub drawn: the symbol", 0, 7, kSymbolCode, 1, 0, false, 1000 + kRelayClass},
        {"right stub drawn, empty cell", 0, 8, 0, 0, 1, false, 1000},
        {"symbol", 0, 1, kSymbolCode, 0, 0, false, 1000 + kRelayClass},
        {"symbol, power on", 1, 1, kSymbolCode, 0, 0, false, 2000 + kRelayClass},
        {"description box, power on: the symbol", 1, 2, kSymbolCode, 0, 0, false, 2000 + kRelayClass},
        {"empty cell, power off", 0, 1, 0, 0, 0, false, 1000},
        {"empty cell, power on", 1, 1, 0, 0, 0, false, kNoChange},
        {"wire number box", 0, 19, -1, 0, 0, false, 3832},
        {"wire elsewhere", 0, 1, -1, 0, 0, false, kNoChange},
        {"covered by a module", 0, 1, -4, 0, 0, false, kNoChange},
    };
    for (const Case& c : cases) {
        FakeQueries q;
        q.power = c.power;
        q.area = {2, 1, 3, c.areaKind};
        q.cellValue = {c.reference, c.firstLine, c.secondLine};
        q.transformerPart = c.transformer;
        // Set for the empty cells too, whose expected topic is 1000 and not 1007: the class must
        // not be added where there is no symbol.
        q.symbolClassValue = kRelayClass;
        ActiveHelpHover hover;
        EXPECT_EQ(topicOf(overDiagram(q, hover)), c.topic) << c.what;
    }
}

// Whole requests are compared here, not topic numbers, because these two kinds pass on the cell.
// Area {4, 1, 2, 1} with the power on must become {3, 1, 4, 1, 2} for a power point and {2, 1, 4,
// 1, 2} for a transformer.
TEST(ActiveHelpDiagramSteps, PowerPointsAndTransformersCarryTheCellAndThePower)
{
    for (const int32_t power : {0, 1}) {
        FakeQueries q;
        q.power = power;
        q.area = {4, 1, 2, 1};
        q.cellValue.symbolReference = 1;
        ActiveHelpHover hover;
        EXPECT_EQ(overDiagram(q, hover), (HelpTopicRequest{3, power, 4, 1, 2}));
        q.cellValue.symbolReference = 9;
        q.transformerPart = true;
        EXPECT_EQ(overDiagram(q, hover), (HelpTopicRequest{2, power, 4, 1, 2}));
    }
}

TEST(ActiveHelpDiagramSteps, HiddenGridOrOutsideTheCellsLeavesThePaneButObjectsStillCount)
{
    FakeQueries q;
    q.area = {2, 1, 3, 1};
    q.cellValue.symbolReference = kSymbolCode;
    q.gridLayer = false;
    ActiveHelpHover hover;
    EXPECT_EQ(topicOf(overDiagram(q, hover)), kNoChange);
    // The grid layer is still hidden here, so 4032 can come only from the drawing object, as 4030
    // plus type 2.
    q.object = 4, q.objectType = 2;
    EXPECT_EQ(topicOf(overDiagram(q, hover)), 4032);
    q.object = 0, q.gridLayer = true, q.area = {0, 1, 3, 1};
    EXPECT_EQ(topicOf(overDiagram(q, hover)), kNoChange) << "above the first rung";
}

TEST(ActiveHelpWindowSteps, EachWindowGivesItsTopic)
{
    struct Case {
        const char* what;
        HelpPlace place;
        int32_t part, power;
        int32_t topic;
    };
    // One hover state serves all rows, with the toolbars' items filled in together. A row
    // therefore also shows that its place reads its own item: spacing item 4 gives 3754 and edit
    // item 14 gives 3714.
    ActiveHelpHover hover;
    hover.drawingItem = 2, hover.modesItem = 3, hover.spacingItem = 4, hover.editItem = 14, hover.layersItem = 2;
    hover.probeElement = 5;
    const Case cases[] = {
        {"power switch", HelpPlace::PowerSwitch, 0, 2, 3782},
        {"drawing toolbar: the tool's object type", HelpPlace::DrawingToolbar, 0, 0, 4030 + 20},
        {"mode toolbar", HelpPlace::ModesToolbar, 0, 0, 3863},
        {"spacing toolbar", HelpPlace::SpacingToolbar, 0, 0, 3754},
        {"wire style box", HelpPlace::WireStyleBox, 0, 0, 3741},
        {"wire type box", HelpPlace::WireTypeBox, 0, 0, 3742},
        {"edit toolbar", HelpPlace::EditToolbar, 0, 0, 3714},
        {"layer toolbar", HelpPlace::LayersToolbar, 0, 0, 3772},
        {"find panel", HelpPlace::FindPanel, 0, 0, 3792},
        {"current symbol", HelpPlace::CurrentSymbol, 0, 0, 3800},
        {"main tabs", HelpPlace::MainTabBar, 0, 0, 3810},
        {"library search words, power off", HelpPlace::LibraryWindow, 6, 0, 4196},
        {"library, power on", HelpPlace::LibraryWindow, 2, 1, kNoChange},
        {"panel buttons, power on", HelpPlace::PanelButtons, 0, 1, 3850},
        {"panel buttons, power off", HelpPlace::PanelButtons, 0, 0, 3840},
        {"test probe, power on", HelpPlace::TestProbe, 0, 1, 6005},
        {"test probe, tripped", HelpPlace::TestProbe, 0, 2, kNoChange},
        {"anything else", HelpPlace::Nothing, 0, 0, kNoChange},
    };
    for (const Case& c : cases) {
        FakeQueries q;
        q.power = c.power;
        EXPECT_EQ(topicOf(chooseActiveHelpTopic(PointerPlace{c.place, c.part, {}}, hover, q)), c.topic) << c.what;
    }
    FakeQueries q;
    // With the power off these buttons gave 3840 in the table above, so the missing topic here is
    // due to the hidden panel alone.
    q.panelShown = false;
    EXPECT_EQ(topicOf(chooseActiveHelpTopic(PointerPlace{HelpPlace::PanelButtons, 0, {}}, hover, q)), kNoChange);
    q.assignmentIndex = 121;
    EXPECT_EQ(topicOf(chooseActiveHelpTopic(PointerPlace{HelpPlace::AssignmentWindow, 0, {}}, hover, q)), 5121);
    q.assignmentIndex = -1;
    EXPECT_EQ(topicOf(chooseActiveHelpTopic(PointerPlace{HelpPlace::AssignmentWindow, 0, {}}, hover, q)), kNoChange);
    // 0 is what the edit toolbar leaves behind when the pointer goes, so it must not turn into
    // topic 3700.
    hover.editItem = 0;
    EXPECT_EQ(topicOf(chooseActiveHelpTopic(PointerPlace{HelpPlace::EditToolbar, 0, {}}, hover, q)), kNoChange);
}

TEST(ActiveHelpWindowSteps, WindowToolbarSynchroniseAndFindHaveTopicsOfTheirOwn)
{
    // Positions 12 and 14 have special topics and the others tried share 3790. Unlike the edit
    // toolbar, position 0 still gives a topic here. Position 14 shares 3792 with the find panel.
    const std::pair<int32_t, int32_t> cases[] = {{12, 3791}, {14, 3792}, {1, 3790}, {0, 3790}};
    for (const auto& [position, topic] : cases) {
        ActiveHelpHover hover;
        hover.windowTabItem = position;
        FakeQueries q;
        EXPECT_EQ(topicOf(chooseActiveHelpTopic(PointerPlace{HelpPlace::WindowTabBar, 0, {}}, hover, q)), topic);
    }
}

TEST(ActiveHelpWindowSteps, MenusShowAnEnabledItemAndLibraryAndPopupIdsAreUsedOnce)
{
    struct Case {
        HelpPlace place;
        int32_t base;
        // A pointer to member lets one loop run the same steps on the three menu families, which
        // differ only in base number and in whether the id survives its use.
        MenuHover ActiveHelpHover::*family;
        bool keptAfterUse;
    };
    const Case cases[] = {
        {HelpPlace::MainMenu, 3300, &ActiveHelpHover::mainMenu, true},
        {HelpPlace::LibraryMenu, 4100, &ActiveHelpHover::libraryMenu, false},
        {HelpPlace::PopupMenu, 4500, &ActiveHelpHover::popupMenu, false},
    };
    for (const Case& c : cases) {
        ActiveHelpHover hover;
        FakeQueries q;
        (hover.*c.family).lastId = 55;
        EXPECT_EQ(topicOf(chooseActiveHelpTopic(PointerPlace{c.place, 0, {}}, hover, q)), c.base + 55);
        EXPECT_EQ((hover.*c.family).lastId, c.keptAfterUse ? 55 : 0);
        (hover.*c.family).lastId = 56;
        // The id was set to 56 again just before, since the library and popup families had dropped
        // theirs. Without that, the missing topic could come from the empty id and not from the
        // disabled command.
        q.menuEnabled = false;
        EXPECT_EQ(topicOf(chooseActiveHelpTopic(PointerPlace{c.place, 0, {}}, hover, q)), kNoChange)
            << "a disabled command leaves the pane";
        (hover.*c.family).lastId = 0;
        q.menuEnabled = true;
        EXPECT_EQ(topicOf(chooseActiveHelpTopic(PointerPlace{c.place, 0, {}}, hover, q)), kNoChange);
    }
}

// Names run from the innermost widget outwards, and unnamed or unknown ones are passed over. The
// order matters for the find box: it lies inside picwindow0, yet the find panel must win.
TEST(ActiveHelpPlaces, TheFirstNamedWindowFromTheWidgetOutwardsDecides)
{
    struct Case {
        std::vector<std::string> names;
        HelpPlace place;
        int32_t part;
    };
    const Case cases[] = {
        {{"picwindow0", "frmmainClient", "frmmain"}, HelpPlace::DiagramWindow0, 0},
        {{"picwindow1", "frmmainClient", "frmmain"}, HelpPlace::Nothing, 0},
        {{"", "spacingItem2", "cttoolbarSpacingItems", "cttoolbarSpacing", "pnlToolBar11"}, HelpPlace::SpacingToolbar, 0},
        {{"", "imgPowerSwitchImage0", "pnlToolBar7"}, HelpPlace::PowerSwitch, 0},
        {{"txtFindText", "picFindText", "picwindow0"}, HelpPlace::FindPanel, 0},
        {{"qt_scrollarea_viewport", "txtSymbolsSearchWords", "search", "frmSymbolLibrary"}, HelpPlace::LibraryWindow, 6},
        {{"", "frmSymbolLibrary"}, HelpPlace::LibraryWindow, 0},
        {{"VScrollWindow0", "frmmainClient", "frmmain"}, HelpPlace::Nothing, 0},
        {{}, HelpPlace::Nothing, 0},
    };
    for (const Case& c : cases) {
        const PointerPlace p = placeFromNames(c.names);
        // Calling front() on an empty vector is undefined, and the last case has no names, hence
        // the test before it.
        EXPECT_EQ(p.place, c.place) << (c.names.empty() ? "" : c.names.front());
        EXPECT_EQ(p.part, c.part);
    }
}

TEST(ActiveHelpHoverState, AMenuFamilyKeepsTheLastItemAndEachWindowOnce)
{
    MenuHover menu;
    // Only the addresses of these two matter: they stand in for menu windows, which MenuHover
    // tells apart by pointer.
    int a = 0, b = 0;
    menu.highlight(5, &a);
    menu.highlight(6, &b);
    // Highlighting in the first window again must replace the last id without listing that window
    // a second time, so the count stays at 2.
    menu.highlight(7, &a);
    EXPECT_EQ(menu.lastId, 7);
    EXPECT_EQ(menu.windows.size(), 2u);
    EXPECT_TRUE(menu.shows(&b));
    EXPECT_FALSE(menu.shows(nullptr));
    menu.reset();
    EXPECT_EQ(menu.lastId, 0);
    EXPECT_FALSE(menu.shows(&a));
}

// The index is a hundred per mode plus an offset for the control. The class box adds the class
// index plus one, so class 3 gives 4 in mode 0 and 304 in mode 3. The first option adds 35 in mode
// 0 but 21 in mode 3. A hidden window, a pointer elsewhere or mode 4 gives -1.
TEST(AssignmentHelp, TopicIndexByModeAndControl)
{
    using C = AssignmentControl;
    struct Case {
        bool shown;
        int32_t mode;
        C control;
        int32_t index;
    };
    const int32_t classIndex = 3;
    const Case cases[] = {
        {false, 0, C::ClassBox, -1},      {true, 0, C::ClassBox, 4},        {true, 0, C::FirstOption, 35},
        {true, 0, C::SecondOption, 36},   {true, 0, C::OtherOnWindow, 0},   {true, 0, C::Window, -1},
        {true, 0, C::Elsewhere, -1},      {true, 1, C::ClassBox, 104},      {true, 1, C::FirstDelay, 121},
        {true, 1, C::SecondDelay, 122},   {true, 1, C::OtherOnWindow, 100}, {true, 2, C::Window, 200},
        {true, 2, C::ClassBox, 204},      {true, 2, C::Elsewhere, -1},      {true, 3, C::FirstOption, 321},
        {true, 3, C::SecondOption, 322},  {true, 3, C::ClassBox, 304},      {true, 4, C::ClassBox, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(assignmentHelpTopicIndex(c.shown, c.mode, c.control, classIndex), c.index)
            << "mode " << c.mode << " control " << static_cast<int>(c.control);
}

} // namespace
} // namespace relaywright
