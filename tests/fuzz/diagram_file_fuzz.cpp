// The diagram file reader over arbitrary bytes (without extracting documents
// or pictures, so a run touches no file).

#include "engine/model/diagram_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rw16::loadDiagramImage({data, size});
    return 0;
}
