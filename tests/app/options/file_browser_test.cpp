/*
 * Drives the file browser window as a user would, with keys, clicks and drags, and checks what it
 * returns and what it does to the files. The fixture fills a temporary folder, and its open()
 * prepares a browser on that folder, shows it and waits for the list. Listing, selecting a
 * proposed name and making thumbnails finish in the event loop, so tests wait for a condition
 * before they look at the result. The outcome is read from the PRV_ members after the browser has
 * been accepted or cancelled. Message boxes go to a recorder, which also supplies the answer to a
 * question.
 */
#include "app/options/file_browser.h"

#include "app/circuit/panel_buttons_window.h"
#include "app/editing/position_window.h"
#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/options/file_browser_panes.h"
#include "app/options/file_preview.h"
#include "app/options/folder_listing.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "app/text/qt_text.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/shared/code_page_scope.h"
#include "shared/writer/file_replace.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace relaywright {
namespace {

using event_pump::waitUntil;
using testing::MessageRecorder;


// A folder of fixture files, the settings in a folder of their own and the
// program values the browser reads, all put back afterwards.
class FileBrowserTest : public ::testing::Test {
protected:
    // The settings get a folder of their own, so no settings file turns up among the listed files.
    QTemporaryDir settingsDir, filesDir;
    // Members are initialised in the order they are declared: filesDir has to come before files,
    // and files before folder.
    QString files = filesDir.path();
    std::string folder = files.toStdString();

    void SetUp() override
    {
        SetSettingsFolder(settingsDir.path().toStdString());
        savedFolders_ = appFolders();
        AppFolders folders = savedFolders_;
        // The browser falls back to the data root when no part of a start folder exists, so it has
        // to point into the fixture.
        folders.dataRoot = folder;
        setAppFolders(folders);
        // Sets the extension the project modes use and keeps the old one for TearDown in one step.
        savedExtension_ = std::exchange(programSettings().app.DiagramFileExtension, "LAD");
        // The mixed case of the extensions and the hidden file are there on purpose: a listing by
        // type has to find both spellings of lad and leave .hidden.lad out.
        for (const char* name : {"plan.LAD", "other.lad", "notes.txt", ".hidden.lad", "legend.LEG"}) touch(name);
        QDir(files).mkdir(QStringLiteral("sub"));
        QImage picture(64, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // This is the single picture in the folder, which is why the thumbnail tests wait for a
        // count of 1.
        picture.save(files + "/picture.bmp");
    }
    void TearDown() override
    {
        programSettings().app.DiagramFileExtension = savedExtension_;
        setAppFolders(savedFolders_);
        SetSettingsFolder("");
    }

    void touch(const QString& name) const
    {
        QFile file(files + "/" + name);
        // A failing ASSERT leaves this function but not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    // The browser as Setup prepares it, shown, its start folder listed.
    std::unique_ptr<frmLoad> open(int32_t mode, const std::string& name, int32_t allowEmpty = 0,
                                  int32_t disableWindows = 0)
    {
        auto browser = std::make_unique<frmLoad>();
        // prepare takes the last two values the other way round from open: first disabling the
        // tool windows, then the leave to return an empty name.
        browser->prepare(mode, folder, name, disableWindows, allowEmpty);
        show(*browser);
        return browser;
    }
    void show(frmLoad& browser)
    {
        browser.show();
        // Keyboard focus goes to the active window, and typeName depends on the name box getting
        // it.
        QApplication::setActiveWindow(&browser);
        // A browser of folders alone shows no file list, so there is no listing to wait for.
        if (browser.displayItems() != kShowFoldersOnly) {
            EXPECT_TRUE(waitUntil([&] { return browser.File1->isListed(); }, event_pump::kGenerousMs));
        }
        event_pump::settle();
    }
    static void typeName(frmLoad& browser, const QString& text)
    {
        browser.txtFileName->setFocus();
        // Keys sent before the focus has arrived could miss what the box does on getting it, such
        // as selecting its text, so the wait comes before clear() and the typing.
        ASSERT_TRUE(waitUntil([&] { return browser.txtFileName->hasFocus(); }, event_pump::kGenerousMs));
        browser.txtFileName->clear();
        QTest::keyClicks(browser.txtFileName, text);
    }
    static std::vector<std::string> listed(const frmLoad& browser)
    {
        std::vector<std::string> names;
        // The names are taken in row order, so comparing the result checks the sorting too.
        for (int32_t i = 0; i < browser.File1->count(); ++i) names.push_back(browser.File1->nameAt(i));
        return names;
    }
    // A double-click as the window system delivers it: a click, then the
    // second press as a double-click, then its release.
    static void doubleClick(QWidget& widget, QPoint at)
    {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, at);
        QTest::mouseDClick(&widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&widget, Qt::LeftButton, {}, at);
    }
    static void drag(QWidget& widget, QPoint from, QPoint to)
    {
        // Both points are in the widget's own coordinates, so a negative one lies above it or to
        // its left: {20, 2} to {20, -38} is 40 pixels up.
        QTest::mousePress(&widget, Qt::LeftButton, {}, from);
        QTest::mouseMove(&widget, to);
        QTest::mouseRelease(&widget, Qt::LeftButton, {}, to);
    }

private:
    AppFolders savedFolders_;
    std::string savedExtension_;
};

TEST_F(FileBrowserTest, ListsTheTypeWithoutRegardToCaseAndNoHiddenEntries)
{
    auto browser = open(browsermode::kOpenProject, "");
    EXPECT_EQ(browser->windowTitle(), QStringLiteral(" Load A Project"));
    EXPECT_EQ(browser->Command1[0]->text(), QStringLiteral("Open"));
    EXPECT_EQ(browser->minimumSize(), QSize(kBrowserMinimumWidth - 7, kBrowserMinimumHeight - 25));
    EXPECT_EQ(browser->ctcomboFileType->currentText(), QStringLiteral("Diagram Files [*.LAD]"));
    // Both spellings of the extension match, the names are sorted, and .hidden.lad is missing
    // although its extension fits.
    EXPECT_EQ(listed(*browser), (std::vector<std::string>{"other.lad", "plan.LAD"}));

    browser->ctcomboFileType->setCurrentIndex(1); // All Files
    // Changing the type lists the folder anew, so the count is waited for. The folder holds six
    // files; without the hidden one five remain, and the folder "sub" is not counted.
    ASSERT_TRUE(waitUntil([&] { return browser->File1->count() == 5; }, event_pump::kGenerousMs));
    EXPECT_EQ(listed(*browser),
              (std::vector<std::string>{"legend.LEG", "notes.txt", "other.lad", "picture.bmp", "plan.LAD"}));
    EXPECT_EQ(browser->PRV_DefaultExt, "*");
}

TEST_F(FileBrowserTest, AProposalThatIsNotListedLeavesAnOpenBrowserEmptyAndASaveBrowserWithTheName)
{
    // An open browser can return a listed file, so a proposal that does not exist is dropped and
    // the button stays disabled.
    auto opening = open(browsermode::kOpenProject, "missing.lad");
    EXPECT_EQ(opening->txtFileName->text(), QString());
    EXPECT_FALSE(opening->Command1[0]->isEnabled());

    // A new name is normal when saving, so it is kept, with its outer blanks trimmed.
    auto saving = open(browsermode::kSaveProject, "  missing  ");
    EXPECT_EQ(saving->txtFileName->text(), QStringLiteral("missing"));
    EXPECT_TRUE(saving->Command1[0]->isEnabled());
    EXPECT_EQ(saving->Command1[0]->text(), QStringLiteral("Save"));
}

TEST_F(FileBrowserTest, AListedProposalIsSelectedAsListed)
{
    auto browser = open(browsermode::kOpenProject, "PLAN.lad");
    // The proposal is matched without regard to case, and the box then takes the spelling of the
    // list. This happens after the listing, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return browser->txtFileName->text() == QStringLiteral("plan.LAD"); }, event_pump::kGenerousMs));
    EXPECT_EQ(browser->File1->selectedCount(), 1);
    EXPECT_TRUE(browser->Command1[0]->isEnabled());
    // The name box selects its whole text when it gets the focus.
    browser->txtFileName->setFocus();
    EXPECT_TRUE(waitUntil([&] { return browser->txtFileName->selectedText() == QStringLiteral("plan.LAD"); },
                          event_pump::kGenerousMs));
}

TEST_F(FileBrowserTest, TypingAListedNameInAnotherCaseSelectsItAsListed)
{
    auto browser = open(browsermode::kOpenProject, "");
    // One letter short of a listed name: nothing is selected, so the button is disabled. The D
    // typed next completes the match, selects the file and changes the typed text to its listed
    // spelling.
    typeName(*browser, QStringLiteral("PLAN.LA"));
    EXPECT_FALSE(browser->Command1[0]->isEnabled());
    QTest::keyClicks(browser->txtFileName, QStringLiteral("D"));
    EXPECT_EQ(browser->txtFileName->text(), QStringLiteral("plan.LAD"));
    EXPECT_EQ(browser->File1->selectedPath(), files + "/plan.LAD");
    EXPECT_TRUE(browser->Command1[0]->isEnabled());

    // A backspace that leads to a listed name leaves the list unselected.
    QTest::keyClicks(browser->txtFileName, QStringLiteral("x"));
    // "plan.LADx" is not listed, so the selection made by the match has to go.
    EXPECT_EQ(browser->File1->selectedCount(), 0);
    QTest::keyClick(browser->txtFileName, Qt::Key_Backspace);
    EXPECT_EQ(browser->txtFileName->text(), QStringLiteral("plan.LAD"));
    EXPECT_EQ(browser->File1->selectedCount(), 0);
    // The text is a listed name again, but this mode goes by the selected file, and there is none.
    EXPECT_FALSE(browser->Command1[0]->isEnabled());

    // A blank typed into an empty box is ignored.
    browser->txtFileName->clear();
    QTest::keyClicks(browser->txtFileName, QStringLiteral(" "));
    EXPECT_EQ(browser->txtFileName->text(), QString());

    browser->Command1[0]->click(); // disabled: nothing happens
    EXPECT_TRUE(browser->isVisible());
}

TEST_F(FileBrowserTest, SavingAppliesTheDefaultExtension)
{
    auto browser = open(browsermode::kSaveProject, "");
    typeName(*browser, QStringLiteral("newplan"));
    browser->Command1[0]->click();
    EXPECT_FALSE(browser->isVisible());
    EXPECT_FALSE(browser->PRV_Cancel);
    // The name has no point, so the extension of the chosen type is added before it is returned.
    EXPECT_EQ(browser->PRV_RetName, "newplan.LAD");
    EXPECT_EQ(browser->PRV_RetPath, folder);
    EXPECT_EQ(browser->PRV_DefaultExt, "LAD");
    EXPECT_EQ(browser->PRV_RetFileFormatIndex, 0);
}

TEST_F(FileBrowserTest, NoToTheOverwriteQuestionKeepsTheBrowserOpenWithTheExtendedName)
{
    MessageRecorder messages;
    // The answer has to be in place before the click, because the question is asked and answered
    // inside it.
    messages.answer(msgbox::kResultNo);
    auto browser = open(browsermode::kSaveProject, "");
    typeName(*browser, QStringLiteral("plan"));
    browser->Command1[0]->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    // The question names plan.LAD though "plan" was typed: the extension is added first and the
    // check for an existing file uses the full name.
    EXPECT_EQ(messages.shown[0].text, "The file '" + folder +
                                          "/plan.LAD' already exists.\r\n\r\nDo you wish to overwrite this file?");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kYesNo | msgbox::kIconQuestion);
    EXPECT_TRUE(browser->isVisible());
    // PRV_Cancel stays true and the returned name stays empty until the browser is really
    // accepted, so a caller cannot take a refused name for a result.
    EXPECT_TRUE(browser->PRV_Cancel);
    EXPECT_EQ(browser->PRV_RetName, "");
    EXPECT_EQ(browser->txtFileName->text(), QStringLiteral("plan.LAD"));

    messages.answer(msgbox::kResultYes);
    // The box already holds plan.LAD, so this second click adds no further extension; the answer
    // is now Yes and the name is returned.
    browser->Command1[0]->click();
    EXPECT_FALSE(browser->PRV_Cancel);
    EXPECT_EQ(browser->PRV_RetName, "plan.LAD");
}

TEST_F(FileBrowserTest, ANameThatCannotBeAFileNameKeepsTheBrowserOpen)
{
    MessageRecorder messages;
    auto browser = open(browsermode::kSaveLog, "");
    typeName(*browser, QStringLiteral("bad|name"));
    browser->Command1[0]->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    // The message shows the name with its extension, so the check comes after the extension rule.
    EXPECT_NE(messages.shown[0].text.find("'bad|name.LOG'"), std::string::npos);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_TRUE(browser->PRV_Cancel);
}

TEST_F(FileBrowserTest, MustUseExtensionIsAppendedUnlessTheNameHoldsIt)
{
    // The test for the extension minds the case: a.RPZ does not end in rpz and becomes a.RPZ.rpz,
    // while a.rpz is left alone.
    for (const auto& [typed, returned] : {std::pair{"a.RPZ", "a.RPZ.rpz"}, std::pair{"a.rpz", "a.rpz"}}) {
        frmLoad browser;
        // The last two arguments are the leave for user actions, such as renaming, and the
        // must-use rule for the extension.
        browser.CustomSettings("Save A Project Wizard Template", kBrowserSave, kShowFoldersAndFiles, 6,
                               "Project Wizard Template Files [*.rpz]|*.rpz", "rpz", 0, "Ok", "Cancel", true, true);
        // The custom mode takes its values from CustomSettings, so that call has to come before
        // prepare.
        browser.prepare(browsermode::kCustom, folder, "", 0, 0);
        show(browser);
        EXPECT_EQ(browser.windowTitle(), QStringLiteral("Save A Project Wizard Template"));
        EXPECT_EQ(browser.Command1[0]->text(), QStringLiteral("Ok"));
        typeName(browser, QString::fromLatin1(typed));
        browser.Command1[0]->click();
        EXPECT_EQ(browser.PRV_RetName, returned);
    }
}

TEST_F(FileBrowserTest, FoldersOnlyReturnsTheFolderAndADoubleClickAccepts)
{
    for (bool byDoubleClick : {false, true}) {
        SCOPED_TRACE(byDoubleClick);
        frmLoad browser;
        browser.CustomSettings("Library Path", kBrowserOpen, kShowFoldersOnly, 4096, "", "", 0, "Ok", "Cancel", true,
                               false);
        // A proposed file name has no meaning when folders alone are shown; the empty returned
        // name below shows that it is ignored.
        browser.prepare(browsermode::kCustom, folder + "/sub", "anything", 0, 0);
        show(browser);
        EXPECT_FALSE(browser.File1->isVisible());
        EXPECT_FALSE(browser.Picture1[1]->isVisible());
        EXPECT_TRUE(browser.Command1[0]->isEnabled());
        if (byDoubleClick) {
            QTreeView& tree = *browser.Dir1;
            // The start folder is the current item of the tree, so the double-click lands on the
            // folder that is expected back.
            const QRect item = tree.visualRect(tree.currentIndex());
            doubleClick(*tree.viewport(), item.center());
        } else {
            browser.Command1[0]->click();
        }
        EXPECT_FALSE(browser.isVisible());
        EXPECT_FALSE(browser.PRV_Cancel);
        EXPECT_EQ(browser.PRV_RetPath, folder + "/sub");
        EXPECT_EQ(browser.PRV_RetName, "");
    }
}

// Every name up to the name box's limit is returned whole with its
// extension; the box holds no more than that limit of what is typed; a name
// too long for the file system is refused with the browser's message.
TEST_F(FileBrowserTest, LongNamesGetTheirExtensionWholeOrAreRefused)
{
    struct Case {
        QString typed;
        std::string returned; // empty: refused
    };
    std::vector<Case> cases;
    // Names of 245 to 255 letters cross the box's limit of 250. From 251 on the rest is cut off,
    // so the longest returned name is 250 + 4 = 254 bytes long, still below the 255 the case after
    // these reaches.
    for (int length = 245; length <= 255; ++length)
        cases.push_back({QString(length, QLatin1Char('c')), std::string(std::min(length, 250), 'c') + ".LAD"});
    // Two bytes in the file system for each "é": 255 bytes with the extension, then 256.
    cases.push_back({QStringLiteral("é") + QString(249, QLatin1Char('c')), "\xE9" + std::string(249, 'c') + ".LAD"});
    // Two such letters and 248 others are 250 characters, which the box accepts, but 252 bytes;
    // with the extension that makes 256, one too many.
    cases.push_back({QStringLiteral("éé") + QString(248, QLatin1Char('c')), ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.size());
        MessageRecorder messages;
        auto browser = open(browsermode::kSaveProject, "");
        // Typing nothing gives the box the focus and empties it before the single key events are
        // sent.
        typeName(*browser, QString());
        // Key by key as a keyboard that has these letters types them.
        for (const QChar letter : c.typed)
            QTest::sendKeyEvent(QTest::Click, browser->txtFileName, Qt::Key_unknown, QString(letter), Qt::NoModifier);
        const QString shown = browser->txtFileName->text();
        EXPECT_EQ(shown, c.typed.left(250));
        // For the refused name, the failure has to be reported here and leave the browser open,
        // with the box unchanged so the name can be shortened.
        browser->Command1[0]->click();
        if (c.returned.empty()) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_NE(messages.shown[0].text.find("cannot be used as a file name"), std::string::npos);
            EXPECT_NE(messages.shown[0].text.find(fromQt(shown) + ".LAD'"), std::string::npos);
            EXPECT_TRUE(browser->isVisible());
            EXPECT_TRUE(browser->PRV_Cancel);
            EXPECT_EQ(browser->txtFileName->text(), shown) << "the box keeps what was typed";
        } else {
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_FALSE(browser->PRV_Cancel);
            EXPECT_EQ(browser->PRV_RetName, c.returned);
        }
    }
}

TEST_F(FileBrowserTest, ADoubleClickOnAFileAccepts)
{
    auto browser = open(browsermode::kOpenProject, "other.lad");
    // The file to be double-clicked is the view's current item, which is settled once the proposal
    // has been selected.
    ASSERT_TRUE(waitUntil([&] { return browser->File1->selectedCount() == 1; }, event_pump::kGenerousMs));
    QAbstractItemView& view = browser->File1->currentView();
    const QRect item = view.visualRect(view.currentIndex());
    doubleClick(*view.viewport(), item.center());
    EXPECT_FALSE(browser->PRV_Cancel);
    EXPECT_EQ(browser->PRV_RetName, "other.lad");
}

// Two names that read the same in the code page: "Пуск.LAD" in code page
// 1251 bytes beside its UTF-8 spelling, as an old archive unpacked beside a
// newer copy leaves them. Each row, opened by a double-click, reads and saves
// its own file and leaves the other as it was.
TEST_F(FileBrowserTest, TwoNamesThatReadTheSameEachOpenAndSaveTheirOwnFile)
{
    // Sets the code page for this test's scope, so that the four bytes of the first name below
    // read as the same letters as the UTF-8 name.
    const rw::testing::CodePageScope cyrillic(1251);
    const std::filesystem::path onDisk = folder;
    const std::string texts[] = {"the old archive's", "the newer copy's"};
    // The first name is four single bytes, the second the same word in UTF-8. To the file system
    // they are different names, so both files can exist in one folder.
    const std::filesystem::path twins[] = {onDisk / "\xCF\xF3\xF1\xEA.LAD", onDisk / "Пуск.LAD"};
    for (int i = 0; i < 2; ++i) std::ofstream(twins[i], std::ios::binary) << texts[i];
    const auto contents = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (int pick = 0; pick < 2; ++pick) {
        SCOPED_TRACE(pick);
        auto browser = open(browsermode::kOpenProject, "");
        FolderListing& model = browser->File1->fileModel();
        std::vector<int> rows;
        // The rows are found by the shown name, since the order of two equal names is not
        // something to rely on.
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.fileName(row) == QStringLiteral("Пуск.LAD")) rows.push_back(row);
        ASSERT_EQ(rows.size(), 2u) << "both are listed under the one name";
        const int row = rows[static_cast<size_t>(pick)];
        // fileSystemPath gives the real path behind a row, which tells the two apart where the
        // shown name cannot.
        const std::filesystem::path chosen = model.fileSystemPath(row);
        const std::filesystem::path other = model.fileSystemPath(rows[static_cast<size_t>(1 - pick)]);
        ASSERT_NE(chosen, other);
        // Read before the save and compared after it: saving one file must not touch its twin.
        const std::string before = contents(other);

        QAbstractItemView& view = browser->File1->currentView();
        doubleClick(*view.viewport(), view.visualRect(model.index(row, FolderListing::kName)).center());
        ASSERT_FALSE(browser->PRV_Cancel);
        // The path passes through the program's own texts here, as in normal use. Reading and
        // writing through it must still lead to the chosen file and not to the one with the same
        // look.
        const std::string path = JoinPath(browser->PRV_RetPath, browser->PRV_RetName);
        const std::optional<std::vector<uint8_t>> read = ReadWholeFile(path);
        ASSERT_TRUE(read);
        EXPECT_EQ(std::string(read->begin(), read->end()), contents(chosen));

        const std::string saved = "saved from row " + std::to_string(pick);
        // The write goes through the same returned path as the read, so a path that led to the
        // other twin would show in both comparisons below.
        ASSERT_TRUE(rw::writeFileReplacing(toFileSystemPath(path),
                                           std::span(reinterpret_cast<const uint8_t*>(saved.data()), saved.size())));
        EXPECT_EQ(contents(chosen), saved);
        EXPECT_EQ(contents(other), before);
    }
    // Each file was saved once, from its own row.
    EXPECT_NE(contents(twins[0]), contents(twins[1]));
    std::filesystem::remove(twins[0]); // Qt cannot name it to remove the folder
}

TEST_F(FileBrowserTest, LeaveToReturnEmptyAcceptsABlankName)
{
    // The -1 gives leave to return no name, which enables the button although the box is empty.
    auto browser = open(browsermode::kSaveLog, "", -1);
    EXPECT_TRUE(browser->Command1[0]->isEnabled());
    browser->Command1[0]->click();
    EXPECT_FALSE(browser->PRV_Cancel);
    // No extension is added to an empty name, so the caller gets an empty text and not ".LOG".
    EXPECT_EQ(browser->PRV_RetName, "");
    EXPECT_EQ(browser->PRV_RetPath, folder);
}

TEST_F(FileBrowserTest, TheCloseBoxAndCancelCancel)
{
    auto closed = open(browsermode::kSaveProject, "plan");
    closed->close();
    EXPECT_FALSE(closed->isVisible());
    // The proposed name was acceptable, yet closing the window must not count as Save.
    EXPECT_TRUE(closed->PRV_Cancel);

    auto cancelled = open(browsermode::kSaveProject, "plan");
    cancelled->Command1[1]->click();
    EXPECT_TRUE(cancelled->PRV_Cancel);
    EXPECT_EQ(cancelled->PRV_RetName, "");
}

TEST_F(FileBrowserTest, ASecondOpeningHasTheSizeViewStyleAndDividersOfTheFirst)
{
    int barTop = 0, dividerPosition = 0;
    {
        // The first browser lives in a scope of its own and is closed before the second is made,
        // so the second can take its layout from what was kept.
        auto first = open(browsermode::kOpenProject, "");
        first->resize(700, 500);
        event_pump::settle();
        // The drag below goes from y = 2 to y = -38, which is 40 pixels up.
        barTop = first->horizontalBarTop() - 40;
        drag(*first->picHDivider, {20, 2}, {20, -38});
        EXPECT_EQ(first->horizontalBarTop(), barTop);
        drag(*first->WindowDivider, {5, 100}, {-35, 100});
        // The position is read back instead of worked out, then compared with where the divider
        // stands and, later, with the second browser.
        dividerPosition = first->previewDividerPosition();
        EXPECT_EQ(dividerPosition, first->WindowDivider->x());
        first->ribFileDisplayType[4]->click();
        EXPECT_EQ(first->viewStyle(), 4);
        first->close();
    }
    auto second = open(browsermode::kOpenProject, "");
    EXPECT_EQ(second->size(), QSize(700, 500));
    EXPECT_EQ(second->viewStyle(), 4);
    EXPECT_TRUE(second->ribFileDisplayType[4]->isChecked());
    EXPECT_EQ(second->horizontalBarTop(), barTop);
    EXPECT_EQ(second->previewDividerPosition(), dividerPosition);
    // The list has to start right under the restored bar; a restored number that did not move the
    // panes would fail here.
    EXPECT_EQ(second->File1->y(), barTop + kHorizontalBarHeight);

    // A mode without the preview keeps a size of its own.
    auto other = open(browsermode::kSaveLog, "");
    EXPECT_NE(other->size(), QSize(700, 500));
}

TEST_F(FileBrowserTest, ThePreviewDividerParksAndOpensThePane)
{
    auto browser = open(browsermode::kOpenProject, "");
    EXPECT_TRUE(browser->previewEnabled());
    EXPECT_TRUE(browser->picPreview->isVisible());
    EXPECT_EQ(browser->sspanelWindowDividerClose->text(), QStringLiteral(">>"));
    EXPECT_EQ(browser->sspanelWindowDividerClose->toolTip(), QStringLiteral("Open The Preview Window"));

    browser->sspanelWindowDividerClose->click();
    EXPECT_TRUE(browser->previewParked());
    EXPECT_EQ(browser->sspanelWindowDividerClose->text(), QStringLiteral("<<"));
    // Parked, the divider lies against the right edge and the pane has no room, so it is hidden.
    EXPECT_EQ(browser->WindowDivider->x(), browser->width() - kPreviewDividerWidth);
    EXPECT_FALSE(browser->picPreview->isVisible());
    // A file selected while the pane is parked is not previewed.
    browser->File1->selectItem(0);
    EXPECT_EQ(browser->picPreview->previewedFile(), "");

    browser->sspanelWindowDividerClose->click();
    EXPECT_FALSE(browser->previewParked());
    // Parking does not overwrite the stored position, so the divider can return to it.
    EXPECT_EQ(browser->WindowDivider->x(), browser->previewDividerPosition());
    // The list holds other.lad and plan.LAD. Row 0 was selected while parked, so row 1 is a change
    // of selection and makes the open pane load a file.
    browser->File1->selectItem(1);
    EXPECT_EQ(browser->picPreview->previewedFile(), folder + "/plan.LAD");

    auto without = open(browsermode::kSaveProject, "");
    EXPECT_FALSE(without->WindowDivider->isVisible());
    EXPECT_FALSE(without->picPreview->isVisible());
}

TEST_F(FileBrowserTest, ToolWindowsAreDisabledWhileTheBrowserIsOpenWhenAsked)
{
    // Both tool windows have to exist before the browser opens, or there would be nothing to
    // disable.
    setPanelButtonsWindowShown(true);
    frmPanelButtons* panel = panelButtonsWindow();
    ASSERT_NE(panel, nullptr);
    ShowPositionWindow();
    frmGetPosition* position = positionWindow();
    ASSERT_NE(position, nullptr);
    // The last argument asks for the tool windows to be disabled; closing the browser has to
    // enable them again.
    auto browser = open(browsermode::kOpenProject, "", 0, -1);
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(position->isEnabled());
    browser->close();
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_TRUE(position->isEnabled());

    auto notAsked = open(browsermode::kOpenProject, "");
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_TRUE(position->isEnabled());
    // The two windows belong to the program and not to this test, so they are removed here to keep
    // them out of later tests.
    destroyPanelButtonsWindow();
    position->close();
    UnloadGetPositionWindow();
    EXPECT_EQ(positionWindow(), nullptr);
}

TEST_F(FileBrowserTest, AStartFolderThatDoesNotExistOpensItsNearestExistingParent)
{
    auto browser = std::make_unique<frmLoad>();
    // Neither "gone" nor "deeper" exists, so the search climbs two levels and stops at "sub".
    browser->prepare(browsermode::kOpenProject, folder + "/sub/gone/deeper", "", 0, 0);
    show(*browser);
    EXPECT_EQ(browser->Dir1->selectedFolder(), files + "/sub");

    auto foreign = std::make_unique<frmLoad>();
    // A path with a drive letter has no existing parent here, so the start folder becomes the data
    // root that SetUp placed in the fixture.
    foreign->prepare(browsermode::kOpenProject, "C:\\Users\\someone", "", 0, 0);
    show(*foreign);
    EXPECT_EQ(foreign->Dir1->selectedFolder(), files); // the data root
}

// Every folder of the tree lists its subfolders when it is expanded, by the
// Right key or a click on its arrow: the folder the browser opened in, its
// sibling, a folder further off, and again after its parent was collapsed;
// a folder so shown opens with a double click. (The folders are found by
// walking the rows the view shows: asking the model for a path would list
// that path itself. Folders are held, and waited on, by persistent indexes:
// the model sorts a folder's rows again as its entries arrive.)
TEST_F(FileBrowserTest, EveryFolderOfTheTreeShowsItsSubfoldersWhenExpanded)
{
    for (const char* made : {"sub/one", "sub/two", "sibling/three", "far/away/four", "far/away/five"})
        ASSERT_TRUE(QDir(files).mkpath(QString::fromLatin1(made)));
    frmLoad browser;
    browser.CustomSettings("Library Path", kBrowserOpen, kShowFoldersOnly, 4096, "", "", 0, "Ok", "Cancel", true,
                           false);
    // The browser opens in "sub", so the tree's current item is a folder with a parent, siblings
    // and subfolders of its own.
    browser.prepare(browsermode::kCustom, folder + "/sub", "", 0, 0);
    show(browser);
    FolderTree& tree = *browser.Dir1;
    // The rows are drawn on the viewport, so mouse events go there, while keys go to the tree
    // itself.
    QWidget& rows = *tree.viewport();

    // The names the view shows under `parent`, once it is expanded.
    const auto shown = [&](const QPersistentModelIndex& parent) {
        QStringList names;
        if (!tree.isExpanded(parent)) return names;
        for (int row = 0; row < tree.model()->rowCount(parent); ++row) {
            const QModelIndex child = tree.model()->index(row, 0, parent);
            // A row can be in the model and not yet laid out by the view; such a row has no valid
            // rectangle and does not count as shown.
            if (tree.visualRect(child).isValid()) names.push_back(child.data().toString());
        }
        // Entries arrive in no fixed order, so the names are sorted before they are compared.
        names.sort();
        return names;
    };
    const auto showsAtLast = [&](const QPersistentModelIndex& parent, const QStringList& expected) {
        const bool all = waitUntil([&] { return shown(parent) == expected; }, event_pump::kGenerousMs);
        // Compares once more after the wait, so a failure prints both lists and not just that time
        // ran out.
        EXPECT_EQ(shown(parent), expected);
        return all;
    };
    const auto shownChild = [&](const QPersistentModelIndex& parent, const QString& name) {
        QModelIndex found;
        waitUntil([&] {
            for (int row = 0; row < tree.model()->rowCount(parent) && !found.isValid(); ++row)
                if (tree.model()->index(row, 0, parent).data().toString() == name)
                    found = tree.model()->index(row, 0, parent);
            return found.isValid();
        }, event_pump::kGenerousMs);
        // A row outside the visible part could not be clicked, so it is scrolled into view before
        // its index is returned.
        if (found.isValid()) tree.scrollTo(found);
        return found;
    };
    // A folder takes keys and clicks on its arrow once the model knows it is
    // one (its arrow shows), as a person would see before pressing.
    const auto arrowShown = [&](const QPersistentModelIndex& index) {
        return waitUntil([&] { return tree.model()->hasChildren(index); }, event_pump::kGenerousMs);
    };
    // The Right key on a folder, which opens it.
    const auto pressRightToOpen = [&](const QPersistentModelIndex& index) {
        QTest::keyClick(&tree, Qt::Key_Right);
        return waitUntil([&] { return tree.isExpanded(index); }, event_pump::kGenerousMs);
    };
    const auto clickArrow = [&](const QPersistentModelIndex& index) {
        EXPECT_TRUE(arrowShown(index)) << "its expand arrow";
        tree.scrollTo(index);
        const QRect item = tree.visualRect(index);
        // The arrow lies in the indentation left of the item's rectangle; half an indentation to
        // the left of its edge hits the middle of it.
        QTest::mouseClick(&rows, Qt::LeftButton, {}, QPoint(item.left() - tree.indentation() / 2, item.center().y()));
    };
    const auto select = [&](const QPersistentModelIndex& index) {
        tree.scrollTo(index);
        QTest::mouseClick(&rows, Qt::LeftButton, {}, tree.visualRect(index).center());
    };

    tree.setFocus();
    ASSERT_TRUE(waitUntil([&] { return tree.hasFocus(); }, event_pump::kGenerousMs));
    // Held as a persistent index, because an ordinary one could point to another row once the
    // siblings are listed and sorted.
    const QPersistentModelIndex opened = tree.currentIndex();
    ASSERT_EQ(tree.fileModel().filePath(opened), files + "/sub");
    ASSERT_TRUE(arrowShown(opened));
    ASSERT_TRUE(pressRightToOpen(opened));
    EXPECT_TRUE(showsAtLast(opened, {QStringLiteral("one"), QStringLiteral("two")}));

    const QPersistentModelIndex top = opened.parent();
    const QPersistentModelIndex sibling = shownChild(top, QStringLiteral("sibling"));
    ASSERT_TRUE(sibling.isValid());
    clickArrow(sibling);
    EXPECT_TRUE(showsAtLast(sibling, {QStringLiteral("three")}));

    const QPersistentModelIndex far = shownChild(top, QStringLiteral("far"));
    ASSERT_TRUE(far.isValid());
    clickArrow(far);
    ASSERT_TRUE(showsAtLast(far, {QStringLiteral("away")}));
    const QPersistentModelIndex away = shownChild(far, QStringLiteral("away"));
    // The Right key works on the current item, so "away" has to be selected before it is pressed.
    select(away);
    ASSERT_TRUE(arrowShown(away));
    ASSERT_TRUE(pressRightToOpen(away));
    EXPECT_TRUE(showsAtLast(away, {QStringLiteral("five"), QStringLiteral("four")}));

    // Collapsed with their parent and opened again, the folders keep their arrows and subfolders.
    select(top);
    // The Left key collapses the selected folder when it is open, and the Right key below opens it
    // again.
    QTest::keyClick(&tree, Qt::Key_Left);
    ASSERT_TRUE(waitUntil([&] { return !tree.isExpanded(top); }, event_pump::kGenerousMs));
    QTest::keyClick(&tree, Qt::Key_Right);
    const QPersistentModelIndex siblingAgain = shownChild(top, QStringLiteral("sibling"));
    ASSERT_TRUE(siblingAgain.isValid());
    EXPECT_TRUE(tree.model()->hasChildren(siblingAgain)) << "its expand arrow";
    // The folder was expanded earlier and may still be so. A click on its arrow would then close
    // it, so it is collapsed first.
    tree.collapse(siblingAgain);
    clickArrow(siblingAgain);
    EXPECT_TRUE(showsAtLast(siblingAgain, {QStringLiteral("three")}));

    // Both parents must be open, or "four" would have no row to double-click.
    tree.expand(far);
    tree.expand(away);
    const QPersistentModelIndex four = shownChild(away, QStringLiteral("four"));
    ASSERT_TRUE(four.isValid());
    doubleClick(rows, tree.visualRect(four).center());
    EXPECT_FALSE(browser.isVisible());
    EXPECT_FALSE(browser.PRV_Cancel);
    EXPECT_EQ(browser.PRV_RetPath, folder + "/far/away/four");
}

TEST_F(FileBrowserTest, PicturesShowAsThumbnails)
{
    auto browser = open(browsermode::kLoadPicture, "");
    EXPECT_EQ(browser->PRV_DefaultExt, "");
    EXPECT_EQ(browser->ctcomboFileType->currentText(), QStringLiteral("Image Files [*.JPG]"));
    browser->ctcomboFileType->setCurrentIndex(1);
    // The default extension follows the type chosen in the box: it is empty when the browser opens
    // with JPG, and becomes BMP on the change.
    EXPECT_EQ(browser->PRV_DefaultExt, "BMP");
    ASSERT_TRUE(waitUntil([&] { return browser->File1->count() == 1; }, event_pump::kGenerousMs));
    browser->ribFileDisplayType[viewstyle::kThumbnails]->click();
    // The thumbnails are made after the view has switched, so their number is waited for.
    EXPECT_TRUE(waitUntil([&] { return browser->File1->thumbnailCount() == 1; }, event_pump::kGenerousMs));
}

TEST_F(FileBrowserTest, UserActionsRenameMakeFoldersAndMoveToTheTrash)
{
    QTemporaryDir dataHome;
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    // The trash lies under XDG_DATA_HOME, so pointing it to a temporary folder keeps the test out
    // of the user's own trash. It has to be set before anything is moved.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    MessageRecorder messages;
    auto browser = open(browsermode::kOpenProject, "");
    FolderListing& model = browser->File1->fileModel();
    EXPECT_FALSE(model.isReadOnly());

    const QModelIndex other = model.index(0, FolderListing::kName);
    ASSERT_EQ(model.fileName(0), QStringLiteral("other.lad"));
    // Both renames are refused with a message, the first for its character and the second because
    // plan.LAD exists, so two messages are expected.
    EXPECT_FALSE(model.setData(other, QStringLiteral("bad|name.lad")));
    EXPECT_FALSE(model.setData(other, QStringLiteral("plan.LAD")));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_NE(messages.shown[1].text.find("already used"), std::string::npos);
    EXPECT_TRUE(model.setData(other, QStringLiteral("renamed.lad")));
    EXPECT_TRUE(QFile::exists(files + "/renamed.lad"));

    EXPECT_EQ(browseractions::makeNewFolder(files), files + "/New Folder");
    // The second folder finds the plain name taken, and counting then starts at 2.
    EXPECT_EQ(browseractions::makeNewFolder(files), files + "/New Folder (2)");

    messages.answer(msgbox::kResultNo);
    // With No as the answer the function returns false and the file must still be there.
    EXPECT_FALSE(browseractions::moveToTrash({toFileSystemPath(files + "/notes.txt")}, browser.get()));
    EXPECT_TRUE(QFile::exists(files + "/notes.txt"));
    messages.answer(msgbox::kResultYes);
    EXPECT_TRUE(browseractions::moveToTrash({toFileSystemPath(files + "/notes.txt")}, browser.get()));
    EXPECT_FALSE(QFile::exists(files + "/notes.txt"));
    EXPECT_EQ(messages.shown.back().text, "Do you wish to move 'notes.txt' to the trash?");
    // A null value means the variable was not set, which differs from being set to nothing, so it
    // is removed instead of written back.
    if (savedDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedDataHome);
}

TEST_F(FileBrowserTest, UserActionsCanBeSwitchedOff)
{
    frmLoad browser;
    browser.CustomSettings("Insert Image", kBrowserOpen, kShowFoldersAndFiles, 4096, "All Files [*.*]|*.*", "*", 0,
                           "", "", false, false);
    browser.prepare(browsermode::kCustom, folder, "", 0, 0);
    show(browser);
    // Refusing user actions has to reach both models, the file list and the folder tree, since
    // entries can be renamed in either.
    EXPECT_TRUE(browser.File1->fileModel().isReadOnly());
    EXPECT_TRUE(browser.Dir1->fileModel().isReadOnly());
    EXPECT_FALSE(browser.Dir1->userActions());
    // The filter "*" gives no default extension, so nothing would be added to a returned name.
    EXPECT_EQ(browser.PRV_DefaultExt, "");
    EXPECT_EQ(browser.Command1[0]->text(), QStringLiteral("Open"));
}

// Pictures of the three kinds of browser, for a person to look at.
TEST_F(FileBrowserTest, Screenshots)
{
    const auto save = [](frmLoad& browser, const char* name) {
        event_pump::settle();
        const QImage image = browser.grab().toImage();
        EXPECT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QString::fromStdString(::testing::TempDir()) + name));
    };
    auto project = open(browsermode::kOpenProject, "plan.LAD");
    project->resize(780, 540);
    save(*project, "file_browser_mode34.png");

    auto pictures = open(browsermode::kLoadPicture, "");
    // The types are JPG, BMP, WMF, ICO and all files, so index 4 is the last. The folder then
    // lists five files, of which one is a picture.
    pictures->ctcomboFileType->setCurrentIndex(4); // All Files
    pictures->ribFileDisplayType[viewstyle::kThumbnails]->click();
    EXPECT_TRUE(waitUntil([&] { return pictures->File1->thumbnailCount() == 1; }, event_pump::kGenerousMs));
    save(*pictures, "file_browser_mode11.png");

    // The file list in each of the other view styles, on one sheet.
    touch(QStringLiteral("a rather long name of a diagram file for the list.lad"));
    auto styles = open(browsermode::kOpenProject, "");
    styles->ctcomboFileType->setCurrentIndex(1);
    // The five visible files and the long name just added make six.
    ASSERT_TRUE(waitUntil([&] { return styles->File1->count() == 6; }, event_pump::kGenerousMs));
    // Two by two pictures with margins of 10 around and between them, three in each direction,
    // hence the 30.
    QImage sheet(2 * styles->File1->width() + 30, 2 * styles->File1->height() + 30, QImage::Format_RGB32);
    sheet.fill(Qt::gray);
    {
        // The painter has a block of its own because it must let go of the sheet before the sheet
        // is saved.
        QPainter painter(&sheet);
        int shot = 0;
        for (int32_t style : {viewstyle::kLargeIcons, viewstyle::kSmallIcons, viewstyle::kList, viewstyle::kDetails}) {
            styles->ribFileDisplayType[static_cast<size_t>(style)]->click();
            event_pump::settle();
            // The remainder gives the column and the quotient the row, so shot 3 goes to the lower
            // right.
            painter.drawImage(10 + (shot % 2) * (styles->File1->width() + 10),
                              10 + (shot / 2) * (styles->File1->height() + 10), styles->File1->grab().toImage());
            ++shot;
        }
    }
    EXPECT_TRUE(sheet.save(QString::fromStdString(::testing::TempDir()) + "file_browser_view_styles.png"));

    frmLoad library;
    library.CustomSettings("Library Path", kBrowserOpen, kShowFoldersOnly, 4096, "", "", 0, "Ok", "Cancel", true,
                           false);
    library.prepare(browsermode::kCustom, folder, "", 0, 0);
    show(library);
    save(library, "file_browser_library_path.png");
}

} // namespace
} // namespace relaywright
