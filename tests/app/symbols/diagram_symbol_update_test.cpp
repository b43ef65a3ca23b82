#include "app/symbols/diagram_symbol_update.h"

#include "app/editing/library_loading.h"
#include "app/editing/undo_service.h"
#include "app/symbols/update_results_dialog.h"
#include "shared/le_codec.h"
#include "tests/app/editing/library_test_support.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include <fstream>

namespace relaywright {
namespace {

namespace symlib = rw::symlib;
constexpr int16_t kContactType = 10, kNoContact = 24, kOtherContact = 25;

symlib::LibrarySymbol versioned(const std::string& name, float version, int16_t symbolClass = kNoContact)
{
    auto symbol = library_test::librarySymbol(name, kContactType, symbolClass, {library_test::lineObject(1, 0, 2)});
    rw::le::storeF32(symbol.record.properties.data() + symbol.record.properties.size() - 4, version);
    return symbol;
}

rw::LADSYMBOL diagramSymbol(int32_t index)
{
    rw::LADSYMBOL symbol{};
    GETLADSYMBOLSTRUCTURE(index, symbol);
    return symbol;
}

std::string nameOf(int32_t index)
{
    const rw::LADSYMBOL symbol = diagramSymbol(index);
    return rw::le::trim(std::string(symbol.SymbolName, strnlen(symbol.SymbolName, sizeof symbol.SymbolName)));
}

class DiagramSymbolUpdate : public library_test::EngineSymbolTables {
protected:
    void SetUp() override
    {
        EngineSymbolTables::SetUp();
        writeFile("OLD.SLB", symlib::encodeLibrary("Pumps", {versioned("PUMP", 1.5f), versioned("VALVE", 1.5f),
                                                             versioned("MOTOR", 1.0f), versioned("GEAR", 1.0f),
                                                             versioned("BELT", 1.0f)}));
        // Ten system symbols first: the library's symbols are 11 to 15.
        SIZELADSYMBOLARRAY(10, 0);
        for (int32_t i = 1; i <= 5; ++i) {
            int32_t index = 0;
            ASSERT_EQ(LoadSymbolFromLibrary(folderText(), "OLD.SLB", i, index, true), 0);
        }
        std::ofstream(folder / "table.dat") << "MOTOR,X,ENGINE\n motor , ENGINE \n";
        ACCESSDIAGRAMMODIFIEDFLAG(0);
    }
    void TearDown() override
    {
        ResetUndoRedo();
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        EngineSymbolTables::TearDown();
    }
    SymbolUpdateCounts update(const std::string& file)
    {
        SymbolUpdateCounts counts;
        EXPECT_EQ(UpdateSymbolsFromLibrary(folderText(), file, "PUMPS", (folder / "table.dat").string(), counts), 0);
        return counts;
    }
};

TEST_F(DiagramSymbolUpdate, NewerVersionsReplaceRenamedOnesAreFollowedAndMissingOnesFail)
{
    writeFile("NEW.SLB", symlib::encodeLibrary("PUMPS", {versioned("PUMP", 2.0f), versioned("VALVE", 1.5f),
                                                         versioned("ENGINE", 2.0f),
                                                         versioned("GEAR", 2.0f, kOtherContact)}));
    SetUndoAvailable(true, true);
    const SymbolUpdateCounts counts = update("NEW.SLB");
    EXPECT_EQ(counts.updated, 2);
    EXPECT_EQ(counts.crossReferenced, 1);
    EXPECT_EQ(counts.failed, 2);
    EXPECT_EQ(counts.failedList, (std::vector<SymbolAndLibrary>{{"GEAR", "PUMPS"}, {"BELT", "PUMPS"}}));
    EXPECT_EQ(diagramSymbol(11).Version, 2.0f);
    EXPECT_EQ(diagramSymbol(12).Version, 1.5f);
    EXPECT_EQ(nameOf(13), "ENGINE");
    EXPECT_EQ(diagramSymbol(13).Version, 2.0f);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 1);
    EXPECT_FALSE(CurrentUndoHistory().canUndo);
    EXPECT_FALSE(CurrentUndoHistory().canRedo);

    // Now current: nothing more to do; a second run changes nothing.
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    EXPECT_EQ(update("NEW.SLB").updated, 0);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
}

TEST_F(DiagramSymbolUpdate, AMissingLibraryFailsEverySymbolOfIt)
{
    const SymbolUpdateCounts counts = update("");
    EXPECT_EQ(counts.updated, 0);
    EXPECT_EQ(counts.failed, 5);
    EXPECT_EQ(counts.crossReferenced, 1);
    EXPECT_EQ(GetDiagramLibraryNames(), (std::vector<std::string>{"PUMPS"}));
}

TEST_F(DiagramSymbolUpdate, CrossReferenceLinesNeedExactlyTwoParts)
{
    std::string error;
    const std::string table = (folder / "table.dat").string();
    EXPECT_EQ(LookUpSymbolNameCrossReference(table, " Motor ", error), "ENGINE");
    EXPECT_EQ(LookUpSymbolNameCrossReference(table, "X", error), "");
    EXPECT_EQ(LookUpSymbolNameCrossReference((folder / "none.dat").string(), "MOTOR", error), "");
    EXPECT_FALSE(error.empty());
}

TEST(DiagramSymbolUpdateReport, TextsAndResultRows)
{
    const struct {
        int32_t updated, failed;
        const char* text;
    } cases[] = {{0, 0, "No symbols needed updating."},
                 {0, 2, ""},
                 {1, 0, "1 symbol in the diagram was successfully updated."},
                 {3, 1, "3 symbols in the diagram were successfully updated."}};
    for (const auto& c : cases) {
        SymbolUpdateCounts counts;
        counts.updated = c.updated;
        counts.failed = c.failed;
        EXPECT_EQ(UpdateReportText(counts), c.text) << c.updated << " " << c.failed;
    }
    frmUpdateDiagramSymbolsResults results;
    results.AddItem(" GEAR ", "PUMPS ");
    results.AddItem("BELT", "PUMPS");
    ASSERT_EQ(results.ctList1->topLevelItemCount(), 2);
    EXPECT_EQ(results.ctList1->topLevelItem(0)->text(0), "GEAR");
    EXPECT_EQ(results.ctList1->topLevelItem(0)->text(1), "PUMPS");
    EXPECT_EQ(results.windowTitle(), "  Update Diagram Symbols");
}

} // namespace
} // namespace relaywright
