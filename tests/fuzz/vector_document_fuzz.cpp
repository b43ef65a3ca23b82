// The vector document reader over arbitrary bytes: a file it takes must
// write back to the same bytes and measure without fault.

#include "platform/cad/document_file.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Text boxes are measured in the faces of the font database.
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const cad::ReadResult read = cad::decodeDocument({data, size});
    if (!read.document) return 0;
    if (cad::encodeDocument(*read.document) != std::vector<uint8_t>(data, data + size)) std::abort();
    (void)read.document->extents();
    return 0;
}
