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

TEST(KeptCutOffSaves, TheNoticeSaysWhoseFileWhenAndWhereTheCopyIs)
{
    const std::string notice = keptCutOffSaveNotice("/home/ann/plan.LAD", "3:04 PM on 5 May 2026", "/home/ann/1.2.~rwsaved");
    EXPECT_EQ(notice.rfind("A save of the file '/home/ann/plan.LAD' made at 3:04 PM on 5 May 2026 was cut off", 0), 0u)
        << notice;
    EXPECT_NE(notice.find("it is kept in '/home/ann/1.2.~rwsaved'"), std::string::npos) << notice;
    EXPECT_NE(notice.find("Open It"), std::string::npos);
    EXPECT_NE(notice.find("Delete It"), std::string::npos);
    EXPECT_NE(notice.find("Keep It"), std::string::npos);
}

} // namespace
} // namespace relaywright
