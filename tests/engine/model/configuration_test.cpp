/*
 * Checks the engine's stored settings and display tables by writing through the setters and
 * reading back, with particular care for indexes outside a table, which are ignored on writing and
 * give 0, -1 or a null pointer on reading. Later tests cover the calls that compute something from
 * that state: mouse buttons, object boundaries and the symbol covering a cell. These settings are
 * global and there is no fixture, so tests that replace callbacks, scroll positions or sizes put
 * them back themselves.
 */
#include "engine/model/configuration.h"
#include "engine/model/display_context.h"
#include "engine/model/input_state.h"
#include "engine/model/model_services.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"

#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <limits>

#include <map>

using namespace rw16;

namespace {

// Red goes in the low byte: rgb(10, 20, 30) is 0x1E140A.
constexpr int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

ColorScheme schemeWithBasicColour(int index, int32_t colour)
{
    ColorScheme scheme{};
    // The scheme is a byte array read as 32-bit words, so the word number is multiplied by 4.
    // Everything else stays 0.
    rw::le::storeI32(scheme.data() + 4 * (kSchemeBasicColorWord + index), colour);
    return scheme;
}

} // namespace

TEST(Configuration, ModifiedFlagCommands)
{
    struct Case {
        int32_t command;
        int32_t result;
        int32_t flagAfter;
    };
    // Command 2 only reports the flag; any other value is itself stored as the flag and returns 0.
    // The rows depend on their order, since each 2 reads what the row before it stored: 1 after 1,
    // -1 after -1.
    const Case cases[] = {{1, 0, 1}, {2, 1, 1}, {-1, 0, -1}, {2, -1, -1}, {0, 0, 0}, {7, 0, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(c.command), c.result) << c.command;
        EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), c.flagAfter) << c.command;
    }
    markDiagramModified();
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 1);
    ACCESSDIAGRAMMODIFIEDFLAG(0);

    SETAUTOSAVEDIAGRAMMODIFIEDFLAG();
    EXPECT_EQ(GETAUTOSAVEDIAGRAMMODIFIEDFLAG(), 1);
    RESETAUTOSAVEDIAGRAMMODIFIEDFLAG();
    EXPECT_EQ(GETAUTOSAVEDIAGRAMMODIFIEDFLAG(), 0);
}

TEST(Configuration, ColourSearches)
{
    // Gives each entry its own colour first, so that only entries 3 and 9 match the colour
    // searched for; the lower index must win.
    for (int i = 0; i < 16; ++i) SETDLLQBCOLORS(i, rgb(i, 0, 0));
    SETDLLQBCOLORS(3, rgb(10, 20, 30));
    SETDLLQBCOLORS(9, rgb(10, 20, 30));
    SETDLLQBCOLORS(16, rgb(1, 2, 3)); // outside the table: ignored
    EXPECT_EQ(GETQBCOLORINDEXFROMCOLOR(rgb(10, 20, 30)), 3);
    EXPECT_EQ(GETQBCOLORINDEXFROMCOLOR(rgb(1, 2, 3)), -1);
    EXPECT_EQ(qbColorParts(3).red, 10);
    EXPECT_EQ(qbColorParts(3).green, 20);
    EXPECT_EQ(qbColorParts(3).blue, 30);
    EXPECT_EQ(GETDLLQBCOLOR(5), 0);

    // The two schemes hold different colours at different places, so a search that also looked at
    // scheme 1 would find rgb(2, 2, 2) at 2 instead of returning -1.
    const ColorScheme screen = schemeWithBasicColour(7, rgb(1, 1, 1));
    const ColorScheme print = schemeWithBasicColour(2, rgb(2, 2, 2));
    SETDLLSCHEMEINFO(0, screen.data());
    SETDLLSCHEMEINFO(1, print.data());
    SETDLLSCHEMEINFO(2, print.data()); // ignored
    EXPECT_EQ(GETSCHEMEBASICCOLORINDEXFROMCOLOR(rgb(1, 1, 1)), 7);
    EXPECT_EQ(GETSCHEMEBASICCOLORINDEXFROMCOLOR(rgb(2, 2, 2)), -1); // scheme 1 is never searched
    EXPECT_EQ(schemeWord(1, kSchemeBasicColorWord + 2), rgb(2, 2, 2));
    EXPECT_EQ(schemeWord(1, 64), 0);
}

TEST(Configuration, ScrollSettersTakeTheValueFirst)
{
    SETDLLVSCROLLGLOBALS(120, 1);
    SETDLLHSCROLLGLOBALS(45, 0);
    SETDLLVSCROLLGLOBALS(99, 2); // no window 2: ignored
    EXPECT_EQ(GETDLLVSCROLL(1), 120);
    EXPECT_EQ(GETDLLVSCROLL(0), 0);
    EXPECT_EQ(GETDLLHSCROLL(0), 45);
    EXPECT_EQ(GETDLLVSCROLL(2), 0);
    // Both positions go back to 0, as they are shared with the rest of the process.
    SETDLLVSCROLLGLOBALS(0, 1);
    SETDLLHSCROLLGLOBALS(0, 0);
}

TEST(Configuration, PlainStores)
{
    SETDLLPATHS("/opt/rw", "/tmp/rw");
    EXPECT_EQ(programFolder(), "/opt/rw");
    EXPECT_EQ(temporaryFolder(), "/tmp/rw");
    // A null path is stored as an empty text.
    SETDLLPATHS(nullptr, nullptr);
    EXPECT_EQ(temporaryFolder(), "");

    SETLASTWINDOWUSEDINDEX(1);
    SETLASTWINDOWUSEDINDEX(5); // not a window: ignored
    EXPECT_EQ(GETLASTWINDOWUSEDINDEX(), 1);
    SETLASTWINDOWUSEDINDEX(0);

    SETRUNGNUMBERFONTSIZE(12);
    SETRUNGNUMBERJUSTIFICATION(2);
    EXPECT_EQ(GETRUNGNUMBERFONTSIZE(), 12);
    EXPECT_EQ(GETRUNGNUMBERJUSTIFICATION(), 2);

    SETGLBDISPLAYGRIDLAYER(-1);
    SETGLBDISPLAYDRAWINGLAYERLOCK(1);
    EXPECT_EQ(layerSwitches().gridShown, -1);
    EXPECT_EQ(layerSwitches().drawingLocked, 1);
    // The two switches set above must not spill over into this one.
    EXPECT_EQ(layerSwitches().drawingShown, 0);

    SETDLLFORMATTEXTHWNDS(77, 5);
    EXPECT_EQ(formatTextWindow(), 77);
    SETDLLSPLITSCREENTYPE(2);
    EXPECT_EQ(splitScreenType(), 2);
    SETDLLSPLITSCREENTYPE(0);
}

TEST(Configuration, DiagramSizeAndRungUsage)
{
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{40, 12});
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    EXPECT_EQ(size.Rungs, 40);
    EXPECT_EQ(size.Columns, 12);
    rungUsageTable().dim(0, 3);
    (*rungUsageTable().at(1))[2] = 5;
    // The new upper bound comes from the diagram's 40 rungs, not from the 0..3 set just before,
    // and the old contents are cleared: the 5 placed on rung 1 reads as 0.
    SIZERUNGUSAGEARRAY();
    EXPECT_EQ(rungUsageTable().lower(), 0);
    EXPECT_EQ(rungUsageTable().upper(), 40);
    EXPECT_EQ((*rungUsageTable().at(1))[2], 0);
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{0, 0});
}

TEST(Configuration, FindLongArrayIndexSkipsElementZero)
{
    EngineArray<int32_t> table(0, 4);
    *table.at(0) = 9;
    // A result of 0 means not found, so a match in element 0 alone cannot be told from no match
    // and is skipped. With 9 also in elements 3 and 4 the lower one is returned, and an empty
    // table gives 0.
    EXPECT_EQ(findLongArrayIndex(table, 9), 0);
    *table.at(3) = 9;
    *table.at(4) = 9;
    EXPECT_EQ(findLongArrayIndex(table, 9), 3);
    EXPECT_EQ(findLongArrayIndex(EngineArray<int32_t>{}, 0), 0);
}

TEST(Configuration, MouseAndEscapeReadTheKeyState)
{
    std::map<int32_t, int16_t> keys;
    // The reader holds a reference to the local `keys`, so it has to be removed before the test
    // returns.
    setKeyStateReader([&](int32_t key) { return keys.count(key) ? keys[key] : int16_t{0}; });
    struct Case {
        int16_t left, right, middle;
        int32_t button;
    };
    // The top bit says the key is down now and the low bit that it was pressed since the last
    // reading.
    const int16_t down = static_cast<int16_t>(0x8000);
    // For the mouse either bit counts, so a left state of 1 gives button 1. When several are down,
    // left comes before right and right before middle: right and middle together give 2.
    const Case cases[] = {{0, 0, 0, 0},    {down, down, 0, 1}, {0, down, down, 2},
                          {0, 0, down, 3}, {1, 0, 0, 1},       {0, 0, 1, 3}};
    for (const Case& c : cases) {
        keys = {{kKeyLeftButton, c.left}, {kKeyRightButton, c.right}, {kKeyMiddleButton, c.middle}};
        EXPECT_EQ(GETMOUSEBUTTON(), c.button);
    }
    keys = {{kKeyEscape, down}};
    EXPECT_EQ(GETESCKEY(), 1);
    keys = {{kKeyEscape, 1}}; // pressed since the last reading but up now
    EXPECT_EQ(GETESCKEY(), 0);
    // An empty reader switches back to the platform's key state, which is then reset so that the
    // final reading is 0.
    setKeyStateReader({});
    user::ResetKeyState();
    EXPECT_EQ(GETMOUSEBUTTON(), 0);
}

TEST(Configuration, MouseAndEscapeReadThePlatformKeyStateByDefault)
{
    // Clears keys left over from earlier tests; a left button still down would win over the right
    // one.
    user::ResetKeyState();
    user::NotifyKeyDown(user::VK_RBUTTON);
    user::NotifyKeyDown(user::VK_ESCAPE);
    EXPECT_EQ(GETMOUSEBUTTON(), 2);
    EXPECT_EQ(GETESCKEY(), 1);
    user::ResetKeyState();
}

TEST(DisplayContext, RecordsByEntryAndStylesByWindow)
{
    const rw::DisplayRecord display{92, 72, 1000, 800, 10, 11, 12, 13, 0};
    SETDLLDISPLAYSTRUCTURE(display, 2);
    SETDLLDISPLAYSTRUCTURE(display, 3); // no entry 3: ignored
    // Neighbouring members get different values, so a getter that reads the wrong one is noticed.
    // Entry 0 stays at 0, and so does the missing entry 3.
    EXPECT_EQ(GETDISPLAYCELLSIZEX(2), 92);
    EXPECT_EQ(GETDISPLAYCELLSIZEY(2), 72);
    EXPECT_EQ(GETDISPLAYLOWERMARGIN(2), 13);
    EXPECT_EQ(GETDISPLAYCELLSIZEX(0), 0);
    EXPECT_EQ(GETDISPLAYCELLSIZEX(3), 0);
    rw::DisplayRecord back{};
    GETDLLDISPLAYSTRUCTURE(back, 2);
    EXPECT_EQ(back.RightMargin, 12);

    SETDLLSYMBOLSIZESTRUCTURE(rw::SymbolSize{30, 31, 21, 15}, 1);
    EXPECT_EQ(GETSYMBOLSIZE(1), 30);
    EXPECT_EQ(GETSYMBOLHORIZLINE(1), 31);
    EXPECT_EQ(GETSYMBOLVERTLINE(1), 21);

    rw::FONTOPTIONS style{};
    style.FontSize = 8.5f;
    style.BoxTop1 = -20;
    SETDLLWIREIDSTRUCTURE(1, style);
    SETDLLWIREIDSTRUCTURE(2, style); // no window 2: ignored
    rw::FONTOPTIONS read{};
    GETDLLWIREIDSTRUCTURE(1, read);
    EXPECT_EQ(read.FontSize, 8.5f);
    // The wire id style went to window 1, and the description style of the same window must stay
    // untouched.
    EXPECT_EQ(textStyle(TextStyleKind::Description, 1)->FontSize, 0.0f);
    EXPECT_EQ(textStyle(TextStyleKind::WireId, 2), nullptr);

    // `read` still holds -20 from the wire id style, so getting -7 proves that this getter wrote
    // to it from a record of its own.
    style.BoxTop1 = -7;
    SETDLLTERMINALIDZOOM100STRUCTURE(style);
    GETDLLTERMINALIDZOOM100STRUCTURE(read);
    EXPECT_EQ(read.BoxTop1, -7);
}

TEST(DisplayContext, LineCodesAndCrossoverRecord)
{
    // The table has to be sized before anything is stored, because an index past its upper bound,
    // such as 3 here, is dropped.
    lineCodes().dim(0, 2);
    SETSYMBOLLINECODESTRUCTURE(rw::LINECODE{{1, 3, 0, 0, 3, 3}}, 2);
    SETSYMBOLLINECODESTRUCTURE(rw::LINECODE{{9, 9, 9, 9, 9, 9}}, 3); // ignored
    rw::LINECODE code{};
    GETSYMBOLLINECODESTRUCTURE(code, 2);
    EXPECT_EQ(code.Entries[1], 3);
    EXPECT_EQ(code.Entries[5], 3);

    rw::CrossoverOptionsWide crossover{};
    // Read without setting anything first, so the 15s are the starting values; a test that changes
    // them must put them back.
    GETDLLXOVERSTRUCTURE(crossover);
    EXPECT_EQ(crossover.BoxSize0, 15);
    EXPECT_EQ(crossover.BoxSize1, 15);
}

TEST(DisplayContext, ObjectBoundaries)
{
    struct Case {
        const char* what;
        rw::DRAWINGOBJECT object;
        std::array<int32_t, 4> seed;
        std::array<int32_t, 4> box;
    };
    // Takes the values in the order X1, Y1, X2, Y2, then the four parameters.
    auto object = [](int32_t type, std::array<int32_t, 8> values) {
        rw::DRAWINGOBJECT o{};
        o.ObjectType = type;
        o.X1 = values[0], o.Y1 = values[1], o.X2 = values[2], o.Y2 = values[3];
        o.Param1 = values[4], o.Param2 = values[5], o.Param3 = values[6], o.Param4 = values[7];
        return o;
    };
    // The polyline holds (0, 0) and (31, 31): V0 = 0xF801 (sign-extended), V1 = 0x003F.
    const Case cases[] = {
        {"line", object(2, {10, 40, 30, 20}), {20, 30, 20, 30}, {10, 20, 30, 40}},
        {"point ignores X2, Y2", object(1, {5, 5, 100, 100}), {20, 30, 20, 30}, {5, 5, 20, 30}},
        {"inside changes nothing", object(3, {21, 31, 22, 32}), {20, 30, 25, 35}, {20, 30, 25, 35}},
        {"polyline", object(11, {-2047, 0x3F, 0, 0, 0, 0, 0, 0}), {10, 10, 10, 10}, {0, 0, 31, 31}},
        {"empty polyline", object(11, {0, 0, 0, 0, 0, 0, 0, 0}), {10, 10, 10, 10}, {10, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        // The box is both input and output, in the order left, top, right, bottom, and only ever
        // grows. The line from (10, 40) to (30, 20) widens the seed (20, 30, 20, 30) to (10, 20,
        // 30, 40), whichever end comes first. An object inside the box, or a polyline without
        // points, leaves it as it was.
        std::array<int32_t, 4> box = c.seed;
        GETOBJECTBOUNDARIES(c.object, box[0], box[1], box[2], box[3]);
        EXPECT_EQ(box, c.box) << c.what;
    }
}

TEST(DisplayContext, MultiCellSymbolAtPosition)
{
    const ModelServices saved = modelServices();
    // Symbol 1 at rung 2, column 3, 2 columns wide, 1 rung high; symbol 2 overlaps it.
    modelServices().multiCellSymbolCount = [] { return 2; };
    // A block is given as rung, column, width and height. Symbol 2 covers the whole area of symbol
    // 1, so the rows show that the lower number wins where both match.
    modelServices().multiCellSymbolBlock = [](int32_t n) {
        return n == 1 ? MultiCellBlock{2, 3, 2, 1} : MultiCellBlock{1, 1, 10, 10};
    };
    struct Case {
        int32_t rung, plane, column, symbol;
    };
    // Symbol 1 reaches one rung further on plane 1 and one column further on plane 0 than its
    // size. (2, 1, 5) therefore misses it and falls to symbol 2, while (3, 0, 5) still hits it.
    // Symbol 2 ends at rung 11, so rung 12 gives 0.
    const Case cases[] = {
        {2, 1, 3, 1}, {3, 1, 4, 1},  {2, 1, 5, 2}, // plane 1: rungs 2..3, columns 3..4
        {2, 0, 3, 2}, {3, 0, 5, 1},  {3, 0, 3, 1}, // plane 0: rung 3 only, columns 3..5
        {4, 1, 3, 2}, {12, 1, 3, 0}, {1, 0, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GETMULTICELLSYMBOLIDFROMPOSITION(c.rung, c.plane, c.column), c.symbol)
            << c.rung << "," << c.plane << "," << c.column;
    // With the services reset there are no such symbols and the answer is 0. The saved set goes
    // back afterwards, because other tests in this process may need the readers it holds.
    resetModelServices();
    EXPECT_EQ(GETMULTICELLSYMBOLIDFROMPOSITION(2, 1, 3), 0);
    modelServices() = saved;
}

TEST(DisplayContext, MultiCellSymbolWithHugeExtentsCoversWithoutOverflow)
{
    constexpr int32_t kHuge = std::numeric_limits<int32_t>::max();
    const ModelServices saved = modelServices();
    modelServices().multiCellSymbolCount = [] { return 1; };
    // Start plus extent, 2 + INT32_MAX, does not fit in an int32; a wrapped, negative end would
    // cover nothing, yet cell (30000, 30000) must be found. Rung 1 lies before the block and gives
    // 0.
    modelServices().multiCellSymbolBlock = [](int32_t) { return MultiCellBlock{2, 3, kHuge, kHuge}; };
    EXPECT_EQ(GETMULTICELLSYMBOLIDFROMPOSITION(30000, 1, 30000), 1);
    EXPECT_EQ(GETMULTICELLSYMBOLIDFROMPOSITION(1, 1, 3), 0);
    modelServices() = saved;
}

// Nothing is sized here: the tables must already exist when the engine is loaded, with two
// schemes, three display records and two windows of text styles. Accessors that return a pointer
// give null outside the table, while those that return a value give 0.
TEST(DisplayContext, TablesDimensionedAtLoad)
{
    EXPECT_NE(colorScheme(1), nullptr);
    EXPECT_EQ(colorScheme(2), nullptr);
    EXPECT_NE(displayRecord(2), nullptr);
    EXPECT_EQ(displayRecord(3), nullptr);
    EXPECT_NE(symbolSize(0), nullptr);
    for (auto kind : {TextStyleKind::Description, TextStyleKind::WireId, TextStyleKind::TerminalId}) {
        EXPECT_NE(textStyle(kind, 1), nullptr);
        EXPECT_EQ(textStyle(kind, -1), nullptr);
    }
    EXPECT_EQ(qbColor(16), 0);
    EXPECT_EQ(verticalScroll(-1), 0);
}
