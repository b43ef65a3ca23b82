// Layout checks of every record: packed -> wide -> packed round trips, the wide
// byte image against the in-memory layout, and each field's packed and wide
// place taken from the record tables.

#include "shared/records/records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace rw {
namespace {

// Takes the low eight bits of each draw. The tests pass generators with fixed seeds, so a failing
// record comes back on every run with the same number.
template <size_t N> std::array<uint8_t, N> randomBytes(std::mt19937& rng)
{
    std::array<uint8_t, N> out;
    for (uint8_t& b : out) b = static_cast<uint8_t>(rng());
    return out;
}

// --- packed -> wide -> packed ----------------------------------------------

template <class W, class P> struct Pair {
    using Wide = W;
    using Packed = P;
};

// Typed suite over the pairs below; each body runs once per pair. A new record joins by adding its
// Pair to the list, provided widen and narrow exist for it.
template <class T> class PackedRoundTrip : public ::testing::Test {};
using PackedPairs =
    ::testing::Types<Pair<LADINDEX, LadIndexPacked>, Pair<LADSYMBOL, LadSymbolPacked>,
                     Pair<SYMBOLDRAWINGOBJECT, SymbolDrawingObjectPacked>, Pair<XFMR, XfmrPacked>,
                     Pair<COMMONPOINT, CommonPointPacked>, Pair<LADASSIGNMENT, LadAssignmentPacked>,
                     Pair<PBASSIGNMENT, PbAssignmentPacked>, Pair<DisplayRecord, DisplayRecordPacked>,
                     Pair<SymbolSize, SymbolSizePacked>, Pair<CrossoverOptionsWide, CrossoverOptions>,
                     Pair<FONTOPTIONS, FontOptionsPacked>, Pair<POWERPOINT, PowerPointPacked>,
                     Pair<DRAWINGOBJECT, DrawingObjectPacked>>;
TYPED_TEST_SUITE(PackedRoundTrip, PackedPairs);

TYPED_TEST(PackedRoundTrip, RandomRecordsComeBackByteIdentical)
{
    using W = typename TypeParam::Wide;
    using P = typename TypeParam::Packed;
    std::mt19937 rng(1234);
    for (int i = 0; i < 500; ++i) {
        const P packed = randomBytes<std::tuple_size_v<P>>(rng);
        W wide;
        // The two fills differ so that both directions are checked. A field widen misses would
        // narrow back as 0xA5, and a byte narrow misses would stay 0x5A; over 500 random records
        // neither can keep matching by chance.
        std::memset(&wide, 0xA5, sizeof wide);
        widen(packed, wide);
        P back;
        back.fill(0x5A);
        // Narrowing loses nothing here because each value was widened from a packed field and
        // still fits it. Random bits also include NaN patterns, which have to survive both steps
        // unchanged.
        narrow(wide, back);
        ASSERT_EQ(back, packed) << "record " << i;
    }
}

// --- wide byte image ---------------------------------------------------------

template <class T> class WideImage : public ::testing::Test {};
using WideRecords =
    ::testing::Types<LADINDEX, LADSYMBOL, SYMBOLDRAWINGOBJECT, XFMR, COMMONPOINT, LADASSIGNMENT, PBASSIGNMENT,
                     DisplayRecord, SymbolSize, CrossoverOptionsWide, FONTOPTIONS, POWERPOINT, DRAWINGOBJECT,
                     MULTICELLSYMBOL, MCSOBJECTINFO, DIAGRAMSIZE, PTRRANGE, CLASSRECORD, LINECODE, GROUPMEMBER,
                     ScriptStep, PROJECTACCESSBLOCK, SoundChannelRecord, SoundEffectsInfo, WireStyleEntry,
                     WIRENUMBERLABELCOUNT, WireLabelPage, LabelTextFormat, HighlightedArea,
                     SEARCHHIT, CELLINFOPAIR>;
TYPED_TEST_SUITE(WideImage, WideRecords);

// The wide layout crosses the boundary as the struct itself, so its field-by-
// field image must be the struct's own bytes (on this little-endian host).
TYPED_TEST(WideImage, EncodeAndDecodeFollowTheMemoryLayout)
{
    std::mt19937 rng(99);
    for (int i = 0; i < 50; ++i) {
        // Every byte of the struct is random, padding included. A field-by-field image could not
        // reproduce a padding byte, so a record with gaps between its fields would fail here.
        const auto bytes = randomBytes<sizeof(TypeParam)>(rng);
        TypeParam record;
        std::memcpy(&record, bytes.data(), sizeof record);
        ASSERT_EQ(encodeWide(record), bytes);

        TypeParam decoded;
        std::memset(&decoded, 0, sizeof decoded);
        ASSERT_TRUE(decodeWide(std::span<const uint8_t>(bytes), decoded));
        // Compares bytes, not fields, since a random float may be a NaN, which is unequal even to
        // itself.
        ASSERT_EQ(std::memcmp(&decoded, &record, sizeof record), 0);
    }
}

TYPED_TEST(WideImage, DecodeRefusesAShortBufferAndLeavesTheRecord)
{
    // One byte short is the closest refusal case. The length must be checked before the first
    // field is stored, or the leading fields would already hold 0x11 instead of 0x22.
    const std::vector<uint8_t> shortBytes(sizeof(TypeParam) - 1, 0x11);
    TypeParam record;
    std::memset(&record, 0x22, sizeof record);
    EXPECT_FALSE(decodeWide(std::span<const uint8_t>(shortBytes), record));
    const std::vector<uint8_t> untouched(sizeof(TypeParam), 0x22);
    EXPECT_EQ(std::memcmp(&record, untouched.data(), sizeof record), 0);
}

// --- field places ---------------------------------------------------------------

// How a packed field widens: U8 and I16 become 32-bit values (unsigned,
// sign-extended), Bits32 is copied, Byte stays one byte, Text n -> m is padded
// with blanks, Raw is copied as it is.
enum class Kind { U8, I16, Bits32, Byte, Text, Raw };

// One row of a layout table, with both places as byte offsets: {75, Kind::U8, 88} says that packed
// byte 75 becomes the 32-bit value at wide offset 88. For Raw only packedLen counts, as its bytes
// are copied without padding.
struct Field {
    size_t packed;
    Kind kind;
    size_t wide;
    size_t packedLen = 0; // Text and Raw
    size_t wideLen = 0;   // Text and Raw
};

size_t packedWidth(const Field& f)
{
    switch (f.kind) {
    case Kind::U8:
    case Kind::Byte: return 1;
    case Kind::I16: return 2;
    case Kind::Bits32: return 4;
    // Text and Raw must give packedLen. With the default 0 no byte would be marked, and the check
    // would only compare the base image with itself.
    default: return f.packedLen;
    }
}

// Fills one packed field with a marked pattern (top bit set, so sign extension
// shows) and checks that widening changes exactly the wide bytes of that field.
template <class W, class P> void expectFieldPlaces(const std::vector<Field>& fields)
{
    // The image of an all-zero packed record is the reference because it is not all zeros itself:
    // it holds the blanks behind texts and the constant 120.0f that widening puts into a
    // POWERPOINT.
    const P zero{};
    W base;
    widen(zero, base);
    const auto baseImage = encodeWide(base);

    for (const Field& f : fields) {
        SCOPED_TRACE(::testing::Message() << "packed offset " << f.packed);
        P packed{};
        const size_t width = packedWidth(f);
        // The marks run 0x81, 0x82 and so on, so swapped or shifted bytes show. A word reads
        // 0x8281 in little-endian order and widens to -32127, while a single byte widens to 129.
        for (size_t i = 0; i < width; ++i) packed[f.packed + i] = static_cast<uint8_t>(0x81 + i);

        W wide;
        widen(packed, wide);
        // Only the tested field is changed in a copy of the base, and the whole image is compared
        // afterwards. A value that also leaks into a neighbouring field therefore fails too.
        auto expected = baseImage;
        switch (f.kind) {
        case Kind::U8: le::storeI32(expected.data() + f.wide, 0x81); break;
        case Kind::I16: le::storeI32(expected.data() + f.wide, static_cast<int16_t>(0x8281)); break;
        case Kind::Byte: expected[f.wide] = 0x81; break;
        case Kind::Bits32:
        case Kind::Raw:
            std::memcpy(expected.data() + f.wide, packed.data() + f.packed, width);
            break;
        case Kind::Text:
            std::memcpy(expected.data() + f.wide, packed.data() + f.packed, f.packedLen);
            std::memset(expected.data() + f.wide + f.packedLen, ' ', f.wideLen - f.packedLen);
            break;
        }
        EXPECT_EQ(encodeWide(wide), expected);
    }
}

TEST(FieldPlaces, LadIndex)
{
    std::vector<Field> fields{{0, Kind::I16, 0}};
    // Eleven bytes at 2 to 12 widen to 4 through 44. The seven words behind them start at the odd
    // offset 13, since packed fields follow each other without alignment.
    for (size_t i = 0; i < 11; ++i) fields.push_back({2 + i, Kind::U8, 4 + 4 * i}); // LTLine .. Reserved12
    for (size_t i = 0; i < 7; ++i) fields.push_back({13 + 2 * i, Kind::I16, 48 + 4 * i});
    fields.insert(fields.end(), {{27, Kind::U8, 76},
                                 {28, Kind::U8, 80},
                                 {29, Kind::Bits32, 84},
                                 {33, Kind::U8, 88},
                                 {34, Kind::U8, 92},
                                 {35, Kind::U8, 96},
                                 {36, Kind::I16, 100},
                                 {38, Kind::U8, 104},
                                 {39, Kind::I16, 108},
                                 {41, Kind::Bits32, 112},
                                 {45, Kind::Bits32, 116}});
    // These eight remain single bytes and fill 120 to 127, which leaves the next 32-bit value
    // aligned at 128.
    for (size_t i = 0; i < 8; ++i) fields.push_back({49 + i, Kind::Byte, 120 + i});
    fields.insert(fields.end(), {{57, Kind::I16, 128}, {59, Kind::I16, 132}});
    expectFieldPlaces<LADINDEX, LadIndexPacked>(fields);
}

TEST(FieldPlaces, LadSymbol)
{
    // The two names grow from 50 to 56 and from 25 to 32 bytes, while the two 40-byte texts keep
    // their length. The wide numbers thus start at 88, not at 75.
    std::vector<Field> fields{{0, Kind::Text, 0, 50, 56},     {50, Kind::Text, 56, 25, 32}, {75, Kind::U8, 88},
                              {76, Kind::U8, 92},            {77, Kind::I16, 96},          {79, Kind::Text, 100, 40, 40},
                              {119, Kind::Text, 140, 40, 40}, {159, Kind::Raw, 180, 8, 8}};
    // The sixth word, at 177, is the one the 100 layout lacks; the 32-bit values behind it run
    // from 179 to 195.
    for (size_t i = 0; i < 6; ++i) fields.push_back({167 + 2 * i, Kind::I16, 188 + 4 * i});
    for (size_t i = 0; i < 5; ++i) fields.push_back({179 + 4 * i, Kind::Bits32, 212 + 4 * i});
    fields.push_back({199, Kind::U8, 232});
    expectFieldPlaces<LADSYMBOL, LadSymbolPacked>(fields);
}

TEST(FieldPlaces, SymbolDrawingObject)
{
    std::vector<Field> fields;
    // Four bytes, eight words and four 32-bit values make 4 + 16 + 16 = 36 packed bytes, and 16
    // values of four bytes make 64 wide ones.
    for (size_t i = 0; i < 4; ++i) fields.push_back({i, Kind::U8, 4 * i});
    for (size_t i = 0; i < 8; ++i) fields.push_back({4 + 2 * i, Kind::I16, 16 + 4 * i});
    for (size_t i = 0; i < 4; ++i) fields.push_back({20 + 4 * i, Kind::Bits32, 48 + 4 * i});
    expectFieldPlaces<SYMBOLDRAWINGOBJECT, SymbolDrawingObjectPacked>(fields);
}

TEST(FieldPlaces, XfmrCommonPointAndAssignment)
{
    // XFMR, COMMONPOINT and LADASSIGNMENT all begin with a word, a byte and a word at 0, 2 and 3,
    // which widen to 0, 4 and 8.
    std::vector<Field> xfmr{{0, Kind::I16, 0}, {2, Kind::U8, 4}, {3, Kind::I16, 8}};
    for (size_t i = 0; i < 5; ++i) xfmr.push_back({5 + i, Kind::U8, 12 + 4 * i});
    // Seven two-character labels at 10 to 22 each take four bytes in the wide record, from 32 to
    // 56.
    for (size_t i = 0; i < 7; ++i) xfmr.push_back({10 + 2 * i, Kind::Text, 32 + 4 * i, 2, 4});
    expectFieldPlaces<XFMR, XfmrPacked>(xfmr);

    expectFieldPlaces<COMMONPOINT, CommonPointPacked>({{0, Kind::I16, 0}, {2, Kind::U8, 4}, {3, Kind::I16, 8}});

    std::vector<Field> assignment{{0, Kind::I16, 0}, {2, Kind::U8, 4}, {3, Kind::I16, 8}};
    for (size_t i = 0; i < 7; ++i) assignment.push_back({5 + i, Kind::U8, 12 + 4 * i});
    assignment.insert(assignment.end(), {{12, Kind::Bits32, 40}, {16, Kind::Bits32, 44}});
    expectFieldPlaces<LADASSIGNMENT, LadAssignmentPacked>(assignment);
}

TEST(FieldPlaces, PanelButton)
{
    std::vector<Field> fields;
    // Each of the five arrays of 11 is stored whole before the next one starts. Word arrays take
    // 22 packed bytes and byte arrays 11, giving starts at 0, 22, 33, 55 and 66; in the wide
    // record each takes 44.
    for (size_t i = 0; i < 11; ++i) {
        fields.push_back({2 * i, Kind::I16, 4 * i});
        fields.push_back({22 + i, Kind::U8, 44 + 4 * i});
        fields.push_back({33 + 2 * i, Kind::I16, 88 + 4 * i});
        fields.push_back({55 + i, Kind::U8, 132 + 4 * i});
        fields.push_back({66 + i, Kind::U8, 176 + 4 * i});
    }
    // The caption ends at 137 packed and 284 wide, where the seven words continue. Its four
    // padding bytes keep those words on a four-byte boundary.
    fields.push_back({77, Kind::Text, 220, 60, 64});
    for (size_t i = 0; i < 7; ++i) fields.push_back({137 + 2 * i, Kind::I16, 284 + 4 * i});
    fields.insert(fields.end(), {{151, Kind::U8, 312}, {152, Kind::U8, 316}});
    expectFieldPlaces<PBASSIGNMENT, PbAssignmentPacked>(fields);
}

TEST(FieldPlaces, RecordsKeptWideInMemory)
{
    std::vector<Field> font{{0, Kind::I16, 0}, {2, Kind::Bits32, 4}};
    for (size_t i = 0; i < 21; ++i) font.push_back({6 + 2 * i, Kind::I16, 8 + 4 * i});
    expectFieldPlaces<FONTOPTIONS, FontOptionsPacked>(font);

    // The five added fields have no row because no packed byte feeds them. They still take part
    // through the base image, so a packed field that disturbed them would fail.
    std::vector<Field> power{{0, Kind::U8, 0}, {1, Kind::I16, 4}};
    for (size_t i = 0; i < 7; ++i) power.push_back({3 + i, Kind::U8, 8 + 4 * i});
    power.insert(power.end(),
                 {{10, Kind::I16, 36}, {12, Kind::U8, 40}, {13, Kind::I16, 44}, {15, Kind::I16, 48}, {17, Kind::I16, 52}});
    expectFieldPlaces<POWERPOINT, PowerPointPacked>(power);

    std::vector<Field> object{{0, Kind::I16, 0}, {2, Kind::I16, 4}};
    for (size_t i = 0; i < 4; ++i) object.push_back({4 + i, Kind::U8, 8 + 4 * i});
    for (size_t i = 0; i < 10; ++i) object.push_back({8 + 2 * i, Kind::I16, 24 + 4 * i});
    // Six 32-bit values from 28 to 48 end the 52-byte layout. The V12 record stops after the
    // fourth of them and V11 after the second.
    for (size_t i = 0; i < 6; ++i) object.push_back({28 + 4 * i, Kind::Bits32, 64 + 4 * i});
    expectFieldPlaces<DRAWINGOBJECT, DrawingObjectPacked>(object);

    std::vector<Field> display;
    for (size_t i = 0; i < 9; ++i) display.push_back({2 * i, Kind::I16, 4 * i});
    expectFieldPlaces<DisplayRecord, DisplayRecordPacked>(display);
    // SymbolSize holds four words at the same places as the first four of DisplayRecord, so the
    // shortened table serves for it.
    display.resize(4);
    expectFieldPlaces<SymbolSize, SymbolSizePacked>(display);

    std::vector<Field> crossover;
    for (size_t i = 0; i < 8; ++i) crossover.push_back({i, Kind::U8, 4 * i});
    expectFieldPlaces<CrossoverOptionsWide, CrossoverOptions>(crossover);
}

} // namespace
} // namespace rw
