#include "app/project/diagram_loading.h"

#include "app/dialogs/message_box.h"
#include "app/dialogs/window_hold.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/main_view_state.h"
#include "app/editing/fonts.h"
#include "app/editing/library_loading.h"
#include "app/editing/new_diagram.h"
#include "app/editing/undo_service.h"
#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/files/service_calls.h"
#include "app/files/temp_files.h"
#include "app/project/diagram_saving.h"
#include "app/project/kept_cut_off_saves.h"
#include "app/project/project_documents.h"
#include "app/project/project_commands.h"
#include "app/project/recent_files.h"
#include "app/project/recovery_copy.h"
#include "app/project/save_shown_wait.h"
#include "app/project/start_new_diagram.h"
#include "app/project/version101_reader.h"
#include "app/records/engine_codes.h"
#include "app/settings/settings.h"
#include "app/tables/global_values.h"
#include "app/text/date_values.h"
#include "app/text/text_utils.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "shared/code_page.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/cut_off_copies.h"
#include "shared/le_codec.h"
#include "shared/text_building.h"

#include <QDateTime>
#include <QImage>

#include <pwd.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <vector>

namespace relaywright {

namespace {

constexpr float kHandedBackVersion = 1.01f;
constexpr float kLastVersionWithoutPictures = 1.02f;
constexpr int32_t kFirstPictureSlot = 1;
constexpr int32_t kLastPictureSlot = 9;
constexpr const char* kSystemLibraryFile = "SYS_LIB.SLB";
constexpr const char* kTransformerSymbolName = "XFMR 1P, DWPP, DWPS";
constexpr int32_t kFirstTransformerSymbol = 7;
constexpr int32_t kLastTransformerSymbol = 10;
constexpr int32_t kStatusLoading = 4;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kClearScriptDoneMarks = 6;
constexpr int32_t kMarkScriptObjects = 9;

std::string errorDescription(const std::exception& error) { return rw::le::trim(error.what()); }

// The state of one load that its steps share.
struct LoadRun {
    bool failed = false;
    int32_t documentIndex = 0;
    DiagramDataRead read;
    bool changed = false; // what was read is not what the file holds
};

void setBusy(bool busy) { callIfSet(diagramLoadWindowSteps().setBusyCursor, busy); }

void showDiagramLoadError(const std::string& description)
{
    setBusy(false);
    ShowDiagramLoadWarning("The following error has occurred while trying to load the diagram:" + kBlankLine +
                    description + "." + kBlankLine + "The file could not be loaded.");
}

void showDocumentLoadError(int32_t documentIndex, const std::string& description)
{
    setBusy(false);
    ShowDiagramLoadWarning("The following error has occurred while trying to load the " +
                    GetDocumentKindName(documentIndex) + ":" + kBlankLine + description + ".");
}

// A failed load leaves a new, empty, unnamed diagram. The new diagram is made
// without the save question: what would be saved is the half-read diagram,
// and the project name may still name the previous file.
void replaceByNewDiagram(LoadRun& run)
{
    run.failed = true;
    projectFile().name.clear();
    try {
        StartNewDiagram(0, 0);
    } catch (const std::exception& error) {
        showDiagramLoadError(errorDescription(error));
    }
}

// Steps 1 to 5: the working state of the previous diagram is reset.
void resetWorkingState(const DiagramLoadWindowSteps& w)
{
    callIfSet(w.hideFindPanel);
    char empty[1] = {'\0'};
    rw::SEARCHHIT hit{};
    ACCESSSEARCH(0, empty, 0, hit);
    callIfSet(w.UpdateFindResultCount);
    callIfSet(w.discardTroubleshootingExchange);
    for (int32_t probe = 0; probe <= 1; ++probe) {
        int32_t v[5] = {};
        ACCESSPROBE(kSetOperation, probe, v[0], v[1], v[2], v[3], v[4]);
    }
    callIfSet(w.SetProbeButtonsState);
    for (int32_t clip = 1; clip <= 4; ++clip) {
        int32_t v[5] = {};
        ACCESSJUMPER(kSetOperation, clip, v[0], v[1], v[2], v[3], v[4]);
    }
    documentServices().setLabelsBuilt(0);
    callIfSet(w.SetInterfaceMode, 0, 0, 0);
    callIfSet(w.SetStatusText, kStatusLoading);
    EraseDiagramWindows();
}

// The engine's read, which answers at once that another program is saving
// the file; the wait for that save runs off the interface thread, and once
// it ended the file is read again.
float readWaitingForAnotherProgramsSave(const std::string& path, DiagramDataRead& read)
{
    MARKNEXTLOADSAVESHOWNATONCE();
    bool waited = false;
    return ReadDiagramData(path, read, [] { setBusy(false); }, [&] {
        if (waited || !WaitForAnotherProgramsSave(path)) return false;
        waited = true;
        MARKNEXTLOADSAVESHOWNATONCE();
        return true;
    });
}

// Steps 6 to 8: the engine's read and the password; false when the load failed.
bool readDiagram(const std::string& path, LoadRun& run)
{
    const float version = readWaitingForAnotherProgramsSave(path, run.read);
    if (version == kHandedBackVersion) ReadVersion101DiagramFile(run.read.resultCode, path);
    if (run.read.resultCode == 0) {
        SetProjectLoginState(CheckProjectPassword(false));
        if (ProjectLoginState() == -2) run.read.resultCode = 1;
    }
    if (run.read.resultCode != 0) return false;
    LoadedFileVersion() = version;
    return true;
}

// Diagrams made before the transformer symbols existed get them at 7 to 10.
void insertTransformerSymbols()
{
    rw::LADSYMBOL symbol{};
    GETLADSYMBOLSTRUCTURE(kFirstTransformerSymbol, symbol);
    const std::string name = rw::le::trim(std::string_view(symbol.SymbolName, sizeof symbol.SymbolName));
    if (rw::codepage::toUpper(name) == kTransformerSymbolName) return;
    for (int32_t n = kFirstTransformerSymbol; n <= kLastTransformerSymbol; ++n)
        InsertLibrarySymbolAt(appFolders().library, kSystemLibraryFile, n);
}

bool isAutoSaveFile(const std::string& path)
{
    const std::string name = SplitPath(path).file;
    return rw::codepage::equalsNoCase(name, kAutoSaveFileName) || IsRecoveryCopyName(name);
}

// Step 15: the auto-save file, and a kept save opened as a new diagram
// (`named` false), stay unnamed; any other file names the project.
void nameProject(const std::string& path, bool named)
{
    const PathParts parts = SplitPath(path);
    if (!named || isAutoSaveFile(path)) {
        projectFile().name.clear();
        return;
    }
    projectFile().name = parts.file;
    projectFile().folder = parts.folder;
    programSettings().app.LastDiagramName = path;
    AddRecentFile(path);
}

// Steps 9 to 22.
void installDiagram(const std::string& path, bool named, const DiagramLoadWindowSteps& w)
{
    LoadDiagramLegendPictures(LoadedFileVersion());
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    callIfSet(w.ShowDiagramSizeStatus, size.Rungs, size.Columns);
    SubstituteMissingFonts();
    CheckDiagramTextStyles();
    callIfSet(w.SetAllScrollBarValues);
    SETXOVERSELECTIONS();
    callIfSet(w.ResetScrollBars);
    insertTransformerSymbols();
    for (int32_t window = 0; window <= 1; ++window) {
        SETDLLVSCROLLGLOBALS(0, window);
        SETDLLHSCROLLGLOBALS(0, window);
    }
    RESETINVALIDPANELBUTTONS();
    panelButtonHeldFlags().fill(0);
    callIfSet(w.RefreshPanelButtonCaptions);
    nameProject(path, named);
    callIfSet(w.ClearAllSelections);
    SIZERUNGUSAGEARRAY();
    SETRUNGUSAGEARRAY(0, 0);
    SETALLMULTICELLSYMBOLPICTUREITEMPTRS();
    callIfSet(w.showAllLayersOnUnlocked);
    SETGLBDISPLAYGRIDLAYER(1);
    SETGLBDISPLAYGRIDLAYERLOCK(0);
    SETGLBDISPLAYDRAWINGLAYER(1);
    SETGLBDISPLAYDRAWINGLAYERLOCK(0);
    SETGLBDISPLAYOUTLINES();
    callIfSet(w.setMainCaption, mainCaptionText(projectFile().name));
    for (int32_t window = 0; window <= 1; ++window) SETSCREENZOOMVALUE(window, GETSCREENZOOMVALUE(window));
    callIfSet(w.RefillWireColorCombo, programSettings().app.CurrentWireStyle - 1);
    callIfSet(w.UpdateSpacingDisplays);
    callIfSet(w.FillScriptList);
    rw::ScriptStep noStep{};
    ACCESSSIMULATIONSCRIPTARRAY(kClearScriptDoneMarks, 0, noStep);
    ACCESSSIMULATIONSCRIPTARRAY(kMarkScriptObjects, 0, noStep);
}

// Runs one statement of the document steps: an error is reported and the
// load goes on with the next statement.
template <class Statement> void documentStatement(LoadRun& run, Statement&& statement)
{
    try {
        statement();
    } catch (const std::exception& error) {
        showDocumentLoadError(run.documentIndex, errorDescription(error));
    }
}

void loadDocumentFile(LoadRun& run, int32_t document, bool widen)
{
    DocumentServices& documents = documentServices();
    const std::string& path = run.read.documents[static_cast<size_t>(document)];
    run.documentIndex = document;
    if (path.empty()) return documentStatement(run, [&] { documents.clear(document); });
    // The text read replaces the one shown whole, which goes once the new one
    // has been painted: cleared first, it would be freed before.
    if (widen)
        documentStatement(run, [&] {
            if (documents.controlWidthPixels(document) >= kNarrowestDocumentPixels) return;
            documents.clear(document); // not laid out again at the new width
            documents.setControlWidthPixels(document, kNarrowestDocumentPixels);
        });
    documentStatement(run, [&] {
        try {
            documents.loadFile(document, path, kOwnDocumentFormat);
        } catch (...) {
            documents.clear(document);
            throw;
        }
    });
}

void loadWireLabelsDocument(LoadRun& run, const DiagramLoadWindowSteps& w)
{
    DocumentServices& documents = documentServices();
    run.documentIndex = kWireLabelsDocumentIndex;
    rw::WireLabelPage page{};
    rw::LabelTextFormat format{};
    std::string templateName;
    documentStatement(run, [&] { documents.clear(kWireLabelsDocumentIndex); });
    documentStatement(run, [&] {
        ACCESSLABELDOCUMENT(kGetOperation, page);
        ACCESSLABELDOCUMENTFONTINFO(kGetOperation, format);
        templateName = rw::le::trim(std::string_view(page.TemplateName, sizeof page.TemplateName));
    });
    documentStatement(run, [&] { documents.ShowLabelTemplateCaption(templateName); });
    // A sheet the file holds that fails the checks cannot be built on.
    const bool usable = !templateName.empty() && documents.labelSheetUsable(page);
    if (!usable) {
        documentStatement(run, [&] { documents.ShowNoLabelTemplateText(); });
        return;
    }
    documentStatement(run, [&] { documents.setBackgroundColour(kWireLabelsDocumentIndex, kWhite); });
    documentStatement(run, [&] { documents.clear(kWireLabelsDocumentIndex); });
    documentStatement(run, [&] {
        documents.setPage(kWireLabelsDocumentIndex, page.PageWidth, page.PageHeight, page.LeftMargin,
                          page.RightMargin, page.TopMargin, page.BottomMargin);
    });
    documentStatement(run, [&] {
        const bool mainView = w.wireLabelsAreMainView && w.wireLabelsAreMainView();
        documents.BuildWireLabelsDocument(page, format, 1, 1, mainView);
    });
}

// Steps 23 to 28.
void loadDocuments(LoadRun& run, const DiagramLoadWindowSteps& w)
{
    run.documentIndex = kMainDocumentIndex;
    loadDocumentFile(run, kMainDocumentIndex, false);
    loadWireLabelsDocument(run, w);
    loadDocumentFile(run, kWorkbookDocumentIndex, true);
    loadDocumentFile(run, kNotesDocumentIndex, true);
}

void deleteTemporaryDocuments(const LoadRun& run)
{
    for (const std::string& path : run.read.documents)
        if (!rw::le::trim(path).empty()) DeleteFiles(path);
}

// Steps 29 to 36: each runs whatever happened before.
void runFinalSteps(LoadRun& run, const DiagramLoadWindowSteps& w, WindowHold& hold)
{
    auto finalStep = [&run](auto&& step) {
        try {
            step();
        } catch (const std::exception& error) {
            if (run.failed) showDiagramLoadError(errorDescription(error));
            else showDocumentLoadError(run.documentIndex, errorDescription(error));
        }
    };
    finalStep([&] {
        callIfSet(w.UpdateJumperClipButtons);
        callIfSet(w.UpdateInterfaceState, -1, 0);
    });
    finalStep([&] { deleteTemporaryDocuments(run); });
    finalStep([] { RESETINVALIDXOVERS(); });
    finalStep([&] {
        ResetUndoRedo();
        callIfSet(w.ResizeDiagramWindows, 0, 1);
        setBusy(false);
    });
    finalStep([&] { callIfSet(w.UpdateVolumeControlSettings); });
    finalStep([&] {
        SetTerminalIdBoxSizes();
        ResetDiagramModified();
    });
    finalStep([&] {
        callIfSet(w.layOutMainWindow);
        RedrawDiagramWindows();
        RestartAutoSaveDelay();
    });
    finalStep([&] {
        callIfSet(w.SetStatusText, kStatusLadderDiagramDesign);
        hold.release();
    });
}

} // namespace

DiagramLoadWindowSteps& diagramLoadWindowSteps()
{
    static DiagramLoadWindowSteps steps;
    return steps;
}

double& AutoSaveStartTime()
{
    static double seconds = 0;
    return seconds;
}

float& LoadedFileVersion()
{
    static float version = currentDiagramFormatVersion();
    return version;
}

float currentDiagramFormatVersion()
{
    return makeFileHeaderTemplates()[static_cast<size_t>(rw::FileHeaderType::LadderDiagram)].version;
}

std::string mainCaptionText(const std::string& projectName)
{
    const std::string name = rw::le::trim(projectName);
    return rw::joined({kProgramTitle, "     Project File - [ ", name.empty() ? "New Project" : name, " ]"});
}

bool fileHoldsLegendPictures(float version) { return version > kLastVersionWithoutPictures; }

void LoadDiagramLegendPictures(float version)
{
    ForgetPictureFiles();
    if (!fileHoldsLegendPictures(version)) return;
    for (int32_t n = kFirstPictureSlot; n <= kLastPictureSlot; ++n)
        if (GETTOTALLEGENDBITMAPOBJECTPTR(n) != 0)
            LoadLegendBitmapObject(JoinPath(appFolders().temporary, GetBitmapTempFileName(n)), n);
}

namespace {

std::string cutOffSaveQuestion(const std::string& path, const std::string& madeAt)
{
    return "A save of the file '" + path + "' made at " + madeAt +
           " was cut off before it was finished; the complete saved diagram was kept beside it." + kBlankLine +
           "Do you wish to open the saved diagram?" + kBlankLine +
           "Choose Yes to open it as a changed diagram, which you may then save under the file's name; the file on "
           "disk stays as it is until then. Choose No to open the file as it is on disk; the saved diagram is then "
           "offered again at its next open.";
}

std::string userNameOf(uint32_t user)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return rw::joined({"'", found->pw_name, "'"});
    return rw::joined({"number ", std::to_string(user)});
}

std::string othersCutOffSaveNotice(const std::string& path, const rw::OthersCutOffWrite& cutOff)
{
    return rw::joined({"A save of the file '", path, "' by the user ", userNameOf(cutOff.user), " made at ",
                       timeOnDateText(QDateTime::fromSecsSinceEpoch(cutOff.madeSeconds)),
                       " was cut off before it was finished; the file may be damaged. The whole version that "
                       "save wrote is kept by that user, whose next open of the file offers it."});
}

// What the open reads in the file's place: a cut-off save's whole version
// the user took (Yes), or a kept one the user chose to open as a new diagram.
struct CutOffChoice {
    std::optional<rw::CutOffWrite> offered;
    std::optional<std::filesystem::path> keptOpened;
};

// A kept save the open no longer offers, named this once: the user opens
// it, deletes it or keeps it. True when it is to be opened.
bool keptSaveOpened(const std::string& path, const rw::KeptCutOffWrite& kept)
{
    const std::string madeAt = timeOnDateText(QDateTime::fromSecsSinceEpoch(kept.madeSeconds));
    const KeptCutOffSaveChoice choice = keptCutOffSaveChoice(
        ShowMessageBox(keptCutOffSaveNotice(path, madeAt, fromFileSystemPath(kept.copy), kept.writtenOverByOwnSave),
                       msgbox::kOpenDeleteKeep | msgbox::kIconWarning, kProgramTitle, nullptr, "", 0, nullptr, 0,
                       kMessageMaxWidth));
    if (choice == KeptCutOffSaveChoice::Delete) {
        std::string failure;
        if (!rw::forgetCutOffWrite(kept.copy, &failure))
            ShowMessageBox(keptCutOffSaveNotDeletedNotice(failure), msgbox::kOk | msgbox::kIconWarning, kProgramTitle,
                           nullptr, "", 0, nullptr, 0, kMessageMaxWidth);
        return false;
    }
    rw::noteCutOffWriteNamed(kept.copy);
    return choice == KeptCutOffSaveChoice::Open;
}

// A save cut off while it wrote the file in place left the whole saved
// diagram beside it: the user takes it (the diagram to read in the file's
// place, and the file's stamp and digest as the cut left it), or the file as
// it stands (none). Another user's cut-off save of the file is told of,
// never read; a kept one of the user's no longer offered is named once.
CutOffChoice chosenCutOffSave(const std::string& path)
{
    const rw::CutOffWrites cutOffs = rw::cutOffWritesOf(toFileSystemPath(path));
    for (const rw::OthersCutOffWrite& others : cutOffs.others)
        ShowMessageBox(othersCutOffSaveNotice(path, others), msgbox::kOk | msgbox::kIconInformation, kProgramTitle,
                       nullptr, "", 0, nullptr, 0, kMessageMaxWidth);
    CutOffChoice chosen;
    for (const rw::KeptCutOffWrite& kept : cutOffs.unnamed)
        if (keptSaveOpened(path, kept) && !chosen.keptOpened) chosen.keptOpened = kept.copy;
    if (chosen.keptOpened || !cutOffs.own) return chosen;
    const std::string madeAt = timeOnDateText(QDateTime::fromSecsSinceEpoch(cutOffs.own->madeSeconds));
    if (ShowMessageBox(cutOffSaveQuestion(path, madeAt), msgbox::kYesNo | msgbox::kIconWarning, kProgramTitle,
                       nullptr, "", 0, nullptr, 0, kMessageMaxWidth) == msgbox::kResultYes)
        chosen.offered = cutOffs.own;
    return chosen;
}

// The path the open reads: the file's, or the copy chosen in its place.
std::string pathToRead(const std::string& path, const CutOffChoice& chosen)
{
    if (chosen.keptOpened) return fromFileSystemPath(*chosen.keptOpened);
    return chosen.offered ? fromFileSystemPath(chosen.offered->copy) : path;
}

} // namespace

float LoadDiagramData(const std::string& path, DiagramDataRead& read)
{
    return ReadDiagramData(path, read, [] { setBusy(false); });
}

void LoadDiagramFile(const std::string& rawPath)
{
    const DiagramLoadWindowSteps& w = diagramLoadWindowSteps();
    LoadRun run;
    // The main window is held from here to the last step, so that the user
    // cannot start a command while a message box of the load is open.
    WindowHold hold({w.mainWindowEnabled, w.enableMainWindow});
    try {
        resetWorkingState(w);
        const std::string path = rw::le::trim(rawPath);
        setBusy(true);
        callIfSet(w.clearLogLists);
        const CutOffChoice chosen = chosenCutOffSave(path);
        const std::optional<rw::CutOffWrite>& cutOffSave = chosen.offered;
        const bool named = !chosen.keptOpened;
        if (readDiagram(pathToRead(path, chosen), run)) {
            // The saved diagram read in the file's place: the file as the
            // cut left it (its stamp and digest, taken together) is the one
            // its save replaces without asking; a write of another program
            // since is one its save asks about.
            if (cutOffSave && !isAutoSaveFile(path))
                RememberProjectFileOnDisk(path, rw::fileStampOf(cutOffSave->file), cutOffSave->fileDigest);
            else if (named && !isAutoSaveFile(path))
                RememberProjectFileOnDisk(path, diagramFileStamp());
            installDiagram(path, named, w);
            loadDocuments(run, w);
            run.changed = cutOffSave.has_value() || !named;
        } else {
            replaceByNewDiagram(run);
        }
    } catch (const std::exception& error) {
        showDiagramLoadError(errorDescription(error));
        replaceByNewDiagram(run);
    }
    runFinalSteps(run, w, hold);
    // A diagram recovered from the auto-save file exists nowhere else: it
    // counts as changed, so closing asks to save it.
    // So does a saved diagram read from a save cut off: the file does not hold it yet.
    // A kept save opened as a new diagram is saved under a name the user gives.
    if (!run.failed && (run.changed || isAutoSaveFile(rw::le::trim(rawPath)))) {
        ACCESSDIAGRAMMODIFIEDFLAG(1);
        // Exists nowhere else as it is: copied as an edit is.
        NoteRecoveryCopyDue();
        WakeRecoveryCopy();
    }
}

void OpenDiagram(const std::string& path) { LoadDiagramFile(path); }

void LoadLegendBitmapObject(const std::string& path, int32_t n)
{
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
    if (!bytes) return;
    StoreLegendBitmapObject(QImage::fromData(bytes->data(), static_cast<int>(bytes->size())), n);
    KeepPictureFileBytes(path, std::move(*bytes));
}

void StoreLegendBitmapObject(const QImage& picture, int32_t n)
{
    if (n < kFirstPictureSlot || n > std::min(kLastPictureSlot, GETUBBITMAPOBJECTARRAY())) return;
    if (picture.isNull()) return;
    const gdi::HBITMAP bitmap = gdi::CreateBitmapFromImage(picture.convertToFormat(QImage::Format_RGB32));
    if (bitmap == 0) return;
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    if (dc == 0) {
        gdi::DeleteObject(bitmap);
        return;
    }
    const gdi::HGDIOBJ previous = gdi::SelectObject(dc, bitmap);
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    // The slot's previous picture is released before the new one takes its place.
    DELETEBITMAPOBJECTBITMAP(n);
    SETDLLBITMAPOBJECTARRAY(n, rw::DisplayBitmap{bitmap, dc, previous});
}

} // namespace relaywright
