// The saved start/stop circuit in the real main window (offscreen) with the
// shipped rung-number and contact-location symbols: after the power-on the
// rung-number column shows the rung numbers and the cells beside the coils
// the rungs of their contacts, in place of the symbols' pictures.

#include "app/circuit/power_switch.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/library_file.h"
#include "app/editing/library_loading.h"
#include "app/files/paths.h"
#include "app/mainwindow/main_window.h"
#include "app/project/diagram_loading.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using event_pump::settle;
using event_pump::waitUntil;

constexpr int32_t kRungs = startstop::kRungsPerCopy;
// After the shift: the rung numbers in column 1, the rails at 2 and 6 (the
// N rail's power point in column 6 of rung 1), the contact locations in a
// column of their own right of it.
constexpr int32_t kColumns = startstop::kColumns + 2;
constexpr int32_t kRungNumberColumn = 1;
constexpr int32_t kContactLocationColumn = kColumns;

// 1-based position of a symbol in a library's directory; 0 when missing.
int32_t libraryIndexOf(const std::string& folder, const std::string& file, const std::string& name)
{
    LibraryFile library(JoinPath(folder, file), "rb");
    std::vector<DirectoryEntry> entries;
    int32_t count = 0, error = 0;
    if (library) ReadLibraryDirectory(library.get(), entries, count, error);
    for (size_t i = 1; i < entries.size(); ++i)
        if (rw::le::trim(entries[i].name) == name) return static_cast<int32_t>(i);
    return 0;
}

int32_t loadShippedSymbol(const std::string& folder, const std::string& file, const std::string& name)
{
    const std::string path = QCoreApplication::applicationDirPath().toStdString() + "/" + folder;
    const int32_t index = libraryIndexOf(path, file, name);
    int32_t symbol = 0;
    if (index > 0) LoadSymbolFromLibrary(path, file, index, symbol, false);
    return symbol;
}

// Makes room for the rung numbers and the contact locations: every cell,
// child assignment and power point moves one column to the right of a
// diagram two columns wider.
void shiftOneColumnRight()
{
    struct Kept {
        int32_t rung, plane, column;
        rw::LADINDEX cell;
    };
    std::vector<Kept> kept;
    for (int32_t rung = 1; rung <= kRungs; ++rung)
        for (int32_t plane = 0; plane <= 1; ++plane)
            for (int32_t column = 1; column <= startstop::kColumns; ++column) {
                Kept k{rung, plane, column, {}};
                GETLADINDEX(rung, plane, column, k.cell);
                kept.push_back(k);
            }
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{static_cast<int16_t>(kRungs), static_cast<int16_t>(kColumns)});
    SIZERUNGUSAGEARRAY();
    SIZELADINDEXARRAY(kRungs, kColumns);
    SIZELADXOVERARRAY(kRungs, kColumns);
    for (const Kept& k : kept) SETLADINDEX(k.rung, k.plane, k.column + 1, k.cell);
    for (int32_t n = 1; n <= GETUBLADASSIGNMENT(); ++n) {
        rw::LADASSIGNMENT child{};
        GETLADASSIGNMENTSTRUCTURE(n, child);
        ++child.ChildColumn;
        SETLADASSIGNMENTSTRUCTURE(n, child);
    }
    for (int32_t n = 1; n <= GETUBPOWERPOINT(); ++n) {
        rw::POWERPOINT point{};
        GETPOWERPOINTSTRUCTURE(n, point);
        if (point.Column > 0) ++point.Column;
        SETPOWERPOINTSTRUCTURE(n, point);
    }
}

void placeReference(int32_t rung, int32_t column, int32_t symbol)
{
    SETLADINDEXSYMBOLPTR(rung, 1, column, symbol);
    SETLADINDEXENABLED(rung, 1, column, 1);
}

std::string contactLocationText(int32_t k)
{
    std::string text(static_cast<size_t>(GETCONTACTLOCATIONTEXTLENGTH(k)), ' ');
    GETCONTACTLOCATIONTEXT(k, text.data());
    return text;
}

class RunViewReferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = program_.start();
        ASSERT_NE(main_, nullptr);
        program_test::ProgramInHome::showSingleWindow(*main_, 1000, 740);
        const fs::path file = fs::path(::testing::TempDir()) / "run_view_references_start_stop_timer.lad";
        fs::copy_file(RW_TEST_DATA_DIR "/run/start_stop_timer.lad", file, fs::copy_options::overwrite_existing);
        OpenDiagram(file.string());
        ASSERT_GT(GETLADINDEXSYMBOLPTR(1, 1, 2), 0) << "the saved circuit opened";
        shiftOneColumnRight();
        const int32_t rungNumber = loadShippedSymbol("Library", "SYS_LIB.SLB", "RUNG NUMBER");
        const int32_t contactLocation =
            loadShippedSymbol("Symbol Libraries", "All Symbols.SLB", "CONTACT LOCATION");
        ASSERT_GT(rungNumber, 0);
        ASSERT_GT(contactLocation, 0);
        for (int32_t rung = 1; rung <= kRungs; ++rung) placeReference(rung, kRungNumberColumn, rungNumber);
        const startstop::Copy copy = startstop::copyAt(0);
        for (const int32_t coilRung : {copy.cr().rung, copy.tr().rung})
            placeReference(coilRung, kContactLocationColumn, contactLocation);
        SETRUNGUSAGEARRAY(0, 0);
        main_->SetAllScrollBarValues();
        RedrawDiagramWindows();
        settle();
    }
    void TearDown() override
    {
        if (GETGLBPOWERSWITCH() == 1) PowerSwitchPress();
        program_.stop();
    }

    // The non-white pixels of window 0 in the diagram rectangle of a cell
    // box, widened by `left` and `right` pixels.
    int inkNear(int32_t rung, int32_t column, int32_t left, int32_t right) const
    {
        std::array<int32_t, 4> box{};
        GETSYMBOLBOXXY(GETSCREENZOOMVALUE(0), rung, 1, column, box.data(), main_->HScrollWindow(0).value(),
                       main_->VScrollWindow(0).value());
        const QImage& pixels = main_->picwindow(0).pixels();
        const QRgb background = pixels.pixel(1, 1);
        int ink = 0;
        for (int y = box[1]; y <= box[3]; ++y)
            for (int x = box[0] - left; x <= box[2] + right; ++x)
                if (pixels.rect().contains(x, y) && pixels.pixel(x, y) != background) ++ink;
        return ink;
    }

    program_test::ProgramInHome program_;
    frmmain* main_ = nullptr;
};

TEST_F(RunViewReferences, RunViewShowsTheRungNumbersAndTheContactsRungs)
{
    testing::MessageRecorder messages;
    const int pictureInk = inkNear(1, kRungNumberColumn, 0, 0);
    EXPECT_GT(pictureInk, 40) << "edit view shows the rung-number picture";
    const std::string edit = ::testing::TempDir() + "run_view_references_edit.png";
    EXPECT_TRUE(main_->grab().save(QString::fromStdString(edit)));

    PowerSwitchPress();
    ASSERT_TRUE(waitUntil([] { return GETGLBPOWERSWITCH() == 1; }, event_pump::kGenerousMs));
    RedrawDiagramWindows();
    settle();
    const std::string run = ::testing::TempDir() + "run_view_references_run.png";
    EXPECT_TRUE(main_->grab().save(QString::fromStdString(run)));

    // The rungs of CR's contacts (seal-in and the contact before TR), then TR's.
    EXPECT_EQ(contactLocationText(1), " 2     3    ");
    EXPECT_EQ(contactLocationText(2), " 4    ");
    for (int32_t rung = 1; rung <= kRungs; ++rung) {
        const int ink = inkNear(rung, kRungNumberColumn, 8, 2);
        EXPECT_GT(ink, 5) << "rung " << rung << " shows its number";
        EXPECT_LT(ink, pictureInk) << "rung " << rung << " shows no picture";
    }
    EXPECT_GT(inkNear(1, kContactLocationColumn, 0, 0), 10);
    EXPECT_GT(inkNear(3, kContactLocationColumn, 0, 0), 5);
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
} // namespace relaywright
