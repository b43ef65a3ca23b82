// The documents' stored container over arbitrary bytes: a read either fails
// with a status or gives a document that writes back to bytes which read as
// the same document.

#include "app/documents/document_container.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace relaywright::docfile;
    const ReadResult read = readContainer({data, size});
    if (!read.document) return 0;
    const std::vector<uint8_t> written = writeContainer(*read.document);
    const ReadResult again = readContainer(written);
    if (!again.document || !(*again.document == *read.document)) std::abort();
    return 0;
}
