#pragma once
// The program keeps its texts in Windows-1252; Qt's widgets take and give
// Unicode. These are the one conversion each way.

#include <QString>

#include <string>
#include <string_view>

namespace relaywright {

QString toQt(std::string_view text);
std::string fromQt(const QString& text);
// Whether fromQt keeps the whole of `text`: every character of it has a byte
// in Windows-1252.
bool holdsAllOf(const QString& text);
// The code page named as a user knows it, for the messages that refuse a
// character it lacks: "the Western European character set (Windows-1252)".
QString codePageDescription();

} // namespace relaywright
