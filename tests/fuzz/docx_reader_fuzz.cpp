// Our Word (.docx) reader over arbitrary bytes: a read either fails with a
// reason or gives a document whose package, written again, reads.

#include "app/documents/docx_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace relaywright::richtext;
    const ReadResult read = readDocx({data, size});
    if (!read.ok) {
        if (read.error.empty()) std::abort();
        return 0;
    }
    const std::optional<std::vector<uint8_t>> written = writeDocx(read.document);
    if (!written || !readDocx(*written).ok) std::abort();
    return 0;
}
