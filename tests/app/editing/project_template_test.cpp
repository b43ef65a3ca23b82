// The project template record: its 8986-byte layout, the built-in settings and
// the reader's validation, which replaces a bad or short file as a whole.

#include "app/editing/project_template.h"

#include "shared/le_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace relaywright {
namespace {

// Reads a fixed-width text field of the record. The pointer carries no length, so the caller gives
// the width, 52 for a channel's `LibraryFile`; trimming removes the blank padding, so an unused
// field compares equal to "".
std::string text(const char* field, size_t width)
{
    return rw::le::trim(rw::le::loadText(reinterpret_cast<const uint8_t*>(field), width));
}

// Returns a fresh record by value on each call, so a test can change its copy without touching the
// expected settings of another.
ProjectTemplateRecord defaults()
{
    ProjectTemplateRecord record;
    SetProjectTemplateDefaults(record);
    return record;
}

class ProjectTemplateFile : public ::testing::Test {
protected:
    // Opening the stream this way truncates the file, so a test that writes repeatedly never
    // leaves bytes of an earlier, longer record behind. Binary mode keeps the bytes untranslated,
    // and the stream closes on return, before the reader opens the path.
    void write(std::span<const uint8_t> bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Removing a path that does not exist is no error, so a test may delete its own file first, as
    // the missing-file case does.
    void TearDown() override { std::filesystem::remove(path); }
    // A valid template that differs from the defaults in every diagram setting.
    static ProjectTemplateRecord custom()
    {
        // Starting from the defaults keeps the sound channels and the other page settings valid,
        // so a test can spoil one field and know that this field alone caused the rejection.
        ProjectTemplateRecord r = defaults();
        r.Rungs = 20;
        r.Columns = 8;
        r.IncludeRungNumbers = 1;
        r.TextLayout = 0;
        r.PowerType = 7;
        r.HorizontalSpacing = 10;
        r.VerticalSpacing = 40;
        r.DiagramTemplateFile = "motor.rwd";
        r.NotesDocument.PageOrientation = 1;
        return r;
    }
    // One file per test: ctest runs the tests of this fixture side by side.
    std::string path = ::testing::TempDir() + "template_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".rpz";
};

TEST(ProjectTemplateRecord, LayoutOfTheBuiltInSettings)
{
    const auto bytes = EncodeProjectTemplate(defaults());
    // The offsets are written out as numbers so that a shifted field fails here even when encoder
    // and decoder agree with each other. Several fields lie at offsets that are not multiples of
    // four, such as the channel count at 30, hence the byte-wise loads.
    const uint8_t* p = bytes.data();
    EXPECT_EQ(rw::le::loadF32(p), 1.0f);
    EXPECT_EQ(rw::le::loadI32(p + 4), 50);
    EXPECT_EQ(rw::le::loadI32(p + 8), 15);
    EXPECT_EQ(rw::le::loadI16(p + 14), 1);
    EXPECT_EQ(rw::le::loadI32(p + 16), 3);
    EXPECT_EQ(rw::le::loadF32(p + 20), 22.0f);
    EXPECT_EQ(rw::le::loadI16(p + 28), 1); // channel block: 1 dimension, 20 elements from 1
    EXPECT_EQ(rw::le::loadI32(p + 30), 20);
    EXPECT_EQ(rw::le::loadI32(p + 34), 1);
    // Channel 1: volume 85, "Standard Library.sel", sound 1; channel 15 sound 21; channel 16 blank.
    EXPECT_EQ(rw::le::loadI32(p + 38 + 4), 85);
    // A channel element takes 372 bytes from offset 38. Its text starts at 8 and is 52 wide, which
    // puts the sound number at 8 + 52 = 60. Channel n starts at 38 + (n - 1) * 372, so channel 15
    // is at 5246.
    EXPECT_EQ(rw::le::trim(rw::le::loadText(p + 38 + 8, 52)), "Standard Library.sel");
    EXPECT_EQ(rw::le::loadI32(p + 38 + 60), 1);
    EXPECT_EQ(rw::le::loadI32(p + 38 + 14 * 372 + 60), 21);
    EXPECT_EQ(rw::le::trim(rw::le::loadText(p + 38 + 15 * 372 + 8, 52)), "");
    EXPECT_EQ(rw::le::loadI32(p + 38 + 15 * 372 + 4), 100);
    // The first byte after the channel block: 38 + 20 * 372 = 7478.
    EXPECT_EQ(p[7478], ' '); // texts are blank-padded
    EXPECT_EQ(rw::le::loadI32(p + 7998 + 260), 12240);
    EXPECT_EQ(rw::le::loadI32(p + 7998 + 288), 2);
    EXPECT_EQ(rw::le::trim(rw::le::loadText(p + 8290, 48)), "Generic Labels");
    EXPECT_EQ(rw::le::loadI32(p + 8290 + 60), 881);
    EXPECT_EQ(rw::le::loadI32(p + 8290 + 96), 720);
    // The last four bytes of the record: 8694 + 288 + 4 = 8986.
    EXPECT_EQ(rw::le::loadI32(p + 8694 + 288), 3);
}

TEST(ProjectTemplateRecord, RoundTripsAndRefusesAShortOrForeignChannelBlock)
{
    ProjectTemplateRecord r = defaults();
    r.LegendFileName = "plant.lgd";
    // Channel 20 is the last element and blank by default, so the round trip also covers the end
    // of the channel block.
    r.SoundChannels[20].SoundNumber = 4;
    auto bytes = EncodeProjectTemplate(r);
    const auto back = DecodeProjectTemplate(bytes);
    ASSERT_TRUE(back);
    // Comparing encoded bytes checks each stored field at once, without a comparison operator on
    // the record.
    EXPECT_EQ(EncodeProjectTemplate(*back), bytes);
    EXPECT_EQ(back->LegendFileName, "plant.lgd");

    EXPECT_FALSE(DecodeProjectTemplate(std::span(bytes).first(kProjectTemplateSize - 1)));
    // The size stays right and only the element count changes from 20 to 19, so the refusal comes
    // from the block's header and not from the length.
    rw::le::storeI32(bytes.data() + 30, 19); // channels 1..19 only
    EXPECT_FALSE(DecodeProjectTemplate(bytes));
}

TEST_F(ProjectTemplateFile, ValidFileIsTakenAsItStands)
{
    write(EncodeProjectTemplate(custom()));
    ProjectTemplateRecord record = defaults();
    EXPECT_EQ(ReadProjectTemplate(path, record), 0);
    ProjectTemplateRecord expected = custom();
    // The built-in blank channels carry a volume, 100 for channel 16, but the reader silences a
    // channel without a sound. The expected record needs the same change before the bytes can
    // match.
    for (int32_t channel = 16; channel <= 20; ++channel) expected.SoundChannels[channel].Volume = 0; // no sound
    EXPECT_EQ(EncodeProjectTemplate(record), EncodeProjectTemplate(expected));
}

TEST_F(ProjectTemplateFile, MissingEmptyShortOrInvalidGivesTheDefaultsWhole)
{
    using Change = std::function<void(ProjectTemplateRecord&)>;
    // Each entry makes one change to a valid record. Several sit just past a limit: 100.5 against
    // 100, or 23 inches (33120 twips) against the 31680 the page check allows. On a page 12240
    // wide, two margins of 6000 leave 240 twips, under the 360 of a quarter inch.
    const std::vector<std::pair<const char*, Change>> faults{
        {"horizontal spacing above 100", [](auto& r) { r.HorizontalSpacing = 100.5f; }},
        {"text layout 2", [](auto& r) { r.TextLayout = 2; }},
        {"no columns", [](auto& r) { r.Columns = 0; }},
        {"too many rungs", [](auto& r) { r.Rungs = 100000; }},
        {"rung numbers 2", [](auto& r) { r.IncludeRungNumbers = 2; }},
        {"power type 4", [](auto& r) { r.PowerType = 4; }},
        {"notes page 23 inches wide", [](auto& r) { r.NotesDocument.PageWidth = 23 * 1440; }},
        {"label page negative margin", [](auto& r) { r.LabelPage.TopMargin = -1; }},
        {"main page margins leave under a quarter inch",
         [](auto& r) { r.MainDocument.LeftMargin = r.MainDocument.RightMargin = 6000; }},
        {"workbook view mode 1", [](auto& r) { r.WorkbookDocument.ViewMode = 1; }},
        {"orientation 2", [](auto& r) { r.MainDocument.PageOrientation = 2; }},
    };
    const auto expected = EncodeProjectTemplate(defaults());
    for (const auto& [what, change] : faults) {
        ProjectTemplateRecord bad = custom();
        change(bad);
        write(EncodeProjectTemplate(bad));
        // The target starts with custom settings, so a reader that left it untouched, or replaced
        // only the bad field, would fail the comparison.
        ProjectTemplateRecord record = custom();
        // The result is 0 for a rejected file too, so a caller cannot tell from it that the
        // defaults were put in.
        EXPECT_EQ(ReadProjectTemplate(path, record), 0) << what;
        EXPECT_EQ(EncodeProjectTemplate(record), expected) << what;
    }
    const auto good = EncodeProjectTemplate(custom());
    // The cut at 4000 falls inside the channel block, after diagram settings that are valid and
    // differ from the defaults; none of them may survive.
    write(std::span(good).first(4000));
    ProjectTemplateRecord record = custom();
    ReadProjectTemplate(path, record);
    EXPECT_EQ(EncodeProjectTemplate(record), expected) << "short file";

    std::filesystem::remove(path);
    record = custom();
    // This needs a temporary directory without a Default.rpz; the fixture itself writes only names
    // starting with "template_".
    EXPECT_EQ(ReadProjectTemplate(::testing::TempDir() + "Default.rpz", record), 0);
    EXPECT_EQ(EncodeProjectTemplate(record), expected) << "missing Default.rpz";
    record = custom();
    EXPECT_EQ(ReadProjectTemplate("", record), 0);
    EXPECT_EQ(EncodeProjectTemplate(record), expected) << "empty path";
}

TEST_F(ProjectTemplateFile, UnusedChannelsComeBackBlankAndSilentAndTheSoundLibraryIsAsked)
{
    ProjectTemplateRecord r = custom();
    r.SoundChannels[4].SoundNumber = 0; // names a library but no sound
    write(EncodeProjectTemplate(r));

    std::vector<std::string> asked;
    ProjectTemplateContext context{"/data/Sound Effect Libraries", "5,6",
                                   [&](const std::string& classes, const std::string& library, int32_t sound) {
                                       // Records the arguments in call order, which the indexed
                                       // checks below depend on. Returning 1 accepts the sound.
                                       asked.push_back(classes + "|" + library + "|" + std::to_string(sound));
                                       return 1;
                                   }};
    ProjectTemplateRecord record;
    EXPECT_EQ(ReadProjectTemplate(path, record, context), 0);
    EXPECT_EQ(text(record.SoundChannels[4].LibraryFile, 52), "");
    EXPECT_EQ(record.SoundChannels[4].Volume, 0);
    EXPECT_EQ(record.Rungs, 20); // still the file's settings
    // Channels 1 to 15 have sounds by default and channel 4 lost its own, which leaves 14
    // questions; the blank channels 16 to 20 raise none.
    ASSERT_EQ(asked.size(), 14u);
    EXPECT_EQ(asked[0], "-1|/data/Sound Effect Libraries/Standard Library.sel|1");
    EXPECT_EQ(asked[1], "-2|/data/Sound Effect Libraries/Standard Library.sel|2");
    // Channel 3 is asked with the class list given in the context, while channels 1 and 2 use the
    // fixed classes -1 and -2.
    EXPECT_EQ(asked[2], "5,6|/data/Sound Effect Libraries/Standard Library.sel|6");

    // A sound that does not suit its channel rejects the whole file.
    context.soundSupports = [](const std::string&, const std::string&, int32_t sound) { return sound == 9 ? 0 : 1; };
    ReadProjectTemplate(path, record, context);
    // The record still held 20 rungs from the first read, so 50 shows that the defaults replaced
    // it.
    EXPECT_EQ(record.Rungs, 50);
}

} // namespace
// Each row breaks at most one rule, and the limits are met from both sides: 31680 passes as a
// width and 31681 gives -2. For the space between margins, 1440 - 540 - 541 = 359 gives -9, while
// 1440 - 540 - 540 = 360 passes. Margins that leave too little room are reported against the width
// or height, not against a margin.
TEST(ProjectTemplatePage, TheCheckOfAPageStopsAtItsFirstFailure)
{
    const struct {
        int32_t width, height, left, right, top, bottom, code;
        PageField field;
    } cases[] = {
        {12240, 15840, 1440, 1440, 1440, 1440, 0, PageField::None},
        {1439, 15840, 0, 0, 0, 0, -1, PageField::Width},
        {31681, 15840, 0, 0, 0, 0, -2, PageField::Width},
        {31680, 1439, 0, 0, 0, 0, -3, PageField::Height},
        {31680, 69121, 0, 0, 0, 0, -4, PageField::Height},
        {12240, 15840, -1, 0, 0, 0, -5, PageField::Left},
        {12240, 15840, 0, -1, 0, 0, -6, PageField::Right},
        {12240, 15840, 0, 0, -1, 0, -7, PageField::Top},
        {12240, 15840, 0, 0, 0, -1, -8, PageField::Bottom},
        {1440, 15840, 540, 541, 0, 0, -9, PageField::Width},
        {1440, 1440, 540, 540, 1080, 1, -10, PageField::Height},
        {1440, 1440, 540, 540, 540, 540, 0, PageField::None}, // a quarter inch left each way
    };
    for (const auto& c : cases) {
        const PageCheck check = CheckPageTwips(c.width, c.height, c.left, c.right, c.top, c.bottom);
        EXPECT_EQ(check.code, c.code) << c.width << "x" << c.height;
        EXPECT_EQ(check.field, c.field) << c.code;
    }
    // The flag of `text` picks the unit of the message: false gives inches, true millimeters. The
    // top-margin message names no measure.
    const PageCheck narrow = CheckPageTwips(1000, 15840, 0, 0, 0, 0);
    EXPECT_EQ(narrow.title, "Invalid Width Setting");
    EXPECT_EQ(narrow.text(false), "The width of the paper must be a minimum of 1 inch.");
    EXPECT_EQ(narrow.text(true), "The width of the paper must be a minimum of 25.4 millimeters.");
    EXPECT_EQ(CheckPageTwips(12240, 15840, 0, 0, -5, 0).text(true), "The top margin cannot be less than zero.");
}

} // namespace relaywright
