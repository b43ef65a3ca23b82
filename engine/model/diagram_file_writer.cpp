// The diagram file writer. The whole file is built in memory and then
// written beside the target and renamed over it, so a failed save never
// leaves a half-written file in place of a good one.

#include "engine/model/diagram_file.h"

#include "engine/display/crossover_options.h"
#include "engine/model/assignments.h"
#include "engine/model/caller_text.h"
#include "engine/model/circuit_tables.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/diagram_file_format.h"
#include "engine/model/display_context.h"
#include "engine/model/file_routines.h"
#include "engine/model/drawing_layer.h"
#include "engine/model/file_signatures.h"
#include "engine/model/ladder_cells.h"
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
#include "platform/user/user.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/cut_off_copies.h"
#include "shared/file_names.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <utility>

namespace rw16 {
namespace {

using namespace diagramfile;
using rw::le::Writer;

// Indexed by document number in the order SAVEDIAGRAM passes its paths: main, labels, workbook,
// notes. The text at d goes out with result code -(d + 1), so the two must stay in step.
constexpr const char* kMissingDocumentTexts[kDiagramDocuments] = {
    "The temporary main document file could not be found.",
    "The temporary labels document file could not be found.",
    "The temporary workbook document file could not be found.",
    "The temporary note document file could not be found.",
};

// A path of nothing but blanks counts as no document. Code that goes on to use a path trims it
// again, so padding around a real name does no harm.
bool isBlank(std::string_view path) { return rw::le::trim(path).empty(); }

// Runs before anything is changed, so a missing document leaves the tables as they were. The
// failure code is negative and names the document: -1 for the main document, -4 for the notes.
DiagramFileResult checkDocumentsExist(const DiagramDocumentPaths& documents, const DiagramDocumentBytes& given,
                                      const DiagramDocumentLengths& apart, DiagramCopy copy)
{
    for (size_t d = 0; d < kDiagramDocuments; ++d) {
        // A bare length comes without bytes to store, so it is accepted only when the documents
        // are left out of the image. In every other kind of save it is reported as a missing
        // document: a length for the workbook (2) in a user's save returns -3.
        if (apart[d] && copy != DiagramCopy::InMemoryDocumentsApart)
            return {-static_cast<int32_t>(d) - 1, kMissingDocumentTexts[d]};
        // Bytes or a length handed over take the place of the path, so the path is not looked at.
        // A blank path is no error either; writeDocument stores such a document with length 0.
        if (given[d] || apart[d] || isBlank(documents[d])) continue;
        std::error_code ignored;
        // With an error code passed, exists returns false rather than throwing, so a path that
        // cannot be examined is reported as missing too.
        if (!std::filesystem::exists(rw::fileSystemPath(rw::le::trim(documents[d])), ignored))
            return {-static_cast<int32_t>(d) - 1, kMissingDocumentTexts[d]};
    }
    return {};
}

// The terminal-ID style's font index doubles as the mark that the file holds
// that style and the ID-box texts, so a style without a font (index below 1)
// takes the font table's "Arial" rather than hide both from every reader.
void giveTerminalStyleAFont()
{
    rw::FONTOPTIONS& style = textStyleAt100(TextStyleKind::TerminalId);
    if (style.FontIndex >= 1) return;
    const int32_t arial = addFontName("Arial");
    style.FontIndex = arial;
    // The entries of windows 0 and 1 are mended along with the 100 % style. A window that has no
    // style is skipped, and one that already has a font keeps it.
    for (int32_t window = 0; window <= 1; ++window)
        if (rw::FONTOPTIONS* copy = textStyle(TextStyleKind::TerminalId, window); copy && copy->FontIndex < 1)
            copy->FontIndex = arial;
}

// Works on the live tables, not on a copy, and its changes stay even if the save fails later. It
// must come before buildCountBlock, because what it removes or adds changes the counts.
void tidyBeforeSave()
{
    giveTerminalStyleAFont();
    UPDATEFONTTABLE();
    REMOVEINVALIDDRAWINGOBJECTS();
    REMOVEINVALIDDRAWINGTEXTPROCEDURE(kDiagramObjectSet);
    SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(kReferenceDisplayEntry);
    OwnerInformation& owner = ownerInformation();
    // Owner information that starts with a zero byte is taken as empty and becomes all spaces, so
    // the block that writeFixedPart copies out whole holds no zeros in that case.
    if (owner[0] == '\0') owner.fill(' ');
}

// An empty table may report a negative upper bound. It is counted as 0, which makes the loops from
// 1 to the count write nothing.
int32_t boundOf(int32_t upper) { return upper < 0 ? 0 : upper; }
template <class T> int32_t boundOf(const EngineArray<T>& table) { return boundOf(table.upper()); }

// The drawing objects a file holds: every one but the group container.
int32_t storedDrawingObjects()
{
    // writeDrawingObjects skips the container by the same test. The two must agree, or the count
    // word would promise a different number of records than follow.
    const auto objects = objectRecords(*drawingObjects(kDiagramObjectSet));
    return static_cast<int32_t>(std::count_if(objects.begin(), objects.end(),
                                              [](const rw::DRAWINGOBJECT& o) { return !isGroupContainer(o); }));
}

// The image being built, with the places patched once their values are known
// and the first reason the diagram does not fit the format.
class ImageWriter {
public:
    // Sections are appended here in file order. Values known only later are written as zeros first
    // and then set through the patch calls.
    Writer out;
    // Empty while the diagram fits. Building goes on after a refusal, and saveDiagram looks at it
    // once, when the image is complete.
    std::string refusal;
    // Documents given are left apart (DiagramCopy::InMemoryDocumentsApart):
    // the place of each one's bytes, and their sum.
    bool documentsApart = false;
    // By document number; -1 means that no bytes were left apart for that document.
    std::array<int64_t, kDiagramDocuments> documentPlaces{-1, -1, -1, -1};
    // These bytes are not in `out`, so saveDiagram adds them when it compares the size with the
    // limit for a whole file.
    size_t bytesApart = 0;

    // A 0-based offset, the form the patch calls take. With 1000 bytes written this is 1000, while
    // storedPosition gives 1001 for the same place.
    size_t position() const { return out.size(); }
    // A 1-based position as the file stores it.
    int32_t storedPosition() const { return static_cast<int32_t>(out.size() + 1); }

    // Keeps the first reason and ignores later ones, which may only follow from it.
    void refuse(std::string text)
    {
        if (refusal.empty()) refusal = std::move(text);
    }

    void countedText(std::string_view text)
    {
        if (text.size() > static_cast<size_t>(kLongestCountedText)) {
            refuse("A text of " + std::to_string(text.size()) + " characters is longer than the " +
                   std::to_string(kLongestCountedText) + " a diagram file can store.");
            // The text is cut so that the 16-bit length and the bytes after it still agree while
            // the rest is built. The shortened form is never saved, because the refusal stops the
            // save.
            text = text.substr(0, kLongestCountedText);
        }
        out.i16(static_cast<int16_t>(text.size()));
        out.bytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    }

    void texts(const TextArray& texts, int32_t count)
    {
        for (int32_t i = 1; i <= count; ++i) countedText(textAt(texts, i));
    }

    // Writes both ends of the range, and nothing when last is below first. An element the table
    // does not have is written as a default record, so the number of records matches the count and
    // the sections behind it stay in place.
    template <class T> void records(const EngineArray<T>& table, int32_t first, int32_t last)
    {
        for (int32_t i = first; i <= last; ++i) {
            const T* record = table.at(i);
            putRecord(out, record ? *record : T{});
        }
    }

    // Patches hold offsets, not pointers, because the buffer may move when it grows. They are
    // applied together in take().
    void patchI16(size_t at, int16_t value) { patches16.push_back({at, value}); }
    void patchI32(size_t at, int32_t value) { patches32.push_back({at, value}); }
    void patchI64(size_t at, int64_t value) { patches64.push_back({at, value}); }

    // Ends the building: the buffer is moved out and the patches are set in it. Every offset must
    // lie inside the bytes already written, since nothing checks it here. Call it once, after the
    // last section.
    std::vector<uint8_t> take()
    {
        std::vector<uint8_t> bytes = out.take();
        for (const auto& [at, v] : patches16) rw::le::storeI16(bytes.data() + at, v);
        for (const auto& [at, v] : patches32) rw::le::storeI32(bytes.data() + at, v);
        for (const auto& [at, v] : patches64) rw::le::storeI64(bytes.data() + at, v);
        return bytes;
    }

private:
    template <class V> struct Patch {
        size_t at;
        V value;
    };
    std::vector<Patch<int16_t>> patches16;
    std::vector<Patch<int32_t>> patches32;
    std::vector<Patch<int64_t>> patches64;
};

// `upper` is kept at 32 bits so that a count too large for the file is seen before it is narrowed.
// `what` names the table in the refusal.
struct CountSource {
    CountWord word;
    int32_t upper;
    const char* what;
};

// Takes all counts in one place, after the tidying. The later sections loop over these counts and
// not over the tables' own bounds, so the tables must not change size until the image is built.
// Words without a source here stay 0.
CountBlock buildCountBlock(ImageWriter& image)
{
    const CountSource sources[] = {
        {kPowerPointsWord, boundOf(powerPoints()), "power points"},
        {kTransformersWord, boundOf(transformers()), "transformers"},
        {kDrawRangesWord, boundOf(drawRanges()), "symbol draw ranges"},
        {kPrimitivesWord, boundOf(symbolPrimitives()), "symbol draw primitives"},
        {kSymbolsWord, boundOf(symbolTable()), "symbols"},
        {kAssignmentsWord, boundOf(assignmentTable()), "assignments"},
        {kAssignmentRangesWord, boundOf(assignmentRanges()), "assignment ranges"},
        {kCommonPointsWord, boundOf(commonPoints()), "common points"},
        {kCommonPointRangesWord, boundOf(commonPointRanges()), "common-point ranges"},
        {kSwitchMembersWord, boundOf(groupMembers(GroupKind::Switch)), "switch-group members"},
        {kSwitchRangesWord, boundOf(groupRanges(GroupKind::Switch)), "switch groups"},
        {kBreakerMembersWord, boundOf(groupMembers(GroupKind::Breaker)), "circuit-breaker-group members"},
        {kBreakerRangesWord, boundOf(groupRanges(GroupKind::Breaker)), "circuit-breaker groups"},
        {kDescriptionTextsWord, boundOf(descriptionTexts()), "description texts"},
        {kScriptStepsWord, boundOf(scriptSteps()), "script steps"},
        {kLabelCountsWord, boundOf(wireLabelCounts()), "wire-number label counts"},
        {kDrawingObjectsWord, storedDrawingObjects(), "drawing objects"},
        {kDrawingTextsWord, boundOf(*drawingTexts(kDiagramObjectSet)), "drawing texts"},
        {kFontNamesWord, boundOf(fontTable()), "fonts"},
        {kMultiCellSymbolsWord, boundOf(multiCellSymbols()), "multi-cell symbols"},
        {kMultiCellObjectsWord, boundOf(*drawingObjects(kSymbolPictureObjectSet)), "multi-cell picture objects"},
        {kMultiCellTextsWord, boundOf(*drawingTexts(kSymbolPictureObjectSet)), "multi-cell picture texts"},
        {kLegendObjectsWord, boundOf(legendObjects()), "legend objects"},
        {kLegendTextsWord, boundOf(legendTexts()), "legend texts"},
        {kLegendFontNamesWord, boundOf(legendFontNames()), "legend fonts"},
        {kLegendPictureReferencesWord, GETTOTALLEGENDBITMAPOBJECTSWITHPICTURES(), "legend picture references"},
        {kTextLayoutWord, ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(0, 0), "text layout type"},
        {kIdBoxTextsWord, boundOf(idBoxTexts()), "ID-box texts"},
        {kTerminalStyleMarkWord, textStyleAt100(TextStyleKind::TerminalId).FontIndex, "terminal-ID font index"},
    };
    CountBlock counts{};
    for (const CountSource& source : sources) {
        // The lower limit matters for sources that do not go through boundOf, such as the text
        // layout type and the font index, which could be negative.
        if (source.upper > kLargestCount || source.upper < std::numeric_limits<int16_t>::min())
            image.refuse("The diagram holds " + std::to_string(source.upper) + " " + source.what +
                         ", more than the " + std::to_string(kLargestCount) + " a diagram file can store.");
        // Also done for a refused count, which may wrap: 40000 becomes -25536. The loops then
        // write nothing, and the image is dropped in the end.
        counts[source.word] = static_cast<int16_t>(source.upper);
    }
    return counts;
}

// Widens the stored word to the 32-bit type the loops and bounds use.
int32_t count(const CountBlock& counts, CountWord word) { return counts[word]; }

// Two bytes for the rung, one for the plane and two for the column, laid out as writeCells stores
// them.
constexpr size_t kCellPlaceBytes = 5; // rung, plane, column before the listed cells

// Only feeds the estimate of the image size. On an error file_size returns the largest possible
// value, which would spoil the sum, so 0 is returned instead; a file that cannot be read is
// reported later by appendFile.
uintmax_t fileBytes(const std::string& path)
{
    std::error_code ignored;
    const uintmax_t bytes = isBlank(path) ? 0 : std::filesystem::file_size(rw::fileSystemPath(rw::le::trim(path)), ignored);
    return ignored ? 0 : bytes;
}

// The occupied cells in the table's order: columns, the two planes, then
// rungs (the file lists them by rungs, columns, then planes; the table's
// order reads its memory straight through, where the file's would leap a
// column of cells from one to the next).
template <class Visit> void forEachOccupiedCellInTableOrder(DiagramExtent size, Visit visit)
{
    // Rungs, columns and planes are 1-based or named, and a place without a cell is passed over.
    // For any one rung the visits come by rising column, vertical plane first. writeCells depends
    // on that, so these loops cannot be reordered freely.
    for (int32_t c = 1; c <= size.columns; ++c)
        for (int32_t p : {kVerticalPlane, kHorizontalPlane})
            for (int32_t r = 1; r <= size.rungs; ++r)
                if (const PackedCell* cell = ladderCell(r, p, c); cell && isOccupied(*cell)) visit(r, p, c, *cell);
}

size_t occupiedCells(DiagramExtent size)
{
    size_t occupied = 0;
    forEachOccupiedCellInTableOrder(size, [&](int32_t, int32_t, int32_t, const PackedCell&) { ++occupied; });
    return occupied;
}

// What the small tables and texts, which are not counted, are allowed: room
// reserved but never written costs no memory, while a buffer that grows past
// its room copies the whole image (documents and all) once more.
constexpr size_t kSmallPartsAllowance = 256 * 1024;

// The bytes of the image's large parts as the counts say (the listed cells,
// the crossover bytes, the drawing objects with their grid references and the
// documents) with room for the small tables and texts. Reserved up front, so
// the buffer rarely grows.
size_t expectedImageBytes(const CountBlock& counts, DiagramExtent size, const DiagramDocumentPaths& documents,
                          const DiagramDocumentBytes& given)
{
    // One crossover byte is stored for every rung and column, occupied or not. Negative extents
    // count as 0, so that the cast to an unsigned type cannot produce a huge product.
    const size_t crossovers =
        static_cast<size_t>(std::max(size.rungs, 0)) * static_cast<size_t>(std::max(size.columns, 0));
    // A refused count may have wrapped below zero, which would turn into an enormous size here.
    const size_t objects = static_cast<size_t>(std::max(count(counts, kDrawingObjectsWord), 0));
    size_t bytes = occupiedCells(size) * (kCellPlaceBytes + sizeof(PackedCell)) + crossovers +
                   objects * (rw::kPackedSize<rw::DRAWINGOBJECT> + sizeof(rw::DrawingObjectGridReference));
    for (size_t d = 0; d < kDiagramDocuments; ++d) bytes += given[d] ? given[d]->size() : fileBytes(documents[d]);
    // Adds an eighth and the fixed allowance: large parts of 8 MB reserve 9 MB and 256 KB. The cap
    // is the file limit, since an image beyond it is refused anyway.
    return std::min<size_t>(bytes + bytes / 8 + kSmallPartsAllowance, kMostDiagramFileBytes);
}

// The order and width of each write is the file format. The drawing-layer and legend positions are
// patched at constant offsets, so anything added or resized ahead of their two zero fields would
// send those patches to the wrong bytes.
void writeFixedPart(ImageWriter& image, const CountBlock& counts, DiagramExtent size)
{
    Writer& out = image.out;
    out.bytes(diagramHeaderTemplate().encode());
    putRecord(out, projectAccessBlock());
    const OwnerInformation& owner = ownerInformation();
    out.bytes({reinterpret_cast<const uint8_t*>(owner.data()), owner.size()});
    out.fill(' ', kReservedTextCount * kReservedTextLength);
    // Word 0 is not part of the file; the stored words run from 1 to kLastCountWord.
    for (size_t w = 1; w <= kLastCountWord; ++w) out.i16(counts[w]);
    putRecord(out, textStyleAt100(TextStyleKind::Description));
    putRecord(out, textStyleAt100(TextStyleKind::WireId));
    // saveDiagram has already refused extents above kLargestCount, so in an image that gets saved
    // the narrowing keeps the value.
    out.i16(static_cast<int16_t>(size.rungs));
    out.i16(static_cast<int16_t>(size.columns));
    out.i32(0); // drawing-layer section position, patched
    out.i32(0); // legend section position, patched
    rw::DisplayRecordPacked display{};
    // Only the reference entry is stored, repeated for each display slot of the format. The symbol
    // sizes below are treated the same way, so what the other entries hold does not reach the
    // file.
    rw::narrow(*displayRecord(kReferenceDisplayEntry), display);
    for (size_t i = 0; i < kStoredDisplayEntries; ++i) out.bytes(display);
    rw::SymbolSizePacked symbol{};
    rw::narrow(*symbolSize(kReferenceDisplayEntry), symbol);
    for (size_t i = 0; i < kStoredDisplayEntries; ++i) out.bytes(symbol);
    out.u8(crossoverOptions()[kCrossoverConnectionStyle]);
    out.u8(crossoverOptions()[kCrossoverNoConnectionStyle]);
}

// The occupied cells in file order (rungs, columns, then planes): their
// places, then the cells. Met in the table's order, each goes to its slot:
// counted rung by rung first, a rung's cells come in file order already.
void writeCells(ImageWriter& image, DiagramExtent size)
{
    // Two more entries than rungs: index 0 is unused, and rung r is counted at r + 1, which
    // reaches rungs + 1.
    std::vector<size_t> next(static_cast<size_t>(std::max(size.rungs, 0)) + 2, 0); // a rung's next slot
    forEachOccupiedCellInTableOrder(size, [&](int32_t r, int32_t, int32_t, const PackedCell&) {
        ++next[static_cast<size_t>(r) + 1];
    });
    // Turns counts into starting slots. Three rungs with 2, 0 and 1 cells give 0 0 2 0 1 and then
    // 0 0 2 2 3: rung 1 starts at slot 0, rung 3 at slot 2, and the last entry is the total, 3.
    for (size_t r = 1; r < next.size(); ++r) next[r] += next[r - 1];
    const size_t listed = next.back();
    if (listed > static_cast<size_t>(kLargestCount))
        image.refuse("The diagram holds " + std::to_string(listed) + " occupied cells, more than the " +
                     std::to_string(kLargestCount) + " a diagram file can store.");
    image.out.i16(static_cast<int16_t>(listed));
    // Room for all places followed by all cells, filled out of order below. Nothing may be
    // appended to the image until the second pass ends, because growth could move the buffer under
    // these two pointers.
    uint8_t* const places = image.out.extend(listed * (kCellPlaceBytes + sizeof(PackedCell)));
    uint8_t* const cells = places + listed * kCellPlaceBytes;
    // This pass must meet exactly the cells the first one counted. An extra cell would run into
    // the next rung's slots or past the reserved room.
    forEachOccupiedCellInTableOrder(size, [&](int32_t r, int32_t p, int32_t c, const PackedCell& cell) {
        // Takes the rung's next free slot and moves it on, so the cells of a rung keep the order
        // in which they are visited.
        const size_t slot = next[static_cast<size_t>(r)]++;
        uint8_t* place = places + slot * kCellPlaceBytes;
        rw::le::storeI16(place, static_cast<int16_t>(r));
        place[2] = static_cast<uint8_t>(p);
        rw::le::storeI16(place + 3, static_cast<int16_t>(c));
        std::memcpy(cells + slot * sizeof(PackedCell), cell.data(), sizeof(PackedCell));
    });
}

// The bytes carry no index; a reader finds one by its place, (r - 1) * columns + c - 1. With 10
// columns, rung 3 column 4 is byte 23. A missing byte is therefore written as 0 and not skipped.
void writeCrossovers(ImageWriter& image, DiagramExtent size)
{
    for (int32_t r = 1; r <= size.rungs; ++r)
        for (int32_t c = 1; c <= size.columns; ++c) {
            const uint8_t* byte = crossoverByte(r, c);
            image.out.u8(byte ? *byte : 0);
        }
}

// The objects with their grid references, `objects` of them (the group
// container left out).
void writeDrawingObjects(ImageWriter& image, int32_t objects)
{
    // Fills the field left at zero in the fixed part. It is set even when no objects follow, and
    // then points at the drawing texts.
    image.patchI32(kDrawingLayerPositionOffset, image.storedPosition());
    DrawingObjectArray& set0 = *drawingObjects(kDiagramObjectSet);
    int32_t written = 0;
    // Walks the whole table but stops at the stored count, so no more records are written than the
    // count word announces.
    for (int32_t i = 1; i <= set0.upper() && written < objects; ++i) {
        rw::DRAWINGOBJECT& object = *set0.at(i);
        if (isGroupContainer(object)) continue;
        // Cleared in the live table as well as in the file, since the object is a reference into
        // it.
        object.Spare4 = 0;
        putRecord(image.out, object);
        // Looked up by the table index i, not by `written`: the references run parallel to the
        // full table, and the two numbers differ once the container has been skipped.
        const rw::DrawingObjectGridReference* reference = gridReferences().at(i);
        putRecord(image.out, reference ? *reference : rw::DrawingObjectGridReference{});
        ++written;
    }
}

// Appends a whole file's bytes to the image. 0 or the run-time error number.
int32_t appendFile(ImageWriter& image, const std::string& path, int64_t& length)
{
    rw::ByteBuffer bytes;
    // An error returns before `length` is set or the image grows, and the callers pass it up to
    // end the save.
    if (const int32_t error = readWholeFile(path, bytes, kMostDiagramFileBytes)) return error;
    // An empty buffer may have a null data pointer, which memcpy must not be given even for 0
    // bytes.
    if (!bytes.empty()) std::memcpy(image.out.extend(bytes.size()), bytes.data(), bytes.size());
    length = static_cast<int64_t>(bytes.size());
    return 0;
}

// A slot whose picture file is missing is stored with length 0.
bool pictureFileExists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::exists(rw::fileSystemPath(path), ignored);
}

// Writes a table of 8 bytes per slot, a 32-bit position and a 32-bit length, and then the pictures
// one after another. Slot 3 has its position at tableAt + 16 and its length at tableAt + 20.
int32_t writeLegendPictures(ImageWriter& image, const DiagramPictureBytes& given)
{
    // given[slot - 1] is read for every slot, so the caller's array must have just as many
    // entries.
    static_assert(std::tuple_size_v<DiagramPictureBytes> == kLegendPictureSlots);
    const size_t tableAt = image.position();
    image.out.fill(0, 8 * kLegendPictureSlots);
    for (int32_t slot = 1; slot <= kLegendPictureSlots; ++slot) {
        // A slot that no legend object uses keeps position 0 and length 0, and its picture is left
        // out even if bytes were given.
        if (GETTOTALLEGENDBITMAPOBJECTPTR(slot) <= 0) continue;
        image.patchI32(tableAt + 8 * (slot - 1), image.storedPosition());
        int64_t length = 0;
        // Bytes handed over win over the temporary file. If there is neither, the slot still gets
        // a position, with length 0.
        if (const auto& bytes = given[static_cast<size_t>(slot - 1)]) {
            image.out.bytes(*bytes);
            length = static_cast<int64_t>(bytes->size());
        } else if (const std::string path = legendPictureFile(slot); pictureFileExists(path)) {
            if (const int32_t error = appendFile(image, path, length)) return error;
        }
        image.patchI32(tableAt + 8 * (slot - 1) + 4, static_cast<int32_t>(length));
    }
    return 0;
}

// Writes an 8-byte length and then the document, taken from the first source there is: a length
// alone, bytes in memory, or the file at `path`. The length starts as 0 and is patched, so a blank
// path leaves an empty document.
int32_t writeDocument(ImageWriter& image, DiagramDocument document, const std::string& path,
                      const std::optional<std::span<const uint8_t>>& given, std::optional<int64_t> apart)
{
    const size_t lengthAt = image.position();
    image.out.i64(0);
    if (apart) { // only with the documents kept apart (checkDocumentsExist)
        image.patchI64(lengthAt, *apart);
        // The place is an offset in the image without any documents. If the main document's place
        // is 5000, the workbook's length field follows directly and its place is 5008, whatever
        // the main document's length. Whoever joins the parts must allow for the bytes already
        // inserted.
        image.documentPlaces[document] = static_cast<int64_t>(image.position());
        image.bytesApart += static_cast<size_t>(*apart);
        return 0;
    }
    if (given) {
        image.patchI64(lengthAt, static_cast<int64_t>(given->size()));
        if (image.documentsApart) {
            image.documentPlaces[document] = static_cast<int64_t>(image.position());
            image.bytesApart += given->size();
            return 0;
        }
        image.out.bytes(*given);
        return 0;
    }
    if (isBlank(path)) return 0;
    int64_t length = 0;
    if (const int32_t error = appendFile(image, rw::le::trim(path), length)) return error;
    // The length is known only after the read, so the file is not measured beforehand and the
    // stored number matches the bytes appended.
    image.patchI64(lengthAt, length);
    return 0;
}

// Takes the log from the list window itself, line by line. An error reported as a negative count
// is stored as no lines.
void writeTroubleshootingLog(ImageWriter& image)
{
    const user::HWND list = logSettings(kTroubleshootingLog).listWindow;
    const int lines = std::max(user::ListBox_GetCount(list), 0);
    image.out.i32(lines);
    for (int i = 0; i < lines; ++i) {
        const int length = std::max(user::ListBox_GetTextLen(list, i), 0);
        // One byte more than the text, for the zero that the list box puts at its end.
        std::string line(static_cast<size_t>(length) + 1, '\0');
        const int got = user::ListBox_GetText(list, i, line.data(), static_cast<int>(line.size()));
        // Drops the closing zero and turns an error into an empty text: for length 5 a result of 5
        // keeps five characters, and -1 keeps none. The line is written in either case, so the
        // number of lines stored above stays right.
        line.resize(static_cast<size_t>(std::clamp(got, 0, length)));
        image.countedText(line);
    }
}

void writeJumperClips(ImageWriter& image)
{
    for (int32_t clip = 1; clip <= kStoredJumperClips; ++clip) {
        // Starts at zero, so a value that the call does not set is stored as 0.
        int32_t v[kJumperClipValues]{};
        ACCESSJUMPER(2, clip, v[0], v[1], v[2], v[3], v[4]);
        for (int32_t value : v) image.out.i32(value);
    }
}

// The sequence of sections is the format, and most of them can be found only by reading the ones
// before. Lengths come from `counts`, the same numbers the fixed part stores. The first read error
// ends the work; a text that is too long only leaves a refusal.
int32_t writeVariablePart(ImageWriter& image, const CountBlock& counts, DiagramExtent size,
                          const DiagramDocumentPaths& documents, const DiagramDocumentBytes& given,
                          const DiagramDocumentLengths& apart, const DiagramPictureBytes& pictures,
                          std::string_view exportName)
{
    Writer& out = image.out;
    image.records(powerPoints(), 1, count(counts, kPowerPointsWord));
    image.records(transformers(), 1, count(counts, kTransformersWord));
    writeCells(image, size);
    image.records(drawRanges(), 1, count(counts, kDrawRangesWord));
    image.records(symbolPrimitives(), 1, count(counts, kPrimitivesWord));
    image.records(symbolTable(), 1, count(counts, kSymbolsWord));
    writeCrossovers(image, size);
    image.records(assignmentTable(), 1, count(counts, kAssignmentsWord));
    image.records(assignmentRanges(), 1, count(counts, kAssignmentRangesWord));
    image.records(commonPoints(), 1, count(counts, kCommonPointsWord));
    image.records(commonPointRanges(), 1, count(counts, kCommonPointRangesWord));
    // Numbered from 0 and always written in full, so there is no count word for them.
    image.records(panelButtons(), 0, static_cast<int32_t>(kPanelButtonsStored) - 1);
    // Here the word is the upper index of a table that starts at 0: a value of 5 writes six
    // records, 0 to 5, and a value of 0 still writes one.
    image.records(scriptSteps(), 0, count(counts, kScriptStepsWord));
    image.texts(descriptionTexts(), count(counts, kDescriptionTextsWord));
    writeDrawingObjects(image, count(counts, kDrawingObjectsWord));
    image.texts(*drawingTexts(kDiagramObjectSet), count(counts, kDrawingTextsWord));
    image.texts(fontTable(), count(counts, kFontNamesWord));

    // The second zero field of the fixed part, pointing at the legend sizes that follow.
    image.patchI32(kLegendPositionOffset, image.storedPosition());
    for (int32_t which = kLegendWidth; which <= kLegendTop; ++which) out.i16(static_cast<int16_t>(legendSize(which)));
    image.records(legendObjects(), 1, count(counts, kLegendObjectsWord));
    image.texts(legendTexts(), count(counts, kLegendTextsWord));
    image.texts(legendFontNames(), count(counts, kLegendFontNamesWord));
    // With no picture references even the slot table is left out, so the count word alone tells
    // whether it is there.
    if (count(counts, kLegendPictureReferencesWord) != 0)
        if (const int32_t error = writeLegendPictures(image, pictures)) return error;

    // The objects and their infos are written with the same count, one info for each object; an
    // info that does not exist becomes a default record.
    const int32_t pictureObjects = count(counts, kMultiCellObjectsWord);
    image.records(multiCellSymbols(), 1, count(counts, kMultiCellSymbolsWord));
    image.records(*drawingObjects(kSymbolPictureObjectSet), 1, pictureObjects);
    image.records(mcsObjectInfos(), 1, pictureObjects);
    image.texts(*drawingTexts(kSymbolPictureObjectSet), count(counts, kMultiCellTextsWord));
    image.records(groupMembers(GroupKind::Switch), 1, count(counts, kSwitchMembersWord));
    image.records(groupRanges(GroupKind::Switch), 1, count(counts, kSwitchRangesWord));
    image.records(groupMembers(GroupKind::Breaker), 1, count(counts, kBreakerMembersWord));
    image.records(groupRanges(GroupKind::Breaker), 1, count(counts, kBreakerRangesWord));

    const rw::SoundChannelRecord* channels = soundChannelSet(kDiagramChannelSet);
    // The channel set is 1-based; element 0 is not stored.
    for (int32_t c = 1; c <= kStoredSoundChannels; ++c) putRecord(out, channels[c]);
    putRecord(out, wireLabelPage());
    putRecord(out, labelTextFormat());
    image.records(wireLabelCounts(), 1, count(counts, kLabelCountsWord));
    // The labels document is not stored, although it is checked for before the save and deleted
    // after it like the others.
    for (DiagramDocument d : {kMainDocument, kWorkbookDocument, kNotesDocument})
        if (const int32_t error = writeDocument(image, d, documents[d], given[d], apart[d])) return error;
    // Tests the stored word and not the style itself, so the section is present exactly when the
    // file says so.
    if (count(counts, kTerminalStyleMarkWord) != 0) {
        putRecord(out, textStyleAt100(TextStyleKind::TerminalId));
        image.texts(idBoxTexts(), count(counts, kIdBoxTextsWord));
    }
    writeTroubleshootingLog(image);
    writeJumperClips(image);
    image.countedText(rw::le::trim(exportName));
    return 0;
}

DiagramFileResult fileError(int32_t error) { return {error, runtimeErrorText(error)}; }

// Called only once the image is kept or on disk, so a failed save leaves the temporary documents
// for another try. All four paths are removed, also those of documents given as bytes. A file that
// cannot be removed is left behind without failing the save.
void deleteDocuments(const DiagramDocumentPaths& documents)
{
    for (const std::string& path : documents) {
        if (isBlank(path)) continue;
        std::error_code ignored;
        std::filesystem::remove(rw::fileSystemPath(rw::le::trim(path)), ignored);
    }
}

// Holds the result of the latest in-memory save until it is taken or the next one replaces it.
std::vector<uint8_t>& keptDiagramImage()
{
    static std::vector<uint8_t> image;
    return image;
}

std::array<int64_t, kDiagramDocuments>& keptDocumentPlaces()
{
    static std::array<int64_t, kDiagramDocuments> places{-1, -1, -1, -1};
    return places;
}

// Image and places are replaced together, because the places are offsets into this very image.
void keepDiagramImage(std::vector<uint8_t> bytes, const std::array<int64_t, kDiagramDocuments>& documentPlaces)
{
    keptDiagramImage() = std::move(bytes);
    keptDocumentPlaces() = documentPlaces;
}

// Writes the file's bytes to `target`: a scratch copy over the file in
// place, a user's file through the writer that keeps it what it is; false, with the
// reason, when that failed.
bool writeDiagramImage(const std::filesystem::path& target, std::span<const uint8_t> bytes, DiagramCopy copy,
                std::string& reason, rw::KnownVersion* onlyOver)
{
    // A scratch copy ignores `onlyOver` and leaves the noted digest and stamp alone, so these go
    // on describing the user's file.
    if (copy == DiagramCopy::Scratch) return rw::overwriteScratchFile(target, bytes, &reason);
    rw::FileStamp written;
    // The bytes are flushed before the rename, so the new name cannot come to stand for contents
    // that have not reached the disk. `written` receives the stamp of the finished file.
    if (!rw::writeFileReplacing(target, bytes, &reason, rw::FileFlush::BeforeRename, onlyOver, &written))
        return false;
    noteDiagramFile(bytes, written);
    return true;
}

} // namespace

// Builds the complete image before anything is kept or written, so every refusal and read error
// comes while the old file is still untouched. A read error is returned at once; refusals are
// gathered and reported at the end. The in-memory kinds do not use `path`.
DiagramFileResult saveDiagram(const std::string& path, const DiagramDocumentPaths& documents,
                              std::string_view exportName, DiagramCopy copy, const DiagramDocumentBytes& given,
                              const DiagramPictureBytes& pictures, rw::KnownVersion* onlyOver,
                              const DiagramDocumentLengths& apart)
{
    if (DiagramFileResult missing = checkDocumentsExist(documents, given, apart, copy); missing.failed())
        return missing;
    tidyBeforeSave();

    ImageWriter image;
    image.documentsApart = copy == DiagramCopy::InMemoryDocumentsApart;
    const DiagramExtent size = diagramExtent();
    if (size.rungs > kLargestCount || size.columns > kLargestCount)
        image.refuse("The diagram of " + std::to_string(size.rungs) + " rungs and " + std::to_string(size.columns) +
                     " columns is larger than a diagram file can store.");
    const CountBlock counts = buildCountBlock(image);
    image.out.reserve(expectedImageBytes(counts, size, documents, given));
    writeFixedPart(image, counts, size);
    if (const int32_t error = writeVariablePart(image, counts, size, documents, given, apart, pictures, exportName))
        return fileError(error);
    // Documents left apart count too, since they belong to the file once the parts are joined.
    if (image.out.size() + image.bytesApart > kMostDiagramFileBytes)
        image.refuse("The diagram with its documents and pictures is larger than a diagram file can store.");
    // The point where an image with wrapped counts or cut texts is dropped; nothing may be kept or
    // written before it.
    if (!image.refusal.empty()) return {runtimeerror::kOverflow, image.refusal};

    if (copy == DiagramCopy::InMemory || copy == DiagramCopy::InMemoryDocumentsApart) {
        keepDiagramImage(image.take(), image.documentPlaces);
        deleteDocuments(documents);
        return {};
    }
    std::string reason;
    // A file that changed since the caller last knew it has its own code, so that it can be told
    // from a plain write error. The distinction needs `onlyOver`, whose foundChanged flag is read
    // after the attempt.
    if (!writeDiagramImage(rw::fileSystemPath(path), image.take(), copy, reason, onlyOver))
        return {onlyOver && onlyOver->foundChanged ? kSaveFileChangedOnDisk : runtimeerror::kPathFileAccessError,
                reason};
    deleteDocuments(documents);
    return {};
}

std::string diagramfile::legendPictureFile(int32_t slot)
{
    // The name belongs to this function once returned, so it is freed, but only after the path has
    // been built from it.
    char* name = GETBITMAPOBJECTTEMPFILENAME(slot);
    const std::string path = makeFullPath(temporaryFolder(), name);
    RW16_FREESTRING(name);
    return path;
}

namespace {
// Set by MARKNEXTSAVEASSCRATCH or MARKNEXTSAVEINMEMORY, taken by the next
// SAVEDIAGRAM.
DiagramCopy nextSaveCopy = DiagramCopy::UserFile;
// Set by GIVENEXTSAVEDOCUMENT, GIVENEXTSAVEDOCUMENTLENGTH and
// GIVENEXTSAVEPICTURE, taken by the next SAVEDIAGRAM.
DiagramDocumentBytes nextSaveDocuments;
DiagramDocumentLengths nextSaveDocumentLengths;
DiagramPictureBytes nextSavePictures;
// Set by EXPECTNEXTSAVEDFILE, taken by the next SAVEDIAGRAM.
std::optional<rw::KnownVersion> nextSaveKnownFile;
// Describe the last file passed to noteDiagramFile; until then they hold their default values.
rw::ContentDigest diagramFileDigest;
rw::FileStamp diagramFileStamp;

// Puts the mark back to a user's file as it reads it, so a mark holds for one save only.
DiagramCopy takeSaveCopy() { return std::exchange(nextSaveCopy, DiagramCopy::UserFile); }
} // namespace

rw::ContentDigest lastDiagramFileDigest() { return diagramFileDigest; }
// Leaves an empty image behind, which frees the memory for the caller to manage. The document
// places are not cleared with it and can still be asked for.
std::vector<uint8_t> takeKeptDiagramImage() { return std::exchange(keptDiagramImage(), {}); }
std::array<int64_t, kDiagramDocuments> keptDiagramDocumentPlaces() { return keptDocumentPlaces(); }
rw::FileStamp lastDiagramFileStamp() { return diagramFileStamp; }
// The stamp must belong to the file that holds exactly these bytes, as the two are later used as a
// pair.
void noteDiagramFile(std::span<const uint8_t> bytes, const rw::FileStamp& stamp)
{
    diagramFileDigest = rw::contentDigestOf(bytes);
    diagramFileStamp = stamp;
}

} // namespace rw16

// The three marks share one setting, so the last one before the save counts.
void MARKNEXTSAVEASSCRATCH() { rw16::nextSaveCopy = rw16::DiagramCopy::Scratch; }

void MARKNEXTSAVEINMEMORY() { rw16::nextSaveCopy = rw16::DiagramCopy::InMemory; }

void MARKNEXTSAVEINMEMORYDOCUMENTSAPART() { rw16::nextSaveCopy = rw16::DiagramCopy::InMemoryDocumentsApart; }

void EXPECTNEXTSAVEDFILE(int32_t stampKnown, uint64_t device, uint64_t inode, int64_t size, int64_t modifiedNs,
                         int64_t changedNs, uint64_t digestLow, uint64_t digestHigh)
{
    rw::KnownVersion known;
    // Without a known stamp the member keeps its default, and the expected file is described by
    // its digest alone.
    if (stampKnown != 0) known.stamp = rw::FileStamp{device, inode, size, modifiedNs, changedNs};
    known.digest = {digestLow, digestHigh};
    rw16::nextSaveKnownFile = known;
}

void SETCUTOFFCOPYFOLDER(const char* folder)
{
    rw::keepCutOffCopiesIn(rw::fileSystemPath(rw16::callerText(folder)));
}

int64_t KEPTDIAGRAMIMAGESIZE() { return static_cast<int64_t>(rw16::keptDiagramImage().size()); }

// Returns -1 for a number out of range and for a document that was not left apart in the latest
// in-memory save. The labels document (1) gives -1 every time, since it has no section in the
// file.
int64_t KEPTDIAGRAMDOCUMENTPLACE(int32_t document)
{
    if (document < 0 || document >= static_cast<int32_t>(rw16::kDiagramDocuments)) return -1;
    return rw16::keptDiagramDocumentPlaces()[static_cast<size_t>(document)];
}

int32_t TAKEKEPTDIAGRAMIMAGE(uint8_t* buffer, int64_t length)
{
    // The length must equal KEPTDIAGRAMIMAGESIZE exactly. On a mismatch or a null buffer the image
    // stays kept, so the caller can ask for the size and try again; on success it is given up.
    if (!buffer || length != KEPTDIAGRAMIMAGESIZE()) return 0;
    const std::vector<uint8_t> image = rw16::takeKeptDiagramImage();
    std::copy(image.begin(), image.end(), buffer);
    return 1;
}

// Bad arguments are ignored without a report. Null bytes with length 0 are accepted and mean an
// empty document, which is not the same as none: the path is then not read.
void GIVENEXTSAVEDOCUMENT(int32_t document, const uint8_t* bytes, int64_t length)
{
    if (document < 0 || document >= static_cast<int32_t>(rw16::kDiagramDocuments) || length < 0 ||
        (!bytes && length != 0))
        return;
    // Only a view is stored, so the caller's bytes must stay in place and unchanged until
    // SAVEDIAGRAM has returned.
    rw16::nextSaveDocuments[static_cast<size_t>(document)] =
        std::span<const uint8_t>(bytes, static_cast<size_t>(length));
}

void GIVENEXTSAVEDOCUMENTLENGTH(int32_t document, int64_t length)
{
    if (document < 0 || document >= static_cast<int32_t>(rw16::kDiagramDocuments) || length < 0) return;
    // Used only by a save marked to leave the documents apart; any other save reports the document
    // as missing. If bytes are given for the same document, the length wins.
    rw16::nextSaveDocumentLengths[static_cast<size_t>(document)] = length;
}

// Slots are numbered from 1, unlike documents. As with documents, the bytes are not copied and
// must last until the save is over.
void GIVENEXTSAVEPICTURE(int32_t slot, const uint8_t* bytes, int64_t length)
{
    if (slot < 1 || slot > rw16::kLegendPictureSlots || length < 0 || (!bytes && length != 0)) return;
    rw16::nextSavePictures[static_cast<size_t>(slot - 1)] = std::span<const uint8_t>(bytes, static_cast<size_t>(length));
}

void GETDIAGRAMFILEDIGEST(uint64_t& low, uint64_t& high)
{
    const rw::ContentDigest digest = rw16::lastDiagramFileDigest();
    low = digest.low;
    high = digest.high;
}

int32_t GETFILEFLUSHCOUNT() { return static_cast<int32_t>(rw::fileFlushCount()); }

void SAVEDIAGRAM(const char* path, const char* mainDocument, const char* labelsDocument,
                 const char* workbookDocument, const char* notesDocument, const char* exportName, int32_t&,
                 int32_t& errorCode, char* errorText)
{
    using rw16::callerText;
    // Everything set for the next save is taken here, before the save can fail. A failed save
    // therefore uses it up as well, and a second try has to hand it all over again.
    const rw16::DiagramCopy copy = rw16::takeSaveCopy();
    const rw16::DiagramDocumentBytes given = std::exchange(rw16::nextSaveDocuments, {});
    const rw16::DiagramDocumentLengths apart = std::exchange(rw16::nextSaveDocumentLengths, {});
    const rw16::DiagramPictureBytes pictures = std::exchange(rw16::nextSavePictures, {});
    // A local copy, so that the save can mark it through the pointer passed below without touching
    // the setting for later saves.
    std::optional<rw::KnownVersion> known = std::exchange(rw16::nextSaveKnownFile, std::nullopt);
    const rw16::DiagramFileResult result =
        rw16::saveDiagram(callerText(path),
                          {callerText(mainDocument), callerText(labelsDocument), callerText(workbookDocument),
                           callerText(notesDocument)},
                          callerText(exportName), copy, given, pictures, known ? &*known : nullptr, apart);
    // On success the error code and text are left as they were, so the caller has to clear them
    // beforehand to tell the two outcomes apart.
    if (!result.failed()) return;
    errorCode = result.code;
    rw16::fillCallerBuffer(errorText, result.text);
}
