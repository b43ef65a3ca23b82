// The browser's preview pane in the real browser: a project, a legend, a
// template and a PLC I/O module drawn (with a picture of each for a person
// to look at); the program's own bitmap files untouched; a parked pane, a
// resize, a file the helper cannot read between two projects (one helper
// serves them), a newer selection ending a run still drawing with its
// helper, a helper slow to start, a helper that hangs, a picture taken
// as soon as the report is whole, the system library's message once per
// selection, a helper started before the browser shows, and a helper that
// loads no sound output.

#include "app/options/file_preview.h"

#include "app/files/app_folders.h"
#include "app/options/file_browser.h"
#include "app/options/file_browser_panes.h"
#include "app/options/preview_drawing.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "tests/app/event_pump.h"
#include "tests/app/file_bytes.h"
#include "tests/app/message_recorder.h"
#include "tests/app/options/preview_test_support.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

#include <unistd.h>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using event_pump::waitUntil;
using namespace preview_test;
using testing::MessageRecorder;

using testing::readBytes;

// The processes named `name` this process started that are still running.
std::set<std::string> childrenRunning(const std::string& name)
{
    std::set<std::string> running;
    const std::string parent = std::to_string(::getpid());
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, comm, state, ppid;
        if (stat >> pid >> comm >> state >> ppid && comm == "(" + name + ")" && ppid == parent && state != "Z")
            running.insert(pid);
    }
    return running;
}

// The preview helpers this process started that are still running.
int helpersRunning() { return static_cast<int>(childrenRunning("rw16pv").size()); }

class FilePreview : public ::testing::Test {
protected:
    QTemporaryDir settingsDir;
    fs::path folder;
    PreviewFiles files;

    void SetUp() override
    {
        SetSettingsFolder(settingsDir.path().toStdString());
        folder = fs::path(::testing::TempDir()) /
                 ("file_preview_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder / "Temp");
        files = writePreviewFiles(folder);
        savedFolders_ = appFolders();
        AppFolders folders = savedFolders_;
        folders.dataRoot = files.dataRoot;
        folders.temporary = (folder / "Temp").string();
        setAppFolders(folders);
        savedExtension_ = std::exchange(programSettings().app.DiagramFileExtension, "LAD");
        savedHelper_ = previewHelper();
    }
    void TearDown() override
    {
        previewHelper() = savedHelper_;
        programSettings().app.DiagramFileExtension = savedExtension_;
        setAppFolders(savedFolders_);
        SetSettingsFolder("");
        fs::remove_all(folder);
    }

    std::unique_ptr<frmLoad> open(int32_t mode)
    {
        auto browser = std::make_unique<frmLoad>();
        browser->prepare(mode, folder.string(), "", 0, 0);
        browser->resize(760, 480);
        browser->show();
        QApplication::setActiveWindow(browser.get());
        EXPECT_TRUE(waitUntil([&] { return browser->File1->isListed(); }, kLimitMs));
        event_pump::settle();
        return browser;
    }
    static void select(frmLoad& browser, const std::string& path)
    {
        const std::string name = fs::path(path).filename();
        for (int32_t i = 0; i < browser.File1->count(); ++i)
            if (browser.File1->nameAt(i) == name) return browser.File1->selectItem(i);
        ADD_FAILURE() << name << " is not listed";
    }
    // Selects the file and waits until its own run has ended; true when a picture came.
    static bool previewOf(frmLoad& browser, const std::string& path)
    {
        FilePreviewPane& pane = *browser.picPreview;
        const int runs = pane.runCount();
        select(browser, path);
        EXPECT_TRUE(waitUntil([&] { return pane.runCount() > runs && !pane.drawing(); }, kLimitMs));
        event_pump::settle();
        return !pane.picture().isNull();
    }
    // A stand-in helper: the shell `script` (run before the real helper when it ends in exec).
    fs::path helperScript(const std::string& script)
    {
        const fs::path path = folder / "helper.sh";
        std::ofstream(path) << "#!/bin/sh\n" << script << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

private:
    AppFolders savedFolders_;
    std::string savedExtension_;
    PreviewHelper savedHelper_;
};

TEST_F(FilePreview, EachKindIsDrawnInTheBrowser)
{
    struct Case {
        int32_t mode;
        const std::string* file;
        int32_t kind;
        const char* picture;
    };
    MessageRecorder messages;
    for (const Case& c : {Case{browsermode::kOpenProject, &files.project, kPreviewDiagram, "file_preview_project.png"},
                          Case{browsermode::kSelectLegend, &files.legend, kPreviewLegend, "file_preview_legend.png"},
                          Case{browsermode::kLoadTemplate, &files.templateFile, kPreviewTemplate,
                               "file_preview_template.png"},
                          Case{browsermode::kLoadPlcModule, &files.plcModule, kPreviewModule,
                               "file_preview_plc_module.png"}}) {
        auto browser = open(c.mode);
        ASSERT_TRUE(previewOf(*browser, *c.file)) << *c.file;
        FilePreviewPane& pane = *browser->picPreview;
        EXPECT_EQ(pane.previewKind(), c.kind);
        EXPECT_EQ(pane.picture().size(), pane.size());
        EXPECT_GT(countDrawn(pane.grab().toImage()), 100) << *c.file;
        EXPECT_TRUE(browser->grab().toImage().save(QString::fromStdString(::testing::TempDir()) + c.picture));
    }
    EXPECT_TRUE(messages.shown.empty());
}

// The helper sets its engine up while the browser lists its files: a
// browser that previews starts it before it shows, one that does not never.
TEST_F(FilePreview, TheHelperStartsBeforeTheBrowserShowsOnlyWhenItPreviews)
{
    for (const auto& [mode, helpers] : {std::pair{browsermode::kOpenLog, 0}, std::pair{browsermode::kOpenProject, 1}}) {
        frmLoad browser;
        browser.prepare(mode, folder.string(), "", 0, 0);
        event_pump::settle();
        const int expected = helpers;
        EXPECT_TRUE(waitUntil([expected] { return helpersRunning() == expected; }, kLimitMs)) << mode;
        EXPECT_FALSE(browser.isVisible());
    }
}

// The helper draws; it never plays a sound, so it loads no sound output.
TEST_F(FilePreview, TheHelperLoadsNoSoundOutput)
{
    auto browser = open(browsermode::kOpenProject);
    ASSERT_TRUE(previewOf(*browser, files.project));
    const std::set<std::string> helpers = childrenRunning("rw16pv");
    ASSERT_FALSE(helpers.empty());
    for (const std::string& helper : helpers) {
        std::ifstream maps("/proc/" + helper + "/maps");
        const std::string mapped{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
        EXPECT_NE(mapped.find("librw16.so"), std::string::npos);
        EXPECT_EQ(mapped.find("libQt6Multimedia"), std::string::npos);
    }
}

TEST_F(FilePreview, TheProgramsBitmapFilesAreNeverTouched)
{
    const fs::path temp = folder / "Temp";
    const std::vector<uint8_t> programs2 = legend_test::bitmapFile(qRgb(1, 1, 1), 4, 4);
    writeBytes(temp / "bitmap_2.tmp", programs2);
    auto browser = open(browsermode::kSelectLegend);
    ASSERT_TRUE(previewOf(*browser, files.legend));
    EXPECT_GT(countColour(browser->picPreview->picture(), kPicture2), 100);
    EXPECT_GT(countColour(browser->picPreview->picture(), kPicture5), 100);
    browser->Command1[1]->click(); // closing releases the preview and its folder
    EXPECT_EQ(entriesOf(temp), (std::set<std::string>{"bitmap_2.tmp"}));
    EXPECT_EQ(readBytes(temp / "bitmap_2.tmp"), programs2);
}

TEST_F(FilePreview, AParkedPaneDrawsNothingUntilOpenedThenTheLastKind)
{
    fs::copy_file(files.legend, folder / "other.LEG");
    auto browser = open(browsermode::kSelectLegend);
    FilePreviewPane& pane = *browser->picPreview;
    ASSERT_TRUE(previewOf(*browser, files.legend));
    browser->sspanelWindowDividerClose->click();
    ASSERT_TRUE(browser->previewParked());
    const int runs = pane.runCount();
    select(*browser, (folder / "other.LEG").string());
    event_pump::settle();
    EXPECT_EQ(pane.runCount(), runs);
    EXPECT_EQ(pane.previewedFile(), files.legend);

    browser->sspanelWindowDividerClose->click();
    ASSERT_TRUE(waitUntil([&] { return !pane.drawing() && !pane.picture().isNull(); }, kLimitMs));
    EXPECT_EQ(pane.previewKind(), kPreviewLegend);
    EXPECT_EQ(pane.previewedFile(), files.legend);
}

TEST_F(FilePreview, AResizeRedrawsAtTheNewSize)
{
    auto browser = open(browsermode::kOpenProject);
    FilePreviewPane& pane = *browser->picPreview;
    ASSERT_TRUE(previewOf(*browser, files.project));
    const QSize before = pane.picture().size();
    browser->resize(900, 600);
    ASSERT_NE(pane.size(), before);
    ASSERT_TRUE(waitUntil([&] { return !pane.drawing() && pane.picture().size() == pane.size(); }, kLimitMs));
    EXPECT_EQ(pane.previewKind(), kPreviewDiagram);
    // A layout at the same size draws nothing again.
    const int runs = pane.runCount();
    pane.DrawPreview();
    event_pump::settle();
    EXPECT_EQ(pane.runCount(), runs);
}

TEST_F(FilePreview, AFileTheHelperCannotReadBetweenTwoProjectsBlanksThePaneAndEachRunEnds)
{
    const std::string other = (folder / "other.LAD").string();
    fs::copy_file(files.project, other);
    MessageRecorder messages;
    auto browser = open(browsermode::kOpenProject);
    FilePreviewPane& pane = *browser->picPreview;
    ASSERT_TRUE(previewOf(*browser, files.project));
    EXPECT_FALSE(previewOf(*browser, files.damaged));
    EXPECT_EQ(pane.previewKind(), 0);
    EXPECT_EQ(countDrawn(pane.grab().toImage()), 0);
    ASSERT_TRUE(previewOf(*browser, other));
    EXPECT_EQ(pane.previewKind(), kPreviewDiagram);
    EXPECT_GT(countDrawn(pane.grab().toImage()), 100);
    // One helper serves the runs and waits for the next selection: it is all that runs.
    EXPECT_TRUE(waitUntil([] { return helpersRunning() <= 1; }, kLimitMs)) << helpersRunning();
    browser->Command1[1]->click();
    EXPECT_TRUE(waitUntil([] { return helpersRunning() == 0; }, kLimitMs)) << helpersRunning();
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FilePreview, ANewerSelectionEndsTheRunStillDrawingWithItsHelper)
{
    // A stand-in that takes its request and never answers.
    const fs::path helper = helperScript("echo ready\nread file\nread size\nexec sleep 600");
    previewHelper() = {QString::fromStdString(helper.string()), 4 * kLimitMs};
    const std::string other = (folder / "other.LAD").string();
    fs::copy_file(files.project, other);
    auto browser = open(browsermode::kOpenProject);
    select(*browser, files.project);
    ASSERT_TRUE(waitUntil([] { return childrenRunning("sleep").size() == 1; }, kLimitMs));
    const std::set<std::string> first = childrenRunning("sleep");
    select(*browser, other);
    // The first run's helper is gone; a new one has the newer file.
    EXPECT_TRUE(waitUntil([&] {
        const std::set<std::string> now = childrenRunning("sleep");
        return now.size() == 1 && now != first;
    }, kLimitMs));
    EXPECT_EQ(browser->picPreview->runCount(), 2);
    EXPECT_TRUE(browser->picPreview->drawing());
}

TEST_F(FilePreview, AHelperSlowToStartOnALoadedMachineStillDraws)
{
    // The run's time counts from when the helper has set its engine up: a
    // helper held at its start (until the test lets it go) for longer than
    // the run's time still draws. The set-up's own limit, six runs' time, is
    // the suite's generous deadline.
    const fs::path go = folder / "go";
    const fs::path helper = helperScript("while [ ! -e '" + go.string() + "' ]; do sleep 0.05; done\nexec '" +
                                         (programFolder() / "rw16pv").string() + "' \"$@\"");
    constexpr int kRunMs = kLimitMs / 6;
    previewHelper() = {QString::fromStdString(helper.string()), kRunMs};
    auto browser = open(browsermode::kOpenProject);
    FilePreviewPane& pane = *browser->picPreview;
    const int runs = pane.runCount();
    select(*browser, files.project);
    ASSERT_TRUE(waitUntil([&] { return pane.runCount() > runs; }, kLimitMs));
    // A run's time and a tenth (beyond the coarse timers' slack), started after the run's.
    bool runTimePassed = false;
    QTimer::singleShot(kRunMs + kRunMs / 10, Qt::PreciseTimer, [&runTimePassed] { runTimePassed = true; });
    ASSERT_TRUE(waitUntil([&runTimePassed] { return runTimePassed; }, kLimitMs));
    EXPECT_TRUE(pane.drawing()) << "the run ended before its helper had set up";
    previewHelper().timeoutMs = kLimitMs; // the drawing's time once set up, generous for a loaded machine
    std::ofstream(go) << "go";
    EXPECT_TRUE(waitUntil([&] { return !pane.drawing(); }, kLimitMs));
    event_pump::settle();
    EXPECT_FALSE(pane.picture().isNull());
    EXPECT_EQ(pane.previewKind(), kPreviewDiagram);
}

TEST_F(FilePreview, ThePictureShowsOnceTheReportIsWholeWhileTheHelperStillEnds)
{
    // The report's last line is the pane's cue: a helper slow to end keeps no picture waiting.
    const fs::path helper = helperScript("'" + (programFolder() / "rw16pv").string() + "' \"$@\"\nexec sleep 600");
    previewHelper() = {QString::fromStdString(helper.string()), 4 * kLimitMs};
    auto browser = open(browsermode::kOpenProject);
    ASSERT_TRUE(previewOf(*browser, files.project));
    EXPECT_EQ(browser->picPreview->previewKind(), kPreviewDiagram);
}

TEST_F(FilePreview, AHelperThatHangsIsEndedAndThePaneStaysBlank)
{
    const fs::path hanging = folder / "hanging-helper";
    {
        std::ofstream script(hanging);
        script << "#!/bin/sh\nexec sleep 60\n";
    }
    fs::permissions(hanging, fs::perms::owner_all);
    previewHelper() = {QString::fromStdString(hanging.string()), 300};
    MessageRecorder messages;
    auto browser = open(browsermode::kOpenProject);
    EXPECT_FALSE(previewOf(*browser, files.project));
    EXPECT_EQ(browser->picPreview->previewKind(), 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FilePreview, TheSystemLibrarysMessageComesOncePerSelection)
{
    fs::remove_all(fs::path(files.dataRoot) / "Library");
    MessageRecorder messages;
    auto browser = open(browsermode::kLoadTemplate);
    ASSERT_TRUE(previewOf(*browser, files.templateFile));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The file '" + files.dataRoot +
                                          "/Library/SYS_LIB.SLB' is either not a valid library file or the file is "
                                          "corrupted.");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kIconWarning);
    EXPECT_EQ(messages.shown[0].title, "The Relaywright");
    EXPECT_EQ(browser->picPreview->previewKind(), kPreviewTemplate);

    // A redraw at a new size says nothing again.
    browser->resize(820, 560);
    FilePreviewPane& pane = *browser->picPreview;
    ASSERT_TRUE(waitUntil([&] { return !pane.drawing() && pane.picture().size() == pane.size(); }, kLimitMs));
    EXPECT_EQ(messages.shown.size(), 1u);
}

} // namespace
} // namespace relaywright
