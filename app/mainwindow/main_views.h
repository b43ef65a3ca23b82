#pragma once
// The five main views of the main window (the ladder diagram and the four
// text documents), the switch between them from the main tab bar, the main
// window's caption and its status text.
//
// The view's state lives here; the widgets it shows and hides belong to the
// main window, which offers them through `MainViewHost`. With no host
// (headless tests) the switch still sets the state, the menus and the keys.

#include <QColor>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace relaywright {

enum MainView : int32_t {
    kLadderDiagramView = 0,
    kMainDocumentView = 1,
    kWireLabelsView = 2,
    kWorkbookView = 3,
    kNotesView = 4,
};

// The shown view (0 the ladder diagram, 1..4 the documents), 0 at start.
int32_t& MainDisplayType();
// The shown document's index (0 main, 1 wire labels, 2 workbook, 3 notes),
// -1 while the ladder diagram is shown.
int32_t& CurrentDocumentIndex();

// The view a main tab's caption chooses; -1 for any other caption.
int32_t mainViewOfTabCaption(std::string_view caption);

// What a view shows of the document furniture and the diagram's own.
struct MainViewControls {
    bool rulers = false;             // TXRuler1(0) and (1)
    bool documentButtonBar = false;  // ssDocumentButtonBar
    bool documentToolbar = false;    // ssDocumentToolbar
    bool documentStatusBar = false;  // TXStatusBar1
    bool labelToolbar = false;       // ssLabelToolbar
    bool windowDivider = false;      // WindowDivider
    bool secondWindowToolbarPanel = false; // pnlToolBarWindow(1)
    // Document 0, picWireLabels (document 1), document 2, document 3.
    std::array<bool, 4> documents{};
    // For the diagram with the screen split: the second window pane again.
    bool secondWindowPane = false;
};
MainViewControls mainViewControls(int32_t displayType, int32_t splitScreen);

// The main window's widgets of the views.
class MainViewHost {
public:
    virtual ~MainViewHost() = default;
    // Steps 1, 2 and 5 of the switch: shows what `controls` says, the
    // document furniture in front of the diagram windows.
    virtual void showMainViewControls(const MainViewControls& controls, int32_t secondWindowType) = 0;
    // Places the document controls (LayoutDocumentArea).
    virtual void LayoutDocumentArea() = 0;
    // Gives the focus to the main window, then to document `document`, when it is visible.
    virtual void focusDocument(int32_t document) = 0;
    // The back colours of the document button bar's two colour boxes.
    virtual void setDocumentColourBoxes(const QColor& textColour, const QColor& backColour) = 0;
    // TXButtonBar1 hidden and shown again.
    virtual void reshowDocumentButtonBar() = 0;
    // The status panel pnlstatus(1) and the window caption.
    virtual void setStatusPanelText(const std::string& text) = 0;
    virtual void setCaption(const std::string& caption) = 0;
};
// The host in use, nullptr while there is no main window.
MainViewHost*& mainViewHost();

// Makes `displayType` (0..4) the shown view: its furniture, the current
// document, the menus and keys of the view, the document colour boxes and
// the interface refresh.
void SetMainDisplayType(int32_t displayType);

// The main tab bar's change to the tab with `caption`. Ignored while the tab
// bar is not visible (it is hidden while it is built).
void MainTabSelectedChanged(std::string_view caption, bool tabBarVisible);

// Shows the text and background colours of the selection of document `doc`
// in the document button bar's colour boxes; nothing for doc < 0.
void UpdateDocumentColorButtons(int32_t doc);

// The caption of the main window: the program title and the trimmed project
// name ("New Project" when blank). `path` is not shown.
void SetMainCaption(const std::string& path, const std::string& name);

// Status texts.
enum StatusTextCode : int32_t {
    kStatusLadderDiagramDesign = 0,
    kStatusCircuitEnergized = 1,
    kStatusSizingWindows = 2,
    kStatusMainBreakerTripped = 3,
    kStatusLoadingFile = 4,
    kStatusSavingFile = 5,
    kStatusCompilingCircuit = 6,
    kStatusCompressingFile = 7,
    kStatusDecompressingFile = 8,
    kStatusLoadingTemplate = 9,
    kStatusSavingTemplate = 10,
    kStatusAnalyzingShortCircuit = 11,
    kStatusAutoSaving = 12,
    kStatusTroubleshooting = 13,
};
// The text of a status code; "" for any other value.
std::string_view statusText(int32_t code);
// Writes the text of `code` into the status panel.
void SetStatusText(int32_t code);
// The status panel's text as last written (also without a main window).
const std::string& StatusPanelText();

} // namespace relaywright
