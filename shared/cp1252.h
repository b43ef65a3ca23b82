#pragma once
// Upper-casing and case-insensitive comparison by the Windows-1252 rules.
// Texts are single-byte Windows-1252 throughout; the C locale is never used.

#include <string>
#include <string_view>

namespace rw::cp1252 {

char toUpper(char c);
std::string toUpper(std::string_view text);
// The inverse of `toUpper` for the letters that have both forms.
std::string toLower(std::string_view text);
// Negative, zero or positive as `a` sorts before, equal to or after `b`,
// comparing upper-cased bytes.
int compareNoCase(std::string_view a, std::string_view b);
bool equalsNoCase(std::string_view a, std::string_view b);
// Equal ignoring case and trailing blanks: the identity rule for names kept in
// blank-padded fields.
bool equalsNoCaseTrimmed(std::string_view a, std::string_view b);

// Conversions between Windows-1252 bytes and UTF-8 at the edge to Qt.
std::string toUtf8(std::string_view text);
std::string fromUtf8(std::string_view utf8);
// Whether the code page has a byte for the Unicode code point (fromUtf8
// turns any other into "?").
bool holds(char32_t codePoint);

} // namespace rw::cp1252
