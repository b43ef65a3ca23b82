// The library tabs file's reader over arbitrary bytes: the tabs of its first
// line, which written and read again give tabs that keep from then on (the
// first read may still cut a caption to a trailing blank, or add "All" to 50
// tabs, which the next read leaves out).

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
    const std::vector<LibraryTab> kept = tabsFromLine(GetSymbolLibraryTabsString(tabs));
    if (tabsFromLine(GetSymbolLibraryTabsString(kept)) != kept) std::abort();
    return 0;
}
