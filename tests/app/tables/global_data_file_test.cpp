#include "app/tables/global_data_file.h"
#include "app/tables/global_values.h"

#include "engine/rw16.h"
#include "platform/rw16convert/class_table.h"
#include "platform/user/user.h"
#include "shared/le_codec.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace relaywright;
using namespace rw::globaldata;

namespace {

GlobalDataFileContent sampleContent()
{
    GlobalDataFileContent content;
    content.values = {1, 2, 3, 4};
    content.classTypes[14] = {"Pushbutton Control Head", 15, 5};
    content.classTypes[21] = {"Phase Monitor", 0, 12};
    content.drawingObjectNames[2] = "Line";
    content.lineStylePens = {0, 1, 2, 3, 0x0104};
    content.primitiveNames[21] = "Chord";
    content.toolWindows[1] = {"Symbol Library", 10, 20, 10320, 8265, 1};
    content.toolWindows[5] = {"Volume", -30, 40, 50, 60, 0};
    content.frameCaptions[frameCaptionIndex(1, 1)] = "Normal";
    content.frameCaptions[frameCaptionIndex(73, 8)] = "Last";
    content.frameCaptions[frameCaptionIndex(2, 2)] = "Open";
    return content;
}

std::string padded(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Offset of the first frame caption's length in an encoding of sampleContent().
size_t firstCaptionOffset(const GlobalDataFileContent& content)
{
    GlobalDataFileContent noCaptions = content;
    noCaptions.frameCaptions = {};
    return encodeGlobalDataFile(noCaptions).size() - 4 - 2 * kFrameCaptionCount;
}

struct ShownBox {
    std::string text;
    std::uint32_t type;
};

// Records the message boxes and answers them from a script (then Cancel).
class GlobalValuesLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = user::SetMessageBoxHandler([this](const user::MessageBoxRequest& request) {
            boxes.push_back({request.text.toStdString(), request.type});
            EXPECT_EQ(request.caption.toStdString(), "The Relaywright");
            if (onBox) onBox(boxes.size());
            return boxes.size() <= answers.size() ? answers[boxes.size() - 1] : user::IDCANCEL;
        });
        ACCESSDIAGRAMWIRESTYLEARRAY(1, kLastWireStyle);
    }
    void TearDown() override
    {
        user::SetMessageBoxHandler(previous);
        ACCESSDIAGRAMWIRESTYLEARRAY(1, 0);
    }

    std::string folder() const { return dir.path().toStdString(); }
    std::string filePath() const { return folder() + "/" + kGlobalDataFileName; }

    QTemporaryDir dir;
    user::MessageBoxHandler previous;
    std::vector<ShownBox> boxes;
    std::vector<int> answers;
    std::function<void(size_t)> onBox;
};

} // namespace

TEST(GlobalDataFileReader, ReadsBackWhatTheWriterWrote)
{
    const GlobalDataFileContent written = sampleContent();
    const std::vector<uint8_t> bytes = encodeGlobalDataFile(written);
    EXPECT_EQ(rw::le::loadF32(bytes.data()), 1.0f);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{0x2C, 0xE6, 0x40, 0x46}));
    // Version, values, then type 0's empty counted name and its two colours.
    EXPECT_EQ(rw::le::loadI16(bytes.data() + 4), 1);
    EXPECT_EQ(rw::le::loadI16(bytes.data() + 12), 0);

    GlobalDataFileContent read;
    ASSERT_EQ(decodeGlobalDataFile(bytes, read), GlobalDataFileStatus::Read);
    EXPECT_EQ(read.values, written.values);
    EXPECT_EQ(read.classTypes[14].name, "Pushbutton Control Head");
    EXPECT_EQ(read.classTypes[14].textColour, 15);
    EXPECT_EQ(read.classTypes[21].backColour, 12);
    EXPECT_EQ(read.drawingObjectNames[2], padded("Line", 30));
    EXPECT_EQ(read.lineStylePens, written.lineStylePens);
    EXPECT_EQ(read.primitiveNames[21], "Chord");
    EXPECT_EQ(read.toolWindows[1].name, padded("Symbol Library", 20));
    EXPECT_EQ(read.toolWindows[5].left, -30);
    EXPECT_EQ(read.toolWindows[5].height, 60);
    EXPECT_EQ(read.toolWindows[1].visible, 1);
    EXPECT_EQ(read.frameCaptions, written.frameCaptions);
}

// The tag is checked after everything has been read: a file whose tag is wrong
// still fills the tables, and every cut-off file is refused without reading
// past its end.
TEST(GlobalDataFileReader, ShortOrDamagedFilesAreRefusedByTheTag)
{
    const GlobalDataFileContent written = sampleContent();
    std::vector<uint8_t> bytes = encodeGlobalDataFile(written);
    GlobalDataFileContent read;

    bytes.back() ^= 1;
    ASSERT_EQ(decodeGlobalDataFile(bytes, read), GlobalDataFileStatus::BadTag);
    EXPECT_EQ(read.classTypes[14].name, "Pushbutton Control Head");
    EXPECT_EQ(read.frameCaptions[frameCaptionIndex(73, 8)], "Last");
    bytes.back() ^= 1;

    for (size_t length = 0; length < bytes.size(); ++length) {
        // A copy of exactly `length` bytes, so the sanitizer sees any read beyond it.
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        ASSERT_EQ(decodeGlobalDataFile(cut, read), GlobalDataFileStatus::BadTag) << length;
    }

    std::vector<uint8_t> longer = bytes;
    longer.push_back(0); // bytes after the tag are not read
    EXPECT_EQ(decodeGlobalDataFile(longer, read), GlobalDataFileStatus::Read);

    std::vector<uint8_t> hostile = bytes;
    const size_t caption = firstCaptionOffset(written);
    ASSERT_EQ(rw::le::loadI16(hostile.data() + caption), 6); // "Normal"
    rw::le::storeI16(hostile.data() + caption, 32767);
    EXPECT_EQ(decodeGlobalDataFile(hostile, read), GlobalDataFileStatus::BadTag);
    rw::le::storeI16(hostile.data() + caption, -2);
    EXPECT_EQ(decodeGlobalDataFile(hostile, read), GlobalDataFileStatus::ReadError);
}

TEST_F(GlobalValuesLoad, ShippedFileLoadsAndAgreesWithTheClassTablesAndTheEngine)
{
    const std::string programFolder = QCoreApplication::applicationDirPath().toStdString();
    if (!std::filesystem::exists(programFolder + "/" + kGlobalDataFileName))
        GTEST_SKIP() << "global data file not built in " << programFolder;
    ASSERT_TRUE(LoadGlobalValues(programFolder));
    EXPECT_TRUE(boxes.empty());

    const GlobalValues& values = globalValues();
    EXPECT_EQ(values.editSymbolClassType, 1);
    EXPECT_EQ(values.editSymbolClass, 1);
    EXPECT_EQ(values.drawingObjectSizeLimit, 2000);
    EXPECT_EQ(values.libraryIndexEntrySize, 237);
    EXPECT_EQ(values.undo.undoCaption(0), "Can't Undo");
    EXPECT_EQ(values.fileHeader(rw::FileHeaderType::Template).version, 1.9f);
    EXPECT_EQ(values.wireStyles.size(), 22u);
    rw::WireStyleEntry inEngine{};
    ACCESSDIAGRAMWIRESTYLESTRUCTUREINARRAY(0, 20, inEngine);
    EXPECT_EQ(wireStyleName(inEngine), "Yellow");

    EXPECT_EQ(values.classTypeName(14), "Pushbutton Control Head");
    for (const auto& row : rw16convert::classTypeTable())
        EXPECT_EQ(values.classTypeName(row.classType), row.name) << row.classType;
    for (int type = 0; type < kDrawingObjectNameCount; ++type) {
        char* tool = GETDRAWINGTOOLDESCRIPTION(type);
        if (*tool != '\0') {
            EXPECT_EQ(rw::le::trimRight(values.drawingObjectTypeName(type)), tool) << type;
        }
        std::free(tool);
    }
    for (int type = 0; type < kPrimitiveNameCount; ++type) {
        char* tool = GETDRAWINGTOOLDESCRIPTION(type);
        if (*tool != '\0') {
            EXPECT_EQ(values.primitiveName(type), tool) << type;
        }
        std::free(tool);
    }
    for (const auto& row : rw16convert::classTable()) {
        if (row.classNumber < 1 || *row.name == '\0') continue;
        for (int frame = 1; frame <= kCaptionedFrames; ++frame)
            EXPECT_EQ(values.frameCaption(row.classNumber, frame).empty(), frame > row.maxFrames)
                << row.classNumber << " frame " << frame;
    }
    EXPECT_EQ(values.frameCaption(43, 8), "Position 8");
    for (int style = 0; style < kLineStyleCount; ++style) EXPECT_EQ(values.lineStylePen(style), style);
    EXPECT_EQ(rw::le::trimRight(values.data.toolWindows[1].name), "Symbol Library");
    EXPECT_EQ(values.data.toolWindows[1].width, 10320);
}

TEST_F(GlobalValuesLoad, FailuresShowTheirMessagesAndStopTheProgram)
{
    const std::vector<uint8_t> good = encodeGlobalDataFile(sampleContent());
    const std::string cannotContinue = "Unable to continue loading The Relaywright.";
    const std::string inUse = "The file '" + filePath() + "' is in use by another user or is locked.";
    struct Case {
        const char* what;
        std::vector<uint8_t> file; // empty: no file
        std::vector<ShownBox> expected;
    };
    std::vector<uint8_t> badTag = good;
    ASSERT_FALSE(badTag.empty());
    badTag.back() = 0;
    std::vector<uint8_t> negative = good;
    rw::le::storeI16(negative.data() + 12, -1); // class type 0's name length
    const Case cases[] = {
        {"missing, cancelled", {}, {{inUse, user::MB_RETRYCANCEL | user::MB_ICONEXCLAMATION}, {cannotContinue, user::MB_ICONHAND}}},
        {"wrong tag",
         badTag,
         {{"Error reading file '" + filePath() + "'. Unable to continue without this file.", user::MB_ICONHAND}}},
        {"cut short",
         std::vector<uint8_t>(good.begin(), good.begin() + 100),
         {{"Error reading file '" + filePath() + "'. Unable to continue without this file.", user::MB_ICONHAND}}},
        {"negative text length",
         negative,
         {{"An unknown error has occurred while accessing the file '" + filePath() + "'.", user::MB_ICONEXCLAMATION},
          {cannotContinue, user::MB_ICONHAND}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        std::filesystem::remove(filePath());
        if (!c.file.empty()) writeBytes(filePath(), c.file);
        EXPECT_FALSE(LoadGlobalValues(folder()));
        ASSERT_EQ(boxes.size(), c.expected.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i].text, c.expected[i].text);
            EXPECT_EQ(boxes[i].type, c.expected[i].type);
        }
    }
}

TEST_F(GlobalValuesLoad, RetryOpensTheFileOnceItCanBeOpened)
{
    answers = {user::IDRETRY, user::IDRETRY};
    onBox = [this](size_t shown) {
        if (shown == 2) writeBytes(filePath(), encodeGlobalDataFile(sampleContent()));
    };
    EXPECT_TRUE(LoadGlobalValues(folder()));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "The file '" + filePath() + "' is in use by another user or is locked.");
    EXPECT_EQ(globalValues().classTypeName(21), "Phase Monitor");
}
