// The script pane on its own, offscreen: the widget shows the list and the
// toolbar as they stand and hands the user's ticks, selections and keys to
// their handlers; its picture with every kind of line and colour, power off
// and on; and a script made here survives a save and an open byte for byte.

#include "app/circuit/script_pane.h"

#include "app/circuit/script_commands.h"
#include "app/circuit/script_editors.h"
#include "app/circuit/script_list.h"
#include "app/dialogs/message_box.h"
#include "app/documents/document_services.h"
#include "app/options/file_browser.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/project/start_new_diagram.h"
#include "app/settings/program_state.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "tests/app/circuit/script_test_support.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_test_support.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace relaywright {
namespace {

using script_test::kFirstHandle;
using script_test::kLineTool;
using script_test::kSecondHandle;
using script_test::step;

class ScriptPaneView : public script_test::ScriptFixture {
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        host_.resize(760, 260);
        pane = CreateScriptPane(&host_);
    }
    void TearDown() override
    {
        // Deleting the pane takes it out of host_'s children, so host_'s own destructor does not
        // delete it a second time. It goes before the base fixture clears the list and script that
        // it shows.
        delete pane;
        ScriptFixture::TearDown();
    }
    // Rows count from 0 and steps from 1, so row(2) shows step 3. topLevelItem gives null outside
    // the list, so i must lie below topLevelItemCount().
    QTreeWidgetItem& row(int i) const { return *pane->ctlistSimulationScript->topLevelItem(i); }

    // One line of every kind: symbol actions, a disabled one, a prompt, an object's pair, an empty step.
    static void makeEveryKind()
    {
        rw::ScriptStep off = step(14, 2, "START", 2.5f, 2, 1, 2);
        off.Enabled = 0;
        // The rows are 0 breaker, 1 switch, 2 the disabled START, 3 prompt, 4 and 5 the object, 6
        // the empty description and 7 the contact; the tests address them by these numbers. An
        // object's step has the tool's number negated as its class type, and the handle where a
        // symbol's step has its plane.
        makeScript({step(16, 1, "Main Breaker", 0.5f, 1, 1, 1), step(2, 4, "Selector Switch", 65, 1, 1, 2), off,
                    step(-99, 0, "Watch the motor start", 3725.5f, 2, 0, 2),
                    step(-kLineTool, 0, "Line #1", 1, 1, kFirstHandle), step(-kLineTool, 1, "Line #1", 1, 1, kFirstHandle),
                    step(18, 4, "", 3600, 3, 1, 1), step(10, 5, "Centre Contact", 0, 2, 1, 1)});
    }
    void savePicture(const char* name)
    {
        QCursor::setPos(2000, 2000); // no hover frame in the picture
        host_.show();
        event_pump::settle();
        const QString path = QDir(QString::fromStdString(::testing::TempDir())).filePath(QString::fromLatin1(name));
        // The picture is saved to be looked at and is compared with nothing. A failed assertion
        // returns from this helper only, so the calling test still goes on.
        ASSERT_TRUE(host_.grab().save(path));
        std::cout << "picture: " << path.toStdString() << std::endl;
    }

    QWidget host_;
    ScriptPane* pane = nullptr;
    // Takes the place of the user at message boxes: answer() sets the reply beforehand and shown
    // keeps what was asked.
    testing::MessageRecorder messages;
};

TEST_F(ScriptPaneView, TheListShowsEachLinesColumnsCheckAndColour)
{
    makeEveryKind();
    QTreeWidget& list = *pane->ctlistSimulationScript;
    ASSERT_EQ(list.topLevelItemCount(), 8);
    EXPECT_EQ(row(0).text(1), "0.5s");
    EXPECT_EQ(row(0).text(2), "Main Breaker");
    EXPECT_EQ(row(0).text(3), "Circuit Breaker");
    EXPECT_EQ(row(0).text(4), "Close");
    // The place comes from the step's rung, column and plane, here all 1; plane 1 reads as
    // Horizontal.
    EXPECT_EQ(row(0).text(5), "    Rung = 1, Column = 1, Horizontal");
    EXPECT_EQ(row(3).text(3), "User Prompt");
    EXPECT_EQ(row(5).text(4), "Hide");
    EXPECT_EQ(row(6).text(2), "<No Description>");
    EXPECT_EQ(row(2).checkState(0), Qt::Unchecked);
    EXPECT_EQ(row(1).checkState(0), Qt::Checked);
    EXPECT_EQ(row(2).background(2).color(), QColor(235, 235, 235));
    EXPECT_EQ(row(1).background(2).color(), QColor(255, 255, 255));

    // Power off, nothing selected: adding items with "Add ", no playback items.
    EXPECT_FALSE(pane->item(1)->isVisible());
    EXPECT_TRUE(pane->item(5)->isVisible());
    EXPECT_TRUE(pane->item(5)->isEnabled());
    EXPECT_EQ(pane->item(5)->toolTip(), "Add A Symbol Action Script Line");
    // Item 19 needs a selected line. The next test selects row 1 and finds it enabled, with item
    // 5's tip changed from Add to Insert.
    EXPECT_FALSE(pane->item(19)->isEnabled());

    // The program's changes show at once.
    scriptList().setColourEntry(1, scriptcolour::kWaited);
    // Being selected and being current are separate states of the list, so each is set by itself
    // and checked by itself in the widget.
    scriptList().setSelected(3, true);
    scriptList().setListIndex(3);
    EXPECT_EQ(row(1).background(0).color(), QColor(255, 255, 190));
    EXPECT_TRUE(row(3).isSelected());
    EXPECT_EQ(list.currentItem(), &row(3));
}

TEST_F(ScriptPaneView, TheUsersTicksSelectionsAndKeysReachTheHandlers)
{
    makeEveryKind();
    QTreeWidget& list = *pane->ctlistSimulationScript;
    // setCheckState makes the tree emit itemChanged, as a tick with the mouse does, so the change
    // travels through the pane's handler to step 3 and back to the row's colour.
    row(2).setCheckState(0, Qt::Checked); // the user ticks the disabled line
    EXPECT_EQ(readScriptStep(3)->Enabled, 1);
    EXPECT_TRUE(modified());
    EXPECT_EQ(row(2).background(0).color(), QColor(255, 255, 255));

    list.setCurrentItem(&row(1)); // a click: current and selected
    EXPECT_EQ(scriptList().ListIndex(), 1);
    EXPECT_EQ(scriptList().selectedIndexText(), "1");
    EXPECT_TRUE(pane->item(19)->isEnabled());
    EXPECT_EQ(pane->item(5)->toolTip(), "Insert A Symbol Action Script Line");

    // Delete through the key, answered Yes.
    messages.answer(msgbox::kResultYes);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Delete);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Delete The Symbol Action?");
    // Eight lines less the Selector Switch leave seven, and START moves up from row 2 to row 1.
    // row() looks the item up afresh, so no pointer to the deleted item is used.
    EXPECT_EQ(list.topLevelItemCount(), 7);
    EXPECT_EQ(row(1).text(2), "START");

    // A toolbar click runs its command: the line tool for the script, pressed.
    pane->item(7)->trigger();
    EXPECT_EQ(calls.back(), "tool 2");
    EXPECT_TRUE(pane->item(7)->isChecked());
    ReleaseScriptToolbarItem();
    EXPECT_FALSE(pane->item(7)->isChecked());
}

TEST_F(ScriptPaneView, APictureOfEveryKindOfLinePowerOffAndOn)
{
    makeEveryKind();
    scriptList().setSelected(1, true);
    scriptList().setListIndex(1);
    UpdateScriptToolbarState();
    savePicture("script_pane_power_off.png");

    // Running: playback colours as the playback paints them, and its items.
    SETGLBPOWERSWITCH(1);
    ColorScriptLines();
    scriptList().selectAll(false);
    scriptList().setListIndex(-1);
    scriptList().setColourEntry(0, scriptcolour::kPerformed);
    scriptList().setColourEntry(1, scriptcolour::kWaited);
    // The waited line gets a time shorter than its own 65 seconds, as playback writes the
    // remaining time into the line.
    scriptList().setColumnText(1, 2, "4.5s");
    scriptList().setColourEntry(3, scriptcolour::kPromptShown);
    scriptToolbar().setDown(1, true);
    // Power and the Play item are set before this update, so that it shows the playback items and
    // enables item 2, Pause.
    UpdateScriptToolbarState();
    EXPECT_TRUE(pane->item(1)->isVisible());
    EXPECT_FALSE(pane->item(5)->isVisible());
    EXPECT_TRUE(pane->item(2)->isEnabled());
    savePicture("script_pane_power_on.png");
}

// ---------------------------------------------------------------------------
namespace fs = std::filesystem;

std::vector<char> fileBytes(const fs::path& path)
{
    // Binary mode keeps line ends untranslated, which a byte for byte comparison needs. A file
    // that does not open gives an empty vector, so the test asserts both saves before it compares
    // two results.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ScriptSaving : public ::testing::Test {
protected:
    void SetUp() override
    {
        program_test::TestFolders prepared = program_test::prepareProgramTest("script_saving_");
        folder = prepared.folder;
        program_test::useFolders(prepared);
        programState() = ProgramState{};
        programSettings() = ProgramSettings{};
        // Set after the settings are replaced by fresh ones, which would otherwise wipe it out.
        programSettings().app.DiagramFileExtension = "LAD";
        installDocumentServices(nullptr);
        SETGLBPOWERSWITCH(0);
        SetSettingsFolder(folder.string());
        // Comes last, since it works on the folders, settings and services prepared above. If it
        // fails, the test body is not run, but TearDown is.
        ASSERT_EQ(StartNewDiagram(0, 0), 0);
    }
    void TearDown() override
    {
        SetSettingsFolder("");
        diagramLoadWindowSteps() = DiagramLoadWindowSteps{};
        installDocumentServices(nullptr);
        rw::ScriptStep none{};
        ACCESSSIMULATIONSCRIPTARRAY(1, 0, none);
        scriptList() = ScriptListControl{};
        SIZELADINDEXARRAY(0, 0);
        library_test::emptySymbolTables();
        SIZEPOWERPOINTARRAY(0);
        fs::remove_all(folder);
    }
    // Returns a copy, so the lines kept in the test outlive the replacement of scriptList().
    static std::vector<ScriptListLine> listed() { return scriptList().lines(); }

    fs::path folder;
    testing::MessageRecorder messages;
};

TEST_F(ScriptSaving, AScriptMadeHereIsListedTheSameAfterASaveAndAnOpen)
{
    EXPECT_EQ(scriptList().ListCount(), 0);
    AddScriptLine(16, 1, 1, 1, 2, 1.5f, "");
    // One object adds two lines, so with the symbol action before it and the prompt after it the
    // script has four steps. The prompt's returned index is therefore 4, counted from 1.
    AddDrawingObjectScriptLines(kLineTool, 7);
    frmSimulationScriptPromptEditor prompt;
    prompt.Setup(0);
    prompt.txtDescription->setText("Press the space bar");
    prompt.ctoptHorizontalPosition[2]->setChecked(true);
    prompt.Command1[0]->click();
    ASSERT_EQ(prompt.PRV_RetArrayIndex, 4);
    FillScriptList();
    // The first line is unticked after the list is filled, so a disabled step has to come through
    // the file as well.
    ScriptListCheckChanged(0, false);
    const std::vector<ScriptListLine> made = listed();
    ASSERT_EQ(made.size(), 4u);

    const std::string projectFolder = folder.string() + "/";
    ASSERT_EQ(SaveDiagramToPath(projectFolder, "first.lad"), 0);
    // The list is emptied before the open, so that the lines compared below must come from the
    // file and cannot be left over from before the save.
    scriptList() = ScriptListControl{};
    OpenDiagram((folder / "first.lad").string());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(listed(), made);
    ASSERT_EQ(SaveDiagramToPath(projectFolder, "second.lad"), 0);
    // The second file is written from what the open produced, so equal bytes show that reading
    // lost or altered nothing that saving writes.
    EXPECT_EQ(fileBytes(folder / "first.lad"), fileBytes(folder / "second.lad"));

    // A new diagram empties the list with the script.
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    EXPECT_EQ(scriptList().ListCount(), 0);
}

} // namespace
} // namespace relaywright
