// The clipboard file's reader over arbitrary bytes (both file types): a read
// either refuses the file or gives one that, in the current version, writes
// back to bytes which read again and write to the same bytes.

#include "app/editing/copy_data_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The seeds' symbols (tests/app/editing/copy_data_sample.h) have two frames.
int32_t twoFrames(int32_t) { return 2; }
int32_t noLineStyle(int32_t) { return 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace relaywright;
    for (const int32_t type : {5, 7}) {
        CopyDataReadContext context;
        context.expectedType = type;
        context.maxFramesOfClass = twoFrames;
        context.lineStyleOfClass = noLineStyle;
        const CopyDataRead read = readCopyDataFile({data, size}, context);
        if (read.status != CopyDataStatus::Ok || read.file.header.version != kCopyDataVersion) continue;
        const std::vector<uint8_t> written = encodeCopyDataFile(read.file);
        const CopyDataRead again = readCopyDataFile(written, context);
        if (again.status != CopyDataStatus::Ok || encodeCopyDataFile(again.file) != written) std::abort();
    }
    return 0;
}
