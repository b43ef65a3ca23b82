// Links in the documents: the link dialog's buttons, inserting, editing and
// deleting hyperlinks in a pane, where a click on a link goes (the safe
// opening of targets, with a fake desktop opener on PATH), and action links:
// finding them, keeping them right when symbols move or go, inserting,
// editing and sending them, and a click with the power off and on.

#include "app/project/project_documents.h"
#include "app/circuit/action_link_data.h"
#include "app/circuit/panel_button_editor.h"
#include "app/circuit/power_switch.h"
#include "app/circuit/run_loop.h"
#include "app/documents/action_links.h"
#include "app/documents/document_capture.h"
#include "app/documents/document_links.h"
#include "app/documents/document_pane.h"
#include "app/editing/edit_services.h"
#include "app/editing/symbol_cells.h"
#include "app/startup/room_services.h"
#include "app/dialogs/message_box.h"
#include "shared/text_building.h"
#include "tests/app/documents/document_fixture.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/x_session.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QUrl>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using event_pump::kGenerousMs;
using event_pump::waitUntil;
// These tests drive real document panes with key presses and mouse clicks, then check the text,
// the character formats, the field data and the recorded messages. DocumentLinks swaps the link
// dialogs for functions that log each request and reply from queues, so a test queues its answers
// before it triggers a command. ActionLinkClicks adds a live circuit and the edit services on top,
// for links that act on symbols. The desktop opener is checked by a pair of tests: LinkOpener
// prepares a folder and a child process, and LinkOpenerOnXServer does the opening inside it.
constexpr int32_t kYes = msgbox::kResultYes, kNo = msgbox::kResultNo;

// The text that starts an action link's data. After it come groups of five numbers: class, rung,
// column, plane and code, so "16,2,3,0,1" is class 16 at rung 2, column 3, plane 0 with code 1.
std::string header() { return std::string(kActionLinkHeader); }

// A document pane of each kind, the link dialogs answering from queues.
class DocumentLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Document 1 gets no pane, so slot 1 of the array stays null and pane(1) must not be
        // called.
        for (int32_t d : {0, 2, 3}) {
            panes_[static_cast<size_t>(d)] = std::make_unique<DocumentPane>(d, nullptr);
            panes_[static_cast<size_t>(d)]->resize(600, 300);
        }
        DocumentLinkServices& services = documentLinkServices();
        // The log entry is the text and the target the dialog would open with, so a test can check
        // both what was asked and that nothing was asked.
        services.hyperlinkDialog = [this](const std::string& text, const std::string& target) {
            asked_.push_back("hyperlink " + text + "|" + target);
            return next(hyperlinkAnswers_);
        };
        // Logs the label, the number of parsed actions and whether an existing link is being
        // edited, for example "action link Start|1|edit".
        services.actionLinkDialog = [this](const std::string& label, const rw::PBASSIGNMENT& actions, bool existing) {
            asked_.push_back("action link " + label + "|" + std::to_string(actions.EntryCount) + (existing ? "|edit" : "|new"));
            return next(actionAnswers_);
        };
        services.showBorders = [this](const std::string& data) { borders_.push_back(data); };
    }
    void TearDown() override
    {
        // The service functions hold this fixture's pointer, so they must be reset before the
        // fixture dies. The panes go first, while those functions are still in place.
        for (auto& pane : panes_) pane.reset();
        resetDocumentLinkServices();
    }
    template <class T>
    static T next(std::deque<T>& answers)
    {
        // With no answer queued the dialog counts as cancelled. Tests rely on this when they call
        // an insert command without pushing an answer.
        if (answers.empty()) return T{};
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }

    DocumentPane& pane(int32_t d) { return *panes_[static_cast<size_t>(d)]; }
    DocumentContent& content(int32_t d) { return documentContent(d); }
    void typeText(int32_t d, const QString& text) { QTest::keyClicks(&pane(d), text); }
    void caretAt(int32_t d, int position)
    {
        // textCursor() hands out a copy, so moving it has no effect on the pane until
        // setTextCursor puts it back.
        QTextCursor cursor = pane(d).textCursor();
        cursor.setPosition(position);
        pane(d).setTextCursor(cursor);
    }
    // The format of the character at `position` (from 0).
    QTextCharFormat formatAt(int32_t d, int position)
    {
        QTextCursor cursor(pane(d).document());
        // charFormat() describes the character before the cursor, hence the step of one: for
        // position 5 the cursor stands at 6 and reads character 5.
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }
    QPoint pointAt(int32_t d, int position)
    {
        QTextCursor cursor(pane(d).document());
        cursor.setPosition(position);
        // The cursor's rectangle lies on the boundary between two characters. Three pixels to the
        // right puts the point on the character at `position` and not on the one before it.
        return pane(d).viewRectOfCursor(cursor).center().toPoint() + QPoint(3, 0);
    }
    void click(int32_t d, int position)
    {
        // The pane is shown before pointAt measures, as the point is worked out in the next
        // statement.
        pane(d).show();
        QTest::mouseClick(pane(d).viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(d, position));
    }
    // A link field of `text` and `data` at the end of the document's text.
    int32_t appendLink(int32_t d, const QString& text, const std::string& data)
    {
        QTextCursor cursor(&content(d).text());
        cursor.movePosition(QTextCursor::End);
        document_test::insertLink(content(d), cursor, text, data);
        // The space carries a plain format, so links appended one after another stay separate
        // fields.
        cursor.insertText(QStringLiteral(" "), QTextCharFormat());
        // Steps back over the space to the link's last character. In an empty document "bad" fills
        // 0 to 2 and the space is 3, so the cursor ends at 4 and position 2 is looked up. The link
        // text must not be empty.
        return content(d).fieldAt(cursor.position() - 2);
    }

    // Declared ahead of the panes, so it is constructed before them and destroyed after them. The
    // positions in the tests count from an empty document.
    document_test::ClearedDocuments cleared_;
    std::array<std::unique_ptr<DocumentPane>, 4> panes_;
    testing::MessageRecorder messages_;
    // An answer is the button's index, the text and the target. Button 0 accepts and 3 deletes the
    // link.
    std::deque<HyperlinkAnswer> hyperlinkAnswers_;
    // Here the order is button, actions, label, and deleting is button 2, not 3 as in the
    // hyperlink dialog.
    std::deque<ActionLinkEdit> actionAnswers_;
    std::vector<std::string> asked_, borders_;
};

TEST_F(DocumentLinks, TheDialogKeepsOkOffWhileAFieldIsBlankAndDeleteOnlyForAnExistingLink)
{
    frmHyperLink form;
    // Two empty strings set the form up for a new link; the filled ones further down set it up for
    // editing.
    form.Setup("", "");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("New Hyperlink"));
    // The form is never shown, so isVisible() would be false for every button. isHidden() tells a
    // button hidden on purpose from one that merely waits for its parent.
    EXPECT_TRUE(form.Command1[3]->isHidden());
    EXPECT_FALSE(form.Command1[0]->isEnabled());
    EXPECT_FALSE(form.Command1[4]->isEnabled());
    struct Case {
        const char* text;
        const char* target;
        bool ok, test;
    };
    // Ok needs both fields, while button 4 needs only a target. Blanks alone count as empty, as
    // the first and second cases show.
    for (const Case& c : {Case{"   ", "https://example.com", false, true}, Case{"Site", "   ", false, false},
                          Case{"Site", "https://example.com", true, true}, Case{"", "x", false, true}}) {
        form.Text1[0]->setText(QString::fromLatin1(c.text));
        form.Text1[1]->setText(QString::fromLatin1(c.target));
        EXPECT_EQ(form.Command1[0]->isEnabled(), c.ok) << c.text << "|" << c.target;
        EXPECT_EQ(form.Command1[4]->isEnabled(), c.test) << c.text << "|" << c.target;
    }
    // Accepting trims both fields, so the returned values have no outer blanks.
    form.Text1[0]->setText(QStringLiteral("  Site  "));
    form.Text1[1]->setText(QStringLiteral(" https://example.com "));
    form.Command1[0]->click();
    EXPECT_EQ(form.PRV_RetButtonIndex, 0);
    EXPECT_EQ(form.PRV_RetDesc, "Site");
    EXPECT_EQ(form.PRV_RetPath, "https://example.com");

    frmHyperLink existing;
    existing.Setup(" Site ", "https://example.com");
    EXPECT_EQ(existing.windowTitle(), QStringLiteral("Edit Hyperlink"));
    EXPECT_FALSE(existing.Command1[3]->isHidden());
    existing.Text1[0]->clear(); // a cleared display text: Ok stays off, Delete still works
    EXPECT_FALSE(existing.Command1[0]->isEnabled());
    existing.Command1[3]->click();
    EXPECT_EQ(existing.PRV_RetButtonIndex, 3);
    EXPECT_EQ(existing.Text1[0]->maxLength(), 500);
    EXPECT_EQ(existing.Text1[1]->maxLength(), 255);
}

TEST_F(DocumentLinks, ANewHyperlinkIsBlueAndUnderlinedAndTypingGoesOnInTheOldStyle)
{
    QTextCharFormat red;
    red.setForeground(QColor(200, 0, 0));
    // A colour unlike the link's makes it visible whether typing after the link returns to the
    // style in use before it.
    pane(0).setCurrentCharFormat(red);
    typeText(0, QStringLiteral("See "));
    hyperlinkAnswers_.push_back({0, "the site", "https://example.com"});
    InsertHyperlink(0);
    EXPECT_EQ(asked_, std::vector<std::string>{"hyperlink |"});
    typeText(0, QStringLiteral(" now"));
    EXPECT_EQ(pane(0).toPlainText(), QStringLiteral("See the site now"));
    // In "See the site now" the link covers 4 to 11, so 5 lies inside it and 13 is the "n" typed
    // afterwards.
    const QTextCharFormat link = formatAt(0, 5), after = formatAt(0, 13);
    EXPECT_EQ(link.foreground().color(), kLinkColour);
    EXPECT_TRUE(link.fontUnderline());
    const int32_t field = fieldIdOf(link);
    ASSERT_NE(field, 0);
    EXPECT_EQ(content(0).fieldData(field), "https://example.com");
    EXPECT_EQ(fieldIdOf(after), 0) << "typing after the link does not extend it";
    EXPECT_EQ(after.foreground().color(), QColor(200, 0, 0));
    EXPECT_FALSE(after.fontUnderline());

    // Inside the link a second one is refused and nothing changes.
    caretAt(0, 6);
    InsertHyperlink(0);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text,
              "A hyperlink cannot be inserted inside another link. Please move the cursor outside the link.");
    // Still one request: the refusal comes before the dialog would open.
    EXPECT_EQ(asked_.size(), 1u);

    // A cancelled dialog inserts nothing.
    caretAt(0, 0);
    // The only queued answer was used up by the first insertion, so this dialog is cancelled.
    InsertHyperlink(0);
    EXPECT_EQ(pane(0).toPlainText(), QStringLiteral("See the site now"));
}

TEST_F(DocumentLinks, EditingRewritesTheLinkAndDeleteLeavesPlainTextThatAClickDoesNotFollow)
{
    typeText(0, QStringLiteral("Go "));
    hyperlinkAnswers_.push_back({0, "old", "https://old.example"});
    InsertHyperlink(0);
    // The link "old" covers 3 to 5, so the caret at 4 is inside it, which is how EditHyperlink
    // finds the link to edit.
    caretAt(0, 4);
    hyperlinkAnswers_.push_back({0, "newer text", "https://new.example"});
    EditHyperlink(0);
    EXPECT_EQ(asked_.back(), "hyperlink old|https://old.example");
    EXPECT_EQ(pane(0).toPlainText(), QStringLiteral("Go newer text"));
    const int32_t field = fieldIdOf(formatAt(0, 5));
    EXPECT_EQ(content(0).fieldData(field), "https://new.example");
    // "newer text" has ten characters and covers 3 to 12, so position 12 is its last one.
    EXPECT_EQ(fieldIdOf(formatAt(0, 12)), field) << "the whole new text is the link";

    caretAt(0, 5);
    // The empty text and target that come with Delete are not applied: the wording stays and only
    // the field and its look go.
    hyperlinkAnswers_.push_back({3, "", ""});
    EditHyperlink(0);
    EXPECT_EQ(pane(0).toPlainText(), QStringLiteral("Go newer text"));
    EXPECT_EQ(fieldIdOf(formatAt(0, 5)), 0);
    EXPECT_FALSE(formatAt(0, 5).fontUnderline());
    // A click where the link was opens nothing and says nothing.
    click(0, 6);
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(DocumentLinks, ATargetThatIsNoAddressFileOrProgramIsRefusedAndNothingRuns)
{
    QTemporaryDir dir;
    const QString cwd = QDir::currentPath();
    // Run by a shell, the target would create "pwned" in the current folder, so that folder is
    // made a temporary one where the file can be looked for.
    QDir::setCurrent(dir.path());
    appendLink(0, QStringLiteral("bad"), "x; touch pwned");
    click(0, 1);
    // Restored before the first ASSERT, since a failed ASSERT leaves the test at once and later
    // tests would inherit the temporary folder.
    QDir::setCurrent(cwd);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "An error occurred while trying to open the link.");
    EXPECT_EQ(messages_.shown[0].flags & msgbox::kIconMask, msgbox::kIconWarning);
    // Gives anything that had been started time to leave its file before the check that there is
    // none.
    event_pump::settle();
    EXPECT_FALSE(fs::exists(dir.path().toStdString() + "/pwned"));
}

// The desktop's opener exists on a window system only (offscreen Qt opens
// nothing), so this binary's `LinkOpenerOnXServer` test runs on a private X
// server with a fake "xdg-open" first on PATH; run alone, that one skips.
constexpr const char* kOpenerFolderVariable = "RW_LINK_OPENER_FOLDER";

// The blanks and the semicolon would split this name into several words and a second command in a
// shell. Parent and child both build the path here, so they agree on it.
std::string openedDocument(const std::string& folder) { return folder + "/a b; touch pwned.txt"; }

TEST(LinkOpener, ADocumentGoesToTheDesktopOpenerAsOneArgumentAndNeverThroughAShell)
{
    if (const std::string reason = testing::XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    testing::XSession x;
    ASSERT_TRUE(x.start(dir.path())) << x.error();
    // The fake opener writes its arguments, one a line.
    const std::string opener = folder + "/xdg-open", received = folder + "/received.txt";
    // The script writes to a ".part" file and then renames it, so whoever waits for received.txt
    // never sees it half written.
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << received << ".part'\nmv '"
                          << received << ".part' '" << received << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    std::ofstream(openedDocument(folder)) << "x";

    QProcessEnvironment environment = testing::environmentOnXServer(x);
    // The folder goes in front of the existing PATH, so the fake is found before a real opener
    // while the shell's own tools stay reachable.
    environment.insert(QStringLiteral("PATH"), dir.path() + ":" + environment.value(QStringLiteral("PATH")));
    environment.insert(QString::fromLatin1(kOpenerFolderVariable), dir.path());
    environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    const std::string failure = testing::runTestSuiteInChild(QStringLiteral("LinkOpenerOnXServer"), environment, 120000);
    ASSERT_EQ(failure, "");
    std::ifstream in(received);
    const std::string lines{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // With one line per argument, an exact match proves a single argument. It arrives as an
    // encoded file address, in which the blanks are %20, and the final newline comes from echo.
    EXPECT_EQ(lines, QUrl::fromLocalFile(QString::fromStdString(openedDocument(folder))).toEncoded().toStdString() + "\n");
    EXPECT_FALSE(fs::exists(folder + "/pwned"));
}

TEST(LinkOpenerOnXServer, AClickOnALinkToADocumentHandsItToTheOpener)
{
    const QString folder = qEnvironmentVariable(kOpenerFolderVariable);
    if (folder.isEmpty()) GTEST_SKIP() << "runs on the X server LinkOpener starts";
    testing::MessageRecorder messages;
    const std::string received = folder.toStdString() + "/received.txt";
    // The blanks around the path check that a target is trimmed before it is opened.
    DocumentLinkClick(0, rw::joined({" ", openedDocument(folder.toStdString()), " "}));
    // The waiting is done here in the child, because the parent reads the file as soon as the
    // child has ended.
    EXPECT_TRUE(waitUntil([&] { return fs::exists(received); }, kGenerousMs));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DocumentLinks, AProgramStartsOnlyAfterYesWithoutArguments)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string program = folder + "/start me.sh", marker = folder + "/ran.txt";
    // The script records how many arguments it got, again by renaming a finished file so that the
    // wait below cannot read an empty one.
    std::ofstream(program) << "#!/bin/sh\necho \"$#\" > '" << marker << ".part'\nmv '" << marker << ".part' '" << marker
                           << "'\n";
    fs::permissions(program, fs::perms::owner_all);
    appendLink(0, QStringLiteral("run"), program);

    // The reply is set before the click, because the question is asked while the click is being
    // handled.
    messages_.answer(kNo);
    click(0, 1);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "Start the program start me.sh?");
    EXPECT_EQ(messages_.shown[0].flags & msgbox::kButtonSetMask, msgbox::kYesNo);
    event_pump::settle();
    EXPECT_FALSE(fs::exists(marker)) << "No starts nothing";

    messages_.answer(kYes);
    click(0, 1);
    ASSERT_EQ(messages_.shown.size(), 2u);
    // An ASSERT, since reading the marker makes no sense if the program never ran.
    ASSERT_TRUE(waitUntil([&] { return fs::exists(marker); }, kGenerousMs));
    std::ifstream in(marker);
    std::string count;
    std::getline(in, count);
    EXPECT_EQ(count, "0") << "started with no arguments";
}

// ---- Action links ---------------------------------------------------------------

TEST_F(DocumentLinks, FindingSkipsHyperlinksAndUpdatingMovesOrRemovesEveryActionOfACell)
{
    // The numbers look like an action, but without the header this is a hyperlink and must not be
    // counted.
    appendLink(kWorkbookDocumentIndex, QStringLiteral("site"), "https://example.com/2,3,4,0,0");
    // Three actions: the first and third share rung 3, column 4, plane 0 and differ only in their
    // code, and the second lies elsewhere.
    const int32_t both = appendLink(kWorkbookDocumentIndex, QStringLiteral("both"), header() + "2,3,4,0,0,14,5,2,0,2,2,3,4,0,1");
    const int32_t lower = appendLink(kWorkbookDocumentIndex, QStringLiteral("lower"), "[simulationaction_link],,,,,16,3,4,0,1");
    const int32_t four = appendLink(kWorkbookDocumentIndex, QStringLiteral("four"), header() + "16,3,4,0");

    std::vector<ActionLinkMatch> found;
    // The cell is passed as rung, plane, column, while the data stores rung, column, plane. The
    // last two arguments are class and code, and -1 matches any value.
    ASSERT_EQ(FindActionLinks(found, kWorkbookDocumentIndex, 3, 0, 4, -1, -1), 3);
    ASSERT_EQ(found.size(), 4u) << "1-based";
    EXPECT_EQ(found[1].field, both);
    EXPECT_EQ(found[1].action, 1);
    EXPECT_EQ(found[2].action, 3);
    EXPECT_EQ(found[2].code, 1);
    EXPECT_EQ(found[3].field, lower) << "a lower-case header counts";
    EXPECT_EQ(found[3].classType, 16);
    EXPECT_EQ(FindActionLinks(found, kWorkbookDocumentIndex, -1, -1, -1, 14, 2), 1);
    EXPECT_EQ(found[1].rung, 5);
    EXPECT_EQ(FindActionLinks(found, kWorkbookDocumentIndex, 9, 0, 9, -1, -1), 0);
    // Entry 0 is an unused placeholder, so a search without matches still leaves one element and
    // drops the earlier results.
    EXPECT_EQ(found.size(), 1u);

    // Mode 2 moves the cell at rung 3, plane 0, column 4 to rung 6, plane 1, column 7. "2,3,4,0,0"
    // becomes "2,6,7,1,0": class and code are kept, and the rewritten link gets the standard
    // header.
    UpdateWorkbookActionLinks(kWorkbookDocumentIndex, 2, 3, 0, 4, 6, 1, 7);
    EXPECT_EQ(content(kWorkbookDocumentIndex).fieldData(both), header() + "2,6,7,1,0,14,5,2,0,2,2,6,7,1,1");
    EXPECT_EQ(content(kWorkbookDocumentIndex).fieldData(lower), header() + "16,6,7,1,1");
    EXPECT_EQ(content(kWorkbookDocumentIndex).fieldData(four), header() + "16,3,4,0") << "not a valid link: left alone";

    // Removing the cell takes both of its actions out of one link, and the only one of another.
    UpdateWorkbookActionLinks(kWorkbookDocumentIndex, 4, 6, 1, 7, 0, 0, 0);
    EXPECT_EQ(content(kWorkbookDocumentIndex).fieldData(both), header() + "14,5,2,0,2");
    EXPECT_EQ(content(kWorkbookDocumentIndex).fieldData(lower), header() + "0,0,0,0,0");
    EXPECT_EQ(FindActionLinks(found, kWorkbookDocumentIndex, 6, 1, 7, -1, -1), 0);
    EXPECT_EQ(FindActionLinks(found, 1, -1, -1, -1, -1, -1), 0) << "the wire labels hold no links";

    // A link holds ten actions at most: an eleventh written elsewhere is never read.
    std::string eleven = header() + "2,8,8,0,0";
    // One action plus ten more makes eleven, all on the same cell, yet the search reports ten.
    for (int i = 0; i < 10; ++i) eleven += ",2,8,8,0,0";
    appendLink(kWorkbookDocumentIndex, QStringLiteral("eleven"), eleven);
    EXPECT_EQ(FindActionLinks(found, kWorkbookDocumentIndex, 8, 0, 8, -1, -1), 10);
}

TEST_F(DocumentLinks, InsertingEditingAndDeletingAnActionLinkGoThroughTheLinkDialog)
{
    typeText(kWorkbookDocumentIndex, QStringLiteral("Press "));
    // The outer blanks in the actions and in the label are both trimmed, as the stored data and
    // the text "Press Start" show.
    actionAnswers_.push_back({0, " 2,3,4,0,0 ", " Start "});
    InsertActionLink(kWorkbookDocumentIndex, "", "");
    EXPECT_EQ(asked_.back(), "action link |0|new");
    EXPECT_EQ(pane(kWorkbookDocumentIndex).toPlainText(), QStringLiteral("Press Start"));
    const int32_t field = fieldIdOf(formatAt(kWorkbookDocumentIndex, 7));
    EXPECT_EQ(content(kWorkbookDocumentIndex).fieldData(field), header() + "2,3,4,0,0");
    EXPECT_EQ(formatAt(kWorkbookDocumentIndex, 7).foreground().color(), kLinkColour);

    // A blank label from the caller becomes the default one; cancelled dialogs insert nothing.
    caretAt(kWorkbookDocumentIndex, 0);
    // Actions given by the caller are inserted without a dialog: the answer queue is empty here,
    // so a dialog would have been cancelled. The next call passes no actions and does open one.
    InsertActionLink(kWorkbookDocumentIndex, "16,1,1,0,0", "  ");
    EXPECT_TRUE(pane(kWorkbookDocumentIndex).toPlainText().startsWith(QStringLiteral("<Simulation_Action_Link> Press")));
    const QString before = pane(kWorkbookDocumentIndex).toPlainText();
    caretAt(kWorkbookDocumentIndex, 0);
    InsertActionLink(kWorkbookDocumentIndex, "", "");
    EXPECT_EQ(pane(kWorkbookDocumentIndex).toPlainText(), before);

    // Inside a link: refused.
    caretAt(kWorkbookDocumentIndex, before.indexOf(QStringLiteral("Start")) + 2);
    messages_.shown.clear();
    InsertActionLink(kWorkbookDocumentIndex, "16,1,1,0,0", "x");
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "An action link cannot be inserted inside another link. Please move the "
                                       "cursor outside the link.");

    // Edit: the dialog gets the label and the parsed actions; Ok rewrites both.
    actionAnswers_.push_back({0, "2,3,4,0,1,2,3,5,0,1", "Stop both"});
    // The refused insertion left the caret inside "Start", so this edits that link. The field
    // keeps its number while its text and data change.
    EditActionLink(kWorkbookDocumentIndex);
    EXPECT_EQ(asked_.back(), "action link Start|1|edit");
    EXPECT_TRUE(pane(kWorkbookDocumentIndex).toPlainText().endsWith(QStringLiteral("Press Stop both")));
    EXPECT_EQ(content(kWorkbookDocumentIndex).fieldData(field), header() + "2,3,4,0,1,2,3,5,0,1");
    // Delete Link: the text stays, as plain text.
    actionAnswers_.push_back({2, "", ""});
    EditActionLink(kWorkbookDocumentIndex);
    EXPECT_TRUE(pane(kWorkbookDocumentIndex).toPlainText().endsWith(QStringLiteral("Press Stop both")));
    EXPECT_EQ(fieldIdOf(formatAt(kWorkbookDocumentIndex, pane(kWorkbookDocumentIndex).toPlainText().size() - 2)), 0);
}

TEST_F(DocumentLinks, SendingALinkToTheWorkbookLabelsItAndRefusesInsideALink)
{
    ASSERT_NO_FATAL_FAILURE(library_test::loadShippedClassData());
    // The arguments after the name are rung, plane and column. Plane 0 reads as Vertical and plane
    // 1 as Horizontal.
    const std::string label = actionLinkLabel("Circuit Breaker", 2, 0, 3, "Open");
    EXPECT_EQ(label, "<ACTION LINK - Circuit Breaker, Rung: 2, Column: 3, Position: Vertical, Action: Open> ");
    EXPECT_TRUE(actionLinkLabel("X", 1, 1, 1, "Y").ends_with(", Position: Horizontal, Action: Y> "));

    // Only numbers are passed, so the action's name in the label, "Open" for code 1, has to be
    // looked up. The class data must be loaded first.
    SendActionLinkToWorkbook(16, 2, 0, 3, 1);
    const int32_t field = fieldIdOf(formatAt(kWorkbookDocumentIndex, 1));
    EXPECT_EQ(content(kWorkbookDocumentIndex).fieldData(field), header() + "16,2,3,0,1");
    EXPECT_TRUE(pane(kWorkbookDocumentIndex).toPlainText().endsWith(QStringLiteral(", Position: Vertical, Action: Open> ")))
        << pane(kWorkbookDocumentIndex).toPlainText().toStdString();
    EXPECT_TRUE(asked_.empty()) << "no dialog";

    caretAt(kWorkbookDocumentIndex, 3);
    SendActionLinkToWorkbook(16, 2, 0, 3, 0);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].title, "Sending Action Link To Workbook");
    // Still one field, so the refused send added no link.
    EXPECT_EQ(content(kWorkbookDocumentIndex).fieldIds().size(), 1u);
}

// A click on an action link on the start/stop circuit: the borders only
// while the power is off, the actions once with the power on.
class ActionLinkClicks : public DocumentLinks {
protected:
    void SetUp() override
    {
        // The base comes first, since it installs the dialog services and creates the panes that
        // the clicks need.
        DocumentLinks::SetUp();
        ASSERT_NO_FATAL_FAILURE(library_test::loadShippedClassData());
        startstop::buildCircuit(1);
        // Puts START at frame 0, the state from which the test counts a single toggle.
        SYMBOLPREVIOUSFRAME(start_.rung, start_.plane, start_.column); // START open
        powerSwitchServices().UpdateInterfaceState = nullptr;
        // The services are global, so they are saved before being filled and put back in TearDown
        // for the tests that follow.
        savedEditServices_ = editServices();
        FillEditServices(editServices()); // the workbook's links, as the start-up gives them to the edits
    }
    void TearDown() override
    {
        editServices() = savedEditServices_;
        resetRunLoop();
        resetPowerSwitchServices();
        // Power goes off before the circuit is cleared, and the panes are taken down last by the
        // base.
        startstop::powerOff(startstop::kRungsPerCopy);
        startstop::clearCircuit();
        DocumentLinks::TearDown();
    }
    std::string toggleStart() const
    {
        // Class 10 with code 0 on the START cell. The header is in lower case, so a click must
        // accept it in that form too.
        return "[simulationaction_link],,,,,10," + std::to_string(start_.rung) + "," + std::to_string(start_.column) +
               "," + std::to_string(start_.plane) + ",0";
    }
    const startstop::Cell start_ = startstop::copyAt(0).start();
    EditServices savedEditServices_;
};

TEST_F(ActionLinkClicks, PowerOffShowsTheBordersAndPowerOnPerformsTheActionsOnce)
{
    appendLink(kWorkbookDocumentIndex, QStringLiteral("start"), toggleStart());
    click(kWorkbookDocumentIndex, 2);
    // The borders receive the link's data as it is stored, header included, not a parsed form.
    EXPECT_EQ(borders_, std::vector<std::string>{toggleStart()});
    EXPECT_EQ(startstop::frame(start_), 0);

    startstop::powerOn(startstop::kRungsPerCopy);
    ASSERT_EQ(GETGLBPOWERSWITCH(), 1);
    borders_.clear();
    click(kWorkbookDocumentIndex, 2);
    // Read straight after the click without waiting, so the action has been carried out by the
    // time the click returns.
    EXPECT_EQ(startstop::frame(start_), 1) << "toggled once";
    EXPECT_TRUE(startstop::energized(startstop::copyAt(0).cr()));
    EXPECT_EQ(borders_.size(), 1u);

    // Actions outside the diagram or of no operable family never reach the engine.
    const rw::DIAGRAMSIZE size{4, 5};
    // Of the six actions the first and fifth remain. The others fall out for rung 9, for class 7,
    // for plane 2 and for rung 0, in that order.
    const rw::PBASSIGNMENT kept =
        linkActionsToPerform(header() + "10,1,2,1,0,10,9,2,1,0,7,1,2,1,0,10,1,2,2,0,19,4,5,0,1,10,0,2,1,0", size);
    ASSERT_EQ(kept.EntryCount, 2);
    // The arrays count from 1, so index 2 is the second action kept, not the second one written.
    EXPECT_EQ(kept.ClassType[2], 19);
    EXPECT_EQ(kept.Rung[2], 4);
}

TEST_F(ActionLinkClicks, RemovingASymbolRemovesItsWorkbookActions)
{
    const std::string cell =
        std::to_string(start_.rung) + "," + std::to_string(start_.column) + "," + std::to_string(start_.plane);
    const int32_t link = appendLink(kWorkbookDocumentIndex, QStringLiteral("two"), header() + "10," + cell + ",0,16,1,1,0,1");
    // The removal reaches the workbook through the edit services filled in SetUp. Only the action
    // on this cell goes; the one at rung 1, column 1 stays in the link.
    RemoveSymbolFromCell(start_.rung, start_.plane, start_.column);
    EXPECT_EQ(content(kWorkbookDocumentIndex).fieldData(link), header() + "16,1,1,0,1");
}

} // namespace
} // namespace relaywright
