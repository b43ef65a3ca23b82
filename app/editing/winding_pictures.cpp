/*
 * Turns a picture number's PNG bytes into a pixmap, skipping the decode when there are none.
 */
#include "app/editing/winding_pictures.h"

namespace relaywright {

QPixmap WindingPicture(int32_t number)
{
    const std::span<const unsigned char> png = windingPicturePng(number);
    QPixmap picture;
    if (!png.empty()) picture.loadFromData(png.data(), static_cast<uint>(png.size()), "PNG");
    return picture;
}

} // namespace relaywright
