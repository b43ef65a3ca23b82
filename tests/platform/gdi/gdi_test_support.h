#pragma once
// A memory device context over a white bitmap, the ground most drawing tests
// stand on, with a few pixel readers.

#include "platform/gdi/gdi.h"

#include <QImage>

#include <string>

namespace gdi_test {

constexpr gdi::COLORREF kWhite = gdi::RGB(255, 255, 255);
constexpr gdi::COLORREF kBlack = gdi::RGB(0, 0, 0);
constexpr gdi::COLORREF kRed = gdi::RGB(255, 0, 0);

class MemoryCanvas {
public:
    MemoryCanvas(int width, int height)
    {
        dc = gdi::CreateCompatibleDC(0);
        bitmap = gdi::CreateCompatibleBitmap(dc, width, height);
        previousBitmap = gdi::SelectObject(dc, bitmap);
        fill(kWhite);
    }
    ~MemoryCanvas()
    {
        gdi::SelectObject(dc, previousBitmap);
        gdi::DeleteDC(dc);
        gdi::DeleteObject(bitmap);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    void fill(gdi::COLORREF color)
    {
        QImage* image = const_cast<QImage*>(gdi::BitmapImage(bitmap));
        image->fill(QColor(gdi::GetRValue(color), gdi::GetGValue(color), gdi::GetBValue(color)));
    }
    gdi::COLORREF at(int x, int y) const { return gdi::GetPixel(dc, x, y); }
    QImage image() const { return *gdi::BitmapImage(bitmap); }
    // One character per pixel of a row: '.' for white, '#' for anything else.
    std::string row(int y, int from, int to) const
    {
        std::string text;
        for (int x = from; x <= to; ++x) text += at(x, y) == kWhite ? '.' : '#';
        return text;
    }
    std::string column(int x, int from, int to) const
    {
        std::string text;
        for (int y = from; y <= to; ++y) text += at(x, y) == kWhite ? '.' : '#';
        return text;
    }
    // Bounding box of the non-white pixels as {left, top, right, bottom}, inclusive.
    QRect inked() const
    {
        const QImage img = image();
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) box |= QRect(x, y, 1, 1);
        return box;
    }

    gdi::HDC dc = 0;
    gdi::HBITMAP bitmap = 0;
    gdi::HGDIOBJ previousBitmap = 0;
};

// Selects a pen and brush for the life of the object and deletes them after.
class Tools {
public:
    Tools(gdi::HDC dc, gdi::HPEN pen, gdi::HBRUSH brush) : dc_(dc), pen_(pen), brush_(brush)
    {
        oldPen_ = gdi::SelectObject(dc, pen);
        oldBrush_ = gdi::SelectObject(dc, brush);
    }
    ~Tools()
    {
        gdi::SelectObject(dc_, oldPen_);
        gdi::SelectObject(dc_, oldBrush_);
        gdi::DeleteObject(pen_);
        gdi::DeleteObject(brush_);
    }
    Tools(const Tools&) = delete;
    Tools& operator=(const Tools&) = delete;

private:
    gdi::HDC dc_;
    gdi::HPEN pen_;
    gdi::HBRUSH brush_;
    gdi::HGDIOBJ oldPen_ = 0;
    gdi::HGDIOBJ oldBrush_ = 0;
};

} // namespace gdi_test
