// The assignment panel on a relay with three contacts, one page expanded;
// long lines of child pages shortened before the scroll bar; the controls of
// fifty pages kept between builds.

#include "app/circuit/assignment_links.h"
#include "app/circuit/assignment_mode.h"
#include "app/circuit/assignment_panel.h"
#include "app/controls/picture_toolbar.h"
#include "engine/rw16.h"
#include "tests/engine/simulation/start_stop_circuit.h"
#include "tests/app/editing/library_test_support.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace relaywright {
namespace {

TEST(AssignmentPanelPages, ARelayWithThreeContactsAndOneExpandedPage)
{
    // A failed ASSERT inside a helper ends the helper alone; this wrapper is what stops the test
    // when the class data did not load.
    ASSERT_NO_FATAL_FAILURE(library_test::loadShippedClassData());
    startstop::buildCircuit(1);
    const startstop::Copy copy = startstop::copyAt(0);
    const startstop::Cell third{2, startstop::kHorizontal, 4};
    startstop::place(third, startstop::kNOContactSymbol);
    // The cell is read, changed and written back whole, so what placing the contact stored in it
    // survives; this has to follow the placement.
    rw::LADINDEX cell{};
    GETLADINDEX(third.rung, third.plane, third.column, cell);
    cell.PanelFlags = 1; // the page expanded
    SETLADINDEX(third.rung, third.plane, third.column, cell);

    AssignmentPanel panel;
    panel.resize(420, 420);
    panel.show();
    ConnectAssignmentPanel(panel);
    ResetAssignmentModeValues(true);
    // With no parent chosen yet, the first click takes the relay as the parent and the second
    // assigns the new contact to it. A total of 3 after that means two contacts were assigned
    // before.
    AssignmentModeClick(0, copy.cr().rung, copy.cr().plane, copy.cr().column);
    AssignmentModeClick(0, third.rung, third.plane, third.column);
    EXPECT_EQ(GETTOTALASSIGNMENTS(copy.cr().rung, copy.cr().plane, copy.cr().column), 3);
    QCoreApplication::processEvents();

    // Item 0 is the relay's own page and the three contacts follow, so the expanded contact stands
    // at index 2 although it was assigned last.
    ASSERT_EQ(panel.items().size(), 4u);
    EXPECT_EQ(panel.items()[2].height(), 1995) << "the expanded contact page under a relay (children sorted by rung, column)";
    EXPECT_EQ(panel.items()[1].height(), kCollapsedPageHeight);

    // "Delayed" sets the assignment's reaction type.
    QRadioButton* delayed = nullptr;
    // isVisible() asks for shown ancestors too, so option buttons on pages that do not display
    // them are passed over.
    for (QRadioButton* button : panel.findChildren<QRadioButton*>())
        if (button->isVisible() && button->text().startsWith("Delayed")) delayed = button;
    ASSERT_NE(delayed, nullptr);
    delayed->click();
    // The click must reach the assignment record, not the button alone; the record is found by its
    // child's cell.
    const int32_t n = GETASSIGNMENTINDEXFROMCHILDPOSITION(third.rung, third.plane, third.column);
    EXPECT_EQ(GETLADASSIGNMENTMODE(n), 1);

    EXPECT_TRUE(panel.grab().save(QString::fromStdString(::testing::TempDir()) +
                                  "assignment_panel_ARelayWithThreeContactsAndOneExpandedPage.png"));

    // The page strips: the picture toolbar with five items, the shown ones closed up.
    const ucToolbar& parentStrip = *panel.pageControls(0)->toolbar;
    EXPECT_EQ(parentStrip.height(), 40);
    // Strip items count from 1, pages from 0.
    EXPECT_EQ(parentStrip.ItemCount(), 5);
    EXPECT_TRUE(parentStrip.ItemVisible(1) && !parentStrip.ItemVisible(2) && parentStrip.ItemVisible(3) &&
                parentStrip.ItemVisible(4) && !parentStrip.ItemVisible(5))
        << "collapsed relay: expand, delays, find";
    const ucToolbar& expandedStrip = *panel.pageControls(2)->toolbar;
    EXPECT_EQ(expandedStrip.picItem(2).x(), 4) << "collapse stands first on an expanded page";
    // The click goes to the item's own picture, and the panel must have laid its pages out again
    // by the time the next line reads items().
    QTest::mouseClick(&expandedStrip.picItem(2), Qt::LeftButton);
    EXPECT_EQ(panel.items()[2].height(), kCollapsedPageHeight) << "the collapse item closed the page";
    ResetAssignmentModeValues(false);
    resetAssignmentModeServices();
    startstop::clearCircuit();
}

using startstop::Cell;
using startstop::kHorizontal;

// A relay in rung 1 with `contacts` contacts below it (rung 2 on), all its
// children; the panel shows the relay as the parent.
class RelayPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(library_test::loadShippedClassData());
    }
    // Runs after a failed ASSERT in the test body too, so the mode, its services and the circuit,
    // which outlive a test, are not carried into the next one.
    void TearDown() override
    {
        ResetAssignmentModeValues(false);
        resetAssignmentModeServices();
        startstop::clearCircuit();
    }
    // The relay and its contacts take one rung each: eight contacts need 9 rungs, the relay in 1
    // and the contacts in 2 to 9. The assignments are written straight to the engine's records,
    // without clicks in the assignment mode.
    void build(int32_t contacts, const std::vector<std::string>& texts)
    {
        startstop::startDiagram(contacts + 1, texts);
        startstop::place(relay_, startstop::kCoilSymbol);
        for (int32_t n = 0; n < contacts; ++n) {
            const Cell contact = contactAt(n);
            startstop::place(contact, startstop::kNOContactSymbol);
            rw::LADASSIGNMENT record{};
            record.ChildRung = contact.rung;
            record.ChildPlane = contact.plane;
            record.ChildColumn = contact.column;
            // The first record opens the relay's list and names the parent; the later ones carry
            // just the child, so they depend on that call having come first.
            if (n == 0)
                CREATEFIRSTASSIGNMENT(relay_.rung, relay_.plane, relay_.column, record);
            else
                APPENDASSIGNMENT(record);
        }
    }
    static Cell contactAt(int32_t n) { return {2 + n, kHorizontal, 2}; }
    // The panel is connected before the click, since the click is what makes it show the relay's
    // pages. It shows the contacts assigned by then, so build() comes first.
    void choose(AssignmentPanel& panel)
    {
        ConnectAssignmentPanel(panel);
        ResetAssignmentModeValues(true);
        AssignmentModeClick(0, relay_.rung, relay_.plane, relay_.column);
    }
    static void expand(Cell c)
    {
        rw::LADINDEX cell{};
        GETLADINDEX(c.rung, c.plane, c.column, cell);
        cell.PanelFlags = 1;
        SETLADINDEX(c.rung, c.plane, c.column, cell);
    }

    const Cell relay_{1, kHorizontal, 4};
};

TEST_F(RelayPanel, LongChildLinesEndWithAnEllipsisBeforeTheScrollBar)
{
    const std::string longText = "Conveyor drive interlock for the north loading dock, bay twelve, second shift";
    build(8, {longText});
    // Both cells point at text 1, the single description given to build(), and both pages are
    // expanded so that their lines show.
    for (const Cell c : {relay_, contactAt(0)}) {
        SETLADINDEXDESCRIPTIONPTR(c.rung, c.plane, c.column, 1);
        expand(c);
    }
    AssignmentPanel panel;
    panel.resize(260, 300);
    panel.show();
    choose(panel);
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel.scrollBar()->isVisible()) << "eight contacts do not fit: the scroll bar shows";

    const PanelPageControls* parent = panel.pageControls(0);
    const PanelPageControls* child = panel.pageControls(1);
    ASSERT_TRUE(parent && child);
    EXPECT_EQ(parent->name->text().toStdString(), "Description:  " + longText) << "the parent's lines stay whole";
    const QString fitted = child->name->text();
    EXPECT_TRUE(fitted.endsWith("...")) << fitted.toStdString();
    // Three dots go from the end and 14 characters from the front, the length of "Description:  "
    // with its two blanks; what remains must begin longText.
    EXPECT_TRUE(longText.find(fitted.chopped(3).mid(14).toStdString()) == 0) << "the text's start is kept";
    // The label's x is relative to its page's frame, so the frame's x is added before the sum is
    // compared with the scroll bar's.
    const int room = panel.scrollBar()->x() - (child->shape->x() + child->name->x());
    EXPECT_LE(child->name->fontMetrics().horizontalAdvance(fitted), room);
    EXPECT_LE(child->className->fontMetrics().horizontalAdvance(child->className->text()), room);
    EXPECT_TRUE(panel.grab().save(QString::fromStdString(::testing::TempDir()) +
                                  "assignment_panel_LongChildLinesEndWithAnEllipsis.png"));
}

TEST_F(RelayPanel, FiftyPagesStayLoadedAndLaterOnesGoAtTheNextBuild)
{
    build(60, {"CR"});
    AssignmentPanel panel;
    panel.resize(300, 4300); // every page visible
    panel.show();
    choose(panel);
    ASSERT_EQ(panel.items().size(), 61u);
    ASSERT_EQ(panel.loadedPageCount(), 61u) << "the parent's page and sixty children";
    // The frames' addresses tell reuse from a fresh build: equal pointers after Rebuild() mean the
    // same widgets.
    const QFrame* first = panel.pageControls(1)->shape;
    const QFrame* fiftieth = panel.pageControls(50)->shape;

    panel.Rebuild();
    EXPECT_EQ(panel.pageControls(1)->shape, first) << "a kept page is reused, not made again";
    EXPECT_EQ(panel.pageControls(50)->shape, fiftieth);

    panel.resize(300, 400); // only the first few pages visible
    QCoreApplication::processEvents();
    // Indexes 0 to 50 stay, the parent's page and fifty children, which makes 51; index 51 is the
    // first to go.
    EXPECT_EQ(panel.loadedPageCount(), 51u) << "pages above 50 are unloaded";
    EXPECT_EQ(panel.pageControls(51), nullptr);
    EXPECT_EQ(panel.pageControls(1)->shape, first);
    EXPECT_FALSE(panel.pageControls(50)->shape->isVisible()) << "kept, but hidden while out of view";
    EXPECT_TRUE(panel.pageControls(1)->shape->isVisible());
}

} // namespace
} // namespace relaywright
