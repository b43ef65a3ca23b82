// The documents in pages: the paginator against the page layout view at any
// zoom, page breaks, the header and footer areas (editing, moves, the
// dialog, storing), the views and zoom of a pane, and the mapping of a click
// on a page into the text.

#include "app/documents/document_commands.h"
#include "app/documents/document_events.h"
#include "app/documents/document_header_footer.h"
#include "app/documents/document_layout.h"
#include "app/documents/document_pane.h"
#include "app/documents/document_rules.h"
#include "app/documents/document_services.h"
#include "app/mainwindow/main_views.h"
#include "app/documents/document_view_commands.h"
#include "app/editing/new_diagram.h"
#include "app/options/page_options.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "tests/app/documents/document_fixture.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace relaywright {
namespace {

using event_pump::kGenerousMs;
using event_pump::settle;
using event_pump::waitUntil;

// Fixture for one pane on the main document. It gives each test a shown pane, and a test then
// changes the document's page settings directly or through commands and reads the outcome back
// from the pane's canvas, its cursor or the document state.
class DocumentPagination : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A real, shown pane of fixed size is needed because the tests send it keys and clicks and
        // measure its viewport.
        pane_ = std::make_unique<DocumentPane>(kMainDocumentIndex, nullptr);
        pane_->resize(700, 500);
        pane_->show();
        // Commands such as DocumentToolbarClick and HeaderFooterButton are called without a
        // document index, so the current document has to be set before a test uses them.
        CurrentDocumentIndex() = kMainDocumentIndex;
        savedScale_ = programSettings().app.MeasurementScale;
    }
    void TearDown() override
    {
        programSettings().app.MeasurementScale = savedScale_;
        // The pane goes before the fixture's members are destroyed, and the current index is then
        // set to -1 so that it no longer names a document whose pane is gone.
        pane_.reset();
        CurrentDocumentIndex() = -1;
    }

    DocumentContent& main() { return documentContent(kMainDocumentIndex); }
    DocumentPane& pane() { return *pane_; }
    // The position counts in whichever text the pane shows at that moment, which is a header or
    // footer while one is being edited. A fresh cursor also drops any earlier selection.
    void placeCaret(int position)
    {
        QTextCursor cursor(pane().document());
        cursor.setPosition(position);
        pane().setTextCursor(cursor);
    }
    // Answers the next modal dialog of type Form with `answer`.
    template <class Form> void whenShown(std::function<void(Form&)> answer)
    {
        // The zero timer fires in the next event loop that runs, which is meant to be the dialog's
        // own. So whenShown must come directly before the call that opens the dialog; waiting or
        // settling in between would fire it with no dialog open, and the cast would give null.
        QTimer::singleShot(0, [answer = std::move(answer)] {
            auto* form = dynamic_cast<Form*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            answer(*form);
        });
    }

    // Declared before pane_, so it is built first and destroyed last.
    document_test::ClearedDocuments cleared_;
    std::unique_ptr<DocumentPane> pane_;
    testing::MessageRecorder messages_;
    int32_t savedScale_ = 0;
};

TEST_F(DocumentPagination, ThePaginatorAndThePageLayoutViewBreakThePagesAlikeAtEveryZoom)
{
    document_test::fillLargeDocument(main(), 6, 3);
    main().page.viewMode = kPageLayoutView;
    main().page.headerFooterSet = area::kHeaderAndFooter;
    // The line feed makes a second paragraph, so the header band has a real height and the frames
    // compared below depend on both sides measuring it alike.
    QTextCursor(&main().ensureAreaText(area::kHeader)).insertText(QStringLiteral("A header\nof two lines"));
    // Built once, before the zoom changes: the same page count and frame must hold for all five
    // zooms.
    const PagedDocument paged(main());
    ASSERT_GT(paged.pageCount(), 4);
    for (int32_t zoom : {10, 50, 100, 250, 400}) {
        SetDocumentZoom(kMainDocumentIndex, zoom);
        // The count is waited for since the pane may still be laying out after a zoom change. The
        // frame can be compared exactly because it is in layout units; zoom and screen resolution
        // enter through the scale alone, for example 2.5 for 250 % at 96 dpi.
        EXPECT_TRUE(waitUntil([&] { return pane().canvas().pages == paged.pageCount(); }, kGenerousMs)) << zoom;
        EXPECT_EQ(pane().canvas().frame, paged.frame()) << zoom;
        EXPECT_DOUBLE_EQ(pane().canvas().scale, zoom / 100.0 * pane().logicalDpiY() / 96.0);
    }
    EXPECT_EQ(readDocumentState(kMainDocumentIndex).pages, paged.pageCount());
    // The normal view wraps at the same text width: the zoom changes no line.
    SetDocumentViewMode(kMainDocumentIndex, kNormalView);
    // Taken at 400 %, the last zoom of the loop, and compared again at 200 %. The width must equal
    // the frame's text width, not that of the 700 pixel pane.
    const QSizeF size = main().text().documentLayout()->documentSize();
    SetDocumentZoom(kMainDocumentIndex, 200);
    EXPECT_EQ(main().text().documentLayout()->documentSize(), size);
    EXPECT_DOUBLE_EQ(size.width(), paged.frame().textWidth());
}

// A long stored document shows without waiting for its whole layout: the
// pane grows to every page as Qt lays the text out, and a caret sent to the
// end at once is shown there.
TEST_F(DocumentPagination, ALongDocumentShowsAtOnceAndGrowsToAllItsPages)
{
    document_test::fillLargeDocument(main(), 40, 2);
    main().page.viewMode = kPageLayoutView;
    const int32_t pages = PagedDocument(main()).pageCount();
    // The document must be long enough that an unfinished layout shows clearly as a smaller page
    // count below.
    ASSERT_GT(pages, 30);
    const std::optional<std::vector<uint8_t>> bytes = main().save();
    ASSERT_TRUE(bytes.has_value());
    ASSERT_EQ(main().load(*bytes), DocumentContent::LoadResult::Ours);
    pane().refresh(); // as an open does
    // Has to stay ahead of the first wait: no event loop has run since the refresh, so the rest of
    // the layout has had no chance to catch up.
    EXPECT_LT(pane().canvas().pages, pages) << "the pane waited for the whole layout";
    EXPECT_TRUE(waitUntil([&] { return pane().canvas().pages == pages; }, kGenerousMs));
    QScrollBar& bar = pane().canvasScrollBar(Qt::Vertical);
    // A scroll bar's maximum plus its page step is the whole extent it can show, which must reach
    // the bottom edge of the last sheet. Pages count from 0 here, hence pages - 1.
    EXPECT_GE(bar.maximum() + bar.pageStep(), static_cast<int>(pane().canvas().paperRect(pages - 1).bottom()));
    EXPECT_EQ(readDocumentState(kMainDocumentIndex).pages, pages);

    // Loading again throws the finished layout away, so that Ctrl+End meets a text that is not yet
    // laid out to its end.
    ASSERT_EQ(main().load(*bytes), DocumentContent::LoadResult::Ours);
    pane().refresh();
    pane().setFocus();
    QTest::keyClick(&pane(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil(
        [&] {
            // The rectangle is in viewport coordinates, so a caret scrolled out of view has a
            // negative top or a bottom beyond the viewport's height.
            const QRectF caret = pane().viewRectOfCursor(pane().textCursor());
            return caret.top() >= 0 && caret.bottom() <= pane().viewport()->height();
        },
        kGenerousMs))
        << "the caret at the end is shown";
}

TEST_F(DocumentPagination, ANewPageStartsTheRestOfItsParagraphOnTheNextPageAndEnterCarriesNoBreak)
{
    main().page.viewMode = kPageLayoutView;
    pane().refresh();
    pane().setFocus();
    QTest::keyClicks(&pane(), QStringLiteral("first second"));
    // Position 6 lies after "first " and its space, so the break leaves "second" as the whole of
    // the new block.
    placeCaret(6);
    const DocumentState before = readDocumentState(kMainDocumentIndex);
    EXPECT_EQ(before.pages, 1);
    InsertDocumentPageBreak(kMainDocumentIndex);
    EXPECT_EQ(readDocumentState(kMainDocumentIndex).pages, 2);
    EXPECT_EQ(pane().textCursor().block().text(), QStringLiteral("second"));
    // Enter at the end of the page's first paragraph: the new one stays on that page.
    QTextCursor end = pane().textCursor();
    end.movePosition(QTextCursor::End);
    pane().setTextCursor(end);
    QTest::keyClick(&pane(), Qt::Key_Return);
    QTest::keyClicks(&pane(), QStringLiteral("third"));
    EXPECT_EQ(readDocumentState(kMainDocumentIndex).pages, 2);
    // A new block takes over the format of the one it is split from, including its page break.
    // Were the policy not set back to automatic, "third" would start a page 3.
    EXPECT_EQ(pane().textCursor().blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_Auto);
    // One undo takes the whole Enter back.
    pane().undo();
    // The first undo removes the typed "third", this one the Enter, leaving the blocks "first "
    // and "second".
    pane().undo();
    EXPECT_EQ(main().text().blockCount(), 2);
    // New section (popup 264) is the same break, after leaving a header.
    ToggleHeaderFooterEditing(kMainDocumentIndex, false);
    RunDocumentPopupCommand(264, kMainDocumentIndex);
    EXPECT_EQ(main().editingArea, area::kBody);
    EXPECT_EQ(readDocumentState(kMainDocumentIndex).pages, 3);
}

TEST_F(DocumentPagination, AClickOnTheSecondPagePutsTheCaretInItsText)
{
    document_test::fillDocumentWithHeaders(main(), 3, false);
    // At 75 % view pixels and layout units differ, so a click mapped without the scale would land
    // on the wrong character.
    SetDocumentZoom(kMainDocumentIndex, 75);
    settle();
    QTextCursor target(&main().text());
    target.movePosition(QTextCursor::End);
    target.movePosition(QTextCursor::StartOfBlock);
    // Twelve characters into the last block, away from its edges. The drag below goes 20 further,
    // so that block needs at least 32 characters.
    target.setPosition(target.position() + 12);
    // The page comes into view when the caret goes there.
    pane().setTextCursor(target);
    const QRectF shown = pane().viewRectOfCursor(target);
    EXPECT_TRUE(QRectF(pane().viewport()->rect()).contains(shown.center())) << shown.y();
    EXPECT_EQ(pane().caretPage(), 2);
    EXPECT_GT(pane().canvasScrollBar(Qt::Vertical).value(), 0);
    // Home moves the caret off the target; otherwise the click could do nothing and the position
    // would still match.
    QTest::keyClick(&pane(), Qt::Key_Home);
    ASSERT_NE(pane().textCursor().position(), target.position());
    QTest::mouseClick(pane().viewport(), Qt::LeftButton, Qt::NoModifier, shown.center().toPoint());
    EXPECT_EQ(pane().textCursor().position(), target.position());
    // A drag selects from the press to the release.
    QTextCursor further = target;
    further.setPosition(target.position() + 20);
    const QPoint to = pane().viewRectOfCursor(further).center().toPoint();
    QTest::mousePress(pane().viewport(), Qt::LeftButton, Qt::NoModifier, shown.center().toPoint());
    // The event is built by hand to state that the left button is held during the move. The button
    // argument is NoButton because no button's change caused the move.
    QMouseEvent drag(QEvent::MouseMove, QPointF(to), pane().viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane().viewport(), &drag);
    QTest::mouseRelease(pane().viewport(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(pane().textCursor().selectionStart(), target.position());
    EXPECT_EQ(pane().textCursor().selectionEnd(), further.position());
}

TEST_F(DocumentPagination, TheHeaderButtonOpensTheAreasAndTheMovesKeepToTheirPage)
{
    document_test::fillDocumentWithHeaders(main(), 3, false);
    // Switches the areas off although their texts have been filled, so that button 19 has a set to
    // turn on.
    main().page.headerFooterSet = 0;
    pane().refresh();
    // Position 5 is what the body must come back to after the header and footer have been edited.
    placeCaret(5);
    // Button 19 on a document without areas gives it header and footer.
    DocumentToolbarClick(19, -1);
    EXPECT_EQ(main().page.headerFooterSet, area::kHeaderAndFooter);
    EXPECT_EQ(main().editingArea, area::kHeader);
    // Each area has a text document of its own, and the pane swaps documents to edit it; that is
    // why the body's caret has to be restored on return.
    EXPECT_EQ(pane().document(), main().areaText(area::kHeader));
    QTest::keyClicks(&pane(), QStringLiteral("Typed "));
    EXPECT_TRUE(main().areaText(area::kHeader)->toPlainText().startsWith(QStringLiteral("Typed ")));
    EXPECT_EQ(readDocumentState(kMainDocumentIndex).editingPart, area::kHeader);
    HeaderFooterButton(16);
    EXPECT_EQ(main().editingArea, area::kFooter);
    HeaderFooterButton(17); // no first-page areas: nothing
    EXPECT_EQ(main().editingArea, area::kFooter);
    // Back to the body: the caret where it was.
    DocumentToolbarClick(19, -1);
    EXPECT_EQ(main().editingArea, area::kBody);
    EXPECT_EQ(pane().document(), &main().text());
    EXPECT_EQ(pane().textCursor().position(), 5);

    main().page.headerFooterSet = area::kWithFirstPage;
    ToggleHeaderFooterEditing(kMainDocumentIndex, false);
    EXPECT_EQ(main().editingArea, area::kFirstHeader);
    HeaderFooterButton(16);
    EXPECT_EQ(main().editingArea, area::kFirstFooter) << "the first page's footer, not the following pages'";
    // Buttons 18 and 17 keep the band and change the kind of page: first footer to following
    // footer and back. Button 16 keeps the kind of page and changes the band.
    HeaderFooterButton(18);
    EXPECT_EQ(main().editingArea, area::kFooter);
    HeaderFooterButton(17);
    EXPECT_EQ(main().editingArea, area::kFirstFooter);
    // Leaving page layout ends the editing.
    SetDocumentViewMode(kMainDocumentIndex, kFloatingTextView);
    EXPECT_EQ(main().editingArea, area::kBody);
    EXPECT_EQ(main().page.zoom, 100);
    // A button for which the rules leave the state unset counts as enabled here and fails, so the
    // rules must disable each one explicitly.
    const ControlStates buttons = headerFooterButtonRules(readDocumentState(kMainDocumentIndex), 0);
    for (const ControlState& button : buttons) EXPECT_FALSE(button.enabled.value_or(true)) << button.item;
}

TEST_F(DocumentPagination, TurningTheFirstPageOffWhileItsFooterIsEditedEndsOnTheFollowingFooter)
{
    document_test::fillDocumentWithHeaders(main(), 3, true);
    pane().refresh();
    ActivateDocumentArea(kMainDocumentIndex, area::kFirstFooter);
    whenShown<frmHeaderFooter>([](frmHeaderFooter& form) {
        EXPECT_TRUE(form.ctCheck1->isChecked());
        form.ctCheck1->setChecked(false);
        form.ctnMargin[0]->setText(QStringLiteral("-0.5")); // held at 0
        form.Command1[0]->click();
    });
    HeaderFooterButton(15);
    EXPECT_EQ(main().page.headerFooterSet, area::kHeaderAndFooter);
    // The first-page footer left the set while it was being edited, so the editing moves to the
    // same band of the following pages, as areaAfterSetChange maps it.
    EXPECT_EQ(main().editingArea, area::kFooter);
    EXPECT_EQ(main().page.headerDistance, 0);
    // Cancel writes nothing and leaves the areas.
    whenShown<frmHeaderFooter>([](frmHeaderFooter& form) {
        form.ctnMargin[1]->setText(QStringLiteral("2"));
        form.Command1[1]->click();
    });
    HeaderFooterButton(15);
    // The typed 2 is dropped and the distance stays at 720 twips, half an inch at 1440 to the
    // inch.
    EXPECT_EQ(main().page.footerDistance, 720);
    EXPECT_EQ(main().editingArea, area::kBody);
}

TEST_F(DocumentPagination, TheDistanceFieldsShowWholeMillimetresAndHoldToFourInches)
{
    frmHeaderFooter form;
    // The first argument chooses the unit, here millimetres. 720 twips are 12.7 mm, shown as 13,
    // and 1440 are 25.4 mm, shown as 25.
    form.Setup(1, 720, 1440, area::kHeaderAndFooter);
    form.show();
    EXPECT_TRUE(form.grab().save(QString::fromStdString(::testing::TempDir() + "header_footer_millimetres.png")));
    EXPECT_EQ(form.ctnMargin[0]->text(), QStringLiteral("13"));
    EXPECT_EQ(form.ctnMargin[1]->text(), QStringLiteral("25"));
    EXPECT_EQ(form.lblScale[0]->text(), QStringLiteral("Millimeters"));
    EXPECT_FALSE(form.ctCheck1->isChecked());
    // Typed and left by Tab, as a keyboard user does: the distance is held.
    QApplication::setActiveWindow(&form);
    // Selecting all makes the typed text replace the old value. Focus moves reliably only in the
    // active window, hence the activation before each use, and the result tells whether the field
    // really lost focus. Shift as modifier turns Tab into a step backwards.
    const auto typeAndLeave = [](QLineEdit* field, const QString& text, Qt::KeyboardModifiers modifiers) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab, modifiers);
        return event_pump::waitUntil([field] { return !field->hasFocus(); }, event_pump::kGenerousMs);
    };
    EXPECT_TRUE(typeAndLeave(form.ctnMargin[0], QStringLiteral("150"), Qt::NoModifier));
    // Four inches are 101.6 mm, so 150 is cut to that as the field is left.
    EXPECT_EQ(form.ctnMargin[0]->text(), QStringLiteral("101.6"));
    EXPECT_TRUE(form.ctnMargin[1]->hasFocus());
    form.Command1[0]->click();
    EXPECT_FLOAT_EQ(form.PRV_HeaderValue, 4.0f);
    // The result comes from the text shown, not from the 1440 passed in: 25 mm give about 0.984
    // inch instead of 1.
    EXPECT_NEAR(form.PRV_FooterValue, 25 / 25.4, 1e-6);

    frmHeaderFooter inches;
    inches.Setup(0, 720, 1000, area::kWithFirstPage);
    EXPECT_EQ(inches.ctnMargin[0]->text(), QStringLiteral("0.5"));
    // 1000 / 1440 is 0.6944, shown with three decimals in inches.
    EXPECT_EQ(inches.ctnMargin[1]->text(), QStringLiteral("0.694"));
    EXPECT_TRUE(inches.ctCheck1->isChecked());
    inches.show();
    QApplication::setActiveWindow(&inches);
    EXPECT_TRUE(typeAndLeave(inches.ctnMargin[1], QStringLiteral("5"), Qt::ShiftModifier));
    EXPECT_EQ(inches.ctnMargin[1]->text(), QStringLiteral("4"));
    EXPECT_TRUE(inches.ctnMargin[0]->hasFocus());
}

TEST_F(DocumentPagination, AreasAndTheirSetAndDistancesComeBackFromTheStoredDocument)
{
    document_test::fillDocumentWithHeaders(main(), 2, true);
    // A value unlike the 720 seen elsewhere, so that a default could not pass for the stored
    // distance.
    main().page.headerDistance = 500;
    const std::optional<std::vector<uint8_t>> bytes = main().save();
    ASSERT_TRUE(bytes.has_value());
    // Emptied first, so that whatever is found after the load must come from the bytes.
    main().clear();
    EXPECT_EQ(main().areaText(area::kFirstHeader), nullptr);
    ASSERT_EQ(main().load(*bytes), DocumentContent::LoadResult::Ours);
    EXPECT_EQ(main().page.headerFooterSet, area::kWithFirstPage);
    EXPECT_EQ(main().page.headerDistance, 500);
    ASSERT_NE(main().areaText(area::kFirstHeader), nullptr);
    EXPECT_EQ(main().areaText(area::kFirstHeader)->toPlainText(), QStringLiteral("First page header: Relay logic"));
    EXPECT_EQ(main().areaText(area::kFooter)->toPlainText(), QStringLiteral("Running footer: instructor's copy"));
    EXPECT_EQ(main().save(), bytes) << "stored again byte for byte";
}

TEST_F(DocumentPagination, ThePageSetUpChangesThePageAndMarksTheDiagramOnlyWhenItChanges)
{
    document_test::fillDocumentWithHeaders(main(), 2, false);
    main().page.viewMode = kNormalView;
    pane().refresh();
    // Filling the document may have marked the diagram, so the flag is cleared before the dialog
    // is confirmed unchanged.
    ResetDiagramModified();
    whenShown<frmNewProjectPageOptions>([](frmNewProjectPageOptions& form) { form.cmdOk->click(); });
    ShowDocumentPageSetup(kMainDocumentIndex);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 0) << "nothing changed";
    whenShown<frmNewProjectPageOptions>([](frmNewProjectPageOptions& form) {
        form.ctoptOrientation[1]->setChecked(true);
        form.ctcomboPageView->setCurrentIndex(1);
        form.cmdOk->click();
    });
    ShowDocumentPageSetup(kMainDocumentIndex);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 1);
    EXPECT_EQ(main().page.landscape, 1);
    // The stored width stays that of the upright sheet, 12240 twips, and the landscape flag alone
    // turns it for display. The frame's paper width is then the long side: 15840 / 1440 * 96 =
    // 1056.
    EXPECT_EQ(main().page.width, 12240) << "kept standing in portrait";
    EXPECT_EQ(main().page.viewMode, kPageLayoutView);
    EXPECT_DOUBLE_EQ(pane().canvas().frame.paperWidth, 1056);
    // The flag lives outside the fixture, so it is cleared again for the tests that follow.
    ResetDiagramModified();
}

} // namespace
} // namespace relaywright
