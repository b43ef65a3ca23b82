/*
 * Gives the diagram file tests their common ground: helpers for whole-file reads and writes, and a
 * fixture that owns the engine state each test touches. The engine's tables, log window, message
 * box handler and sound channels outlive a single test, so SetUp connects the fixture to them and
 * TearDown puts them back. A test sizes and fills the tables, saves or loads under path(), then
 * compares bytes, table entries, log lines or the collected messages. Tables are sized before
 * their entries are written.
 */
#pragma once
// Diagram file tests: a temporary folder as the engine's temporary-files
// folder, a registered list box as the troubleshooting log, a counting
// message box handler, and a rich diagram built in the engine's tables.

#include "engine/display/crossover_options.h"
#include "engine/model/assignments.h"
#include "engine/model/circuit_tables.h"
#include "engine/model/diagram_file.h"
#include "engine/model/diagram_file_format.h"
#include "engine/model/display_context.h"
#include "engine/model/drawing_layer.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/multicell_symbols.h"
#include "engine/model/panel_buttons.h"
#include "engine/model/setup.h"
#include "engine/model/project_access.h"
#include "engine/model/sound_channels.h"
#include "engine/model/symbol_table.h"
#include "engine/model/texts_and_fonts.h"
#include "engine/model/wire_styles.h"
#include "engine/rw16.h"
#include "platform/user/standard_windows.h"
#include "platform/user/user.h"
#include "shared/le_codec.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace rw16::testing {

// A file that cannot be opened yields an empty vector, just as an empty file does, so tests that
// care about the difference ask the file system.
inline std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncation makes the file hold exactly these bytes; a shorter content leaves no tail of a longer
// one.
inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void writeText(const std::string& path, const std::string& text)
{
    writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Entries count from 1 and element 0 is left alone: {"Motor", "Stop"} gives an upper bound of 2,
// with "Motor" at 1 and "Stop" at 2.
inline void setText(TextArray& texts, std::initializer_list<const char*> values)
{
    texts.dim(0, static_cast<int32_t>(values.size()));
    int32_t i = 1;
    for (const char* v : values) *texts.at(i++) = v;
}

class DiagramFileTest : public ::testing::Test {
protected:
    // A failed assertion here makes the test framework skip the test body, so no test runs without
    // its folder.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path().toStdString();
        SETDLLPATHS("", folder.c_str());
        log = std::make_shared<user::MemoryListBox>();
        logWindow = user::RegisterWindow(log);
        SETLOGHWNDS(1, logWindow, 0);
        SETLOGMAXLINES(1, 100);
        // The handler holds this fixture's address, so it may not outlive the fixture. It answers
        // OK at once, and tests count the texts it collects.
        previousHandler = user::SetMessageBoxHandler([this](const user::MessageBoxRequest& request) {
            messages.push_back(request.text.toStdString());
            return user::IDOK;
        });
        // Copies the entire channel set, element 0 included, because loads and the rich diagram
        // write into the engine's own set.
        std::copy_n(soundChannelSet(kDiagramChannelSet), savedChannels.size(), savedChannels.begin());
    }

    void TearDown() override
    {
        // Goes first because the installed handler points into this object.
        user::SetMessageBoxHandler(previousHandler);
        // The engine lets go of the log window before that window is unregistered, so it is never
        // left with a dead handle.
        SETLOGHWNDS(1, 0, 0);
        user::UnregisterWindow(logWindow);
        makeEmptyDiagram(1, 1);
        // A loaded file also sets the diagram's sound channels (none is loaded
        // into the sound library), the text styles, symbol sizes and clips.
        std::copy(savedChannels.begin(), savedChannels.end(), soundChannelSet(kDiagramChannelSet));
        setUpDisplayContext();
        setUpProbesAndJumpers();
    }

    // The name is appended as given, so it may contain a folder of its own, as in "no
    // folder/d.rwd".
    std::string path(const std::string& name) const { return folder + "/" + name; }

    // Empties every table the file holds, as a fresh engine has them.
    static void clearTables()
    {
        // An upper bound of 0 still leaves element 0. Records count from 1, so such a table has no
        // records.
        powerPoints().dim(0, 0);
        transformers().dim(0, 0);
        symbolTable().dim(0, 0);
        symbolPrimitives().dim(0, 0);
        drawRanges().dim(0, 0);
        assignmentTable().dim(0, 0);
        assignmentRanges().dim(0, 0);
        commonPoints().dim(0, 0);
        commonPointRanges().dim(0, 0);
        for (GroupKind kind : {GroupKind::Switch, GroupKind::Breaker}) {
            groupMembers(kind).dim(0, 0);
            groupRanges(kind).dim(0, 0);
        }
        scriptSteps().dim(0, 0);
        // Some of these accessors return references and others pointers; taking addresses lets one
        // loop clear them all.
        for (TextArray* texts : {&descriptionTexts(), &fontTable(), &idBoxTexts(), &legendTexts(), &legendFontNames(),
                                 drawingTexts(kDiagramObjectSet), drawingTexts(kSymbolPictureObjectSet)})
            texts->dim(0, 0);
        for (DrawingObjectArray* objects :
             {drawingObjects(kDiagramObjectSet), drawingObjects(kSymbolPictureObjectSet), &legendObjects()})
            objects->dim(0, 0);
        gridReferences().dim(0, 0);
        multiCellSymbols().dim(0, 0);
        mcsObjectInfos().dim(0, 0);
        wireLabelCounts().dim(0, 0);
        for (TextStyleKind kind : {TextStyleKind::Description, TextStyleKind::WireId, TextStyleKind::TerminalId})
            textStyleAt100(kind) = rw::FONTOPTIONS{};
    }

    // The diagram size, the cell table and the crossover table take the same rungs and columns.
    // Change them together, because cells and crossover bytes are addressed by rung and column.
    static void makeEmptyDiagram(int16_t rungs, int16_t columns)
    {
        clearTables();
        SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{rungs, columns});
        sizeCellTable(rungs, columns);
        sizeCrossoverTable(rungs, columns);
    }

    // A diagram that uses every section of the file.
    void buildRichDiagram()
    {
        // Six rungs by eight columns hold each position used below, the largest being the
        // multi-cell symbol at rung 5, column 6.
        makeEmptyDiagram(6, 8);
        PackedCell* const symbolCell = ladderCell(2, 1, 3);
        PackedCell* const lineEnd = ladderCell(3, 0, 4);
        PackedCell* const unknown = ladderCell(4, 1, 2);
        // Checked once here because the three pointers are dereferenced without further tests.
        ASSERT_TRUE(symbolCell && lineEnd && unknown);
        setCellValue(*symbolCell, cellfield::kSymbolCode, 1);
        setCellValue(*symbolCell, cellfield::kDescriptionText, 1);
        setCellValue(*lineEnd, cellfield::kLTLine, 1); // a line end only
        setCellValue(*unknown, cellfield::kSymbolCode, -1);
        // A load sets these four numbers to -1 in a cell whose symbol code is -1. Storing them
        // that way already keeps the cell the same through save and load.
        for (CellField f : {cellfield::kWireIdText1, cellfield::kWireIdText2, cellfield::kIdBoxText1,
                            cellfield::kIdBoxText2})
            setCellValue(*unknown, f, -1);
        *crossoverByte(2, 3) = 2;
        ownerInformation().fill('O');
        projectAccessBlock().PermissionWord = 5;

        powerPoints().dim(0, 4);
        powerPoints().at(1)->SetNumber = 1;
        powerPoints().at(4)->FlowColour = 0xff;
        transformers().dim(0, 1);
        (*transformers().at(1))[0] = 7;
        // The mark sits in the last record, so a table that loses a record or shifts by one no
        // longer matches.
        symbolTable().dim(0, 2);
        (*symbolTable().at(2))[5] = 9;
        symbolPrimitives().dim(0, 3);
        (*symbolPrimitives().at(3))[1] = 4;
        // The two ranges, 1 to 2 and 3 to 3, together span the three primitives sized above.
        drawRanges().dim(0, 2);
        *drawRanges().at(1) = {1, 2};
        *drawRanges().at(2) = {3, 3};
        assignmentTable().dim(0, 2);
        (*assignmentTable().at(2))[0] = 3;
        assignmentRanges().dim(0, 1);
        *assignmentRanges().at(1) = {1, 2};
        commonPoints().dim(0, 1);
        (*commonPoints().at(1))[4] = 1;
        commonPointRanges().dim(0, 1);
        *commonPointRanges().at(1) = {1, 1};
        for (GroupKind kind : {GroupKind::Switch, GroupKind::Breaker}) {
            groupMembers(kind).dim(0, 2);
            // Switches get rung 2 and breakers rung 3, so swapping the two kinds would change the
            // stored bytes.
            groupMembers(kind).at(2)->MemberRung = kind == GroupKind::Switch ? 2 : 3;
            groupRanges(kind).dim(0, 1);
            *groupRanges(kind).at(1) = {1, 2};
        }
        panelButtons().dim(0, kLastPanelButton);
        (*panelButtons().at(kLastPanelButton))[0] = 'Z';
        scriptSteps().dim(0, 3);
        scriptSteps().at(3)->Rung = 4;
        setText(descriptionTexts(), {"Motor", "Stop"});
        setText(fontTable(), {"Arial", "Courier New"});
        // All three styles point at font 1, which exists in the table, so neither save nor load
        // has to supply a font for them.
        textStyleAt100(TextStyleKind::TerminalId).FontIndex = 1;
        textStyleAt100(TextStyleKind::Description).FontIndex = 1;
        textStyleAt100(TextStyleKind::WireId).FontIndex = 1;

        DrawingObjectArray& objects = *drawingObjects(kDiagramObjectSet);
        objects.dim(0, 2);
        // Grid references are sized with the objects because the file stores one reference after
        // each object.
        gridReferences().dim(0, 2);
        *objects.at(1) = rw::DRAWINGOBJECT{};
        objects.at(1)->ObjectType = kRectangleObject;
        objects.at(1)->X2 = 40;
        objects.at(1)->Y2 = 30;
        objects.at(2)->ObjectType = kTextBoxObject;
        objects.at(2)->Param1 = 2;
        objects.at(2)->Param4 = 1;
        setText(*drawingTexts(kDiagramObjectSet), {"Note"});

        // Gives 100, 200, 300 and 400, four different values, so a changed order shows in the
        // bytes.
        for (int32_t which = kLegendWidth; which <= kLegendTop; ++which) setLegendSize(which, 100 * which);
        legendObjects().dim(0, 2);
        legendObjects().at(1)->ObjectType = kPictureObject;
        // Param4 is the picture's slot number. Slots 2 and 5 leave gaps on purpose: a load numbers
        // the pictures 1 and 2.
        legendObjects().at(1)->Param4 = 2;
        legendObjects().at(2)->ObjectType = kPictureObject;
        legendObjects().at(2)->Param4 = 5;
        setText(legendTexts(), {"Legend"});
        setText(legendFontNames(), {"Arial"});
        // The picture files must exist under their slots before a save. Their lengths differ, 11
        // and 13 bytes, so mixed-up entries are noticed.
        writeText(diagramfile::legendPictureFile(2), "picture two");
        writeText(diagramfile::legendPictureFile(5), "picture five!");

        multiCellSymbols().dim(0, 1);
        rw::MULTICELLSYMBOL& symbol = *multiCellSymbols().at(1);
        std::memset(symbol.Name, ' ', sizeof symbol.Name);
        symbol.StartRung = 5;
        symbol.StartColumn = 6;
        symbol.Width = 1;
        symbol.Height = 1;
        // Both ranges stay within the three picture objects sized next; a load clears ranges that
        // run past them.
        symbol.PictureRanges[0] = {1, 2};
        symbol.PictureRanges[1] = {3, 3};
        drawingObjects(kSymbolPictureObjectSet)->dim(0, 3);
        for (int32_t i = 1; i <= 3; ++i) drawingObjects(kSymbolPictureObjectSet)->at(i)->ObjectType = kLineObject;
        mcsObjectInfos().dim(0, 3);
        setText(*drawingTexts(kSymbolPictureObjectSet), {"MCS"});

        rw::SoundChannelRecord channel{};
        channel.SoundNumber = 3;
        channel.Volume = 50;
        // Fixed-length text fields are filled with blanks rather than ended by a zero.
        std::memset(channel.LibraryFile, ' ', sizeof channel.LibraryFile);
        storeSoundChannel(kDiagramChannelSet, 1, channel);
        wireLabelPage().PageWidth = 210;
        labelTextFormat().Reserved[0] = 2;
        wireLabelCounts().dim(0, 2);
        wireLabelCounts().at(2)->UsedCount = 6;
        setText(idBoxTexts(), {"X1", "X2", "X3"});

        for (int i = 0; i < 3; ++i) user::ListBox_AddString(logWindow, ("step " + std::to_string(i)).c_str());
        int32_t rung = 3, plane = 1, column = 4, mirroring = 0, connection = 2;
        // The first argument selects the direction: 1 stores the values in jumper 2, while 2 reads
        // them back. The values travel by reference, hence the variables.
        ACCESSJUMPER(1, 2, rung, plane, column, mirroring, connection);
    }

    // The order is main, labels, workbook, notes. A successful save removes the files, so call
    // this again before another save that needs them.
    DiagramDocumentPaths writeDocuments()
    {
        writeText(path("main.doc"), "main document");
        writeText(path("labels.doc"), "labels");
        writeText(path("workbook.doc"), "workbook document");
        writeText(path("notes.doc"), std::string(3000, 'n'));
        return {path("main.doc"), path("labels.doc"), path("workbook.doc"), path("notes.doc")};
    }

    // Deletes the folder with its contents when the fixture is destroyed.
    QTemporaryDir dir;
    std::string folder;
    // Shared with the window registry; tests read and clear its lines directly.
    std::shared_ptr<user::MemoryListBox> log;
    user::HWND logWindow = 0;
    std::vector<std::string> messages;
    user::MessageBoxHandler previousHandler;
    // One more than the last channel number, because channels are indexed from 1.
    std::array<rw::SoundChannelRecord, kLastSoundChannel + 1> savedChannels{};
};

} // namespace rw16::testing
