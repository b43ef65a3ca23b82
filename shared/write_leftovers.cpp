#include "shared/write_leftovers.h"

#include "shared/file_write_parts.h"

#include <cerrno>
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
bool lockTakenOrNone(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno == ENOLCK; }

} // namespace

bool freeToGo(const std::filesystem::path& entry, const std::optional<int64_t>* serverNow)
{
    const int fd = openToLock(entry);
    if (fd < 0) return false;
    struct stat status {};
    // A writer at work holds its lock, or, where locks are kept by each
    // computer alone (CIFS nobrl, NFS local_lock, sshfs) or not at all,
    // keeps its file fresh: the age is told on the file server's clock.
    const bool free = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                      (!serverNow || leftLongAgo(status, *serverNow)) && lockTakenOrNone(fd) &&
                      namesFile(entry, status);
    ::close(fd);
    return free;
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
        if (freeToGo(path, &*serverNow)) ::unlink(path.c_str());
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
