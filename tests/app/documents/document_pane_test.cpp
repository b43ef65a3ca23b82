// The document panes on their own: a pane that may not change refuses every
// change itself; the right mouse button's rules and the popups' commands;
// the lookup by window; the focus notifications; find and replace, the
// paragraph, tab and style records of the dialogs; the edit block guard.

#include "app/commands/document_rows.h"
#include "app/documents/clipboard_offer.h"
#include "app/documents/document_commands.h"
#include "app/documents/document_dialogs.h"
#include "app/documents/document_events.h"
#include "app/documents/document_links.h"
#include "app/documents/document_pane.h"
#include "app/documents/document_rules.h"
#include "app/documents/document_services.h"
#include "app/documents/edit_block.h"
#include "app/mainwindow/main_views.h"
#include "engine/rw16.h"
#include "tests/app/documents/document_fixture.h"
#include "tests/app/editing/context_menu_test_support.h"
#include "tests/app/engine_call_codes.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextList>

#include <stdexcept>
#include <utility>

namespace relaywright {
namespace {

using event_pump::settle;
// Document d is governed by flag 2 + d, so lock(2, 1) sets flag 4. TearDown clears flags 2 to 5,
// the range for documents 0 to 3.
constexpr int32_t kFirstDocumentFlag = 2;

// The documents live outside the fixture and are shared between tests, so whatever a test changes
// in them or in other shared state has to be put back in TearDown. Panes are built for documents
// 0, 2 and 3 only.
class DocumentPanes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The edit mode is saved before a test can set it to 2, and TearDown writes it back. Slot
        // 1 of both arrays is left unused, so the document index can serve as the array index.
        for (int32_t d : {0, 2, 3}) {
            savedEditModes_[static_cast<size_t>(d)] = documentContent(d).editMode;
            panes_[static_cast<size_t>(d)] = std::make_unique<DocumentPane>(d, nullptr);
            panes_[static_cast<size_t>(d)]->resize(500, 300);
        }
        // The clipboard belongs to the whole process; text left by an earlier test would make the
        // checks for an empty clipboard fail.
        QApplication::clipboard()->clear();
        // The link editors answer Cancel and say what they were given.
        documentLinkServices().hyperlinkDialog = [this](const std::string& text, const std::string& target) {
            editors_.push_back("hyperlink " + text + "|" + target);
            return HyperlinkAnswer{};
        };
        documentLinkServices().actionLinkDialog = [this](const std::string& label, const rw::PBASSIGNMENT&, bool) {
            // Only the label is recorded; the assignment and the bool are not looked at by these
            // tests.
            editors_.push_back("action link " + label);
            return ActionLinkEdit{};
        };
    }
    void TearDown() override
    {
        for (int32_t flag = 2; flag <= 5; ++flag) ACCESSPERMISSIONFLAG(kSet, flag, 0);
        // The panes go while the documents they show still exist, and before the edit modes are
        // changed back under them.
        for (auto& pane : panes_) pane.reset();
        for (int32_t d : {0, 2, 3}) documentContent(d).editMode = savedEditModes_[static_cast<size_t>(d)];
        CurrentDocumentIndex() = -1;
        // The two dialog functions capture this fixture, so they must not stay installed once it
        // is destroyed.
        resetDocumentLinkServices();
        QApplication::clipboard()->clear();
    }

    // Valid for 0, 2 and 3; slot 1 holds a null pointer, which this would dereference.
    DocumentPane& pane(int32_t d) { return *panes_[static_cast<size_t>(d)]; }
    // The text goes in as key events sent to the pane, not through a cursor on the document, so
    // the pane's own refusal of changes is put to the test.
    void type(int32_t d, const QString& text)
    {
        pane(d).setFocus();
        QTest::keyClicks(&pane(d), text);
    }
    // The anchor is at from and the caret at to. Equal positions leave a bare caret without a
    // selection, as select(0, 6, 6) does.
    void select(int32_t d, int from, int to)
    {
        QTextCursor cursor = pane(d).textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        pane(d).setTextCursor(cursor);
    }
    // Gives a point for a mouse press on the character after the position: the middle of the
    // caret's rectangle there, moved 2 pixels to the right so that it lies past the caret line.
    QPoint pointAt(int32_t d, int position)
    {
        QTextCursor cursor(pane(d).document());
        cursor.setPosition(position);
        return pane(d).viewRectOfCursor(cursor).center().toPoint() + QPoint(2, 0);
    }
    // Drops a text at the start of the pane, as a drag would end.
    void drop(int32_t d)
    {
        // The events hold only a pointer to this data. It may live on the stack because sendEvent
        // handles each event before it returns.
        QMimeData data;
        data.setText(QStringLiteral("dropped "));
        const QPoint at = pointAt(d, 0);
        // Nothing looks at whether the enter and the move were accepted; the drop is sent in
        // either case. A pane that may not change must therefore refuse the drop itself, not only
        // the drag before it.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane(d).viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane(d).viewport(), &move);
        QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane(d).viewport(), &event);
    }
    // Flag 0 lifts the lock again; 1 and 2 are the values under which a right click does nothing.
    static void lock(int32_t d, int32_t flag) { ACCESSPERMISSIONFLAG(kSet, kFirstDocumentFlag + d, flag); }

    // Declared before the panes, so it is destroyed after them.
    document_test::ClearedDocuments cleared_;
    std::array<std::unique_ptr<DocumentPane>, 4> panes_;
    std::array<int32_t, 4> savedEditModes_{};
    // The popup is answered during the mouse press, so choose() has to be called before the press
    // whose popup it answers. The popups shown gather in shown, which a test clears when it wants
    // to count afresh.
    menu_test::ScriptedMenuHost menus_;
    testing::MessageRecorder messages_;
    std::vector<std::string> editors_;
};

// Clipboard contents of another program: its formats are offered, and every
// read of the data is counted.
class CountingClipboardData : public QMimeData {
public:
    // The clipboard owns this object and drops it when the next contents are set, so the count
    // lives in the test. Several objects can add to the same counter that way.
    CountingClipboardData(QStringList formats, int& reads) : formats_(std::move(formats)), reads_(reads) {}
    // Answered from the stored list, so asking which formats there are does not count as a read.
    QStringList formats() const override { return formats_; }
    bool hasFormat(const QString& format) const override { return formats_.contains(format); }

protected:
    // The usual getters of QMimeData, such as text() and html(), fetch their contents through this
    // method, which makes it the one place to count. It is const, yet it can count because reads_
    // is a reference to a number outside the object.
    QVariant retrieveData(const QString& format, QMetaType) const override
    {
        ++reads_;
        return format.startsWith(QStringLiteral("text/")) ? QVariant(QStringLiteral("offered")) : QVariant();
    }

private:
    QStringList formats_;
    int& reads_;
};

TEST(DocumentPaste, TheFormatsAPaneTakesOfferAPaste)
{
    // One usable format is enough: a picture with HTML beside it is offered, a picture with only
    // the program's unknown format is not. An empty list, as from an empty clipboard, offers
    // nothing.
    const struct {
        QStringList formats;
        bool offered;
    } cases[] = {
        {{"text/plain"}, true},
        {{"image/png", "text/html"}, true},
        {{"application/x-qt-richtext"}, true},
        {{"text/uri-list"}, true},
        {{"image/png", "application/x-relaywright"}, false},
        {{}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(formatsOfferDocumentPaste(c.formats), c.offered) << c.formats.join(' ').toStdString();
}

// Typing reads the states of the pane on every key; whether Paste is on comes
// from the clipboard's formats, and its data is never read until a paste.
TEST_F(DocumentPanes, TypingNeverReadsTheClipboardsDataAndPasteFollowsItsChanges)
{
    CurrentDocumentIndex() = 0;
    int reads = 0;
    QApplication::clipboard()->setMimeData(new CountingClipboardData({"text/plain", "image/png"}, reads));
    type(0, QStringLiteral("Typed while another program offers text"));
    EXPECT_TRUE(readDocumentState(0).canPaste);
    // Still zero after a whole sentence of keys and one direct look at the state, so the formats
    // alone decided.
    EXPECT_EQ(reads, 0);

    QApplication::clipboard()->setMimeData(new CountingClipboardData({"image/png"}, reads));
    type(0, QStringLiteral(" more"));
    EXPECT_FALSE(readDocumentState(0).canPaste) << "a picture alone is not pasted into a document";
    QApplication::clipboard()->setMimeData(new CountingClipboardData({"text/html"}, reads));
    EXPECT_TRUE(readDocumentState(0).canPaste);
    EXPECT_EQ(reads, 0);

    // The clipboard still offers HTML, which was accepted just before, so a false canPaste can now
    // come only from the edit mode. The mode is written to the document, and refreshDocumentPane
    // brings the pane into line with it.
    documentContent(0).editMode = 2;
    refreshDocumentPane(0);
    EXPECT_FALSE(readDocumentState(0).canPaste) << "a pane that may not change";
    EXPECT_EQ(pane(0).toPlainText(), QStringLiteral("Typed while another program offers text more"));
}

TEST_F(DocumentPanes, APaneInEditModeTwoRefusesTypingPasteDropAndCommands)
{
    CurrentDocumentIndex() = 2;
    type(2, QStringLiteral("Workbook text"));
    // First the same drop on a pane that may change: it must work here, or its refusal further
    // down would prove nothing.
    drop(2);
    EXPECT_EQ(pane(2).toPlainText(), QStringLiteral("dropped Workbook text"));
    // One undo takes back the drop alone and leaves the typed text.
    pane(2).undo();
    EXPECT_EQ(pane(2).toPlainText(), QStringLiteral("Workbook text"));
    // Gives the later pastes something they could insert; with an empty clipboard they would
    // change nothing even in an open pane.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));

    documentContent(2).editMode = 2;
    refreshDocumentPane(2);
    EXPECT_TRUE(pane(2).readOnly());
    EXPECT_EQ(GetDocumentIndexFromHwnd(&pane(2), 0), 2);
    // The second argument decides whether a read-only pane counts: with 0 it is found as document
    // 2, with -1 it gives -1.
    EXPECT_EQ(GetDocumentIndexFromHwnd(&pane(2), -1), -1) << "not editable";
    type(2, QStringLiteral("more"));
    pane(2).paste();
    EXPECT_FALSE(pane(2).canPaste());
    drop(2);
    // Selects "Workbook", so Cut and Bold have text to act on and the Copy at the end has
    // something to deliver.
    select(2, 0, 8);
    DocumentToolbarClick(1, -1); // cut
    DocumentToolbarClick(4, -1); // paste
    DocumentClipboardCommand(2, 5);
    // A refused change answers false, where the same call on an open document answers true.
    EXPECT_FALSE(makeList(2, 3));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    EXPECT_FALSE(mergeCharacterFormat(2, bold));
    RunDocumentPopupCommand(203, 2);
    EXPECT_EQ(pane(2).toPlainText(), QStringLiteral("Workbook text"));
    // The plain text would look the same with bold letters, so the weight is checked on its own.
    EXPECT_EQ(pane(2).textCursor().charFormat().fontWeight(), QFont::Normal);
    // Copy still works from a locked document.
    DocumentToolbarClick(3, -1);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Workbook"));
    // The refusals are silent: no message box appears for any of the attempts.
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(DocumentPanes, TheToolbarAndMenuCommandsWorkOnTheCurrentDocument)
{
    CurrentDocumentIndex() = 3;
    type(3, QStringLiteral("alpha beta"));
    select(3, 0, 5);
    DocumentToolbarClick(1, -1);
    EXPECT_EQ(pane(3).toPlainText(), QStringLiteral(" beta"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("alpha"));
    // Button 6 undoes the cut and button 7 does it again, so the list calls below work on " beta".
    DocumentToolbarClick(6, -1);
    EXPECT_EQ(pane(3).toPlainText(), QStringLiteral("alpha beta"));
    DocumentToolbarClick(7, -1);
    EXPECT_EQ(pane(3).toPlainText(), QStringLiteral(" beta"));
    EXPECT_TRUE(makeList(3, 5));
    // Checked with ASSERT because the next line dereferences the list.
    ASSERT_NE(pane(3).textCursor().currentList(), nullptr);
    EXPECT_EQ(pane(3).textCursor().currentList()->format().style(), QTextListFormat::ListUpperAlpha);
    // The paragraph is already in a list with capital letters; the second call must leave it in
    // one whose style is the plain disc.
    EXPECT_TRUE(makeList(3, 0));
    EXPECT_EQ(pane(3).textCursor().currentList()->format().style(), QTextListFormat::ListDisc);
    // Button 13 puts a text frame at the caret, which goes into it.
    DocumentToolbarClick(13, -1);
    // The root frame is the document itself, so any other frame at the caret means that it stands
    // inside the inserted one.
    EXPECT_NE(pane(3).textCursor().currentFrame(), pane(3).document()->rootFrame());
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(DocumentPanes, ARightClickInsideTheSelectionKeepsItAndShowsTheTextPopup)
{
    type(0, QStringLiteral("one two three"));
    select(0, 4, 7);
    // Position 5 lies within the selection from 4 to 7, so the press must not move the caret and
    // lose it.
    DocumentMousePress(pane(0), Qt::RightButton, pointAt(0, 5));
    ASSERT_EQ(menus_.shown.size(), 1u);
    EXPECT_EQ(menus_.shown[0].items.front().id, 201);
    EXPECT_TRUE(menus_.shown[0].items.front().enabled) << "a selection: Cut";
    EXPECT_EQ(pane(0).textCursor().selectionStart(), 4);
    EXPECT_EQ(pane(0).textCursor().selectionEnd(), 7);
    // Outside it, the caret moves there; the popup's Copy then copies nothing.
    menus_.choose(202);
    // Position 10 lies beyond the selection's end at 7. The answer 202, Copy, is already waiting
    // when the popup comes up.
    DocumentMousePress(pane(0), Qt::RightButton, pointAt(0, 10));
    EXPECT_FALSE(pane(0).textCursor().hasSelection());
    // SetUp emptied the clipboard, so text found here could only have come from this Copy.
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty()) << QApplication::clipboard()->text().toStdString();
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    // Copy from the popup with a selection.
    select(0, 0, 3);
    menus_.choose(202);
    DocumentMousePress(pane(0), Qt::RightButton, pointAt(0, 1));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("one"));
}

TEST_F(DocumentPanes, ARightClickOnALinkOpensItsEditorAndNothingHappensWhereTheDocumentMayNotChange)
{
    DocumentContent& workbook = documentContent(2);
    QTextCursor cursor(&workbook.text());
    cursor.insertText(QStringLiteral("See "));
    document_test::insertLink(workbook, cursor, QStringLiteral("site"), "https://example.com");
    document_test::insertLink(workbook, cursor, QStringLiteral("motor"), "[simulationaction_link],,,,,1,7,2");
    // The empty format ends the link; without it the cursor would carry the link's format on into
    // " end".
    cursor.insertText(QStringLiteral(" end"), QTextCharFormat());
    // SetUp made the pane 500 wide. One pixel more is a real change of size, whereas Qt ignores a
    // resize to the size a widget already has.
    pane(2).resize(501, 300);
    settle();

    // "See " takes positions 0 to 3, "site" 4 to 7 and "motor" 8 to 12, so 5 and 10 fall inside
    // the first and the second link.
    DocumentMousePress(pane(2), Qt::RightButton, pointAt(2, 5));
    DocumentMousePress(pane(2), Qt::RightButton, pointAt(2, 10));
    EXPECT_EQ(editors_, (std::vector<std::string>{"hyperlink site|https://example.com", "action link motor"}));
    // On a link the editor takes the place of the popup.
    EXPECT_TRUE(menus_.shown.empty());

    editors_.clear();
    // The same point opened the editor a moment ago, so under flags 1 and 2 the lock alone keeps
    // both the editor and the popup away.
    for (int32_t flag : {1, 2}) {
        lock(2, flag);
        DocumentMousePress(pane(2), Qt::RightButton, pointAt(2, 5));
    }
    lock(2, 0);
    // With the lock lifted, a left press on the link still opens nothing: the editor belongs to
    // the right button.
    DocumentMousePress(pane(2), Qt::LeftButton, pointAt(2, 5));
    EXPECT_TRUE(editors_.empty());
    EXPECT_TRUE(menus_.shown.empty());
}

TEST_F(DocumentPanes, ARightClickOnAPictureSelectsItAndShowsTheObjectPopup)
{
    DocumentContent& main = documentContent(0);
    QTextCursor cursor(&main.text());
    cursor.insertText(QStringLiteral("A picture "));
    document_test::insertPicture(cursor, QStringLiteral("p.png"), document_test::picturePng(40, 40, Qt::red), 40, 40);
    settle();
    QTextCursor picture(&main.text());
    // "A picture " is ten characters long, so the picture is the character at position 10.
    picture.setPosition(10);
    const QRect at = pane(0).viewRectOfCursor(picture).toRect();
    // The rectangle is that of the caret before the picture. Going 15 pixels right and 10 up from
    // its bottom lands well inside the 40 by 40 picture.
    DocumentMousePress(pane(0), Qt::RightButton, QPoint(at.right() + 15, at.bottom() - 10));
    ASSERT_EQ(menus_.shown.size(), 1u);
    const ContextMenuItems& items = menus_.shown[0].items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[3].id, 284);
    // The press also selected the picture, for the state read from the document now names an image
    // as its object.
    EXPECT_EQ(readDocumentState(0).objectKind, kImageObject);
}

TEST_F(DocumentPanes, TheWorkbookPopupAloneOffersTheActionLinkAndFloatingTextTurnsZoomOff)
{
    const auto findIn = [](const ContextMenuItems& items, int32_t id) {
        // Searches the submenus depth first. A lambda cannot call itself by name, hence the
        // std::function. The pointer it returns points into the recorded popup and is good only
        // until shown is cleared.
        std::function<const ContextMenuItem*(const ContextMenuItems&)> walk = [&](const ContextMenuItems& list) -> const ContextMenuItem* {
            for (const ContextMenuItem& i : list) {
                if (i.id == id) return &i;
                if (const ContextMenuItem* inner = walk(i.items)) return inner;
            }
            return nullptr;
        };
        return walk(items);
    };
    for (int32_t d : {0, 2, 3}) {
        menus_.shown.clear();
        // Document 3 alone gets view mode 3; its zoom item must be off while the items of the
        // other two stay on.
        documentContent(d).page.viewMode = d == 3 ? 3 : 0;
        // The documents are empty, so this point hits neither a link nor a picture and the text
        // popup comes up.
        DocumentMousePress(pane(d), Qt::RightButton, QPoint(5, 5));
        ASSERT_EQ(menus_.shown.size(), 1u) << d;
        EXPECT_EQ(findIn(menus_.shown[0].items, 266) != nullptr, d == 2) << d;
        EXPECT_EQ(findIn(menus_.shown[0].items, 247)->enabled, d != 3) << d;
    }
    // Insert > Hyperlink... opens the link dialog for a new link.
    menus_.choose(263);
    DocumentMousePress(pane(0), Qt::RightButton, QPoint(5, 5));
    EXPECT_EQ(editors_, std::vector<std::string>{"hyperlink |"});
    EXPECT_TRUE(messages_.shown.empty());
}

// Control Characters (menu and popup) shows paragraph marks, tabs and spaces
// in every text of the document, the menu item checked; the other documents
// and a cleared document show none.
TEST_F(DocumentPanes, ControlCharactersShowInEveryTextOfTheDocumentWithTheItemChecked)
{
    // Two separate bits. The test below compares with both of them, so a text that shows only the
    // one or the other does not count as showing the marks.
    static constexpr QTextOption::Flags kMarks = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;
    const auto shown = [](const QTextDocument& text) { return (text.defaultTextOption().flags() & kMarks) == kMarks; };
    const auto itemChecked = [](int32_t d) {
        // A missing item and an item without a checked state both read as not checked.
        for (const ControlState& state : documentViewMenuRules(readDocumentState(d)))
            if (state.item == 1144) return state.checked.value_or(false);
        return false;
    };
    DocumentContent& main = documentContent(0);
    // Gives the document a second text besides its main one, so that the command can be seen to
    // reach the header too.
    main.page.headerFooterSet = area::kHeader;
    QTextCursor(&main.ensureAreaText(area::kHeader)).insertText(QStringLiteral("Header"));
    CurrentDocumentIndex() = 0;
    type(0, QStringLiteral("a\tb c"));
    pane(0).setTextCursor(QTextCursor(pane(0).document()));
    settle();
    const QImage plain = pane(0).grab().toImage();

    const CommandRow& item = *findCommand(CommandBar::MainMenu, 1144);
    // No document is passed; the command works on the current one, set to 0 above. That is why
    // document 2 stays without marks.
    EXPECT_TRUE(RunDocumentCommand(item, item.arg1, item.arg2));
    EXPECT_TRUE(shown(main.text()));
    EXPECT_TRUE(shown(*main.areaText(area::kHeader)));
    EXPECT_FALSE(shown(documentContent(2).text()));
    EXPECT_TRUE(itemChecked(0));
    EXPECT_FALSE(itemChecked(2));
    settle();
    const QImage marked = pane(0).grab().toImage();
    marked.save(QString::fromStdString(::testing::TempDir() + "document_control_characters.png"));
    // The flags alone would not show that the pane paints the marks; two differing pictures do.
    EXPECT_NE(marked, plain) << "the marks are drawn";

    menus_.choose(243); // the text popup's View > Control Characters turns them off again
    DocumentMousePress(pane(0), Qt::RightButton, QPoint(5, 5));
    EXPECT_FALSE(shown(main.text()));
    EXPECT_FALSE(shown(*main.areaText(area::kHeader)));
    EXPECT_FALSE(itemChecked(0));

    // Turned on once more, so that clear() has something to reset.
    RunDocumentCommand(item, item.arg1, item.arg2);
    main.clear(); // a new or loaded diagram starts without them
    EXPECT_FALSE(shown(main.text()));
    EXPECT_FALSE(itemChecked(0));
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(DocumentPanes, FocusTellsTheProgramAndTheLookupFindsOnlyDocumentPanes)
{
    QLineEdit other;
    pane(0).show();
    other.show();
    QApplication::setActiveWindow(&pane(0));
    pane(0).setFocus();
    // A change of focus may need events to be handled first, so the test waits for it instead of
    // reading it at once.
    ASSERT_TRUE(event_pump::waitUntil([&] { return QApplication::focusWidget() == &pane(0); }, event_pump::kGenerousMs));
    QApplication::setActiveWindow(&other);
    other.setFocus();
    ASSERT_TRUE(event_pump::waitUntil([&] { return QApplication::focusWidget() != &pane(0); }, event_pump::kGenerousMs));
    EXPECT_EQ(GetDocumentIndexFromHwnd(&pane(3), -1), 3);
    // The viewport is the child widget that receives the mouse events of a scroll area, so it has
    // to lead to the same document as the pane.
    EXPECT_EQ(GetDocumentIndexFromHwnd(pane(3).viewport(), 0), 3);
    EXPECT_EQ(GetDocumentIndexFromHwnd(&other, 0), -1);
    EXPECT_EQ(GetDocumentIndexFromHwnd(nullptr, 0), -1);
}

TEST_F(DocumentPanes, TheSelectionColoursShowOneColourOrNone)
{
    type(0, QStringLiteral("red blue"));
    select(0, 0, 3);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    ASSERT_TRUE(mergeCharacterFormat(0, red));
    // Red is in the lowest byte and blue in the highest, so QColor(255, 0, 0) reads as 0x0000FF
    // and not as 0xFF0000.
    EXPECT_EQ(documentSelectionColours(0).text, 0x0000FF);
    // No background was set, and that reads as white, not as -1.
    EXPECT_EQ(documentSelectionColours(0).background, 0xFFFFFF);
    select(0, 0, 8);
    EXPECT_EQ(documentSelectionColours(0).text, -1) << "mixed";
    // An empty selection inside "blue": the colour at the caret is given, here the black of
    // unformatted text.
    select(0, 6, 6);
    EXPECT_EQ(documentSelectionColours(0).text, 0);
}

// ---------------------------------------------------------------------------
TEST_F(DocumentPanes, FindWrapsRoundAndReplaceAllIsOneUndoStep)
{
    QTextDocument& text = documentContent(3).text();
    QTextCursor(&text).insertText(QStringLiteral("Relay K1, relay K2, RELAY K3"));
    QTextCursor from(&text);
    from.setPosition(20);
    // The three words start at 0, 10 and 20. A match that begins exactly at the cursor counts, so
    // the search from 20 finds the one at 20.
    const QTextCursor next = findNextMatch(text, from, QStringLiteral("relay"), {});
    EXPECT_EQ(next.selectionStart(), 20);
    // Position 25 is just behind the last match, so the search goes on from the start of the text.
    from.setPosition(25);
    EXPECT_EQ(findNextMatch(text, from, QStringLiteral("relay"), {}).selectionStart(), 0) << "wrapped";
    // With the first option set, upper and lower case must agree: the search wraps, passes over
    // "Relay" at 0 and stops at 10.
    EXPECT_EQ(findNextMatch(text, from, QStringLiteral("relay"), {true, false, false}).selectionStart(), 10);
    // Nothing found gives a null cursor, so a caller has to test for it before using the position.
    EXPECT_TRUE(findNextMatch(text, from, QStringLiteral("contact"), {}).isNull());
    EXPECT_EQ(replaceAllMatches(text, QStringLiteral("relay"), QStringLiteral("coil"), {}), 3);
    EXPECT_EQ(text.toPlainText(), QStringLiteral("coil K1, coil K2, coil K3"));
    text.undo();
    EXPECT_EQ(text.toPlainText(), QStringLiteral("Relay K1, relay K2, RELAY K3"));
}

TEST_F(DocumentPanes, ParagraphTabAndStyleRecordsComeBackFromTheText)
{
    QTextCursor cursor(&documentContent(0).text());
    cursor.insertText(QStringLiteral("A paragraph"));
    ParagraphSettings p;
    p.alignment = 2;
    p.leftIndent = 18;
    // A negative first line makes a hanging indent: the first line starts at 18 - 9 = 9, the
    // others at 18.
    p.firstLine = -9;
    p.spaceAfter = 6;
    p.lineSpacing = 3;
    p.exactly = 14;
    applyParagraphSettings(cursor, p);
    const ParagraphSettings back = paragraphSettingsAt(cursor);
    EXPECT_EQ(back.alignment, 2);
    EXPECT_DOUBLE_EQ(back.leftIndent, 18);
    EXPECT_DOUBLE_EQ(back.firstLine, -9);
    EXPECT_DOUBLE_EQ(back.spaceAfter, 6);
    EXPECT_EQ(back.lineSpacing, 3);
    EXPECT_DOUBLE_EQ(back.exactly, 14);
    // Writing and reading use the same unit in each round, so the numbers must come back unchanged
    // whichever unit the text was set in.
    for (bool metric : {false, true}) {
        const std::vector<TabStop> stops{{1.5, 0}, {3, 3}};
        applyTabStops(cursor, stops, metric);
        const std::vector<TabStop> read = tabStopsAt(cursor, metric);
        ASSERT_EQ(read.size(), 2u);
        EXPECT_DOUBLE_EQ(read[1].position, 3);
        EXPECT_EQ(read[1].type, 3);
    }
    applyDocumentStyle(cursor, 1);
    EXPECT_EQ(cursor.blockFormat().headingLevel(), 1);
    // Read from the paragraph's first fragment, so the 18 points must have reached the text
    // already there, not just the format for typing next.
    EXPECT_EQ(cursor.block().begin().fragment().charFormat().fontPointSize(), 18);
}

// The edit block guard, opening a step or joining the one before: a throw
// inside the block still closes it, so the text tells of its next change at
// once.
TEST(EditBlock, AThrowClosesTheBlockAndChangesAreToldAgain)
{
    for (const EditBlock::Join join : {EditBlock::Join::NewStep, EditBlock::Join::PreviousStep}) {
        QTextDocument text;
        text.documentLayout(); // a text tells of changes once it has a layout
        QTextCursor cursor(&text);
        cursor.insertText(QStringLiteral("One"));
        int changes = 0;
        // Connected after "One" went in, so the count starts with the changes made inside the
        // block.
        QObject::connect(&text, &QTextDocument::contentsChange, [&changes](int, int, int) { ++changes; });
        try {
            // Declared inside the try, so unwinding destroys the guard before the handler is
            // reached. The cursor lives outside and is used again afterwards.
            const EditBlock step(cursor, join);
            cursor.insertText(QStringLiteral(" two"));
            cursor.insertText(QStringLiteral(" three"));
            throw std::runtime_error("cannot go on");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(changes, 1) << "the block's changes told once, as it closed";
        cursor.insertText(QStringLiteral("."));
        EXPECT_EQ(changes, 2) << "the next change told at once";
        // Closing the block does not take anything back: the text put in before the throw stays.
        EXPECT_EQ(text.toPlainText(), QStringLiteral("One two three."));
    }
}

} // namespace
} // namespace relaywright
