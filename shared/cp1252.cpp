/*
 * Converts and compares text in the fixed code page Windows-1252, whatever the locale, using
 * tables computed at compile time. Case routines look bytes up in `kUpper` and `kLower`. The UTF-8
 * routines treat a byte as its own code point except in 0x80..0x9F, where `kHighControls` gives
 * the code point in one direction and is searched in the other. Nothing here changes at run time,
 * so calls need no order and no lock.
 */
#include "shared/cp1252.h"

#include "shared/le_codec.h"

#include <array>
#include <cstdint>

namespace rw::cp1252 {
namespace {

constexpr std::array<uint8_t, 256> makeUpperTable()
{
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i);
    for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<uint8_t>(c - 32);
    // Latin-1 lower-case letters map 0x20 down, except the division sign and
    // the sharp s, which have no upper-case form of their own.
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7) t[c] = static_cast<uint8_t>(c - 0x20);
    // These four lie outside the 0x20 rule above: their upper-case forms are in the block
    // 0x80..0x9F.
    t[0x9A] = 0x8A; // s caron
    t[0x9C] = 0x8C; // oe ligature
    t[0x9E] = 0x8E; // z caron
    t[0xFF] = 0x9F; // y diaeresis
    return t;
}

constexpr auto kUpper = makeUpperTable();

constexpr std::array<uint8_t, 256> makeLowerTable()
{
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i);
    // Turns the upper-case table round: 0xE9 maps up to 0xC9, so 0xC9 maps down to 0xE9. No two
    // letters share an upper-case form, so no entry is overwritten, and bytes without a partner
    // keep themselves.
    for (int i = 0; i < 256; ++i)
        if (kUpper[i] != i) t[kUpper[i]] = static_cast<uint8_t>(i);
    return t;
}

constexpr auto kLower = makeLowerTable();

// Code points of 0x80..0x9F; 0 where the byte is undefined in Windows-1252.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes are enough, because the callers pass a single byte, an entry of `kHighControls` or
// U+FFFD.
void appendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The byte of a code point; none for one the code page lacks.
int encodedByte(uint32_t cp)
{
    // U+0080..U+009F are left out on purpose: those byte values mean other characters here, so the
    // search below finds nothing for them and the answer is -1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    // The position gives the byte: U+20AC at 0 is 0x80, U+0178 at 31 is 0x9F.
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}

char encodeCodePoint(uint32_t cp)
{
    const int byte = encodedByte(cp);
    return byte < 0 ? '?' : static_cast<char>(byte);
}

} // namespace

bool holds(char32_t codePoint) { return encodedByte(codePoint) >= 0; }

char toUpper(char c) { return static_cast<char>(kUpper[static_cast<uint8_t>(c)]); }

std::string toUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = toUpper(c);
    return out;
}

std::string toLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(kLower[static_cast<uint8_t>(c)]);
    return out;
}

int compareNoCase(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = kUpper[static_cast<uint8_t>(a[i])];
        const int cb = kUpper[static_cast<uint8_t>(b[i])];
        // Both values come from unsigned bytes, so accented letters sort after ASCII. If no byte
        // differs, the shorter text sorts first: "AB" before "abc".
        if (ca != cb) return ca - cb;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool equalsNoCase(std::string_view a, std::string_view b) { return compareNoCase(a, b) == 0; }

bool equalsNoCaseTrimmed(std::string_view a, std::string_view b)
{
    return compareNoCase(le::trimRight(a), le::trimRight(b)) == 0;
}

std::string toUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const uint8_t c = static_cast<uint8_t>(ch);
        if (c >= 0x80 && c <= 0x9F) {
            const char16_t cp = kHighControls[c - 0x80];
            // An undefined byte becomes U+FFFD, which `fromUtf8` turns into "?", so such a byte
            // does not come back.
            appendUtf8(out, cp ? cp : 0xFFFD);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

std::string fromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const uint8_t c = static_cast<uint8_t>(utf8[i]);
        uint32_t cp = c;
        size_t len = 1;
        // The tests run from the highest lead byte down, as each one alone would also accept the
        // longer forms.
        if (c >= 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else if (c >= 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xC0) {
            len = 2;
            cp = c & 0x1F;
        }
        // A sequence cut off by the end of the text ends the conversion, and nothing is written
        // for it.
        if (i + len > utf8.size()) break;
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
        // A byte of 0x80..0xBF without a lead byte becomes "?". Without this test 0xA0..0xBF would
        // pass as code points of their own. E2 82 AC gives 0x20AC and so the byte 0x80.
        out += len == 1 && c >= 0x80 ? '?' : encodeCodePoint(cp);
        i += len;
    }
    return out;
}

} // namespace rw::cp1252
