/*
 * Converts between Windows-1252 bytes and Qt strings, with UTF-8 as the step between in both
 * directions.
 */
#include "platform/gdi/cp1252_text.h"

#include "shared/cp1252.h"

namespace gdi::detail {

QString fromCp1252(std::string_view text)
{
    const std::string utf8 = rw::cp1252::toUtf8(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toCp1252(const QString& text) { return rw::cp1252::fromUtf8(text.toStdString()); }

} // namespace gdi::detail
