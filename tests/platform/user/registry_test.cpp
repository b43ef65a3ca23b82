// The window registry, window text and list boxes.

#include "platform/user/standard_windows.h"
#include "tests/shared/code_page_scope.h"

#include <gtest/gtest.h>

#include <string>

using namespace user;

namespace {

// Registers a window for the life of a test.
template <class T> struct Registered {
    // The window member is declared before the id and so is built first; the id's initialiser
    // needs it. The shared pointer kept here lets a test look inside the window that the calls
    // reach by id.
    Registered() : window(std::make_shared<T>()), id(RegisterWindow(window)) {}
    ~Registered() { UnregisterWindow(id); }
    std::shared_ptr<T> window;
    HWND id;
};

TEST(Registry, IdsAreDistinctAndGoneAfterUnregistering)
{
    Registered<MemoryWindow> a;
    Registered<MemoryWindow> b;
    EXPECT_GT(a.id, 0);
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(FindWindowById(a.id), a.window.get());
    // The test keeps only the id of this window, so what follows shows how calls answer an id that
    // was valid once.
    const HWND gone = RegisterWindow(std::make_shared<MemoryWindow>());
    UnregisterWindow(gone);
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_FALSE(SetWindowTextA(gone, "x"));
    // Registering null yields 0, which cannot be mistaken for a window because real ids are
    // expected to be positive.
    EXPECT_EQ(RegisterWindow(nullptr), 0);
}

TEST(WindowText, CrossesAsWindows1252AndIsCopiedSafely)
{
    Registered<MemoryWindow> label;
    ASSERT_TRUE(SetWindowTextA(label.id, "Log On \xE9t\xE9"));
    EXPECT_EQ(label.window->text(), QString::fromUtf8("Log On \xC3\xA9t\xC3\xA9"));
    // The length counts one byte per character in the code page: 7 for "Log On " and 3 for the
    // accented word. In UTF-8 it would be 12.
    EXPECT_EQ(GetWindowTextLengthA(label.id), 10);
    char small[5];
    // Five bytes hold four characters and the terminator; the result counts the characters copied,
    // without the terminator.
    EXPECT_EQ(GetWindowTextA(label.id, small, sizeof small), 4);
    EXPECT_STREQ(small, "Log ");
    char buffer[32];
    GetWindowTextA(label.id, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Log On \xE9t\xE9");
}

TEST(WindowText, CrossesInTheSystemCodePage)
{
    struct Case {
        int codePage;
        const char* bytes;
        const char* shown; // UTF-8
    };
    const Case cases[] = {{1251, "\xCF\xF3\xF1\xEA", "Пуск"}, {1253, "\xB8\xED\xE1\xF1\xEE\xE7", "Έναρξη"},
                          {1250, "Styka\xE8", "Stykač"}, {1254, "I\xFE\xFDk", "Işık"}};
    for (const Case& c : cases) {
        // Declared before the label, the scope outlives it and covers both the setting and the
        // reading back of the text.
        const rw::testing::CodePageScope scope(c.codePage);
        Registered<MemoryWindow> label;
        ASSERT_TRUE(SetWindowTextA(label.id, c.bytes));
        EXPECT_EQ(label.window->text(), QString::fromUtf8(c.shown)) << c.codePage;
        char buffer[32];
        GetWindowTextA(label.id, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.bytes) << c.codePage;
    }
}

TEST(WindowSize, MoveWindowAndClientRect)
{
    Registered<MemoryWindow> window;
    ASSERT_TRUE(MoveWindow(window.id, 1, 1, 120, 40, 0));
    RECT client;
    ASSERT_TRUE(GetClientRect(window.id, &client));
    EXPECT_EQ(client.left, 0);
    // The window was placed at 1,1, but the client rectangle starts at 0, so its right edge is the
    // width, 120, and not 121.
    EXPECT_EQ(client.right, 120);
    EXPECT_EQ(client.bottom, 40);
    EXPECT_EQ(GetDC(window.id), 0) << "a window that is not drawn on has no device context";
}

TEST(ListBoxes, NewestOnTopWithTheLastLineDropped)
{
    // What a log does with each line: insert at the top, drop the last when over the maximum.
    Registered<MemoryListBox> log;
    const int maximum = 2;
    for (const char* line : {"one", "two", "three", "four"}) {
        const int n = ListBox_GetCount(log.id);
        ASSERT_EQ(ListBox_InsertString(log.id, 0, line), 0);
        if (maximum < n) ListBox_DeleteString(log.id, n);
    }
    EXPECT_EQ(log.window->lines, (QStringList{"four", "three", "two"}));
    EXPECT_EQ(ListBox_AddString(log.id, "end"), 3);
    EXPECT_EQ(log.window->lines.last(), QStringLiteral("end"));
    // Index -1 appends instead of inserting: "end" sits at 3, so the new line gets 4.
    EXPECT_EQ(ListBox_InsertString(log.id, -1, "after"), 4);
    EXPECT_TRUE(ListBox_ResetContent(log.id));
    EXPECT_EQ(ListBox_GetCount(log.id), 0);
}

TEST(ListBoxes, GetTextCopiesWhatFitsAndReportsTheLength)
{
    Registered<MemoryListBox> list;
    ListBox_AddString(list.id, "Motor 1, Energized");
    EXPECT_EQ(ListBox_GetTextLen(list.id, 0), 18);
    char buffer[6];
    // Unlike GetWindowTextA, this answers the full length of the line, 18, although only five
    // characters and the terminator fit.
    EXPECT_EQ(ListBox_GetText(list.id, 0, buffer, sizeof buffer), 18);
    EXPECT_STREQ(buffer, "Motor");
}

TEST(ListBoxes, BadIndexesAndOtherWindowsAnswerAnError)
{
    Registered<MemoryListBox> list;
    Registered<MemoryWindow> label;
    char buffer[8];
    EXPECT_EQ(ListBox_GetText(list.id, 0, buffer, sizeof buffer), LB_ERR);
    EXPECT_EQ(ListBox_DeleteString(list.id, 0), LB_ERR);
    EXPECT_EQ(ListBox_InsertString(list.id, 3, "x"), LB_ERR);
    // The label is a registered window but no list box, and it gives the same error as id 0 below.
    EXPECT_EQ(ListBox_GetCount(label.id), LB_ERR);
    EXPECT_EQ(ListBox_AddString(label.id, "x"), LB_ERR);
    EXPECT_EQ(ListBox_GetCount(0), LB_ERR);
}

} // namespace
