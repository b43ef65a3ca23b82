// Texts typed in widgets as the engine keeps them: the code page's
// characters only, CR LF line ends.

#include "app/text/engine_text.h"

#include "tests/shared/code_page_scope.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

TEST(EngineText, HoldsOnlyTheCodePagesCharactersAndLineBreaks)
{
    EXPECT_TRUE(engineHolds(QString::fromUtf8("caf\u00e9 \u20ac\n")));
    EXPECT_TRUE(engineHolds(QString(QChar::ParagraphSeparator)));
    EXPECT_FALSE(engineHolds(QString::fromUtf8("\u4e2d")));
    EXPECT_FALSE(engineHolds(QString::fromUtf8("\U0001F600")));
    EXPECT_EQ(charactersTheCodePageLacks(QString::fromUtf8("a\u4e2db\U0001F600c\u00e9")),
              QString::fromUtf8("\u4e2d\U0001F600"));

    QString typed = QString::fromUtf8("ok\u00e9");
    int position = 0;
    const EngineTextValidator validator;
    EXPECT_EQ(validator.validate(typed, position), QValidator::Acceptable);
    typed += QString::fromUtf8("\u4e2d");
    EXPECT_EQ(validator.validate(typed, position), QValidator::Invalid);
}

TEST(EngineText, TheLackedCharactersAreNamedOnceEachInTheOrderTyped)
{
    const struct {
        const char* typed;
        const char* lacked;
    } cases[] = {
        {"", ""},
        {"Motor M1 \u00e9\u20ac\n", ""},
        {"\u041f\u0443\u0441\u043a", "\u041f\u0443\u0441\u043a"},              // Cyrillic "Pusk"
        {"K1 \u043f\u0443\u0441\u043a \u043f\u0443\u0441\u043a", "\u043f\u0443\u0441\u043a"}, // each once
        {"a\u4e2db\U0001F600\u4e2d", "\u4e2d\U0001F600"},                         // beyond the basic plane too
    };
    for (const auto& c : cases)
        EXPECT_EQ(charactersTheCodePageLacks(QString::fromUtf8(c.typed)), QString::fromUtf8(c.lacked)) << c.typed;
}

TEST(EngineText, WhatIsLackedFollowsTheSystemCodePage)
{
    const struct {
        int codePage;
        const char* typed;
        const char* lacked;
    } cases[] = {
        {1251, "\u041f\u0443\u0441\u043a \u00e9\u03b1", "\u00e9\u03b1"}, // Cyrillic holds, Western and Greek not
        {1253, "\u041f \u03b1\u03a9 \u00e9", "\u041f\u00e9"},
        {1250, "\u0141\u00f3d\u017a \u0151 \u00e6", "\u00e6"},
        {1254, "\u0130\u015f\u011f \u0131 \u0151", "\u0151"},
    };
    for (const auto& c : cases) {
        const rw::testing::CodePageScope scope(c.codePage);
        EXPECT_EQ(charactersTheCodePageLacks(QString::fromUtf8(c.typed)), QString::fromUtf8(c.lacked)) << c.codePage;
        EXPECT_TRUE(lackedCharactersMessage(QString::fromUtf8(c.lacked))
                        .contains(QStringLiteral("(Windows code page %1)").arg(c.codePage)))
            << c.codePage;
    }
}

TEST(EngineText, TheRefusalNamesTheCharactersAsTypedAndAPasswordsNone)
{
    const QString one = lackedCharactersMessage(QString::fromUtf8("\u041f"));
    EXPECT_TRUE(one.startsWith(QString::fromUtf8("The character \"\u041f\" cannot be typed here"))) << one.toStdString();
    EXPECT_TRUE(one.contains(QStringLiteral("(Windows code page "))) << "it says which character set: "
                                                                      << one.toStdString();
    const QString four = lackedCharactersMessage(QString::fromUtf8("\u041f\u0443\u0441\u043a"));
    EXPECT_TRUE(four.startsWith(QString::fromUtf8("The characters \"\u041f\" \"\u0443\" \"\u0441\" \"\u043a\" cannot")))
        << four.toStdString();
    EXPECT_FALSE(four.contains(QLatin1Char('?')));

    QString many;
    for (char32_t c = U'\u0430'; c < U'\u0430' + kMostNamedCharacters + 3; ++c) many += QString::fromUcs4(&c, 1);
    const QString capped = lackedCharactersMessage(many);
    EXPECT_EQ(capped.count(QLatin1Char('"')), 2 * kMostNamedCharacters) << capped.toStdString();
    EXPECT_TRUE(capped.contains(QStringLiteral("...")));

    const QString hidden = lackedCharactersMessage(QString());
    EXPECT_TRUE(hidden.startsWith(QStringLiteral("A character typed here cannot be used"))) << hidden.toStdString();
    EXPECT_FALSE(hidden.contains(QLatin1Char('"')));
}

TEST(EngineText, LineBreaksTravelAsCrLf)
{
    const struct {
        const char* typed;
        const char* engine;
    } cases[] = {{"one", "one"}, {"one\ntwo", "one\r\ntwo"}, {"  a ", "  a "}, {"x\n\n", "x\r\n\r\n"}};
    for (const auto& c : cases) {
        EXPECT_EQ(engineTextOf(QString::fromUtf8(c.typed)), c.engine) << c.typed;
        EXPECT_EQ(editorTextOf(c.engine), QString::fromUtf8(c.typed)) << c.typed;
    }
    EXPECT_EQ(engineTextOf(QString::fromUtf8("\u00e9\u20ac")), "\xe9\x80");
    EXPECT_EQ(editorTextOf("a\rb"), QStringLiteral("a\nb")) << "a lone CR is a break too";
    EXPECT_EQ(engineTextOf(QStringLiteral("a") + QChar(QChar::ParagraphSeparator) + QStringLiteral("b")), "a\r\nb");
}

} // namespace
} // namespace relaywright
