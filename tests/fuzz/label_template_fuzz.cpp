// The wire-label template files over arbitrary bytes: a template read as the
// page dialog's list reads it, then checked in both scales, and the cells of
// every sheet that passes, never more than the largest valid sheet holds.

#include "app/documents/label_page.h"
#include "tests/fuzz/fuzz_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace relaywright;
    rw::WireLabelPage page{};
    if (ReadLabelTemplateFile(fuzz::writeInputFile(data, size, "input.rwt"), page) != 0) return 0;
    (void)labelTemplateName(page);
    for (const int32_t scale : {1, 2}) {
        if (FindLabelPageProblem(scale, page)) continue;
        if (LabelPageCells(page).size() > kMostLabelCellsPerPage) std::abort();
        int32_t columns = 0, rows = 0;
        GetLabelPageGrid(page, columns, rows);
    }
    return 0;
}
