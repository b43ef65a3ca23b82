// Fonts and text styles: the default font, the lists, the substitution of
// missing fonts with one message each, and the one repair message of the
// text styles.

#include "app/editing/fonts.h"

#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "tests/app/message_recorder.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontDatabase>

namespace relaywright {
namespace {

// Asks for the entry's length first and sizes the buffer to it, since GETFONTNAME gets only a bare
// pointer and cannot tell how much room there is. The blanks at the ends are trimmed so that
// padding does not enter the comparisons.
std::string fontName(int32_t n)
{
    std::string buffer(static_cast<size_t>(GETFONTNAMELENGTH(n)), ' ');
    GETFONTNAME(n, buffer.data());
    return rw::le::trim(buffer);
}

// The installed fonts and the default font name live outside the tests, so they are saved before
// and put back after each one; a test may replace either freely. The font table is emptied rather
// than restored, and tests that need it fill it themselves.
class FontsAndTextStyles : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = InstalledFonts();
        savedDefault_ = DefaultFontName();
    }
    void TearDown() override
    {
        SetInstalledFonts(saved_);
        SetDefaultFontName(savedDefault_);
        SIZEFONTTABLEARRAY(0);
    }
    testing::MessageRecorder messages;

private:
    std::vector<std::string> saved_;
    std::string savedDefault_;
};

TEST_F(FontsAndTextStyles, DefaultFontIsArialElseTheFirstInstalled)
{
    // Element 0 is an unused place, so real fonts count from 1 and 0 can mean "not found". The
    // match ignores case, and the name comes back as "Arial" although the list spells it in
    // capitals.
    SetInstalledFonts({"", "Courier New", "ARIAL"});
    EXPECT_EQ(GetDefaultFontName(), "Arial");
    SetInstalledFonts({"", "Zeta Sans", "Beta Serif"});
    EXPECT_EQ(GetDefaultFontName(), "Zeta Sans");
    // This list lacks even the unused element 0, so the fallback to the first installed font has
    // nothing to take and must give an empty name.
    SetInstalledFonts({});
    EXPECT_EQ(GetDefaultFontName(), "");
    // On this system: some installed scalable font, which the lists offer.
    ASSERT_GT(EnumerateInstalledFonts(), 0);
    EXPECT_GT(FindInstalledFont(GetDefaultFontName()), 0);
}

TEST_F(FontsAndTextStyles, FindIgnoresCaseAndBlanksAndTheListsHoldWhatTheyShould)
{
    SetInstalledFonts({"", "Courier New", "Arial"});
    EXPECT_EQ(FindInstalledFont("  arial "), 2);
    // The whole name has to match: an installed "Arial" does not answer for "Arial Black".
    EXPECT_EQ(FindInstalledFont("Arial Black"), 0);
    QComboBox names, sizes;
    FillFontNameList(names);
    EXPECT_EQ(GetComboListItems(names, false), (std::vector<std::string>{"Courier New", "Arial"}));
    EXPECT_EQ(GetComboListItems(names, true), GetComboListItems(names, false));
    FillFontSizeList(sizes);
    // The count and both ends fit steps of two, 2 + 35 * 2 = 72; the values between are not
    // checked.
    ASSERT_EQ(sizes.count(), 36);
    EXPECT_EQ(sizes.itemText(0), "2");
    EXPECT_EQ(sizes.itemText(35), "72");
    const std::vector<int32_t> offered = GetAvailableFontSizes("");
    // Sizes 40 down to 6 in steps of one make 35, and the unused element 0 brings the vector to
    // 36.
    ASSERT_EQ(offered.size(), 36u); // element 0 unused, then 40 down to 6
    EXPECT_EQ(offered[1], 40);
    EXPECT_EQ(offered[35], 6);
}

TEST_F(FontsAndTextStyles, EachMissingFontIsReplacedByTheDefaultWithItsOwnMessage)
{
    // The order matters: the enumeration fills the list from which GetDefaultFontName chooses, and
    // the default must be set before missing fonts can be replaced by it.
    EnumerateInstalledFonts();
    SetDefaultFontName(GetDefaultFontName());
    SIZEFONTTABLEARRAY(0);
    ADDFONTNAMETOFONTTABLE(DefaultFontName().c_str());
    ADDFONTNAMETOFONTTABLE("Missing One");
    ADDFONTNAMETOFONTTABLE("Missing Two");
    // Entry 1 is installed and stays out of the count. Entries 2 and 3 are overwritten in place,
    // so the table keeps its three entries and font indexes held elsewhere still point at a usable
    // font.
    EXPECT_EQ(SubstituteMissingFonts(), 2);
    ASSERT_EQ(messages.shown.size(), 2u);
    // The message shows names in capitals, so the expected text goes through the code page's own
    // upper-casing, which also covers letters beyond ASCII.
    const std::string upperDefault = rw::codepage::toUpper(DefaultFontName());
    EXPECT_EQ(messages.shown[0].text, "The diagram being loaded is using the font 'MISSING ONE', which cannot be found on "
                                      "this system. The font '" + upperDefault + "' will be substituted for it.");
    EXPECT_EQ(messages.shown[0].flags & msgbox::kIconMask, msgbox::kIconInformation);
    for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(fontName(n), DefaultFontName()) << n;
}

// The classic faces of diagrams made elsewhere are drawn through fontconfig's
// metric-compatible faces (fonts-liberation): they count as found and keep
// their names, so their texts keep their widths; a mere fallback does not.
TEST_F(FontsAndTextStyles, AFaceWithAMetricCompatibleSubstituteIsFound)
{
    if (!QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
        GTEST_SKIP() << "fonts-liberation is not installed";
    EnumerateInstalledFonts();
    SetDefaultFontName(GetDefaultFontName());
    SIZEFONTTABLEARRAY(0);
    for (const char* name : {"Arial", "TIMES NEW ROMAN", "courier new", "No Such Face"}) ADDFONTNAMETOFONTTABLE(name);
    // Only the fourth name is replaced. The other three match whatever their case, and the table
    // keeps them exactly as they were added.
    EXPECT_EQ(SubstituteMissingFonts(), 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("'NO SUCH FACE'"), std::string::npos);
    EXPECT_EQ(fontName(1), "Arial");
    EXPECT_EQ(fontName(2), "TIMES NEW ROMAN");
    EXPECT_EQ(fontName(3), "courier new");
    EXPECT_EQ(fontName(4), DefaultFontName());
    rw::FONTOPTIONS arial{}, liberation{};
    arial.FontIndex = 1;
    arial.FontSize = 10.0f;
    MeasureTextStyle(arial);
    // Renaming entry 1 between the two measurements lets both styles use the same index and size,
    // so the face alone can make the results differ.
    SETFONTNAME(1, "Liberation Sans");
    liberation.FontIndex = 1;
    liberation.FontSize = 10.0f;
    MeasureTextStyle(liberation);
    EXPECT_EQ(arial.Reserved20, liberation.Reserved20) << "Arial's widths";
}

TEST_F(FontsAndTextStyles, RepairedStylesAreMeasuredStoredAndReportedOnce)
{
    EnumerateInstalledFonts();
    SetDefaultFontName(GetDefaultFontName());
    SIZEFONTTABLEARRAY(0);
    ADDFONTNAMETOFONTTABLE(DefaultFontName().c_str());
    rw::FONTOPTIONS small{};
    small.FontIndex = 1;
    // Each style breaks one rule: size 4 is too small and comes back as 8, while index 7 points
    // past a table that holds one font.
    small.FontSize = 4;
    rw::FONTOPTIONS beyondTable = small;
    beyondTable.FontIndex = 7;
    beyondTable.FontSize = 10;
    rw::FONTOPTIONS noFont{}; // the terminal style becomes a copy of the wire-number style
    SETDLLDESCRIPTIONZOOM100STRUCTURE(small);
    SETDLLWIREIDZOOM100STRUCTURE(beyondTable);
    SETDLLTERMINALIDZOOM100STRUCTURE(noFont);

    // Three styles are set here, yet the call returns 4, so the result is not simply their number.
    // However many repairs there are, a single warning reports them.
    EXPECT_EQ(CheckDiagramTextStyles(), 4);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].flags & msgbox::kIconMask, msgbox::kIconWarning);
    rw::FONTOPTIONS description{}, terminal{}, terminalWindow1{};
    // The repair has to reach the styles of the windows as well as those at zoom 100, so the
    // results are read back through both kinds of getter.
    GETDLLDESCRIPTIONSTRUCTURE(0, description);
    EXPECT_EQ(description.FontSize, 8.0f);
    GETDLLTERMINALIDZOOM100STRUCTURE(terminal);
    EXPECT_EQ(terminal.FontIndex, 1);
    EXPECT_EQ(terminal.FontSize, 10.0f);
    GETDLLTERMINALIDSTRUCTURE(1, terminalWindow1);
    EXPECT_EQ(terminalWindow1.FontSize, 10.0f);
    // Measured: a 10-point font is taller and wider than an 8-point one.
    EXPECT_GT(terminal.LineHeight, description.LineHeight);
    EXPECT_GT(terminal.Reserved21, 0);
    EXPECT_GE(terminal.Reserved21, terminal.Reserved20);

    // A second check finds nothing to do, which shows that the repaired styles were stored and not
    // just counted.
    messages.shown.clear();
    EXPECT_EQ(CheckDiagramTextStyles(), 0);
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
} // namespace relaywright
