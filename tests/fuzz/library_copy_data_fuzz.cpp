// The library clipboard's reader (copy data, file type 4) over arbitrary
// bytes: it refuses the file whole or gives symbols whose records lie inside
// it, each the length its object count makes and decoding as the library
// window's paste decodes it.

#include "app/editing/library_edits.h"
#include "shared/symbol_library_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto items = relaywright::ParseLibraryCopyData({data, size});
    if (!items) return 0;
    for (const relaywright::LibraryCopyItem& item : *items) {
        if (item.record.data() < data || item.record.data() + item.record.size() > data + size) std::abort();
        if (item.record.size() != rw::symlib::recordLength(static_cast<size_t>(item.upperBound))) std::abort();
        const auto record = rw::symlib::decodeRecord(item.record);
        if (!record || record->objects.size() != static_cast<size_t>(item.upperBound) + 1) std::abort();
    }
    return 0;
}
