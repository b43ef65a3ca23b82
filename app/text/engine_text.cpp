#include "app/text/engine_text.h"

#include "app/text/qt_text.h"
#include "shared/code_page.h"

namespace relaywright {

namespace {

bool isLineBreak(char32_t c) { return c == U'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator; }

} // namespace

bool engineHolds(const QString& text)
{
    for (const char32_t c : text.toUcs4())
        if (!rw::codepage::holds(c) && !isLineBreak(c)) return false;
    return true;
}

QString withCharactersTheEngineHolds(const QString& text)
{
    QString kept;
    for (const char32_t c : text.toUcs4())
        if (rw::codepage::holds(c) || isLineBreak(c)) kept += QString::fromUcs4(&c, 1);
    return kept;
}

std::string engineTextOf(const QString& typed)
{
    QString lines;
    for (const QChar c : typed) {
        if (isLineBreak(c.unicode()))
            lines += QStringLiteral("\r\n");
        else if (c != u'\r')
            lines += c;
    }
    return fromQt(lines);
}

QString editorTextOf(std::string_view engineText)
{
    QString text = toQt(engineText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QValidator::State EngineTextValidator::validate(QString& input, int&) const
{
    return engineHolds(input) ? Acceptable : Invalid;
}

} // namespace relaywright
