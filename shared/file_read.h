#pragma once
// Reading a whole file in as few calls as the system allows (open, status,
// one read, close), telling a file that is missing from one that is there
// but cannot be read (a time-out of a network home, a denied read): a
// writer that rewrites a file from what it read must not take the second
// for an empty file.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace rw {

struct WholeFileRead {
    std::vector<uint8_t> bytes;
    int error = 0; // 0 read; ENOENT no such file; else why it could not be read (errno)

    bool missing() const;
    bool unreadable() const { return error != 0 && !missing(); }
};

WholeFileRead readWholeFile(const std::filesystem::path& path);

} // namespace rw
