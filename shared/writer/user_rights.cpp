#include "shared/writer/user_rights.h"

#include "shared/writer/file_calls.h"
#include "shared/writer/file_write_parts.h"

#include <grp.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace rw {

namespace {

// The groups of the file-system user in force, as the system judges its accesses.
std::vector<gid_t> ownGroups()
{
    // An invalid id changes nothing and answers the one in force.
    std::vector<gid_t> groups{static_cast<gid_t>(::setfsgid(static_cast<gid_t>(-1)))};
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return groups;
    groups.resize(1 + static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data() + 1);
    groups.resize(1 + static_cast<size_t>(std::max(got, 0)));
    return groups;
}

// The groups the system's lists give `user`; none for a user they do not name.
std::optional<std::vector<gid_t>> listedGroups(uid_t user)
{
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return std::nullopt;
    std::vector<gid_t> groups(64);
    for (;;) {
        auto count = static_cast<int>(groups.size());
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) >= 0) {
            groups.resize(static_cast<size_t>(count));
            return groups;
        }
        // Too many for the room given: `count` tells how many there are.
        if (static_cast<size_t>(count) <= groups.size()) return std::vector<gid_t>{found->pw_gid};
        groups.resize(static_cast<size_t>(count));
    }
}

// The groups userInGroup tells `user` is in.
std::vector<gid_t> groupsOf(uid_t user, std::optional<gid_t> madeWith)
{
    if (user == file_write::fileSystemUser()) return ownGroups();
    if (std::optional<std::vector<gid_t>> listed = listedGroups(user)) return *listed;
    return madeWith ? std::vector<gid_t>{*madeWith} : std::vector<gid_t>{};
}

// An entry of an access list: whom it names (its kind, and the user's or
// group's id for the named ones) and its rights.
struct AccessEntry {
    uint16_t kind = 0;
    uint16_t rights = 0;
    uint32_t id = 0;
};
// The kinds and the write right as the system keeps them.
constexpr uint16_t kOwnerEntry = 0x01;
constexpr uint16_t kUserEntry = 0x02;
constexpr uint16_t kOwningGroupEntry = 0x04;
constexpr uint16_t kGroupEntry = 0x08;
constexpr uint16_t kMaskEntry = 0x10;
constexpr uint16_t kOthersEntry = 0x20;
constexpr uint16_t kWriteRight = 0x02;

// The list the bits alone make, where the file has no list of its own.
std::vector<AccessEntry> listOfBits(mode_t mode)
{
    return {{kOwnerEntry, static_cast<uint16_t>((mode >> 6) & 7), 0},
            {kOwningGroupEntry, static_cast<uint16_t>((mode >> 3) & 7), 0},
            {kOthersEntry, static_cast<uint16_t>(mode & 7), 0}};
}

uint32_t littleEndian(const uint8_t* bytes, size_t count)
{
    uint32_t value = 0;
    for (size_t at = count; at-- > 0;) value = value << 8 | bytes[at];
    return value;
}

// The access list as the system hands it out: a version (2), then entries
// of eight bytes each, kind, rights and id, little-endian. None when the
// bytes are not such a list.
std::optional<std::vector<AccessEntry>> parsedList(const std::vector<uint8_t>& bytes)
{
    constexpr size_t kHeader = 4;
    constexpr size_t kEntry = 8;
    if (bytes.size() < kHeader || (bytes.size() - kHeader) % kEntry != 0 || littleEndian(bytes.data(), 4) != 2)
        return std::nullopt;
    std::vector<AccessEntry> list;
    for (size_t at = kHeader; at < bytes.size(); at += kEntry)
        list.push_back({static_cast<uint16_t>(littleEndian(&bytes[at], 2)),
                        static_cast<uint16_t>(littleEndian(&bytes[at + 2], 2)), littleEndian(&bytes[at + 4], 4)});
    return list;
}

// The file's access list, or the one its bits make where it has none; none
// when a list is there but cannot be read.
std::optional<std::vector<AccessEntry>> accessListOf(const std::filesystem::path& file, const struct stat& status)
{
    constexpr const char* kName = "system.posix_acl_access";
    std::vector<uint8_t> bytes(4 + 8 * 32); // room for the lists people set
    ssize_t got = calls::getxattr(file.c_str(), kName, bytes.data(), bytes.size());
    if (got < 0 && errno == ERANGE) {
        got = calls::getxattr(file.c_str(), kName, nullptr, 0);
        if (got > 0) {
            bytes.resize(static_cast<size_t>(got));
            got = calls::getxattr(file.c_str(), kName, bytes.data(), bytes.size());
        }
    }
    if (got < 0) {
        if (errno == ENODATA || errno == EOPNOTSUPP || errno == ENOENT) return listOfBits(status.st_mode);
        return std::nullopt;
    }
    bytes.resize(static_cast<size_t>(got));
    return parsedList(bytes);
}

bool grants(const AccessEntry& entry, uint16_t mask) { return (entry.rights & mask & kWriteRight) != 0; }

} // namespace

bool userInGroup(uid_t user, gid_t group, std::optional<gid_t> madeWith)
{
    const std::vector<gid_t> groups = groupsOf(user, madeWith);
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

bool userMayWrite(uid_t user, const struct stat& status, const std::filesystem::path& file,
                  std::optional<gid_t> madeWith)
{
    if (user == 0) return true;
    const std::optional<std::vector<AccessEntry>> list = accessListOf(file, status);
    if (!list) return true;
    constexpr uint16_t kAll = 7;
    uint16_t mask = kAll;
    for (const AccessEntry& entry : *list)
        if (entry.kind == kMaskEntry) mask = entry.rights;
    // The owner by the owner's entry alone, unmasked; a named user by its entry.
    const bool owner = user == status.st_uid;
    const auto own = std::find_if(list->begin(), list->end(), [&](const AccessEntry& entry) {
        return owner ? entry.kind == kOwnerEntry : entry.kind == kUserEntry && entry.id == user;
    });
    if (own != list->end() || owner) return own != list->end() && grants(*own, owner ? kAll : mask);
    std::optional<std::vector<gid_t>> groups;
    bool inAGroupListed = false;
    for (const AccessEntry& entry : *list) {
        if (entry.kind != kOwningGroupEntry && entry.kind != kGroupEntry) continue;
        if (!groups) groups = groupsOf(user, madeWith);
        const gid_t group = entry.kind == kOwningGroupEntry ? status.st_gid : entry.id;
        if (std::find(groups->begin(), groups->end(), group) == groups->end()) continue;
        if (grants(entry, mask)) return true;
        inAGroupListed = true;
    }
    if (inAGroupListed) return false;
    return std::any_of(list->begin(), list->end(),
                       [](const AccessEntry& entry) { return entry.kind == kOthersEntry && grants(entry, kAll); });
}

} // namespace rw
