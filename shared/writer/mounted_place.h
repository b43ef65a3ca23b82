#pragma once
// Which file a path names, told apart from how it was reached: the same
// folder may be mounted at two points (a bind mount, a share mounted twice,
// a linked folder), and two shares may be mounted at the same point in
// turn. Used where a file is found again by a name made of it (the cut-off
// copies kept in the program's own folder, cut_off_copies.h).

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

// The key of the file at `file` (links in its folders resolved) wherever its
// file system is mounted: where the mount's source names a place (an NFS,
// SMB or sshfs server and its path, a disk, a folder passed through), that
// source, the mount's root in it and the path inside the mount; elsewhere
// (tmpfs, most FUSE file systems, which name every mount alike, by a word or
// by the FUSE device "/dev/fuse") the resolved path, so that two such
// mounts are never one key. Told from the
// file's mount (statx's mount id) and the system's table of mounts. Empty
// when the file's folder cannot be resolved.
std::string mountedPlaceKey(const std::filesystem::path& file);

// The key mountedPlaceKey makes of a file at `resolved` (links resolved),
// `insideMount` its path inside its mount, on a mount of `source` at
// `root`: the rule alone, for a table of cases.
std::string placeKeyOf(std::string_view source, std::string_view root, const std::filesystem::path& insideMount,
                       const std::filesystem::path& resolved);

// The kind of the file system of the file at `path`, on the device `device`
// (its status's st_dev), as the system's table of mounts names it ("ext4",
// "nfs4", "cifs", "fuse.sshfs"; where the table does not list the device,
// statfs tells "fuse", "nfs", "smbfs", "smb3", "cifs" or "other"). Asked
// once for each mount in a run (no call on the file system), anew once the
// table of mounts changed (a freed device number goes to the next mount);
// none when it could not be told.
std::optional<std::string> fileSystemKindOf(const std::filesystem::path& path, dev_t device);
bool isFuseKind(std::string_view kind);

// Whether the file system of the file at `path`, on the device `device`,
// keeps a file's inode number from one mount to the next: not FUSE's, which
// numbers files anew at each.
bool identityKeptAcrossMounts(const std::filesystem::path& path, dev_t device);

} // namespace rw
