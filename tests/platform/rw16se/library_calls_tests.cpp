/*
 * Checks the exported library calls from outside, passing paths and numbers as a caller would and
 * comparing return values, texts and output arguments. The LibraryCalls tests each build a
 * temporary folder whose Test.sel comes from sampleRecords(), so the expected counts and sizes
 * follow from that function. The ProgramLibraries tests open the libraries the build puts beside
 * the test binary and are skipped when the standard one is absent. Text results go through
 * takeText(), which copies and then releases them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/rw16se/class_list.h"
#include "sound_test_support.h"

namespace rw16se::test {
namespace {

// An empty file, a missing file, a folder and a null path all give 0, the same answer, so a caller
// cannot tell these cases apart by the type.
TEST(LibraryCalls, LibraryType)
{
    SoundFolder folder;
    folder.writeBytes("Empty.sel", {});
    EXPECT_EQ(GETLIBRARYTYPE(folder.text("Test.sel").c_str()), 1);
    EXPECT_EQ(GETLIBRARYTYPE(folder.text("Empty.sel").c_str()), 0);
    EXPECT_EQ(GETLIBRARYTYPE(folder.text("None.sel").c_str()), 0);
    EXPECT_EQ(GETLIBRARYTYPE(folder.text().c_str()), 0);
    EXPECT_EQ(GETLIBRARYTYPE(nullptr), 0);
}

TEST(LibraryCalls, RecordHeaderIsCopiedWhole)
{
    SoundFolder folder;
    const std::string path = folder.text("Test.sel");
    // Starts as zeros, so every blank found later was written by the call.
    std::array<uint8_t, RecordHeader::kSize> header{};
    EXPECT_EQ(takeText(GETLIBRARYRECORDHEADER(path.c_str(), 1, 2, header.data())), "");
    // The name field is 52 bytes wide: 5 letters and 47 blanks, with no terminating zero.
    EXPECT_EQ(rw::le::loadText(header.data(), 52), "Relay" + std::string(47, ' '));
    EXPECT_EQ(rw::le::trim(rw::le::loadText(header.data() + 52, 100)), "7,8,9,21");
    // Byte 403 lies beyond the name (0 to 51) and the class list (52 to 151), so a blank here
    // shows that the copy went past those two fields.
    EXPECT_EQ(header[403], ' ');

    // Records count from 1 and the library has four, so 0 and 5 are the nearest numbers outside
    // the range.
    for (int32_t record : {0, 5}) {
        header.fill(0);
        EXPECT_EQ(takeText(GETLIBRARYRECORDHEADER(path.c_str(), 1, record, header.data())),
                  "The sound effect library 'Test.sel' has no sound effect #" + std::to_string(record) + ".");
        // A refused call leaves the caller's buffer untouched.
        EXPECT_EQ(header[0], 0);
    }
    // Record 1 exists, so the message must come from the library kind 2.
    EXPECT_NE(takeText(GETLIBRARYRECORDHEADER(path.c_str(), 2, 1, header.data())), "");
    EXPECT_EQ(takeText(GETLIBRARYRECORDHEADER(folder.text("None.sel").c_str(), 1, 1, header.data())),
              "The sound effect library 'None.sel' could not be found.");
}

TEST(LibraryCalls, WavesInRecord)
{
    SoundFolder folder;
    const std::string path = folder.text("Test.sel");
    EXPECT_EQ(GETTOTALWAVFILESINRECORD(path.c_str(), 1), 3);
    EXPECT_EQ(GETTOTALWAVFILESINRECORD(path.c_str(), 3), 7);
    // Record 4 exists without waves and record 9 does not exist; both count as 0.
    EXPECT_EQ(GETTOTALWAVFILESINRECORD(path.c_str(), 4), 0);
    EXPECT_EQ(GETTOTALWAVFILESINRECORD(path.c_str(), 9), 0);
}

TEST(LibraryCalls, ExtractWritesAWavFileBesideTheLibrary)
{
    SoundFolder folder;
    const std::string path = folder.text("Test.sel");
    // Set to -1 so that the checks below show that each output was written.
    int32_t bytes = -1, rate = -1, bits = -1;
    ASSERT_EQ(EXTRACTWAVFILEFROMLIBRARY(path.c_str(), 1, 2, 1, "temp.wav", bytes, rate, bits), 1);
    // Wave 1 of record 2 has 50 frames of 2 bytes. The count covers the samples only, not the WAV
    // header.
    EXPECT_EQ(bytes, 100);
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(bits, 16);
    // The plain name "temp.wav" was resolved against the library's folder, not the working
    // directory.
    std::ifstream in(folder.path("temp.wav"), std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file, encodeWavFile(sampleRecords()[1].waves[0]));

    // An absolute path is accepted as the target, unlike the relative names with folders that the
    // next test sees refused. Wave 3 has 300 frames, hence 600 bytes.
    const std::string absolute = folder.text("elsewhere.wav");
    EXPECT_EQ(EXTRACTWAVFILEFROMLIBRARY(path.c_str(), 1, 1, 3, absolute.c_str(), bytes, rate, bits), 1);
    EXPECT_EQ(bytes, 600);
}

TEST(LibraryCalls, ExtractRefusalsWriteNothing)
{
    SoundFolder folder;
    const std::string path = folder.text("Test.sel");
    // A three-byte file already stands at the target, so its size at the end tells whether a
    // refused call truncated or replaced it.
    folder.writeBytes("temp.wav", {1, 2, 3});
    int32_t bytes = -1, rate = -1, bits = -1;
    struct Case {
        int32_t kind, record, wave;
        const char* file;
    };
    // One fault per row: record 2 has only two waves, record 9 is missing, kind 0 is not accepted,
    // two names leave the library's own folder, and the last name is null.
    const Case cases[] = {{1, 2, 3, "temp.wav"}, {1, 9, 1, "temp.wav"}, {0, 2, 1, "temp.wav"},
                          {1, 2, 1, "../temp.wav"}, {1, 2, 1, "sub/temp.wav"}, {1, 2, 1, nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(EXTRACTWAVFILEFROMLIBRARY(path.c_str(), c.kind, c.record, c.wave, c.file, bytes, rate, bits), 0);
        EXPECT_EQ(bytes, 0);
    }
    EXPECT_EQ(std::filesystem::file_size(folder.path("temp.wav")), 3u);
}

TEST(LibraryCalls, SoundSupportsSymbolClass)
{
    SoundFolder folder;
    const std::string path = folder.text("Test.sel");
    struct Case {
        const char* classes;
        int32_t record;
        int32_t result;
    };
    // The result has three values: 1 when the lists share a class type, 0 when they do not, and -1
    // when the record or library kind cannot be read. "2,3,4,7,9" meets Relay's "7,8,9,21" at 7
    // and 9, while an empty list from the caller matches Motor.
    const Case cases[] = {
        {"-1", 1, 1}, {"-2", 1, 0}, {"-1", 2, 0}, {"2,3,4,7,9", 2, 1}, {"", 3, 1}, {"2,3", 3, 0}, {"-1", 5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SOUNDSUPPORTSSYMBOLCLASS(c.classes, path.c_str(), 1, c.record), c.result) << c.classes << " " << c.record;
    EXPECT_EQ(SOUNDSUPPORTSSYMBOLCLASS("-1", path.c_str(), 2, 1), -1);
}

TEST(LibraryCalls, ClassesThatSupportSound)
{
    const std::vector<int32_t> classes = parseClassList(takeText(GETSTRINGOFSYMBOLCLASSESTHATSUPPORTSOUND()));
    for (int32_t c : {2, 3, 4, 7, 8, 9, 14, 16, 18, 19, 20, 21})
        EXPECT_NE(std::find(classes.begin(), classes.end(), c), classes.end()) << c;
    // A list containing -1 would also match records listed for -1, such as Main Breaker.
    EXPECT_EQ(std::find(classes.begin(), classes.end(), -1), classes.end());
}

// The libraries the build makes, in the folder beside the test binary.
class ProgramLibraries : public ::testing::Test {
protected:
    // A skip raised in SetUp() keeps the test body from running. applicationDirPath() needs a
    // QCoreApplication to exist by then.
    void SetUp() override
    {
        folder_ = QCoreApplication::applicationDirPath().toStdString() + "/Sound Effect Libraries/";
        if (!std::filesystem::exists(folder_ + "Standard Library.sel")) GTEST_SKIP() << "sound libraries not built";
    }
    std::string folder_;
};

TEST_F(ProgramLibraries, StandardLibraryServesTheChannelsDiagramsAndTemplatesName)
{
    const std::string path = folder_ + "Standard Library.sel";
    ASSERT_EQ(GETLIBRARYTYPE(path.c_str()), 1);
    const std::string symbolClasses = takeText(GETSTRINGOFSYMBOLCLASSESTHATSUPPORTSOUND());
    EXPECT_EQ(SOUNDSUPPORTSSYMBOLCLASS("-1", path.c_str(), 1, 1), 1);
    EXPECT_EQ(SOUNDSUPPORTSSYMBOLCLASS("-2", path.c_str(), 1, 2), 1);
    EXPECT_EQ(GETTOTALWAVFILESINRECORD(path.c_str(), 1), 3); // on, tripped, off
    // Each of these records must share at least one class type with the list the program itself
    // reports.
    for (int32_t record : {6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 21})
        EXPECT_EQ(SOUNDSUPPORTSSYMBOLCLASS(symbolClasses.c_str(), path.c_str(), 1, record), 1) << record;
    // Old diagrams give these records to these class types.
    const std::pair<const char*, int32_t> oldChannels[] = {{"2", 7},  {"14", 15}, {"19", 16}, {"18", 18},
                                                           {"20", 21}, {"3", 8},  {"7", 13},  {"21", 13}};
    for (const auto& [classes, record] : oldChannels)
        EXPECT_EQ(SOUNDSUPPORTSSYMBOLCLASS(classes, path.c_str(), 1, record), 1) << classes << " " << record;
}

TEST_F(ProgramLibraries, MotorHasItsSevenPhasesWithMatchingStartAndCoast)
{
    auto opened = SelLibrary::open(folder_ + "Standard Library.sel");
    ASSERT_EQ(opened.status, SelStatus::Ok);
    SelLibrary& lib = *opened.library;
    for (int32_t record : {18, 19}) {
        ASSERT_EQ(lib.waveCount(record), 7);
        // Waves are numbered from 1 but stored from 0, hence the w - 1 below.
        std::vector<Wave> waves(7);
        for (int32_t w = 1; w <= 7; ++w) ASSERT_EQ(lib.readWave(record, w, waves[static_cast<size_t>(w - 1)]), SelStatus::Ok);
        for (int32_t w = 1; w <= 7; ++w) EXPECT_EQ(waves[static_cast<size_t>(w - 1)].loop, w == 2 || w == 5 || w == 7) << w;
        // Waves 1 and 3 must be equally long, and likewise 4 and 6; only the byte lengths are
        // compared, not the samples.
        EXPECT_EQ(waves[0].samples.size(), waves[2].samples.size());
        EXPECT_EQ(waves[3].samples.size(), waves[5].samples.size());
    }
}

TEST_F(ProgramLibraries, TestProbeLibraryHasTheProbeSounds)
{
    const std::string path = folder_ + "Test Probe Library.sel";
    // The order matters, as the record number is the index in this array plus one.
    const char* names[] = {"Beep", "Button Click", "Button Slide"};
    for (int32_t record = 1; record <= 3; ++record) {
        std::array<uint8_t, RecordHeader::kSize> header{};
        ASSERT_EQ(takeText(GETLIBRARYRECORDHEADER(path.c_str(), 1, record, header.data())), "");
        EXPECT_EQ(rw::le::trim(rw::le::loadText(header.data(), 52)), names[record - 1]);
        EXPECT_EQ(GETTOTALWAVFILESINRECORD(path.c_str(), record), 1);
    }
}

TEST_F(ProgramLibraries, EveryWaveIsAudibleAndUnclipped)
{
    for (const char* name : {"Standard Library.sel", "Test Probe Library.sel"}) {
        auto opened = SelLibrary::open(folder_ + name);
        ASSERT_EQ(opened.status, SelStatus::Ok) << name;
        SelLibrary& lib = *opened.library;
        for (int32_t r = 1; r <= lib.recordCount(); ++r) {
            for (int32_t w = 1; w <= lib.waveCount(r); ++w) {
                Wave wave;
                ASSERT_EQ(lib.readWave(r, w, wave), SelStatus::Ok);
                // Stays 0 for a wave without samples, which then fails the lower bound.
                int peak = 0;
                // Steps over 16-bit samples; the i + 1 test avoids reading half a sample and also
                // holds for an empty wave.
                for (size_t i = 0; i + 1 < wave.samples.size(); i += 2)
                    peak = std::max(peak, std::abs(static_cast<int>(rw::le::loadI16(wave.samples.data() + i))));
                EXPECT_GT(peak, 8000) << name << " " << r << "/" << w;
                // Both extremes fail: 32767 is not below the bound, and -32768 becomes 32768
                // because the value is widened to int.
                EXPECT_LT(peak, 32767) << name << " " << r << "/" << w;
            }
        }
    }
}

} // namespace
} // namespace rw16se::test
