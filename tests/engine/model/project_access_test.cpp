/*
 * Tests the project's access data: permission settings packed into one word, a password, a hint,
 * an option number and the owner text. Tests go through the exported calls and also look at the
 * stored block itself, because what is kept there differs from what is passed in. ACCESSPASSWORD
 * takes an operation (0 read, 1 store, 2 verify) and a kind (0 option number, 1 password, 2 hint)
 * and returns text. The data is global, so the fixture resets it before and after each test.
 */
#include "engine/model/project_access.h"

#include "engine/rw16.h"
#include "tests/engine/model/engine_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace rw16;

namespace {

std::string getPassword(int32_t kind) { return takeEngineText(ACCESSPASSWORD(0, kind, nullptr)); }
void setPassword(int32_t kind, const char* value) { EXPECT_EQ(takeEngineText(ACCESSPASSWORD(1, kind, value)), ""); }
// The answer is text: "-1" for a match and "0" for none.
std::string verify(const char* entered) { return takeEngineText(ACCESSPASSWORD(2, 1, entered)); }

// Searches the raw bytes with an explicit length, so zero bytes inside the block do not end the
// search early.
bool blockHolds(const std::string& needle)
{
    const auto* bytes = reinterpret_cast<const char*>(&projectAccessBlock());
    const std::string block(bytes, sizeof(rw::PROJECTACCESSBLOCK));
    return block.find(needle) != std::string::npos;
}

class ProjectAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        projectAccessBlock() = {};
        ownerInformation().fill('\0');
        // The call returns engine text even when storing, so it has to be released here, where
        // takeEngineText is not used.
        RW16_FREESTRING(ACCESSPASSWORD(1, 0, "0"));
    }
    void TearDown() override { SetUp(); }
};

} // namespace

TEST_F(ProjectAccess, ThreeWaySettingsAreStoredBackwards)
{
    // The value's two bits are swapped in the word: 2 sets the lower bit and 1 the higher. The old
    // value is cleared first, and 5 is out of range and stores 0.
    const struct {
        int32_t set;
        int32_t read;
        int32_t word;
    } cases[] = {{2, 2, 1 << 2}, {1, 1, 1 << 3}, {5, 0, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ACCESSPERMISSIONFLAG(1, 2, c.set), 0);
        EXPECT_EQ(ACCESSPERMISSIONFLAG(0, 2, 0), c.read) << c.set;
        EXPECT_EQ(projectAccessBlock().PermissionWord, c.word) << c.set;
    }
    ACCESSPERMISSIONFLAG(1, 9, 1);
    EXPECT_EQ(projectAccessBlock().PermissionWord, 1 << 14);
    ACCESSPERMISSIONFLAG(1, 9, 0);

    projectAccessBlock().PermissionWord = ~0x30;
    ACCESSPERMISSIONFLAG(1, 3, 2);
    EXPECT_EQ(projectAccessBlock().PermissionWord, ~0x20); // only bits 4 and 5 change
}

TEST_F(ProjectAccess, SingleBitSettingsAndTheTroubleshootingMode)
{
    // A nonzero value is stored as one bit, so 5 reads back as 1. Settings 10 and 13 land on bits
    // 15 and 18.
    ACCESSPERMISSIONFLAG(1, 10, 5);
    EXPECT_EQ(ACCESSPERMISSIONFLAG(0, 10, 0), 1);
    EXPECT_EQ(projectAccessBlock().PermissionWord, 1 << 15);
    EXPECT_TRUE(troubleshootingAccessMode());
    ACCESSPERMISSIONFLAG(1, 13, 1);
    EXPECT_EQ(projectAccessBlock().PermissionWord, (1 << 15) | (1 << 18));
    ACCESSPERMISSIONFLAG(1, 10, 0);
    EXPECT_FALSE(troubleshootingAccessMode());

    // Settings outside 0 to 13 read as 0 and leave the word unchanged.
    EXPECT_EQ(ACCESSPERMISSIONFLAG(0, 14, 0), 0);
    EXPECT_EQ(ACCESSPERMISSIONFLAG(1, 14, 1), 0);
    EXPECT_EQ(ACCESSPERMISSIONFLAG(1, -1, 1), 0);
    EXPECT_EQ(projectAccessBlock().PermissionWord, 1 << 18);
}

TEST_F(ProjectAccess, NothingStoredReadsEmptyAndOwnerInformationAsBlanks)
{
    EXPECT_EQ(getPassword(1), "");
    EXPECT_EQ(getPassword(2), "");
    EXPECT_EQ(getPassword(0), "0");
    // With no password stored, an empty entry counts as a match and other text does not.
    EXPECT_EQ(verify(""), "-1");
    EXPECT_EQ(verify("x"), "0");
    EXPECT_EQ(takeEngineText(ACCESSOWNERINFORMATION(0, nullptr)), std::string(320, ' '));
    EXPECT_EQ(ownerInformation()[0], ' '); // the stored field was filled
    EXPECT_EQ(getPassword(7), "");
}

TEST_F(ProjectAccess, PasswordIsVerifiedButNeverStoredOrReturned)
{
    const char* password = "Sesame Opens Wide 1234567"; // 25 characters; the first 20 count
    setPassword(1, password);
    EXPECT_EQ(verify("Sesame Opens Wide 12"), "-1");
    EXPECT_EQ(verify(password), "-1");
    // Case and outer blanks are ignored, but the 19-character entry below fails because one of the
    // 20 counted characters is missing.
    EXPECT_EQ(verify("  sesame opens wide 12  "), "-1");
    EXPECT_EQ(verify("Sesame Opens Wide 1"), "0");
    EXPECT_EQ(verify(""), "0");

    // Reading gives some text, enough to show that a password is set, but not the password.
    const std::string shown = getPassword(1);
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown.find("esame"), std::string::npos);
    EXPECT_FALSE(blockHolds("SESAME"));
    EXPECT_FALSE(blockHolds("Sesame"));

    // A new salt each time: the same password never gives the same bytes.
    const rw::PROJECTACCESSBLOCK first = projectAccessBlock();
    setPassword(1, password);
    EXPECT_NE(std::memcmp(first.AccessReserved, projectAccessBlock().AccessReserved, 32), 0);

    // A blank password removes the stored one, after which an empty entry matches again.
    setPassword(1, "   ");
    EXPECT_EQ(getPassword(1), "");
    EXPECT_EQ(verify(""), "-1");
    EXPECT_EQ(std::string(projectAccessBlock().AccessReserved, 32), std::string(32, ' '));
}

TEST_F(ProjectAccess, PasswordWithLeadingBlanksAndAVerifyOfAnotherKind)
{
    setPassword(1, "   key");
    EXPECT_EQ(verify("KEY"), "-1");
    // Verifying works for kind 1; other kinds return empty text instead of "0".
    EXPECT_EQ(takeEngineText(ACCESSPASSWORD(2, 2, "key")), "");
    EXPECT_EQ(verify("KEY"), "-1"); // the verify of kind 2 changed nothing
}

TEST_F(ProjectAccess, HintAndOptionNumber)
{
    setPassword(2, "  the usual one, twenty-five plus more characters  ");
    // Outer blanks are removed first and the rest is cut to 38 characters.
    EXPECT_EQ(getPassword(2), "the usual one, twenty-five plus more c");
    EXPECT_FALSE(blockHolds("usual"));
    // The whole field is free of zero bytes, so it can be handled as text without being cut short.
    EXPECT_EQ(std::count(std::begin(projectAccessBlock().Hint), std::end(projectAccessBlock().Hint), 0), 0);

    setPassword(0, "7.6");
    EXPECT_EQ(getPassword(0), "8");
    // Halves round to the even number: 2.5 gives 2, while 7.6 gives 8.
    setPassword(0, "2.5");
    EXPECT_EQ(getPassword(0), "2");
}

TEST_F(ProjectAccess, OwnerInformationIsCutOrPaddedTo320)
{
    EXPECT_EQ(takeEngineText(ACCESSOWNERINFORMATION(1, "Instructor")), "");
    const std::string stored = takeEngineText(ACCESSOWNERINFORMATION(0, nullptr));
    EXPECT_EQ(stored, "Instructor" + std::string(310, ' '));
    takeEngineText(ACCESSOWNERINFORMATION(1, std::string(400, 'x').c_str()));
    EXPECT_EQ(takeEngineText(ACCESSOWNERINFORMATION(0, nullptr)), std::string(320, 'x'));
}

TEST_F(ProjectAccess, ResetForFilesWithoutTheBlock)
{
    setPassword(1, "secret");
    ACCESSPERMISSIONFLAG(1, 0, 1);
    resetProjectAccess();
    EXPECT_EQ(getPassword(1), "");
    EXPECT_EQ(getPassword(2), "");
    EXPECT_EQ(projectAccessBlock().PermissionWord, 0);
    EXPECT_EQ(takeEngineText(ACCESSOWNERINFORMATION(0, nullptr)), std::string(320, ' '));
}
