#include "platform/rw16convert/rw16convert.h"

#include <utility>

namespace {

// A quarter turn within the box: clockwise on the screen (y downwards) for
// sense 0, counter-clockwise for any other sense. Offsets are taken from the
// box's top-left corner, so a square box maps onto itself.
template <typename T>
void quarterTurn(int32_t sense, T& x, T& y, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const int64_t dx = int64_t{x} - left;
    const int64_t dy = int64_t{y} - top;
    const int64_t newX = sense == 0 ? right - dy : left + dy;
    const int64_t newY = sense == 0 ? top + dx : bottom - dx;
    x = static_cast<T>(newX);
    y = static_cast<T>(newY);
}

} // namespace

void SETBOXXYORDER(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t&, int32_t&)
{
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
}

int32_t PTINRECTSHORT(const int16_t* rect, const int16_t* point)
{
    if (rect == nullptr || point == nullptr) return 0;
    const bool insideX = point[0] >= rect[0] && point[0] <= rect[2];
    const bool insideY = point[1] >= rect[1] && point[1] <= rect[3];
    return insideX && insideY ? 1 : 0;
}

void ROTATEPOINT(int32_t sense, int16_t& x, int16_t& y, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    quarterTurn(sense, x, y, left, top, right, bottom);
}

void ROTATEPOINTLONG(int32_t sense, int32_t& x, int32_t& y, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    quarterTurn(sense, x, y, left, top, right, bottom);
}

void FLIPPOINT(int32_t, int16_t& value, int32_t size) { value = static_cast<int16_t>(size - value); }
