/*
 * Converts between Qt strings and code-page bytes, with UTF-8 as the step between, and tells
 * whether the code page can hold a text.
 */
#include "app/text/qt_text.h"

#include "shared/code_page.h"

#include <QList>

#include <algorithm>

namespace relaywright {

QString toQt(std::string_view text) { return QString::fromStdString(rw::codepage::toUtf8(text)); }
std::string fromQt(const QString& text) { return rw::codepage::fromUtf8(text.toStdString()); }
bool holdsAllOf(const QString& text)
{
    // Whole code points are tested, so a surrogate pair counts as one character.
    const QList<uint> codePoints = text.toUcs4();
    return std::all_of(codePoints.begin(), codePoints.end(), [](uint c) { return rw::codepage::holds(c); });
}
QString codePageDescription()
{
    return QStringLiteral("the character set of the system's language (Windows code page %1)")
        .arg(rw::codepage::current().number());
}

} // namespace relaywright
