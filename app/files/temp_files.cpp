/*
 * Hands out numbered temporary file names, cleans up the ones left unused, and keeps track of a
 * temp folder's recovery and bitmap files. Name requests go through one mutex-guarded state that
 * holds the last number issued and a record of each file created; the clean-up later checks those
 * records against the disk. Recovery files are recognised by name and compared by write time.
 * Bitmap files have two in-memory aids: the bytes kept by path, and a note of a folder listing
 * that is used up by the next bulk delete and dropped once picture bytes are kept.
 */
#include "app/files/temp_files.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <iomanip>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "platform/user/user.h"
#include "shared/le_codec.h"

namespace relaywright {

namespace {

using rw::le::trim;

// Enough tries for any folder the program keeps; a folder where every one is
// taken gets no name rather than a loop.
constexpr int kMaxNameTries = 100000;

// How a created file looked when it was handed out.
struct CreatedTempFile {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
};

// The mutex covers the numbers and the list together, so picking a number, claiming it and
// recording the file are one step for other threads.
struct TempFileState {
    std::mutex mutex;
    bool issuedAny = false;
    uint32_t lastIssued = 0; // the number of the last name handed out
    std::vector<CreatedTempFile> created;
};

TempFileState& tempFileState()
{
    static TempFileState state;
    return state;
}

// The current tick, or the number after the last one handed out when the
// tick has not moved past it (32-bit wrap-around included).
uint32_t firstCandidate(const TempFileState& state)
{
    const uint32_t tick = user::GetTickCount();
    // The signed difference keeps the comparison right across wrap-around. With lastIssued 5000
    // and tick 5000 it is 0, so 5001 is tried; with lastIssued 4294967295 and tick 3 it is 4, so
    // the tick itself is used.
    if (state.issuedAny && static_cast<int32_t>(tick - state.lastIssued) <= 0) return state.lastIssued + 1;
    return tick;
}

enum class Claim { Taken, Claimed, Failed };

// Uses lstat so that a link counts as taken even when its target is missing. Only ENOENT proves
// the name free; another error, such as a folder that may not be searched, ends the search.
Claim freeName(const std::string& path)
{
    struct stat info {};
    if (::lstat(toFileSystemPath(path).c_str(), &info) == 0) return Claim::Taken;
    return errno == ENOENT ? Claim::Claimed : Claim::Failed;
}

Claim claimName(const std::string& path, bool create, TempFileState& state)
{
    if (!create) return freeName(path);
    // O_EXCL makes the check and the creation one step, so another process cannot take the name in
    // between.
    const int fd = ::open(toFileSystemPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno == EEXIST ? Claim::Taken : Claim::Failed;
    struct stat info {};
    // Asks the open descriptor, not the path, so the record describes the file made here. Without
    // these facts the file is still handed out but not listed, and the clean-up leaves it alone.
    const bool known = ::fstat(fd, &info) == 0;
    ::close(fd);
    if (known) state.created.push_back({path, info.st_dev, info.st_ino, info.st_mtim});
    return Claim::Claimed;
}

// The first free "<prefix><number>.<extension>" in `folder`; the full path,
// or empty when none could be claimed.
std::string claimNumberedName(std::string_view folder, std::string_view prefix, std::string_view extension,
                              bool create)
{
    TempFileState& state = tempFileState();
    std::lock_guard lock(state.mutex);
    uint32_t number = firstCandidate(state);
    for (int tries = 0; tries < kMaxNameTries; ++tries, ++number) {
        const std::string path = JoinPath(folder, std::string(prefix) + std::to_string(number) + "." + std::string(extension));
        switch (claimName(path, create, state)) {
        // This continues the for loop, not the switch: both the try count and the number move on
        // by one.
        case Claim::Taken: continue;
        case Claim::Failed: return {};
        case Claim::Claimed:
            // Recorded for names that were not created too, as nothing on disk marks those as
            // taken until the caller writes the file.
            state.issuedAny = true;
            state.lastIssued = number;
            return path;
        }
    }
    return {};
}

// Device and inode tell a replacement under the same name from the original; the modification
// time, to the nanosecond, catches a file that was written and then emptied again.
bool isUnchanged(const CreatedTempFile& file, const struct stat& now)
{
    return S_ISREG(now.st_mode) && now.st_size == 0 && now.st_dev == file.device && now.st_ino == file.inode &&
           now.st_mtim.tv_sec == file.modified.tv_sec && now.st_mtim.tv_nsec == file.modified.tv_nsec;
}

constexpr std::string_view kRecoveryCopyPrefix = "recovery_copy_";
constexpr std::string_view kRecoveryCopyExtension = ".tmp";

// The name is tested first, so other entries need no file type query.
bool isRecoveryFile(const std::filesystem::directory_entry& entry)
{
    const std::string name = entry.path().filename().string();
    std::error_code notFile;
    return (name == kAutoSaveFileName || IsRecoveryCopyName(name)) && entry.is_regular_file(notFile);
}

// Lists as far as it can: a folder that cannot be opened gives an empty list, and an error midway
// keeps the entries read so far.
std::vector<std::filesystem::directory_entry> entriesOf(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::directory_entry> entries;
    std::error_code failure;
    for (std::filesystem::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure))
        entries.push_back(*it);
    return entries;
}

// The recovery files in `folder`, its auto-save file among them when there.
std::vector<std::filesystem::directory_entry> recoveryFilesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::directory_entry> files = entriesOf(folder);
    std::erase_if(files, [](const std::filesystem::directory_entry& entry) { return !isRecoveryFile(entry); });
    return files;
}

std::string bitmapTempFileName(int32_t n) { return "bitmap_" + std::to_string(n) + ".tmp"; }

// The bitmap files a listing of the run's folder found, taken as the run
// claimed it (for the start's first new diagram).
struct ListedBitmapFiles {
    std::string folder; // empty: nothing known
    std::vector<std::string> names;
};

ListedBitmapFiles& listedBitmapFiles()
{
    static ListedBitmapFiles listed;
    return listed;
}

// A time that cannot be read comes back as the earliest possible one, so such a file loses to one
// with a known time.
std::filesystem::file_time_type writtenAt(const std::filesystem::directory_entry& file)
{
    std::error_code unknown;
    return file.last_write_time(unknown);
}

std::map<std::string, std::vector<uint8_t>>& keptPictureFiles()
{
    static std::map<std::string, std::vector<uint8_t>> files;
    return files;
}

// Compares the folders on disk, not their spelling, so two paths to one folder match. If either
// cannot be examined the answer is false.
bool isSameFolder(const std::string& path, std::string_view folder)
{
    std::error_code error;
    return std::filesystem::equivalent(toFileSystemPath(GetPathFolder(path)), toFileSystemPath(folder), error);
}

} // namespace

std::string GetUniqueTempFileName(std::string_view folder, std::string_view extension, bool create)
{
    std::string ext = trim(extension);
    if (ext.empty()) ext = "tmp";
    if (!cFileIO::FolderExists(folder)) return {};
    return claimNumberedName(folder, "", ext, create);
}

std::string GetUniqueFileName(std::string_view folder, std::string_view extension, std::string_view prefix)
{
    return GetFileNamePart(claimNumberedName(trim(folder), trim(prefix), extension, false));
}

int32_t DeleteUnusedTempFiles(std::string_view folder, std::string_view extension)
{
    TempFileState& state = tempFileState();
    std::lock_guard lock(state.mutex);
    const std::string pattern = "*." + std::string(extension);
    int32_t deleted = 0;
    // Returning true drops the record, whether or not the file was deleted; returning false keeps
    // it for a later call.
    std::erase_if(state.created, [&](const CreatedTempFile& file) {
        if (!isSameFolder(file.path, folder) || !matchesWildcard(GetFileNamePart(file.path), pattern)) return false;
        struct stat now {};
        if (::lstat(toFileSystemPath(file.path).c_str(), &now) != 0) return true; // gone: forget it
        if (!isUnchanged(file, now)) return true;                                // in use: no longer ours
        if (!DeleteFiles(file.path).succeeded()) return false; // kept to try again
        ++deleted;
        return true;
    });
    return deleted;
}

int32_t DeleteBitmapTempFile(std::string_view tempFolder, int32_t n)
{
    const std::string path = JoinPath(tempFolder, bitmapTempFileName(n));
    // Done before the existence check, so the kept bytes go even when the call then answers -1.
    ForgetPictureFile(path);
    if (!IsExistingFile(path)) return -1;
    std::error_code error;
    return std::filesystem::remove(toFileSystemPath(path), error) ? 0 : -1;
}

void DeleteAllBitmapTempFiles(std::string_view tempFolder)
{
    // The exchange empties the note, so it serves one call only; files written afterwards would
    // not be in it.
    const ListedBitmapFiles listed = std::exchange(listedBitmapFiles(), {});
    for (int32_t n = 1; n <= 9; ++n) {
        // With a note for this folder naming just "bitmap_3.tmp", only n = 3 reaches the disk and
        // the other eight just lose their kept bytes. Without a matching note all nine are tried.
        const bool listedAbsent = !listed.folder.empty() && listed.folder == tempFolder &&
                                  std::find(listed.names.begin(), listed.names.end(), bitmapTempFileName(n)) ==
                                      listed.names.end();
        if (listedAbsent) ForgetPictureFile(JoinPath(tempFolder, bitmapTempFileName(n)));
        else DeleteBitmapTempFile(tempFolder, n);
    }
}

void NoteTempFolderListed(std::string_view tempFolder, const std::vector<std::filesystem::directory_entry>& listing)
{
    ListedBitmapFiles listed{std::string(tempFolder), {}};
    for (const std::filesystem::directory_entry& entry : listing) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("bitmap_")) listed.names.push_back(std::move(name));
    }
    listedBitmapFiles() = std::move(listed);
}

std::string OwnRecoveryCopyName()
{
    // Drawn once, at the first call, and the same for the rest of the process.
    static const std::string name = [] {
        std::random_device random;
        std::ostringstream text;
        // setw lasts for one output, so it is repeated; each draw is padded to 8 hex digits,
        // 0x1a2b giving "00001a2b".
        text << kRecoveryCopyPrefix << std::hex << std::setfill('0') << std::setw(8) << random() << std::setw(8)
             << random() << kRecoveryCopyExtension;
        return text.str();
    }();
    return name;
}

bool IsRecoveryCopyName(std::string_view name)
{
    // The prefix has 14 characters and the extension 4, so at least 19 are needed:
    // "recovery_copy_.tmp", with nothing between them, is refused.
    return name.size() > kRecoveryCopyPrefix.size() + kRecoveryCopyExtension.size() &&
           name.starts_with(kRecoveryCopyPrefix) && name.ends_with(kRecoveryCopyExtension);
}

std::filesystem::path NewestRecoveryFileIn(const std::filesystem::path& folder)
{
    return NewestRecoveryFileOf(entriesOf(folder));
}

std::filesystem::path NewestRecoveryFileOf(const std::vector<std::filesystem::directory_entry>& listing)
{
    std::filesystem::path newest;
    std::filesystem::file_time_type newestTime;
    // Of two written at the same time the auto-save file, which a recovery
    // write makes after the copy it could not use.
    for (const std::filesystem::directory_entry& file : listing)
        if (isRecoveryFile(file) &&
            (newest.empty() || writtenAt(file) > newestTime ||
             (writtenAt(file) == newestTime && file.path().filename() == kAutoSaveFileName))) {
            newest = file.path();
            newestTime = writtenAt(file);
        }
    return newest;
}

std::filesystem::path SettleAnsweredRecoveryFile(const std::filesystem::path& offered)
{
    const std::filesystem::path settled = offered.parent_path() / toFileSystemPath(std::string_view(kAutoSaveFileName));
    std::error_code failure;
    // The rename replaces an older auto-save file. If it fails, the return below comes before the
    // other copies are removed, so none is lost.
    if (offered != settled) std::filesystem::rename(offered, settled, failure);
    if (failure) return offered;
    for (const std::filesystem::directory_entry& file : recoveryFilesIn(offered.parent_path()))
        if (file.path() != settled && file.path().filename() != OwnRecoveryCopyName())
            std::filesystem::remove(file.path(), failure);
    return settled;
}

void KeepPictureFileBytes(const std::string& path, std::vector<uint8_t> bytes)
{
    // The note may lack the file these bytes belong to; dropping it makes the next bulk delete
    // look at the disk again.
    listedBitmapFiles() = {};
    keptPictureFiles()[path] = std::move(bytes);
}

// The pointer leads into the map: it ends when the path is forgotten, and its contents change when
// new bytes are kept for that path.
const std::vector<uint8_t>* KeptPictureFileBytes(const std::string& path)
{
    const auto kept = keptPictureFiles().find(path);
    return kept == keptPictureFiles().end() ? nullptr : &kept->second;
}

void ForgetPictureFile(const std::string& path) { keptPictureFiles().erase(path); }

void ForgetPictureFiles()
{
    listedBitmapFiles() = {};
    keptPictureFiles().clear();
}

// Clears the records only: the files stay on disk, and DeleteUnusedTempFiles no longer knows them.
// Kept picture bytes and the listing note are not touched.
void resetTempFileNames()
{
    TempFileState& state = tempFileState();
    const std::lock_guard lock(state.mutex);
    state.issuedAny = false;
    state.lastIssued = 0;
    state.created.clear();
}

} // namespace relaywright
