// What the open does with a kept cut-off save it no longer offers, by the
// button that closed its notice.

#include "app/project/kept_cut_off_saves.h"

#include "app/dialogs/message_box.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

TEST(KeptCutOffSaves, OnlyOpenItAndDeleteItDoAnythingButKeepTheCopy)
{
    const struct {
        int32_t result;
        KeptCutOffSaveChoice choice;
    } cases[] = {
        {msgbox::kResultOpen, KeptCutOffSaveChoice::Open},
        {msgbox::kResultDelete, KeptCutOffSaveChoice::Delete},
        {msgbox::kResultKeep, KeptCutOffSaveChoice::Keep},
        {0, KeptCutOffSaveChoice::Keep}, // the box closed some other way
        {msgbox::kResultYes, KeptCutOffSaveChoice::Keep},
    };
    for (const auto& c : cases) EXPECT_EQ(keptCutOffSaveChoice(c.result), c.choice) << c.result;
}

// The notice says whose file, when and where the copy is, and who wrote the
// file since: another program, or a later save of the user's own.
TEST(KeptCutOffSaves, TheNoticeSaysWhoseFileWhenAndWhereTheCopyIs)
{
    for (const bool byOwnSave : {false, true}) {
        const std::string notice = keptCutOffSaveNotice("/home/ann/plan.LAD", "3:04 PM on 5 May 2026",
                                                        "/home/ann/1.2.~rwsaved", byOwnSave);
        EXPECT_EQ(notice.rfind("A save of the file '/home/ann/plan.LAD' made at 3:04 PM on 5 May 2026 was cut off", 0),
                  0u)
            << notice;
        EXPECT_NE(notice.find("it is kept in '/home/ann/1.2.~rwsaved'"), std::string::npos) << notice;
        EXPECT_EQ(notice.find("another program") == std::string::npos, byOwnSave) << notice;
        EXPECT_EQ(notice.find("A later save of yours") != std::string::npos, byOwnSave) << notice;
        EXPECT_NE(notice.find("Open It"), std::string::npos);
        EXPECT_NE(notice.find("Delete It"), std::string::npos);
        EXPECT_NE(notice.find("Keep It"), std::string::npos);
    }
}

} // namespace
} // namespace relaywright
