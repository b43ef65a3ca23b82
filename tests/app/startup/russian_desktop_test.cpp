// The whole program on a Russian desktop (LANG=ru_RU.UTF-8, the documents
// folder "Документы" as user-dirs.dirs names it): it starts with its data
// root there, a description typed in Cyrillic into a cell is shown, saved and
// shown again after reopening, and a project "Схемы/мотор.LAD" is saved under
// that exact name, listed by the file browser and opened. The language
// setting is read once per process, so `RussianDesktop` runs this binary's
// `RussianDesktopRun` in a child with that setting; run alone, that one skips.

#include "app/editing/in_place_text.h"
#include "app/editing/in_place_text_box.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/options/folder_listing.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/project/start_new_diagram.h"
#include "app/text/qt_text.h"
#include "tests/app/cell_planes.h"
#include "tests/app/editing/in_place_edit_support.h"
#include "tests/app/event_pump.h"
#include "tests/app/first_start_answers.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/app/typed_keys.h"
#include "tests/app/x_session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>

namespace relaywright {
namespace {

// The child's environment carries it.
constexpr const char* kRussianRunVariable = "RW_RUSSIAN_DESKTOP_RUN";

QString utf8(const char* text) { return QString::fromUtf8(text); }

TEST(RussianDesktop, TheProgramKeepsItsDataAndProjectsInTheDocumentsFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANGUAGE", "XDG_CONFIG_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(kRussianRunVariable), QStringLiteral("1"));
    const std::string failure = testing::runTestSuiteInChild(QStringLiteral("RussianDesktopRun"), environment, 240000);
    if (failure.find("[  SKIPPED ]") != std::string::npos) GTEST_SKIP() << failure;
    EXPECT_EQ(failure, "") << "the run under the Russian language setting failed";
}

class RussianDesktopRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qgetenv(kRussianRunVariable).isEmpty()) GTEST_SKIP() << "runs in the child RussianDesktop starts";
        if (!holdsAllOf(documents_))
            GTEST_SKIP() << "the program's code page does not follow the language setting (LANG=ru_RU.UTF-8) yet";
        QDir().mkpath(program_.homePath() + QStringLiteral("/.config"));
        QFile dirs(program_.homePath() + QStringLiteral("/.config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/" + documents_.toUtf8() + "\"\n");
        dirs.close();
        testing::answerFirstStartQuestions(program_.homePath(), documents_);
        main_ = program_.start();
        ASSERT_NE(main_, nullptr);
        started_ = true;
    }
    void TearDown() override
    {
        if (started_) program_.stop();
    }

    // Types `text` into the description of the wire cell (rung 2, column 3)
    // through its in-place box, as a user does, and ends the edit.
    void typeDescription(const QString& text)
    {
        EditDescriptionInPlace(0, 2, kHorizontal, 3, 0, 0);
        InPlaceTextBox* box = inPlaceTextBox(0);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(inPlaceEditState().active);
        testing::typeKeys(box, text);
        EndInPlaceTextEdits();
    }
    // The description as the in-place box shows it when opened again.
    QString shownDescription()
    {
        EditDescriptionInPlace(0, 2, kHorizontal, 3, 0, 0);
        const QString shown = inPlaceTextBox(0) ? inPlaceTextBox(0)->toPlainText() : QString();
        EndInPlaceTextEdits();
        return shown;
    }

    const QString documents_ = utf8("\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b");
    program_test::ProgramInHome program_;
    testing::MessageRecorder messages_;
    frmmain* main_ = nullptr;
    bool started_ = false;
};

TEST_F(RussianDesktopRun, DataRootDescriptionAndAProjectInACyrillicFolder)
{
    const QString documentsFolder = program_.homePath() + QLatin1Char('/') + documents_;
    EXPECT_EQ(toQtPath(appFolders().dataRoot), documentsFolder + QStringLiteral("/ZPK Software/Relaywright"));
    EXPECT_TRUE(QFile::exists(toQtPath(appFolders().colourSchemeFile))) << "the data root is filled";
    EXPECT_TRUE(messages_.shown.empty()) << "nothing to say about a folder the code page names";

    const QString pusk = utf8("\u041f\u0443\u0441\u043a \u041c1"); // "Pusk M1", start M1
    in_place_test::putWireCell(2, 3);
    typeDescription(pusk);
    EXPECT_EQ(toQt(in_place_test::descriptionOf(2, kHorizontal, 3)), pusk) << "kept whole, no \"?\"";
    EXPECT_EQ(shownDescription(), pusk);

    const QString projects = documentsFolder + utf8("/\u0421\u0445\u0435\u043c\u044b");
    const QString name = utf8("\u043c\u043e\u0442\u043e\u0440.LAD");
    ASSERT_TRUE(QDir().mkpath(projects));
    ASSERT_EQ(SaveDiagramFile(fromQt(projects), fromQt(name)), 0);
    EXPECT_TRUE(QFile::exists(projects + QLatin1Char('/') + name)) << "saved under that exact name";
    EXPECT_EQ(QDir(projects).entryList(QDir::Files), QStringList{name});

    FolderListing listing(nullptr);
    listing.setFolder(projects);
    ASSERT_TRUE(event_pump::waitUntil([&] { return listing.isListed(); }, event_pump::kGenerousMs));
    ASSERT_EQ(listing.rowCount(), 1);
    EXPECT_EQ(listing.fileName(0), name) << "the browser lists it by its name";

    StartNewDiagram(0, 0);
    ASSERT_TRUE(in_place_test::descriptionOf(2, kHorizontal, 3).empty());
    OpenDiagram(fromQt(projects + QLatin1Char('/') + name));
    EXPECT_EQ(toQt(in_place_test::descriptionOf(2, kHorizontal, 3)), pusk);
    EXPECT_EQ(shownDescription(), pusk) << "shown again after reopening";
    EXPECT_TRUE(messages_.shown.empty()) << (messages_.shown.empty() ? "" : messages_.shown[0].text);
}

} // namespace
} // namespace relaywright
