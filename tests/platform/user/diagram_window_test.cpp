// A diagram window: drawing into its back buffer and copying that to the window.

#include "platform/user/standard_windows.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace user;

namespace {

TEST(DiagramWindow, BackBufferIsDrawnThenCopiedToTheWindowSurface)
{
    // Counted before the window gets its context, so the last check covers that context as well as
    // the buffers.
    const int liveBefore = gdi::CountLiveObjects();
    auto window = std::make_shared<SurfaceWindow>(QSize(60, 40));
    QRect changed;
    // Gathers the union of all reported areas; it stays empty as long as nothing is drawn on the
    // window.
    window->surface().onChanged = [&](const QRect& area) { changed |= area; };
    const HWND id = RegisterWindow(window);
    const gdi::HDC windowDc = GetDC(id);
    ASSERT_NE(windowDc, 0);
    EXPECT_EQ(GetDC(id), windowDc) << "the window keeps its own context";

    BackBuffer buffer = CreateBackBuffer(id);
    ASSERT_NE(buffer.dc, 0);
    ASSERT_NE(buffer.previous, 0);
    // Erase to a background colour and draw a box, as a repaint does.
    const gdi::COLORREF background = gdi::RGB(255, 255, 224);
    const gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, background);
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(background);
    const gdi::HGDIOBJ oldPen = gdi::SelectObject(buffer.dc, pen);
    const gdi::HGDIOBJ oldBrush = gdi::SelectObject(buffer.dc, brush);
    // Rectangle() leaves out its right and bottom edges, so 61 by 41 surely covers the whole 60 by
    // 40 area, border included.
    gdi::Rectangle(buffer.dc, 0, 0, 61, 41);
    gdi::SelectObject(buffer.dc, gdi::GetStockObject(gdi::BLACK_PEN));
    gdi::SelectObject(buffer.dc, gdi::GetStockObject(gdi::NULL_BRUSH));
    gdi::Rectangle(buffer.dc, 10, 10, 20, 20);
    // The context gets its first pen and brush back before the created ones are deleted, so it
    // holds neither of them.
    gdi::SelectObject(buffer.dc, oldPen);
    gdi::SelectObject(buffer.dc, oldBrush);
    gdi::DeleteObject(pen);
    gdi::DeleteObject(brush);
    EXPECT_TRUE(changed.isEmpty()) << "nothing reaches the window before the copy";

    RECT client;
    GetClientRect(id, &client);
    ASSERT_TRUE(gdi::BitBlt(windowDc, 0, 0, client.right, client.bottom, buffer.dc, 0, 0, gdi::SRCCOPY));
    EXPECT_EQ(changed, QRect(0, 0, 60, 40));
    const QImage& shown = *window->surface().image();
    // The mask drops the alpha byte; RGB(255, 255, 224) reads as 0xFFFFE0.
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, 0xFFFFE0u);
    EXPECT_EQ(shown.pixel(10, 10) & 0xFFFFFF, 0u);
    // The box from 10 to 20 covers pixels 10 to 19, so 19 is its right border and 20 is background
    // again.
    EXPECT_EQ(shown.pixel(19, 15) & 0xFFFFFF, 0u);
    EXPECT_EQ(shown.pixel(20, 15) & 0xFFFFFF, 0xFFFFE0u);
    EXPECT_EQ(gdi::GetPixel(windowDc, 10, 10), 0u) << "the window's pixels read back";

    // Resizing the window: the program makes a new back buffer of the new size.
    window->resize(QSize(80, 30));
    // The old buffer must be deleted before the variable is reused, or its handles would be lost
    // and the final count would be too high.
    DeleteBackBuffer(buffer);
    EXPECT_EQ(buffer.dc, 0);
    buffer = CreateBackBuffer(id);
    EXPECT_EQ(gdi::BitmapImage(buffer.bitmap)->size(), QSize(80, 30));
    DeleteBackBuffer(buffer);
    UnregisterWindow(id);
    window.reset();
    EXPECT_EQ(gdi::CountLiveObjects(), liveBefore) << "window context and buffers are all released";
}

TEST(DiagramWindow, NoBackBufferForAWindowThatIsNotDrawnOn)
{
    const HWND label = RegisterWindow(std::make_shared<MemoryWindow>());
    // A MemoryWindow yields no context to draw on, so both handles are 0 and there is nothing to
    // delete.
    const BackBuffer buffer = CreateBackBuffer(label);
    EXPECT_EQ(buffer.bitmap, 0);
    EXPECT_EQ(buffer.dc, 0);
    UnregisterWindow(label);
}

} // namespace
