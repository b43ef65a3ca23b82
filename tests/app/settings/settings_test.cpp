/*
 * Checks how ini settings are read and written, which texts their values become, and how screen
 * sizes turn into twips. The ini tests use the fixture to work on settings files, then read or
 * write a key and compare the typed result or the text left in the file. The screen tests do
 * without the fixture, but one of them needs a running QGuiApplication with a screen.
 */
#include "app/settings/settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include "shared/vbmath.h"
#include "tests/app/settings/settings_test_support.h"

using namespace relaywright;
using relaywright::testing::Settings;

namespace {

struct IniCase {
    const char* stored; // nullptr: no key
    int32_t kind;
    IniValue defaultValue;
    IniBound minimum, maximum;
    IniValue expected;
    int32_t expectedKind;
};

} // namespace

TEST_F(Settings, GetIniValueAppliesKindDefaultAndBounds)
{
    // A minimum is applied before a maximum, so 5 with bounds 10 and 8 first rises to 10 and then
    // drops to 8. Text that is no number counts as 0, not as missing, which is why "abc" ends at
    // the minimum 2 and not at the default 5. For text the maximum is a length: "abcdef" with 3
    // gives "abc".
    const IniCase cases[] = {
        {nullptr, kIniNumber, 5.0, kNotSet, kNotSet, 5.0, kIniNumber},           // missing key
        {"", kIniNumber, 5.0, kNotSet, kNotSet, 5.0, kIniNumber},                // empty value
        {"007", kIniAuto, 1.0, kNotSet, kNotSet, 7.0, kIniNumber},
        {"abc", kIniAuto, 1.0, kNotSet, kNotSet, std::string("abc"), kIniText},
        {"abc", kIniNumber, 5.0, 2.0, 50.0, 2.0, kIniNumber},                    // 0, raised to the minimum
        {"100", kIniNumber, 14460.0, 3000.0, 28800.0, 3000.0, kIniNumber},
        {"99999", kIniNumber, 14460.0, 3000.0, 28800.0, 28800.0, kIniNumber},
        {"5", kIniNumber, 0.0, 10.0, 8.0, 8.0, kIniNumber},                      // minimum above maximum
        {" 12.5e1 xyz", kIniNumber, 0.0, kNotSet, kNotSet, 125.0, kIniNumber},   // leading number
        {"&H808080", kIniNumber, 0.0, kNotSet, kNotSet, 8421504.0, kIniNumber},
        {"abcdef", kIniText, std::string(), kNotSet, 3.0, std::string("abc"), kIniText},
        {"12", 3600, 0.0, 50.0, 8.0, std::string("12"), 3600},                   // other kinds: text, unbounded
        {nullptr, kIniAuto, std::string("abc"), kNotSet, kNotSet, std::string("abc"), kIniText},
    };
    for (const IniCase& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        writeMain(c.stored ? std::string("[Section]\nKey=") + c.stored + "\n" : "[Section]\n");
        // The call writes the kind it settled on back into this variable, for example kIniNumber
        // for an automatic "007", so each case needs a fresh copy.
        int32_t kind = c.kind;
        EXPECT_EQ(GetIniValue("  ", "section", "KEY", c.defaultValue, kind, c.minimum, c.maximum), c.expected);
        EXPECT_EQ(kind, c.expectedKind);
    }
}

TEST_F(Settings, GetIniValueReadsOtherFilesAndCutsAtTheBuffer)
{
    writeGeneral("[Auto Save]\nDelay=" + std::string(1500, '7') + "\n");
    // Asked for as text, so the digits are not turned into a number and the cut shows in the
    // length.
    const std::string text = iniText(GetIniValue(GeneralSettingsFile(), "Auto Save", "Delay", "", kIniText));
    EXPECT_EQ(text.size(), kIniReadBuffer - 1);
    // An empty file name means the main settings file, where this key is not set, so the default
    // comes back.
    EXPECT_EQ(iniText(GetIniValue("", "Auto Save", "Delay", "none", kIniText)), "none");
}

TEST_F(Settings, OnlyTheExactTextTrueIsTrue)
{
    EXPECT_TRUE(iniIsTrue(std::string("True")));
    for (const char* text : {"true", "TRUE", "True ", "-1", "1"}) EXPECT_FALSE(iniIsTrue(std::string(text))) << text;
    EXPECT_FALSE(iniIsTrue(1.0));
}

TEST_F(Settings, ValueTexts)
{
    EXPECT_EQ(iniIntText(-1), "-1");
    EXPECT_EQ(iniSingleText(1.0f), "1");
    EXPECT_EQ(iniSingleText(0.2f), "0.2");
    EXPECT_EQ(iniSingleText(1.5f), "1.5");
    EXPECT_EQ(iniSingleText(10320.0f), "10320");
    // 2.5 gives 2, where rounding halves up would give 3. Values beyond the 32-bit range stop at
    // its end, since a plain conversion of 1e20 would be undefined.
    EXPECT_EQ(iniInt(2.5), 2);
    EXPECT_EQ(iniInt(1e20), INT32_MAX);
}

TEST(ScreenMetricsTest, TwipsAtTheLogicalDpi)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const ScreenMetrics metrics = ScreenMetrics::ofPrimaryScreen();
    EXPECT_DOUBLE_EQ(metrics.twipsPerPixelX, 1440.0 / screen->logicalDotsPerInchX());
    // An inch has 1440 twips, so at 96 dots per inch a width of 1920 pixels is 1920 * 15 = 28800.
    // Width and height each use the dots per inch of their own direction.
    EXPECT_EQ(metrics.widthTwips, rw::roundHalfEven(screen->size().width() * 1440.0 / screen->logicalDotsPerInchX()));
    EXPECT_EQ(metrics.heightTwips,
              rw::roundHalfEven(screen->size().height() * 1440.0 / screen->logicalDotsPerInchY()));
}

TEST_F(Settings, AValueWithALineBreakIsNotWritten)
{
    writeMain("[Files]\nLast Diagram Name=/d/old.LAD\n");
    // Written as it is, this value would open a second section and set a key in it. The whole
    // write is dropped, so the old name stays.
    WriteIniValue(MainSettingsFile(), "Files", "Last Diagram Name", "/d/a\n[Main Form]\nWidth=1");
    EXPECT_EQ(readAll(kMainSettingsFileName), "[Files]\nLast Diagram Name=/d/old.LAD\n");
}

TEST_F(Settings, SoundBrowserLibraryName)
{
    EXPECT_EQ(LoadSoundBrowserLibraryName(), "");
    SaveSoundBrowserLibraryName("  Bells  ");
    EXPECT_EQ(LoadSoundBrowserLibraryName(), "Bells");
}

// Every key the settings read, with a value that is not its default; SaveSettings
// must write back exactly these texts in its order.

TEST(ScreenTwips, LayoutFactorsOfTheScreensDotsPerInch)
{
    EXPECT_EQ(screenTwipsPerPixel(96, 96), (TwipsPerPixel{15, 15}));
    // Not the plain quotient, which would be 1440 / 144 = 10. At 120 the second factor differs as
    // well, 12.5 instead of 12, so these factors cannot be replaced by the division used for
    // ScreenMetrics.
    EXPECT_EQ(screenTwipsPerPixel(144, 144), (TwipsPerPixel{10.6, 10.6}));
    EXPECT_EQ(screenTwipsPerPixel(120, 120), (TwipsPerPixel{12, 12.5}));
    EXPECT_EQ(screenTwipsPerPixel(120, 96), (TwipsPerPixel{12, 12.5})); // only the horizontal value decides
    EXPECT_EQ(screenTwipsPerPixel(192, 192), (TwipsPerPixel{7.5, 7.5}));
}
