/*
 * Fills the engine's global tables with a four-rung, two-column diagram and replaces the script
 * pane's services with ones that write each request into a list of texts. A test builds steps with
 * step(), stores and lists them through makeScript(), runs a command, and then compares the stored
 * script, the displayed list and the recorded requests. The tables, script and services are shared
 * by the whole process, so SetUp saves the global data and diagram size before changing them, and
 * TearDown empties the rest and puts those two back.
 */
#pragma once
// The script tests' common start: the shipped class data and global data
// file, a small diagram with one symbol of every kind a script operates (and
// one it cannot), two drawing objects, an empty script and list, the pane's
// services recording what they are asked; all put back afterwards.

#include "app/circuit/script_commands.h"
#include "app/circuit/script_lines.h"
#include "app/circuit/script_list.h"
#include "app/editing/new_diagram.h"
#include "app/tables/global_data_file.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "tests/app/editing/library_test_support.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relaywright::script_test {

// The place of an entry in the table, counted from 1, becomes its number in both the symbol and
// the description tables.
struct PlacedSymbol {
    int32_t rung, plane, column, classType, symbolClass;
    const char* description;
};

// Breaker, three-position switch, centre-off contact, pushbutton head,
// motor, relay coil (upright), selector head; an inactive symbol.
inline const std::vector<PlacedSymbol>& placedSymbols()
{
    // The eight entries use each rung and column pair once; CR1 is the one in plane 0. START, the
    // fourth, becomes symbol 4. The description with a line break shows how multi-line texts are
    // handled.
    static const std::vector<PlacedSymbol> symbols{
        {1, 1, 1, 16, 69, "Main Breaker"}, {1, 1, 2, 2, 72, "Selector Switch"}, {2, 1, 1, 10, 71, "Centre\r\nContact"},
        {2, 1, 2, 14, 32, "START"},        {3, 1, 1, 18, 35, ""},               {3, 0, 2, 7, 7, "CR1"},
        {4, 1, 1, 19, 38, "Mode"},         {4, 1, 2, 1, 1, "Spare"},
    };
    return symbols;
}

// Must cover the largest rung and column in the symbol table above, because the index array is
// sized from them.
inline constexpr int32_t kRungs = 4, kColumns = 2;
inline constexpr int32_t kLineTool = 2, kBoxTool = 15;
// Two distinct values, so a list of handles shows which object is left and in what order.
inline constexpr int32_t kFirstHandle = 501, kSecondHandle = 502;

// The texts of a list row, column by column.
inline QStringList rowTexts(const QTreeWidget& list, int row)
{
    // The row must exist: topLevelItem() returns null outside the list, and it is used unchecked.
    QStringList texts;
    for (int c = 0; c < list.columnCount(); ++c) texts << list.topLevelItem(row)->text(c);
    return texts;
}

// Starts from a zeroed step, so fields not given stay 0. Rungs and columns count from 1, so the
// defaults point at no cell.
inline rw::ScriptStep step(int32_t classType, int32_t action, const std::string& description, float delay = 0,
                           int32_t rung = 0, int32_t plane = 0, int32_t column = 0)
{
    rw::ScriptStep s{};
    s.Enabled = 1;
    s.ClassType = classType;
    s.Action = action;
    s.Delay = delay;
    s.Rung = rung;
    s.Plane = plane;
    s.Column = column;
    setStepDescription(s, description);
    return s;
}

class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        library_test::loadShippedClassData();
        // Saved before the read below overwrites it.
        savedGlobals_ = globalValues().data;
        const std::string programFolder = QCoreApplication::applicationDirPath().toStdString();
        // The global data file must lie beside the test program; without it the set-up stops here,
        // before the diagram is built.
        ASSERT_EQ(readGlobalDataFile(programFolder + "/" + rw::globaldata::kGlobalDataFileName, globalValues().data),
                  GlobalDataFileStatus::Read);
        GETDLLDIAGRAMSIZESTRUCTURE(savedSize_);
        SIZELADINDEXARRAY(kRungs, kColumns);
        SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{kRungs, kColumns});
        const auto& symbols = placedSymbols();
        // The tables get their size before the loop fills them.
        SIZELADSYMBOLARRAY(static_cast<int32_t>(symbols.size()), 0);
        SIZEDESCRIPTIONTEXTARRAY(static_cast<int32_t>(symbols.size()));
        for (size_t k = 0; k < symbols.size(); ++k) {
            const PlacedSymbol& p = symbols[k];
            // Entry 0 is left alone, since a cell whose pointer is 0 has no symbol.
            const auto n = static_cast<int32_t>(k + 1);
            rw::LADSYMBOL symbol{};
            symbol.ClassType = p.classType;
            symbol.Class = p.symbolClass;
            SETLADSYMBOLSTRUCTURE(n, symbol);
            SETLADINDEXSYMBOLPTR(p.rung, p.plane, p.column, n);
            SETDESCRIPTIONTEXT(n, p.description);
            SETLADINDEXDESCRIPTIONPTR(p.rung, p.plane, p.column, n);
        }
        SIZEDRAWINGOBJECTARRAY(0, 2);
        for (int32_t n = 1; n <= 2; ++n) {
            rw::DRAWINGOBJECT object{};
            object.ObjectType = n == 1 ? kLineTool : kBoxTool;
            object.Handle = n == 1 ? kFirstHandle : kSecondHandle;
            ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, n, object);
        }
        emptyScript();
        SETGLBPOWERSWITCH(0);
        ACCESSPERMISSIONFLAG(1, 9, 0);
        // Comes after the tables are filled, so modified() reports only what the test itself does.
        ResetDiagramModified();
        recordServices();
    }
    void TearDown() override
    {
        emptyScript();
        scriptToolbar() = ScriptToolbarControl{};
        scriptPaneValues() = ScriptPaneValues{};
        // The recording services capture this fixture, so they must be gone before it is
        // destroyed.
        resetScriptPaneServices();
        SIZEDRAWINGOBJECTARRAY(0, 0);
        SIZEDESCRIPTIONTEXTARRAY(0);
        library_test::emptySymbolTables();
        SIZELADINDEXARRAY(0, 0);
        SETDLLDIAGRAMSIZESTRUCTURE(savedSize_);
        globalValues().data = savedGlobals_;
        SETGLBPOWERSWITCH(0);
        ACCESSPERMISSIONFLAG(1, 9, 0);
        ResetDiagramModified();
    }

    static void emptyScript()
    {
        rw::ScriptStep none{};
        ACCESSSIMULATIONSCRIPTARRAY(1, 0, none);
        scriptList().changed = nullptr;
        scriptList() = ScriptListControl{};
    }

    // The steps given, appended, and the list filled from them.
    static void makeScript(const std::vector<rw::ScriptStep>& steps)
    {
        for (const rw::ScriptStep& s : steps) appendScriptStep(s);
        FillScriptList();
    }

    // Reads the stored script, while listedDescriptions() reads column 3 of the displayed lines;
    // comparing both shows whether the list kept up with the script.
    static std::vector<std::string> descriptions()
    {
        std::vector<std::string> texts;
        for (int32_t n = 1; n <= scriptStepCount(); ++n) texts.push_back(stepDescription(*readScriptStep(n)));
        return texts;
    }
    static std::vector<std::string> listedDescriptions()
    {
        std::vector<std::string> texts;
        for (const ScriptListLine& line : scriptList().lines()) texts.push_back(scriptLineColumn(line.text, 3));
        return texts;
    }
    static std::vector<int32_t> objectHandles()
    {
        // In table order from 1 to the upper bound: 501, 502 right after SetUp.
        std::vector<int32_t> handles;
        for (int32_t n = 1; n <= GETUBDRAWINGOBJECTS(0); ++n) handles.push_back(ACCESSDRAWINGOBJECTHANDLE(0, n, 0));
        return handles;
    }
    static bool modified() { return ACCESSDIAGRAMMODIFIEDFLAG(2) != 0; }

    void recordServices()
    {
        ScriptPaneServices& s = scriptPaneServices();
        s.symbolEditor = [this](int32_t n) { return fakeEditor(n); };
        s.drawingObjectEditor = [this](int32_t n) { return fakeEditor(n); };
        s.promptEditor = [this](int32_t n) { return fakeEditor(n); };
        // Only the command number is recorded; the second argument is dropped. The border entry
        // likewise leaves out its two colours.
        s.playbackCommand = [this](int32_t command, int32_t) { calls.push_back("playback " + std::to_string(command)); };
        s.ShowScriptAnimatedBorder = [this](int32_t r, int32_t p, int32_t c, int32_t, int32_t) {
            calls.push_back("border " + std::to_string(r) + "," + std::to_string(p) + "," + std::to_string(c));
        };
        s.HideScriptAnimatedBorder = [this] { calls.push_back("hide border"); };
        s.ClearSelectionAndRedraw = [this] { calls.push_back("clear selection"); };
        s.ReleaseDrawingToolButtons = [this] { calls.push_back("release tools"); };
        s.selectScriptDrawingTool = [this](int32_t tool) { calls.push_back("tool " + std::to_string(tool)); };
        s.RedrawDiagramWindows = [this] { calls.push_back("redraw"); };
        s.startEditTimer = [this] { calls.push_back("edit timer"); };
    }

    // An editor that writes `edited` as the mode asks (or answers 0, cancelled).
    int32_t fakeEditor(int32_t n)
    {
        // The mode is noted even when the edit is then cancelled. A positive n changes step n, a
        // negative one inserts, and 0 appends; the answer is the step's number. So -2 inserts at 2
        // and returns 2.
        editorModes.push_back(n);
        if (!editorWrites) return 0;
        if (n > 0) {
            rw::ScriptStep s = *readScriptStep(n);
            // Only the description is replaced, so the step keeps its action, delay and cell. Step
            // n must exist, as it is read unchecked.
            std::copy(std::begin(edited.Description), std::end(edited.Description), std::begin(s.Description));
            storeScriptStep(n, s);
            return n;
        }
        if (n < 0) {
            insertScriptStep(-n, edited);
            return -n;
        }
        return appendScriptStep(edited);
    }

    // Requests in the order they were made, so a test can check the sequence as well as the
    // content.
    std::vector<std::string> calls;
    std::vector<int32_t> editorModes;
    // Set to false to make the editors answer 0 and leave the script untouched.
    bool editorWrites = true;
    rw::ScriptStep edited = step(16, 1, "Edited");

private:
    rw::globaldata::GlobalDataFileContent savedGlobals_;
    rw::DIAGRAMSIZE savedSize_{};
};

} // namespace relaywright::script_test
