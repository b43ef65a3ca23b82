#pragma once
// Unit conversions and small number rules of the program.

#include <cstdint>

namespace relaywright {

float MillimetersToInches(float millimeters);
float InchesToMillimeters(float inches);
// The other diagram window: 0 gives 1 and 1 gives 0.
int32_t GetOtherWindowIndex(int32_t window);
// The direction of the vector (x, y) in degrees, -180 to 180; (0, 0) gives 90.
double VectorAngleDegrees(int32_t x, int32_t y);

} // namespace relaywright
