/*
 * Converts between single-byte text and QString by way of UTF-8, leaving the character mapping to
 * rw::cp1252; null counts as empty.
 */
#include "platform/user/cp1252_text.h"

#include "shared/cp1252.h"

namespace user::detail {

QString fromCp1252(const char* text)
{
    const std::string utf8 = rw::cp1252::toUtf8(text ? text : "");
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toCp1252(const QString& text)
{
    return rw::cp1252::fromUtf8(text.toStdString());
}

} // namespace user::detail
