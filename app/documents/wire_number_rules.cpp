/*
 * Turns the wire-number choices into settings text and back, and holds the rules for the starting
 * value. Reading ends with the same validity check that baseForFormat applies on a change of
 * format, so both fall back to a base that fits its format. The functions keep no state between
 * calls.
 */
#include "app/documents/wire_number_rules.h"

#include "app/settings/settings_ini.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <algorithm>

namespace relaywright {

namespace {

constexpr const char* kSection = "Wire Number Generator";

bool isLetterFormat(int32_t format)
{
    return format == kRungAndLowercaseLetter || format == kRungAndUppercaseLetter;
}

bool isNumberFormat(int32_t format)
{
    return format == kSequentialNumber || format == kRungAndSequentialNumber;
}

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The accepted range is 0 to `most`, so `most` has to grow with the number of options a setting
// offers.
int32_t readNumber(const char* key, int32_t defaultValue, int32_t most)
{
    return iniInt(GetIniValue("", kSection, key, static_cast<double>(defaultValue), kIniNumber, 0, most));
}

std::string readText(const char* key, const char* defaultValue)
{
    return rw::le::trim(iniText(GetIniValue("", kSection, key, std::string(defaultValue), kIniText)));
}

} // namespace

WireNumberChoices ReadWireNumberChoices()
{
    WireNumberChoices c;
    c.separateConnections = readNumber("Separate Wire Connections Enabled", 0, 1);
    c.extraLabels = readNumber("One Wire Extra Labels Enabled", 0, 1);
    c.separator = readNumber("Separator Type", 2, 3);
    c.format = readNumber("Number Format", 0, 3);
    c.prefix = readText("Prefix", "");
    c.base = readText("Base", "1");
    c.suffix = readText("Suffix", "");
    // This check needs both the format and the base, so it follows their reading. Format and base
    // are reset together because "1" would itself fail under a letter format: a stored format 3
    // with base "5" comes back as format 0 with base "1".
    if (!wireNumberBaseValid(c.format, c.base)) {
        c.base = std::string("1");
        c.format = kSequentialNumber;
    }
    return c;
}

void WriteWireNumberChoices(const WireNumberChoices& c)
{
    const std::string file = MainSettingsFile();
    const IniBatch oneWrite;
    WriteIniValue(file, kSection, "Separate Wire Connections Enabled", iniIntText(c.separateConnections));
    WriteIniValue(file, kSection, "One Wire Extra Labels Enabled", iniIntText(c.extraLabels));
    WriteIniValue(file, kSection, "Separator Type", iniIntText(c.separator));
    WriteIniValue(file, kSection, "Number Format", iniIntText(c.format));
    WriteIniValue(file, kSection, "Prefix", rw::le::trim(c.prefix));
    WriteIniValue(file, kSection, "Base", rw::le::trim(c.base));
    WriteIniValue(file, kSection, "Suffix", rw::le::trim(c.suffix));
}

// The blank test comes first because all_of is true for an empty range. " 7 " passes for format 0,
// "1a" fails for formats 0 to 3, and a format outside that range accepts whatever is not blank.
bool wireNumberBaseValid(int32_t format, std::string_view base)
{
    const std::string trimmed = rw::le::trim(base);
    if (trimmed.empty()) return false;
    if (isNumberFormat(format))
        return std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (isLetterFormat(format)) return std::all_of(trimmed.begin(), trimmed.end(), isAsciiLetter);
    return true;
}

std::string enteredBase(int32_t format, std::string_view base)
{
    const std::string trimmed = rw::le::trim(base);
    if (format == kRungAndLowercaseLetter) return lowerCase(trimmed);
    if (format == kRungAndUppercaseLetter) return rw::codepage::toUpper(trimmed);
    return trimmed;
}

// Going to format 2, "AB" becomes "ab" and "12" becomes "a"; going to format 0, "b" becomes "1". A
// base valid for a number format is returned untrimmed.
std::string baseForFormat(int32_t format, std::string_view base)
{
    std::string changed(base);
    if (isLetterFormat(format)) changed = enteredBase(format, base);
    if (wireNumberBaseValid(format, changed)) return changed;
    return format == kRungAndLowercaseLetter ? "a" : format == kRungAndUppercaseLetter ? "A" : "1";
}

std::string baseCaption(int32_t format)
{
    return isLetterFormat(format) ? "Starting Letters:" : "Starting Value:";
}

std::string invalidBaseMessage(int32_t format)
{
    return isLetterFormat(format) ? "The base text field can only contain the letters A-Z."
                                  : "The starting value field can only contain the letters 0-9.";
}

// The views point at string literals, so they stay valid after the return.
std::string_view wireNumberSeparatorText(int32_t separator)
{
    switch (separator) {
    case 1: return " ";
    case 2: return "-";
    case 3: return ".";
    default: return "";
    }
}

// The separator appears only beside a prefix or suffix that is not blank, never between rung and
// base. Prefix "W", dash, format 1, base "5" and suffix "X" give "W-15-X".
std::string wireNumberSample(const WireNumberChoices& c)
{
    const std::string_view separator = wireNumberSeparatorText(c.separator);
    const std::string prefix = rw::le::trim(c.prefix), suffix = rw::le::trim(c.suffix);
    std::string number;
    if (!prefix.empty()) number += prefix + std::string(separator);
    if (c.format != kSequentialNumber) number += "1"; // a sample rung number
    number += rw::le::trim(c.base);
    if (!suffix.empty()) number += std::string(separator) + suffix;
    return "(Sample)\r\n" + number;
}

} // namespace relaywright
