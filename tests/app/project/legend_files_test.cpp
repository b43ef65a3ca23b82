// The project's legend and bitmap file routines: a legend file into the
// engine (its tables, its pictures through the slot files), the codes and
// messages of the files it refuses with the engine's legend left as it was,
// the byte copies, the legend pictures saved to their slot files, and the
// new project's legend.

#include "app/project/legend_files.h"

#include "app/editing/new_diagram.h"
#include "app/editing/project_template.h"
#include "app/project/diagram_loading.h"
#include "app/project/start_new_diagram.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "tests/app/file_bytes.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_test_support.h"
#include "tests/app/project/legend_test_support.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cerrno>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using legend_test::bitmapFile;
using legend_test::clearEngineLegend;
using legend_test::slotPicture;
using legend_test::fixtureWorkingCopy;
using testing::MessageRecorder;
using testing::readBytes;
using testing::writeBytes;

// Runs the legend and bitmap file routines against real files and the engine's own tables. A
// typical test writes a legend from a working copy, loads it with LoadLegendFile, and reads back
// the engine's objects, texts, fonts, sizes and picture slots, together with the slot files. The
// engine's legend outlives a single test, so the LegendFiles fixture empties it before and after
// each one and points the data root at a folder of its own. MessageRecorder takes the place of the
// user: answers are queued before the call, and the boxes shown are checked after it.
std::vector<uint8_t> countingBytes(size_t length)
{
    std::vector<uint8_t> bytes(length);
    // The i / 256 term keeps the 256-byte blocks from being equal: byte 0 is 0, byte 256 is 1. A
    // copy that repeats or skips a block therefore differs from the source.
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    return bytes;
}

// The buffer has to be sized from the engine's length before the call, because the engine writes
// straight into it. Trailing blanks are trimmed so that tests compare the bare text.
std::string legendText(int32_t n)
{
    std::string text(static_cast<size_t>(GETLEGENDTEXTLENGTH(n)), ' ');
    GETLEGENDTEXT(n, text.data());
    return rw::le::trimRight(text);
}

std::string legendFontName(int32_t n)
{
    std::string text(static_cast<size_t>(GETLEGENDFONTNAMELENGTH(n)), ' ');
    GETLEGENDFONTNAME(n, text.data());
    return rw::le::trimRight(text);
}

class LegendFiles : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override
    {
        program_test::TestFolders prepared = program_test::prepareProgramTest("legend_files_");
        folder = prepared.folder;
        // Must be set before useFolders hands the folders to the program; slotFile expects the
        // slot files in Temp under this root.
        prepared.folders.dataRoot = folder.string();
        program_test::useFolders(prepared);
        clearEngineLegend();
    }
    void TearDown() override
    {
        clearEngineLegend();
        fs::remove_all(folder);
    }

    fs::path slotFile(int32_t n) const { return folder / "Temp" / GetBitmapTempFileName(n); }

    // The copy is taken by value, so the caller's object stays as it was and can be compared with
    // the loaded legend afterwards. WriteLegendFile returns the reason for a failure, and an empty
    // string means it was written.
    std::string write(const std::string& name, LegendWorkingCopy copy) const
    {
        const std::string path = (folder / name).string();
        EXPECT_EQ(WriteLegendFile(path, copy), "");
        return path;
    }

    // A legend of two objects with a picture in slot 1, as a previous load leaves it.
    void leaveALegend()
    {
        SIZELEGENDOBJECTARRAY(2);
        rw::DRAWINGOBJECT picture = legend_test::legendObject(kLegendPictureBox, 0, 0, 9, 9);
        picture.Param4 = 1;
        SETLEGENDOBJECTSTRUCTURE(2, picture);
        writeBytes(slotFile(1), bitmapFile(qRgb(9, 9, 9), 10, 10));
        LoadLegendBitmapObject(slotFile(1).string(), 1);
        // The first argument 1 sets a value and 0 reads it; the second picks one of the four
        // sizes. 77 differs from the fixture's sizes, so a refused load that still stored them
        // would show.
        ACCESSLEGENDSIZE(1, 1, 77);
    }
    void expectTheLegendLeft()
    {
        EXPECT_EQ(GETUBLEGENDOBJECTS(), 2);
        rw::DRAWINGOBJECT picture{};
        GETLEGENDOBJECTSTRUCTURE(2, picture);
        EXPECT_EQ(picture.Param4, 1);
        // Pixel (0, 0) is red in every picture bitmapFile makes, so the colour is checked away
        // from that corner.
        EXPECT_EQ(slotPicture(1).pixel(5, 5), qRgb(9, 9, 9));
        EXPECT_EQ(ACCESSLEGENDSIZE(0, 1, 0), 77);
    }
};

TEST_F(LegendFiles, TheFixtureLegendIsReadIntoTheEngineWithItsPictures)
{
    const LegendWorkingCopy written = fixtureWorkingCopy();
    // The blanks around the path check that the loader trims it and hands the trimmed path back
    // through the same argument.
    std::string path = "  " + write("fixture.LEG", written) + "  ";
    MessageRecorder messages;
    int32_t code = -1;
    LegendFileSizes sizes{};
    ASSERT_EQ(LoadLegendFile(code, path, sizes), 1);
    EXPECT_EQ(code, kLegendRead);
    EXPECT_EQ(path, (folder / "fixture.LEG").string());
    EXPECT_EQ(sizes, (LegendFileSizes{100, 200, 400, 160}));
    EXPECT_TRUE(messages.shown.empty());

    ASSERT_EQ(GETUBLEGENDOBJECTS(), 8);
    rw::DRAWINGOBJECT frame{}, second{};
    GETLEGENDOBJECTSTRUCTURE(1, frame);
    EXPECT_EQ(frame.GroupNumber, 12);
    EXPECT_EQ(frame.X2, 499);
    EXPECT_EQ(frame.FillColor, 0xC0FFC0);
    EXPECT_EQ(frame.Handle, 0);
    GETLEGENDOBJECTSTRUCTURE(2, second);
    EXPECT_EQ(second.Param4, 0);
    ASSERT_EQ(GETUBLEGENDTEXT(), 1);
    EXPECT_EQ(legendText(1), "Drawn by");
    ASSERT_EQ(GETUBLEGENDFONTTABLE(), 2);
    EXPECT_EQ(legendFontName(1), "Arial");
    EXPECT_EQ(legendFontName(2), "Times New Roman");

    // Slots 1 and 3 hold the pictures and their files the bytes; slot 2 nothing.
    for (int32_t n : {1, 3}) {
        const QImage picture = slotPicture(n);
        ASSERT_EQ(picture.size(), QSize(50, 40)) << n;
        EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_EQ(picture.pixel(10, 10), n == 1 ? qRgb(0, 0, 255) : qRgb(0, 160, 0));
        // The slot file must equal the embedded picture byte for byte, which a picture decoded and
        // saved again need not do.
        EXPECT_EQ(readBytes(slotFile(n)), written.pictureBoxBitmaps[static_cast<size_t>(n - 1)]);
    }
    EXPECT_TRUE(slotPicture(2).isNull());
    EXPECT_FALSE(fs::exists(slotFile(2)));
}

TEST_F(LegendFiles, ASlotWithoutAPictureIsSkippedAndTheNextFollowsDirectly)
{
    LegendWorkingCopy copy = fixtureWorkingCopy();
    // Appended last, this becomes the fourth picture box and so gets slot 4, although it comes
    // after the text box, the page count and the line.
    copy.objects.push_back(legend_test::legendObject(kLegendPictureBox, 0, 0, 49, 39));
    const std::vector<uint8_t> two = bitmapFile(qRgb(200, 0, 200), 30, 20);
    const std::vector<uint8_t> four = bitmapFile(qRgb(0, 200, 200), 20, 30);
    copy.pictureBoxBitmaps = {{}, two, {}, four};
    const std::string path = write("slots.LEG", copy);

    // In the file: slot 3 is (0, 0) and slot 4 starts where slot 2 ends.
    const std::vector<uint8_t> bytes = readBytes(path);
    const size_t table = legendPictureTableOffset(decodeLegendFile(bytes).content);
    // Entries are 8 bytes each, so slot 2 starts at table + 8, slot 3 at table + 16 and slot 4 at
    // table + 24.
    EXPECT_EQ(rw::le::loadI32(bytes.data() + table + 16), 0);
    EXPECT_EQ(rw::le::loadI32(bytes.data() + table + 24),
              rw::le::loadI32(bytes.data() + table + 8) + static_cast<int32_t>(two.size()));

    std::string loaded = path;
    int32_t code = -1;
    LegendFileSizes sizes{};
    ASSERT_EQ(LoadLegendFile(code, loaded, sizes), 1);
    EXPECT_EQ(readBytes(slotFile(2)), two);
    EXPECT_EQ(readBytes(slotFile(4)), four);
    for (int32_t n : {1, 3, 5}) EXPECT_FALSE(fs::exists(slotFile(n))) << n;
    EXPECT_EQ(slotPicture(4).size(), QSize(20, 30));
}

// A refusal returns 0, sets the code and shows exactly one message. The damage message gives the
// path in upper case and ends in the error number: 62 when the sizes don't fit the file, 9 for an
// index out of range. The other messages that name the file keep the path as it was given.
TEST_F(LegendFiles, RefusedFilesGiveTheirCodeAndMessageAndLeaveTheLegend)
{
    const std::vector<uint8_t> good = readBytes(write("good.LEG", fixtureWorkingCopy()));
    const std::string path = (folder / "bad.leg").string();
    const std::string upper = rw::codepage::toUpper(path);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change; // null: no file
        int32_t code;
        int32_t flags;
        std::string text;
    };
    const std::string newer = "The file you are trying to load was created with a version of The Relaywright that is "
                              "newer then the one you are currently running. You will need to get a more recent "
                              "version of The Relaywright before you can load this file.";
    const std::string notLegend = "The file '" + path + "' is not a legend file and cannot be loaded.";
    const std::string damaged = "An unknown error has occurred while accessing the file " + upper + ". Error Code -";
    const std::vector<Case> cases{
        {"missing", nullptr, kLegendNotFound, 48, "The file '" + path + "' could not be found."},
        {"wrong tag", [](auto& b) { rw::le::storeF32(b.data() + 129, 1.0f); }, kNotALegend, 64, notLegend},
        {"wrong type", [](auto& b) { rw::le::storeI16(b.data() + 73, 7); }, kNotALegend, 64, notLegend},
        {"version 1.01", [](auto& b) { rw::le::storeF32(b.data() + 75, 1.01f); }, kNewerLegend, 64, newer},
        {"cut", [](auto& b) { b.resize(b.size() - 1); }, kLegendDamaged, 48, damaged + "62"},
        {"inflated", [](auto& b) { rw::le::storeI16(b.data() + 185, 40); }, kLegendDamaged, 48, damaged + "62"},
        {"a text index out of range", [](auto& b) { rw::le::storeI16(b.data() + 247 + 5 * 36 + 22, 3); },
         kLegendDamaged, 48, damaged + "9"},
    };
    for (const Case& c : cases) {
        // Removed first, so the case without a change function really finds no file and the others
        // start from fresh bytes.
        fs::remove(path);
        if (c.change) {
            std::vector<uint8_t> bytes = good;
            c.change(bytes);
            writeBytes(path, bytes);
        }
        leaveALegend();
        MessageRecorder messages;
        std::string asked = path;
        int32_t code = -1;
        LegendFileSizes sizes{};
        EXPECT_EQ(LoadLegendFile(code, asked, sizes), 0) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
        ASSERT_EQ(messages.shown.size(), 1u) << c.what;
        EXPECT_EQ(messages.shown[0].text, c.text) << c.what;
        EXPECT_EQ(messages.shown[0].flags, c.flags) << c.what;
        EXPECT_EQ(messages.shown[0].title, "The Relaywright");
        expectTheLegendLeft();
        // Starts at 2 because leaveALegend writes the file of slot 1 itself. The good file has a
        // picture for slot 3, so a load that unpacked pictures before it had checked everything
        // would leave a file here.
        for (int32_t n = 2; n <= 9; ++n) EXPECT_FALSE(fs::exists(slotFile(n))) << c.what;
    }
}

// Retry must try the open again, which fails the same way and shows a second box; Cancel then ends
// the load. Two boxes for two answers show that both were acted on.
TEST_F(LegendFiles, AFileThatCannotBeOpenedAsksRetryOrCancel)
{
    const std::string path = write("locked.LEG", fixtureWorkingCopy());
    fs::permissions(path, fs::perms::none);
    leaveALegend();
    MessageRecorder messages;
    messages.answer(msgbox::kResultRetry);
    messages.answer(msgbox::kResultCancel);
    std::string asked = path;
    int32_t code = -1;
    LegendFileSizes sizes{};
    {
        // Permission bits don't hold root back, so the load runs as an ordinary user. The block
        // ends that before the checks and the clean-up.
        const program_test::AsOrdinaryFileUser ordinary;
        EXPECT_EQ(LoadLegendFile(code, asked, sizes), 0);
    }
    EXPECT_EQ(code, kLegendDamaged);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, legendOpenMessage(path, EACCES));
    EXPECT_EQ(messages.shown[0].flags, msgbox::kRetryCancel | msgbox::kIconWarning);
    expectTheLegendLeft();
}

// A legend file the user may not write is left byte for byte, with the
// reason the save shows, though its folder would let a rename replace it.
TEST_F(LegendFiles, ALegendFileTheUserMayNotWriteIsLeftAsItIs)
{
    const std::string path = write("shared.LEG", fixtureWorkingCopy());
    const std::vector<uint8_t> before = readBytes(path);
    fs::permissions(folder, fs::perms::all);
    // Giving a file to another owner takes root's rights, so this step is left out in an ordinary
    // run.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    LegendWorkingCopy changed = fixtureWorkingCopy();
    // One object fewer makes the new legend's bytes differ from the old ones, so a write that did
    // go through can't pass unnoticed.
    changed.objects.pop_back();
    std::string reason;
    {
        const program_test::AsOrdinaryFileUser ordinary;
        reason = WriteLegendFile(path, changed);
    }
    EXPECT_EQ(reason, "The file '" + path + "' could not be written: you have no permission to write there");
    EXPECT_EQ(readBytes(path), before);
}

// ENOTDIR means that a part of the path in front of the file name is not a folder, so it gets the
// same message as a missing path. Other errors give the path in upper case and the system's own
// text.
TEST(LegendOpenMessage, AMissingPathIsInvalidAndOtherErrorsNameThemselves)
{
    EXPECT_EQ(legendOpenMessage("/a/b.leg", ENOENT), "The path specified for the legend file is not valid.");
    EXPECT_EQ(legendOpenMessage("/a/b.leg", ENOTDIR), "The path specified for the legend file is not valid.");
    EXPECT_EQ(legendOpenMessage("/a/b.leg", EACCES),
              "The following error has occurred while trying to load the legend file /A/B.LEG:     \r\n\r\n"
              "Permission denied");
}

// The copy starts where the input stream stands, and a count of 0 or less means all the rest: from
// 100 with count 0 it moves 30000 - 100 = 29900 bytes. The input must end up right behind the last
// byte copied, so that a caller can go on reading there.
TEST_F(LegendFiles, CopiesMoveExactlyTheBytesAskedFor)
{
    const std::vector<uint8_t> source = countingBytes(30000);
    writeBytes(folder / "source.bin", source);
    struct Case {
        long from;
        int64_t count;
        size_t expected; // bytes copied from `from`
    };
    for (const Case& c : std::vector<Case>{{0, 0, 30000}, {0, -5, 30000}, {0, 12345, 12345}, {100, 0, 29900},
                                           {29999, 1, 1}, {0, 30000, 30000}}) {
        std::FILE* in = std::fopen((folder / "source.bin").c_str(), "rb");
        std::FILE* out = std::fopen((folder / "target.bin").c_str(), "wb");
        std::fseek(in, c.from, SEEK_SET);
        int32_t error = 0;
        LoadOrSaveBitmapFile(error, in, out, c.count, true);
        EXPECT_EQ(std::ftell(in), c.from + static_cast<long>(c.expected));
        std::fclose(in);
        // The target has to be closed before it is read back, since the stream may still hold
        // bytes in its buffer.
        std::fclose(out);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(readBytes(folder / "target.bin"),
                  std::vector<uint8_t>(source.begin() + c.from, source.begin() + c.from + static_cast<long>(c.expected)))
            << c.from << " " << c.count;
    }
}

// The source has 100 bytes and 101 are asked for, so Retry runs into the same end and a second box
// appears. Cancel gives up and leaves the error in the caller's variable.
TEST_F(LegendFiles, ACopyPastTheEndAsksRetryOrCancelAndReportsTheError)
{
    writeBytes(folder / "short.bin", countingBytes(100));
    MessageRecorder messages;
    messages.answer(msgbox::kResultRetry);
    messages.answer(msgbox::kResultCancel);
    std::FILE* in = std::fopen((folder / "short.bin").c_str(), "rb");
    std::FILE* out = std::fopen((folder / "target.bin").c_str(), "wb");
    int32_t error = 0;
    LoadOrSaveBitmapFile(error, in, out, 101, true);
    std::fclose(in);
    std::fclose(out);
    EXPECT_EQ(error, kInputPastEnd);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, "Input past end of file");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kRetryCancel | msgbox::kIconWarning);

    // Without messages the same copy only reports.
    in = std::fopen((folder / "short.bin").c_str(), "rb");
    out = std::fopen((folder / "target.bin").c_str(), "wb");
    // Reset so that the value left by the first copy can't satisfy the check below.
    error = 0;
    LoadOrSaveBitmapFile(error, in, out, 101, false);
    std::fclose(in);
    std::fclose(out);
    EXPECT_EQ(error, kInputPastEnd);
    EXPECT_EQ(messages.shown.size(), 2u);
}

// The old target is longer than the picture, so writing over it without cutting it off would leave
// old bytes at the end. A source that is missing gives -1 with or without messages; the last
// argument just decides whether a box is shown.
TEST_F(LegendFiles, ABitmapFileIsCopiedWholeOverTheTarget)
{
    const std::vector<uint8_t> picture = bitmapFile(qRgb(1, 2, 3), 33, 17);
    writeBytes(folder / "chosen.bmp", picture);
    writeBytes(slotFile(4), countingBytes(5000)); // longer than the picture
    MessageRecorder messages;
    int32_t error = 0;
    CopyBitmapFileIntoProject(error, "  " + (folder / "chosen.bmp").string(), slotFile(4).string(), true);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(readBytes(slotFile(4)), picture);

    CopyBitmapFileIntoProject(error, (folder / "gone.bmp").string(), slotFile(5).string(), false);
    EXPECT_EQ(error, -1);
    EXPECT_TRUE(messages.shown.empty());
    error = 0;
    CopyBitmapFileIntoProject(error, (folder / "gone.bmp").string(), slotFile(5).string(), true);
    EXPECT_EQ(error, -1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "An unknown error has occurred while copying the bitmap file.");
    EXPECT_EQ(messages.shown[0].flags, 48);
}

TEST_F(LegendFiles, TheLegendPicturesAreSavedToTheirSlotFiles)
{
    for (int32_t n : {2, 5}) {
        // Both pictures go through the same in.bmp, so slot 2 must still hold its own picture
        // after the file has been replaced for slot 5.
        writeBytes(folder / "in.bmp", bitmapFile(qRgb(10 * n, 0, 0), 8 * n, 6));
        LoadLegendBitmapObject((folder / "in.bmp").string(), n);
    }
    writeBytes(slotFile(5), countingBytes(10)); // stale
    // Saving has to replace the ten stale bytes in slot 5, create the file for slot 2 and write
    // none for slots without a picture.
    ASSERT_EQ(SaveDiagramBitmapObjects(), 0);
    for (int32_t n : {2, 5}) {
        const std::vector<uint8_t> bytes = readBytes(slotFile(n));
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        const QImage saved(QString::fromStdString(slotFile(n).string()), "BMP");
        EXPECT_EQ(saved.size(), QSize(8 * n, 6));
        EXPECT_EQ(saved.pixel(3, 3), qRgb(10 * n, 0, 0));
    }
    for (int32_t n : {1, 3, 4, 6, 9}) EXPECT_FALSE(fs::exists(slotFile(n))) << n;
}

TEST_F(LegendFiles, ANewProjectGetsItsLegendWithTheValuesInTheirPlaces)
{
    fs::create_directories(folder / "Legends");
    write("Legends/Standard.LEG", fixtureWorkingCopy());
    // The settings are shared with other tests, so they are saved here and put back at the end.
    const ProjectTemplateRecord saved = NewProjectSettings();
    SetProjectTemplateDefaults(NewProjectSettings());
    NewProjectSettings().LegendFileName = "Standard.LEG";
    MessageRecorder messages;
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    EXPECT_EQ(GETUBLEGENDOBJECTS(), 8);
    // The engine numbers the sizes differently from LegendFileSizes: 1 is the width, 2 the height,
    // 3 the left and 4 the top, while the struct begins with left and top. The fixture's four
    // values all differ, so a swap shows.
    EXPECT_EQ(ACCESSLEGENDSIZE(0, 3, 0), 100);
    EXPECT_EQ(ACCESSLEGENDSIZE(0, 4, 0), 200);
    EXPECT_EQ(ACCESSLEGENDSIZE(0, 1, 0), 400);
    EXPECT_EQ(ACCESSLEGENDSIZE(0, 2, 0), 160);
    EXPECT_EQ(slotPicture(3).size(), QSize(50, 40));
    EXPECT_EQ(NewProjectSettings().LegendFileName, "Standard.LEG");

    // A legend that can't be found doesn't stop the new project: the start still returns 0, the
    // legend of the project before it is emptied and the name is cleared.
    NewProjectSettings().LegendFileName = "Missing.LEG";
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    EXPECT_EQ(GETUBLEGENDOBJECTS(), 0);
    EXPECT_EQ(NewProjectSettings().LegendFileName, "");
    NewProjectSettings() = saved;
    // TearDown empties just the legend, so the other engine tables a new project touches are
    // emptied here.
    SIZELADINDEXARRAY(0, 0);
    library_test::emptySymbolTables();
    SIZEPOWERPOINTARRAY(0);
}

} // namespace
} // namespace relaywright
