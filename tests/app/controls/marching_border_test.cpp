#include "app/controls/animated_border.h"
#include "app/controls/marching_border.h"
#include "app/controls/persistent_picture.h"
#include "platform/gdi/gdi.h"
#include "tests/app/event_pump.h"
#include "tests/app/x_session.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPalette>
#include <QProcessEnvironment>
#include <QRegion>
#include <QScreen>
#include <QTest>

#include <filesystem>
#include <string>

namespace relaywright {
namespace {

constexpr int kW = 100, kH = 40;
constexpr QRgb kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kRed = 0xFFFF0000;

QImage redPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(kRed);
    return picture;
}

// The callers' settings: band 4, objects 5 x 2 every 7 pixels, black on white.
MarchingBorder callersBorder()
{
    MarchingBorder border;
    border.settings = {0x000000, 0xFFFFFF, 4, 0, 7, 5, 2};
    return border;
}

// Distance along the path from its top-left corner, clockwise.
int32_t alongPath(const BorderPlotPoint& p, const BorderPathRect& r)
{
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    switch (p.side) {
    case 1: return p.x - r.left;
    case 2: return w + (p.y - r.top);
    case 3: return w + h + (r.right - p.x);
    default: return 2 * w + h + (r.bottom - p.y);
    }
}

// The bounding box of the black pixels within `reach` of (x, y).
QRect inkAround(const QImage& image, int x, int y, int reach)
{
    QRect box;
    for (int py = y - reach; py <= y + reach; ++py)
        for (int px = x - reach; px <= x + reach; ++px)
            if (image.valid(px, py) && image.pixel(px, py) == kBlack) box |= QRect(px, py, 1, 1);
    return box;
}

TEST(MarchingBorder, PathInsetAndEdgeAdjustFollowTheBandWidth)
{
    struct Case {
        int32_t size, inset, adjust;
    };
    for (const Case c : {Case{4, 2, 1}, Case{3, 1, 0}, Case{2, 1, 1}}) {
        const BorderPathRect path = borderPathRect(c.size, kW, kH);
        EXPECT_EQ(path.left, c.inset) << c.size;
        EXPECT_EQ(path.top, c.inset) << c.size;
        EXPECT_EQ(path.right, kW - c.inset - 1) << c.size;
        EXPECT_EQ(path.bottom, kH - c.inset - 1) << c.size;
        EXPECT_EQ(borderEdgeAdjust(c.size), c.adjust) << c.size;
    }
}

TEST(MarchingBorder, PointsStartAtThePhaseAndKeepTheirSpacingRoundTheCorners)
{
    MarchingBorder border = callersBorder();
    QImage picture = redPicture(kW, kH);
    const BorderPathRect path = borderPathRect(4, kW, kH);
    const int32_t perimeter = 2 * (path.right - path.left) + 2 * (path.bottom - path.top);
    for (int32_t phase = 0; phase < 7; ++phase) {
        border.setupPlotPoints(kW, kH);
        ASSERT_EQ(border.phase(), phase);
        const auto& points = border.points();
        ASSERT_GT(points.size(), 30u);
        EXPECT_EQ(points.front(), (BorderPlotPoint{phase + 3, 2, 1}));
        bool turned[5] = {};
        for (size_t i = 1; i < points.size(); ++i) {
            EXPECT_EQ(alongPath(points[i], path) - alongPath(points[i - 1], path), 7) << "phase " << phase << " " << i;
            turned[points[i].side] = true;
        }
        EXPECT_TRUE(turned[2] && turned[3] && turned[4]);
        // The seam from the last point past the top-left corner to the first is evened out.
        const int32_t seam = perimeter - alongPath(points.back(), path) + alongPath(points.front(), path);
        EXPECT_GE(seam, 7) << phase;
        EXPECT_LE(seam, 8) << phase;
        border.tick(picture, true);
    }
    EXPECT_EQ(border.phase(), 0) << "back to 0 after 7 ticks";
}

TEST(MarchingBorder, ATickMovesEveryPointOnePixelAndTurnsCorners)
{
    const BorderPathRect path{2, 2, 97, 37};
    struct Case {
        BorderPlotPoint before, after;
    };
    for (const Case c : {Case{{50, 2, 1}, {51, 2, 1}}, Case{{97, 2, 1}, {97, 3, 2}}, Case{{97, 37, 2}, {96, 37, 3}},
                         Case{{2, 37, 3}, {2, 36, 4}}, Case{{2, 2, 4}, {3, 2, 1}}, Case{{2, 20, 4}, {2, 19, 4}}}) {
        BorderPlotPoint point = c.before;
        advancePlotPoint(point, path);
        EXPECT_EQ(point, c.after) << c.before.x << "," << c.before.y << " side " << c.before.side;
    }
}

TEST(MarchingBorder, ObjectsLieAlongThePathOverTheBand)
{
    MarchingBorder border = callersBorder();
    border.setupPlotPoints(kW, kH);
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(kWhite);
    ASSERT_FALSE(border.tick(image, true).isEmpty());
    int checkedTop = 0, checkedSide = 0;
    for (const BorderPlotPoint& point : border.points()) {
        const bool topOrBottom = point.side == 1 || point.side == 3;
        const bool nearACorner = topOrBottom ? (point.x < 10 || point.x > kW - 10) : (point.y < 10 || point.y > kH - 10);
        if (nearACorner) continue;
        const QRect ink = inkAround(image, point.x, point.y, 3);
        EXPECT_EQ(ink.size(), topOrBottom ? QSize(5, 2) : QSize(2, 5)) << point.x << "," << point.y;
        (topOrBottom ? checkedTop : checkedSide) += 1;
    }
    EXPECT_GT(checkedTop, 10);
    EXPECT_GT(checkedSide, 2);
    // The band is white; with an even band the last column and row keep what was there.
    EXPECT_EQ(image.pixel(0, 20), kWhite);
    QImage red = redPicture(kW, kH);
    border.pictureRedrawn();
    border.tick(red, true);
    EXPECT_EQ(red.pixel(kW - 2, 20), kWhite);
    EXPECT_EQ(red.pixel(kW - 1, 20), kRed);
    EXPECT_EQ(red.pixel(50, 20), kRed) << "the inside is left alone";
}

TEST(MarchingBorder, AHiddenParentDrawsNothingAndObjectlessSettingsKeepThePoints)
{
    MarchingBorder border = callersBorder();
    border.setupPlotPoints(kW, kH);
    QImage picture = redPicture(kW, kH);
    const auto points = border.points();
    EXPECT_TRUE(border.tick(picture, false).isEmpty());
    EXPECT_EQ(border.phase(), 0);
    EXPECT_EQ(border.points(), points);
    EXPECT_EQ(picture.pixel(0, 0), kRed);

    for (auto unset : {&MarchingBorderSettings::BorderObjectOffset, &MarchingBorderSettings::BorderObjectWidth,
                       &MarchingBorderSettings::BorderObjectHeight}) {
        MarchingBorder changed = border;
        changed.settings.*unset = 0;
        changed.setupPlotPoints(60, 60);
        EXPECT_EQ(changed.points(), points);
    }

    // A new border has no points: a tick paints the band only.
    MarchingBorder plain;
    plain.settings.BorderBackColor = 0x00FF00;
    plain.setupPlotPoints(kW, kH);
    EXPECT_TRUE(plain.points().empty());
    EXPECT_FALSE(plain.tick(picture, true).isEmpty());
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(picture.pixel(50, 20), kRed);
    EXPECT_TRUE(plain.tick(picture, true).isEmpty()) << "nothing moves on a plain band";
}

// A 200 x 120 red picture filling `window`.
PersistentPicture* redPictureIn(QWidget& window)
{
    window.resize(200, 120);
    auto* picture = new PersistentPicture(&window, 0x0000FF);
    picture->setGeometry(0, 0, 200, 120);
    picture->fitImage();
    picture->clear();
    return picture;
}

// The border set up as its callers set it (speed 70), over `picture` at
// `place`, its background copied.
void setUpAsTheCallers(ucAnimatedBorder& border, PersistentPicture& picture, QRect place)
{
    border.setAnimationSpeed(70);
    border.setBorderSize(4);
    border.setBorderForeColor(0);
    border.setBorderBackColor(0xFFFFFF);
    border.setBackgroundColor(0xFFFFFF);
    border.setBorderObjectHeight(2);
    border.setBorderObjectWidth(5);
    border.setBorderObjectOffset(7);
    border.setParentHdc(picture.dc());
    border.setParentHwnd(&picture);
    border.setGeometry(place);
    border.RefreshBackground();
}

// Whatever its kind and sizes, a tick changes no pixel deeper in than
// drawnDepth(): the frame the control paints again.
TEST(MarchingBorder, ATickDrawsOnlyWithinItsDrawnDepth)
{
    const struct {
        int32_t type, size, width, height;
    } cases[] = {{0, 4, 5, 2}, {1, 4, 5, 2}, {2, 4, 5, 2}, {0, 1, 3, 6}, {1, 2, 4, 7}, {2, 8, 6, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << ", band " << c.size << ", " << c.width << " x "
                                          << c.height);
        MarchingBorder border;
        border.settings = {0x000000, 0xFFFFFF, c.size, c.type, 7, c.width, c.height};
        border.setupPlotPoints(kW, kH);
        const int32_t depth = border.drawnDepth();
        EXPECT_LT(depth, kH / 2);
        for (int tick = 0; tick < 9; ++tick) {
            QImage image = redPicture(kW, kH);
            border.pictureRedrawn();
            ASSERT_FALSE(border.tick(image, true).isEmpty());
            for (int y = depth; y < kH - depth; ++y)
                for (int x = depth; x < kW - depth; ++x)
                    ASSERT_EQ(image.pixel(x, y), kRed) << x << "," << y << " at tick " << tick;
        }
    }
    EXPECT_EQ(callersBorder().drawnDepth(), 5) << "the callers' band of 4 and objects 2 across";
}

int64_t pixelCount(const QRegion& region)
{
    int64_t count = 0;
    for (const QRect& rect : region) count += static_cast<int64_t>(rect.width()) * rect.height();
    return count;
}

// Whether every pixel that differs between the two pictures lies in `region`.
bool changesLieIn(const QImage& before, const QImage& after, const QRegion& region)
{
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y) && !region.contains(QPoint(x, y))) return false;
    return true;
}

// A picture of stripes, so a pixel copied from the wrong place shows.
QImage stripedPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, qRgb((x * 40) & 0xFF, (y * 30) & 0xFF, 128));
    return picture;
}

// After the first tick draws the band whole, a tick copies only the objects'
// old and new places: the picture shows what painting the band and drawing
// the objects over the picture as it was shows (the ink an object left
// beyond the band stays), and every pixel it changed lies in the area it
// answers.
TEST(MarchingBorder, ATickAfterTheFirstShowsWhatAWholeDrawingShowsAndNamesWhatItChanged)
{
    const struct {
        int32_t type, size, offset, width, height, w, h;
    } cases[] = {{0, 4, 7, 5, 2, 38, 38}, {0, 4, 7, 5, 2, kW, kH}, {1, 4, 7, 5, 2, 38, 38}, {2, 4, 7, 5, 2, 38, 38},
                 {2, 8, 9, 6, 3, kW, kH},  {0, 1, 5, 3, 6, 30, 50},  {1, 2, 6, 4, 7, kW, kH}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << ", band " << c.size << ", " << c.width << " x "
                                          << c.height << " every " << c.offset << " on " << c.w << " x " << c.h);
        MarchingBorder border;
        border.settings = {0x000000, 0xFFFFFF, c.size, c.type, c.offset, c.width, c.height};
        border.setupPlotPoints(c.w, c.h);
        QImage picture = stripedPicture(c.w, c.h);
        border.tick(picture, true);
        for (int tick = 1; tick <= 2 * (c.w + c.h); ++tick) {
            MarchingBorder whole = border;
            const QImage before = picture;
            const QRegion painted = border.tick(picture, true);
            ASSERT_TRUE(changesLieIn(before, picture, painted)) << "tick " << tick;
            whole.pictureRedrawn();
            QImage drawnWhole = before;
            whole.tick(drawnWhole, true);
            ASSERT_EQ(picture, drawnWhole) << "tick " << tick;
        }
    }
}

// The callers' border on a library cell: a tick paints again far fewer pixels
// than the band it moves on.
TEST(MarchingBorder, ATickOnACellPaintsAThinStripOfEachSide)
{
    MarchingBorder border = callersBorder();
    border.setupPlotPoints(38, 38);
    QImage picture = redPicture(38, 38);
    EXPECT_EQ(pixelCount(border.tick(picture, true)), 38 * 38 - 28 * 28) << "the first draws the frame whole";
    for (int tick = 0; tick < 20; ++tick) EXPECT_LE(pixelCount(border.tick(picture, true)), 4 * 38 * 2) << tick;
}

// A tick shows again, at once, only what it changed: the first the control's
// frame, the next a strip of each side; never its inside, nor anything of the
// picture beneath it.
TEST(AnimatedBorder, ATickShowsAtOnceOnlyWhatItChanged)
{
    QWidget window;
    PersistentPicture* picture = redPictureIn(window);
    ucAnimatedBorder border(picture);
    setUpAsTheCallers(border, *picture, QRect(20, 10, 38, 38));
    window.show();
    border.show();
    ASSERT_TRUE(event_pump::waitUntil([&] { return window.isVisible(); }, event_pump::kGenerousMs));
    event_pump::settle();

    struct PaintRecorder : QObject {
        QRegion beneath;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) beneath += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } recorder;
    picture->installEventFilter(&recorder);
    const auto shown = [&] { return window.screen()->grabWindow(window.winId()).toImage(); };
    border.timerAnimate_Timer();
    EXPECT_TRUE(border.lastTickPainted().contains(QPoint(0, 0)));
    EXPECT_TRUE(border.lastTickPainted().contains(QPoint(37, 20)));
    EXPECT_FALSE(border.lastTickPainted().intersects(QRect(5, 5, 28, 28))) << "the inside stays as it was";

    const QImage before = *border.picture();
    const QImage windowBefore = shown();
    border.timerAnimate_Timer();
    const QRegion painted = border.lastTickPainted();
    EXPECT_TRUE(changesLieIn(before, *border.picture(), painted));
    EXPECT_FALSE(painted.isEmpty());
    EXPECT_LT(pixelCount(painted), (38 * 38 - 28 * 28) / 2);
    EXPECT_TRUE(changesLieIn(windowBefore, shown(), painted.translated(border.mapTo(&window, QPoint(0, 0)))))
        << "the window changes only there, before the event loop runs";
    event_pump::settle();
    EXPECT_TRUE(recorder.beneath.isEmpty()) << "the picture beneath is not painted again";
}

// What the window shows (grabbed from the screen) is what the control drew,
// tick after tick: the strips a tick shows reach the window at the control's
// place, and nothing else changes there; also once the picture has moved in
// its window, and where a widget comes to lie over a corner of the control
// (which keeps its own pixels).
void expectTheWindowShowsEveryTickAsTheControlDrewIt()
{
    QWidget window;
    PersistentPicture* picture = redPictureIn(window);
    picture->move(3, 2); // the control lies off the window's origin twice over
    ucAnimatedBorder border(picture);
    setUpAsTheCallers(border, *picture, QRect(20, 10, 38, 38));
    window.show();
    border.show();
    ASSERT_TRUE(event_pump::waitUntil([&] { return window.isVisible(); }, event_pump::kGenerousMs));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    event_pump::settle();
    QRect covered; // in the control's pixels
    constexpr QRgb kCover = 0xFF00FF00;
    const auto shownMatchesDrawn = [&] {
        const QRect place(border.mapTo(&window, QPoint(0, 0)), border.size());
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage().copy(place);
        const QImage& drawn = *border.picture();
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (shown.pixel(x, y) != (covered.contains(x, y) ? kCover : drawn.pixel(x, y))) return false;
        return true;
    };
    const auto expectTicksShown = [&](int ticks) {
        for (int tick = 0; tick < ticks; ++tick) {
            border.timerAnimate_Timer();
            ASSERT_TRUE(event_pump::waitUntil(shownMatchesDrawn, event_pump::kGenerousMs)) << "tick " << tick;
        }
    };
    expectTicksShown(9);
    picture->move(9, 5);
    event_pump::settle();
    expectTicksShown(3);
    QWidget cover(&window);
    cover.setAutoFillBackground(true);
    QPalette green = cover.palette();
    green.setColor(QPalette::Window, QColor::fromRgb(kCover));
    cover.setPalette(green);
    covered = QRect(0, 0, 12, 12);
    cover.setGeometry(covered.translated(border.mapTo(&window, QPoint(0, 0))));
    cover.show();
    event_pump::settle();
    expectTicksShown(3);
}

TEST(AnimatedBorder, TheWindowShowsEveryTickAsTheControlDrewIt) { expectTheWindowShowsEveryTickAsTheControlDrewIt(); }

// The same on an X server, whose screen shows the window's pixels once the
// server has them: with the memory it shares with the program, and without
// (a connection that cannot share it, such as a remote display). This test
// process's own Qt runs offscreen, so the check runs in a child on the
// server; run alone, that child's suite skips.
constexpr const char* kBorderServerVariable = "RW_BORDER_ON_X_SERVER";

TEST(AnimatedBorderUnderX, TheScreenShowsEveryTickWithAndWithoutSharedMemory)
{
    if (const std::string reason = testing::XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "animated_border_under_x";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    testing::XSession x;
    ASSERT_TRUE(x.start(QString::fromStdString(folder.string()))) << x.error();
    QProcessEnvironment environment = testing::environmentOnXServer(x);
    environment.insert(QString::fromLatin1(kBorderServerVariable), x.displayName());
    environment.remove(QStringLiteral("QT_XCB_NO_MITSHM"));
    EXPECT_EQ(testing::runTestSuiteInChild(QStringLiteral("AnimatedBorderOnXServer"), environment, 120000), "")
        << "with shared memory";
    environment.insert(QStringLiteral("QT_XCB_NO_MITSHM"), QStringLiteral("1"));
    EXPECT_EQ(testing::runTestSuiteInChild(QStringLiteral("AnimatedBorderOnXServer"), environment, 120000), "")
        << "without shared memory";
}

TEST(AnimatedBorderOnXServer, TheScreenShowsEveryTickAsTheControlDrewIt)
{
    if (qEnvironmentVariableIsEmpty(kBorderServerVariable) || QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "runs on the X server AnimatedBorderUnderX starts";
    expectTheWindowShowsEveryTickAsTheControlDrewIt();
}

// The control over a picture: the copied background, and a timer that runs
// only while the control is shown over a visible parent.
TEST(AnimatedBorder, CopiesThePictureUnderItAndTicksOnlyOverAVisibleParent)
{
    QWidget window;
    PersistentPicture* picture = redPictureIn(window);
    ucAnimatedBorder border(picture);
    setUpAsTheCallers(border, *picture, QRect(20, 10, kW, kH));
    border.setAnimationEnabled(true);
    EXPECT_EQ(border.border().points().size(), 37u)
        << "a resize, even while hidden, lays the points out";
    EXPECT_EQ(border.picture()->pixel(50, 20), qRgb(255, 0, 0)) << "the parent's pixels";
    EXPECT_FALSE(border.timerAnimate.isActive()) << "not shown";

    window.show();
    border.show();
    EXPECT_TRUE(border.timerAnimate.isActive());
    EXPECT_EQ(border.timerAnimate.interval(), 70);
    border.timerAnimate_Timer();
    EXPECT_EQ(border.border().phase(), 1);
    EXPECT_EQ(border.picture()->pixel(0, 20), qRgb(255, 255, 255)) << "the band";

    picture->hide();
    EXPECT_FALSE(border.timerAnimate.isActive());
    border.timerAnimate_Timer();
    EXPECT_EQ(border.border().phase(), 1) << "a hidden parent keeps the phase";
    picture->show();
    EXPECT_TRUE(border.timerAnimate.isActive());
    border.setAnimationEnabled(false);
    EXPECT_FALSE(border.timerAnimate.isActive());
}

} // namespace
} // namespace relaywright
