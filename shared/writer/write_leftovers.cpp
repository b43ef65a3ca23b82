#include "shared/writer/write_leftovers.h"

#include "shared/writer/file_calls.h"
#include "shared/byte_buffer.h"
#include "shared/writer/cut_off_copies.h"
#include "shared/writer/cut_off_record.h"
#include "shared/file_names.h"
#include "shared/writer/file_write_parts.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rw {
namespace file_write {
namespace {

// A temporary file untouched for this long is no longer being written,
// whichever computer wrote it.
constexpr int64_t kAbandonedAfterSeconds = 10 * 60;

bool leftLongAgo(const struct stat& status, std::optional<int64_t> serverNow)
{
    return serverNow && *serverNow - status.st_mtim.tv_sec > kAbandonedAfterSeconds;
}

// Whether no other writer holds the open file's lock: taken now, or none to
// be had on this file system.
bool lockTakenOrNone(int fd) { return calls::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno == ENOLCK; }

} // namespace

bool freeToGo(const std::filesystem::path& entry, const std::optional<int64_t>* serverNow)
{
    const int fd = openToLock(entry);
    if (fd < 0) return false;
    struct stat status {};
    // A writer at work holds its lock, or, where locks are kept by each
    // computer alone (CIFS nobrl, NFS local_lock, sshfs) or not at all,
    // keeps its file fresh: the age is told on the file server's clock.
    const bool free = calls::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                      (!serverNow || leftLongAgo(status, *serverNow)) && lockTakenOrNone(fd) &&
                      namesFile(entry, status);
    calls::close(fd);
    return free;
}

std::vector<Listed> listFolderEntries(const std::filesystem::path& folder)
{
    std::vector<Listed> entries;
    DIR* listing = calls::opendir(folder.c_str());
    if (!listing) return entries;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") entries.push_back({name, entry->d_ino});
    }
    ::closedir(listing);
    return entries;
}

bool isCutOffCopyName(const std::string& entry)
{
    return entry.ends_with(kCopyTag) || entry.ends_with(kRecordTag) || entry.ends_with(kCopyFileTag);
}

bool isCopysTemporaryName(const std::string& entry)
{
    if (!isTemporaryName(entry)) return false;
    const std::string named = entry.substr(0, entry.size() - kTemporaryTag.size() - kNumberDigits);
    return stemAndUser(named, kCopyTag).has_value() || stemAndUser(named, kRecordTag).has_value();
}

void tidyCopies(const std::filesystem::path& folder, const std::vector<Listed>& entries, CutOffCopies action)
{
    const uint64_t user = fileSystemUser();
    for (const Listed& entry : entries) {
        // not a program text: names the folder's listing gave
        const std::filesystem::path path = folder / entry.name;
        if (const auto link = stemAndUser(entry.name, kCopyFileTag)) {
            struct stat ignored {};
            const std::filesystem::path copy = folder / (link->first + std::string(kCopyTag));
            // not a program text: names the folder's listing gave
            if (link->second == user && calls::lstat(copy.c_str(), &ignored) != 0 && errno == ENOENT)
                // not a program text: a name the folder's listing gave
                calls::unlink(path.c_str());
            continue;
        }
        if (const auto copy = stemAndUser(entry.name, kCopyTag)) {
            struct stat ignored {};
            const Place place = placeOf(folder, copy->first);
            if (action == CutOffCopies::FinishProgramsOwn && copy->second == user &&
                calls::lstat(place.record.c_str(), &ignored) != 0 && errno == ENOENT)
                logLine("A cut-off save's copy '" + pathText(place.copy) + "' has no record; it is kept.");
        }
    }
    for (const FoundRecord& found : recordsListedIn(folder, entries, user)) {
        if (!found.record) continue;
        const CutOffRecord& record = *found.record;
        const std::filesystem::path file = recordedFile(record, folder);
        ByteBuffer bytes;
        if (readWholeFile(file, bytes) != 0) continue;
        const CutOffState state = stateOf(record, bytes, found.place.copy);
        if (state == CutOffState::Completed) removePlace(found.place);
        else if (action == CutOffCopies::FinishProgramsOwn && record.beside && holdsWhatTheCutLeft(state))
            finishCutOffWrite(file);
    }
}

} // namespace file_write

namespace {

using namespace file_write;

// Removes the entries of `folder` whose names `isLeftOver` takes, each only
// when no writer holds it and it was left long ago, and tidies this user's
// copies there.
template <typename NameTest>
void removeStaleIn(const std::filesystem::path& folder, NameTest isLeftOver, CutOffCopies copies)
{
    const std::filesystem::path listed = folder.empty() ? "." : folder;
    // Taken at the first file left over, so a folder without one costs no write.
    std::optional<std::optional<int64_t>> serverNow;
    const std::vector<Listed> entries = listFolderEntries(listed);
    bool copiesListed = false;
    for (const Listed& entry : entries) {
        copiesListed = copiesListed || isCutOffCopyName(entry.name);
        if (!isLeftOver(entry.name)) continue;
        const std::filesystem::path path = listed / entry.name;
        if (!serverNow) serverNow = fileServerSeconds(listed);
        // not a program text: a name the folder's listing gave
        if (freeToGo(path, &*serverNow)) calls::unlink(path.c_str());
    }
    if (copiesListed) tidyCopies(listed, entries, copies);
}

} // namespace

void removeStaleTemporaries(const std::filesystem::path& path)
{
    std::optional<struct stat> ignored;
    const std::filesystem::path target = finalTarget(path, ignored);
    const std::string targetName = target.filename().native();
    if (targetName.empty()) return;
    removeStaleIn(
        target.parent_path(),
        [&targetName](const std::string& entry) {
            return isTemporaryNameOf(entry, targetName) || isCopysTemporaryName(entry);
        },
        CutOffCopies::RemoveHeld);
}

void removeStaleTemporariesIn(const std::filesystem::path& folder)
{
    removeStaleIn(folder, isTemporaryName, CutOffCopies::FinishProgramsOwn);
}

} // namespace rw
