// Two files whose names read the same in the code page, picked in the file
// browser of the whole program on a private X server, the way a user picks
// them: "Пуск.LAD" in code page 1251 bytes beside its UTF-8 spelling
// (LANG=ru_RU.UTF-8), as an old archive unpacked beside a newer copy leaves
// them. File > Open Project… lists both under the one name; the row picked
// (a click and Open, a double-click, a click and Enter) is the file opened,
// and Ctrl+S replaces that file and leaves its twin byte for byte. The clicks
// and keys go through the X server; renaming a row in place and moving it to
// the trash touch that row's file alone; the preview and File's recent list
// reach the twin picked. The test process's own Qt runs
// offscreen, so `TwinNamesUnderX` starts the server and runs this binary's
// `TwinNamesOnXServer` on it under the Russian language setting; run alone,
// that one skips. Writes the browser with the picked row to
// twin_names_browser.png in the test temporary folder. Skipped where no
// Xvfb or no X11 headers exist.

#include "app/mainwindow/main_window.h"
#include "app/options/file_browser.h"
#include "app/options/file_browser_panes.h"
#include "app/options/file_preview.h"
#include "app/options/preview_drawing.h"
#include "app/options/folder_listing.h"
#include "app/files/paths.h"
#include "app/project/diagram_saving.h"
#include "app/project/project_commands.h"
#include "app/project/start_new_diagram.h"
#include "app/startup/shut_down.h"
#include "engine/rw16.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_on_x_server.h"
#include "tests/app/program_window_support.h"
#include "tests/app/x_session.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcessEnvironment>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>

namespace relaywright {
namespace {

using event_pump::settle;
using event_pump::waitUntil;
namespace fs = std::filesystem;
using testing::XSession;

constexpr const char* kServerVariable = "RW_TWIN_NAMES_X_SERVER";

TEST(TwinNamesUnderX, EachRowOpensAndSavesItsOwnFileHoweverItIsPicked)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const std::string failure = testing::runTestSuiteOnOwnXServer(
        "twin_names_under_x", QStringLiteral("TwinNamesOnXServer"), kServerVariable, 300000,
        [](QProcessEnvironment& environment) {
            for (const char* name : {"LC_ALL", "LC_CTYPE", "LANGUAGE"}) environment.remove(QString::fromLatin1(name));
            environment.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
        });
    EXPECT_EQ(failure, "") << "the run on the X server failed";
}

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What tells one version of a file from another: its bytes and its inode
// (the safe writer puts a new file in place).
struct FileState {
    std::string bytes;
    ino_t inode = 0;
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const fs::path& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return {contents(path), info.st_ino};
}

class TwinNamesOnXServer : public testing::ProgramOnXServer {
protected:
    TwinNamesOnXServer() : ProgramOnXServer(kServerVariable, QSize(900, 700)) {}
    void SetUp() override
    {
        ProgramOnXServer::SetUp();
        if (!started_ || HasFatalFailure()) return;
        makeTwins();
    }
    void beforeStop() override { fs::remove_all(plans_); }

    // The 1251 twin holds a new diagram, the UTF-8 twin the start/stop
    // circuit: the cells loaded tell which was opened.
    void makeTwins()
    {
        plans_ = fs::path(program_.homePath().toStdString()) / "plans";
        fs::create_directories(plans_);
        twins_[kCodePageTwin] = plans_ / "\xCF\xF3\xF1\xEA.LAD";
        twins_[kUtf8Twin] = plans_ / "Пуск.LAD";
        fs::copy_file(RW_TEST_DATA_DIR "/run/start_stop_timer.lad", twins_[kUtf8Twin]);
        testing::MessageRecorder messages;
        ASSERT_EQ(StartNewDiagram(0, 0), 0);
        ASSERT_EQ(SaveDiagramToPath(plans_.string() + "/", "seed.LAD"), 0);
        fs::rename(plans_ / "seed.LAD", twins_[kCodePageTwin]);
        ASSERT_EQ(StartNewDiagram(0, 0), 0);
    }

    static bool holdsSymbols()
    {
        rw::DIAGRAMSIZE size{};
        GETDLLDIAGRAMSIZESTRUCTURE(size);
        for (int32_t r = 1; r <= size.Rungs; ++r)
            for (int32_t c = 1; c <= size.Columns; ++c)
                for (int32_t p = 0; p <= 1; ++p)
                    if (GETLADINDEXSYMBOLPTR(r, p, c) > 1) return true;
        return false;
    }

    static frmLoad* openBrowser()
    {
        return dynamic_cast<frmLoad*>(QApplication::activeModalWidget());
    }

    // The browser's row listing `file`, once its folder is listed.
    static std::optional<int> rowOf(frmLoad& browser, const fs::path& file)
    {
        FolderListing& model = browser.File1->fileModel();
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.fileSystemPath(row) == file) return row;
        return std::nullopt;
    }

    QPoint rowOnScreen(frmLoad& browser, int row) const
    {
        QAbstractItemView& view = browser.File1->currentView();
        const QModelIndex index = browser.File1->fileModel().index(row, FolderListing::kName);
        view.scrollTo(index);
        return view.viewport()->mapToGlobal(view.visualRect(index).center());
    }

    // File > Open Project… with `act` run on the browser once it lists
    // `file` (the row's number given); answers whether the browser closed
    // after it. (The command lets waiting events run before it opens the
    // browser, so the browser is looked for until it shows.)
    bool withProjectBrowser(const fs::path& file, const std::function<void(frmLoad&, int row)>& act)
    {
        bool closed = false;
        QTimer lookForBrowser;
        lookForBrowser.setInterval(20);
        QObject::connect(&lookForBrowser, &QTimer::timeout, [&] {
            frmLoad* browser = openBrowser();
            if (!browser || !browser->isVisible() || !browser->File1->isListed() || !rowOf(*browser, file)) return;
            lookForBrowser.stop();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(browser));
            act(*browser, *rowOf(*browser, file));
            closed = waitUntil([&] { return !browser->isVisible(); }, event_pump::kGenerousMs);
            if (!closed) browser->reject();
        });
        lookForBrowser.start();
        OpenProject();
        return closed;
    }

    void clickRow(frmLoad& browser, int row, int button = 1)
    {
        const QPoint at = rowOnScreen(browser, row);
        x_.click(browser.winId(), at.x(), at.y(), button);
        ASSERT_TRUE(waitUntil([&] { return browser.File1->selectedCount() == 1; }, event_pump::kGenerousMs));
        settle();
    }
    void clickButton(frmLoad& browser, QPushButton& button)
    {
        const QPoint at = button.mapToGlobal(button.rect().center());
        x_.click(browser.winId(), at.x(), at.y());
    }
    void typeKeys(QWidget& window, std::initializer_list<const char*> keys)
    {
        for (const char* key : keys) x_.typeKey(window.winId(), key, false);
    }

    // Ctrl+S as the user presses it, until the opened file was replaced (a
    // key sent as the main window takes the focus back may come before it).
    bool saveWithControlS(const fs::path& file)
    {
        const FileState before = stateOf(file);
        main_->activateWindow();
        for (int attempt = 0; attempt < 10; ++attempt) {
            x_.typeKey(main_->winId(), "s", false, true);
            if (waitUntil([&] { return !(stateOf(file) == before); }, 5000)) return true;
        }
        return false;
    }

    static constexpr int kCodePageTwin = 0, kUtf8Twin = 1;
    fs::path plans_;
    fs::path twins_[2];
};

TEST_F(TwinNamesOnXServer, EachWayOfPickingARowOpensAndSavesThatRowsFile)
{
    struct Way {
        const char* name;
        std::function<void(frmLoad&, int row)> pick;
    };
    const Way ways[] = {
        {"a click and Open",
         [this](frmLoad& browser, int row) {
             clickRow(browser, row);
             x_.grabScreen().save(QString::fromStdString(::testing::TempDir() + "twin_names_browser.png"));
             clickButton(browser, *browser.Command1[0]);
         }},
        {"a double-click",
         [this](frmLoad& browser, int row) {
             const QPoint at = rowOnScreen(browser, row);
             x_.click(browser.winId(), at.x(), at.y());
             x_.click(browser.winId(), at.x(), at.y());
         }},
        {"a click and Enter",
         [this](frmLoad& browser, int row) {
             clickRow(browser, row);
             typeKeys(browser, {"Return"});
         }},
    };
    for (const Way& way : ways) {
        for (const int twin : {kCodePageTwin, kUtf8Twin}) {
            SCOPED_TRACE(std::string(way.name) + (twin == kCodePageTwin ? ", the 1251 twin" : ", the UTF-8 twin"));
            const fs::path& file = twins_[twin];
            const fs::path& other = twins_[1 - twin];
            const FileState otherBefore = stateOf(other);
            ASSERT_EQ(StartNewDiagram(0, 0), 0);
            ASSERT_TRUE(withProjectBrowser(file, way.pick))
                << "the browser did not close with the row picked";
            settle();
            EXPECT_EQ(holdsSymbols(), twin == kUtf8Twin) << "the row's own file was opened";
            ASSERT_TRUE(saveWithControlS(file)) << "Ctrl+S did not replace the row's file";
            EXPECT_TRUE(stateOf(other) == otherBefore) << "the twin was left as it was";
        }
    }
}

// The browser's preview of the 1251 twin shows its own diagram (the picture
// of a copy of it under a plain name, not its UTF-8 twin's). Opened from the
// browser, the 1251 twin is the first entry of File's recent list; after the
// program ends and starts again (the name's choice of this process
// forgotten, as a new process has none), that entry, picked from the File
// menu by its keys, opens the 1251 twin, and Ctrl+S replaces it and leaves
// its UTF-8 twin byte for byte.
TEST_F(TwinNamesOnXServer, ThePreviewAndTheRecentListReachTheTwinPicked)
{
    const fs::path& file = twins_[kCodePageTwin];
    const fs::path& other = twins_[kUtf8Twin];
    const fs::path copy = plans_ / "copy.LAD";
    fs::copy_file(file, copy);
    const FileState otherBefore = stateOf(other);
    // The picture the preview shows once `row` is clicked.
    const auto previewOf = [this](frmLoad& browser, int row) {
        const FilePreviewPane& pane = *browser.picPreview;
        const int runs = pane.runCount();
        clickRow(browser, row);
        EXPECT_TRUE(waitUntil([&] { return pane.runCount() > runs && !pane.drawing(); }, event_pump::kGenerousMs));
        EXPECT_EQ(pane.previewKind(), kPreviewDiagram);
        return pane.picture();
    };
    QImage pictures[2], ofCopy;
    ASSERT_TRUE(withProjectBrowser(file, [&](frmLoad& browser, int row) {
        pictures[kUtf8Twin] = previewOf(browser, *rowOf(browser, other));
        ofCopy = previewOf(browser, *rowOf(browser, copy));
        pictures[kCodePageTwin] = previewOf(browser, row);
        x_.grabScreen().save(QString::fromStdString(::testing::TempDir() + "twin_names_preview.png"));
        clickButton(browser, *browser.Command1[0]);
    }));
    ASSERT_FALSE(ofCopy.isNull());
    EXPECT_TRUE(pictures[kCodePageTwin] == ofCopy) << "the 1251 twin's preview shows its own diagram";
    EXPECT_FALSE(pictures[kUtf8Twin] == ofCopy);
    settle();
    EXPECT_FALSE(holdsSymbols()) << "the 1251 twin was opened";

    MainWindowUnload(); // the main window's close: the session's settings written
    program_.stop();
    chooseFileSystemPath(other); // its text reaches the UTF-8 twin, as in a new process
    main_ = program_.start();
    ASSERT_NE(main_, nullptr);
    program_test::ProgramInHome::showSingleWindow(*main_, 900, 700);
    main_->move(0, 0);
    main_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_));
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    ASSERT_FALSE(holdsSymbols());

    main_->activateWindow();
    x_.typeKey(main_->winId(), "f", true);
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }, event_pump::kGenerousMs));
    typeKeys(*QApplication::activePopupWidget(), {"1"});
    ASSERT_TRUE(waitUntil([&] { return projectFile().name == fromFileSystemPath(file.filename()); },
                          event_pump::kGenerousMs))
        << "the recent entry was not opened";
    settle();
    EXPECT_FALSE(holdsSymbols()) << "the 1251 twin was opened again";
    ASSERT_TRUE(saveWithControlS(file)) << "Ctrl+S did not replace the 1251 twin";
    EXPECT_TRUE(stateOf(other) == otherBefore) << "the UTF-8 twin was left as it was";
}

// Renaming a row in place (F2, a new name, Enter) and moving it to the trash
// (a right click, "Move To Trash", Yes) each touch that row's file alone; the
// 1251 twin goes to the trash under its readable name, numbered beside its
// UTF-8 twin.
TEST_F(TwinNamesOnXServer, RenameAndMoveToTrashTouchOnlyTheRowsFile)
{
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    const fs::path trash = fs::path(program_.homePath().toStdString()) / ".local/share/Trash/files";
    const QString dataHome = program_.homePath() + QStringLiteral("/.local/share");
    QDir().mkpath(dataHome);
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    for (const int twin : {kCodePageTwin, kUtf8Twin}) {
        SCOPED_TRACE(twin == kCodePageTwin ? "the 1251 twin" : "the UTF-8 twin");
        const fs::path& file = twins_[twin];
        const fs::path& other = twins_[1 - twin];
        const FileState fileBefore = stateOf(file), otherBefore = stateOf(other);
        const fs::path renamed = plans_ / "renamed.lad";

        ASSERT_TRUE(withProjectBrowser(file, [&](frmLoad& browser, int row) {
            clickRow(browser, row);
            typeKeys(browser, {"F2"});
            ASSERT_TRUE(waitUntil([] { return dynamic_cast<QLineEdit*>(QApplication::focusWidget()); },
                                  event_pump::kGenerousMs));
            typeKeys(*QApplication::focusWidget(), {"r", "e", "n", "a", "m", "e", "d", "period", "l", "a", "d", "Return"});
            EXPECT_TRUE(waitUntil([&] { return fs::exists(renamed); }, event_pump::kGenerousMs));
            clickButton(browser, *browser.Command1[1]);
        }));
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(stateOf(renamed) == fileBefore) << "the row's file took the new name";
        EXPECT_TRUE(stateOf(other) == otherBefore);
        fs::rename(renamed, file);

        testing::MessageRecorder messages;
        messages.answer(msgbox::kResultYes);
        ASSERT_TRUE(withProjectBrowser(file, [&](frmLoad& browser, int row) {
            QTimer chooseTrash;
            chooseTrash.setInterval(20);
            QObject::connect(&chooseTrash, &QTimer::timeout, [&] {
                QWidget* menu = QApplication::activePopupWidget();
                if (!menu || !menu->isVisible()) return;
                chooseTrash.stop();
                typeKeys(*menu, {"Down", "Down", "Return"});
            });
            chooseTrash.start();
            clickRow(browser, row, 3);
            EXPECT_TRUE(waitUntil([&] { return !fs::exists(file); }, event_pump::kGenerousMs));
            clickButton(browser, *browser.Command1[1]);
        }));
        EXPECT_EQ(messages.shown.size(), 1u) << "the question";
        EXPECT_TRUE(stateOf(other) == otherBefore) << "the twin was left as it was";
        const fs::path trashed = trash / (twin == kCodePageTwin ? "Пуск (2).LAD" : "Пуск.LAD");
        EXPECT_TRUE(contents(trashed) == fileBefore.bytes) << "in the trash, readably named";
        fs::rename(trashed, file);
    }
    savedDataHome.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", savedDataHome);
}

} // namespace
} // namespace relaywright
