#pragma once
// The reference geometry most display tests stand on: symbol box 31, line
// stubs and pitch chosen per test, margins from the text styles.

#include "engine/display/symbol_box.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <cstdint>

namespace display_test {

inline void setReferenceSymbolSize(int32_t box, int32_t hLine, int32_t vLine, int32_t centre = 15)
{
    SETDLLSYMBOLSIZESTRUCTURE(rw::SymbolSize{box, hLine, vLine, centre}, 2);
}

inline void setReferenceDisplay(int32_t cellX, int32_t cellY, int32_t leftMargin = 0, int32_t upperMargin = 0)
{
    rw::DisplayRecord record{};
    record.CellSizeX = cellX;
    record.CellSizeY = cellY;
    record.LeftMargin = leftMargin;
    record.UpperMargin = upperMargin;
    SETDLLDISPLAYSTRUCTURE(record, 2);
}

inline void setDiagramSize(int16_t rungs, int16_t columns)
{
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{rungs, columns});
}

inline void clearTextStyles()
{
    const rw::FONTOPTIONS none{};
    SETDLLDESCRIPTIONZOOM100STRUCTURE(none);
    SETDLLWIREIDZOOM100STRUCTURE(none);
    SETDLLTERMINALIDZOOM100STRUCTURE(none);
    for (int32_t window = 0; window <= 1; ++window) {
        SETDLLDESCRIPTIONSTRUCTURE(window, none);
        SETDLLWIREIDSTRUCTURE(window, none);
        SETDLLTERMINALIDSTRUCTURE(window, none);
    }
}

// Tests that change zoom, display records, text styles, crossover options or
// window records put back the state the engine loads with, which other tests
// read.
class DisplayStateTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        rw16::setUpZoomState();
        rw16::setUpDisplayContext();
        rw16::setUpCrossoverOptions();
        rw16::setUpDisplayFrame();
        setDiagramSize(0, 0);
    }
};

// The pixels of `colour` (0x00BBGGRR) in `area` of the image (the whole image
// when `area` is empty).
inline int countColour(const QImage& image, int32_t colour, QRect area = {})
{
    if (area.isNull()) area = image.rect();
    area = area.intersected(image.rect());
    const QRgb wanted = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
    return n;
}

inline QRect qRect(const rw16::PixelBox& b) { return QRect(QPoint(b.left, b.top), QPoint(b.right, b.bottom)); }

} // namespace display_test
