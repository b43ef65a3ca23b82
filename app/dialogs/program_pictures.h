#pragma once
// The program's own pictures drawn in code: the logo of the About box, the
// splash picture of the start-up and the pictures of the drawing tools (the
// drawing toolbar's and the script toolbar's).

#include <QIcon>
#include <QPixmap>

#include <cstdint>

namespace relaywright {

// The title colour of both (red 53, green 163, blue 222).
QColor programTitleColour();
// 80 x 80: a rung with a contact and a coil between two rails.
QPixmap programLogo();
// 480 x 300: the program's name over a faint ladder diagram, a light strip
// at the bottom for the version.
QPixmap splashPicture();

// The drawing tools, items 1..8: line, circle, ellipse, box, rectangle, the
// two rounded ones and the text box.
inline constexpr int32_t kDrawingToolbarItems = 8;
// The picture of a drawing tool's item, drawn at `size` pixels.
QIcon drawingToolIcon(int32_t item, int size);

} // namespace relaywright
