// The INI files' reader and rewriter over arbitrary bytes: values and key
// lists read from the file, then a key written into it reads back as written,
// and is removed again (a key the file holds twice then reads as its second
// copy, as the classic profile functions have it).

#include "platform/profile/profile.h"
#include "tests/fuzz/fuzz_file.h"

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
    if (!profile::writeString(path, "Settings", "Key", "value")) return 0;
    if (profile::readString(path, "Settings", "Key") != "value") std::abort();
    (void)profile::writeString(path, "Settings", "Key", std::nullopt);
    return 0;
}
