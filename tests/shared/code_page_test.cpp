/*
 * Pins how a Windows ANSI code page is chosen from the locale and how it converts, changes case
 * and compares. Tests of one page fetch it by number through page() and touch no shared state.
 * Tests of the free routines depend on the current code page, which CodePageScope switches and
 * puts back, and the locale order is tested by changing the environment through LocaleVariables.
 * Texts are UTF-8 literals converted to the page under test, or byte escapes where the exact bytes
 * matter.
 */
#include "shared/code_page.h"

#include "tests/shared/code_page_scope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using rw::codepage::CodePage;

// Throws instead of returning null, so a missing page fails the test with its number rather than
// by a null dereference.
const CodePage& page(int number)
{
    const CodePage* found = CodePage::get(number);
    if (!found) throw std::runtime_error("no code page " + std::to_string(number));
    return *found;
}

TEST(CodePage, TheLanguageOfTheLocaleChoosesTheCodePage)
{
    struct Case {
        const char* locale;
        int codePage;
    };
    // The modifier counts: sr_RS gives 1251 but sr_RS@latin 1250. The charset does not, as
    // pl_PL.ISO-8859-2 still gives 1250. Chinese, Japanese, Korean, C, POSIX and the empty locale
    // fall to 1252.
    const Case cases[] = {
        {"ru_RU.UTF-8", 1251}, {"uk_UA.UTF-8", 1251}, {"bg_BG", 1251},        {"sr_RS", 1251},
        {"sr_RS@latin", 1250}, {"cs_CZ.UTF-8", 1250}, {"pl_PL.ISO-8859-2", 1250}, {"hu_HU", 1250},
        {"el_GR.UTF-8", 1253}, {"tr_TR.UTF-8", 1254}, {"he_IL.UTF-8", 1255},  {"ar_EG.UTF-8", 1256},
        {"lt_LT.UTF-8", 1257}, {"vi_VN", 1258},       {"th_TH.UTF-8", 874},   {"de_DE@euro", 1252},
        {"en_US.UTF-8", 1252}, {"C.UTF-8", 1252},     {"C", 1252},            {"POSIX", 1252},
        {"zh_CN.UTF-8", 1252}, {"ja_JP.UTF-8", 1252}, {"ko_KR.UTF-8", 1252},  {"", 1252},
    };
    for (const Case& c : cases) EXPECT_EQ(rw::codepage::forLocale(c.locale), c.codePage) << c.locale;
}

// Sets the three locale variables for the scope (nullopt unsets one).
class LocaleVariables {
public:
    LocaleVariables(std::optional<std::string> all, std::optional<std::string> ctype, std::optional<std::string> lang)
    {
        set(0, all);
        set(1, ctype);
        set(2, lang);
    }
    // A variable that was unset at the start has nullopt saved, so set() unsets it again.
    ~LocaleVariables()
    {
        for (int i = 0; i < 3; ++i) set(i, saved_[i]);
    }

private:
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
    void set(int i, const std::optional<std::string>& value)
    {
        // The flag tells "was unset" from "not yet looked at". Without it, a LANG unset at first
        // and set to ru_RU by the test would be read again in the destructor, stored in saved_[2],
        // which value refers to there, and so stay in the environment.
        if (!saved_[i] && !savedOnce_[i]) {
            const char* old = std::getenv(kNames[i]);
            // Copied into a string, since the pointer from getenv may not survive the setenv
            // below.
            if (old) saved_[i] = old;
            savedOnce_[i] = true;
        }
        if (value)
            setenv(kNames[i], value->c_str(), 1);
        else
            unsetenv(kNames[i]);
    }
    std::optional<std::string> saved_[3];
    bool savedOnce_[3] = {false, false, false};
};

TEST(CodePage, LcAllThenLcCtypeThenLangDecide)
{
    struct Case {
        std::optional<std::string> all, ctype, lang;
        int codePage;
    };
    // An empty variable counts as unset: with "" in the first two, LANG decides and gives 1254. A
    // filled LC_ALL of C.UTF-8 does decide, so the Russian LANG below it is not reached.
    const Case cases[] = {
        {"el_GR.UTF-8", "ru_RU.UTF-8", "tr_TR.UTF-8", 1253},
        {std::nullopt, "ru_RU.UTF-8", "tr_TR.UTF-8", 1251},
        {"", "", "tr_TR.UTF-8", 1254},
        {std::nullopt, std::nullopt, "pl_PL.UTF-8", 1250},
        {"C.UTF-8", std::nullopt, "ru_RU.UTF-8", 1252},
        {std::nullopt, std::nullopt, std::nullopt, 1252},
    };
    for (const Case& c : cases) {
        // Lives for one pass only, so each case starts from the original environment.
        const LocaleVariables variables(c.all, c.ctype, c.lang);
        EXPECT_EQ(rw::codepage::fromEnvironment(), c.codePage) << c.all.value_or("-") << " " << c.ctype.value_or("-");
    }
}

// Texts below are written in UTF-8 and converted to the code page under test.
TEST(CodePage, UpperCaseAndNoCaseComparisonFollowTheLanguage)
{
    struct Case {
        int codePage;
        const char* lower;
        const char* upper;        // the Windows ANSI upper-case of `lower`
        const char* sortsBefore;  // a text that sorts before `lower`, whatever its case
    };
    // Upper-casing maps byte to byte, so ß stays. Greek σ and ς both become Σ, while ΐ stays. In
    // 1254 both ı and i become I, not İ.
    const Case cases[] = {
        {1250, "čeština łódź ž ß", "ČEŠTINA ŁÓDŹ Ž ß", "ĆEŠTINA"},
        {1251, "пуск ёжик ї ў", "ПУСК ЁЖИК Ї Ў", "ПУСА"},
        {1253, "έναρξη σς ΐ", "ΈΝΑΡΞΗ ΣΣ ΐ", "ΈΝΑΡΖ"},
        {1254, "ışık çğü iş", "IŞIK ÇĞÜ IŞ", "IŞIJ"},
        {1252, "été ÿ œ š µ ß ÷", "ÉTÉ Ÿ Œ Š µ ß ÷", "ÉTD"},
    };
    for (const Case& c : cases) {
        const CodePage& p = page(c.codePage);
        const std::string lower = p.fromUtf8(c.lower), upper = p.fromUtf8(c.upper);
        // Stops the test if a letter was lost, as replaced letters could still compare equal
        // below.
        ASSERT_EQ(p.toUtf8(lower), c.lower) << c.codePage << ": the code page holds the case's letters";
        EXPECT_EQ(p.toUtf8(p.toUpper(lower)), c.upper) << c.codePage;
        EXPECT_EQ(p.compareNoCase(lower, upper), 0) << c.codePage;
        // Checked both ways round with the cases swapped: "ПУСА" comes before "пуск" because А
        // precedes К after the common ПУС.
        EXPECT_GT(p.compareNoCase(lower, p.fromUtf8(c.sortsBefore)), 0) << c.codePage;
        EXPECT_LT(p.compareNoCase(p.toLower(p.fromUtf8(c.sortsBefore)), upper), 0) << c.codePage;
    }
    EXPECT_EQ(page(1254).toUtf8(page(1254).toLower(page(1254).fromUtf8("ISTANBUL İZMİR"))), "istanbul izmir");
    EXPECT_EQ(page(1251).toUtf8(page(1251).toLower(page(1251).fromUtf8("ПУСК Ё"))), "пуск ё");
}

TEST(CodePage, WesternKeepsTheWindowsTable)
{
    const CodePage& p = page(1252);
    struct Case {
        unsigned char in, out;
    };
    const Case cases[] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'1', '1'}, {0xE9, 0xC9}, {0xFE, 0xDE},
                          {0xF7, 0xF7}, {0xDF, 0xDF}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F},
                          {0xB5, 0xB5}};
    // Both sides are compared as unsigned char; where char is signed, 0xC9 would otherwise be
    // negative and never match.
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<unsigned char>(p.toUpper(static_cast<char>(c.in))), c.out) << int(c.in);
    EXPECT_EQ(p.toLower("AZ az 1 \xc9\xde\x8a\x9f\xdf\xd7"), "az az 1 \xe9\xfe\x9a\xff\xdf\xd7");
    EXPECT_EQ(p.toUtf8("\x80"), "\xe2\x82\xac");
    // One character of three UTF-8 bytes gives a single question mark, not three.
    EXPECT_EQ(p.fromUtf8("\xe4\xb8\xad"), "?");
    for (const char32_t held : {U'a', U'\r', U'\u00e9', U'\u00ff', U'\u20ac', U'\u2122', U'\u0178'})
        EXPECT_TRUE(p.holds(held)) << static_cast<uint32_t>(held);
    // U+0080 is missing although byte 0x80 exists, because that byte stands for U+20AC.
    for (const char32_t missing : {U'\u0080', U'\u0081', U'\u0100', U'\u4e2d', U'\U0001F600'})
        EXPECT_FALSE(p.holds(missing)) << static_cast<uint32_t>(missing);
}

TEST(CodePage, EveryByteRoundTripsThroughUnicodeButOnlyDefinedOnesAreHeld)
{
    std::string all;
    // Starts at 1, leaving out NUL; undefined bytes are included and must come back unchanged as
    // well.
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    for (const int number : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
        const CodePage& p = page(number);
        EXPECT_EQ(p.fromUtf8(p.toUtf8(all)), all) << number;
        EXPECT_EQ(p.toUtf8("Relay 12"), "Relay 12") << number;
    }
    struct Case {
        int codePage;
        // undefinedByte serves both as a byte and as the code point of the same number: in 1250,
        // byte 0x81 survives the round trip, yet holds(0x81) is false.
        char32_t held, lacked, undefinedByte;
    };
    const Case cases[] = {{1250, U'ř', U'ж', 0x81}, {1251, U'ж', U'é', 0x98}, {1253, U'λ', U'ж', 0xAA},
                          {1254, U'ğ', U'ř', 0x8E}, {1255, U'ש', U'ж', 0xD9}, {1252, U'é', U'ж', 0x8D}};
    for (const Case& c : cases) {
        const CodePage& p = page(c.codePage);
        EXPECT_TRUE(p.holds(c.held)) << c.codePage;
        EXPECT_FALSE(p.holds(c.lacked)) << c.codePage;
        EXPECT_FALSE(p.holds(c.undefinedByte)) << c.codePage << ": the code point an undefined byte stands for";
        EXPECT_EQ(p.fromUtf8(p.toUtf8(std::string(1, static_cast<char>(c.undefinedByte)))),
                  std::string(1, static_cast<char>(c.undefinedByte)));
    }
}

TEST(CodePage, VietnameseLettersWithMarksAreHeldAndComeBackComposed)
{
    // This page has no single byte for ế; it is kept as ê followed by a combining acute, and
    // toUtf8 has to join the two again for the texts to match.
    const CodePage& p = page(1258);
    const std::string text = "Tiếng Việt: động cơ";
    const std::string bytes = p.fromUtf8(text);
    EXPECT_EQ(bytes.find('?'), std::string::npos);
    EXPECT_EQ(p.toUtf8(bytes), text);
    EXPECT_TRUE(p.holds(U'ế'));
    EXPECT_FALSE(p.holds(U'ж'));
}

TEST(CodePage, TheCurrentCodePageServesTheFreeRoutines)
{
    const rw::testing::CodePageScope cyrillic(1251);
    EXPECT_EQ(rw::codepage::current().number(), 1251);
    const std::string start = rw::codepage::fromUtf8("Пуск");
    EXPECT_EQ(start, "\xCF\xF3\xF1\xEA");
    EXPECT_EQ(rw::codepage::toUtf8(rw::codepage::toUpper(start)), "ПУСК");
    // The second text is "пУСК", the same word with each letter's case swapped; only the trimmed
    // comparison overlooks the trailing blanks.
    EXPECT_TRUE(rw::codepage::equalsNoCaseTrimmed("\xCF\xF3\xF1\xEA  ", "\xEF\xD3\xD1\xCA"));
    EXPECT_FALSE(rw::codepage::equalsNoCase("\xCF\xF3\xF1\xEA ", "\xEF\xD3\xD1\xCA"));
    EXPECT_TRUE(rw::codepage::holds(U'ж'));
    // A refused number must leave the current page as it was, which the next line checks.
    EXPECT_FALSE(rw::codepage::setCurrent(437)) << "only the Windows ANSI code pages";
    EXPECT_EQ(rw::codepage::current().number(), 1251);
}

TEST(CodePage, Utf8IsCheckedStrictly)
{
    struct Case {
        const char* bytes;
        bool utf8;
    };
    // The refused ones are a lead byte followed by a plain letter, an overlong form of "/", a
    // surrogate (U+D800) and a sequence cut after two of its three bytes.
    const Case cases[] = {{"plain", true}, {"\xC3\xA9t\xC3\xA9", true}, {"\xF0\x9F\x98\x80", true},
                          {"sch\xE9ma", false}, {"\xC0\xAF", false}, {"\xED\xA0\x80", false}, {"\xE2\x82", false}};
    for (const Case& c : cases) EXPECT_EQ(rw::codepage::isUtf8(c.bytes), c.utf8) << c.bytes;
}

} // namespace
