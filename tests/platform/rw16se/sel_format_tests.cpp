/*
 * Checks the library file format at byte level: what the encoder writes, what the reader gives
 * back, and which damaged files it refuses. Most tests take a valid encoding, change chosen bytes
 * at the offsets computed below, and expect an error status from SelLibrary and, in some tests,
 * from the exported calls too. The offsets hold only for sampleRecords(), so a change to its
 * records or waves means changing them as well. The remaining tests cover writing libraries, the
 * WAV header, library names and class lists.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/rw16se/class_list.h"
#include "platform/rw16se/recording_backend.h"
#include "platform/rw16se/rw16se.h"
#include "sound_test_support.h"

namespace rw16se::test {
namespace {

// Offsets in the encoding of sampleRecords(): 4 records, 12 waves.
constexpr size_t kRecordCountAt = 4;
// The first 8 bytes end with the record count at byte 4; the four headers follow, and then the
// 4-byte wave total.
constexpr size_t kWaveTotalAt = 8 + 4 * RecordHeader::kSize;
constexpr size_t kRecordEntriesAt = kWaveTotalAt + 4;
// A record entry takes 8 bytes, the first wave's index and then the number of waves.
constexpr size_t kWaveEntriesAt = kRecordEntriesAt + 4 * 8;
// A wave entry takes 24 bytes, with the data offset at 0, length at 4, sample rate at 8, channels
// at 12 and bits per sample at 14. Samples start right after the twelfth entry.
constexpr size_t kDataAt = kWaveEntriesAt + 12 * 24;

TEST(SelFormat, RoundTripsHeadersWavesAndLoopFlags)
{
    SoundFolder folder;
    auto opened = SelLibrary::open(folder.path("Test.sel"));
    ASSERT_EQ(opened.status, SelStatus::Ok);
    SelLibrary& lib = *opened.library;
    // sampleRecords() gives the same records on each call, so this copy equals what SoundFolder
    // wrote to disk.
    const auto records = sampleRecords();

    ASSERT_EQ(lib.recordCount(), 4);
    EXPECT_EQ(rw::le::trim(lib.header(2).name), "Relay");
    EXPECT_EQ(rw::le::trim(lib.header(2).classList), "7,8,9,21");
    EXPECT_EQ(lib.waveCount(3), 7);
    EXPECT_EQ(lib.waveCount(4), 0);
    for (int32_t r = 1; r <= 4; ++r) {
        for (int32_t w = 1; w <= lib.waveCount(r); ++w) {
            Wave wave;
            ASSERT_EQ(lib.readWave(r, w, wave), SelStatus::Ok);
            const Wave& expected = records[static_cast<size_t>(r - 1)].waves[static_cast<size_t>(w - 1)];
            EXPECT_EQ(wave.samples, expected.samples) << r << "/" << w;
            EXPECT_EQ(wave.loop, expected.loop) << r << "/" << w;
            EXPECT_EQ(wave.format.sampleRate, 22050u);
        }
    }
    Wave unused;
    // Motor has waves 1 to 7 and the library records 1 to 4, so these four calls probe just
    // outside both ranges. A bad record and a bad wave give different statuses.
    EXPECT_EQ(lib.readWave(3, 0, unused), SelStatus::NoSuchWave);
    EXPECT_EQ(lib.readWave(3, 8, unused), SelStatus::NoSuchWave);
    EXPECT_EQ(lib.readWave(5, 1, unused), SelStatus::NoSuchRecord);
    EXPECT_EQ(lib.readWave(0, 1, unused), SelStatus::NoSuchRecord);
}

TEST(SelFormat, HeaderPartTheProgramReadsLiesWhereItExpects)
{
    const auto bytes = encodeLibrary(sampleRecords());
    EXPECT_EQ(rw::le::loadI32(bytes.data() + kRecordCountAt), 4);
    // Record 2's header: name (52) then class list (100), blank padded.
    const uint8_t* second = bytes.data() + 8 + RecordHeader::kSize;
    EXPECT_EQ(rw::le::loadText(second, 52), "Relay" + std::string(47, ' '));
    EXPECT_EQ(rw::le::trim(rw::le::loadText(second + 52, 100)), "7,8,9,21");
    EXPECT_EQ(rw::le::loadI32(bytes.data() + kWaveTotalAt), 12);
    // Wave offsets count from the start of the file, not from the start of the sample data.
    EXPECT_EQ(rw::le::loadU32(bytes.data() + kWaveEntriesAt), kDataAt);
}

// One way to spoil a valid library; what appears in the trace when a check fails.
struct Hostile {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
};

// Does no bounds check, so the four bytes at `at` must lie inside b.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { rw::le::storeU32(b.data() + at, v); }

// Several rows aim at 32-bit sums. A wave offset of 0xFFFFFFF0 plus the first wave's 200 bytes
// wraps to 184, which looks like a place inside the file. A wave total of 200 asks for 4800 bytes
// of entries where only 2324 bytes (288 of entries, 2036 of samples) remain. The last two rows
// move wave 2, which belongs at kDataAt + 200, onto the first wave or onto its last frame.
const Hostile kHostileFiles[] = {
    {"empty file", [](auto& b) { b.clear(); }},
    {"shorter than the count", [](auto& b) { b.resize(7); }},
    {"wrong signature", [](auto& b) { b[0] = 'X'; }},
    {"negative record count", [](auto& b) { put32(b, kRecordCountAt, 0xFFFFFFFF); }},
    {"record count above the limit", [](auto& b) { put32(b, kRecordCountAt, kMaxRecords + 1); }},
    {"headers past the end", [](auto& b) { put32(b, kRecordCountAt, 4000); }},
    {"cut inside the headers", [](auto& b) { b.resize(1000); }},
    {"negative wave total", [](auto& b) { put32(b, kWaveTotalAt, 0x80000000); }},
    {"wave table past the end", [](auto& b) { put32(b, kWaveTotalAt, 200); }},
    {"record's waves past the wave table", [](auto& b) { put32(b, kRecordEntriesAt + 8, 11); }},
    {"record's wave count wraps", [](auto& b) { put32(b, kRecordEntriesAt + 12, 0xFFFFFFFF); }},
    {"wave data past the end", [](auto& b) { put32(b, kWaveEntriesAt, static_cast<uint32_t>(b.size()) - 10); }},
    {"wave offset wraps", [](auto& b) { put32(b, kWaveEntriesAt, 0xFFFFFFF0); }},
    {"wave data inside the tables", [](auto& b) { put32(b, kWaveEntriesAt, 0); }},
    {"wave length not whole frames", [](auto& b) { put32(b, kWaveEntriesAt + 4, 201); }},
    {"wave longer than allowed", [](auto& b) { put32(b, kWaveEntriesAt + 4, kMaxWaveBytes + 2); }},
    {"zero sample rate", [](auto& b) { put32(b, kWaveEntriesAt + 8, 0); }},
    {"no channels", [](auto& b) { rw::le::storeU16(b.data() + kWaveEntriesAt + 12, 0); }},
    {"12-bit samples", [](auto& b) { rw::le::storeU16(b.data() + kWaveEntriesAt + 14, 12); }},
    {"last wave cut short", [](auto& b) { b.pop_back(); }},
    {"two waves start at the same byte", [](auto& b) { put32(b, kWaveEntriesAt + 24, kDataAt); }},
    {"a wave starts inside the one before", [](auto& b) { put32(b, kWaveEntriesAt + 24, kDataAt + 198); }},
};

TEST(SelFormat, RefusesHostileFilesEverywhere)
{
    installBackend(std::make_unique<RecordingBackend>());
    SoundFolder folder;
    for (const Hostile& h : kHostileFiles) {
        SCOPED_TRACE(h.what);
        // Encoded anew for each row, so that damage does not add up.
        auto bytes = encodeLibrary(sampleRecords());
        h.damage(bytes);
        folder.writeBytes("Bad.sel", bytes);
        const std::string path = folder.text("Bad.sel");

        const SelStatus status = SelLibrary::open(path).status;
        // Either status will do: the damage decides whether the file fails as no library at all or
        // as a broken one.
        EXPECT_TRUE(status == SelStatus::NotALibrary || status == SelStatus::Corrupt);
        EXPECT_EQ(GETLIBRARYTYPE(path.c_str()), 0);
        std::array<uint8_t, RecordHeader::kSize> header{};
        EXPECT_NE(takeText(GETLIBRARYRECORDHEADER(path.c_str(), 1, 1, header.data())), "");
        // The buffer began as zeros and must still be so, with no partly copied header.
        EXPECT_EQ(header, (std::array<uint8_t, RecordHeader::kSize>{}));
        EXPECT_EQ(GETTOTALWAVFILESINRECORD(path.c_str(), 1), 0);
        EXPECT_EQ(SOUNDSUPPORTSSYMBOLCLASS("-1", path.c_str(), 1, 1), -1);

        // A new set for each row, so a loaded channel could not be left over from an earlier one.
        ChannelSet set;
        set.choose(3, "Bad.sel", 1);
        EXPECT_NE(takeText(LOADSOUNDEFFECTCHANNELSE(set.data(), folder.text().c_str(), 3, 1)), "");
        EXPECT_EQ(set.view(3).loaded(), 0);
    }
}

// 8192 wave entries all naming the same 320 KiB: one load would copy the
// bytes 8192 times (2.7 GB from a 525 KB file).
TEST(SelFormat, WavesSharingTheirBytesAreRefused)
{
    constexpr uint32_t kWaves = 8192;
    constexpr uint32_t kSharedBytes = 320u << 10;
    std::vector<LibraryRecord> records(1);
    // These waves have no samples, so the encoding ends with the wave table and its size is where
    // the data will start.
    records[0].waves.resize(kWaves);
    std::vector<uint8_t> bytes = encodeLibrary(records);
    // The 8 leading bytes, one header, the 4-byte wave total and one 8-byte record entry come
    // before the wave entries.
    const size_t entriesAt = 8 + RecordHeader::kSize + 4 + 8;
    const auto dataAt = static_cast<uint32_t>(bytes.size());
    for (uint32_t w = 0; w < kWaves; ++w) {
        rw::le::storeU32(bytes.data() + entriesAt + 24 * w, dataAt);
        rw::le::storeU32(bytes.data() + entriesAt + 24 * w + 4, kSharedBytes);
    }
    // The shared bytes really exist, so no single entry runs past the end; the refusal has to come
    // from looking at the entries together.
    bytes.resize(dataAt + kSharedBytes);
    // Tried first on bytes in memory, then through a file and a channel load, which must leave the
    // channel empty.
    EXPECT_EQ(SelLibrary::fromBytes(bytes).status, SelStatus::Corrupt);

    SoundFolder folder;
    folder.writeBytes("Shared.sel", bytes);
    ChannelSet set;
    set.choose(1, "Shared.sel", 1);
    EXPECT_NE(takeText(LOADSOUNDEFFECTCHANNELSE(set.data(), folder.text().c_str(), 1, 1)), "");
    EXPECT_EQ(set.view(1).loaded(), 0);
}

// Two waves of the largest size are each allowed, but not in one record (one
// channel load). The file is sparse: the reader never reads the samples.
TEST(SelFormat, ARecordMayNotAskOneLoadForMoreThanTheLimit)
{
    // There are two waves in all: 1 puts one in each record, 2 puts both in record 1 and leaves
    // record 2 empty.
    const struct {
        int32_t wavesInRecord1;
        SelStatus status;
    } cases[] = {{1, SelStatus::Ok}, {2, SelStatus::Corrupt}};
    for (const auto& c : cases) {
        std::vector<LibraryRecord> records(2);
        records[0].waves.resize(static_cast<size_t>(c.wavesInRecord1));
        records[1].waves.resize(static_cast<size_t>(2 - c.wavesInRecord1));
        std::vector<uint8_t> bytes = encodeLibrary(records);
        const size_t entriesAt = 8 + 2 * RecordHeader::kSize + 4 + 2 * 8;
        for (uint32_t w = 0; w < 2; ++w) {
            // The second wave starts where the first one ends, so they do not overlap and only the
            // sum within a record differs between the cases.
            rw::le::storeU32(bytes.data() + entriesAt + 24 * w, static_cast<uint32_t>(bytes.size()) + w * kMaxWaveBytes);
            rw::le::storeU32(bytes.data() + entriesAt + 24 * w + 4, kMaxWaveBytes);
        }
        SoundFolder folder;
        folder.writeBytes("Large.sel", bytes);
        // Extends the file to cover both waves without writing them. The 64-bit operand keeps the
        // product from being computed in 32 bits.
        std::filesystem::resize_file(folder.path("Large.sel"), bytes.size() + 2 * uint64_t{kMaxWaveBytes});
        EXPECT_EQ(SelLibrary::open(folder.path("Large.sel")).status, c.status) << c.wavesInRecord1;
    }
}

TEST(SelFormat, AFileThatShrinksAfterOpeningIsNotReadPastItsEnd)
{
    SoundFolder folder;
    auto opened = SelLibrary::open(folder.path("Test.sel"));
    ASSERT_EQ(opened.status, SelStatus::Ok);
    // Keeps all the tables but only 10 bytes of samples, so the last wave, 7 of Motor, is gone
    // entirely.
    std::filesystem::resize_file(folder.path("Test.sel"), kDataAt + 10);
    Wave wave;
    // The wave is still known from opening, so the failure is one of reading, not NoSuchWave, and
    // no partial samples are handed back.
    EXPECT_EQ(opened.library->readWave(3, 7, wave), SelStatus::Unreadable);
    EXPECT_TRUE(wave.samples.empty());
}

TEST(SelFormat, MissingFileAndFolderAreNotFoundOrUnreadable)
{
    SoundFolder folder;
    EXPECT_EQ(SelLibrary::open(folder.path("None.sel")).status, SelStatus::NotFound);
    // An empty name makes path() give the folder itself, which exists but cannot be read as a
    // file.
    EXPECT_EQ(SelLibrary::open(folder.path("")).status, SelStatus::Unreadable);
}

TEST(SelFormat, WriteReplacesAnExistingLibraryWhole)
{
    SoundFolder folder;
    std::vector<LibraryRecord> one(1);
    one[0].header = {"Only", "3", ""};
    // Test.sel already holds four records here; finding one afterwards shows that nothing of the
    // old library remains.
    ASSERT_EQ(writeLibrary(folder.path("Test.sel"), one), SelStatus::Ok);
    auto opened = SelLibrary::open(folder.path("Test.sel"));
    ASSERT_EQ(opened.status, SelStatus::Ok);
    EXPECT_EQ(opened.library->recordCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.path("Test.sel.part")));
    // The writer does not create a missing parent folder.
    EXPECT_EQ(writeLibrary(folder.path("no folder") / "X.sel", one), SelStatus::WriteFailed);
}

TEST(SelFormat, WavFileHeader)
{
    const Wave wave = makeWave(3, false);
    const auto file = encodeWavFile(wave);
    ASSERT_EQ(file.size(), 44u + 6u);
    EXPECT_EQ(rw::le::loadText(file.data(), 4), "RIFF");
    // The RIFF size leaves out its own 8-byte chunk header: 50 - 8 = 42, which is 36 + 6.
    EXPECT_EQ(rw::le::loadU32(file.data() + 4), 36u + 6u);
    EXPECT_EQ(rw::le::loadText(file.data() + 8, 8), "WAVEfmt ");
    EXPECT_EQ(rw::le::loadU32(file.data() + 16), 16u);
    EXPECT_EQ(rw::le::loadU16(file.data() + 20), 1u);     // PCM
    EXPECT_EQ(rw::le::loadU16(file.data() + 22), 1u);     // mono
    EXPECT_EQ(rw::le::loadU32(file.data() + 24), 22050u); // rate
    // 22050 frames a second times 2 bytes a frame.
    EXPECT_EQ(rw::le::loadU32(file.data() + 28), 44100u); // bytes per second
    EXPECT_EQ(rw::le::loadU16(file.data() + 32), 2u);     // block
    EXPECT_EQ(rw::le::loadU16(file.data() + 34), 16u);    // bits
    EXPECT_EQ(rw::le::loadText(file.data() + 36, 4), "data");
    EXPECT_EQ(rw::le::loadU32(file.data() + 40), 6u);
}

TEST(SelFormat, PlainLibraryNames)
{
    struct Case {
        const char* name;
        bool plain;
    };
    // Two dots are refused only as the whole name, so "a..b.sel" passes. Backslashes and drive
    // letters are refused on every platform, not only where they separate folders.
    const Case cases[] = {
        {"Standard Library.sel", true}, {"a..b.sel", true}, {"", false},          {".", false},
        {"..", false},                  {"../x.sel", false}, {"sub/x.sel", false}, {"sub\\x.sel", false},
        {"/etc/x.sel", false},          {"C:x.sel", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPlainLibraryName(c.name), c.plain) << c.name;
}

TEST(ClassList, ParsesNumbersAndSkipsOtherItems)
{
    EXPECT_EQ(parseClassList("2,3, 7"), (std::vector<int32_t>{2, 3, 7}));
    EXPECT_EQ(parseClassList(" -1 "), (std::vector<int32_t>{-1}));
    EXPECT_EQ(parseClassList(""), (std::vector<int32_t>{}));
    // An item counts only if all of it is a number, so "5x" is dropped rather than read as 5, and
    // the empty item between two commas gives nothing.
    EXPECT_EQ(parseClassList("a,4,,5x,6"), (std::vector<int32_t>{4, 6}));
}

// The two sides are not equal: an empty first list meets any class, as the caller then sets no
// condition, but an empty second list does not meet "18". Negative values are compared like other
// numbers.
TEST(ClassList, ListsMeetOnACommonClassType)
{
    EXPECT_TRUE(classListsMeet("-1", "-1"));
    EXPECT_FALSE(classListsMeet("-2", "-1"));
    EXPECT_TRUE(classListsMeet("2,3,4,7", "7,8,9,21"));
    EXPECT_FALSE(classListsMeet("2,3", "18"));
    EXPECT_TRUE(classListsMeet("", "18"));
    EXPECT_FALSE(classListsMeet("18", ""));
}

} // namespace
} // namespace rw16se::test
