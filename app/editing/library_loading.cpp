/*
 * Brings library symbols from disk into the engine's tables. A load checks the file and upgrades
 * an old one, reads and decodes one symbol, then appends its entry, draw ranges and draw objects
 * to three parallel tables. Inserting and replacing both build on that append and afterwards move
 * symbol entries, leaving the new draw data where it was appended. A separate path fills the
 * engine's picture array with one picture for each symbol of an open library. The engine's tables
 * are shared state, so an index held by a caller can go stale after an insertion.
 */
#include "app/editing/library_loading.h"

#include "app/editing/library_messages.h"
#include "app/editing/library_upgrade.h"
#include "app/files/paths.h"
#include "app/records/stored_records.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace relaywright {

namespace symlib = rw::symlib;

namespace {

constexpr int32_t kLoaded = 0;
constexpr int32_t kNotLoaded = -1;
// Draw pointers and draw indexes are 16-bit in the packed symbol and range records.
constexpr int32_t kLargestDrawIndex = 32767;
// Every frame owns this many consecutive draw ranges, for variants 0 and 1.
constexpr int32_t kVariants = 2;

// A library symbol read and checked, ready to enter the engine.
struct LoadedSymbol {
    // The library's internal name from the file, not the symbol's; it becomes the entry's
    // LibraryName.
    std::string description;
    DirectoryEntry entry;
    // Still needed after the objects are widened, for the properties and the map byte.
    symlib::SymbolRecord record;
    std::vector<rw::DRAWINGOBJECT> objects; // objects 1..n, widened
};

std::string shownName(const LibraryLoadContext& context, const std::string& fileName)
{
    return context.shownLibraryName.empty() ? fileName : context.shownLibraryName;
}

void showExtractionError(const std::string& library)
{
    ShowLibraryMessage("An unknown error has occurred while extracting a symbol from the library [" + library + "].",
                       kMessageOk | kMessageIconWarning);
}

// Header check and the version-1.0 upgrade; false after the message.
bool checkAndUpgrade(const std::string& folder, const std::string& fileName, const LibraryLoadContext& context)
{
    const std::string path = JoinPath(folder, fileName);
    std::string name;
    if (!CheckFileHeader(path, static_cast<int32_t>(rw::FileHeaderType::SymbolLibrary), name)) {
        ShowLibraryMessage("The file '" + path + "' is either not a valid library file or the file is corrupted.",
                           kMessageOk | kMessageIconWarning);
        return false;
    }
    const rw::FileHeader header = ReadLibraryFileHeader(path);
    // The version is compared bit for bit, so no rounding is involved. A header that could not be
    // read comes back all zero and counts as not old, which leaves the failure to the later read.
    if (rw::le::floatBits(header.version) != rw::le::floatBits(symlib::kOldLibraryVersion)) return true;
    const std::string backup =
        context.backupFolder.empty() ? DefaultLibraryBackupFolder(folder) : context.backupFolder;
    // The upgrade has to finish before the symbol is read, because readSymbol knows only the
    // current layout.
    if (UpgradeLibraryFormat(folder, fileName, backup) == kUpgraded) return true;
    ShowSystemMessage("An error occurred while trying to update the file format for the symbol library '" + fileName +
                      "'.");
    return false;
}

// Reads symbol `index` of the open library; nothing on any failed read.
std::optional<LoadedSymbol> readSymbol(std::FILE* file, int32_t index)
{
    LoadedSymbol symbol;
    rw::FileHeader header;
    std::array<uint8_t, symlib::kDescriptionLength> description{};
    // The file must stand at its start here: header and description are read in sequence from the
    // current position. The header's content is not used; reading it moves on to the description.
    if (ReadFileHeaderRecord(file, header) != 0 ||
        std::fread(description.data(), 1, description.size(), file) != description.size())
        return std::nullopt;
    symbol.description = rw::le::trimRight(rw::le::loadText(description.data(), description.size()));
    int32_t error = 0;
    std::vector<uint8_t> bytes;
    ReadLibrarySymbolBytes(file, index, symbol.entry, bytes, error);
    if (error != 0) return std::nullopt;
    auto record = symlib::decodeRecord(bytes);
    if (!record) return std::nullopt;
    symbol.record = std::move(*record);
    // The record's objects count from 1, while symbol.objects is filled from element 0.
    for (size_t i = 1; i < symbol.record.objects.size(); ++i) {
        rw::DRAWINGOBJECT object{};
        CONVERTV11TODRAWINGOBJECTSTRUCTURE(symbol.record.objects[i], object, 0);
        symbol.objects.push_back(object);
    }
    return symbol;
}

std::optional<LoadedSymbol> readSymbolFromFile(const std::string& folder, const std::string& fileName,
                                               int32_t index, const LibraryLoadContext& context)
{
    const std::string path = JoinPath(folder, fileName);
    LibraryFile file(path, "rb");
    if (!file) {
        ShowLibraryMessage("The library [" + shownName(context, fileName) +
                               "] is currently in use by another user or is locked. Unable to access it at this time.",
                           kMessageRetryCancel | kMessageIconWarning);
        return std::nullopt;
    }
    auto symbol = readSymbol(file.get(), index);
    if (!symbol) showExtractionError(shownName(context, fileName));
    return symbol;
}

// The objects of each frame f (1..frames) and variant v, in the order of the
// draw-pointer entries (f, v). Objects naming another frame or variant have
// no range to go into and are left out, so every range covers its own run.
std::vector<std::vector<const rw::DRAWINGOBJECT*>> runsOf(const std::vector<rw::DRAWINGOBJECT>& objects,
                                                          int32_t frames)
{
    // Slot (frame - 1) x 2 + variant: with 3 frames there are slots 0 to 5, and frame 2, variant 1
    // goes to slot 3. The runs hold pointers into `objects`, which must outlive them and not be
    // resized.
    std::vector<std::vector<const rw::DRAWINGOBJECT*>> runs(static_cast<size_t>(frames * kVariants));
    for (const rw::DRAWINGOBJECT& object : objects) {
        const int32_t frame = object.GroupNumber, variant = object.Flags;
        if (frame >= 1 && frame <= frames && variant >= 0 && variant < kVariants)
            runs[static_cast<size_t>((frame - 1) * kVariants + variant)].push_back(&object);
    }
    return runs;
}

// Fills a fixed-width field: short text is padded with spaces, long text is cut, and no
// terminating zero is written.
void setText(char* field, size_t width, const std::string& text)
{
    std::memset(field, ' ', width);
    std::memcpy(field, text.data(), std::min(width, text.size()));
}

rw::LADSYMBOL symbolEntry(const LoadedSymbol& symbol, int32_t firstDrawRange)
{
    rw::LADSYMBOL entry{};
    setText(entry.LibraryName, sizeof entry.LibraryName, symbol.description);
    setText(entry.SymbolName, sizeof entry.SymbolName, rw::le::trimRight(symbol.entry.name));
    entry.ClassType = symbol.entry.classType;
    entry.Class = symbol.entry.symbolClass;
    // Only the first range is stored; how many follow depends on the class, so the two must stay
    // in step.
    entry.FirstDrawRange = firstDrawRange;
    const rw::SymbolProperties p = ExpandSymbolProperties(symbol.record.properties);
    std::memcpy(entry.Text1, p.Text1, sizeof entry.Text1);
    std::memcpy(entry.Text2, p.Text2, sizeof entry.Text2);
    std::memcpy(entry.Stamp, p.Stamp, sizeof entry.Stamp);
    entry.Setting1 = p.Setting1, entry.Setting2 = p.Setting2, entry.Setting3 = p.Setting3;
    entry.Setting4 = p.Setting4, entry.Setting5 = p.Setting5, entry.Setting6 = p.Setting6;
    entry.Value1 = p.Value1, entry.Value2 = p.Value2, entry.Value3 = p.Value3;
    entry.AmperageRating = p.AmperageRating;
    entry.Version = p.Version;
    entry.MapValue = symbol.record.mapByte;
    return entry;
}

// Going through the packed form gives the engine the same values that a packed record would yield.
rw::SYMBOLDRAWINGOBJECT engineDraw(const rw::DRAWINGOBJECT& object)
{
    return UnpackLadDraw(PackDrawingObject(object));
}

// Appends the symbol to the engine's tables; false (nothing changed) when the
// tables cannot take it.
bool appendToEngine(const LoadedSymbol& symbol, int32_t& newIndex)
{
    // A negative frame count is taken as none, which would otherwise become a huge vector size in
    // runsOf.
    const int32_t frames = std::max(0, GETCLASSMAXFRAMES(symbol.entry.symbolClass));
    const auto runs = runsOf(symbol.objects, frames);
    int32_t objectCount = 0;
    // Counts only the objects that found a run, since those are the ones written below.
    for (const auto& run : runs) objectCount += static_cast<int32_t>(run.size());

    const int32_t symbols = GETUBLADSYMBOL(), ranges = GETUBLADDRAWPTRS(), draws = GETUBLADDRAW();
    // All three limits are tested before anything is resized. With 32760 draw objects present, 7
    // more are accepted and 8 are refused.
    if (symbols + 1 > kLargestDrawIndex || ranges + kVariants * frames > kLargestDrawIndex ||
        draws + objectCount > kLargestDrawIndex)
        return false;
    SIZELADSYMBOLARRAY(symbols + 1, 1);
    SIZELADDRAWPTRSARRAY(ranges + kVariants * frames, 1);
    SIZELADDRAWARRAY(draws + objectCount, 1);
    // Success of the resizing is judged by reading the bounds back. If one table did not grow, all
    // three return to their old bounds, so they never disagree.
    if (GETUBLADSYMBOL() != symbols + 1 || GETUBLADDRAWPTRS() != ranges + kVariants * frames ||
        GETUBLADDRAW() != draws + objectCount) {
        SIZELADSYMBOLARRAY(symbols, 1);
        SIZELADDRAWPTRSARRAY(ranges, 1);
        SIZELADDRAWARRAY(draws, 1);
        return false;
    }
    newIndex = symbols + 1;
    SETLADSYMBOLSTRUCTURE(newIndex, symbolEntry(symbol, ranges + 1));
    int32_t range = ranges, draw = draws;
    // An empty run still takes a range entry, which keeps the (frame, variant) order intact. With
    // 40 objects present and runs of 3, 0 and 2, the ranges start at 41, 44 and 44 with counts 3,
    // 0 and 2.
    for (const auto& run : runs) {
        const int32_t first = draw + 1;
        for (const rw::DRAWINGOBJECT* object : run) SETLADDRAWSTRUCTURE(++draw, engineDraw(*object));
        SETLADDRAWPTRSSTRUCTURE(++range, rw::rangeOf(first, draw - first + 1));
    }
    return true;
}

// Covers the diagram's full size, not just its used part. Rungs and columns count from 1, planes
// are 0 and 1, and the visitor receives rung, plane, column.
template <class Visit> void forEachCellOfDiagram(Visit visit)
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    for (int32_t rung = 1; rung <= size.Rungs; ++rung)
        for (int32_t column = 1; column <= size.Columns; ++column)
            for (int32_t plane = 0; plane <= 1; ++plane) visit(rung, plane, column);
}

} // namespace

int32_t LoadSymbolFromLibrary(const std::string& folder, const std::string& fileName, int32_t libraryIndex,
                              int32_t& newIndex, bool skipCheck, const LibraryLoadContext& context)
{
    newIndex = 0;
    // skipCheck leaves out the upgrade as well as the header check, so the caller must already
    // have dealt with both.
    if (!skipCheck && !checkAndUpgrade(folder, fileName, context)) return kNotLoaded;
    const auto symbol = readSymbolFromFile(folder, fileName, libraryIndex, context);
    if (!symbol) return kNotLoaded;
    // newIndex is set only when the append succeeds, so after any failure it is still the 0 set
    // above.
    if (!appendToEngine(*symbol, newIndex)) {
        showExtractionError(shownName(context, fileName));
        return kNotLoaded;
    }
    return kLoaded;
}

int32_t InsertLibrarySymbolAt(const std::string& folder, const std::string& fileName, int32_t index,
                              const LibraryLoadContext& context)
{
    int32_t appended = 0;
    // The same index names the symbol in the library and its place in the diagram. It is tested
    // first, so a bad one loads nothing.
    if (index < 1 || LoadSymbolFromLibrary(folder, fileName, index, appended, false, context) != kLoaded)
        return kNotLoaded;
    if (index >= appended) return kLoaded; // already in its place
    rw::LADSYMBOL taken{}, moved{};
    GETLADSYMBOLSTRUCTURE(appended, taken);
    // Runs from the top down so that each entry is copied before it is overwritten. Inserting at 3
    // among 5 entries appends at 6, moves 5 to 6, 4 to 5 and 3 to 4, then puts the new one at 3.
    // No draw data moves, since each entry carries its own FirstDrawRange.
    for (int32_t n = appended - 1; n >= index; --n) {
        GETLADSYMBOLSTRUCTURE(n, moved);
        SETLADSYMBOLSTRUCTURE(n + 1, moved);
    }
    SETLADSYMBOLSTRUCTURE(index, taken);
    // Cells refer to symbols by index, so those pointing at a moved entry must follow it: codes 3,
    // 4 and 5 become 4, 5 and 6.
    forEachCellOfDiagram([index](int32_t rung, int32_t plane, int32_t column) {
        const int32_t code = GETLADINDEXSYMBOLPTR(rung, plane, column);
        if (code >= index) SETLADINDEXSYMBOLPTR(rung, plane, column, code + 1);
    });
    return kLoaded;
}

void ReplaceDiagramSymbolWithLibraryVersion(const std::string& folder, const std::string& fileName,
                                            int32_t diagramIndex, int32_t libraryIndex, bool skipCheck,
                                            const LibraryLoadContext& context)
{
    if (diagramIndex < 1 || diagramIndex > GETUBLADSYMBOL()) return;
    rw::LADSYMBOL old{};
    // The old entry is saved before the load because it is needed again for the exchange below.
    GETLADSYMBOLSTRUCTURE(diagramIndex, old);
    int32_t appended = 0;
    if (LoadSymbolFromLibrary(folder, fileName, libraryIndex, appended, skipCheck, context) != kLoaded) return;
    rw::LADSYMBOL loaded{};
    GETLADSYMBOLSTRUCTURE(appended, loaded);
    // Using the old index for the new symbol means that no cell has to be renumbered. Replacing 4
    // of 10 loads at 11, exchanges 4 and 11, and then removes 11.
    SETLADSYMBOLSTRUCTURE(diagramIndex, loaded);
    // The appended entry takes the old symbol's place in the draw data whole
    // (its class included, which says how many ranges the old picture owns),
    // and leaves with that draw data.
    SETLADSYMBOLSTRUCTURE(appended, old);
    DELETEDATAINLADARRAYS(appended);
    // Cells carry their own copy of the map value, which would otherwise still be the old
    // symbol's.
    SetCellsMapValue(diagramIndex, loaded.MapValue);
}

void SetCellsMapValue(int32_t symbolIndex, int32_t mapValue)
{
    int32_t plane = 0, column = 0, rung = 0;
    const int32_t firstRung = GETFIRSTUSEDRUNG(plane, column);
    const int32_t lastRung = GETLASTUSEDRUNG(plane, column, 0);
    const int32_t firstColumn = GETFIRSTUSEDCOL(rung, plane);
    const int32_t lastColumn = GETLASTUSEDCOL(rung, plane);
    // A first rung or column of 0 means that the diagram has no used cells.
    if (firstRung == 0 || firstColumn == 0) return;
    for (int32_t r = firstRung; r <= lastRung; ++r)
        for (int32_t c = firstColumn; c <= lastColumn; ++c)
            for (int32_t p = 0; p <= 1; ++p) {
                if (GETLADINDEXSYMBOLPTR(r, p, c) != symbolIndex) continue;
                rw::LADINDEX cell{};
                // The whole cell is read and written back so that only its map state changes.
                GETLADINDEX(r, p, c, cell);
                cell.MapState = mapValue;
                SETLADINDEX(r, p, c, cell);
            }
}

// Works in two passes, because the picture array is sized once and the total is known only after
// every symbol has been read. On return, ranges[i] belongs to symbol i and element 0 is unused.
void LoadLibraryPicturesIntoEngine(std::FILE* library, double progressBase, double progressSpan, int32_t count,
                                   std::vector<rw::PTRRANGE>& ranges, const std::vector<DirectoryEntry>& entries,
                                   const ProgressSink& progress)
{
    if (count < 1) return;
    // Never goes beyond the entries supplied. An empty vector gives -1, which is why the sizes
    // below use max(count, 0).
    count = std::min<int32_t>(count, static_cast<int32_t>(entries.size()) - 1);
    // Frame 1, variant 0 of each symbol; a symbol that cannot be read shows nothing.
    std::vector<std::vector<rw::DRAWINGOBJECT>> pictures(static_cast<size_t>(std::max(count, 0)) + 1);
    int64_t total = 0;
    for (int32_t i = 1; i <= count; ++i) {
        // readSymbol starts at the header, and the previous turn left the position elsewhere.
        std::fseek(library, 0, SEEK_SET);
        if (const auto symbol = readSymbol(library, i))
            for (const rw::DRAWINGOBJECT& object : symbol->objects)
                if (object.GroupNumber == 1 && object.Flags == 0) pictures[static_cast<size_t>(i)].push_back(object);
        total += static_cast<int64_t>(pictures[static_cast<size_t>(i)].size());
    }
    total = std::min<int64_t>(total, kLargestDrawIndex);
    SIZELIBPICDATAARRAY(static_cast<int32_t>(total), 0);
    // Every symbol starts with the empty range and keeps it if it has no picture or its picture
    // does not fit.
    ranges.assign(static_cast<size_t>(std::max(count, 0)) + 1, rw::kEmptyRange);
    int32_t place = 0;
    for (int32_t i = 1; i <= count; ++i) {
        // A negative base turns progress off. With base 20 and span 50, symbol 5 of 10 reports 45.
        if (progress && progressBase >= 0) progress(progressBase + static_cast<double>(i) / count * progressSpan);
        const auto& picture = pictures[static_cast<size_t>(i)];
        // A picture goes in whole or not at all. With 32760 places filled and a total of 32767,
        // one of 10 objects is passed over, yet a later one of 5 still fits.
        if (picture.empty() || place + static_cast<int64_t>(picture.size()) > total) continue;
        const int32_t first = place + 1;
        for (const rw::DRAWINGOBJECT& object : picture) SETLIBPICDATASTRUCTURE(++place, engineDraw(object));
        ranges[static_cast<size_t>(i)] = rw::rangeOf(first, place - first + 1);
    }
}

} // namespace relaywright
