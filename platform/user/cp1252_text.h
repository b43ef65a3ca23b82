#pragma once
// Windows-1252 texts of the window calls to and from Qt strings (internal).

#include <QString>

#include <string>

namespace user::detail {

QString fromCp1252(const char* text); // a null text is empty
std::string toCp1252(const QString& text);

} // namespace user::detail
