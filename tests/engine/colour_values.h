#pragma once
// Colour values as the engine's drawing calls take them (0x00BBGGRR), one
// definition for every test that checks a pixel.

#include <cstdint>

inline constexpr int32_t kBlack = 0x000000;
inline constexpr int32_t kWhite = 0xFFFFFF;
inline constexpr int32_t kRed = 0x0000FF;
inline constexpr int32_t kGreen = 0x00FF00;
inline constexpr int32_t kBlue = 0xFF0000;
