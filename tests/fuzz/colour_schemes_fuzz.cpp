// The colour scheme file's readers over arbitrary bytes: the names the
// options list, records read by their numbers and a scheme found by name; a
// damaged file is refused by every reader alike.

#include "app/colours/colour_schemes.h"
#include "tests/fuzz/fuzz_file.h"

#include <algorithm>
#include <climits>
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
    // The names decoded every record; the record reader opens the file per
    // record, so it reads the first, the last and one past the end.
    const auto records = static_cast<int32_t>(std::min<size_t>(size / kColorSchemeSize, INT32_MAX - 1));
    for (const int32_t record : {1, records, records + 1}) {
        ColorScheme scheme;
        (void)ReadColorScheme(path, record, scheme);
    }
    if (names.size() > 1) (void)FindColorScheme(path, names.back());
    return 0;
}
