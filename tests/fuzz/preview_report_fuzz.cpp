// The file preview helper's report and picture file over arbitrary bytes (its
// kind and messages, and its picture, as the preview pane reads them).

#include "app/options/preview_report.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)relaywright::readHelperReport(bytes);
    (void)relaywright::decodeHelperPicture(bytes);
    return 0;
}
