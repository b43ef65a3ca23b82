// The active-help index's reader over arbitrary text: every record it keeps
// has a topic above 0 and a page name.

#include "engine/model/active_help.h"
#include "engine/model/setup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rw16::setUpActiveHelpIndex();
    rw16::readHelpIndex({reinterpret_cast<const char*>(data), size});
    const rw16::EngineArray<rw16::HelpIndexRecord>& index = rw16::helpIndex();
    for (int32_t n = 1; n <= index.upper(); ++n)
        if (index.at(n)->topic <= 0 || index.at(n)->page.empty()) std::abort();
    return 0;
}
