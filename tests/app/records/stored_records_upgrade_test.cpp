// The older stored forms: upgrade rules field by field, the table of forms
// by file version, and the bounds of reading stored records from file bytes.

#include "app/records/stored_records.h"
#include "tests/app/records/stored_record_fixtures.h"
#include "app/records/stored_records_versions.h"

#include "engine/rw16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <limits>
#include <span>
#include <vector>

namespace relaywright {
namespace {

using rw::le::Reader;
using rw::le::Writer;

using stored_fixture::fixture;
using stored_fixture::text;

// The result depends on the class, so a test can tell which class the upgrade looked up: class 7
// gives 47 and class 0 gives 40. Both fit the single byte a cell keeps for its line style.
int32_t fakeLineStyle(int32_t symbolClass) { return 40 + symbolClass; }

// --- cells ----------------------------------------------------------------------

TEST(UpgradeCell, Rev3KeepsSharedOffsetsAndClearsTheRest)
{
    StoredLadIndexCellRev3 old;
    // Counting from 1 leaves no 0 at offset 0, so a copied byte there cannot pass for a cleared
    // one.
    for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(i + 1);
    const StoredLadIndexCell cell = UpgradeLadIndexRev3(old);
    for (size_t i = 0; i < cell.size(); ++i) {
        // Offset 5 and the pair 39 and 40 are cleared although the bytes around them are kept.
        // From 49 on nothing comes from the old cell, and since the conditional does not evaluate
        // old[i] for a cleared offset, the loop can run over the whole current cell.
        const bool cleared = i == 5 || i == 39 || i == 40 || i >= 49;
        EXPECT_EQ(cell[i], cleared ? 0 : old[i]) << "offset " << i;
    }
}

// The fields an old cell carries, written in its own layout.
struct OldCellFields {
    int16_t symbol = 9;
    // 0x81 is 129 as an unsigned byte and would be -127 if the upgrade or the unpacking took it as
    // signed.
    uint8_t lines[2] = {0x81, 2};
    int16_t pointers[6] = {1, -2, 3, 4, 5, -6};
    uint8_t enabled = 1;
    uint8_t orientation = 2;
    // Negative, because the current cell widens this field: without its sign, -2 in 16 bits would
    // become 65534.
    int16_t state = -2;
    uint8_t defect = 3, frame = 4, highlight = 5, mapState = 200;
    float delays[2] = {2.5f, 7.0f};
};

// The sizes add up to 42 bytes: pointers start at 12, enabled and orientation are at 24 and 25,
// state at 26, mapState at 33 and the delays at 34.
StoredLadIndexCellRev2 rev2Cell(const OldCellFields& f)
{
    Writer w;
    w.i16(f.symbol);
    w.bytes(f.lines);
    // The filler is not zero, so if the upgrade copied it, the zero bytes of the expected cell
    // would no longer match.
    w.fill(0xAA, 8); // not carried over
    for (int16_t p : f.pointers) w.i16(p);
    w.u8(f.enabled);
    w.u8(f.orientation);
    w.i16(f.state);
    w.u8(f.defect);
    w.u8(f.frame);
    w.u8(f.highlight);
    w.fill(0xBB, 2); // not carried over
    w.u8(f.mapState);
    w.f32(f.delays[0]);
    w.f32(f.delays[1]);
    return fixture<42>(w);
}

// Differs from rev2Cell in its gaps: one byte instead of eight before the pointers, which
// therefore start at 5, and none before mapState, which is at 24. That makes 7 + 2 = 9 bytes
// fewer, 33 in all.
StoredLadIndexCellRev1 rev1Cell(const OldCellFields& f)
{
    Writer w;
    w.i16(f.symbol);
    w.bytes(f.lines);
    w.u8(0xAA); // not carried over
    for (int16_t p : f.pointers) w.i16(p);
    w.u8(f.enabled);
    w.u8(f.orientation);
    w.i16(f.state);
    w.u8(f.defect);
    w.u8(f.frame);
    w.u8(f.highlight);
    w.u8(f.mapState);
    w.f32(f.delays[0]);
    w.f32(f.delays[1]);
    return fixture<33>(w);
}

// What both old forms become, given the orientation the upgrade should give.
StoredLadIndexCell expectedCurrentCell(const OldCellFields& f, uint8_t lineStyle, uint8_t orientation)
{
    Writer w;
    w.i16(f.symbol);
    w.bytes(f.lines);
    // Offset 4 has no source in either old cell; the upgrade fills it from the line style lookup.
    w.u8(lineStyle);
    w.fill(0, 8); // bytes 5 to 12
    for (int16_t p : f.pointers) w.i16(p);
    // The old cells hold six pointers and the current one seven. This one takes offsets 25 and 26,
    // which puts enabled at 27 and orientation at 28.
    w.i16(0); // second assignment pointer
    w.u8(f.enabled);
    w.u8(orientation);
    // Grows from two bytes to four, so the sign must spread into the upper half: -2 is stored as
    // FE FF FF FF.
    w.i32(f.state);
    w.u8(f.defect);
    w.u8(f.frame);
    w.u8(f.highlight);
    w.i16(0);
    w.u8(f.mapState);
    // Falls on offsets 39 and 40, the same pair the Rev3 upgrade clears.
    w.i16(0); // bit property
    w.f32(f.delays[0]);
    w.f32(f.delays[1]);
    w.fill(0, 12); // offsets 49 to 60
    return fixture<61>(w);
}

// Both forms are written from the same fields, so they must end in the same current cell. Class 7
// gives line style 47, and orientation 2 passes through either upgrade unchanged.
TEST(UpgradeCell, Rev2AndRev1MoveTheirFieldsAndTakeTheClassLineStyle)
{
    const OldCellFields f;
    EXPECT_EQ(UpgradeLadIndexRev2(rev2Cell(f), 7, fakeLineStyle), expectedCurrentCell(f, 47, 2));
    EXPECT_EQ(UpgradeLadIndexRev1(rev1Cell(f), 7, fakeLineStyle), expectedCurrentCell(f, 47, 2));

    // Comparing bytes says nothing about how they are read back. Unpacked, 0x81 and 200 must come
    // out as 129 and 200, not as -127 and -56.
    const rw::LADINDEX wide = UnpackLadIndex(UpgradeLadIndexRev1(rev1Cell(f), 7, fakeLineStyle));
    EXPECT_EQ(wide.RunState, -2); // sign-extended from 16 bits
    EXPECT_EQ(wide.LTLine, 0x81);
    EXPECT_EQ(wide.AssignmentLink, -6);
    EXPECT_EQ(wide.MapState, 200);
}

// Rev1 stores as 255 what the current cell stores as 1, so the Rev1 upgrade alone translates it. A
// stored 1 also stays 1, which means the two cannot be told apart afterwards.
TEST(UpgradeCell, Rev1OrientationTurnedIs255)
{
    const struct {
        uint8_t stored;
        uint8_t upgraded;
    } cases[] = {{255, 1}, {0, 0}, {1, 1}, {2, 2}};
    for (const auto& c : cases) {
        OldCellFields f;
        f.orientation = c.stored;
        EXPECT_EQ(UpgradeLadIndexRev1(rev1Cell(f), 0, fakeLineStyle)[rw::LadIndexOffset::Rotated], c.upgraded)
            << int(c.stored);
        // Rev2 keeps its orientation as it is.
        EXPECT_EQ(UpgradeLadIndexRev2(rev2Cell(f), 0, fakeLineStyle)[rw::LadIndexOffset::Rotated], c.stored);
    }
}

// Symbol 0 does not leave the line style byte at 0: the lookup is still made, with class 0, and
// its answer of 40 is stored.
TEST(UpgradeCell, EmptyCellTakesTheLineStyleOfClass0)
{
    OldCellFields f;
    f.symbol = 0;
    EXPECT_EQ(UpgradeLadIndexRev1(rev1Cell(f), 0, fakeLineStyle)[rw::LadIndexOffset::LineCode], 40);
    EXPECT_EQ(UpgradeLadIndexRev2(rev2Cell(f), 0, fakeLineStyle)[rw::LadIndexOffset::LineCode], 40);
    // Without a lookup of its own the converter asks the engine.
    EXPECT_EQ(UpgradeLadIndexRev2(rev2Cell(f), 0)[rw::LadIndexOffset::LineCode],
              static_cast<uint8_t>(GETCLASSLINESTYLE(0)));
}

// --- symbols ------------------------------------------------------------------------

void writeOldProperties(Writer& w)
{
    // Two texts of 40 bytes, eight single bytes, five 16-bit and two 32-bit values: 80 + 8 + 10 +
    // 8 = 106 bytes.
    w.text("First", 40);
    w.text("Second", 40);
    for (uint8_t b = 1; b <= 8; ++b) w.u8(b);
    for (int16_t v : {-1, 2, 3, 4, -5}) w.i16(v);
    w.i32(-100);
    w.i32(200);
}

// Has 14 bytes more than the old layout: a sixth 16-bit value, a third 32-bit value and two
// floats. The 16-bit zero stands before the 32-bit group, so -100 and 200 move up by two bytes and
// the upgrade cannot simply append zeros.
void writeUpgradedProperties(Writer& w)
{
    w.text("First", 40);
    w.text("Second", 40);
    for (uint8_t b = 1; b <= 8; ++b) w.u8(b);
    for (int16_t v : {-1, 2, 3, 4, -5, 0}) w.i16(v);
    for (int32_t v : {-100, 200, 0}) w.i32(v);
    w.f32(0.0f);
    w.f32(0.0f);
}

TEST(UpgradeSymbol, NewPropertiesBecomeZero)
{
    Writer old;
    old.text("Library", 50);
    old.text("CR1", 25);
    old.u8(3);
    old.u8(9);
    old.i16(-4);
    writeOldProperties(old);
    // Follows the properties, so it has to move from offset 185 to 199 when they grow.
    old.u8(254);

    Writer expected;
    expected.text("Library", 50);
    expected.text("CR1", 25);
    expected.u8(3);
    expected.u8(9);
    expected.i16(-4);
    writeUpgradedProperties(expected);
    expected.u8(254);
    // The fields before the properties take 50 + 25 + 1 + 1 + 2 = 79 bytes and one byte follows
    // them, hence 79 + 106 + 1 = 186 before and 79 + 120 + 1 = 200 after.
    EXPECT_EQ(UpgradeStoredLadSymbol(fixture<186>(old)), fixture<200>(expected));

    Writer oldProperties;
    writeOldProperties(oldProperties);
    Writer upgradedProperties;
    writeUpgradedProperties(upgradedProperties);
    EXPECT_EQ(UpgradeSymbolProperties(fixture<106>(oldProperties)), fixture<120>(upgradedProperties));
}

// --- draw primitives, transformers -----------------------------------------------------

TEST(UpgradeDraw, V12PassesItsFieldsThroughAndClearsTheNewOnes)
{
    Writer old;
    old.u8(4);
    old.u8(0x81);
    for (int16_t v : {-1, 2, -3, 4, -5, 6, -7, 8}) old.i16(v);
    old.i32(0x123456);
    old.i32(-1);
    Writer expected;
    expected.u8(4);
    expected.u8(0x81);
    // These two zero bytes shift the 16-bit values from offset 2 to 4. With the two zero 32-bit
    // values at the end the record grows from 26 to 36 bytes.
    expected.u8(0);
    expected.u8(0);
    for (int16_t v : {-1, 2, -3, 4, -5, 6, -7, 8}) expected.i16(v);
    for (int32_t v : {0x123456, -1, 0, 0}) expected.i32(v);
    EXPECT_EQ(UpgradeLadDrawV12(fixture<26>(old)), fixture<36>(expected));
}

TEST(UpgradeXfmr, InsertsTheFifthFieldAndBlankLabels)
{
    Writer old;
    old.i16(-7);
    old.u8(1);
    old.i16(300);
    // Four single bytes here become five. The new one goes in after the first, so 6 stays the kind
    // while 1 must land in Orientation and not in WindingType.
    for (uint8_t b : {6, 1, 255, 9}) old.u8(b);
    const rw::XFMR xfmr = UnpackXfmr(UpgradeXfmr(fixture<9>(old)));
    EXPECT_EQ(xfmr.Rung, -7);
    EXPECT_EQ(xfmr.Plane, 1);
    EXPECT_EQ(xfmr.Column, 300);
    EXPECT_EQ(xfmr.Kind, 6);
    EXPECT_EQ(xfmr.WindingType, 0);
    EXPECT_EQ(xfmr.Orientation, 1);
    EXPECT_EQ(xfmr.InService, 255);
    EXPECT_EQ(xfmr.FirstPowerPoint, 9);
    for (const auto* label : {&xfmr.Label1, &xfmr.Label2, &xfmr.Label3, &xfmr.Label4, &xfmr.Label5, &xfmr.Label6,
                              &xfmr.Label7})
        EXPECT_EQ(text(*label), "    "); // two stored blanks, widened
    // The labels begin at offset 10, after the nine old bytes and the inserted one, and take 7 * 2
    // = 14 bytes. They must already be blanks in the stored form, not zero bytes.
    const StoredXfmr stored = UpgradeXfmr(fixture<9>(old));
    EXPECT_EQ(rw::le::loadText(stored.data() + 10, 14), std::string(14, ' '));
}

// --- panel buttons ----------------------------------------------------------------------

std::vector<uint8_t> oldPanelButtonBytes(const std::string& label)
{
    // Only the label varies in length: 77 bytes, a 16-bit length, the label without padding, then
    // 16 bytes. The head counts 0 to 76 and the tail 200 to 215, so a byte taken from the wrong
    // part is recognisable.
    Writer w;
    for (uint8_t i = 0; i < 77; ++i) w.u8(i);
    w.i16(static_cast<int16_t>(label.size()));
    w.bytes(std::span(reinterpret_cast<const uint8_t*>(label.data()), label.size()));
    for (uint8_t i = 0; i < 16; ++i) w.u8(static_cast<uint8_t>(200 + i));
    return w.take();
}

TEST(UpgradePanelButton, OldLabelIsCutOrPaddedTo60)
{
    const std::string seventy = std::string(60, 'a') + std::string(10, 'z');
    const struct {
        std::string label;
        std::string stored;
    } cases[] = {
        {seventy, std::string(60, 'a')},
        {"Start pump", "Start pump" + std::string(50, ' ')},
        {"", std::string(60, ' ')},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = oldPanelButtonBytes(c.label);
        Reader in(bytes);
        const std::optional<StoredPanelButtonOld> old = readStoredPanelButtonOld(in);
        // Ends the test on a failed read, because dereferencing the empty optional below would be
        // undefined.
        ASSERT_TRUE(old) << c.label;
        // The parts around the label take 77 + 2 + 16 = 95 bytes, so the 70-character label must
        // leave the reader at 165. The whole label is consumed even though only 60 characters are
        // kept later.
        EXPECT_EQ(in.pos(), 95 + c.label.size());
        const StoredPanelButton button = ConvertOldPanelButtonRecord(*old);
        EXPECT_EQ(rw::le::loadText(button.data() + 77, 60), c.stored);
        EXPECT_TRUE(std::equal(button.begin(), button.begin() + 77, bytes.begin()));
        // The current form gives the label 60 bytes whatever its old length, so the tail starts at
        // 77 + 60 = 137. In the old bytes its start depends on the label, so it is located from
        // the end.
        EXPECT_TRUE(std::equal(button.begin() + 137, button.end(), bytes.end() - 16));
        // The caption comes out four blanks longer than the stored label, 64 characters in all.
        EXPECT_EQ(text(UpgradePanelButton(button).Caption), c.stored + "    ");
    }
}

// --- highlighted area -----------------------------------------------------------------------

TEST(UpgradeHighlightArea, WidensValuesAndDropsTheThirdRectangles)
{
    Writer w;
    for (int16_t v : {1, -2, 3}) w.i16(v);
    w.u8(200);
    w.u8(5);
    for (int16_t v : {-6, 7, 8, -9, 10}) w.i16(v);
    w.u8(255);
    w.u8(12);
    // Each side gets a value of its own: the rectangle with index 2 holds -300 to -303. A swapped
    // side or a shifted rectangle therefore shows.
    for (int16_t rect = 0; rect < 7; ++rect)
        for (int16_t side = 0; side < 4; ++side) w.i16(static_cast<int16_t>(-(100 * (rect + 1) + side)));
    w.i16(-3);
    w.i16(4);
    const rw::HighlightedArea area = UpgradeHighlightArea(fixture<80>(w));
    const auto image = rw::encodeWide(area);
    // Counts in values of four bytes, so value 12, where the rectangles start, is at byte 48.
    const auto value = [&image](size_t i) { return rw::le::loadI32(image.data() + 4 * i); };

    const std::array<int32_t, 12> values = {1, -2, 3, 200, 5, -6, 7, 8, -9, 10, 255, 12};
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(value(i), values[i]) << "value " << i;
    const auto rectAt = [&value](size_t first) {
        return std::array{value(first), value(first + 1), value(first + 2), value(first + 3)};
    };
    const auto rect = [](int32_t n) { return std::array{-100 * n, -100 * n - 1, -100 * n - 2, -100 * n - 3}; };
    // The third and sixth stored rectangles, rect(3) and rect(6), have no place in the result,
    // while the seventh fills two.
    EXPECT_EQ(rectAt(12), rect(1)); // A[0]
    EXPECT_EQ(rectAt(16), rect(2)); // A[1]
    EXPECT_EQ(rectAt(20), rect(4)); // B[0]
    EXPECT_EQ(rectAt(24), rect(5)); // B[1]
    EXPECT_EQ(rectAt(28), rect(7)); // C twice
    EXPECT_EQ(rectAt(32), rect(7));
    EXPECT_EQ(area.RungOffset, -3);
    EXPECT_EQ(area.ColumnOffset, 4);
}

// --- reading from bytes ----------------------------------------------------------------------

TEST(ReadStored, ShortBufferIsRefusedWithoutReadingPastIt)
{
    const std::vector<uint8_t> bytes(60, 0x11);
    Reader in(bytes);
    // A refused read must not move the position: the 57 and 3 bytes taken successfully afterwards
    // are exactly the 60 there are.
    EXPECT_FALSE(readStored<61>(in));
    ASSERT_TRUE(readStored<57>(in));
    EXPECT_FALSE(readStored<5>(in)); // 3 left
    EXPECT_TRUE(readStored<3>(in));
    EXPECT_FALSE(readStored<1>(in));

    const std::vector<uint8_t> full = oldPanelButtonBytes("Stop");
    // The record has 95 + 4 = 99 bytes, and prefixes of 0 to 98 bytes must be refused wherever the
    // cut falls. Copying each prefix into its own vector makes the data end at the cut, so the
    // reader cannot find the rest of the record behind it.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        const std::vector<uint8_t> prefix(full.begin(), full.begin() + static_cast<ptrdiff_t>(cut));
        Reader part(prefix);
        EXPECT_FALSE(readStoredPanelButtonOld(part)) << "cut at " << cut;
    }

    std::vector<uint8_t> negative = full;
    // The label length is a signed value at offset 77. Converted to an unsigned size, -1 would be
    // enormous, so it has to be refused before it is used as a count.
    rw::le::storeI16(negative.data() + 77, -1);
    Reader bad(negative);
    EXPECT_FALSE(readStoredPanelButtonOld(bad));
}

// --- forms by file version ------------------------------------------------------------------

TEST(StoredFormsByVersion, ClipboardAndTemplateVersions)
{
    using C = StoredCellForm;
    using S = StoredSymbolForm;
    using D = StoredDrawForm;
    using X = StoredXfmrForm;
    using P = StoredPowerPointForm;
    // The forms change at different versions, so no single limit separates old from current: cells
    // change at 1.2, 1.4 and 1.9, symbols and power points at 1.6, draw primitives at 1.8. The
    // 1.3999 row pins the limit just below 1.4.
    const struct {
        float version;
        C cell;
        S symbol;
        D draw;
        X xfmr;
        P power;
        int perSet;
        bool highlightAreaOld;
        bool symbolSizes;
    } cases[] = {
        {1.0f, C::Rev1, S::Old, D::V12, X::Old, P::Stored, 3, true, false},
        {1.2f, C::Rev2, S::Old, D::V12, X::Current, P::Stored, 3, true, false},
        {1.3999f, C::Rev2, S::Old, D::V12, X::Current, P::Stored, 3, true, false},
        {1.4f, C::Rev3, S::Old, D::V12, X::Current, P::Stored, 3, false, false},
        {1.5f, C::Rev3, S::Old, D::V12, X::Current, P::Stored, 3, false, false},
        {1.6f, C::Rev3, S::Current, D::V12, X::Current, P::Wide, 4, false, false},
        {1.8f, C::Rev3, S::Current, D::Current, X::Current, P::Wide, 4, false, false},
        {1.9f, C::Current, S::Current, D::Current, X::Current, P::Wide, 4, false, true},
    };
    for (const auto& c : cases) {
        const std::optional<StoredForms> forms = storedFormsFor(StoredFileKind::ClipboardOrTemplate, c.version);
        ASSERT_TRUE(forms) << c.version;
        EXPECT_EQ(forms->cell, c.cell) << c.version;
        EXPECT_EQ(forms->symbol, c.symbol) << c.version;
        EXPECT_EQ(forms->draw, c.draw) << c.version;
        EXPECT_EQ(forms->xfmr, c.xfmr) << c.version;
        EXPECT_EQ(forms->powerPoint, c.power) << c.version;
        EXPECT_EQ(forms->powerPointsPerSet, c.perSet) << c.version;
        EXPECT_EQ(forms->highlightAreaOld, c.highlightAreaOld) << c.version;
        EXPECT_EQ(forms->symbolSizes, c.symbolSizes) << c.version;
        EXPECT_TRUE(forms->assignments) << c.version;
        EXPECT_FALSE(forms->oldDiagramRecords) << c.version;
    }
    // NaN fails every ordered comparison, so a chain of version limits could let it drop through
    // to the last case. 1.91 shows that the newest form is not assumed for later versions.
    for (float unknown : {0.9f, 1.91f, 2.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_FALSE(storedFormsFor(StoredFileKind::ClipboardOrTemplate, unknown)) << unknown;
}

TEST(StoredFormsByVersion, OldestDiagramAndSymbolLibraries)
{
    // Cells and transformers are in their oldest forms here while symbols and draw primitives are
    // already current, a mix that no clipboard version in the table above has.
    const std::optional<StoredForms> diagram = storedFormsFor(StoredFileKind::Diagram101, 1.01f);
    ASSERT_TRUE(diagram);
    EXPECT_EQ(diagram->cell, StoredCellForm::Rev1);
    EXPECT_EQ(diagram->symbol, StoredSymbolForm::Current);
    EXPECT_EQ(diagram->draw, StoredDrawForm::Current);
    EXPECT_EQ(diagram->xfmr, StoredXfmrForm::Old);
    EXPECT_EQ(diagram->powerPoint, StoredPowerPointForm::Stored);
    EXPECT_EQ(diagram->powerPointsPerSet, 0);
    EXPECT_TRUE(diagram->assignments && diagram->symbolSizes && diagram->oldDiagramRecords);
    EXPECT_FALSE(diagram->highlightAreaOld);
    EXPECT_FALSE(storedFormsFor(StoredFileKind::Diagram101, 1.1f));

    // The two library versions are told apart by their properties. Version 1.0 has current draw
    // primitives here but V12 ones in a clipboard file, so a version means nothing without its
    // file kind.
    const std::optional<StoredForms> v10 = storedFormsFor(StoredFileKind::SymbolLibrary, 1.0f);
    const std::optional<StoredForms> v11 = storedFormsFor(StoredFileKind::SymbolLibrary, 1.1f);
    ASSERT_TRUE(v10 && v11);
    EXPECT_EQ(v10->properties, StoredPropertiesForm::Old);
    EXPECT_EQ(v11->properties, StoredPropertiesForm::Current);
    EXPECT_EQ(v10->draw, StoredDrawForm::Current);
    EXPECT_EQ(v10->cell, StoredCellForm::None);
    EXPECT_FALSE(storedFormsFor(StoredFileKind::SymbolLibrary, 0.5f));
}

} // namespace
} // namespace relaywright
