// The Components menu's module commands in the started program (offscreen),
// the file browser answered by the test: every shipped kind is inserted,
// selected and scrolled into view; a file of another kind, a cancelled
// browser, and the remembered file slots.

#include "app/commands/command_table.h"
#include "app/commands/commands.h"
#include "app/commands/menus.h"
#include "app/editing/cell_selection.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/multicell_components.h"
#include "app/options/file_browser.h"
#include "app/settings/settings.h"
#include "tests/app/editing/program_press_support.h"

#include <QCoreApplication>

#include <string>

namespace relaywright {
namespace {

using press_test::ProgramWindowPresses;

// `menuId` and `file` drive the insertion; the other values are what it must leave behind. `name`
// is the one stored in the symbol's record and can differ from the file name, as for both motor
// drives.
struct ShippedModule {
    int32_t menuId;
    int32_t browserMode;
    const char* folder;
    const char* file;
    const char* name;
    int32_t undoKind;
};
// Menu ids, browser modes and undo kinds do not run in step: 201 goes with mode 28 and 200 with
// 29. Only the modes are consecutive, and the test relies on that to find the kind by subtracting
// 26.
constexpr ShippedModule kModules[] = {
    {198, 26, "PLC IO Modules", "PLC Input Module - 8 Inputs.PIO", "PLC Input Module - 8 Inputs", 14},
    {199, 27, "Terminal Strips", "Terminal Strip - 4 Terminals.TIO", "Terminal Strip - 4 Terminals", 13},
    {201, 28, "Variable Speed Drive Modules", "Variable Speed Drive.VIO", "Variable Speed Drive - 3 Phase", 15},
    {200, 29, "Soft Starter Modules", "Soft Starter.SIO", "Soft Starter - 3 Phase", 16},
};

class Modules : public ProgramWindowPresses {
protected:
    void SetUp() override
    {
        ProgramWindowPresses::SetUp();
        // The handler answers at once in place of the browser and keeps each request, so a test
        // can check the mode and folder it was opened with. It captures the fixture and must be
        // taken out before the fixture goes.
        previous_ = SetFileBrowserHandler([this](const FileBrowserRequest& request) {
            requests_.push_back(request);
            return answer_;
        });
    }
    void TearDown() override
    {
        // Handler and selections are put back while the program window still exists; the base
        // class is torn down last.
        SetFileBrowserHandler(std::move(previous_));
        ClearAllSelections();
        ProgramWindowPresses::TearDown();
    }
    bool runMenu(int32_t id) { return main_->commandBars().dispatch().Execute(CommandBar::MainMenu, id); }
    // Sets the answer for the next browser call, with the folder taken below the program's own
    // directory. A default-constructed answer_ serves as the cancelled browser instead.
    void choose(const std::string& folder, const std::string& file)
    {
        answer_ = {false, QCoreApplication::applicationDirPath().toStdString() + "/" + folder, file};
    }
    // The record's name is a fixed-width field padded with blanks. For an all-blank field
    // find_last_not_of gives npos, npos + 1 wraps to 0, and the result is an empty string.
    static std::string nameOf(int32_t symbol)
    {
        rw::MULTICELLSYMBOL record{};
        GETMULTICELLSYMBOLSTRUCTURE(symbol, record);
        std::string name(record.Name, sizeof record.Name);
        return name.substr(0, name.find_last_not_of(' ') + 1);
    }

    FileBrowserHandler previous_;
    FileBrowserAnswer answer_;
    std::vector<FileBrowserRequest> requests_;
};

TEST_F(Modules, EveryShippedKindIsInsertedSelectedAndScrolledIntoView)
{
    for (const ShippedModule& module : kModules) {
        SCOPED_TRACE(module.name);
        // Back to the origin, so the visibility check cannot pass on the scroll position left by
        // the preceding module.
        main_->HScrollWindow(0).setValue(0);
        main_->VScrollWindow(0).setValue(0);
        const int32_t before = GETUBMULTICELLSYMBOLS();
        choose(module.folder, module.file);
        // Reset so that the modified() check below speaks for this insertion and not for an
        // earlier one.
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        ASSERT_TRUE(runMenu(module.menuId));
        ASSERT_EQ(GETUBMULTICELLSYMBOLS(), before + 1);
        // The new symbol is taken to be the one with the highest number, so the bound read after
        // the insertion is its index.
        const int32_t symbol = GETUBMULTICELLSYMBOLS();
        EXPECT_EQ(nameOf(symbol), module.name);
        EXPECT_EQ(requests_.back().mode, module.browserMode);
        EXPECT_EQ(LastUndoKind(), module.undoKind);
        EXPECT_TRUE(modified());
        EXPECT_TRUE(messages_.shown.empty());

        // Selected as a block of its own cells.
        const rw::HighlightedArea& area = highlightedArea();
        ASSERT_NE(area.Present, 0);
        rw::MULTICELLSYMBOL record{};
        GETMULTICELLSYMBOLSTRUCTURE(symbol, record);
        EXPECT_EQ(area.FirstRung, record.StartRung);
        EXPECT_NE(ISENTIREMULTICELLSYMBOLHIGHLIGHTED(symbol), 0);
        // Modes 26 to 29 become component kinds 0 to 3; mode 28, for example, looks up kind 2 and
        // through it the file slot that must now hold the chosen name.
        const FileLocation& slot = programSettings().fileLocations[static_cast<size_t>(
            multiCellComponentKind(module.browserMode - 26)->fileSlot)];
        EXPECT_EQ(slot.name, module.file);
        // It shows in window 0 (its outline meets the window).
        int32_t outline[4] = {};
        GETMULTICELLSYMBOLOUTLINERECT(0, symbol, outline);
        // The scroll values turn the outline into window coordinates. The four comparisons ask for
        // an overlap only: right and bottom edges beyond 0, left and top edges before the window's
        // far sides. A module larger than the window still passes.
        const int32_t h = main_->HScrollWindow(0).value(), v = main_->VScrollWindow(0).value();
        EXPECT_GT(outline[2] - h, 0);
        EXPECT_GT(outline[3] - v, 0);
        EXPECT_LT(outline[0] - h, surface().width());
        EXPECT_LT(outline[1] - v, surface().height());
        ClearAllSelections();
    }
    ASSERT_TRUE(surface().grab().save(QString::fromStdString(::testing::TempDir() + "modules_inserted.png")));
}

// Execute returns true in both halves, since the command ran even though nothing was inserted. The
// outcome has to be read from the messages, the symbol count, the file slots and the undo history.
TEST_F(Modules, AFileOfAnotherKindIsRefusedAndACancelledBrowserRecordsNothing)
{
    choose("Terminal Strips", "Terminal Strip - 4 Terminals.TIO");
    ASSERT_TRUE(runMenu(198)); // Add PLC I/O...
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "This is not a valid PLC I/O file.");
    EXPECT_EQ(GETUBMULTICELLSYMBOLS(), 0);
    const FileLocation& plc = programSettings().fileLocations[kPlcIoModuleFiles];
    EXPECT_NE(plc.name, "Terminal Strip - 4 Terminals.TIO") << "a refused file is not remembered";

    // Emptied first, so that canUndo staying false shows that the cancelled command recorded no
    // step.
    ResetUndoRedo();
    answer_ = {};
    ASSERT_TRUE(runMenu(199));
    EXPECT_FALSE(CurrentUndoHistory().canUndo);
    EXPECT_EQ(GETUBMULTICELLSYMBOLS(), 0);
    EXPECT_EQ(requests_.back().folder, programSettings().fileLocations[kTerminalStripFiles].folder)
        << "the browser opens at the remembered folder";
}

} // namespace
} // namespace relaywright
