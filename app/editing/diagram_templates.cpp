/*
 * Writes the current selection to a template file and pastes template files into the diagram,
 * using the same data-file copy and paste routines for both. The two menu commands first ask
 * `chooseTemplate` for a folder and name; cancelling there leaves everything unchanged. One
 * settings slot is shared by both directions, so a template just saved is what the browser offers
 * for the next insertion. Saving stores the choice before writing the file, inserting stores it
 * after the paste has succeeded.
 */
#include "app/editing/diagram_templates.h"

#include "app/dialogs/file_chooser.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/main_view_state.h"
#include "app/editing/cell_selection.h"
#include "app/editing/copy_selection.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/paste_selection.h"
#include "app/editing/undo_service.h"
#include "app/files/paths.h"
#include "app/settings/settings.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"

#include <QApplication>
#include <QComboBox>

#include <exception>

namespace relaywright {

namespace {

constexpr int32_t kTemplateType = 7;
constexpr std::string_view kTemplateUnknownErrorMessage =
    "An unknown error has occurred while creating the template.";

// Returns a reference into the program settings, so assigning to the result changes the remembered
// template directly.
FileLocation& templateSlot() { return programSettings().fileLocations[kTemplateFiles]; }

// The browser in `mode` at the remembered template; nullopt when cancelled.
std::optional<FileLocation> chooseTemplate(int32_t mode)
{
    const FileLocation& slot = templateSlot();
    const FileBrowserAnswer answer = ChooseFile(programWindow(), {mode, slot.folder, slot.name, -1, 0});
    if (answer.cancelled) return std::nullopt;
    // Only name and folder come from the browser; `other` is carried over so that assigning the
    // result to the slot keeps it.
    return FileLocation{answer.name, answer.folder, slot.other};
}

} // namespace

// Answers -1 only when a `std::exception` was caught. An empty selection (0) or a file error (-1)
// from `CopyToDataFile` is shown to the user and still answers 0.
int32_t SaveTemplateFile(const std::string& path)
{
    try {
        const int32_t result =
            CopyToDataFile(path, globalValues().fileHeader(rw::FileHeaderType::Template));
        if (result == 0)
            ShowMessageBoxSimple(kNothingInTemplateMessage, msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle,
                                 nullptr);
        else if (result == -1)
            ShowMessageBoxSimple(kTemplateFileErrorMessage, msgbox::kOk, msgbox::kIconWarning, 0, kProgramTitle,
                                 nullptr);
        return 0;
    } catch (const std::exception&) {
        ShowMessageBoxSimple(kTemplateUnknownErrorMessage, msgbox::kOk, msgbox::kIconWarning, 0, kProgramTitle,
                             nullptr);
        return -1;
    }
}

void SaveSelectionAsTemplate()
{
    // Tested before the browser opens, so the user does not pick a file name for a selection that
    // cannot be saved.
    if (ISPOWERPOINTSETPARTIALLYHIGHLIGHTED() != 0) {
        ShowMessageBoxSimple(kPartialPowerPointSetMessage, msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle,
                             nullptr);
        return;
    }
    const std::optional<FileLocation> chosen = chooseTemplate(browsermode::kSaveTemplate);
    if (!chosen) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetStatusText(kStatusSavingTemplate);
    templateSlot() = *chosen;
    // A `std::exception` ends as a message inside `SaveTemplateFile`, so the status text and the
    // cursor below are still put back. Each `setOverrideCursor` needs its `restoreOverrideCursor`,
    // because Qt keeps these cursors on a stack.
    SaveTemplateFile(JoinPath(chosen->folder, chosen->name));
    SetStatusText(kStatusLadderDiagramDesign);
    QApplication::restoreOverrideCursor();
}

void InsertDiagramTemplate(int32_t& result, const std::string& folder, const std::string& name, int32_t rung,
                           int32_t column, int32_t keepSelection)
{
    // The undo step has to come before the selections are cleared and the paste changes the
    // diagram.
    RecordUndo(kUndoInsertTemplate);
    ClearAllSelections();
    SetStatusText(kStatusLoadingTemplate);
    result = PasteFromDataFile(JoinPath(folder, name), kTemplateType, rung, column, keepSelection, true);
    // A result of 0 neither marks the diagram modified nor counts as a failure: the template is
    // still remembered below.
    if (result > 0) SetDiagramModified();
    RefillWireStyleCombo();
    RedrawDiagramWindows();
    SetStatusText(kStatusLadderDiagramDesign);
    if (result != -1) templateSlot() = FileLocation{name, folder, templateSlot().other};
}

// Just the paste: unlike `InsertDiagramTemplate` it records no undo, sets no modified flag,
// redraws nothing and leaves the remembered template alone.
int32_t PasteNewDiagramTemplate(const std::string& path)
{
    return PasteFromDataFile(path, kTemplateType, 0, 0, 0, true);
}

void InsertTemplateCommand()
{
    const std::optional<FileLocation> chosen = chooseTemplate(browsermode::kLoadTemplate);
    if (!chosen) return;
    int32_t result = 0;
    InsertDiagramTemplate(result, chosen->folder, chosen->name, 0, 0, 1);
}

} // namespace relaywright
