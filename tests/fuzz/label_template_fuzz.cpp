// The wire-label template files over arbitrary bytes: a template read from
// its folder as the page dialog lists them (read, then checked silently in
// both scales), and the cells of every sheet that passes, never more than the
// largest valid sheet holds.

#include "app/documents/label_page.h"
#include "tests/fuzz/fuzz_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace relaywright;
    const std::string& path = fuzz::writeInputFile(data, size, "input.rwt");
    const std::string folder = std::filesystem::path(path).parent_path().string();
    for (const int32_t scale : {1, 2})
        for (const LabelTemplate& listed : ListLabelTemplates(folder, scale)) {
            if (LabelPageCells(listed.page).size() > kMostLabelCellsPerPage) std::abort();
            int32_t columns = 0, rows = 0;
            GetLabelPageGrid(listed.page, columns, rows);
        }
    return 0;
}
