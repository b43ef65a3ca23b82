#include "app/editing/undo_service.h"

#include "app/controls/command_bar_services.h"
#include "app/dialogs/message_box.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/diagram_data.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/selection_services.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/files/temp_folder_lock.h"
#include "app/records/engine_codes.h"
#include "app/settings/settings.h"
#include "app/tables/global_values.h"
#include "app/text/text_utils.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"

#include <array>
#include <filesystem>
#include <system_error>
#include <vector>

namespace relaywright {
namespace {

UndoHistory history;

constexpr size_t kErrorTextLength = 250;
constexpr size_t kAccessBlockSize = 96;

const UndoCaptions& captions()
{
    static const UndoCaptions table = makeUndoCaptions();
    return table;
}

void showMenuItems()
{
    ShowUndoRedoMenuItems(captions().undoCaption(history.canUndo ? history.lastRecordedKind : 0), history.canUndo,
                          captions().redoCaption(history.canRedo ? history.lastRecordedKind : 0), history.canRedo);
}

void removeFile(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(toFileSystemPath(path), ignored);
}

// Both diagram windows at zoom 1 while a snapshot is written or read, so the
// stored geometry does not depend on the zoom; the zooms come back after.
class UnitZoom {
public:
    UnitZoom()
    {
        for (int32_t window = 0; window <= 1; ++window) zooms_[window] = SETSCREENZOOMVALUE(window, 1.0f);
    }
    ~UnitZoom()
    {
        for (int32_t window = 0; window <= 1; ++window) SETSCREENZOOMVALUE(window, zooms_[window]);
    }
    UnitZoom(const UnitZoom&) = delete;
    UnitZoom& operator=(const UnitZoom&) = delete;

private:
    std::array<float, 2> zooms_{};
};

// Writes the whole diagram without documents to `path`; "" when written,
// else the engine's reason.
std::string saveSnapshot(const std::string& path)
{
    if (rw::le::trim(appFolders().temporary).empty()) return "There is no temporary folder";
    const UnitZoom unitZoom;
    SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(0);
    SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(1);
    const std::string exportName = rw::le::trim(programSettings().fileLocations[kPdfExportFiles].name);
    int32_t unused = 0;
    int32_t resultCode = 0;
    std::vector<char> errorText(kErrorTextLength + 1, ' ');
    errorText.back() = '\0';
    // A snapshot is scratch: written again by the next edit, deleted at the end.
    MARKNEXTSAVEASSCRATCH();
    SAVEDIAGRAM(path.c_str(), "", "", "", "", exportName.c_str(), unused, resultCode, errorText.data());
    if (resultCode == 0) return "";
    const std::string reason = rw::le::trim(errorText.data());
    return reason.empty() ? "Error " + std::to_string(resultCode) : reason;
}

// Saves the snapshot at `path`; on failure the old one goes (reloading it
// would revert more than the last edit) and the user is told.
bool recordSnapshot(const std::string& path, bool redo)
{
    const std::string failure = saveSnapshot(path);
    if (failure.empty()) return true;
    removeFile(path);
    ShowMessageBox(undoSaveFailureMessage(failure, redo), msgbox::kOk | msgbox::kIconWarning, kProgramTitle,
                   nullptr, "", 0, nullptr, 0, kMessageMaxWidth);
    return false;
}

void record(int32_t kind, bool redo)
{
    KeepTempFolderOwn();
    const bool saved = recordSnapshot(redo ? redoSnapshotPath() : undoSnapshotPath(), redo);
    history.canUndo = saved && !redo;
    history.canRedo = saved && redo;
    history.lastRecordedKind = kind;
    showMenuItems();
}

// The block highlight, the group container and the object selection go.
void clearSelections()
{
    DELETEDOGROUPCONTAINER();
    RESETALLHIGHLIGHTEDCELLS(highlightedArea().Present);
    RESETALLRESIZEFLAGSTOOFF(GETDRAWINGOBJECTARRAYPTR(kDiagramObjectSet), GETUBDRAWINGOBJECTS(kDiagramObjectSet));
}

// The project's access settings as they are now: an older copy of the
// diagram must not bring back an older password or older permissions.
class KeptAccessSettings {
public:
    KeptAccessSettings() { size_ = GETPROJECTACCESSBLOCK(block_.data(), static_cast<int32_t>(block_.size())); }
    ~KeptAccessSettings() { SETPROJECTACCESSBLOCK(block_.data(), size_); }
    KeptAccessSettings(const KeptAccessSettings&) = delete;
    KeptAccessSettings& operator=(const KeptAccessSettings&) = delete;

private:
    std::array<uint8_t, kAccessBlockSize> block_{};
    int32_t size_ = 0;
};

// Reloads a snapshot. A good reload counts as a change of the diagram (the
// reader leaves the modified flags alone); a failed one, reported by the
// loader, leaves the diagram as it was, unselected, and nothing to undo or
// redo.
void reloadSnapshot(const std::string& path, bool clearAfter)
{
    bool loaded = false;
    {
        const UnitZoom unitZoom;
        const KeptAccessSettings access;
        DiagramDataRead read;
        loaded = ReadDiagramData(path, read) != 0.0f;
        if (clearAfter || !loaded) clearSelections();
    }
    if (loaded) {
        SetDiagramModified();
    } else {
        selection::SetCutCopyEnabled(false);
        ResetUndoRedo();
    }
    RedrawDiagramWindows();
}

} // namespace

void ResetUndoRedo()
{
    history.canUndo = false;
    history.canRedo = false;
    history.lastRecordedKind = 0;
    ++history.resets;
    showMenuItems();
}

const UndoHistory& CurrentUndoHistory() { return history; }

int32_t LastUndoKind() { return history.lastRecordedKind; }

void SetUndoAvailable(bool canUndo, bool canRedo)
{
    history.canUndo = canUndo;
    history.canRedo = canRedo;
    showMenuItems();
}

void RefreshUndoRedoMenuItems() { showMenuItems(); }

void RecordUndo(int32_t kind) { record(kind, false); }

void RecordRedo(int32_t kind) { record(kind, true); }

void UndoLastEdit()
{
    KeepTempFolderOwn(); // a snapshot left in a folder another run took is gone
    if (!history.canUndo) return;
    clearSelections();
    RecordRedo(history.lastRecordedKind);
    selection::SetCutCopyEnabled(false);
    reloadSnapshot(undoSnapshotPath(), true);
}

void RedoLastEdit()
{
    KeepTempFolderOwn(); // a snapshot left in a folder another run took is gone
    if (!history.canRedo) return;
    clearSelections();
    RecordUndo(history.lastRecordedKind);
    // A paste leaves its block described; redone, it counts as selected again.
    const bool pasted = history.lastRecordedKind == kUndoPasteKind;
    if (pasted) highlightedArea().Present = 1;
    selection::SetCutCopyEnabled(pasted);
    reloadSnapshot(redoSnapshotPath(), false);
}

std::string undoSnapshotPath() { return JoinPath(appFolders().temporary, kUndoSnapshotName); }

std::string redoSnapshotPath() { return JoinPath(appFolders().temporary, kRedoSnapshotName); }

void DeleteUndoSnapshots()
{
    if (rw::le::trim(appFolders().temporary).empty()) return;
    removeFile(undoSnapshotPath());
    removeFile(redoSnapshotPath());
}

std::string undoSaveFailureMessage(const std::string& errorText, bool redo)
{
    const std::string what = redo ? "redo" : "undo";
    const std::string done = redo ? "redone" : "undone";
    return "The following error has occurred while trying to save the " + what + " information:" + kBlankLine +
           rw::le::trim(errorText) + "." + kBlankLine + "This change cannot be " + done + ".";
}

} // namespace relaywright
