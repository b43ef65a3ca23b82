#include "app/text/qt_text.h"

#include "shared/cp1252.h"

namespace relaywright {

QString toQt(std::string_view text) { return QString::fromStdString(rw::cp1252::toUtf8(text)); }
std::string fromQt(const QString& text) { return rw::cp1252::fromUtf8(text.toStdString()); }
bool holdsAllOf(const QString& text) { return toQt(fromQt(text)) == text; }
QString codePageDescription() { return QStringLiteral("the Western European character set (Windows-1252)"); }

} // namespace relaywright
