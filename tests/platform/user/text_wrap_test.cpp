// The formatting text box: line count, line starts and lengths.

#include "platform/user/standard_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace user;

namespace {

// Checks how a text box splits its text into lines for a given width and font. Each test gets its
// own box, registered with a font before the test body runs. The lines() helper sizes the box,
// sets the text and rebuilds the lines from the indexes and lengths the box reports, while width()
// measures text in the same font. Tests derive box widths from measured words, so they do not
// depend on fixed pixel sizes of the glyphs.
class TextWrap : public ::testing::Test {
protected:
    void SetUp() override
    {
        font = gdi::CreateFontA(-13, 0, 0, 0, gdi::FW_DONTCARE, 0, 0, 0, gdi::ANSI_CHARSET, 0, 0,
                                gdi::NONANTIALIASED_QUALITY, 0, "Arial");
        id = RegisterWindow(box);
        SetWindowFont(id, font, 0);
    }
    void TearDown() override
    {
        // The window goes before the font, since the box has been given the font's handle.
        UnregisterWindow(id);
        gdi::DeleteObject(font);
    }
    // The lines as the drawing code takes them: line i is the next
    // Edit_LineLength(Edit_LineIndex(i)) characters of the text without CR LF.
    std::vector<std::string> lines(const char* text, int width)
    {
        MoveWindow(id, 1, 1, width, 200, 0);
        SetWindowTextA(id, text);
        std::string flat = text;
        for (std::size_t at; (at = flat.find("\r\n")) != std::string::npos;) flat.erase(at, 2);
        std::vector<std::string> result;
        std::size_t taken = 0;
        for (int i = 0; i < Edit_GetLineCount(id); ++i) {
            // The length is asked for by a character index, not a line number, so the line's start
            // is looked up first.
            const auto length = static_cast<std::size_t>(Edit_LineLength(id, Edit_LineIndex(id, i)));
            result.push_back(flat.substr(taken, length));
            // A separate count is kept because line indexes include CR LF and flat does not: in
            // "Motor\r\n\r\nM1" the last line has index 9 but starts at 5 in flat.
            taken += length;
        }
        EXPECT_EQ(taken, flat.size()) << "lines follow each other without gaps";
        return result;
    }
    int width(const char* text)
    {
        const gdi::HDC dc = gdi::CreateCompatibleDC(0);
        const gdi::HGDIOBJ previous = gdi::SelectObject(dc, font);
        gdi::SIZE size;
        gdi::GetTextExtentPoint32A(dc, text, -1, &size);
        // The font is taken out of the device context before that is deleted, as the box and later
        // calls still use it.
        gdi::SelectObject(dc, previous);
        gdi::DeleteDC(dc);
        return size.cx;
    }

    std::shared_ptr<FormattingTextBox> box = std::make_shared<FormattingTextBox>();
    gdi::HFONT font = 0;
    HWND id = 0;
};

TEST_F(TextWrap, WideBoxKeepsOneLine)
{
    EXPECT_EQ(lines("Start Push Button", 500), std::vector<std::string>{"Start Push Button"});
    EXPECT_EQ(GetWindowFont(id), font);
}

TEST_F(TextWrap, WrapsAtWordBoundariesKeepingTheBlankOnTheLine)
{
    // The width is measured without the blank after "Push", yet that blank must stay on the first
    // line.
    const int w = width("Start Push") + 2;
    EXPECT_EQ(lines("Start Push Button", w), (std::vector<std::string>{"Start Push ", "Button"}));
    // A narrower box gives more lines; the count follows the width.
    EXPECT_EQ(lines("Start Push Button", width("Button") + 2).size(), 3u);
}

TEST_F(TextWrap, LineBreaksStartNewLinesAndEmptyLinesCount)
{
    EXPECT_EQ(lines("Motor\r\n\r\nM1", 500), (std::vector<std::string>{"Motor", "", "M1"}));
    // Five letters and two CR LF pairs come before "M1": 5 + 2 + 2 = 9.
    EXPECT_EQ(Edit_LineIndex(id, 2), 9) << "indexes count the CR LF characters";
    EXPECT_EQ(Edit_LineIndex(id, 3), -1);
}

TEST_F(TextWrap, AWordTooLongForALineIsBrokenInside)
{
    const auto result = lines("Overload", width("Over") + 1);
    // Only a minimum is asked for here; lines() itself checks that the pieces add up to the whole
    // word.
    EXPECT_GE(result.size(), 2u);
}

TEST_F(TextWrap, EmptyTextIsOneEmptyLine)
{
    EXPECT_EQ(lines("", 100), std::vector<std::string>{""});
}

TEST_F(TextWrap, OtherWindowsHaveNoLines)
{
    const HWND label = RegisterWindow(std::make_shared<MemoryWindow>());
    EXPECT_EQ(Edit_GetLineCount(label), 0);
    EXPECT_EQ(Edit_LineIndex(label, 0), -1);
    UnregisterWindow(label);
}

} // namespace
