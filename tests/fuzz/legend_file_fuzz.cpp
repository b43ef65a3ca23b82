// The legend file's codec over arbitrary bytes: a read either refuses the
// file with a code or gives a legend that writes back to bytes which read as
// the same legend and write again to the same bytes.

#include "app/project/legend_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace relaywright;
    const LegendDecodeResult read = decodeLegendFile({data, size});
    if (read.code != kLegendRead) return 0;
    const rw::FileHeader header = rw::FileHeader::make("fuzz", rw::FileHeaderType::Legend, kLegendFileVersion);
    const std::vector<uint8_t> written = encodeLegendFile(read.content, header);
    const LegendDecodeResult again = decodeLegendFile(written);
    if (again.code != kLegendRead || !(again.content == read.content)) std::abort();
    if (encodeLegendFile(again.content, header) != written) std::abort();
    return 0;
}
