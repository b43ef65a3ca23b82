/*
 * Lets a command through by its table row and then runs it. Execute finds the row, tests its guard
 * against a state read at that moment and hands the row to the handlers; a Ctrl key first becomes
 * a menu id and then takes the same way. MainCommands::run offers the row to the documents'
 * commands before it switches on the action, and the file, edit, view and options codes go to
 * procedures of their own. These can also be called directly with a code, which skips the guard,
 * so some test their condition again. The last functions build the support mail link from a
 * checked address.
 */
#include "app/commands/commands.h"

#include "app/circuit/jumper_clip_buttons.h"
#include "app/circuit/panel_buttons_window.h"
#include "app/circuit/power_switch.h"
#include "app/circuit/sound_dialogs.h"
#include "app/circuit/sound_effects.h"
#include "app/circuit/sound_volume_window.h"
#include "app/circuit/test_probe.h"
#include "app/circuit/troubleshooting_tools.h"
#include "app/display/clip_grab_mode.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_window_widgets.h"
#include "app/editing/block_delete.h"
#include "app/editing/block_wire_commands.h"
#include "app/editing/cell_selection.h"
#include "app/editing/copy_selection.h"
#include "app/editing/diagram_templates.h"
#include "app/editing/drawing_selection.h"
#include "app/editing/drawing_tools.h"
#include "app/editing/find_text.h"
#include "app/editing/in_place_text.h"
#include "app/editing/multicell_components.h"
#include "app/editing/paste_selection.h"
#include "app/editing/position_window.h"
#include "app/editing/power_points.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/undo_service.h"
#include "app/settings/settings.h"
#include "app/symbols/diagram_symbol_update.h"
#include "app/symbols/symbol_library_services.h"

#include "app/commands/commands_services.h"
#include "app/commands/document_rows.h"
#include "app/commands/layer_toolbar.h"
#include "app/dialogs/message_box.h"
#include "app/display/diagram_surfaces.h"
#include "app/documents/document_commands.h"
#include "app/documents/document_events.h"
#include "app/documents/wire_number_dialog.h"
#include "app/files/app_folders.h"
#include "app/files/shell.h"
#include "app/help/help_menu.h"
#include "app/help/update_check.h"
#include "app/options/diagram_options.h"
#include "app/options/diagram_size.h"
#include "app/options/environment_options.h"
#include "app/options/project_options.h"
#include "app/printing/diagram_reports.h"
#include "app/printing/export_window.h"
#include "app/printing/print_preview.h"
#include "app/printing/printer_selection.h"
#include "app/project/diagram_saving.h"
#include "app/project/project_commands.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace relaywright {

// ---------------------------------------------------------------------------
CommandDispatch::CommandDispatch(CommandHandlers& handlers, StateReader reader)
    : handlers_(handlers), reader_(std::move(reader))
{
    // Main view 0 is the diagram; its keys are bound at once so that a letter resolves before the
    // first change of view.
    BindCtrlKeys(0);
}

// True means that the handler was called, not that the command changed something: run answers
// nothing, so a question the user declines still gives true.
bool CommandDispatch::Execute(CommandBar bar, int32_t id, int32_t parameter)
{
    const CommandRow* row = findCommand(bar, id);
    // Popups have rows in the same table, so finding a row is not enough to run it.
    if (row == nullptr || row->kind == CommandKind::Popup || row->action == Action::None) return false;
    // The state is read anew for each command, so a condition that changed since the menus were
    // last refreshed still refuses it.
    if (!commandAllowed(*row, reader_())) return false;
    // The wire-colour items share id 140 and a single row, so the row cannot tell which colour was
    // picked. An item with parameter 5 runs with arg1 = 5; for other actions the parameter is
    // ignored.
    const int32_t arg1 = row->action == Action::ChangeWireColour ? parameter : row->arg1;
    handlers_.run(*row, arg1, row->arg2);
    return true;
}

// A key has no parameter to pass, so Execute gets its default of 0. An unbound letter answers
// false without a state being read.
bool CommandDispatch::ExecuteCtrlKey(char letter)
{
    const int32_t id = CtrlKeyCommand(letter);
    return id != 0 && Execute(CommandBar::MainMenu, id);
}

// Replaces the whole map, so no letter of the previous view stays bound.
void CommandDispatch::BindCtrlKeys(int32_t displayType) { keys_ = ctrlKeyBindings(displayType); }

int32_t CommandDispatch::CtrlKeyCommand(char letter) const
{
    // The letter is compared exactly, with no change of case. A letter bound to 0 and a letter
    // missing from the map give the same answer, no command.
    const auto found = keys_.find(letter);
    return found == keys_.end() ? 0 : found->second;
}

PopupOpening popupOpeningRule(int32_t popupId)
{
    // Two separate choices: whether a cell text being typed is stored first, and which refresh
    // follows. Popups 1 to 9 store the text, while 205 and the document set's 1001 to 1007 only
    // refresh. An id not listed does neither.
    switch (popupId) {
    case 1: return {true, PopupRefresh::FileMenu};
    case 2: return {true, PopupRefresh::EditMenu};
    case 4: return {true, PopupRefresh::ViewMenu};
    case 5: return {true, PopupRefresh::OptionsMenu};
    case 3:
    case 6:
    case 7:
    case 8:
    case 9: return {true, PopupRefresh::None};
    case 205: return {false, PopupRefresh::WireColorsMenu};
    case 1001:
    case 1002:
    case 1003:
    case 1004:
    case 1005:
    case 1006:
    case 1007: return {false, PopupRefresh::DocumentMenu};
    default: return {};
    }
}

// ---------------------------------------------------------------------------
void MainCommands::run(const CommandRow& row, int32_t arg1, int32_t arg2)
{
    // A true answer means the documents' commands have dealt with the row, so an action they take
    // never reaches the switch below.
    if (RunDocumentCommand(row, arg1, arg2)) return;
    switch (row.action) {
    case Action::FileCommand: FileCommand(arg1); return;
    // The documents' File menu (its exports and page set-up ran above): the
    // project commands share the diagram's numbers, but exit is 11 here.
    case Action::DocumentFileMenuCommand: FileCommand(arg1 == 11 ? 15 : arg1); return;
    case Action::PowerOn: PowerCommand(); return;
    case Action::EditCommand: EditCommand(arg1, arg2); return;
    case Action::ViewCommand: ViewCommand(arg1); return;
    case Action::OptionsCommand: OptionsCommand(arg1); return;
    case Action::ShowDiagramOptions: ShowDiagramOptions(arg1); return;
    case Action::ChangeWireColour: ChangeBlockWireColour(arg1); return;
    case Action::ClearWireLabels: ClearBlockWireLabels(); return;
    case Action::LockWireLabels: LockOrUnlockBlockWireLabels(); return;
    case Action::ClearWireNumbers: clearWireNumbers(arg1); return;
    case Action::GenerateWireNumbers: ShowGenerateWireNumbers(); return;
    case Action::WireColours:
        // The setting is written first, so that the redraw and the interface refresh after it work
        // from the new value.
        ACCESSGLBWIRECOLORSENABLED(1, arg1);
        RedrawDiagramWindows();
        UpdateInterfaceState(-1, 0);
        return;
    case Action::HelpMenuCommand: HelpMenuCommand(arg1); return;
    case Action::SupportMail: QDesktopServices::openUrl(QUrl(QString::fromStdString(supportMailLinkToOpen()))); return;
    case Action::OpenWebPage: ShellExecuteOpen(webPageAddress(arg1), "", false); return;
    // Project commands.
    case Action::NewProject: NewProject(arg1 != 0); return;
    case Action::ProjectLogin: ProjectLoginCommand(); return;
    case Action::RecentFile: OpenRecentFile(arg1); return;
    // End of the project commands.
    // The Components menu's power points and transformers.
    case Action::InsertPowerPointsOrTransformer: InsertPowerPointsOrTransformer(arg1); return;
    case Action::InsertMultiCellComponent: InsertMultiCellComponent(arg1); return;
    case Action::PrintDiagramInformation: PrintDiagramInformation(arg1); return;
    case Action::PdfExport: ExportLadderDiagram(ExportKind::Pdf); return;
    case Action::DrawCommand: DrawCommand(arg1); return;
    case Action::FindText: FindTextCommand(); return;
    case Action::GrabDiagramClip: StartClipGrab(); return;
    case Action::TestProbeButton: TestProbeButtonCommand(); return;
    case Action::JumperClipCommand: JumperClipCommand(arg1); return;
    case Action::UpdateDiagramSymbols: UpdateDiagramSymbols(appFolders().symbolLibraries, ""); return;
    case Action::OpenProgramFolder:
        ShellExecuteOpen(arg1 == 0 ? appFolders().programFiles : appFolders().dataRoot, "", false);
        return;
    default: return; // popups; the document set's commands ran above
    }
}

// The numbers are those of the diagram's File menu. A caller with the documents' numbering must
// translate exit from 11 to 15 first, as run does, because 11 here opens a printer setup.
void MainCommands::FileCommand(int32_t code)
{
    switch (code) {
    case 0: NewProject(false); return;
    case 2: NewProject(true); return;
    case 1: OpenProject(); return;
    // Saving and the auto-save recovery.
    case 4: SaveDiagramFile("", ""); return;
    case 5: {
        // The target is the folder and name that the settings hold for the ladder diagram files.
        const FileLocation& project = programSettings().fileLocations[kLadderDiagramFiles];
        SaveDiagramToPath(project.folder, project.name);
        return;
    }
    case 8: RecoverAutoSaveFile(); return;
    case 9: {
        int32_t rungStart = 0, rungEnd = 0, columnStart = 0, columnEnd = 0;
        ShowDiagramPrintPreview(0, rungStart, rungEnd, columnStart, columnEnd);
        return;
    }
    // The five setups share one call, and the code itself selects the printer purpose. A further
    // setup code needs a case here as well as an answer from printerPurposeOfFileCommand.
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: PrinterSetupForPurpose(printerPurposeOfFileCommand(code)); return;
    case 15: CloseMainWindow(); return;
    case 17: ExportLadderDiagram(ExportKind::Dxf); return;
    default: return;
    }
}

// Works in three steps whose order matters: forceDiagram moves the focus to the diagram, a
// document that still has the focus takes codes 2 to 5, and what is left acts on the diagram.
// Moving the focus later would let the document take a command meant for the diagram.
void MainCommands::EditCommand(int32_t code, int32_t forceDiagram)
{
    // A focused editable document takes the clipboard commands (and Delete) itself.
    if (forceDiagram != 0 && GetDocumentIndexFromHwnd(QApplication::focusWidget(), 0) != -1)
        if (DiagramSurfaces* main = diagramWindows()) main->picwindow(0).setFocus(Qt::OtherFocusReason);
    // Codes 2 to 5 are cut, copy, paste and delete. Document index 0 is valid, so the test is d >=
    // 0. Undo and redo, codes 0 and 1, are not handed over and go on to the switch.
    if (code >= 2 && code <= 5)
        if (const int32_t d = GetDocumentIndexFromHwnd(QApplication::focusWidget(), -1); d >= 0) {
            DocumentClipboardCommand(d, code);
            return;
        }
    switch (code) {
    // The undo state decides, not the menu item.
    case 0:
        if (!CurrentUndoHistory().canUndo) return;
        UndoLastEdit();
        // Runs after the undo, so that it works from the diagram as restored.
        UpdateRungUsage(0, 0);
        return;
    case 1:
        if (!CurrentUndoHistory().canRedo) return;
        RedoLastEdit();
        UpdateRungUsage(0, 0);
        return;
    // Cut, copy and paste act on a cell text being typed, else on the diagram selection.
    case 2:
        if (!InPlaceBoxEditCommand(code)) CutSelection();
        return;
    case 3:
        if (!InPlaceBoxEditCommand(code)) CopySelection();
        return;
    case 4:
        if (!InPlaceBoxEditCommand(code)) PasteCopyData();
        return;
    case 5: DeleteSelection(); return;
    case 6: BringDrawingObjectsToFront(); return;
    case 9: SendDrawingObjectsToBack(); return;
    case 12: ShowPositionWindow(); return;
    case 13: SelectAll(); return;
    case 14: InsertTemplateCommand(); return;
    case 15: SaveSelectionAsTemplate(); return;
    case 17: {
        // One command both groups and ungroups. If the answer is 3, group 3 is dissolved; if it is
        // 0, there is no single group to dissolve and the selection gets an unused number.
        const int32_t group = ISONLYONEGROUPHIGHLIGHTED();
        if (group != 0) DELETEGROUPNUMBER(group);
        else SETGROUPNUMBERS(GETUNUSEDGROUPNUMBER());
        RedrawDiagramWindows();
        return;
    }
    default: return;
    }
}

void MainCommands::ViewCommand(int32_t code)
{
    switch (code) {
    case 2: ToggleSoundEffectsVolumeWindow(); return;
    case 3: TogglePanelButtonsWindow(); return;
    case 4: ToggleSymbolLibraryWindow(); return;
    // Codes 5 and 11 switch the grid's visible and locked items, 7 and 12 the drawing's. All four
    // go through the layer toolbar, so its buttons and the menu share one path.
    case 5: ToggleLayerToolbarItem(kGridVisibleItem); return;
    case 11: ToggleLayerToolbarItem(kGridLockedItem); return;
    case 7: ToggleLayerToolbarItem(kDrawingVisibleItem); return;
    case 12: ToggleLayerToolbarItem(kDrawingLockedItem); return;
    case 6: {
        if (GETGLBDISPLAYOUTLINES() != 0) RESETGLBDISPLAYOUTLINES();
        else SETGLBDISPLAYOUTLINES();
        // The flag is read again after the switch, so the button shows what is stored and not what
        // was requested.
        SetReferenceBoxesButtonPressed(GETGLBDISPLAYOUTLINES() != 0);
        RedrawDiagramWindows();
        return;
    }
    case 9: TestProbeMenuCommand(0); return;
    case 10: TestProbeMenuCommand(1); return;
    case 13: ShowDefectiveSymbolList(); return;
    default: return;
    }
}

void MainCommands::OptionsCommand(int32_t code)
{
    switch (code) {
    case 0: ShowDiagramSizeDialog(); return;
    case 1: ShowDiagramOptions(0); return;
    case 2: ShowEnvironmentOptions(); return;
    // Passes the opposite of the present setting: a stored 0 turns snapping on, any other value
    // turns it off.
    case 3: SetSnapToGrid(GETSNAPGRIDENABLED() == 0); return;
    case 4: ShowSoundEffectsSetup(); return;
    case 5:
        // A direct call does not pass the dispatch, so the state of menu item 166 serves as the
        // guard; without a main window it counts as disabled and nothing happens. Sounds are on at
        // -1, so -1 becomes 0 and any other value becomes -1.
        if (IsMainMenuItemEnabled(166)) SetSoundEffectsEnabled(readSoundEffectsInfo().SoundsOn == -1 ? 0 : -1);
        return;
    case 6:
        if (ProjectOptionsAllowed()) ShowProjectOptions();
        return;
    default: return;
    }
}

// The qualifier is needed: the plain name would find this method again and recurse without end.
void MainCommands::ShowDiagramOptions(int32_t tab) { relaywright::ShowDiagramOptions(tab); }

void MainCommands::clearWireNumbers(int32_t all)
{
    // Typing in a cell ends before the question is asked, so it ends even when the answer is no.
    EndInPlaceTextEdits();
    const char* question = all != 0 ? "Do you want to clear all of the LOCKED and UNLOCKED wire labels?"
                                    : "Do you want to clear all of the UNLOCKED wire labels?";
    // Any answer but yes, including a closed box, leaves the labels, the undo history and the
    // modified mark as they are.
    if (ShowMessageBoxSimple(question, msgbox::kYesNo, msgbox::kIconQuestion, 0, "Clear Wire Labels", nullptr) !=
        msgbox::kResultYes)
        return;
    // Must come before the erasure, since afterwards the old labels could no longer be recorded.
    RecordUndo(kUndoBlockWireLabels);
    ERASEWIRENUMBERS(all);
    SetDiagramModified();
    RedrawDiagramWindows();
}

// ---------------------------------------------------------------------------
bool isPlainEmailAddress(std::string_view text)
{
    constexpr size_t kMaximumLength = 254;
    if (text.empty() || text.size() > kMaximumLength) return false;
    const size_t at = text.find('@');
    if (at == std::string_view::npos || at == 0 || text.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view local = text.substr(0, at), domain = text.substr(at + 1);
    // The parameter is unsigned because isalnum is undefined for negative values, which a plain
    // char above 127 can have.
    const auto localChar = [](unsigned char c) {
        return std::isalnum(c) != 0 || std::strchr(".!#$%'*+-/=^_`{|}~", c) != nullptr;
    };
    const auto domainChar = [](unsigned char c) { return std::isalnum(c) != 0 || c == '-' || c == '.'; };
    if (!std::all_of(local.begin(), local.end(), localChar)) return false;
    // The empty test is needed because all_of is true for an empty range, and front() below needs
    // a character.
    if (domain.empty() || !std::all_of(domain.begin(), domain.end(), domainChar)) return false;
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos) return false;
    if (domain.front() == '.' || domain.back() == '.' || domain.find("..") != std::string_view::npos) return false;
    return domain.find('.') != std::string_view::npos;
}

std::string supportAddress(std::string_view candidate)
{
    // The trimmed text is both what is checked and what is returned, so blanks around a stored
    // address do not force the fallback.
    const std::string address = rw::le::trim(candidate);
    return isPlainEmailAddress(address) ? address : std::string(kFallbackSupportAddress);
}

// Does not check the address; supportMailLinkToOpen sends it through supportAddress first, and
// other callers must do the same.
std::string supportMailLink(std::string_view address)
{
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    // setPath takes the text as not yet encoded, so a percent sign in the address becomes %25 in
    // the link.
    link.setPath(QString::fromLatin1(address.data(), static_cast<qsizetype>(address.size())));
    // The query is already encoded, and strict mode keeps it so. Taken as plain text, %20 would
    // become %2520 and show up in the subject.
    link.setQuery(QStringLiteral("body=&subject=Support%20Inquiry"), QUrl::StrictMode);
    return link.toString(QUrl::FullyEncoded).toStdString();
}

std::string supportMailLinkToOpen()
{
    return supportMailLink(supportAddress(GetSupportEmailAddress(kSupportAddressKey, kFallbackSupportAddress)));
}

} // namespace relaywright
