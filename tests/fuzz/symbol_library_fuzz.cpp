// The symbol library readers over arbitrary bytes: the whole library image the
// library changes check (its directory and every record's place), and the
// positioned reads of the library window over the same bytes as an open file
// (the directory in both entry sizes, each symbol's entry and record, the fill
// level), each record decoded as the symbol editor decodes it.

#include "app/editing/library_edits.h"
#include "app/editing/library_file.h"
#include "shared/symbol_library_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void readImage(const uint8_t* data, size_t size)
{
    const auto image = relaywright::ParseLibraryImage({data, data + size});
    if (!image) return;
    (void)image->description();
    (void)image->headerVersion();
    (void)image->totalObjects();
    for (int32_t i = 1; i <= image->count(); ++i) (void)image->version(i);
}

void readOpenFile(const uint8_t* data, size_t size, bool oldFormat)
{
    // fmemopen takes no empty buffer; an empty file reads like a one-byte one here.
    std::FILE* file = ::fmemopen(const_cast<uint8_t*>(data), size > 0 ? size : 1, "rb");
    if (!file) return;
    std::vector<relaywright::DirectoryEntry> entries;
    int32_t count = 0, error = 0;
    relaywright::ReadLibraryDirectory(file, entries, count, error, oldFormat);
    if (!oldFormat && error == 0) {
        for (int32_t index = 1; index <= count; ++index) {
            relaywright::DirectoryEntry entry;
            std::vector<uint8_t> bytes;
            int32_t recordError = 0;
            relaywright::ReadLibrarySymbolBytes(file, index, entry, bytes, recordError);
            if (recordError == 0) (void)rw::symlib::decodeRecord(bytes);
        }
        int32_t percent = 0;
        (void)relaywright::GetLibraryFillLevel(file, percent, 0, 100, error);
        int32_t found = 0;
        if (count > 0) (void)relaywright::FindSymbolInLibraryByName(file, entries.back().name, found, error);
    }
    std::fclose(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readImage(data, size);
    readOpenFile(data, size, false);
    readOpenFile(data, size, true);
    return 0;
}
