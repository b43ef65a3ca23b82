// The hover's texts, sentences and border rectangles as plain functions, and
// the placement of the overlays, as tables.

#include "app/circuit/diagram_overlays.h"
#include "app/circuit/hover_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace relaywright;

namespace {

TEST(HoverTexts, CellTextsByKindAndReference)
{
    // A reference of 0 is an empty cell, -1 a part of a wire, and above 0 a symbol or power point.
    // A flag of 0 silences empty cells alone: the terminal label with flag 0 still has its texts.
    // `show` does not promise a text, as the box of a power point is shown with both empty.
    struct Row {
        int32_t kind, reference, flag;
        std::string status, tip;
        bool show;
    };
    const std::vector<Row> rows = {
        {1, 0, 1, "Empty Cell",
         "Empty Cell\n(Left click to add the current symbol or right click to display the library)", true},
        {7, 0, 1, "Empty Cell",
         "Empty Cell Connecting Wire\n(Left click here to make this cell a wire or right click for other options)",
         true},
        {8, 0, 1, "Empty Cell",
         "Empty Cell Connecting Wire\n(Left click here to make this cell a wire or right click for other options)",
         true},
        {2, 0, 1, "Empty Cell", "", true},
        {1, 0, 0, "", "", false}, // connecting-lines and assignment modes: nothing over empty cells
        {7, 0, 0, "", "", false},
        {1, -1, 1, "Line", "Line\n(Right click to delete)", true},
        {1, 1, 1, "", "", true}, // a power point's box: no texts
        {2, 8, 1, "Description", "Description Text Box", true},
        {3, 8, 1, "Terminal ID 1", "Terminal ID 1 Label", true},
        {6, 8, 0, "Terminal ID 4", "Terminal ID 4 Label", true},
        {9, -1, 1, "Wire Crossover", "Wire Crossover\n(Left click to change the intersect type)", true},
        {19, -1, 1, "Wire Description", "Wire Description", true},
        {10, 1, 1, "Power Point", "Power Point", true},
        {7, -1, 1, "Connecting Wire", "Connecting Wire", true},
    };
    for (const Row& row : rows) {
        const HoverTexts texts = cellHoverTexts(row.kind, row.reference, row.flag);
        EXPECT_EQ(texts.status, row.status) << row.kind << " " << row.reference;
        EXPECT_EQ(texts.tip, row.tip) << row.kind << " " << row.reference;
        EXPECT_EQ(texts.show, row.show) << row.kind << " " << row.reference;
    }
}

TEST(HoverTexts, NamesOfKindsAndModules)
{
    // Numbers without a name, such as 0, 15 and -1, must give an empty text.
    EXPECT_EQ(HotAreaKindName(4), "Terminal ID 2");
    EXPECT_EQ(HotAreaKindName(0), "");
    EXPECT_EQ(HotAreaKindName(15), "");
    EXPECT_EQ(HotAreaKindName(20), "");
    EXPECT_EQ(HotAreaKindName(-1), "");
    EXPECT_EQ(ModuleKindName(1), "PLC I/O");
    EXPECT_EQ(ModuleKindName(4), "Soft Starter");
    EXPECT_EQ(ModuleKindName(5), "");
    EXPECT_EQ(ModuleKindName(0), "");
}

// The four counts all differ (4, 2, 5 and 3), so a sentence that takes the wrong one fails. The
// name ends in blanks because the tips have to trim it, and reference 9 lies above 1 to 7, which
// get no class line.
SymbolHoverFacts symbol(int32_t classType, int32_t symbolClass, int32_t assignment, int32_t group)
{
    SymbolHoverFacts f;
    f.symbolReference = 9;
    f.symbolName = "CR                       ";
    f.classTypeName = "Relay Coil";
    f.classType = classType;
    f.symbolClass = symbolClass;
    f.assignment = assignment;
    f.group = group;
    f.switchGroupTotal = 4;
    f.breakerGroupTotal = 2;
    f.commonPointMembers = 5;
    f.totalAssignments = 3;
    f.parentName = "MOTOR STARTER";
    return f;
}

TEST(HoverTexts, RelationSentencesAndTheirLinks)
{
    struct Row {
        SymbolHoverFacts facts;
        std::string sentence;
        std::optional<HighlightGroups> groups;
    };
    // classGroup chooses the noun of the sentence: 13 gives motor, 14 relay, 5 pushbutton and 3
    // multi-position switch. With it left at its default, the coil gets the bare "3 contacts
    // assigned to it."
    SymbolHoverFacts onePole = symbol(7, 7, 6, 0);
    onePole.totalAssignments = 1;
    SymbolHoverFacts motor = symbol(18, 35, 6, 0);
    motor.classGroup = 13;
    SymbolHoverFacts relay = symbol(7, 7, 6, 0);
    relay.classGroup = 14;
    SymbolHoverFacts pushbutton = symbol(14, 32, 6, 0);
    pushbutton.classGroup = 5;
    SymbolHoverFacts selector = symbol(15, 40, 6, 0);
    selector.classGroup = 3;
    SymbolHoverFacts oneLight = symbol(4, 50, 2, 0);
    // A total of 0 on a light that has an assignment still reads as 1 switch in the expected
    // sentence.
    oneLight.totalAssignments = 0;
    // The sign of the assignment tells the side: -6 is a child and names its parent, 6 a parent
    // that counts its children. A common point differs, its assignment being the number of its
    // group. The first pair of a highlight repeats the symbol's own assignment and group; where
    // there is no sentence there is no highlight either.
    const std::vector<Row> rows = {
        {symbol(2, 30, 0, 3), "This switch is part of the switch group #3 which has 4 members.",
         HighlightGroups{{0, 3}, {0, 3}}},
        {symbol(16, 69, 0, 2), "This circuit breaker is part of the switch group #2 which has 2 members.",
         HighlightGroups{{0, 2}, {0, 4}}},
        {symbol(16, 70, 0, 2), "", std::nullopt}, // another class of that type: no group sentence
        {symbol(5, 60, 4, 0), "This common point is part of the group #4 which has 5 members.",
         HighlightGroups{{4, 0}, {2, 0}}},
        {symbol(2, 30, -6, 3),
         "This switch is part of the switch group #3 which has 4 members and is associated to MOTOR STARTER.",
         HighlightGroups{{-6, 3}, {1, 3}}},
        {symbol(2, 30, -6, 0), "This switch is associated to MOTOR STARTER.", HighlightGroups{{-6, 0}, {1, 0}}},
        {symbol(10, 24, -6, 0), "This contact is assigned to MOTOR STARTER.", HighlightGroups{{-6, 0}, {1, 0}}},
        {symbol(7, 7, 6, 0), "3 contacts assigned to it.", HighlightGroups{{6, 0}, {1, 0}}},
        {onePole, "1 contact assigned to it.", HighlightGroups{{6, 0}, {1, 0}}},
        {relay, "This relay has 3 contacts assigned to it.", HighlightGroups{{6, 0}, {1, 0}}},
        {motor, "This motor has 3 switches associated to it.", HighlightGroups{{6, 0}, {1, 0}}},
        {pushbutton, "This pushbutton has 3 contacts assigned to it.", HighlightGroups{{6, 0}, {1, 0}}},
        {selector, "This multi-position switch has 3 contacts assigned to it.", HighlightGroups{{6, 0}, {1, 0}}},
        {symbol(3, 45, 6, 0), "This horn/buzzer has 3 switches associated to it.", HighlightGroups{{6, 0}, {1, 0}}},
        {oneLight, "This indicator light has 1 switch associated to it.", HighlightGroups{{2, 0}, {1, 0}}},
        {symbol(10, 24, 0, 0), "", std::nullopt},
    };
    for (const Row& row : rows) {
        const RelationSentence sentence = relationSentence(row.facts);
        EXPECT_EQ(sentence.text, row.sentence) << row.facts.classType << " " << row.facts.assignment;
        EXPECT_EQ(sentence.highlight, row.groups) << row.sentence;
    }
}

TEST(HoverTexts, SymbolTipsAndNameLines)
{
    SymbolHoverFacts coil = symbol(7, 7, 6, 0);
    // Up to three lines: the class, the quoted name and the sentence. An empty sentence must not
    // leave a line feed at the end.
    EXPECT_EQ(symbolHoverTexts(coil, "3 contacts assigned to it.").tip,
              "(Relay Coil Class)\n\"CR\"\n3 contacts assigned to it.");
    EXPECT_EQ(symbolHoverTexts(coil, "").status, "Relay Coil");
    EXPECT_EQ(symbolHoverTexts(coil, "").tip, "(Relay Coil Class)\n\"CR\"");
    // References 1 to 7 have no class line: the tip starts with a line feed.
    for (int32_t reference = 1; reference <= 7; ++reference) {
        // A fresh copy each time, so that the reference is all that differs from the coil above.
        SymbolHoverFacts special = coil;
        special.symbolReference = reference;
        const HoverTexts texts = symbolHoverTexts(special, "");
        EXPECT_EQ(texts.tip, "\n\"CR\"") << reference;
        EXPECT_EQ(texts.status, "") << reference;
    }
    SymbolHoverFacts rungNumber = coil;
    // A rung value takes the place of the quoted name, and so does a list of locations.
    rungNumber.rungValue = 12;
    EXPECT_EQ(symbolNameLine(rungNumber), "Rung Value = 12");
    SymbolHoverFacts locations = coil;
    // Runs of blanks of differing length part the entries, and the leading ones must not produce
    // an empty entry; 12B keeps its letter.
    locations.locations = "    3     4  12B  7";
    EXPECT_EQ(symbolNameLine(locations), "Locations = 3, 4, 12B, 7");
    EXPECT_EQ(locationList(""), "");
    EXPECT_EQ(locationList("   12 "), "12");
}

TEST(HoverTexts, TroubleshootingBorderAroundTheWholeWireOrSymbol)
{
    // s = 30 (box), g = 10 (stub); a hot area 100..129 x 200..229.
    const gdi::RECT box{100, 200, 129, 229};
    // In plane 1 a wire's box grows by g at both ends, 100 - 10 = 90 and 129 + 10 = 139, while the
    // stubs of kinds 7 and 8 grow by s + g = 40 at one end, to 169 or 60. Across the wire the
    // border stands 7 off on both sides. Plane 0 swaps the two axes. A symbol gets 6 all round, 94
    // to 135 and 194 to 235, in either plane.
    struct Row {
        int32_t plane, kind, reference, classType;
        std::optional<gdi::RECT> rect;
    };
    const std::vector<Row> rows = {
        {1, 1, -1, 0, gdi::RECT{90, 193, 139, 236}},
        {1, 7, -1, 0, gdi::RECT{100, 193, 169, 236}},
        {1, 8, -1, 0, gdi::RECT{60, 193, 129, 236}},
        {0, 1, -1, 0, gdi::RECT{93, 190, 136, 239}},
        {0, 7, -1, 0, gdi::RECT{93, 200, 136, 269}},
        {0, 8, -1, 0, gdi::RECT{93, 160, 136, 229}},
        {1, 2, -1, 0, std::nullopt},    // a wire's description box: no border
        {1, 1, 9, 7, gdi::RECT{94, 194, 135, 235}},
        {0, 1, 9, 7, gdi::RECT{94, 194, 135, 235}},
        {1, 1, 9, 12, std::nullopt},   // rung-number and location symbols: none
        {1, 1, 9, 13, std::nullopt},
        {1, 7, 9, 7, std::nullopt},    // a symbol's stub: none
        {1, 1, 5, 7, std::nullopt},    // references 1 to 7: none
    };
    for (const Row& row : rows) {
        const auto rect = troubleshootingBorderRect(box, row.plane, row.kind, row.reference, row.classType, 30, 10);
        // Fatal, because the lines below read row.rect as soon as rect has a value.
        ASSERT_EQ(rect.has_value(), row.rect.has_value()) << row.plane << " " << row.kind << " " << row.reference;
        if (!rect) continue;
        EXPECT_EQ(rect->left, row.rect->left) << row.plane << " " << row.kind;
        EXPECT_EQ(rect->top, row.rect->top) << row.plane << " " << row.kind;
        EXPECT_EQ(rect->right, row.rect->right) << row.plane << " " << row.kind;
        EXPECT_EQ(rect->bottom, row.rect->bottom) << row.plane << " " << row.kind;
    }
}

TEST(DiagramOverlays, BorderAroundACellAndPromptButtonPlaces)
{
    const gdi::RECT r = cellBorderRect(120, 80, 20, 30, 34);
    EXPECT_EQ(r.left, 92);
    EXPECT_EQ(r.top, 42);
    // The right and bottom edges belong to the border, hence the + 1: 92 to 141 is 50 pixels, and
    // so is 42 to 91.
    EXPECT_EQ(r.right - r.left + 1, 50);
    EXPECT_EQ(r.bottom - r.top + 1, 50);

    const QRect frame(0, 0, 600, 400);
    const QSize button(160, 36);
    const QPoint kept(33, 44);
    struct Row {
        int32_t h, v;
        QPoint place;
    };
    // Alignment 1 is the near edge plus 20, 2 the middle and 3 the far edge less 20: across that
    // is 20, (600 - 160) / 2 = 220 and 600 - 160 - 20 = 420, down it is 20, 182 and 344. Other
    // values, here 0 and 7, keep that coordinate of `kept`, each axis for itself. A frame starting
    // elsewhere shifts the aligned places, as in 10 + 420 = 430 below.
    const std::vector<Row> rows = {
        {1, 1, {20, 20}},   {2, 2, {220, 182}},  {3, 3, {420, 344}}, {1, 3, {20, 344}},
        {3, 1, {420, 20}},  {0, 2, {33, 182}},   {2, 7, {220, 44}},  {0, 0, {33, 44}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(scriptPromptButtonsPlace(frame, button, kept, PromptAlignment{row.h, row.v}), row.place)
            << row.h << " " << row.v;
    // A frame that does not start at 0.
    EXPECT_EQ(scriptPromptButtonsPlace(QRect(10, 5, 600, 400), button, kept, PromptAlignment{3, 1}),
              QPoint(430, 25));
}

} // namespace
