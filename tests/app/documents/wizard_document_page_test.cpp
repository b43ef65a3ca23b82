// The new-project wizard's document pages: showing a page loads the record's
// file (a bare name from "Documents") and applies its page once per template,
// Enter loads the typed file, Browse reads by the chosen type and remembers
// folder and type, Clear, Options... showing the new page at once, the zoom
// rule, and a picture of the page.

#include "app/documents/wizard_document_page.h"

#include "app/documents/document_layout.h"
#include "app/documents/document_services.h"
#include "app/files/app_folders.h"
#include "app/options/file_browser.h"
#include "app/options/page_options.h"
#include "app/settings/settings_ini.h"
#include "shared/le_codec.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/settings/settings_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace relaywright {
namespace {

namespace fs = std::filesystem;

// The page edits record_.MainDocument itself, so the tests act on the page's controls and then
// read the record. The application folders and the file browser handler are shared by the whole
// program and are put back after each test.
class WizardDocuments : public testing::SettingsFolderTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the `folder` used below comes from it.
        testing::SettingsFolderTest::SetUp();
        saved_ = appFolders();
        AppFolders folders = saved_;
        folders.dataRoot = folder;
        setAppFolders(folders);
        fs::create_directories(fs::path(folder) / "Documents");
        write("Documents/Intro.htm", "<h1>Motor control</h1><p>Lesson one: the <b>start</b> and stop station.</p>");
        write("lesson.txt", "<i>read as a page</i>");
        write("plain.txt", "typed path");
        SetProjectTemplateDefaults(record_);
        // The name has to be in the record before the page is built, because the constructor
        // already fills the path box from it.
        setFileName("Intro.htm");
        // The handler reads `answer` when Browse is clicked, not now, so a test can set it at any
        // time before the click. Left untouched, it stands for a cancelled browser.
        previousBrowser_ = SetFileBrowserHandler([this](const FileBrowserRequest&) { return answer; });
        page_ = std::make_unique<WizardDocumentPage>(kMainDocumentIndex, record_.MainDocument, nullptr);
        page_->resize(760, 420);
    }
    void TearDown() override
    {
        // The page goes while its record and folders are still in place. The handler captures this
        // fixture, so it must be replaced before the fixture is destroyed.
        page_.reset();
        SetFileBrowserHandler(std::move(previousBrowser_));
        setAppFolders(saved_);
        testing::SettingsFolderTest::TearDown();
    }

    void write(const std::string& name, const std::string& text) const
    {
        // Binary mode keeps line ends as given, and the stream closes at the end of the statement,
        // so the file is complete before the page reads it.
        std::ofstream(fs::path(folder) / name, std::ios::binary) << text;
    }
    void setFileName(const std::string& name)
    {
        // FileName is a fixed field of 260 bytes; the length given here and in fileName() must
        // match it.
        rw::le::storeText(reinterpret_cast<uint8_t*>(record_.MainDocument.FileName), name, 260);
    }
    std::string fileName() const
    {
        return rw::le::trim(rw::le::loadText(reinterpret_cast<const uint8_t*>(record_.MainDocument.FileName), 260));
    }
    QString previewText() const { return page_->txPreview->content().text().toPlainText(); }
    static std::string wizardSetting(const char* key)
    {
        // "(none)" is the default handed to the reader, which tells a key that was never written
        // from one stored empty.
        return iniText(GetIniValue("", "New Project Wizard", key, std::string("(none)"), kIniText));
    }

    ProjectTemplateRecord record_;
    // Works on record_, so it is declared after it and would be destroyed before it.
    std::unique_ptr<WizardDocumentPage> page_;
    testing::MessageRecorder messages_;
    FileBrowserAnswer answer;

private:
    AppFolders saved_;
    FileBrowserHandler previousBrowser_;
};

TEST_F(WizardDocuments, ShowingLoadsTheRecordsFileAndAppliesItsPageOncePerTemplate)
{
    EXPECT_EQ(page_->txtDocumentPath->text(), QStringLiteral("Intro.htm"));
    // Building the page fills only the path box; the document itself is loaded by ShowPage, which
    // finds the bare name under "Documents".
    page_->ShowPage();
    EXPECT_EQ(previewText(), QStringLiteral("Motor control\nLesson one: the start and stop station."));
    EXPECT_EQ(page_->pageSettingsMark, "1");
    EXPECT_EQ(page_->txPreview->content().page.width, record_.MainDocument.PageWidth);
    EXPECT_EQ(page_->txPreview->content().page.viewMode, record_.MainDocument.ViewMode);

    // No such file exists in the folder, yet the message is about the type: the ending is judged
    // before a missing file could be reported. TemplateLoaded empties the mark, so that the next
    // ShowPage applies the page settings again.
    setFileName("notes.xyz");
    page_->TemplateLoaded();
    EXPECT_EQ(page_->pageSettingsMark, "");
    page_->ShowPage();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "The document specified is not a supported file type.");
    EXPECT_EQ(messages_.shown[0].title, "File Type Not Supported");
    EXPECT_TRUE(previewText().isEmpty());
    EXPECT_EQ(fileName(), "notes.xyz") << "the path stays in the record";
}

TEST_F(WizardDocuments, EnterLoadsTheTypedFileAndTheBoxReachesTheRecordOnCommit)
{
    page_->txtDocumentPath->setText(QString::fromStdString(folder + "/plain.txt"));
    // The key goes straight to the box. It must come back accepted, since an ignored key press is
    // passed on to the parent widgets.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(page_->txtDocumentPath, &enter));
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(previewText(), QStringLiteral("typed path"));
    EXPECT_EQ(fileName(), "Intro.htm") << "written when the box is left";
    page_->commit();
    EXPECT_EQ(fileName(), folder + "/plain.txt");

    // Unlike typing, Clear reaches the record at once, without commit().
    page_->cmdClear->click();
    EXPECT_EQ(fileName(), "");
    EXPECT_TRUE(page_->txtDocumentPath->text().isEmpty());
    EXPECT_TRUE(previewText().isEmpty());
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(WizardDocuments, BrowseReadsByTheChosenTypeAndRemembersItsFolderAndType)
{
    page_->cmdBrowse->click(); // cancelled
    EXPECT_EQ(wizardSetting("Document Path"), "(none)");
    EXPECT_EQ(fileName(), "Intro.htm");

    // The chosen type wins over the file's ending: read as "htm", the <i> tags vanish from the
    // preview. The record gets folder, "/" and name, again without commit().
    answer = {false, folder, "lesson.txt", 4, "htm"}; // a .txt under the HTML type
    page_->cmdBrowse->click();
    EXPECT_EQ(fileName(), folder + "/lesson.txt");
    EXPECT_EQ(page_->txtDocumentPath->text().toStdString(), folder + "/lesson.txt");
    EXPECT_EQ(previewText(), QStringLiteral("read as a page"));
    EXPECT_EQ(wizardSetting("Document Path"), folder);
    EXPECT_EQ(wizardSetting("Document Type"), "htm");
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(WizardDocuments, PreviewZoomFollowsTheWidthWithinTenToAHundred)
{
    // 6120 of 12240 is 50 percent. 100 of 12240 is under 1 and is raised to 10, 30000 would be 245
    // and is cut to 100, and a negative width also ends at 10.
    const std::array<std::array<float, 3>, 4> cases = {{
        {6120, 12240, 50}, {100, 12240, 10}, {30000, 12240, 100}, {-50, 12240, 10}}};
    for (const auto& [available, width, zoom] : cases) EXPECT_FLOAT_EQ(PreviewZoomPercent(available, width), zoom);
}

TEST_F(WizardDocuments, OptionsShowsTheNewPageAtOnce)
{
    record_.MainDocument.ViewMode = 2;
    page_->ShowPage();
    const int32_t portraitPages = page_->txPreview->pageCount();
    // Queued before the click on Options, because that click returns only after the modal dialog
    // has closed.
    QTimer::singleShot(0, [] {
        auto* form = dynamic_cast<frmNewProjectPageOptions*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->ctoptOrientation[1]->click();
        form->cmdOk->click();
    });
    page_->cmdOptions->click();
    EXPECT_EQ(record_.MainDocument.PageOrientation, 1);
    const docfile::PageSettings& shown = page_->txPreview->content().page;
    EXPECT_EQ(shown.landscape, 1);
    // Pixels times 15 gives twips at 96 dots per inch, less 1200 for the surround. A preview 700
    // pixels wide leaves 10500 - 1200 = 9300. On a landscape page the height lies across, so the
    // zoom is measured against it: with a height of 15840 that is 58.7, cut to 58.
    const float available = std::round(static_cast<float>(page_->txPreview->width() * 15 - 1200));
    EXPECT_EQ(shown.zoom, static_cast<int32_t>(PreviewZoomPercent(available, static_cast<float>(shown.height))));
    EXPECT_GE(page_->txPreview->pageCount(), portraitPages);

    page_->show();
    EXPECT_GT(page_->txPreview->verticalScrollBar()->maximum(), 0) << "the page is taller than the preview";
    // The bar appears only once layout events have run, so the test waits for it, for ten seconds
    // at most.
    EXPECT_TRUE(event_pump::waitUntil([this] { return page_->txPreview->verticalScrollBar()->isVisible(); }, 10000));
    EXPECT_TRUE(page_->grab().save(QString::fromStdString(::testing::TempDir() + "wizard_document_page.png")));
}

} // namespace
} // namespace relaywright
