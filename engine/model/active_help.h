#pragma once
// The active-help index: topic ids and the names of their help pages, read
// from the index file at start-up (records 1..n in file order; element 0 is
// never used), and the topic id of an element under the pointer.

#include "engine/model/engine_array.h"

#include <cstdint>
#include <string>

namespace rw16 {

inline constexpr size_t kHelpPageNameLength = 60;

struct HelpIndexRecord {
    int32_t topic = 0;
    std::string page; // trimmed, at most kHelpPageNameLength characters
};

EngineArray<HelpIndexRecord>& helpIndex();

// Reads the index from the text of the file, appending each line that has a
// topic above 0 (once rounded) and a page name that is a plain file name.
void readHelpIndex(std::string_view text);

} // namespace rw16
