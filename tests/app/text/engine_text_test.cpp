// Texts typed in widgets as the engine keeps them: the code page's
// characters only, CR LF line ends.

#include "app/text/engine_text.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

TEST(EngineText, HoldsOnlyTheCodePagesCharactersAndLineBreaks)
{
    EXPECT_TRUE(engineHolds(QString::fromUtf8("caf\u00e9 \u20ac\n")));
    EXPECT_TRUE(engineHolds(QString(QChar::ParagraphSeparator)));
    EXPECT_FALSE(engineHolds(QString::fromUtf8("\u4e2d")));
    EXPECT_FALSE(engineHolds(QString::fromUtf8("\U0001F600")));
    EXPECT_EQ(withCharactersTheEngineHolds(QString::fromUtf8("a\u4e2db\U0001F600c\u00e9")),
              QString::fromUtf8("abc\u00e9"));

    QString typed = QString::fromUtf8("ok\u00e9");
    int position = 0;
    const EngineTextValidator validator;
    EXPECT_EQ(validator.validate(typed, position), QValidator::Acceptable);
    typed += QString::fromUtf8("\u4e2d");
    EXPECT_EQ(validator.validate(typed, position), QValidator::Invalid);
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
