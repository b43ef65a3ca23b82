#pragma once
// The choices of the wire-number generation dialog as plain data: how wires
// that meet are numbered, the number format, prefix, starting value, suffix
// and separator, kept in the section "Wire Number Generator" of the settings
// file; the check of the starting value, the base a format change leaves,
// and the sample the dialog shows.

#include <cstdint>
#include <string>
#include <string_view>

namespace relaywright {

enum WireNumberFormat : int32_t {
    kSequentialNumber = 0,
    kRungAndSequentialNumber = 1,
    kRungAndLowercaseLetter = 2,
    kRungAndUppercaseLetter = 3,
};

struct WireNumberChoices {
    int32_t separateConnections = 0; // 1: the wires at a connection point are separate wires
    int32_t extraLabels = 0;         // 1: numbers at the ends of wires and at connection points
    int32_t separator = 2;           // 0 none, 1 space, 2 dash, 3 period
    int32_t format = kSequentialNumber;
    std::string prefix;
    std::string base = "1";
    std::string suffix;
    bool operator==(const WireNumberChoices&) const = default;
};

// The choices of the settings file (numbers clamped to their ranges, texts
// trimmed); a base that fails the check for its format becomes "1" with
// format 0.
WireNumberChoices ReadWireNumberChoices();
void WriteWireNumberChoices(const WireNumberChoices& choices);

// The trimmed base is not blank and, for formats 0 and 1, only digits; for
// formats 2 and 3, only letters A-Z or a-z.
bool wireNumberBaseValid(int32_t format, std::string_view base);
// The base as a change to `format` leaves it: lower-cased for format 2,
// upper-cased for 3; "a", "A" or "1" when it then fails the check.
std::string baseForFormat(int32_t format, std::string_view base);
// The base as leaving its box leaves it: trimmed, and lower- or upper-cased
// for the letter formats.
std::string enteredBase(int32_t format, std::string_view base);
// "Starting Value:" (formats 0 and 1) or "Starting Letters:".
std::string baseCaption(int32_t format);
// The message of a base that fails the check.
std::string invalidBaseMessage(int32_t format);
// "", " ", "-" or ".".
std::string_view wireNumberSeparatorText(int32_t separator);
// "(Sample)", CR LF and the number the choices give on rung 1.
std::string wireNumberSample(const WireNumberChoices& choices);

} // namespace relaywright
