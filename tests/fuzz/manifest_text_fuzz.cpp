// The file manifest's reader over arbitrary bytes: it reads whole records or
// refuses the text, leaving only the empty element 0.

#include "app/help/file_manifest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace relaywright;
    std::vector<ManifestEntry> entries;
    const ErrorInfo read = parseManifestText({reinterpret_cast<const char*>(data), size}, entries);
    if (entries.empty() || (!read.succeeded() && entries.size() != 1)) std::abort();
    return 0;
}
