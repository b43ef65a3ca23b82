// The INI files' reader and rewriter over arbitrary bytes: values and key
// lists read from the file; for one input in 16 (by its bytes) a key written
// into it then reads back as written, and is removed again (a key the file
// holds twice then reads as its second copy, as the classic profile functions
// have it). A write replaces the whole file, flushed, and costs far more than
// the reads.

#include "platform/profile/profile.h"
#include "tests/fuzz/fuzz_file.h"
#include "tests/fuzz/fuzz_share.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fuzz::writeInputFile(data, size, "input.ini");
    for (const char* section : {"Settings", "Recent Files", ""}) {
        (void)profile::sectionKeys(path, section);
        (void)profile::readString(path, section, "Key", "fallback");
    }
    if (!fuzz::chosenOneIn(data, size, 16)) return 0;
    if (!profile::writeString(path, "Settings", "Key", "value")) return 0;
    if (profile::readString(path, "Settings", "Key") != "value") std::abort();
    (void)profile::writeString(path, "Settings", "Key", std::nullopt);
    return 0;
}
