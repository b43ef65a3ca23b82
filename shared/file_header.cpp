/*
 * Converts a FileHeader to and from its packed 133-byte record; encode and decode share the same
 * fixed offsets, so a field moved in one must move in the other.
 */
#include "shared/file_header.h"

#include "shared/le_codec.h"

namespace rw {

std::array<uint8_t, FileHeader::kReservedLength> FileHeader::makeBlanks()
{
    std::array<uint8_t, kReservedLength> b;
    b.fill(' ');
    return b;
}

FileHeader FileHeader::make(std::string title, FileHeaderType type, float version)
{
    FileHeader h;
    h.title = std::move(title);
    h.fileType = static_cast<int16_t>(type);
    h.version = version;
    return h;
}

std::array<uint8_t, FileHeader::kSize> FileHeader::encode() const
{
    std::array<uint8_t, kSize> out{};
    uint8_t* p = out.data();
    le::storeText(p, title, kTitleLength);
    std::copy(marker.begin(), marker.end(), p + 70);
    // Fields follow one another without padding, so numbers sit at odd offsets: 73 plus 2 bytes
    // puts the version at 75.
    le::storeI16(p + 73, fileType);
    le::storeF32(p + 75, version);
    le::storeI32(p + 79, value1);
    le::storeI32(p + 83, value2);
    le::storeI32(p + 87, reserved);
    // The 38 blanks fill 91 to 128, and the 4-byte tag at 129 ends the record at exactly 133.
    std::copy(blanks.begin(), blanks.end(), p + 91);
    le::storeF32(p + 129, tag);
    return out;
}

std::optional<FileHeader> FileHeader::decode(std::span<const uint8_t> bytes)
{
    // Only the length is tested: bytes past 133 are ignored, and marker, type and tag come back as
    // stored.
    if (bytes.size() < kSize) return std::nullopt;
    const uint8_t* p = bytes.data();
    FileHeader h;
    h.title = le::loadText(p, kTitleLength);
    std::copy(p + 70, p + 73, h.marker.begin());
    h.fileType = le::loadI16(p + 73);
    h.version = le::loadF32(p + 75);
    h.value1 = le::loadI32(p + 79);
    h.value2 = le::loadI32(p + 83);
    h.reserved = le::loadI32(p + 87);
    std::copy(p + 91, p + 129, h.blanks.begin());
    h.tag = le::loadF32(p + 129);
    return h;
}

} // namespace rw
