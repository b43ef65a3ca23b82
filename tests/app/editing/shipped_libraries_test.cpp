// The symbol libraries the build ships: every symbol loads into the engine
// with a picture in each frame its class animates, the system library holds
// what a new diagram needs, and the whole set is drawn through the engine,
// every frame in both planes, into a contact sheet to be looked at.

#include "app/editing/library_file.h"
#include "app/editing/library_loading.h"
#include "app/files/paths.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "shared/symbol_library_file.h"
#include "tests/app/editing/library_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <set>
#include <string>

namespace relaywright {
namespace {

using library_test::EngineSymbolTables;

std::string binFolder() { return QCoreApplication::applicationDirPath().toStdString(); }
std::string libraryFolder() { return binFolder() + "/Library"; }
std::string standardFolder() { return binFolder() + "/Symbol Libraries"; }

struct ShippedLibrary {
    std::string folder;
    std::string file;
};

std::vector<DirectoryEntry> directoryOf(const ShippedLibrary& library)
{
    LibraryFile file(JoinPath(library.folder, library.file), "rb");
    std::vector<DirectoryEntry> entries;
    int32_t count = 0, error = 0;
    if (file) ReadLibraryDirectory(file.get(), entries, count, error);
    EXPECT_TRUE(file && error == 0 && count > 0) << library.file;
    return entries;
}

class ShippedLibraries : public EngineSymbolTables {};

TEST_F(ShippedLibraries, SystemLibraryHoldsThePowerPointTransformersAndRungNumber)
{
    std::string name;
    ASSERT_TRUE(CheckFileHeader(JoinPath(libraryFolder(), "SYS_LIB.SLB"), 3, name));
    EXPECT_EQ(name, "SYSTEM LIBRARY");
    const auto entries = directoryOf({libraryFolder(), "SYS_LIB.SLB"});
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(rw::le::trim(entries[1].name), "POWER POINT");
    EXPECT_EQ(rw::le::trim(entries[7].name), "XFMR 1P, DWPP, DWPS"); // the diagram loader looks for it
    EXPECT_EQ(entries[11].classType, 12);
    EXPECT_EQ(entries[11].symbolClass, 25);
    // Only the rung number has class type 12: the first such symbol is taken as the rung number.
    for (size_t i = 1; i <= 10; ++i) EXPECT_NE(entries[i].classType, 12) << i;
}

TEST_F(ShippedLibraries, StarterSymbolsAreCopyDataOfLibrarySymbols)
{
    LibraryFile file(JoinPath(libraryFolder(), "new_lib.dat"), "rb");
    ASSERT_TRUE(file);
    rw::FileHeader header;
    ASSERT_EQ(ReadFileHeaderRecord(file.get(), header), 0);
    EXPECT_EQ(header.fileType, 4);
    uint8_t count[2];
    ASSERT_EQ(std::fread(count, 1, 2, file.get()), 2u);
    EXPECT_GE(rw::le::loadI16(count), 1);
}

TEST_F(ShippedLibraries, StandardLibraryHasASymbolForEachKindOfComponent)
{
    std::set<int32_t> classes;
    for (const DirectoryEntry& entry : directoryOf({standardFolder(), "All Symbols.SLB"}))
        classes.insert(entry.symbolClass);
    // Contacts, switches, relays and timers, push buttons, selectors, lamps,
    // loads, meter, motors, fuse, breaker, counters, phase monitors, common
    // point, contact location, multi-wire device.
    for (int32_t expected : {2,  3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15, 22, 23, 24, 26, 27, 28, 29, 30, 31, 32,
                             35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 55, 56, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67,
                             68, 69, 70, 71, 72, 73})
        EXPECT_TRUE(classes.count(expected)) << "no symbol of class " << expected;
}

// A multi-wire device conducts through the groups of its three wiring words
// (bit n names connection point n): each joins one wire from end to end.
TEST_F(ShippedLibraries, TheMultiWireDeviceJoinsEachOfItsWiresEndToEnd)
{
    constexpr int32_t kMultiWireDevice = 59;
    const auto entries = directoryOf({standardFolder(), "All Symbols.SLB"});
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [](const DirectoryEntry& e) { return e.symbolClass == kMultiWireDevice; });
    ASSERT_NE(found, entries.end());
    int32_t index = 0;
    ASSERT_EQ(LoadSymbolFromLibrary(standardFolder(), "All Symbols.SLB",
                                    static_cast<int32_t>(found - entries.begin()), index, false),
              0);
    rw::LADSYMBOL symbol{};
    GETLADSYMBOLSTRUCTURE(index, symbol);
    int32_t joined = 0;
    for (const int32_t word : {symbol.Setting1, symbol.Setting2, symbol.Setting3}) {
        EXPECT_EQ(std::popcount(static_cast<uint32_t>(word)), 2) << word;
        EXPECT_EQ(joined & word, 0) << "each end belongs to one wire";
        joined |= word;
    }
    EXPECT_EQ(joined, 0x7E) << "connection points 1 to 6";
}

constexpr int32_t kCell = 40;
constexpr int32_t kNameWidth = 170;
constexpr int32_t kMostFrames = 8;

// Every symbol of the library loaded into the engine, drawn per frame in a
// horizontal and a vertical cell; each frame must draw something.
void drawLibrary(const ShippedLibrary& library, QPainter& sheet, int32_t& row)
{
    const auto entries = directoryOf(library);
    for (int32_t i = 1; i < static_cast<int32_t>(entries.size()); ++i, ++row) {
        int32_t index = 0;
        ASSERT_EQ(LoadSymbolFromLibrary(library.folder, library.file, i, index, false), 0) << entries[i].name;
        const int32_t frames = GETCLASSMAXFRAMES(entries[i].symbolClass);
        sheet.setPen(Qt::black);
        sheet.drawText(4, row * kCell + 24, QString::fromStdString(rw::le::trim(entries[i].name)));
        for (int32_t frame = 0; frame < frames; ++frame) {
            rw::PTRRANGE range{};
            GETLADDRAWPTRSSTRUCTURE(GETLADSYMBOLDRAWPTR(index) + 2 * frame, range);
            EXPECT_LE(range.First, range.Last) << entries[i].name << " frame " << frame + 1 << " is empty";
            for (int32_t plane = 1; plane >= 0; --plane) {
                const QImage cell = library_test::drawnCell(index, plane, frame);
                const int32_t x = kNameWidth + (frame * 2 + (1 - plane)) * kCell;
                sheet.drawImage(x + 4, row * kCell + 4, cell);
            }
        }
    }
}

TEST_F(ShippedLibraries, EverySymbolDrawsEachFrameInBothPlanes)
{
    library_test::loadShippedClassData();
    const std::vector<ShippedLibrary> libraries{{libraryFolder(), "SYS_LIB.SLB"},
                                                {standardFolder(), "All Symbols.SLB"}};
    QImage image(kNameWidth + 2 * kMostFrames * kCell, 90 * kCell, QImage::Format_RGB32);
    image.fill(QColor(230, 230, 230));
    int32_t row = 0;
    {
        QPainter sheet(&image);
        for (const ShippedLibrary& library : libraries) drawLibrary(library, sheet, row);
    }
    image = image.copy(0, 0, image.width(), row * kCell);
    const std::string name = ::testing::TempDir() + "symbol_libraries";
    image.scaled(image.size() * 2).save(QString::fromStdString(name + ".png"));
    // The same in parts of a size to look at.
    constexpr int32_t kRowsPerPart = 20;
    for (int32_t first = 0, part = 1; first < row; first += kRowsPerPart, ++part)
        image.copy(0, first * kCell, image.width(), std::min(kRowsPerPart, row - first) * kCell)
            .scaled(image.width() * 2, std::min(kRowsPerPart, row - first) * kCell * 2)
            .save(QString::fromStdString(name + "_" + std::to_string(part) + ".png"));
}

} // namespace
} // namespace relaywright
