/*
 * Turns the bytes of a legend file into a LegendFileContent and back. Decoding reads front to back
 * with one reader, checks counts and lengths against the bytes left before using them, and tests
 * the objects' indexes last, once their tables are known. For writing, numberLegendForWriting
 * first turns the page's working copy into content with fresh indexes, and encodeLegendFile then
 * lays that out. The writer and legendPictureTableOffset share the same cutting and trimming of
 * texts, so the offset computed matches the file written.
 */
#include "app/project/legend_codec.h"

#include "shared/le_codec.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace relaywright {
namespace {

constexpr size_t kReservedTextLength = 50;
constexpr size_t kReservedBlockLength = 50;
constexpr size_t kObjectSize = std::tuple_size_v<rw::DrawingObjectV11>;
// The largest length the signed 16-bit field in front of a text can hold.
constexpr size_t kLongestText = std::numeric_limits<int16_t>::max();

struct TableEntry {
    int32_t start = 0;
    int32_t length = 0;
};

// Compares raw bytes, so two objects that differ only in fields the file does not store are still
// unequal.
bool sameObject(const rw::DRAWINGOBJECT& a, const rw::DRAWINGOBJECT& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The content is left empty, so whatever was decoded before a failure is not handed out.
LegendDecodeResult refused(int32_t code, int32_t errorNumber = 0) { return {code, errorNumber, {}}; }

// One text of the file: a 16-bit length and its bytes; false past the end.
bool readText(rw::le::Reader& reader, std::string& text)
{
    const int16_t length = reader.i16();
    // The length is checked against the bytes left before the text is taken; a negative one would
    // turn into a huge size in the cast.
    if (!reader.ok() || length < 0 || static_cast<size_t>(length) > reader.remaining()) return false;
    text = reader.text(static_cast<size_t>(length));
    return reader.ok();
}

std::string_view storedText(std::string_view text) { return text.substr(0, std::min(text.size(), kLongestText)); }

void writeText(rw::le::Writer& writer, std::string_view text)
{
    // Cut before the length is written, so that the length and the bytes that follow it agree.
    text = storedText(text);
    writer.i16(static_cast<int16_t>(text.size()));
    writer.bytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// The fewest bytes the rest of a file of these counts can hold (every text
// empty, no picture): a file shorter than that is refused before anything is
// sized from its counts.
size_t smallestRest(int16_t objects, int16_t texts, int16_t fonts)
{
    const size_t lengths = static_cast<size_t>(texts) + static_cast<size_t>(fonts);
    // With 2 objects, 1 text and 1 font name this is 2 * 36 + 2 * 2 + 72 = 148 bytes.
    return static_cast<size_t>(objects) * kObjectSize + lengths * sizeof(int16_t) + kLegendPictureTableSize;
}

// `count` itself is in range because indexes are 1-based: with 3 texts, 0 to 3 are accepted.
bool inRange(int32_t index, size_t count) { return index >= 0 && static_cast<size_t>(index) <= count; }

// At most nine picture boxes, and every index an object carries names an
// entry of its table (0: none).
bool indexesInRange(const LegendFileContent& c)
{
    int32_t pictureBoxes = 0;
    for (const rw::DRAWINGOBJECT& o : c.objects) {
        switch (o.ObjectType) {
        case kLegendTextBox:
            if (!inRange(o.Param4, c.texts.size()) || !inRange(o.Param1, c.fontNames.size())) return false;
            break;
        case kLegendPageCount:
            if (!inRange(o.Param1, c.fontNames.size())) return false;
            break;
        case kLegendPictureBox:
            if (++pictureBoxes > kLegendPictureSlots || !inRange(o.Param4, kLegendPictureSlots)) return false;
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace

bool operator==(const LegendFileContent& a, const LegendFileContent& b)
{
    // The four-iterator form of std::equal also compares the lengths, so lists of different sizes
    // are unequal and neither is read past its end.
    return std::equal(a.objects.begin(), a.objects.end(), b.objects.begin(), b.objects.end(), sameObject) &&
           a.texts == b.texts && a.fontNames == b.fontNames && a.sizes == b.sizes && a.pictures == b.pictures;
}

LegendDecodeResult decodeLegendFile(std::span<const uint8_t> bytes)
{
    const std::optional<rw::FileHeader> header = rw::FileHeader::decode(bytes);
    if (!header) return refused(kLegendDamaged, kInputPastEnd);
    // The tag and type are tested before the version, so a file of another kind is reported as no
    // legend rather than as a newer one.
    if (header->tag != rw::kFileTag || header->fileType != static_cast<int16_t>(rw::FileHeaderType::Legend))
        return refused(kNotALegend);
    if (header->version > kLegendFileVersion) return refused(kNewerLegend);

    rw::le::Reader reader(bytes);
    reader.seek(rw::FileHeader::kSize + kReservedTextLength);
    const int16_t objectCount = reader.i16();
    const int16_t textCount = reader.i16();
    const int16_t fontCount = reader.i16();
    LegendDecodeResult result{kLegendRead, 0, {}};
    LegendFileContent& c = result.content;
    for (int16_t& size : c.sizes) size = reader.i16();
    reader.skip(kReservedBlockLength);
    // This must stay ahead of the resizes below: it keeps a negative count, or one the file is too
    // short for, from sizing a vector.
    if (!reader.ok() || objectCount < 0 || textCount < 0 || fontCount < 0 ||
        smallestRest(objectCount, textCount, fontCount) > reader.remaining())
        return refused(kLegendDamaged, kInputPastEnd);

    c.objects.resize(static_cast<size_t>(objectCount));
    for (rw::DRAWINGOBJECT& object : c.objects) {
        rw::DrawingObjectV11 stored{};
        reader.bytes(stored.data(), stored.size());
        rw::convertV11ToDrawingObject(stored, object, 0);
    }
    c.texts.resize(static_cast<size_t>(textCount));
    for (std::string& text : c.texts)
        if (!readText(reader, text)) return refused(kLegendDamaged, kInputPastEnd);
    c.fontNames.resize(static_cast<size_t>(fontCount));
    for (std::string& name : c.fontNames) {
        if (!readText(reader, name)) return refused(kLegendDamaged, kInputPastEnd);
        name = rw::le::trim(name);
    }

    std::array<TableEntry, kLegendPictureSlots> table{};
    // A braced list is evaluated left to right, so the start is read before the length, as they
    // lie in the file.
    for (TableEntry& entry : table) entry = {reader.i32(), reader.i32()};
    if (!reader.ok()) return refused(kLegendDamaged, kInputPastEnd);
    for (size_t slot = 0; slot < table.size(); ++slot) {
        const TableEntry& entry = table[slot];
        // A slot without a start is empty whatever its length says, and takes no bytes from the
        // reader.
        if (entry.start <= 0) continue;
        if (entry.length <= 0 || static_cast<size_t>(entry.length) > reader.remaining())
            return refused(kLegendDamaged, kInputPastEnd);
        // The reader already stands at this picture, since those of the earlier slots were
        // consumed in turn; the start only marks the slot as used.
        const std::span<const uint8_t> picture = reader.span(static_cast<size_t>(entry.length));
        c.pictures[slot].assign(picture.begin(), picture.end());
    }
    if (!reader.ok() || reader.remaining() != 0) return refused(kLegendDamaged, kInputPastEnd);
    // Checked last because it needs the final table sizes; it is reported with its own error
    // number, apart from a file of the wrong length.
    if (!indexesInRange(c)) return refused(kLegendDamaged, kSubscriptOutOfRange);
    return result;
}

size_t legendPictureTableOffset(const LegendFileContent& content)
{
    // For one object, the text "AB" and the font name "Arial" this gives 247 + 36 + (2 + 2) + (2 +
    // 5) = 294.
    size_t offset = kLegendObjectsOffset + content.objects.size() * kObjectSize;
    for (const std::string& text : content.texts) offset += 2 + storedText(text).size();
    for (const std::string& name : content.fontNames) offset += 2 + storedText(rw::le::trim(name)).size();
    return offset;
}

std::vector<uint8_t> encodeLegendFile(const LegendFileContent& content, const rw::FileHeader& header)
{
    rw::le::Writer writer;
    writer.bytes(header.encode());
    writer.fill(0, kReservedTextLength);
    writer.i16(static_cast<int16_t>(content.objects.size()));
    writer.i16(static_cast<int16_t>(content.texts.size()));
    writer.i16(static_cast<int16_t>(content.fontNames.size()));
    for (int16_t size : content.sizes) writer.i16(size);
    writer.fill(0, kReservedBlockLength);
    for (const rw::DRAWINGOBJECT& object : content.objects) {
        rw::DrawingObjectV11 stored{};
        rw::convertDrawingObjectToV11(object, stored);
        writer.bytes(stored);
    }
    for (const std::string& text : content.texts) writeText(writer, text);
    // Trimmed before it is cut, in the same order as legendPictureTableOffset does it; a different
    // order here could make the two disagree on long names.
    for (const std::string& name : content.fontNames) writeText(writer, rw::le::trim(name));

    // The pictures follow the table directly, in slot order.
    size_t position = writer.size() + kLegendPictureTableSize;
    for (const std::vector<uint8_t>& picture : content.pictures) {
        const bool present = !picture.empty();
        // `position` is 0-based and the stored start 1-based. If the table lies at 294, the first
        // picture begins at 294 + 72 = 366 and is stored as 367; if it has 100 bytes, the next
        // used slot stores 467. An empty slot stores (0, 0) and leaves `position` as it was.
        writer.i32(present ? static_cast<int32_t>(position + 1) : 0);
        writer.i32(static_cast<int32_t>(picture.size()));
        position += picture.size();
    }
    for (const std::vector<uint8_t>& picture : content.pictures) writer.bytes(picture);
    return writer.take();
}

// Changes Param4 in the caller's objects as well as in the returned content, so the working copy
// then carries the same numbers as the file.
LegendFileContent numberLegendForWriting(LegendWorkingCopy& copy)
{
    LegendFileContent content;
    size_t textBox = 0, pictureBox = 0;
    for (rw::DRAWINGOBJECT& object : copy.objects) {
        if (object.ObjectType == kLegendTextBox) {
            // A text box without a caption entry counts as blank.
            const std::string caption =
                textBox < copy.textBoxCaptions.size() ? copy.textBoxCaptions[textBox] : std::string();
            // Counted for blank boxes too, so that later boxes keep their own captions: "A", a
            // blank and "B" give the indexes 1, 0 and 2, with two texts stored.
            ++textBox;
            if (rw::le::trim(caption).empty()) {
                object.Param4 = 0;
            } else {
                // The caption is stored untrimmed; trimming only decides whether it is blank. Its
                // index is the list's size after the push, which makes it 1-based.
                content.texts.push_back(caption);
                object.Param4 = static_cast<int32_t>(content.texts.size());
            }
        } else if (object.ObjectType == kLegendPictureBox) {
            ++pictureBox;
            object.Param4 = static_cast<int32_t>(pictureBox);
            // Both bounds are needed: there may be more boxes than slots, or fewer bitmaps than
            // boxes. In either case the box keeps its number and no bitmap is copied.
            if (pictureBox <= content.pictures.size() && pictureBox <= copy.pictureBoxBitmaps.size())
                content.pictures[pictureBox - 1] = copy.pictureBoxBitmaps[pictureBox - 1];
        }
    }
    // Copied only after the loop, so that the content gets the new indexes and not the old ones.
    content.objects = copy.objects;
    content.fontNames = copy.fontNames;
    content.sizes = copy.sizes;
    return content;
}

} // namespace relaywright
