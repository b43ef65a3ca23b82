// The classic pixel rules over many boxes, both background modes and pen widths
// 1 to 3: figures stay in their box (widened by the pen), are symmetric, closed
// and agree with each other; lines do not depend on their direction.

#include "gdi_test_support.h"
#include "platform/gdi/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

using namespace gdi;
using namespace gdi_test;

namespace {

// The offset leaves white on every side of a box for a wide pen and for the flood fill that has to
// get around the figure.
constexpr int kOrigin = 6;
// The largest box, 36 pixels from 6, ends at 41; a pen of width 3 adds one pixel and the checking
// frame another, which makes 43.
constexpr int kCanvas = 50;
// Compared as a whole 32-bit value, so the alpha byte has to be 0xFF too.
constexpr QRgb kWhiteRgb = 0xFFFFFFFF;

using Figure = std::function<void(HDC dc, const QRect& box)>;

struct NamedFigure {
    const char* name;
    Figure draw;
};

// `box` holds the pixels left..right-1 as the calls take them.
const std::vector<NamedFigure>& boxFigures()
{
    // Built once and shared by the tests. QRect::right() and bottom() name the last pixel inside
    // while the drawing calls take exclusive edges, hence the + 1: a box 3 wide at 6 has right() 8
    // and passes 9.
    static const std::vector<NamedFigure> figures{
        {"Rectangle", [](HDC dc, const QRect& b) { Rectangle(dc, b.left(), b.top(), b.right() + 1, b.bottom() + 1); }},
        {"Ellipse", [](HDC dc, const QRect& b) { Ellipse(dc, b.left(), b.top(), b.right() + 1, b.bottom() + 1); }},
        {"RoundRect", [](HDC dc, const QRect& b) { RoundRect(dc, b.left(), b.top(), b.right() + 1, b.bottom() + 1, 7, 7); }},
        {"RoundRectHalf", [](HDC dc, const QRect& b) {
             // The last two arguments are the full width and height of the corner ellipse, so a
             // box 20 wide gets corners that reach 5 pixels in from each side.
             RoundRect(dc, b.left(), b.top(), b.right() + 1, b.bottom() + 1, b.width() / 2, b.height() / 2);
         }},
        // Equal radials make the whole ellipse.
        {"ChordWhole", [](HDC dc, const QRect& b) {
             // Both radials point at the same spot right of the box, so the arc starts and ends at
             // one angle and runs all the way round.
             Chord(dc, b.left(), b.top(), b.right() + 1, b.bottom() + 1, b.right() + 5, b.top(), b.right() + 5, b.top());
         }},
    };
    return figures;
}

// A picture's pixels read once as 32-bit values: the rules look at every
// pixel of tens of thousands of pictures, and a QImage::pixel call for each
// cost more than drawing the figure.
class Pixels {
public:
    explicit Pixels(const QImage& image)
        : width_(image.width()), values_(static_cast<std::size_t>(image.width() * image.height()))
    {
        // 32-bit RGB stores what pixel() answers; other formats are converted.
        const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
        // Copied row by row through constScanLine, which reads the shared image without making it
        // detach.
        for (int y = 0; y < rgb.height(); ++y)
            std::memcpy(&values_[static_cast<std::size_t>(y * width_)], rgb.constScanLine(y),
                        static_cast<std::size_t>(width_) * sizeof(QRgb));
    }
    // There is no range check: an x outside the row would quietly read a pixel of a neighbouring
    // row.
    QRgb at(int x, int y) const { return values_[static_cast<std::size_t>(y * width_ + x)]; }
    // Differs from white.
    bool inked(int x, int y) const { return at(x, y) != kWhiteRgb; }

private:
    int width_;
    std::vector<QRgb> values_;
};

// Which pixels of `frame` are white and reachable from its corner through
// white 4-neighbours inside it (index y * width + x, relative to the frame).
std::vector<char> outside(const Pixels& image, const QRect& frame)
{
    std::vector<char> seen(static_cast<std::size_t>(frame.width() * frame.height()), 0);
    auto index = [&frame](const QPoint& p) {
        return static_cast<std::size_t>((p.y() - frame.top()) * frame.width() + p.x() - frame.left());
    };
    // The corner is taken as outside without a look at its colour, so callers must pass a frame
    // whose top left pixel is white.
    std::vector<QPoint> todo{frame.topLeft()};
    seen[0] = 1;
    while (!todo.empty()) {
        // An explicit stack replaces recursion, whose depth could grow with the area. A pixel is
        // marked as it is pushed, so it goes on the stack at most once.
        const QPoint p = todo.back();
        todo.pop_back();
        // Diagonal steps are left out on purpose: an outline whose pixels meet only at their
        // corners still counts as closed, as thin curves need.
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + d;
            if (!frame.contains(q) || seen[index(q)] || image.inked(q.x(), q.y())) continue;
            seen[index(q)] = 1;
            todo.push_back(q);
        }
    }
    return seen;
}

// True when a red (fill) pixel of `frame` touches the white outside.
bool fillTouchesOutside(const Pixels& image, const QRect& frame)
{
    const std::vector<char> out = outside(image, frame);
    // The loops leave out the frame's border pixels, so the four neighbours looked up below are
    // inside the frame and need no range test.
    for (int y = frame.top() + 1; y < frame.bottom(); ++y)
        for (int x = frame.left() + 1; x < frame.right(); ++x) {
            // Only the exact fill colour counts; black pen pixels may touch the white outside.
            if (image.at(x, y) != qRgb(255, 0, 0)) continue;
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                if (out[static_cast<std::size_t>((y + d.y() - frame.top()) * frame.width() + x + d.x() - frame.left())]) return true;
        }
    return false;
}

// One point in the sweep of sizes; mode is the background mode, TRANSPARENT or OPAQUE.
struct BoxCase {
    int width;
    int height;
    int mode;
    int penWidth;
};

std::string describe(const char* figure, const BoxCase& c)
{
    // Gives for example "Ellipse 12x5 pen 2 opaque", enough to draw the failing case again.
    return std::string(figure) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) + " pen " +
           std::to_string(c.penWidth) + (c.mode == OPAQUE ? " opaque" : " transparent");
}

// Checks one figure drawn on one box; returns an empty string or what is wrong.
std::string checkFigure(const NamedFigure& figure, const BoxCase& c, MemoryCanvas& canvas)
{
    canvas.fill(kWhite);
    const QRect box(kOrigin, kOrigin, c.width, c.height);
    {
        // Black outline and red fill let the later checks tell pen from brush by colour alone. The
        // block ends before the picture is read, which frees this pen and brush for the next case.
        Tools tools(canvas.dc, CreatePen(PS_SOLID, c.penWidth, kBlack), CreateSolidBrush(kRed));
        SetBkMode(canvas.dc, c.mode);
        SetBkColor(canvas.dc, RGB(0, 0, 255));
        figure.draw(canvas.dc, box);
    }
    const Pixels image(canvas.image());
    // Integer division makes this 0 for width 1 and 1 for widths 2 and 3. A box from 6 to 15 may
    // then be inked from 5 to 16 with a pen of 3.
    const int reach = c.penWidth / 2;
    const QRect allowed = box.adjusted(-reach, -reach, reach, reach);
    // The limits start inside out, so the first inked pixel sets all four and a right of -1 still
    // means no ink at all.
    int left = kCanvas, top = kCanvas, right = -1, bottom = -1;
    for (int y = 0; y < kCanvas; ++y)
        for (int x = 0; x < kCanvas; ++x)
            if (image.inked(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const QRect ink = right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    // A blank picture fails here too, because QRect::contains answers false for a null rectangle.
    if (!allowed.contains(ink)) return "ink outside the box";
    if (ink != allowed) return "does not touch every side of its box";
    // Symmetric about both centre lines of the box.
    for (int y = allowed.top(); y <= allowed.bottom(); ++y)
        for (int x = allowed.left(); x <= allowed.right(); ++x) {
            // Mirrors x about the box's centre: for a box 5 wide at 6 this is 16 - x, so 6 pairs
            // with 10 and 8 with itself. The allowed area grows equally on both sides, so a
            // mirrored point stays within it.
            const int mx = 2 * box.left() + box.width() - 1 - x;
            const int my = 2 * box.top() + box.height() - 1 - y;
            if (image.at(x, y) != image.at(mx, y) || image.at(x, y) != image.at(x, my))
                return "not symmetric at " + std::to_string(x) + "," + std::to_string(y);
        }
    // Closed: the fill never meets the white outside; only the pen does.
    if (fillTouchesOutside(image, allowed.adjusted(-1, -1, 1, 1))) return "fill shows through the outline";
    return {};
}

// Five figures, two modes, three pen widths and 34 x 34 sizes make 34680 pictures, which is why
// one canvas is reused and pixels are read in bulk.
TEST(FigureRules, InsideTheBoxSymmetricClosedAtEverySizeModeAndWidth)
{
    MemoryCanvas canvas(kCanvas, kCanvas);
    int failures = 0;
    for (const NamedFigure& figure : boxFigures())
        for (int mode : {TRANSPARENT, OPAQUE})
            for (int penWidth = 1; penWidth <= 3; ++penWidth)
                for (int height = 3; height <= 36; ++height)
                    for (int width = 3; width <= 36; ++width) {
                        const BoxCase c{width, height, mode, penWidth};
                        const std::string fault = checkFigure(figure, c, canvas);
                        // The count goes up for every fault but only the first ten are printed, so
                        // one broken rule does not flood the log with thousands of messages.
                        if (!fault.empty() && ++failures <= 10) ADD_FAILURE() << describe(figure.name, c) << ": " << fault;
                    }
    EXPECT_EQ(failures, 0);
}

TEST(FigureRules, NullPenFillsOnePixelLessRightAndBottomAndStaysSymmetric)
{
    MemoryCanvas canvas(kCanvas, kCanvas);
    Tools tools(canvas.dc, GetStockObject(NULL_PEN), CreateSolidBrush(kRed));
    for (const NamedFigure& figure : boxFigures())
        for (int size : {3, 8, 17, 24}) {
            canvas.fill(kWhite);
            // One pixel wider than tall, so a mix-up of width and height would show.
            const QRect box(kOrigin, kOrigin, size + 1, size);
            figure.draw(canvas.dc, box);
            // A box of 4 x 3 pixels should ink 3 x 2, starting at the same top left corner.
            EXPECT_EQ(canvas.inked(), box.adjusted(0, 0, -1, -1)) << figure.name << " " << size;
        }
}

// The examples a review drew, with what they must cover.
TEST(FigureRules, ReviewedExamples)
{
    MemoryCanvas canvas(70, 40);
    {
        // A flat ellipse with a clip region equal to its box inks inside the box, and its outline is closed.
        Tools tools(canvas.dc, CreatePen(PS_SOLID, 1, kBlack), GetStockObject(NULL_BRUSH));
        Ellipse(canvas.dc, 3, 3, 27, 9);
        EXPECT_EQ(canvas.inked(), QRect(QPoint(3, 3), QPoint(26, 8)));
        // The frame is the whole 70-pixel-wide canvas, so the index stands for pixel (15,6), in
        // the middle of the ellipse. If the flood fill got there, it leaked through the outline.
        EXPECT_FALSE(outside(Pixels(canvas.image()), canvas.image().rect())[static_cast<std::size_t>(6 * 70 + 15)]) << "outline open";
    }
    canvas.fill(kWhite);
    {
        Tools tools(canvas.dc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
        SetBkMode(canvas.dc, OPAQUE);
        Ellipse(canvas.dc, 34, 2, 46, 14);
        EXPECT_EQ(canvas.inked(), QRect(QPoint(34, 2), QPoint(45, 13)));
        canvas.fill(kWhite);
        RoundRect(canvas.dc, 2, 2, 14, 14, 7, 7);
        EXPECT_EQ(canvas.inked(), QRect(QPoint(2, 2), QPoint(13, 13)));
        // The box is square with equal corner sizes, so its top edge must read the same as its
        // left edge, and below its bottom edge the same as its right.
        EXPECT_EQ(canvas.row(2, 0, 15), canvas.column(2, 0, 15));
        EXPECT_EQ(canvas.row(13, 0, 15), canvas.column(13, 0, 15));
        canvas.fill(kWhite);
        // The radials go straight up and straight down from the centre, and the arc runs
        // counter-clockwise, so the left half is drawn. It must reach the box's left, top and
        // bottom; the right side is not its concern.
        Chord(canvas.dc, 26, 2, 46, 22, 36, 2, 36, 21);
        EXPECT_EQ(canvas.inked().bottom(), 21);
        EXPECT_EQ(canvas.inked().top(), 2);
        EXPECT_EQ(canvas.inked().left(), 26);
    }
    canvas.fill(kWhite);
    {
        Tools tools(canvas.dc, CreatePen(PS_SOLID, 3, kBlack), GetStockObject(NULL_BRUSH));
        Rectangle(canvas.dc, 3, 3, 17, 17);
        // The outline runs through pixels 3 and 16, and the pen adds one pixel on each side.
        EXPECT_EQ(canvas.inked(), QRect(QPoint(2, 2), QPoint(17, 17)));
        // The corners have to be square; a round join would leave these four pixels white.
        for (const QPoint corner : {QPoint(2, 2), QPoint(17, 2), QPoint(2, 17), QPoint(17, 17)})
            EXPECT_EQ(canvas.at(corner.x(), corner.y()), kBlack) << corner.x() << "," << corner.y();
        // Each side is three pixels thick, centred on its edge: 2 to 4 and 15 to 17.
        EXPECT_EQ(canvas.row(10, 0, 19), "..###..........###..");
    }
}

TEST(FigureRules, ArcAndChordLieOnTheEllipseOfTheirBox)
{
    MemoryCanvas ellipse(kCanvas, kCanvas);
    MemoryCanvas arc(kCanvas, kCanvas);
    MemoryCanvas chord(kCanvas, kCanvas);
    // These are declared after the canvases and so destroyed before them, while the contexts they
    // restore still exist.
    Tools ellipseTools(ellipse.dc, CreatePen(PS_SOLID, 1, kBlack), GetStockObject(NULL_BRUSH));
    Tools arcTools(arc.dc, CreatePen(PS_SOLID, 1, kBlack), GetStockObject(NULL_BRUSH));
    Tools chordTools(chord.dc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
    // Heights in steps of 3 are odd and even by turns; widths in steps of 2 from 3 are all odd, so
    // the box has a true middle column.
    for (int height = 3; height <= 36; height += 3)
        for (int width = 3; width <= 36; width += 2) {
            const int l = kOrigin, t = kOrigin, r = kOrigin + width, b = kOrigin + height;
            // For width 5 this is l + 2, the middle of the five columns.
            const int cx = l + width / 2;
            ellipse.fill(kWhite);
            arc.fill(kWhite);
            chord.fill(kWhite);
            Ellipse(ellipse.dc, l, t, r, b);
            // The left half, counter-clockwise from the top to the bottom.
            Arc(arc.dc, l, t, r, b, cx, t, cx, b);
            // The radials are those of the arc, so the chord's curved part covers the same half;
            // the straight line that closes it runs down the column cx.
            Chord(chord.dc, l, t, r, b, cx, t, cx, b);
            const std::string where = std::to_string(width) + "x" + std::to_string(height);
            for (int y = 0; y < kCanvas; ++y)
                for (int x = 0; x < kCanvas; ++x) {
                    if (arc.at(x, y) != kWhite) {
                        // An assertion ends the test at the first stray pixel, where an
                        // expectation could report thousands. Checking one way is enough, as the
                        // arc is only part of the ellipse.
                        ASSERT_EQ(ellipse.at(x, y), kBlack) << where << " arc off the ellipse at " << x << "," << y;
                    }
                    // Along the left half the chord's outline is the ellipse's.
                    if (x >= l && x < cx) {
                        // Column cx is left out because the chord's closing line is there and the
                        // ellipse has none. Comparing the two tests for equality catches both
                        // missing and extra outline pixels.
                        ASSERT_EQ(chord.at(x, y) == kBlack, ellipse.at(x, y) == kBlack) << where << " at " << x << "," << y;
                    }
                }
            EXPECT_EQ(arc.inked().left(), l) << where;
            EXPECT_EQ(arc.inked().top(), t) << where;
            EXPECT_EQ(arc.inked().bottom(), b - 1) << where;
            EXPECT_EQ(chord.inked().top(), t) << where;
            EXPECT_EQ(chord.inked().bottom(), b - 1) << where;
        }
}

TEST(WidePens, LinesAreCentredWithRoundCapsAtBothEnds)
{
    MemoryCanvas canvas(30, 30);
    Tools tools(canvas.dc, CreatePen(PS_SOLID, 3, kBlack), GetStockObject(NULL_BRUSH));
    MoveToEx(canvas.dc, 5, 10, nullptr);
    LineTo(canvas.dc, 15, 10);
    // The pen adds one pixel above and below row 10 and the caps one beyond x 5 and x 15. Unlike a
    // one-pixel line, a wide one covers its end point.
    EXPECT_EQ(canvas.inked(), QRect(QPoint(4, 9), QPoint(16, 11)));
    canvas.fill(kWhite);
    MoveToEx(canvas.dc, 10, 20, nullptr);
    // Drawn upwards this time, so a cap missing at either the start or the end would show as a
    // shorter box.
    LineTo(canvas.dc, 10, 5);
    EXPECT_EQ(canvas.inked(), QRect(QPoint(9, 4), QPoint(11, 21)));
}

// Random endpoints, the same every run.
std::vector<QPoint> randomPoints(int count, int extent, unsigned seed)
{
    std::mt19937 random(seed);
    // For an extent of 64 the range is 3 to 60. The margin holds the extra pixel of a wide pen and
    // keeps the canvas corner white, which the flood fill relies on.
    std::uniform_int_distribution<int> coordinate(3, extent - 4);
    std::vector<QPoint> points;
    for (int i = 0; i < count; ++i) points.emplace_back(coordinate(random), coordinate(random));
    return points;
}

TEST(LineRules, LineLightsTheSamePixelsInBothDirections)
{
    MemoryCanvas forward(64, 64);
    MemoryCanvas backward(64, 64);
    // Taken two at a time, these make 2000 lines, and each pen width draws the same ones.
    const std::vector<QPoint> points = randomPoints(4000, 64, 17);
    for (int penWidth = 1; penWidth <= 3; ++penWidth) {
        Tools forwardTools(forward.dc, CreatePen(PS_SOLID, penWidth, kBlack), GetStockObject(NULL_BRUSH));
        Tools backwardTools(backward.dc, CreatePen(PS_SOLID, penWidth, kBlack), GetStockObject(NULL_BRUSH));
        int differing = 0;
        for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
            const QPoint a = points[i];
            const QPoint b = points[i + 1];
            forward.fill(kWhite);
            backward.fill(kWhite);
            MoveToEx(forward.dc, a.x(), a.y(), nullptr);
            LineTo(forward.dc, b.x(), b.y());
            MoveToEx(backward.dc, b.x(), b.y(), nullptr);
            LineTo(backward.dc, a.x(), a.y());
            if (penWidth == 1) {
                // Each leaves out its own end pixel.
                SetPixel(forward.dc, b.x(), b.y(), kBlack);
                // From a to b the line lacks b, and from b to a it lacks a, so adding both makes
                // the pictures comparable. Wider pens need no such step because their caps cover
                // both ends.
                SetPixel(backward.dc, a.x(), a.y(), kBlack);
            }
            // All differing lines are counted but only five are described for each pen width.
            if (forward.image() != backward.image() && ++differing <= 5)
                ADD_FAILURE() << "width " << penWidth << " (" << a.x() << "," << a.y() << ") - (" << b.x() << "," << b.y() << ")";
        }
        EXPECT_EQ(differing, 0) << "width " << penWidth;
    }
}

TEST(LineRules, PolygonEdgesAreTheLinesLineToDraws)
{
    MemoryCanvas polygon(64, 64);
    MemoryCanvas lines(64, 64);
    const std::vector<QPoint> points = randomPoints(900, 64, 5);
    for (int mode : {TRANSPARENT, OPAQUE})
        for (int penWidth = 1; penWidth <= 3; ++penWidth) {
            // The null brush keeps the polygon unfilled, so only its edges are compared with the
            // lines.
            Tools polygonTools(polygon.dc, CreatePen(PS_SOLID, penWidth, kBlack), GetStockObject(NULL_BRUSH));
            Tools lineTools(lines.dc, CreatePen(PS_SOLID, penWidth, kBlack), GetStockObject(NULL_BRUSH));
            SetBkMode(polygon.dc, mode);
            SetBkMode(lines.dc, mode);
            int differing = 0;
            for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
                const POINT corners[] = {{points[i].x(), points[i].y()},
                                         {points[i + 1].x(), points[i + 1].y()},
                                         {points[i + 2].x(), points[i + 2].y()}};
                polygon.fill(kWhite);
                lines.fill(kWhite);
                Polygon(polygon.dc, corners, 3);
                MoveToEx(lines.dc, corners[0].x, corners[0].y, nullptr);
                // Each LineTo goes on from where the last one stopped, so the end pixel one side
                // leaves out is lit by the start of the next. Ending at corner 0, where the first
                // line began, closes the triangle.
                for (int k : {1, 2, 0}) LineTo(lines.dc, corners[k].x, corners[k].y);
                if (polygon.image() != lines.image() && ++differing <= 5) ADD_FAILURE() << "triangle " << i / 3;
            }
            EXPECT_EQ(differing, 0) << "width " << penWidth;
        }
}

TEST(LineRules, PolygonFillStaysWithinItsEdges)
{
    MemoryCanvas canvas(64, 64);
    Tools tools(canvas.dc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
    const std::vector<QPoint> points = randomPoints(600, 64, 9);
    for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
        const POINT corners[] = {{points[i].x(), points[i].y()},
                                 {points[i + 1].x(), points[i + 1].y()},
                                 {points[i + 2].x(), points[i + 2].y()}};
        canvas.fill(kWhite);
        Polygon(canvas.dc, corners, 3);
        // The whole canvas serves as the frame, which works because the random points keep clear
        // of its corner.
        ASSERT_FALSE(fillTouchesOutside(Pixels(canvas.image()), canvas.image().rect())) << "triangle " << i / 3;
    }
}

// Every figure at every width, drawn twice under R2_NOT over a coloured picture, restores it.
TEST(NotOperation, EveryFigureTwiceRestoresInBothModes)
{
    MemoryCanvas canvas(kCanvas, kCanvas);
    // Each channel stays within a byte: x * 5 reaches 245 and x ^ y is at most 63, giving 252. A
    // picture varied like this shows a shifted or overwritten pixel that a plain one could hide.
    for (int y = 0; y < kCanvas; ++y)
        for (int x = 0; x < kCanvas; ++x) SetPixel(canvas.dc, x, y, RGB(x * 5, y * 5, (x ^ y) * 4));
    const QImage before = canvas.image();
    for (int mode : {TRANSPARENT, OPAQUE})
        for (int penWidth = 1; penWidth <= 3; ++penWidth)
            for (int style : {PS_SOLID, PS_DOT}) {
                // A dotted pen and a hatched brush both have gaps. In OPAQUE mode these gaps are
                // painted as well, and they too must go through R2_NOT, or the background colour
                // would stay in the picture.
                Tools tools(canvas.dc, CreatePen(style, penWidth, kBlack), CreateHatchBrush(HS_DIAGCROSS, kRed));
                SetBkMode(canvas.dc, mode);
                SetROP2(canvas.dc, R2_NOT);
                for (const NamedFigure& figure : boxFigures())
                    for (int size : {3, 10, 23}) {
                        const QRect box(kOrigin, kOrigin, size + 2, size);
                        figure.draw(canvas.dc, box);
                        figure.draw(canvas.dc, box);
                        // The first drawing inverts a set of pixels and the second must hit
                        // exactly the same set to undo it. Stopping at the first failure matters,
                        // because every later figure would start from a damaged picture.
                        ASSERT_EQ(canvas.image(), before) << figure.name << " " << size << " width " << penWidth;
                    }
                SetROP2(canvas.dc, R2_COPYPEN);
            }
}

// A rectangle's outline is walked along its sides rather than sorted by angle;
// the walk keeps the angle order, so every dash pattern starts and runs where
// it always did.
TEST(FigureRules, RectangleOutlineWalkKeepsTheAngleOrder)
{
    // The negative origin catches halving or rounding that behaves differently below zero.
    for (const QPoint origin : {QPoint(0, 0), QPoint(7, 3), QPoint(-9, -4)})
        for (int height = 1; height <= 14; ++height)
            for (int width = 1; width <= 14; ++width) {
                const QRect box(origin, QSize(width, height));
                // The centre is kept doubled so that it stays a whole number: a box 4 wide at 7
                // covers 7 to 10, its centre is 8.5 and the value here is 17.
                const QPoint centre2(2 * box.left() + width - 1, 2 * box.top() + height - 1);
                ASSERT_EQ(detail::rectangleOutline(box), detail::outlinePixels(detail::rectangleSpans(box), centre2))
                    << width << " x " << height << " at " << origin.x() << "," << origin.y();
            }
    MemoryCanvas walked(kCanvas, kCanvas), sorted(kCanvas, kCanvas);
    // Only broken pens reveal the order of the outline; a solid pen would give the same picture
    // for any order of the same pixels.
    for (int style : {PS_DOT, PS_DASHDOTDOT})
        for (int mode : {TRANSPARENT, OPAQUE})
            for (int size : {4, 9, 17, 30}) {
                const QRect box(kOrigin, kOrigin, size + 5, size);
                Tools walkedTools(walked.dc, CreatePen(style, 1, kBlack), CreateSolidBrush(kRed));
                Tools sortedTools(sorted.dc, CreatePen(style, 1, kBlack), CreateSolidBrush(kRed));
                for (MemoryCanvas* canvas : {&walked, &sorted}) {
                    canvas->fill(kWhite);
                    SetBkMode(canvas->dc, mode);
                    // In OPAQUE mode the gaps between dashes turn blue, so they are compared as
                    // well as the dashes.
                    SetBkColor(canvas->dc, RGB(0, 0, 255));
                }
                Rectangle(walked.dc, box.left(), box.top(), box.right() + 1, box.bottom() + 1);
                // Corners too small to round: the same box through the angle sort.
                RoundRect(sorted.dc, box.left(), box.top(), box.right() + 1, box.bottom() + 1, 0, 0);
                ASSERT_EQ(walked.image(), sorted.image()) << "style " << style << " mode " << mode << " size " << size;
            }
}

} // namespace
