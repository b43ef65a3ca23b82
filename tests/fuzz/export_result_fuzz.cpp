// The exporter's result file over arbitrary bytes: its first item, trimmed.

#include "app/printing/export_run.h"
#include "tests/fuzz/fuzz_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)relaywright::ReadExportResult(fuzz::writeInputFile(data, size, "result.dat"));
    return 0;
}
