#pragma once
// Windows-1252 texts of the drawing and window calls to and from Qt strings
// (internal to the platform layer).

#include <QString>

#include <string>
#include <string_view>

namespace gdi::detail {

QString fromCp1252(std::string_view text);
inline QString fromCp1252(const char* text) { return fromCp1252(std::string_view(text ? text : "")); }
std::string toCp1252(const QString& text);

} // namespace gdi::detail
