// Build tool: writes the class data file the program ships, from the same
// readable class tables RW16Convert's class predicates are made of.
//   class_data_file_gen <classes.csv> <class_types.csv> <line_codes.csv> <output file>
//
// What the tables do not hold is made by fixed rules:
// - test spots: the first index is the cell plane (0 vertical, 1 horizontal),
//   the second a single picture variant (0); spot n is the line end n (1-4 the
//   corner stubs of ShortBits bits 0, 2, 4, 6; 5 the left/top end; 6 the
//   right/bottom end) in the symbol's 31 x 31 box;
// - connection descriptions: "Terminal" for the two line ends 5 and 6 (the
//   troubleshooting log then adds the side), "Auxiliary Terminal n" for an
//   existing corner stub n, empty for a line end the class does not have;
// - the word table holds one word, 0.

#include "shared/class_data_file.h"
#include "data/classes/class_table_source.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace {

using namespace rw::classdata;

constexpr int kPlanes = 2;
constexpr int16_t kBoxEdge = 30;
constexpr int16_t kBoxMiddle = 15;

// Line ends 1..6 of a vertical (plane 0) and a horizontal (plane 1) cell.
constexpr std::array<std::array<TestSpot, kConnectionsPerClass>, kPlanes> kLineEndSpots{{
    {{{0, 0}, {kBoxEdge, 0}, {0, kBoxEdge}, {kBoxEdge, kBoxEdge}, {kBoxMiddle, 0}, {kBoxMiddle, kBoxEdge}}},
    {{{0, kBoxEdge}, {0, 0}, {kBoxEdge, kBoxEdge}, {kBoxEdge, 0}, {0, kBoxMiddle}, {kBoxEdge, kBoxMiddle}}},
}};

rw::CLASSRECORD classRecord(const ClassSource& source)
{
    rw::CLASSRECORD record{};
    record.ClassType = source.classType;
    std::memset(record.ClassName, ' ', sizeof record.ClassName);
    std::memcpy(record.ClassName, source.name.data(), std::min(source.name.size(), sizeof record.ClassName));
    record.MaxFrames = source.maxFrames;
    record.MapValue = source.mapValue;
    record.LineCodeNumber = source.lineCode;
    record.TextBoxUsage = source.textBoxUsage;
    rw::le::storeU64(record.MenuBits, source.menuBits);
    return record;
}

std::array<std::string, kConnectionsPerClass> connectionDescriptions(const LineCodeSource& lineCode)
{
    std::array<std::string, kConnectionsPerClass> texts;
    for (int end = 1; end <= kConnectionsPerClass; ++end) {
        if ((lineCode.ends[end - 1] & 1) == 0) continue;
        texts[end - 1] = end >= 5 ? "Terminal" : "Auxiliary Terminal " + std::to_string(end);
    }
    return texts;
}

ClassDataFileContent contentOf(const ClassTables& tables)
{
    ClassDataFileContent content;
    content.spotFirstUpper = kPlanes - 1;
    content.spotSecondUpper = 0;
    content.spotPoints = kConnectionsPerClass;
    for (const auto& plane : kLineEndSpots) content.testSpots.insert(content.testSpots.end(), plane.begin(), plane.end());
    for (const ClassSource& source : tables.classes) {
        content.classes.push_back(classRecord(source));
        if (source.classNumber > 0) content.connections.push_back(connectionDescriptions(tables.lineCodes[source.lineCode]));
    }
    content.words = {0};
    for (const LineCodeSource& source : tables.lineCodes) {
        rw::LINECODE code{};
        std::copy(source.ends.begin(), source.ends.end(), code.Entries);
        content.lineCodes.push_back(code);
    }
    return content;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: class_data_file_gen <classes.csv> <class_types.csv> <line_codes.csv> <output file>\n";
        return 2;
    }
    std::string error;
    const auto tables = readClassTables(argv[1], argv[2], argv[3], error);
    if (!tables) {
        std::cerr << "class_data_file_gen: " << error << "\n";
        return 1;
    }
    if (!writeClassDataFile(argv[4], contentOf(*tables), error)) {
        std::cerr << "class_data_file_gen: " << error << "\n";
        return 1;
    }
    return 0;
}
