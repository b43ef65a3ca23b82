// Names with letters beyond ASCII through the whole program: a home folder
// "josé", a project folder "Übungen", a project "schéma été.LAD" saved with
// Save As in the real browser, listed and opened again by it, named on the
// command line and in the recent-file items; a name on disk that is not UTF-8
// reached by its bytes; names Windows-1252 lacks refused by name.

#include "app/commands/menus.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/mainwindow/main_window.h"
#include "app/options/file_browser.h"
#include "app/options/file_browser_panes.h"
#include "app/display/diagram_modified.h"
#include "app/project/diagram_saving.h"
#include "app/project/project_commands.h"
#include "app/project/recent_files.h"
#include "app/project/start_new_diagram.h"
#include "app/settings/settings.h"
#include "app/startup/shut_down.h"
#include "app/text/qt_text.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using event_pump::settle;
using testing::MessageRecorder;

constexpr int32_t kNamesSaveAsCommand = 54;
constexpr int32_t kNamesOpenCommand = 53;
constexpr int32_t kNamesFirstRecentItem = 122;

fs::path namesUtf8Path(const QString& path) { return fs::path(path.toStdU16String()); }

// The file browser the program shows, driven by `step` once it has listed
// its folder (polled, so a slow listing is waited for).
class NamesBrowserStep {
public:
    explicit NamesBrowserStep(std::function<void(frmLoad&)> step) : step_(std::move(step))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* browser = dynamic_cast<frmLoad*>(QApplication::activeModalWidget());
            if (browser == nullptr || !browser->File1->isListed()) return;
            timer_.stop();
            ran_ = true;
            step_(*browser);
            if (browser->isVisible()) browser->reject();
        });
        timer_.start(10);
    }
    bool ran() const { return ran_; }

private:
    std::function<void(frmLoad&)> step_;
    QTimer timer_;
    bool ran_ = false;
};

void namesTypeAndAccept(frmLoad& browser, const QString& name)
{
    QApplication::setActiveWindow(&browser);
    browser.txtFileName->setFocus();
    EXPECT_TRUE(event_pump::waitUntil([&] { return browser.txtFileName->hasFocus(); }, event_pump::kGenerousMs));
    browser.txtFileName->clear();
    // Key by key as a keyboard that has these letters types them.
    for (const QChar letter : name)
        QTest::sendKeyEvent(QTest::Click, browser.txtFileName, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    QTest::mouseClick(browser.Command1[0], Qt::LeftButton);
}

std::vector<QString> namesListed(const frmLoad& browser)
{
    std::vector<QString> names;
    for (int32_t i = 0; i < browser.File1->count(); ++i) names.push_back(toQt(browser.File1->nameAt(i)));
    return names;
}

// The current folder for a start, put back afterwards.
class NamesStartFolder {
public:
    explicit NamesStartFolder(const QString& folder) : saved_(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~NamesStartFolder() { QDir::setCurrent(saved_); }
    NamesStartFolder(const NamesStartFolder&) = delete;
    NamesStartFolder& operator=(const NamesStartFolder&) = delete;

private:
    QString saved_;
};

class FileNamesProgram : public ::testing::Test {
protected:
    MessageRecorder messages; // every question answered as Enter would, unless queued
    program_test::ProgramInHome program{QStringLiteral("josé")};
    frmmain* main = nullptr;
    QString exercises = program.homePath() + QStringLiteral("/Übungen");
    QString project = exercises + QStringLiteral("/schéma été.LAD");

    void SetUp() override { QDir().mkpath(exercises); }
    void TearDown() override
    {
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        RESETAUTOSAVEDIAGRAMMODIFIEDFLAG();
        SetAutoSaveClock(nullptr);
        if (main) program.stop();
    }

    void start(const QStringList& arguments = {})
    {
        main = program.start(1024, 768, arguments);
        ASSERT_NE(main, nullptr);
        settle();
    }
    void expectNoMessage()
    {
        for (const ProgramMessage& m : messages.shown) ADD_FAILURE() << m.text;
        messages.shown.clear();
    }
    // The window closed as the user closes it (the settings written), then the program ended.
    void closeAndStop()
    {
        main->close();
        ASSERT_TRUE(event_pump::waitUntil([&] { return !main->isVisible(); }, event_pump::kGenerousMs));
        MainWindowUnload();
        program.stop();
        main = nullptr;
    }
    bool run(int32_t command) { return main->commandBars().dispatch().Execute(CommandBar::MainMenu, command, 0); }

    // Save As with the name typed into the real browser, which starts in the
    // project folder.
    void saveAs(const QString& name)
    {
        projectFile().folder = fromQt(exercises);
        NamesBrowserStep step([&](frmLoad& browser) { namesTypeAndAccept(browser, name); });
        ASSERT_TRUE(run(kNamesSaveAsCommand));
        ASSERT_TRUE(step.ran());
    }
    QAction* recentItem(int32_t entry) const { return main->commandBars().control(kNamesFirstRecentItem + entry); }
};

TEST_F(FileNamesProgram, SaveAsKeepsTheTypedNameWhichTheBrowserListsAndOpens)
{
    ASSERT_NO_FATAL_FAILURE(start());
    startstop::buildCircuit(1);
    ASSERT_NO_FATAL_FAILURE(saveAs(QStringLiteral("schéma été")));
    expectNoMessage();

    // Saved under the UTF-8 name typed, and nothing else beside it.
    ASSERT_TRUE(fs::is_regular_file(namesUtf8Path(project)));
    EXPECT_EQ(QDir(exercises).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("schéma été.LAD")});
    EXPECT_TRUE(main->windowTitle().contains(QStringLiteral("[ schéma été.LAD ]"))) << main->windowTitle().toStdString();

    // A new diagram, then the browser's Open lists the file and opens it.
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    StartNewDiagram(0, 0);
    std::vector<QString> listed;
    NamesBrowserStep step([&](frmLoad& browser) {
        listed = namesListed(browser);
        namesTypeAndAccept(browser, QStringLiteral("schéma été.LAD"));
    });
    ASSERT_TRUE(run(kNamesOpenCommand));
    ASSERT_TRUE(step.ran());
    EXPECT_EQ(listed, std::vector<QString>{QStringLiteral("schéma été.LAD")});
    expectNoMessage();
    EXPECT_EQ(toQt(projectFile().name), QStringLiteral("schéma été.LAD"));
    EXPECT_EQ(toQt(projectFile().folder), exercises + QLatin1Char('/'));
    EXPECT_GT(GETLADINDEXSYMBOLPTR(1, startstop::kHorizontal, 1), 0) << "the circuit came back";
}

TEST_F(FileNamesProgram, AHomeOutsideAsciiFillsItsDataRootAutoSavesAndRecovers)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const QString dataRoot = toQt(appFolders().dataRoot);
    EXPECT_TRUE(dataRoot.startsWith(program.homePath())) << dataRoot.toStdString();
    EXPECT_TRUE(fs::is_regular_file(namesUtf8Path(toQt(JoinPath(appFolders().library, "SYS_LIB.SLB")))));

    startstop::buildCircuit(1);
    SetDiagramModified();
    SetAutoSaveClock([] { return 12.0f * 3600.0f; });
    RestartAutoSaveDelay();
    SetAutoSaveClock([] { return 13.0f * 3600.0f; });
    AutoSaveDiagram();
    expectNoMessage();
    EXPECT_TRUE(AutoSaveActive());
    EXPECT_TRUE(fs::is_regular_file(namesUtf8Path(toQt(autoSaveFilePath()))));

    ACCESSDIAGRAMMODIFIEDFLAG(0); // no save question first
    StartNewDiagram(0, 0);
    messages.answer(msgbox::kResultYes); // "Do you wish to load this Auto Save file?"
    RecoverAutoSaveFile();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_GT(GETLADINDEXSYMBOLPTR(1, startstop::kHorizontal, 1), 0) << "the auto-saved circuit came back";
}

TEST_F(FileNamesProgram, TheCommandLineOpensItAndTheRecentItemsShowItAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(start());
    startstop::buildCircuit(1);
    ASSERT_EQ(SaveDiagramToPath(fromQt(exercises), fromQt(QStringLiteral("motor.LAD"))), 0);
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    ASSERT_NO_FATAL_FAILURE(closeAndStop());

    const QString motor = exercises + QStringLiteral("/motor.LAD");
    ASSERT_NO_FATAL_FAILURE(start({motor}));
    expectNoMessage();
    EXPECT_EQ(toQt(projectFile().name), QStringLiteral("motor.LAD"));

    // The list the settings kept, in both File menus.
    QAction* first = recentItem(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->text(), toQt(RecentFileCaption(1, fromQt(motor))));
    EXPECT_TRUE(first->text().startsWith(QStringLiteral("&1 ")));
    EXPECT_TRUE(first->text().endsWith(QStringLiteral("motor.LAD")));
    QAction* inDocuments = main->commandBars().control(1111);
    ASSERT_NE(inDocuments, nullptr);
    EXPECT_EQ(inDocuments->text(), first->text());
    ASSERT_NE(recentItem(1), nullptr);
    EXPECT_FALSE(recentItem(1)->isVisible()) << "an empty entry shows no item";

    // Choosing it opens it.
    StartNewDiagram(0, 0);
    ASSERT_EQ(projectFile().name, "");
    first->trigger();
    settle();
    expectNoMessage();
    EXPECT_EQ(toQt(projectFile().name), QStringLiteral("motor.LAD"));
}

// The names a folder holds on disk, by their bytes.
std::vector<std::string> namesOnDisk(const QString& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(namesUtf8Path(folder)))
        names.push_back(entry.path().filename().native());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(FileNamesProgram, ANameOnDiskThatIsNotUtf8IsListedOpenedSavedAndDeletedByItsBytes)
{
    ASSERT_NO_FATAL_FAILURE(start());
    startstop::buildCircuit(1);
    ASSERT_EQ(SaveDiagramToPath(fromQt(exercises), "motor.LAD"), 0);
    // As an old Windows archive unpacks "Pläne.LAD": its Windows-1252 bytes.
    const std::string raw = "Pl\xE4ne.LAD";
    fs::rename(namesUtf8Path(exercises + QStringLiteral("/motor.LAD")), namesUtf8Path(exercises) / raw);
    const auto rawSize = [&] { return fs::file_size(namesUtf8Path(exercises) / raw); };
    const uintmax_t savedSize = rawSize();
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    StartNewDiagram(0, 0);

    std::vector<QString> listed;
    NamesBrowserStep step([&](frmLoad& browser) {
        listed = namesListed(browser);
        ASSERT_EQ(browser.File1->count(), 1);
        browser.File1->selectItem(0);
        QTest::mouseClick(browser.Command1[0], Qt::LeftButton);
    });
    ASSERT_TRUE(run(kNamesOpenCommand));
    ASSERT_TRUE(step.ran());
    EXPECT_EQ(listed, std::vector<QString>{QStringLiteral("Pläne.LAD")}) << "shown readably";
    expectNoMessage();
    EXPECT_EQ(projectFile().name, raw);
    EXPECT_GT(GETLADINDEXSYMBOLPTR(1, startstop::kHorizontal, 1), 0) << "the very file opened";

    // Saved over itself, with nothing new beside it.
    startstop::buildCircuit(2);
    ASSERT_EQ(SaveDiagramToPath(projectFile().folder, projectFile().name), 0);
    expectNoMessage();
    EXPECT_EQ(namesOnDisk(exercises), std::vector<std::string>{raw});
    EXPECT_GT(rawSize(), savedSize) << "the second rung was saved into it";

    // Save As onto the name listed asks first, then replaces the very file.
    messages.answer(msgbox::kResultYes);
    ASSERT_NO_FATAL_FAILURE(saveAs(QStringLiteral("Pläne.LAD")));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("already exists"), std::string::npos) << messages.shown[0].text;
    messages.shown.clear();
    EXPECT_EQ(namesOnDisk(exercises), std::vector<std::string>{raw});

    // The recent-file item finds it.
    QAction* first = recentItem(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->text().endsWith(QStringLiteral("Pläne.LAD"))) << first->text().toStdString();
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    StartNewDiagram(0, 0);
    first->trigger();
    settle();
    expectNoMessage();
    EXPECT_EQ(projectFile().name, raw);

    // The browser's delete takes the very file to the trash.
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    const QString dataHome = program.homePath() + QStringLiteral("/.local/share");
    QDir().mkpath(dataHome);
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    messages.answer(msgbox::kResultYes);
    const bool trashed = browseractions::moveToTrash({toFileSystemPath(exercises + QStringLiteral("/Pläne.LAD"))}, nullptr);
    savedDataHome.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", savedDataHome);
    EXPECT_TRUE(trashed);
    EXPECT_TRUE(namesOnDisk(exercises).empty());
    EXPECT_TRUE(QFileInfo::exists(dataHome + QStringLiteral("/Trash/files/Pläne.LAD"))) << "in the trash, readably named";
}

TEST_F(FileNamesProgram, NamesWindows1252LacksAreRefusedByName)
{
    const QString cyrillic = program.homePath() + QStringLiteral("/Документы");
    QDir().mkpath(cyrillic);
    QFile file(cyrillic + QStringLiteral("/motor.LAD"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_NO_FATAL_FAILURE(start({cyrillic + QStringLiteral("/motor.LAD")}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].shownText.contains(QStringLiteral("Документы/motor.LAD")));
    EXPECT_EQ(projectFile().name, "") << "a new diagram instead";

    startstop::buildCircuit(1);
    messages.shown.clear();
    projectFile().name.clear();
    bool stillOpen = false;
    NamesBrowserStep step([&](frmLoad& browser) {
        namesTypeAndAccept(browser, QStringLiteral("Схема 中文"));
        stillOpen = browser.isVisible();
    });
    projectFile().folder = fromQt(exercises);
    ASSERT_TRUE(run(kNamesSaveAsCommand));
    ASSERT_TRUE(step.ran());
    EXPECT_TRUE(stillOpen) << "the browser stays for another name";
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].shownText.contains(QStringLiteral("'Схема 中文'")))
        << messages.shown[0].shownText.toStdString();
    EXPECT_TRUE(QDir(exercises).isEmpty());
}

// Save As with a name longer than the name box holds saves under what the
// box holds and the extension; one too long for the file system is refused
// by the browser and nothing is written.
TEST_F(FileNamesProgram, SaveAsWithALongNameEndsInTheExtensionOrIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(start());
    startstop::buildCircuit(1);
    ASSERT_NO_FATAL_FAILURE(saveAs(QString(255, QLatin1Char('c'))));
    expectNoMessage();
    const QString saved = QString(250, QLatin1Char('c')) + QStringLiteral(".LAD");
    EXPECT_EQ(QDir(exercises).entryList(QDir::Files | QDir::Hidden), QStringList{saved});
    EXPECT_EQ(toQt(projectFile().name), saved);

    bool stillOpen = false;
    NamesBrowserStep step([&](frmLoad& browser) {
        namesTypeAndAccept(browser, QStringLiteral("éé") + QString(248, QLatin1Char('c')));
        stillOpen = browser.isVisible();
    });
    ASSERT_TRUE(run(kNamesSaveAsCommand));
    ASSERT_TRUE(step.ran());
    EXPECT_TRUE(stillOpen) << "the browser stays for another name";
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("cannot be used as a file name"), std::string::npos);
    messages.shown.clear();
    EXPECT_EQ(QDir(exercises).entryList(QDir::Files | QDir::Hidden), QStringList{saved});
}

// A relative file argument names a file in the folder the program was
// started in, whether it stands alone or after "/load".
TEST_F(FileNamesProgram, ARelativeArgumentIsTakenFromTheFolderTheProgramStartedIn)
{
    ASSERT_NO_FATAL_FAILURE(start());
    startstop::buildCircuit(1);
    ASSERT_EQ(SaveDiagramToPath(fromQt(exercises), "plain.LAD"), 0);
    ASSERT_EQ(SaveDiagramToPath(fromQt(exercises), fromQt(QStringLiteral("schéma été.LAD"))), 0);
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    ASSERT_NO_FATAL_FAILURE(closeAndStop());

    struct Case {
        QString startFolder;
        QStringList arguments;
        QString name;
    };
    const Case cases[] = {
        {exercises, {QStringLiteral("plain.LAD")}, QStringLiteral("plain.LAD")},
        {program.homePath(), {QStringLiteral("Übungen/schéma été.LAD")}, QStringLiteral("schéma été.LAD")},
        {exercises, {QStringLiteral("../Übungen/./schéma été.LAD")}, QStringLiteral("schéma été.LAD")},
        {exercises, {QStringLiteral("/load"), QStringLiteral("plain.LAD")}, QStringLiteral("plain.LAD")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        {
            const NamesStartFolder startedIn(c.startFolder);
            ASSERT_NO_FATAL_FAILURE(start(c.arguments));
        }
        expectNoMessage();
        EXPECT_EQ(toQt(projectFile().name), c.name);
        EXPECT_EQ(toQt(projectFile().folder), exercises + QLatin1Char('/'));
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        ASSERT_NO_FATAL_FAILURE(closeAndStop());
    }
}

// Only the arguments that name the file to open are judged: a name the code
// page cannot hold in another argument neither stops a good project nor is
// named in its place; the file that cannot be held is refused by its name.
TEST_F(FileNamesProgram, EachFileArgumentIsJudgedOnItsOwn)
{
    const QString cyrillic = program.homePath() + QStringLiteral("/Документы");
    ASSERT_TRUE(QDir().mkpath(cyrillic));
    QFile unholdable(cyrillic + QStringLiteral("/motor.LAD"));
    ASSERT_TRUE(unholdable.open(QIODevice::WriteOnly));
    unholdable.close();
    ASSERT_NO_FATAL_FAILURE(start());
    startstop::buildCircuit(1);
    ASSERT_EQ(SaveDiagramToPath(fromQt(exercises), "plain.LAD"), 0);
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    ASSERT_NO_FATAL_FAILURE(closeAndStop());

    const QString good = exercises + QStringLiteral("/plain.LAD");
    struct Case {
        QString startFolder;
        QStringList arguments;
        QString refused; // empty: the good project opens
    };
    const Case cases[] = {
        {exercises, {good, unholdable.fileName()}, {}},
        {exercises, {QStringLiteral("/load"), good, QStringLiteral("/ChangeBitmapBackgroundColor"),
                     QStringLiteral("Документы")},
         {}},
        {exercises, {unholdable.fileName(), good}, unholdable.fileName()},
        {cyrillic, {QStringLiteral("motor.LAD")}, unholdable.fileName()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        {
            const NamesStartFolder startedIn(c.startFolder);
            ASSERT_NO_FATAL_FAILURE(start(c.arguments));
        }
        if (c.refused.isEmpty()) {
            expectNoMessage();
            EXPECT_EQ(toQt(projectFile().name), QStringLiteral("plain.LAD"));
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_TRUE(messages.shown[0].shownText.contains(QStringLiteral("'%1'").arg(c.refused)))
                << messages.shown[0].shownText.toStdString();
            EXPECT_FALSE(messages.shown[0].shownText.contains(good));
            EXPECT_EQ(projectFile().name, "") << "a new diagram instead";
            messages.shown.clear();
        }
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        ASSERT_NO_FATAL_FAILURE(closeAndStop());
    }
}

} // namespace
} // namespace relaywright
