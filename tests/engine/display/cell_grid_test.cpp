/*
 * Paints a small ladder diagram into memory and checks it by counting pixels of given colours
 * inside known cell boxes. The base fixture loads a colour scheme, five symbols and a three-rung
 * diagram into the engine's global tables, and a derived fixture adds an assignment and generated
 * rung numbers. Each test then changes a mode, paints, and compares the result with boxes computed
 * by the engine's own geometry. Because the tables are global, whatever a test or fixture changes
 * has to be put back before the next test.
 */
#include "engine/display/cell_grid.h"
#include "engine/display/reference_texts.h"

#include "engine/display/symbol_geometry.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/model_services.h"
#include "engine/model/project_access.h"
#include "engine/model/setup.h"
#include "engine/model/symbol_table.h"
#include "engine/rw16.h"
#include "engine/simulation/rung_numbers.h"
#include "platform/gdi/rect_ops.h"
#include "shared/le_codec.h"
#include "tests/engine/colour_values.h"
#include "tests/engine/display/display_test_support.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <string>
#include <vector>

using namespace rw16;
using namespace display_test;
using gdi_test::MemoryCanvas;

namespace {

// Colours are 0x00BBGGRR.
constexpr int32_t kDarkGrey = 0x808080;
// The greys differ from each other so that empty boxes, guide lines and disabled wires can be
// counted apart.
constexpr int32_t kBoxGrey = 0xA0A0A0;
constexpr int32_t kGuideGrey = 0xC0C0C0;
constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kLightGreen = 0x55FF55;
constexpr int32_t kLightCyan = 0xFFFF55;
constexpr int32_t kMaroon = 0x000080;

// Builds a scheme of 64 little-endian 32-bit words. Words that are not set stay 0, which reads as
// black, so a mark drawn with an unset word cannot be told from a black wire.
std::array<uint8_t, 256> gridScheme()
{
    std::array<uint8_t, 256> scheme{};
    // Word n starts at byte 4n: word 13 fills bytes 52 to 55, and the last one used, 60, fills
    // bytes 240 to 243 of the 256.
    auto word = [&](int32_t n, int32_t colour) { rw::le::storeI32(scheme.data() + 4 * n, colour); };
    word(13, kMaroon); // QB colour 0 of the scheme: the reference texts
    word(21, kDarkGrey);
    word(29, kWhite);
    // Light green appears in no other word, so finding it in the contact's corner shows that the
    // number took its background from word 30.
    word(30, kLightGreen), word(35, kBlack);
    word(31, kLightCyan), word(36, kBlack);
    word(32, 0x5555FF), word(37, kWhite);
    word(33, kYellow), word(38, kBlack);
    word(43, kBoxGrey);
    word(44, kGuideGrey);
    word(45, kBlack);
    word(46, kWhite), word(47, kLightCyan);
    word(48, kDarkGrey);
    word(54, kYellow), word(55, kRed), word(56, kGreen);
    // Words 58 to 60 are the marker fills expected further down. They are close to white but not
    // equal to it, so only an exact pixel comparison tells a marker from bare background.
    word(57, kWhite), word(58, 0xF0FFFA), word(59, 0xFFFAFF), word(60, 0xF5FFEB);
    return scheme;
}

// The record starts zeroed, so a field not set here is 0. The four coordinates are relative to the
// symbol's box and run from 0 to 30.
rw::SYMBOLDRAWINGOBJECT primitive(int32_t kind, std::array<int32_t, 4> c, int32_t pen, int32_t flowBits = 0)
{
    rw::SYMBOLDRAWINGOBJECT p{};
    p.Kind = kind;
    p.FlowBits = flowBits;
    p.X1 = c[0], p.Y1 = c[1], p.X2 = c[2], p.Y2 = c[3];
    p.PenColour = pen;
    return p;
}

// These codes are stored in the records as they are, so they have to agree with the kinds the
// engine's drawing code knows.
constexpr int32_t kLine = 2;
constexpr int32_t kRectangle = 3;
constexpr int32_t kEllipse = 5;

// The fixture's symbols, drawn in a 31-pixel box along the horizontal.
struct FixtureSymbol {
    int32_t classType;
    int32_t symbolClass;
    std::vector<rw::SYMBOLDRAWINGOBJECT> picture;
};
// The position in this list fixes the symbol's number: element 0 becomes symbol 1. Reordering it
// would break kPowerPoint to kContactLocation, which the cells store as codes.
const std::vector<FixtureSymbol>& fixtureSymbols()
{
    static const std::vector<FixtureSymbol> symbols{
        // 1: power point
        {1, 1, {primitive(kEllipse, {9, 9, 21, 21}, kBlack)}},
        // 2: normally open contact (a switch)
        {2, 10,
         {primitive(kLine, {0, 15, 11, 15}, kBlack), primitive(kLine, {11, 6, 11, 24}, kBlack),
          primitive(kLine, {19, 6, 19, 24}, kBlack), primitive(kLine, {19, 15, 30, 15}, kBlack)}},
        // 3: coil
        {7, 20,
         {primitive(kLine, {0, 15, 8, 15}, kBlack), primitive(kEllipse, {8, 8, 22, 22}, kBlue),
          primitive(kLine, {22, 15, 30, 15}, kBlack)}},
        // 4: rung number
        {12, kRungNumberClass, {primitive(kRectangle, {4, 8, 26, 22}, kBlue), primitive(kLine, {8, 12, 22, 18}, kBlue)}},
        // 5: contact location
        {13, kContactLocationClass,
         {primitive(kRectangle, {4, 8, 26, 22}, kBlue), primitive(kLine, {8, 15, 22, 15}, kBlue)}},
    };
    return symbols;
}

// Fills three linked tables: symbols point to ranges, and ranges point to primitives. The
// primitives are counted first because the draw table must have its size before anything is
// stored; the fixture has 5 symbols, 10 ranges and 12 primitives.
void loadFixtureSymbols()
{
    const auto& symbols = fixtureSymbols();
    const int32_t n = static_cast<int32_t>(symbols.size());
    SIZELADSYMBOLARRAY(n, 0);
    SIZELADDRAWPTRSARRAY(2 * n, 0);
    int32_t count = 0;
    for (const auto& s : symbols) count += static_cast<int32_t>(s.picture.size());
    SIZELADDRAWARRAY(count, 0);
    int32_t next = 1;
    for (int32_t i = 1; i <= n; ++i) {
        const FixtureSymbol& s = symbols[static_cast<size_t>(i - 1)];
        rw::LADSYMBOL record{};
        record.ClassType = s.classType;
        record.Class = s.symbolClass;
        // Every symbol owns two neighbouring ranges, so symbol 3 starts at range 5.
        record.FirstDrawRange = 2 * i - 1;
        SETLADSYMBOLSTRUCTURE(i, record);
        const int32_t first = next;
        for (const auto& p : s.picture) SETLADDRAWSTRUCTURE(next++, p);
        // The range includes both ends. For the coil, symbol 3, one primitive of the power point
        // and four of the contact come before it, so first is 6, next ends at 9 and the range is 6
        // to 8.
        SETLADDRAWPTRSSTRUCTURE(2 * i - 1, rw::PTRRANGE{static_cast<int16_t>(first), static_cast<int16_t>(next - 1)});
        // The second range ends before it starts and so holds no primitives.
        SETLADDRAWPTRSSTRUCTURE(2 * i, rw::PTRRANGE{0, -1});
    }
}

constexpr int32_t kRungs = 3;
constexpr int32_t kColumns = 7;
// One-based positions in fixtureSymbols(), used as cell codes.
constexpr int32_t kPowerPoint = 1, kContact = 2, kCoil = 3, kRungNumber = 4, kContactLocation = 5;

// Places an enabled cell with its connecting line set at both ends. Faults and special line styles
// are applied afterwards, as this call would enable the cell again.
void placeGridCell(int32_t rung, int32_t plane, int32_t column, int32_t code)
{
    SETLADINDEXSYMBOLPTR(rung, plane, column, code);
    SETLADINDEXENABLED(rung, plane, column, 1);
    SETLADINDEXLTLINE(rung, plane, column, 1);
    SETLADINDEXRBLINE(rung, plane, column, 1);
}

// Two rails (columns 2 and 6) fed by power points 1A and 1B, rung 1 with a
// contact and a coil between them, a rung-number symbol left of the left rail
// and a contact-location symbol right of the right one; rung 2 holds a
// disabled, a defective and a dashed wire.
void buildFixture()
{
    SIZELADINDEXARRAY(kRungs, kColumns);
    SIZERUNGUSAGEARRAY();
    SIZEPOWERPOINTARRAY(0);
    // Two power points as rung, plane, column: (1, 0, 2) and (1, 0, 6), the tops of the two rails.
    const std::array<int32_t, 6> positions{1, 0, 2, 1, 0, 6};
    int32_t firstRung = 0, firstColumn = 0;
    // ASSERT_EQ returns from the enclosing function without a value, so this helper has to be
    // void.
    ASSERT_EQ(SETPOWERPOINTS(1, 0, -1, 0, positions.data(), 0, 0, firstRung, firstColumn), 0);
    for (const int32_t column : {2, 6}) {
        placeGridCell(1, 0, column, kPowerPoint);
        for (int32_t rung = 2; rung <= kRungs; ++rung) placeGridCell(rung, 0, column, kWireCell);
    }
    placeGridCell(1, 1, 1, kRungNumber);
    placeGridCell(1, 1, 2, kWireCell);
    placeGridCell(1, 1, 3, kContact);
    placeGridCell(1, 1, 4, kWireCell);
    placeGridCell(1, 1, 5, kCoil);
    placeGridCell(1, 1, 6, kContactLocation);
    // The sign is kept in the cell, but the number drawn is the absolute value, 4; the marker
    // cases compare with 4 as well.
    SETLADINDEXASSIGNMENTPTR(1, 1, 3, -4);
    setCellValue(*ladderCell(1, 1, 3), cellfield::kDeviceGroup, 2);
    for (int32_t column = 2; column <= 5; ++column) placeGridCell(2, 1, column, kWireCell);
    // The faults sit in three neighbouring cells of one rung, so each can be checked on its own
    // centre line.
    SETLADINDEXENABLED(2, 1, 2, 0);
    SETLADINDEXDEFECTIVE(2, 1, 3, 1);
    (*ladderCell(2, 1, 4))[rw::LadIndexOffset::LineStyleBits] = 0x30;
}

class CellGrid : public DisplayStateTest {
protected:
    // The scheme is stored before it is converted, and the symbols and diagram size are in place
    // before buildFixture() places cells that refer to them. Outlines on and power off make the
    // edit view the starting point of each test.
    void SetUp() override
    {
        SETDLLSCHEMEINFO(0, gridScheme().data());
        ACCESSCONVERTTOSCHEMECOLORS(0);
        setReferenceSymbolSize(31, 30, 30, 15);
        setReferenceDisplay(91, 91, 20, 20);
        setDiagramSize(kRungs, kColumns);
        SETSCREENZOOMVALUE(0, kZoom);
        loadFixtureSymbols();
        buildFixture();
        SETGLBDISPLAYOUTLINES();
        SETGLBPOWERSWITCH(kPowerOff);
    }
    // Also resets the switch and permission 10, which single tests change, so a test may end in
    // run view or troubleshooting mode without affecting the next one.
    void TearDown() override
    {
        SETGLBPOWERSWITCH(kPowerOff);
        setPermissionSetting(10, 0);
        RESETGLBDISPLAYOUTLINES();
        SIZEPOWERPOINTARRAY(0);
        SIZELADINDEXARRAY(0, 0);
        SIZELADSYMBOLARRAY(0, 0);
        SIZELADDRAWARRAY(0, 0);
        SIZELADDRAWPTRSARRAY(0, 0);
        setUpConfiguration();
        DisplayStateTest::TearDown();
    }

    // At zoom 1 a picture coordinate is one pixel, which lets the tests use offsets such as 15
    // directly.
    static constexpr float kZoom = 1.0f;
    static constexpr int32_t kWidth = 700;
    static constexpr int32_t kHeight = 320;

    // Paints all rungs and columns with no scroll offset and returns the picture. The engine's
    // current switch, permission and outline settings decide which view appears, so set them
    // before calling.
    static QImage paint(const std::string& name)
    {
        MemoryCanvas canvas(kWidth, kHeight);
        gdi::SetBkMode(canvas.dc, gdi::TRANSPARENT); // as the program keeps its diagram buffers
        const int32_t clip[4] = {0, 0, kWidth, kHeight};
        DISPLAYDRAWSYMBOLS(canvas.dc, 0, clip, 1, kRungs, 1, kColumns, 0, 0, kZoom, 0, 1);
        // A deep copy, so the pixels outlive the local canvas.
        QImage image = canvas.image().copy();
        // The doubled picture in the temporary directory is for looking at after a failure; no
        // check reads it.
        image.scaled(image.size() * 2).save(QString::fromStdString(::testing::TempDir() + name + ".png"));
        return image;
    }

    static QRect box(int32_t rung, int32_t plane, int32_t column)
    {
        // Uses the same zoom and zero offsets as paint(), otherwise the boxes would not lie over
        // the painted cells.
        return qRect(symbolBox(kZoom, rung, plane, column, 0, 0));
    }
    // The centre line of a horizontal cell's box.
    static QRect centreLine(int32_t rung, int32_t column)
    {
        const QRect b = box(rung, 1, column);
        // Row 15 is the middle of rows 0 to 30, where the fixture's pictures have their leads.
        return QRect(b.left(), b.top() + 15, b.width(), 1);
    }
};

TEST_F(CellGrid, EditViewDrawsTheLadderWithOutlinesNumbersAndLabels)
{
    const QImage image = paint("cell_grid_edit");
    // Wires through their boxes: plain, disabled grey, defective with a gap, dashed.
    EXPECT_EQ(countColour(image, kBlack, centreLine(1, 2)), box(1, 1, 2).width());
    EXPECT_EQ(countColour(image, kDarkGrey, centreLine(2, 2)), box(2, 1, 2).width());
    const QRect defective = centreLine(2, 3);
    // The gap is seven pixels wide, from three left of the centre to three right of it; the next
    // check makes sure the wire still shows on its sides.
    EXPECT_EQ(countColour(image, kWhite, QRect(defective.center().x() - 3, defective.top(), 7, 1)), 7);
    EXPECT_GT(countColour(image, kBlack, defective), 10);
    const int dashed = countColour(image, kBlack, centreLine(2, 4));
    // The two bounds together mean dashed: some black, but less than a solid wire.
    EXPECT_GT(dashed, 5);
    EXPECT_LT(dashed, box(2, 1, 4).width());
    // The connecting line between the contact and the wire after it.
    const QRect contact = box(1, 1, 3);
    EXPECT_GT(countColour(image, kBlack, QRect(contact.right() + 1, contact.top() + 15, 10, 1)), 5);
    // Group number top-left on yellow, assignment number (absolute) top-right on the class type's colour.
    EXPECT_GT(countColour(image, kYellow, QRect(contact.topLeft(), QSize(10, 10))), 10);
    // QRect::right() is the last column inside, so going back 10 with a width of 11 ends exactly
    // on the box's edge.
    EXPECT_GT(countColour(image, kLightGreen, QRect(contact.topRight() - QPoint(10, 0), QSize(11, 10))), 10);
    // The power-point label in the wire colour, the empty boxes and guide lines in theirs.
    EXPECT_GT(countColour(image, kBlack, box(1, 0, 2)), countColour(image, kBlack, box(2, 0, 2)) + 40);
    // Rung 3 has only its rail cells, so this horizontal cell is empty and shows just its box.
    EXPECT_GT(countColour(image, kBoxGrey, box(3, 1, 3)), 100);
    EXPECT_GT(countColour(image, kGuideGrey), 100);
    // The rung-number and contact-location symbols show their pictures.
    EXPECT_GT(countColour(image, kBlue, box(1, 1, 1)), 40);
    EXPECT_GT(countColour(image, kBlue, box(1, 1, 6)), 40);
}

TEST_F(CellGrid, WithoutOutlinesEmptyCellsAndFreeLinePositionsStayBlank)
{
    RESETGLBDISPLAYOUTLINES();
    const QImage image = paint("cell_grid_no_outlines");
    EXPECT_EQ(countColour(image, kBoxGrey), 0);
    EXPECT_EQ(countColour(image, kGuideGrey), 0);
    // Guards against a blank picture, which would pass the two zero counts above.
    EXPECT_GT(countColour(image, kBlack), 300);
}

// Power from set 1 (flow colour red) on every map point of the first rung's
// line and above; the second rung stays unpowered.
void powerTheFirstRungByHand()
{
    // Writes the flow result straight into the map instead of flooding it, so the painter is
    // tested apart from the flow calculation.
    rw::POWERPOINT point{};
    GETPOWERPOINTSTRUCTURE(1, point);
    point.FlowColour = kRed;
    SETPOWERPOINTSTRUCTURE(1, point);
    SETRUNGUSAGEARRAY(0, 0);
    RESETFLOWMAPTESTARRAY();
    int32_t lastRow = 0, lastColumn = 0;
    GETFLOWMAPTESTUBOUNDS(lastRow, lastColumn);
    // Bit 1 stands for power point set 1, so the value written is 2. The row limit of 10 keeps
    // power off rung 2, and the array's own bound applies when it is smaller.
    for (int32_t row = 1; row <= std::min(lastRow, 10); ++row)
        for (int32_t column = 1; column <= lastColumn; ++column) SETFLOWMAPTESTS(row, column, 1 << 1);
}

TEST_F(CellGrid, RunViewColoursWiresByTheirSourceAndShowsNoEditMarks)
{
    powerTheFirstRungByHand();
    SETGLBPOWERSWITCH(kPowerOn);
    const QImage image = paint("cell_grid_run");
    // The picture is already a copy, so the map can go before the checks.
    ERASEFLOWMAPTESTARRAY();
    // Powered wires and power points take the source colour; the label is gone.
    EXPECT_EQ(countColour(image, kRed, centreLine(1, 2)), box(1, 1, 2).width());
    EXPECT_GT(countColour(image, kRed, box(1, 0, 2)), 20);
    // The power point's ring has turned red too, so any black left here could only come from the
    // label.
    EXPECT_EQ(countColour(image, kBlack, box(1, 0, 2)), 0);
    // Unpowered wires are plain, the disabled one included; the defective one shows no gap.
    EXPECT_EQ(countColour(image, kBlack, centreLine(2, 2)), box(2, 1, 2).width());
    EXPECT_EQ(countColour(image, kBlack, centreLine(2, 3)), box(2, 1, 3).width());
    // No numbers, boxes or guide lines; the number symbols leave their pictures to their texts.
    for (const int32_t colour : {kYellow, kLightGreen, kBoxGrey, kGuideGrey}) EXPECT_EQ(countColour(image, colour), 0);
    EXPECT_EQ(countColour(image, kBlue, box(1, 1, 1)), 0);
    EXPECT_EQ(countColour(image, kBlue, box(1, 1, 6)), 0);
}

TEST_F(CellGrid, TroubleshootingModeDrawsPowerPointsAsWiresWithoutEditMarks)
{
    setPermissionSetting(10, 1);
    // Group 4 matches the contact's assignment pointer of -4, and light cyan is still among the
    // colours that must be absent below.
    SETGLBHIGHLIGHTGROUPPTR(0, 4);
    SETGLBHIGHLIGHTGROUPTYPES(0, 1);
    const QImage image = paint("cell_grid_troubleshooting");
    // Put back here because CellGrid::TearDown() has no call for these two settings.
    SETGLBHIGHLIGHTGROUPPTR(0, 0);
    SETGLBHIGHLIGHTGROUPTYPES(0, 0);
    const QRect point = box(1, 0, 2);
    const QRect centre(point.left() + 15, point.top(), 1, point.height());
    EXPECT_EQ(countColour(image, kBlack, centre), point.height());
    // The centre column alone already accounts for this number, so no other pixel of the box may
    // be black.
    EXPECT_EQ(countColour(image, kBlack, point), point.height()); // no label, no ellipse
    for (const int32_t colour : {kYellow, kLightGreen, kLightCyan, kBoxGrey, kGuideGrey})
        EXPECT_EQ(countColour(image, colour), 0);
    // A defective wire shows no gap in this mode either.
    EXPECT_EQ(countColour(image, kBlack, centreLine(2, 3)), box(2, 1, 3).width());
}

// Marker fills of pairs 2, 3 and 4; -1 no marker.
constexpr int32_t kFreeFill = 0xF0FFFA, kMemberFill = 0xFFFAFF, kParentFill = 0xF5FFEB, kNoMarker = -1;

// One situation and its expected marker. Kind, assignment, group and parentHere describe the mode,
// link and deviceGroup are written into the contact's cell, and fill is the colour expected behind
// the contact.
struct MarkerCase {
    const char* what;
    int32_t kind, assignment, group;
    bool parentHere;
    int32_t link, deviceGroup;
    int32_t fill;
};

// The contact at (1, 1, 3) is a switch; the first row whose condition holds decides.
const MarkerCase kMarkerCases[] = {
    {"nothing in assignment mode", 0, 4, 2, true, -4, 2, kNoMarker},
    {"choosing a parent: a switch may be one", -1, 0, 0, false, -4, 2, kParentFill},
    {"a child of the assignment", 3, 4, 0, false, -4, 2, kMemberFill},
    {"parent and child of its own assignment", 3, 4, 0, true, -4, 2, kMemberFill},
    {"a child of another assignment: no later row is tried", 3, 5, 0, true, -4, 2, kNoMarker},
    {"a member of the switch group", 2, 0, 2, false, -4, 2, kMemberFill},
    {"the parent cell itself", 3, 0, 0, true, -4, 2, kMemberFill},
    {"a free switch for a switch group", 2, 0, 0, false, 0, 0, kFreeFill},
    {"a switch already in a group is not free", 2, 0, 0, false, 0, 3, kNoMarker},
    {"a free switch for a load", 3, 0, 0, false, 0, 0, kFreeFill},
    {"a switch is no common point", 5, 0, 0, false, 0, 0, kNoMarker},
};

TEST_F(CellGrid, AssignmentModeMarkersTakeTheFirstMatchingRow)
{
    for (const MarkerCase& c : kMarkerCases) {
        SCOPED_TRACE(c.what);
        SETLADINDEXASSIGNMENTPTR(1, 1, 3, c.link);
        setCellValue(*ladderCell(1, 1, 3), cellfield::kDeviceGroup, c.deviceGroup);
        // The last three values, 1, 3, 1, match the contact's own rung, column and plane; with 2
        // in front they name a different cell.
        const int32_t values[6] = {c.kind, c.assignment, c.group, c.parentHere ? 1 : 2, 3, 1};
        SETASSIGNMENTMODEVALUES(values);
        const QImage image = paint("cell_grid_marker");
        const QRect contact = box(1, 1, 3);
        // This point lies between the contact's bars at 11 and 19 and above their tops at row 6,
        // and between the corner numbers, so only background or marker fill can show.
        const QRgb inside = image.pixel(contact.left() + 15, contact.top() + 3) & 0xFFFFFF;
        const int32_t fill = c.fill == kNoMarker ? kWhite : c.fill;
        // The fill is 0x00BBGGRR and QRgb is 0xAARRGGBB, so the bytes are swapped and alpha is
        // masked off: 0xF0FFFA becomes red FA, green FF, blue F0.
        EXPECT_EQ(inside, qRgb(fill & 0xFF, (fill >> 8) & 0xFF, (fill >> 16) & 0xFF) & 0xFFFFFF);
    }
    // Kind 0 means no assignment mode, as the first case shows.
    const int32_t none[6] = {};
    SETASSIGNMENTMODEVALUES(none);
}

// Bounding box of the pixels of one colour; null when there are none.
QRect inkOf(const QImage& image, int32_t colour, QRect area = {})
{
    if (area.isNull()) area = image.rect();
    // Keeps pixel() inside the image when a caller's area reaches past its edge.
    area = area.intersected(image.rect());
    const QRgb wanted = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF) & 0xFFFFFF;
    // Uniting with a null rectangle gives the other one, so the first hit starts the box and no
    // hit leaves it null.
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == wanted) ink |= QRect(x, y, 1, 1);
    return ink;
}

// The coil of rung 1 with the contact before it as its child, its contact
// locations and the rung numbers generated as the power switch does; the
// rung-number symbol starts its count at 12.
class ReferenceTexts : public CellGrid {
protected:
    void SetUp() override
    {
        CellGrid::SetUp();
        // Drops the link of -4 from the base fixture, so that the contact is free to become the
        // coil's child.
        SETLADINDEXASSIGNMENTPTR(1, 1, 3, 0);
        SETLADINDEXPROPERTY1(1, 1, 1, 12.0f);
        rw::LADASSIGNMENT child{};
        child.ChildRung = 1, child.ChildPlane = 1, child.ChildColumn = 3;
        ASSERT_GT(CREATEFIRSTASSIGNMENT(1, 1, 5, child), 0);
        // The order matters: rung usage comes first, then the numbers, then the contact locations,
        // whose text quotes the number of the contact's rung.
        SETRUNGUSAGEARRAY(0, 0);
        GENERATERUNGNUMBERS();
        GENERATECONTACTLOCATIONS();
    }
    void TearDown() override
    {
        SIZELADASSIGNMENTARRAY(0, 0);
        SIZELADASSIGNMENTPTRSARRAY(0, 0);
        SIZELADINDEXARRAY(0, 0);
        // Run again with cells and assignments gone, so that no text from this diagram is left
        // behind.
        GENERATECONTACTLOCATIONS();
        SETRUNGNUMBERFONTSIZE(savedSize_);
        SETRUNGNUMBERJUSTIFICATION(savedJustification_);
        CellGrid::TearDown();
    }

    // The rung number's text box and the contact location's bounds.
    static QRect rungNumberArea()
    {
        // The text area is wider than the cell: 8 pixels more on the left and 2 on the right.
        const QRect b = box(1, 1, 1);
        return QRect(QPoint(b.left() - 8, b.top()), QPoint(b.right() + 2, b.bottom()));
    }

    // Initialised when the fixture object is constructed, before SetUp() or the test body can
    // change the settings.
    const int32_t savedSize_ = GETRUNGNUMBERFONTSIZE();
    const int32_t savedJustification_ = GETRUNGNUMBERJUSTIFICATION();
};

TEST_F(ReferenceTexts, RunViewAndTroubleshootingShowTheNumbersInPlaceOfThePictures)
{
    SETRUNGNUMBERFONTSIZE(10);
    // An item takes six characters: a mark, which is a blank or an underscore for a normally
    // closed contact, then the number padded to five.
    ASSERT_EQ(contactLocationText(1), " 12   ");
    const auto expectTexts = [&](const QImage& image) {
        EXPECT_EQ(countColour(image, kBlue, box(1, 1, 1)), 0);
        EXPECT_EQ(countColour(image, kBlue, box(1, 1, 6)), 0);
        const QRect number = inkOf(image, kMaroon, rungNumberArea());
        EXPECT_GT(number.width(), 5) << "the rung number in scheme word 13";
        EXPECT_LT(number.left(), box(1, 1, 1).left() + 6) << "left-justified";
        EXPECT_GT(inkOf(image, kMaroon, box(1, 1, 6)).width(), 5) << "the contact's rung number";
    };
    SETGLBPOWERSWITCH(kPowerOn);
    expectTexts(paint("cell_grid_reference_run"));
    SETGLBPOWERSWITCH(kPowerOff);
    const QImage edit = paint("cell_grid_reference_edit");
    // Maroon belongs to the texts alone, so a count of zero over the whole picture shows that none
    // was drawn.
    EXPECT_EQ(countColour(edit, kMaroon), 0) << "edit view shows the pictures";
    setPermissionSetting(10, 1);
    expectTexts(paint("cell_grid_reference_troubleshooting"));
}

// The grid draws inside the clip rectangle it is given without selecting a
// clip region: the caller's own clip (or none) is what it was, and what the
// caller draws afterwards outside the rectangle lands.
TEST_F(ReferenceTexts, TheCallersClipIsAsItWasAfterTheGrid)
{
    // Much smaller than the 700 by 320 canvas, so a clip left behind by the grid would show in the
    // clip box.
    const int32_t rect[4] = {0, 0, 120, 100};
    for (const int32_t power : {kPowerOff, kPowerOn}) {
        SCOPED_TRACE(power);
        SETGLBPOWERSWITCH(power);
        MemoryCanvas canvas(kWidth, kHeight);
        DISPLAYDRAWSYMBOLS(canvas.dc, 0, rect, 1, kRungs, 1, kColumns, 0, 0, kZoom, 0, 1);
        gdi::RECT clip{};
        EXPECT_EQ(gdi::GetClipBox(canvas.dc, &clip), gdi::SIMPLEREGION);
        EXPECT_EQ(clip.right, kWidth);
        EXPECT_EQ(clip.bottom, kHeight);
        gdi::SetPixel(canvas.dc, kWidth - 2, kHeight - 2, static_cast<gdi::COLORREF>(kRed));
        EXPECT_EQ(canvas.at(kWidth - 2, kHeight - 2), static_cast<gdi::COLORREF>(kRed));

        const gdi::HRGN own = gdi::CreateRectRgn(10, 10, 300, 200);
        gdi::SelectClipRgn(canvas.dc, own);
        // SelectClipRgn works on a copy of the region, so the handle can be deleted at once.
        gdi::DeleteObject(own);
        DISPLAYDRAWSYMBOLS(canvas.dc, 0, rect, 1, kRungs, 1, kColumns, 0, 0, kZoom, 0, 1);
        gdi::GetClipBox(canvas.dc, &clip);
        EXPECT_EQ(clip.left, 10);
        EXPECT_EQ(clip.top, 10);
        EXPECT_EQ(clip.right, 300);
        EXPECT_EQ(clip.bottom, 200);
    }
}

TEST_F(ReferenceTexts, ARungNumberTakesTheFontSizeJustificationAndScheme)
{
    std::array<uint8_t, 256> printing{};
    // Only the text colour is set in the printing scheme, and it differs from the maroon of the
    // screen scheme.
    rw::le::storeI32(printing.data() + 4 * 13, kGreen);
    SETDLLSCHEMEINFO(1, printing.data());
    const int32_t cell[4] = {100, 50, 130, 80};
    const auto draw = [&](int32_t size, int32_t justification, int32_t scheme) {
        SETRUNGNUMBERFONTSIZE(size);
        SETRUNGNUMBERJUSTIFICATION(justification);
        MemoryCanvas canvas(200, 120);
        gdi::SetBkMode(canvas.dc, gdi::TRANSPARENT);
        DRAWRUNGNUMBERTEXT(canvas.dc, 0, cell, 47, scheme);
        return canvas.image().copy();
    };
    const QRect small = inkOf(draw(8, 0, 0), kMaroon);
    const QRect large = inkOf(draw(16, 0, 0), kMaroon);
    ASSERT_FALSE(small.isNull());
    EXPECT_GT(large.height(), small.height() + 4);
    // The text area begins at 100 - 8 = 92, and the ink must start at least two pixels further in.
    EXPECT_GE(small.left(), 92 + 2) << "a blank before the number";
    EXPECT_LT(small.left(), 100);
    EXPECT_NEAR(small.center().y(), 65, 2) << "centred on the box";
    const QRect right = inkOf(draw(8, 1, 0), kMaroon);
    EXPECT_EQ(right.width(), small.width());
    // The area ends at 130 + 2 = 132, so right-justified ink must stop between 127 and 131.
    EXPECT_GT(right.right(), 126);
    EXPECT_LE(right.right(), 131);
    // Comparing whole ink boxes shows that the scheme changes the colour and neither size nor
    // place.
    EXPECT_EQ(inkOf(draw(8, 0, 1), kGreen), small) << "printing takes the printing scheme";
}

TEST_F(ReferenceTexts, APrintPageShowsTheTextsInThePrintingSchemeInEveryPowerState)
{
    std::array<uint8_t, 256> printing{};
    rw::le::storeI32(printing.data() + 4 * 13, kGreen);
    SETDLLSCHEMEINFO(1, printing.data());
    const int32_t page[4] = {0, 0, 32676, 32676};
    const std::array<int16_t, 4> range{1, kRungs, 1, kColumns};
    for (const int32_t power : {kPowerOff, kPowerOn}) {
        SCOPED_TRACE(power);
        MemoryCanvas canvas(kWidth, kHeight);
        gdi::SetBkMode(canvas.dc, gdi::TRANSPARENT);
        // The power state is passed as an argument here; the global switch stays off from SetUp().
        DISPLAYPDRAWSYMBOLS(canvas.dc, 2, page, range.data(), range.data(), 0, 0, power, 0, 1);
        const QImage image = canvas.image().copy();
        // The screen boxes are reused, so the page must also land on the same pixels as the screen
        // view.
        EXPECT_GT(inkOf(image, kGreen, rungNumberArea()).width(), 5);
        EXPECT_GT(inkOf(image, kGreen, box(1, 1, 6)).width(), 5);
        EXPECT_EQ(countColour(image, kBlue, box(1, 1, 1)), 0);
    }
}

// The contact-location text drawn the long way: each label measured and
// drawn in turn as the items run on, to compare the routine with.
struct ExpectedItem {
    std::string text;
    int32_t left, top;
    bool underline;
};
QImage expectedContactLocation(const std::vector<ExpectedItem>& items)
{
    MemoryCanvas canvas(200, 120);
    gdi::SetBkMode(canvas.dc, gdi::TRANSPARENT);
    // MulDiv rounds 8 points at 96 dpi to 11 pixels, and the minus sign asks for character height.
    // Without antialiasing the text has a single colour, so pictures can be compared exactly.
    const gdi::HFONT font = gdi::CreateFontA(-gdi::MulDiv(8, 96, 72), 0, 0, 0, gdi::FW_NORMAL, 0, 0, 0,
                                             gdi::ANSI_CHARSET, 0, 0, gdi::NONANTIALIASED_QUALITY, 0, "Arial");
    const gdi::HGDIOBJ previousFont = gdi::SelectObject(canvas.dc, font);
    const gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, static_cast<gdi::COLORREF>(kMaroon));
    const gdi::HGDIOBJ previousPen = gdi::SelectObject(canvas.dc, pen);
    gdi::SetTextColor(canvas.dc, static_cast<gdi::COLORREF>(kMaroon));
    for (const ExpectedItem& item : items) {
        gdi::SIZE extent{};
        gdi::GetTextExtentPoint32A(canvas.dc, item.text.c_str(), static_cast<int>(item.text.size()), &extent);
        gdi::RECT r{item.left, item.top, item.left + extent.cx + 2, item.top + extent.cy};
        gdi::DrawTextA(canvas.dc, item.text.c_str(), static_cast<int>(item.text.size()), &r,
                       gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_LEFT);
        if (!item.underline) continue;
        // The underline skips a leading comma by starting 4 pixels later. LineTo leaves out its
        // end point, so the last pixel drawn is at r.right - 2.
        gdi::MoveToEx(canvas.dc, r.left + (item.text.front() == ',' ? 4 : 0), r.bottom - 1, nullptr);
        gdi::LineTo(canvas.dc, r.right - 1, r.bottom - 1);
    }
    // The old objects go back first, because a pen or font must not be deleted while it is
    // selected.
    gdi::SelectObject(canvas.dc, previousPen);
    gdi::SelectObject(canvas.dc, previousFont);
    gdi::DeleteObject(pen);
    gdi::DeleteObject(font);
    return canvas.image().copy();
}

TEST_F(ReferenceTexts, AContactLocationRunsOnWrapsAndEndsWithDotsWhereALineWouldNotFit)
{
    // Items "12" (underlined: a normally-closed contact), "3", "45", "678".
    const std::string text = "_12    3    _45    678  ";
    const int32_t cell[4] = {20, 30, 50, 60};
    // Used only for measuring; its font must equal the one in expectedContactLocation(), or the
    // computed positions would not fit.
    MemoryCanvas probe(10, 10);
    const gdi::HFONT font = gdi::CreateFontA(-gdi::MulDiv(8, 96, 72), 0, 0, 0, gdi::FW_NORMAL, 0, 0, 0,
                                             gdi::ANSI_CHARSET, 0, 0, gdi::NONANTIALIASED_QUALITY, 0, "Arial");
    const gdi::HGDIOBJ previous = gdi::SelectObject(probe.dc, font);
    const auto width = [&](const std::string& s) {
        gdi::SIZE e{};
        gdi::GetTextExtentPoint32A(probe.dc, s.c_str(), static_cast<int>(s.size()), &e);
        return static_cast<int32_t>(e.cx);
    };
    // Item k starts one pixel past the previous one's right, which is its measured right plus 2.
    const int32_t x1 = 20, x2 = x1 + width("12") + 3, x3 = x2 + width(",3") + 3, x4 = x3 + width(",45") + 3;
    // Where the dots go on the second line: after "45", which has lost its comma by starting a
    // line.
    const int32_t x5 = x1 + width("45") + 3;
    gdi::SIZE line{};
    gdi::GetTextExtentPoint32A(probe.dc, "1", 1, &line);
    gdi::SelectObject(probe.dc, previous);
    gdi::DeleteObject(font);
    const int32_t h = line.cy;
    const auto draw = [&](int32_t rightEdge, int32_t bottomEdge) {
        MemoryCanvas canvas(200, 120);
        gdi::SetBkMode(canvas.dc, gdi::TRANSPARENT);
        const gdi::RECT display{0, 0, rightEdge, bottomEdge};
        DRAWCONTACTLOCATIONTEXT(canvas.dc, 0, cell, display, text.c_str(), 0);
        return canvas.image().copy();
    };
    // One pixel above the cell's top of 30.
    const int32_t top = 29;
    EXPECT_EQ(draw(200, 40), expectedContactLocation({{"12", x1, top, true},
                                                      {",3", x2, top, false},
                                                      {",45", x3, top, true},
                                                      {",678", x4, top, false}}))
        << "one line when all fit";
    // Room for "12,3" on a line: "45" starts the second line, ",678" does not
    // fit after it and starts the third, or, where that would not fit, "..."
    // ends the text; one line only: "..." takes the place of ",45".
    const int32_t narrow = x3 - x1 + 2;
    const int32_t second = top + h + 2, third = second + h + 2;
    // Three lines need h + 2(h + 2) = 3h + 4, exactly the bottom edge given. The edge therefore
    // acts as a height and not as a position below the cell, since the third line really ends at
    // 3h + 33.
    EXPECT_EQ(draw(narrow, 3 * h + 4), expectedContactLocation({{"12", x1, top, true},
                                                                {",3", x2, top, false},
                                                                {"45", x1, second, true},
                                                                {"678", x1, third, false}}));
    EXPECT_EQ(draw(narrow, 2 * h + 4), expectedContactLocation({{"12", x1, top, true},
                                                                {",3", x2, top, false},
                                                                {"45", x1, second, true},
                                                                {"...", x5, second, false}}));
    // The dots are not measured against the edge: they start at x3 with just two pixels of the
    // width left and are still drawn in full.
    EXPECT_EQ(draw(narrow, h + 2),
              expectedContactLocation({{"12", x1, top, true}, {",3", x2, top, false}, {"...", x3, top, false}}));
}

} // namespace
