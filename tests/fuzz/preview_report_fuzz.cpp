// The file preview helper's report over arbitrary bytes (its kind and
// messages, as the preview pane reads them).

#include "app/options/preview_report.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)relaywright::readHelperReport(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
