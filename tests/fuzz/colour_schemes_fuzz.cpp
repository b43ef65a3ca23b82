// The colour scheme file's readers over arbitrary bytes: the names the
// options list, every record read by its number and a scheme found by name;
// a damaged file is refused by every reader alike.

#include "app/colours/colour_schemes.h"
#include "tests/fuzz/fuzz_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace relaywright;
    const std::string& path = fuzz::writeInputFile(data, size);
    std::vector<std::string> names;
    const int32_t count = ReadColorSchemeNames(path, names);
    const bool damaged = !ColorSchemeFileProblem(path).empty();
    if (damaged != (count < 0)) std::abort();
    const int32_t records = static_cast<int32_t>(size / kColorSchemeSize);
    for (int32_t record = 1; record <= records + 1 && record <= 64; ++record) {
        ColorScheme scheme;
        (void)ReadColorScheme(path, record, scheme);
    }
    if (names.size() > 1) (void)FindColorScheme(path, names.back());
    return 0;
}
