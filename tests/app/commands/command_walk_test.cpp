// The command walk: the started program (offscreen, a home of its own) with
// the start/stop circuit runs every command of the command table (both menu
// sets and the edit toolbar), every button of the document toolbars, every
// item of the document popups and of the diagram context menus. Every dialog
// a command opens is closed again (Cancel), every message answered as Enter
// would. A command fails the walk when it answers "not available", when no
// view and power state lets it run, or when it crashes the program.

#include "app/circuit/power_switch.h"
#include "app/commands/command_table.h"
#include "app/commands/commands.h"
#include "app/commands/menus.h"
#include "app/display/cell_context.h"
#include "app/display/diagram_surfaces.h"
#include "app/documents/document_commands.h"
#include "app/documents/document_content.h"
#include "app/documents/document_events.h"
#include "app/documents/document_rules.h"
#include "app/documents/document_toolbar.h"
#include "app/documents/wire_label_commands.h"
#include "app/editing/context_menu.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/symbol_menu.h"
#include "app/mainwindow/main_views.h"
#include "app/mainwindow/window_furniture.h"
#include "engine/rw16.h"
#include "tests/app/editing/context_menu_test_support.h"
#include "tests/app/event_pump.h"
#include "tests/app/printing/printing_test_support.h"
#include "tests/app/program_window_support.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>

#include <set>
#include <string>
#include <vector>

namespace relaywright {
namespace {

using event_pump::settle;

// What the walk leaves out: Exit (both menu sets) ends the program under the test.
const std::set<int32_t> kMenuCommandsNotWalked{126, 1115};

// Closes every modal dialog and popup as soon as it shows, as Cancel or the
// close box would.
class ModalCloser {
public:
    ModalCloser()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
                else modal->close();
            }
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// Takes what would go to the desktop's opener (web pages, mail, folders).
class DesktopRecorder {
public:
    DesktopRecorder()
    {
        for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(scheme, &browser_, "setSource");
    }
    ~DesktopRecorder()
    {
        for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(scheme);
    }

private:
    static constexpr const char* kSchemes[] = {"file", "http", "https", "ftp", "mailto"};
    QTextBrowser browser_;
};

std::string describe(const CommandRow& row)
{
    return (row.bar == CommandBar::MainMenu ? "menu " : "toolbar ") + std::to_string(row.id) + " \"" +
           std::string(row.caption) + "\"";
}

class CommandWalk : public testing::FakePrintersTest {
protected:
    void SetUp() override
    {
        FakePrintersTest::SetUp();
        printers->add("Walk Printer");
        printers->defaultName = "Walk Printer";
        main_ = program_.start();
        ASSERT_NE(main_, nullptr);
        program_test::ProgramInHome::showSingleWindow(*main_, 1000, 740);
        settle();
        buildFixture();
    }
    void TearDown() override
    {
        if (main_) {
            powerOff();
            highlightedArea() = {};
            for (int32_t flag = 1; flag <= 10; ++flag) ACCESSPERMISSIONFLAG(1, flag, 0);
            ACCESSDIAGRAMMODIFIEDFLAG(0);
            program_.stop();
        }
        FakePrintersTest::TearDown();
    }

    // The start/stop circuit, a block of two cells highlighted and a line in
    // each document, unmodified.
    void buildFixture()
    {
        startstop::buildCircuit(1, startstop::Operation::PushButtons);
        rw::HighlightedArea& block = highlightedArea();
        block = {};
        block.Present = 1;
        block.FirstRung = 2;
        block.FirstColumn = 2;
        block.FirstPlane = startstop::kHorizontal;
        block.Plane1Cells = 2;
        block.RungsSpanned = 1;
        block.ColumnsSpanned = 2;
        block.Rows = 1;
        for (int32_t d : {0, 2, 3}) QTextCursor(&documentContent(d).text()).insertText(QStringLiteral("Start\tstop"));
        RedrawDiagramWindows();
        ACCESSDIAGRAMMODIFIEDFLAG(0);
    }

    void showView(int32_t view)
    {
        if (MainDisplayType() == view) return;
        main_->commandBars().tabBar().setCurrentIndex(view);
        settle();
    }
    static void powerOff()
    {
        if (GETGLBPOWERSWITCH() != 0) PowerSwitchPress();
    }

    // Runs `run` and fails on a "not available" answer; `what` names it.
    void expectAvailable(const std::string& what, const std::function<void()>& run)
    {
        const size_t before = messages.shown.size();
        run();
        settle();
        for (size_t i = before; i < messages.shown.size(); ++i)
            EXPECT_EQ(messages.shown[i].text.find(notAvailableSuffix_), std::string::npos)
                << what << ": " << messages.shown[i].text;
    }

    // Runs the row in the first of `views` whose state lets it run, powered
    // off or else powered on; false when none did.
    bool runRow(const CommandRow& row, std::initializer_list<int32_t> views)
    {
        CommandDispatch& dispatch = main_->commandBars().dispatch();
        const int32_t parameter = row.action == Action::ChangeWireColour ? 1 : 0;
        for (bool powered : {false, true}) {
            for (int32_t view : views) {
                showView(view);
                powerOff();
                if (powered) PowerSwitchPress();
                bool ran = false;
                expectAvailable(describe(row), [&] { ran = dispatch.Execute(row.bar, row.id, parameter); });
                powerOff();
                if (ran) return true;
            }
        }
        return false;
    }

    // Walks the rows `chosen` picks, each in `views`; every one must run.
    void walkRows(const std::function<bool(const CommandRow&)>& chosen, std::initializer_list<int32_t> views)
    {
        int32_t walked = 0;
        for (const CommandRow& row : commandTable()) {
            if (row.kind == CommandKind::Popup || !chosen(row)) continue;
            if (row.bar == CommandBar::MainMenu &&
                kMenuCommandsNotWalked.contains(row.id))
                continue;
            EXPECT_TRUE(runRow(row, views)) << describe(row) << " never ran";
            ASSERT_TRUE(main_->isVisible()) << describe(row) << " closed the program";
            ++walked;
        }
        EXPECT_GT(walked, 0);
    }

    static bool inDiagramSet(const CommandRow& row)
    {
        const CommandRow* top = &row;
        while (top->parent != 0) top = findCommand(top->bar, top->parent);
        return isDiagramSetMenu(top->id);
    }

    program_test::ProgramInHome program_;
    frmmain* main_ = nullptr;
    ModalCloser closer_;
    DesktopRecorder desktop_;
    // What an answer of a command whose work is missing would say.
    const std::string notAvailableSuffix_ = "is not available yet in this version";
};

// Three suites, so the test shards can take them apart.
using CommandWalkMenus = CommandWalk;
using CommandWalkToolbars = CommandWalk;
using CommandWalkPopups = CommandWalk;

TEST_F(CommandWalkMenus, EveryDiagramMenuCommandRuns)
{
    walkRows([](const CommandRow& row) { return row.bar == CommandBar::MainMenu && inDiagramSet(row); },
             {kLadderDiagramView});
}

TEST_F(CommandWalkMenus, EveryDocumentMenuCommandRuns)
{
    walkRows([](const CommandRow& row) { return row.bar == CommandBar::MainMenu && !inDiagramSet(row); },
             {kMainDocumentView, kWireLabelsView, kWorkbookView, kNotesView});
}

TEST_F(CommandWalkToolbars, EveryEditToolbarButtonRuns)
{
    walkRows([](const CommandRow& row) { return row.bar == CommandBar::EditToolbar; }, {kLadderDiagramView});
}

// Every enabled button of the document toolbar, the formatting bar and the
// label toolbar, clicked in each document view.
TEST_F(CommandWalkToolbars, EveryDocumentToolbarButtonRuns)
{
    int32_t clicked = 0;
    for (int32_t view : {kMainDocumentView, kWireLabelsView, kWorkbookView, kNotesView}) {
        showView(view);
        std::vector<QToolBar*> bars{documentBarsHost().toolbar, documentBarsHost().formattingBar, labelToolbar()};
        for (QToolBar* bar : bars) {
            if (bar == nullptr || !bar->isVisible()) continue;
            for (QAction* action : bar->actions()) {
                if (action->isSeparator() || !action->isEnabled()) continue;
                const std::string what = "view " + std::to_string(view) + " button " +
                                         action->objectName().toStdString() + " \"" +
                                         action->toolTip().toStdString() + "\"";
                expectAvailable(what, [&] { action->trigger(); });
                ASSERT_TRUE(main_->isVisible()) << what;
                ++clicked;
            }
        }
    }
    EXPECT_GT(clicked, 0);
}

// Every item of the document popups (text and object), chosen in each
// document that has them.
TEST_F(CommandWalkPopups, EveryDocumentPopupItemRuns)
{
    menu_test::ScriptedMenuHost menus;
    for (int32_t view : {kMainDocumentView, kWorkbookView, kNotesView}) {
        showView(view);
        const int32_t document = CurrentDocumentIndex();
        for (int32_t kind : {menukind::kDocumentText, menukind::kDocumentObject}) {
            std::vector<int32_t> ids;
            const std::function<void(const ContextMenuItems&)> collect = [&](const ContextMenuItems& items) {
                for (const ContextMenuItem& item : items) {
                    if (item.popup) collect(item.items);
                    else ids.push_back(item.id);
                }
            };
            collect(documentContextMenuItems(kind, readDocumentState(document)));
            for (int32_t id : ids) {
                const std::string what =
                    "document " + std::to_string(document) + " popup " + std::to_string(kind) + " item " + std::to_string(id);
                menus.choose(id);
                expectAvailable(what, [&] { ShowDocumentPopup(kind, document); });
                ASSERT_TRUE(main_->isVisible()) << what;
            }
        }
    }
    EXPECT_FALSE(menus.shown.empty());
}

// Every item of the diagram context menus built on the circuit's cells:
// each symbol's menu (its chosen command run as the right click runs it),
// the block menu, the stubs' and the empty place's menus.
TEST_F(CommandWalkPopups, EveryDiagramContextMenuItemRuns)
{
    menu_test::ScriptedMenuHost menus;
    const startstop::Copy copy = startstop::copyAt(0);
    struct Place {
        int32_t kind;
        startstop::Cell cell;
    };
    const std::vector<Place> places{
        {menukind::kSymbol, copy.start()},  {menukind::kSymbol, copy.stop()},   {menukind::kSymbol, copy.cr()},
        {menukind::kSymbol, copy.tr()},     {menukind::kSymbol, copy.m()},      {menukind::kBlock, copy.sealIn()},
        {menukind::kLeftStub, copy.sealIn()}, {menukind::kRightStub, copy.sealIn()},
        {menukind::kEmptyPlace, {copy.top + 1, startstop::kHorizontal, 4}},
    };
    for (const Place& place : places) {
        const startstop::Cell c = place.cell;
        const auto open = [&] {
            const rw::LADINDEX stored = [&] {
                rw::LADINDEX cell{};
                GETLADINDEX(c.rung, c.plane, c.column, cell);
                return cell;
            }();
            const CellContext context = GetCellContext(c.rung, c.plane, c.column);
            const int32_t command = BuildContextMenu(place.kind, context, MenuCell{0, c.rung, c.plane, c.column});
            if (place.kind == menukind::kSymbol && command != 0)
                ExecuteSymbolMenuCommand(command, 0, c.rung, c.plane, c.column, stored, context.frame,
                                         context.classType, context.symbolClass);
        };
        menus.shown.clear();
        open();
        ASSERT_EQ(menus.shown.size(), 1u) << "menu " << place.kind;
        std::vector<std::pair<int32_t, std::string>> items;
        const std::function<void(const ContextMenuItems&)> collect = [&](const ContextMenuItems& list) {
            for (const ContextMenuItem& item : list) {
                if (item.popup) collect(item.items);
                else if (item.enabled) items.emplace_back(item.id, item.parameter);
            }
        };
        collect(menus.shown[0].items);
        for (const auto& [id, parameter] : items) {
            const std::string what = "context menu " + std::to_string(place.kind) + " on " + std::to_string(c.rung) +
                                     "," + std::to_string(c.column) + " item " + std::to_string(id) + " " + parameter;
            menus.choose(id, parameter);
            expectAvailable(what, open);
            ASSERT_TRUE(main_->isVisible()) << what;
            powerOff();
            buildFixture(); // the next item finds the circuit as it was
        }
    }
}

} // namespace
} // namespace relaywright
