#pragma once
// The timing charts the delay setting dialog shows: labelled traces of the
// input and the device over time, with the delays marked above them.

#include <QImage>

#include <cstdint>

namespace relaywright {

// The chart numbered `picture` (23..27, 39, 49, 50, 57), 478 pixels wide;
// a null image for any other number.
QImage DelayTimingChart(int32_t picture);

} // namespace relaywright
