/*
 * Checks saving and loading of current-version diagrams, from single offsets in the stored bytes
 * up to the exported functions that callers use. The tests fill the engine's tables, save, and
 * then load the same bytes or an altered copy; saving once more shows whether a load kept the
 * diagram or left it alone. Loading appends to the log and saving removes the temporary documents,
 * so tests clear the log and write documents anew where it matters. The digest, the file stamp and
 * the marks for the next save are engine state too, which makes the order of calls significant.
 */
#include "diagram_file_fixture.h"

#include "engine/model/file_signatures.h"
#include "engine/model/runtime_errors.h"
#include "shared/code_page.h"
#include "shared/writer/file_write_in_place.h"
#include "tests/shared/code_page_scope.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <utility>

namespace rw16::testing {
namespace {

using namespace diagramfile;
namespace le = rw::le;

// Offsets count from 0 and are not checked against the size, so the caller must know the file is
// long enough.
int16_t wordAt(const std::vector<uint8_t>& bytes, size_t offset) { return le::loadI16(bytes.data() + offset); }
// Count words are numbered from 1: word 1 lies at the start of the block and word 3 four bytes
// after it.
int16_t countWord(const std::vector<uint8_t>& bytes, CountWord w) { return wordAt(bytes, kCountBlockOffset + 2 * (w - 1)); }

class DiagramFile : public DiagramFileTest {
protected:
    // With the defaults, the file is saved without documents and without an export name.
    DiagramFileResult save(const std::string& name, const DiagramDocumentPaths& documents = {},
                           std::string_view exportName = "")
    {
        return saveDiagram(path(name), documents, exportName);
    }

    // Saves and answers the file's bytes.
    std::vector<uint8_t> saved(const std::string& name)
    {
        // An EXPECT rather than an ASSERT, because the ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_FALSE(save(name).failed());
        return fileBytes(path(name));
    }

    // Goes through a real file, and the same one each time, so every call replaces the bytes of
    // the call before.
    DiagramLoadResult loadBytes(const std::vector<uint8_t>& bytes)
    {
        writeBytes(path("in.rwd"), bytes);
        return loadDiagram(path("in.rwd"));
    }
};

// Saves, loads and saves again until nothing changes any more: the second file is loaded and
// stored as a third, and those two must agree byte for byte.
TEST_F(DiagramFile, RichDiagramReachesAByteIdenticalFixedPoint)
{
    buildRichDiagram();
    const DiagramDocumentPaths documents = writeDocuments();
    ASSERT_FALSE(save("a.rwd", documents, "  export.pdf ").failed());
    for (const std::string& document : documents) EXPECT_FALSE(std::filesystem::exists(document));
    const std::vector<uint8_t> a = fileBytes(path("a.rwd"));

    // Loading adds the file's log lines to the list box; without this the three original lines
    // would still stand before them.
    log->lines.clear();
    DiagramLoadResult loaded = loadDiagram(path("a.rwd"));
    ASSERT_FALSE(loaded.error.failed()) << loaded.error.text;
    EXPECT_EQ(loaded.version, kDiagramFileVersion);
    // The blanks around the name given to the save are gone.
    EXPECT_EQ(loaded.exportName, "export.pdf");
    // The labels were handed to the save, but the load gives no file back for them, so the second
    // save has one document fewer to read.
    EXPECT_TRUE(loaded.documents[kLabelsDocument].empty());
    EXPECT_EQ(fileBytes(loaded.documents[kMainDocument]), std::vector<uint8_t>({'m', 'a', 'i', 'n', ' ', 'd', 'o', 'c', 'u', 'm', 'e', 'n', 't'}));
    EXPECT_EQ(fileBytes(loaded.documents[kNotesDocument]).size(), 3000u);
    EXPECT_EQ(log->lines, QStringList({"step 0", "step 1", "step 2"}));
    EXPECT_EQ(cellValue(*ladderCell(2, 1, 3), cellfield::kSymbolCode), 1);
    EXPECT_EQ(cellValue(*ladderCell(3, 0, 4), cellfield::kLTLine), 1);
    EXPECT_EQ(*crossoverByte(2, 3), 2);
    EXPECT_EQ(textAt(descriptionTexts(), 2), "Stop");
    EXPECT_EQ(scriptSteps().upper(), 3);
    EXPECT_EQ(scriptSteps().at(3)->Rung, 4);
    EXPECT_EQ(soundChannelSet(kDiagramChannelSet)[1].SoundNumber, 3);
    int32_t v[5]{};
    // Reads jumper 2 back in the order rung, plane, column, mirroring, connection.
    ACCESSJUMPER(2, 2, v[0], v[1], v[2], v[3], v[4]);
    EXPECT_EQ((std::vector<int32_t>(v, v + 5)), (std::vector<int32_t>{3, 1, 4, 0, 2}));

    // The documents travel again through new temporary files.
    DiagramDocumentPaths again = loaded.documents;
    ASSERT_FALSE(save("b.rwd", again, "export.pdf").failed());
    const std::vector<uint8_t> b = fileBytes(path("b.rwd"));
    log->lines.clear();
    loaded = loadDiagram(path("b.rwd"));
    ASSERT_FALSE(loaded.error.failed()) << loaded.error.text;
    ASSERT_FALSE(save("c.rwd", loaded.documents, "export.pdf").failed());
    EXPECT_EQ(fileBytes(path("c.rwd")), b);
    // Only the sizes of the first two files are compared, because the first load changes some
    // content: the legend pictures in slots 2 and 5 are renumbered 1 and 2.
    EXPECT_EQ(a.size(), b.size());
}

TEST_F(DiagramFile, FixedPartHoldsItsOffsets)
{
    buildRichDiagram();
    const std::vector<uint8_t> bytes = saved("a.rwd");
    ASSERT_GT(bytes.size(), kVariablePartOffset);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 70),
              std::string(kDiagramFileTitle) + std::string(70 - std::strlen(kDiagramFileTitle), ' '));
    EXPECT_EQ(wordAt(bytes, 73), 1);
    EXPECT_EQ(le::loadF32(bytes.data() + 75), 1.14f);
    // The tag that marks a diagram file. The header test overwrites these four bytes to get the
    // refusal codes.
    EXPECT_EQ(le::loadU32(bytes.data() + 129), 0x4640E62Cu);
    EXPECT_EQ(le::loadI16(bytes.data() + kAccessBlockOffset + 60), 5); // permission word
    EXPECT_EQ(bytes[kOwnerTextOffset], 'O');
    EXPECT_EQ(bytes[kReservedTextsOffset + 149], ' ');
    EXPECT_EQ(countWord(bytes, kPowerPointsWord), 4);
    EXPECT_EQ(countWord(bytes, kScriptStepsWord), 3);
    EXPECT_EQ(countWord(bytes, kLegendPictureReferencesWord), 2);
    EXPECT_EQ(countWord(bytes, kTerminalStyleMarkWord), 1);
    EXPECT_EQ(wordAt(bytes, kDiagramSizeOffset), 6);
    EXPECT_EQ(wordAt(bytes, kDiagramSizeOffset + 2), 8);
    // The first power point follows the fixed part.
    EXPECT_EQ(le::loadI32(bytes.data() + kVariablePartOffset + 4), 1);

    const int32_t drawing = le::loadI32(bytes.data() + kDrawingLayerPositionOffset);
    // A stored position counts bytes from 1, so the data begins at the position minus one; zero
    // would mean no position was written.
    ASSERT_GT(drawing, 0);
    // The object is encoded separately and compared with the bytes at the stored position, which
    // checks the position and the record form together.
    const auto object = rw::encodeWide(*drawingObjects(kDiagramObjectSet)->at(1));
    EXPECT_TRUE(std::equal(object.begin(), object.end(), bytes.begin() + drawing - 1));
    const int32_t legend = le::loadI32(bytes.data() + kLegendPositionOffset);
    // The legend section comes after the drawing objects.
    ASSERT_GT(legend, drawing);
    for (int32_t which = 0; which < 4; ++which)
        EXPECT_EQ(wordAt(bytes, static_cast<size_t>(legend - 1 + 2 * which)), 100 * (which + 1));
}

TEST_F(DiagramFile, EmptyDiagramStoresTheFixedSections)
{
    makeEmptyDiagram(1, 1);
    const std::vector<uint8_t> bytes = saved("empty.rwd");
    EXPECT_EQ(wordAt(bytes, kVariablePartOffset), 0) << "no occupied cell";
    EXPECT_EQ(countWord(bytes, kLegendPictureReferencesWord), 0);
    // A diagram of one rung and one column has a single crossover byte, after the two-byte count
    // of occupied cells.
    const size_t panelButtons = kVariablePartOffset + 2 + 1; // count, one crossover byte
    // Adds up the sections that are stored even when the tables hold no records: 11,229 bytes from
    // the panel buttons on. The last 7 are a two-byte length and the five letters of the font
    // name.
    EXPECT_EQ(bytes.size(), panelButtons + 20 * 153 + 104 /* step 0 */ + 8 /* legend sizes */ + 20 * 372 + 112 +
                                216 + 3 * 8 + 92 + 4 + 8 * 20 + 2 + 7 /* "Arial" */);
    // The terminal-ID style took a font so that the style stays in the file.
    EXPECT_EQ(countWord(bytes, kTerminalStyleMarkWord), 1);
    EXPECT_EQ(loadBytes(bytes).version, kDiagramFileVersion);
}

// Objects 1 and 2 of the rich diagram selected together, framed by the
// group container as a click and a Shift+click leave them; a third plain
// rectangle when `frame` is false.
void selectBothObjects(bool frame)
{
    DrawingObjectArray& objects = *drawingObjects(kDiagramObjectSet);
    for (int32_t n = 1; n <= 2; ++n) objects.at(n)->Status = kObjectSelectedWithOthers;
    // Objects and grid references grow together, because each object is stored with its own
    // reference. The first two objects keep the status just set.
    objects.redimPreserve(3);
    gridReferences().redimPreserve(3);
    rw::DRAWINGOBJECT& third = *objects.at(3);
    third = rw::DRAWINGOBJECT{};
    third.ObjectType = kRectangleObject;
    third.X2 = 40;
    third.Y2 = 30;
    // Without the frame the third object stays an ordinary rectangle, which a save does store.
    if (!frame) return;
    third.GroupNumber = kGroupContainerNumber;
    third.Status = kObjectGroupContainer;
}

TEST_F(DiagramFile, TheGroupContainerOfASelectionIsNeverStoredAndAStoredOneIsDropped)
{
    buildRichDiagram();
    selectBothObjects(true);
    const std::vector<uint8_t> framed = saved("framed.rwd");
    // Three objects are in the table, but only two are counted and written.
    EXPECT_EQ(countWord(framed, kDrawingObjectsWord), 2);
    ASSERT_EQ(drawingObjects(kDiagramObjectSet)->upper(), 3);
    EXPECT_EQ(drawingObjects(kDiagramObjectSet)->at(3)->Status, kObjectGroupContainer) << "the selection keeps it";
    // Removes the container by hand; the file saved from the remaining two objects must be
    // identical to the one saved with it.
    drawingObjects(kDiagramObjectSet)->redimPreserve(2);
    gridReferences().redimPreserve(2);
    const std::vector<uint8_t> plain = saved("plain.rwd");
    EXPECT_EQ(framed, plain);

    // A file written with the container in it (as older saves did) opens
    // without it.
    selectBothObjects(false);
    std::vector<uint8_t> older = saved("older.rwd");
    ASSERT_EQ(countWord(older, kDrawingObjectsWord), 3);
    // Each stored object is followed by its grid reference, so the third object begins two such
    // pairs after the section's start.
    const size_t third = static_cast<size_t>(le::loadI32(older.data() + kDrawingLayerPositionOffset)) - 1 +
                         2 * (sizeof(rw::DRAWINGOBJECT) + sizeof(rw::DrawingObjectGridReference));
    // A save leaves a container out, so one is made by storing a plain rectangle and then changing
    // its group number and status in the bytes.
    le::storeI32(older.data() + third + offsetof(rw::DRAWINGOBJECT, GroupNumber), kGroupContainerNumber);
    le::storeI32(older.data() + third + offsetof(rw::DRAWINGOBJECT, Status), kObjectGroupContainer);
    log->lines.clear(); // the load lists the file's log again
    const DiagramLoadResult loaded = loadBytes(older);
    ASSERT_FALSE(loaded.error.failed()) << loaded.error.text;
    EXPECT_EQ(drawingObjects(kDiagramObjectSet)->upper(), 2);
    // The dropped object's grid reference has to go with it, or the two tables would no longer
    // match.
    EXPECT_EQ(gridReferences().upper(), 2);
    EXPECT_EQ(drawingObjects(kDiagramObjectSet)->at(2)->ObjectType, kTextBoxObject);
    // Saving the reopened diagram again confirms that the container does not come back.
    EXPECT_EQ(countWord(saved("reopened.rwd"), kDrawingObjectsWord), 2);
}

TEST_F(DiagramFile, MissingTemporaryDocumentChangesNothing)
{
    makeEmptyDiagram(2, 2);
    writeText(path("old.rwd"), "old");
    for (size_t d = 0; d < kDiagramDocuments; ++d) {
        // The other three paths are blank, so the one missing file is the sole cause of the error.
        DiagramDocumentPaths documents = {" ", "", "  ", ""};
        documents[d] = path("none.doc");
        const DiagramFileResult result = save("old.rwd", documents);
        // The code names the document: the first gives -1 and the fourth -4.
        EXPECT_EQ(result.code, -static_cast<int32_t>(d) - 1);
        EXPECT_NE(result.text.find("could not be found"), std::string::npos);
    }
    // None of the four refused saves touched the existing file.
    EXPECT_EQ(fileBytes(path("old.rwd")), std::vector<uint8_t>({'o', 'l', 'd'}));
    EXPECT_FALSE(save("old.rwd", {" ", "", "  ", ""}).failed()) << "blank paths are absent documents";
}

TEST_F(DiagramFile, CountBeyondItsFieldRefusesTheSaveAndKeepsTheOldFile)
{
    makeEmptyDiagram(2, 2);
    const std::vector<uint8_t> good = saved("d.rwd");
    // One text more than a count word can hold, 32,768, which the message must name.
    descriptionTexts().dim(0, kLargestCount + 1);
    DiagramFileResult result = save("d.rwd");
    EXPECT_EQ(result.code, runtimeerror::kOverflow);
    EXPECT_NE(result.text.find("32768 description texts"), std::string::npos) << result.text;
    EXPECT_EQ(fileBytes(path("d.rwd")), good);

    // Back to a single text, now one character too long, so that the length limit is what fails
    // and not the count.
    descriptionTexts().dim(0, 1);
    *descriptionTexts().at(1) = std::string(kLongestCountedText + 1, 'x');
    EXPECT_EQ(save("d.rwd").code, runtimeerror::kOverflow);
    EXPECT_EQ(fileBytes(path("d.rwd")), good);
}

TEST_F(DiagramFile, SaveReplacesTheWholeFileOrNothing)
{
    makeEmptyDiagram(2, 2);
    // Much longer than the new diagram, so writing over its start without cutting it off would
    // leave old bytes behind.
    writeText(path("d.rwd"), std::string(100000, 'x'));
    const std::vector<uint8_t> small = saved("d.rwd");
    EXPECT_LT(small.size(), 100000u) << "no old tail after the new end";

    // The folder does not exist, so the file cannot be created; the result has to carry a text as
    // well as a failure.
    const DiagramFileResult failed = saveDiagram(path("no folder/d.rwd"), {}, "");
    EXPECT_TRUE(failed.failed());
    EXPECT_FALSE(failed.text.empty());
}

TEST_F(DiagramFile, TextsAndPathsOfTheUsersLanguageKeepTheirBytes)
{
    struct Case {
        int codePage;
        const char* folder; // UTF-8, as on disk
        const char* file;
        const char* description;
    };
    const Case cases[] = {
        {1250, "Schémata", "motor řízení.LAD", "Stykač hlavní"},
        {1251, "Схемы", "мотор.LAD", "Пуск двигателя"},
        {1253, "Σχέδια", "κινητήρας.LAD", "Έναρξη κινητήρα"},
        {1254, "Şemalar", "motor ılık.LAD", "Başlat düğmesi"},
    };
    for (const Case& c : cases) {
        // Sets the code page for this pass; the conversions and the save and load below all depend
        // on it, so it is created first.
        const rw::testing::CodePageScope scope(c.codePage);
        std::filesystem::create_directory(std::filesystem::path(folder) / c.folder);
        // The engine gets the path in the bytes of the code page, while the folder was created
        // under its UTF-8 name.
        const std::string text = path(rw::codepage::fromUtf8(std::string(c.folder) + "/" + c.file));
        const std::string description = rw::codepage::fromUtf8(c.description);
        makeEmptyDiagram(2, 2);
        setCellValue(*ladderCell(1, 1, 1), cellfield::kSymbolCode, 1);
        setCellValue(*ladderCell(1, 1, 1), cellfield::kDescriptionText, 1);
        descriptionTexts().dim(0, 1);
        *descriptionTexts().at(1) = description;
        ASSERT_FALSE(saveDiagram(text, {}, "").failed()) << c.codePage;
        // Looks the file up by its UTF-8 name, which shows that the engine's path was converted
        // for the disk.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(folder) / c.folder / c.file)) << c.file;

        // Clears the tables, so the description compared below can only come from the file.
        makeEmptyDiagram(1, 1);
        const DiagramLoadResult loaded = loadDiagram(text);
        ASSERT_FALSE(loaded.error.failed()) << loaded.error.text;
        EXPECT_EQ(textAt(descriptionTexts(), 1), description) << c.codePage;
        // Converting back to UTF-8 guards against a code page that merely lost characters the same
        // way twice.
        EXPECT_EQ(rw::codepage::toUtf8(textAt(descriptionTexts(), 1)), c.description);
    }
}

TEST_F(DiagramFile, HeaderChecksGiveTheirCodes)
{
    makeEmptyDiagram(2, 2);
    const std::vector<uint8_t> good = saved("good.rwd");
    // Takes the bytes by value, so the good file stays intact and each case alters its own copy.
    const auto patchedFrom = [](std::vector<uint8_t> bytes, size_t offset, std::vector<uint8_t> with) {
        std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        return bytes;
    };
    const auto patched = [&](size_t offset, std::vector<uint8_t> with) { return patchedFrom(good, offset, with); };
    const auto f32 = [](float v) {
        std::vector<uint8_t> b(4);
        le::storeF32(b.data(), v);
        return b;
    };
    // Just the 15 characters of the title and zeros after them, with no tag or version.
    std::vector<uint8_t> oldest(200, 0);
    std::memcpy(oldest.data(), "tHe RelayWright", 15);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t code;
        float version;
    };
    // The title decides what a wrong tag means: with the title intact the file counts as the
    // oldest format, and with its first letter changed as no diagram at all. Cases that are
    // refused report version 0. Version 1.01 is not an error here; it is handed back with code 0
    // and its number.
    const Case cases[] = {
        {"wrong tag", patchedFrom(patched(129, f32(1.0f)), 0, {'X'}), kLoadNotDiagram, 0.0f},
        {"wrong tag under the title", patched(129, f32(1.0f)), kLoadOldestFormat, 0.0f},
        {"oldest format", oldest, kLoadOldestFormat, 0.0f},
        {"15 bytes only", std::vector<uint8_t>(oldest.begin(), oldest.begin() + 15), kLoadFileError, 0.0f},
        {"type 3", patched(73, {3, 0}), kLoadNotDiagram, 0.0f},
        {"newer version", patched(75, f32(1.15f)), kLoadNewerVersion, 0.0f},
        {"beta version", patched(75, f32(1.02f)), kLoadBetaVersion, 0.0f},
        {"handed back", patched(75, f32(1.01f)), 0, 1.01f},
        {"no rungs", patched(kDiagramSizeOffset, {0, 0}), kLoadBadSize, 0.0f},
        {"no columns", patched(kDiagramSizeOffset + 2, {0xff, 0xff}), kLoadBadSize, 0.0f},
        {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 100), kLoadFileError, 0.0f},
    };
    for (const Case& c : cases) {
        const DiagramLoadResult result = loadBytes(c.bytes);
        EXPECT_EQ(result.error.code, c.code) << c.name;
        EXPECT_EQ(result.version, c.version) << c.name;
    }
}

TEST_F(DiagramFile, MissingOrEmptyFileGivesCodeFourAndIsKept)
{
    EXPECT_EQ(loadDiagram(path("none.rwd")).error.code, kLoadMissingOrEmpty);
    // Trying to load a missing file must not create it.
    EXPECT_FALSE(std::filesystem::exists(path("none.rwd")));
    writeText(path("empty.rwd"), "");
    EXPECT_EQ(loadDiagram(path("empty.rwd")).error.code, kLoadMissingOrEmpty);
    // The empty file is reported under the same code but stays on disk.
    EXPECT_TRUE(std::filesystem::exists(path("empty.rwd")));
}

TEST_F(DiagramFile, ReadOnlyFileLoads)
{
    makeEmptyDiagram(3, 3);
    saved("ro.rwd");
    // Removes write permission, so a loader that opened the file for writing would fail.
    ASSERT_EQ(chmod(path("ro.rwd").c_str(), 0444), 0);
    EXPECT_FALSE(loadDiagram(path("ro.rwd")).error.failed());
}

TEST_F(DiagramFile, TruncatedOrHostileFileLeavesTheDiagramAsItWas)
{
    buildRichDiagram();
    const std::vector<uint8_t> good = saved("good.rwd");
    // Loading the undamaged file first shows that the copies below fail because of their damage
    // and not because of the content.
    ASSERT_FALSE(loadBytes(good).error.failed());
    // That load filled the log. With an empty log, a line added by a failed load shows up at once
    // and would also change the later save.
    log->lines.clear();
    const std::vector<uint8_t> before = saved("before.rwd");

    std::vector<std::vector<uint8_t>> bad;
    // The step is odd, so cuts fall on both even and odd offsets, and records get split in the
    // middle as well as between fields.
    for (size_t cut = kDiagramSizeOffset; cut < good.size(); cut += 37)
        bad.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    bad.emplace_back(good.begin(), good.end() - 1);
    const auto withWord = [&](size_t offset, int16_t value) {
        std::vector<uint8_t> bytes = good;
        le::storeI16(bytes.data() + offset, value);
        return bytes;
    };
    bad.push_back(withWord(kCountBlockOffset, 32767));                               // power points
    bad.push_back(withWord(kCountBlockOffset + 2 * (kDescriptionTextsWord - 1), -1)); // negative count
    bad.push_back(withWord(kDiagramSizeOffset, 32767));                               // size the file cannot hold
    // The four power points of 76 bytes and another 24 bytes come first, which puts the count of
    // occupied cells 328 bytes into the variable part.
    const size_t cellList = kVariablePartOffset + 4 * 76 + 24;
    bad.push_back(withWord(cellList, 32767));    // occupied cells
    bad.push_back(withWord(cellList + 2, 99));   // rung outside the table
    for (const std::vector<uint8_t>& bytes : bad) {
        const DiagramLoadResult result = loadBytes(bytes);
        // Stops at the first file that is not refused, since the diagram would have been replaced
        // by then.
        ASSERT_EQ(result.error.code, kLoadFileError) << bytes.size();
        EXPECT_FALSE(result.error.text.empty());
    }
    EXPECT_TRUE(log->lines.isEmpty());
    // Saving again and comparing whole files covers the tables together, without a check for each
    // one.
    EXPECT_EQ(saved("after.rwd"), before);
    // Nothing extracted from a failed load stays behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string stem = entry.path().stem().string();
        // Temporary documents get names made of digits only, such as 4243.tmp, so a stem without
        // any other character means one was left over.
        EXPECT_FALSE(stem.find_first_not_of("0123456789") == std::string::npos) << entry.path();
    }
}

TEST_F(DiagramFile, LegendPicturesCloseTheirGaps)
{
    buildRichDiagram();
    const std::vector<uint8_t> bytes = saved("legend.rwd");
    // Removes the pictures the builder wrote, so the texts read below must have been extracted
    // from the diagram file.
    std::filesystem::remove(legendPictureFile(2));
    std::filesystem::remove(legendPictureFile(5));
    ASSERT_FALSE(loadBytes(bytes).error.failed());
    // Slots 2 and 5 become 1 and 2, and the objects are renumbered with their pictures so that
    // each still shows its own.
    EXPECT_EQ(legendObjects().at(1)->Param4, 1);
    EXPECT_EQ(legendObjects().at(2)->Param4, 2);
    const auto text = [](int32_t slot) {
        const std::vector<uint8_t> b = fileBytes(legendPictureFile(slot));
        return std::string(b.begin(), b.end());
    };
    EXPECT_EQ(text(1), "picture two");
    EXPECT_EQ(text(2), "picture five!");
}

TEST_F(DiagramFile, LegendSlotWithoutItsFileIsStoredEmpty)
{
    makeEmptyDiagram(2, 2);
    // With no legend texts or font names, only the sizes and the single object stand between the
    // section's start and the picture table.
    legendTexts().dim(0, 0);
    legendFontNames().dim(0, 0);
    legendObjects().dim(0, 1);
    legendObjects().at(1)->ObjectType = kPictureObject;
    legendObjects().at(1)->Param4 = 3;
    const std::vector<uint8_t> bytes = saved("legend.rwd");
    // Skips the four two-byte sizes and the 88 bytes of the one object.
    const size_t table = static_cast<size_t>(le::loadI32(bytes.data() + kLegendPositionOffset) - 1) + 8 + 88;
    // Each of the nine entries has a position and a length. Slot 3 gets a position because an
    // object refers to it, but its length is 0 as there is no picture file.
    for (int32_t slot = 1; slot <= 9; ++slot) {
        EXPECT_EQ(le::loadI32(bytes.data() + table + 8 * (slot - 1)) > 0, slot == 3) << slot;
        EXPECT_EQ(le::loadI32(bytes.data() + table + 8 * (slot - 1) + 4), 0) << slot;
    }
    ASSERT_FALSE(loadBytes(bytes).error.failed());
    EXPECT_EQ(legendObjects().at(1)->Param4, 1);
    // The load writes an empty file for the picture rather than none, and slot 3 has become slot
    // 1.
    EXPECT_EQ(std::filesystem::file_size(legendPictureFile(1)), 0u);
}

TEST_F(DiagramFile, LogKeepsItsMaximumAndReadsOnPastTheRest)
{
    makeEmptyDiagram(2, 2);
    // Added directly to the list box, past the maximum of 100 that the fixture sets for this log.
    for (int i = 0; i < 150; ++i) user::ListBox_AddString(logWindow, std::to_string(i).c_str());
    int32_t rung = 7, plane = 0, column = 2, mirroring = 1, connection = 3;
    ACCESSJUMPER(1, 8, rung, plane, column, mirroring, connection);
    const std::vector<uint8_t> bytes = saved("log.rwd");
    log->lines.clear();
    // Clears jumper 8 in the engine, so the values read at the end must come from the file.
    rung = plane = column = mirroring = connection = 0;
    ACCESSJUMPER(1, 8, rung, plane, column, mirroring, connection);

    ASSERT_FALSE(loadBytes(bytes).error.failed());
    // The first hundred lines, "0" to "99", are kept and the other fifty dropped.
    ASSERT_EQ(log->lines.size(), 100);
    EXPECT_EQ(log->lines.back(), "99");
    int32_t v[5]{};
    ACCESSJUMPER(2, 8, v[0], v[1], v[2], v[3], v[4]);
    // The jumpers are stored after the log, so they only come back right if the load also read
    // through the dropped lines.
    EXPECT_EQ((std::vector<int32_t>(v, v + 5)), (std::vector<int32_t>{7, 0, 2, 1, 3}));
}

TEST_F(DiagramFile, FileWithoutTerminalStyleTakesTheDefault)
{
    makeEmptyDiagram(2, 2);
    idBoxTexts().dim(0, 0);
    // Sizes for entry 2 from which the default style's boxes are worked out: the edge at 31 below
    // is one more than the box size 30, and the top at 17 two more than the centre offset 15.
    symbolSize(2)->BoxSize = 30;
    symbolSize(2)->HorizontalLineLength = 20;
    symbolSize(2)->CentreOffset = 15;
    user::ListBox_AddString(logWindow, "kept");
    std::vector<uint8_t> bytes = saved("t.rwd");
    // Drop the terminal-ID style (no ID-box texts follow it) and its mark.
    const size_t style = bytes.size() - (92 + 4 + 6 + 8 * 20 + 2);
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(style), bytes.begin() + static_cast<std::ptrdiff_t>(style + 92));
    // The mark tells the load whether a style follows. Left at 1, it would make the load take the
    // next 92 bytes for the style.
    le::storeI16(bytes.data() + kCountBlockOffset + 2 * (kTerminalStyleMarkWord - 1), 0);
    log->lines.clear();

    ASSERT_FALSE(loadBytes(bytes).error.failed());
    const rw::FONTOPTIONS& loaded = textStyleAt100(TextStyleKind::TerminalId);
    EXPECT_EQ(loaded.FontIndex, 1);
    EXPECT_EQ(loaded.FontSize, 8.0f);
    EXPECT_EQ(loaded.BoxLeft2, -16);
    EXPECT_EQ(loaded.BoxLeft3, 31);
    EXPECT_EQ(loaded.BoxTop2, 17);
    EXPECT_EQ(loaded.BoxWidth3, 15);
    // The line after the removed style is read correctly, so the load did not lose its place.
    EXPECT_EQ(log->lines, QStringList({"kept"}));
}

TEST_F(DiagramFile, ValidFontIndexesLoadWithoutAnAddedFontName)
{
    makeEmptyDiagram(2, 2);
    // Exactly one font name, so a name added by the save or the load would raise the upper bound
    // to 2.
    SIZEFONTTABLEARRAY(1);
    SETFONTNAME(1, "DejaVu Sans");
    for (TextStyleKind kind : {TextStyleKind::Description, TextStyleKind::WireId, TextStyleKind::TerminalId}) {
        textStyleAt100(kind).FontIndex = 1;
        for (int32_t window = 0; window <= 1; ++window)
            if (rw::FONTOPTIONS* style = textStyle(kind, window)) style->FontIndex = 1;
    }
    const std::vector<uint8_t> bytes = saved("f.rwd");
    ASSERT_FALSE(loadBytes(bytes).error.failed());
    ASSERT_EQ(GETUBFONTTABLE(), 1);
    EXPECT_EQ(textAt(fontTable(), 1), "DejaVu Sans");
}

TEST_F(DiagramFile, DamagedMultiCellRangesAreClearedWithOneMessage)
{
    buildRichDiagram();
    // The builder stores three picture objects, so both 1 to 50 and 60 to 61 reach past the last
    // one.
    multiCellSymbols().at(1)->PictureRanges[2] = {1, 50};
    multiCellSymbols().at(1)->PictureRanges[3] = {60, 61};
    const std::vector<uint8_t> bytes = saved("mcs.rwd");
    // Only messages shown by the load are to be counted.
    messages.clear();
    ASSERT_FALSE(loadBytes(bytes).error.failed());
    // Two ranges are damaged, yet the user is told once.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(multiCellSymbols().at(1)->PictureRanges[2].Last, 0);
    EXPECT_EQ(multiCellSymbols().at(1)->PictureRanges[3].First, 0);
    // A valid range of the same symbol is kept.
    EXPECT_EQ(multiCellSymbols().at(1)->PictureRanges[1].Last, 3);
}

TEST_F(DiagramFile, EmptyDrawRangesOfEitherFormLoadAsTheFormatStoresThem)
{
    buildRichDiagram();
    // Grows the table from two ranges to four and keeps the first two, as the check on range 1
    // relies on.
    sizeTable(drawRanges(), 4, true);
    *drawRanges().at(3) = {4, 3}; // as some older copies wrote an empty range
    *drawRanges().at(4) = {0, -1};
    ASSERT_FALSE(loadBytes(saved("empty_ranges.rwd")).error.failed());
    EXPECT_EQ((std::pair(drawRanges().at(1)->First, drawRanges().at(1)->Last)), (std::pair<int16_t, int16_t>(1, 2)));
    // Either way of writing an empty range, 4 to 3 or 0 to -1, comes back as 0 to -1.
    for (int32_t n : {3, 4})
        EXPECT_EQ((std::pair(drawRanges().at(n)->First, drawRanges().at(n)->Last)), (std::pair<int16_t, int16_t>(0, -1)))
            << n;
}

TEST_F(DiagramFile, WireCellsLoseTheirTextPointers)
{
    makeEmptyDiagram(3, 3);
    setCellValue(*ladderCell(2, 1, 2), cellfield::kSymbolCode, -1);
    // Two of the four numbers get ordinary values while the symbol code is -1; after the load all
    // four must be -1.
    setCellValue(*ladderCell(2, 1, 2), cellfield::kWireIdText1, 4);
    setCellValue(*ladderCell(2, 1, 2), cellfield::kIdBoxText2, 2);
    ASSERT_FALSE(loadBytes(saved("w.rwd")).error.failed());
    for (CellField f : {cellfield::kWireIdText1, cellfield::kWireIdText2, cellfield::kIdBoxText1,
                        cellfield::kIdBoxText2})
        EXPECT_EQ(cellValue(*ladderCell(2, 1, 2), f), -1);
}

TEST_F(DiagramFile, TemporaryDocumentNamesAreUniqueForOneTickCount)
{
    buildRichDiagram();
    ASSERT_FALSE(save("docs.rwd", writeDocuments()).failed());
    // The tick count stands still, so names taken from it alone would collide.
    user::SetTickCountSource([] { return 4242u; });
    writeText(path("4242.tmp"), "taken");
    const DiagramLoadResult loaded = loadDiagram(path("docs.rwd"));
    // Put back before the assertion, so a failed load cannot leave the fixed clock to later tests.
    user::SetTickCountSource(nullptr);
    ASSERT_FALSE(loaded.error.failed());
    // 4242 is taken, so the first document gets 4243. The labels get no file, which is why the
    // workbook follows directly with 4244.
    EXPECT_EQ(loaded.documents[kMainDocument], path("4243.tmp"));
    EXPECT_EQ(loaded.documents[kWorkbookDocument], path("4244.tmp"));
    EXPECT_EQ(loaded.documents[kNotesDocument], path("4245.tmp"));
    // The file that already had the name still holds its five bytes.
    EXPECT_EQ(fileBytes(path("4242.tmp")).size(), 5u);
}

// Documents handed over in memory are stored as the same documents read
// from temporary files are; the file's digest follows what was last read or
// written to a user's file, taken from the bytes as they passed.
TEST_F(DiagramFile, DocumentsGivenInMemoryStoreAsFilesDoAndTheDigestFollowsTheFile)
{
    buildRichDiagram();
    const DiagramDocumentPaths documents = writeDocuments();
    DiagramDocumentBytes given;
    std::array<std::vector<uint8_t>, kDiagramDocuments> held;
    for (size_t d = 0; d < kDiagramDocuments; ++d) {
        if (documents[d].empty()) continue;
        // Read before the save, which removes the files. The spans only refer to these bytes, so
        // held has to live until the save from memory is done.
        held[d] = fileBytes(documents[d]);
        given[d] = std::span<const uint8_t>(held[d]);
    }
    ASSERT_FALSE(save("from files.rwd", documents, "export.pdf").failed());
    const std::vector<uint8_t> fromFiles = fileBytes(path("from files.rwd"));
    EXPECT_EQ(lastDiagramFileDigest(), rw::contentDigestOf(fromFiles));
    ASSERT_FALSE(saveDiagram(path("from memory.rwd"), {}, "export.pdf", DiagramCopy::UserFile, given).failed());
    EXPECT_EQ(fileBytes(path("from memory.rwd")), fromFiles);

    // The export: given for one save only, as the scratch mark.
    const std::string inMemory = path("export.rwd");
    const std::string notes = "notes in memory";
    GIVENEXTSAVEDOCUMENT(static_cast<int32_t>(kNotesDocument), reinterpret_cast<const uint8_t*>(notes.data()),
                         static_cast<int64_t>(notes.size()));
    int32_t reserved = 0, error = 0;
    std::string errorText(250, ' ');
    SAVEDIAGRAM(inMemory.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    ASSERT_EQ(error, 0);
    // Saved without giving the notes again, to show that they belonged to the one save before.
    SAVEDIAGRAM(path("next.rwd").c_str(), "", "", "", "", "", reserved, error, errorText.data());
    ASSERT_EQ(error, 0);
    const DiagramLoadResult withNotes = loadDiagram(inMemory);
    ASSERT_FALSE(withNotes.error.failed()) << withNotes.error.text;
    const std::vector<uint8_t> storedNotes = fileBytes(withNotes.documents[kNotesDocument]);
    EXPECT_EQ(std::string(storedNotes.begin(), storedNotes.end()), notes);
    uint64_t low = 0, high = 0;
    // Asked before the next file is loaded, because each load of a user's file replaces the
    // digest.
    GETDIAGRAMFILEDIGEST(low, high);
    EXPECT_EQ((rw::ContentDigest{low, high}), rw::contentDigestOf(fileBytes(inMemory)));
    const DiagramLoadResult withoutNotes = loadDiagram(path("next.rwd"));
    ASSERT_FALSE(withoutNotes.error.failed()) << withoutNotes.error.text;
    EXPECT_TRUE(withoutNotes.documents[kNotesDocument].empty());

    // A scratch copy leaves the digest of the user's file.
    const rw::ContentDigest userFile = lastDiagramFileDigest();
    ASSERT_FALSE(saveDiagram(path("snapshot.rwd"), {}, "", DiagramCopy::Scratch).failed());
    EXPECT_EQ(lastDiagramFileDigest(), userFile);
}

// Another program writes the file the moment a save in place is done with it.
void anotherProgramWritesRightAfter(rw::InPlaceStep step, const std::filesystem::path& target)
{
    // The hook is told of several steps; writing at any other one would not be the write right
    // after the save.
    if (step == rw::InPlaceStep::FileWritten)
        std::ofstream(target, std::ios::binary | std::ios::trunc) << "another program's version";
}

// The stamp a save hands on is the file's as the save left it, taken before
// it let go of the file: another program's write right after it is one
// since, and the next save over the version that stamp names leaves it and
// answers the changed-on-disk code.
TEST_F(DiagramFile, TheStampOfASaveIsTakenBeforeAnotherProgramsWriteRightAfterIt)
{
    buildRichDiagram();
    const std::string file = path("h1.rwd");
    const std::vector<uint8_t> ours = saved("h1.rwd");
    std::filesystem::create_hard_link(file, path("h2.rwd")); // written in place from now on
    rw::setInPlaceStepHook(anotherProgramWritesRightAfter);
    const DiagramFileResult result = save("h1.rwd");
    // Removed at once, so that the next save, which must find the other program's version, does
    // not run it again.
    rw::setInPlaceStepHook(nullptr);
    ASSERT_FALSE(result.failed()) << result.text;
    const std::vector<uint8_t> theirs = fileBytes(file);
    ASSERT_NE(theirs, ours);

    rw::FileStamp stamp;
    GETDIAGRAMFILESTAMP(stamp.device, stamp.inode, stamp.size, stamp.modifiedNs, stamp.changedNs);
    // The stamp must carry the size of the saved diagram and not that of the text written over it.
    EXPECT_EQ(stamp.size, static_cast<int64_t>(ours.size()));
    uint64_t low = 0, high = 0;
    GETDIAGRAMFILEDIGEST(low, high);
    // Tells the next save which version of the file it expects to replace, by stamp and digest.
    EXPECTNEXTSAVEDFILE(1, stamp.device, stamp.inode, stamp.size, stamp.modifiedNs, stamp.changedNs, low, high);
    int32_t reserved = 0, error = 0;
    std::string errorText(250, ' ');
    SAVEDIAGRAM(file.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    EXPECT_EQ(error, kSaveFileChangedOnDisk);
    // The refused save leaves the other program's bytes in place.
    EXPECT_EQ(fileBytes(file), theirs);
}

// A copy kept in memory holds the bytes the same save writes to a file,
// touches no file and no digest, and is handed over once.
TEST_F(DiagramFile, ACopyKeptInMemoryHoldsTheFilesBytesForOneTake)
{
    buildRichDiagram();
    const std::vector<uint8_t> onDisk = saved("file.rwd");
    const rw::ContentDigest userFile = lastDiagramFileDigest();
    const std::string unwritten = path("unwritten.rwd");
    // Applies to the next save only, which then leaves the given path untouched.
    MARKNEXTSAVEINMEMORY();
    int32_t reserved = 0, error = 0;
    std::string errorText(250, ' ');
    SAVEDIAGRAM(unwritten.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    ASSERT_EQ(error, 0);
    EXPECT_FALSE(std::filesystem::exists(unwritten));
    EXPECT_EQ(lastDiagramFileDigest(), userFile);
    const int64_t size = KEPTDIAGRAMIMAGESIZE();
    ASSERT_EQ(size, static_cast<int64_t>(onDisk.size()));
    // One byte larger than the image, so the call with a wrong length still has room for what it
    // claims.
    std::vector<uint8_t> image(static_cast<size_t>(size) + 1);
    EXPECT_EQ(TAKEKEPTDIAGRAMIMAGE(image.data(), size + 1), 0) << "another length takes nothing";
    ASSERT_EQ(TAKEKEPTDIAGRAMIMAGE(image.data(), size), 1);
    // Drops the spare byte before the comparison.
    image.pop_back();
    EXPECT_EQ(image, onDisk);
    EXPECT_EQ(KEPTDIAGRAMIMAGESIZE(), 0) << "handed over once";

    // The mark is for one save: the next writes its file.
    SAVEDIAGRAM(unwritten.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    ASSERT_EQ(error, 0);
    // The same bytes once more, so keeping a copy in memory did not alter the diagram.
    EXPECT_EQ(fileBytes(unwritten), onDisk);
}

// A copy kept in memory with its documents apart holds each given
// document's length but not its bytes (the notes given by their length
// alone); put in at the places told, they make the file the same save
// writes. A document not given has no place. A save of another kind refuses
// a document given by its length alone, and writes nothing.
TEST_F(DiagramFile, ACopyKeptWithItsDocumentsApartMakesTheFileWithThemPutIn)
{
    buildRichDiagram();
    // 70,000 bytes are more than a 16-bit length could express.
    const std::vector<uint8_t> workbook(70000, 'w'), notes{'N', 'o', 't', 'e', 's'};
    const auto give = [&] {
        GIVENEXTSAVEDOCUMENT(kWorkbookDocument, workbook.data(), static_cast<int64_t>(workbook.size()));
        GIVENEXTSAVEDOCUMENT(kNotesDocument, notes.data(), static_cast<int64_t>(notes.size()));
    };
    int32_t reserved = 0, error = 0;
    std::string errorText(250, ' ');
    give();
    const std::string file = path("whole.rwd");
    SAVEDIAGRAM(file.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    ASSERT_EQ(error, 0);
    const std::vector<uint8_t> onDisk = fileBytes(file);

    // Documents given apply to one save, so they are given again before every save that needs
    // them.
    GIVENEXTSAVEDOCUMENT(kWorkbookDocument, workbook.data(), static_cast<int64_t>(workbook.size()));
    GIVENEXTSAVEDOCUMENTLENGTH(kNotesDocument, static_cast<int64_t>(notes.size()));
    const std::string refused = path("refused.rwd");
    SAVEDIAGRAM(refused.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    // The code is the document's number, 3 for the notes, negated and lowered by one.
    EXPECT_EQ(error, -4) << "the notes' bytes were not given";
    EXPECT_FALSE(std::filesystem::exists(refused));

    error = 0;
    GIVENEXTSAVEDOCUMENT(kWorkbookDocument, workbook.data(), static_cast<int64_t>(workbook.size()));
    GIVENEXTSAVEDOCUMENTLENGTH(kNotesDocument, static_cast<int64_t>(notes.size()));
    MARKNEXTSAVEINMEMORYDOCUMENTSAPART();
    SAVEDIAGRAM(path("unwritten.rwd").c_str(), "", "", "", "", "", reserved, error, errorText.data());
    ASSERT_EQ(error, 0);
    const int64_t size = KEPTDIAGRAMIMAGESIZE();
    // The kept copy lacks exactly the two documents, 70,005 bytes.
    ASSERT_EQ(size, static_cast<int64_t>(onDisk.size() - workbook.size() - notes.size()));
    EXPECT_EQ(KEPTDIAGRAMDOCUMENTPLACE(kMainDocument), -1) << "not given";
    const int64_t workbookAt = KEPTDIAGRAMDOCUMENTPLACE(kWorkbookDocument);
    // Both places are offsets in the kept copy, which does not contain the workbook, so the notes'
    // place needs no correction for its length.
    const int64_t notesAt = KEPTDIAGRAMDOCUMENTPLACE(kNotesDocument);
    ASSERT_GT(workbookAt, 0);
    ASSERT_GE(notesAt, workbookAt);
    ASSERT_LE(notesAt, size);
    std::vector<uint8_t> kept(static_cast<size_t>(size));
    ASSERT_EQ(TAKEKEPTDIAGRAMIMAGE(kept.data(), size), 1);
    // Rebuilds the file in order: up to the workbook's place, the workbook, the stretch between
    // the two places, the notes, and the rest.
    std::vector<uint8_t> whole(kept.begin(), kept.begin() + workbookAt);
    whole.insert(whole.end(), workbook.begin(), workbook.end());
    whole.insert(whole.end(), kept.begin() + workbookAt, kept.begin() + notesAt);
    whole.insert(whole.end(), notes.begin(), notes.end());
    whole.insert(whole.end(), kept.begin() + notesAt, kept.end());
    EXPECT_EQ(whole, onDisk);
}

TEST_F(DiagramFile, WithoutATemporaryFolderDocumentsAreRefusedNotWrittenAtTheRoot)
{
    buildRichDiagram();
    ASSERT_FALSE(save("docs.rwd", writeDocuments()).failed());
    SETDLLPATHS("", "");
    // A fixed tick count makes the name of the temporary file predictable, so the test knows what
    // to look for at the root.
    user::SetTickCountSource([] { return 777001u; });
    const DiagramLoadResult loaded = loadDiagram(path("docs.rwd"));
    user::SetTickCountSource(nullptr);
    EXPECT_TRUE(loaded.error.failed());
    EXPECT_FALSE(std::filesystem::exists("/777001.tmp"));
}

TEST_F(DiagramFile, ExportsFillTheCallerBuffers)
{
    makeEmptyDiagram(2, 2);
    const std::string file = path("x.rwd");
    const std::string main = path("main.doc");
    writeText(main, "body");
    int32_t reserved = 0, error = 0;
    std::string errorText(250, ' ');
    // A path of one blank counts as no document. The export name is longer than the 255 characters
    // that can be handed back.
    SAVEDIAGRAM(file.c_str(), main.c_str(), "", " ", "", std::string(300, 'e').c_str(), reserved, error,
                errorText.data());
    ASSERT_EQ(error, 0);

    // Blanks around the path must not stop the load; the function also writes the trimmed,
    // zero-terminated path back into this buffer.
    std::string pathBuffer = "  " + file + "  ";
    // The caller provides buffers filled with blanks, and the load writes into them.
    std::string documents[4] = {std::string(300, ' '), std::string(300, ' '), std::string(300, ' '),
                                std::string(300, ' ')};
    std::string exportName(255, ' ');
    int32_t fileType = 0, unused = 0;
    const float version = LOADDIAGRAM(pathBuffer.data(), fileType, unused, documents[0].data(), documents[1].data(),
                                      documents[2].data(), documents[3].data(), exportName.data(), error,
                                      errorText.data());
    EXPECT_EQ(version, 1.14f);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(fileType, 1);
    EXPECT_STREQ(pathBuffer.c_str(), file.c_str());
    // The 300 characters come back cut to the length of the buffer.
    EXPECT_EQ(exportName, std::string(255, 'e'));
    // A match at position 0 means the extracted document's path begins with the temporary folder.
    EXPECT_EQ(le::trimRight(documents[0]).rfind(folder, 0), 0u);
    // For a document the file does not hold, the whole buffer stays blank.
    EXPECT_EQ(documents[2], std::string(300, ' '));

    std::string missing = path("none.rwd");
    // A failed load returns version 0 and reports the reason through the error argument.
    EXPECT_EQ(LOADDIAGRAM(missing.data(), fileType, unused, documents[0].data(), documents[1].data(),
                          documents[2].data(), documents[3].data(), exportName.data(), error, errorText.data()),
              0.0f);
    EXPECT_EQ(error, kLoadMissingOrEmpty);
}

} // namespace
} // namespace rw16::testing
