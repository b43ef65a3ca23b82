#pragma once
// The main window's commands as data: every menu item of the two menu sets and
// every edit toolbar button, with its caption, place, Ctrl key per main view,
// guard and the procedure it runs with its arguments. The menu bar, the Ctrl
// keys and the edit toolbar are built from this table, and every way in
// (menu, key, toolbar) runs a row through the one dispatch (commands.h).

#include "app/commands/enable_rules.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>

namespace relaywright {

// The bar a command id belongs to: menu ids (MainMenuCommandId) and edit
// toolbar ids (EditToolbarItemId) are separate number ranges.
enum class CommandBar : uint8_t { MainMenu, EditToolbar };

enum class CommandKind : uint8_t { Popup, Button };

// The procedure a command runs; its arguments are the row's arg1 and arg2.
enum class Action : uint8_t {
    None, // popups
    // Diagram set.
    FileCommand,            // code
    EditCommand,            // code, forceDiagram
    ViewCommand,            // code
    OptionsCommand,         // code
    ShowDiagramOptions,     // page
    NewProject,             // wizard 0 / 1
    ProjectLogin,
    GrabDiagramClip,
    PdfExport,
    DocumentPrintPreview,   // document 0..3
    RecentFile,             // entry 0..3
    ChangeWireColour,       // the item's parameter: wire style index
    ClearWireLabels,
    LockWireLabels,
    UpdateDiagramSymbols,
    FindText,
    PowerOn,
    InsertPowerPointsOrTransformer, // kind
    InsertMultiCellComponent,       // kind
    ClearWireNumbers,       // 0 unlocked, 1 all
    GenerateWireNumbers,
    WireColours,            // -1 normal, 0 scheme colours
    DrawCommand,            // code 0..7
    PrintDiagramInformation, // 0 technical, 1 general
    HelpMenuCommand,        // code 0, 2, 4
    SupportMail,
    OpenWebPage,            // 0 home, 1 version history, 2 learning centre
    OpenProgramFolder,      // 0 data (settings) folder, 1 documents folder
    // Document set.
    DocumentFileMenuCommand, // code
    DocumentToolbarClick,   // button
    LabelToolbarClick,      // button
    DocumentDeleteSelection,
    DocumentSelectAll,
    DocumentFindDialog,     // 0 find, 1 replace
    EditHyperlink,
    EditActionLink,
    InsertActionLink,
    DocumentViewMode,       // 0 normal, 2 page layout, 3 floating text
    DocumentHeaderFooter,
    DocumentToggle,         // 0 control characters, 1 text frame markers, 2 table grid lines
    DocumentMeasurementUnits, // 0 US standard, 1 metric
    DocumentZoom,           // percent
    DocumentNewSection,
    DocumentNewPage,
    DocumentDialog,         // 0 character, 1 paragraph, 2 tabs, 3 list attributes, 4 styles, 5 text frame, 6 table
    DocumentNumbering,      // numbering style 3..7; 0: bullets
    DocumentImageProperties,
    DocumentColour,         // 0 text, 1 background
    DocumentTableDialog,
    DocumentTableInsert,    // 0 column (1 left, 2 right), 1 row (1 above, 2 below)
    DocumentTableDelete,    // 0 table, 1 column, 2 row
    DocumentTableSplit,     // 1 above, 2 below
    DocumentTableSelect,    // 0 table, 1 row, 2 cell
    // Edit toolbar.
    TestProbeButton,
    JumperClipCommand,      // clip 1..4
};

// Bits of CommandRow::views (main display types 0..4).
inline constexpr uint8_t kDiagramView = 1u << 0;
inline constexpr uint8_t kDocumentViews = 0x1Eu;
inline constexpr uint8_t kAllViews = 0x1Fu;
inline constexpr uint8_t viewBit(int32_t displayType) { return static_cast<uint8_t>(1u << displayType); }

// State of a control after the build.
inline constexpr uint8_t kStartsChecked = 1u << 0;
inline constexpr uint8_t kStartsHidden = 1u << 1;
inline constexpr uint8_t kBuiltOnOpen = 1u << 2; // items its popup adds as it opens (wire colours)

// The id of every item of the "Change The Wire Color" popup; each carries its
// wire style index as parameter.
inline constexpr int32_t kWireColourItemId = 140;

struct CommandRow {
    CommandBar bar;
    int32_t id;
    std::string_view caption; // a toolbar button's tool tip
    int32_t parent;           // 0: top level of its bar
    bool beginGroup;          // a separator before it (not before the first of a bar)
    CommandKind kind;
    char ctrlKey;             // upper-case letter or 0
    uint8_t keyViews;         // main views in which the key fires this row
    CommandGuard guard;       // its own rule; the dispatch adds its ancestors'
    Action action;
    int32_t arg1;
    int32_t arg2;
    uint8_t initial;          // kStartsChecked, kStartsHidden
};

// Every row, menus in menu-bar order (diagram set, then document set), then
// the edit toolbar in button order.
std::span<const CommandRow> commandTable();
// The row of (bar, id), or nullptr. Id 140 answers the wire-colour item row.
const CommandRow* findCommand(CommandBar bar, int32_t id);
// The row's guard and the guards of every popup above it.
bool commandAllowed(const CommandRow& row, const CommandState& state);

// The top-level menu ids of the diagram set and of the document set.
bool isDiagramSetMenu(int32_t id);
// Whether menu control `id` is visible for main view t (the control's own
// hidden state aside); only the controls SetMenusForDisplayType switches answer.
std::optional<bool> menuVisibleForDisplayType(int32_t id, int32_t displayType, const CommandState& state);

// The Ctrl+letter keys of main view t: letter -> menu id (0: the key does nothing).
std::map<char, int32_t> ctrlKeyBindings(int32_t displayType);

// Edit toolbar: position (1-based, separators counted) of button id, 0 when none.
int32_t editToolbarPosition(int32_t id);
// The button id at a position, 0 for a separator or an unknown position.
int32_t editToolbarIdAt(int32_t position);
inline constexpr int32_t kEditToolbarPositions = 26;

// Tab captions and tips of the main tab bar, by MainDisplayType.
struct MainTab {
    std::string_view caption;
    std::string_view tip;
};
const std::array<MainTab, 5>& mainTabs();

} // namespace relaywright
