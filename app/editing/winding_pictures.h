#pragma once
// The winding pictures of the transformer dialogs, by resource number: the
// primaries 2 (centre tap), 3 (one winding), 4 (two in parallel, winding
// type 1), 5 (two in series, winding type 2); the secondaries 6 (centre tap, arrow heads), 7 (one winding,
// arrow heads), 51 (series, arrow heads), 52 (parallel, arrow heads), 53
// (centre tap), 54 (one winding). Pictures 6 and 7 are 286 pixels wide, the
// others 278. Drawn at build time from data/windings/windings.txt.

#include <QPixmap>

#include <cstdint>
#include <span>

namespace relaywright {

// The PNG bytes of a picture; empty for another number (generated).
std::span<const unsigned char> windingPicturePng(int32_t number);
// The picture; a null pixmap for another number.
QPixmap WindingPicture(int32_t number);

} // namespace relaywright
