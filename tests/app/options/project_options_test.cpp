// The Project Options dialog: its rules as tables, the password check under
// the hash-only engine, protection switched off, the troubleshooting mode,
// the unsavable-project question, the modified flag, flag 12 left alone,
// the flags after save and reopen, and a picture of each page.

#include "app/options/project_options.h"

#include "app/circuit/troubleshooting_snapshot.h"
#include "app/commands/commands.h"
#include "app/commands/commands_services.h"
#include "app/documents/document_services.h"
#include "app/editing/new_diagram.h"
#include "app/help/active_help.h"
#include "app/mainwindow/second_window.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/project/project_commands.h"
#include "app/project/start_new_diagram.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace relaywright {
namespace {

using namespace projectflag;
namespace fs = std::filesystem;

// ---- The rules ------------------------------------------------------------------

TEST(ProjectOptionsRules, EnabledControlsByModeProtectionAndLoadOption)
{
    // Each row gives the four inputs and then the six expected answers in the order of
    // ProjectOptionsEnabled's members. Read down the rows, the second answer follows mode 1, the
    // third also needs `allow`, the fourth follows `protection` in either mode, the fifth needs
    // protection in mode 0, and the sixth needs load option 0 on top of that. Row four, mode 1
    // with protection, is the one that parts the fourth answer from the fifth.
    struct Case {
        int32_t mode;
        bool allow, protection;
        int32_t load;
        ProjectOptionsEnabled enabled;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0, false, false, 0, {true, false, false, false, false, false}},
             {0, true, true, 0, {true, false, false, true, true, true}},
             {0, false, true, 1, {true, false, false, true, true, false}},
             {1, false, true, 0, {false, true, false, true, false, false}},
             {1, true, false, 0, {false, true, true, false, false, false}},
         }) {
        // The inputs are printed without separators, so a failure in row four ends in
        // "1falsetrue0".
        EXPECT_EQ(projectOptionsEnabled(c.mode, c.allow, c.protection, c.load), c.enabled)
            << c.mode << c.allow << c.protection << c.load;
    }
}

TEST(ProjectOptionsRules, PasswordChecksUnderTheHashOnlyEngine)
{
    // Fills in only the protection tick and the two entries, leaving the other choices at their
    // defaults. `stored` tells the check whether the project already has a password. An empty
    // result means there is nothing to complain about.
    const auto problem = [](bool protection, const char* first, const char* second, bool stored) {
        ProjectOptionsChoices c;
        c.protection = protection;
        c.password = first;
        c.confirmation = second;
        return passwordProblem(c, stored);
    };
    EXPECT_EQ(problem(false, "", "x", false), "") << "no protection, no check";
    EXPECT_EQ(problem(true, "", "", false), kEnterPasswordMessage);
    // Blanks are trimmed before the test for emptiness, so two spaces count as no password.
    EXPECT_EQ(problem(true, "  ", "", false), kEnterPasswordMessage);
    EXPECT_EQ(problem(true, "", "", true), "") << "two blank boxes keep the stored password";
    // A stored password excuses only a pair of blank boxes. With one box filled, the blank first
    // box is reported as missing, not as a mismatch.
    EXPECT_EQ(problem(true, "", "abc", true), kEnterPasswordMessage);
    EXPECT_EQ(problem(true, "abc", "abd", true), kPasswordsDifferMessage);
    EXPECT_EQ(problem(true, "  Secret ", "SECRET", false), "") << "trimmed and upper-cased";

    // Case is ignored here as well: "Secret  " loses its right blanks and equals "SECRET", while "
    // Secret" keeps its two left blanks and does not.
    EXPECT_TRUE(passwordEntriesMatch("Secret  ", "SECRET"));
    EXPECT_FALSE(passwordEntriesMatch("  Secret", "SECRET")) << "the colour check trims only at the right";
}

TEST(ProjectOptionsRules, AProjectWithoutSavingIsUnsavable)
{
    // Starts from all-zero flags so that only the three given ones decide.
    const auto unsavable = [](int32_t mode, int32_t saving, int32_t troubleshootingSaving) {
        PermissionFlags flags{};
        flags[kAccessMode] = mode;
        flags[kFileSaving] = saving;
        flags[kTroubleshootingSaving] = troubleshootingSaving;
        return projectUnsavable(flags);
    };
    // The two saving flags have opposite senses: kFileSaving forbids saving when it is 1,
    // kTroubleshootingSaving allows it when it is 1. Each mode looks at its own flag alone, which
    // is why (0, 1, 1) is unsavable and (1, 1, 1) is not.
    EXPECT_FALSE(unsavable(0, 0, 0));
    EXPECT_TRUE(unsavable(0, 1, 1));
    EXPECT_TRUE(unsavable(1, 0, 0));
    EXPECT_FALSE(unsavable(1, 1, 1));
}

// ---- The dialog -------------------------------------------------------------------

void clearProjectAccess()
{
    // Covers indexes 0 to 13, the same fourteen values that PermissionFlags holds; a new flag
    // would have to be added here too, or it would leak from one test into the next.
    for (int32_t flag = 0; flag < 14; ++flag) ACCESSPERMISSIONFLAG(1, flag, 0);
    // The engine returns a string even when it is storing one, and the caller must release it.
    // Selector 1 is the password and selector 2 the hint.
    RW16_FREESTRING(ACCESSPASSWORD(1, 1, ""));
    RW16_FREESTRING(ACCESSPASSWORD(1, 2, ""));
    RW16_FREESTRING(ACCESSOWNERINFORMATION(1, ""));
}

// A first argument of 0 reads the flag and 1 writes it. Reading goes straight to the engine, so a
// test can tell what the dialog has applied from what it merely shows.
int32_t flag(int32_t n) { return ACCESSPERMISSIONFLAG(0, n, 0); }
void setFlag(int32_t n, int32_t value) { ACCESSPERMISSIONFLAG(1, n, value); }
// The argument 2 asks for the flag, where 0 clears it.
bool modified() { return ACCESSDIAGRAMMODIFIEDFLAG(2) != 0; }

std::string hint()
{
    // The text is copied before the engine's buffer is released; `text` must not be used after
    // that.
    char* text = ACCESSPASSWORD(0, 2, "");
    std::string value = text;
    RW16_FREESTRING(text);
    return value;
}

// The permission flags, password, owner text, login state and modified flag live in the engine or
// the program, not in the dialog. They are therefore reset both before and after each test, so
// that no test depends on the one that ran before it.
class ProjectOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be read before SetProjectLoginState below replaces it; TearDown puts it back.
        savedLogin_ = ProjectLoginState();
        clearProjectAccess();
        SetProjectLoginState(1);
        // Cleared last, so that a test starts unmodified whatever the calls above did to the flag.
        ACCESSDIAGRAMMODIFIEDFLAG(0);
    }
    void TearDown() override
    {
        clearProjectAccess();
        UpdateInterfaceState(-1, 0);
        ClearTroubleshootingSnapshot();
        // The troubleshooting access leaves only the notes tab, so the second
        // window turned to the notes: a later main window would show them.
        resetSecondWindow();
        SETGLBPOWERSWITCH(0);
        SetProjectLoginState(savedLogin_);
        ACCESSDIAGRAMMODIFIEDFLAG(0);
    }
    // Writes to the engine directly, without the dialog, as if the project had been protected
    // earlier. The hint is fixed, and the tests look for that same text.
    static void storePassword(const char* password)
    {
        RW16_FREESTRING(ACCESSPASSWORD(1, 1, password));
        RW16_FREESTRING(ACCESSPASSWORD(1, 2, "the colour of the sky"));
    }
    // Selecting everything first makes the keys replace the old entry. Without it, a second call
    // on the same box would add to the first text and the comparisons would fail.
    static void type(QLineEdit* box, const char* text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // Collects the message boxes in `shown` and gives the replies set with `answer`, so no box
    // waits for a user. The list grows through the whole test, so later boxes have later indexes.
    testing::MessageRecorder messages;
    int32_t savedLogin_ = 1;
};

TEST_F(ProjectOptions, TheFlagsShowAsTheyAreAndOkKeepsThemAndFlagTwelve)
{
    setFlag(kDiagramChanges, 1);
    setFlag(kMainDocument, 1);
    setFlag(kWireLabels, 2);
    setFlag(kWorkbook, 1);
    setFlag(kNotes, 2);
    setFlag(kSimulationScript, 2);
    // No control of the dialog shows this flag; it is set to 1 so that losing it at Ok would be
    // noticed.
    setFlag(kUnused, 1);
    // The outer blanks are there to show that the dialog trims the text when it loads it.
    RW16_FREESTRING(ACCESSOWNERINFORMATION(1, "  Ms Ada, Room 4  "));
    frmProjectOptions form;
    EXPECT_EQ(form.windowTitle(), "  Project Options");
    EXPECT_TRUE(form.optMode[0]->isChecked());
    EXPECT_TRUE(form.optDiagramChanges[1]->isChecked());
    EXPECT_TRUE(form.optFileSaving[0]->isChecked());
    EXPECT_TRUE(form.optMainDocument[1]->isChecked());
    EXPECT_TRUE(form.optWireLabels[2]->isChecked());
    EXPECT_TRUE(form.optWorkbook[1]->isChecked());
    EXPECT_TRUE(form.optNotes[2]->isChecked()) << "a hidden notes document shows Hidden in normal mode";
    EXPECT_TRUE(form.optSimulationScript[2]->isChecked());
    EXPECT_EQ(form.txtOwner->toPlainText(), "Ms Ada, Room 4");
    EXPECT_FALSE(form.chkUsePassword->isChecked());
    EXPECT_FALSE(form.fraPassword->isEnabled());
    // Loading the controls, and trimming the owner text, must not count as a change by the user.
    EXPECT_FALSE(form.changed());

    form.cmdOk->click();
    EXPECT_FALSE(form.PRV_Canceled);
    EXPECT_EQ(form.PRV_FormLoaded, 0);
    const PermissionFlags flags = readPermissionFlags();
    // Compared by position: the ones at 1, 2, 4 and 12 and the twos at 3, 5 and 9 are the seven
    // flags set above, and the last 1 is the flag without a control.
    EXPECT_EQ(flags, (PermissionFlags{0, 1, 1, 2, 1, 2, 0, 0, 0, 2, 0, 0, 1, 0}));
    EXPECT_FALSE(modified()) << "nothing was changed";
}

TEST_F(ProjectOptions, OkAcceptsTheSamePasswordInOtherCaseAndBlanksWhileTheColourShowsRed)
{
    frmProjectOptions form;
    form.show();
    form.optTab[2]->click();
    form.chkUsePassword->click();
    ASSERT_TRUE(form.fraPassword->isEnabled());
    type(form.txtPassword, "  Secret");
    type(form.txtConfirmation, "SECRET");
    EXPECT_EQ(form.txtPassword->palette().color(QPalette::Text), QColor(255, 50, 50)) << "left blanks differ";
    // Only the right blanks are dropped for the colour, so this becomes "  SECRET" and equals the
    // first box in upper case.
    type(form.txtConfirmation, "  SECRET  ");
    EXPECT_EQ(form.txtConfirmation->palette().color(QPalette::Text), QColor(50, 155, 50));
    // Puts the boxes back into the state that shows red, so that Ok is tried while colour and
    // check disagree.
    type(form.txtConfirmation, "SECRET");
    type(form.txtHint, "sky");
    form.optLoad[1]->click();
    EXPECT_FALSE(form.chkPrompt->isEnabled()) << "the prompt box goes with the first load option";
    form.cmdOk->click();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(VerifyProjectPassword("secret"));
    EXPECT_EQ(hint(), "sky");
    // The index of the chosen load option is what is stored: the second option gives 1.
    EXPECT_EQ(flag(kPasswordRequired), 1);
    EXPECT_EQ(flag(kPromptOnLoad), 0);
    EXPECT_TRUE(modified());
}

TEST_F(ProjectOptions, ProtectionWithBlankBoxesAndNoPasswordAsksForOne)
{
    frmProjectOptions form;
    form.show();
    form.optTab[2]->click();
    form.chkUsePassword->click();
    // Leaves the Password page, so that finding it in front after Ok proves that the dialog turned
    // to it.
    form.optTab[0]->click();
    form.cmdOk->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kEnterPasswordMessage);
    EXPECT_EQ(messages.shown[0].title, "Passwords");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kOk | msgbox::kIconInformation);
    EXPECT_EQ(form.currentPage(), 2) << "the Password page is shown";
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(ProjectHasPassword());

    // The dialog is still open after the refusal, so the second attempt goes on in the same form.
    type(form.txtPassword, "one");
    type(form.txtConfirmation, "two");
    form.cmdOk->click();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, kPasswordsDifferMessage);
}

TEST_F(ProjectOptions, AStoredPasswordOpensEmptyAndTwoBlankBoxesKeepIt)
{
    storePassword("Secret");
    setFlag(kPromptOnLoad, 1);
    frmProjectOptions form;
    EXPECT_TRUE(form.chkUsePassword->isChecked());
    EXPECT_EQ(form.txtPassword->text(), "") << "the engine keeps only a hash";
    EXPECT_EQ(form.txtConfirmation->text(), "");
    EXPECT_EQ(form.txtHint->text(), "the colour of the sky");
    // kPasswordRequired was left at 0, which is the first load option, the one that lets the
    // prompt box be used.
    EXPECT_TRUE(form.optLoad[0]->isChecked());
    EXPECT_TRUE(form.chkPrompt->isChecked());
    form.cmdOk->click();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(VerifyProjectPassword("SECRET"));
    EXPECT_EQ(flag(kPromptOnLoad), 1);
}

TEST_F(ProjectOptions, UncheckingProtectionStoresNoneClearsFlagSevenKeepsFlagEight)
{
    storePassword("Secret");
    setFlag(kPasswordRequired, 1);
    setFlag(kPromptOnLoad, 1);
    frmProjectOptions form;
    // The box opens ticked because a password is stored, so one click removes the protection.
    form.chkUsePassword->click();
    EXPECT_FALSE(form.fraPassword->isEnabled());
    form.cmdOk->click();
    EXPECT_FALSE(ProjectHasPassword());
    // The hint is removed along with the password.
    EXPECT_EQ(hint(), "");
    EXPECT_EQ(flag(kPasswordRequired), 0);
    EXPECT_EQ(flag(kPromptOnLoad), 1);
    EXPECT_TRUE(modified());
}

TEST_F(ProjectOptions, TroubleshootingDisablesTheRowsAndNormalBringsTheNotesChoiceBack)
{
    // Notes start as Hidden, so that the switch to troubleshooting has a choice to set aside and
    // later bring back.
    setFlag(kNotes, 2);
    frmProjectOptions form;
    form.show();
    form.optMode[1]->click();
    EXPECT_FALSE(form.optFileSaving[0]->isEnabled());
    EXPECT_FALSE(form.optWireLabels[2]->isEnabled());
    EXPECT_FALSE(form.optNotes[2]->isEnabled());
    EXPECT_TRUE(form.optWorkbook[1]->isEnabled()) << "the workbook stays open in both modes";
    EXPECT_FALSE(form.optTab[1]->isEnabled());
    EXPECT_FALSE(form.optTab[2]->isEnabled());
    EXPECT_TRUE(form.optNotes[0]->isChecked()) << "the notes show Normal";
    EXPECT_TRUE(form.chkAllowFileSaving->isEnabled());
    EXPECT_FALSE(form.chkSaveAutomatically->isEnabled());
    form.chkAllowFileSaving->click();
    EXPECT_TRUE(form.chkSaveAutomatically->isEnabled());
    EXPECT_EQ(flag(kTroubleshootingSaving), 0) << "nothing reaches the engine before Ok";

    form.optMode[0]->click();
    EXPECT_TRUE(form.optNotes[2]->isChecked()) << "the choice made before";
    EXPECT_TRUE(form.optFileSaving[0]->isEnabled());
    EXPECT_FALSE(form.chkAllowFileSaving->isEnabled());
    form.cmdCancel->click();
    EXPECT_TRUE(form.PRV_Canceled);
    EXPECT_EQ(flag(kTroubleshootingSaving), 0);
    EXPECT_FALSE(modified());
}

TEST_F(ProjectOptions, EveryRowMarksTheDiagramModified)
{
    // A plain function pointer is enough for `pick`, since the lambdas capture nothing and get the
    // form as an argument.
    struct Case {
        const char* row;
        bool troubleshooting;
        void (*pick)(frmProjectOptions&);
    };
    for (const Case& c : std::initializer_list<Case>{
             {"wire labels", false, [](frmProjectOptions& f) { f.optWireLabels[1]->click(); }},
             {"simulation script", false, [](frmProjectOptions& f) { f.optSimulationScript[1]->click(); }},
             {"workbook", false, [](frmProjectOptions& f) { f.optWorkbook[2]->click(); }},
             {"save automatically", true, [](frmProjectOptions& f) { f.chkSaveAutomatically->click(); }},
         }) {
        SCOPED_TRACE(c.row);
        // The flags have to be set before the form is built, because it reads them then. The "save
        // automatically" box is enabled only in troubleshooting mode with saving allowed, and a
        // click on a disabled box does nothing.
        setFlag(kAccessMode, c.troubleshooting ? 1 : 0);
        setFlag(kTroubleshootingSaving, c.troubleshooting ? 1 : 0);
        // Reset in each round; otherwise the mark left by the previous row would let this one
        // pass.
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        frmProjectOptions form;
        c.pick(form);
        EXPECT_TRUE(form.changed());
        form.cmdOk->click();
        EXPECT_TRUE(modified());
    }
}

TEST_F(ProjectOptions, TheTroubleshootingModeReachesTheEngineAtOk)
{
    frmProjectOptions form;
    // The order of the three clicks matters: the mode enables the "allow" box, and that one
    // enables the "automatically" box.
    form.optMode[1]->click();
    form.chkAllowFileSaving->click();
    form.chkSaveAutomatically->click();
    form.cmdOk->click();
    EXPECT_TRUE(messages.shown.empty()) << "saving stays allowed";
    EXPECT_EQ(flag(kAccessMode), 1);
    EXPECT_EQ(flag(kTroubleshootingSaving), 1);
    EXPECT_EQ(flag(kSaveAutomatically), 1);
    EXPECT_EQ(flag(kNotes), 0);
}

TEST_F(ProjectOptions, TheOwnerTextHoldsThreeHundredTwentyCharacters)
{
    frmProjectOptions form;
    // Sets the whole text at once, not key by key, so the limit has to hold for pasted text as
    // well: the last 10 of 330 characters are cut.
    form.txtOwner->setPlainText(QString(330, QLatin1Char('x')));
    EXPECT_EQ(form.txtOwner->toPlainText().size(), 320);
    EXPECT_TRUE(form.changed());
}

TEST_F(ProjectOptions, TheOptionsCommandAsksForThePasswordFirst)
{
    storePassword("Secret");
    // Without this, the full access given by SetUp would let the command open the dialog with no
    // prompt.
    SetProjectLoginState(-1);
    std::vector<int32_t> prompts;
    bool entered = false;
    PasswordPrompt saved = SetPasswordPrompt([&](int32_t setupType, const PasswordVerifier&) {
        prompts.push_back(setupType);
        return entered;
    });
    int opened = 0;
    // Must be called before the command, which does not return while the modal dialog is open; the
    // timer fires inside the dialog's own event loop. If no such dialog is showing, the cast gives
    // null and nothing is counted.
    const auto cancelForm = [&opened] {
        QTimer::singleShot(0, [&opened] {
            if (auto* form = dynamic_cast<frmProjectOptions*>(QApplication::activeModalWidget())) {
                ++opened;
                form->cmdCancel->click();
            }
        });
    };
    MainCommands commands;
    cancelForm();
    commands.OptionsCommand(6);
    // Lets the unused timer of the refused round run out now, so that it cannot close and count
    // the dialog of the next round.
    event_pump::settle();
    EXPECT_EQ(prompts, std::vector<int32_t>{passwordprompt::kProjectOptions});
    EXPECT_EQ(opened, 0) << "a refused password opens nothing";

    entered = true;
    cancelForm();
    commands.OptionsCommand(6);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ProjectLoginState(), 1);
    cancelForm();
    commands.OptionsCommand(6);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(prompts.size(), 2u) << "full access stays: no second prompt";
    SetPasswordPrompt(std::move(saved));
}

TEST_F(ProjectOptions, EachPageShowsWithItsHelpTopic)
{
    storePassword("Secret");
    RW16_FREESTRING(ACCESSOWNERINFORMATION(1, "Control Circuits 101, Room 4. Instructor: J. Smith."));
    frmProjectOptions form;
    form.show();
    event_pump::settle();
    // Listed by page index, not in rising order: page 0 has 5502 and page 1 has 5501.
    const std::array<int32_t, 3> topics = {5502, 5501, 5503};
    const char* names[] = {"permissions", "owner", "password"};
    for (int page = 0; page < 3; ++page) {
        form.optTab[static_cast<size_t>(page)]->click();
        // Checks all three pages on each turn, so a page left visible under the new one is caught
        // too.
        for (int other = 0; other < 3; ++other) EXPECT_EQ(form.page[static_cast<size_t>(other)]->isVisible(), other == page);
        EXPECT_EQ(activeHelpState().lastTopic, topics[static_cast<size_t>(page)]);
        EXPECT_TRUE(form.grab().save(
            QString::fromStdString(::testing::TempDir() + "project_options_" + names[page] + ".png")));
    }
}

// ---- Saving from the question, and the flags in the file -----------------------

class ProjectOptionsSaving : public ProjectOptions {
protected:
    void SetUp() override
    {
        program_test::TestFolders prepared = program_test::prepareProgramTest("project_options_");
        folder_ = prepared.folder;
        program_test::useFolders(prepared);
        savedSettings_ = programSettings();
        programSettings().app.DiagramFileExtension = "LAD";
        installDocumentServices(nullptr);
        ASSERT_EQ(StartNewDiagram(0, 0), 0);
        // Runs after the new diagram is started, so that the access flags and the modified flag
        // are cleared for that diagram.
        ProjectOptions::SetUp();
        FileLocation& project = programSettings().fileLocations[kLadderDiagramFiles];
        // The folder carries its closing slash, the form in which it is later handed to
        // SaveDiagramFile.
        project.folder = folder_.string() + "/";
        project.name = "locked.lad";
    }
    void TearDown() override
    {
        // The base class goes first, while the document services and the diagram that its calls
        // may touch are still in place.
        ProjectOptions::TearDown();
        programSettings() = savedSettings_;
        installDocumentServices(nullptr);
        SIZELADINDEXARRAY(0, 0);
        library_test::emptySymbolTables();
        fs::remove_all(folder_);
    }

    fs::path folder_;
    ProgramSettings savedSettings_;
};

TEST_F(ProjectOptionsSaving, TheUnsavableQuestionCancelStaysNoClosesYesSaves)
{
    frmProjectOptions form;
    form.show();
    form.optFileSaving[1]->click();
    // The reply is set before the click, because the question is asked and answered within it.
    messages.answer(msgbox::kResultCancel);
    form.cmdOk->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Save Project File");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kYesNoCancel | msgbox::kIconQuestion);
    EXPECT_TRUE(form.isVisible()) << "Cancel keeps the dialog open";
    EXPECT_EQ(flag(kFileSaving), 1) << "the values are already applied";

    messages.answer(msgbox::kResultYes);
    // The project is still unsavable, so Ok asks the same question a second time.
    form.cmdOk->click();
    EXPECT_TRUE(fs::exists(folder_ / "locked.lad")) << "Yes saved the project under its name";
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(modified());

    frmProjectOptions again;
    again.show();
    // The new form starts from the flags the first one applied; in this mode kFileSaving no longer
    // counts, and the missing "allow" tick makes the project unsavable.
    again.optMode[1]->click(); // troubleshooting without "Allow File Saving"
    messages.answer(msgbox::kResultNo);
    again.cmdOk->click();
    // One question for each Ok: Cancel, Yes and No.
    EXPECT_EQ(messages.shown.size(), 3u);
    EXPECT_FALSE(again.isVisible()) << "No closes without saving";
}

TEST_F(ProjectOptionsSaving, TheSettingsSurviveSaveAndReopen)
{
    frmProjectOptions form;
    form.optMainDocument[2]->click();
    form.optSimulation[1]->click();
    form.optWorkbook[1]->click();
    form.chkUsePassword->click();
    type(form.txtPassword, "Bolt");
    type(form.txtConfirmation, "bolt");
    type(form.txtHint, "a fastener");
    form.txtOwner->setPlainText("Workshop 3");
    form.cmdOk->click();
    ASSERT_TRUE(messages.shown.empty());
    // Taken after Ok, so it holds what the dialog applied and what the file is expected to carry.
    const PermissionFlags written = readPermissionFlags();
    ASSERT_EQ(SaveDiagramFile(programSettings().fileLocations[kLadderDiagramFiles].folder, "kept.lad"), 0);

    // Wipes the flags, password, hint and owner from the engine, so that the values found
    // afterwards can only have come from the file.
    clearProjectAccess();
    OpenDiagram((folder_ / "kept.lad").string());
    EXPECT_EQ(readPermissionFlags(), written);
    EXPECT_TRUE(VerifyProjectPassword("BOLT"));
    EXPECT_EQ(hint(), "a fastener");
    // A fresh form is built to show that the reloaded values also reach the controls, not only the
    // engine.
    frmProjectOptions reopened;
    EXPECT_EQ(reopened.txtOwner->toPlainText(), "Workshop 3");
    EXPECT_TRUE(reopened.optMainDocument[2]->isChecked());
    EXPECT_TRUE(reopened.optSimulation[1]->isChecked());
}

} // namespace
} // namespace relaywright
