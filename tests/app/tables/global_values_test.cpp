#include "app/tables/global_values.h"

#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "shared/records/record_codec.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace relaywright;

namespace {

// The 133 bytes a template must give, built from the layout by hand.
std::vector<uint8_t> expectedHeader(const std::string& title, int16_t type, std::array<uint8_t, 4> versionBytes)
{
    std::vector<uint8_t> bytes(title.begin(), title.end());
    bytes.resize(70, ' ');
    bytes.insert(bytes.end(), {0x0D, 0x0A, 0x1A, static_cast<uint8_t>(type), 0x00});
    bytes.insert(bytes.end(), versionBytes.begin(), versionBytes.end());
    bytes.insert(bytes.end(), 12, 0x00);
    bytes.insert(bytes.end(), 38, ' ');
    bytes.insert(bytes.end(), {0x2C, 0xE6, 0x40, 0x46});
    return bytes;
}

std::string itemText(const QComboBox& combo, int i) { return combo.itemText(i).toStdString(); }

} // namespace

TEST(FileHeaderTemplates, EveryTemplateIsByteExact)
{
    struct Case {
        rw::FileHeaderType type;
        std::string title;
        std::array<uint8_t, 4> version;
    };
    const Case cases[] = {
        {rw::FileHeaderType::LadderDiagram, "The Relaywright Ladder Diagram File, by ZPK Software", {0x85, 0xEB, 0x91, 0x3F}},
        {rw::FileHeaderType::DiagramFormat, "The Relaywright Diagram Format File, by ZPK Software", {0x00, 0x00, 0x80, 0x3F}},
        {rw::FileHeaderType::SymbolLibrary, "The Relaywright Symbol Library, by ZPK Software", {0xCD, 0xCC, 0x8C, 0x3F}},
        {rw::FileHeaderType::SymbolLibraryCopyData, "The Relaywright Symbol Library Copy Data, by ZPK Software",
         {0x00, 0x00, 0x80, 0x3F}},
        {rw::FileHeaderType::DiagramCopyData, "The Relaywright Diagram Copy Data, by ZPK Software", {0x33, 0x33, 0xF3, 0x3F}},
        {rw::FileHeaderType::Legend, "The Relaywright Legend File, by ZPK Software", {0x00, 0x00, 0x80, 0x3F}},
        {rw::FileHeaderType::Template, "The Relaywright Template File, by ZPK Software", {0x33, 0x33, 0xF3, 0x3F}},
    };
    const auto templates = makeFileHeaderTemplates();
    for (const Case& c : cases) {
        const auto n = static_cast<size_t>(c.type);
        const auto encoded = templates[n].encode();
        EXPECT_EQ(std::vector<uint8_t>(encoded.begin(), encoded.end()),
                  expectedHeader(c.title, static_cast<int16_t>(c.type), c.version))
            << "template " << n;
    }
}

TEST(LibraryIndexHeader, LineIsTheMarkerBetweenHundredBlanks)
{
    const std::string line = makeLibraryIndexHeaderLine();
    ASSERT_EQ(line.size(), static_cast<size_t>(kLibraryIndexEntrySize));
    EXPECT_EQ(line.substr(0, 100), std::string(100, ' '));
    EXPECT_EQ(line.substr(100, 37), "~~~~~~~~~index_header_line~~~~~~~~~~~");
    EXPECT_EQ(line.substr(137), std::string(100, ' '));
}

TEST(UndoCaptionTable, CaptionsByKind)
{
    const UndoCaptions captions = makeUndoCaptions();
    EXPECT_EQ(captions.currentKind, 0);
    EXPECT_EQ(captions.undoCaption(0), "Can't Undo");
    EXPECT_EQ(captions.redoCaption(0), "Can't Redo");
    EXPECT_EQ(captions.undoCaption(1), "&Undo Delete");
    EXPECT_EQ(captions.texts[2 * 14], "&Undo Insert PLC I/O");
    EXPECT_EQ(captions.texts[2 * 17 + 1], "&Redo Change Connecting Wire Color");
    EXPECT_EQ(captions.redoCaption(20), "&Redo Generate Wire Labels");
    EXPECT_EQ(captions.undoCaption(21), "");
    EXPECT_EQ(captions.redoCaption(-1), "");
}

TEST(WireStyleTable, StandardEntriesAndClearing)
{
    WireStyleTable table = makeStandardWireStyles();
    ASSERT_EQ(table.size(), 22u);
    EXPECT_EQ(std::string(table[0].Name, 32), std::string(32, ' '));
    EXPECT_EQ(table[0].WireColour, 0);
    struct Case {
        size_t entry;
        const char* name;
        int32_t colour;
    };
    for (const Case c : {Case{1, "Black", 0x000000}, Case{2, "Grey (Dark)", 0x4C4C4C}, Case{8, "Green (Dark)", 0x336600},
                         Case{15, "Brown (Medium)", 0x5B8ED4}, Case{19, "Orange", 0x03A4FA},
                         Case{21, "White", 0xFFFFFF}}) {
        EXPECT_EQ(wireStyleName(table[c.entry]), c.name);
        EXPECT_EQ(table[c.entry].WireColour, c.colour) << c.name;
    }
    // The 84-byte record: blank texts, zero values around the colour.
    std::array<uint8_t, 84> bytes{};
    rw::narrow(table[19], bytes);
    EXPECT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 32), std::string(26, ' '));
    EXPECT_EQ(rw::le::loadI32(bytes.data() + 32), 0);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 76), std::string(40, ' '));
    EXPECT_EQ(rw::le::loadI32(bytes.data() + 76), 0x03A4FA);
    EXPECT_EQ(rw::le::loadI32(bytes.data() + 80), 0);

    table[3].Value1 = 7;
    table[3].Value2 = 9;
    ClearWireStyleTable(table);
    for (const rw::WireStyleEntry& entry : table) {
        EXPECT_EQ(wireStyleName(entry), "");
        EXPECT_EQ(entry.Value1 | entry.WireColour | entry.Value2, 0);
        EXPECT_EQ(std::string(entry.Text3, 8), std::string(8, ' '));
    }
}

TEST(WireStyleTable, StoredInTheEngineAsEntriesOneToTwentyOne)
{
    ACCESSDIAGRAMWIRESTYLEARRAY(1, kLastWireStyle); // the start-up dimensions the engine's array
    const WireStyleTable table = makeStandardWireStyles();
    storeWireStylesInEngine(table);
    for (int n = 1; n <= kLastWireStyle; ++n) {
        rw::WireStyleEntry back{};
        ACCESSDIAGRAMWIRESTYLESTRUCTUREINARRAY(0, n, back);
        EXPECT_EQ(std::memcmp(&back, &table[static_cast<size_t>(n)], sizeof back), 0) << n;
    }
    EXPECT_EQ(FINDDIAGRAMWIRESTYLESTRUCTUREINDEX(table[19]), 19);
    ACCESSDIAGRAMWIRESTYLEARRAY(1, 0);
}

TEST(WireColorCombo, ListsNamedEntriesWithTheirIndex)
{
    QComboBox combo;
    combo.addItem("left over");
    WireStyleTable table = makeStandardWireStyles();
    FillWireColorCombo(combo, table);
    ASSERT_EQ(combo.count(), 21);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(combo.itemData(i).toInt(), i + 1);
    EXPECT_EQ(itemText(combo, 0), "Black");
    EXPECT_EQ(itemText(combo, 20), "White");

    ClearWireStyleEntry(table[5]);
    FillWireColorCombo(combo, table);
    ASSERT_EQ(combo.count(), 20);
    EXPECT_EQ(itemText(combo, 3), "Grey (Light)");
    EXPECT_EQ(itemText(combo, 4), "Red (Bright)");
    EXPECT_EQ(combo.itemData(4).toInt(), 6);

    EXPECT_EQ(FindListIndexByItemData(combo, 5), -1);
    EXPECT_EQ(FindListIndexByItemData(combo, 1), 0);
    EXPECT_EQ(FindListIndexByItemData(combo, 21), 19);
}

TEST(WireColorCombo, RefillKeepsTheListPosition)
{
    GlobalValues& values = globalValues();
    const WireStyleTable saved = values.wireStyles;
    values.wireStyles = makeStandardWireStyles();
    QComboBox combo;
    FillWireColorCombo(combo, values.wireStyles);
    combo.setCurrentIndex(2);
    ClearWireStyleEntry(values.wireStyles[1]);
    RefillWireColorCombo(combo);
    EXPECT_EQ(combo.count(), 20);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(combo.itemData(2).toInt(), 4); // the position stays, not the table index

    combo.setCurrentIndex(19);
    values.wireStyles.resize(3); // fewer items than the old position
    RefillWireColorCombo(combo);
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.currentIndex(), -1);
    values.wireStyles = saved;
}

TEST(ConnectingWireTypeCombo, FourTypesWithTheirNumbers)
{
    QComboBox combo;
    combo.addItem("left over");
    FillConnectingWireTypeCombo(combo);
    ASSERT_EQ(combo.count(), 4);
    const char* names[] = {"Solid", "Dashed", "Defective Solid", "Defective Dashed"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(itemText(combo, i), names[i]);
        EXPECT_EQ(combo.itemData(i).toInt(), i + 1);
    }
}
