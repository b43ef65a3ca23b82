// The log files' reader over arbitrary bytes: the lines a file holds, which
// written as a log file again read as the same lines.

#include "app/circuit/log_lists.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace relaywright;
    const std::vector<std::string> lines = logFileLines({reinterpret_cast<const char*>(data), size});
    if (logFileLines(logFileText(lines)) != lines) std::abort();
    return 0;
}
