// Writes the seed files of the fuzz corpora: fuzz_seeds <folder>
// gives <folder>/class_data/small.dat, <folder>/sel_library/small.sel and
// <folder>/diagram_file/small.rwd.

#include "engine/model/diagram_file.h"
#include "engine/model/ladder_cells.h"
#include "engine/rw16.h"
#include "platform/rw16se/sel_format.h"
#include "shared/class_data_file.h"

#include <filesystem>
#include <iostream>

namespace {

rw::classdata::ClassDataFileContent smallClassData()
{
    rw::classdata::ClassDataFileContent content;
    content.spotFirstUpper = 1;
    content.spotSecondUpper = 0;
    content.spotPoints = rw::classdata::kMostTestSpotPoints;
    content.testSpots.assign(12, {15, 30});
    content.classes.resize(3);
    content.classes[2].MaxFrames = 4;
    content.connections = {{"Terminal", "", "", "", "Terminal", "Terminal"}, {"A1", "A2", "", "", "", ""}};
    content.words = {0, 1};
    content.lineCodes = {rw::LINECODE{{0, 0, 0, 0, 3, 3}}};
    return content;
}

std::vector<rw16se::LibraryRecord> smallLibrary()
{
    std::vector<rw16se::LibraryRecord> records(2);
    records[0].header = {"Relay", "7,8,9", "pull-in"};
    records[0].waves.resize(2);
    records[0].waves[0].samples.assign(64, 1);
    records[0].waves[1].loop = true;
    records[0].waves[1].format = {8000, 2, 8};
    records[0].waves[1].samples.assign(32, 2);
    records[1].header = {"Silent", "3", ""};
    return records;
}

// A 3 x 4 diagram with a symbol, a line end and a description text.
bool writeSmallDiagram(const std::filesystem::path& path, std::string& error)
{
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{3, 4});
    rw16::sizeCellTable(3, 4);
    rw16::sizeCrossoverTable(3, 4);
    rw16::setCellValue(*rw16::ladderCell(1, 1, 2), rw16::cellfield::kSymbolCode, 1);
    rw16::setCellValue(*rw16::ladderCell(1, 1, 2), rw16::cellfield::kDescriptionText, 1);
    rw16::setCellValue(*rw16::ladderCell(2, 0, 3), rw16::cellfield::kLTLine, 1);
    SIZEDESCRIPTIONTEXTARRAY(1);
    EDITELEMENTINDESCRIPTIONTEXTARRAY(1, "Motor");
    const rw16::DiagramFileResult result = rw16::saveDiagram(path.string(), {}, "small");
    error = result.text;
    return !result.failed();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: fuzz_seeds <folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder / "class_data");
    std::filesystem::create_directories(folder / "sel_library");
    std::filesystem::create_directories(folder / "diagram_file");
    std::string error;
    const bool written =
        rw::writeFileReplacing(folder / "class_data" / "small.dat",
                               rw::classdata::encodeClassDataFile(smallClassData()), &error) &&
        rw16se::writeLibrary(folder / "sel_library" / "small.sel", smallLibrary()) == rw16se::SelStatus::Ok &&
        writeSmallDiagram(folder / "diagram_file" / "small.rwd", error);
    if (!written) std::cerr << "fuzz_seeds: " << error << "\n";
    return written ? 0 : 1;
}
