// The multi-cell symbol data file reader over arbitrary bytes, loading into a
// fresh 12 x 8 diagram each time (a good load fills its block).

#include "engine/model/multicell_data_file.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "shared/multicell_data_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rw16::setUpDrawingLayer();
    rw16::setUpTextsAndFonts();
    rw16::setUpMultiCellSymbols();
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{12, 8});
    SIZELADINDEXARRAY(12, 8);
    rw16::McsPlacement placed;
    rw16::loadMcsData({data, size}, rw::mcsdata::kTerminalStrip, {1, 0, 1}, placed);
    return 0;
}
