// The new-project wizard over a template folder of the test's own: the list
// and the template opened first, Finish, Save As and Delete with their files,
// the number fields' limits, the messages, and pictures of pages 0 and 1.

#include "app/circuit/sound_dialogs.h"
#include "app/documents/wizard_content_pages.h"
#include "app/options/new_project.h"

#include "app/files/paths.h"
#include "app/options/file_browser.h"
#include "app/options/new_project_rules.h"
#include "app/project/project_commands.h"
#include "app/settings/settings_ini.h"
#include "shared/le_codec.h"
#include "tests/app/event_pump.h"
#include "tests/app/file_bytes.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using testing::MessageRecorder;
using testing::readBytes;
using testing::writeBytes;

// Only the start of the message; the reason given by the system follows it.
constexpr const char* kSaveError = "The following error has occurred while trying to save the project template:";

// Gives each test a template folder, settings folder and default record of its own, and answers
// the file browser from a field instead of opening it. The folders, the browser handler and the
// wizard services are program-wide, so they are set before each test and reset or cleared after
// it.
class NewProjectWizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        program_test::TestFolders prepared = program_test::prepareProgramTest("new_project_");
        folder = prepared.folder;
        templates = folder / "Project Wizard Templates";
        fs::create_directories(templates);
        prepared.folders.projectWizardTemplates = templates.string();
        prepared.folders.soundEffectLibraries = prepared.program + "/Sound Effect Libraries";
        program_test::useFolders(prepared);
        // The settings file lives in the test's folder too, so the last template name written by
        // one test does not reach the next.
        SetSettingsFolder(folder.string());
        SetProjectTemplateDefaults(record);
        newProjectWizardServices().makePage = MakeWizardContentPage; // as the start-up sets it
        // Keeps the mode of each request for the test to check and returns whatever browserAnswer
        // holds at that moment. The handler captures the fixture, which is why TearDown has to
        // remove it.
        SetFileBrowserHandler([this](const FileBrowserRequest& request) {
            browserModes.push_back(request.mode);
            return browserAnswer;
        });
    }
    void TearDown() override
    {
        SetFileBrowserHandler(nullptr);
        SetSettingsFolder("");
        resetNewProjectWizardServices();
        std::error_code ignored;
        // A test may have locked this folder, and its files cannot be deleted until it is writable
        // again. The error code keeps a failure here from throwing.
        fs::permissions(templates, fs::perms::all, ignored);
        fs::remove_all(folder);
    }

    void writeTemplate(const std::string& file, const ProjectTemplateRecord& r)
    {
        // A failed assertion returns from this helper only; the calling test goes on.
        ASSERT_TRUE(WriteProjectTemplateFile((templates / file).string(), r).succeeded());
    }
    ProjectTemplateRecord withRungs(int32_t rungs)
    {
        ProjectTemplateRecord r;
        SetProjectTemplateDefaults(r);
        r.Rungs = rungs;
        return r;
    }
    std::string lastTemplateName()
    {
        // The "?" is the answer when the key is missing, which tells a name never written from an
        // empty one.
        return iniText(GetIniValue("", wizard::kSection, wizard::kLastTemplateKey, std::string("?"), kIniText));
    }
    static void savePicture(QWidget& widget, const std::string& name)
    {
        // Pictures go to the test's temporary folder for a person to look at; no check compares
        // them.
        QImage picture(widget.size(), QImage::Format_ARGB32);
        widget.render(&picture);
        picture.save(QString::fromStdString(::testing::TempDir() + name));
    }

    fs::path folder, templates;
    // The wizard works on this very record, not on a copy, so tests read the effect of a field or
    // a selection here.
    ProjectTemplateRecord record;
    std::vector<int32_t> browserModes;
    // Left at its default value, it counts as a cancelled browser.
    FileBrowserAnswer browserAnswer;
};

// Goes through the wizard with an empty template folder. Default is listed although no file backs
// it, and finishing creates that file.
TEST_F(NewProjectWizard, WithoutTemplatesOnlyDefaultIsListedAndFinishWritesIt)
{
    frmNewProject wizard(record, projectTemplateContext());
    EXPECT_EQ(wizard.templateEntries(), std::vector<std::string>{"Default"});
    EXPECT_EQ(wizard.selectedTemplate(), 0);
    EXPECT_EQ(wizard.currentPage(), 0);
    EXPECT_FALSE(wizard.cmdPrevious->isEnabled());
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("  New Project Wizard "));
    wizard.show();
    // Lets pending layout and paint events run, so that the picture shows the finished page.
    event_pump::settle();
    savePicture(wizard, "new_project_page0.png");
    wizard.selectPage(3); // the label page of the documents
    event_pump::settle();
    savePicture(wizard, "new_project_page3.png");
    wizard.selectPage(2); // the main document's page of the documents
    event_pump::settle();
    EXPECT_TRUE(wizard.contentPage[2]->widget()->isVisible());
    savePicture(wizard, "new_project_page2.png");
    wizard.finish();
    const fs::path written = templates / "Default.rpz";
    // The exact size pins the file format: a written template has the same length whatever its
    // settings.
    EXPECT_EQ(fs::file_size(written), 8986u);
    EXPECT_EQ(wizard.PRV_RetPath, JoinPath(templates.string(), "Default.rpz"));
    // 0 means finished; closing the window instead leaves -1, as the next test shows.
    EXPECT_EQ(wizard.PRV_Cancel, 0);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(lastTemplateName(), "Default");
    // The built-in settings pass the shipped sound library's check.
    ProjectTemplateRecord read;
    // Reading the file back applies the same checks as opening a template, so the defaults must be
    // settings that the program itself accepts.
    EXPECT_EQ(LoadProjectTemplate(written.string(), read, projectTemplateContext()), TemplateRead::Read);
}

TEST_F(NewProjectWizard, TheLastTemplateOpensAndAnUnknownNameGivesDefault)
{
    writeTemplate("Pumps.rpz", withRungs(20));
    // Stored with other case and outer spaces on purpose: the match has to ignore both.
    WriteIniValue(MainSettingsFile(), wizard::kSection, wizard::kLastTemplateKey, " pumps ");
    {
        frmNewProject wizard(record, projectTemplateContext());
        ASSERT_EQ(wizard.templateEntries(), (std::vector<std::string>{"Default", "Pumps"}));
        EXPECT_EQ(wizard.selectedTemplate(), 1);
        EXPECT_EQ(wizard.ctnRungs->value(), 20);
        // Opening the wizard already loads the chosen template into the caller's record.
        EXPECT_EQ(record.Rungs, 20);
    }
    WriteIniValue(MainSettingsFile(), wizard::kSection, wizard::kLastTemplateKey, "Gone");
    frmNewProject wizard(record, projectTemplateContext());
    EXPECT_EQ(wizard.selectedTemplate(), 0);
    // The 20 left by the first wizard has to be replaced: falling back to Default loads the
    // default settings too, it does not merely select the entry.
    EXPECT_EQ(record.Rungs, 50);
    wizard.close();
    EXPECT_EQ(wizard.PRV_Cancel, -1);
    EXPECT_EQ(lastTemplateName(), "Gone"); // a cancelled wizard writes nothing
}

TEST_F(NewProjectWizard, DeletingRemovesExactlyOneFileAndSelectsItsNeighbour)
{
    // A file really named "*". If the deletion took its name as a wildcard, a.rpz would vanish
    // with it.
    writeTemplate("*.rpz", withRungs(21));
    writeTemplate("a.rpz", withRungs(22));
    frmNewProject wizard(record, projectTemplateContext());
    const std::vector<std::string> entries = wizard.templateEntries();
    ASSERT_EQ(entries.size(), 3u);
    // Collects the message boxes from here on and supplies their answers, so none waits for a
    // click.
    MessageRecorder messages;
    wizard.selectTemplate(0);
    wizard.deleteTemplate();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The 'Default' template cannot be deleted.");
    EXPECT_EQ(messages.shown[0].title, "Delete Template");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kIconInformation);

    // Looked up by file name, so the test does not depend on the order in which the folder lists
    // its files.
    const int32_t star = *templateEntryOfFile(entries, "*.rpz");
    wizard.selectTemplate(star);
    // The same deletion is asked for twice: No must leave the file, Yes must remove it.
    messages.answer(msgbox::kResultNo);
    wizard.deleteTemplate();
    EXPECT_TRUE(fs::exists(templates / "*.rpz"));
    messages.answer(msgbox::kResultYes);
    wizard.deleteTemplate();
    EXPECT_EQ(messages.shown.back().text, "Are you sure that you want to delete this template?");
    EXPECT_FALSE(fs::exists(templates / "*.rpz"));
    EXPECT_TRUE(fs::exists(templates / "a.rpz")); // "*" was no pattern
    ASSERT_EQ(wizard.templateEntries(), (std::vector<std::string>{"Default", "a"}));

    // The last entry deleted: the one before it is selected and read.
    wizard.selectTemplate(1);
    // Selecting reads the file at once; 22 is the value written into a.rpz above.
    EXPECT_EQ(record.Rungs, 22);
    messages.answer(msgbox::kResultYes);
    wizard.deleteTemplate();
    EXPECT_EQ(wizard.templateEntries(), std::vector<std::string>{"Default"});
    EXPECT_EQ(wizard.selectedTemplate(), 0);
    // The neighbour is loaded, not just highlighted: the record goes from 22 back to the default
    // of 50.
    EXPECT_EQ(record.Rungs, 50);
}

TEST_F(NewProjectWizard, CountsStopAtTheMaximumAndASpacingChangeKeepsThemWithinIt)
{
    frmNewProject wizard(record, projectTemplateContext());
    wizard.selectPage(1);
    wizard.show();
    event_pump::settle();
    savePicture(wizard, "new_project_page1.png");
    // 22 is the default vertical spacing. The maximum is computed by the program's own function,
    // so the test holds whatever that number is.
    const int32_t most = TemplateMaximumRungs(22);
    EXPECT_EQ(wizard.lblMaxRungs->text().toStdString(), maximumRungsCaption(most));
    // Enter in a field moves on and writes it.
    wizard.ctnRungs->setFocus();
    wizard.ctnRungs->setValue(30);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent straight to the field, so the outcome does not depend on the window being active.
    QApplication::sendEvent(wizard.ctnRungs, &enter);
    EXPECT_FALSE(wizard.ctnRungs->hasFocus());
    EXPECT_EQ(record.Rungs, 30);

    // The spin stops at the maximum and does not write the record; leaving does.
    wizard.ctnRungs->setValue(most - 1);
    // The first step reaches the maximum and the second is refused.
    wizard.ctnRungs->stepBy(1);
    wizard.ctnRungs->stepBy(1);
    EXPECT_EQ(wizard.ctnRungs->value(), most);
    EXPECT_EQ(record.Rungs, 30);
    // Setting a value from code does not make Qt signal the end of editing, so the test emits the
    // signal that leaving the field would send.
    emit wizard.ctnRungs->editingFinished();
    EXPECT_EQ(record.Rungs, most);
    // Raising the spacing would let the rungs pass the maximum: the spin stops.
    wizard.ctnVerticalGridSpacing->stepBy(1);
    // The rungs stand at the most that 22 allows, so the spacing stays at 22 until the count comes
    // down.
    EXPECT_EQ(wizard.ctnVerticalGridSpacing->value(), 22);

    const struct {
        int typed;
        int32_t held;
    } typed[] = {{0, 1}, {most + 500, most}, {7, 7}};
    for (const auto& t : typed) {
        // setValue gets past the spin's own stop, as typing does; the limits are applied only when
        // editing ends. So 0 becomes 1, and 500 too many becomes the maximum.
        wizard.ctnRungs->setValue(t.typed);
        emit wizard.ctnRungs->editingFinished();
        EXPECT_EQ(wizard.ctnRungs->value(), t.held) << t.typed;
        EXPECT_EQ(record.Rungs, t.held) << t.typed;
    }

    // A typed spacing is taken; the rungs it no longer allows come down to its maximum.
    wizard.ctnRungs->setValue(most);
    emit wizard.ctnRungs->editingFinished();
    // Two corrections follow from one entry: 140 is held to 100, and the rungs, set to the maximum
    // for 22, drop to the one for 100. Field, record and caption all have to agree afterwards.
    wizard.ctnVerticalGridSpacing->setValue(140);
    emit wizard.ctnVerticalGridSpacing->editingFinished();
    EXPECT_EQ(wizard.ctnVerticalGridSpacing->value(), 100);
    EXPECT_EQ(record.VerticalSpacing, 100.0f);
    const int32_t mostAt100 = TemplateMaximumRungs(100);
    EXPECT_EQ(record.Rungs, mostAt100);
    EXPECT_EQ(wizard.ctnRungs->value(), mostAt100);
    EXPECT_EQ(wizard.lblMaxRungs->text().toStdString(), maximumRungsCaption(mostAt100));
    ProjectTemplateRecord copy = record;
    // The held values must also pass the check made on whole records, not just the limits of the
    // single fields.
    EXPECT_TRUE(ValidateProjectTemplate(copy, {}));
}

TEST_F(NewProjectWizard, ARejectedTemplateSaysSoOnceAndAWriteReplacesIt)
{
    // Neither the length nor the content is that of a template: 10000 bytes instead of 8986, all
    // the same value.
    writeBytes((templates / "Broken.rpz").string(), std::vector<uint8_t>(10000, 0xEE));
    // Created before the wizard, so that a message shown while it opens would be recorded as well.
    MessageRecorder messages;
    frmNewProject wizard(record, projectTemplateContext());
    const int32_t broken = *templateEntryOfFile(wizard.templateEntries(), "Broken.rpz");
    wizard.selectTemplate(broken);
    wizard.selectTemplate(0);
    wizard.selectTemplate(broken);
    // The broken template was selected twice but reported once; the wizard remembers what it has
    // already told the user.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, rejectedTemplateMessage("Broken"));
    // A rejected file leaves the defaults in the record, not parts of its content. Finishing then
    // writes those defaults over it, which makes the file readable again.
    EXPECT_EQ(record.Rungs, 50);
    wizard.finish();
    EXPECT_EQ(fs::file_size(templates / "Broken.rpz"), 8986u);
    EXPECT_EQ(LoadProjectTemplate((templates / "Broken.rpz").string(), record, projectTemplateContext()),
              TemplateRead::Read);
}

TEST_F(NewProjectWizard, SaveAsReselectsOnlyATemplateSavedInTheTemplateFolder)
{
    frmNewProject wizard(record, projectTemplateContext());
    wizard.ctnColumns->setValue(9);
    emit wizard.ctnColumns->editingFinished();
    // The trailing slash is deliberate: the folder must still be recognised as the template
    // folder. The second part of this test gives its folder without one.
    browserAnswer = {false, templates.string() + "/", "Motors.rpz"};
    wizard.saveAsTemplate();
    EXPECT_EQ(browserModes, std::vector<int32_t>{browsermode::kCustom});
    ASSERT_EQ(wizard.templateEntries(), (std::vector<std::string>{"Default", "Motors"}));
    EXPECT_EQ(wizard.selectedTemplate(), 1);
    // Reselecting reads the saved file back, so 9 shows that the edited column count was written.
    EXPECT_EQ(record.Columns, 9);

    // The same name elsewhere: written there, nothing reselected.
    fs::create_directories(folder / "Elsewhere");
    // Removed behind the wizard's back. The list below no longer has Motors, so saving reads the
    // folder afresh, and the selection is -1 because the saved file is not in it.
    fs::remove(templates / "Motors.rpz");
    browserAnswer = {false, (folder / "Elsewhere").string(), "Motors.rpz"};
    wizard.saveAsTemplate();
    EXPECT_TRUE(fs::exists(folder / "Elsewhere" / "Motors.rpz"));
    EXPECT_EQ(wizard.templateEntries(), std::vector<std::string>{"Default"});
    EXPECT_EQ(wizard.selectedTemplate(), -1);
    browserAnswer = {};
    wizard.saveAsTemplate(); // cancelled: nothing changes
    EXPECT_EQ(wizard.selectedTemplate(), -1);
}

// Finishing must fail cleanly both when only the file is read-only and when its folder is locked
// as well.
TEST_F(NewProjectWizard, AReadOnlyTemplateOrFolderKeepsTheOldFile)
{
    writeTemplate("Default.rpz", withRungs(33));
    const std::vector<uint8_t> old = readBytes((templates / "Default.rpz").string());
    fs::permissions(templates, fs::perms::all);
    // Under POSIX rules a writable folder lets a read-only file be replaced by a rename. The first
    // pass therefore checks that the file's own permission is respected.
    fs::permissions(templates / "Default.rpz", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (bool folderLocked : {false, true}) {
        if (folderLocked)
            fs::permissions(templates, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
        frmNewProject wizard(record, projectTemplateContext());
        MessageRecorder messages;
        {
            // Permission bits do not stop a privileged account, so the write runs as an ordinary
            // user. The scope ends right after it, and the checks run with the former rights.
            const program_test::AsOrdinaryFileUser ordinary;
            wizard.finish();
        }
        ASSERT_EQ(messages.shown.size(), 1u) << folderLocked;
        // rfind from position 0 is a "starts with" test: the fixed text comes first, the system's
        // reason later.
        EXPECT_EQ(messages.shown[0].text.rfind(kSaveError, 0), 0u) << messages.shown[0].text;
        EXPECT_NE(messages.shown[0].text.find("Permission denied"), std::string::npos) << messages.shown[0].text;
        EXPECT_EQ(messages.shown[0].flags, msgbox::kIconWarning);
        // The two results differ here: nothing was written, so the path is empty, yet the wizard
        // does not count as cancelled. A caller has to look at the path as well.
        EXPECT_EQ(wizard.PRV_RetPath, "");
        EXPECT_EQ(wizard.PRV_Cancel, 0);
        EXPECT_EQ(readBytes((templates / "Default.rpz").string()), old);
        // One entry in the folder means that the failed save left no temporary file behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(templates), fs::directory_iterator()), 1);
    }
}

TEST_F(NewProjectWizard, ChosenPathsAreTakenWholeOrRefused)
{
    frmNewProject wizard(record, projectTemplateContext());
    browserAnswer = {false, (folder / "Legends").string(), "Plant.LEG"};
    wizard.cmdBrowseLegend->click();
    EXPECT_EQ(browserModes, std::vector<int32_t>{browsermode::kSelectLegend});
    EXPECT_EQ(record.LegendFileName, (folder / "Legends" / "Plant.LEG").string());
    EXPECT_EQ(wizard.txtLegend->text().toStdString(), record.LegendFileName);

    MessageRecorder messages;
    // The joined path has 281 characters: a slash, 270 letters, a slash and the 9 of the file
    // name.
    browserAnswer = {false, "/" + std::string(270, 'd'), "Motor.TPL"};
    wizard.cmdBrowseTemplate->click();
    EXPECT_EQ(browserModes.back(), browsermode::kLoadTemplate);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, pathTooLongMessage("/" + std::string(270, 'd') + "/Motor.TPL"));
    // Refused as a whole: a shortened path would name some other file, so record and field both
    // stay empty.
    EXPECT_EQ(record.DiagramTemplateFile, "");
    EXPECT_TRUE(wizard.txtDiagramTemplate->text().isEmpty());

    wizard.cmdClearLegend->click();
    EXPECT_EQ(record.LegendFileName, "");
    // Typed paths reach the record when the page changes.
    wizard.txtDiagramTemplate->setText(QStringLiteral("  Motor.TPL "));
    wizard.selectPage(2);
    // Outer spaces are trimmed on the way into the record.
    EXPECT_EQ(record.DiagramTemplateFile, "Motor.TPL");
}

// Replaces the services with recording ones, to see which calls the wizard makes and in what
// order, then checks the default sound dialogs.
TEST_F(NewProjectWizard, PagesComeFromTheFactoryAndTheSoundButtonsFromTheirSeam)
{
    struct Recorded : WizardContentPage {
        // The Qt parent owns the widget, so the page keeps a plain pointer and does not delete it.
        // The log is declared before the wizard and outlives its pages.
        explicit Recorded(std::vector<std::string>& log, QWidget* parent) : log_(log), widget_(new QWidget(parent)) {}
        QWidget* widget() override { return widget_; }
        void ShowPage() override { log_.push_back("show"); }
        void TemplateLoaded() override { log_.push_back("loaded"); }
        void commit() override { log_.push_back("commit"); }
        std::vector<std::string>& log_;
        QWidget* widget_;
    };
    std::vector<std::string> log;
    int32_t channels = 0, volume = 0;
    NewProjectWizardServices& services = newProjectWizardServices();
    services.makePage = [&](int32_t page, ProjectTemplateRecord&, QWidget* parent) -> std::unique_ptr<WizardContentPage> {
        // Returning null is allowed: the wizard then runs that page without separate content.
        if (page != 4) return nullptr;
        return std::make_unique<Recorded>(log, parent);
    };
    // Comparing addresses proves that the buttons hand over the fixture's record itself; a copy
    // would count 0.
    services.setupSoundChannels = [&](ProjectTemplateRecord& r) { channels += &r == &record; };
    services.setupSoundVolume = [&](ProjectTemplateRecord& r) { volume += &r == &record; };
    frmNewProject wizard(record, projectTemplateContext());
    EXPECT_EQ(wizard.contentPage[2], nullptr);
    ASSERT_NE(wizard.contentPage[4], nullptr);
    // Drops the calls made while the wizard was being built.
    log.clear();
    wizard.selectPage(4);
    // The commit comes before the new page is shown. It reaches page 4 although page 0 was the one
    // left, so commits are not limited to the current page.
    EXPECT_EQ(log, (std::vector<std::string>{"commit", "show"}));
    EXPECT_FALSE(wizard.cmdDeleteTemplate->isVisible());
    wizard.cmdNext->click();
    EXPECT_EQ(wizard.currentPage(), 5);
    EXPECT_FALSE(wizard.cmdNext->isEnabled());
    log.clear();
    wizard.finish();
    EXPECT_EQ(log.front(), "commit");
    wizard.cmdSetupChannels->click();
    wizard.cmdSetupVolume->click();
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(volume, 1);

    // By default the buttons open the sound dialogs on the template's channels.
    resetNewProjectWizardServices();
    frmNewProject plain(record, projectTemplateContext());
    std::string opened;
    // The click below does not return while the modal dialog is open. This timer, queued
    // beforehand, fires in the dialog's own event loop, notes the title and closes the dialog,
    // which lets the click return.
    QTimer::singleShot(0, [&opened] {
        if (auto* dialog = dynamic_cast<frmSoundEffectsSetup*>(QApplication::activeModalWidget())) {
            opened = dialog->windowTitle().toStdString();
            dialog->closeButton->click();
        }
    });
    plain.cmdSetupChannels->click();
    EXPECT_EQ(opened, " New Diagram Sound Effects Setup");
}

// Writes a template with one channel changed in each case and reads it back. A library must lie
// directly in the sound folder and its sound must suit the channel, but a channel with sound
// number 0 is not checked at all.
TEST_F(NewProjectWizard, TheSoundLibraryChecksEveryUsedChannel)
{
    const ProjectTemplateContext context = projectTemplateContext();
    const struct {
        const char* what;
        int32_t channel, sound;
        const char* library;
        TemplateRead read;
    } cases[] = {
        {"the built-in channels", 1, 1, "Standard Library.sel", TemplateRead::Read},
        {"a background sound on the main breaker's channel", 1, 2, "Standard Library.sel", TemplateRead::Rejected},
        {"a library outside the sound folder", 3, 6, "../Standard Library.sel", TemplateRead::Rejected},
        {"a library in a sub-folder", 3, 6, "sub/Standard Library.sel", TemplateRead::Rejected},
        {"no sound", 3, 0, "../anything.sel", TemplateRead::Read},
    };
    for (const auto& c : cases) {
        // 20 rungs mark the file's content, as the default is 50.
        ProjectTemplateRecord r = withRungs(20);
        r.SoundChannels[c.channel].SoundNumber = c.sound;
        // The name goes into a field of fixed size inside the record, so the size is passed along
        // with the text.
        rw::le::storeText(reinterpret_cast<uint8_t*>(r.SoundChannels[c.channel].LibraryFile), c.library,
                          sizeof r.SoundChannels[c.channel].LibraryFile);
        writeTemplate("sound.rpz", r);
        ProjectTemplateRecord read;
        EXPECT_EQ(LoadProjectTemplate((templates / "sound.rpz").string(), read, context), c.read) << c.what;
        // A rejected file gives the defaults as a whole: one bad channel also costs the 20 rungs,
        // and 50 is read instead.
        EXPECT_EQ(read.Rungs, c.read == TemplateRead::Read ? 20 : 50) << c.what;
    }
}

} // namespace
} // namespace relaywright
