// The update server's files over arbitrary bytes (they come from the
// network): the lines read from the downloaded file, the update check's answer
// from them as an index file, and the support address from them as a label file.

#include "app/help/update_check.h"
#include "tests/fuzz/fuzz_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace relaywright;
    const std::vector<std::string> lines = readServerFileLines(fuzz::writeInputFile(data, size));
    for (const ProgramVersion running : {ProgramVersion{1, 0, 0}, ProgramVersion{2, 5, 9}}) {
        const std::string update = updateFromIndex(lines, running);
        if (!update.empty() && (update.size() < 2 || update[1] != '_' || !isWebPageAddress(update.substr(2))))
            std::abort();
    }
    (void)addressFromLabelLines(lines, "SUPPORT");
    return 0;
}
