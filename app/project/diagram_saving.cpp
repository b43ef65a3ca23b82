#include "app/project/diagram_saving.h"

#include "app/circuit/power_switch.h"
#include "app/circuit/troubleshooting_snapshot.h"
#include "app/dialogs/file_chooser.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/display/change_rules.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_poll.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/main_view_state.h"
#include "app/editing/in_place_text.h"
#include "app/editing/new_diagram.h"
#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/files/period_scale.h"
#include "app/files/service_calls.h"
#include "app/files/temp_folder_lock.h"
#include "app/project/diagram_loading.h"
#include "app/project/legend_codec.h"
#include "app/project/legend_files.h"
#include "app/project/project_documents.h"
#include "app/project/project_commands.h"
#include "app/project/recent_files.h"
#include "app/project/recovery_copy.h"
#include "app/project/recovery_files.h"
#include "app/settings/settings.h"
#include "app/text/date_values.h"
#include "app/text/text_utils.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/content_digest.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/cut_off_copies.h"
#include "shared/writer/write_leftovers.h"
#include "shared/le_codec.h"
#include "shared/program_owned.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace relaywright {

namespace {

constexpr int32_t kStatusSaving = 5;
constexpr size_t kErrorTextLength = 250;
// A check that could not save (a modal window, a press or drag going on)
// looks again this much later.
constexpr int kRetryMs = 1000;
constexpr const char* kSaveTitle = "Save Diagram";

void setSavingBusy(bool busy) { callIfSet(diagramLoadWindowSteps().setBusyCursor, busy); }
void setStatus(int32_t code) { callIfSet(diagramLoadWindowSteps().SetStatusText, code); }

float engineTimeOfDay()
{
    float now = 0;
    TIMERDLL(now);
    return now;
}

AutoSaveClock& clockInUse()
{
    static AutoSaveClock clock = &engineTimeOfDay;
    return clock;
}

// While the project is in troubleshooting mode the cells carry the
// troubleshooting marks and the power points the cleared flow colours; a
// file written meanwhile holds the diagram's own values, which the
// troubleshooting snapshot keeps. The exchange puts those in for the write
// and the marks back afterwards.
class TroubleshootingExchange {
public:
    TroubleshootingExchange() : active_(ACCESSPERMISSIONFLAG(0, permission::kAccessMode, 0) != 0)
    {
        if (!active_) return;
        const TroubleshootingSnapshot& normal = troubleshootingSnapshot();
        SavePowerPointFlowColors(colours_);
        RestorePowerPointFlowColors(normal.FlowColors);
        SaveCellFlags(flags_);
        RestoreOwnCellFlags(normal.CellFlags, normal.CellFlagsArea);
    }
    ~TroubleshootingExchange()
    {
        if (!active_) return;
        RestorePowerPointFlowColors(colours_);
        RestoreCellFlags(flags_);
    }
    TroubleshootingExchange(const TroubleshootingExchange&) = delete;
    TroubleshootingExchange& operator=(const TroubleshootingExchange&) = delete;

private:
    bool active_;
    std::vector<int32_t> colours_;
    std::vector<int32_t> flags_;
};

// SAVEDIAGRAM's code for a file it found changed and left as it was
// (EXPECTNEXTSAVEDFILE).
constexpr int32_t kSaveFileChangedOnDisk = -5;

struct ProjectFileWrite {
    int32_t code = 0;
    std::string reason; // empty when written
};

using SavedDocuments = std::array<std::shared_ptr<const StoredForm>, kDocumentCount>;

// How a write hands the documents to the engine: their bytes, or (a copy
// kept in memory with its documents apart) their lengths alone.
enum class GivenDocuments { Bytes, Lengths };

// Writes the project to `path`: the documents (DocumentsForSave) handed to
// the engine in memory, the diagram without troubleshooting marks.
ProjectFileWrite writeProject(const std::string& path, const SavedDocuments& documents = DocumentsForSave(),
                              GivenDocuments given = GivenDocuments::Bytes)
{
    for (int32_t d = 0; d < kDocumentCount; ++d) {
        const auto& form = documents[static_cast<size_t>(d)];
        if (!form) continue;
        if (given == GivenDocuments::Lengths) {
            GIVENEXTSAVEDOCUMENTLENGTH(d, static_cast<int64_t>(form->size()));
            continue;
        }
        const std::vector<uint8_t>& bytes = form->bytes();
        GIVENEXTSAVEDOCUMENT(d, bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    const std::string exportName = rw::le::trim(programSettings().fileLocations[kPdfExportFiles].name);
    int32_t unread = 0;
    int32_t resultCode = 0;
    std::vector<char> errorText(kErrorTextLength + 1, ' ');
    errorText.back() = '\0';
    {
        const TroubleshootingExchange exchange;
        SAVEDIAGRAM(path.c_str(), "", "", "", "", exportName.c_str(), unread, resultCode, errorText.data());
    }
    if (resultCode == 0) return {};
    const std::string reason = rw::le::trim(errorText.data());
    return {resultCode, reason.empty() ? "Error " + std::to_string(resultCode) : reason};
}

// Answers "" when written, else the reason.
std::string writeProjectFile(const std::string& path) { return writeProject(path).reason; }

// The digest of the diagram file the engine last read or wrote.
rw::ContentDigest diagramFileDigest()
{
    rw::ContentDigest digest;
    GETDIAGRAMFILEDIGEST(digest.low, digest.high);
    return digest;
}

} // namespace

FileStamp diagramFileStamp()
{
    FileStamp stamp;
    GETDIAGRAMFILESTAMP(stamp.device, stamp.inode, stamp.size, stamp.modifiedNs, stamp.changedNs);
    return stamp;
}

namespace {

// What an earlier save of the file at `path` left when it was cut off goes
// at its first good save in a run: once is enough, as this run's own saves leave
// nothing behind, and a look through a project's folder costs a slow disk
// dearly at every save.
void removeWhatACutOffSaveLeft(const std::string& path)
{
    static std::set<std::filesystem::path> cleaned;
    const std::filesystem::path file = toFileSystemPath(path).lexically_normal();
    if (cleaned.insert(file).second) rw::removeStaleTemporaries(file);
}

void showSaveWarning(const std::string& text)
{
    ShowMessageBox(text, msgbox::kOk | msgbox::kIconWarning, kSaveTitle, nullptr, "", 0, nullptr, 0,
                   kMessageMaxWidth);
}

// The name the prompt proposes: the project's, a library-style "RWB" name
// turned into a diagram name with the configured extension.
std::string proposedName()
{
    const std::string name = rw::le::trim(projectFile().name);
    if (rw::codepage::toUpper(cFileIO::GetExtension(name)) != "RWB") return name;
    std::string extension = rw::le::trim(programSettings().app.DiagramFileExtension);
    if (extension.empty()) extension = "LAD";
    return cFileIO::GetBaseName(name) + "." + extension;
}

void askForName(std::string& folder, std::string& name)
{
    const FileBrowserAnswer answer =
        ChooseFile(programWindow(), {browsermode::kSaveProject, projectFile().folder, proposedName(), -1, 0});
    if (answer.cancelled) return;
    folder = rw::le::trim(answer.folder);
    name = rw::le::trim(answer.name);
}

std::string localTimeStamp() { return timeOnDateText(QDateTime::currentDateTime()); }

struct ProjectFileOnDisk {
    std::filesystem::path path;
    std::optional<FileStamp> stamp;
    rw::ContentDigest digest;
};

ProjectFileOnDisk& projectFileOnDisk()
{
    static ProjectFileOnDisk file;
    return file;
}

std::filesystem::path comparablePath(const std::string& path)
{
    return toFileSystemPath(path).lexically_normal();
}

// The next save of the project file as last read or written here replaces
// it only while another program has put no other bytes there since (one
// removed since holds nothing to lose): the engine's writer compares once
// it holds the file, so a save that waited for another's asks before it
// writes over that one's version. A file of another name replaces whatever
// is there.
void expectTheVersionKnownAt(const std::string& path)
{
    const ProjectFileOnDisk& known = projectFileOnDisk();
    if (known.path.empty() || comparablePath(path) != known.path) return;
    const FileStamp stamp = known.stamp.value_or(FileStamp{});
    EXPECTNEXTSAVEDFILE(known.stamp ? 1 : 0, stamp.device, stamp.inode, stamp.size, stamp.modifiedNs,
                        stamp.changedNs, known.digest.low, known.digest.high);
}

// The user chose to replace the file as it is on disk now: that version is
// the one the next save may replace.
void acceptTheVersionOnDisk(const std::string& path)
{
    projectFileOnDisk() = {comparablePath(path), FileStampOf(path), FileDigestOf(path).value_or(rw::ContentDigest{})};
}

std::string changedOnDiskQuestion(const std::string& path)
{
    return "The file '" + path + "' has been changed by another program since it was opened or last saved here." +
           kBlankLine + "Do you wish to replace it with this diagram?" + kBlankLine +
           "Choose No to keep the file as it is on disk; Save As can save this diagram under another name.";
}

// The question whether to write over another program's version.
bool userReplacesFileOnDisk(const std::string& path)
{
    setSavingBusy(false);
    return ShowMessageBox(changedOnDiskQuestion(path), msgbox::kYesNo | msgbox::kIconWarning, kSaveTitle, nullptr,
                          "", 0, nullptr, 0, kMessageMaxWidth) == msgbox::kResultYes;
}

// Writes the project file at `path` over the version known here; where
// another program wrote it since, asks, and writes over that version only
// at the user's word (asked again should it change once more meanwhile).
// The code is kSaveFileChangedOnDisk when the user chose to keep it.
ProjectFileWrite writeProjectOverTheKnownVersion(const std::string& path)
{
    for (;;) {
        expectTheVersionKnownAt(path);
        const ProjectFileWrite written = writeProject(path);
        if (written.code != kSaveFileChangedOnDisk || !userReplacesFileOnDisk(path)) return written;
        acceptTheVersionOnDisk(path);
    }
}

rw::ProgramOwned<QTimer>& autoSaveTimer()
{
    static rw::ProgramOwned<QTimer> timer;
    return timer;
}

} // namespace

std::string autoSaveFilePath() { return JoinPath(appFolders().temporary, kAutoSaveFileName); }

AutoSaveStatus& autoSaveStatus()
{
    static AutoSaveStatus status;
    return status;
}

AutoSaveClock SetAutoSaveClock(AutoSaveClock clock)
{
    return std::exchange(clockInUse(), clock ? clock : &engineTimeOfDay);
}

float autoSaveTimeOfDay() { return clockInUse()(); }

void RestartAutoSaveDelay()
{
    AutoSaveStartTime() = autoSaveTimeOfDay();
    WakeAutoSave();
}

namespace {

// The auto-save's delay: its minutes (a test's scale shortens them).
float autoSaveDelaySeconds()
{
    return static_cast<float>(programSettings().app.AutoSaveDelay) * 60.0f / static_cast<float>(PeriodScale());
}

} // namespace

bool AutoSaveDelayRunOut()
{
    float remaining = 0;
    return ELAPSED2(autoSaveTimeOfDay(), static_cast<float>(AutoSaveStartTime()), autoSaveDelaySeconds(), remaining) !=
           0;
}

std::string olderFormatQuestion()
{
    return "This file was originally saved using an earlier version of the Relaywright." + kBlankLine +
           "If you continue, the file will be saved using the newer format and it will not be supported by "
           "earlier versions of the Relaywright." +
           kBlankLine + "Do you wish to continue?";
}

std::string saveFailureMessage(const std::string& errorText, bool keptWhole)
{
    return "The following error has occurred while trying to save the diagram:" + kBlankLine +
           rw::le::trim(errorText) + "." + kBlankLine +
           (keptWhole ? "The diagram was not saved into the file; the version kept is offered when the file is "
                        "next opened."
                      : "The diagram was not saved.");
}

std::string autoSaveFailureMessage(const std::string& errorText)
{
    return "The following error has occurred while the auto save feature was trying to save the diagram:" +
           kBlankLine + rw::le::trim(errorText) + "." + kBlankLine + "The diagram was not saved." + kBlankLine +
           "Auto save is switched off until the program is started again.";
}

std::string recoveryQuestion(const std::string& projectName, const std::string& timeStamp)
{
    const std::string name = rw::le::trim(projectName);
    return "Auto Save Information: " + kBlankLine + "Diagram Name: " +
           (name.empty() ? "<The file did not have a name>" : name) + kLineBreak +
           "Diagram Description: <The file did not have a description>" + kLineBreak +
           "File Type: Ladder Diagram File" + kLineBreak + "Auto Save file was created at " + timeStamp +
           kBlankLine + "Do you wish to load this Auto Save file?";
}

void RememberProjectFileOnDisk(const std::string& path, std::optional<FileStamp> stamp,
                               std::optional<rw::ContentDigest> digest)
{
    projectFileOnDisk() = {comparablePath(path), stamp, digest.value_or(diagramFileDigest())};
}

int32_t SaveDiagramToPath(const std::string& folder, const std::string& name) { return SaveDiagramFile(folder, name); }

int32_t SaveDiagramFile(const std::string& rawFolder, const std::string& rawName)
{
    int32_t result = -1;
    if (currentDiagramFormatVersion() > LoadedFileVersion() &&
        ShowMessageBox(olderFormatQuestion(), msgbox::kYesNo | msgbox::kIconInformation, kProgramTitle, nullptr, "",
                       0, nullptr, 0, kMessageMaxWidth) != msgbox::kResultYes) {
        setSavingBusy(false);
        RestartAutoSaveDelay();
        return -1;
    }
    std::string folder = rw::le::trim(rawFolder);
    std::string name = rw::le::trim(rawName);
    if (folder.empty() || name.empty()) askForName(folder, name);
    if (!folder.empty() && !name.empty()) {
        const DiagramLoadWindowSteps& w = diagramLoadWindowSteps();
        setStatus(kStatusSaving);
        // Before the write, so a failed write keeps the new name.
        projectFile().folder = folder;
        projectFile().name = name;
        callIfSet(w.ClearAllSelections);
        RedrawDiagramWindows();
        const std::string path = JoinPath(folder, name);
        const ProjectFileWrite written = writeProjectOverTheKnownVersion(path);
        // The other program's version kept at the user's word is no failure.
        if (written.code != 0 && written.code != kSaveFileChangedOnDisk) {
            setSavingBusy(false);
            // A write in place cut short after the new version was kept whole.
            showSaveWarning(
                saveFailureMessage(written.reason, rw::cutOffWriteOf(toFileSystemPath(path)).has_value()));
        } else if (written.code == 0) {
            RememberProjectFileOnDisk(path, diagramFileStamp());
            // The file holds what the run's copy holds, and more.
            RetireRecoveryCopy();
            // After the rename: a termination request waiting behind the
            // save finds the file written as soon as can be.
            removeWhatACutOffSaveLeft(path);
            LoadedFileVersion() = currentDiagramFormatVersion();
            callIfSet(w.setMainCaption, mainCaptionText(name));
            programSettings().app.LastDiagramName = path;
            ResetDiagramModified();
            AddRecentFile(path);
            result = 0;
        }
        setStatus(kStatusLadderDiagramDesign);
    }
    setSavingBusy(false);
    RestartAutoSaveDelay();
    return result;
}

namespace {

// The auto-save's write (`write` puts the project into the auto-save file),
// its time stamp and name kept for the recovery question. Answers "" when
// written, else why not. The auto-save modified flag is cleared before
// anything can let events run, so a check meanwhile finds nothing to save. A
// reported failure shows its message (while the write still counts as in
// progress, so a close waits for it) and switches the auto-save off for the
// run.
std::string writeAutoSaveFile(bool reportFailure, const std::function<std::string()>& write)
{
    KeepTempFolderOwn();
    RESETAUTOSAVEDIAGRAMMODIFIEDFLAG();
    AutoSaveStatus& status = autoSaveStatus();
    status.InProgress = true;
    setStatus(kStatusAutoSaving);
    status.TimeStamp = localTimeStamp();
    status.ProjectName = rw::le::trim(projectFile().name);
    std::string failure = write();
    status.AutoSaveFileFound = failure.empty();
    if (!failure.empty() && reportFailure) {
        // Off for this run only: the setting keeps the user's choice.
        status.switchedOffForRun = true;
        showSaveWarning(autoSaveFailureMessage(failure));
    }
    setStatus(kStatusLadderDiagramDesign);
    status.InProgress = false;
    return failure;
}

std::string writeAutoSaveFileFromTheDiagram() { return writeProjectFile(autoSaveFilePath()); }

// The recovery file as the user has the diagram (`DiagramImageAsTheUserHasIt`):
// nothing to write where this run's recovery copy on disk holds it already.
// Without the memory for the held copy the file is still written, from the
// diagram itself. Answers "" when the recovery file holds the diagram, else
// why not; `written` tells whether the auto-save file was written.
std::string writeRecoveryImage(bool& written)
{
    const std::optional<std::vector<uint8_t>> image = DiagramImageAsTheUserHasIt();
    written = !image || !RecoveryCopyHolds(*image);
    if (!written) return "";
    if (!image) return writeAutoSaveFile(false, writeAutoSaveFileFromTheDiagram);
    return writeAutoSaveFile(false, [&] {
        std::string reason;
        rw::writeFileReplacing(toFileSystemPath(autoSaveFilePath()), *image, &reason, rw::FileFlush::BeforeRename);
        return reason;
    });
}

// The legend pictures whose files' bytes this run knows, handed to the next
// save from memory: the image reads no picture file on the interface thread.
void giveKnownLegendPictures()
{
    for (int32_t n = 1; n <= kLegendPictureSlots; ++n)
        if (const std::vector<uint8_t>* bytes =
                KeptPictureFileBytes(JoinPath(appFolders().temporary, GetBitmapTempFileName(n))))
            GIVENEXTSAVEPICTURE(n, bytes->data(), static_cast<int64_t>(bytes->size()));
}

} // namespace

std::optional<DiagramImageParts> DiagramImagePartsAsTheUserHasIt()
{
    if (HOLDDIAGRAMTABLES() == 0) return std::nullopt;
    SwitchOffHeldCells();
    StoreOpenEditsForCopy();
    giveKnownLegendPictures();
    const SavedDocuments documents = DocumentsForSave();
    MARKNEXTSAVEINMEMORYDOCUMENTSAPART();
    const std::string failure = writeProject("", documents, GivenDocuments::Lengths).reason;
    PUTBACKDIAGRAMTABLES();
    const int64_t size = KEPTDIAGRAMIMAGESIZE();
    if (!failure.empty() || size <= 0) return std::nullopt;
    DiagramImageParts parts;
    parts.diagramSize = static_cast<size_t>(size);
    parts.diagram = std::make_unique_for_overwrite<uint8_t[]>(parts.diagramSize);
    for (int32_t d = 0; d < kDocumentCount; ++d)
        if (const int64_t place = KEPTDIAGRAMDOCUMENTPLACE(d); place >= 0 && documents[static_cast<size_t>(d)])
            parts.documents.push_back({static_cast<size_t>(place), documents[static_cast<size_t>(d)]});
    std::sort(parts.documents.begin(), parts.documents.end(),
              [](const auto& a, const auto& b) { return a.place < b.place; });
    if (TAKEKEPTDIAGRAMIMAGE(parts.diagram.get(), size) != 1) return std::nullopt;
    return parts;
}

std::optional<std::vector<uint8_t>> DiagramImageAsTheUserHasIt()
{
    const std::optional<DiagramImageParts> parts = DiagramImagePartsAsTheUserHasIt();
    if (!parts) return std::nullopt;
    return parts->whole();
}

void AutoSaveDiagram()
{
    if (GETGLBPOWERSWITCH() != 0 || GETAUTOSAVEDIAGRAMMODIFIEDFLAG() == 0 || !AutoSaveDelayRunOut()) return;
    if (writeAutoSaveFile(true, writeAutoSaveFileFromTheDiagram).empty()) NoteOwnRecoveryFileProject();
    RestartAutoSaveDelay();
}

bool WriteRecoveryFile()
{
    // Some engine edits mark only the diagram's own flag: either counts here.
    const bool changed = GETAUTOSAVEDIAGRAMMODIFIEDFLAG() != 0 || ACCESSDIAGRAMMODIFIEDFLAG(2) != 0;
    if (autoSaveStatus().InProgress || !changed) return true;
    bool written = false;
    if (writeRecoveryImage(written).empty()) {
        if (written) NoteOwnRecoveryFileProject();
        return true;
    }
    // Nothing is shown while the program ends; should it go on (the close
    // cancelled), the next auto-save tries again.
    SETAUTOSAVEDIAGRAMMODIFIEDFLAG();
    return false;
}


bool AutoSaveActive()
{
    return programSettings().app.AutoSaveEnabled != 0 && !autoSaveStatus().switchedOffForRun;
}

void AutoSaveTimerTick()
{
    if (!AutoSaveActive() || !PollTickWouldReachTail() || QApplication::activeModalWidget() != nullptr) return;
    AutoSaveDiagram();
}

std::optional<int> AutoSaveWaitMs()
{
    if (!AutoSaveActive() || GETAUTOSAVEDIAGRAMMODIFIEDFLAG() == 0 || GETGLBPOWERSWITCH() != 0) return std::nullopt;
    float remaining = 0;
    if (ELAPSED2(autoSaveTimeOfDay(), static_cast<float>(AutoSaveStartTime()), autoSaveDelaySeconds(), remaining) != 0)
        return 0;
    return static_cast<int>(std::ceil(std::max(remaining, 0.0f) * 1000.0f));
}

namespace {

// Armed for the next check there is, at least `soonestMs` away; stopped
// while there is none.
void armAutoSaveTimer(int soonestMs)
{
    QTimer* timer = autoSaveTimer().get();
    if (!timer) return;
    const std::optional<int> wait = AutoSaveWaitMs();
    if (wait)
        timer->start(std::max(*wait, soonestMs));
    else
        timer->stop();
}

} // namespace

void WakeAutoSave()
{
    armAutoSaveTimer(0);
    WakeRecoveryCopy();
}

std::optional<int> AutoSaveTimerInterval()
{
    const QTimer* timer = autoSaveTimer().get();
    if (!timer || !timer->isActive()) return std::nullopt;
    return timer->interval();
}

void StartAutoSaveTimer()
{
    SetAfterDiagramModified([] {
        NoteRecoveryCopyDue();
        WakeAutoSave();
    });
    StartRecoveryCopies({[] { return !autoSaveStatus().InProgress; }, DiagramImagePartsAsTheUserHasIt,
                         [] { return rw::le::trim(projectFile().name); }});
    auto& timer = autoSaveTimer();
    timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, [] {
        AutoSaveTimerTick();
        armAutoSaveTimer(kRetryMs);
    });
    WakeAutoSave();
}

void StopAutoSaveTimer()
{
    autoSaveTimer().reset();
    StopRecoveryCopies();
}

void TempFolderMoved(const std::string& from, const std::string& to)
{
    autoSaveStatus().AutoSaveFileFound = false;
    if (ACCESSDIAGRAMMODIFIEDFLAG(2) != 0) SETAUTOSAVEDIAGRAMMODIFIEDFLAG();
    MoveLegendPictureFiles(from, to);
    RecoveryCopyFolderMoved();
    WakeAutoSave();
}

void RecoverAutoSaveFile()
{
    if (PromptToSaveChanges() == -1) return;
    // Several files: each question names its own, and the first Yes loads.
    for (const RecoveryFileOnOffer& file : RecoveryFilesOnOffer()) {
        if (ShowMessageBox(recoveryQuestion(file.projectName, file.timeStamp), msgbox::kYesNo | msgbox::kIconInformation,
                           kProgramTitle, nullptr, "", 0, nullptr, 0, kMessageMaxWidth) == msgbox::kResultYes) {
            LoadDiagramFile(file.path);
            return;
        }
    }
}

} // namespace relaywright
