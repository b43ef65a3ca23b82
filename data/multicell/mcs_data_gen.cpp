// Build tool: writes the program's sample multi-cell symbol data files from
// the readable source components.txt (its header documents the syntax).
//   mcs_data_gen <components.txt> <output folder>
// Each component's file lands at its relative path inside the output folder.

#include "data/source_words.h"
#include "shared/multicell_data_file.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

namespace {

using namespace rw::mcsdata;
using rw::sourcewords::number;
using rw::sourcewords::words;

// Parses a text of components, their pictures and their cell records into memory, then writes one
// data file for each component. readComponents works line by line and applies a line to the
// component started last, while parseObject and parseCell turn the longer lines into records. The
// order of lines matters: a component line comes before its details and a picture line before its
// objects. main starts writing only after the whole source has been read, so an error in the text
// leaves the output folder unchanged.
struct Component {
    std::string path;
    McsDataFileContent content;
};

// Maps the source word to the number stored as ObjectType. parseObject refuses a word that is not
// listed here.
const std::map<std::string, int32_t> kObjectTypes{
    {"point", 1},          {"line", 2},           {"rectangle", 3},       {"filled-rectangle", 4},
    {"ellipse", 5},        {"filled-ellipse", 6}, {"rounded", 8},         {"filled-rounded", 9},
    {"text", kTextBoxType}, {"box", 15},          {"filled-box", 16},     {"circle", 17},
    {"filled-circle", 18},
};

// A tag listed here also needs an entry in kCellSections, because parseCell looks up its number of
// values there.
const std::map<std::string, int32_t> kCellTags{
    {"items", kItemChoiceTag}, {"flow", kFlowReferenceTag}, {"itemx", kItemXTag},
    {"itemy", kItemYTag},      {"running", kRunStateTag},   {"lines", kLineTag},
};

// <type> <visibility> <12 placement values> key=value ... ["text"]
FileObject parseObject(const std::vector<std::string>& w)
{
    // The 15 words are the key, the type, the visibility and the 12 placement values in words 3 to
    // 14; optional words start at 15.
    if (w.size() < 15) throw std::runtime_error("an object needs its type, visibility and 12 placement values");
    const auto type = kObjectTypes.find(w[1]);
    if (type == kObjectTypes.end()) throw std::runtime_error("unknown object type " + w[1]);
    FileObject f;
    f.object.ObjectType = type->second;
    // The visibility of the source is stored in the field named Spare2.
    f.object.Spare2 = number(w[2]);
    rw::MCSOBJECTINFO& i = f.info;
    // The order of these pointers is the order of the values in the source: offset, cell offset
    // and anchor for X1, then for Y1, X2 and Y2. Word 3 goes to X1Offset and word 14 to Y2Anchor.
    int32_t* placement[12] = {&i.X1Offset, &i.X1CellOffset, &i.X1Anchor, &i.Y1Offset, &i.Y1CellOffset, &i.Y1Anchor,
                              &i.X2Offset, &i.X2CellOffset, &i.X2Anchor, &i.Y2Offset, &i.Y2CellOffset, &i.Y2Anchor};
    for (size_t k = 0; k < 12; ++k) *placement[k] = number(w[3 + k]);
    rw::DRAWINGOBJECT& o = f.object;
    // Built anew for each object, since the pointers lead into this call's f. Some fields have two
    // names: "size" and "p2" both set Param2, "height" and "style" set LineStyle, "textstyle" and
    // "p3" set Param3, "frame" and "width" set LineWidth. If both are given, the later one counts.
    const std::map<std::string, int32_t*> keys{
        {"fore", &o.ForeColor},  {"fill", &o.FillColor}, {"width", &o.LineWidth}, {"style", &o.LineStyle},
        {"p1", &o.Param1},       {"p2", &o.Param2},      {"p3", &o.Param3},       {"p4", &o.Param4},
        {"flow", &i.FlowColourFlag}, {"flags", &o.Flags}, {"group", &o.GroupNumber}, {"status", &o.Status},
        {"size", &o.Param2},     {"height", &o.LineStyle}, {"textstyle", &o.Param3}, {"frame", &o.LineWidth},
    };
    for (size_t k = 15; k < w.size(); ++k) {
        const size_t eq = w[k].find('=');
        // A word without an equals sign is the object's text; a second one replaces the first.
        if (eq == std::string::npos) {
            f.text = w[k];
            continue;
        }
        // Split at the first equals sign, so the value may contain more of them.
        const std::string key = w[k].substr(0, eq), value = w[k].substr(eq + 1);
        if (key == "font") f.fontName = value;
        else if (auto found = keys.find(key); found != keys.end()) *found->second = number(value);
        else throw std::runtime_error("unknown object value " + key);
    }
    return f;
}

CellRecord parseCell(const std::vector<std::string>& w)
{
    // The size is tested first so that a bare "cell" line does not read a missing word; it gets
    // the same message as an unknown tag.
    const auto tag = w.size() >= 2 ? kCellTags.find(w[1]) : kCellTags.end();
    if (tag == kCellTags.end()) throw std::runtime_error("unknown cell record");
    const int values = kCellSections[static_cast<size_t>(cellSectionIndex(tag->second))].values;
    // The 5 are the key, the tag, the rung offset, the plane and the column offset. A section with
    // two values therefore takes exactly seven words.
    if (w.size() != static_cast<size_t>(5 + values)) throw std::runtime_error("wrong number of values for " + w[1]);
    CellRecord cell;
    cell.tag = tag->second;
    cell.rungOffset = number(w[2]);
    cell.plane = number(w[3]);
    cell.columnOffset = number(w[4]);
    for (int v = 0; v < values; ++v) cell.values[static_cast<size_t>(v)] = number(w[5 + static_cast<size_t>(v)]);
    return cell;
}

std::vector<Component> readComponents(std::istream& in)
{
    std::vector<Component> components;
    // The object list of the current picture, inside the last component; null until a picture line
    // has come.
    std::vector<FileObject>* objects = nullptr;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        try {
            const std::vector<std::string> w = words(line);
            if (w.empty()) continue;
            if (w[0] == "component") {
                if (w.size() != 2) throw std::runtime_error("component needs its file path");
                components.push_back({w[1], {}});
                // Adding a component may move the earlier ones in memory, and the new one has no
                // picture yet, so the old pointer must not be used again.
                objects = nullptr;
                continue;
            }
            if (components.empty()) throw std::runtime_error("no component started");
            McsDataFileContent& c = components.back().content;
            // The word count is part of each test, so a known key with the wrong number of values
            // ends up as "unknown line".
            if (w[0] == "kind" && w.size() == 2) c.kind = number(w[1]);
            else if (w[0] == "name" && w.size() == 2) c.name = w[1];
            else if (w[0] == "size" && w.size() == 3) c.width = number(w[1]), c.height = number(w[2]);
            else if (w[0] == "value" && w.size() == 2) c.value = number(w[1]);
            else if (w[0] == "picture" && w.size() == 2) {
                const int32_t item = number(w[1]);
                if (item < 0 || item > kLastPictureItem) throw std::runtime_error("picture item outside 0..25");
                // Item 0 is the main picture, and other numbers add an entry to items. Either way
                // objects is set again, which also covers items moving when the list grows.
                if (item == 0) objects = &c.mainPicture;
                else objects = &c.items.emplace_back(PictureItem{item, {}}).objects;
            } else if (w[0] == "object") {
                if (!objects) throw std::runtime_error("object outside a picture");
                objects->push_back(parseObject(w));
            } else if (w[0] == "cell") {
                c.cells.push_back(parseCell(w));
            } else {
                throw std::runtime_error("unknown line");
            }
        } catch (const std::exception& e) {
            throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + e.what());
        }
    }
    // The reader takes the cell sections in a fixed order.
    for (Component& component : components)
        std::stable_sort(component.content.cells.begin(), component.content.cells.end(),
                         [](const CellRecord& a, const CellRecord& b) {
                             // Only the section is compared; the stable sort then keeps the cells
                             // of one section in their source order.
                             return cellSectionIndex(a.tag) < cellSectionIndex(b.tag);
                         });
    return components;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: mcs_data_gen <components.txt> <output folder>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "mcs_data_gen: cannot read " << argv[1] << "\n";
        return 1;
    }
    try {
        // A failed write stops the loop, and files already written for earlier components remain.
        for (const Component& component : readComponents(in)) {
            const std::filesystem::path path = std::filesystem::path(argv[2]) / component.path;
            // The component's path may name subfolders; existing folders are no error.
            std::filesystem::create_directories(path.parent_path());
            std::string error;
            if (!writeMcsDataFile(path, component.content, error)) throw std::runtime_error(error);
        }
    } catch (const std::exception& e) {
        std::cerr << "mcs_data_gen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
