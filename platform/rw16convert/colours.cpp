/*
 * Splits a colour value into its three low bytes and, for the watermark tint, shifts each byte and
 * packs them again; bits 24 to 31 are dropped on the way.
 */
#include "platform/rw16convert/rw16convert.h"

#include <array>

namespace {

std::array<int32_t, 3> componentsOf(int32_t colour)
{
    const auto value = static_cast<uint32_t>(colour);
    return {static_cast<int32_t>(value & 0xFF), static_cast<int32_t>((value >> 8) & 0xFF),
            static_cast<int32_t>((value >> 16) & 0xFF)};
}

int32_t colourOf(const std::array<int32_t, 3>& parts) { return parts[0] | parts[1] << 8 | parts[2] << 16; }

int32_t towardsMiddle(int32_t component, int32_t amount)
{
    // With amount 40, 200 becomes 160 and 100 becomes 140, so a component near the middle can
    // cross it.
    const int32_t moved = component >= 128 ? component - amount : component + amount;
    return moved < 0 ? 0 : moved > 255 ? 255 : moved;
}

} // namespace

void GETRGBFROMCOLOR(int32_t colour, int32_t& red, int32_t& green, int32_t& blue)
{
    const auto parts = componentsOf(colour);
    red = parts[0];
    green = parts[1];
    blue = parts[2];
}

int32_t GETWATERMARKCOLOR(int32_t background, int32_t amount)
{
    auto parts = componentsOf(background);
    for (auto& part : parts) part = towardsMiddle(part, amount);
    return colourOf(parts);
}
