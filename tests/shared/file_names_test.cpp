#include "shared/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FileNameCase {
    std::string text;     // Windows-1252
    std::string onDisk;   // UTF-8
};

TEST(FileNames, PathsGoToTheFileSystemInUtf8AndComeBackWhole)
{
    const FileNameCase cases[] = {
        {"/home/jos\xE9/\xDC" "bungen/sch\xE9ma \xE9t\xE9.LAD", "/home/jos\u00E9/\u00DCbungen/sch\u00E9ma \u00E9t\u00E9.LAD"},
        {"plain/name.LAD", "plain/name.LAD"},
        {"\x80 \x9F", "\u20AC \u0178"},
    };
    for (const FileNameCase& c : cases) {
        EXPECT_EQ(rw::fileSystemPath(c.text).native(), c.onDisk);
        EXPECT_EQ(rw::pathText(c.onDisk), c.text);
        EXPECT_TRUE(rw::textHoldsPath(c.onDisk));
    }
}

TEST(FileNames, ANameTheCodePageLacksIsNotHeld)
{
    for (const char* onDisk : {"/home/\u0438\u0432\u0430\u043D/a.LAD", "\u4E2D\u6587.LAD", "sch\xE9ma.LAD"}) {
        EXPECT_FALSE(rw::textHoldsPath(onDisk)) << onDisk;
        EXPECT_NE(rw::pathText(onDisk).find('?'), std::string::npos) << onDisk;
    }
}

} // namespace
