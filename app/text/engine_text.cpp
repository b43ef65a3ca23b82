/*
 * Carries text between Qt's widgets and the engine's code-page form. charactersTheCodePageLacks is
 * the one test behind both engineHolds and the validator, and lackedCharactersMessage words the
 * refusal from such a list of characters. engineTextOf does not test the characters itself, so the
 * check has to come first.
 */
#include "app/text/engine_text.h"

#include "app/text/qt_text.h"
#include "shared/code_page.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace relaywright {

namespace {

// Qt's text documents can hand over U+2029 and U+2028 for breaks; they count as breaks here even
// if the code page lacks them.
bool isLineBreak(char32_t c) { return c == U'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator; }

} // namespace

bool engineHolds(const QString& text) { return charactersTheCodePageLacks(text).isEmpty(); }

QString charactersTheCodePageLacks(const QString& text)
{
    std::vector<char32_t> lacked;
    // Works on code points rather than UTF-16 units, so a surrogate pair is tested as one
    // character.
    for (const char32_t c : text.toUcs4())
        if (!rw::codepage::holds(c) && !isLineBreak(c) && std::find(lacked.begin(), lacked.end(), c) == lacked.end())
            lacked.push_back(c);
    return QString::fromUcs4(lacked.data(), static_cast<qsizetype>(lacked.size()));
}

QString quotedCharacters(const QString& characters)
{
    const QList<uint> each = characters.toUcs4();
    QStringList named;
    for (qsizetype i = 0; i < each.size() && i < kMostNamedCharacters; ++i) {
        const char32_t c = each[i];
        named.push_back(QLatin1Char('"') + QString::fromUcs4(&c, 1) + QLatin1Char('"'));
    }
    if (each.size() > kMostNamedCharacters) named.push_back(QStringLiteral("..."));
    return named.join(QLatin1Char(' '));
}

QString lackedCharactersMessage(const QString& characters)
{
    const qsizetype count = characters.toUcs4().size();
    const QString reason = QStringLiteral(": the program keeps its texts in %1, which lacks %2.")
                               .arg(codePageDescription(), count > 1 ? QStringLiteral("them") : QStringLiteral("it"));
    if (count == 0) return QStringLiteral("A character typed here cannot be used") + reason;
    const QString what = count == 1 ? QStringLiteral("The character %1 cannot be typed here")
                                    : QStringLiteral("The characters %1 cannot be typed here");
    return what.arg(quotedCharacters(characters)) + reason;
}

std::string engineTextOf(const QString& typed)
{
    QString lines;
    for (const QChar c : typed) {
        // A CR is skipped below because the LF after it already writes the pair; otherwise a typed
        // CR LF would come out as CR CR LF.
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
    // Pairs go first; replacing single CRs ahead of this would turn each CR LF into two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// The validator does not take ownership of inner, which must outlive it.
EngineTextValidator::EngineTextValidator(QObject* parent, const QValidator* inner) : QValidator(parent), inner_(inner) {}

QValidator::State EngineTextValidator::validate(QString& input, int& position) const
{
    // Overwritten on each call, so a text that holds clears the earlier refusal.
    refused_ = charactersTheCodePageLacks(input);
    if (!refused_.isEmpty()) return Invalid;
    return inner_ ? inner_->validate(input, position) : Acceptable;
}

void EngineTextValidator::fixup(QString& input) const
{
    if (inner_) inner_->fixup(input);
}

} // namespace relaywright
