// Our Word (.docx) reader over arbitrary bytes: a read either fails with a
// reason or gives a document. One input in 32 (by its bytes, so a run is the
// same on every machine) is also written as a package again, which must read:
// the writer's deflate costs far more than the read, and the read is what the
// fuzzing is for.

#include "app/documents/docx_format.h"
#include "tests/fuzz/fuzz_share.h"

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
    if (!fuzz::chosenOneIn(data, size, 32)) return 0;
    const std::optional<std::vector<uint8_t>> written = writeDocx(read.document);
    if (!written || !readDocx(*written).ok) std::abort();
    return 0;
}
