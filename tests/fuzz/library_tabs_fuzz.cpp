// The library tabs file's reader over arbitrary bytes: the tabs of its first
// line, which written again read as the same tabs.

#include "app/symbols/library_tabs.h"
#include "tests/fuzz/fuzz_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace relaywright;
    const std::string line = LoadSymbolLibraryTabs(fuzz::writeInputFile(data, size));
    const std::vector<LibraryTab> tabs = tabsFromLine(line);
    if (tabs.empty() || tabs.size() > 51) std::abort();
    if (tabsFromLine(GetSymbolLibraryTabsString(tabs)) != tabs) std::abort();
    return 0;
}
