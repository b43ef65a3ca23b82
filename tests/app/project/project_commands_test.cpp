// Project commands and the end of the program: the save question's
// permission cases, a new project's confirmation, the password checks and
// their prompt, the close's order and the temporary files left at exit.

#include "app/project/project_commands.h"

#include "app/editing/fonts.h"
#include "app/editing/new_diagram.h"
#include "app/files/app_folders.h"
#include "app/files/temp_files.h"
#include "app/options/file_browser.h"
#include "app/options/new_project.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/project/password_prompt.h"
#include "app/project/start_new_diagram.h"
#include "app/settings/program_state.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "app/startup/shut_down.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/engine_call_codes.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_test_support.h"
#include "tests/app/symbols/symbol_library_test_support.h"
#include "tests/app/window_render_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using testing::MessageRecorder;

// Runs the commands that start, open, password-check and close a project, and judges them by their
// return values, the shared settings, the engine's diagram and the files on disk. Handlers for
// messages, the file browser, the wizard and the password prompt play the user and record what was
// asked. Since a command asks while it runs, answers have to be queued before the call. Where a
// real window is wanted, a timer set up beforehand works it from inside its own event loop. The
// settings, flags and engine tables are shared by the whole process, so the fixture resets them
// around each test.
constexpr const char* kSaveQuestion = "The current diagram has changed. Would you like to save the changes?";
constexpr const char* kNewProjectQuestion = "Are you sure you want to start a new project?";

class ProjectCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        program_test::TestFolders prepared = program_test::prepareProgramTest("project_commands_");
        folder = prepared.folder;
        prepared.folders.projectWizardTemplates = (folder / "Templates").string();
        prepared.folders.soundEffectLibraries = prepared.program + "/Sound Effect Libraries";
        program_test::useFolders(prepared);
        // These objects outlive a single test, so they go back to their defaults before the few
        // values needed here are set.
        programState() = ProgramState{};
        programSettings() = ProgramSettings{};
        programSettings().app.DiagramFileExtension = "LAD";
        autoSaveStatus() = AutoSaveStatus{};
        SETGLBPOWERSWITCH(0);
        // Collects the status codes in order. The StartNewDiagram call below adds none, and the
        // new-project tests rely on that when they expect an empty list or a single 0.
        diagramLoadWindowSteps().SetStatusText = [this](int32_t code) { statuses.push_back(code); };
        // Notes the mode of the request and gives `browserAnswer`, which in its default state is a
        // cancelled browser.
        SetFileBrowserHandler([this](const FileBrowserRequest& request) {
            browserModes.push_back(request.mode);
            return browserAnswer;
        });
        ASSERT_EQ(StartNewDiagram(0, 0), 0);
        // Set after the new diagram, so that a test begins with the four flags at 0 whatever that
        // call did to them.
        setFlags(0, 0, 0, 0);
    }
    void TearDown() override
    {
        // The browser handler and the status step hold `this`, so they are taken out before the
        // fixture goes.
        SetFileBrowserHandler(nullptr);
        SetPasswordPrompt(nullptr);
        SetNewProjectWizardHandler(nullptr);
        SetNewProjectWizardWindow(nullptr);
        SetSettingsFolder("");
        SetProjectTemplateDefaults(NewProjectSettings());
        diagramLoadWindowSteps() = DiagramLoadWindowSteps{};
        setFlags(0, 0, 0, 0);
        SETGLBPOWERSWITCH(0);
        SIZELADINDEXARRAY(0, 0);
        library_test::emptySymbolTables();
        SIZEPOWERPOINTARRAY(0);
        testing::resetSymbolLibrary(); // the close's settings step loads the library window
        // The pictures that the window tests save carry the folder's path as a prefix but lie
        // beside it, so they outlast this removal.
        fs::remove_all(folder);
    }

    // Sets the four permission flags that decide the save question. Flag 0 at 1 forbids saving;
    // flag 10 at 1 means troubleshooting, where nothing is saved unless 11 and 13 are set, and
    // then it is saved without asking.
    static void setFlags(int32_t fileSaving, int32_t access, int32_t tsAutoSave, int32_t tsSaving)
    {
        ACCESSPERMISSIONFLAG(kSet, 0, fileSaving);
        ACCESSPERMISSIONFLAG(kSet, 10, access);
        ACCESSPERMISSIONFLAG(kSet, 11, tsAutoSave);
        ACCESSPERMISSIONFLAG(kSet, 13, tsSaving);
    }
    // Changes the settings alone and writes no file. An empty name makes the project unnamed, so a
    // save has to ask the browser.
    void nameProject(const std::string& name)
    {
        FileLocation& project = programSettings().fileLocations[kLadderDiagramFiles];
        project.folder = folder.string() + "/";
        project.name = name;
    }

    fs::path folder;
    std::vector<int32_t> statuses;
    std::vector<int32_t> browserModes;
    FileBrowserAnswer browserAnswer;
};

TEST_F(ProjectCommands, TheSaveQuestionFollowsThePermissionsAndTheAnswer)
{
    struct Row {
        bool modified;
        int32_t fileSaving, access, tsAutoSave, tsSaving;
        int32_t answer; // 0: no question expected
        bool named;     // false: the name prompt is cancelled, so the save fails
        // 1 means saved, 0 that the command may go on without a save, and -1 that it was cancelled
        // or the save failed, so the command has to stop.
        int32_t result;
    };
    const Row rows[] = {
        {false, 0, 0, 0, 0, 0, true, 0},                   // unchanged
        {true, 1, 0, 0, 0, 0, true, 0},                    // saving not allowed
        {true, 0, 1, 0, 0, 0, true, 0},                    // troubleshooting without saving
        {true, 0, 1, 1, 1, 0, true, 1},                    // troubleshooting auto-save: Yes unasked
        {true, 0, 0, 0, 0, msgbox::kResultNo, true, 0},    // No
        {true, 0, 0, 0, 0, msgbox::kResultCancel, true, -1},
        {true, 0, 0, 0, 0, msgbox::kResultYes, true, 1},
        {true, 0, 0, 0, 0, msgbox::kResultYes, false, -1}, // the save failed
    };
    for (const Row& r : rows) {
        // A new diagram per row keeps the modified state of one row out of the next; the flags,
        // the name and the change are applied on top of it.
        ASSERT_EQ(StartNewDiagram(0, 0), 0);
        setFlags(r.fileSaving, r.access, r.tsAutoSave, r.tsSaving);
        nameProject(r.named ? "saved.lad" : "");
        // The rows at index 3 and 6 write this file. Removing it first makes its existence below
        // speak for the current row.
        fs::remove(folder / "saved.lad");
        if (r.modified) SetDiagramModified();
        MessageRecorder messages;
        if (r.answer != 0) messages.answer(r.answer);
        // The distance from the start of the array is the row's index. It works because `r` is a
        // reference into `rows`; a copy would have an unrelated address.
        const std::string where = std::to_string(&r - rows);
        EXPECT_EQ(PromptToSaveChanges(), r.result) << where;
        ASSERT_EQ(messages.shown.size(), r.answer != 0 ? 1u : 0u) << where;
        if (r.answer != 0) {
            EXPECT_EQ(messages.shown[0].text, kSaveQuestion);
            EXPECT_EQ(messages.shown[0].flags, msgbox::kYesNoCancel | msgbox::kIconQuestion);
        }
        // Ties the result to the disk: the file exists exactly when 1 was returned. The last row
        // answers Yes but has no name, so it returns -1 and leaves no file.
        EXPECT_EQ(fs::exists(folder / "saved.lad"), r.result == 1) << where;
    }
}

TEST_F(ProjectCommands, NewProjectAsksFirstAndNoChangesNothing)
{
    SetDiagramModified();
    {
        MessageRecorder messages;
        messages.answer(msgbox::kResultNo);
        NewProject(false);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, kNewProjectQuestion);
        // The second button, No, is the default, so a stray Enter keeps the diagram.
        EXPECT_EQ(messages.shown[0].flags, msgbox::kYesNo | msgbox::kIconQuestion | msgbox::kDefaultButton2);
    }
    // After No there is neither a status code nor a change to the modified flag, which stays at 1
    // and so brings up the save question in the next part.
    EXPECT_TRUE(statuses.empty());
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 1);
    {
        // Yes, then No to the save question: a new default diagram, unsaved.
        MessageRecorder messages;
        // Answers are used in the order of the questions: first the new project's confirmation,
        // then the save question.
        messages.answer(msgbox::kResultYes);
        messages.answer(msgbox::kResultNo);
        NewProject(false);
        ASSERT_EQ(messages.shown.size(), 2u);
        EXPECT_EQ(messages.shown[1].text, kSaveQuestion);
    }
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    // 50 rungs by 15 columns is the size of a default new diagram.
    EXPECT_EQ(size.Rungs, 50);
    EXPECT_EQ(size.Columns, 15);
    EXPECT_EQ(statuses, std::vector<int32_t>{0});
}

// The wizard's Finish with 20 x 8, three phase and rung numbers: the new
// diagram is what it set up; a closed wizard changes nothing.
TEST_F(ProjectCommands, TheWizardsFinishGivesTheDiagramItSetUp)
{
    SetSettingsFolder(folder.string());
    SetNewProjectWizardWindow(ShowNewProjectWizard); // as the start-up sets it
    bool driven = false;
    // NewProject doesn't return while the wizard is open, so the timer has to be running before
    // the call; its ticks then arrive inside the wizard's own loop.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&driven] {
        auto* wizard = dynamic_cast<frmNewProject*>(QApplication::activeModalWidget());
        // The null test comes first, so ticks before the wizard is up don't use up `driven`. The
        // first tick that finds it sets the flag, and later ticks return without filling in the
        // pages again.
        if (wizard == nullptr || std::exchange(driven, true)) return;
        wizard->selectPage(1);
        wizard->ctnRungs->setValue(20);
        // setValue doesn't emit editingFinished; that signal comes from a user leaving the field
        // or pressing Enter, so it is sent by hand.
        emit wizard->ctnRungs->editingFinished();
        wizard->ctnColumns->setValue(8);
        emit wizard->ctnColumns->editingFinished();
        wizard->ctoptPower[3]->click();
        // A click toggles the box, so it is clicked only when it is off.
        if (!wizard->ctchkRungNumbers->isChecked()) wizard->ctchkRungNumbers->click();
        wizard->cmdFinish->click();
    });
    driver.start(10);
    {
        MessageRecorder messages;
        // One answer is enough: the fixture's diagram is unchanged, so no save question follows.
        messages.answer(msgbox::kResultYes);
        NewProject(true);
    }
    driver.stop();
    ASSERT_TRUE(driven);
    EXPECT_TRUE(fs::exists(folder / "Templates" / "Default.rpz"));
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    EXPECT_EQ(size.Rungs, 20);
    EXPECT_EQ(size.Columns, 8);
    // The first and the last rung stand for the whole range.
    for (int32_t rung : {1, 20}) {
        rw::LADSYMBOL number{};
        GETLADSYMBOLSTRUCTURE(GETLADINDEXSYMBOLPTR(rung, 1, 1), number);
        EXPECT_EQ(number.ClassType, 12) << rung; // a rung number
    }
    ASSERT_GE(GETUBPOWERPOINT(), 3);
    rw::POWERPOINT first{};
    GETPOWERPOINTSTRUCTURE(1, first);
    EXPECT_EQ(first.PowerType, 3);
    // Column 1 holds the rung numbers, so the first power point is in column 2. Its type 3 matches
    // the option clicked, `ctoptPower[3]`.
    EXPECT_EQ(first.Column, 2);
    EXPECT_EQ(statuses, std::vector<int32_t>{0});
    renderWindow(700, 500).save(QString::fromStdString(folder.string() + "_wizard_result.png"));

    // A default answer is a wizard closed without finishing. The confirmation is still given, yet
    // the size stays at 20 rungs and no second status code arrives.
    SetNewProjectWizardHandler([] { return NewProjectWizardAnswer{}; });
    MessageRecorder messages;
    messages.answer(msgbox::kResultYes);
    NewProject(true);
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    EXPECT_EQ(size.Rungs, 20);
    EXPECT_EQ(statuses.size(), 1u);
}

TEST_F(ProjectCommands, OpenStopsOnCancelAndOtherwiseAsksTheBrowser)
{
    SetDiagramModified();
    MessageRecorder messages;
    // Cancel ends the command before the browser is reached. The diagram stays modified, so the
    // second OpenProject asks again, and No lets it go on to the browser.
    messages.answer(msgbox::kResultCancel);
    OpenProject();
    EXPECT_TRUE(browserModes.empty());
    messages.answer(msgbox::kResultNo);
    OpenProject();
    EXPECT_EQ(browserModes, std::vector<int32_t>{browsermode::kOpenProject});
}

TEST_F(ProjectCommands, ARecentFileEntryAsksFirstThenOpensItsProject)
{
    nameProject("recent.lad");
    ASSERT_EQ(SaveDiagramToPath(folder.string() + "/", "recent.lad"), 0);
    const std::string path = (folder / "recent.lad").string();
    // A new diagram under another name, so that "recent.lad" in the settings can come only from
    // opening the recent entry.
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    nameProject("other.lad");
    // Entries count from 0: entry 1 is empty and entry 2 holds the path. Opening it at the end
    // moves the path to entry 0.
    programSettings().recentFiles = {"", "", path, ""};
    OpenRecentFile(1); // an empty entry
    EXPECT_NE(programSettings().fileLocations[kLadderDiagramFiles].name, "recent.lad");

    SetDiagramModified();
    MessageRecorder messages;
    messages.answer(msgbox::kResultCancel);
    OpenRecentFile(2);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kSaveQuestion);
    EXPECT_NE(programSettings().fileLocations[kLadderDiagramFiles].name, "recent.lad");

    messages.answer(msgbox::kResultNo);
    OpenRecentFile(2);
    EXPECT_EQ(programSettings().fileLocations[kLadderDiagramFiles].name, "recent.lad");
    EXPECT_EQ(programSettings().recentFiles[0], path);
}

TEST_F(ProjectCommands, PasswordChecksFollowTheFlagsAndTheLoginSaysSo)
{
    int32_t prompts = 0;
    std::string typed;
    // Plays the prompt: an empty `typed` acts as a cancel, and other text succeeds only if the
    // verifier handed in accepts it.
    SetPasswordPrompt([&](int32_t, const PasswordVerifier& verify) {
        ++prompts;
        return !typed.empty() && verify(typed);
    });
    // No password: never a prompt, whatever the flags.
    ACCESSPERMISSIONFLAG(kSet, 7, 1);
    ACCESSPERMISSIONFLAG(kSet, 8, 1);
    EXPECT_EQ(CheckProjectPassword(true), 1);
    EXPECT_EQ(CheckOptionsPassword(), 1);
    EXPECT_EQ(prompts, 0);

    // The call hands back a string even when it sets the password, and the caller has to free it.
    RW16_FREESTRING(ACCESSPASSWORD(kSet, 1, "Secret"));
    EXPECT_TRUE(ProjectHasPassword());
    ACCESSPERMISSIONFLAG(kSet, 7, 0);
    ACCESSPERMISSIONFLAG(kSet, 8, 0);
    // With a password set and both flags at 0, the project check called with false refuses without
    // a prompt, while the options check does prompt: `prompts` goes from 0 to 1.
    EXPECT_EQ(CheckProjectPassword(false), -1);
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(CheckOptionsPassword(), -1);
    EXPECT_EQ(prompts, 1);

    MessageRecorder messages;
    SetProjectLoginState(-1);
    // The prompt is still cancelled here, so the state stays at -1 and no message appears.
    ProjectLoginCommand();
    EXPECT_EQ(ProjectLoginState(), -1);
    EXPECT_TRUE(messages.shown.empty());
    // Matches "Secret": blanks around the entry and upper or lower case make no difference.
    typed = "  sEcReT ";
    ProjectLoginCommand();
    EXPECT_EQ(ProjectLoginState(), 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "You have successfully logged into this project.");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kIconInformation);
    // Full access already: the options open without a prompt.
    prompts = 0;
    EXPECT_TRUE(ProjectOptionsAllowed());
    EXPECT_EQ(prompts, 0);
    // The fixture doesn't reset the password, so it is emptied here to keep it out of the next
    // test.
    RW16_FREESTRING(ACCESSPASSWORD(kSet, 1, ""));
}

// The prompt as a window: Ok only for a non-blank entry, a wrong entry says so
// and stays open with the entry selected, the right one in any case closes it.
TEST_F(ProjectCommands, ThePasswordPromptRetriesUntilTheRightEntry)
{
    for (int32_t type : {0, 1, 2}) {
        frmPassword prompt;
        // Ok is never clicked in this loop, so the verifier just fills the parameter; the loop is
        // about the text and the look of the three types.
        prompt.Setup(type, [](const std::string&) { return false; });
        prompt.show();
        QImage picture(prompt.size(), QImage::Format_ARGB32);
        prompt.render(&picture);
        // Kept beside the test's folder, to be looked at.
        const fs::path png = folder.string() + "_prompt_" + std::to_string(type) + ".png";
        picture.save(QString::fromStdString(png.string()));
        EXPECT_EQ(prompt.message().text().toStdString().substr(0, 20), frmPassword::messageFor(type).substr(0, 20));
    }
    RW16_FREESTRING(ACCESSPASSWORD(kSet, 1, "Secret"));
    frmPassword prompt;
    prompt.Setup(1, VerifyProjectPassword);
    prompt.show();
    EXPECT_FALSE(prompt.okButton().isEnabled());
    prompt.entry().setText(QStringLiteral("   "));
    EXPECT_FALSE(prompt.okButton().isEnabled());
    MessageRecorder messages;
    prompt.entry().setText(QStringLiteral("wrong"));
    ASSERT_TRUE(prompt.okButton().isEnabled());
    prompt.okButton().click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Incorrect Password");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kIconInformation);
    EXPECT_TRUE(prompt.isVisible());
    // The wrong text is selected, so typing replaces it.
    EXPECT_EQ(prompt.entry().selectedText(), QStringLiteral("wrong"));
    // Stays true after a wrong entry and turns false with the accepted one, so a prompt closed in
    // between still counts as cancelled.
    EXPECT_TRUE(prompt.PRV_Canceled);
    prompt.entry().setText(QStringLiteral(" sECRET "));
    prompt.okButton().click();
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_FALSE(prompt.PRV_Canceled);
    RW16_FREESTRING(ACCESSPASSWORD(kSet, 1, ""));
}

// Loaded with flag 7 and the prompt cancelled: a new unnamed diagram.
TEST_F(ProjectCommands, CancellingARequiredPasswordWindowLeavesANewDiagram)
{
    // The password and flag 7 have to be set before the save, so that the file carries them and
    // the later load asks.
    RW16_FREESTRING(ACCESSPASSWORD(kSet, 1, "Secret"));
    ACCESSPERMISSIONFLAG(kSet, 7, 1);
    nameProject("locked.lad");
    ASSERT_EQ(SaveDiagramFile(folder.string() + "/", "locked.lad"), 0);
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    nameProject("");
    // Queued before the load and run once the prompt's event loop starts. It looks for a visible
    // password window and cancels it; without that the load would wait for a user.
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* prompt = dynamic_cast<frmPassword*>(window); prompt && prompt->isVisible())
                prompt->cancelButton().click();
    });
    MessageRecorder messages;
    OpenDiagram((folder / "locked.lad").string());
    EXPECT_TRUE(programSettings().fileLocations[kLadderDiagramFiles].name.empty());
    EXPECT_EQ(ProjectLoginState(), 1);
    // The locked project's password must not stay behind on the new diagram, which therefore has
    // login state 1.
    EXPECT_FALSE(ProjectHasPassword());
}

TEST_F(ProjectCommands, TheCloseEndsTheAutoSaveAndThePowerBeforeTheQuestion)
{
    int32_t retries = 0;
    const auto retry = [&retries] { ++retries; };
    SetDiagramModified();
    // While an auto-save is running the close is refused without a question, and the retry
    // callback is called once so that the close can be tried again.
    autoSaveStatus().InProgress = true;
    {
        MessageRecorder messages;
        EXPECT_FALSE(MainWindowQueryUnload(retry));
        EXPECT_EQ(retries, 1);
        EXPECT_TRUE(messages.shown.empty());
    }
    autoSaveStatus().InProgress = false;

    SETGLBPOWERSWITCH(2);
    std::vector<int32_t> powerAtQuestion;
    std::vector<int32_t> answers{msgbox::kResultCancel, msgbox::kResultNo};
    // A handler of its own instead of the recorder, because the power switch has to be read at the
    // moment of the question. The 0 seen both times shows that the power went off before the user
    // answered.
    const ProgramMessageHandler previous = SetProgramMessageHandler([&](const ProgramMessage&) {
        powerAtQuestion.push_back(GETGLBPOWERSWITCH());
        const int32_t answer = answers.front();
        answers.erase(answers.begin());
        return ProgramMessageAnswer{answer, 0};
    });
    EXPECT_FALSE(MainWindowQueryUnload(retry)); // Cancel: the program goes on, powered off
    EXPECT_EQ(GETGLBPOWERSWITCH(), 0);
    EXPECT_TRUE(MainWindowQueryUnload(retry));  // No: it closes
    // The handler refers to local variables, so the previous one is put back before they go out of
    // scope.
    SetProgramMessageHandler(previous);
    EXPECT_EQ(powerAtQuestion, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(retries, 1);
}

TEST_F(ProjectCommands, AtExitOnlyWrittenPdfAndOtherFilesStay)
{
    const fs::path temp = folder / "Temp";
    // The names cover both sides of the rule: .tmp files go in upper or lower case, and of the two
    // bitmaps the export's temporary one goes while "keep.bmp" stays.
    for (const char* name : {"Undo_Dat.Tmp", "Redo_Dat.Tmp", "autosave.tmp", "123.tmp", "bitmap_1.TMP", "keep.txt",
                             "_temp_export_bitmap_2.bmp", "keep.bmp"})
        std::ofstream(temp / name) << "x";
    const std::string unused = GetUniqueTempFileName(temp.string(), "pdf", true);
    const std::string written = GetUniqueTempFileName(temp.string(), "pdf", true);
    const std::string layout = GetUniqueTempFileName(temp.string(), "rwb", true);
    ASSERT_FALSE(unused.empty());
    // Content is what saves a PDF: this one is kept, while `unused`, to which nothing was written,
    // is removed. The rwb file goes in any case.
    std::ofstream(written) << "%PDF";
    DeleteTempFiles(temp.string());
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temp)) left.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before comparing.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{fs::path(written).filename().string(), "keep.bmp", "keep.txt"}));
    EXPECT_FALSE(fs::exists(layout));
}

} // namespace
} // namespace relaywright
