#pragma once
// The state of the main window's five views (the ladder diagram and the four
// text documents), the status text, and `MainViewHost`: the main window's
// widgets of the views, which the switch (app/mainwindow/main_views.h) shows
// and hides. With no host (headless tests) the state is still kept.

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

// What a view shows of the document furniture and the diagram's own
// (mainViewControls in app/mainwindow/main_views.h).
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
// The main window's widgets of the views.
class MainViewHost {
public:
    virtual ~MainViewHost() = default;
    // Steps 1, 2 and 5 of the switch: shows what `controls` says, the
    // document furniture in front of the diagram windows.
    virtual void showMainViewControls(const MainViewControls& controls, int32_t secondWindowType) = 0;
    // Places the document controls (LayoutDocumentArea).
    virtual void LayoutDocumentArea() = 0;
    // Step 3 for the diagram: the workbook and the notes wait on the frame of
    // the second diagram window.
    virtual void placeWorkbookAndNotesOnSecondWindow() = 0;
    // Step 4: the shared status bar, rulers and button bar go to document `document`.
    virtual void attachDocumentBars(int32_t document) = 0;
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
