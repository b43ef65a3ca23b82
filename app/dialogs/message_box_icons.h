#pragma once
// The five pictures of the message box (48 by 48 pixels, transparent
// background), drawn rather than stored.

#include <cstdint>

#include <QPixmap>

namespace relaywright {

inline constexpr int kMessageIconSize = 48;

// The picture of an icon value (16 error, 32 question, 48 warning,
// 64 information, 112 confirmation); a null pixmap for every other value.
QPixmap messageBoxIcon(int32_t iconValue);

} // namespace relaywright
