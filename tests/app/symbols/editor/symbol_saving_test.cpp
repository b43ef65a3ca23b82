// Saving the edited symbol: the power-flow groups, the record's bytes, where
// the record and its entry go in the library, and the save from the editor
// (the version question, a locked library, a failed write, the library
// window and the diagram afterwards).
#include "app/editing/library_edits.h"
#include "app/editing/library_loading.h"
#include "app/editing/new_diagram.h"
#include "app/records/stored_records.h"
#include "app/symbols/editor/property_controls.h"
#include "app/symbols/editor/save_symbol_as.h"
#include "app/symbols/editor/symbol_saving.h"
#include "shared/le_codec.h"
#include "shared/records/record_codec.h"
#include "shared/symbol_library_file.h"
#include "tests/app/file_bytes.h"
#include "tests/app/symbols/editor/symbol_editor_test_support.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace relaywright {
namespace {

namespace symlib = rw::symlib;
using testing::LibrarySymbolEditing;
using testing::readBytes;
using testing::writeBytes;

// Checks saving from the inside out. First come the steps on bytes in memory: CollectLineBitGroups
// gathers flow bits, EncodeEditedSymbolRecord turns objects and properties into a record, and
// StoreSymbolRecord puts a record and its entry into a library image. Then saves run from the
// editor window against the test's copy of the library, with message answers queued beforehand and
// the file read again from disk afterwards. Objects and entries are numbered from 1, with an
// unused one at index 0, and an entry's position counts bytes from 1.
StoredLadDraw primitive(int32_t flowBits, int32_t displayBits = 0)
{
    StoredLadDraw p{};
    p[rw::SymbolDrawingObjectOffset::DisplayBits] = static_cast<uint8_t>(displayBits);
    p[rw::SymbolDrawingObjectOffset::FlowBits] = static_cast<uint8_t>(flowBits);
    return p;
}

// A group starts from the first primitive not yet taken and absorbs later ones that share a bit
// with what it has so far. An earlier primitive is not looked at again when the group grows.
TEST(CollectLineBitGroups, FormsEachGroupInOnePassAndKeepsThreeAtMost)
{
    struct Case {
        std::vector<StoredLadDraw> primitives;
        std::array<int32_t, 3> groups;
    };
    // First case: 0x06 and 0x0C share 0x04 and join to 0x0E, while 0x30 shares nothing and starts
    // the second group. Third case: 0x06 passes over 0x30, then takes 0x24 through 0x04 and
    // becomes 0x26; 0x30 still ends up a group of its own.
    const Case cases[] = {
        {{primitive(0x06), primitive(0x0C), primitive(0x30)}, {0x0E, 0x30, 0}},
        {{primitive(0x30), primitive(0x06), primitive(0x0C)}, {0x30, 0x0E, 0}},
        // 0x30 is passed over before the group grows to reach it.
        {{primitive(0x06), primitive(0x30), primitive(0x24)}, {0x26, 0x30, 0}},
        // Hidden during simulation: nothing, whatever its bits.
        {{primitive(0x7E, 0x02), primitive(0x04)}, {0x04, 0, 0}},
        // A fourth separate set is dropped.
        {{primitive(0x02), primitive(0x04), primitive(0x08), primitive(0x10)}, {0x02, 0x04, 0x08}},
        // Without bits a primitive is taken and the next one starts the group.
        {{primitive(0), primitive(0x40)}, {0x40, 0, 0}},
        {{}, {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(CollectLineBitGroups(c.primitives), c.groups);
}

// A vertical line from y 0 to 30. Its x serves as a mark by which a test recognises the object in
// the record, and the colour's bytes differ so that a wrong byte order would show.
rw::DRAWINGOBJECT lineOf(int32_t frame, int32_t x, int32_t flowBits = 0)
{
    rw::DRAWINGOBJECT o{};
    o.GroupNumber = frame;
    o.ObjectType = kLineTool;
    o.X1 = x;
    o.X2 = x;
    o.Y2 = 30;
    o.Spare1 = flowBits;
    o.ForeColor = 0x00112233;
    return o;
}

// Setting4 is given a value other than zero so that a test can see whether it survives when group
// values are written beside it.
rw::SymbolProperties propertiesOfVersion(float version)
{
    rw::SymbolProperties p{};
    std::memset(p.Text1, ' ', sizeof p.Text1);
    std::memset(p.Text2, ' ', sizeof p.Text2);
    p.Setting4 = 7;
    p.Version = version;
    return p;
}

// The sizes add up from 7 bytes of head, 36 for each object including the empty one at index 0,
// and 120 of properties: 7 + 36 + 120 = 163, and with three objects 7 + 4 * 36 + 120 = 271.
TEST(EditedSymbolRecord, AnEmptySymbolIs163BytesAndThreeObjectsAre271)
{
    rw::SymbolProperties properties = propertiesOfVersion(1.5F);
    const std::vector<uint8_t> empty = EncodeEditedSymbolRecord({rw::DRAWINGOBJECT{}}, properties, 9, 2);
    ASSERT_EQ(empty.size(), 163u);
    // The first four bytes are 1.0 as a little-endian float, a value of the record itself and not
    // the symbol's 1.5. Then come the class map, 9, and the object count in two bytes.
    const std::vector<uint8_t> head{0x00, 0x00, 0x80, 0x3F, 9, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(empty.begin(), empty.begin() + 7), head);
    EXPECT_TRUE(std::all_of(empty.begin() + 7, empty.begin() + 43, [](uint8_t b) { return b == 0; }));
    rw::SymbolPropertiesPacked packed{};
    rw::narrow(properties, packed);
    EXPECT_TRUE(std::equal(packed.begin(), packed.end(), empty.begin() + 43));

    const std::vector<uint8_t> three = EncodeEditedSymbolRecord(
        {rw::DRAWINGOBJECT{}, lineOf(1, 3), lineOf(1, 5), lineOf(2, 7)}, properties, 9, 2);
    ASSERT_EQ(three.size(), 271u);
    EXPECT_EQ(rw::le::loadI16(three.data() + 5), 3);
    // Object 3: frame 2 at offset 2, type 2 at 6, x1 7 at 8, colour 1 at 28.
    const uint8_t* third = three.data() + 7 + 36 * 3;
    EXPECT_EQ(rw::le::loadI16(third + 2), 2);
    EXPECT_EQ(third[6], kLineTool);
    EXPECT_EQ(rw::le::loadI16(third + 8), 7);
    EXPECT_EQ(rw::le::loadI32(third + 28), 0x00112233);
    // The symbol's version is the last four bytes of the record, here at offset 267.
    // storeSelectedVersion relies on this.
    EXPECT_EQ(rw::le::loadF32(three.data() + 271 - 4), 1.5F);
}

// Objects are ordered by frame, and within a frame as they were drawn. Drawn in frames 2, 1, 2, 1
// with x 1 to 4, they are stored as x 2, 4, 1, 3.
TEST(EditedSymbolRecord, ObjectsAreStoredFrameByFrameInDrawingOrder)
{
    rw::SymbolProperties properties = propertiesOfVersion(1.0F);
    const std::vector<uint8_t> record = EncodeEditedSymbolRecord(
        {rw::DRAWINGOBJECT{}, lineOf(2, 1), lineOf(1, 2), lineOf(2, 3), lineOf(1, 4)}, properties, 0, 2);
    std::vector<std::pair<int16_t, int16_t>> stored; // frame, x1
    for (int n = 1; n <= 4; ++n) {
        const uint8_t* object = record.data() + 7 + 36 * n;
        stored.emplace_back(rw::le::loadI16(object + 2), rw::le::loadI16(object + 8));
    }
    const std::vector<std::pair<int16_t, int16_t>> expected{{1, 2}, {1, 4}, {2, 1}, {2, 3}};
    EXPECT_EQ(stored, expected);
}

// Map 255 has the byte worked out from the objects, map 254 has the groups written into the
// properties, and map 3 is stored as it is. For 255 the two lists hold the same flow bits in
// opposite order and give 1 and 0, so drawing order matters.
TEST(EditedSymbolRecord, TheClassMapDecidesTheMapByteOrTheGroupValues)
{
    const std::vector<rw::DRAWINGOBJECT> middle{rw::DRAWINGOBJECT{}, lineOf(1, 1, 0x60), lineOf(1, 2, 0x06)};
    rw::SymbolProperties properties = propertiesOfVersion(1.0F);
    EXPECT_EQ(EncodeEditedSymbolRecord(middle, properties, 255, 1)[4], 1);
    const std::vector<rw::DRAWINGOBJECT> corner{rw::DRAWINGOBJECT{}, lineOf(1, 1, 0x06), lineOf(1, 2, 0x60)};
    EXPECT_EQ(EncodeEditedSymbolRecord(corner, properties, 255, 1)[4], 0);
    EXPECT_EQ(EncodeEditedSymbolRecord(corner, properties, 3, 1)[4], 3);
    EXPECT_EQ(properties.Setting1, 0); // untouched but for map 254

    // With map 254 the call also changes the caller's properties, not just the record, as the last
    // check confirms.
    const std::vector<uint8_t> groups = EncodeEditedSymbolRecord(corner, properties, 254, 1);
    EXPECT_EQ(groups[4], 254);
    // The properties are the last 120 bytes and the four values start 88 bytes into them: in this
    // record of 235 bytes, at 203.
    const uint8_t* values = groups.data() + groups.size() - 120 + 88;
    EXPECT_EQ(rw::le::loadI16(values), 0x06);
    EXPECT_EQ(rw::le::loadI16(values + 2), 0x60);
    EXPECT_EQ(rw::le::loadI16(values + 4), 0);
    EXPECT_EQ(rw::le::loadI16(values + 6), 7); // the fourth value stands
    EXPECT_EQ(properties.Setting2, 0x60);
}

// A library of `count` symbols "SYMBOL 1".."SYMBOL <count>" with i objects each.
LibraryImage libraryOf(int32_t count)
{
    std::vector<symlib::LibrarySymbol> symbols;
    for (int32_t i = 1; i <= count; ++i) {
        std::vector<rw::DrawingObjectV11> objects;
        // Symbols have 2, 3 or 1 objects in turn, so record lengths differ and a wrong position or
        // length is noticed.
        for (int32_t k = 0; k < i % 3 + 1; ++k) objects.push_back(library_test::lineObject(1, 0, k));
        symbols.push_back(library_test::librarySymbol("SYMBOL " + std::to_string(i), 4, 5, objects));
    }
    auto image = ParseLibraryImage(symlib::encodeLibrary("TEST LIBRARY", symbols));
    EXPECT_TRUE(image.has_value());
    return std::move(*image);
}

// Position and length are left unset; StoreSymbolRecord fills them in from where the record goes.
DirectoryEntry entryNamed(const std::string& name)
{
    DirectoryEntry entry;
    entry.name = name;
    entry.classType = 4;
    entry.symbolClass = 5;
    entry.searchWords = "LAMP, LIGHT";
    return entry;
}

TEST(StoreSymbolRecord, ANewNameFollowsTheLastRecordAsTheLastEntry)
{
    LibraryImage library = libraryOf(10);
    const std::vector<uint8_t> before = library.bytes;
    // Taken before the store, because the new record is inserted at this offset and pushes the
    // index back.
    const int64_t indexHeader = library.indexHeaderStart();
    rw::SymbolProperties properties = propertiesOfVersion(1.0F);
    const std::vector<uint8_t> record = EncodeEditedSymbolRecord(
        {rw::DRAWINGOBJECT{}, lineOf(1, 1), lineOf(1, 2), lineOf(1, 3)}, properties, 0, 1);

    EXPECT_EQ(StoreSymbolRecord(library, entryNamed("NEW LAMP"), record), 11);
    // 271 bytes of record and 237 for one directory entry; the count at the end is overwritten,
    // not added.
    ASSERT_EQ(library.bytes.size(), before.size() + 271 + 237);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + indexHeader, library.bytes.begin()));
    EXPECT_TRUE(std::equal(record.begin(), record.end(), library.bytes.begin() + indexHeader));
    EXPECT_EQ(rw::le::loadI16(library.bytes.data() + library.bytes.size() - 2), 11);

    const auto reread = ParseLibraryImage(library.bytes);
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->count(), 11);
    const DirectoryEntry& added = reread->entries[11];
    EXPECT_EQ(rw::le::trim(added.name), "NEW LAMP");
    EXPECT_EQ(added.position, indexHeader + 1);
    EXPECT_EQ(added.length, 271);
    EXPECT_EQ(rw::le::trim(added.searchWords), "LAMP, LIGHT");
    for (int32_t i = 1; i <= 10; ++i)
        EXPECT_EQ(reread->entries[static_cast<size_t>(i)].position,
                  ParseLibraryImage(before)->entries[static_cast<size_t>(i)].position);
}

// The name is matched without regard to case or trailing blanks, so "symbol 4 " replaces SYMBOL 4
// at the same entry number. The entry takes the new spelling, and the old record's bytes are
// removed rather than left behind.
TEST(StoreSymbolRecord, ANameTheLibraryHoldsKeepsItsEntryAndLosesTheOldRecord)
{
    LibraryImage library = libraryOf(10);
    const LibraryImage before = library;
    rw::SymbolProperties properties = propertiesOfVersion(2.0F);
    const std::vector<uint8_t> record =
        EncodeEditedSymbolRecord({rw::DRAWINGOBJECT{}, lineOf(1, 9)}, properties, 0, 1);

    EXPECT_EQ(StoreSymbolRecord(library, entryNamed("symbol 4 "), record), 4);
    const auto reread = ParseLibraryImage(library.bytes);
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->count(), 10);
    EXPECT_EQ(library.bytes.size(), before.bytes.size() - static_cast<size_t>(before.entries[4].length) + record.size());
    for (int32_t i = 1; i <= 10; ++i)
        EXPECT_EQ(rw::le::trim(reread->entries[static_cast<size_t>(i)].name),
                  i == 4 ? "symbol 4" : "SYMBOL " + std::to_string(i));
    const DirectoryEntry& replaced = reread->entries[4];
    EXPECT_EQ(replaced.length, static_cast<int32_t>(record.size()));
    EXPECT_TRUE(std::equal(record.begin(), record.end(), reread->bytes.begin() + replaced.position - 1));
    EXPECT_EQ(reread->version(4), 2.0F);
    // Every other record is byte for byte what it was.
    for (int32_t i : {1, 2, 3, 5, 10}) {
        const DirectoryEntry& now = reread->entries[static_cast<size_t>(i)];
        const DirectoryEntry& was = before.entries[static_cast<size_t>(i)];
        // A fourth record of another length can shift those stored after it, so both sides are
        // found through their own entries and compared by content.
        EXPECT_TRUE(std::equal(before.bytes.begin() + was.position - 1,
                               before.bytes.begin() + was.position - 1 + was.length,
                               reread->bytes.begin() + now.position - 1));
    }
}

// The limit counts the objects of the whole library. BIG holds two fewer than allowed and SMALL
// none, so three more exceed it by one: the result is 0 and the image stays as it was. Two objects
// in SMALL's place reach the limit exactly and are accepted.
TEST(StoreSymbolRecord, ASymbolThatWouldOverfillTheLibraryIsRefused)
{
    std::vector<rw::DrawingObjectV11> many(symlib::kMostLibraryObjects - 2, library_test::lineObject(1, 0, 1));
    auto library = ParseLibraryImage(symlib::encodeLibrary(
        "FULL", {library_test::librarySymbol("BIG", 4, 5, many), library_test::librarySymbol("SMALL", 4, 5, {})}));
    ASSERT_TRUE(library);
    const std::vector<uint8_t> before = library->bytes;
    rw::SymbolProperties properties = propertiesOfVersion(1.0F);
    const std::vector<uint8_t> three = EncodeEditedSymbolRecord(
        {rw::DRAWINGOBJECT{}, lineOf(1, 1), lineOf(1, 2), lineOf(1, 3)}, properties, 0, 1);
    EXPECT_EQ(StoreSymbolRecord(*library, entryNamed("NEW"), three), 0);
    EXPECT_EQ(library->bytes, before);
    EXPECT_EQ(library->count(), 2);
    // In place of a symbol with room enough it fits.
    const std::vector<uint8_t> two =
        EncodeEditedSymbolRecord({rw::DRAWINGOBJECT{}, lineOf(1, 1), lineOf(1, 2)}, properties, 0, 1);
    EXPECT_EQ(StoreSymbolRecord(*library, entryNamed("SMALL"), two), 2);
}

// ---- saving from the editor ---------------------------------------------------------

constexpr const char* kChangedQuestion = "The current symbol has changed. Would you like to save the changes?";

bool isVersionQuestion(const std::string& text)
{
    return text.rfind("When a symbol is modified, the symbol's version number should also be increased", 0) == 0;
}

// Adds direct reading and patching of the library file on disk, so a result is judged by what was
// written and not by what the window holds in memory.
class SavingFromTheEditor : public LibrarySymbolEditing {
protected:
    void TearDown() override
    {
        // File access goes back first: a test may have installed functions that refer to its own
        // local variables, which are gone by now.
        SetLibraryFileAccess({});
        library_test::emptySymbolTables();
        ResetDiagramModified();
        LibrarySymbolEditing::TearDown();
    }
    std::vector<uint8_t> libraryBytes() const { return readBytes(libraryPath()); }
    // The selected symbol (entry 5) stored with `version`.
    void storeSelectedVersion(float version)
    {
        auto library = ParseLibraryImage(libraryBytes());
        ASSERT_TRUE(library);
        const DirectoryEntry& entry = library->entries[5];
        // The position counts from 1, so the record ends at position - 1 + length, and its last
        // four bytes are the version. The length stays the same, so the index needs no change.
        rw::le::storeF32(library->bytes.data() + entry.position - 1 + entry.length - 4, version);
        writeBytes(libraryPath(), library->bytes);
    }
    float storedVersion(int32_t index) const { return ParseLibraryImage(libraryBytes())->version(index); }
};

// No to the version question abandons both the save and the close before anything is written.
// Raising the version avoids the question, and once saved the symbol counts as unchanged, so the
// last close asks nothing.
TEST_F(SavingFromTheEditor, AnUnchangedVersionAsksAndNoKeepsTheEditorOpenWithTheLibraryUnchanged)
{
    storeSelectedVersion(0.5F);
    const std::vector<uint8_t> before = libraryBytes();
    editSelected([&](frmSymbolEditor& shown) {
        EXPECT_EQ(symbolEditorShared().EditSymbolProperties.Version, 1.0F); // 0.5 reads as 1
        shown.txtSearchTags->setText(QStringLiteral("changed words"));
        messages.answer(msgbox::kResultYes); // save
        messages.answer(msgbox::kResultNo);  // not without a new version
        shown.close();
        ASSERT_EQ(messages.shown.size(), 2u);
        EXPECT_EQ(messages.shown[0].text, kChangedQuestion);
        EXPECT_TRUE(isVersionQuestion(messages.shown[1].text));
        EXPECT_TRUE(shown.isVisible());
        EXPECT_EQ(libraryBytes(), before);

        shown.ctneditPropertiesVersion->stepBy(1);
        shown.SEDiagramMenuFileSelect(1);
        EXPECT_EQ(messages.shown.size(), 2u); // no question for a raised version
        shown.close();
        EXPECT_EQ(messages.shown.size(), 2u);
        EXPECT_FALSE(shown.isVisible());
    });
    EXPECT_FLOAT_EQ(storedVersion(5), 1.1F);
    const auto library = ParseLibraryImage(libraryBytes());
    // The same count shows that the entry was replaced and not added a second time.
    EXPECT_EQ(library->count(), symbolLibrary().symbolCount);
    EXPECT_EQ(rw::le::trim(library->entries[5].name), rw::le::trim(symbol.name));
    EXPECT_EQ(rw::le::trim(library->entries[5].searchWords), "changed words");
    EXPECT_EQ(rw::le::trim(symbolLibrary().directory[5].searchWords), "changed words"); // the window reloaded
}

TEST_F(SavingFromTheEditor, ALockedLibraryOrAFailedWriteLeavesTheLibraryAndKeepsTheEditorOpen)
{
    const std::vector<uint8_t> before = libraryBytes();
    bool writable = false, writes = false;
    // The first function decides whether the library can be reached for saving, the second whether
    // the write succeeds. Both read local flags by reference, so setting writable later moves the
    // failure from the first stage to the second.
    SetLibraryFileAccess({[&](const std::string&) { return writable; },
                          [&](const std::string&, std::span<const uint8_t>) { return writes; }});
    editSelected([&](frmSymbolEditor& shown) {
        shown.ctneditPropertiesVersion->stepBy(1);
        int32_t error = 0;
        messages.answer(msgbox::kResultRetry);
        messages.answer(msgbox::kResultCancel);
        EXPECT_FALSE(SaveSymbolToLibrary(shown, libraryPath(), symbolEditorShared().EditSymbolName, error));
        EXPECT_EQ(error, -1);
        ASSERT_EQ(messages.shown.size(), 2u);
        EXPECT_EQ(messages.shown[1].text, "The library [All Symbols] is currently in use by another user or is "
                                          "locked. Unable to access it at this time.");

        writable = true;
        error = 0;
        EXPECT_FALSE(SaveSymbolToLibrary(shown, libraryPath(), symbolEditorShared().EditSymbolName, error));
        EXPECT_EQ(error, -1);
        ASSERT_EQ(messages.shown.size(), 3u);
        EXPECT_EQ(messages.shown[2].text,
                  "The symbol could not be saved into the library [All Symbols]. The library has been left as "
                  "it was.");
        EXPECT_TRUE(SymbolHasChanged(shown.buffer, symbolEditorShared()));

        // Yes tries the save again, the write fails again and the editor stays; No then closes it
        // with the changes dropped.
        messages.answer(msgbox::kResultYes);
        shown.close();
        EXPECT_TRUE(shown.isVisible());
        messages.answer(msgbox::kResultNo);
        shown.close();
        EXPECT_FALSE(shown.isVisible());
    });
    EXPECT_EQ(libraryBytes(), before);
}

// Damage that leaves a count, a position or a length pointing at the wrong
// bytes: a save refuses with one message and leaves the file as it was.
TEST_F(SavingFromTheEditor, ADamagedLibraryIsRefusedWithAMessageAndLeftByteForByte)
{
    const std::vector<uint8_t> good = libraryBytes();
    // The symbol count is the file's last two bytes. Records and entries stay intact, so count and
    // contents disagree by one.
    const auto withCount = [&good](int16_t change) {
        std::vector<uint8_t> bytes = good;
        uint8_t* count = bytes.data() + bytes.size() - 2;
        rw::le::storeI16(count, static_cast<int16_t>(rw::le::loadI16(count) + change));
        return bytes;
    };
    const auto withFirstLength = [&good](int32_t change) {
        auto library = ParseLibraryImage(good);
        library->entries[1].length += change;
        library->storeEntry(1);
        return library->bytes;
    };
    // The 239 bytes cut off are one entry of 237 and the count of 2, so bytes of the entry before
    // now stand where the count is read. The 36 is the size of one object.
    const struct {
        const char* damage;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"the count one short", withCount(-1)},
        {"the count one over", withCount(1)},
        {"the last byte cut off", {good.begin(), good.end() - 1}},
        {"the last entry and count cut off", {good.begin(), good.end() - 239}},
        {"a record length one object long", withFirstLength(36)},
    };
    editSelected([&](frmSymbolEditor& shown) {
        shown.ctneditPropertiesVersion->stepBy(1);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.damage);
            // The file is damaged under an editor that is already open, so the refusal comes from
            // reading the library again at the save.
            writeBytes(libraryPath(), c.bytes);
            messages.shown.clear();
            int32_t error = 0;
            EXPECT_FALSE(SaveSymbolToLibrary(shown, libraryPath(), symbolEditorShared().EditSymbolName, error));
            EXPECT_EQ(error, -1);
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text,
                      "The library [All Symbols] could not be read: its file is damaged. Nothing was changed.");
            EXPECT_EQ(libraryBytes(), c.bytes);
        }
        // The good file is put back before closing; the raised version was never saved, so the
        // close still asks.
        writeBytes(libraryPath(), good);
        messages.answer(msgbox::kResultNo);
        shown.close();
    });
}

TEST_F(SavingFromTheEditor, TheDiagramUpdateTakesTheEntryJustWritten)
{
    const std::string name = rw::le::trim(symbol.name);
    LibraryLoadContext context;
    context.shownLibraryName = "All Symbols";
    int32_t inDiagram = 0;
    ASSERT_EQ(LoadSymbolFromLibrary(libraryFolder_.path().toStdString(), symbolLibrary().fileName, 5, inDiagram, false,
                                    context),
              0);
    std::vector<std::pair<int32_t, int32_t>> updates; // diagram index, library index
    symbolSaveServices().updateDiagramSymbol = [&](const std::string&, int32_t diagram, int32_t library) {
        updates.emplace_back(diagram, library);
    };
    editSelected([&](frmSymbolEditor& shown) {
        // The selection moves to entry 2 while entry 5 is being edited. The update must receive 5,
        // the entry the save wrote, and not the current selection.
        testing::pickLibrarySymbol(rw::le::trim(symbolLibrary().directory[2].name)); // the window moves on
        shown.ctneditPropertiesVersion->stepBy(1);
        messages.answer(msgbox::kResultYes);
        shown.SEDiagramMenuFileSelect(1);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "This symbol is currently being used in the diagram. Would you like to "
                                          "update the symbols in the diagram?");
    });
    EXPECT_EQ(updates, (std::vector<std::pair<int32_t, int32_t>>{{inDiagram, 5}}));

    // The program's own update: the diagram's copy takes the saved version.
    resetSymbolSaveServices();
    testing::pickLibrarySymbol(name);
    editSelected([&](frmSymbolEditor& shown) {
        shown.ctneditPropertiesVersion->stepBy(1);
        messages.answer(msgbox::kResultYes);
        shown.SEDiagramMenuFileSelect(1);
    });
    rw::LADSYMBOL updated{};
    // Reads the diagram's own copy, which the update must have replaced, to compare it with the
    // version in the file.
    GETLADSYMBOLSTRUCTURE(inDiagram, updated);
    EXPECT_FLOAT_EQ(updated.Version, storedVersion(5));
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0); // read
}

// SaveCanceled is still -1 from the earlier Save As when close is called. The close must not take
// that old cancel for its own, or the editor would stay open after a successful save.
TEST_F(SavingFromTheEditor, ASaveAsCancelledEarlierDoesNotKeepALaterSavedEditorOpen)
{
    SetSaveSymbolAsHandler([](frmSymbolSaveAs& dialog) { dialog.Command1[1]->click(); });
    editSelected([&](frmSymbolEditor& shown) {
        shown.SEDiagramMenuFileSelect(0);
        EXPECT_EQ(shown.SaveCanceled, -1);
        shown.ctneditPropertiesVersion->stepBy(1);
        messages.answer(msgbox::kResultYes);
        shown.close();
        EXPECT_EQ(messages.shown.size(), 1u);
        EXPECT_FALSE(shown.isVisible());
    });
    EXPECT_FLOAT_EQ(storedVersion(5), symbolEditorShared().EditSymbolProperties.Version);
}

// The warning concerns the name typed into the dialog, not that of the symbol being edited, so the
// diagram holds entry 7 while the edited name is another.
TEST_F(SavingFromTheEditor, SaveAsWarnsOfADiagramUseOfTheTypedName)
{
    const std::string used = rw::le::trim(symbolLibrary().directory[7].name);
    LibraryLoadContext context;
    context.shownLibraryName = "All Symbols";
    int32_t inDiagram = 0;
    ASSERT_EQ(LoadSymbolFromLibrary(libraryFolder_.path().toStdString(), symbolLibrary().fileName, 7, inDiagram, false,
                                    context),
              0);
    symbolEditorShared().EditSymbolName = rw::le::trim(symbol.name); // not in the diagram
    frmSymbolSaveAs dialog;
    ASSERT_EQ(dialog.Setup(), 0);
    dialog.txtSymbolName->setText(QString::fromStdString(used));
    // Yes answers the first message and No the diagram warning, after which the dialog must not
    // have taken the typed name.
    messages.answer(msgbox::kResultYes);
    messages.answer(msgbox::kResultNo);
    dialog.okClicked();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, "This symbol is currently being used in the diagram. If you continue, the "
                                      "diagram will reflect the latest changes made to this symbol. Do you wish to "
                                      "continue?");
    EXPECT_TRUE(dialog.PRV_SymbolName.empty());
}

} // namespace
} // namespace relaywright
