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

// Locks the whole of the open file `fd` (exclusive: for writing, else
// shared with other readers) against the writes in place of this program
// on any computer that shares the file's locks, waiting up to a few seconds
// for a holder to let go: 0 when held (or where the file system keeps no
// locks), EBUSY when another holder kept it all that time. The lock goes
// with the descriptor's close.
int holdWholeFile(int fd, bool exclusive);

struct WholeFileRead {
    std::vector<uint8_t> bytes;
    // 0 read; ENOENT no such file; EFBIG larger than asked for; EBUSY being
    // written in place by another writer; else why it could not be read (errno)
    int error = 0;
    bool opened = false; // the file opened (a failure after it was in the read)
    // Another user's file, or one with a second name: one a write in place
    // may be at (read under a shared lock).
    bool mayBeWrittenInPlace = false;

    bool missing() const;
    bool unreadable() const { return error != 0 && !missing(); }
};

// The whole file; a file of more than `largest` bytes is not read (EFBIG).
// A file a write in place may be at (another user's, or one with a second
// name) is read under a shared lock (holdWholeFile), so never half written;
// any other costs no call more.
WholeFileRead readWholeFile(const std::filesystem::path& path,
                            size_t largest = std::numeric_limits<size_t>::max());
// The same into a buffer whose bytes the read alone fills (emptied on a
// failure); 0, or the error as WholeFileRead's. `status` (when given) gets
// the file's status as it was opened, before its bytes were read.
int readWholeFile(const std::filesystem::path& path, ByteBuffer& bytes,
                  size_t largest = std::numeric_limits<size_t>::max(), struct stat* status = nullptr);

} // namespace rw
