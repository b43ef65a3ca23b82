/*
 * Turns the texts of the settings files into numbers or strings and back. A read takes the raw
 * text from the profile layer, falls back to the default when it is empty, settles the kind and
 * then applies the bounds. The number scanners at the top serve both the test of whether a text is
 * numeric and its conversion, so the two agree on what a number looks like. The folder has to be
 * set before the file names are asked for, since they are joined from it on each call.
 */
#include "app/settings/settings_ini.h"

#include "app/files/paths.h"
#include "app/files/unread_files.h"
#include "platform/profile/profile.h"
#include "shared/writer/file_replace.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace relaywright {
namespace {

std::string& settingsFolder()
{
    static std::string folder;
    return folder;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigit(char c)
{
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "&H" and up to eight hex digits, as a 32-bit value; nullopt when `text`
// does not start with "&H" and a digit.
std::optional<double> hexNumber(std::string_view text, std::size_t* used = nullptr)
{
    if (text.size() < 3 || text[0] != '&' || (text[1] != 'H' && text[1] != 'h') || hexDigit(text[2]) < 0)
        return std::nullopt;
    uint32_t value = 0;
    std::size_t i = 2;
    // Stopping at index 10 admits eight digits at most, which just fill the 32 bits.
    for (; i < text.size() && i < 10 && hexDigit(text[i]) >= 0; ++i) value = value * 16 + hexDigit(text[i]);
    if (used) *used = i;
    // The signed step makes the top bit a sign: "&HFFFFFFFF" gives -1, not 4294967295.
    return static_cast<double>(static_cast<int32_t>(value));
}

// The length of the decimal number at the start of `text` (sign, digits with
// one point, an exponent that has digits); 0 when there is none.
std::size_t decimalLength(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while "-" and "." are
    // not.
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        // A second index looks ahead and is taken over only when the exponent has a digit: "1e5"
        // has length 3, but "2e+" has length 1 and reads as 2.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        }
    }
    return i;
}

double parseDecimal(std::string_view text)
{
    std::string number(text);
    // "d" is accepted as an exponent mark by the scanner but not by strtod, so "1d3" has to become
    // "1e3" to give 1000.
    for (char& c : number)
        if (c == 'd' || c == 'D') c = 'e';
    const double value = std::strtod(number.c_str(), nullptr);
    // A number too large for a double, such as "1e999", comes back as infinity and is turned into
    // 0.
    return std::isfinite(value) ? value : 0.0;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

void SetSettingsFolder(std::string_view programFilesFolder)
{
    // Stored first, because the loop at the end builds its two paths from this folder.
    settingsFolder() = programFilesFolder;
    // A settings file found unreadable is left as it is; the user is told once.
    profile::setUnreadableFileHandler([](const std::filesystem::path& file, int error) {
        NoteFileLeftUnread(fromFileSystemPath(file), error);
    });
    // So is one this user may not write, told at the start rather than at the end's write.
    profile::setUnwritableFileHandler([](const std::filesystem::path& file, int error) {
        NoteFileLeftUnwritten(fromFileSystemPath(file), error);
    });
    for (const std::string& file : {MainSettingsFile(), GeneralSettingsFile()})
        if (const int refusal = rw::writeRefusal(toFileSystemPath(file))) NoteFileLeftUnwritten(file, refusal);
}
std::string SettingsFolder() { return settingsFolder(); }
std::string MainSettingsFile() { return JoinPath(settingsFolder(), kMainSettingsFileName); }
std::string GeneralSettingsFile() { return JoinPath(settingsFolder(), kGeneralSettingsFileName); }

double LeadingNumber(std::string_view text)
{
    // Blanks are dropped inside the text as well as around it, so "1 234 mm" becomes "1234mm" and
    // gives 1234.
    std::string compact;
    for (char c : text)
        if (!isBlank(c)) compact.push_back(c);
    if (const auto hex = hexNumber(compact)) return *hex;
    return parseDecimal(std::string_view(compact).substr(0, decimalLength(compact)));
}

// Unlike LeadingNumber, this trims only the ends: "1 2" is not numeric here, though LeadingNumber
// reads it as 12.
bool LooksNumeric(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) return false;
    std::size_t used = 0;
    // A text that starts as hexadecimal must be used up entirely: "&H1G" uses 3 of its 4
    // characters and is refused.
    if (hexNumber(text, &used)) return used == text.size();
    return decimalLength(text) == text.size();
}

double iniNumber(const IniValue& value)
{
    if (const auto* number = std::get_if<double>(&value)) return *number;
    return LeadingNumber(std::get<std::string>(value));
}

int32_t iniInt(const IniValue& value)
{
    const double number = iniNumber(value);
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    // NaN has to be caught before the clamp, which would pass it through to the rounding.
    if (std::isnan(number)) return 0;
    return rw::roundHalfEven(std::clamp(number, lowest, highest));
}

float iniSingle(const IniValue& value)
{
    const double number = iniNumber(value);
    constexpr double most = std::numeric_limits<float>::max();
    // Converting a double beyond the range of float is undefined, so the value is held to the
    // largest finite float first.
    return static_cast<float>(std::clamp(number, -most, most));
}

std::string iniText(const IniValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value),
                                      std::chars_format::general);
    return std::string(buffer, result.ptr);
}

bool iniIsTrue(const IniValue& value)
{
    const auto* text = std::get_if<std::string>(&value);
    // The match is exact: "true", "1" and a value held as a number all count as false.
    return text && *text == "True";
}

std::string iniIntText(int32_t value) { return std::to_string(value); }

std::string iniSingleText(float value)
{
    // Fixed notation writes no exponent, so tiny values grow long, but a finite float in its
    // shortest form stays under 50 characters.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::string iniBoolText(bool value) { return value ? "True" : "False"; }

IniValue GetIniValue(std::string_view file, std::string_view section, std::string_view key,
                     const IniValue& defaultValue, int32_t& kind, IniBound minimum, IniBound maximum)
{
    const std::string path = rw::le::trim(file).empty() ? MainSettingsFile() : std::string(file);
    const std::string text = profile::readString(toFileSystemPath(path), section, key, "", kIniReadBuffer);

    IniValue value = defaultValue;
    if (!text.empty()) {
        // The kinds differ for a text such as "12 mm": as kIniNumber it becomes 12, as kIniAuto it
        // stays text because it is not numeric as a whole.
        if (kind == kIniNumber || (kind == kIniAuto && LooksNumeric(text)))
            value = LeadingNumber(text);
        else
            value = text;
    }
    // The kind must be settled before the bounds, which act only on kIniNumber and kIniText. The
    // default takes part too: a text default of "5" becomes the number 5 and reports kIniNumber.
    if (kind == kIniAuto) {
        const bool numeric = std::holds_alternative<double>(value) || LooksNumeric(std::get<std::string>(value));
        kind = numeric ? kIniNumber : kIniText;
        if (numeric) value = iniNumber(value);
    }
    // The bounds apply to the default as well as to a stored value. With minimum 10 and maximum 5,
    // a value of 7 is raised to 10 here and then lowered to 5.
    if (minimum && kind == kIniNumber && iniNumber(value) < *minimum) value = *minimum;
    if (maximum) {
        if (kind == kIniNumber && iniNumber(value) > *maximum) {
            value = *maximum;
        } else if (kind == kIniText) {
            const std::string current = iniText(value);
            // Flooring and the limit at zero make the bound usable as a length: 3.7 keeps three
            // characters and -1 leaves an empty text. The length is counted in bytes.
            const double most = std::max(0.0, std::floor(*maximum));
            if (static_cast<double>(current.size()) > most) value = current.substr(0, static_cast<std::size_t>(most));
        }
    }
    return value;
}

IniValue GetIniValue(std::string_view file, std::string_view section, std::string_view key,
                     const IniValue& defaultValue, IniValueKind kind, IniBound minimum, IniBound maximum)
{
    // A local copy takes the kind written back, so the caller's constant can be passed to the
    // in-out form.
    int32_t kindValue = kind;
    return GetIniValue(file, section, key, defaultValue, kindValue, minimum, maximum);
}

void WriteIniValue(std::string_view file, std::string_view section, std::string_view key,
                   std::optional<std::string_view> value)
{
    // A line break would end the line early and turn the rest of the value
    // into lines of their own (a Linux file name may hold one): such a value
    // is not written.
    if (value && value->find_first_of("\r\n") != std::string_view::npos) return;
    profile::writeString(toFileSystemPath(file), section, key, value);
}

void WriteHeldSettings() { profile::writeHeldEdits(); }

} // namespace relaywright
