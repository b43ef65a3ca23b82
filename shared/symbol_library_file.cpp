/*
 * Turns symbols into the bytes of a library or copy data file, and turns single entries and
 * records back into structs. Both whole-file encoders get their directory entries from
 * placedEntries, which computes position and length afresh and ignores those the caller's entries
 * hold. Its sums rest on recordLength, which must therefore agree with the bytes encodeRecord
 * writes. Decoding works on one piece at a time: the caller locates the bytes of an entry or a
 * record first.
 */
#include "shared/symbol_library_file.h"

#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <algorithm>

namespace rw::symlib {

FileHeader libraryHeader(float version) { return FileHeader::make(kLibraryTitle, FileHeaderType::SymbolLibrary, version); }

FileHeader copyDataHeader()
{
    return FileHeader::make(kCopyDataTitle, FileHeaderType::SymbolLibraryCopyData, kCopyDataVersion);
}

std::array<uint8_t, kEntrySize> indexHeaderLine()
{
    std::array<uint8_t, kEntrySize> line{};
    le::storeText(line.data(), kIndexHeaderText, kEntrySize);
    return line;
}

std::array<uint8_t, kEntrySize> encodeEntry(const DirectoryEntry& entry)
{
    std::array<uint8_t, kEntrySize> out{};
    // The head is 25 + 2 + 2 + 4 + 4 = 37 bytes, which is kOldEntrySize, so the search words start
    // where a version 1.0 entry ends.
    uint8_t* p = out.data();
    le::storeText(p, entry.name, kNameLength);
    le::storeI16(p + 25, entry.classType);
    le::storeI16(p + 27, entry.symbolClass);
    le::storeI32(p + 29, entry.position);
    le::storeI32(p + 33, entry.length);
    le::storeText(p + kOldEntrySize, entry.searchWords, kSearchWordsLength);
    return out;
}

namespace {

// Reads the 37 bytes that both entry versions share; the offsets must match those in encodeEntry.
DirectoryEntry decodeEntryHead(const uint8_t* p)
{
    DirectoryEntry entry;
    entry.name = le::loadText(p, kNameLength);
    entry.classType = le::loadI16(p + 25);
    entry.symbolClass = le::loadI16(p + 27);
    entry.position = le::loadI32(p + 29);
    entry.length = le::loadI32(p + 33);
    return entry;
}

} // namespace

DirectoryEntry decodeEntry(std::span<const uint8_t, kEntrySize> bytes)
{
    DirectoryEntry entry = decodeEntryHead(bytes.data());
    entry.searchWords = le::loadText(bytes.data() + kOldEntrySize, kSearchWordsLength);
    return entry;
}

DirectoryEntry decodeOldEntry(std::span<const uint8_t, kOldEntrySize> bytes)
{
    DirectoryEntry entry = decodeEntryHead(bytes.data());
    entry.searchWords.assign(kSearchWordsLength, ' ');
    return entry;
}

std::vector<uint8_t> encodeRecord(const SymbolRecord& record)
{
    le::Writer out;
    out.f32(record.format);
    out.u8(record.mapByte);
    // The upper bound is stored, not the count: one object writes 0. The list must hold at least
    // one object, as an empty one would write -1, which decodeRecord refuses.
    out.i16(static_cast<int16_t>(record.objects.size() - 1));
    for (const DrawingObjectV11& object : record.objects) out.bytes(object);
    out.bytes(record.properties);
    return out.take();
}

std::optional<SymbolRecord> decodeRecord(std::span<const uint8_t> bytes)
{
    le::Reader in(bytes);
    SymbolRecord record;
    record.format = in.f32();
    record.mapByte = in.u8();
    const int16_t upper = in.i16();
    // The sign is tested before the cast to size_t, which would make a negative bound huge. An
    // upper bound of 2 means three objects, so 3 * 36 + 120 = 228 bytes must follow the head;
    // extra bytes are left unread.
    if (!in.ok() || upper < 0 || in.remaining() < recordLength(static_cast<size_t>(upper)) - kRecordHeadSize)
        return std::nullopt;
    record.objects.assign(static_cast<size_t>(upper) + 1, DrawingObjectV11{});
    for (DrawingObjectV11& object : record.objects) in.bytes(object.data(), object.size());
    in.bytes(record.properties.data(), record.properties.size());
    return record;
}

namespace {

// Each symbol's entry with the position and length its record gets when the
// records follow one another from `firstPosition` (0-based).
std::vector<DirectoryEntry> placedEntries(const std::vector<LibrarySymbol>& symbols, size_t firstPosition)
{
    std::vector<DirectoryEntry> entries;
    size_t position = firstPosition;
    for (const LibrarySymbol& symbol : symbols) {
        DirectoryEntry entry = symbol.entry;
        // With records from offset 183, the first entry says 184; if that record has one object it
        // is 163 bytes long, and the next entry says 347.
        entry.position = static_cast<int32_t>(position + 1);
        entry.length = static_cast<int32_t>(recordLength(symbol.record.objects.size() - 1));
        position += static_cast<size_t>(entry.length);
        entries.push_back(entry);
    }
    return entries;
}

} // namespace

std::vector<uint8_t> encodeLibrary(const std::string& description, const std::vector<LibrarySymbol>& symbols)
{
    le::Writer out;
    out.bytes(libraryHeader().encode());
    out.text(description, kDescriptionLength);
    for (const LibrarySymbol& symbol : symbols) out.bytes(encodeRecord(symbol.record));
    out.bytes(indexHeaderLine());
    // The entries must come from the same order as the records written above, since each position
    // is the sum of the lengths before it.
    for (const DirectoryEntry& entry : placedEntries(symbols, kFirstRecordOffset)) out.bytes(encodeEntry(entry));
    out.i16(static_cast<int16_t>(symbols.size()));
    return out.take();
}

std::vector<uint8_t> encodeCopyData(const std::vector<LibrarySymbol>& symbols)
{
    le::Writer out;
    out.bytes(copyDataHeader().encode());
    out.i16(static_cast<int16_t>(symbols.size()));
    // The positions are those of a library holding the symbols in this order.
    const std::vector<DirectoryEntry> entries = placedEntries(symbols, kFirstRecordOffset);
    for (size_t i = 0; i < symbols.size(); ++i) {
        // Each entry stands directly before its record, so its position does not locate the record
        // in this file: the first says 184, while its record starts at offset 372.
        out.bytes(encodeEntry(entries[i]));
        out.bytes(encodeRecord(symbols[i].record));
    }
    return out.take();
}

int32_t fillLevelPercent(int32_t totalObjects)
{
    // The factor 100.0 keeps the product in double, where a large count cannot overflow. 32700
    // objects give 99.8, which rounds to 100 and is returned as 99.
    const int32_t percent = roundHalfEven(100.0 * totalObjects / kMostLibraryObjects);
    return (percent == 100 && totalObjects != kMostLibraryObjects) ? 99 : percent;
}

} // namespace rw::symlib
