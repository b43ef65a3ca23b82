#include "app/text/date_values.h"
#include "app/text/list_utils.h"
#include "app/text/number_utils.h"
#include "app/text/text_utils.h"

#include <gtest/gtest.h>

using namespace relaywright;

TEST(TextUtils, SearchAndReplace)
{
    EXPECT_EQ(ReplaceUntilStable("a    b", "  ", " "), "a b");
    EXPECT_EQ(ReplaceUntilStable("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceUntilStable("a;b", ";", ";;"), "a;;b"); // would never settle: one pass
    EXPECT_EQ(FindNthOccurrence("aaa", "aa", 2), 2);
    EXPECT_EQ(FindNthOccurrence("aaa", "aa", 3), 0);
    EXPECT_EQ(FindNthOccurrence("abcabc", "bc", 1), 2);
    EXPECT_EQ(FindNthOccurrence("abc", "b", 0), 0);
    EXPECT_EQ(TrimAtNull(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(TrimAtNull("abc"), "abc");
}

TEST(TextUtils, SemicolonFields)
{
    struct Case {
        const char* text;
        int n;
        const char* field;
    };
    const Case cases[] = {{"a;b;c", 2, "b"}, {"a;b;c", 3, "c"}, {"a;b;c", 4, ""}, {"abc", 1, "abc"},
                          {"", 1, ""},       {"a;b", 0, ""},    {";x", 1, ""},    {"a;;c", 2, ""}};
    for (const Case& c : cases) EXPECT_EQ(GetSemicolonField(c.text, c.n), c.field) << c.text << " " << c.n;
}

TEST(TextUtils, NamesOfMonthsAndPlanes)
{
    EXPECT_EQ(MonthName(1), "January");
    EXPECT_EQ(MonthName(12), "December");
    EXPECT_EQ(MonthName(0), "");
    EXPECT_EQ(MonthName(13), "");
    EXPECT_EQ(OrientationText(0), "Vertical");
    EXPECT_EQ(OrientationText(1), "Horizontal");
    EXPECT_EQ(OrientationText(2), "");
}

TEST(TextUtils, DateValuesAndTimeStampNames)
{
    const QDateTime noon(QDate(2024, 3, 5), QTime(12, 0, 0, 700));
    EXPECT_DOUBLE_EQ(toDateValue(noon), 45356.5); // whole seconds, days since 30 December 1899
    EXPECT_DOUBLE_EQ(toDateValue(QDateTime(QDate(1899, 12, 30), QTime(6, 0))), 0.25);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(timeStampFolderName(QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30)), english), "2024-3-5 [10-15-30 AM]");
}

TEST(ListUtils, TextArrays)
{
    TextArray names{"zero", "one", "Two"};
    EXPECT_EQ(IsStringInArray(names, "one"), 1);
    EXPECT_EQ(IsStringInArray(names, "zero"), 0); // element 0 is not visited
    EXPECT_EQ(FindStringInArray(names, "zero", true), 0);
    EXPECT_EQ(FindStringInArray(names, "two", true), -1);
    EXPECT_EQ(FindStringInArray(names, "two", false), 2);
    EXPECT_EQ(AppendStringToArray(names, "three"), 3);
    EXPECT_EQ(names.back(), "three");

    TextArray empty;
    EXPECT_EQ(AppendStringToArray(empty, "first"), 0);
    EXPECT_EQ(FindLongInArray(std::vector<int32_t>{7, 8, 7}, 7), 2);
    EXPECT_EQ(FindLongInArray(std::vector<int32_t>{7}, 7), 0);
}

TEST(ListUtils, InsertClampsTheIndex)
{
    TextArray a{"a", "b", "c", "d"};
    EXPECT_EQ(InsertStringInArray(a, 10, "x"), 4);
    EXPECT_EQ(a, (TextArray{"a", "b", "c", "x", "d"})); // before the old last element
    EXPECT_EQ(InsertStringInArray(a, -5, "y"), 5);
    EXPECT_EQ(a.front(), "y");
    TextArray none;
    EXPECT_EQ(InsertStringInArray(none, 3, "z"), 0);
    EXPECT_EQ(none, TextArray{"z"});
}

TEST(ListUtils, RemoveEmptyStrings)
{
    TextArray some{"", " ", "a", "", "b"};
    RemoveEmptyStrings(some);
    EXPECT_EQ(some, (TextArray{"a", "b"}));
    TextArray blanks{"", " "};
    RemoveEmptyStrings(blanks);
    EXPECT_EQ(blanks, TextArray{""});
}

TEST(ListUtils, CellEntriesPointsAndRectangles)
{
    std::vector<CellEntry> entries{{1, 2, 3, 0, 0}, {1, 2, 3, 0, 0}, {1, 2, 3, 0, 0}};
    SetCellEntryValues(entries, 1, 2, 3, 9, -1);
    EXPECT_EQ(entries[0][3], 0); // entry 0 is not visited
    EXPECT_EQ(entries[1], (CellEntry{1, 2, 3, 9, 0}));
    EXPECT_EQ(entries[2][3], 0); // only the first match

    const std::vector<gdi::POINT> points{{5, 1}, {-2, 7}, {100, 100}};
    const gdi::RECT box = GetPointsBoundingBox(points, 1);
    EXPECT_EQ(std::tie(box.left, box.top, box.right, box.bottom), std::make_tuple(-2, 1, 5, 7));
    EXPECT_TRUE(PointArraysEqual(points, std::vector<gdi::POINT>(points)));
    EXPECT_FALSE(PointArraysEqual(points, std::span(points).first(2)));

    const std::vector<gdi::RECT> rects{{-50, -50, 50, 50}, {10, 10, 20, 20}, {0, 0, 0, 0}, {15, 5, 30, 15}};
    const gdi::RECT united = UnionRectangles(rects, 3);
    EXPECT_EQ(std::tie(united.left, united.top, united.right, united.bottom), std::make_tuple(10, 5, 30, 20));
    const gdi::RECT none = UnionRectangles(rects, 0);
    EXPECT_EQ(std::tie(none.left, none.top, none.right, none.bottom), std::make_tuple(0, 0, 0, 0));
    const gdi::RECT cut = UnionRectangles(rects, 99); // counted to the array's end
    EXPECT_EQ(cut.right, 30);
}

TEST(ListUtils, CountConnectionBits)
{
    EXPECT_EQ(CountConnectionBits(std::vector<int32_t>{-1, 1, 1, -1, -1, 0xFF}), 6);
    EXPECT_EQ(CountConnectionBits(std::vector<int32_t>{0, 2, 3, 0, 0, 0xAA}), 1);
    EXPECT_EQ(CountConnectionBits(std::vector<int32_t>{0, 1}), 1); // missing words count nothing
}

TEST(NumberUtils, AnglesUnitsAndWindows)
{
    struct AngleCase {
        int x, y;
        double degrees;
    };
    const AngleCase angles[] = {{1, 0, 0}, {-1, 0, 180}, {-1, -1, -135}, {0, 0, 90}, {0, -3, -90}, {1, 1, 45}, {-1, 1, 135}};
    for (const AngleCase& c : angles) EXPECT_NEAR(VectorAngleDegrees(c.x, c.y), c.degrees, 1e-9) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(MillimetersToInches(25.4f), 1.0f);
    EXPECT_FLOAT_EQ(InchesToMillimeters(2.0f), 50.8f);
    EXPECT_EQ(GetOtherWindowIndex(0), 1);
    EXPECT_EQ(GetOtherWindowIndex(1), 0);
}
