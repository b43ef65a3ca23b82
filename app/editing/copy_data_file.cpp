/*
 * Turns a copied diagram block into the bytes of a clipboard or template file and back. The writer
 * puts out header, prologue, cells, drawing objects, fonts and multi-cell symbols in that order.
 * The reader judges the header first, then takes the sections through one FileReader, whose
 * position and version they share, and converts older record layouts on the way. Sections carry no
 * offsets, so each put function and its read counterpart must keep the same field order. Once the
 * sections are read, the check functions test the references between them; a BrokenFile thrown in
 * either stage becomes the status Invalid.
 */
#include "app/editing/copy_data_file.h"

#include "app/editing/block_walk.h"
#include "app/records/colour_scheme_record.h"
#include "app/records/stored_records.h"
#include "app/records/stored_records_versions.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <limits>

namespace relaywright {

// ---------------------------------------------------------------------------------
// The in-memory file
// ---------------------------------------------------------------------------------
void CopyDataCells::resize()
{
    // Block positions count from 1, so each dimension gets one extra place for index 0. A block of
    // 3 columns and 2 rungs gives 4 * 2 * 3 = 24 cells, the 2 being the planes, and 4 * 3 = 12
    // crossovers. The area has to be set before this runs.
    const size_t columns = static_cast<size_t>(area.ColumnsSpanned) + 1;
    const size_t rungs = static_cast<size_t>(area.RungsSpanned) + 1;
    cells.assign(columns * 2 * rungs, rw::LADINDEX{});
    crossovers.assign(columns * rungs, 0);
}

uint8_t& CopyDataCells::crossover(int32_t blockColumn, int32_t blockRung)
{
    // Stored rung by rung, with ColumnsSpanned + 1 entries in each. In a block of 4 columns, rung
    // 2 and column 3 give 2 * 5 + 3 = 13. The indices are not checked here.
    return crossovers[static_cast<size_t>(blockRung) * (static_cast<size_t>(area.ColumnsSpanned) + 1) +
                      static_cast<size_t>(blockColumn)];
}

int32_t CopyDataFile::contentKind() const
{
    // Goes by the prologue's two fields and not by whether the sections are loaded, so it also
    // answers after readCopyDataPrologue alone.
    const bool withCells = cellsFlag != 0, withObjects = objectCount != 0;
    if (withCells && withObjects) return kCopyCellsAndObjects;
    if (withCells) return kCopyCells;
    return withObjects ? kCopyObjects : kCopyNothing;
}

namespace {

using rw::le::Reader;
using rw::le::Writer;

// The prologue is 50 spaces, 25 zero words, four 16-bit fields and 25 more zero words: 50 + 50 + 8
// + 50 = 158 bytes. readCopyDataPrologue finds the four fields by these two constants, so a change
// here moves both sides.
constexpr size_t kBlankPrologue = 50;
constexpr size_t kPrologueWords = 25;
// A diagram never comes near these; they bound what a hostile file can ask for.
constexpr int32_t kMostBlockRungs = 30000;
constexpr int32_t kMostBlockColumns = 1000;

// ---------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------
template <size_t N> void putStored(Writer& out, const std::array<uint8_t, N>& stored) { out.bytes(stored); }

template <class W> void putWide(Writer& out, const W& wide) { out.bytes(rw::encodeWide(wide)); }

void putText(Writer& out, const std::string& text)
{
    // The length goes out as a signed 16-bit number and FileReader::text refuses a negative one,
    // so a text can have at most 32767 bytes.
    out.i16(static_cast<int16_t>(text.size()));
    out.bytes(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Lists are stored by their last index and not their size: 5 elements write 4. A list needs at
// least its element 0, because an empty one would write -1, which FileReader::upperBound refuses.
void putUpperBound(Writer& out, size_t listSize) { out.i16(static_cast<int16_t>(listSize - 1)); }

void putRanges(Writer& out, const std::vector<rw::PTRRANGE>& ranges)
{
    putUpperBound(out, ranges.size());
    for (const rw::PTRRANGE& r : ranges) {
        out.i16(r.First);
        out.i16(r.Last);
    }
}

void putTexts(Writer& out, const std::vector<std::string>& texts)
{
    putUpperBound(out, texts.size());
    for (const std::string& t : texts) putText(out, t);
}

template <class Member, class Put> void putSets(Writer& out, const CopyDataSets<Member>& sets, Put put)
{
    // The ranges in `sets` index `members`, and each of the two lists carries its own upper bound.
    // readSets expects the members first.
    putUpperBound(out, sets.members.size());
    for (const Member& m : sets.members) put(m);
    putRanges(out, sets.sets);
}

void putPrologue(Writer& out, const CopyDataFile& file)
{
    out.fill(' ', kBlankPrologue);
    out.fill(0, kPrologueWords * 2);
    // These four fields are what readCopyDataPrologue picks out at fixed offsets; their order is
    // part of the format.
    out.i16(file.cellsFlag);
    out.i16(file.objectCount);
    out.i16(file.symbolSize[0]);
    out.i16(file.symbolSize[1]);
    out.fill(0, kPrologueWords * 2);
}

void putCells(Writer& out, const CopyDataCells& c)
{
    // The area leads because the cells and crossovers below have no count of their own: the reader
    // works out both sizes from the spans. Both vectors must therefore have the sizes that
    // CopyDataCells::resize gives them.
    putWide(out, c.area);
    for (const rw::LADINDEX& cell : c.cells) putStored(out, PackLadIndex(cell));
    putUpperBound(out, c.symbols.size());
    for (const rw::LADSYMBOL& s : c.symbols) putStored(out, PackLadSymbol(s));
    putRanges(out, c.drawPointers);
    putUpperBound(out, c.primitives.size());
    for (const rw::SYMBOLDRAWINGOBJECT& p : c.primitives) putStored(out, PackLadDraw(p));
    putTexts(out, c.texts);
    // One byte for each rung and column, without a bound in front.
    out.bytes(c.crossovers);
    putSets(out, c.assignments, [&](const rw::LADASSIGNMENT& a) { putStored(out, PackLadAssignment(a)); });
    putSets(out, c.commonPoints, [&](const rw::COMMONPOINT& p) { putStored(out, PackCommonPoint(p)); });
    for (const CopyDataSets<rw::GROUPMEMBER>& g : c.groups)
        putSets(out, g, [&](const rw::GROUPMEMBER& m) { putWide(out, m); });

    // This one bound serves the points, their lines and their wire styles, so the three vectors
    // must have equal sizes.
    out.i16(static_cast<int16_t>(c.powerPoints.size() - 1));
    for (const rw::POWERPOINT& p : c.powerPoints) putWide(out, p);
    // Written by field and not by point: the first value of every point, then the second value of
    // every point. readPowerPoints loops in the same order.
    for (size_t k = 0; k < 2; ++k)
        for (const auto& lines : c.powerPointLines) out.i16(lines[k]);
    for (size_t k = 0; k < 2; ++k)
        for (const auto& styles : c.powerPointWireStyles) out.i16(styles[k]);

    // As with the power points, one bound covers the transformers, the three flow colours and the
    // six wire styles of each, and the colours and styles go out field by field.
    out.i16(static_cast<int16_t>(c.transformers.size() - 1));
    for (const rw::XFMR& x : c.transformers) putStored(out, PackXfmr(x));
    for (size_t k = 0; k < 3; ++k)
        for (const auto& colours : c.transformerFlowColours) out.i32(colours[k]);
    for (size_t k = 0; k < 6; ++k)
        for (const auto& styles : c.transformerWireStyles) out.i16(styles[k]);
}

void putObjects(Writer& out, const CopyDataObjects& o)
{
    // Both bounds come before any record. The references have no bound of their own and must be as
    // many as the objects.
    out.i16(static_cast<int16_t>(o.objects.size() - 1));
    out.i16(static_cast<int16_t>(o.texts.size() - 1));
    // A filler word that readObjects skips in files above version 1.1.
    out.i16(0);
    for (const rw::DRAWINGOBJECT& object : o.objects) putWide(out, object);
    for (const rw::DrawingObjectGridReference& r : o.references) putWide(out, r);
    for (const std::string& t : o.texts) putText(out, t);
}

void putMultiCell(Writer& out, const CopyDataMultiCell& m)
{
    // Unlike the other lists this is a true count, and the symbols start at element 0. A count of
    // 0 ends the section, so nothing may follow it.
    out.i32(static_cast<int32_t>(m.symbols.size()));
    if (m.symbols.empty()) return;
    for (const rw::MULTICELLSYMBOL& s : m.symbols) putWide(out, s);
    // A bound of 0 stands for no list at all, so a vector holding just element 0 is left out like
    // an empty one. With 4 pictures the bound is 3 and all 4 records follow, element 0 included.
    const size_t pictureBound = m.pictures.empty() ? 0 : m.pictures.size() - 1;
    const size_t textBound = m.texts.empty() ? 0 : m.texts.size() - 1;
    out.i16(static_cast<int16_t>(pictureBound));
    out.i16(static_cast<int16_t>(textBound));
    // The picture infos run parallel to the pictures and share their bound.
    if (pictureBound > 0) {
        for (const rw::DRAWINGOBJECT& p : m.pictures) putWide(out, p);
        for (const rw::MCSOBJECTINFO& i : m.pictureInfos) putWide(out, i);
    }
    if (textBound > 0)
        for (const std::string& t : m.texts) putText(out, t);
}

// ---------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------
// Signals a broken file from anywhere inside the reader.
struct BrokenFile {};

void require(bool condition)
{
    // The exception leaves however many nested reads are open and is caught in readCopyDataFile,
    // which is why the read functions return plain values and no status.
    if (!condition) throw BrokenFile{};
}

class FileReader {
public:
    // Keeps a view of the caller's bytes, which must outlive the reader.
    FileReader(std::span<const uint8_t> bytes, float version) : in_(bytes), version_(version) {}

    Reader& in() { return in_; }
    float version() const { return version_; }
    bool versionAbove(float v) const { return version_ > v; }
    bool versionBelow(float v) const { return version_ < v; }

    void need(size_t count, size_t size) const
    {
        // Dividing the remaining bytes avoids the overflow that count * size could have. With 359
        // bytes left and records of 36, 359 / 36 is 9, so a count of 10 is refused. Callers ask
        // this before they allocate, so a count in the file can't demand more memory than its
        // bytes justify.
        require(in_.ok() && size != 0 && count <= in_.remaining() / size);
    }
    int16_t i16()
    {
        const int16_t v = in_.i16();
        require(in_.ok());
        return v;
    }
    int32_t i32()
    {
        const int32_t v = in_.i32();
        require(in_.ok());
        return v;
    }
    // An upper bound of a list (>= 0) whose records of `size` bytes follow.
    size_t upperBound(size_t size)
    {
        // Returns the last index, so the caller has one element more to read: a stored 4 means 5
        // records. Even a stored 0 is followed by the record of element 0.
        const int16_t u = i16();
        require(u >= 0);
        need(static_cast<size_t>(u) + 1, size);
        return static_cast<size_t>(u);
    }
    template <size_t N> std::array<uint8_t, N> stored()
    {
        const auto s = readStored<N>(in_);
        require(s.has_value());
        return *s;
    }
    template <class W> W wide()
    {
        W w{};
        // The record's size in the file is taken to be sizeof(W), so a W must have no padding or
        // extra members that the file lacks.
        need(1, sizeof(W));
        require(rw::decodeWide(in_.span(sizeof(W)), w));
        return w;
    }
    std::string text()
    {
        // The length is compared with the bytes left before the string is built.
        const int16_t n = i16();
        require(n >= 0 && static_cast<size_t>(n) <= in_.remaining());
        return in_.text(static_cast<size_t>(n));
    }
    std::vector<std::string> texts(size_t upper)
    {
        // Every text takes at least the 2 bytes of its length, which is enough to limit the
        // reservation; text() then checks each one's own bytes.
        need(upper + 1, 2);
        std::vector<std::string> out;
        out.reserve(upper + 1);
        for (size_t i = 0; i <= upper; ++i) out.push_back(text());
        return out;
    }
    std::vector<rw::PTRRANGE> ranges()
    {
        // Each range is two 16-bit numbers, hence 4 bytes.
        const size_t u = upperBound(4);
        std::vector<rw::PTRRANGE> out(u + 1);
        for (rw::PTRRANGE& r : out) {
            r.First = i16();
            r.Last = i16();
        }
        return out;
    }
    template <class T, class Read> std::vector<T> list(size_t upper, size_t size, Read read)
    {
        // `size` serves only this check, so it has to match what `read` really consumes for one
        // record. `upper` is a last index: upper + 1 records are read.
        need(upper + 1, size);
        std::vector<T> out;
        out.reserve(upper + 1);
        for (size_t i = 0; i <= upper; ++i) out.push_back(read());
        return out;
    }

private:
    Reader in_;
    float version_;
};

// The fallback of checkCells when the read context brings no maxFramesOfClass.
int32_t engineMaxFrames(int32_t symbolClass) { return GETCLASSMAXFRAMES(symbolClass); }

// --- the cell section --------------------------------------------------------------
rw::HighlightedArea readArea(FileReader& r, const StoredForms& forms)
{
    // The old 80-byte form is upgraded first, so the limits below hold for both forms.
    rw::HighlightedArea area = forms.highlightAreaOld ? UpgradeHighlightArea(r.stored<80>())
                                                      : r.wide<rw::HighlightedArea>();
    // The spans size every allocation that follows, so they are limited before anything else is
    // read. The first rung and column are places in the source diagram and not in the block, so
    // they get a wider limit.
    require(area.RungsSpanned >= 1 && area.RungsSpanned <= kMostBlockRungs);
    require(area.ColumnsSpanned >= 1 && area.ColumnsSpanned <= kMostBlockColumns);
    require(area.FirstPlane == 0 || area.FirstPlane == 1);
    require(area.ColumnShift == 0 || area.ColumnShift == 1);
    require(area.FirstRung >= 1 && area.FirstRung <= kMostBlockRungs * 2);
    require(area.FirstColumn >= 1 && area.FirstColumn <= kMostBlockColumns * 2);
    require(area.Plane0Cells >= 0 && area.Plane0Cells <= area.ColumnsSpanned);
    require(area.Plane1Cells >= 0 && area.Plane1Cells <= area.ColumnsSpanned);
    require(area.Rows >= 0 && area.Rows <= 2 * area.RungsSpanned + 2);
    // Every cell the walk visits lies inside the stored block.
    rw::HighlightedArea relative = area;
    // With the origin at 1 the walk yields positions relative to the block, which can be compared
    // directly with the spans.
    relative.FirstRung = 1;
    relative.FirstColumn = 1;
    WalkHighlightedBlock(relative, BlockWalkShift::None, [&](const CellPosition& p) {
        require(p.rung >= 1 && p.rung <= area.RungsSpanned && p.column >= 1 && p.column <= area.ColumnsSpanned &&
                (p.plane == 0 || p.plane == 1));
        return true;
    });
    return area;
}

// Cells in the older forms need the class of the symbol they name, which the
// file stores after them: they are kept raw until the symbols are read.
struct RawCells {
    StoredCellForm form = StoredCellForm::Current;
    std::vector<uint8_t> bytes;
    size_t size = 61;
};

size_t storedCellSize(StoredCellForm form)
{
    // These sizes must equal the widths convertCell hands to slice: 33, 42, 57 and 61 bytes.
    switch (form) {
    case StoredCellForm::Rev1: return std::tuple_size_v<StoredLadIndexCellRev1>;
    case StoredCellForm::Rev2: return std::tuple_size_v<StoredLadIndexCellRev2>;
    case StoredCellForm::Rev3: return std::tuple_size_v<StoredLadIndexCellRev3>;
    default: return std::tuple_size_v<StoredLadIndexCell>;
    }
}

template <size_t N> std::array<uint8_t, N> slice(const RawCells& raw, size_t i)
{
    // Copies record i from the packed bytes without a check; readCells has sized `raw.bytes` for
    // every index it uses.
    std::array<uint8_t, N> out{};
    std::copy_n(raw.bytes.begin() + static_cast<std::ptrdiff_t>(i * raw.size), N, out.begin());
    return out;
}

rw::LADINDEX convertCell(const RawCells& raw, size_t i, const std::vector<rw::LADSYMBOL>& symbols,
                         ClassLineStyleLookup lineStyle)
{
    // Each of the four forms begins with the symbol's number, so it can be read before the form is
    // known to matter. With 5 symbols the highest number accepted is 4; numbers below 1 mean no
    // symbol and give class 0.
    const int16_t symbol = rw::le::loadI16(raw.bytes.data() + i * raw.size);
    require(symbol <= static_cast<int32_t>(symbols.size()) - 1);
    const int32_t symbolClass = symbol >= 1 ? symbols[static_cast<size_t>(symbol)].Class : 0;
    switch (raw.form) {
    // The two oldest forms need the symbol's class and its line style for the upgrade. Rev3
    // upgrades from its own bytes, and the current form is just unpacked.
    case StoredCellForm::Rev1: return UnpackLadIndex(UpgradeLadIndexRev1(slice<33>(raw, i), symbolClass, lineStyle));
    case StoredCellForm::Rev2: return UnpackLadIndex(UpgradeLadIndexRev2(slice<42>(raw, i), symbolClass, lineStyle));
    case StoredCellForm::Rev3: return UnpackLadIndex(UpgradeLadIndexRev3(slice<57>(raw, i)));
    default: return UnpackLadIndex(slice<61>(raw, i));
    }
}

rw::LADSYMBOL readSymbol(FileReader& r, const StoredForms& forms)
{
    // The sizes 186 and 200 are repeated in readCells for the space check, so the two places must
    // change together.
    if (forms.symbol == StoredSymbolForm::Old) return UnpackLadSymbol(UpgradeStoredLadSymbol(r.stored<186>()));
    return UnpackLadSymbol(r.stored<200>());
}

rw::SYMBOLDRAWINGOBJECT readPrimitive(FileReader& r, const StoredForms& forms)
{
    // 26 or 36 bytes, the same choice as primitiveSize in readCells.
    if (forms.draw == StoredDrawForm::V12) return UnpackLadDraw(UpgradeLadDrawV12(r.stored<26>()));
    return UnpackLadDraw(r.stored<36>());
}

template <class Member, class Read> CopyDataSets<Member> readSets(FileReader& r, size_t size, Read read)
{
    CopyDataSets<Member> sets;
    // The bound is read while the arguments are evaluated, thus before list() reads the first
    // member.
    sets.members = r.list<Member>(r.upperBound(size), size, read);
    sets.sets = r.ranges();
    return sets;
}

int32_t flowColourOfOldFile(int32_t colourNumber)
{
    // Files below version 1.8 hold a colour number from 0 to 15 that is looked up in
    // kBasicColours. Any other number, such as -1 or 16, becomes 0.
    return colourNumber >= 0 && colourNumber < 16 ? kBasicColours[static_cast<size_t>(colourNumber)] : 0;
}

void readPowerPoints(FileReader& r, const StoredForms& forms, CopyDataCells& c)
{
    // Despite its name this is the last index: p + 1 points follow, element 0 among them.
    const int16_t count = r.i16();
    require(count >= 0);
    const size_t p = static_cast<size_t>(count);
    // The old form has 19-byte points in sets of three, the newer one 76-byte points in sets of
    // four.
    const bool old = forms.powerPoint == StoredPowerPointForm::Stored;
    std::vector<rw::POWERPOINT> points = r.list<rw::POWERPOINT>(p, old ? 19 : 76, [&] {
        return old ? UnpackPowerPoint(r.stored<19>()) : r.wide<rw::POWERPOINT>();
    });
    // Both start as zeros, and the wire styles stay so in files up to version 1.4, which don't
    // hold them.
    std::vector<std::array<int16_t, 2>> lines(p + 1), styles(p + 1);
    r.need(2 * (p + 1), 2);
    // Field by field, as putCells writes them: the first value of all points, then the second.
    for (size_t k = 0; k < 2; ++k)
        for (auto& l : lines) l[k] = r.i16();
    if (r.versionAbove(1.4f)) {
        r.need(2 * (p + 1), 2);
        for (size_t k = 0; k < 2; ++k)
            for (auto& s : styles) s[k] = r.i16();
    }
    // Depends on the version and not on the record form, so it runs before the two forms part
    // ways.
    if (r.versionBelow(1.8f))
        for (rw::POWERPOINT& point : points) point.FlowColour = flowColourOfOldFile(point.FlowColour);
    if (!old) {
        // Points 1 to p must make up whole sets of four, because checkPowerAndTransformers steps
        // through them in fours.
        require(p % 4 == 0);
        c.powerPoints = std::move(points);
        c.powerPointLines = std::move(lines);
        c.powerPointWireStyles = std::move(styles);
        return;
    }
    // Old sets of three become sets of four; the fourth point stays empty.
    const size_t sets = p / 3;
    // One element more than the points, since the sets begin at element 1. Points left over after
    // the last whole set of three are dropped.
    c.powerPoints.assign(4 * sets + 1, rw::POWERPOINT{});
    c.powerPointLines.assign(4 * sets + 1, {});
    c.powerPointWireStyles.assign(4 * sets + 1, {});
    for (size_t k = 1; k <= sets; ++k)
        for (size_t j = 0; j < 3; ++j) {
            // Set k starts at 3k - 2 in the file and at 4k - 3 here. For k = 2, points 4, 5 and 6
            // go to 5, 6 and 7, and 8 stays empty.
            const size_t from = 3 * k - 2 + j, to = 4 * k - 3 + j;
            c.powerPoints[to] = points[from];
            c.powerPointLines[to] = lines[from];
            c.powerPointWireStyles[to] = styles[from];
        }
}

void readTransformers(FileReader& r, const StoredForms& forms, CopyDataCells& c)
{
    // A last index again, shared by the three lists of this section.
    const int16_t count = r.i16();
    require(count >= 0);
    const size_t t = static_cast<size_t>(count);
    const bool old = forms.xfmr == StoredXfmrForm::Old;
    c.transformers = r.list<rw::XFMR>(t, old ? 9 : 24, [&] {
        return UnpackXfmr(old ? UpgradeXfmr(r.stored<9>()) : r.stored<24>());
    });
    const bool oldColours = r.versionBelow(1.8f);
    c.transformerFlowColours.assign(t + 1, {});
    // Three colours for each transformer, as 2-byte colour numbers below version 1.8 and as 4-byte
    // values from there on.
    r.need(3 * (t + 1), oldColours ? 2 : 4);
    // The outer loop runs over the fields: first colour of every transformer, then the second,
    // then the third.
    for (size_t k = 0; k < 3; ++k)
        for (auto& colours : c.transformerFlowColours)
            colours[k] = oldColours ? flowColourOfOldFile(r.i16()) : r.i32();
    // Files up to version 1.4 have no wire styles; theirs stay 0.
    c.transformerWireStyles.assign(t + 1, {});
    if (r.versionAbove(1.4f)) {
        r.need(6 * (t + 1), 2);
        for (size_t k = 0; k < 6; ++k)
            for (auto& styles : c.transformerWireStyles) styles[k] = r.i16();
    }
}

CopyDataCells readCells(FileReader& r, const StoredForms& forms, const CopyDataReadContext& context)
{
    CopyDataCells c;
    c.area = readArea(r, forms);
    // Set for cells of the two oldest forms, so that whoever uses the block knows its line stubs
    // have to be built anew.
    c.rebuildLineStubs = forms.cell == StoredCellForm::Rev1 || forms.cell == StoredCellForm::Rev2;
    const size_t columns = static_cast<size_t>(c.area.ColumnsSpanned) + 1;
    const size_t rungs = static_cast<size_t>(c.area.RungsSpanned) + 1;
    // Includes the places of index 0 and both planes, the same count as CopyDataCells::resize
    // makes.
    const size_t count = columns * 2 * rungs;

    RawCells raw;
    raw.form = forms.cell;
    raw.size = storedCellSize(forms.cell);
    // Must come before the resize, so that a large block in a short file fails without the
    // allocation.
    r.need(count, raw.size);
    raw.bytes.resize(count * raw.size);
    r.in().bytes(raw.bytes.data(), raw.bytes.size());

    // Only the first argument moves the reader, so the order in which the arguments are evaluated
    // doesn't matter.
    c.symbols = r.list<rw::LADSYMBOL>(r.upperBound(forms.symbol == StoredSymbolForm::Old ? 186 : 200),
                                      forms.symbol == StoredSymbolForm::Old ? 186 : 200,
                                      [&] { return readSymbol(r, forms); });
    c.drawPointers = r.ranges();
    const size_t primitiveSize = forms.draw == StoredDrawForm::V12 ? 26 : 36;
    c.primitives =
        r.list<rw::SYMBOLDRAWINGOBJECT>(r.upperBound(primitiveSize), primitiveSize, [&] { return readPrimitive(r, forms); });
    // The 2 is the smallest size of a text, its length alone.
    c.texts = r.texts(r.upperBound(2));
    // The crossovers have no bound in the file; the spans give their number.
    r.need(columns * rungs, 1);
    c.crossovers.resize(columns * rungs);
    r.in().bytes(c.crossovers.data(), c.crossovers.size());

    c.assignments = readSets<rw::LADASSIGNMENT>(r, 20, [&] { return UnpackLadAssignment(r.stored<20>()); });
    c.commonPoints = readSets<rw::COMMONPOINT>(r, 5, [&] { return UnpackCommonPoint(r.stored<5>()); });
    const auto readGroup = [&] { return readSets<rw::GROUPMEMBER>(r, 16, [&] { return r.wide<rw::GROUPMEMBER>(); }); };
    // Each group list came with its own version: the first is present above 1.3, the second above
    // 1.5. An absent one must not be read, as the bytes there already belong to the power points.
    if (r.versionAbove(1.3f)) c.groups[0] = readGroup();
    if (r.versionAbove(1.5f)) c.groups[1] = readGroup();
    readPowerPoints(r, forms, c);
    readTransformers(r, forms, c);

    c.cells.resize(count);
    // Only now are the symbols known, whose classes the old cell forms need.
    for (size_t i = 0; i < count; ++i) c.cells[i] = convertCell(raw, i, c.symbols, context.lineStyleOfClass);
    return c;
}

// --- the drawing-object section ------------------------------------------------------
rw::DRAWINGOBJECT readObject(FileReader& r)
{
    // Below version 1.7 an object is the 36-byte V11 form. The sizes consumed in this function
    // must agree with objectSize.
    if (r.versionBelow(1.7f)) {
        rw::DRAWINGOBJECT object{};
        rw::convertV11ToDrawingObject(r.stored<36>(), object, 0);
        return object;
    }
    if (r.versionBelow(1.8f)) {
        // The 52-byte form of that version: its first 44 bytes are the V12 object.
        const auto stored = r.stored<52>();
        // All 52 bytes are consumed to keep the position right, but only the leading part goes
        // into the conversion.
        rw::DrawingObjectV12 v12{};
        std::copy_n(stored.begin(), v12.size(), v12.begin());
        rw::DRAWINGOBJECT object{};
        rw::convertV12ToDrawingObject(v12, object, 1);
        return object;
    }
    return r.wide<rw::DRAWINGOBJECT>();
}

size_t objectSize(const FileReader& r)
{
    // Gives the space check in readObjects the record size for the file's version; it reads
    // nothing itself.
    if (r.versionBelow(1.7f)) return 36;
    return r.versionBelow(1.8f) ? 52 : 88;
}

CopyDataObjects readObjects(FileReader& r)
{
    CopyDataObjects o;
    // Last indices of the objects and the texts. Both stand before the records, so the second one
    // is kept until the objects and references are read.
    const int16_t n = r.i16(), u = r.i16();
    require(n >= 0 && u >= 0);
    // Skips the filler word that putObjects writes as 0; files up to version 1.1 don't have it.
    if (r.versionAbove(1.1f)) r.i16();
    o.objects = r.list<rw::DRAWINGOBJECT>(static_cast<size_t>(n), objectSize(r), [&] { return readObject(r); });
    // Kept in the result so that a caller can tell stored references from the blank ones filled in
    // below.
    o.hasReferences = r.versionAbove(1.3f);
    // Either way there is one reference for each object, which lets checkObjects use the same
    // index for both lists.
    if (o.hasReferences)
        o.references = r.list<rw::DrawingObjectGridReference>(
            static_cast<size_t>(n), 80, [&] { return r.wide<rw::DrawingObjectGridReference>(); });
    else
        o.references.assign(static_cast<size_t>(n) + 1, rw::DrawingObjectGridReference{});
    o.texts = r.texts(static_cast<size_t>(u));
    return o;
}

// --- the multi-cell section ------------------------------------------------------------
CopyDataMultiCell readMultiCell(FileReader& r)
{
    CopyDataMultiCell m;
    // A true count, so exactly this many symbols follow, and 0 means that the section ends here.
    const int32_t count = r.i32();
    require(count >= 0);
    if (count == 0) return m;
    // Limits the reservation by the bytes present, at 376 for each symbol.
    r.need(static_cast<size_t>(count), 376);
    m.symbols.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) m.symbols.push_back(r.wide<rw::MULTICELLSYMBOL>());
    const int16_t q = r.i16(), w = r.i16();
    require(q >= 0 && w >= 0);
    // A bound of 0 means no pictures were written, not one; a bound of 3 means 4 pictures and then
    // 4 infos.
    if (q > 0) {
        const size_t upper = static_cast<size_t>(q);
        m.pictures = r.list<rw::DRAWINGOBJECT>(upper, 88, [&] { return r.wide<rw::DRAWINGOBJECT>(); });
        m.pictureInfos = r.list<rw::MCSOBJECTINFO>(upper, 52, [&] { return r.wide<rw::MCSOBJECTINFO>(); });
    }
    if (w > 0) m.texts = r.texts(static_cast<size_t>(w));
    return m;
}

// ---------------------------------------------------------------------------------
// Checking every reference
// ---------------------------------------------------------------------------------
inline constexpr int32_t kTextBox = 10;
// Compared with a symbol's Class, whereas the two constants below are compared with its ClassType.
inline constexpr int32_t kCommonPoint = 6;
inline constexpr int32_t kSwitchGroupClassType = 2;
inline constexpr int32_t kBreakerGroupClassType = 16;

// An index of 0 or less passes as no reference. For a list of 5 elements, 4 passes, 5 fails and -3
// passes, so a caller must still test for a positive index before using it.
bool withinList(int32_t index, size_t listSize) { return index <= 0 || static_cast<size_t>(index) < listSize; }

void checkRanges(const std::vector<rw::PTRRANGE>& ranges, size_t listSize, bool mayBeEmpty)
{
    // Element 0 is never referred to and isn't checked. In a list of 10 elements the range 3 to 9
    // passes and 3 to 10 fails.
    for (size_t i = 1; i < ranges.size(); ++i) {
        const rw::PTRRANGE& r = ranges[i];
        if (mayBeEmpty && rw::isEmptyRange(r)) continue;
        require(r.First >= 1 && r.Last >= r.First && r.Last < static_cast<int32_t>(listSize));
    }
}

void checkBlockPosition(const rw::HighlightedArea& area, int32_t rung, int32_t plane, int32_t column)
{
    // For positions relative to the block, which count from 1; rung or column 0 is refused.
    require(rung >= 1 && rung <= area.RungsSpanned && column >= 1 && column <= area.ColumnsSpanned &&
            (plane == 0 || plane == 1));
}

void checkCell(const CopyDataCells& c, const rw::LADINDEX& cell)
{
    const int32_t s = cell.SymbolCode;
    require(withinList(s, c.symbols.size()));
    for (int32_t text : {cell.DescriptionText, cell.IdBoxText1, cell.IdBoxText2, cell.WireIdText1, cell.WireIdText2})
        require(withinList(text, c.texts.size()));
    // Without a symbol there is nothing to look up, and the links that depend on its class are
    // left alone.
    if (s < 1) return;
    const rw::LADSYMBOL& symbol = c.symbols[static_cast<size_t>(s)];
    // The class decides which list the link points into. For a common point it is a set of
    // commonPoints; for other classes it is a set of assignments, where the sign is no part of the
    // index: -7 is checked as 7.
    const int32_t link = cell.AssignmentLink;
    if (symbol.Class == kCommonPoint) require(withinList(link, c.commonPoints.sets.size()));
    else require(withinList(link < 0 ? -link : link, c.assignments.sets.size()));
    // DeviceGroup is checked for these two class types alone, each against its own list in
    // `groups`.
    if (symbol.ClassType == kSwitchGroupClassType) require(withinList(cell.DeviceGroup, c.groups[0].sets.size()));
    if (symbol.ClassType == kBreakerGroupClassType) require(withinList(cell.DeviceGroup, c.groups[1].sets.size()));
}

void checkPowerAndTransformers(const CopyDataCells& c)
{
    const rw::HighlightedArea& a = c.area;
    // Here 0 is allowed, unlike in checkBlockPosition: with 4 rungs, 0 to 4 pass.
    const auto offsetInBlock = [&](int32_t rung, int32_t column) {
        require(rung >= 0 && rung <= a.RungsSpanned && column >= 0 && column <= a.ColumnsSpanned);
    };
    // Sets start at 1, 5, 9 and so on, and the first point of a set holds the number of points in
    // use. With n = 3 the fourth point isn't looked at, so its fields may hold anything.
    for (size_t first = 1; first + 3 < c.powerPoints.size(); first += 4) {
        const int32_t n = c.powerPoints[first].PointCount;
        require(n >= 0 && n <= 4);
        for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
            const rw::POWERPOINT& p = c.powerPoints[first + i];
            offsetInBlock(p.Rung, p.Column);
            require(p.Plane == 0 || p.Plane == 1);
        }
    }
    for (size_t i = 1; i < c.transformers.size(); ++i) {
        const rw::XFMR& x = c.transformers[i];
        offsetInBlock(x.Rung, x.Column);
        require(x.Plane == 0 || x.Plane == 1);
    }
}

void checkCells(const CopyDataCells& c, const CopyDataReadContext& context)
{
    // Comes first, though the order of the checks here has no effect on the result: any one that
    // fails rejects the file.
    for (const rw::LADINDEX& cell : c.cells) checkCell(c, cell);
    const auto maxFrames = context.maxFramesOfClass ? context.maxFramesOfClass : engineMaxFrames;
    for (size_t i = 1; i < c.symbols.size(); ++i) {
        // The clamp keeps 2 * frames small enough for the sum below, whatever the lookup answers.
        const int32_t frames = std::clamp(maxFrames(c.symbols[i].Class), 0, 1000);
        const int32_t first = c.symbols[i].FirstDrawRange;
        if (frames == 0) continue;
        // Each frame takes two consecutive ranges. A first range of 5 with 3 frames uses 5 to 10,
        // so drawPointers needs at least 11 elements.
        require(first >= 1 && first + 2 * frames - 1 < static_cast<int32_t>(c.drawPointers.size()));
    }
    // Only draw ranges may be empty, for a frame with nothing to draw. Every set of the other
    // lists must have a member.
    checkRanges(c.drawPointers, c.primitives.size(), true);
    checkRanges(c.assignments.sets, c.assignments.members.size(), false);
    checkRanges(c.commonPoints.sets, c.commonPoints.members.size(), false);
    for (const auto& group : c.groups) checkRanges(group.sets, group.members.size(), false);
    // The members name cells of the block, so their positions are relative to it and start at 1.
    for (size_t i = 1; i < c.assignments.members.size(); ++i) {
        const rw::LADASSIGNMENT& m = c.assignments.members[i];
        checkBlockPosition(c.area, m.ChildRung, m.ChildPlane, m.ChildColumn);
    }
    for (size_t i = 1; i < c.commonPoints.members.size(); ++i) {
        const rw::COMMONPOINT& m = c.commonPoints.members[i];
        checkBlockPosition(c.area, m.Rung, m.Plane, m.Column);
    }
    for (const auto& group : c.groups)
        for (size_t i = 1; i < group.members.size(); ++i) {
            const rw::GROUPMEMBER& m = group.members[i];
            checkBlockPosition(c.area, m.MemberRung, m.MemberPlane, m.MemberColumn);
        }
    checkPowerAndTransformers(c);
}

// A text box's text and font: an index of its list, or 0 or less for none
// (a box the diagram holds without a font draws in the default one).
void checkTextBox(const rw::DRAWINGOBJECT& object, size_t textCount, const CopyDataFile& file)
{
    if (object.ObjectType != kTextBox) return;
    // Param4 is the text's index in the list of the object's own section, which is why the caller
    // passes the count.
    require(withinList(object.Param4, textCount));
    // Param1 is treated as an index only when the file names its fonts and carries a list of them;
    // otherwise its value is not tested.
    if (file.fontsByName && file.hasFonts) require(withinList(object.Param1, file.fonts.size()));
}

void checkReference(const rw::DrawingObjectGridReference& r)
{
    // All four entries are tested whether or not the object uses them. Rung and column may be 0,
    // as in the blank references of older files.
    for (size_t k = 0; k < 4; ++k) {
        require(r.Rung[k] >= 0 && r.Rung[k] <= kMostBlockRungs * 2);
        require(r.Column[k] >= 0 && r.Column[k] <= kMostBlockColumns * 2);
        require(r.Plane[k] == 0 || r.Plane[k] == 1);
    }
}

void checkObjects(const CopyDataFile& file)
{
    // The caller must have made sure that the section is present.
    const CopyDataObjects& o = *file.objects;
    for (size_t i = 1; i < o.objects.size(); ++i) {
        checkTextBox(o.objects[i], o.texts.size(), file);
        checkReference(o.references[i]);
    }
}

void checkMultiCell(const CopyDataFile& file)
{
    const CopyDataMultiCell& m = file.multiCell;
    if (m.symbols.empty()) return;
    // The symbols are placed by block position, which has no meaning without a cell section and
    // its area.
    require(file.cells.has_value());
    const rw::HighlightedArea& area = file.cells->area;
    // The highest picture index: 4 pictures give 3, and no pictures give 0, so that any used range
    // fails.
    const int32_t pictures = m.pictures.empty() ? 0 : static_cast<int32_t>(m.pictures.size()) - 1;
    for (const rw::MULTICELLSYMBOL& s : m.symbols) {
        // The fixed 1 merely satisfies the plane test; rung and column are what is being checked.
        checkBlockPosition(area, s.StartRung, 1, s.StartColumn);
        for (const rw::McsObjectRange& range : s.PictureRanges)
            if (range.First > 0) require(range.Last >= range.First && range.Last <= pictures);
    }
    for (size_t i = 1; i < m.pictures.size(); ++i) checkTextBox(m.pictures[i], m.texts.size(), file);
}

bool fontsByName(const rw::FileHeader& header)
{
    // Templates changed over later than the other files: at version 1.05 a template answers false
    // and a clipboard file true.
    if (header.fileType == static_cast<int16_t>(rw::FileHeaderType::Template)) return header.version >= 1.1f;
    return header.version >= 1.01f;
}

} // namespace

std::vector<uint8_t> encodeCopyDataFile(const CopyDataFile& file)
{
    Writer out;
    // A copy, so that filling in the content kind leaves the caller's file as it was.
    rw::FileHeader header = file.header;
    header.reserved = file.contentKind();
    out.bytes(header.encode());
    putPrologue(out, file);
    if (file.contentKind() == kCopyNothing) return out.take(); // nothing selected: header and prologue only
    // The flag and the section must agree. A flag without its section is still written to the
    // prologue, and the reader would take the following bytes for that section. The records are
    // always written in their newest layout, so the header's version has to be one that is read
    // that way.
    if (file.cellsFlag != 0 && file.cells) putCells(out, *file.cells);
    if (file.objectCount != 0 && file.objects) putObjects(out, *file.objects);
    putTexts(out, file.fonts);
    putMultiCell(out, file.multiCell);
    return out.take();
}

CopyDataRead readCopyDataPrologue(std::span<const uint8_t> bytes, int32_t expectedType)
{
    CopyDataRead read;
    const std::optional<rw::FileHeader> header = rw::FileHeader::decode(bytes);
    // The length is checked for header and prologue together, which covers the direct loads
    // further down.
    if (!header || bytes.size() < rw::FileHeader::kSize + kCopyDataPrologueSize) {
        read.status = CopyDataStatus::TooShort;
        return read;
    }
    // Stored before the type and version are judged, so a caller can see the header of a refused
    // file too.
    read.file.header = *header;
    if (header->fileType != expectedType) {
        read.status = CopyDataStatus::WrongType;
        return read;
    }
    if (header->version > kCopyDataVersion) {
        read.status = CopyDataStatus::NewerVersion;
        return read;
    }
    // A version without known record forms stops here; readCopyDataFile relies on it when it
    // dereferences the same lookup.
    if (!storedFormsFor(StoredFileKind::ClipboardOrTemplate, header->version)) {
        read.status = CopyDataStatus::Invalid;
        return read;
    }
    // Skips the header, the 50 spaces and the 25 zero words, which leaves p at the cells flag.
    const uint8_t* p = bytes.data() + rw::FileHeader::kSize + kBlankPrologue + kPrologueWords * 2;
    read.file.cellsFlag = rw::le::loadI16(p);
    read.file.objectCount = rw::le::loadI16(p + 2);
    read.file.symbolSize = {rw::le::loadI16(p + 4), rw::le::loadI16(p + 6)};
    read.file.fontsByName = fontsByName(*header);
    read.file.hasFonts = header->version > 1.0f;
    read.status = CopyDataStatus::Ok;
    return read;
}

CopyDataRead readCopyDataFile(std::span<const uint8_t> bytes, const CopyDataReadContext& context)
{
    CopyDataRead read = readCopyDataPrologue(bytes, context.expectedType);
    if (read.status != CopyDataStatus::Ok) return read;
    CopyDataFile& file = read.file;
    // Nothing was copied, so no sections follow the prologue. The status stays Ok.
    if (file.cellsFlag == 0 && file.objectCount == 0) return read;

    const StoredForms forms = *storedFormsFor(StoredFileKind::ClipboardOrTemplate, file.header.version);
    FileReader r(bytes, file.header.version);
    r.in().seek(rw::FileHeader::kSize + kCopyDataPrologueSize);
    try {
        // The sections follow one another without markers, so each must be consumed in full, in
        // this order, for the next to start at the right byte.
        if (file.cellsFlag != 0) file.cells = readCells(r, forms, context);
        if (file.objectCount != 0) file.objects = readObjects(r);
        if (file.hasFonts) file.fonts = r.texts(r.upperBound(2));
        // Version 1.3 itself has this section, while the first group list and the object
        // references begin only above 1.3.
        if (!r.versionBelow(1.3f)) file.multiCell = readMultiCell(r);
        // Run after all reading, because text boxes refer to the fonts and multi-cell symbols to
        // the area, each stored in another section.
        if (file.cells) checkCells(*file.cells, context);
        if (file.objects) checkObjects(file);
        checkMultiCell(file);
    } catch (const BrokenFile&) {
        // Drops the sections so that no half-checked data reaches the caller; the header and the
        // prologue's fields remain.
        read.status = CopyDataStatus::Invalid;
        read.file.cells.reset();
        read.file.objects.reset();
        read.file.multiCell = {};
    }
    return read;
}

} // namespace relaywright
