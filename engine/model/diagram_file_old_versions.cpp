// Upgrades of older diagram file versions; see diagram_file_versions.h.

#include "engine/model/diagram_file_versions.h"

#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/sound_channels.h"
#include "engine/model/symbol_table.h"
#include "engine/rw16.h"
#include "shared/records/record_codec.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace rw16::diagramfile {
namespace {

constexpr int32_t kLastBasicColour = 15;
constexpr int32_t kStoreDefectCode = 2;
constexpr int32_t kStandardChannels = 12;
constexpr int32_t kStandardVolume = 100;
constexpr const char* kStandardLibrary = "Standard Library.sel";
// Indexed by channel number, with element 0 as a filler: channel 3 gets sound 7, channel 4 sound
// 15.
constexpr std::array<int32_t, kStandardChannels + 1> kStandardSounds = {0, 1, 2, 7, 15, 16, 13, 14, 8, 9, 17, 18, 21};

// Old defect codes 3..7 as (code, contact set) of the current numbering.
struct DefectUpgrade {
    uint8_t old;
    int32_t code;
    int32_t contactSet;
};
// Old codes 3 and 4 both become code 1 and differ only in the contact set, 2 against 1.
constexpr DefectUpgrade kDefectUpgrades[] = {{3, 1, 2}, {4, 1, 1}, {5, 2, 1}, {6, 3, 1}, {7, 4, 1}};

// The channel a symbol class type sounds on; -1 leaves the cell's own.
int32_t standardChannelOf(int32_t classType)
{
    // Channel 0 is a real answer, given for type 4, and is written to the cell; that is why "no
    // change" has to be -1.
    switch (classType) {
    case 2: return 3;
    case 14: return 4;
    case 19: return 5;
    case 18: return 11;
    case 20: return 12;
    case 3: return 8;
    case 4: return 0;
    case 7:
    case 8:
    case 9:
    case 21: return 6;
    default: return -1;
    }
}

template <class Visit> void forEachCell(Visit visit)
{
    // Visits rung by rung, then column by column with both planes of a column together. Visitors
    // that append texts number them in this order.
    const DiagramExtent size = scanExtent();
    for (int32_t r = 1; r <= size.rungs; ++r)
        for (int32_t c = 1; c <= size.columns; ++c)
            for (int32_t p : {kVerticalPlane, kHorizontalPlane})
                if (PackedCell* cell = ladderCell(r, p, c)) visit(*cell, r, p, c);
}

// Old wire text n, or nullptr when n names none.
const std::string* oldWireText(const TextArray& texts, int32_t n)
{
    return n >= 1 && n <= texts.upper() ? texts.at(n) : nullptr;
}

int32_t appendText(TextArray& texts, const std::string& text)
{
    // An empty table may have an upper bound below 0; the maximum makes its first text number 1,
    // which leaves 0 to mean "no text".
    const int32_t index = std::max(texts.upper(), 0) + 1;
    texts.redimPreserve(index);
    *texts.at(index) = text;
    return index;
}

} // namespace

// The division comes first, so only whole old sets count and a remainder is dropped.
int32_t upgradedPowerPointCount(int32_t storedCount) { return storedCount / kOldPointsPerSet * kPointsPerSet; }

bool isFourthPowerPoint(int32_t i) { return i % kPointsPerSet == 0; }

void upgradeStoredPowerPoint(rw::PowerPointPacked old, EngineArray<rw::POWERPOINT>& points, int32_t i)
{
    // The record was passed by value, so this changes the local copy and not the caller's bytes.
    old[5] = static_cast<uint8_t>(i); // RecordIndex: the point's place in the upgraded table
    rw::widen(old, *points.at(i));
}

// Point i - 1 must already be upgraded, because the new point takes over its remaining values.
void addFourthPowerPoint(EngineArray<rw::POWERPOINT>& points, int32_t i)
{
    rw::POWERPOINT& point = *points.at(i);
    point = *points.at(i - 1);
    point.TerminalNumber = kPointsPerSet;
    point.RecordIndex = i;
    // The copy must not claim the cell of point i - 1, so it starts inactive and without a place
    // in the diagram.
    point.Active = point.Rung = point.Plane = point.Column = 0;
}

// Turns a colour index into the colour itself, so it may run only once per table, and after
// SETDLLQBCOLORS has filled the colours. Indexes are clamped first: -1 uses colour 0 and 20 uses
// colour 15.
void upgradePowerPointColours(EngineArray<rw::POWERPOINT>& points)
{
    for (int32_t i = 1; i <= points.upper(); ++i) {
        rw::POWERPOINT& point = *points.at(i);
        point.FlowColour = qbColor(std::clamp(point.FlowColour, 0, kLastBasicColour));
    }
}

void upgradeTransformerFirstPoint(rw::XfmrPacked& transformer)
{
    // The position within the old set is dropped, so whichever of its points was named, the result
    // is the first point of the same set in the new numbering.
    uint8_t& first = transformer[rw::XfmrOffset::FirstPowerPoint];
    // Truncated towards zero: a transformer without a first point names point 1.
    first = static_cast<uint8_t>((first - 1) / kOldPointsPerSet * kPointsPerSet + 1);
}

void upgradeDefectCode(PackedCell& cell)
{
    uint8_t defect = static_cast<uint8_t>(cellValue(cell, cellfield::kDefective));
    for (const DefectUpgrade& u : kDefectUpgrades)
        if (defect == u.old) {
            // The call packs the new code and contact set into defect, which is then stored.
            // Returning at once matters, as the changed value could match a later row.
            ACCESSDEFECTIVEVALUE(kStoreDefectCode, defect, u.code, u.contactSet);
            setCellValue(cell, cellfield::kDefective, defect);
            return;
        }
}

void setStandardSoundChannels()
{
    rw::SoundChannelRecord* channels = soundChannelSet(kDiagramChannelSet);
    for (int32_t c = 1; c <= kStandardChannels; ++c) {
        // Starts from the channel's present record, so fields not set below keep their values.
        rw::SoundChannelRecord record = channels[c];
        // The name field is padded with blanks and gets no terminating zero, since only the
        // characters of the name are copied over them.
        std::memset(record.LibraryFile, ' ', sizeof record.LibraryFile);
        std::memcpy(record.LibraryFile, kStandardLibrary, std::strlen(kStandardLibrary));
        record.Loaded = 0;
        record.Volume = kStandardVolume;
        record.SoundNumber = kStandardSounds[static_cast<size_t>(c)];
        storeSoundChannel(kDiagramChannelSet, c, record);
    }
    forEachCell([](PackedCell& cell, int32_t, int32_t, int32_t) {
        const int32_t symbol = cellValue(cell, cellfield::kSymbolCode);
        // Codes of 0 and below are empty or special cells, such as wires, and name no entry in the
        // symbol table.
        if (symbol <= 0) return;
        const int32_t channel = standardChannelOf(symbolClassTypeOf(symbol));
        if (channel >= 0) setCellValue(cell, cellfield::kSoundEffectIndex, channel);
    });
}

void moveOldWireTextsToDescriptions(const TextArray& oldWireTexts)
{
    forEachCell([&](PackedCell& cell, int32_t, int32_t, int32_t) {
        // Comes before the early returns because all cells need the six wire styles set to 1, not
        // just the wires.
        for (size_t k = 0; k < 6; ++k) setCellValue(cell, {rw::LadIndexOffset::WireStyle1 + k, 1}, 1);
        if (cellValue(cell, cellfield::kSymbolCode) != -1) return;
        if (cellValue(cell, cellfield::kDescriptionText) == -1) setCellValue(cell, cellfield::kDescriptionText, 0);
        // A wire that already has a description keeps it, and its wire text numbers stay too.
        if (cellValue(cell, cellfield::kDescriptionText) != 0) return;
        const std::string* text = oldWireText(oldWireTexts, cellValue(cell, cellfield::kWireIdText1));
        // The second text is used only when the first number names none; if both name one, the
        // first is moved.
        if (!text) text = oldWireText(oldWireTexts, cellValue(cell, cellfield::kWireIdText2));
        if (!text) return;
        setCellValue(cell, cellfield::kDescriptionText, appendText(descriptionTexts(), *text));
        setCellValue(cell, cellfield::kWireIdText1, 0);
        setCellValue(cell, cellfield::kWireIdText2, 0);
    });
}

void moveOldWireTextsToIdBoxes(const TextArray& oldWireTexts)
{
    forEachCell([&](PackedCell& cell, int32_t r, int32_t p, int32_t c) {
        // Most cells name no wire text: only those ask for a multi-cell symbol.
        if (cellValue(cell, cellfield::kWireIdText1) <= 0 && cellValue(cell, cellfield::kWireIdText2) <= 0) return;
        int32_t symbol = 0;
        // Cells of a multi-cell symbol keep both fields unchanged; symbol only receives the call's
        // output.
        if (ISCELLPARTOFMULTICELLSYMBOL(r, p, c, symbol) != 0) return;
        for (CellField field : {cellfield::kWireIdText1, cellfield::kWireIdText2}) {
            const int32_t n = cellValue(cell, field);
            if (n <= 0) continue;
            const std::string* text = oldWireText(oldWireTexts, n);
            // The field changes from a number in the old table to one in the ID-box table. Two
            // cells sharing an old text each get their own copy, and a number beyond the old table
            // becomes 0.
            setCellValue(cell, field, text ? appendText(idBoxTexts(), *text) : 0);
        }
    });
}

} // namespace rw16::diagramfile
