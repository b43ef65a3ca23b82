#pragma once
// The system code page: every text of the engine, the program and their files
// is single-byte, in the Windows ANSI code page of the user's language.
//
// The code page is taken once, at the first call that needs it, from the
// locale the process was started with (LC_ALL, LC_CTYPE, LANG: the first that
// is set), mapped as Windows maps languages to its ANSI code pages: 1250
// Central European, 1251 Cyrillic, 1253 Greek, 1254 Turkish, 1255 Hebrew,
// 1256 Arabic, 1257 Baltic, 1258 Vietnamese, 874 Thai, and 1252 Western for
// every other language, "C" and "POSIX". The exporter and the preview helper
// inherit the environment, so every process of one run takes the same one.
//
// The tables come from glibc's iconv ("CP1250" ... "CP874") and its UTF-8
// locale's case mapping, built once per code page. Upper-casing follows the
// Windows ANSI rule: a letter whose upper-case form the code page lacks stays
// as it is. A byte the code page leaves undefined still round-trips through
// Unicode (as the code point of the same number; `holds` says no for it), so
// every byte string survives toUtf8 and fromUtf8.
//
// Tests choose a code page either per call (`CodePage::get(1251)->toUpper(...)`)
// or for the whole process with `setCurrent` (tests/shared/code_page_scope.h
// puts the previous one back). librw16.so holds a copy of this state of its
// own, so a test of the program that needs the engine on the same code page
// runs a child process with LC_ALL set.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rw::codepage {

// The code page of a locale value ("ru_RU.UTF-8" gives 1251, "sr_RS@latin"
// 1250, "C.UTF-8" and "" 1252); the language part decides.
int forLocale(std::string_view locale);
// The code page of this process's locale variables.
int fromEnvironment();

class CodePage {
public:
    // The tables of code page `number`; nullptr for one that is not among the
    // ten above (or that iconv cannot convert).
    static const CodePage* get(int number);

    int number() const { return number_; }

    char toUpper(char c) const { return static_cast<char>(upper_[static_cast<unsigned char>(c)]); }
    std::string toUpper(std::string_view text) const;
    // The lower-case form of each letter (the inverse of `toUpper` for the
    // letters that have both forms).
    std::string toLower(std::string_view text) const;
    // Negative, zero or positive as `a` sorts before, equal to or after `b`,
    // comparing upper-cased bytes.
    int compareNoCase(std::string_view a, std::string_view b) const;

    std::string toUtf8(std::string_view text) const;
    // A character the code page lacks (or a byte that is not UTF-8) becomes "?".
    std::string fromUtf8(std::string_view utf8) const;
    // Whether the code page has a byte (or, in 1255 and 1258, a sequence of a
    // letter and its marks) for the Unicode code point.
    bool holds(char32_t codePoint) const;

private:
    explicit CodePage(int number);
    // The byte of a code point, or -1; `definedOnly` leaves out the code points
    // that stand for undefined bytes.
    int byteOf(char32_t codePoint, bool definedOnly) const;

    int number_;
    bool converts_ = false;  // iconv knows the code page
    bool composes_ = false;  // iconv converts whole texts (letters with marks)
    unsigned char upper_[256];
    unsigned char lower_[256];
    char32_t unicode_[256];  // of every byte
    bool defined_[256];      // false for the bytes the code page leaves out
    std::vector<std::pair<char32_t, unsigned char>> bytes_; // of the code points 128 and up, sorted
};

// The code page in use: fromEnvironment() at the first call unless set.
const CodePage& current();
// Makes code page `number` current for every later call; false (and nothing
// changed) for an unknown one. Meant for tests: the program never calls it,
// and no other thread may convert while it runs.
bool setCurrent(int number);

// The same routines on the current code page.
char toUpper(char c);
std::string toUpper(std::string_view text);
std::string toLower(std::string_view text);
int compareNoCase(std::string_view a, std::string_view b);
bool equalsNoCase(std::string_view a, std::string_view b);
// Equal ignoring case and trailing blanks: the identity rule for names kept in
// blank-padded fields.
bool equalsNoCaseTrimmed(std::string_view a, std::string_view b);
std::string toUtf8(std::string_view text);
std::string fromUtf8(std::string_view utf8);
bool holds(char32_t codePoint);

// Whether `bytes` are well-formed UTF-8.
bool isUtf8(std::string_view bytes);
// Appends the code point as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

} // namespace rw::codepage
