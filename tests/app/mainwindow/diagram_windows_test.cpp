#include "app/colours/colour_schemes.h"
#include "app/display/diagram_surfaces.h"
#include "app/mainwindow/main_window.h"
#include "tests/app/empty_diagram.h"
#include "tests/app/event_pump.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/user/standard_windows.h"

#include <gtest/gtest.h>

#include <QApplication>

using namespace relaywright;

namespace {

// The main window on its own, with an empty diagram drawn by the engine.
class DiagramWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetEngineToEmptyDiagram();
        ColorScheme scheme;
        applyDefaultColorScheme(scheme); // background: basic colour 7
        handSchemeToEngine(0, scheme);
        window_.resize(640, 480);
        window_.show();
        QApplication::processEvents();
        for (int32_t n = 0; n <= 1; ++n) window_.CreateDisplayBitmap(n);
        window_.SetAllScrollBarValues();
        diagramDisplay().DisplayReady = true;
    }
    void TearDown() override { diagramDisplay() = DiagramDisplayState{}; }

    // Paints a mark into window n's back buffer only.
    void markBackBuffer(int32_t n, QRgb colour)
    {
        QImage* image = const_cast<QImage*>(gdi::BitmapImage(window_.picwindow(n).backBuffer().bitmap));
        image->setPixel(3, 3, colour);
    }
    QRgb shown(int32_t n) { return window_.picwindow(n).grab().toImage().pixel(3, 3) & 0xFFFFFF; }

    frmmain window_;
};

} // namespace

TEST_F(DiagramWindows, ARepaintCopiesTheBackBufferWithoutAnEngineRedraw)
{
    RedrawDiagramWindows();
    EXPECT_EQ(shown(0), 0xC0C0C0u);
    markBackBuffer(0, 0x123456);
    EXPECT_EQ(shown(0), 0x123456u); // the repaint showed the buffer as it is
}

// Every copy into window 0's pixels is counted: the engine's and the widget's own.
TEST_F(DiagramWindows, AFrameReachesTheWindowOnce)
{
    DiagramSurfaceWidget& widget = window_.picwindow(0);
    auto* window = dynamic_cast<user::SurfaceWindow*>(user::FindWindowById(widget.hwnd()));
    ASSERT_NE(window, nullptr);
    int copies = 0;
    bool painted = false;
    const auto forward = window->surface().onChanged;
    window->surface().onChanged = [&](const QRect& area) {
        ++copies;
        forward(area);
    };
    widget.onPainted = [&] { painted = true; };
    const auto paintedOnce = [&](const char* what) {
        EXPECT_TRUE(event_pump::waitUntil([&] { return painted; }, 10000)) << what;
        QApplication::processEvents(); // a second paint, had one been asked for
        const int seen = copies;
        copies = 0;
        painted = false;
        return seen;
    };
    RedrawDiagramWindows();
    paintedOnce("the first frame");

    // The engine's copy of a new frame, then the repaint it asks for.
    RedrawDiagramWindows();
    EXPECT_EQ(paintedOnce("a redraw"), 1);
    DISPLAYREFRESH(0);
    EXPECT_EQ(paintedOnce("a refresh"), 1);
    // A repaint Qt asks for by itself copies from the back buffer, once.
    widget.update();
    EXPECT_EQ(paintedOnce("an expose"), 1);
    window->surface().onChanged = forward;
    widget.onPainted = nullptr;
}

TEST_F(DiagramWindows, RedrawsWaitForTheDisplayAndFollowTheSplit)
{
    markBackBuffer(0, 0x123456);
    diagramDisplay().DisplayReady = false;
    RedrawDiagramWindows();
    EXPECT_EQ(shown(0), 0x123456u);

    diagramDisplay().DisplayReady = true;
    window_.SetSplitScreen(0);
    markBackBuffer(1, 0x654321);
    RedrawDiagramWindows();
    EXPECT_EQ(shown(0), 0xC0C0C0u);
    EXPECT_EQ(gdi::BitmapImage(window_.picwindow(1).backBuffer().bitmap)->pixel(3, 3) & 0xFFFFFF, 0x654321u);
}

TEST_F(DiagramWindows, ScrollBarsMoveTheEngineUnlessTaggedTwo)
{
    DiagramScrollBar& bar = window_.VScrollWindow(0);
    ASSERT_GT(bar.maximum(), 40) << "the empty diagram is taller than the window";
    bar.Tag = std::string("2");
    bar.setValue(40);
    EXPECT_EQ(GETDLLVSCROLL(0), 0);
    EXPECT_EQ(bar.singleStep(), 1);
    bar.Tag.clear();
    bar.setValue(30);
    EXPECT_EQ(GETDLLVSCROLL(0), 30);
    EXPECT_EQ(bar.singleStep(), 2);
}

TEST_F(DiagramWindows, AResizeRecreatesTheBackBufferAtTheNewSize)
{
    window_.resize(800, 600);
    QApplication::processEvents();
    const DiagramSurfaceWidget& surface = window_.picwindow(0);
    const QImage* buffer = gdi::BitmapImage(surface.backBuffer().bitmap);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->size(), surface.size());
    EXPECT_EQ(DisplayBitmaps()[0].Bitmap, surface.backBuffer().bitmap);
}
