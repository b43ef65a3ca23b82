// Creating, selecting and deleting drawing objects and device contexts, and the
// plain state of a device context.

#include "platform/gdi/canvas.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/code_page_text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace gdi {

using namespace detail;

namespace {

// The stock pen, brush and font give swapSelection a previous handle to return from the first call
// on. Selection counts are left to addDc.
DcObject newDc(std::shared_ptr<Surface> surface, HBITMAP bitmap)
{
    ObjectTable& table = objects();
    DcObject dc;
    dc.surface = std::move(surface);
    dc.bitmap = bitmap;
    dc.pen = table.stock(BLACK_PEN);
    dc.brush = table.stock(WHITE_BRUSH);
    dc.font = table.stock(SYSTEM_FONT);
    return dc;
}

// Swaps `slot` to `object`, keeping the selection counts, and returns the old one.
HGDIOBJ swapSelection(HGDIOBJ& slot, HGDIOBJ object)
{
    ObjectTable& table = objects();
    const HGDIOBJ previous = slot;
    // Adding before dropping means that reselecting the object already held takes its count from 1
    // to 2 and back, not through 0.
    table.addSelection(object);
    table.dropSelection(previous);
    slot = object;
    return previous;
}

// A bitmap belongs to one memory context at a time, recorded in its `selectedInto`; a second
// context gets 0 and nothing changes. The default bitmap is exempt, since each new memory context
// starts with it.
HGDIOBJ selectBitmap(HDC dcHandle, DcObject& dc, HBITMAP bitmapHandle, BitmapObject& bitmap)
{
    ObjectTable& table = objects();
    if (dc.surface) return 0; // only memory device contexts draw on bitmaps
    const bool isDefault = bitmapHandle == table.defaultBitmap();
    if (!isDefault && bitmap.selectedInto != 0 && bitmap.selectedInto != dcHandle) return 0;
    // The old bitmap is released before the new one is claimed. If both are the same bitmap, the
    // reverse order would leave `selectedInto` at 0 while the context still draws on it.
    if (BitmapObject* previous = table.find<BitmapObject>(dc.bitmap); previous && dc.bitmap != table.defaultBitmap())
        previous->selectedInto = 0;
    if (!isDefault) bitmap.selectedInto = dcHandle;
    return swapSelection(dc.bitmap, bitmapHandle);
}

HDC addDc(std::shared_ptr<Surface> surface, HBITMAP bitmap)
{
    ObjectTable& table = objects();
    DcObject dc = newDc(std::move(surface), bitmap);
    // The handles are copied out because `dc` is moved into the table next. Counts rise only once
    // the table has taken the context; otherwise a full table would leave objects counted as
    // selected with no context to release them.
    const std::array<HGDIOBJ, 4> selected{dc.pen, dc.brush, dc.font, dc.bitmap};
    const HDC handle = table.add(std::move(dc));
    if (handle != 0)
        for (HGDIOBJ h : selected) table.addSelection(h);
    return handle;
}

} // namespace

HDC CreateSurfaceDC(std::shared_ptr<Surface> surface)
{
    // A null surface marks a memory context, so letting one through would make a context with
    // neither surface nor bitmap.
    if (!surface) return 0;
    return addDc(std::move(surface), 0);
}

HDC CreateCompatibleDC(HDC reference)
{
    // The reference only has to be 0 or a live context; nothing is copied from it.
    if (reference != 0 && !objects().find<DcObject>(reference)) return 0;
    return addDc(nullptr, objects().defaultBitmap());
}

BOOL DeleteDC(HDC dcHandle)
{
    ObjectTable& table = objects();
    DcObject* dc = table.find<DcObject>(dcHandle);
    if (!dc) return 0;
    if (BitmapObject* bitmap = table.find<BitmapObject>(dc->bitmap); bitmap && bitmap->selectedInto == dcHandle)
        bitmap->selectedInto = 0;
    // The selections are released while `dc` still points at a live entry, which remove() ends.
    // The objects stay in the table, and DeleteObject accepts them once no other context holds
    // them.
    for (HGDIOBJ h : {dc->pen, dc->brush, dc->font, dc->bitmap}) table.dropSelection(h);
    return table.remove(dcHandle) ? 1 : 0;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_NULL) return 0;
    // A negative width becomes 0, the one-device-pixel pen. The mask drops the top byte, so
    // 0x12345678 is stored as 0x345678.
    return objects().add(PenObject{style, std::max(0, width), color & 0xFFFFFF});
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return objects().add(BrushObject{BrushStyle::Solid, color & 0xFFFFFF});
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch != HS_DIAGCROSS) return 0;
    return objects().add(BrushObject{BrushStyle::Hatched, color & 0xFFFFFF});
}

HFONT CreateFontA(int height, int /*width*/, int /*escapement*/, int /*orientation*/, int weight,
                  std::uint32_t italic, std::uint32_t underline, std::uint32_t strikeOut,
                  std::uint32_t /*charSet*/, std::uint32_t /*outPrecision*/, std::uint32_t /*clipPrecision*/,
                  std::uint32_t quality, std::uint32_t /*pitchAndFamily*/, const char* face)
{
    FontSpec spec;
    spec.height = height;
    spec.weight = weight;
    spec.italic = italic != 0;
    spec.underline = underline != 0;
    spec.strikeOut = strikeOut != 0;
    spec.quality = quality;
    spec.face = detail::fromCodePage(face).trimmed();
    return objects().add(FontObject{spec, {}, {}});
}

HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height)
{
    if (!objects().find<DcObject>(reference) || width < 1 || height < 1) return 0;
    // Format_RGB32 stores one QRgb per pixel, the layout BitBlt's row helpers cast to. A new
    // QImage has uninitialised pixels, hence the fill.
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return 0;
    image.fill(Qt::black);
    return objects().add(BitmapObject{std::move(image), 0});
}

HBITMAP CreateBitmapFromImage(const QImage& image)
{
    if (image.isNull()) return 0;
    return objects().add(BitmapObject{image.convertToFormat(QImage::Format_RGB32), 0});
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return objects().add(RegionObject{normalisedRect(left, top, right, bottom)});
}

HGDIOBJ GetStockObject(int index)
{
    return objects().stock(index);
}

// The type found behind the handle decides which selection changes. A region is the exception: it
// returns SelectClipRgn's region code, not a previous handle.
HGDIOBJ SelectObject(HDC dcHandle, HGDIOBJ object)
{
    ObjectTable& table = objects();
    DcObject* dc = table.find<DcObject>(dcHandle);
    if (!dc) return 0;
    if (table.find<PenObject>(object)) return swapSelection(dc->pen, object);
    if (table.find<BrushObject>(object)) return swapSelection(dc->brush, object);
    if (table.find<FontObject>(object)) return swapSelection(dc->font, object);
    if (BitmapObject* bitmap = table.find<BitmapObject>(object)) return selectBitmap(dcHandle, *dc, object, *bitmap);
    if (table.find<RegionObject>(object)) return SelectClipRgn(dcHandle, object);
    return 0;
}

BOOL DeleteObject(HGDIOBJ object)
{
    ObjectTable& table = objects();
    if (table.isStock(object)) return 1;
    // Contexts are refused because DeleteDC is what releases their selections, and selected
    // objects because a context still holds their handle.
    if (table.find<DcObject>(object) || table.isSelected(object)) return 0;
    return table.remove(object) ? 1 : 0;
}

COLORREF SetTextColor(HDC dcHandle, COLORREF color)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->textColor, color & 0xFFFFFF);
}

COLORREF SetBkColor(HDC dcHandle, COLORREF color)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->bkColor, color & 0xFFFFFF);
}

int SetBkMode(HDC dcHandle, int mode)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->bkMode, mode);
}

int SetROP2(HDC dcHandle, int rop)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc || (rop != R2_NOT && rop != R2_COPYPEN)) return 0;
    return std::exchange(dc->rop2, rop);
}

int GetROP2(HDC dcHandle)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    return dc ? dc->rop2 : 0;
}

int SelectClipRgn(HDC dcHandle, HRGN region)
{
    ObjectTable& table = objects();
    DcObject* dc = table.find<DcObject>(dcHandle);
    if (!dc) return RGN_ERROR;
    if (region == 0) {
        dc->clip.reset();
    } else {
        const RegionObject* rgn = table.find<RegionObject>(region);
        if (!rgn) return RGN_ERROR;
        // The rectangle is copied, so deleting the region later leaves the clip as it is.
        dc->clip = rgn->rect;
    }
    return Canvas(*dc).clipArea().isEmpty() ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC dcHandle, RECT* rect)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc || !rect) return RGN_ERROR;
    const QRect box = Canvas(*dc).clipArea();
    if (box.isEmpty()) {
        *rect = RECT{};
        return NULLREGION;
    }
    // QRect's right and bottom are inclusive and RECT's exclusive: a box 100 pixels wide from 0
    // has right() 99, and 100 goes to the mapping.
    const QPoint topLeft = dc->mapping.toLogical(box.left(), box.top());
    const QPoint bottomRight = dc->mapping.toLogical(box.right() + 1, box.bottom() + 1);
    *rect = RECT{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
    return SIMPLEREGION;
}

const QImage* BitmapImage(HBITMAP bitmap)
{
    const BitmapObject* object = objects().find<BitmapObject>(bitmap);
    return object ? &object->image : nullptr;
}

int CountLiveObjects()
{
    return objects().liveCount();
}

} // namespace gdi
