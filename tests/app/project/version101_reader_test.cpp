// The oldest diagram format (version 1.01): the decoder's checks over every
// cut and every reference, the reader's upgrade into the engine, its refusals
// and messages, and a file opened through "Open Project...", drawn, saved as
// the current version and opened again.

#include "app/project/version101_format.h"
#include "app/project/version101_reader.h"

#include "app/documents/document_services.h"
#include "app/editing/library_loading.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/options/file_browser.h"
#include "app/project/diagram_loading.h"
#include "app/project/project_commands.h"
#include "app/project/start_new_diagram.h"
#include "app/settings/program_state.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "tests/app/file_bytes.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_test_support.h"
#include "tests/app/project/version101_writer.h"
#include "tests/app/window_render_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using old101::Diagram;

// Checks the version 1.01 path from bytes to engine: a test changes a sample diagram in memory,
// old101::write turns it into file bytes, and these go either straight to the decoder or, through
// a file on disk, to the reader that fills the engine. The decoder tests look at the result code
// and the decoded content, while the reader tests query the engine's tables afterwards. Those
// tables outlast a test, so the fixture starts a new diagram before each one and empties the
// tables after it. The two constants here select entries of countOverrides, with which a test
// writes a count that disagrees with the records.
constexpr size_t kPowerPointsWord = 0;
constexpr size_t kDrawRangesWord = 2;

using testing::readBytes;
using testing::writeBytes;

// Keeps just the result code of a write and decode in memory; tests that need the decoded tables
// call the decoder themselves.
Version101Code decoded(const Diagram& d) { return decodeVersion101File(old101::write(d)).code; }

// The index is 2 * ((rung - 1) * columns + (column - 1)) + plane + 1, counted from 1. Rung 4,
// plane 1, column 3 of 3 columns gives 2 * (9 + 2) + 2 = 24, the last cell of a diagram of 4 by 3.
TEST(Version101Format, CellsAreNumberedRungAfterRungColumnAfterColumnPlaneZeroFirst)
{
    struct Row {
        int32_t rung, plane, column, columns;
        int64_t index;
    };
    // The last row is the largest diagram 16-bit sizes allow: 2 * 32767 * 32767 = 2147352578,
    // which still fits a signed 32-bit integer, though with little to spare.
    for (const Row& r : {Row{1, 0, 1, 3, 1}, Row{1, 1, 1, 3, 2}, Row{1, 0, 2, 3, 3}, Row{1, 1, 3, 3, 6},
                         Row{2, 0, 1, 3, 7}, Row{4, 1, 3, 3, 24}, Row{32767, 1, 32767, 32767, 2147352578}})
        EXPECT_EQ(GetOldCellArrayIndex(r.rung, r.plane, r.column, r.columns), r.index) << r.rung << "," << r.column;
}

TEST(Version101Format, EveryCutOfTheFileIsDamaged)
{
    const std::vector<uint8_t> bytes = old101::write(old101::sampleDiagram());
    // The whole file has to decode first, otherwise a refusal in the loop would not show that the
    // cut caused it.
    ASSERT_EQ(decodeVersion101File(bytes).code, kVersion101Read);
    // Runs from an empty file to one that lacks its last byte, so a cut inside the header also
    // counts as damage and not as another kind of file. ASSERT stops at the first wrong length
    // instead of reporting thousands.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        ASSERT_EQ(decodeVersion101File(std::span(bytes.data(), cut)).code, kVersion101Damaged) << cut;
}

TEST(Version101Format, HeaderAndSizeRefusalsComeBeforeTheBlocks)
{
    struct Row {
        const char* what;
        std::function<void(Diagram&)> change;
        Version101Code code;
    };
    const Row rows[] = {
        {"header type 2", [](Diagram& d) { d.fileType = 2; }, kVersion101NotDiagram},
        {"another check value", [](Diagram& d) { d.tag = 12345.0f; }, kVersion101NotDiagram},
        {"rungs 0", [](Diagram& d) { d.rungs = 0; }, kVersion101BadSize},
        {"columns -2", [](Diagram& d) { d.columns = -2; }, kVersion101BadSize},
        {"a negative count", [](Diagram& d) { d.countOverrides[kDrawRangesWord] = -1; }, kVersion101Damaged},
    };
    // Each row changes a fresh sample, so no change carries over to the next row.
    for (const Row& row : rows) {
        Diagram d = old101::sampleDiagram();
        row.change(d);
        EXPECT_EQ(decoded(d), row.code) << row.what;
    }
    // The size is refused even when the rest of the file is missing.
    Diagram zero = old101::sampleDiagram();
    // The order of the checks matters: a file of valid size cut short is damaged, but with 0 rungs
    // the same cut must report the bad size, because the size is judged before the missing blocks
    // are noticed.
    zero.rungs = 0;
    const std::vector<uint8_t> bytes = old101::write(zero);
    EXPECT_EQ(decodeVersion101File(std::span(bytes.data(), 300)).code, kVersion101BadSize);
}

TEST(Version101Format, APointerOutsideItsTableIsDamage)
{
    struct Row {
        const char* what;
        std::function<void(Diagram&)> change;
    };
    // Returns a reference into the diagram's map, so a row's assignment changes the cell that is
    // then written. The key is rung, plane, column.
    const auto cell = [](Diagram& d) -> old101::Cell& { return d.cells[{1, 1, 1}]; };
    // The bad values mostly sit just past a limit. The sample has seven symbols, so 8 is the first
    // number beyond them; -1 stands for no text, so -2 is the first bad text pointer. Pointers 0
    // and 1 are the wire-ID texts, 3 an ID-box text, 4 the description and 5 the assignment link.
    const Row rows[] = {
        {"symbol beyond the table", [&](Diagram& d) { cell(d).symbol = 8; }},
        {"symbol below -4", [&](Diagram& d) { cell(d).symbol = -5; }},
        {"wire-ID text", [&](Diagram& d) { cell(d).pointers[1] = 6; }},
        {"wire-ID below -1", [&](Diagram& d) { cell(d).pointers[0] = -2; }},
        {"ID-box text", [&](Diagram& d) { cell(d).pointers[3] = 2; }},
        {"description", [&](Diagram& d) { cell(d).pointers[4] = 3; }},
        {"assignment link", [&](Diagram& d) { cell(d).pointers[5] = -2; }},
        {"draw range past the primitives", [](Diagram& d) { d.drawRanges[1] = {2, 3}; }},
        {"draw range before them", [](Diagram& d) { d.drawRanges[0] = {-1, 1}; }},
        {"assignment range", [](Diagram& d) { d.assignmentRanges[0] = {1, 2}; }},
        {"common-point range", [](Diagram& d) { d.commonPointRanges[0] = {0, 2}; }},
        {"a symbol's first draw range", [](Diagram& d) { d.symbols[6].firstDrawRange = 3; }},
        {"61 power points", [](Diagram& d) { d.powerPoints.resize(61); }},
    };
    // Shows that the unchanged sample is accepted, so each refusal below comes from the one value
    // its row changes.
    EXPECT_EQ(decoded(old101::sampleDiagram()), kVersion101Read);
    for (const Row& row : rows) {
        Diagram d = old101::sampleDiagram();
        row.change(d);
        EXPECT_EQ(decoded(d), kVersion101Damaged) << row.what;
    }
    // Empty ranges, the special symbol codes and 60 power points are in order.
    Diagram d = old101::sampleDiagram();
    // A range whose end lies below its start is empty and points at nothing, so its numbers are
    // not held against the table.
    d.drawRanges[1] = {0, -1};
    // The range {1, 2} was refused above because its end passes the table, yet {5, 4} is accepted:
    // being empty, it names no record although both numbers are larger.
    d.assignmentRanges[0] = {5, 4};
    cell(d).symbol = -4;
    // Sixty is the largest accepted number of power points; the row with 61 above is the first
    // refused.
    d.powerPoints.resize(60);
    EXPECT_EQ(decoded(d), kVersion101Read);
}

TEST(Version101Format, ABlockOfNoRecordsStillHoldsItsRecordZero)
{
    const Diagram d = old101::sampleDiagram();
    // The check below needs a block without records; if the sample ever gained a power point, it
    // would no longer test that case.
    ASSERT_TRUE(d.powerPoints.empty());
    const Version101Decode read = decodeVersion101File(old101::write(d));
    ASSERT_EQ(read.code, kVersion101Read);
    // A count of n is followed by n + 1 records, so a count of 0 still yields one entry, record 0.
    // Real records therefore start at index 1 in the decoded tables, while the Diagram's own lists
    // start at 0.
    EXPECT_EQ(read.content.powerPoints.size(), 1u);
    ASSERT_EQ(read.content.transformers.size(), 2u);
    EXPECT_EQ(read.content.transformers[1], d.transformers[0]) << "read after the 19 bytes of record 0";
    // The font names come last, so reading them correctly shows that the blocks before them were
    // passed with the right lengths. The first entry is the content of record 0, not a font.
    EXPECT_EQ(read.content.fontNames, (std::vector<std::string>{"\xEE\xEE\xEE", "Arial"})) << "the last block";
    // Without record 0 the blocks that follow are out of step.
    Diagram shifted = d;
    shifted.countOverrides[kPowerPointsWord] = -1;
    EXPECT_EQ(decoded(shifted), kVersion101Damaged);
}

// --- the reader ------------------------------------------------------------------

class Version101Reader : public ::testing::Test {
protected:
    // Builds the state the refusal tests compare with: a new diagram of 50 rungs with 10 symbols.
    // The folders are set before the diagram is started, and a failed start ends the test before
    // its body runs.
    void SetUp() override
    {
        program_test::TestFolders prepared = program_test::prepareProgramTest("version101_");
        folder = prepared.folder;
        program_test::useFolders(prepared);
        programState() = ProgramState{};
        programSettings() = ProgramSettings{};
        installDocumentServices(std::make_unique<DocumentStore>());
        // Catches the main window's caption in the fixture. The lambda holds a pointer to this
        // fixture, so TearDown has to put the default steps back before the object goes away.
        diagramLoadWindowSteps().setMainCaption = [this](const std::string& text) { caption = text; };
        ASSERT_EQ(StartNewDiagram(0, 0), 0);
    }
    void TearDown() override
    {
        SetFileBrowserHandler(nullptr);
        diagramLoadWindowSteps() = DiagramLoadWindowSteps{};
        installDocumentServices(nullptr);
        // The engine's tables belong to the process and not to the fixture, so they are emptied
        // here to keep the next test from seeing this diagram.
        SIZELADINDEXARRAY(0, 0);
        library_test::emptySymbolTables();
        SIZEPOWERPOINTARRAY(0);
        SIZEXFMRARRAY(0);
        SIZECOMMONPOINTARRAY(0, 0);
        SIZECOMMONPOINTPTRARRAY(0, 0);
        SIZEDRAWINGOBJECTARRAY(0, 0);
        fs::remove_all(folder);
    }

    std::string file(const std::string& name) const { return (folder / name).string(); }

    // Writes the diagram and reads it: the result code.
    int32_t read(const Diagram& d, const std::string& name = "old.lad")
    {
        writeBytes(file(name), old101::write(d));
        // A value that is none of the reader's codes: if the reader left the code unset, the
        // caller's comparison would fail instead of matching by chance.
        int32_t code = -9;
        const int32_t result = ReadVersion101DiagramFile(code, file(name));
        // The return value and the code must agree: 1 goes with code 0, and 0 with every other
        // code.
        EXPECT_EQ(result, code == 0 ? 1 : 0);
        return code;
    }

    static rw::LADINDEX cellAt(int32_t rung, int32_t plane, int32_t column)
    {
        rw::LADINDEX cell{};
        GETLADINDEX(rung, plane, column, cell);
        return cell;
    }
    static std::string symbolName(int32_t n)
    {
        rw::LADSYMBOL symbol{};
        GETLADSYMBOLSTRUCTURE(n, symbol);
        // The name is a fixed-width field, so the view takes its length from the field's size and
        // not from a terminator, and the padding is trimmed.
        return rw::le::trim(std::string_view(symbol.SymbolName, sizeof symbol.SymbolName));
    }
    static std::string wireIdText(int32_t n)
    {
        // The engine call is given no length, so the text must fit these 32 characters; the blanks
        // it leaves are trimmed off.
        std::string buffer(32, ' ');
        GETWIREIDTEXT(n, buffer.data());
        return rw::le::trim(buffer);
    }
    static std::string descriptionText(int32_t n)
    {
        std::string buffer(32, ' ');
        GETDESCRIPTIONTEXT(n, buffer.data());
        return rw::le::trim(buffer);
    }
    static rw::DIAGRAMSIZE diagramSize()
    {
        rw::DIAGRAMSIZE size{};
        GETDLLDIAGRAMSIZESTRUCTURE(size);
        return size;
    }

    fs::path folder;
    testing::MessageRecorder messages;
    std::string caption;
};

TEST_F(Version101Reader, SymbolsComeFromTheSystemLibraryAndTheFileAndCellsFollowThem)
{
    ASSERT_EQ(read(old101::sampleDiagram()), 0);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(diagramSize().Rungs, 4);
    EXPECT_EQ(diagramSize().Columns, 3);
    // The 10 symbols of the system library come first and the file's own follow. File symbols 1 to
    // 5 are replaced by library symbols, so file symbol 6 becomes 11 and 7 becomes 12.
    ASSERT_EQ(GETUBLADSYMBOL(), 12);
    EXPECT_EQ(symbolName(1), "POWER POINT");
    EXPECT_EQ(symbolName(7), "XFMR 1P, DWPP, DWPS");
    EXPECT_EQ(symbolName(11), "OLD CONTACT");
    EXPECT_EQ(symbolName(12), "OLD COIL");
    EXPECT_EQ(GETLADSYMBOLCLASS(11), 24);
    EXPECT_EQ(GETLADSYMBOLDRAWPTR(11), 1) << "the file's draw ranges stay at their numbers";
    EXPECT_EQ(GETLADDRAWPTRSSTART(2), 2);

    const rw::LADINDEX contact = cellAt(1, 1, 1);
    EXPECT_EQ(contact.SymbolCode, 11);
    // The line code is looked up from the symbol's class, 24 for this contact, so it has to equal
    // what the engine gives for that class.
    EXPECT_EQ(contact.LineCode, GETCLASSLINESTYLE(24));
    EXPECT_EQ(contact.Property1, 2.5f);
    EXPECT_EQ(descriptionText(contact.DescriptionText), "START");
    EXPECT_EQ(cellAt(1, 1, 3).SymbolCode, 12);
    EXPECT_EQ(cellAt(1, 1, 3).AssignmentLink, 1);
    // A cell that holds a wire and no symbol has the code -1; a cell that holds nothing has 0.
    EXPECT_EQ(cellAt(1, 1, 2).SymbolCode, -1);
    EXPECT_EQ(cellAt(1, 1, 2).RBLine, 1) << "line code bits 2 and 4";
    EXPECT_EQ(cellAt(2, 0, 1).SymbolCode, -1);
    // Symbols for the turned position were separate numbers in the old format. They become one
    // library symbol plus the Rotated mark.
    const rw::LADINDEX turned = cellAt(2, 1, 1);
    EXPECT_EQ(turned.SymbolCode, 3) << "old symbol 4";
    EXPECT_EQ(turned.Rotated, 1);
    EXPECT_EQ(cellAt(2, 1, 2).SymbolCode, 5);
    EXPECT_EQ(cellAt(2, 1, 2).Rotated, 0);
    EXPECT_EQ(cellAt(2, 1, 2).LineCode, 0) << "a transformer picture";
    EXPECT_EQ(GETLADXOVER(2, 2), 3);

    // Covers the 24 cells of the 4 by 3 diagram in both planes, including those the file leaves
    // empty, since the wire styles must be set there too.
    for (int32_t r = 1; r <= 4; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            for (int32_t p = 0; p <= 1; ++p) {
                const rw::LADINDEX cell = cellAt(r, p, c);
                for (uint8_t style : {cell.WireStyle1, cell.WireStyle2, cell.WireStyle3, cell.WireStyle4,
                                      cell.WireStyle5, cell.WireStyle6})
                    ASSERT_EQ(style, 1) << r << "," << p << "," << c;
            }
}

TEST_F(Version101Reader, TransformerCellsLoseTheirWireIdTextsAndOtherCellsKeepTheirs)
{
    Diagram d = old101::sampleDiagram();
    ASSERT_EQ(read(d), 0);
    const rw::LADINDEX transformer = cellAt(3, 1, 2);
    EXPECT_EQ(transformer.WireIdText1, -1);
    EXPECT_EQ(transformer.WireIdText2, -1);
    // The sample has five wire-ID texts. The transformer cell's two, W3 and W4, are deleted, which
    // leaves three, and W5 moves down from number 5 to 3. Looking texts up through the cells
    // checks that their pointers moved along.
    EXPECT_EQ(GETUBWIREIDTEXT(), 3);
    EXPECT_EQ(wireIdText(cellAt(1, 1, 1).WireIdText1), "W1");
    EXPECT_EQ(wireIdText(cellAt(1, 1, 3).WireIdText1), "W2");
    EXPECT_EQ(wireIdText(cellAt(3, 1, 3).WireIdText1), "W5");

    // Two pointers naming one text delete it once.
    d.cells[{3, 1, 2}].pointers = {4, 4, -1, -1, -1, 0};
    // Here both pointers name W4. Deleting once leaves four texts with W5 as number 4; deleting
    // twice would also remove the text that had moved into its place.
    ASSERT_EQ(read(d), 0);
    EXPECT_EQ(GETUBWIREIDTEXT(), 4);
    EXPECT_EQ(wireIdText(cellAt(3, 1, 3).WireIdText1), "W5");
    // W3 is now named by no transformer cell, so it stays and keeps its number, which lies below
    // the deleted one.
    EXPECT_EQ(wireIdText(3), "W3");
}

TEST_F(Version101Reader, TheOtherTablesAreStored)
{
    ASSERT_EQ(read(old101::sampleDiagram()), 0);
    // Record 0 of the file's block is not counted as a power point, so a file without any gives 0;
    // likewise the two decoded transformer entries below give one transformer.
    EXPECT_EQ(GETUBPOWERPOINT(), 0);
    ASSERT_EQ(GETUBXFMR(), 1);
    rw::XFMR transformer{};
    ACCESSXFMRSTRUCTURE(1, transformer, 0);
    EXPECT_EQ(transformer.Rung, 3);
    EXPECT_EQ(std::string(transformer.Label1, 4), "    ");
    rw::PBASSIGNMENT button{};
    GETPANELBUTTONSTRUCTURE(1, button);
    EXPECT_EQ(rw::le::trim(std::string_view(button.Caption, sizeof button.Caption)), "Stop");
    EXPECT_EQ(GETUBDRAWINGOBJECTS(0), 1);
    rw::FONTOPTIONS style{};
    GETDLLDESCRIPTIONZOOM100STRUCTURE(style);
    EXPECT_EQ(style.FontIndex, 1);
    EXPECT_EQ(style.FontSize, 8.0f);
    EXPECT_EQ(GETXOVERCONNECTION(), 1);
    EXPECT_EQ(GETXOVERNOCONNECTION(), 2);
}

TEST_F(Version101Reader, RefusedFilesShowTheirMessageAndLeaveTheEngineAlone)
{
    struct Row {
        const char* name;
        std::function<void(Diagram&)> change;
        int32_t code;
        std::string message;
        MessageBoxFlags flags;
    };
    // The expected messages quote this path, so it has to be the same file that read() writes
    // under the name "bad.lad".
    const std::string path = file("bad.lad");
    const Row rows[] = {
        {"type 2", [](Diagram& d) { d.fileType = 2; }, 2,
         "The file '" + path + "' is not a ladder diagram and cannot be loaded.", msgbox::kIconInformation},
        {"rungs 0", [](Diagram& d) { d.rungs = 0; }, 3,
         "The diagram size indicated in this file is not valid. This may be due to the file being corrupted or that "
         "the file is not a ladder diagram file. Unable to continue loading.",
         msgbox::kIconWarning},
        {"damaged", [](Diagram& d) { d.cells[{1, 1, 1}].symbol = 99; }, 1,
         "An unknown error has occurred while accessing the file " + rw::codepage::toUpper(path) + ".",
         msgbox::kIconWarning},
    };
    for (const Row& row : rows) {
        messages.shown.clear();
        Diagram d = old101::sampleDiagram();
        row.change(d);
        EXPECT_EQ(read(d, "bad.lad"), row.code) << row.name;
        ASSERT_EQ(messages.shown.size(), 1u) << row.name;
        EXPECT_EQ(messages.shown[0].text, row.message);
        EXPECT_EQ(messages.shown[0].flags, row.flags) << row.name;
        EXPECT_EQ(messages.shown[0].title, "The Relaywright");
        // The 50 rungs and 10 symbols are those of the diagram SetUp started. The sample would
        // have left 4 and 12, so a refusal that came after the engine was changed would show here.
        EXPECT_EQ(diagramSize().Rungs, 50) << row.name << ": the new diagram is untouched";
        EXPECT_EQ(GETUBLADSYMBOL(), 10) << row.name;
    }
    // A file cut short.
    messages.shown.clear();
    std::vector<uint8_t> bytes = old101::write(old101::sampleDiagram());
    // One missing byte is enough, and it gives the same code and message as a bad pointer.
    bytes.resize(bytes.size() - 1);
    writeBytes(path, bytes);
    int32_t code = -9;
    EXPECT_EQ(ReadVersion101DiagramFile(code, path), 0);
    EXPECT_EQ(code, 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, rows[2].message);
    // No file at all.
    messages.shown.clear();
    EXPECT_EQ(ReadVersion101DiagramFile(code, file("missing.lad")), 0);
    // A missing file has a code of its own, 4, and is reported without the offer to retry that a
    // file which exists but cannot be opened gets.
    EXPECT_EQ(code, 4);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The diagram '" + file("missing.lad") + "' could not be found.");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kIconWarning);
}

TEST_F(Version101Reader, AFileThatCannotBeOpenedOffersRetryAndCancel)
{
    const std::string path = file("locked.lad");
    writeBytes(path, old101::write(old101::sampleDiagram()));
    // Removing a file needs rights on its folder and not on the file, so TearDown can still delete
    // it.
    fs::permissions(path, fs::perms::none);
    // The answers are used in order: Retry makes the reader try again and fail again, Cancel then
    // ends it with code 1. Two messages therefore prove that Retry really repeats the opening.
    messages.answer(msgbox::kResultRetry);
    messages.answer(msgbox::kResultCancel);
    int32_t code = -9;
    {
        // The administrator can read a file whatever its permission bits say, so the refusal needs
        // an ordinary user; the change of user lasts for this block.
        program_test::AsOrdinaryFileUser user;
        EXPECT_EQ(ReadVersion101DiagramFile(code, path), 0);
    }
    EXPECT_EQ(code, 1);
    ASSERT_EQ(messages.shown.size(), 2u) << "asked again after Retry";
    EXPECT_EQ(messages.shown[0].text,
              "The following error has occurred while trying to load a ladder diagram:\r\n\r\n     - Permission denied");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kRetryCancel | msgbox::kIconWarning);
    EXPECT_EQ(GETUBLADSYMBOL(), 10);
}

// A diagram of library symbols as the old program stored it: a start contact
// and a coil on rung 1, a stop contact below with a vertical wire between.
Diagram drawnDiagram()
{
    Diagram d = old101::sampleDiagram();
    // Cell and symbol sizes are taken from the engine, so the old file describes the same geometry
    // the program draws with.
    rw::DisplayRecord display{};
    GETDLLDISPLAYSTRUCTURE(display, 2);
    d.display = {static_cast<int16_t>(display.CellSizeX), static_cast<int16_t>(display.CellSizeY),
                 static_cast<int16_t>(display.TotalSizeX), static_cast<int16_t>(display.TotalSizeY),
                 5, 1, 1, 1, 1}; // the margins the reader puts right
    rw::SymbolSize size{};
    GETDLLSYMBOLSIZESTRUCTURE(size, 2);
    d.symbolSize = {static_cast<int16_t>(size.BoxSize), static_cast<int16_t>(size.HorizontalLineLength),
                    static_cast<int16_t>(size.VerticalLineLength), static_cast<int16_t>(size.CentreOffset)};
    rw::FONTOPTIONS style{};
    GETDLLDESCRIPTIONZOOM100STRUCTURE(style);
    rw::narrow(style, d.textStyle);

    // The standard library's NO contact, NC contact and CR coil as file symbols 6 to 8.
    library_test::emptySymbolTables();
    for (int32_t member : {1, 2, 6}) {
        int32_t index = 0;
        EXPECT_EQ(LoadSymbolFromLibrary(JoinPath(appFolders().dataRoot, "Symbol Libraries"), "All Symbols.SLB", member, index, false), 0);
    }
    // Drops the sample's own symbols 6 and 7 and keeps the first five, so that the ones appended
    // next get the numbers 6, 7 and 8.
    d.symbols.resize(5);
    for (int32_t n = 1; n <= GETUBLADSYMBOL(); ++n) {
        rw::LADSYMBOL s{};
        GETLADSYMBOLSTRUCTURE(n, s);
        d.symbols.push_back({"All Symbols", rw::le::trim(std::string_view(s.SymbolName, sizeof s.SymbolName)),
                             static_cast<uint8_t>(s.ClassType), static_cast<uint8_t>(s.Class),
                             static_cast<int16_t>(s.FirstDrawRange)});
    }
    // The sample's ranges and primitives are replaced as a whole, because the copied symbols refer
    // to the engine's numbering and not to the sample's.
    d.drawRanges.clear();
    for (int32_t n = 1; n <= GETUBLADDRAWPTRS(); ++n)
        d.drawRanges.push_back({static_cast<int16_t>(GETLADDRAWPTRSSTART(n)), static_cast<int16_t>(GETLADDRAWPTRSEND(n))});
    d.primitives.clear();
    for (int32_t n = 1; n <= GETUBLADDRAW(); ++n) {
        rw::SYMBOLDRAWINGOBJECT p{};
        GETLADDRAWSTRUCTURE(n, p);
        old101::Primitive stored;
        // The old record stores these fields in narrower types, so the values must fit a byte here
        // and 16 bits below.
        stored.bytes = {static_cast<uint8_t>(p.Kind), static_cast<uint8_t>(p.DisplayBits),
                        static_cast<uint8_t>(p.FlowBits), static_cast<uint8_t>(p.Reserved3)};
        stored.words = {static_cast<int16_t>(p.X1), static_cast<int16_t>(p.Y1), static_cast<int16_t>(p.X2),
                        static_cast<int16_t>(p.Y2), static_cast<int16_t>(p.X3), static_cast<int16_t>(p.Y3),
                        static_cast<int16_t>(p.X4), static_cast<int16_t>(p.Y4)};
        stored.longs = {p.PenColour, p.FillColour, p.Extra1, p.Extra2};
        d.primitives.push_back(stored);
    }
    d.cells[{1, 1, 3}].symbol = 8;
    // The stop contact starts as a copy of the start contact and then gets its own symbol, so the
    // copy has to come before the changes that follow.
    d.cells[{3, 1, 1}] = d.cells[{1, 1, 1}];
    d.cells[{3, 1, 1}].symbol = 7;
    // Without this the copy would share the start contact's wire-ID and description texts.
    d.cells[{3, 1, 1}].pointers = {-1, -1, -1, -1, -1, 0};
    d.cells[{3, 1, 1}].property1 = 0;
    d.cells.erase({3, 1, 2});
    d.cells.erase({2, 1, 1});
    d.cells.erase({2, 1, 2});
    // Plane 0 holds the vertical wires: with rung 2 already there, adding rung 3 joins the contact
    // on rung 1 to the one on rung 3.
    d.cells[{3, 0, 1}] = d.cells[{2, 0, 1}];
    // This cell named text 5, which the cut to three texts below would leave outside the table,
    // and the decoder would refuse the file.
    d.cells[{3, 1, 3}].pointers[0] = -1; // wire cells hold no texts
    // Gives the third text an owner, so each of the three kept texts is named by a cell.
    d.cells[{1, 1, 3}].pointers[1] = 3;
    d.wireIds.resize(3);
    d.crossovers.clear();
    d.transformers.clear();
    return d;
}

TEST_F(Version101Reader, AnOldFileOpensThroughOpenProjectAndSavesAsTheCurrentVersion)
{
    const Diagram d = drawnDiagram();
    // Building the file emptied the symbol tables and loaded library symbols into them; a new
    // diagram gives the load its usual starting state again.
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    const std::string path = file("Old Plant.lad");
    writeBytes(path, old101::write(d));
    writeBytes(::testing::TempDir() + "version101_old_plant.lad", old101::write(d)); // to open in the program
    // Stands in for the file dialog, so OpenProject receives the folder and name as if the user
    // had picked the file.
    SetFileBrowserHandler([&](const FileBrowserRequest&) {
        return FileBrowserAnswer{false, folder.string(), "Old Plant.lad"};
    });
    OpenProject();
    // The streamed text is evaluated when the check fails, that is when a message exists, so
    // reading the first entry is in order.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    EXPECT_EQ(LoadedFileVersion(), 1.01f);
    EXPECT_EQ(caption, "The Relaywright     Project File - [ Old Plant.lad ]");
    // File symbol 7, the stop contact, follows the 10 library symbols as the second of the file's
    // own: 10 + 2 = 12.
    EXPECT_EQ(cellAt(3, 1, 1).SymbolCode, 12);
    const QImage drawn = renderWindow(400, 400);
    drawn.save(QString::fromStdString(::testing::TempDir() + "version101_old_plant.png"));
    // Counts the pixels that differ from the top left one, taken as the background. The threshold
    // tells a drawn diagram from an empty window and does not check the drawing's details.
    int64_t inked = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) inked += drawn.pixel(x, y) != drawn.pixel(0, 0);
    EXPECT_GT(inked, 500);

    // Saved, it is a current file that opens to the same cells (the format
    // stores the cells that hold something); a second save is the same file.
    std::vector<rw::LADINDEX> cells;
    // Taken before the save, in the order rung, column, plane. The comparison after reopening
    // walks the same order, because it finds each cell by its position in this list.
    for (int32_t r = 1; r <= 4; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            for (int32_t p = 0; p <= 1; ++p) cells.push_back(cellAt(r, p, c));
    const auto save = [](const std::string& target) {
        int32_t reserved = 0, error = 0;
        std::string errorText(255, ' ');
        SAVEDIAGRAM(target.c_str(), "", "", "", "", "", reserved, error, errorText.data());
        // An ASSERT inside a lambda leaves the lambda and not the test, so after a failed save the
        // steps that follow still run.
        ASSERT_EQ(error, 0) << errorText;
    };
    save(file("first.lad"));
    OpenDiagram(file("first.lad"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(LoadedFileVersion(), currentDiagramFormatVersion());
    size_t k = 0;
    // The counter advances in the loop header, so skipping an empty cell does not put the later
    // cells out of step.
    for (int32_t r = 1; r <= 4; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            for (int32_t p = 0; p <= 1; ++p, ++k) {
                if (cells[k].SymbolCode == 0) continue;
                // Comparing the packed records covers the fields they store at once, instead of
                // naming each one.
                EXPECT_EQ(PackLadIndex(cellAt(r, p, c)), PackLadIndex(cells[k])) << r << "," << p << "," << c;
            }
    // Saving what was just reopened shows that the first save lost nothing the format stores and
    // that writing gives the same bytes each time.
    save(file("second.lad"));
    const std::vector<uint8_t> first = readBytes(file("first.lad")), second = readBytes(file("second.lad"));
    // Must stop the test on unequal sizes, since the mismatch search below runs over the first
    // file's length and would read past the end of a shorter second one.
    ASSERT_EQ(first.size(), second.size());
    const auto differ = std::mismatch(first.begin(), first.end(), second.begin());
    EXPECT_EQ(differ.first, first.end()) << "first difference at " << (differ.first - first.begin());
}

} // namespace
} // namespace relaywright
