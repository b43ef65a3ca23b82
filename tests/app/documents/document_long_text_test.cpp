// A long stored text: the pane shows its first pages at once and the whole
// text is built while the program waits; whatever reads the text, and any key
// the user types meanwhile, meets the whole text, and the stored bytes come
// back unchanged. A pane behind a hidden tab (0 wide) wraps floating text no
// narrower than a control can be: a project whose notes hold a pasted manual
// opens with the diagram shown and its notes' build and layout end.

#include "app/documents/document_content.h"
#include "app/documents/document_layout.h"
#include "app/documents/document_pane.h"
#include "app/documents/document_services.h"
#include "app/files/paths.h"
#include "app/mainwindow/main_window.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "engine/rw16.h"
#include "tests/app/documents/document_fixture.h"
#include "tests/app/engine_call_codes.h"
#include "tests/app/event_pump.h"
#include "tests/app/program_window_support.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QPointer>
#include <QScopeGuard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextList>

#include <cmath>
#include <memory>

namespace relaywright {
namespace {

using event_pump::kGenerousMs;
using event_pump::waitUntil;


// About 12 pages of paragraphs, a numbered list running over where the first
// pages end, a table at the end.
void fillLongText(DocumentContent& content)
{
    document_test::fillLargeDocument(content, 12, 2);
    QTextDocument& text = content.text();
    QTextCursor cursor(text.findBlockByNumber(100));
    QTextList* list = cursor.createList(QTextListFormat::ListDecimal);
    for (int n = 101; n < 450; ++n) list->add(text.findBlockByNumber(n));
    cursor.movePosition(QTextCursor::End);
    cursor.insertTable(2, 2);
    text.clearUndoRedoStacks();
}

class LongText : public ::testing::Test {
protected:
    void SetUp() override
    {
        fillLongText(workbook_);
        stored_ = *workbook_.save();
        blocks_ = workbook_.text().blockCount();
        workbook_.clear();
        pane_ = std::make_unique<DocumentPane>(kWorkbookDocumentIndex, nullptr);
        pane_->resize(500, 300);
    }
    void TearDown() override { ACCESSDIAGRAMMODIFIEDFLAG(0); }

    // As the project's open loads it.
    void load()
    {
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        ASSERT_EQ(workbook_.load(stored_), DocumentContent::LoadResult::Ours);
        refreshDocumentPane(kWorkbookDocumentIndex);
    }
    bool paneShowsTheWholeText() const
    {
        return !workbook_.building() && pane_->document() == &workbook_.shownText() &&
               workbook_.shownText().blockCount() == blocks_;
    }

    document_test::ClearedDocuments cleared_;
    DocumentContent& workbook_ = documentContent(kWorkbookDocumentIndex);
    std::unique_ptr<DocumentPane> pane_;
    std::vector<uint8_t> stored_;
    int blocks_ = 0;
};

TEST_F(LongText, ShowsItsFirstPagesAtOnceAndWhateverReadsTheTextGetsItWhole)
{
    load();
    ASSERT_TRUE(workbook_.building()) << "long enough to show by its first pages";
    EXPECT_EQ(pane_->document(), &workbook_.shownText());
    EXPECT_LT(workbook_.shownText().blockCount(), blocks_);

    EXPECT_EQ(workbook_.save(), stored_) << "the bytes read";
    EXPECT_TRUE(workbook_.building()) << "a save of the text unchanged does not wait for its build";
    EXPECT_EQ(workbook_.text().blockCount(), blocks_);
    EXPECT_TRUE(paneShowsTheWholeText());
    EXPECT_FALSE(workbook_.text().isUndoAvailable());
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 0) << "a load is not a change";
}

TEST_F(LongText, TheBuildEndsWhileTheProgramWaitsAndThePaneKeepsItsSelection)
{
    load();
    ASSERT_TRUE(workbook_.building());
    QTextCursor selection = pane_->textCursor();
    selection.setPosition(30);
    selection.setPosition(12, QTextCursor::KeepAnchor);
    pane_->setTextCursor(selection);

    ASSERT_TRUE(waitUntil([&] { return !workbook_.building(); }, kGenerousMs));
    EXPECT_TRUE(paneShowsTheWholeText());
    EXPECT_EQ(pane_->textCursor().anchor(), 30);
    EXPECT_EQ(pane_->textCursor().position(), 12);
    EXPECT_EQ(workbook_.save(), stored_);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 0);
}

TEST_F(LongText, AKeyTypedBeforeTheBuildEndsGoesIntoTheWholeTextAndUndoes)
{
    load();
    ASSERT_TRUE(workbook_.building());
    pane_->show();
    pane_->setFocus();
    QTest::keyClick(pane_.get(), Qt::Key_X);

    EXPECT_TRUE(paneShowsTheWholeText());
    EXPECT_TRUE(workbook_.text().begin().text().startsWith(QStringLiteral("xParagraph 0")));
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 0);
    QTest::keyClick(pane_.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(workbook_.save(), stored_);
}

TEST_F(LongText, AClearOrANewLoadDropsTheBuildUnderWay)
{
    load();
    ASSERT_TRUE(workbook_.building());
    workbook_.clear();
    EXPECT_FALSE(workbook_.building());
    event_pump::settle();
    EXPECT_TRUE(workbook_.text().isEmpty());
    EXPECT_EQ(pane_->document(), &workbook_.text());

    load();
    load();
    ASSERT_TRUE(waitUntil([&] { return !workbook_.building(); }, kGenerousMs));
    EXPECT_TRUE(paneShowsTheWholeText());
    EXPECT_EQ(workbook_.save(), stored_);
}

// Freeing a long text takes a while: the text a load replaces goes whole
// once the new one has been shown, not cleared before.
TEST_F(LongText, ALoadReplacesTheTextShownWholeAndFreesItOnceTheNewOneIsShown)
{
    load();
    const QPointer<QTextDocument> before = &workbook_.shownText();
    const int blocksBefore = before->blockCount();
    load();
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(before->blockCount(), blocksBefore) << "not cleared first";
    EXPECT_EQ(pane_->document(), &workbook_.shownText());
    EXPECT_TRUE(waitUntil([&] { return before.isNull(); }, kGenerousMs));
}

// In floating text, which wraps at the window: the pane in a window of its
// own, where its resizes reach it at once.
class LongFloatingText : public LongText {
protected:
    ~LongFloatingText() override { pane_.reset(); } // before its window goes
    void SetUp() override
    {
        LongText::SetUp();
        pane_.reset();
        window_.resize(700, 400);
        pane_ = std::make_unique<DocumentPane>(kWorkbookDocumentIndex, &window_);
        pane_->resize(500, 300);
        window_.show();
    }
    void loadFloating()
    {
        load();
        workbook_.page.viewMode = kFloatingTextView;
        refreshDocumentPane(kWorkbookDocumentIndex);
    }
    double paneWidth() const
    {
        return viewTextWidth(workbook_, pane_->viewport()->size(), pane_->logicalDpiY());
    }

    QWidget window_;
    // A clear keeps the view: the other tests get theirs back.
    const QScopeGuard<std::function<void()>> keepView_{
        [this, mode = workbook_.page.viewMode] { workbook_.page.viewMode = mode; }};
};

TEST_F(LongFloatingText, ThePaneLaysTheTextOutAtItsWidthOnceForEachNewWidth)
{
    loadFloating();
    QTextDocument& shown = workbook_.shownText();
    EXPECT_DOUBLE_EQ(shown.pageSize().width(), paneWidth()) << "laid out at the pane's width as it was shown";
    EXPECT_GT(reportedTextSize(shown).height(), pane_->height());

    int layouts = 0;
    QObject::connect(shown.documentLayout(), &QAbstractTextDocumentLayout::update, pane_.get(), [&] { ++layouts; });
    pane_->resize(620, 300);
    EXPECT_EQ(layouts, 1) << "one layout at the new width, not QTextEdit's and then ours";
    EXPECT_DOUBLE_EQ(shown.pageSize().width(), paneWidth());
    EXPECT_EQ(pane_->lineWrapColumnOrWidth(), std::lround(paneWidth()));
}

TEST_F(LongFloatingText, ALoadedLongTextIsLaidOutBesideTheVerticalBarFromTheFirst)
{
    loadFloating();
    const std::vector<uint8_t> floating = *workbook_.save();
    workbook_.clear();
    refreshDocumentPane(kWorkbookDocumentIndex);
    ASSERT_TRUE(pane_->canvasScrollBar(Qt::Vertical).isHidden()) << "an empty text needs no bar";

    ASSERT_EQ(workbook_.load(floating), DocumentContent::LoadResult::Ours);
    refreshDocumentPane(kWorkbookDocumentIndex);
    ASSERT_TRUE(workbook_.building());
    EXPECT_FALSE(pane_->canvasScrollBar(Qt::Vertical).isHidden());
    EXPECT_DOUBLE_EQ(workbook_.shownText().pageSize().width(), paneWidth())
        << "laid out where the bar leaves room, not at the whole width";
    EXPECT_EQ(pane_->lineWrapColumnOrWidth(), std::lround(paneWidth()));
}

// The narrowest a floating text wraps at, in layout units.
double narrowestFloatingWidth(const DocumentPane& pane)
{
    return (kNarrowestDocumentPixels - 2 * kTextPad) * kLayoutUnitsPerInch / pane.logicalDpiY();
}

TEST_F(LongFloatingText, APaneNoWiderThanNothingWrapsAtTheNarrowestControlAndItsBuildEnds)
{
    pane_->resize(0, 300); // as behind a hidden tab
    loadFloating();
    ASSERT_TRUE(workbook_.building());
    EXPECT_DOUBLE_EQ(workbook_.shownText().pageSize().width(), narrowestFloatingWidth(*pane_))
        << "not a word a line";

    ASSERT_TRUE(waitUntil([&] { return !workbook_.building(); }, kGenerousMs));
    EXPECT_TRUE(paneShowsTheWholeText());
    EXPECT_DOUBLE_EQ(workbook_.shownText().pageSize().width(), narrowestFloatingWidth(*pane_));
}

// About 1 MB of plain lines, as a manual pasted into the notes.
QString pastedManualText()
{
    constexpr int kManualLines = 11500, kManualLineChars = 87;
    QString text;
    text.reserve(kManualLines * (kManualLineChars + 1));
    for (int n = 0; n < kManualLines; ++n) {
        QString line = QStringLiteral("%1. ").arg(n);
        while (line.size() < kManualLineChars) line += QStringLiteral("the relay pulls in when the start button closes ");
        line.truncate(kManualLineChars);
        text += line + QLatin1Char('\n');
    }
    return text;
}

// Notes whether a key reached a widget.
class KeySeen : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        seen = seen || event->type() == QEvent::KeyPress;
        return false;
    }
    bool seen = false;
};

TEST(LongNotes, AProjectWithAPastedManualInItsNotesOpensAndItsBuildEnds)
{
    program_test::ProgramInHome program;
    frmmain* main = program.start();
    ASSERT_NE(main, nullptr);
    const auto stop = qScopeGuard([&] { program.stop(); });
    program_test::ProgramInHome::showSingleWindow(*main, 1000, 740);
    DocumentContent& notes = documentContent(kNotesDocumentIndex);
    notes.page.viewMode = kFloatingTextView;
    QTextCursor(&notes.text()).insertText(pastedManualText());
    const int blocks = notes.text().blockCount();
    QTemporaryDir files;
    ASSERT_EQ(SaveDiagramToPath(files.path().toStdString(), "manual.LAD"), 0);
    DocumentPane& pane = *documentPane(kNotesDocumentIndex);
    ASSERT_FALSE(pane.isVisible()) << "the diagram is shown";

    OpenDiagram(JoinPath(files.path().toStdString(), "manual.LAD"));
    ASSERT_TRUE(notes.building());
    KeySeen keys;
    main->installEventFilter(&keys);
    QApplication::postEvent(main, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    EXPECT_TRUE(waitUntil([&] { return keys.seen; }, kGenerousMs));
    main->removeEventFilter(&keys);

    ASSERT_TRUE(waitUntil([&] { return !notes.building(); }, kGenerousMs));
    EXPECT_EQ(notes.shownText().blockCount(), blocks);
    ASSERT_GE(notes.shownText().pageSize().width(), narrowestFloatingWidth(pane));
    // The rest of the layout, finished here at once, ends as well.
    EXPECT_GT(notes.shownText().documentLayout()->documentSize().height(), 0);
}

} // namespace
} // namespace relaywright
