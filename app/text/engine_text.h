#pragma once
// Texts typed in the program's widgets as the engine keeps them: single bytes
// of the system code page, lines ended by CR LF. A character the code page
// lacks is refused where it is typed (the validator, the in-place boxes), with
// a message that names it, never stored as "?".

#include <QString>
#include <QValidator>

#include <string>
#include <string_view>

namespace relaywright {

// Whether the code page holds every character of the text (line breaks count).
bool engineHolds(const QString& text);
// The characters of `text` the code page lacks (line breaks hold), each once,
// in the order they first appear.
QString charactersTheCodePageLacks(const QString& text);
// The characters, each in quotation marks, blank between (at most
// kMostNamedCharacters of them, then "...").
inline constexpr int kMostNamedCharacters = 12;
QString quotedCharacters(const QString& characters);
// The one message that refuses typed `characters` the code page lacks, naming
// them as typed (quotedCharacters); without characters (a password's) it
// names none.
QString lackedCharactersMessage(const QString& characters);
// A typed text as the engine keeps it: line breaks become CR LF.
std::string engineTextOf(const QString& typed);
// An engine text as a widget shows it: CR LF (or a lone CR) becomes one break.
QString editorTextOf(std::string_view engineText);

// Refuses input with a character the code page lacks and keeps those
// characters for the refusal's message; a text it holds is then judged by
// `inner` when one is given (a field's own rule), else accepted.
class EngineTextValidator : public QValidator {
public:
    explicit EngineTextValidator(QObject* parent = nullptr, const QValidator* inner = nullptr);
    State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;
    // The characters the last refusal was for; empty when the last text held.
    const QString& refused() const { return refused_; }

private:
    const QValidator* inner_;
    mutable QString refused_;
};

} // namespace relaywright
