/*
 * Exercises the display settings and the small drawing helpers that depend on them: crossover
 * styles, flags, text layout, palette matching, and wires and boxes drawn on a canvas. Most checks
 * store a value through one engine call and read its effect through another. The values are global
 * and carry over between calls, so the order of steps within a test matters.
 */
#include "engine/display/display_options.h"
#include "engine/model/project_access.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "tests/engine/display/display_test_support.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <array>

using namespace rw16;

namespace {

// Red sits in the low byte, so rgb(255, 0, 0) is 0x0000FF. The parts are not masked and must each
// be 0 to 255.
constexpr int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

using DisplayOptions = display_test::DisplayStateTest;

TEST_F(DisplayOptions, CrossoverSelectionsFollowTheTwoStyles)
{
    struct Case {
        int32_t connection, noConnection, count;
        std::array<int32_t, 3> styles;
    };
    // Entry 0 is the connection style itself. A no-connection style of 0 gives two selections,
    // entries 1 and 2 set to 2 and 3; a style of 1 gives one, entry 1 set to 4. The rows share one
    // state and cannot be reordered.
    const Case cases[] = {
        {1, 1, 1, {1, 4, 0}}, // entry 2 unchanged from the start (0)
        {0, 0, 2, {0, 2, 3}},
        {1, 0, 2, {1, 2, 3}},
        {0, 1, 1, {0, 4, 3}}, // entry 2 keeps the 3 of before
        {2, 0, 1, {0, 4, 3}}, // any other pair changes nothing
    };
    rw::CrossoverOptionsWide wide{};
    for (const Case& c : cases) {
        SETXOVERCONNECTION(c.connection);
        SETXOVERNOCONNECTION(c.noConnection);
        SETXOVERSELECTIONS();
        GETDLLXOVERSTRUCTURE(wide);
        EXPECT_EQ(GETXOVERMAXSELECTIONS(), c.count) << c.connection << c.noConnection;
        EXPECT_EQ((std::array{wide.StyleEntry0, wide.StyleEntry1, wide.StyleEntry2}), c.styles)
            << c.connection << c.noConnection;
    }
    EXPECT_EQ(wide.BoxSize0, 15);
    SETXOVERCONNECTION(0x101); // the low byte is stored
    EXPECT_EQ(GETXOVERCONNECTION(), 1);
}

TEST_F(DisplayOptions, FlagsAndTextLayout)
{
    SETGLBDISPLAYOUTLINES();
    EXPECT_EQ(GETGLBDISPLAYOUTLINES(), 1);
    RESETGLBDISPLAYOUTLINES();
    EXPECT_EQ(GETGLBDISPLAYOUTLINES(), 0);
    SETGLBDISPLAYDRAWINGLAYERLOCK(-1);
    EXPECT_EQ(GETGLBDISPLAYDRAWINGLAYERLOCK(), -1);
    SETGLBDISPLAYDRAWINGLAYERLOCK(0);

    EXPECT_EQ(ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(1, 1), 0);
    // A first argument of 0 only reads: the 7 is not stored, and the 1 written before comes back.
    EXPECT_EQ(ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(0, 7), 1);
    EXPECT_EQ(textLayoutType(), 1);
    ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(1, 0);

    // 2 and 21 are supported while their outer neighbours 1 and 22 are not.
    EXPECT_EQ(SYMBOLCLASSTYPESUPPORTSSOUNDEFFECTS(2), 1);
    EXPECT_EQ(SYMBOLCLASSTYPESUPPORTSSOUNDEFFECTS(21), 1);
    EXPECT_EQ(SYMBOLCLASSTYPESUPPORTSSOUNDEFFECTS(1), 0);
    EXPECT_EQ(SYMBOLCLASSTYPESUPPORTSSOUNDEFFECTS(22), 0);
}

TEST_F(DisplayOptions, SchemeColourConversion)
{
    for (int i = 0; i < 16; ++i) SETDLLQBCOLORS(i, rgb(16 * i, 0, 0));
    SETDLLQBCOLORS(12, rgb(255, 0, 0));
    std::array<uint8_t, 256> scheme{};
    // Words 13 to 28 hold 1000 to 1015, so a converted colour reveals the palette index it came
    // from: 1012 is index 12.
    for (int i = 0; i < 16; ++i) rw::le::storeI32(scheme.data() + 4 * (13 + i), 1000 + i);
    SETDLLSCHEMEINFO(0, scheme.data());

    EXPECT_EQ(GETCLOSESTQBCOLORINDEX(rgb(8, 0, 0)), 0); // halfway between 0 and 1: the lower
    // Entry 12 is 5 away at 255, while entry 15, at 240, is 10 away.
    EXPECT_EQ(GETCLOSESTQBCOLORINDEX(rgb(250, 0, 0)), 12);

    // An argument of 2 asks for the option, 1 turns it on and 0 turns it off; both setting calls
    // answer 0.
    EXPECT_EQ(ACCESSCONVERTTOSCHEMECOLORS(2), 0);
    EXPECT_EQ(convertToSchemeColor(0, rgb(255, 0, 0)), rgb(255, 0, 0)); // option off
    EXPECT_EQ(ACCESSCONVERTTOSCHEMECOLORS(1), 0);
    EXPECT_EQ(ACCESSCONVERTTOSCHEMECOLORS(2), 1);
    EXPECT_EQ(convertToSchemeColor(0, rgb(255, 0, 0)), 1012);
    EXPECT_EQ(convertToSchemeColor(1, rgb(255, 0, 0)), rgb(255, 0, 0)); // printing keeps the colour
    EXPECT_EQ(ACCESSCONVERTTOSCHEMECOLORS(0), 0);
    EXPECT_EQ(ACCESSCONVERTTOSCHEMECOLORS(2), 0);
}

TEST_F(DisplayOptions, ClosestBasicColourOfTheSixteenPrefersTheLowerIndexOnATie)
{
    const int32_t basic[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                               0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int i = 0; i < 16; ++i) SETDLLQBCOLORS(i, basic[i]);
    EXPECT_EQ(GETCLOSESTQBCOLORINDEX(0x0000FF), 12); // pure red
    EXPECT_EQ(GETCLOSESTQBCOLORINDEX(0xFFFFFF), 15);
    // 0x40 is 64 away from both 0x00 and 0x80, so the tie goes to index 0.
    EXPECT_EQ(GETCLOSESTQBCOLORINDEX(0x000040), 0); // halfway between 0 and 4
    EXPECT_EQ(GETCLOSESTQBCOLORINDEX(0x0000F0), 12);
    // The palette is not among the things TearDown restores, so it is loaded again here.
    rw16::setUpConfiguration();
}

TEST_F(DisplayOptions, WireThroughACellWithTheGapOfABrokenWire)
{
    const rw::SymbolSize size{31, 30, 30, 15};
    const int32_t box[4] = {0, 0, 40, 30};
    const std::string whole(41, '#');
    // m = 20, gap round(0.15 x 40) = 6: pixels 14..25 are left out.
    const std::string broken = std::string(14, '#') + std::string(12, '.') + std::string(15, '#');

    gdi_test::MemoryCanvas horizontal(48, 48);
    DRAWLINE(horizontal.dc, size, 1, box, 0, 0, 0);
    EXPECT_EQ(horizontal.row(15, 0, 40), whole);
    horizontal.fill(gdi_test::kWhite);
    DRAWLINE(horizontal.dc, size, 1, box, 0, 0, 1);
    EXPECT_EQ(horizontal.row(15, 0, 40), broken);
    EXPECT_EQ(horizontal.at(41, 15), gdi_test::kWhite);

    const int32_t tall[4] = {0, 0, 30, 40};
    gdi_test::MemoryCanvas vertical(48, 48);
    // The third argument is now 0 for a vertical wire. The box is 40 high, so the same gap string
    // applies along y.
    DRAWLINE(vertical.dc, size, 0, tall, 0, 0, 1);
    EXPECT_EQ(vertical.column(15, 0, 40), broken);

    setPermissionSetting(10, 1); // a troubleshooting project draws the wire whole
    vertical.fill(gdi_test::kWhite);
    DRAWLINE(vertical.dc, size, 0, tall, 0, 0, 1);
    EXPECT_EQ(vertical.column(15, 0, 40), whole);
    setPermissionSetting(10, 0);
}

TEST_F(DisplayOptions, EmptySymbolBoxIsInclusive)
{
    gdi_test::MemoryCanvas canvas(20, 20);
    const int32_t box[4] = {2, 3, 10, 12};
    DRAWEMPTYSYMBOLBOX(canvas.dc, box);
    EXPECT_EQ(canvas.inked(), QRect(QPoint(2, 3), QPoint(10, 12)));
    // Counted while the first canvas exists and before the second one does, so a pen or brush left
    // behind by DEBUGDRAWRECT would push the later count above 2 more.
    const int before = gdi::CountLiveObjects();
    gdi_test::MemoryCanvas debug(20, 20);
    DEBUGDRAWRECT(debug.dc, box);
    EXPECT_EQ(debug.at(10, 12), gdi_test::kRed);
    EXPECT_EQ(debug.at(5, 5), gdi_test::kWhite);
    EXPECT_EQ(gdi::CountLiveObjects(), before + 2); // only the canvas' context and bitmap
}

} // namespace
