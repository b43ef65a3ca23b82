// The sound library reader over arbitrary bytes: the directory, then every
// record header and every wave a channel load would read.

#include "platform/rw16se/sel_format.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto opened = rw16se::SelLibrary::fromBytes({data, size});
    if (opened.status != rw16se::SelStatus::Ok) return 0;
    rw16se::SelLibrary& library = *opened.library;
    for (int32_t record = 1; record <= library.recordCount(); ++record) {
        (void)library.header(record);
        (void)library.rawHeader(record);
        for (int32_t wave = 1; wave <= library.waveCount(record); ++wave) {
            rw16se::Wave out;
            library.readWave(record, wave, out);
            (void)rw16se::encodeWavFile(out);
        }
    }
    return 0;
}
