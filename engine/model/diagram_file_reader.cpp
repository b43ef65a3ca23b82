// The diagram file reader. The file is read whole (read-only) and parsed
// into tables of the reader's own; every count, index and length is checked
// against the bytes left before anything is sized. Only after the whole file
// was read and its documents extracted are the tables swapped into the engine,
// so a failed load leaves the diagram as it was.

#include "engine/model/diagram_file.h"

#include "engine/display/crossover_options.h"
#include "engine/model/assignments.h"
#include "engine/model/caller_text.h"
#include "engine/model/circuit_tables.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/diagram_file_format.h"
#include "engine/model/diagram_file_versions.h"
#include "engine/model/display_context.h"
#include "engine/model/drawing_layer.h"
#include "engine/model/file_routines.h"
#include "engine/model/file_signatures.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/ladder_joints.h"
#include "engine/model/multicell_symbols.h"
#include "engine/model/panel_buttons.h"
#include "engine/model/project_access.h"
#include "engine/model/runtime_errors.h"
#include "engine/model/sound_channels.h"
#include "engine/model/symbol_table.h"
#include "engine/model/texts_and_fonts.h"
#include "engine/model/wire_styles.h"
#include "engine/rw16.h"
#include "engine/simulation/log_settings.h"
#include "engine/simulation/probe_records.h"
#include "platform/user/user.h"
#include "shared/code_page.h"
#include "shared/file_names.h"
#include "shared/le_codec.h"
#include "shared/writer/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace rw16 {
namespace {

using namespace diagramfile;
using rw::le::Reader;

// isOldestFormat upper-cases the first 15 bytes of the file before it compares them with this
// text, so the text must stay in capitals and its length must match the constant below.
constexpr const char* kOldestFormatPrefix = "THE RELAYWRIGHT";
constexpr size_t kOldestFormatPrefixLength = 15;
constexpr const char* kCorruptRangesText =
    "This file appears to have corrupt information. An attempt will be made to restore the file. Some items in "
    "your diagram may have been lost due to this corruption.";
constexpr const char* kCorruptRangesCaption = "The Relaywright Error";
constexpr const char* kPictureFailedText =
    "An error has occurred while loading one or more of the legends picture boxes. Some of the picture boxes may "
    "not appear correctly because of this problem.";
// How many names after the tick count's are tried for a new temporary file.
constexpr int32_t kTempFileNameTries = 1000;

// Everything a diagram file describes, read aside before it replaces the
// engine's tables.
struct StagedDiagram {
    // parseDiagram overwrites this before the first read. Every from() test depends on it, and so
    // does the choice of which sections, record forms and count words are read.
    float version = kDiagramFileVersion;
    rw::PROJECTACCESSBLOCK access{};
    OwnerInformation owner{};
    CountBlock counts{};
    rw::FONTOPTIONS descriptionStyle{};
    rw::FONTOPTIONS wireIdStyle{};
    rw::FONTOPTIONS terminalStyle{};
    DiagramExtent size;
    std::array<rw::DisplayRecord, kStoredDisplayEntries> display{};
    std::array<rw::SymbolSize, kStoredDisplayEntries> symbolSizes{};
    uint8_t connectionStyle = 0;
    uint8_t noConnectionStyle = 0;

    EngineArray<rw::POWERPOINT> powerPoints;
    EngineArray<rw::XfmrPacked> transformers;
    CellTables cells;
    // The cells the file lists, in its order: every other cell of the table
    // stays zeroed, so the tidy-up after the load visits only these.
    std::vector<CellAddress> listedCells;
    EngineArray<rw::PTRRANGE> drawRanges;
    EngineArray<rw::SymbolDrawingObjectPacked> primitives;
    EngineArray<rw::LadSymbolPacked> symbols;
    EngineArray<rw::LadAssignmentPacked> assignments;
    EngineArray<rw::PTRRANGE> assignmentRanges;
    EngineArray<rw::CommonPointPacked> commonPoints;
    EngineArray<rw::PTRRANGE> commonPointRanges;
    EngineArray<rw::PbAssignmentPacked> panelButtons;
    EngineArray<rw::ScriptStep> scriptSteps;
    TextArray descriptions;
    DrawingObjectArray drawingObjects;
    GridReferenceArray gridReferences;
    TextArray drawingTexts;
    TextArray fonts;
    std::array<int32_t, kLegendSizeValues> legendSize{};
    DrawingObjectArray legendObjects;
    TextArray legendTexts;
    TextArray legendFonts;
    // No value means the file stores nothing for the slot, while a span of length 0 is a stored
    // but empty picture. Element 0 is unused. The spans point into the bytes of the file, so those
    // bytes must outlive the staged diagram.
    std::array<std::optional<std::span<const uint8_t>>, kLegendPictureSlots + 1> pictures{};
    MultiCellSymbolArray multiCellSymbols;
    DrawingObjectArray pictureObjects;
    McsObjectInfoArray pictureObjectInfos;
    TextArray pictureTexts;
    EngineArray<rw::GROUPMEMBER> switchMembers;
    EngineArray<rw::PTRRANGE> switchRanges;
    EngineArray<rw::GROUPMEMBER> breakerMembers;
    EngineArray<rw::PTRRANGE> breakerRanges;
    std::array<rw::SoundChannelRecord, kStoredSoundChannels + 1> channels{};
    rw::WireLabelPage labelPage{};
    rw::LabelTextFormat labelFormat{};
    EngineArray<rw::WIRENUMBERLABELCOUNT> labelCounts;
    // These are views into the file's bytes too, not copies. An empty span means the diagram has
    // no such document.
    std::array<std::span<const uint8_t>, kDiagramDocuments> documents{};
    TextArray idBoxTexts;
    std::vector<std::string> logLines;
    std::array<std::array<int32_t, kJumperClipValues>, kStoredJumperClips + 1> clips{};
    std::string exportName;
    // Set by clearDamagedRanges and read by loadImage after the install. However many ranges were
    // cleared, the user gets one message.
    bool damagedRanges = false;

    // Older files only: no access block (the defaults are set), the old wire
    // texts, the old terminal-ID style read as the working style, and whether
    // the engine's terminal-ID style stays as it was.
    bool accessDefaults = false;
    int32_t oldWireTextCount = 0;
    TextArray oldWireTexts;
    rw::FONTOPTIONS workingStyle{};
    bool keepTerminalStyle = false;

    // The bound is inclusive: a 1.08 file answers true for kVersion108.
    bool from(float sectionVersion) const { return version >= sectionVersion; }
};

// The code matters as much as the text: LOADDIAGRAM passes an error text on to its caller only for
// kLoadFileError.
DiagramFileResult damaged(const char* what)
{
    // The program ends the sentence it shows this text in.
    return {kLoadFileError, std::string("The diagram file is damaged or cut short (") + what + ")"};
}

// The bytes one record takes in the file, used by records() to bound a count before the table is
// sized. Byte-array records pick the second, more specialised overload.
template <class T> constexpr size_t storedSize(const T&) { return sizeof(T); }
template <size_t N> constexpr size_t storedSize(const std::array<uint8_t, N>&) { return N; }

// Reads the sections in file order; each read checks its counts against the
// bytes left before it sizes a table, and the first fault ends the parse.
class DiagramParser {
public:
    explicit DiagramParser(std::span<const uint8_t> bytes) : in_(bytes) {}

    // Holds the first fault of the parse. Most section readers return at once when it is set, so
    // callers can run them one after another and look at the result at the end.
    DiagramFileResult fault;

    bool ok() const { return !fault.failed(); }

    // Records first..last of the table's stored size, the table sized 0..last.
    template <class T> void records(EngineArray<T>& table, int32_t first, int32_t last, const char* what)
    {
        if (!ok()) return;
        // Worked out in 64 bits so that no pair of indexes can overflow. With first 1 and last 0
        // the count is 0 and the table gets element 0 alone; with first 0 and last 0 one record is
        // read.
        const int64_t count = int64_t{last} - first + 1;
        if (last < 0 || count < 0 || !fits(count, storedSize(T{}))) return fail(what);
        // Element 0 is made even when the stored records start at 1, because indexes in the
        // engine's tables are 1-based for most sections.
        table.dim(0, last);
        for (int32_t i = first; i <= last; ++i) getRecord(in_, *table.at(i));
        check(what);
    }

    // Records first..last stored in an older form, each converted into the table.
    template <class Old, class T, class Convert>
    void convertedRecords(EngineArray<T>& table, int32_t first, int32_t last, Convert convert, const char* what)
    {
        if (!ok()) return;
        // The count is bounded by the size of the old form, since that is what lies in the file;
        // the converted record in the table may have another size.
        const int64_t count = int64_t{last} - first + 1;
        if (last < 0 || count < 0 || !fits(count, std::tuple_size_v<Old>)) return fail(what);
        table.dim(0, last);
        for (int32_t i = first; i <= last; ++i) {
            // Each record is read into a fresh zeroed buffer and then converted, so nothing of the
            // previous record can carry over into the next.
            Old old{};
            in_.bytes(old.data(), old.size());
            convert(old, *table.at(i));
        }
        check(what);
    }

    // The table grows as its texts are read: a count the file claims costs
    // no more than the texts it holds.
    void texts(TextArray& table, int32_t count, const char* what)
    {
        if (!ok()) return;
        // Every text takes at least the two bytes of its length, so 100 bytes left can hold 50
        // texts at most and a larger count is refused here.
        if (count < 0 || !fits(count, 2)) return fail(what);
        // Element 0 exists and is empty even when the count is 0. The texts themselves start at
        // index 1.
        table.dim(0, 0);
        for (int32_t i = 1; i <= count && ok(); ++i) {
            std::string text = countedText(what);
            table.redimPreserve(i);
            *table.at(i) = std::move(text);
        }
    }

    std::string countedText(const char* what)
    {
        // The length is a signed 16-bit value, so one text holds 32767 bytes at most. The reader's
        // state is tested before the length is used, because after a failed read the value means
        // nothing.
        const int16_t length = in_.i16();
        if (!in_.ok() || length < 0 || !fits(length, 1)) {
            fail(what);
            return {};
        }
        return in_.text(static_cast<size_t>(length));
    }

    template <class W> void record(W& wide, const char* what)
    {
        // This reads without looking at ok() first. After an earlier fault the outcome does not
        // matter, as fail() keeps the first one.
        getRecord(in_, wide);
        check(what);
    }

    Reader& in() { return in_; }

    void fail(const char* what)
    {
        // Only the first fault is kept. Later ones usually follow from it and would name the wrong
        // section.
        if (ok()) fault = damaged(what);
    }
    void check(const char* what)
    {
        // Turns a failed read into a fault. Readers may make many small reads and call this once
        // at the end, provided no value read in between is used to size or index anything.
        if (!in_.ok()) fail(what);
    }
    bool fits(int64_t count, size_t size) const
    {
        // Dividing the bytes left, instead of multiplying the count by the size, rules out
        // overflow. With 100 bytes left and records of 48 bytes, 2 fit and 3 are refused. A
        // negative count never fits, so callers can pass lengths straight from the file.
        return count >= 0 && static_cast<uint64_t>(count) <= in_.remaining() / size;
    }

private:
    Reader in_;
};

int32_t word(const StagedDiagram& d, CountWord w) { return d.counts[w]; }

// The version from which a count word is stored; words not listed are in
// every version.
float countWordVersion(size_t w)
{
    // The default of 0 makes from() true for every version from 0 up, so an unlisted word is read
    // from each file. A new count word needs its version here, or older files would be read out of
    // step from that word on.
    switch (w) {
    case kSwitchMembersWord:
    case kSwitchRangesWord: return kVersion105;
    case kBreakerMembersWord:
    case kBreakerRangesWord: return kVersion109;
    case kScriptStepsWord: return kVersion111;
    case kMultiCellSymbolsWord:
    case kMultiCellObjectsWord:
    case kMultiCellTextsWord: return kVersion104;
    default: return 0.0f;
    }
}

// Before 1.08 the word of the label counts holds two: the number of old wire
// texts and the number of ID-box texts; the file's own ID-box word is ignored.
void readCountBlock(Reader& in, StagedDiagram& d)
{
    int16_t idBoxTexts = 0;
    for (size_t w = 1; w <= kLastCountWord; ++w) {
        // Two words are taken from the file in this one place, and the label count keeps the 0 it
        // started with. Leaving out either read would shift every later word by two bytes.
        if (w == kLabelCountsWord && !d.from(kVersion108)) {
            d.oldWireTextCount = in.i16();
            idBoxTexts = in.i16();
            continue;
        }
        // A word the file is too old to hold becomes 0 without any bytes being consumed, so its
        // section is later read as empty.
        d.counts[w] = d.from(countWordVersion(w)) ? in.i16() : int16_t{0};
    }
    // Done after the loop, so that the value read for this word inside the loop cannot replace the
    // count taken from the pair.
    if (!d.from(kVersion108)) d.counts[kIdBoxTextsWord] = idBoxTexts;
    // Group counts have always been read with a negative value as none.
    for (CountWord w : {kSwitchMembersWord, kSwitchRangesWord, kBreakerMembersWord, kBreakerRangesWord})
        d.counts[w] = std::max<int16_t>(d.counts[w], 0);
}

// Text styles up to 1.10 are stored in their 48-byte packed form.
void readTextStyle(DiagramParser& p, const StagedDiagram& d, rw::FONTOPTIONS& style, const char* what)
{
    if (d.from(kVersion111)) return p.record(style, what);
    rw::FontOptionsPacked packed{};
    p.in().bytes(packed.data(), packed.size());
    rw::widen(packed, style);
    p.check(what);
}

void readFixedPart(DiagramParser& p, StagedDiagram& d)
{
    Reader& in = p.in();
    // The sections that follow are placed relative to this point, not at fixed offsets. Before
    // 1.08 there is no access block or owner text here, and the reserved texts begin at once.
    in.seek(kAccessBlockOffset);
    if (d.from(kVersion108)) {
        p.record(d.access, "access block");
        in.bytes(reinterpret_cast<uint8_t*>(d.owner.data()), d.owner.size());
    } else {
        d.accessDefaults = true;
    }
    in.skip(kReservedTextCount * kReservedTextLength);
    readCountBlock(in, d);
    readTextStyle(p, d, d.descriptionStyle, "text styles");
    readTextStyle(p, d, d.wireIdStyle, "text styles");
    // Only files before 1.08 hold this third style. Otherwise the working style stays zeroed,
    // which defaultTerminalStyle accepts as its starting point.
    if (!d.from(kVersion108)) readTextStyle(p, d, d.workingStyle, "text styles");
    d.size.rungs = in.i16();
    d.size.columns = in.i16();
    in.skip(8); // the two section positions: every section is read in sequence
    for (rw::DisplayRecord& record : d.display) {
        rw::DisplayRecordPacked packed{};
        in.bytes(packed.data(), packed.size());
        rw::widen(packed, record);
        // The margins and the overlap stored in the file are replaced by fixed values for every
        // display entry, whatever the version.
        record.LeftMargin = 2;
        record.UpperMargin = record.RightMargin = record.LowerMargin = record.OverlapSize = 0;
    }
    for (rw::SymbolSize& record : d.symbolSizes) {
        rw::SymbolSizePacked packed{};
        in.bytes(packed.data(), packed.size());
        rw::widen(packed, record);
    }
    // Files before 1.05 get entry 0 in place of entry 2. This comes after the loops above, so the
    // copy already has the fixed margins.
    if (!d.from(kVersion105)) {
        d.display[2] = d.display[0];
        d.symbolSizes[2] = d.symbolSizes[0];
    }
    d.connectionStyle = in.u8();
    d.noConnectionStyle = in.u8();
    // One check covers all the unchecked reads above. Until it has passed, neither the counts nor
    // the size may be used, and parseDiagram therefore stops here on a fault.
    p.check("fixed part");
}

void checkCountWords(DiagramParser& p, const StagedDiagram& d)
{
    // The two words left out are not counts: one is only compared with zero and the other is
    // handed on as a layout setting, so a negative value in them is no damage.
    for (size_t w = kPowerPointsWord; w <= kIdBoxTextsWord; ++w)
        if (w != kLegendPictureReferencesWord && w != kTextLayoutWord && d.counts[w] < 0) return p.fail("counts");
}

size_t storedCellSize(const StagedDiagram& d)
{
    // These sizes must follow the same version steps as readCell. If the two differ, the room
    // check in readCells no longer matches what is then read.
    if (d.from(kVersion114)) return std::tuple_size_v<PackedCell>;
    return d.from(kVersion105) ? std::tuple_size_v<rw::OldCell57> : std::tuple_size_v<rw::OldCell42>;
}

void readCell(Reader& in, const StagedDiagram& d, PackedCell& cell)
{
    if (d.from(kVersion114)) {
        getRecord(in, cell);
    } else if (d.from(kVersion105)) {
        rw::OldCell57 old{};
        in.bytes(old.data(), old.size());
        rw::convertOldCell57(old, cell);
    } else {
        rw::OldCell42 old{};
        in.bytes(old.data(), old.size());
        rw::convertOldCell42(old, cell);
    }
    // Applies to both older cell forms, but not to all their versions: a 1.12 or 1.13 cell is
    // converted from the 57-byte form and keeps its defect code as stored.
    if (!d.from(kVersion112)) upgradeDefectCode(cell);
}

void readCells(DiagramParser& p, StagedDiagram& d)
{
    if (!p.ok()) return;
    Reader& in = p.in();
    // The crossover table alone holds rungs x columns bytes, so a size the
    // file cannot hold is refused before the tables are made.
    if (!p.fits(int64_t{d.size.rungs} * d.size.columns, 1)) return p.fail("diagram size");
    const size_t cellSize = storedCellSize(d);
    const int16_t listed = in.i16();
    // Each listed cell costs its address and, further on, its record. Both are counted here, so
    // the list cannot be sized for more cells than the file has room for.
    if (listed < 0 || !p.fits(listed, kOccupiedCellEntrySize + cellSize)) return p.fail("occupied cells");
    // Thrown as bad_alloc so that loadImage reports it as out of memory, like any other failed
    // allocation, and not as a damaged file.
    if (!d.cells.create(d.size.rungs, d.size.columns)) throw std::bad_alloc();
    d.listedCells.reserve(static_cast<size_t>(listed));
    for (int16_t i = 0; i < listed; ++i) {
        // The braces matter: list initialisation evaluates from left to right, so rung, plane and
        // column are read in file order. As plain function arguments the three reads could happen
        // in any order.
        const CellAddress place{in.i16(), in.u8(), in.i16()};
        if (place.rung < 1 || place.column < 1 || !d.cells.cell(place.rung, place.plane, place.column))
            return p.fail("occupied-cell list");
        d.listedCells.push_back(place);
    }
    // A second pass is needed because the file stores all addresses first and all cell records
    // after them. Every address was checked above, so the pointer is not null here. A place listed
    // twice is read twice into the same cell.
    for (const CellAddress& place : d.listedCells) readCell(in, d, *d.cells.cell(place.rung, place.plane, place.column));
    p.check("cells");
}

void readCrossovers(DiagramParser& p, StagedDiagram& d)
{
    if (!p.ok()) return;
    // The bytes are stored rung by rung, with the columns running fastest. readCells must have run
    // before, as it creates the table these are written to.
    for (int32_t r = 1; r <= d.size.rungs; ++r)
        for (int32_t c = 1; c <= d.size.columns; ++c) *d.cells.crossover(r, c) = p.in().u8();
    p.check("crossovers");
}

// Drawing objects up to 1.10 are stored in their older forms; the objects
// of the diagram and of multi-cell pictures are moved onto the current grid.
enum class GridShift : int32_t { None = 0, ToCurrentGrid = 1 };

size_t storedObjectSize(const StagedDiagram& d)
{
    // Must stay in step with the branches of readObject, since it bounds the counts for what that
    // function reads.
    if (d.from(kVersion111)) return sizeof(rw::DRAWINGOBJECT);
    return d.from(kVersion110) ? std::tuple_size_v<rw::DrawingObjectPacked> : std::tuple_size_v<rw::DrawingObjectV11>;
}

void readObject(Reader& in, const StagedDiagram& d, rw::DRAWINGOBJECT& object, GridShift shift)
{
    // The shift only reaches the two converters. Objects from 1.11 on are read as they are,
    // whatever the caller asks for.
    const auto shiftFlag = static_cast<int32_t>(shift);
    if (d.from(kVersion111)) {
        getRecord(in, object);
    } else if (d.from(kVersion110)) {
        rw::DrawingObjectPacked stored{}; // its first 44 bytes are the V12 form
        in.bytes(stored.data(), stored.size());
        rw::DrawingObjectV12 old{};
        std::copy_n(stored.begin(), old.size(), old.begin());
        rw::convertV12ToDrawingObject(old, object, shiftFlag);
    } else {
        rw::DrawingObjectV11 old{};
        in.bytes(old.data(), old.size());
        rw::convertV11ToDrawingObject(old, object, shiftFlag);
    }
}

void readObjects(DiagramParser& p, const StagedDiagram& d, DrawingObjectArray& objects, int32_t count,
                 GridShift shift, const char* what)
{
    if (!p.ok()) return;
    if (count < 0 || !p.fits(count, storedObjectSize(d))) return p.fail(what);
    objects.dim(0, count);
    for (int32_t i = 1; i <= count; ++i) readObject(p.in(), d, *objects.at(i), shift);
    p.check(what);
}

// Grid references are stored from 1.05 on; older ones are rebuilt after the load.
void readDrawingObjects(DiagramParser& p, StagedDiagram& d)
{
    const int32_t count = word(d, kDrawingObjectsWord);
    if (!p.ok()) return;
    // Serves as a size and as a flag: 0 makes the check below count the objects alone and turns
    // off the read of the references in the loop.
    const size_t references = d.from(kVersion105) ? sizeof(rw::DrawingObjectGridReference) : 0;
    if (!p.fits(count, storedObjectSize(d) + references)) return p.fail("drawing objects");
    d.drawingObjects.dim(0, count);
    // Sized for older files too, so that the references rebuilt after the load have their places.
    d.gridReferences.dim(0, count);
    for (int32_t i = 1; i <= count; ++i) {
        readObject(p.in(), d, *d.drawingObjects.at(i), GridShift::ToCurrentGrid);
        // Objects and references alternate in the file: each reference follows its own object, so
        // the two cannot be read as separate tables.
        if (references) getRecord(p.in(), *d.gridReferences.at(i));
    }
    p.check("drawing objects");
}

// Moves used picture slots down over empty ones, keeping their order, and the
// legend pictures that use them with them.
void closePictureGaps(std::array<int32_t, kLegendPictureSlots + 1>& starts,
                      std::array<int32_t, kLegendPictureSlots + 1>& lengths, DrawingObjectArray& legend)
{
    // Repeats until a pass moves nothing. With slot 1 empty and 2 and 3 used, the first pass moves
    // 2 to 1, the second moves 3 to 2, and the third finds nothing to do. As the slots are walked
    // downwards, a lone picture in slot 3 falls to slot 1 in a single pass.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int32_t i = kLegendPictureSlots; i >= 2; --i) {
            // A used slot has a start above zero, but a gap must be exactly zero. A negative start
            // is neither, so it is not moved and nothing moves into its place.
            if (starts[i] <= 0 || starts[i - 1] != 0) continue;
            std::swap(starts[i], starts[i - 1]);
            std::swap(lengths[i], lengths[i - 1]);
            // The legend objects must follow their picture at once. The next step of the loop may
            // move the same picture again, and by then it goes under its new slot number.
            movePicturesToSlot(objectRecords(legend), i, i - 1);
            swapped = true;
        }
    }
}

void readLegendPictures(DiagramParser& p, StagedDiagram& d)
{
    // A zero word means that the file holds no slot table at all, so nothing is read or skipped
    // here.
    if (!p.ok() || word(d, kLegendPictureReferencesWord) == 0) return;
    std::array<int32_t, kLegendPictureSlots + 1> starts{};
    std::array<int32_t, kLegendPictureSlots + 1> lengths{};
    for (int32_t i = 1; i <= kLegendPictureSlots; ++i) {
        starts[i] = p.in().i32();
        lengths[i] = p.in().i32();
    }
    p.check("legend picture table");
    // The gaps are closed before the picture bytes are read, so that d.pictures is filled under
    // the final slot numbers. The legend objects must already have been read. Because the order of
    // the pictures is kept, reading them in sequence still matches the file.
    closePictureGaps(starts, lengths, d.legendObjects);
    for (int32_t i = 1; i <= kLegendPictureSlots && p.ok(); ++i) {
        // The start value only tells whether the slot is used. The position it gives is not
        // sought, as the pictures lie one after another from here.
        if (starts[i] <= 0) continue;
        if (!p.fits(lengths[i], 1)) return p.fail("legend pictures");
        d.pictures[i] = p.in().span(static_cast<size_t>(lengths[i]));
    }
}

// Index 0 passes, so the cleared range 0 to 0 counts as sound.
bool isNamedObject(int32_t index, int32_t objects) { return index >= 0 && index <= objects; }

// A picture-object range that names objects the file does not hold is
// cleared; the caller tells the user once.
void clearDamagedRanges(StagedDiagram& d)
{
    // The count word is used because the objects themselves are read only after this.
    const int32_t objects = word(d, kMultiCellObjectsWord);
    for (rw::MULTICELLSYMBOL& symbol : d.multiCellSymbols)
        for (size_t k = 1; k < rw::kMultiCellPictureRanges; ++k) {
            rw::McsObjectRange& range = symbol.PictureRanges[k];
            // A range is kept or cleared as a whole, never trimmed. With 10 objects, a range of 8
            // to 12 becomes 0 to 0, not 8 to 10.
            if (isNamedObject(range.First, objects) && isNamedObject(range.Last, objects)) continue;
            range = {0, 0};
            d.damagedRanges = true;
        }
}

void readSoundChannels(DiagramParser& p, StagedDiagram& d)
{
    for (int32_t c = 1; c <= kStoredSoundChannels; ++c) {
        p.record(d.channels[c], "sound channels");
        // The stored value is dropped, so each staged channel starts with Loaded at 0.
        d.channels[c].Loaded = 0;
    }
}

void readDocuments(DiagramParser& p, StagedDiagram& d)
{
    for (DiagramDocument doc : {kMainDocument, kWorkbookDocument, kNotesDocument}) {
        if (!p.ok()) return;
        // A 64-bit length stands before each document, and 0 is valid: the span stays empty and
        // extractDocuments makes no file for it. A negative length is refused by fits().
        const int64_t length = p.in().i64();
        p.check("documents");
        if (!p.ok() || !p.fits(length, 1)) return p.fail("documents");
        d.documents[doc] = p.in().span(static_cast<size_t>(length));
    }
}

// The terminal-ID style of a file that holds none, built on the working style
// (the old terminal-ID style of files before 1.08, else zero): font 1 at its
// size, or 8 points below 6, the four text boxes around the symbol of display
// entry 0.
constexpr float kSmallestTerminalFontSize = 6.0f;
constexpr float kDefaultTerminalFontSize = 8.0f;
rw::FONTOPTIONS defaultTerminalStyle(const rw::SymbolSize& symbol, const rw::FONTOPTIONS& working)
{
    rw::FONTOPTIONS style = working;
    style.FontIndex = 1;
    // A working style of all zeros has size 0 and so gets 8. A size of exactly 6 is kept.
    if (style.FontSize < kSmallestTerminalFontSize) style.FontSize = kDefaultTerminalFontSize;
    // With a box size of 40, a line length of 15 and a centre offset of 20, the left box starts at
    // -11 and is 10 wide, so it ends one unit short of the symbol. The right box starts at 41,
    // both have their top at 22, the upper box spans -15 to 0, and the lower one starts at 41.
    const int32_t s1 = symbol.BoxSize, s2 = symbol.HorizontalLineLength, s4 = symbol.CentreOffset;
    style.BoxLeft0 = -2;
    style.BoxLeft1 = -2;
    style.BoxLeft2 = -(s2 - 5) - 1;
    style.BoxLeft3 = s1 + 1;
    style.BoxTop0 = -15;
    style.BoxTop1 = s1 + 1;
    style.BoxTop2 = s4 + 2;
    style.BoxTop3 = s4 + 2;
    style.BoxWidth0 = 16;
    style.BoxWidth1 = 16;
    style.BoxWidth2 = s2 - 5;
    style.BoxWidth3 = s2 - 5;
    style.BoxHeight0 = style.BoxHeight1 = style.BoxHeight2 = style.BoxHeight3 = 15;
    // The style is made in its packed form: every value keeps its low 16 bits.
    rw::FontOptionsPacked packed{};
    rw::narrow(style, packed);
    rw::widen(packed, style);
    return style;
}

void readTroubleshootingLog(DiagramParser& p, StagedDiagram& d)
{
    if (!p.ok()) return;
    const int32_t lines = p.in().i32();
    if (!p.in().ok() || !p.fits(lines, 2)) return p.fail("troubleshooting log");
    // The check above has already refused a negative number of lines, which std::clamp needs, as
    // its upper bound must not be below its lower one. With 500 lines stored and a limit of 200,
    // the first 200 are kept.
    const int32_t kept = std::clamp(logSettings(kTroubleshootingLog).maxLines, 0, lines);
    // Lines beyond the limit are still read, because the jumper clips follow right after the last
    // one and there is no position to jump to.
    for (int32_t i = 0; i < lines && p.ok(); ++i) {
        std::string line = p.countedText("troubleshooting log");
        if (i < kept) d.logLines.push_back(std::move(line));
    }
}

// Before 1.09 the file stores three points per set; the fourth of each set
// is made from the third. Before 1.11 a point's colour is a basic colour number.
void readPowerPoints(DiagramParser& p, StagedDiagram& d)
{
    if (d.from(kVersion109)) {
        p.records(d.powerPoints, 1, word(d, kPowerPointsWord), "power points");
    } else if (p.ok()) {
        const int32_t count = upgradedPowerPointCount(word(d, kPowerPointsWord));
        // The upgraded count includes the points that are not in the file. For 8 points in two
        // sets of four, 8 / 4 * 3 gives the 6 stored records that must fit.
        if (!p.fits(count / kPointsPerSet * kOldPointsPerSet, std::tuple_size_v<rw::PowerPointPacked>))
            return p.fail("power points");
        d.powerPoints.dim(0, count);
        for (int32_t i = 1; i <= count; ++i) {
            // The fourth point takes no bytes from the file. It is made from the third of its set,
            // so the loop must run upwards for that one to be in the table already.
            if (isFourthPowerPoint(i)) {
                addFourthPowerPoint(d.powerPoints, i);
                continue;
            }
            rw::PowerPointPacked old{};
            p.in().bytes(old.data(), old.size());
            upgradeStoredPowerPoint(old, d.powerPoints, i);
        }
        p.check("power points");
    }
    // Covers the whole table for every file before 1.11. That includes 1.09 and 1.10 files, whose
    // points were read by the first branch without any other upgrade.
    if (p.ok() && !d.from(kVersion111)) upgradePowerPointColours(d.powerPoints);
}

void readTransformers(DiagramParser& p, StagedDiagram& d)
{
    p.records(d.transformers, 1, word(d, kTransformersWord), "transformers");
    // The first point is upgraded only for files before 1.09, the same version at which the power
    // points went from three stored per set to four.
    if (!p.ok() || d.from(kVersion109)) return;
    for (int32_t i = 1; i <= d.transformers.upper(); ++i) upgradeTransformerFirstPoint(*d.transformers.at(i));
}

void readPrimitives(DiagramParser& p, StagedDiagram& d)
{
    if (d.from(kVersion111)) return p.records(d.primitives, 1, word(d, kPrimitivesWord), "symbol draw primitives");
    p.convertedRecords<rw::SymbolDrawingObjectV12>(d.primitives, 1, word(d, kPrimitivesWord),
                                                   rw::convertV12ToSymbolDrawingObject, "symbol draw primitives");
}

void readSymbols(DiagramParser& p, StagedDiagram& d)
{
    if (d.from(kVersion109)) return p.records(d.symbols, 1, word(d, kSymbolsWord), "symbols");
    p.convertedRecords<rw::LadSymbol100>(d.symbols, 1, word(d, kSymbolsWord), rw::convertLadSymbol100, "symbols");
}

// Files without script steps get the one zeroed step 0.
void readScriptSteps(DiagramParser& p, StagedDiagram& d)
{
    // This section starts at index 0, so its word is the last index and not the number of steps: a
    // word of 3 reads four records, and 0 reads one.
    if (d.from(kVersion111)) return p.records(d.scriptSteps, 0, word(d, kScriptStepsWord), "script steps");
    d.scriptSteps.dim(0, 0);
}

// Before 1.08 the descriptions are read trimmed and are followed by the old
// wire texts and the ID-box texts.
void readDescriptions(DiagramParser& p, StagedDiagram& d)
{
    p.texts(d.descriptions, word(d, kDescriptionTextsWord), "description texts");
    // From 1.08 on the ID-box texts do not follow here; readTerminalStyle reads them behind the
    // terminal style.
    if (d.from(kVersion108) || !p.ok()) return;
    for (std::string& text : d.descriptions) text = rw::le::trim(text);
    p.texts(d.oldWireTexts, d.oldWireTextCount, "wire texts");
    // For these files the word was set by readCountBlock from the second value of the shared pair.
    p.texts(d.idBoxTexts, word(d, kIdBoxTextsWord), "ID-box texts");
}

void readMultiCellSymbols(DiagramParser& p, StagedDiagram& d)
{
    const int32_t pictureObjects = word(d, kMultiCellObjectsWord);
    p.records(d.multiCellSymbols, 1, word(d, kMultiCellSymbolsWord), "multi-cell symbols");
    // Safe to run before the objects are read, as it compares the ranges with their count alone.
    clearDamagedRanges(d);
    readObjects(p, d, d.pictureObjects, pictureObjects, GridShift::ToCurrentGrid, "multi-cell picture objects");
    p.records(d.pictureObjectInfos, 1, pictureObjects, "multi-cell picture objects");
    p.texts(d.pictureTexts, word(d, kMultiCellTextsWord), "multi-cell picture texts");
}

void readTerminalStyle(DiagramParser& p, StagedDiagram& d)
{
    // Three cases: a zero mark means no style is stored and one is built; a non-zero mark before
    // 1.08 leaves the engine's current style in place; otherwise the style is read here, and the
    // ID-box texts come directly after it.
    if (word(d, kTerminalStyleMarkWord) == 0) {
        d.terminalStyle = defaultTerminalStyle(d.symbolSizes[0], d.workingStyle);
    } else if (!d.from(kVersion108)) {
        d.keepTerminalStyle = true;
    } else {
        readTextStyle(p, d, d.terminalStyle, "terminal-ID style");
        p.texts(d.idBoxTexts, word(d, kIdBoxTextsWord), "ID-box texts");
    }
}

// Tables of sections an older file lacks stay empty (element 0 only).
void sizeLaterSections(StagedDiagram& d)
{
    // Must run before the sections are read, as their readers size the same tables again. Without
    // it, the swap in installTables would put tables without an element 0 into the engine when an
    // older file lacks a section.
    d.multiCellSymbols.dim(0, 0);
    d.pictureObjects.dim(0, 0);
    d.pictureObjectInfos.dim(0, 0);
    d.pictureTexts.dim(0, 0);
    for (EngineArray<rw::GROUPMEMBER>* members : {&d.switchMembers, &d.breakerMembers}) members->dim(0, 0);
    for (EngineArray<rw::PTRRANGE>* ranges : {&d.switchRanges, &d.breakerRanges}) ranges->dim(0, 0);
    d.labelCounts.dim(0, 0);
    d.idBoxTexts.dim(0, 0);
}

// The sections that came after the legend from 1.04 to 1.08: multi-cell
// symbols, switch and breaker groups, sound channels, wire labels and documents.
void readSectionsFrom104(DiagramParser& p, StagedDiagram& d)
{
    if (!d.from(kVersion104)) return;
    readMultiCellSymbols(p, d);
    if (!d.from(kVersion105)) return;
    p.records(d.switchMembers, 1, word(d, kSwitchMembersWord), "switch groups");
    p.records(d.switchRanges, 1, word(d, kSwitchRangesWord), "switch groups");
    if (d.from(kVersion109)) {
        p.records(d.breakerMembers, 1, word(d, kBreakerMembersWord), "circuit-breaker groups");
        p.records(d.breakerRanges, 1, word(d, kBreakerRangesWord), "circuit-breaker groups");
    }
    // Above 1.05, not from it: a file of exactly 1.05 has switch groups but no sound channels.
    // upgradeInstalledTables uses the matching test to give such files the standard ones.
    if (d.version > kVersion105) readSoundChannels(p, d);
    if (!d.from(kVersion108)) return;
    p.record(d.labelPage, "wire labels");
    p.record(d.labelFormat, "wire labels");
    p.records(d.labelCounts, 1, word(d, kLabelCountsWord), "wire-number label counts");
    readDocuments(p, d);
}

// Some older copies wrote an empty draw range as (n, n - 1); it is kept as
// the (0, -1) the file format stores, so a later save writes that.
void normaliseEmptyRanges(EngineArray<rw::PTRRANGE>& ranges)
{
    for (rw::PTRRANGE& range : ranges)
        if (rw::isEmptyRange(range)) range = rw::kEmptyRange;
}

// Each reader starts where the one before it stopped, so the order of these calls is the file
// format itself. Moving, adding or dropping a call for some version puts every later section out
// of step.
void readVariablePart(DiagramParser& p, StagedDiagram& d)
{
    Reader& in = p.in();
    sizeLaterSections(d);
    readPowerPoints(p, d);
    readTransformers(p, d);
    readCells(p, d);
    p.records(d.drawRanges, 1, word(d, kDrawRangesWord), "symbol draw ranges");
    normaliseEmptyRanges(d.drawRanges);
    readPrimitives(p, d);
    readSymbols(p, d);
    readCrossovers(p, d);
    p.records(d.assignments, 1, word(d, kAssignmentsWord), "assignments");
    p.records(d.assignmentRanges, 1, word(d, kAssignmentRangesWord), "assignment ranges");
    p.records(d.commonPoints, 1, word(d, kCommonPointsWord), "common points");
    p.records(d.commonPointRanges, 1, word(d, kCommonPointRangesWord), "common-point ranges");
    // The number of buttons is fixed and has no count word. They are stored from index 0, so the
    // last index is one less than the number stored.
    p.records(d.panelButtons, 0, static_cast<int32_t>(kPanelButtonsStored) - 1, "panel buttons");
    readScriptSteps(p, d);
    readDescriptions(p, d);
    readDrawingObjects(p, d);
    p.texts(d.drawingTexts, word(d, kDrawingTextsWord), "drawing texts");
    p.texts(d.fonts, word(d, kFontNamesWord), "fonts");

    for (int32_t& value : d.legendSize) value = in.i16();
    readObjects(p, d, d.legendObjects, word(d, kLegendObjectsWord), GridShift::None, "legend objects");
    p.texts(d.legendTexts, word(d, kLegendTextsWord), "legend texts");
    p.texts(d.legendFonts, word(d, kLegendFontNamesWord), "legend fonts");
    readLegendPictures(p, d);
    readSectionsFrom104(p, d);
    readTerminalStyle(p, d);
    // The last sections were added at the end of the file, so an older file simply stops here: the
    // log needs 1.12, the clips 1.13 and the export name 1.14.
    if (!d.from(kVersion112)) return;
    readTroubleshootingLog(p, d);
    if (!d.from(kVersion113)) return;
    for (int32_t clip = 1; clip <= kStoredJumperClips; ++clip)
        for (int32_t& value : d.clips[clip]) value = in.i32();
    p.check("jumper clips");
    // countedText does not look for an earlier fault itself, so ok() is tested first.
    if (p.ok() && d.from(kVersion114)) d.exportName = p.countedText("export name");
}

bool isOldestFormat(std::span<const uint8_t> bytes)
{
    // The file must be longer than the prefix; 15 bytes alone are not taken for the oldest format.
    if (bytes.size() <= kOldestFormatPrefixLength) return false;
    const std::string prefix(reinterpret_cast<const char*>(bytes.data()), kOldestFormatPrefixLength);
    // The comparison ignores case in the file, as its bytes are upper-cased first.
    return rw::codepage::toUpper(prefix) == kOldestFormatPrefix;
}

// The version counts only when the error is not a failure.
struct HeaderCheck {
    DiagramFileResult error;
    float version = 0.0f;
};

HeaderCheck checkHeader(std::span<const uint8_t> bytes)
{
    if (bytes.empty()) return {{kLoadMissingOrEmpty, "The diagram file is empty."}};
    const std::optional<rw::FileHeader> header = rw::FileHeader::decode(bytes);
    if (!header) return {damaged("header")};
    // The tags are compared by their bits, not as numbers. A float comparison would call 0 and -0
    // equal and a NaN unequal to itself. The oldest format is looked for only when the tag is
    // wrong, since those files do not carry it.
    if (rw::le::floatBits(header->tag) != rw::le::floatBits(rw::kFileTag))
        return isOldestFormat(bytes) ? HeaderCheck{{kLoadOldestFormat, "The diagram file is of the oldest format."}}
                                     : HeaderCheck{{kLoadNotDiagram, "The file is not a diagram file."}};
    if (header->fileType != static_cast<int16_t>(rw::FileHeaderType::LadderDiagram))
        return {{kLoadNotDiagram, "The file is not a diagram file."}};
    const float version = header->version;
    if (version > kDiagramFileVersion)
        return {{kLoadNewerVersion, "The diagram file was made by a newer version of the program."}};
    if (version == kBetaVersion) return {{kLoadBetaVersion, "The diagram file was made by a beta version."}};
    return {{}, version};
}

DiagramFileResult parseDiagram(std::span<const uint8_t> bytes, float version, StagedDiagram& d)
{
    // Set first, because even the fixed part differs between versions.
    d.version = version;
    DiagramParser p(bytes);
    readFixedPart(p, d);
    if (!p.ok()) return p.fault;
    // Checked before the counts and the variable part, so an empty diagram gets its own error code
    // and readCells can rely on at least one rung and one column.
    if (d.size.rungs < 1 || d.size.columns < 1)
        return {kLoadBadSize, "The diagram file gives a diagram of no rungs or no columns."};
    checkCountWords(p, d);
    if (!p.ok()) return p.fault;
    readVariablePart(p, d);
    return p.fault;
}

// --- Files the load makes ---------------------------------------------------

// Creates a new file named by the tick count (or the next free number after
// it) in the folder: its path, or "" with the error number.
std::string createUniqueTempFile(const std::string& folder, std::FILE*& file, int32_t& error)
{
    // Without a temporary folder the names would land at the file system's root.
    if (rw::le::trim(folder).empty()) {
        error = runtimeerror::kPathNotFound;
        return {};
    }
    // The tick count may turn negative in this cast. The name is therefore formed in 64 bits
    // below, where adding k to 2147483647 cannot overflow.
    const auto first = static_cast<int32_t>(user::GetTickCount());
    for (int32_t k = 0; k < kTempFileNameTries; ++k) {
        const std::string path =
            makeFullPath(folder, std::to_string(static_cast<int64_t>(first) + k) + ".tmp");
        file = std::fopen(rw::fileSystemPath(path).c_str(), "wbx"); // never opens a file that exists
        if (file) return path;
        // Only a name already in use is worth another try. With any other error, such as a folder
        // that cannot be written to, the next name would fail in the same way.
        if (errno != EEXIST) break;
    }
    // After the last try this is the error for an existing file; after a break it is whatever
    // stopped the open.
    error = runtimeerror::fromErrno(errno);
    return {};
}

// Writes the bytes into a new temporary file: its path, or "" with the error.
std::string writeTempFile(std::span<const uint8_t> bytes, int32_t& error)
{
    std::FILE* file = nullptr;
    const std::string path = createUniqueTempFile(temporaryFolder(), file, error);
    if (!file) return {};
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved before fclose, which may change errno even when the error to be reported is that of
    // the write.
    const int savedErrno = errno;
    // The file is closed whether or not the write worked. Both must succeed, because buffered
    // bytes may reach the disk only at the close and can still fail there.
    if (std::fclose(file) == 0 && written) return path;
    error = runtimeerror::fromErrno(written ? errno : savedErrno);
    std::error_code ignored;
    // A file that is only partly written is not left behind. An error of the removal is ignored,
    // as the write error is the one to report.
    std::filesystem::remove(rw::fileSystemPath(path), ignored);
    return {};
}

void removeFiles(const DiagramDocumentPaths& paths)
{
    for (const std::string& path : paths) {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove(rw::fileSystemPath(path), ignored);
    }
}

DiagramFileResult extractDocuments(const StagedDiagram& d, DiagramDocumentPaths& paths)
{
    for (DiagramDocument doc : {kMainDocument, kWorkbookDocument, kNotesDocument}) {
        if (d.documents[doc].empty()) continue;
        int32_t error = 0;
        paths[doc] = writeTempFile(d.documents[doc], error);
        if (paths[doc].empty()) {
            // All or none: when the second document fails, the file already made for the first is
            // removed again.
            removeFiles(paths);
            return {kLoadFileError, runtimeErrorText(error)};
        }
    }
    return {};
}

// Each stored picture becomes its slot's picture file. A picture that cannot
// be written leaves its legend pictures without a slot, and the load goes on.
void extractLegendPictures(StagedDiagram& d)
{
    bool failed = false;
    for (int32_t slot = 1; slot <= kLegendPictureSlots; ++slot) {
        if (!d.pictures[slot]) continue;
        int32_t error = 0;
        // The picture goes to a temporary file first and is renamed into place only when complete,
        // so a failed write does not leave half a picture under the slot's name.
        const std::string written = writeTempFile(*d.pictures[slot], error);
        std::error_code renameError;
        if (!written.empty())
            std::filesystem::rename(rw::fileSystemPath(written), rw::fileSystemPath(legendPictureFile(slot)), renameError);
        if (!written.empty() && !renameError) continue;
        std::error_code ignored;
        if (!written.empty()) std::filesystem::remove(rw::fileSystemPath(written), ignored);
        // Whatever the slot's file held before goes as well, so a picture from elsewhere cannot
        // appear in place of the one that failed.
        std::filesystem::remove(rw::fileSystemPath(legendPictureFile(slot)), ignored);
        // Slot 0 stands for no picture. This changes the staged legend, so the function must run
        // before installTables swaps it into the engine.
        movePicturesToSlot(objectRecords(d.legendObjects), slot, 0);
        failed = true;
    }
    if (failed) user::MessageBoxA(0, kPictureFailedText, kProgramTitle, user::MB_OK | user::MB_ICONEXCLAMATION);
}

// --- Installing -------------------------------------------------------------

void installTables(StagedDiagram& d)
{
    if (d.accessDefaults) {
        resetProjectAccess();
    } else {
        projectAccessBlock() = d.access;
        ownerInformation() = d.owner;
    }
    textStyleAt100(TextStyleKind::Description) = d.descriptionStyle;
    textStyleAt100(TextStyleKind::WireId) = d.wireIdStyle;
    if (!d.keepTerminalStyle) textStyleAt100(TextStyleKind::TerminalId) = d.terminalStyle;
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{static_cast<int16_t>(d.size.rungs),
                                               static_cast<int16_t>(d.size.columns)});
    ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(1, word(d, kTextLayoutWord));
    for (int32_t e = 0; e < static_cast<int32_t>(kStoredDisplayEntries); ++e) {
        *displayRecord(e) = d.display[static_cast<size_t>(e)];
        *symbolSize(e) = d.symbolSizes[static_cast<size_t>(e)];
    }
    crossoverOptions()[kCrossoverConnectionStyle] = d.connectionStyle;
    crossoverOptions()[kCrossoverNoConnectionStyle] = d.noConnectionStyle;

    // The swaps copy no elements. The engine's former tables end up in the staged diagram and are
    // freed with it, so from here on new data must be reached through the engine's own accessors.
    // listedCells is not swapped and stays usable for the tidy-up.
    swapCellTables(d.cells);
    std::swap(powerPoints(), d.powerPoints);
    std::swap(transformers(), d.transformers);
    std::swap(drawRanges(), d.drawRanges);
    std::swap(symbolPrimitives(), d.primitives);
    std::swap(symbolTable(), d.symbols);
    std::swap(assignmentTable(), d.assignments);
    std::swap(assignmentRanges(), d.assignmentRanges);
    std::swap(commonPoints(), d.commonPoints);
    std::swap(commonPointRanges(), d.commonPointRanges);
    std::swap(panelButtons(), d.panelButtons);
    std::swap(scriptSteps(), d.scriptSteps);
    std::swap(descriptionTexts(), d.descriptions);
    std::swap(*drawingObjects(kDiagramObjectSet), d.drawingObjects);
    std::swap(gridReferences(), d.gridReferences);
    std::swap(*drawingTexts(kDiagramObjectSet), d.drawingTexts);
    std::swap(fontTable(), d.fonts);
    // The staged sizes count from 0, while the engine numbers them from kLegendWidth, hence the
    // subtraction.
    for (int32_t which = kLegendWidth; which <= kLegendTop; ++which)
        setLegendSize(which, d.legendSize[static_cast<size_t>(which - kLegendWidth)]);
    std::swap(legendObjects(), d.legendObjects);
    std::swap(legendTexts(), d.legendTexts);
    std::swap(legendFontNames(), d.legendFonts);
    std::swap(multiCellSymbols(), d.multiCellSymbols);
    std::swap(*drawingObjects(kSymbolPictureObjectSet), d.pictureObjects);
    std::swap(mcsObjectInfos(), d.pictureObjectInfos);
    std::swap(*drawingTexts(kSymbolPictureObjectSet), d.pictureTexts);
    std::swap(groupMembers(GroupKind::Switch), d.switchMembers);
    std::swap(groupRanges(GroupKind::Switch), d.switchRanges);
    std::swap(groupMembers(GroupKind::Breaker), d.breakerMembers);
    std::swap(groupRanges(GroupKind::Breaker), d.breakerRanges);
    std::swap(wireLabelCounts(), d.labelCounts);
    std::swap(idBoxTexts(), d.idBoxTexts);
    wireLabelPage() = d.labelPage;
    labelTextFormat() = d.labelFormat;

    // Channel 1 without a sound keeps what it held; 2..20 start cleared.
    CLEARALLSOUNDEFFECTCHANNELS(2);
    // A channel with a sound number of 0 or less counts as empty and is not stored.
    for (int32_t c = 1; c <= kStoredSoundChannels; ++c)
        if (d.channels[c].SoundNumber > 0) storeSoundChannel(kDiagramChannelSet, c, d.channels[c]);

    // The lines were only staged during the parse, so a load that fails adds nothing to the log
    // window.
    const user::HWND log = logSettings(kTroubleshootingLog).listWindow;
    for (const std::string& line : d.logLines) user::ListBox_AddString(log, line.c_str());
    for (int32_t clip = 1; clip <= kStoredJumperClips; ++clip) {
        ProbeRecord* record = jumperRecord(clip);
        const auto& v = d.clips[clip];
        // The order of these fields is the order of the values in the file. Files before 1.13
        // leave all values at zero, and these are set too, so no clip keeps its place from the
        // diagram before.
        const std::array<ProbeState, kJumperClipValues> fields = {kProbeRung, kProbePlane, kProbeColumn, kProbeMirroring,
                                                      kProbeConnection};
        for (size_t i = 0; i < fields.size(); ++i) setProbeStateValue(*record, fields[i], v[i]);
    }
}

// Font indexes beyond the font table take "Arial", appended only when some
// index needs it: an unused name would have the program report a missing font
// on every load where Arial is not installed.
void repairInvalidFontIndexes()
{
    // Taken once, before "Arial" may be appended. The test thus stays the same for all users of
    // the table: with 5 as the last index, an index of 6 is repaired even after the table has
    // grown.
    const int32_t upper = fontTable().upper();
    int32_t arial = 0;
    const auto arialIndex = [&] {
        // Zero marks that the font has not been asked for yet, so it is added once at most and
        // every repaired index shares the same entry.
        if (arial == 0) arial = addFontName("Arial");
        return arial;
    };
    for (TextStyleKind kind : {TextStyleKind::Description, TextStyleKind::WireId, TextStyleKind::TerminalId}) {
        rw::FONTOPTIONS* window0 = textStyle(kind, 0);
        if (!window0 || window0->FontIndex <= upper) continue;
        window0->FontIndex = arialIndex();
        // Each style is held for window 0 and at 100 percent. Only the former is tested, but both
        // get the new index so that they do not drift apart.
        textStyleAt100(kind).FontIndex = window0->FontIndex;
    }
    const FontIndexVisitor repair = [&](int32_t& index) {
        if (index > upper) index = arialIndex();
    };
    // Either visitor may be unset, in which case there are no such objects to repair through it.
    if (fontIndexUsers().drawingObjects) fontIndexUsers().drawingObjects(repair);
    if (fontIndexUsers().multiCellSymbolObjects) fontIndexUsers().multiCellSymbolObjects(repair);
}

// Wire cells outside multi-cell symbols hold no text pointers. Only a
// listed cell can be a wire: the others are zeroed.
void clearWireCellTexts(const std::vector<CellAddress>& listedCells)
{
    for (const CellAddress& place : listedCells) {
        PackedCell* cell = ladderCell(place.rung, place.plane, place.column);
        // A symbol code of -1 marks a wire cell. The cells are read from the engine, so the tables
        // must have been installed by now.
        if (!cell || cellValue(*cell, cellfield::kSymbolCode) != -1) continue;
        int32_t symbol = 0;
        if (ISCELLPARTOFMULTICELLSYMBOL(place.rung, place.plane, place.column, symbol) != 0) continue;
        for (CellField field :
             {cellfield::kWireIdText1, cellfield::kWireIdText2, cellfield::kIdBoxText1, cellfield::kIdBoxText2})
            setCellValue(*cell, field, -1);
    }
}

// What older files lack or hold in another form, made current in the
// installed tables before the wire cells are tidied.
void upgradeInstalledTables(const StagedDiagram& d)
{
    // The counterpart of the test in readSectionsFrom104: exactly the files from which no channels
    // were read get the standard ones.
    if (d.version <= kVersion105) setStandardSoundChannels();
    if (d.from(kVersion108)) return;
    // Both calls work from the staged texts, which were never swapped into the engine. They need
    // the installed descriptions and ID-box texts as their target.
    moveOldWireTextsToDescriptions(d.oldWireTexts);
    moveOldWireTextsToIdBoxes(d.oldWireTexts);
}

void tidyAfterLoad(const StagedDiagram& d)
{
    SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(kReferenceDisplayEntry);
    clearWireCellTexts(d.listedCells);
    removeGroupContainersAndInvalidObjects();
    REMOVEINVALIDDRAWINGTEXTPROCEDURE(kDiagramObjectSet);
    repairInvalidFontIndexes();
    SETALLMULTICELLSYMBOLOBJECTVALUES();
    SETALLMULTICELLSYMBOLOUTLINERECTS();
    SETALLMULTICELLSYMBOLPICTUREITEMPTRS();
    // Files before 1.05 store no grid references, so theirs are set once more after the steps
    // above, which may have removed objects and changed the multi-cell symbols.
    if (!d.from(kVersion105)) SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(kReferenceDisplayEntry);
}

enum class FileExtraction { None, DocumentsAndPictures };

DiagramLoadResult loadImage(std::span<const uint8_t> bytes, FileExtraction extraction)
{
    DiagramLoadResult result;
    const HeaderCheck header = checkHeader(bytes);
    if (header.error.failed()) {
        result.error = header.error;
        return result;
    }
    // This version is not parsed here. Only the number goes back, without an error, and the
    // engine's tables are left alone.
    if (header.version == kHandedBackVersion) {
        result.version = kHandedBackVersion;
        return result;
    }
    try {
        // Kept on the heap because of its large fixed arrays, and freed on every way out of the
        // block, including the early returns.
        auto staged = std::make_unique<StagedDiagram>();
        result.error = parseDiagram(bytes, header.version, *staged);
        if (result.error.failed()) return result;
        if (extraction == FileExtraction::DocumentsAndPictures) {
            // The documents come before the pictures because they can still fail the load. Picture
            // files replace existing ones and cannot be undone, so they are touched only once the
            // documents are written.
            result.error = extractDocuments(*staged, result.documents);
            if (result.error.failed()) return result;
            extractLegendPictures(*staged);
        }
        installTables(*staged);
        if (staged->damagedRanges)
            user::MessageBoxA(0, kCorruptRangesText, kCorruptRangesCaption,
                              user::MB_OK | user::MB_TASKMODAL | user::MB_SETFOREGROUND);
        // Runs after the install, as it works on the engine's tables, and before the tidy-up,
        // which expects them in their current form.
        upgradeInstalledTables(*staged);
        tidyAfterLoad(*staged);
        result.exportName = std::move(staged->exportName);
        result.version = header.version;
    } catch (const std::bad_alloc&) {
        // The files must be removed before the result is reset, since the reset loses their paths.
        removeFiles(result.documents);
        result = {};
        result.error = {runtimeerror::kOutOfMemory, runtimeErrorText(runtimeerror::kOutOfMemory)};
    }
    return result;
}

} // namespace

DiagramLoadResult loadDiagram(const std::string& path)
{
    DiagramLoadResult result;
    rw::ByteBuffer bytes;
    struct stat status {};
    int readErrno = 0;
    // An empty path counts as a missing file and is not passed to the disk read. The caller gets
    // the same code as for a file that does not exist.
    const int32_t error = path.empty() ? runtimeerror::kFileNotFound
                                       : readWholeFile(path, bytes, kMostDiagramFileBytes, &status, &readErrno);
    if (error == runtimeerror::kFileNotFound || error == runtimeerror::kPathNotFound) {
        result.error = {kLoadMissingOrEmpty, "The diagram file could not be found."};
        return result;
    }
    // Written in place by another program all the while the reader waited.
    if (readErrno == EBUSY) {
        result.error = {kLoadFileError, "The file is being saved by another program"};
        return result;
    }
    if (error != 0) {
        result.error = {kLoadFileError, runtimeErrorText(error)};
        return result;
    }
    // Noted before the parse, so it also happens for a file that then turns out to be damaged or
    // of the wrong kind.
    noteDiagramFile(bytes, rw::fileStampOf(status));
    // The byte buffer is a local of this function and lives until loadImage returns, which the
    // staged views of documents and pictures depend on.
    return loadImage(bytes, FileExtraction::DocumentsAndPictures);
}

// Makes no files: the document paths in the result stay empty and the picture files of the slots
// are not touched.
DiagramLoadResult loadDiagramImage(std::span<const uint8_t> bytes) { return loadImage(bytes, FileExtraction::None); }

} // namespace rw16

namespace {

// MARKNEXTLOADSAVESHOWNATONCE's mark, which the next LOADDIAGRAM takes.
bool nextLoadAnswersSaveShownAtOnce = false;

// A stored text cut to the caller's blank-filled buffer or padded with blanks to it.
void fillPadded(char* buffer, const std::string& text)
{
    if (!buffer) return;
    std::string padded = text;
    // Padded to the length the buffer holds now, so it must be a terminated string. A buffer of 10
    // blanks and the text "plan" give "plan" and 6 blanks; a longer text is passed on uncut.
    padded.resize(std::max(padded.size(), std::strlen(buffer)), ' ');
    rw16::fillCallerBuffer(buffer, padded);
}

} // namespace

void MARKNEXTLOADSAVESHOWNATONCE() { nextLoadAnswersSaveShownAtOnce = true; }

float LOADDIAGRAM(char* path, int32_t& fileType, int32_t&, char* mainDocument, char*, char* workbookDocument,
                  char* notesDocument, char* exportName, int32_t& errorCode, char* errorText)
{
    const std::string trimmed = rw::le::trim(rw16::callerText(path));
    if (path) {
        // The trimmed path is written back, so the caller goes on with the same path that was
        // loaded.
        std::memcpy(path, trimmed.data(), trimmed.size());
        path[trimmed.size()] = '\0';
    }
    // Taking the mark also clears it, so it serves one load even if that load fails. The object is
    // named so that it lasts until the function returns, not just for this line.
    const rw::SaveShownAnsweredAtOnce saveShown(std::exchange(nextLoadAnswersSaveShownAtOnce, false));
    const rw16::DiagramLoadResult result = rw16::loadDiagram(trimmed);
    if (result.error.failed()) {
        errorCode = result.error.code;
        // Other codes leave the caller's text buffer as it was.
        if (result.error.code == rw16::kLoadFileError) rw16::fillCallerBuffer(errorText, result.error.text);
        return 0.0f;
    }
    // Returned before the file type is set, so the caller can tell that nothing was loaded here
    // from the version alone.
    if (result.version == rw16::diagramfile::kHandedBackVersion) return result.version;
    fileType = static_cast<int32_t>(rw::FileHeaderType::LadderDiagram);
    // Indexed by document number. The second entry has no buffer and is passed over by the loop,
    // as are documents the file does not hold; their buffers keep what the caller put there.
    char* documentBuffers[rw16::kDiagramDocuments] = {mainDocument, nullptr, workbookDocument, notesDocument};
    for (size_t d = 0; d < rw16::kDiagramDocuments; ++d)
        if (documentBuffers[d] && !result.documents[d].empty())
            rw16::fillCallerBuffer(documentBuffers[d], result.documents[d]);
    if (!result.exportName.empty()) fillPadded(exportName, result.exportName);
    return result.version;
}

void GETDIAGRAMFILESTAMP(uint64_t& device, uint64_t& inode, int64_t& size, int64_t& modifiedNs, int64_t& changedNs)
{
    const rw::FileStamp stamp = rw16::lastDiagramFileStamp();
    device = stamp.device;
    inode = stamp.inode;
    size = stamp.size;
    modifiedNs = stamp.modifiedNs;
    changedNs = stamp.changedNs;
}
