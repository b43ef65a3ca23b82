#pragma once
// The clean-up of what writes cut off left: the writer's temporary files
// (file_replace.h) and this user's copies of writes in place
// (cut_off_copies.h).

#include <filesystem>

namespace rw {

// Removes the temporary files beside `path` (beside the file it names when
// it is a symbolic link) that a write of it left when it was cut off: only
// names this writer gives for `path`, only those untouched for ten minutes
// by the file server's clock (a writer on another computer of a shared home
// holds no lock this computer sees), and none while its writer holds its
// lock (where the file system takes no lock at all, the age decides alone).
// This user's copies of writes in place there whose file holds them whole
// go too; every other stays (cut_off_copies.h).
void removeStaleTemporaries(const std::filesystem::path& path);
// The same for every file in `folder` the writer left (a name with its tag
// and number), whatever file it was to replace: for a folder the program
// keeps its own files in. This user's copies there of a file beside them
// that still holds what the cut left are written into it
// (finishCutOffWrite); those whose file holds them go; every other stays.
void removeStaleTemporariesIn(const std::filesystem::path& folder);

} // namespace rw
