/*
 * Checks that a vector drawing saved, loaded and saved again gives the same bytes, and that cut,
 * damaged or missing files are refused with a message. The helpers in the unnamed namespace know
 * how an entity is laid out in the file: they find it by its tag in an encoded document and
 * overwrite one field in place. Offsets run from entityStart through shapeStart into the two put
 * functions, so a change to the field order in the file must be carried into those sums and into
 * the damage table.
 */
#include "platform/cad/document_file.h"

#include "tests/platform/cad/cad_test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace cad;
using cad_test::entityOf;

namespace {

// Reads a whole file as raw bytes. A file that cannot be opened gives an empty vector, not an
// error.
std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Where the entity tagged `tag` (tags are unique in these files) starts:
// kind, id, layer, colour (5), pen width (8), pen style, flags, fill colour
// (5), then the tag's length and bytes.
size_t entityStart(const std::vector<uint8_t>& bytes, std::string_view tag)
{
    // The first match counts, so the tag must be present and must not occur earlier in a name or a
    // text; the "@" in the tags of taggedDocument sees to that.
    const auto at = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
    // The fixed fields take 1 + 4 + 4 + 5 + 8 + 1 + 1 + 5 = 29 bytes and the tag's length 4 more,
    // hence 33. From the start, the id is at 1, the layer at 5, the colour at 9, the pen style at
    // 22, the flags at 23 and the tag's length at 29.
    return static_cast<size_t>(at - bytes.begin()) - 33;
}

// Where its shape starts, after its tag, an empty name and its text.
size_t shapeStart(const std::vector<uint8_t>& bytes, std::string_view tag, size_t textLength = 0)
{
    // The two fours are the length fields of the name and the text. For "@circle", without a text,
    // the shape starts 33 + 7 + 4 + 4 = 48 bytes after the entity; a text entity must pass the
    // length of its text as well.
    return entityStart(bytes, tag) + 33 + tag.size() + 4 + 4 + textLength;
}

// Writes over four bytes, lowest byte first, whatever the byte order of the machine: 1000 becomes
// E8 03 00 00. The size of the file stays the same, so the offsets after it still hold.
void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void putF64(std::vector<uint8_t>& bytes, size_t at, double value)
{
    uint64_t bits;
    // Copying the bytes gives the bit pattern of the double without breaking the aliasing rules,
    // so a NaN or a negative number can be planted too.
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

// A small document whose entities the damage table below finds by tag: a
// circle, a text "x", and in block "B" an insert of the empty block "E".
Document taggedDocument()
{
    Document d;
    d.addTextStyle({"S", "DejaVu Sans", 0});
    // The order of these two calls fixes the block numbers: "E" is 0 and "B" is 1. The damage
    // table relies on it when it writes 1 for a block that inserts itself and 2 for a block that
    // does not exist.
    const uint32_t inner = d.addBlock("E");
    const uint32_t b = d.addBlock("B");
    Entity insert = entityOf(cad_test::insertOf(inner));
    insert.tag = "@insert";
    d.add(insert, b);
    d.add(entityOf(cad_test::insertOf(b)));
    Entity circle = entityOf(Circle{{1, 2}, 3});
    circle.tag = "@circle";
    d.add(circle);
    Entity text = entityOf(Text{{0, 0}, 7.7, 1, 0, 0, 0, 0});
    text.tag = "@text";
    text.text = "x";
    d.add(text);
    return d;
}

} // namespace

TEST(VectorDocumentFile, SaveLoadAndSaveAgainGiveTheSameFile)
{
    QTemporaryDir folder;
    const std::string first = folder.filePath("first.vdf").toStdString();
    const std::string second = folder.filePath("second.vdf").toStdString();
    const Document original = cad_test::everyKind();
    std::string error;
    ASSERT_TRUE(saveDocument(original, first, &error)) << error;
    const ReadResult loaded = loadDocument(first);
    ASSERT_TRUE(loaded.document) << loaded.message;
    ASSERT_TRUE(saveDocument(*loaded.document, second, &error)) << error;
    EXPECT_EQ(readBytes(first), readBytes(second));
    // What came back is what went in.
    const Document& d = *loaded.document;
    ASSERT_EQ(d.entities().size(), original.entities().size());
    // Layer "0" is there from the start, so "Grid" and "PAGES" are numbers 1 and 2.
    EXPECT_TRUE(d.layers()[1].frozen);
    EXPECT_TRUE(d.layers()[2].locked);
    EXPECT_EQ(d.textStyles()[1].flags, kStyleBold | kStyleUnderline);
    EXPECT_EQ(d.blocks()[1].name, "OUTER");
    const Entity& rect = d.entities()[1];
    EXPECT_EQ(rect.name, "PAGE_1_1_1");
    EXPECT_EQ(rect.text, "1");
    EXPECT_EQ(rect.fillColour, Colour::fromIndex(255));
    EXPECT_EQ(d.entities()[0].colour, Colour::fromRgb(255, 255, 254));
    EXPECT_EQ(d.entities()[0].penStyle, PenStyle::Dot);
    EXPECT_FALSE(d.entities()[5].visible);
    EXPECT_EQ(d.entities()[6].text, "Motor \xB0 M1");
    EXPECT_EQ(std::get<Polyline>(d.entities()[2].shape).bulges, std::vector<double>{-1.0471975511966});
    // Looking the entity up by the id it had before saving shows that ids are stored in the file
    // and not dealt out afresh.
    EXPECT_EQ(d.find(original.entities()[7].id())->kind(), EntityKind::Image);
    EXPECT_EQ(d.view.scale, 3.5);
    // New entities get ids the loaded ones do not have.
    Document grown = *loaded.document;
    // The last entity of the model space has the highest id, because everyKind fills its blocks
    // first. An id at or below it could clash with a loaded entity.
    EXPECT_GT(grown.add(entityOf(Line{})).id(), original.entities().back().id());
}

TEST(VectorDocumentFile, EveryTruncationIsRefusedWithAMessage)
{
    const std::vector<uint8_t> bytes = encodeDocument(cad_test::everyKind());
    // The full size is left out, since that file is whole and would be read.
    for (size_t size = 0; size < bytes.size(); ++size) {
        const ReadResult r = decodeDocument({bytes.data(), size});
        ASSERT_FALSE(r.document) << size;
        ASSERT_FALSE(r.message.empty()) << size;
    }
    // Five bytes are too few to recognise the format, so the message differs from that of a file
    // cut near its end.
    EXPECT_EQ(decodeDocument({bytes.data(), 5}).message, "The file is not a vector drawing.");
    EXPECT_EQ(decodeDocument({bytes.data(), bytes.size() - 1}).message,
              "The vector drawing is damaged: it ends too early.");
}

TEST(VectorDocumentFile, DamagedFilesAreRefusedWithTheirReason)
{
    const std::vector<uint8_t> good = encodeDocument(taggedDocument());
    // The untouched bytes must be read first; otherwise a refusal below could have a cause other
    // than the damage.
    ASSERT_TRUE(decodeDocument(good).document);
    struct Case {
        const char* message;
        void (*damage)(std::vector<uint8_t>&);
    };
    // Each case breaks one field and names the message it must give. The document has one layer,
    // one text style and two blocks, so the first numbers out of range are 1, 1 and 2. In a shape,
    // a circle's radius follows its centre at 16, and a text's style follows five doubles
    // (position, height, width factor, angle) at 40.
    const Case cases[] = {
        {"The file is not a vector drawing.", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"The vector drawing was written by a newer version of the program (file version 2).",
         [](std::vector<uint8_t>& b) { b[8] = 2; }},
        {"The vector drawing is damaged: its header is wrong.", [](std::vector<uint8_t>& b) { b[8] = 0; }},
        {"The vector drawing is damaged: bytes follow its end.", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"The vector drawing is damaged: an entity names no layer.",
         [](std::vector<uint8_t>& b) { putU32(b, entityStart(b, "@circle") + 5, 1); }},
        {"The vector drawing is damaged: an entity is of no known kind.",
         [](std::vector<uint8_t>& b) { b[entityStart(b, "@circle")] = 9; }},
        {"The vector drawing is damaged: an entity id is repeated or out of range.",
         [](std::vector<uint8_t>& b) { putU32(b, entityStart(b, "@circle") + 1, 0x7FFFFFFF); }},
        {"The vector drawing is damaged: an entity id is repeated or out of range.", // the block's insert's id
         [](std::vector<uint8_t>& b) {
             // Gives the circle the id of the insert inside block "B", which shows that ids must
             // be unique across blocks and model space together.
             std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(entityStart(b, "@insert") + 1), 4,
                         b.begin() + static_cast<std::ptrdiff_t>(entityStart(b, "@circle") + 1));
         }},
        {"The vector drawing is damaged: a colour number is out of range.",
         [](std::vector<uint8_t>& b) { b[entityStart(b, "@circle") + 9] = 0; }},
        {"The vector drawing is damaged: a pen style is out of range.",
         [](std::vector<uint8_t>& b) { b[entityStart(b, "@circle") + 22] = 6; }},
        {"The vector drawing is damaged: an entity has unknown flags.",
         [](std::vector<uint8_t>& b) { b[entityStart(b, "@circle") + 23] |= 4; }},
        {"The vector drawing is damaged: a length is negative.",
         [](std::vector<uint8_t>& b) { putF64(b, shapeStart(b, "@circle") + 16, -3); }},
        {"The vector drawing is damaged: a number is not finite.",
         [](std::vector<uint8_t>& b) { putF64(b, shapeStart(b, "@circle"), std::nan("")); }},
        {"The vector drawing is damaged: a text names no style.",
         [](std::vector<uint8_t>& b) { putU32(b, shapeStart(b, "@text", 1) + 40, 1); }},
        {"The vector drawing is damaged: a text runs past the end.",
         [](std::vector<uint8_t>& b) { putU32(b, entityStart(b, "@text") + 29, 1000); }},
        {"The vector drawing is damaged: an insert names no block.",
         [](std::vector<uint8_t>& b) { putU32(b, shapeStart(b, "@insert"), 2); }},
        {"The vector drawing is damaged: a block inserts itself.",
         [](std::vector<uint8_t>& b) { putU32(b, shapeStart(b, "@insert"), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Every case starts from a fresh copy, so damage does not add up.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        const ReadResult r = decodeDocument(bytes);
        EXPECT_FALSE(r.document);
        EXPECT_EQ(r.message, c.message);
    }
}

// Every single garbled byte is read or refused, never more.
TEST(VectorDocumentFile, GarbledBytesAreReadOrRefusedNeverMore)
{
    const std::vector<uint8_t> good = encodeDocument(cad_test::everyKind());
    int refused = 0;
    for (size_t i = 0; i < good.size(); ++i) {
        std::vector<uint8_t> bytes = good;
        // The mask is not zero, so the byte always changes; 0x00, for example, becomes 0xA5.
        bytes[i] ^= 0xA5;
        const ReadResult r = decodeDocument(bytes);
        if (!r.document) {
            ++refused;
            EXPECT_FALSE(r.message.empty());
            continue;
        }
        (void)r.document->extents(); // what a caller does next
        // A garbled file that is still read must be written back with its garbled byte, so the
        // reader may not quietly repair or drop a value.
        EXPECT_EQ(encodeDocument(*r.document), bytes) << i;
    }
    // Guards against a reader that takes everything, with which the loop would still pass.
    EXPECT_GT(refused, 0);
}

TEST(VectorDocumentFile, AFailedSaveSaysWhyAndAMissingFileIsRefused)
{
    QTemporaryDir folder;
    std::string error;
    // The parent folders do not exist and saving must not create them.
    EXPECT_FALSE(saveDocument(Document{}, folder.filePath("no/such/folder/x.vdf").toStdString(), &error));
    EXPECT_FALSE(error.empty());
    const ReadResult r = loadDocument(folder.filePath("missing.vdf").toStdString());
    EXPECT_FALSE(r.document);
    // Searching backwards from position 0 matches only at the very start, so this tests the
    // beginning of the message and leaves its ending open.
    EXPECT_EQ(r.message.rfind("The vector drawing could not be opened: ", 0), 0u) << r.message;
}
