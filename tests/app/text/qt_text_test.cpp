// The program's texts to and from Qt in each code page, and the paths of a
// user's language to and from the file system.

#include "app/files/paths.h"
#include "app/text/engine_text.h"
#include "app/text/qt_text.h"
#include "tests/shared/code_page_scope.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

struct LanguageCase {
    int codePage;
    const char* words; // typed in the language
    const char* path;  // a project of the language, as on disk
    const char* lacked; // a letter the code page has no byte for
};
const LanguageCase kLanguageCases[] = {
    {1250, "Spínač řízení ŁÓDŹ", "/home/ewa/Dokumenty/Schémata/stykač.LAD", "ж"},
    {1251, "Пуск двигателя Ёж", "/home/иван/Документы/Схемы/мотор.LAD", "é"},
    {1253, "Έναρξη κινητήρα Σς", "/home/νίκος/Έγγραφα/σχέδιο.LAD", "ř"},
    {1254, "Başlat düğmesi Işık", "/home/ayşe/Belgeler/şema ılık.LAD", "ж"},
};

TEST(QtText, TheLanguageOfTheCodePageCrossesBothWays)
{
    for (const LanguageCase& c : kLanguageCases) {
        const rw::testing::CodePageScope scope(c.codePage);
        const QString words = QString::fromUtf8(c.words);
        EXPECT_TRUE(holdsAllOf(words)) << c.codePage;
        EXPECT_TRUE(engineHolds(words)) << c.codePage;
        EXPECT_EQ(fromQt(words).size(), static_cast<size_t>(words.size())) << "one byte a letter";
        EXPECT_EQ(toQt(fromQt(words)), words) << c.codePage;
        EXPECT_FALSE(holdsAllOf(QString::fromUtf8(c.lacked))) << c.codePage;
        EXPECT_EQ(fromQt(QString::fromUtf8(c.lacked)), "?") << c.codePage;
    }
}

TEST(QtText, APathOfTheLanguageReachesTheFileSystemAndComesBack)
{
    for (const LanguageCase& c : kLanguageCases) {
        const rw::testing::CodePageScope scope(c.codePage);
        const QString shown = QString::fromUtf8(c.path);
        const std::string text = fromQt(shown);
        EXPECT_EQ(toFileSystemPath(text).native(), c.path) << c.codePage;
        EXPECT_EQ(toFileSystemPath(shown).native(), c.path) << c.codePage;
        EXPECT_EQ(fromFileSystemPath(c.path), text) << c.codePage;
        EXPECT_EQ(toQtPath(text), shown) << c.codePage;
        EXPECT_EQ(toQtFileName(std::filesystem::path(c.path).filename()), shown.section(u'/', -1)) << c.codePage;
    }
}

TEST(QtText, ANameOnDiskThatIsNotUtf8IsShownInTheCodePage)
{
    struct Case {
        int codePage;
        const char* shown;
    };
    for (const Case& c : {Case{1252, "Pläne.LAD"}, Case{1251, "Plдne.LAD"}}) {
        const rw::testing::CodePageScope scope(c.codePage);
        EXPECT_EQ(toQtFileName("Pl\xE4ne.LAD"), QString::fromUtf8(c.shown));
        EXPECT_EQ(fromQt(toQtFileName("Pl\xE4ne.LAD")), "Pl\xE4ne.LAD") << "its bytes again";
    }
    const rw::testing::CodePageScope western(1252);
    const QString chinese = QString::fromUtf8("/tmp/\u4e2d\u6587.LAD");
    EXPECT_EQ(toFileSystemPath(chinese).native(), "/tmp/\u4e2d\u6587.LAD") << "named as Qt names it";
}

} // namespace
} // namespace relaywright
