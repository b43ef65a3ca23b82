#pragma once
// Makes a code page current for the scope and puts the previous one back.
// The engine's own copy in librw16.so keeps its code page (see
// shared/code_page.h).

#include "shared/code_page.h"

#include <gtest/gtest.h>

namespace rw::testing {

class CodePageScope {
public:
    explicit CodePageScope(int number) : previous_(codepage::current().number())
    {
        EXPECT_TRUE(codepage::setCurrent(number)) << number;
    }
    ~CodePageScope() { codepage::setCurrent(previous_); }
    CodePageScope(const CodePageScope&) = delete;
    CodePageScope& operator=(const CodePageScope&) = delete;

private:
    int previous_;
};

} // namespace rw::testing
