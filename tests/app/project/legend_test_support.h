#pragma once
// Legends the legend tests write: objects of each kind the legend knows, and
// the fixture legend of three picture boxes (the second without a picture),
// a text box of blanks only, a text box with a text, a page count and two
// shapes, as the legend page hands it to the writer; the engine's legend
// emptied and its picture slots read.

#include "app/project/legend_codec.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"

#include <QBuffer>
#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright::legend_test {

inline rw::DRAWINGOBJECT legendObject(int32_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    rw::DRAWINGOBJECT o{};
    o.ObjectType = type;
    o.X1 = x1;
    o.Y1 = y1;
    o.X2 = x2;
    o.Y2 = y2;
    o.LineWidth = 1;
    o.ForeColor = 0x000080;
    o.FillColor = 0xC0FFC0;
    return o;
}

inline rw::DRAWINGOBJECT textBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t font)
{
    rw::DRAWINGOBJECT o = legendObject(kLegendTextBox, x1, y1, x2, y2);
    o.Param1 = font;
    o.Param2 = 10;  // points
    o.Param3 = 1 | 16; // centred, bold
    o.LineStyle = 14;  // a text box's line height
    return o;
}

// A picture of `width` x `height` in `colour` as a complete bitmap file.
inline std::vector<uint8_t> bitmapFile(QRgb colour, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return {bytes.begin(), bytes.end()};
}

// Objects: a rectangle, text box 1 (blanks only), picture boxes 1 to 3, text
// box 2 ("Drawn by"), a page count and a line; pictures of boxes 1 and 3.
inline LegendWorkingCopy fixtureWorkingCopy()
{
    LegendWorkingCopy copy;
    rw::DRAWINGOBJECT frame = legendObject(3, 100, 200, 499, 359);
    frame.Flags = -7;        // carried through
    frame.GroupNumber = 12;
    frame.Spare1 = 200;
    frame.Spare2 = 5;
    frame.LineStyle = 2;
    frame.Options = 0x55;    // not stored
    frame.Handle = 4711;     // not stored
    copy.objects.push_back(frame);
    copy.objects.push_back(textBox(110, 210, 290, 240, 1));
    for (int32_t box = 0; box < 3; ++box) {
        rw::DRAWINGOBJECT picture = legendObject(kLegendPictureBox, 300 + 60 * box, 210, 349 + 60 * box, 249);
        picture.Param4 = 7; // numbered again by the writer
        copy.objects.push_back(picture);
    }
    copy.objects.push_back(textBox(110, 250, 290, 280, 2));
    rw::DRAWINGOBJECT pages = legendObject(kLegendPageCount, 110, 300, 290, 330);
    pages.Param1 = 2;
    pages.Param2 = 8;
    copy.objects.push_back(pages);
    copy.objects.push_back(legendObject(2, 100, 290, 499, 290)); // a line
    copy.textBoxCaptions = {"   ", "Drawn by"};
    copy.fontNames = {"Arial  ", "Times New Roman"};
    copy.sizes = {100, 200, 400, 160};
    copy.pictureBoxBitmaps = {bitmapFile(qRgb(0, 0, 255), 50, 40), {}, bitmapFile(qRgb(0, 160, 0), 50, 40)};
    return copy;
}

// The engine's legend emptied: no objects, texts, fonts or pictures, the four values 0.
inline void clearEngineLegend()
{
    DELETEALLBITMAPOBJECTBITMAPS();
    SIZELEGENDOBJECTARRAY(0);
    SIZELEGENDTEXTARRAY(0);
    SIZELEGENDFONTTABLEARRAY(0);
    for (int32_t which = 1; which <= 4; ++which) ACCESSLEGENDSIZE(1, which, 0);
}

// The engine's picture slot n as an image (null without a picture).
inline QImage slotPicture(int32_t n)
{
    rw::DisplayBitmap record{};
    GETDLLBITMAPOBJECTARRAY(n, record);
    const QImage* image = record.Bitmap != 0 ? gdi::BitmapImage(record.Bitmap) : nullptr;
    return image ? *image : QImage();
}

} // namespace relaywright::legend_test
