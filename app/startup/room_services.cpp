/*
 * Connects the function records that lower layers call through to the functions that do the work.
 * InstallRoomServices and FillRoomServices write into records reached by accessor functions, so
 * the steps stay in place after either returns. InitializeProgram runs the first before it resets
 * the program's state and the second after, both before the main window is built. The fill
 * functions that take a record as parameter also serve a caller with a record of its own.
 */
#include "app/startup/room_services.h"

#include "app/circuit/power_switch.h"
#include "app/circuit/script_commands.h"
#include "app/commands/commands_services.h"
#include "app/dialogs/file_chooser.h"
#include "app/documents/action_links.h"
#include "app/documents/document_events.h"
#include "app/documents/document_services.h"
#include "app/documents/wire_label_commands.h"
#include "app/documents/wizard_content_pages.h"
#include "app/editing/block_walk.h"
#include "app/editing/cell_selection.h"
#include "app/editing/drawing_tools.h"
#include "app/editing/edit_services.h"
#include "app/editing/in_place_text.h"
#include "app/editing/position_window.h"
#include "app/input/input_services.h"
#include "app/input/poll_services.h"
#include "app/mainwindow/hover.h"
#include "app/mainwindow/main_views.h"
#include "app/mainwindow/second_window.h"
#include "app/options/file_browser.h"
#include "app/options/new_project.h"
#include "app/printing/print_preview.h"
#include "app/project/diagram_saving.h"
#include "app/project/recovery_copy.h"
#include "app/project/project_commands.h"
#include "app/symbols/symbol_library_services.h"

#include <QApplication>

namespace relaywright {

namespace {

void fillPollHoverSteps(PollHoverSteps& s)
{
    s.updateAtPoint = UpdateHoverAtPoint;
    s.showStatus = ShowHoverStatus;
    s.clearStatus = ClearHoverStatus;
    s.clearWhenIdle = ClearHoverWhenIdle;
    s.hideBorder = HideHoverBorder;
}

} // namespace

void InstallRoomServices()
{
    InstallCommandBarServices();
    interfaceRefreshSteps().refreshSecondWindow = RefreshSecondWindowForPermissions;
    InstallInputServices();
    fillPollHoverSteps(pollHoverSteps());
    // The start-up calls the same function with kLadderDiagramView to choose the first view.
    labelCommandServices().SetMainDisplayType = SetMainDisplayType;
    InstallDocumentStore();
}

void FillPowerSwitchServices(PowerSwitchServices& s)
{
    s.HideInPlaceTextBoxes = [] { HideInPlaceTextBoxes(); };
    s.EndInPlaceTextEdits = [] { EndInPlaceTextEdits(); };
    s.ClearAllSelections = [] { ClearAllSelections(); };
    // Any state but 0 is reported as shown.
    s.positionWindowMarkedShown = [] { return GetPositionWindowState() != 0; };
    s.showPositionWindow = [](bool show) { SetPositionWindowShown(show); };
    s.libraryVisible = [] { return IsSymbolLibraryWindowVisible(); };
    // The window's function takes a number: true goes in as -1, false as 0.
    s.showLibrary = [](bool show) { ShowSymbolLibraryWindow(show ? -1 : 0); };
    s.wakeAutoSave = [] { WakeAutoSave(); };
    s.takeDueRecoveryCopy = [] { TakeRecoveryCopy(); };
}

namespace {

void fillScriptPaneServices(ScriptPaneServices& s)
{
    s.ClearSelectionAndRedraw = [] { ClearSelectionAndRedraw(); };
    // The argument is fixed at 0, as in the new diagram's interface reset.
    s.ReleaseDrawingToolButtons = [] { ReleaseDrawingToolButtons(0); };
    s.selectScriptDrawingTool = [](int32_t toolType) { SelectDrawingTool(toolType, 1); };
}

} // namespace

void FillEditServices(EditServices& s)
{
    s.UpdateWorkbookActionLinks = UpdateWorkbookActionLinks;
    s.actionLinkCells = ActionLinkCells;
    s.SendActionLinkToWorkbook = SendActionLinkToWorkbook;
    // The focus is read at each call. Qt gives null when none of the program's widgets has it; an
    // index of -1 gives false.
    s.documentHasFocus = [] { return GetDocumentIndexFromHwnd(QApplication::focusWidget(), 0) != -1; };
    s.previewBlock = [](int32_t rungStart, int32_t rungEnd, int32_t columnStart, int32_t columnEnd) {
        // The leading 1 is fixed and the bounds keep their order: rungs 2 to 5 and columns 1 to 8
        // become (1, 2, 5, 1, 8).
        ShowDiagramPrintPreview(1, rungStart, rungEnd, columnStart, columnEnd);
    };
}

void FillRoomServices()
{
    FillPowerSwitchServices(powerSwitchServices());
    fillScriptPaneServices(scriptPaneServices());
    FillEditServices(editServices());
    SetFileBrowserWindow(ShowFileBrowser);
    newProjectWizardServices().makePage = MakeWizardContentPage;
    SetNewProjectWizardWindow(ShowNewProjectWizard);
}

} // namespace relaywright
