/*
 * Tests colour schemes from their byte layout, through listing, finding and reading them in a
 * file, to the scheme finally shown. The fixture encodes records into a file in the settings
 * folder, with stray bytes at the end where a damaged file is wanted, and the readers then work on
 * that path. They answer -1 for a missing or damaged file, and scheme numbers count records from
 * 1. When no scheme can be read, the display falls back to the built-in default. The remaining
 * tests cover printing, screen depth, the schemes written by the build and the service that
 * supplies the current scheme.
 */
#include "app/colours/colour_schemes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <fstream>

#include "app/colours/interface_colours.h"
#include "tests/app/settings/settings_test_support.h"

using namespace relaywright;
using relaywright::testing::SettingsFolderTest;

namespace {

ColorScheme defaultScheme()
{
    // SetDefaultColorScheme leaves some fields alone, so it starts from a fresh scheme; results
    // can then be compared with ==.
    ColorScheme scheme;
    SetDefaultColorScheme(scheme);
    return scheme;
}

// The background serves as a marker that tells which record was read, and a tag other than the
// default keeps the scheme out of the listing.
ColorScheme namedScheme(const std::string& name, int32_t background, float tag = kColorSchemeTag)
{
    ColorScheme scheme = defaultScheme();
    scheme.Name = name;
    scheme.Background = background;
    scheme.Tag = tag;
    return scheme;
}

class ColourSchemes : public SettingsFolderTest {
protected:
    std::string file() const { return ColorSchemeFile(); }
    // Records follow one another with no header or count, so extra bytes leave a partial record at
    // the end. The stream closes on return, before a reader opens the file.
    void writeSchemes(const std::vector<ColorScheme>& schemes, std::size_t extraBytes = 0) const
    {
        std::ofstream out(toFileSystemPath(file()), std::ios::binary);
        for (const ColorScheme& scheme : schemes) {
            const ColorSchemeBytes bytes = encodeColorScheme(scheme);
            out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        out << std::string(extraBytes, 'x');
    }
};

} // namespace

TEST(ColourSchemeRecord, DefaultSchemeLayout)
{
    const ColorSchemeBytes bytes = encodeColorScheme(defaultScheme());
    // The name fills 48 bytes padded with blanks: 23 characters of default name and 25 blanks.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 48), std::string(kDefaultColorSchemeName) + std::string(25, ' '));
    EXPECT_EQ(rw::le::loadU32(&bytes[48]), rw::le::floatBits(1.0f));
    // The colours here are four bytes each, so entry 9 of the group at 52 lies at 52 + 36 = 88.
    EXPECT_EQ(rw::le::loadI32(&bytes[52 + 4 * 9]), rgbColour(0, 0, 255));
    EXPECT_EQ(rw::le::loadI32(&bytes[116]), rgbColour(192, 192, 192));
    EXPECT_EQ(rw::le::loadI32(&bytes[120 + 4 * 3]), rgbColour(255, 255, 0));
    EXPECT_EQ(rw::le::loadI32(&bytes[148]), rgbColour(255, 255, 255)); // label box text 3
    EXPECT_EQ(rw::le::loadI32(&bytes[160]), rgbColour(255, 0, 0));
    EXPECT_EQ(rw::le::loadI32(&bytes[188]), rgbColour(0, 255, 255));
    EXPECT_EQ(rw::le::loadI32(&bytes[212]), 0);
    EXPECT_EQ(rw::le::loadI32(&bytes[216 + 4]), rgbColour(255, 0, 0));
    EXPECT_EQ(rw::le::loadI32(&bytes[240]), rgbColour(235, 255, 245));
    EXPECT_EQ(rw::le::loadU32(&bytes[252]), 0x4640E62Cu);
    // Decoding keeps the padding; trimming is left to the functions that list and find names.
    EXPECT_EQ(decodeColorScheme(bytes).Name, std::string(kDefaultColorSchemeName) + std::string(25, ' '));
}

TEST(ColourSchemeRecord, DefaultKeepsTheFieldsItLeavesUnset)
{
    ColorScheme scheme;
    // Marker values show that these fields survive, so a caller that reuses a scheme keeps
    // whatever they held before.
    scheme.LabelBoxFills[4] = 11;
    scheme.DrawingObjects = 22;
    scheme.NotSet[7] = 33;
    SetDefaultColorScheme(scheme);
    EXPECT_EQ(scheme.LabelBoxFills[4], 11);
    EXPECT_EQ(scheme.DrawingObjects, 22);
    EXPECT_EQ(scheme.NotSet[7], 33);
}

TEST_F(ColourSchemes, ListingFindingAndReading)
{
    // The backgrounds 1 to 4 equal the record numbers. Record 2 has a blank name and record 3
    // another tag, so the listing passes over both.
    writeSchemes({namedScheme("Alpha", 1), namedScheme("   ", 2), namedScheme("Hidden", 3, 1.0f),
                  namedScheme("  Beta Dark", 4)});
    std::vector<std::string> names{"stale", "entries"};
    EXPECT_EQ(ReadColorSchemeNames(file(), names), 2);
    // Entry 0 is always an empty string and the stale entries are gone, so two listed schemes give
    // three strings.
    EXPECT_EQ(names, (std::vector<std::string>{"", "Alpha", "Beta Dark"}));

    // The result is the record number 4, not the place 2 in the list of names. Case and outer
    // blanks do not matter.
    EXPECT_EQ(FindColorScheme(file(), "beta dark   "), 4);
    EXPECT_EQ(FindColorScheme(file(), " HIDDEN"), 3); // another tag: not listed, yet found by name
    EXPECT_EQ(FindColorScheme(file(), "Gamma"), 0);

    ColorScheme display;
    // An empty message means that the scheme was read.
    EXPECT_TRUE(SelectDisplayScheme(file(), "hidden", display).empty());
    EXPECT_EQ(display.Background, 3);
    // The valid numbers are 1 to 4, so these lie just below, negative and just above.
    for (const int32_t number : {0, -1, 5}) EXPECT_EQ(ReadColorScheme(file(), number, display), -1) << number;
}

TEST_F(ColourSchemes, ComboListsTheSchemesAndSelectsTheNamedOne)
{
    QComboBox combo;
    combo.addItem("stale");
    // Even when the file is missing, the old entries are cleared.
    EXPECT_EQ(FillSchemeCombo(combo, file(), "Alpha"), -1);
    EXPECT_EQ(combo.count(), 0);

    writeSchemes({namedScheme("Alpha", 1), namedScheme("Beta", 2)});
    EXPECT_EQ(FillSchemeCombo(combo, file(), " beta"), 2);
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), "Beta");
    // An unknown name drops the selection that the previous call left on Beta.
    FillSchemeCombo(combo, file(), "Gamma");
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST_F(ColourSchemes, EmptyMissingAndDamagedFilesGiveTheDefault)
{
    std::vector<std::string> names;
    // The values differ from the default, so equality afterwards proves that the scheme was
    // replaced.
    ColorScheme display = namedScheme("old", 9);

    EXPECT_EQ(ReadColorSchemeNames(file(), names), -1); // missing
    EXPECT_EQ(FindColorScheme(file(), kDefaultColorSchemeName), -1);
    // A missing file is no reason for a message; the default is used silently.
    EXPECT_EQ(SelectDisplayScheme(file(), kDefaultColorSchemeName, display), "");
    EXPECT_EQ(display, defaultScheme());

    // This creates a file of zero bytes, which counts as holding no schemes and gives 0 where a
    // missing file gives -1.
    writeSchemes({});
    EXPECT_EQ(ReadColorSchemeNames(file(), names), 0);
    EXPECT_EQ(names.size(), 1u);
    EXPECT_EQ(FindColorScheme(file(), kDefaultColorSchemeName), 0);
    display = namedScheme("old", 9);
    EXPECT_EQ(SelectDisplayScheme(file(), kDefaultColorSchemeName, display), "");
    EXPECT_EQ(display, defaultScheme());

    // A truncated record: nothing is read from the file, and the user is told.
    for (const std::size_t extra : {std::size_t(1), std::size_t(255)}) {
        // The first record is complete, yet it is refused as well: one partial record spoils the
        // whole file.
        writeSchemes({namedScheme("Alpha", 1)}, extra);
        EXPECT_EQ(ReadColorSchemeNames(file(), names), -1);
        EXPECT_EQ(FindColorScheme(file(), "Alpha"), -1);
        EXPECT_EQ(ReadColorScheme(file(), 1, display), -1);
        display = namedScheme("old", 9);
        const std::string message = SelectDisplayScheme(file(), "Alpha", display);
        EXPECT_NE(message.find("damaged"), std::string::npos);
        EXPECT_EQ(display, defaultScheme());
    }
}

TEST_F(ColourSchemes, PrintingSchemeIsWhiteWithBlackLinesAndTheBasicPalette)
{
    ColorScheme printing;
    SetPrintingScheme(printing);
    EXPECT_EQ(printing.Background, rgbColour(255, 255, 255));
    EXPECT_EQ(printing.Palette, kBasicColours);
    // Every colour but the background and the palette is 0.
    ColorScheme rest = printing;
    rest.Background = 0;
    rest.Palette = {};
    int32_t restColours = 0;
    // The colours are combined with OR, so a single nonzero one would leave a nonzero result.
    forEachSchemeColour(rest, [&](int32_t colour) { restColours |= colour; });
    EXPECT_EQ(restColours, 0);
}

TEST(DisplayedColours, TrueColourScreensShowColoursUnchanged)
{
    // These components cannot be shown exactly at 16 bits, which makes the rounding visible.
    const int32_t odd = rgbColour(7, 129, 250);
    EXPECT_EQ(displayedColourAtDepth(odd, 24), odd);
    EXPECT_EQ(displayedColourAtDepth(odd, 32), odd);
    const int32_t shown = displayedColourAtDepth(odd, 16);
    EXPECT_NE(shown, odd);
    EXPECT_EQ(displayedColourAtDepth(shown, 16), shown); // a shown colour shows as itself
    EXPECT_EQ(displayedColourAtDepth(rgbColour(255, 255, 255), 16), rgbColour(255, 255, 255));

    ColorScheme scheme = defaultScheme();
    scheme.Background = systemColour(kSysButtonFace);
    MakeSchemeColorsDisplayable(scheme);
    // The system colour is resolved first and then fitted to the depth of whatever screen the test
    // runs on.
    EXPECT_EQ(scheme.Background, displayedColourAtDepth(GetSystemColor(systemColour(kSysButtonFace)),
                                                         QGuiApplication::primaryScreen()->depth()));
}

TEST(ShippedSchemes, TheBuildWritesTheThreeSchemes)
{
    const std::string file = QCoreApplication::applicationDirPath().toStdString() + "/" + kColorSchemeFileName;
    std::vector<std::string> names;
    // The count is 3 although the vector holds four strings, because of the empty entry 0.
    ASSERT_EQ(ReadColorSchemeNames(file, names), 3);
    EXPECT_EQ(names,
              (std::vector<std::string>{"", kDefaultColorSchemeName, "Relaywright Dark", "Relaywright High Contrast"}));
    ColorScheme traditional;
    ASSERT_EQ(ReadColorScheme(file, 1, traditional), 0);
    ColorScheme expected = defaultScheme();
    expected.Name = traditional.Name; // stored blank-padded
    EXPECT_EQ(traditional, expected);
    ColorScheme dark;
    ASSERT_EQ(ReadColorScheme(file, FindColorScheme(file, "relaywright dark"), dark), 0);
    EXPECT_LT(dark.Background & 0xFF, 64);
    EXPECT_GT(dark.ConnectingLines & 0xFF, 192);
}

// The display scheme comes from where the start-up keeps it; without that
// source, and while the source's scheme has no name, the built-in one answers.
TEST(CurrentDisplayScheme, AnswersTheInstalledSchemeOrTheBuiltInOne)
{
    // The services are shared by the whole process, so they are saved here and put back at the
    // end.
    const ColourSchemeServices saved = colourSchemeServices();
    resetColourSchemeServices();
    EXPECT_EQ(currentDisplayScheme(), defaultScheme());

    ColorScheme installed = defaultScheme();
    installed.Name = "Installed";
    installed.Background = 0x102030;
    // The lambda refers to the local scheme, so the name cleared below is seen by the next call,
    // and the service must be replaced before this test returns.
    colourSchemeServices().displayScheme = [&] { return installed; };
    EXPECT_EQ(currentDisplayScheme(), installed);
    installed.Name.clear();
    EXPECT_EQ(currentDisplayScheme().Name, kDefaultColorSchemeName);
    // A scheme without a name is passed over as a whole; its background is not mixed into the
    // built-in one.
    EXPECT_EQ(currentDisplayScheme().Background, defaultScheme().Background);
    colourSchemeServices() = saved;
}
