#pragma once
// Texts typed in the program's widgets as the engine keeps them: single bytes
// of the system code page, lines ended by CR LF. A character the code page lacks is
// refused where it is typed (the validator, the in-place boxes), never
// stored as "?".

#include <QString>
#include <QValidator>

#include <string>
#include <string_view>

namespace relaywright {

// Whether the code page holds every character of the text (line breaks count).
bool engineHolds(const QString& text);
// The text without the characters the code page lacks.
QString withCharactersTheEngineHolds(const QString& text);
// A typed text as the engine keeps it: line breaks become CR LF.
std::string engineTextOf(const QString& typed);
// An engine text as a widget shows it: CR LF (or a lone CR) becomes one break.
QString editorTextOf(std::string_view engineText);

// Refuses input with a character the code page lacks.
class EngineTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

} // namespace relaywright
