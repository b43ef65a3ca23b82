// The decoder of the oldest diagram format over arbitrary bytes: a file is
// refused with a code, or every cell it gives converts with the references
// the decoder let through lying inside their tables.

#include "app/project/version101_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

int32_t noLineStyle(int32_t) { return 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace relaywright;
    const Version101Decode read = decodeVersion101File({data, size});
    if (read.code != kVersion101Read) return 0;
    const Version101Content& c = read.content;
    for (int32_t r = 1; r <= c.rungs; ++r)
        for (int32_t col = 1; col <= c.columns; ++col)
            for (int32_t plane = 0; plane <= 1; ++plane) {
                const rw::LADINDEX cell = UnpackLadIndex(UpgradeLadIndexRev1(c.cell(r, plane, col), 0, noLineStyle));
                if (cell.SymbolCode > c.count(c.symbols) || cell.WireIdText1 > c.count(c.wireIdTexts) ||
                    cell.DescriptionText > c.count(c.descriptionTexts))
                    std::abort();
            }
    if (c.crossovers.size() != static_cast<size_t>(c.rungs) * static_cast<size_t>(c.columns)) std::abort();
    return 0;
}
