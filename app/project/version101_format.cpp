/*
 * Decodes a version 1.01 diagram held in memory into a Version101Content, without touching the
 * engine. The header is checked first, then the counts and the blocks are read through one Parser,
 * whose position and fault flag the read functions share. Nothing in the file says where a block
 * starts; its place follows from the sizes of the blocks before it, so the order of the reads is
 * part of the format. Faults are not reported block by block: they stick in the Parser and
 * decodeVersion101File asks for them afterwards. References between tables are compared last, when
 * the tables they point into are known.
 */
#include "app/project/version101_format.h"

#include "shared/file_header.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <cstdlib>

namespace relaywright {
namespace {

using rw::le::Reader;

constexpr size_t kCountsOffset = 233;
constexpr float kPanelButtonsFromVersion = 1.0f;
constexpr size_t kSkippedRecordSize = 13;
constexpr size_t kRangeSize = 4;
constexpr int32_t kStoredTextStyles = 3;
constexpr int32_t kLowestSymbolCode = -4; // -1 wire, -2/-3 transformer ends, -4 multi-cell part
constexpr int32_t kNoText = -1;

// The order is that of the counts in the file, as readFixedPart fills the array by position. The
// skipped blocks take words 5 to 10, which puts the assignments at word 11 and makes kCountWords
// 21.
enum CountWord : size_t {
    kPowerPointsWord,
    kTransformersWord,
    kDrawRangesWord,
    kPrimitivesWord,
    kSymbolsWord,
    kFirstSkippedWord,
    kLastSkippedWord = kFirstSkippedWord + 5,
    kAssignmentsWord,
    kAssignmentRangesWord,
    kCommonPointsWord,
    kCommonPointRangesWord,
    kDescriptionTextsWord,
    kWireIdTextsWord,
    kIdBoxTextsWord,
    kDrawingObjectsWord,
    kDrawingTextsWord,
    kFontNamesWord,
    kCountWords
};

// Reads the blocks in file order; the first fault ends the read and every
// later call does nothing.
class Parser {
public:
    explicit Parser(std::span<const uint8_t> bytes) : in_(bytes) {}

    // Two sources of failure count: a check made here and a fault of the reader itself.
    bool ok() const { return ok_ && in_.ok(); }
    Reader& in() { return in_; }
    void fail() { ok_ = false; }

    // `records` records of `size` bytes are still in the file.
    bool fits(int64_t records, size_t size)
    {
        // Dividing the bytes left, not multiplying the count, keeps a large count from
        // overflowing. With 100 bytes left and 19-byte records 5 fit, so a block with a count of 4
        // passes and one with a count of 5 fails. Callers ask before they resize, so a damaged
        // count cannot cause a huge allocation.
        if (records < 0 || static_cast<uint64_t>(records) > in_.remaining() / size) fail();
        return ok();
    }

    // A block of count + 1 stored records.
    template <size_t N> void block(int32_t count, std::vector<std::array<uint8_t, N>>& out)
    {
        if (!fits(int64_t{count} + 1, N)) return;
        out.resize(static_cast<size_t>(count) + 1);
        for (auto& record : out) in_.bytes(record.data(), N);
    }

    void ranges(int32_t count, std::vector<rw::PTRRANGE>& out)
    {
        if (!fits(int64_t{count} + 1, kRangeSize)) return;
        out.resize(static_cast<size_t>(count) + 1);
        for (rw::PTRRANGE& range : out) {
            range.First = in_.i16();
            range.Last = in_.i16();
        }
    }

    void texts(int32_t count, std::vector<std::string>& out)
    {
        if (!fits(int64_t{count} + 1, sizeof(int16_t))) return;
        out.resize(static_cast<size_t>(count) + 1);
        for (std::string& text : out) {
            const int16_t length = in_.i16();
            // A negative length fails here too, before the cast to size_t could turn it into an
            // enormous one.
            if (!fits(length, 1)) return;
            text = in_.text(static_cast<size_t>(length));
        }
    }

    void skipRecords(int32_t count, size_t size)
    {
        if (fits(int64_t{count} + 1, size)) in_.skip(static_cast<size_t>(count + 1) * size);
    }

    template <size_t N> std::array<uint8_t, N> record()
    {
        std::array<uint8_t, N> out{};
        in_.bytes(out.data(), N);
        return out;
    }

private:
    Reader in_;
    bool ok_ = true;
};

// The header check: 0 a diagram, else the code.
Version101Code checkHeader(std::span<const uint8_t> bytes, float& version)
{
    const std::optional<rw::FileHeader> header = rw::FileHeader::decode(bytes);
    if (!header) return kVersion101Damaged;
    // The tag is compared by its bits, so only the exact stored value passes, with no rounding or
    // tolerance.
    if (header->fileType != static_cast<int16_t>(rw::FileHeaderType::LadderDiagram) || rw::le::floatBits(header->tag) != rw::le::floatBits(rw::kFileTag))
        return kVersion101NotDiagram;
    version = header->version;
    return kVersion101Read;
}

void readFixedPart(Parser& p, Version101Content& c, std::array<int32_t, kCountWords>& counts)
{
    Reader& in = p.in();
    in.seek(kCountsOffset);
    for (int32_t& count : counts) count = in.i16();
    c.rungs = in.i16();
    c.columns = in.i16();
}

void readDisplayPart(Parser& p, Version101Content& c)
{
    c.display = p.record<std::tuple_size_v<StoredDisplayRecord>>();
    // The two unused records are read only to move the position on; without this the symbol sizes
    // would be taken from 297 and not from 333.
    for (int i = 1; i < 3; ++i) p.record<std::tuple_size_v<StoredDisplayRecord>>();
    c.symbolSize = p.record<std::tuple_size_v<StoredSymbolSize>>();
    for (int i = 1; i < 3; ++i) p.record<std::tuple_size_v<StoredSymbolSize>>();
    c.connectionStyle = p.in().u8();
    c.noConnectionStyle = p.in().u8();
}

void readCells(Parser& p, Version101Content& c)
{
    // Record 0 plus two planes for each grid position: 10 rungs of 20 columns give 401 records.
    const int64_t cells = 2 * int64_t{c.rungs} * c.columns + 1;
    if (!p.fits(cells, std::tuple_size_v<StoredLadIndexCellRev1>)) return;
    c.cells.resize(static_cast<size_t>(cells));
    for (auto& cell : c.cells) p.in().bytes(cell.data(), cell.size());
}

void readCrossovers(Parser& p, Version101Content& c)
{
    // Unlike the other blocks this one has no unused record 0; the byte of rung 1, column 1 is at
    // index 0.
    const int64_t bytes = int64_t{c.rungs} * c.columns;
    if (!p.fits(bytes, 1)) return;
    c.crossovers.resize(static_cast<size_t>(bytes));
    p.in().bytes(c.crossovers.data(), c.crossovers.size());
}

void readPanelButtons(Parser& p, Version101Content& c)
{
    // At version 1.0 the buttons are not in the file, and reading them would eat into the
    // description texts.
    if (!(c.version > kPanelButtonsFromVersion)) return;
    for (int32_t i = 0; i < kVersion101PanelButtons && p.ok(); ++i) {
        std::optional<StoredPanelButtonOld> button = readStoredPanelButtonOld(p.in());
        if (!button) return p.fail();
        c.panelButtons.push_back(std::move(*button));
    }
}

// Needs counts that are not negative, which the decoder checks first. After a fault the remaining
// calls leave their tables empty.
void readVariablePart(Parser& p, Version101Content& c, const std::array<int32_t, kCountWords>& n)
{
    p.block(n[kPowerPointsWord], c.powerPoints);
    p.block(n[kTransformersWord], c.transformers);
    readCells(p, c);
    p.ranges(n[kDrawRangesWord], c.drawRanges);
    p.block(n[kPrimitivesWord], c.primitives);
    p.block(n[kSymbolsWord], c.symbols);
    readCrossovers(p, c);
    // A skipped block with a count of 0 still takes 13 bytes, for its record 0.
    for (size_t w = kFirstSkippedWord; w <= kLastSkippedWord; ++w) p.skipRecords(n[w], kSkippedRecordSize);
    p.block(n[kAssignmentsWord], c.assignments);
    p.ranges(n[kAssignmentRangesWord], c.assignmentRanges);
    p.block(n[kCommonPointsWord], c.commonPoints);
    p.ranges(n[kCommonPointRangesWord], c.commonPointRanges);
    readPanelButtons(p, c);
    p.texts(n[kDescriptionTextsWord], c.descriptionTexts);
    p.texts(n[kWireIdTextsWord], c.wireIdTexts);
    p.texts(n[kIdBoxTextsWord], c.idBoxTexts);
    if (!p.fits(kStoredTextStyles, std::tuple_size_v<StoredTextStyle>)) return;
    c.textStyle = p.record<std::tuple_size_v<StoredTextStyle>>();
    for (int32_t i = 1; i < kStoredTextStyles; ++i) p.record<std::tuple_size_v<StoredTextStyle>>();
    p.block(n[kDrawingObjectsWord], c.drawingObjects);
    p.texts(n[kDrawingTextsWord], c.drawingTexts);
    p.texts(n[kFontNamesWord], c.fontNames);
}

// --- references ----------------------------------------------------------------

bool isEmptyOrWithin(const rw::PTRRANGE& range, int32_t count)
{
    // A range whose first number is above its last is empty whatever the numbers are, so 5 to 4
    // passes even in a table of 3 records. In a table with a count of 7, 3 to 7 passes and 3 to 8
    // does not.
    return range.First > range.Last || (range.First >= 0 && range.Last <= count);
}

// Record 0 is never used.
bool rangesWithin(const std::vector<rw::PTRRANGE>& ranges, int32_t count)
{
    for (size_t i = 1; i < ranges.size(); ++i)
        if (!isEmptyOrWithin(ranges[i], count)) return false;
    return true;
}

bool isTextPointer(int32_t pointer, const std::vector<std::string>& texts)
{
    // Three texts are stored as four entries, so pointers from -1 to 3 pass.
    return pointer >= kNoText && pointer < static_cast<int32_t>(texts.size());
}

int32_t cellWord(const StoredLadIndexCellRev1& cell, size_t offset) { return rw::le::loadI16(cell.data() + offset); }

bool cellReferencesFit(const Version101Content& c, const StoredLadIndexCellRev1& cell)
{
    using namespace rev1cell;
    const int32_t symbol = cellWord(cell, kSymbol);
    // The link is tested against the larger of the two range tables, by its size without the sign.
    const int32_t links = std::max(c.count(c.assignmentRanges), c.count(c.commonPointRanges));
    return symbol >= kLowestSymbolCode && symbol <= c.count(c.symbols) &&
           isTextPointer(cellWord(cell, kWireId1), c.wireIdTexts) &&
           isTextPointer(cellWord(cell, kWireId2), c.wireIdTexts) &&
           isTextPointer(cellWord(cell, kIdBox1), c.idBoxTexts) &&
           isTextPointer(cellWord(cell, kIdBox2), c.idBoxTexts) &&
           isTextPointer(cellWord(cell, kDescription), c.descriptionTexts) &&
           std::abs(cellWord(cell, kAssignment)) <= links;
}

bool symbolsFit(const Version101Content& c)
{
    // Starts at symbol 6, as the first five records are replaced by library symbols and their draw
    // ranges are not used.
    for (int32_t s = kVersion101SystemSymbols + 1; s <= c.count(c.symbols); ++s) {
        const int32_t first =
            rw::le::loadI16(c.symbols[static_cast<size_t>(s)].data() + rw::LadSymbolOffset::FirstDrawRange);
        if (first < 0 || first > c.count(c.drawRanges)) return false;
    }
    return true;
}

bool referencesFit(const Version101Content& c)
{
    if (c.count(c.powerPoints) > kVersion101MostPowerPoints) return false;
    if (!rangesWithin(c.drawRanges, c.count(c.primitives)) ||
        !rangesWithin(c.assignmentRanges, c.count(c.assignments)) ||
        !rangesWithin(c.commonPointRanges, c.count(c.commonPoints)) || !symbolsFit(c))
        return false;
    // These loops reach records 1 to 2RC of the cell block, and readCells has sized the table for
    // exactly that.
    for (int32_t r = 1; r <= c.rungs; ++r)
        for (int32_t col = 1; col <= c.columns; ++col)
            for (int32_t plane = 0; plane <= 1; ++plane)
                if (!cellReferencesFit(c, c.cell(r, plane, col))) return false;
    return true;
}

} // namespace

int64_t GetOldCellArrayIndex(int32_t rung, int32_t plane, int32_t column, int32_t columns)
{
    // With 10 columns, rung 2, plane 1, column 3 is record 20 + 6 + 1 - 1 = 26; rung 1, plane 0,
    // column 1 is record 1, which leaves record 0 free.
    return (int64_t{rung} - 1) * columns * 2 + int64_t{column} * 2 + plane - 1;
}

Version101Decode decodeVersion101File(std::span<const uint8_t> bytes)
{
    Version101Decode result;
    Version101Content& c = result.content;
    result.code = checkHeader(bytes, c.version);
    if (result.code != kVersion101Read) return result;
    Parser p(bytes);
    std::array<int32_t, kCountWords> counts{};
    readFixedPart(p, c, counts);
    if (!p.ok()) return {kVersion101Damaged, {}};
    // Tested before the counts, so a file with both faults is reported as one of bad size.
    if (c.rungs <= 0 || c.columns <= 0) return {kVersion101BadSize, {}};
    for (int32_t count : counts)
        if (count < 0) return {kVersion101Damaged, {}};
    readDisplayPart(p, c);
    readVariablePart(p, c, counts);
    // The order matters: after a failed read tables may be empty, and referencesFit would index
    // past their ends. A failure returns new, empty content, so no caller sees a half-read
    // diagram.
    if (!p.ok() || !referencesFit(c)) return {kVersion101Damaged, {}};
    return result;
}

} // namespace relaywright
