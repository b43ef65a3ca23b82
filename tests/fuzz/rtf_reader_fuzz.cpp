// Our RTF reader over arbitrary bytes: a read either fails with a reason or
// gives a document. One input in 8 (by its bytes) is also written as RTF
// again, which must read: the write and the second read cost more than the
// first read, which is what the fuzzing is for.

#include "app/documents/rtf_format.h"
#include "tests/fuzz/fuzz_share.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace relaywright::richtext;
    const ReadResult read = readRtf({data, size});
    if (!read.ok) {
        if (read.error.empty()) std::abort();
        return 0;
    }
    if (!fuzz::chosenOneIn(data, size, 8)) return 0;
    const std::string written = writeRtf(read.document);
    if (!readRtf({reinterpret_cast<const uint8_t*>(written.data()), written.size()}).ok) std::abort();
    return 0;
}
