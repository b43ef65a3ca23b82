/*
 * Turns a menu kind into a browser mode, a remembered file slot and an undo kind, lets the user
 * choose a module file and has the engine place it in the diagram. The loader shows its own
 * messages and answers whether the file may be remembered; the insert step then selects the new
 * component through its outline rectangle and scrolls to it. Deletion asks first and then removes
 * the current selection, so the component has to be selected before the question is put.
 */
#include "app/editing/multicell_components.h"

#include "app/dialogs/file_chooser.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/main_view_state.h"
#include "app/editing/block_delete.h"
#include "app/editing/cell_selection.h"
#include "app/editing/find_text.h"
#include "app/editing/new_diagram.h"
#include "app/editing/scroll_cell_into_view.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/undo_service.h"
#include "app/files/paths.h"
#include "app/records/engine_codes.h"
#include "app/settings/settings.h"
#include "app/text/text_utils.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"

#include <QApplication>

#include <array>

namespace relaywright {

namespace {

constexpr int32_t kComponentsLoaded = 0, kNoRoom = -6, kWrongKind = -2, kNewerVersion = -3;

void show(std::string_view text, MessageBoxFlags icon)
{
    ShowMessageBoxSimple(text, msgbox::kOk, icon, 0, kProgramTitle, nullptr);
}

} // namespace

std::optional<MultiCellComponentKind> multiCellComponentKind(int32_t kind)
{
    static constexpr std::array<MultiCellComponentKind, 4> kKinds{{
        {browsermode::kLoadPlcModule, kPlcIoModuleFiles, 1, 14},
        {browsermode::kLoadTerminalStrip, kTerminalStripFiles, 2, 13},
        {browsermode::kLoadSpeedDrive, kVariableSpeedDriveFiles, 3, 15},
        {browsermode::kLoadSoftStarter, kSoftStarterFiles, 4, 16},
    }};
    // The kind is the table index, so it is checked while still signed: -1 or 4 gives no module
    // instead of a read outside the table.
    if (kind < 0 || kind >= static_cast<int32_t>(kKinds.size())) return std::nullopt;
    return kKinds[static_cast<size_t>(kind)];
}

std::string multiCellLoadMessage(int32_t result, int32_t fileKind)
{
    // An empty string stands for no message; a loaded component and an unlisted result both end
    // there, and so does a wrong kind whose file kind is not 1 to 4.
    switch (result) {
    case kNoRoom:
        return "The diagram does not have enough available space to add this item. Use the 'Change Diagram Size' "
               "feature found in the 'Options' menu to increase the size of your diagram.";
    case kWrongKind:
        switch (fileKind) {
        case 1: return "This is not a valid PLC I/O file.";
        case 2: return "This is not a valid terminal strip file.";
        case 3: return "This is not a variable speed drive file.";
        case 4: return "This is not a soft starter file.";
        default: return {};
        }
    case kNewerVersion:
        return "This file version is not supported by the version of The Relaywright you are running. The program "
               "must be upgraded before it will load this file.";
    default: return {};
    }
}

int32_t LoadMultiCellSymbolFile(const std::string& folder, const std::string& name, int32_t fileKind,
                                int32_t startRung, int32_t startColumn, int32_t& symbol, int32_t& rung,
                                int32_t& column)
{
    ClearAllSelections();
    SetStatusText(kStatusLoadingTemplate);
    const std::string path = JoinPath(folder, name);
    const int32_t result =
        LOADMULTICELLSYMBOLDATAFILE(path.c_str(), fileKind, startRung, startColumn, symbol, rung, column);
    // The windows and the status text are brought up to date before the message box opens, as the
    // box waits for the user.
    RedrawDiagramWindows();
    SetStatusText(kStatusLadderDiagramDesign);
    if (result == kComponentsLoaded) SetDiagramModified();
    if (const std::string message = multiCellLoadMessage(result, fileKind); !message.empty())
        show(message, result == kWrongKind ? msgbox::kIconWarning : msgbox::kIconInformation);
    // A refusal for lack of room also gives 1, since the file itself was good; 1 therefore does
    // not prove that a component was placed.
    return result == kComponentsLoaded || result == kNoRoom ? 1 : 0;
}

void InsertMultiCellComponent(int32_t kind)
{
    const std::optional<MultiCellComponentKind> module = multiCellComponentKind(kind);
    if (!module) return;
    QApplication::processEvents();
    // A reference into the settings, so the assignment after the load changes the remembered
    // location itself.
    FileLocation& slot = programSettings().fileLocations[static_cast<size_t>(module->fileSlot)];
    const FileBrowserAnswer chosen = ChooseFile(programWindow(), {module->browserMode, slot.folder, slot.name, -1, 0});
    if (chosen.cancelled) return;

    // Recorded before the load, while the diagram is still as the undo must restore it.
    RecordUndo(module->undoKind);
    int32_t symbol = 0, rung = 0, column = 0;
    const int32_t result =
        LoadMultiCellSymbolFile(chosen.folder, chosen.name, module->fileKind, 0, 0, symbol, rung, column);
    if (result == 1) slot = FileLocation{chosen.name, chosen.folder, ""};
    UpdateRungUsage(0, 0);
    // With no room the result is 1 as well, so the symbol number, which starts at 0, must also lie
    // within the engine's table before it is selected.
    if (result == 1 && symbol > 0 && symbol <= GETUBMULTICELLSYMBOLS()) {
        ClearSelectionAndRedraw();
        SelectMultiCellSymbol(symbol);
        ScrollCellIntoView(0, rung, kHorizontalPlane, column);
        RedrawDiagramWindows();
    }
}

void SelectMultiCellSymbol(int32_t symbol)
{
    // The four values are two corner points, x before y, that serve as the ends of a rubber band.
    int32_t outline[4] = {};
    GETMULTICELLSYMBOLOUTLINERECT(0, symbol, outline);
    SelectCellsInRubberBand(0, gdi::POINT{outline[0], outline[1]}, gdi::POINT{outline[2], outline[3]}, false);
}

std::string deleteMultiCellSymbolQuestion(int32_t symbol)
{
    rw::MULTICELLSYMBOL record{};
    GETMULTICELLSYMBOLSTRUCTURE(symbol, record);
    // The name field has a fixed size: it is cut at the first null and then trimmed of padding.
    const std::string name = rw::le::trim(TrimAtNull(std::string_view(record.Name, sizeof record.Name)));
    return "Are you sure you want to delete the " + name + "?";
}

void ConfirmDeleteMultiCellSymbol(int32_t symbol)
{
    if (ShowMessageBoxSimple(deleteMultiCellSymbolQuestion(symbol), msgbox::kYesNo, msgbox::kIconQuestion,
                             msgbox::kDefaultButton2, kProgramTitle, nullptr) == msgbox::kResultYes)
        DeleteSelectionCommand();
    // Runs after either answer, not just after a deletion.
    RunFindSearch();
    WaitForMouseRelease();
}

} // namespace relaywright
