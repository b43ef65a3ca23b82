// The assignment panel on a relay with three contacts, one page expanded.

#include "app/circuit/assignment_links.h"
#include "app/circuit/assignment_mode.h"
#include "app/circuit/assignment_panel.h"
#include "engine/rw16.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace relaywright {
namespace {

TEST(AssignmentPanelPages, ARelayWithThreeContactsAndOneExpandedPage)
{
    const std::string data = QCoreApplication::applicationDirPath().toStdString() + "/RW16KZTXYDLL.DAT";
    ASSERT_EQ(LOADDLLDATAFILE(data.c_str()), 1);
    startstop::buildCircuit(1);
    const startstop::Copy copy = startstop::copyAt(0);
    const startstop::Cell third{2, startstop::kHorizontal, 4};
    startstop::place(third, startstop::kNOContactSymbol);
    rw::LADINDEX cell{};
    GETLADINDEX(third.rung, third.plane, third.column, cell);
    cell.PanelFlags = 1; // the page expanded
    SETLADINDEX(third.rung, third.plane, third.column, cell);

    AssignmentPanel panel;
    panel.resize(420, 420);
    panel.show();
    ConnectAssignmentPanel(panel);
    ResetAssignmentModeValues(true);
    AssignmentModeClick(0, copy.cr().rung, copy.cr().plane, copy.cr().column);
    AssignmentModeClick(0, third.rung, third.plane, third.column);
    EXPECT_EQ(GETTOTALASSIGNMENTS(copy.cr().rung, copy.cr().plane, copy.cr().column), 3);
    QCoreApplication::processEvents();

    ASSERT_EQ(panel.items().size(), 4u);
    EXPECT_EQ(panel.items()[2].height(), 1995) << "the expanded contact page under a relay (children sorted by rung, column)";
    EXPECT_EQ(panel.items()[1].height(), kCollapsedPageHeight);

    // "Delayed" sets the assignment's reaction type.
    QRadioButton* delayed = nullptr;
    for (QRadioButton* button : panel.findChildren<QRadioButton*>())
        if (button->text().startsWith("Delayed")) delayed = button;
    ASSERT_NE(delayed, nullptr);
    delayed->click();
    const int32_t n = GETASSIGNMENTINDEXFROMCHILDPOSITION(third.rung, third.plane, third.column);
    EXPECT_EQ(GETLADASSIGNMENTMODE(n), 1);

    EXPECT_TRUE(panel.grab().save(QDir::tempPath() + "/assignment_panel_ARelayWithThreeContactsAndOneExpandedPage.png"));
    ResetAssignmentModeValues(false);
    resetAssignmentModeServices();
    startstop::clearCircuit();
}

} // namespace
} // namespace relaywright
