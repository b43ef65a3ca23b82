/*
 * Checks how drawing objects become entities of a vector document, for three sources: the
 * diagram's drawing layer, the pictures of multi-cell symbols and the legend. Each test loads
 * objects and texts into the engine's global tables, sizing a table before filling it, then runs
 * one draw function on an empty document and compares the entities in order. Objects that add
 * nothing are found by their absence from that order. The last tests cover the names of the
 * temporary bitmap files for legend pictures and the error raised when such a file cannot be
 * written.
 */
#include "app/printing/vector_objects.h"

#include "platform/user/user.h"
#include "tests/app/printing/vector_build_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace relaywright;
using namespace relaywright::vector_test;

namespace {

constexpr int32_t kLine = 2, kRectangle = 3, kTextBox = 10, kPicture = 13, kPageNumber = 14;
// Tested in an object's Spare2 when multi-cell pictures are drawn; without this bit, value 4, the
// object is left out of the document.
constexpr int32_t kShownPrinted = 1 << 2;
// An engine y becomes 1000 - y, because document y grows upwards.
constexpr double kFlip = 1000;

rw::DRAWINGOBJECT object(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Zeroed first, so fields a test does not set, such as Spare2 and the Param values, are 0.
    rw::DRAWINGOBJECT o{};
    o.ObjectType = kind;
    o.X1 = x1, o.Y1 = y1, o.X2 = x2, o.Y2 = y2;
    o.LineWidth = 3;
    // Red is the low byte and blue the third, so the pen is expected as (0, 255, 0) and the fill
    // 0xFF0000 as (0, 0, 255).
    o.ForeColor = 0x00FF00;
    o.FillColor = 0xFF0000;
    return o;
}

rw::DRAWINGOBJECT textBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t text, int32_t font = 1)
{
    rw::DRAWINGOBJECT o = object(kTextBox, x1, y1, x2, y2);
    // Font and text are numbers into tables that count from 1; a picture uses the same Param4 for
    // its bitmap index.
    o.Param1 = font, o.Param2 = 10, o.Param4 = text;
    return o;
}

class VectorObjects : public VectorBuildTest {
protected:
    void SetUp() override
    {
        VectorBuildTest::SetUp();
        emptyDiagram(6, 6);
    }

    // Objects of the diagram anchored where they lie, and their texts.
    static void drawingLayer(std::vector<rw::DRAWINGOBJECT> objects, const std::vector<std::string>& texts)
    {
        // The first argument picks the object set: 0 is the diagram's drawing layer, 1 the
        // multi-cell pictures.
        SIZEDRAWINGTEXTARRAY(0, static_cast<int32_t>(texts.size()), 0);
        for (size_t i = 0; i < texts.size(); ++i)
            EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(0, texts[i].c_str(), static_cast<int32_t>(i + 1));
        SIZEDRAWINGOBJECTARRAY(0, static_cast<int32_t>(objects.size()));
        for (size_t i = 0; i < objects.size(); ++i)
            ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, static_cast<int32_t>(i + 1), objects[i]);
        // Works on the stored objects, so it has to come after the loop that stores them.
        SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(2);
    }

    static std::vector<cad::EntityKind> kindsOf(const cad::Document& d)
    {
        std::vector<cad::EntityKind> kinds;
        for (const cad::Entity& e : d.entities()) kinds.push_back(e.kind());
        return kinds;
    }
    static int32_t measureBoxWidth()
    {
        // The measuring window keeps the width of the last text box measured, so this has to be
        // read straight after the draw call under test. A client rectangle starts at 0, which
        // makes its right edge the width.
        user::RECT r{};
        user::GetClientRect(VectorMeasureBox(), &r);
        return r.right;
    }
};

} // namespace

// Kinds 2 to 6, 8 to 10 and 15 to 20 become entities on "DrawingObjects",
// with the object's pen and, when filled, its fill; points, arcs, polygons,
// pictures, page numbers and chords add nothing, a text box only its text.
TEST_F(VectorObjects, DrawingLayerKinds)
{
    std::vector<rw::DRAWINGOBJECT> objects;
    // One object of each kind from 1 to 21, in order, so a skipped kind shifts the entities after
    // it: kinds 2 to 6 give entities 0 to 4, kinds 8 to 10 give 5 to 7, and kinds 15 to 20 give 8
    // to 13.
    for (int32_t kind = 1; kind <= 21; ++kind)
        objects.push_back(kind == kTextBox ? textBox(10, 10, 200, 40, 1) : object(kind, 10, 10, 60, 40));
    drawingLayer(objects, {"Title"});
    cad::Document d;
    DisplayDrawVDDrawingObjects(d, kFlip);
    using K = cad::EntityKind;
    EXPECT_EQ(kindsOf(d), (std::vector<K>{K::Line, K::Rectangle, K::Rectangle, K::Ellipse, K::Ellipse, K::Polyline,
                                          K::Polyline, K::Text, K::Rectangle, K::Rectangle, K::Ellipse, K::Ellipse,
                                          K::Polyline, K::Polyline}));
    // True at entities 2, 4, 6, 9, 11 and 13, which are kinds 4, 6, 9, 16, 18 and 20.
    const std::vector<bool> filled{false, false, true, false, true, false, true, false, false, true, false, true, false, true};
    for (size_t i = 0; i < filled.size(); ++i) EXPECT_EQ(d.entities()[i].filled, filled[i]) << i;
    const cad::Entity& rectangle = d.entities()[1];
    EXPECT_EQ(d.layers()[rectangle.layer].name, "DrawingObjects");
    EXPECT_EQ(rectangle.penWidth, 3) << "drawing-layer shapes keep their pen width";
    EXPECT_EQ(rectangle.colour, cad::Colour::fromRgb(0, 255, 0));
    const auto& r = std::get<cad::Rectangle>(rectangle.shape);
    // The corner is the lower left one in document coordinates, so it comes from the object's
    // larger y: 1000 - 40 = 960.
    EXPECT_EQ(r.corner, (cad::Point{10, kFlip - 40}));
    EXPECT_EQ(d.entities()[2].fillColour, cad::Colour::fromRgb(0, 0, 255));
    EXPECT_EQ(d.entities()[7].text, "Title");
}

// A text box is measured 1 pixel narrower than it is, at least 1 wide.
TEST_F(VectorObjects, TextBoxesAreMeasuredAtLeastOnePixelWide)
{
    // All boxes start at x 10: 41 gives 31 - 1 = 30, while 11 gives 0 and 10 gives -1, both raised
    // to 1.
    for (const auto& [x2, width] : {std::pair{41, 30}, std::pair{11, 1}, std::pair{10, 1}}) {
        drawingLayer({textBox(10, 10, x2, 40, 1)}, {"Wide enough"});
        cad::Document d;
        DisplayDrawVDDrawingObjects(d, kFlip);
        EXPECT_EQ(measureBoxWidth(), width) << x2;
    }
}

// Fixed objects where they lie; the picture items of member cells at the
// cell's box plus its offsets (no plane 0 cells on the first rung); only
// objects shown on printed pages; shapes with the thinnest pen.
TEST_F(VectorObjects, MultiCellPicturesOfTheFixedSetAndTheMemberCells)
{
    std::vector<rw::DRAWINGOBJECT> objects{object(kRectangle, 100, 100, 130, 200), object(kRectangle, 0, 0, 5, 5),
                                           object(kLine, 0, 15, 10, 15)};
    objects[0].Spare2 = kShownPrinted;
    // 1 | 2 = 3 lacks bit 2, so this object must not appear although it lies in the fixed range.
    objects[1].Spare2 = 1 | 2; // on the screen only
    objects[2].Spare2 = kShownPrinted;
    SIZEDRAWINGOBJECTARRAY(1, 3);
    for (size_t i = 0; i < objects.size(); ++i)
        ACCESSDRAWINGOBJECTSTRUCTURE(1, 1, static_cast<int32_t>(i + 1), objects[i]);
    rw::MULTICELLSYMBOL strip{};
    strip.StartRung = 2, strip.StartColumn = 2, strip.Width = 1, strip.Height = 2;
    // Ranges are first and last object number. Range 0 holds the fixed objects 1 and 2; range 1
    // holds object 3 and is the one the member cells select with PictureItem 1.
    strip.PictureRanges[0] = {1, 2};
    strip.PictureRanges[1] = {3, 3};
    SIZEMULTICELLSYMBOLARRAY(1, 0);
    SETMULTICELLSYMBOLSTRUCTURE(1, strip);
    struct Member {
        int32_t rung, plane, column;
        float dx, dy;
    };
    // The symbol starts on rung 2, so its plane 0 cell there is passed over. The other two cells
    // each draw the line, the first of them moved by (3, 4).
    const Member members[] = {{2, 0, 2, 0, 0}, {2, 1, 2, 3, 4}, {3, 0, 2, 0, 0}};
    for (const Member& m : members) {
        rw::LADINDEX cell{};
        cell.SymbolCode = -4;
        cell.PictureItem = 1;
        cell.Property1 = m.dx, cell.Property2 = m.dy;
        SETLADINDEX(m.rung, m.plane, m.column, cell);
    }

    cad::Document d;
    DisplayDrawVDMultiCellSymbolObjects(d, kFlip);
    using K = cad::EntityKind;
    ASSERT_EQ(kindsOf(d), (std::vector<K>{K::Rectangle, K::Line, K::Line}));
    EXPECT_EQ(std::get<cad::Rectangle>(d.entities()[0].shape).corner, (cad::Point{100, kFlip - 200}));
    // The objects have a LineWidth of 3, which these pictures ignore, unlike the drawing layer.
    EXPECT_EQ(d.entities()[0].penWidth, 0);
    EXPECT_EQ(d.layers()[d.entities()[0].layer].name, "Grid");
    // Entity 0 is the fixed rectangle and members[0] draws nothing, so entity n belongs to
    // members[n] for n = 1 and 2.
    for (const auto& [n, m] : {std::pair{1, members[1]}, std::pair{2, members[2]}}) {
        const auto& line = std::get<cad::Line>(d.entities()[static_cast<size_t>(n)].shape);
        const double x = GETSYMBOLLC(1.0f, m.column, m.plane) + m.dx, y = GETSYMBOLUR(1.0f, m.rung, m.plane) + m.dy;
        // The line's own y of 15 is added to the cell's top and the offset before flipping, hence
        // the further subtraction.
        EXPECT_EQ(line.start, (cad::Point{x, kFlip - y - 15}));
        EXPECT_EQ(line.end, (cad::Point{x + 10, kFlip - y - 15}));
    }
}

// Legend objects on "Legend": page numbers skipped, a picture without a
// bitmap index adds nothing, a font outside the legend's table keeps the face
// of the text before.
TEST_F(VectorObjects, LegendObjects)
{
    // Five objects, three entities: the page number is skipped, and the picture has Param4 0, so
    // it has no bitmap to show.
    const std::vector<rw::DRAWINGOBJECT> objects{object(kRectangle, 0, 0, 300, 60), object(kPageNumber, 0, 0, 40, 20),
                                                 object(kPicture, 10, 10, 50, 50), textBox(60, 10, 290, 30, 1, 1),
                                                 textBox(60, 30, 290, 50, 2, 7)};
    SIZELEGENDOBJECTARRAY(static_cast<int32_t>(objects.size()));
    for (size_t i = 0; i < objects.size(); ++i) SETLEGENDOBJECTSTRUCTURE(static_cast<int32_t>(i + 1), objects[i]);
    SIZELEGENDTEXTARRAY(2);
    SETLEGENDTEXT(1, "Plant");
    SETLEGENDTEXT(2, "Drawn by");
    // A single entry, so font 7 of the second text box is out of range and that text keeps the
    // face set for the first.
    SIZELEGENDFONTTABLEARRAY(1);
    SETLEGENDFONTNAME(1, "Times New Roman");

    cad::Document d;
    DisplayDrawVDLegendObjects(d, kFlip, ::testing::TempDir());
    using K = cad::EntityKind;
    ASSERT_EQ(kindsOf(d), (std::vector<K>{K::Rectangle, K::Text, K::Text}));
    EXPECT_EQ(d.entities()[0].penWidth, 0);
    for (const cad::Entity& e : d.entities()) EXPECT_EQ(d.layers()[e.layer].name, "Legend");
    for (size_t n : {1u, 2u})
        EXPECT_EQ(d.textStyles()[std::get<cad::Text>(d.entities()[n].shape).style].face, "Times New Roman") << n;
    // A picture without a bitmap index must not leave a file behind either; 0 would be the number
    // in its name.
    EXPECT_FALSE(std::filesystem::exists(::testing::TempDir() + "_temp_export_bitmap_0.bmp"));
}

TEST(VectorExportBitmaps, FileNames)
{
    EXPECT_EQ(ExportBitmapFileName(3), "_temp_export_bitmap_3.bmp");
    // The match ignores case but needs the whole pattern: the prefix at the very start, digits,
    // then ".bmp". The names further down each break one or more of these parts.
    for (const char* name : {"_temp_export_bitmap_3.bmp", "_TEMP_EXPORT_BITMAP_12.BMP"})
        EXPECT_TRUE(IsExportBitmapFileName(name)) << name;
    for (const char* name : {"_temp_export_bitmap_.bmp", "_temp_export_bitmap_3.png", "bitmap_3.tmp", "x_temp_export_bitmap_3.bmp",
                             "_temp_export_bitmap_a.bmp"})
        EXPECT_FALSE(IsExportBitmapFileName(name)) << name;
}

// A legend picture that cannot be written ends the build with error 75 and
// says which file.
TEST_F(VectorObjects, AnUnwritablePictureEndsTheBuild)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    SIZEDLLBITMAPOBJECTARRAY(9);
    const gdi::HBITMAP bitmap = gdi::CreateBitmapFromImage(picture);
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    // SelectObject returns the bitmap that was selected before, and the entry stores it beside the
    // new bitmap and its device context.
    SETDLLBITMAPOBJECTARRAY(2, rw::DisplayBitmap{bitmap, dc, gdi::SelectObject(dc, bitmap)});
    rw::DRAWINGOBJECT o = object(kPicture, 10, 10, 50, 50);
    // Selects entry 2 of the bitmap array, and the same number appears in the expected file name.
    o.Param4 = 2;
    SIZELEGENDOBJECTARRAY(1);
    SETLEGENDOBJECTSTRUCTURE(1, o);
    cad::Document d;
    // Caught by hand because both the error number and the message are checked; reaching
    // ADD_FAILURE means that nothing was thrown.
    try {
        DisplayDrawVDLegendObjects(d, kFlip, "/nonexistent/folder");
        ADD_FAILURE() << "no error";
    } catch (const VectorBuildError& error) {
        EXPECT_EQ(error.number(), 75);
        EXPECT_NE(std::string(error.what()).find("/nonexistent/folder/_temp_export_bitmap_2.bmp"), std::string::npos)
            << error.what();
    }
    // The failed write has to end the build before the picture's entity is added.
    EXPECT_TRUE(d.entities().empty());
}
