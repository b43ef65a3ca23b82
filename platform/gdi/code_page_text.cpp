/*
 * Converts between system code page bytes and Qt strings, with UTF-8 as the step between in both
 * directions.
 */
#include "platform/gdi/code_page_text.h"

#include "shared/code_page.h"

namespace gdi::detail {

QString fromCodePage(std::string_view text)
{
    const std::string utf8 = rw::codepage::toUtf8(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toCodePage(const QString& text) { return rw::codepage::fromUtf8(text.toStdString()); }

} // namespace gdi::detail
