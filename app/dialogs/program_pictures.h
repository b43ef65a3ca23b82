#pragma once
// The program's own pictures drawn in code: the logo of the About box and the
// splash picture of the start-up.

#include <QPixmap>

namespace relaywright {

// The title colour of both (red 53, green 163, blue 222).
QColor programTitleColour();
// 80 x 80: a rung with a contact and a coil between two rails.
QPixmap programLogo();
// 480 x 300: the program's name over a faint ladder diagram, a light strip
// at the bottom for the version.
QPixmap splashPicture();

} // namespace relaywright
