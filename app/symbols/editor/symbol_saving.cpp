/*
 * Saves the symbol open in the editor into a library file and brings the rest of the program into
 * line with it. SaveSymbolToLibrary asks about an unchanged version, waits until the file is
 * writable, has the drawing encoded into a record, places that record in an in-memory image of the
 * library and writes the image back whole. The editor's saved state changes after the write has
 * succeeded, not before. The library reload and the diagram update go through a replaceable set of
 * functions, symbolSaveServices.
 */
#include "app/symbols/editor/symbol_saving.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/library_loading.h"
#include "app/editing/undo_service.h"
#include "app/files/paths.h"
#include "app/symbols/editor/symbol_editor_window.h"
#include "app/symbols/symbol_library_loading.h"
#include "app/symbols/symbol_library_services.h"
#include "app/symbols/symbol_library_state.h"
#include "app/symbols/symbol_library_window.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "shared/symbol_library_file.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace relaywright {

namespace symlib = rw::symlib;

namespace {

constexpr int32_t kHiddenDuringSimulationBit = 0x02;
constexpr int32_t kMiddleConnectionPoints = 0x60; // points 5 and 6
// This class map value and the next are special: 254 also puts the three line bit groups into the
// symbol's properties, 255 has the stored byte worked out from the first group.
constexpr int32_t kGroupsInProperties = 254;
constexpr int32_t kMapFromFirstGroup = 255;

constexpr const char* kVersionQuestion =
    "When a symbol is modified, the symbol's version number should also be increased to show that the symbol has "
    "been changed.\r\n\r\nThis ensures that the program can tell when a symbol in the library is different from the "
    "same symbol that may have been previously used in a diagram. Especially when you or others use the feature "
    "'Update Older Symbols In Diagram', which is found in the program's main <Edit> menu.\r\n\r\nDo you wish to save "
    "the symbol without changing its version number?";

// Rounding to whole ten-thousandths lets versions be compared as integers, free of float noise:
// 1.1f is held as about 1.10000002 and gives 11000.
int64_t versionInTenThousandths(float version) { return std::llround(static_cast<double>(version) * 10000.0); }

void reloadShownLibrary()
{
    if (frmSymbolLibrary::existing())
        ReloadSymbolLibraryWindow();
    else
        LoadLibraryInSymbolLibrary(nullptr, -1, 100, "");
}

void replaceDiagramSymbol(const std::string& path, int32_t diagramIndex, int32_t libraryIndex)
{
    LibraryLoadContext context;
    context.shownLibraryName = libraryName();
    constexpr bool kCheckRecord = false;
    ReplaceDiagramSymbolWithLibraryVersion(GetPathFolder(path), GetFileNamePart(path), diagramIndex, libraryIndex,
                                           kCheckRecord, context);
    SetDiagramModified();
    // The old picture must not come back through Undo.
    ResetUndoRedo();
    RedrawDiagramWindows();
}

SymbolSaveServices defaultServices() { return {reloadShownLibrary, replaceDiagramSymbol}; }

// The wait pointer for the life of a save.
class WaitPointer {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // gives it on every way out, and copying is barred because a copy would restore a second time.
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

// Waits for a writable library (Retry) or gives up (Cancel).
bool libraryWritable(const std::string& path)
{
    while (!CanWriteLibrary(path)) {
        const int32_t answer = ShowMessageBoxSimple(
            "The library [" + libraryName() +
                "] is currently in use by another user or is locked. Unable to access it at this time.",
            msgbox::kRetryCancel, msgbox::kIconInformation, 0, kProgramTitle, nullptr);
        if (answer != msgbox::kResultRetry) return false;
    }
    return true;
}

// Offers to bring the diagram's copy of the saved symbol up to date.
void offerDiagramUpdate(const std::string& path, const std::string& name, int32_t libraryIndex)
{
    const std::string shownLibrary = libraryName();
    // Zero or less means the diagram holds no copy of this symbol, and then no question is asked.
    const int32_t diagramIndex = ISSYMBOLLOADEDINLADSYMBOLARRAY(shownLibrary.c_str(), name.c_str());
    if (diagramIndex <= 0) return;
    const int32_t answer = ShowMessageBoxSimple(
        "This symbol is currently being used in the diagram. Would you like to update the symbols in the diagram?",
        msgbox::kYesNo, msgbox::kIconQuestion, 0, kProgramTitle, nullptr);
    if (answer == msgbox::kResultYes && symbolSaveServices().updateDiagramSymbol)
        symbolSaveServices().updateDiagramSymbol(path, diagramIndex, libraryIndex);
}

// Reads the library at `path`, adds or replaces the edited symbol and writes
// the library whole: "" when written (`index` its entry), else the message.
std::string storeEditedSymbol(const std::string& path, const std::string& symbolName, const SymbolEditBuffer& buffer,
                              rw::SymbolProperties& properties, int32_t& index)
{
    std::optional<LibraryImage> library = ReadLibraryImage(path);
    if (!library) return DamagedLibraryText(libraryName());
    // Encoding may fill the Setting fields of `properties`, which is why the caller hands in a
    // copy and takes it over once the file is written.
    const std::vector<uint8_t> record = EncodeEditedSymbolRecord(buffer.EditObjects, properties,
                                                                 GETCLASSMAPVALUE(EditSymbolClass()), buffer.FrameCount);
    DirectoryEntry entry;
    entry.name = symbolName;
    entry.classType = static_cast<int16_t>(EditSymbolClassType());
    entry.symbolClass = static_cast<int16_t>(EditSymbolClass());
    entry.searchWords = symbolEditorShared().EditSymbolSearchWords;
    index = StoreSymbolRecord(*library, entry, record);
    // Index 0 means the object limit would be passed. Only the image in memory is involved so far,
    // so returning here leaves the file untouched.
    if (index == 0)
        return "The " + libraryName() +
               " library does not have enough free space for this symbol. Remove some of the symbols from the "
               "library first.";
    if (!ReplaceLibraryFile(path, library->bytes))
        return "The symbol could not be saved into the library [" + libraryName() +
               "]. The library has been left as it was.";
    return {};
}

} // namespace

// Gathers the flow bits of touching primitives into up to three groups, one pass in primitive
// order for each group. The first free primitive starts a group, and later ones that share a bit
// with it join and widen it. With flow bits 0x03, 0x06 and 0x18, the first pass gives 0x07 and
// leaves 0x18 for the second; the third group stays 0.
std::array<int32_t, 3> CollectLineBitGroups(std::span<const StoredLadDraw> primitives)
{
    using P = rw::SymbolDrawingObjectOffset;
    std::array<int32_t, 3> groups{};
    std::vector<bool> taken(primitives.size(), false);
    for (int32_t& group : groups) {
        for (size_t i = 0; i < primitives.size(); ++i) {
            // Primitives with the hidden bit set never start or join a group.
            if (taken[i] || (primitives[i][P::DisplayBits] & kHiddenDuringSimulationBit) != 0) continue;
            const int32_t bits = primitives[i][P::FlowBits];
            if (group == 0) {
                group = bits;
                taken[i] = true;
            } else if ((group & bits) != 0) {
                group |= bits;
                taken[i] = true;
            }
        }
    }
    return groups;
}

// Orders the objects by frame, and by Flags within each frame from 1 to frameCount. Element 0 is a
// placeholder and stays in front. Both sorts are stable, so equal objects keep their drawing
// order. Frame/flags pairs 2/0, 1/5, 1/3 become 1/3, 1/5, 2/0.
void SortObjectsByFrame(std::vector<rw::DRAWINGOBJECT>& objects, int32_t frameCount)
{
    if (objects.size() < 2) return;
    const auto first = objects.begin() + 1;
    std::stable_sort(first, objects.end(), [](const rw::DRAWINGOBJECT& a, const rw::DRAWINGOBJECT& b) {
        return a.GroupNumber < b.GroupNumber;
    });
    for (int32_t frame = 1; frame <= frameCount; ++frame) {
        const auto inFrame = [frame](const rw::DRAWINGOBJECT& o) { return o.GroupNumber == frame; };
        // The first sort made each frame one unbroken run, so its two ends are enough. A frame
        // without objects gives an empty range.
        const auto begin = std::find_if(first, objects.end(), inFrame);
        const auto end = std::find_if_not(begin, objects.end(), inFrame);
        std::stable_sort(begin, end,
                         [](const rw::DRAWINGOBJECT& a, const rw::DRAWINGOBJECT& b) { return a.Flags < b.Flags; });
    }
}

uint8_t storedClassMapByte(int32_t classMapValue, const std::array<int32_t, 3>& groups)
{
    // The first group must be exactly 0x60 to give 1: with another point added, as in 0x61, the
    // result is 0.
    if (classMapValue == kMapFromFirstGroup) return groups[0] == kMiddleConnectionPoints ? 1 : 0;
    return static_cast<uint8_t>(classMapValue);
}

// Takes the objects by value, so blanking element 0 and sorting do not disturb the caller's
// drawing. Sorting comes before the grouping because the groups depend on primitive order, and the
// properties are narrowed last so that the record carries any groups just put into them.
std::vector<uint8_t> EncodeEditedSymbolRecord(std::vector<rw::DRAWINGOBJECT> objects, rw::SymbolProperties& properties,
                                              int32_t classMapValue, int32_t frameCount)
{
    if (objects.empty()) objects.push_back(rw::DRAWINGOBJECT{});
    objects.front() = rw::DRAWINGOBJECT{};
    SortObjectsByFrame(objects, frameCount);
    std::vector<StoredLadDraw> primitives;
    for (size_t n = 1; n < objects.size(); ++n) primitives.push_back(PackDrawingObject(objects[n]));
    const std::array<int32_t, 3> groups = CollectLineBitGroups(primitives);
    if (classMapValue == kGroupsInProperties) {
        properties.Setting1 = groups[0];
        properties.Setting2 = groups[1];
        properties.Setting3 = groups[2];
    }
    symlib::SymbolRecord record;
    record.format = symlib::kRecordFormat;
    record.mapByte = storedClassMapByte(classMapValue, groups);
    record.objects.assign(objects.size(), rw::DrawingObjectV11{});
    for (size_t n = 1; n < objects.size(); ++n) CONVERTDRAWINGOBJECTTOV11STRUCTURE(objects[n], record.objects[n]);
    rw::narrow(properties, record.properties);
    return symlib::encodeRecord(record);
}

// Adds the record, or replaces the entry of the same name, in the image only. Names are compared
// trimmed and without regard to case. Returns the symbol's 1-based entry number, or 0 with the
// image unchanged when the library would hold too many objects.
int32_t StoreSymbolRecord(LibraryImage& library, DirectoryEntry entry, std::span<const uint8_t> record)
{
    int32_t replaced = 0;
    for (int32_t i = 1; i <= library.count() && replaced == 0; ++i)
        if (rw::codepage::equalsNoCase(rw::le::trim(library.entries[static_cast<size_t>(i)].name),
                                     rw::le::trim(entry.name)))
            replaced = i;
    // A replaced symbol's objects are taken off before the new ones are counted: 500 in the
    // library, 20 in the old symbol and 30 in the new give 510.
    const int32_t objects = library.totalObjects() - (replaced > 0 ? library.upperBound(replaced) : 0) +
                            rw::le::loadI16(record.data() + 5);
    if (objects > symlib::kMostLibraryObjects) return 0;
    // The record goes in where the directory header begins, pushing the directory back, so
    // existing records keep their positions. Stored positions count from 1: offset 100 is written
    // as 101.
    const int64_t at = library.indexHeaderStart();
    library.bytes.insert(library.bytes.begin() + at, record.begin(), record.end());
    entry.position = static_cast<int32_t>(at + 1);
    entry.length = static_cast<int32_t>(record.size());
    const auto encoded = symlib::encodeEntry(entry);
    // The new entry goes in just ahead of the count that ends the file, and that count is then
    // brought up to date.
    library.bytes.insert(library.bytes.end() - symlib::kCountSize, encoded.begin(), encoded.end());
    library.entries.push_back(entry);
    library.storeCount();
    const int32_t added = library.count();
    if (replaced == 0) return added;
    // Swapping first lets the new symbol take over the old number, so the other symbols keep
    // theirs. Replacing symbol 2 of 5 adds entry 6, swaps 2 with 6, deletes 6 and returns 2.
    SwapLibraryDirectoryEntries(library, replaced, added);
    DeleteLibrarySymbol(library, added);
    return replaced;
}

// Returns a reference to one shared object, built on first use, so callers can put in their own
// functions; resetSymbolSaveServices restores the defaults.
SymbolSaveServices& symbolSaveServices()
{
    static SymbolSaveServices services = defaultServices();
    return services;
}

void resetSymbolSaveServices() { symbolSaveServices() = defaultServices(); }

// Returns true once the symbol is in the library. Declining the version question returns false and
// leaves `error` alone, while a failure also sets `error` to -1 unless it already holds a code.
bool SaveSymbolToLibrary(frmSymbolEditor& editor, const std::string& path, const std::string& name, int32_t& error)
{
    SymbolEditorShared& shared = symbolEditorShared();
    SymbolEditBuffer& buffer = editor.buffer;
    if (versionInTenThousandths(buffer.SavedProperties.Version) ==
            versionInTenThousandths(shared.EditSymbolProperties.Version) &&
        ShowMessageBoxSimple(kVersionQuestion, msgbox::kYesNo, msgbox::kIconQuestion, 0, kProgramTitle, &editor) !=
            msgbox::kResultYes)
        return false;
    // Done before encoding, since the same objects are written to the record and later copied as
    // the saved drawing.
    ClearEditorSelection(buffer.EditObjects);
    const auto failed = [&error](const std::string& text) {
        if (!text.empty()) ShowMessageBoxSimple(text, msgbox::kOk, msgbox::kIconWarning, 0, kProgramTitle, nullptr);
        if (error == 0) error = -1;
        return false;
    };
    // The empty text keeps a second message from appearing after the user has cancelled the retry
    // box.
    if (!libraryWritable(path)) return failed("");
    const std::string symbolName = rw::le::trimRight(name);
    // Work on a copy, so that a failed save leaves the shared properties as they were.
    rw::SymbolProperties properties = shared.EditSymbolProperties;
    int32_t index = 0;
    std::string failure;
    {
        WaitPointer wait;
        failure = storeEditedSymbol(path, symbolName, buffer, properties, index);
    }
    if (!failure.empty()) return failed(failure);
    shared.EditSymbolProperties = properties;
    if (symbolSaveServices().reloadLibraryWindow) symbolSaveServices().reloadLibraryWindow();
    offerDiagramUpdate(path, symbolName, index);
    // From here the edited state counts as the saved one. This must come before
    // DrawOriginalPreview, which draws from SavedObjects.
    buffer.SavedObjects = buffer.EditObjects;
    buffer.SavedProperties = shared.EditSymbolProperties;
    buffer.SavedSearchWords = shared.EditSymbolSearchWords;
    editor.ReDrawScreens();
    editor.DrawOriginalPreview();
    editor.SetEditorToolBarControls();
    WaitForMouseRelease();
    return true;
}

} // namespace relaywright
