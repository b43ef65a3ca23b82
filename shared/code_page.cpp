/*
 * Converts text between a single-byte Windows code page and UTF-8, and changes or ignores its
 * case, mostly by lookup in 256-entry tables. A CodePage fills its tables once, in its
 * constructor, from iconv and the C library's case mapping; `get` builds a page at its first
 * request and keeps it for the life of the process. Code pages 1255 and 1258 use the tables for
 * case, but pass whole texts through iconv in `convert` and turn to the tables only where iconv
 * stops. The free functions at the end work on one shared page, held in `active` and chosen from
 * the environment at first use unless `setCurrent` chose it before.
 */
#include "shared/code_page.h"

#include "shared/le_codec.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include <iconv.h>
#include <locale.h>

namespace rw::codepage {
namespace {

constexpr int kWestern = 1252;
// Lies above U+10FFFF, so it cannot be mistaken for a decoded code point.
constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// Windows's ANSI code page of each language with a single-byte one; a
// "language@modifier" entry is looked up before the language alone.
struct LanguageCodePage {
    std::string_view language;
    int codePage;
};
// Entries are compared as whole strings, so their order does not matter. No entry carries 1252: a
// language missing here ends up there through `forLocale`.
constexpr LanguageCodePage kLanguages[] = {
    {"cs", 1250}, {"hu", 1250}, {"pl", 1250}, {"ro", 1250}, {"sk", 1250},  {"sl", 1250},
    {"hr", 1250}, {"bs", 1250}, {"sq", 1250}, {"sr@latin", 1250},
    {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"mk", 1251},  {"sr", 1251},
    {"kk", 1251}, {"ky", 1251}, {"tt", 1251}, {"mn", 1251}, {"ba", 1251},  {"sah", 1251},
    {"tg", 1251}, {"uz@cyrillic", 1251},
    {"el", 1253},
    {"tr", 1254}, {"az", 1254}, {"uz", 1254},
    {"he", 1255}, {"iw", 1255},
    {"ar", 1256}, {"fa", 1256}, {"ur", 1256}, {"ug", 1256}, {"ckb", 1256},
    {"lt", 1257}, {"lv", 1257}, {"et", 1257},
    {"vi", 1258},
    {"th", 874},
};
constexpr int kCodePages[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

// Answers 0 for a language not in the table. No code page has that number, so callers can test the
// result as a condition.
int codePageOfLanguage(std::string_view language)
{
    for (const LanguageCodePage& entry : kLanguages)
        if (entry.language == language) return entry.codePage;
    return 0;
}

std::string iconvName(int number) { return "CP" + std::to_string(number); }

// glibc's converters of these two code pages join a letter and the marks that
// follow it into one code point and split it again, so their texts convert
// whole rather than byte by byte.
bool convertsWhole(int number) { return number == 1255 || number == 1258; }

// The locale whose case mapping is Unicode's (glibc's UTF-8 locales have it).
locale_t unicodeCase()
{
    // Made once at the first call and kept, since `towupper_l` and `towlower_l` need it for each
    // letter of each table. The plain "C" locale stands in when "C.UTF-8" cannot be opened.
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
        return l ? l : newlocale(LC_CTYPE_MASK, "C", locale_t{});
    }();
    return locale;
}

char32_t toUnicodeUpper(char32_t c) { return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), unicodeCase())); }
char32_t toUnicodeLower(char32_t c) { return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), unicodeCase())); }

struct Decoded {
    char32_t codePoint; // kNotUtf8 when the bytes at the start are not UTF-8
    size_t length;      // 1 for bytes that are not UTF-8
};

// The code point the UTF-8 bytes at the start of `text` encode (shortest
// form, no surrogates, at most U+10FFFF).
Decoded decodeUtf8(std::string_view text)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    // `text` must not be empty: the first byte is read without a length check.
    const uint8_t lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    // The lead byte fixes the length and the smallest code point that length may encode.
    // 0x80..0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms of ASCII,
    // and 0xF5 and up would pass U+10FFFF, so all of these fall to the last branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        return {kNotUtf8, 1};
    }
    // A sequence cut short or broken counts as one bad byte, not as its full length, so the caller
    // resumes at the very next byte and loses no good character behind it.
    if (text.size() < length) return {kNotUtf8, 1};
    for (size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return {kNotUtf8, 1};
        // Each continuation byte adds six bits. E2 82 AC starts with 0x2, becomes 0x82 and ends as
        // 0x20AC, the euro sign.
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    // The byte patterns alone still let through overlong forms such as E0 80 80 (below 0x800),
    // values past U+10FFFF such as F4 90 80 80, and surrogates.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kNotUtf8, 1};
    return {cp, length};
}

// Runs `text` through iconv; at each place it cannot convert, `onError`
// appends what stands there and answers how many input bytes it took.
std::string convert(const std::string& to, const std::string& from, std::string_view text,
                    const std::function<size_t(std::string& out, std::string_view rest)>& onError)
{
    std::string out;
    const iconv_t cd = iconv_open(to.c_str(), from.c_str());
    // Without a converter the result is empty, whatever the text. `get` keeps this from happening
    // to a composing page, as it hands one out only if its converter to UTF-32 opened.
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    char buffer[256];
    const auto drain = [&](char* end) { out.append(buffer, static_cast<size_t>(end - buffer)); };
    // Calling iconv without input writes out a letter it still holds back and returns it to its
    // initial state.
    const auto flush = [&] {
        char* o = buffer;
        size_t room = sizeof buffer;
        iconv(cd, nullptr, nullptr, &o, &room);
        drain(o);
    };
    size_t at = 0;
    while (at < text.size()) {
        char* in = const_cast<char*>(text.data() + at);
        size_t left = text.size() - at;
        char* o = buffer;
        size_t room = sizeof buffer;
        const size_t result = iconv(cd, &in, &left, &o, &room);
        drain(o);
        // iconv lowers `left` by what it consumed, on success and on failure alike, so `at` is now
        // the first byte not yet converted.
        at = text.size() - left;
        // E2BIG only means that the buffer filled up; the next round goes on with the rest. Other
        // errors are input iconv cannot convert, or a sequence cut off at the end of the text.
        if (result != static_cast<size_t>(-1) || errno == E2BIG) continue;
        flush(); // a letter held back for marks that did not come
        // `onError` must take at least one byte and no more than `rest` holds: taking none would
        // repeat the same error without end.
        at += onError(out, text.substr(at));
    }
    // The text may end in a letter the converter is still holding; without this call it would be
    // lost.
    flush();
    iconv_close(cd);
    return out;
}

} // namespace

int forLocale(std::string_view locale)
{
    const size_t languageEnd = locale.find_first_of("_.@");
    const std::string_view language = locale.substr(0, languageEnd);
    const size_t at = locale.find('@');
    if (at != std::string_view::npos) {
        // The modifier is joined to the bare language, leaving out territory and encoding:
        // "uz_UZ@cyrillic" looks up "uz@cyrillic" and gives 1251, while "uz_UZ.UTF-8" looks up
        // "uz" and gives 1254. A modifier without an entry falls through to the language alone.
        const std::string modified = std::string(language) + std::string(locale.substr(at));
        if (const int number = codePageOfLanguage(modified)) return number;
    }
    const int number = codePageOfLanguage(language);
    return number ? number : kWestern;
}

int fromEnvironment()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty value counts as not set, and the next one is asked.
        if (value && *value) return forLocale(value);
    }
    return kWestern;
}

CodePage::CodePage(int number) : number_(number), composes_(convertsWhole(number))
{
    // UTF-32LE has a fixed byte order and no byte order mark, so one code point is exactly four
    // bytes of output.
    const iconv_t cd = iconv_open("UTF-32LE", iconvName(number).c_str());
    converts_ = cd != reinterpret_cast<iconv_t>(-1);
    for (int b = 0; b < 256; ++b) {
        unicode_[b] = static_cast<char32_t>(b);
        // ASCII needs no converter. If iconv lacks the code page, the bytes from 0x80 up all stay
        // undefined and keep their own number as code point.
        defined_[b] = b < 0x80;
        if (b < 0x80 || !converts_) continue;
        char in = static_cast<char>(b);
        char* inAt = &in;
        size_t inLeft = 1;
        unsigned char out[16];
        char* outAt = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        // Clears what the byte before may have left in the converter, so that a mark is not joined
        // to the previous letter.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // The second call pushes out a letter that the converter of 1255 or 1258 holds back while
        // it waits for marks; without it such a byte would give no output and look undefined.
        const bool converted = iconv(cd, &inAt, &inLeft, &outAt, &outLeft) != static_cast<size_t>(-1) &&
                               iconv(cd, nullptr, nullptr, &outAt, &outLeft) != static_cast<size_t>(-1);
        if (!converted || sizeof out - outLeft != 4) continue;
        // Lowest byte first: AC 20 00 00 gives 0x20AC.
        unicode_[b] = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
        defined_[b] = true;
    }
    if (converts_) iconv_close(cd);
    // An undefined byte stands for the code point of its own number unless a
    // defined byte has that code point.
    for (int b = 0x80; b < 256; ++b)
        if (defined_[b]) bytes_.emplace_back(unicode_[b], static_cast<unsigned char>(b));
    std::sort(bytes_.begin(), bytes_.end());
    // The loop below appends undefined bytes behind the sorted part, so its search must stop at
    // this count.
    const size_t definedCount = bytes_.size();
    for (int b = 0x80; b < 256; ++b) {
        if (defined_[b]) continue;
        // Only the code points are compared. Giving a second byte to a code point that has one
        // would leave `byteOf` with two answers.
        const bool taken = std::binary_search(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(definedCount),
                                              std::make_pair(static_cast<char32_t>(b), static_cast<unsigned char>(b)),
                                              [](const auto& x, const auto& y) { return x.first < y.first; });
        if (taken)
            unicode_[b] = 0xFFFD;
        else
            bytes_.emplace_back(static_cast<char32_t>(b), static_cast<unsigned char>(b));
    }
    // Must come before the case tables: they are filled through `byteOf`, which searches `bytes_`
    // by halves and needs it sorted.
    std::sort(bytes_.begin(), bytes_.end());
    for (int b = 0; b < 256; ++b) {
        upper_[b] = lower_[b] = static_cast<unsigned char>(b);
        if (!defined_[b]) continue;
        // A case form counts only if a defined byte has it; otherwise the letter keeps its own
        // byte. In 1252 the micro sign 0xB5 has the upper-case form U+039C, which that page lacks,
        // so it stays 0xB5.
        const int upper = byteOf(toUnicodeUpper(unicode_[b]), true);
        const int lower = byteOf(toUnicodeLower(unicode_[b]), true);
        if (upper >= 0) upper_[b] = static_cast<unsigned char>(upper);
        if (lower >= 0) lower_[b] = static_cast<unsigned char>(lower);
    }
}

const CodePage* CodePage::get(int number)
{
    // Kept to the very end of the process: a text may still be converted
    // while other static objects are destroyed.
    static auto* mutex = new std::mutex;
    static auto* built = new std::map<int, std::unique_ptr<CodePage>>;
    // Checked before the map is touched, so an unknown number leaves no entry behind.
    if (std::find(std::begin(kCodePages), std::end(kCodePages), number) == std::end(kCodePages)) return nullptr;
    const std::lock_guard lock(*mutex);
    // The first request inserts an empty entry and builds the page while the lock is held, so two
    // threads cannot build it twice. A page iconv cannot convert stays in the map too, and is not
    // tried again. The pages are held by pointer, so their addresses stay valid as the map grows.
    std::unique_ptr<CodePage>& entry = (*built)[number];
    if (!entry) entry.reset(new CodePage(number));
    // Without iconv's converters Western still serves, as Latin-1.
    return entry->converts_ || number == kWestern ? entry.get() : nullptr;
}

int CodePage::byteOf(char32_t codePoint, bool definedOnly) const
{
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    // Paired with byte 0, the lowest there is, the search lands on the entry of this code point if
    // there is one, whatever its byte.
    const auto found = std::lower_bound(bytes_.begin(), bytes_.end(), std::make_pair(codePoint, static_cast<unsigned char>(0)));
    if (found == bytes_.end() || found->first != codePoint) return -1;
    return definedOnly && !defined_[found->second] ? -1 : found->second;
}

std::string CodePage::toUpper(std::string_view text) const
{
    std::string out(text);
    for (char& c : out) c = toUpper(c);
    return out;
}

std::string CodePage::toLower(std::string_view text) const
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(lower_[static_cast<unsigned char>(c)]);
    return out;
}

int CodePage::compareNoCase(std::string_view a, std::string_view b) const
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // The tables hold unsigned values, so bytes from 0x80 up sort after ASCII. The order is
        // that of the upper-cased bytes, not of an alphabet.
        const int ca = upper_[static_cast<unsigned char>(a[i])];
        const int cb = upper_[static_cast<unsigned char>(b[i])];
        if (ca != cb) return ca - cb;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string CodePage::toUtf8(std::string_view text) const
{
    std::string out;
    // Where iconv stops, the one byte there is written from the table, which also has a code point
    // for undefined bytes.
    if (composes_)
        return convert("UTF-8", iconvName(number_), text, [this](std::string& o, std::string_view rest) {
            appendUtf8(o, unicode_[static_cast<unsigned char>(rest.front())]);
            return size_t{1};
        });
    out.reserve(text.size());
    for (const char c : text) appendUtf8(out, unicode_[static_cast<unsigned char>(c)]);
    return out;
}

std::string CodePage::fromUtf8(std::string_view utf8) const
{
    // The byte of the code point at the start of `rest`, or "?".
    const auto appendByte = [this](std::string& out, std::string_view rest) {
        const Decoded d = decodeUtf8(rest);
        const int byte = d.codePoint == kNotUtf8 ? -1 : byteOf(d.codePoint, false);
        out += byte < 0 ? '?' : static_cast<char>(byte);
        // The count of bytes taken serves both callers: `convert` and the loop below advance by
        // it. It is at least 1, so both come to an end.
        return d.length;
    };
    if (composes_) return convert(iconvName(number_), "UTF-8", utf8, appendByte);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) i += appendByte(out, utf8.substr(i));
    return out;
}

bool CodePage::holds(char32_t codePoint) const
{
    if (byteOf(codePoint, true) >= 0) return true;
    // A code point that only stands for an undefined byte is refused here, before the trial
    // conversion.
    if (!composes_ || byteOf(codePoint, false) >= 0) return false;
    std::string utf8;
    appendUtf8(utf8, codePoint);
    bool held = true;
    // Only whether the conversion stops matters, and its output is dropped. Taking all of `rest`
    // ends it at the first failure.
    convert(iconvName(number_), "UTF-8", utf8, [&held](std::string&, std::string_view rest) {
        held = false;
        return rest.size();
    });
    return held;
}

namespace {

// Null until the first use. The pages it points to are not destroyed, so a reference from
// `current` stays valid after `setCurrent`.
std::atomic<const CodePage*> active{nullptr};

} // namespace

const CodePage& current()
{
    const CodePage* page = active.load(std::memory_order_acquire);
    if (page) return *page;
    page = CodePage::get(fromEnvironment());
    if (!page) page = CodePage::get(kWestern);
    const CodePage* expected = nullptr;
    // If several threads arrive here together, the first one's page stays and the others' exchange
    // fails. Reading `active` again then gives all of them the same page.
    active.compare_exchange_strong(expected, page, std::memory_order_acq_rel);
    return *active.load(std::memory_order_acquire);
}

bool setCurrent(int number)
{
    const CodePage* page = CodePage::get(number);
    if (page) active.store(page, std::memory_order_release);
    return page != nullptr;
}

char toUpper(char c) { return current().toUpper(c); }
std::string toUpper(std::string_view text) { return current().toUpper(text); }
std::string toLower(std::string_view text) { return current().toLower(text); }
int compareNoCase(std::string_view a, std::string_view b) { return current().compareNoCase(a, b); }
bool equalsNoCase(std::string_view a, std::string_view b) { return compareNoCase(a, b) == 0; }

bool equalsNoCaseTrimmed(std::string_view a, std::string_view b)
{
    return compareNoCase(le::trimRight(a), le::trimRight(b)) == 0;
}

std::string toUtf8(std::string_view text) { return current().toUtf8(text); }
std::string fromUtf8(std::string_view utf8) { return current().fromUtf8(utf8); }
bool holds(char32_t codePoint) { return current().holds(codePoint); }

bool isUtf8(std::string_view bytes)
{
    // Stops at the first bad byte; empty text counts as well-formed.
    for (size_t i = 0; i < bytes.size();) {
        const Decoded d = decodeUtf8(bytes.substr(i));
        if (d.codePoint == kNotUtf8) return false;
        i += d.length;
    }
    return true;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // U+1F600 becomes F0 9F 98 80: its top three bits go into the lead byte and six into each
        // byte after it.
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace rw::codepage
