/*
 * Switches the main window between the diagram and the text documents. A tab change turns the
 * caption into a view number, adjusts the floating windows and passes the number to the display
 * switch, which stores it in shared state before widgets, menus and buttons are refreshed from it.
 * What a view shows is computed from the view number and the split-screen value alone. Widget
 * steps run through the error guard can fail without stopping the steps after them.
 */
#include "app/mainwindow/main_views.h"

#include "app/circuit/panel_buttons_window.h"
#include "app/circuit/sound_volume_window.h"
#include "app/commands/commands_services.h"
#include "app/dialogs/form_helpers.h"
#include "app/display/diagram_surfaces.h"
#include "app/documents/document_commands.h"
#include "app/documents/document_services.h"
#include "app/documents/document_toolbar.h"
#include "app/editing/position_window.h"
#include "app/input/interface_modes.h"
#include "app/mainwindow/second_window.h"
#include "app/project/diagram_loading.h"
#include "app/settings/settings.h"
#include "app/symbols/symbol_library_services.h"
#include "engine/rw16.h"

#include <QApplication>

#include <exception>

namespace relaywright {

namespace {

constexpr int32_t kGet = 0;
constexpr int32_t kLabelCountOperation = -2;

struct MainTabCaption {
    std::string_view caption;
    int32_t view;
};
// Captions are matched as text, so a tab renamed without changing this table gives -1 and its
// click keeps the current view. The wire labels caption is also compared literally in
// MainTabSelectedChanged.
constexpr MainTabCaption kTabCaptions[] = {{"Ladder Diagram", kLadderDiagramView},
                                           {"Document", kMainDocumentView},
                                           {"Wire Labels", kWireLabelsView},
                                           {"Workbook", kWorkbookView},
                                           {"Notes", kNotesView}};

// Swallows exceptions derived from std::exception only; others still reach the caller. Whatever
// the step did before it threw stays done.
template <class F> void ignoringErrors(F&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

// The range test needs the document views to be numbered without gaps from the first to the last.
bool isDocumentView(int32_t type) { return type >= kMainDocumentView && type <= kNotesView; }

// Step 3 of the tab change: the floating windows follow the view.
void showFloatingWindowsForView(int32_t type)
{
    ignoringErrors([&] { ShowSymbolLibraryForMainView(type == kLadderDiagramView); });
    const bool panelButtonsSaved = programSettings().toolWindows[kPanelButtonsWindow].visible != 0;
    ignoringErrors([&] { setPanelButtonsWindowShown(type == kLadderDiagramView && panelButtonsSaved); });
    ignoringErrors([&] { ShowVolumeWindowForView(type == kLadderDiagramView); });
    SetPositionWindowShown(type == kLadderDiagramView);
}

// Step 5 of the tab change: the labels document, once per reset and only
// when the engine has wire-number labels.
void buildWireLabelsDocumentOnce()
{
    DocumentServices& documents = documentServices();
    // A non-zero flag means the document exists, so repeated visits to the tab cost nothing.
    if (documents.labelsBuilt() != 0) return;
    rw::WIRENUMBERLABELCOUNT unused{};
    // Returning here leaves the flag at 0, so the next visit to the tab asks for the count again.
    if (ACCESSWIRENUMBERLABELCOUNTARRAY(kLabelCountOperation, 0, unused) <= 0) return;
    rw::WireLabelPage page{};
    rw::LabelTextFormat format{};
    ACCESSLABELDOCUMENT(kGet, page);
    ACCESSLABELDOCUMENTFONTINFO(kGet, format);
    // The flag takes the build's own result: a build that returns 0 is tried again on the next
    // visit.
    documents.setLabelsBuilt(documents.BuildWireLabelsDocument(page, format, 1, 1, true));
}

} // namespace

int32_t mainViewOfTabCaption(std::string_view caption)
{
    for (const MainTabCaption& tab : kTabCaptions)
        if (tab.caption == caption) return tab.view;
    return -1;
}

MainViewControls mainViewControls(int32_t type, int32_t splitScreen)
{
    MainViewControls c;
    // Wire labels are left out here: that view gets its own toolbar and no rulers, but shares the
    // status bar below.
    const bool textDocument = type == kMainDocumentView || type == kWorkbookView || type == kNotesView;
    c.rulers = c.documentButtonBar = c.documentToolbar = textDocument;
    c.documentStatusBar = isDocumentView(type);
    c.labelToolbar = type == kWireLabelsView;
    c.windowDivider = type == kLadderDiagramView;
    c.secondWindowToolbarPanel = type == kLadderDiagramView && splitScreen == 1;
    // Documents are numbered one below their views: type 3 sets only documents[2], and type 0 sets
    // none.
    for (int32_t document = 0; document < kDocumentCount; ++document)
        c.documents[static_cast<size_t>(document)] = type == document + 1;
    c.secondWindowPane = type == kLadderDiagramView && splitScreen == 1;
    return c;
}

void SetMainDisplayType(int32_t type)
{
    MainDisplayType() = type;
    // Type 3 gives document 2; the diagram gives -1, which skips the focus step below.
    CurrentDocumentIndex() = isDocumentView(type) ? type - 1 : -1;
    MainViewHost* host = mainViewHost();
    if (host) {
        ignoringErrors([&] { host->LayoutDocumentArea(); });
        // The pane gets its real type only after the controls have been shown, and only for a
        // split diagram.
        ShowSecondWindowPane(-1);
        ignoringErrors([&] {
            host->showMainViewControls(mainViewControls(type, diagramDisplay().SplitScreen), SecondWindowType());
        });
        if (type == kLadderDiagramView && diagramDisplay().SplitScreen == 1) ShowSecondWindowPane(SecondWindowType());
        if (type == kLadderDiagramView) ignoringErrors([&] { host->placeWorkbookAndNotesOnSecondWindow(); });
        else ignoringErrors([&] { host->attachDocumentBars(CurrentDocumentIndex()); });
        if (CurrentDocumentIndex() >= 0) ignoringErrors([&] { host->focusDocument(CurrentDocumentIndex()); });
    }
    if (type == kLadderDiagramView) RedrawDiagramWindowsLeftUndrawn();
    SetMenusForDisplayType(type);
    const int32_t document = CurrentDocumentIndex();
    UpdateDocumentUndoButtons(document);
    UpdateDocumentClipboardButtons(document);
    UpdateHeaderFooterButtons(document, 0);
    UpdateDocumentColorButtons(document);
    UpdateInterfaceState(-1, 0);
    if (host) ignoringErrors([&] { host->reshowDocumentButtonBar(); });
}

void MainTabSelectedChanged(std::string_view caption, bool tabBarVisible)
{
    if (!tabBarVisible) return;
    InterfaceModeServices& modes = interfaceModeServices();
    if (modes.clipGrabOn && modes.clipGrabOn() && modes.EndClipGrabMode) modes.EndClipGrabMode();
    const int32_t chosen = mainViewOfTabCaption(caption);
    // An unknown caption keeps the current view, yet the whole switch below still runs for it.
    const int32_t type = chosen >= 0 ? chosen : MainDisplayType();
    showFloatingWindowsForView(type);
    SetMainDisplayType(type);
    // Lets waiting layout and paint events run before the label build, which could otherwise hold
    // them up.
    QApplication::processEvents();
    if (caption == "Wire Labels") ignoringErrors(buildWireLabelsDocumentOnce);
    // The index is read afresh and the focus set again, because the events handled above may have
    // changed either.
    if (CurrentDocumentIndex() >= 0)
        if (MainViewHost* host = mainViewHost()) ignoringErrors([&] { host->focusDocument(CurrentDocumentIndex()); });
}

void SetMainCaption(const std::string&, const std::string& name)
{
    const std::string caption = mainCaptionText(name);
    if (MainViewHost* host = mainViewHost()) host->setCaption(caption);
}

} // namespace relaywright
