#pragma once
// What the active-help pane shows for the pointer's place, as plain parts:
// the hover state the windows write (`activeHelpHover()`), the place under
// the pointer (`HelpPlace`, found from the names of the widget and its
// parents), and the topic choice over both (`chooseActiveHelpTopic`). The
// engine and the windows are reached through `ActiveHelpQueries`, so the
// choice is tested as a table with a fake; `GETACTIVEHELPID` turns the chosen
// request into the topic number.

#include <QPoint>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

// ---- Hover state ---------------------------------------------------------------
// One menu family: the id of the control last highlighted and the windows of
// the bars that showed highlighted controls (no duplicates).
struct MenuHover {
    int32_t lastId = 0;
    std::vector<const void*> windows;

    void highlight(int32_t id, const void* window);
    bool shows(const void* window) const;
    void reset();
};

// Written by the menus, toolbars and windows that own them; read here.
struct ActiveHelpHover {
    MenuHover mainMenu;    // the main window's menu bar and its popups
    MenuHover libraryMenu; // the symbol library window's menus
    MenuHover popupMenu;   // the context menus
    // The item under the pointer of each toolbar (its hover event), 0 none.
    int32_t editItem = 0;    // the edit toolbar: the button's id
    int32_t layersItem = 0;  // the layer toolbar: item 1..4
    int32_t drawingItem = 0; // the drawing toolbar: item 1..8
    int32_t spacingItem = 0; // the spacing toolbar: command 1..4
    int32_t modesItem = 0;   // the interface-mode toolbar: item 1..5
    int32_t windowTabItem = 0; // the first window's toolbar: position 1..14
    int32_t probeElement = 0;  // the test probe element, 0..13
};
ActiveHelpHover& activeHelpHover();

// ---- The place under the pointer --------------------------------------------------
enum class HelpPlace : uint8_t {
    Nothing,
    DiagramWindow0,
    MainMenu,
    PowerSwitch,
    DrawingToolbar,
    ModesToolbar,
    SpacingToolbar,
    WireStyleBox,
    WireTypeBox,
    EditToolbar,
    LayersToolbar,
    WindowTabBar,
    FindPanel,
    CurrentSymbol,
    MainTabBar,
    LibraryMenu,
    LibraryWindow, // part: 0 the window, 1 tool bar, 2 library box, 3 selection border, 4 picture, 6 search words
    PanelButtons,
    PopupMenu,
    AssignmentWindow,
    TestProbe,
};

struct PointerPlace {
    HelpPlace place = HelpPlace::Nothing;
    int32_t part = 0;  // the library window's part
    QPoint client;     // the pointer in diagram window 0's client pixels
};

// The place of a widget from its object name and its parents' names,
// innermost first (menus are told apart by the hover state, not by name).
// The first name that names a place decides.
PointerPlace placeFromNames(const std::vector<std::string>& namesInnermostFirst);

// ---- The topic choice ----------------------------------------------------------------
// The arguments of GETACTIVEHELPID.
struct HelpTopicRequest {
    int32_t kind = 0, flag = 0, index = 0, second = 0, third = 0;
    bool operator==(const HelpTopicRequest&) const = default;
};

struct HelpHotArea {
    int32_t rung = 0, plane = 0, column = 0, kind = 0;
};

// The cell under the pointer as the topic choice reads it.
struct HelpCell {
    int32_t symbolReference = 0; // the cell's symbol code (1 the power point, -1 a wire, -4 ...)
    int32_t firstLineWord = 0, secondLineWord = 0;
};

// What the choice asks of the engine and the windows. Queries about the
// pointer take window 0's client point.
class ActiveHelpQueries {
public:
    virtual ~ActiveHelpQueries() = default;
    virtual int32_t powerSwitch() = 0;
    virtual bool drawingLayerShown() = 0;
    virtual bool gridLayerShown() = 0;
    // The resize handle of the highlighted drawing object under the point
    // (0 none) and that object's type.
    virtual int32_t resizeHandleAt(QPoint point, int32_t& objectType) = 0;
    // Window 0's highlighted block holds the point.
    virtual bool inHighlightedBlock(QPoint point) = 0;
    // The drawing object under the point (0 none) and its type.
    virtual int32_t drawingObjectAt(QPoint point, int32_t& objectType) = 0;
    // The multi-cell symbol under the point (0 none) and its kind.
    virtual int32_t multiCellSymbolAt(QPoint point, int32_t& kind) = 0;
    virtual HelpHotArea hotAreaAt(QPoint point) = 0;
    virtual HelpCell cell(int32_t rung, int32_t plane, int32_t column) = 0;
    virtual bool isTransformerPart(int32_t symbolReference) = 0;
    virtual int32_t symbolClass(int32_t symbolReference) = 0;
    // A menu control of the family with this id exists and is enabled.
    virtual bool mainMenuCommandEnabled(int32_t id) = 0;
    virtual bool libraryMenuCommandEnabled(int32_t id) = 0;
    virtual bool popupMenuCommandEnabled(int32_t id) = 0;
    virtual int32_t drawingToolOfItem(int32_t item) = 0;
    virtual bool panelButtonsShown() = 0;
    // GetAssignmentPanelHelpTopic of the window under the pointer.
    virtual int32_t assignmentHelpIndex() = 0;
};

// The topic for the pointer's place, or nothing (the pane stays as it is).
// Resets the remembered menu ids the steps use up.
std::optional<HelpTopicRequest> chooseActiveHelpTopic(const PointerPlace& place, ActiveHelpHover& hover,
                                                      ActiveHelpQueries& queries);

// ---- The assignment window ---------------------------------------------------------------
// The control of the assignment window under the pointer.
enum class AssignmentControl : uint8_t {
    Window,       // the window itself
    ClassBox,     // the class box or the list
    FirstOption,  // option buttons
    SecondOption,
    FirstDelay,   // a delay frame or a control directly in it
    SecondDelay,
    OtherOnWindow, // any other control directly on the window
    Elsewhere,
};
// Modes: 0 contact assignment, 1 associated reaction, 2 switch grouping, 3
// common point group, 4 circuit breaker grouping.
int32_t assignmentHelpTopicIndex(bool shown, int32_t mode, AssignmentControl control, int32_t classIndex);

} // namespace relaywright
