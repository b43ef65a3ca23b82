// The normal form of search-word lists.

#include "app/text/search_words.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

TEST(CleanSearchWords, NormalForm)
{
    struct Case {
        const char* text;
        const char* clean;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"motor , pump,,limit switch,", "motor,pump,limit switch"},
             {"  motor  ,  pump  ", "motor,pump"},
             {",,,,", ""},
             {",", ""},
             {", , ,", ""},
             {",motor,", "motor"},
             {"motor\r\npump", "motor pump"},
             {"motor\r\n", "motor"},
             {"motor~pump\xE9", "motor pump"},
             {"a   b", "a b"},
             {"a,, ,,b", "a,b"},
             {"(1) [2] {3} <4> ?!./\\-:;|@%&*#^$_", "(1) [2] {3} <4> ?!./\\-:;|@%&*#^$_"},
             {"", ""},
         }) {
        EXPECT_EQ(CleanSearchWords(c.text), c.clean) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace relaywright
