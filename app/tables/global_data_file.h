#pragma once
// Reader of the global data file (layout and writer: shared/global_data_file.h).
// Fields are read in file order; every read is bounds-checked, so a short or
// damaged file never reads past its end. Whether the file is whole is decided
// by the tag, which is checked after everything has been read.

#include "shared/global_data_file.h"

#include <cstdint>
#include <span>
#include <string>

namespace relaywright {

enum class GlobalDataFileStatus {
    Read,        // every field read and the tag is 12345.543
    CannotOpen,  // the file could not be opened
    ReadError,   // reading failed (an I/O error or a negative text length)
    BadTag,      // the file is shorter or laid out differently
};

// Reads the bytes into `content` field by field. Fields beyond the end of a
// short file are left empty (0 and "").
GlobalDataFileStatus decodeGlobalDataFile(std::span<const uint8_t> bytes, rw::globaldata::GlobalDataFileContent& content);

// Opens and reads the file; `content` is filled as far as the file goes.
GlobalDataFileStatus readGlobalDataFile(const std::string& path, rw::globaldata::GlobalDataFileContent& content);

} // namespace relaywright
