// No exception leaves an export of the library (shared/export_boundary.h).

#include "platform/rw16convert/rw16convert.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

TEST(Rw16ConvertExportBoundary, AThrowingCellReaderGivesTheFailureResult)
{
    const rw16convert::SymbolCodeReader readers[] = {
        [](int32_t, int32_t, int32_t) -> int32_t { throw std::bad_alloc(); },
        [](int32_t, int32_t, int32_t) -> int32_t { throw std::runtime_error("cell table gone"); },
    };
    for (const auto reader : readers) {
        rw16convert::setSymbolCodeReader(reader);
        // Starting at -1, a value neither case expects, shows that the 0 below was returned by the
        // call.
        int32_t answer = -1;
        EXPECT_NO_THROW(answer = ARECELLSPARTOFSAMEXFMR(2, 1, 4, 4, 1, 4));
        EXPECT_EQ(answer, 0);
    }
    // The reader stays registered between calls, so the throwing one is cleared here before
    // another test looks up a cell.
    rw16convert::setSymbolCodeReader(nullptr);
}

} // namespace
