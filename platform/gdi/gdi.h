#pragma once
// Drawing services in the manner of the Windows drawing interface, painted with
// QPainter on QImage (32-bit RGB, aliased). The engine draws through these calls
// exactly as its drawing routines describe: it creates pens, brushes and fonts,
// selects them into a device context, draws, selects the previous objects back
// and deletes what it created.
//
// Pixel rules kept where drawings depend on them (one rasteriser draws every
// line and figure, aliased):
// - LineTo leaves out the end pixel of the line and lights the same pixels
//   whichever way it runs; Polygon's edges are the pixels LineTo lights;
// - Rectangle, Ellipse, RoundRect, Arc and Chord cover left..right-1 and
//   top..bottom-1, symmetric about the box's centre lines; with the null pen
//   the fill stops one pixel earlier still; Arc and Chord lie on the outline
//   of the Ellipse on the same box;
// - a wide pen is centred on the one-pixel outline, with round caps and joins;
// - the background mode changes only the gaps of styled pens, hatches and text;
// - under R2_NOT every pixel a figure covers is inverted exactly once, so the
//   same figure drawn twice restores the picture;
// - SetPixel/GetPixel read back exactly the colour written;
// - text is aliased and placed by the same metric GetTextExtentPoint32A and
//   GetTextMetricsA report;
// - under a scaling mapping mode a figure is the figure of its mapped box (the
//   same pixel rules in device pixels), and text is drawn with the font at its
//   mapped height.
//
// A device context draws on a memory bitmap (CreateCompatibleDC + SelectObject)
// or on a Surface it does not own (a window's pixels, later a printer page).
// All state lives in one table per process and is used from the GUI thread only.

#include "platform/gdi/gdi_types.h"

#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>

class QFont;
class QImage;
class QPainter;

namespace gdi __attribute__((visibility("default"))) {

// Pixels that a device context draws on but that the drawing services do not own.
class Surface {
public:
    virtual ~Surface() = default;
    // The pixels, when they can be read back (nullptr for a printer page); only
    // a Format_RGB32 image is read back.
    virtual QImage* image() = 0;
    // Size of the drawing area in device pixels.
    virtual QRect bounds() const = 0;
    // Runs one drawing step on a painter set up for this surface.
    virtual void paint(const std::function<void(QPainter&)>& draw) = 0;
    // Tells the owner which pixels a drawing step touched.
    virtual void changed(const QRect& area) = 0;
};

// A surface over a QImage it owns; `onChanged` (when set) hears of every change.
class ImageSurface : public Surface {
public:
    explicit ImageSurface(int width, int height);
    QImage* image() override;
    QRect bounds() const override;
    void paint(const std::function<void(QPainter&)>& draw) override;
    void changed(const QRect& area) override;
    // Gives the surface a new size; what fits of the old pixels stays.
    void resize(int width, int height);

    std::function<void(const QRect&)> onChanged;

private:
    std::unique_ptr<QImage> image_;
};

// Device contexts.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface);
HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC dc);

// Pens, brushes, fonts, bitmaps and regions. Each returns 0 when it cannot be
// made (bad arguments or a full handle table).
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// Height < 0: character height (em) in pixels; > 0: cell height (ascent +
// descent, met exactly); 0: a default height. Width, escapement, orientation, character set,
// precisions and pitch are kept by callers for the record and not applied.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                  std::uint32_t italic, std::uint32_t underline, std::uint32_t strikeOut,
                  std::uint32_t charSet, std::uint32_t outPrecision, std::uint32_t clipPrecision,
                  std::uint32_t quality, std::uint32_t pitchAndFamily, const char* face);
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);
HBITMAP CreateBitmapFromImage(const QImage& image);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HGDIOBJ GetStockObject(int index);

// Selects a pen, brush, font or bitmap and returns the object of the same kind
// it replaced (0 on failure; a bitmap selected in another context fails).
// A region is copied as the clip region and the region kind is returned.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Fails (0) for an object still selected into a device context; stock objects
// are left alone.
BOOL DeleteObject(HGDIOBJ object);

// State of a device context; each setter returns the previous value
// (0 / CLR_INVALID on a bad handle).
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
int SetROP2(HDC dc, int rop);
int GetROP2(HDC dc);

// Figures: outline with the selected pen, fill with the selected brush.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
// Counter-clockwise from the radial through (xStart, yStart) to the one through (xEnd, yEnd).
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
// Closed outline filled by the alternate (even-odd) rule.
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);

// Pixels and block transfers. Outside the pixels or the clip region SetPixel
// and GetPixel answer CLR_INVALID.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
// SRCCOPY, SRCAND and SRCINVERT; any other operation fails.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int xSource,
            int ySource, std::uint32_t rop);

// Text in the selected font and text colour; count < 0 means zero-terminated.
// Texts are in the system code page. Returns the height of the text (0 on failure); with
// DT_CALCRECT nothing is drawn and `rect` gets the text's right and bottom.
int DrawTextA(HDC dc, const char* text, int count, RECT* rect, std::uint32_t format);
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size);
BOOL GetTextMetricsA(HDC dc, TEXTMETRIC* metrics);

// Mapping: MM_TEXT (one logical unit a device pixel) or MM_ISOTROPIC, where
// device = (logical - window origin) x viewport extent / window extent +
// viewport origin, rounded, with both axes scaled alike (the viewport extent
// shrinks on the axis whose scale is larger). Coordinates, pen widths (a
// width of 0 is one device pixel), corner sizes, font heights and text
// measures are logical; clip regions are device pixels. Extents are ignored
// in MM_TEXT; switching to MM_TEXT sets both extents to (1, 1). Each answers 0
// for a bad handle or a zero extent; SetMapMode answers the previous mode.
int SetMapMode(HDC dc, int mode);
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous);
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL LPtoDP(HDC dc, POINT* points, int count);

// Clipping: a null region removes the clip region (device pixels); the clip
// box is answered in logical units.
int SelectClipRgn(HDC dc, HRGN region);
int GetClipBox(HDC dc, RECT* rect);

// For the other platform layers, the program and tests.
// The Qt font a font handle stands for (the system font for a bad handle).
QFont FontOf(HFONT font);
// The pixels of a bitmap (nullptr for a bad handle).
const QImage* BitmapImage(HBITMAP bitmap);
// Objects made and not yet deleted (device contexts included, stock objects not).
int CountLiveObjects();

} // namespace gdi
