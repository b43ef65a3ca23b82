#pragma once
// Texts in the system code page of the drawing and window calls to and from Qt strings
// (internal to the platform layer).

#include <QString>

#include <string>
#include <string_view>

namespace gdi::detail {

QString fromCodePage(std::string_view text);
inline QString fromCodePage(const char* text) { return fromCodePage(std::string_view(text ? text : "")); }
std::string toCodePage(const QString& text);

} // namespace gdi::detail
