#pragma once
// The oldest diagram format the program reads itself (version 1.01): its
// layout and the one decoder that checks a file whole before anything uses it.
// The engine hands such files back unread; version101_reader.h turns the
// decoded content into the engine's tables.
//
// Layout (little-endian, no gaps). A block of n records holds n + 1 records
// (0 to n; record 0 is read and never used); a text list of n texts holds
// n + 1 texts, each an int16 length and that many bytes.
//
//   0    FileHeader (133): type 1, version 1.01, tag 12345.543
//   133  two char[50], not used
//   233  21 int16 counts: power points, transformers, draw ranges, draw
//        primitives, symbols, six skipped blocks, assignments, assignment
//        ranges, common points, common-point ranges, description texts,
//        wire-ID texts, ID-box texts, drawing objects, drawing texts, fonts
//   275  rungs R, columns C (int16 each)
//   279  three StoredDisplayRecord, 333 three StoredSymbolSize
//   357  crossover style with connection, 358 without (bytes)
//   359  blocks: power points (19), transformers (9), cells (2RC + 1 records
//        of 33, record GetOldCellArrayIndex(r, p, c, C)), draw ranges (two
//        int16), draw primitives (36), symbols (200), R*C crossover bytes,
//        six skipped blocks of 13-byte records, assignments (20), assignment
//        ranges, common points (5), common-point ranges, 20 old panel buttons
//        (only when the header's version is above 1.0), description, wire-ID
//        and ID-box text lists, three StoredTextStyle (only the first is
//        used), drawing objects (52), drawing-text and font-name lists.
//
// Checks beyond the layout, so that nothing the engine gets points outside
// its tables: every count is at least 0 and fits the bytes left; at most 60
// power points (the flow map's sources); a cell's symbol pointer is -4..0 or
// a symbol of the file; its text pointers are -1..the text count of their
// list; its assignment link names an assignment or common-point range; every
// range (draw, assignment, common point) is empty or lies in its table; a
// taken-over symbol's first draw range lies in the range table.

#include "app/records/stored_records.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace relaywright {

inline constexpr float kVersion101 = 1.01f;

enum Version101Code : int32_t {
    kVersion101Read = 0,
    kVersion101Damaged = 1,   // cut short, a count or pointer that does not fit
    kVersion101NotDiagram = 2,
    kVersion101BadSize = 3,
};

// The file's symbols 1 to 5 stand for system symbols of the current library.
inline constexpr int32_t kVersion101SystemSymbols = 5;
inline constexpr int32_t kVersion101MostPowerPoints = 60;
inline constexpr int32_t kVersion101PanelButtons = 20;

// The record number of cell (rung, plane, column) in the cell block.
int64_t GetOldCellArrayIndex(int32_t rung, int32_t plane, int32_t column, int32_t columns);

// Each table holds records 0 to count, as stored.
struct Version101Content {
    float version = 0.0f;
    int32_t rungs = 0;
    int32_t columns = 0;
    StoredDisplayRecord display{};     // the first of the three
    StoredSymbolSize symbolSize{};     // the first of the three
    uint8_t connectionStyle = 0;
    uint8_t noConnectionStyle = 0;
    std::vector<StoredPowerPoint> powerPoints;
    std::vector<StoredXfmrOld> transformers;
    std::vector<StoredLadIndexCellRev1> cells;
    std::vector<rw::PTRRANGE> drawRanges;
    std::vector<StoredLadDraw> primitives;
    std::vector<StoredLadSymbol> symbols;
    std::vector<uint8_t> crossovers; // rung after rung, columns 1 to C
    std::vector<StoredLadAssignment> assignments;
    std::vector<rw::PTRRANGE> assignmentRanges;
    std::vector<StoredCommonPoint> commonPoints;
    std::vector<rw::PTRRANGE> commonPointRanges;
    std::vector<StoredPanelButtonOld> panelButtons; // 0 to 19; none for a header version of 1.0 or below
    std::vector<std::string> descriptionTexts;
    std::vector<std::string> wireIdTexts;
    std::vector<std::string> idBoxTexts;
    StoredTextStyle textStyle{};       // the first of the three
    std::vector<StoredDrawingObjectOld> drawingObjects;
    std::vector<std::string> drawingTexts;
    std::vector<std::string> fontNames;

    int32_t count(const auto& table) const { return static_cast<int32_t>(table.size()) - 1; }
    const StoredLadIndexCellRev1& cell(int32_t rung, int32_t plane, int32_t column) const
    {
        return cells[static_cast<size_t>(GetOldCellArrayIndex(rung, plane, column, columns))];
    }
};

struct Version101Decode {
    Version101Code code = kVersion101Damaged;
    Version101Content content;
};

Version101Decode decodeVersion101File(std::span<const uint8_t> bytes);

// Fields of the stored old cell.
namespace rev1cell {
inline constexpr size_t kSymbol = 0;          // int16
inline constexpr size_t kWireId1 = 5;         // int16
inline constexpr size_t kWireId2 = 7;         // int16
inline constexpr size_t kIdBox1 = 9;          // int16
inline constexpr size_t kIdBox2 = 11;         // int16
inline constexpr size_t kDescription = 13;    // int16
inline constexpr size_t kAssignment = 15;     // int16
inline constexpr size_t kOrientation = 18;    // byte
} // namespace rev1cell

} // namespace relaywright
