#include "shared/writer/mounted_place.h"

#include "shared/writer/file_calls.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

namespace rw {
namespace {

constexpr long kFuseMagic = 0x65735546;

// A mount table's field with its escapes (\040 for a blank) undone.
std::string unescaped(std::string_view field)
{
    std::string text;
    for (size_t at = 0; at < field.size(); ++at) {
        const bool octal = field[at] == '\\' && at + 3 < field.size() && field[at + 1] >= '0' && field[at + 1] <= '7';
        if (!octal) {
            text += field[at];
            continue;
        }
        text += static_cast<char>(std::strtol(std::string(field.substr(at + 1, 3)).c_str(), nullptr, 8));
        at += 3;
    }
    return text;
}

struct Mount {
    std::string root;
    std::string point;
    std::string type;
    std::string source;
};

// The first mount in the system's table of this process's mounts that
// `matches` (its number and its device as "major:minor").
template <typename Match> std::optional<Mount> mountWhere(Match matches)
{
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        uint64_t number = 0;
        std::string parent, device, root, point;
        if (!(fields >> number >> parent >> device >> root >> point) || !matches(number, device)) continue;
        std::string field;
        while (fields >> field && field != "-") {}
        std::string type, source;
        if (!(fields >> type >> source)) return std::nullopt;
        return Mount{unescaped(root), unescaped(point), type, unescaped(source)};
    }
    return std::nullopt;
}

// Whether a mount's source names a place: "server:/path" (NFS, sshfs),
// "//server/share" (SMB), or a path (a disk's device, a folder passed
// through); not a word that every mount of its kind bears ("tmpfs"), nor
// the FUSE device, which libfuse gives every file system that names itself
// neither by fsname nor by subtype.
bool namesAPlace(std::string_view source)
{
    const size_t colon = source.find(':');
    const size_t slash = source.find('/');
    const bool server = colon != std::string_view::npos && colon > 0 && slash == colon + 1;
    return server || (source.starts_with('/') && source != "/dev/fuse");
}

std::filesystem::path resolvedPath(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    const std::unique_ptr<char, decltype(&std::free)> resolved(calls::realpath(folder.c_str(), nullptr), &std::free);
    if (!resolved) return {};
    return std::filesystem::path(resolved.get()) / file.filename();
}

} // namespace

std::string placeKeyOf(std::string_view source, std::string_view root, const std::filesystem::path& insideMount,
                       const std::filesystem::path& resolved)
{
    if (!namesAPlace(source)) return "path " + resolved.native();
    // not a program text: a mount table's field, the system's own bytes
    const std::filesystem::path inside = (std::filesystem::path(root) / insideMount.relative_path()).lexically_normal();
    return "mount " + std::string(source) + " " + inside.native();
}

std::string mountedPlaceKey(const std::filesystem::path& file)
{
    const std::filesystem::path resolved = resolvedPath(file);
    if (resolved.empty()) return {};
    struct statx status {};
    if (calls::statx(AT_FDCWD, resolved.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &status) != 0 ||
        (status.stx_mask & STATX_MNT_ID) == 0)
        return "path " + resolved.native();
    const std::optional<Mount> mount =
        mountWhere([id = status.stx_mnt_id](uint64_t number, const std::string&) { return number == id; });
    if (!mount) return "path " + resolved.native();
    return placeKeyOf(mount->source, mount->root, resolved.lexically_relative(mount->point), resolved);
}

namespace {

// Whether a file system was mounted or unmounted since the last call: a
// device number freed by an unmount is given to the next mount, another
// kind of file system perhaps. The system's mount table tells, at no cost
// beyond one local call. Each process watches through a table of its own
// (called under the caller's lock): a forked child's look would otherwise
// take the news from its parent.
bool mountsChanged()
{
    static int mounts = -1;
    static pid_t watcher = 0;
    if (watcher != ::getpid()) {
        if (mounts >= 0) calls::close(mounts); // the parent's, shared with it
        // not a program text: the system's own file
        mounts = calls::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
        watcher = ::getpid();
        return true;
    }
    struct pollfd watch {mounts, POLLPRI, 0};
    return mounts < 0 || (::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLERR | POLLPRI)) != 0);
}

// The kinds statfs tells, for a device the table of mounts does not list.
std::string kindOfMagic(long magic)
{
    switch (magic) {
    case kFuseMagic: return "fuse";
    case 0x6969: return "nfs";
    case 0x517B: return "smbfs";
    case static_cast<long>(0xFE534D42): return "smb3";
    case static_cast<long>(0xFF534D42): return "cifs";
    default: return "other";
    }
}

} // namespace

std::optional<std::string> fileSystemKindOf(const std::filesystem::path& path, dev_t device)
{
    static std::mutex guard;
    static std::map<dev_t, std::string>& known = *new std::map<dev_t, std::string>;
    {
        const std::lock_guard lock(guard);
        if (mountsChanged()) known.clear();
        if (const auto found = known.find(device); found != known.end()) return found->second;
    }
    // The system's table of mounts, read from memory, costs a network home
    // no round trip; a device it does not list is asked of the file system.
    const std::string numbers = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    const std::optional<Mount> mount =
        mountWhere([&numbers](uint64_t, const std::string& listed) { return listed == numbers; });
    struct statfs system {};
    // not a program text: a name the system resolved, or the writer's target
    if (!mount && calls::statfs(path.c_str(), &system) != 0) return std::nullopt; // asked again at the next look
    const std::string kind = mount ? mount->type : kindOfMagic(static_cast<long>(system.f_type));
    const std::lock_guard lock(guard);
    known.emplace(device, kind);
    return kind;
}

bool isFuseKind(std::string_view kind) { return kind == "fuse" || kind.starts_with("fuse."); }

bool identityKeptAcrossMounts(const std::filesystem::path& path, dev_t device)
{
    const std::optional<std::string> kind = fileSystemKindOf(path, device);
    return kind && !isFuseKind(*kind);
}

} // namespace rw
