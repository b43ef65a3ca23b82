#pragma once
// Who may do what with a file, as the writer's room asks it: whether a user
// is in a group, and whether a user may write a file by its bits and its
// access list. Each question is answered here alone, one way for every
// caller.

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>

namespace rw {

// Whether the user `user` is in the group `group`.
// - The file-system user in force: by the groups the system judges this
//   thread's accesses with (its file-system group, the process's others).
// - Another user the system's lists name: by those lists (its own group,
//   the groups that list it).
// - A user this computer does not know (another computer's user on a shared
//   file system whose lists are not shared here): nothing here tells its
//   groups, so it is in one group alone, `madeWith`, the group a file it
//   made has, where the caller knows one (a mark's: the group its maker
//   made it in or gave it, both only a member may, or the one its folder
//   gives every new file there); else in none. A stranger's mark counts
//   as a group's writer's only by that proof, and a mark of no writer's
//   never blocks a file.
bool userInGroup(uid_t user, gid_t group, std::optional<gid_t> madeWith = std::nullopt);

// Whether the user `user` may write the file `file` (status `status`), as
// the system judges it by the file's bits and its access list (the POSIX
// list Linux keeps as an attribute, read through the writer's door): the
// administrator may; the owner by the owner's bit; a user the list names by
// that entry within the list's mask; a user of the file's group or of a
// group the list names by those entries (one granting within the mask is
// enough; where none grants, not at all); anyone else by the others' bit.
// Groups as userInGroup tells them (`madeWith` its). Where the list is there
// but cannot be read: true (the question stays open).
bool userMayWrite(uid_t user, const struct stat& status, const std::filesystem::path& file,
                  std::optional<gid_t> madeWith = std::nullopt);

} // namespace rw
