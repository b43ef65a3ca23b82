// After a new project nothing writes to the previous project's file until the
// user names a file again: every way a new diagram starts through the window
// (Ctrl+N, the wizard, an open that fails), followed by a paste or a template
// insert, then Ctrl+S, the toolbar's Save button or the auto-save.

#include "app/commands/command_table.h"
#include "app/commands/menus.h"
#include "app/commands/toolbars.h"
#include "app/editing/copy_selection.h"
#include "app/editing/diagram_templates.h"
#include "app/editing/highlighted_area.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/mainwindow/main_window.h"
#include "app/options/file_browser.h"
#include "app/options/new_project.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/project/project_commands.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "tests/app/event_pump.h"
#include "tests/app/file_bytes.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using event_pump::settle;
using testing::MessageRecorder;

// Takes the running main window through the 18 combinations of three ways into a new diagram, two
// edits and three saves, and checks that the file of the project open before keeps its bytes and
// write time. The fixture saves that project once and remembers both; a round then reopens it,
// copies a block, starts the new diagram, edits, saves and compares. The order matters, because
// the copy supplies the clipboard for the paste and the first round writes the template for the
// insert. The file browser's handler ties the steps together: they set `pick_` to choose a file
// and read `asked_` to see what was requested.
enum class NewDiagramWay { CtrlN, Wizard, FailedOpen };
enum class Edit { Paste, Template };
enum class SaveWay { CtrlS, ToolbarSave, AutoSave };

constexpr const char* kProjectName = "g05src.LAD";
constexpr const char* kTemplateName = "block.TPL";
constexpr const char* kDamagedName = "damaged.LAD";
constexpr int32_t kSaveButtonId = 6;

// Toolbar positions count from 1, so 0 can stand for "not on the toolbar". Searching by id keeps
// the test independent of where the button sits.
int32_t saveButtonPosition()
{
    for (int32_t position = 1; position <= kEditToolbarPositions; ++position)
        if (editToolbarIdAt(position) == kSaveButtonId) return position;
    return 0;
}

// Clock readings in seconds: 43200 for noon and 46800 an hour later. They let the auto-save's
// delay run out without waiting.
float clockAtNoon() { return 12.0f * 3600.0f; }
float clockAnHourLater() { return 13.0f * 3600.0f; }

class NewProjectFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = program_.start();
        ASSERT_NE(main_, nullptr);
        program_test::ProgramInHome::showSingleWindow(*main_, 1000, 740);
        settle();
        // The browser picks `pick_` once when it is set; otherwise it is cancelled.
        SetFileBrowserHandler([this](const FileBrowserRequest& request) {
            // Recorded before the answer is chosen, so a cancelled request counts as well.
            asked_.push_back(request);
            if (pick_.empty()) return FileBrowserAnswer{};
            // The exchange empties `pick_`, so one choice serves one request. The save later in
            // the same round therefore meets a cancelled browser and gives the diagram no new
            // name.
            return FileBrowserAnswer{false, folder_, std::exchange(pick_, "")};
        });
        folder_ = files_.path().toStdString();
        writeProjectAndTemplate();
    }
    // Runs even when an assertion in SetUp failed, hence the test of `main_` before stopping. The
    // browser handler holds `this` and must be gone before the fixture is.
    void TearDown() override
    {
        SetFileBrowserHandler(nullptr);
        SetNewProjectWizardHandler(nullptr);
        SetAutoSaveClock(nullptr);
        highlightedArea() = {};
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        RESETAUTOSAVEDIAGRAMMODIFIEDFLAG();
        if (main_) program_.stop();
    }

    // The start/stop circuit saved as the project.
    void writeProjectAndTemplate()
    {
        startstop::buildCircuit(1, startstop::Operation::PushButtons);
        ASSERT_EQ(SaveDiagramToPath(folder_, kProjectName), 0);
        // Taken right after the save, once per test; the rounds compare with these two values.
        projectBytes_ = testing::readBytes(projectPath());
        projectTime_ = fs::last_write_time(projectPath());
        testing::writeBytes(JoinPath(folder_, kDamagedName), {'n', 'o', 't', ' ', 'a', ' ', 'd', 'i', 'a'});
    }
    // Marks rung 2, columns 2 and 3, by writing the shared highlighted area directly instead of
    // dragging the mouse. One rung by two columns gives the 2 in `Plane1Cells`.
    static void selectTwoCells()
    {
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
    }
    std::string projectPath() const { return JoinPath(folder_, kProjectName); }

    void pressCtrl(Qt::Key key)
    {
        QTest::keyClick(main_, key, Qt::ControlModifier);
        settle();
    }

    // The saved project open again, a block of it copied with Ctrl+C (and
    // saved as a template the first time).
    void openProjectAndCopy()
    {
        // Needed in each round, since the one before ended in an unnamed diagram.
        OpenDiagram(projectPath());
        ASSERT_EQ(rw::le::trim(projectFile().name), kProjectName);
        selectTwoCells();
        pressCtrl(Qt::Key_C);
        ASSERT_EQ(clipboardState().PasteContentKind, kCopyCells);
        if (!fs::exists(JoinPath(folder_, kTemplateName))) {
            ASSERT_EQ(SaveTemplateFile(JoinPath(folder_, kTemplateName)), 0);
        }
    }

    // Leaves the window with an unnamed diagram by the given way. The answer or the file choice is
    // set before the key press, because the question or the browser comes up while the key is
    // being handled. A failed open counts as a way in: it too must end with the caption of an
    // unnamed project.
    void startNewDiagram(NewDiagramWay way)
    {
        MessageRecorder messages;
        switch (way) {
        case NewDiagramWay::CtrlN:
            messages.answer(msgbox::kResultYes); // "Are you sure you want to start a new project?"
            pressCtrl(Qt::Key_N);
            break;
        case NewDiagramWay::Wizard:
            // Answers in place of the wizard's window, and is removed again after the key press.
            SetNewProjectWizardHandler(
                [] { return NewProjectWizardAnswer{false, JoinPath(appFolders().projectWizardTemplates, "Default.rpz")}; });
            messages.answer(msgbox::kResultYes);
            pressCtrl(Qt::Key_W);
            SetNewProjectWizardHandler(nullptr);
            break;
        case NewDiagramWay::FailedOpen:
            pick_ = kDamagedName;
            pressCtrl(Qt::Key_O);
            break;
        }
        ASSERT_FALSE(messages.shown.empty()) << "the new project's question or the failed open's message";
        EXPECT_EQ(main_->windowTitle().toStdString(), mainCaptionText(""));
    }

    // Changes the new diagram through the window and proves that it changed. A message during the
    // edit is reported as a failure.
    void edit(Edit kind)
    {
        MessageRecorder messages;
        const int32_t cellsBefore = usedCells();
        switch (kind) {
        case Edit::Paste: pressCtrl(Qt::Key_V); break;
        case Edit::Template:
            pick_ = kTemplateName;
            ASSERT_TRUE(main_->commandBars().dispatch().Execute(CommandBar::MainMenu, 136, 0)); // Insert Diagram Template...
            break;
        }
        for (const ProgramMessage& m : messages.shown) ADD_FAILURE() << m.text;
        // Without added cells and a set modified flag, the project file could stay untouched
        // merely because there was nothing to save.
        ASSERT_GT(usedCells(), cellsBefore) << "the edit added cells";
        ASSERT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    }
    // Counts the positions of the horizontal plane that hold a symbol, an index above 0. Rungs and
    // columns count from 1 up to and including the size.
    static int32_t usedCells()
    {
        rw::DIAGRAMSIZE size{};
        GETDLLDIAGRAMSIZESTRUCTURE(size);
        int32_t used = 0;
        for (int32_t rung = 1; rung <= size.Rungs; ++rung)
            for (int32_t column = 1; column <= size.Columns; ++column)
                used += GETLADINDEXSYMBOLPTR(rung, startstop::kHorizontal, column) > 0 ? 1 : 0;
        return used;
    }

    void save(SaveWay way)
    {
        // Drops the requests of the earlier steps. After a failed open and a template insert there
        // are already two, and the save's own would make three instead of the one expected below.
        asked_.clear();
        switch (way) {
        case SaveWay::CtrlS: pressCtrl(Qt::Key_S); break;
        case SaveWay::ToolbarSave: {
            QAction* button = main_->commandBars().editToolbar().item(saveButtonPosition());
            ASSERT_NE(button, nullptr);
            ASSERT_EQ(button->toolTip(), "Save Project");
            QTest::mouseClick(main_->commandBars().editToolbar().widgetForAction(button), Qt::LeftButton);
            settle();
            break;
        }
        case SaveWay::AutoSave: {
            // The delay restarts at noon and the tick comes at 13:00, so the save is due at once.
            // This case returns early because the auto-save writes to its own file and asks for no
            // name.
            SetAutoSaveClock(clockAtNoon);
            RestartAutoSaveDelay();
            SetAutoSaveClock(clockAnHourLater);
            AutoSaveTimerTick();
            EXPECT_TRUE(fs::exists(autoSaveFilePath())) << "the auto-save wrote its own file";
            SetAutoSaveClock(nullptr);
            return;
        }
        }
        ASSERT_EQ(asked_.size(), 1u) << "the save asks for a name";
        EXPECT_EQ(asked_[0].name, "") << "and proposes no earlier file";
    }

    void expectProjectFileUntouched()
    {
        // Both are compared: a rewrite with the same content would leave the bytes equal and show
        // in the time alone.
        EXPECT_EQ(testing::readBytes(projectPath()), projectBytes_);
        EXPECT_EQ(fs::last_write_time(projectPath()), projectTime_);
        EXPECT_EQ(main_->windowTitle().toStdString(), mainCaptionText(""));
    }

    program_test::ProgramInHome program_;
    frmmain* main_ = nullptr;
    QTemporaryDir files_;
    std::string folder_;
    std::vector<FileBrowserRequest> asked_;
    std::string pick_;
    std::vector<uint8_t> projectBytes_;
    fs::file_time_type projectTime_;
};

TEST_F(NewProjectFile, NoWayIntoANewDiagramSavesOverThePreviousProject)
{
    for (NewDiagramWay way : {NewDiagramWay::CtrlN, NewDiagramWay::Wizard, NewDiagramWay::FailedOpen})
        for (Edit kind : {Edit::Paste, Edit::Template})
            for (SaveWay saving : {SaveWay::CtrlS, SaveWay::ToolbarSave, SaveWay::AutoSave}) {
                // The numbers are the enumerators' positions: "way 2, edit 1, save 0" is a failed
                // open, a template insert and Ctrl+S.
                SCOPED_TRACE(::testing::Message() << "way " << static_cast<int>(way) << ", edit "
                                                  << static_cast<int>(kind) << ", save " << static_cast<int>(saving));
                // A failed ASSERT inside a helper leaves that helper alone; this macro ends the
                // test too, so later steps don't run on a half-prepared round.
                ASSERT_NO_FATAL_FAILURE(openProjectAndCopy());
                ASSERT_NO_FATAL_FAILURE(startNewDiagram(way));
                ASSERT_NO_FATAL_FAILURE(edit(kind));
                ASSERT_NO_FATAL_FAILURE(save(saving));
                expectProjectFileUntouched();
                ACCESSDIAGRAMMODIFIEDFLAG(0); // the next open asks no save question
                RESETAUTOSAVEDIAGRAMMODIFIEDFLAG();
            }
}

} // namespace
} // namespace relaywright
