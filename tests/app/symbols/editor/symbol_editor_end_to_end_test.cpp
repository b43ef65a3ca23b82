// A new symbol from the editor to a running diagram: an indicator light drawn
// on both its frames, saved as a new library symbol through Save As, read
// back through the library reader, listed by the library window, placed in a
// rung and lit when the rung is powered. Pictures of the pages and of the
// dialog go to the test's temporary folder.
#include "app/editing/library_file.h"
#include "app/editing/library_loading.h"
#include "app/symbols/editor/property_controls.h"
#include "app/symbols/editor/save_symbol_as.h"
#include "tests/app/circuit/run_test_clock.h"
#include "tests/app/symbols/editor/symbol_editor_test_support.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace relaywright {
namespace {

using testing::kIndicatorLightClass;
using testing::LibrarySymbolEditing;

constexpr int32_t kIndicatorLightType = 4;

class SymbolEditorEndToEnd : public LibrarySymbolEditing {
protected:
    void TearDown() override
    {
        startstop::powerOff(1);
        startstop::clearCircuit();
        library_test::emptySymbolTables();
        LibrarySymbolEditing::TearDown();
    }
    static QString picturePath(const char* name)
    {
        return QDir(QString::fromStdString(::testing::TempDir())).filePath(QString::fromLatin1(name));
    }
};

// The library's record of `name` with its entry; fails the test when it cannot be read.
rw::symlib::SymbolRecord readBack(const std::string& path, const std::string& name, DirectoryEntry& entry,
                                  int32_t& index)
{
    LibraryFile file(path, "rb");
    EXPECT_TRUE(file);
    int32_t error = 0;
    EXPECT_NE(FindSymbolInLibraryByName(file.get(), name, index, error), 0);
    std::vector<uint8_t> bytes;
    ReadLibrarySymbolBytes(file.get(), index, entry, bytes, error);
    EXPECT_EQ(error, 0);
    const auto record = rw::symlib::decodeRecord(bytes);
    EXPECT_TRUE(record);
    return record.value_or(rw::symlib::SymbolRecord{});
}

bool sameStoredFields(const rw::DRAWINGOBJECT& a, const rw::DRAWINGOBJECT& b)
{
    return a.GroupNumber == b.GroupNumber && a.ObjectType == b.ObjectType && a.Spare1 == b.Spare1 &&
           a.Spare2 == b.Spare2 && a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2 &&
           a.LineStyle == b.LineStyle && a.LineWidth == b.LineWidth && a.ForeColor == b.ForeColor &&
           a.FillColor == b.FillColor;
}

TEST_F(SymbolEditorEndToEnd, ANewIndicatorLightIsSavedListedPlacedAndLights)
{
    frmSymbolEditor& shown = openNewSymbol(kIndicatorLightClass);
    ASSERT_EQ(shown.buffer.FrameCount, 2);
    shown.SelectTool(kEllipseTool);
    drag(centre(8, 8), centre(22, 22));
    shown.StepFrame(1);
    shown.SelectTool(kFilledEllipseTool);
    drag(centre(8, 8), centre(22, 22));
    shown.SelectTool(kPointerTool);
    click(centre(15, 15));
    shown.ctcheckPowerFlowBits[5]->click(); // the lit lamp takes the left point's colour
    ASSERT_EQ(objectCount(), 2);
    shown.txtSearchTags->setText(QStringLiteral("lamp, pilot"));
    event_pump::settle();
    EXPECT_TRUE(shown.grab().save(picturePath("symbol_editor_object_properties.png")));

    bool dialogShown = false;
    SetSaveSymbolAsHandler([&](frmSymbolSaveAs& dialog) {
        dialogShown = true;
        dialog.show();
        dialog.txtSymbolName->setText(QStringLiteral("TEST LAMP"));
        event_pump::settle();
        EXPECT_TRUE(dialog.grab().save(picturePath("save_symbol_as.png")));
        dialog.Command1[0]->click();
    });
    shown.SEDiagramMenuFileSelect(1); // Save without a name is Save As
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(symbolEditorShared().EditSymbolName, "TEST LAMP");
    EXPECT_EQ(shown.windowTitle().toStdString(), "Symbol Editor  [ TEST LAMP ]");
    EXPECT_FALSE(SymbolHasChanged(shown.buffer, symbolEditorShared()));

    DirectoryEntry entry;
    int32_t index = 0;
    const rw::symlib::SymbolRecord record = readBack(libraryPath(), "TEST LAMP", entry, index);
    EXPECT_EQ(entry.classType, kIndicatorLightType);
    EXPECT_EQ(entry.symbolClass, kIndicatorLightClass);
    EXPECT_EQ(rw::le::trim(entry.searchWords), "lamp, pilot");
    EXPECT_EQ(rw::le::loadF32(record.properties.data() + 116), 1.0F);
    ASSERT_EQ(record.objects.size(), shown.buffer.EditObjects.size());
    for (size_t n = 1; n < record.objects.size(); ++n) {
        rw::DRAWINGOBJECT stored{};
        CONVERTV11TODRAWINGOBJECTSTRUCTURE(record.objects[n], stored, 0);
        EXPECT_TRUE(sameStoredFields(stored, shown.buffer.EditObjects[n])) << n;
    }
    EXPECT_EQ(record.objects[1][2], 1); // frame 1 first
    EXPECT_EQ(record.objects[2][2], 2);

    // The library window lists it.
    EXPECT_EQ(FindLibrarySymbol("TEST LAMP"), index);
    EXPECT_EQ(symbolLibrary().symbolCount, index);

    // Placed between the rails of one rung, it lights when the rung is powered.
    startstop::startDiagram(1, {});
    LibraryLoadContext context;
    context.shownLibraryName = "All Symbols";
    int32_t lamp = 0;
    ASSERT_EQ(LoadSymbolFromLibrary(libraryFolder_.path().toStdString(), symbolLibrary().fileName, index, lamp, false,
                                    context),
              0);
    const startstop::Cell lampCell{1, startstop::kHorizontal, 4};
    startstop::place({1, startstop::kHorizontal, 2}, startstop::kWire);
    startstop::place({1, startstop::kHorizontal, 3}, startstop::kWire);
    startstop::place(lampCell, lamp);
    SETRUNGUSAGEARRAY(0, 0);
    testing::EngineTestClock clock;
    startstop::powerOn(1);
    for (int pass = 0; pass < 20 && startstop::frame(lampCell) == 0; ++pass) {
        clock.advance(10);
        TESTALL();
    }
    EXPECT_EQ(startstop::frame(lampCell), 1); // the second frame: lit

    editor->hide();
}

TEST_F(SymbolEditorEndToEnd, PicturesOfThePropertyPages)
{
    for (const int32_t symbolClass : {55, 28}) {
        frmSymbolEditor& shown = openNewSymbol(symbolClass);
        shown.SelectTool(kRectangleTool);
        drag(centre(5, 5), centre(25, 25));
        shown.SelectTool(kPointerTool);
        click(centre(5, 15));
        event_pump::settle();
        const std::string stem = "symbol_editor_" + std::to_string(symbolClass);
        EXPECT_TRUE(shown.grab().save(picturePath((stem + "_object_properties.png").c_str())));
        shown.PropertiesTabToolBar->setCurrentIndex(1);
        event_pump::settle();
        EXPECT_TRUE(shown.grab().save(picturePath((stem + "_symbol_properties.png").c_str())));
        shown.hide();
    }
}

} // namespace
} // namespace relaywright
