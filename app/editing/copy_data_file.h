#pragma once
// The diagram's clipboard file ("CopyData.dat", header type 5) and diagram
// templates (type 7): one binary format, held here as plain data with its
// one writer and one reader. Nothing here touches the diagram; copying
// (copy_selection.h) fills a CopyDataFile from the engine and pasting
// (paste_selection.h) puts one back.
//
// The file stands alone: every reference inside it is an index into one of
// its own lists (symbols, draw pointers, primitives, texts, assignment,
// common-point and group sets, fonts, pictures), and cell positions are
// relative to the block (block rung and column from 1; power points and
// transformers 0-based offsets). A list is an int16 upper bound u and
// records 0..u, record 0 empty. Records are held wide and stored through the
// stored-record converters (app/records), field by field.
//
// Version 1.9 is written; 1.0 to 1.8 are read through the older stored forms;
// a newer version is refused. Files come from other users, so the reader
// checks every count and upper bound against the bytes left, and every index
// (symbol, text, set, pointer range, font, picture) and block position
// against its list or the block before it answers a file: a file that breaks
// one of them is Invalid as a whole, and nothing of it is used.

#include "shared/file_header.h"
#include "shared/records/records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace relaywright {

inline constexpr float kCopyDataVersion = 1.9f;
inline constexpr int32_t kCopyDataPrologueSize = 158;
inline constexpr size_t kCopyDataContentKindOffset = 87;

// What a file holds (the header's third value, PasteContentKind).
enum CopyContentKind : int32_t {
    kCopyNothing = 0,
    kCopyObjects = 1,
    kCopyCells = 2,
    kCopyCellsAndObjects = 3,
};

// A list of members and the sets that cover runs of it (both 0..u).
template <class Member> struct CopyDataSets {
    std::vector<Member> members{Member{}};
    std::vector<rw::PTRRANGE> sets{rw::PTRRANGE{}};
};

struct CopyDataCells {
    rw::HighlightedArea area{};
    // (ColumnsSpanned + 1) x 2 x (RungsSpanned + 1), block column fastest.
    std::vector<rw::LADINDEX> cells;
    std::vector<rw::LADSYMBOL> symbols{rw::LADSYMBOL{}};
    std::vector<rw::PTRRANGE> drawPointers{rw::PTRRANGE{}};
    std::vector<rw::SYMBOLDRAWINGOBJECT> primitives{rw::SYMBOLDRAWINGOBJECT{}};
    std::vector<std::string> texts{std::string()};
    // (ColumnsSpanned + 1) x (RungsSpanned + 1), block column fastest.
    std::vector<uint8_t> crossovers;
    CopyDataSets<rw::LADASSIGNMENT> assignments;
    CopyDataSets<rw::COMMONPOINT> commonPoints;
    std::array<CopyDataSets<rw::GROUPMEMBER>, 2> groups; // 0 switch groups, 1 circuit-breaker groups
    // Power points 0..p, four a set; their cells' two line codes and the
    // wire styles of connection points 5 and 6.
    std::vector<rw::POWERPOINT> powerPoints{rw::POWERPOINT{}};
    std::vector<std::array<int16_t, 2>> powerPointLines{{}};
    std::vector<std::array<int16_t, 2>> powerPointWireStyles{{}};
    // Transformers 0..t (Plane holds the orientation, Rung and Column the
    // 0-based offsets of the first cell); flow colours of the three supply
    // points; wire styles 5 and 6 of the first, middle and last cell.
    std::vector<rw::XFMR> transformers{rw::XFMR{}};
    std::vector<std::array<int32_t, 3>> transformerFlowColours{{}};
    std::vector<std::array<int16_t, 6>> transformerWireStyles{{}};
    // Cells of the older forms whose line stubs the paste rebuilds.
    bool rebuildLineStubs = false;

    void resize(); // sizes cells and crossovers to the area's spans (zeros)
    // Inline: a paste reaches every cell of the block several times.
    size_t cellIndex(int32_t blockColumn, int32_t plane, int32_t blockRung) const
    {
        const size_t columns = static_cast<size_t>(area.ColumnsSpanned) + 1;
        return (static_cast<size_t>(blockRung) * 2 + static_cast<size_t>(plane)) * columns +
               static_cast<size_t>(blockColumn);
    }
    rw::LADINDEX& cell(int32_t blockColumn, int32_t plane, int32_t blockRung)
    {
        return cells[cellIndex(blockColumn, plane, blockRung)];
    }
    const rw::LADINDEX& cell(int32_t blockColumn, int32_t plane, int32_t blockRung) const
    {
        return cells[cellIndex(blockColumn, plane, blockRung)];
    }
    uint8_t& crossover(int32_t blockColumn, int32_t blockRung);
};

struct CopyDataObjects {
    std::vector<rw::DRAWINGOBJECT> objects{rw::DRAWINGOBJECT{}};                         // 0..n
    std::vector<rw::DrawingObjectGridReference> references{rw::DrawingObjectGridReference{}}; // 0..n
    std::vector<std::string> texts{std::string()};                                     // 0..u
    bool hasReferences = true; // false up to 1.3: corners shifted instead
};

struct CopyDataMultiCell {
    std::vector<rw::MULTICELLSYMBOL> symbols;    // the m records
    std::vector<rw::DRAWINGOBJECT> pictures;     // 0..q, empty when q is 0
    std::vector<rw::MCSOBJECTINFO> pictureInfos; // 0..q, empty when q is 0
    std::vector<std::string> texts;              // 0..w, empty when w is 0
};

struct CopyDataFile {
    rw::FileHeader header;
    int16_t cellsFlag = 0;
    int16_t objectCount = 0;
    std::array<int16_t, 2> symbolSize{}; // values 2 and 3 of display entry 2's SymbolSize
    std::optional<CopyDataCells> cells;     // when cellsFlag is non-zero
    std::optional<CopyDataObjects> objects; // when objectCount is non-zero
    std::vector<std::string> fonts{std::string()};
    bool hasFonts = true;           // false at 1.0
    CopyDataMultiCell multiCell;    // empty below 1.3
    bool fontsByName = true;        // text boxes find their font by name

    int32_t contentKind() const;
};

// The bytes of the file in the current version (the header's version and
// content kind as the record holds them).
std::vector<uint8_t> encodeCopyDataFile(const CopyDataFile& file);

enum class CopyDataStatus {
    Ok,
    TooShort,     // not even a header and a prologue
    WrongType,    // not the expected file type
    NewerVersion, // above 1.9
    Invalid,      // a count, index or position breaks the rules, or the bytes end early
};

// Engine facts the reader needs, passed in so that it stays a plain function.
struct CopyDataReadContext {
    int32_t expectedType = 5;
    int32_t (*maxFramesOfClass)(int32_t symbolClass) = nullptr; // nullptr: GETCLASSMAXFRAMES
    int32_t (*lineStyleOfClass)(int32_t symbolClass) = nullptr; // nullptr: GETCLASSLINESTYLE
};

struct CopyDataRead {
    CopyDataStatus status = CopyDataStatus::Invalid;
    CopyDataFile file;
};

// Reads the header and the prologue only (the sections stay empty).
CopyDataRead readCopyDataPrologue(std::span<const uint8_t> bytes, int32_t expectedType);
// Reads and checks the whole file. With neither cells nor objects the
// sections after the prologue are not read.
CopyDataRead readCopyDataFile(std::span<const uint8_t> bytes, const CopyDataReadContext& context);

} // namespace relaywright
