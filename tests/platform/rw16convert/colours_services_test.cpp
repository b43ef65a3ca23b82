#include "platform/rw16convert/rw16convert.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

struct NewText {
    void operator()(char* text) const { RW16CONVERT_FREESTRING(text); }
};
using NewTextPtr = std::unique_ptr<char, NewText>;

TEST(Rw16ConvertColours, ColourSplitsRedLowByte)
{
    int32_t red = -1, green = -1, blue = -1;
    GETRGBFROMCOLOR(0x123456, red, green, blue);
    EXPECT_EQ(red, 0x56);
    EXPECT_EQ(green, 0x34);
    EXPECT_EQ(blue, 0x12);
    GETRGBFROMCOLOR(-1, red, green, blue); // stray high bits are not a component
    EXPECT_EQ(red, 255);
    EXPECT_EQ(green, 255);
    EXPECT_EQ(blue, 255);
}

TEST(Rw16ConvertColours, WatermarkIsAFaintTintOfTheBackground)
{
    EXPECT_EQ(GETWATERMARKCOLOR(0xC0C0C0, 5), 0xBBBBBB);
    EXPECT_EQ(GETWATERMARKCOLOR(0x000000, 5), 0x050505);
    EXPECT_EQ(GETWATERMARKCOLOR(0xFF0080, 5), 0xFA057B);
    EXPECT_EQ(GETWATERMARKCOLOR(0x010203, 300), 0xFFFFFF); // components stay in 0..255
}

TEST(Rw16ConvertErrors, MessageFillsTheCallersBufferWithinItsCapacity)
{
    std::string buffer(40, ' ');
    GETERRMESSAGE(53, buffer.data());
    EXPECT_EQ(buffer, "File not found" + std::string(26, ' '));

    std::string small(4, ' ');
    GETERRMESSAGE(53, small.data());
    EXPECT_EQ(small, "File");

    std::string unknown(30, ' ');
    GETERRMESSAGE(31999, unknown.data());
    EXPECT_EQ(unknown.substr(0, 19), "Unknown error 31999");

    GETERRMESSAGE(53, nullptr); // no buffer: nothing happens
}

class SpecialFolders : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        savedHome_ = qgetenv("HOME");
        savedConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home_.path() + "/.config").toUtf8());
    }
    void TearDown() override
    {
        qputenv("HOME", savedHome_);
        if (savedConfig_.isNull()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", savedConfig_);
    }
    static std::string folder(int32_t number) { return NewTextPtr(GETSPECIALFOLDERLOCATION(number)).get(); }

    QTemporaryDir home_;
    QByteArray savedHome_;
    QByteArray savedConfig_;
};

TEST_F(SpecialFolders, DocumentsFoldersAreTheUsersAndAreCreatedOnRequest)
{
    const std::string documents = (home_.path() + "/Documents").toStdString();
    EXPECT_EQ(folder(0x05), documents);
    EXPECT_FALSE(QDir(QString::fromStdString(documents)).exists());
    EXPECT_EQ(folder(0x8005), documents);
    EXPECT_TRUE(QDir(QString::fromStdString(documents)).exists());
    EXPECT_EQ(folder(0x802E), documents);
}

// A documents folder the code page cannot name (a Russian desktop's under
// the Western code page these tests run in) gives "Documents" in the home
// folder, the start-up's rule.
TEST_F(SpecialFolders, ADocumentsFolderTheCodePageCannotNameGivesDocumentsInTheHome)
{
    QDir().mkpath(home_.path() + "/.config");
    QFile dirs(home_.path() + "/.config/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_DOCUMENTS_DIR=\"$HOME/\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b\"\n").toUtf8());
    dirs.close();
    const std::string standIn = (home_.path() + "/Documents").toStdString();
    EXPECT_EQ(folder(0x8005), standIn);
    EXPECT_EQ(folder(0x2E), standIn);
    EXPECT_TRUE(QDir(QString::fromStdString(standIn)).exists());
}

TEST_F(SpecialFolders, ApplicationDataIsTheUsersDataFolder)
{
    EXPECT_EQ(folder(0x801A), (home_.path() + "/.local/share").toStdString());
    EXPECT_EQ(folder(0x1C), folder(0x1A));
}

TEST_F(SpecialFolders, UnknownFolderGivesAnEmptyText)
{
    EXPECT_EQ(folder(0x8007), "");
    EXPECT_EQ(folder(-1), "");
}

struct MotorCase {
    int32_t code;
    int32_t before;
    int32_t after;
};

TEST(Rw16ConvertMotorStatus, CodesSetTheirMovesAndCancelTheOpposite)
{
    const MotorCase cases[] = {
        {1, 0, 0b101001010},             // start: rotor switches on (1, 3), fault switches off (6, 8)
        {2, 0b000000001, 0b101010101},   // stop: everything off, bit 0 kept
        {3, 0b000010100, 0b101001010},   // rotor free again cancels the pending "still" moves
        {4, 0b010100000, 0b101000000},   // labouring over: fault switches off
        {5, 0b101000000, 0b010101010},   // labouring: rotor on, fault on
        {6, 0b000001010, 0b010110100},   // locked rotor: rotor still, fault on
        {0, 0x7FFF, 0x7FFF},             // no code: unchanged
        {7, 0x1234, 0x1234},
        {1, static_cast<int32_t>(0x80000600u), static_cast<int32_t>(0x8000074Au)}, // other bits kept
    };
    for (const auto& c : cases) {
        int32_t status = c.before;
        SETMOTORSTATUSBITS(status, c.code);
        EXPECT_EQ(status, c.after) << "code " << c.code;
    }
}

} // namespace
