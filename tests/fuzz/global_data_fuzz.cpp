// The global data file's reader over arbitrary bytes, field by field.

#include "app/tables/global_data_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rw::globaldata::GlobalDataFileContent content;
    (void)relaywright::decodeGlobalDataFile({data, size}, content);
    return 0;
}
