#pragma once
// The program keeps its texts in the system code page (shared/code_page.h);
// Qt's widgets take and give Unicode. These are the one conversion each way.

#include <QString>

#include <string>
#include <string_view>

namespace relaywright {

QString toQt(std::string_view text);
std::string fromQt(const QString& text);
// Whether fromQt keeps the whole of `text`: the code page holds every
// character of it.
bool holdsAllOf(const QString& text);
// The code page named as a user knows it, for the messages that refuse a
// character it lacks: "the character set of the system's language (Windows
// code page 1251)".
QString codePageDescription();

} // namespace relaywright
