// The panel buttons in the whole program (offscreen) on the saved start/stop
// circuit of tests/data/run: button 1 made to press START and button 2 to
// press STOP through the editor the window opens, the diagram saved and
// opened again; with the power on the window shows one row, a click on
// button 1 runs the motor 2 s later (the real clock) and button 2 stops it.
// Writes panel_buttons_design.png, panel_buttons_run.png and
// panel_button_editor.png (three actions) to the test temporary folder.

#include "app/circuit/panel_button_editor.h"
#include "app/circuit/panel_buttons_window.h"
#include "app/circuit/power_switch.h"
#include "app/circuit/run_loop.h"
#include "app/mainwindow/main_window.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "engine/rw16.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using event_pump::waitUntil;
using startstop::energized;


std::string picturePath(const char* name) { return ::testing::TempDir() + name; }

void addRow(frmPanelButtonAssignment& editor, int row, const char* action)
{
    editor.ctList1[0]->setCurrentItem(editor.ctList1[0]->topLevelItem(row));
    editor.ctcomboActions->setCurrentIndex(editor.ctcomboActions->findText(QString::fromLatin1(action)));
    editor.cmdAddActions->click();
}

// Picks the symbol row whose description is `description`, the action, adds it.
void addAction(frmPanelButtonAssignment& editor, const char* description, const char* action)
{
    const QTreeWidget& list = *editor.ctList1[0];
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        if (list.topLevelItem(i)->text(1) == QString::fromLatin1(description)) addRow(editor, i, action);
}

// Runs `fill` on the editor the press opens (modal) once it shows, then
// presses its "Ok" (its "Cancel" when it never showed).
void pressAndFillEditor(QPushButton& button, const std::function<void(frmPanelButtonAssignment&)>& fill)
{
    bool filled = false;
    QElapsedTimer waited;
    waited.start();
    std::function<void()> answer = [&] {
        auto* editor = dynamic_cast<frmPanelButtonAssignment*>(QApplication::activeModalWidget());
        if (!editor || !editor->isVisible()) {
            if (waited.elapsed() < event_pump::kGenerousMs) QTimer::singleShot(5, answer);
            return;
        }
        fill(*editor);
        filled = true;
        editor->Command1[0]->click();
    };
    QTimer::singleShot(0, answer);
    // The user lets go of the mouse button while the editor loads.
    QTimer::singleShot(0, [&button] {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(button.mapToGlobal(QPoint(5, 5))),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &release);
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(button.mapToGlobal(QPoint(5, 5))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &press);
    EXPECT_TRUE(filled);
}

void click(QPushButton& button)
{
    const QPointF local(10, 10), global(button.mapToGlobal(QPoint(10, 10)));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &release);
}

class PanelButtonsInTheProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = program_.start();
        ASSERT_NE(main_, nullptr);
        program_test::ProgramInHome::showSingleWindow(*main_, 1000, 740);
    }
    void TearDown() override
    {
        if (GETGLBPOWERSWITCH() == 1 || GETGLBPOWERSWITCH() == 2) PowerSwitchPress();
        program_.stop();
    }

    testing::MessageRecorder messages_;
    program_test::ProgramInHome program_;
    frmmain* main_ = nullptr;
};

TEST_F(PanelButtonsInTheProgram, ButtonsMadeInTheEditorRunTheSavedStartStopCircuit)
{
    const fs::path folder = fs::path(::testing::TempDir()) / "panel_buttons_program";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "start_stop_timer.lad";
    fs::copy_file(RW_TEST_DATA_DIR "/run/start_stop_timer.lad", file);
    OpenDiagram(file.string());
    ASSERT_GT(GETLADINDEXSYMBOLPTR(1, 1, 2), 0) << "the circuit opened";

    ShowPanelButtonsWindow(-1);
    frmPanelButtons* window = panelButtonsWindow();
    ASSERT_NE(window, nullptr);
    pressAndFillEditor(*window->pnlPanelButton[0], [](frmPanelButtonAssignment& editor) {
        editor.Text1->setText(QStringLiteral("Start Motor"));
        addAction(editor, "START", "Press Button");
    });
    pressAndFillEditor(*window->pnlPanelButton[1], [](frmPanelButtonAssignment& editor) {
        editor.Text1->setText(QStringLiteral("Stop"));
        addAction(editor, "STOP", "Press Button");
    });
    EXPECT_EQ(window->pnlPanelButton[0]->text(), QStringLiteral("Start Motor"));
    EXPECT_EQ(window->pnlPanelButton[2]->text(), QStringLiteral("(Panel Button 3)"));
    EXPECT_TRUE(window->grab().save(QString::fromStdString(picturePath("panel_buttons_design.png"))));

    {
        // The editor with three actions, for the eye.
        frmPanelButtonAssignment editor(main_);
        editor.SetupPanelButton(5);
        editor.Text1->setText(QStringLiteral("Seal In and Time"));
        // START and STOP, then the three contacts (seal-in, CR's and TR's).
        ASSERT_EQ(editor.ctList1[0]->topLevelItemCount(), 5);
        addRow(editor, 2, "Activate");
        addRow(editor, 3, "Toggle");
        addRow(editor, 4, "Deactivate");
        EXPECT_EQ(editor.ctList1[1]->topLevelItemCount(), 3);
        editor.resize(760, 560);
        editor.show();
        EXPECT_TRUE(editor.grab().save(QString::fromStdString(picturePath("panel_button_editor.png"))));
    }

    ASSERT_EQ(SaveDiagramToPath(folder.string(), file.filename().string()), 0);
    OpenDiagram(file.string());
    EXPECT_EQ(window->pnlPanelButton[1]->text(), QStringLiteral("Stop")) << "saved and read back";

    const startstop::Copy c = startstop::copyAt(0);
    PowerSwitchPress();
    ASSERT_EQ(GETGLBPOWERSWITCH(), 1);
    ASSERT_TRUE(RunActive());
    EXPECT_EQ(window->rows(), 1);
    EXPECT_FALSE(window->pnlPanelButton[2]->isVisible());
    EXPECT_TRUE(window->grab().save(QString::fromStdString(picturePath("panel_buttons_run.png"))));

    QElapsedTimer sinceClick;
    sinceClick.start();
    click(*window->pnlPanelButton[0]);
    ASSERT_TRUE(waitUntil([&] { return energized(c.cr()) && energized(c.tr()); }, event_pump::kGenerousMs)) << "START pulled CR in";
    EXPECT_FALSE(energized(c.m()));
    ASSERT_TRUE(waitUntil([&] { return energized(c.m()); }, event_pump::kGenerousMs)) << "the motor runs";
    EXPECT_GE(sinceClick.elapsed(), 1990) << "not before the 2 s delay";
    EXPECT_TRUE(waitUntil([&] { return GETLADINDEXFRAME(c.start().rung, c.start().plane, c.start().column) == 0; },
                          event_pump::kGenerousMs))
        << "START released";

    click(*window->pnlPanelButton[1]);
    EXPECT_TRUE(waitUntil([&] { return !energized(c.cr()) && !energized(c.tr()) && !energized(c.m()); }, event_pump::kGenerousMs))
        << "STOP dropped everything";
    PowerSwitchPress();
    EXPECT_EQ(window->rows(), 5);
}

} // namespace
} // namespace relaywright
