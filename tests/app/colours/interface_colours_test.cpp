/*
 * Tests how interface colours are worked out and painted onto the main window. System colour
 * values resolve to roles of the Qt palette, BuildInterfaceColors fills a shared table, and
 * ApplyProgramColors writes table and scheme colours through a ProgramColourSurface. A fake
 * surface records what is painted and can pretend that controls are absent, so no real window is
 * needed.
 */
#include "app/colours/interface_colours.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

using namespace relaywright;

namespace {

int32_t paletteColour(QPalette::ColorRole role)
{
    const QColor c = QGuiApplication::palette().color(QPalette::Active, role);
    return rgbColour(c.red(), c.green(), c.blue());
}

// A main window of named parts; the controls in `missing` do not exist.
class FakeWindow : public ProgramColourSurface {
public:
    // Keyed by control, item and part; the tests use item -1 where a control is addressed without
    // an index.
    std::map<std::tuple<std::string, int32_t, std::string>, int32_t> parts;
    std::set<std::string> missing;

    bool set(const ColourTarget& t, int32_t value) override
    {
        // False reports the target as absent and stores nothing, which is how it ends up in the
        // skipped list.
        if (missing.count(t.control)) return false;
        parts[{t.control, t.item, t.part}] = value;
        return true;
    }
    std::optional<int32_t> get(const ColourTarget& t) const override
    {
        const auto found = parts.find({t.control, t.item, t.part});
        // A part never set gives no value, which is different from the colour 0.
        if (found == parts.end()) return std::nullopt;
        return found->second;
    }
    int32_t at(const std::string& control, int32_t item, const std::string& part = "background") const
    {
        // Reading a part that was never painted throws, so a forgotten step fails the test instead
        // of passing as 0.
        return parts.at({control, item, part});
    }
};

} // namespace

TEST(InterfaceColours, SystemColoursResolveToPaletteRoles)
{
    EXPECT_EQ(GetSystemColor(systemColour(kSysButtonFace)), paletteColour(QPalette::Button));
    EXPECT_EQ(GetSystemColor(systemColour(kSysHighlight)), paletteColour(QPalette::Highlight));
    EXPECT_EQ(GetSystemColor(systemColour(kSysWindowText)), paletteColour(QPalette::Text));
    // A plain colour passes through unchanged.
    EXPECT_EQ(GetSystemColor(rgbColour(192, 192, 192)), rgbColour(192, 192, 192));
    EXPECT_EQ(GetSystemColor(systemColour(25)), 0);   // no such system colour
    EXPECT_EQ(GetSystemColor(systemColour(999)), 0);
}

TEST(InterfaceColours, TableEntries)
{
    // The table must be built before it is read through the reference below.
    BuildInterfaceColors();
    const InterfaceColourTable& c = InterfaceColors();
    EXPECT_EQ(c[0], paletteColour(QPalette::Button));
    EXPECT_EQ(c[1], c[0]);
    EXPECT_EQ(c[2], systemColour(kSysButtonFace)); // kept as the system value, resolved when painted
    EXPECT_EQ(c[3], systemColour(kSysButtonText));
    EXPECT_EQ(c[5], rgbColour(165, 190, 255));
    EXPECT_EQ(c[9], paletteColour(QPalette::Highlight));
    EXPECT_EQ(c[11], paletteColour(QPalette::HighlightedText));
    EXPECT_EQ(c[23], systemColour(kSysHighlight));
    EXPECT_EQ(c[44], rgbColour(255, 255, 190));
    EXPECT_EQ(c[47], rgbColour(255, 210, 210));
    for (const int unset : {8, 17, 18, 22, 27, 28, 29, 30, 34, 37, 38, 39}) EXPECT_EQ(c[unset], 0) << unset;
}

TEST(InterfaceColours, ProgramColoursCopyAndSkipPerStep)
{
    InterfaceColourTable c{};
    // Each entry is 1000 plus its index, so a painted value names its source: 1011 comes from
    // entry 11 and 1023 from entry 23.
    for (int i = 0; i < kInterfaceColourCount; ++i) c[i] = 1000 + i;
    ColorScheme scheme;
    scheme.Background = 77;
    FakeWindow window;
    // These two are sources that the painting reads back: 55 must reach picActiveHelp and 66
    // picToolbarSpacingTextContainer.
    window.parts[{"txActiveHelp", -1, "background"}] = 55;
    window.parts[{"cttoolbarSpacing", -1, "background"}] = 66;
    window.missing = {"pnlstatus", "commandbarWindow"};

    const auto skipped = ApplyProgramColors(window, c, scheme);
    std::set<std::string> skippedControls;
    // A set is used so that a control skipped for several targets counts once.
    for (const ColourTarget& t : skipped) skippedControls.insert(t.control);
    EXPECT_EQ(skippedControls, (std::set<std::string>{"pnlstatus", "commandbarWindow"}));

    // The main form takes the scheme's background, not a table entry.
    EXPECT_EQ(window.at("frmmain", -1), 77);
    EXPECT_EQ(window.at("pnlToolBar", 18), 1000);
    // Counted rather than read, since at() would throw for an unpainted item.
    EXPECT_EQ(window.parts.count({"pnlToolBar", 1, "background"}), 0u);
    EXPECT_EQ(window.at("WindowDivider", -1), 1001);
    EXPECT_EQ(window.at("picActiveHelp", -1), 55);
    EXPECT_EQ(window.at("ribLabelToolbar", -1, "button background"), 1000);
    EXPECT_EQ(window.at("picProperties", 2), rgbColour(255, 255, 255));
    EXPECT_EQ(window.at("picProperties", 18), rgbColour(255, 255, 255));
    EXPECT_EQ(window.at("picProperties", 13), rgbColour(240, 240, 240));
    EXPECT_EQ(window.at("picToolbarSpacingTextContainer", 1), 66);
    // The same call also carries settings that are not colours, such as this style number.
    EXPECT_EQ(window.at("TXRuler1", 1, "style"), 3);
    EXPECT_EQ(window.at("MainTabToolBar", -1, "hot text"), 1011);
    EXPECT_EQ(window.at("commandbarMainMenu", -1, "colour slot 30"), 1000);
    EXPECT_EQ(window.at("ctlistSimulationScript", -1, "selected row"), 1023);
    EXPECT_EQ(window.at("uctoolbarAMPropChild", 0), rgbColour(255, 255, 235));
}
