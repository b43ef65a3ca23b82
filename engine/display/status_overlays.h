#pragma once
// What the display shows of a running circuit beside the symbols: the seconds
// left of a delay, the count of a counter and the status labels of defective
// or locked components, each in a small white box; and the marks of the
// connection points the test probe or the jumper clips can touch.

#include "engine/display/symbol_box.h"
#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <string>

namespace rw16 {

// The status box beside a cell's symbol box: above it on plane 1, right of it
// on plane 0.
PixelBox runningStatusBox(int32_t plane, const PixelBox& symbol, float zoom);

// A remaining delay as the label shows it: below 1 second ".0#" (one decimal
// always, a second one when not zero), else whole seconds "#####".
std::string delayText(float seconds, bool belowOneSecond);

// The status label of a cell and its colour scheme word; an empty text when
// the cell shows none.
struct StatusLabel {
    std::string text;
    int32_t colourWord = 0;
};
StatusLabel statusLabelOf(int32_t rung, int32_t plane, int32_t column);

struct StatusBlock {
    gdi::HDC dc = 0;
    int32_t window = 0;
    PixelBox visible;
    int32_t firstRung = 0;
    int32_t lastRung = 0;
    int32_t firstColumn = 0;
    int32_t lastColumn = 0;
    int32_t hScroll = 0;
    int32_t vScroll = 0;
};
void drawSymbolStatus(const StatusBlock& block);
void drawConnectionMarks(const StatusBlock& block, int32_t markSize, int32_t markColour);

} // namespace rw16
