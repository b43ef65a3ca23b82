/*
 * Loads a version 1.01 diagram file into the engine. The bytes are read and decoded whole first; a
 * file that is missing, unreadable or refused gets a message or a result code before the first
 * engine call, so the diagram in the engine stays. Then storeInEngine clears the engine's diagram
 * and copies the decoded tables over one after another, upgrading the old records on the way. From
 * there on the engine's tables are the shared state: the closing passes read the stored cells
 * back, change them and store them again, so they must run after the cells and texts are in.
 */
#include "app/project/version101_reader.h"

#include "app/dialogs/message_box.h"
#include "app/editing/diagram_spacing.h"
#include "app/editing/library_loading.h"
#include "app/editing/new_diagram.h"
#include "app/editing/symbol_cells.h"
#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "app/project/version101_format.h"
#include "app/records/engine_codes.h"
#include "app/text/text_utils.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/code_page.h"

#include <cstring>
#include <functional>

namespace relaywright {
namespace {

constexpr const char* kSystemLibraryFile = "SYS_LIB.SLB";
constexpr int32_t kLastSystemSymbol = 10;
// The file's symbol p from 6 on lands at p + 5.
constexpr int32_t kFileSymbolShift = kLastSystemSymbol - kVersion101SystemSymbols;
// The old symbol 4 is the current symbol 3 turned end for end.
constexpr int32_t kOldTurnedSymbol = 4;
constexpr int32_t kTurnedSymbol = 3;
constexpr uint8_t kTurnedOrientation = 1;
constexpr int32_t kTransformerMiddleCell = 2;
constexpr int32_t kEveryDisplayEntry = 2;
// The margins every diagram read gets (the engine's reader sets the same), so
// the diagram stays in place when it is saved and opened again.
constexpr int32_t kLeftMargin = 2;
// A line code with both of these bits set stands for a plain line (code 1).
constexpr int32_t kOldLineBitA = 2;
constexpr int32_t kOldLineBitB = 4;
constexpr int32_t kPlainLineCode = 1;
constexpr size_t kFirstWireStyleByte = 51;
constexpr size_t kWireStyleBytes = 6;
// A 1.01 diagram of the largest grid the old program drew is a few megabytes.
constexpr int64_t kLargestFile = 256 * 1024 * 1024;

int32_t show(const std::string& text, MessageBoxFlags buttons, MessageBoxFlags icon)
{
    return ShowMessageBoxSimple(text, buttons, icon, 0, kProgramTitle, nullptr);
}

// Handed to ReadWholeFile. `error` is an errno value, which strerror puts into words; true means
// that the user chose Retry.
bool retryOpen(int error)
{
    return show("The following error has occurred while trying to load a ladder diagram:" + kBlankLine + "     - " +
                    std::strerror(error),
                msgbox::kRetryCancel, msgbox::kIconWarning) == msgbox::kResultRetry;
}

void showReadError(const std::string& path)
{
    show("An unknown error has occurred while accessing the file " + rw::codepage::toUpper(path) + ".", msgbox::kOk,
         msgbox::kIconWarning);
}

// Shows the message of a refused file; the code stays.
void reportRefusal(Version101Code code, const std::string& path)
{
    switch (code) {
    case kVersion101NotDiagram:
        show("The file '" + path + "' is not a ladder diagram and cannot be loaded.", msgbox::kOk,
             msgbox::kIconInformation);
        return;
    case kVersion101BadSize:
        show("The diagram size indicated in this file is not valid. This may be due to the file being corrupted or "
             "that the file is not a ladder diagram file. Unable to continue loading.",
             msgbox::kOk, msgbox::kIconWarning);
        return;
    default:
        showReadError(path);
    }
}

// Visits the cells in the order of their record numbers: both planes of a column, then the next
// column, then the next rung.
template <class F> void forEachCell(const Version101Content& c, F&& visit)
{
    for (int32_t r = 1; r <= c.rungs; ++r)
        for (int32_t col = 1; col <= c.columns; ++col)
            for (int32_t plane = 0; plane <= 1; ++plane) visit(r, plane, col);
}

// The highest record number, not the number of entries: record 0 is in the table but is not
// counted. Loops over the decoded tables therefore run from 1 to this value inclusive.
template <class T> int32_t count(const std::vector<T>& table) { return static_cast<int32_t>(table.size()) - 1; }

void storeDisplay(const Version101Content& c)
{
    rw::DisplayRecord display = UnpackDisplayStructure(c.display);
    display.LeftMargin = kLeftMargin;
    // What the file holds for these margins and the overlap is dropped. This has to happen before
    // the loop, which gives display entries 0 to 2 the same values.
    display.UpperMargin = display.RightMargin = display.LowerMargin = display.OverlapSize = 0;
    const rw::SymbolSize symbolSize = UnpackSymbolSizeStructure(c.symbolSize);
    for (int32_t entry = 0; entry <= kEveryDisplayEntry; ++entry) {
        SETDLLDISPLAYSTRUCTURE(display, entry);
        SETDLLSYMBOLSIZESTRUCTURE(symbolSize, entry);
    }
    SETXOVERCONNECTION(c.connectionStyle);
    SETXOVERNOCONNECTION(c.noConnectionStyle);
}

void storePowerPointsAndTransformers(const Version101Content& c)
{
    SIZEPOWERPOINTARRAY(count(c.powerPoints));
    for (int32_t i = 1; i <= count(c.powerPoints); ++i)
        SETPOWERPOINTSTRUCTURE(i, UnpackPowerPoint(c.powerPoints[static_cast<size_t>(i)]));
    SIZEXFMRARRAY(count(c.transformers));
    for (int32_t i = 1; i <= count(c.transformers); ++i) {
        rw::XFMR transformer = UnpackXfmr(UpgradeXfmr(c.transformers[static_cast<size_t>(i)]));
        ACCESSXFMRSTRUCTURE(i, transformer, kSetOperation);
    }
}

// A range table sized and filled through its engine calls.
void storeRanges(const std::vector<rw::PTRRANGE>& ranges, void (*size)(int32_t, int32_t),
                 void (*setStart)(int32_t, int32_t), void (*setEnd)(int32_t, int32_t))
{
    // Sized before the loop, since the setters address the entries by number. Record 0 of the file
    // is not passed on.
    size(count(ranges), 0);
    for (int32_t i = 1; i <= count(ranges); ++i) {
        setStart(i, ranges[static_cast<size_t>(i)].First);
        setEnd(i, ranges[static_cast<size_t>(i)].Last);
    }
}

void storeDrawing(const Version101Content& c)
{
    storeRanges(c.drawRanges, SIZELADDRAWPTRSARRAY, SETLADDRAWPTRSSTART, SETLADDRAWPTRSEND);
    SIZELADDRAWARRAY(count(c.primitives), 0);
    for (int32_t i = 1; i <= count(c.primitives); ++i)
        SETLADDRAWSTRUCTURE(i, UnpackLadDraw(c.primitives[static_cast<size_t>(i)]));
}

// The system symbols at 1 to 10, then the file's symbols from 6 on.
void storeSymbols(const Version101Content& c)
{
    SIZELADSYMBOLARRAY(0, 0);
    for (int32_t n = 1; n <= kLastSystemSymbol; ++n) {
        int32_t index = 0;
        // When a library symbol cannot be loaded the table still grows to n. The later symbols
        // keep their numbers, and the file's own symbols still begin at 11.
        if (LoadSymbolFromLibrary(appFolders().library, kSystemLibraryFile, n, index, false) != 0)
            SIZELADSYMBOLARRAY(n, 1);
    }
    for (int32_t p = kVersion101SystemSymbols + 1; p <= count(c.symbols); ++p) {
        // Appends behind the last symbol: with the ten system symbols in place, file symbol 6
        // becomes 11 and symbol 7 becomes 12. upgradedCell moves the cells' pointers by the same
        // 5, so the two must change together.
        const int32_t index = GETUBLADSYMBOL() + 1;
        SIZELADSYMBOLARRAY(index, 1);
        SETLADSYMBOLSTRUCTURE(index, UnpackLadSymbol(c.symbols[static_cast<size_t>(p)]));
    }
}

// The class byte of the file's symbol record (0 below record 1).
int32_t classOfFileSymbol(const Version101Content& c, int32_t symbol)
{
    // Codes 0 and -1 to -4 have no symbol record to look in. The upper end needs no test, as the
    // decoder has refused cells that point past the table.
    if (symbol < 1) return 0;
    return c.symbols[static_cast<size_t>(symbol)][rw::LadSymbolOffset::Class];
}

void plainOldLine(int32_t& lineCode)
{
    if (EXAMINEBIT(lineCode, kOldLineBitA) != 0 && EXAMINEBIT(lineCode, kOldLineBitB) != 0) lineCode = kPlainLineCode;
}

// The old cell with its symbol pointer moved to the current table and
// upgraded to the current cell.
rw::LADINDEX upgradedCell(const Version101Content& c, StoredLadIndexCellRev1 old)
{
    // `old` is a copy, so the changes below don't reach the decoded content.
    int32_t symbol = rw::le::loadI16(old.data() + rev1cell::kSymbol);
    if (symbol == kOldTurnedSymbol) {
        symbol = kTurnedSymbol;
        old[rev1cell::kOrientation] = kTurnedOrientation;
    }
    // The class has to be looked up while the pointer still has the file's numbering. File symbol
    // 8 takes its class from record 8 and is then stored as 13; old symbol 4 has already become 3
    // here, so it takes the class of record 3.
    const int32_t symbolClass = classOfFileSymbol(c, symbol);
    if (symbol > kVersion101SystemSymbols) symbol += kFileSymbolShift;
    rw::le::storeI16(old.data() + rev1cell::kSymbol, static_cast<int16_t>(symbol));
    rw::LADINDEX cell = UnpackLadIndex(UpgradeLadIndexRev1(old, symbolClass));
    // Must be done before storeCells asks for the line code's structure, from which the cell's
    // line stubs are set.
    if (ISCELLPARTOFXFMR(cell.SymbolCode) != 0) cell.LineCode = 0;
    plainOldLine(cell.LTLine);
    plainOldLine(cell.RBLine);
    return cell;
}

void storeCells(const Version101Content& c)
{
    forEachCell(c, [&c](int32_t r, int32_t plane, int32_t col) {
        rw::LADINDEX cell = upgradedCell(c, c.cell(r, plane, col));
        rw::LINECODE lineCode{};
        GETSYMBOLLINECODESTRUCTURE(lineCode, cell.LineCode);
        SetSymbolLineStubs(cell, lineCode, plane);
        SETLADINDEX(r, plane, col, cell);
        // These two calls get only a position and no cell, so the cell must already be in the
        // engine's table.
        SETSYMBOLLINESHORTBITS(r, plane, col);
        SETADJOININGSYMBOLLINESHORTBITS(r, plane, col);
    });
    for (int32_t r = 1; r <= c.rungs; ++r)
        for (int32_t col = 1; col <= c.columns; ++col)
            SETLADXOVER(r, col, c.crossovers[static_cast<size_t>((r - 1) * c.columns + col - 1)]);
}

void storeGroups(const Version101Content& c)
{
    SIZELADASSIGNMENTARRAY(count(c.assignments), 0);
    for (int32_t i = 1; i <= count(c.assignments); ++i)
        SETLADASSIGNMENTSTRUCTURE(i, UnpackLadAssignment(c.assignments[static_cast<size_t>(i)]));
    storeRanges(c.assignmentRanges, SIZELADASSIGNMENTPTRSARRAY, SETLADASSIGNMENTPTRSSTART,
                SETLADASSIGNMENTPTRSEND);
    SIZECOMMONPOINTARRAY(count(c.commonPoints), 0);
    for (int32_t i = 1; i <= count(c.commonPoints); ++i)
        SETCOMMONPOINTSTRUCTURE(i, UnpackCommonPoint(c.commonPoints[static_cast<size_t>(i)]));
    storeRanges(c.commonPointRanges, SIZECOMMONPOINTPTRARRAY, SETCOMMONPOINTPTRSTART, SETCOMMONPOINTPTREND);
    // The size is the highest index, 19 for 20 buttons. Button 0 is a real one, so the loop starts
    // at 0, unlike those of the other tables. For a file without buttons the table is still sized
    // but nothing is stored in it.
    SIZEPANELBUTTONASSIGNMENTARRAY(kVersion101PanelButtons - 1);
    for (size_t i = 0; i < c.panelButtons.size(); ++i)
        SETPANELBUTTONSTRUCTURE(static_cast<int32_t>(i),
                                UpgradePanelButton(ConvertOldPanelButtonRecord(c.panelButtons[i])));
}

void storeTexts(const std::vector<std::string>& texts, void (*size)(int32_t),
                void (*set)(int32_t, const char*))
{
    size(count(texts));
    // The text goes over as a C string, so it ends at its first zero byte even if the file gave a
    // greater length.
    for (int32_t i = 1; i <= count(texts); ++i) set(i, texts[static_cast<size_t>(i)].c_str());
}

void storeTextsAndDrawingLayer(const Version101Content& c)
{
    storeTexts(c.descriptionTexts, SIZEDESCRIPTIONTEXTARRAY, SETDESCRIPTIONTEXT);
    storeTexts(c.wireIdTexts, SIZEWIREIDTEXTARRAY, SETWIREIDTEXT);
    storeTexts(c.idBoxTexts, SIZEIDBOXTEXTARRAY, SETIDBOXTEXT);
    const rw::FONTOPTIONS style = UnpackDescriptionStructure(c.textStyle);
    SETDLLDESCRIPTIONSTRUCTURE(0, style);
    SETDLLDESCRIPTIONZOOM100STRUCTURE(style);
    SIZEDRAWINGOBJECTARRAY(kDiagramObjectSet, count(c.drawingObjects));
    for (int32_t i = 1; i <= count(c.drawingObjects); ++i) {
        rw::DRAWINGOBJECT object = UnpackStoredDrawingObject(c.drawingObjects[static_cast<size_t>(i)]);
        ACCESSDRAWINGOBJECTSTRUCTURE(kSetOperation, kDiagramObjectSet, i, object);
    }
    SIZEDRAWINGTEXTARRAY(kDiagramObjectSet, count(c.drawingTexts), 0);
    for (int32_t i = 1; i <= count(c.drawingTexts); ++i) {
        // The engine call takes a writable buffer, and the decoded content is const, so it gets a
        // copy.
        std::string text = c.drawingTexts[static_cast<size_t>(i)];
        ACCESSDRAWINGTEXT(kSetOperation, kDiagramObjectSet, i, text.data());
    }
    storeTexts(c.fontNames, SIZEFONTTABLEARRAY, SETFONTNAME);
}

// Deletes wire-ID text n; every higher pointer in the cells moves down by one.
void deleteWireIdText(int32_t n)
{
    // The two calls belong together: after the delete alone, pointers above n would name the text
    // after their own.
    DELETEELEMENTINWIREIDTEXTARRAY(n);
    UPDATEWIREIDPTRSAFTERDELETE(n);
}

// Transformer middle cells carry no wire-ID texts.
void dropTransformerWireIds(int32_t r, int32_t plane, int32_t col)
{
    // Read from the engine and not from `c`, because deletes for earlier cells may have changed
    // the text numbers since.
    rw::LADINDEX cell{};
    GETLADINDEX(r, plane, col, cell);
    if (ISCELLPARTOFXFMR(cell.SymbolCode) != kTransformerMiddleCell) return;
    const int32_t first = cell.WireIdText1, second = cell.WireIdText2;
    if (first > 0) deleteWireIdText(first);
    // Deleting the first text moves the higher ones down: with 4 and 7, the second is at 6 by now;
    // with 7 and 4, it is still at 4. Two equal pointers mean one text, which is deleted once.
    if (second > 0 && second != first) deleteWireIdText(second > first && first > 0 ? second - 1 : second);
    // The deletes have updated the pointers in the engine's cells, so the copy taken above is out
    // of date and must not be written back.
    GETLADINDEX(r, plane, col, cell);
    cell.WireIdText1 = -1;
    cell.WireIdText2 = -1;
    SETLADINDEX(r, plane, col, cell);
}

void setWireStylesToOne(int32_t r, int32_t plane, int32_t col)
{
    rw::LADINDEX cell{};
    GETLADINDEX(r, plane, col, cell);
    StoredLadIndexCell stored = PackLadIndex(cell);
    // Works on the packed form of the cell, where the six style bytes lie side by side at 51 to
    // 56.
    std::fill_n(stored.begin() + kFirstWireStyleByte, kWireStyleBytes, uint8_t{1});
    SETLADINDEX(r, plane, col, UnpackLadIndex(stored));
}

void storeInEngine(const Version101Content& c)
{
    const NewDiagramContext context{appFolders().dataRoot, appFolders().temporary, {}};
    ClearDiagramData(context);
    SetDiagramSize(c.rungs, c.columns);
    storeDisplay(c);
    storePowerPointsAndTransformers(c);
    // Goes before the symbols: the file's symbols are stored with their draw-range numbers
    // unchanged, so the file's ranges must stand at those same numbers.
    storeDrawing(c);
    storeSymbols(c);
    storeCells(c);
    storeGroups(c);
    storeTextsAndDrawingLayer(c);
    ClearLegendData(context);
    // Needs both the cells and the wire-ID texts in the engine, as it deletes texts and corrects
    // the pointers to them.
    forEachCell(c, dropTransformerWireIds);
    forEachCell(c, setWireStylesToOne);
    REMOVEINVALIDDRAWINGOBJECTS();
    SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(kEveryDisplayEntry);
}

} // namespace

// Returns 1 when the diagram is in the engine and 0 otherwise, with the reason in `resultCode`.
int32_t ReadVersion101DiagramFile(int32_t& resultCode, const std::string& path)
{
    resultCode = kVersion101Read;
    if (!IsExistingFile(path)) {
        show("The diagram '" + path + "' could not be found.", msgbox::kOk, msgbox::kIconWarning);
        // A missing file has a code of its own, outside Version101Code.
        resultCode = 4;
        return 0;
    }
    std::vector<uint8_t> bytes;
    const int32_t readError = ReadWholeFile(path, bytes, kLargestFile, retryOpen);
    if (readError != 0) {
        // A negative error gets no message here, but the caller still receives the code for a
        // damaged file.
        if (readError > 0) showReadError(path);
        resultCode = kVersion101Damaged;
        return 0;
    }
    const Version101Decode read = decodeVersion101File(bytes);
    if (read.code != kVersion101Read) {
        reportRefusal(read.code, path);
        resultCode = read.code;
        return 0;
    }
    storeInEngine(read.content);
    return 1;
}

} // namespace relaywright
