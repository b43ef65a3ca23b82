// The class data file reader over arbitrary bytes.

#include "engine/model/class_data_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rw16::loadClassData({data, size});
    return 0;
}
