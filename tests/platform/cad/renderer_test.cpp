/*
 * Checks how a vector document is drawn, in two ways. CallsDevice stands in for a paint device and
 * notes the calls that reach it, which shows their order and how outlines are joined into paths.
 * The other tests render into an image and look at single pixels or count dark ones. Nearly all
 * share one view on a 200 by 200 device, so the pixel numbers in them follow from that view and
 * change with it.
 */
#include "platform/cad/renderer.h"

#include "platform/cad/text_layout.h"
#include "tests/platform/cad/cad_test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEngine>
#include <QTemporaryDir>

#include <string>
#include <vector>

using namespace cad;
using cad_test::entityOf;
using cad_test::kPi;

namespace {

// Drawing (x, y) lands on device (2x, 200 - 2y): the view of every test here.
const View kView{{50, 50}, 2};
// With the view centred on (50, 50) at 2 pixels a unit, this size shows exactly 0 to 100 in both
// directions.
const QSize kDevice(200, 200);

// Takes a point of the drawing and returns its pixel. As y points up in the drawing and down in
// the image, y = 0 would fall on row 200, one past the last, so x must be at least 0 and below
// 100, and y above 0 and at most 100.
QRgb at(const QImage& image, double x, double y)
{
    return image.pixel(static_cast<int>(2 * x), static_cast<int>(200 - 2 * y));
}

// Antialiased: a one-pixel line on a pixel border greys the two rows beside it.
bool isInk(QRgb pixel) { return qGray(pixel) < 200; }

// Counts the dark pixels of an area that must lie inside the image. The right and bottom of a
// QRect belong to it, hence the loops run up to and including them.
int inkCount(const QImage& image, QRect area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) count += isInk(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// A device that notes what reaches it, one line a drawing call: "fill
// <colour>", "stroke <colour> <path elements>" (a dashed or wide pen says
// so), "text".
class CallsDevice : public QPaintDevice {
public:
    std::vector<std::string> calls;

    // The painter asks through a const method but needs an engine it can change, which is why
    // engine_ is mutable.
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    // The painter takes the size and resolution of the device from here, so the size must agree
    // with the one passed to render.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return kDevice.width();
        case PdmHeight: return kDevice.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        // This metric is the pixel ratio multiplied by Qt's fixed scale, so the plain 1 of the
        // default would mean a tiny fraction of a pixel.
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 1;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claiming every feature keeps the painter from emulating some of them, which would turn
        // one call into others. The list belongs to the device, so the notes can be read once
        // painting has ended.
        explicit Engine(std::vector<std::string>& calls) : QPaintEngine(AllFeatures), calls_(calls) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        // Qt reports only what has changed since the last call, so pen and brush are kept here
        // until the next drawing call needs them.
        void updateState(const QPaintEngineState& changed) override
        {
            if (changed.state() & DirtyPen) pen_ = changed.pen();
            if (changed.state() & DirtyBrush) brush_ = changed.brush();
        }
        void drawPath(const QPainterPath& path) override
        {
            // One path may be both filled and stroked; it is noted as two lines, the fill first,
            // as it would appear.
            if (brush_.style() != Qt::NoBrush) calls_.push_back("fill " + brush_.color().name().toStdString());
            if (pen_.style() == Qt::NoPen) return;
            // The element count shows how many outlines were joined: a separate line is a move and
            // a line, 2 elements, and a closed rectangle is 5.
            std::string call = "stroke " + pen_.color().name().toStdString() + " " + std::to_string(path.elementCount());
            if (pen_.style() != Qt::SolidLine) call += " dashed";
            // A width of 0 is the thinnest pen, one pixel at any scale, and is not noted as wide.
            if (pen_.widthF() > 0) call += " wide";
            calls_.push_back(call);
        }
        // Polygons and pixmaps get notes of their own, so an outline that does not arrive as a
        // path makes the comparison fail.
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { calls_.push_back("polygon"); }
        void drawTextItem(const QPointF&, const QTextItem&) override { calls_.push_back("text"); }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { calls_.push_back("pixmap"); }

    private:
        std::vector<std::string>& calls_;
        QPen pen_;
        QBrush brush_;
    };

    mutable Engine engine_{calls};
};

} // namespace

TEST(VectorRenderer, OutlinesInOnePenReachTheDeviceAsOnePathInDrawingOrder)
{
    Document d;
    const uint32_t style = d.addTextStyle({"S", "DejaVu Sans", 0});
    const uint32_t block = d.addBlock("WIRE");
    d.add(entityOf(Line{{0, 0}, {10, 0}}), block);
    const auto line = [&](double y) { return d.add(entityOf(Line{{10, y}, {90, y}})); };
    line(10), line(12);
    d.add(entityOf(Insert{block, {20, 14}, 1, 1, kPi / 2})); // joins the run in device pixels
    line(16);
    Entity box = entityOf(Rectangle{{5, 5}, 90, 15});
    box.filled = true;
    box.fillColour = Colour::fromRgb(255, 0, 0);
    box.colour = Colour::fromRgb(0, 0, 255);
    d.add(box); // over the lines before it: they are stroked first
    line(20), line(22);
    Entity label = entityOf(Text{{10, 60}, 7.7, 1, 0, style, kAlignLeft, 8});
    label.text = "K1";
    d.add(label);
    line(30);
    Entity dashed = entityOf(Line{{10, 40}, {90, 40}});
    dashed.penStyle = PenStyle::Dash;
    d.add(dashed);
    Entity wide = entityOf(Line{{10, 50}, {90, 50}});
    wide.penWidth = 2;
    d.add(wide);
    Entity red = entityOf(Line{{10, 70}, {90, 70}});
    red.colour = Colour::fromRgb(255, 0, 0);
    d.add(red);
    line(80);

    CallsDevice device;
    RenderOptions options;
    // Makes the label arrive as a text item, noted as "text", instead of as outlines.
    options.textAsGlyphs = true;
    {
        // The inner scope ends the painter, and with it the painting, before the notes are read.
        QPainter painter(&device);
        render(painter, kDevice, d, kView, options);
    }
    EXPECT_EQ(device.calls, (std::vector<std::string>{
                                "fill #ffffff", // the paper
                                "stroke #000000 8", "fill #ff0000", "stroke #0000ff 5", "stroke #000000 4", "text",
                                "stroke #000000 2", "stroke #000000 2 dashed", "stroke #000000 2 wide",
                                "stroke #ff0000 2", "stroke #000000 2"}));

    // A long run goes out in pieces of at most 4,096 path elements.
    Document wires;
    // 3,000 lines give 6,000 elements, which must split into 4,096 and 1,904. The first number is
    // even, so no line is torn between its move and its end.
    for (int i = 0; i < 3000; ++i) wires.add(entityOf(Line{{10, 10 + i * 0.01}, {90, 10 + i * 0.01}}));
    CallsDevice pieces;
    {
        QPainter painter(&pieces);
        render(painter, kDevice, wires, kView);
    }
    EXPECT_EQ(pieces.calls, (std::vector<std::string>{"fill #ffffff", "stroke #000000 4096", "stroke #000000 1904"}));
}

TEST(VectorRenderer, LayersVisibilityFillsDashesAndInserts)
{
    Document d;
    const uint32_t frozen = d.addLayer("Frozen");
    d.layer(frozen).frozen = true;
    d.add(entityOf(Line{{10, 10}, {90, 10}}));
    d.add(entityOf(Line{{10, 20}, {90, 20}}, frozen));
    Entity hidden = entityOf(Line{{10, 25}, {90, 25}});
    hidden.visible = false;
    d.add(hidden);
    Entity box = entityOf(Rectangle{{10, 30}, 20, 10});
    box.filled = true;
    box.fillColour = Colour::fromRgb(255, 0, 0);
    box.colour = Colour::fromRgb(0, 0, 255);
    box.penWidth = 2;
    d.add(box);
    Entity dashed = entityOf(Line{{40, 40}, {90, 40}});
    dashed.penStyle = PenStyle::Dot;
    d.add(dashed);
    const uint32_t block = d.addBlock("STROKE");
    d.add(entityOf(Line{{0, 0}, {10, 0}}), block);
    d.add(entityOf(Insert{block, {60, 60}, 1, 1, kPi / 2}));
    Entity wide = entityOf(Line{{10, 80}, {30, 80}});
    wide.penWidth = 4;
    d.add(wide);

    const QImage image = renderImage(d, kView, kDevice);
    EXPECT_TRUE(isInk(at(image, 50, 10)));
    EXPECT_FALSE(isInk(at(image, 50, 20))); // frozen layer
    EXPECT_FALSE(isInk(at(image, 50, 25))); // hidden entity
    // The point lies well inside the box, away from its 4-pixel edge, so the fill shows unmixed.
    EXPECT_EQ(at(image, 20, 35), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(20, 130), qRgb(0, 0, 255)); // the left edge, over the fill
    // Dashes of 4 units and gaps of 4: 8 pixels on, 8 off.
    std::string dashes;
    // The line starts at pixel 80. Samples every 4 pixels from 81 hit each dash twice and each gap
    // twice, well clear of the blurred ends.
    for (int x = 81; x < 113; x += 4) dashes += isInk(image.pixel(x, 120)) ? '#' : '.';
    EXPECT_EQ(dashes, "##..##..");
    // The block's line turned a quarter about (60, 60) runs up to (60, 70).
    EXPECT_TRUE(isInk(image.pixel(120, 70)));
    // Without the turn, the line would run along row 80 from 120 to 140 and ink this pixel.
    EXPECT_FALSE(isInk(image.pixel(130, 80)));
    // A pen 4 units wide is 8 pixels wide.
    EXPECT_EQ(inkCount(image, QRect(40, 30, 1, 20)), 8);
    // The picture is left for someone to look at; whether it could be saved is not checked.
    image.save(QString::fromStdString(::testing::TempDir() + "vector_renderer_basics.png"));
}

TEST(VectorRenderer, TextsInkInsideTheirCellAndImagesStandUpright)
{
    QTemporaryDir folder;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    // The blue row makes the picture unsymmetrical, so one drawn upside down is noticed.
    for (int x = 0; x < 4; ++x) picture.setPixel(x, 0, qRgb(0, 0, 255)); // the top row
    const std::string file = folder.filePath("p.png").toStdString();
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));

    Document d;
    const uint32_t style = d.addTextStyle({"S", "DejaVu Sans", 0});
    Entity text = entityOf(Text{{10, 60}, 7.7, 1.047, 0, style, kAlignLeft, 8});
    text.text = "Motor M1";
    const Box cell = d.boundingBox(d.add(text));
    d.add(entityOf(Image{file, {80, 10}, 15, 20, 25}));
    const QImage image = renderImage(d, kView, kDevice);
    // The top of the cell gives the smaller row, because y is turned over, so top left and bottom
    // right come out in the order QRect expects.
    const QRect cellPixels(QPoint(static_cast<int>(2 * cell.left), static_cast<int>(200 - 2 * cell.top)),
                           QPoint(static_cast<int>(2 * cell.right), static_cast<int>(200 - 2 * cell.bottom)));
    const int inside = inkCount(image, cellPixels);
    EXPECT_GT(inside, 100);
    // Equal counts mean that no ink falls outside the cell. The picture starts at pixel 160 and
    // has to be kept out, since red and blue also count as ink.
    EXPECT_EQ(inkCount(image, QRect(0, 0, 150, 200)), inside); // the picture lies right of x = 150
    // The picture spans y from 10 to 30 and has 4 rows of 5 units each, so blue covers 25 to 30
    // and red the rest.
    EXPECT_EQ(at(image, 88, 28), qRgb(0, 0, 255)); // its top row at the top
    EXPECT_EQ(at(image, 88, 12), qRgb(255, 0, 0));
    image.save(QString::fromStdString(::testing::TempDir() + "vector_renderer_text_image.png"));

    // A picture file written again (as each export writes its legend pictures) shows anew.
    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(qRgb(0, 255, 0));
    ASSERT_TRUE(green.save(QString::fromStdString(file)));
    // The path is the same as before; a picture kept from the first rendering would still show red
    // here.
    EXPECT_EQ(at(renderImage(d, kView, kDevice), 88, 12), qRgb(0, 255, 0));
}

TEST(VectorRenderer, EveryKindAtOnce)
{
    const Document d = cad_test::everyKind();
    const QImage image = renderImage(d, viewOfBox(d.extents(), QSize(600, 600), 20), QSize(600, 600));
    // A rough check that plenty is drawn; where it lands is left to the other tests.
    EXPECT_GT(inkCount(image, image.rect()), 500);
    image.save(QString::fromStdString(::testing::TempDir() + "vector_renderer_every_kind.png"));
}

TEST(VectorRenderer, TextsAsGlyphsInkWhereTheirOutlinesDo)
{
    Document d;
    const uint32_t style = d.addTextStyle({"S", "DejaVu Sans", kStyleUnderline});
    // Stretch, turn, centring and underline come together here, so a difference in how either way
    // of drawing applies one of them moves ink.
    Entity text = entityOf(Text{{50, 60}, 7.7, 1.3, kPi / 12, style, kAlignCentre, kAlignMiddle});
    text.text = "Motor \xB0 M1";
    d.add(text);
    RenderOptions glyphs;
    glyphs.textAsGlyphs = true;
    const QImage outlines = renderImage(d, kView, kDevice);
    const QImage asGlyphs = renderImage(d, kView, kDevice, glyphs);
    asGlyphs.save(QString::fromStdString(::testing::TempDir() + "vector_renderer_text_glyphs.png"));
    const int ink = inkCount(outlines, outlines.rect());
    EXPECT_GT(ink, 150);
    // The same pixels but for the rasteriser's edge decisions.
    int differing = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) differing += isInk(outlines.pixel(x, y)) != isInk(asGlyphs.pixel(x, y)) ? 1 : 0;
    // Up to a fifth of the ink may differ, so 200 dark pixels allow fewer than 40. A text shifted
    // or scaled wrongly would be expected to differ by far more.
    EXPECT_LT(differing, ink / 5);
}
