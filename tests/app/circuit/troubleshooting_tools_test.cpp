// The trainee's tools under troubleshooting access with the real engine on
// the start/stop circuit: replacing a relay, a push button and a fuse, the
// replace menu's caption, the defect list, the log size prompt, and leaving
// troubleshooting access after the used area changed.

#include "app/circuit/defective_list.h"
#include "app/circuit/troubleshooting_snapshot.h"
#include "app/circuit/troubleshooting_tools.h"
#include "app/dialogs/value_prompt.h"
#include "app/editing/troubleshooting_menu.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "platform/user/standard_windows.h"
#include "tests/app/editing/context_menu_test_support.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/engine_call_codes.h"
#include "tests/app/message_recorder.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace relaywright {
namespace {

using startstop::Cell;
using startstop::kHorizontal;

// The fuse gets the first code after the motor's, so SetUp has to widen the symbol array before
// defining it. The button contact borrows the normally open contact's symbol and belongs to START
// only through the assign call in SetUp.
constexpr int32_t kFuseSymbol = startstop::kMotorSymbol + 1, kButtonContactSymbol = startstop::kNOContactSymbol;
// The order is rung, plane, column: the fuse on rung 2, column 5 comes out in the defect list as
// 2, 5, Horizontal.
const Cell kFuse{2, kHorizontal, 5};
const Cell kButtonContact{2, kHorizontal, 4};

class TroubleshootingTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside the helper would end just the helper; this macro ends SetUp as
        // well.
        ASSERT_NO_FATAL_FAILURE(library_test::loadShippedClassData());
        startstop::buildCircuit(1, startstop::Operation::PushButtons);
        // The array must reach the new code before the symbol is defined under it and placed.
        SIZELADSYMBOLARRAY(kFuseSymbol, -1);
        startstop::defineSymbol(kFuseSymbol, 16, 66);
        startstop::place(kFuse, kFuseSymbol);
        startstop::place(kButtonContact, kButtonContactSymbol);
        startstop::assign(copy_.start(), {{kButtonContact, 0}});
        SETRUNGUSAGEARRAY(0, 0);
        // Both limits are read before log 1 is set to 100 below, since TearDown writes them back
        // and the prompt test changes both logs.
        engineMaxLines_ = {GETLOGMAXLINES(0), GETLOGMAXLINES(1)};
        // The engine writes log 1 to a window handle, so the in-memory list is registered as one
        // and logLines can count what arrives.
        listId_ = user::RegisterWindow(list_);
        SETLOGHWNDS(1, listId_, 0);
        SETLOGMAXLINES(1, 100);
        SETLOGENABLED(1, -1);
        savedMaxLines_ = programSettings().logMaxLines;
        // Cleared last, after the circuit has been built, so that a set flag later can come only
        // from the tool under test.
        ACCESSDIAGRAMMODIFIEDFLAG(0);
    }
    void TearDown() override
    {
        programSettings().logMaxLines = savedMaxLines_;
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        SETLOGMAXLINES(0, engineMaxLines_[0]);
        SETLOGMAXLINES(1, engineMaxLines_[1]);
        // Logging stops and the engine lets go of the handle before the handle is unregistered, so
        // it never writes to a window that is gone.
        SETLOGENABLED(1, 0);
        SETLOGHWNDS(1, 0, 0);
        user::UnregisterWindow(listId_);
        ClearTroubleshootingSnapshot();
        startstop::clearCircuit();
    }

    // Storing and reading share one engine call, but the arguments after the column shift: a store
    // passes the code and then the contact set, a read passes the contact set and then 0.
    static void setDefect(Cell c, int32_t code) { ACCESSLADINDEXDEFECTIVE(kStoreCode, c.rung, c.plane, c.column, code, kContactSet1); }
    static int32_t defect(Cell c) { return ACCESSLADINDEXDEFECTIVE(kReadCode, c.rung, c.plane, c.column, kContactSet1, 0); }
    static std::string className(int32_t symbolClass)
    {
        char* text = GETCOMMONNAMEFORSYMBOLCLASS(symbolClass);
        // The text belongs to the engine and must go back to it, so it is copied before the free.
        std::string name = text;
        RW16_FREESTRING(text);
        return name;
    }
    size_t logLines() const { return list_->lines.size(); }

    const startstop::Copy copy_ = startstop::copyAt(0);
    std::shared_ptr<user::MemoryListBox> list_ = std::make_shared<user::MemoryListBox>();
    user::HWND listId_ = 0;
    LogMaxLines savedMaxLines_{}, engineMaxLines_{};
    testing::MessageRecorder messages;
};

TEST_F(TroubleshootingTools, ReplacingAContactAsksForItsRelayAndClearsTheRelayAndAllItsContacts)
{
    // The coil and both of its contacts are made defective, to show that replacing through one
    // contact reaches the relay and the other contact too.
    for (const Cell c : {copy_.cr(), copy_.sealIn(), copy_.crContact()}) setDefect(c, 1);
    // The answer is queued first because the question is asked inside the call that follows.
    messages.answer(msgbox::kResultNo);
    ReplaceComponent(copy_.crContact().rung, kHorizontal, copy_.crContact().column);
    ASSERT_EQ(messages.shown.size(), 1u);
    // The cell is a contact, yet the question names the relay it belongs to.
    EXPECT_EQ(messages.shown[0].text, "Are you sure that you want to replace CR?");
    EXPECT_EQ(messages.shown[0].title, "Replace Component");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kYesNo | msgbox::kIconQuestion);
    EXPECT_EQ(defect(copy_.cr()), 1) << "No changes nothing";
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 0);
    EXPECT_EQ(logLines(), 0u);

    messages.answer(msgbox::kResultYes);
    ReplaceComponent(copy_.crContact().rung, kHorizontal, copy_.crContact().column);
    for (const Cell c : {copy_.cr(), copy_.sealIn(), copy_.crContact()}) EXPECT_EQ(defect(c), 0);
    // One line in total: the refused attempt added none.
    EXPECT_EQ(logLines(), 1u) << "the replacement is logged";
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 0);
}

TEST_F(TroubleshootingTools, ReplacingAPushButtonClearsOnlyItsOwnDefectAndAFuseIsIntactAgain)
{
    setDefect(copy_.start(), 2);
    // This contact is assigned to START but keeps its defect when START is replaced, unlike the
    // contacts of a relay.
    setDefect(kButtonContact, 1);
    messages.answer(msgbox::kResultYes);
    ReplaceComponent(copy_.start().rung, kHorizontal, copy_.start().column);
    EXPECT_EQ(messages.shown.back().text, "Are you sure that you want to replace START?");
    EXPECT_EQ(defect(copy_.start()), 0);
    EXPECT_EQ(defect(kButtonContact), 1);

    SYMBOLNEXTFRAME(kFuse.rung, kFuse.plane, kFuse.column); // blown
    messages.answer(msgbox::kResultYes);
    ReplaceComponent(kFuse.rung, kFuse.plane, kFuse.column);
    EXPECT_EQ(messages.shown.back().text, "Are you sure that you want to replace the fuse?");
    // Blowing the fuse moved its symbol on from frame 0, and the replacement brings it back there.
    EXPECT_EQ(GETLADINDEXFRAME(kFuse.rung, kFuse.plane, kFuse.column), 0);

    // No answer is queued here, and the unchanged count shows that an empty cell raises no
    // question.
    const size_t asked = messages.shown.size();
    ReplaceComponent(3, kHorizontal, 5); // an empty cell
    EXPECT_EQ(messages.shown.size(), asked);
}

TEST_F(TroubleshootingTools, TheMenuNamesTheWireTheParentsClassOrItsDescription)
{
    // Without a description on the coil, the caption for its seal-in contact falls back to the
    // name of the coil's symbol class.
    SETLADINDEXDESCRIPTIONPTR(copy_.cr().rung, kHorizontal, copy_.cr().column, 0);
    EXPECT_EQ(replaceMenuCaption(copy_.sealIn().rung, kHorizontal, copy_.sealIn().column), "Replace The " + className(7));
    EXPECT_EQ(replaceMenuCaption(copy_.m().rung, kHorizontal, copy_.m().column), "Replace 'M'");
    EXPECT_EQ(replaceMenuCaption(copy_.top + 2, kHorizontal, 1), "Replace The Wire");

    menu_test::ScriptedMenuHost host;
    setDefect(copy_.m(), 1);
    // Both the menu choice and the answer are set up beforehand, as showing the menu runs the
    // chosen command before it returns.
    host.choose(400);
    messages.answer(msgbox::kResultYes);
    ShowTroubleshootingMenu(copy_.m().rung, kHorizontal, copy_.m().column);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].title, "Troubleshooting Context Menu");
    ASSERT_EQ(host.shown[0].items.size(), 1u);
    EXPECT_EQ(host.shown[0].items[0].id, 400);
    EXPECT_EQ(defect(copy_.m()), 0) << "the chosen command replaced the motor";
}

// A host that notes whether the menu counts as open while it shows.
class OpenStateHost : public menu_test::ScriptedMenuHost {
public:
    // The state is sampled at the moment of showing, and the base class then does its normal
    // recording and choosing.
    const ContextMenuItem* showPopup(const ContextMenuBar& bar, const MenuHighlightHandler& highlighted) override
    {
        openWhileShown = IsTroubleshootingMenuOpen();
        return ScriptedMenuHost::showPopup(bar, highlighted);
    }
    bool openWhileShown = false;
};

TEST_F(TroubleshootingTools, TheMenuCountsAsOpenOnlyWhileItShows)
{
    OpenStateHost host;
    EXPECT_FALSE(IsTroubleshootingMenuOpen());
    ShowTroubleshootingMenu(copy_.m().rung, kHorizontal, copy_.m().column);
    EXPECT_TRUE(host.openWhileShown);
    EXPECT_FALSE(IsTroubleshootingMenuOpen());
}

TEST_F(TroubleshootingTools, TheDefectListShowsDefectiveCellsAndBlownFusesInWalkingOrder)
{
    // The wire is marked first but listed last: rows follow the position in the diagram, here
    // ending on rung 3, not the order in which defects were set.
    setDefect({copy_.top + 2, kHorizontal, 1}, 1);
    setDefect(copy_.sealIn(), 2);
    // With no description of its own, the contact is listed under its relay's name, as CR
    // (Contact).
    SETLADINDEXDESCRIPTIONPTR(copy_.sealIn().rung, kHorizontal, copy_.sealIn().column, 0);
    SYMBOLNEXTFRAME(kFuse.rung, kFuse.plane, kFuse.column);

    const std::vector<DefectiveSymbolRow> rows = DefectiveSymbolRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "CR (Contact)");
    EXPECT_FALSE(rows[0].defect.empty());
    EXPECT_EQ(rows[1].name, "<No Description>");
    EXPECT_EQ(rows[1].defect, "Blown");
    // One line holds five fields split by line breaks: name, defect, rung, column and plane. The
    // window shows them as columns 0 to 4.
    EXPECT_EQ(defectiveListLine(rows[1]), "<No Description>\nBlown\n2\n5\nHorizontal");
    EXPECT_EQ(rows[2].name, "Wire");
    EXPECT_EQ(rows[2].rung, 3);

    frmDefectiveList window;
    EXPECT_EQ(window.windowTitle(), " Defective Symbols List");
    ASSERT_EQ(window.ctList1().topLevelItemCount(), 3);
    EXPECT_EQ(window.ctList1().topLevelItem(1)->text(1), "Blown");
    EXPECT_EQ(window.ctList1().topLevelItem(2)->text(4), "Horizontal");
    EXPECT_TRUE(window.grab().save(QString::fromStdString(::testing::TempDir()) +
                                   QStringLiteral("defective_symbols_list.png")));
}

TEST_F(TroubleshootingTools, TheLogSizePromptKeepsOneTo99999AndRefusesANonNumber)
{
    // Zero is a number and is raised to the lowest size, while text that is not wholly a number,
    // or is empty, gives no value.
    EXPECT_EQ(logSizeFromEntry("0"), 1);
    EXPECT_EQ(logSizeFromEntry("250"), 250);
    EXPECT_EQ(logSizeFromEntry("99999"), 99999);
    EXPECT_EQ(logSizeFromEntry("12a"), std::nullopt);
    EXPECT_EQ(logSizeFromEntry(""), std::nullopt);

    const auto answer = [](const char* typed) {
        // The prompt blocks its caller, so the typing is queued beforehand and runs once the
        // prompt's own event loop turns. The captured pointer stays valid because the callers pass
        // string literals.
        QTimer::singleShot(0, [typed] {
            auto* prompt = dynamic_cast<frmGetValues*>(QApplication::activeModalWidget());
            if (!prompt) return;
            EXPECT_EQ(prompt->windowTitle(), "Log Size");
            prompt->Text1().setText(typed);
            prompt->Command1(0).click();
        });
    };
    answer("0");
    ShowLogSizeDialog(0);
    // The accepted size must reach both the settings and the engine.
    EXPECT_EQ(programSettings().logMaxLines[0], 1);
    EXPECT_EQ(GETLOGMAXLINES(0), 1);
    answer("750");
    ShowLogSizeDialog(1);
    EXPECT_EQ(programSettings().logMaxLines[1], 750);
    EXPECT_EQ(GETLOGMAXLINES(1), 750);
}

TEST_F(TroubleshootingTools, LeavingAccessAfterTheUsedAreaGrewGivesEveryCellItsOwnWordAndNoMark)
{
    std::vector<int32_t> own;
    const UsedArea before = SaveCellFlags(own);
    ApplyTroubleshootingAccess(1);
    rw::LADINDEX coil{};
    GETLADINDEX(copy_.cr().rung, kHorizontal, copy_.cr().column, coil);
    // Without this check the test could pass although no cell had ever been marked.
    ASSERT_NE(coil.BitProperty & kTroubleshootingMark, 0);

    // An edit meanwhile: a marked relay coil placed beyond the used area.
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{8, static_cast<int16_t>(startstop::kColumns)});
    SIZERUNGUSAGEARRAY();
    // The arrays have to cover rung 6 before a cell can be placed there.
    SIZELADINDEXARRAY(8, startstop::kColumns);
    const Cell added{6, kHorizontal, 3};
    startstop::place(added, startstop::kCoilSymbol);
    // Usage is worked out again after the placing, so that the used area takes in the new rung;
    // the assertion below confirms that it did.
    SETRUNGUSAGEARRAY(0, 0);
    MarkTroubleshootingCells();
    ASSERT_NE(usedDiagramArea().lastRung, before.lastRung);

    ApplyTroubleshootingAccess(0);
    std::vector<int32_t> after;
    SaveCellFlags(after);
    // The saved words start at index 1 and run by rung, then column, then plane. The first cell's
    // planes 0 and 1 are own[1] and own[2], and plane 0 of the next column is own[3]. The counter
    // therefore moves on for empty cells too.
    size_t n = 1;
    for (int32_t rung = before.firstRung; rung <= before.lastRung; ++rung)
        for (int32_t column = before.firstColumn; column <= before.lastColumn; ++column)
            for (int32_t plane = 0; plane <= 1; ++plane, ++n) {
                rw::LADINDEX cell{};
                GETLADINDEX(rung, plane, column, cell);
                if (cell.SymbolCode != 0) {
                    EXPECT_EQ(cell.BitProperty, own[n]) << rung << "," << plane << "," << column;
                }
            }
    // The added coil has no saved word to return to, so just the absence of the mark is checked.
    GETLADINDEX(added.rung, added.plane, added.column, coil);
    EXPECT_EQ(coil.BitProperty & kTroubleshootingMark, 0);
}

} // namespace
} // namespace relaywright
