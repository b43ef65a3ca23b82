#pragma once
// Reading a whole file in as few calls as the system allows (open, status,
// one read, close), telling a file that is missing from one that is there
// but cannot be read (a time-out of a network home, a denied read): a
// writer that rewrites a file from what it read must not take the second
// for an empty file. The one whole-file reader of the program and its engine.

#include "shared/byte_buffer.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

namespace rw {

struct WholeFileRead {
    std::vector<uint8_t> bytes;
    int error = 0; // 0 read; ENOENT no such file; EFBIG larger than asked for; else why it could not be read (errno)
    bool opened = false; // the file opened (a failure after it was in the read)

    bool missing() const;
    bool unreadable() const { return error != 0 && !missing(); }
};

// The whole file; a file of more than `largest` bytes is not read (EFBIG).
WholeFileRead readWholeFile(const std::filesystem::path& path,
                            size_t largest = std::numeric_limits<size_t>::max());
// The same into a buffer whose bytes the read alone fills (emptied on a
// failure); 0, or the error as WholeFileRead's. `status` (when given) gets
// the file's status as it was opened, before its bytes were read.
int readWholeFile(const std::filesystem::path& path, ByteBuffer& bytes,
                  size_t largest = std::numeric_limits<size_t>::max(), struct stat* status = nullptr);

} // namespace rw
