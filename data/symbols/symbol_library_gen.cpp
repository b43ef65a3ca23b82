// Build tool: writes the program's symbol libraries from the readable source
// symbols.txt (README.md documents the syntax), checked against the class
// tables, with the one library writer of shared/symbol_library_file.h.
//   symbol_library_gen <symbols.txt> <classes.csv> <class_types.csv> <line_codes.csv> <output folder>
// Each library lands at its relative path inside the output folder.

#include "data/classes/class_table_source.h"
#include "shared/code_page.h"
#include "shared/writer/file_replace.h"
#include "shared/le_codec.h"
#include "shared/symbol_library_file.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace rw::symlib;
using rw::classdata::ClassTables;

// Points of a symbol lie on the grid of its 31-unit square.
constexpr int32_t kGridLast = 30;
constexpr size_t kMostObjectsPerFrame = 200; // what the symbol editor holds
constexpr size_t kTextCharacters = 4;        // packed into one 32-bit value
constexpr int32_t kKeepUprightBit = 0x08;

const std::map<std::string, int32_t> kPrimitiveKinds{
    {"point", 1},          {"line", 2},  {"rect", 3},           {"fillrect", 4},  {"ellipse", 5},
    {"fillellipse", 6},    {"arc", 7},   {"roundrect", 8},      {"fillroundrect", 9}, {"text", 10},
    {"chord", 21},
};

struct Primitive {
    rw::DRAWINGOBJECT object{};
};

struct Frame {
    std::vector<Primitive> primitives;
};

struct SymbolSource {
    std::string name;
    int32_t symbolClass = -1;
    std::string words;
    rw::SymbolProperties properties{};
    std::map<int32_t, Frame> frames;
};

struct LibrarySource {
    std::string path;
    std::string description; // empty: a copy data file
    std::vector<std::string> members;
};

struct Source {
    std::map<std::string, std::vector<Primitive>> shapes;
    std::vector<SymbolSource> symbols;
    std::vector<LibrarySource> libraries;
};

// Words of a line; a "quoted text" is one word without its quotes; # starts a comment.
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos) throw std::runtime_error("unterminated text");
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
            out.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

int32_t number(const std::string& word)
{
    size_t used = 0;
    const long value = std::stol(word, &used);
    if (used != word.size()) throw std::runtime_error("not a number: " + word);
    return static_cast<int32_t>(value);
}

// "#RRGGBB" as a colour value 0x00BBGGRR.
int32_t colour(const std::string& word)
{
    if (word.size() != 7 || word[0] != '#') throw std::runtime_error("colour must be #RRGGBB: " + word);
    const auto rgb = static_cast<uint32_t>(std::stoul(word.substr(1), nullptr, 16));
    return static_cast<int32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

int32_t gridCoordinate(const std::string& word)
{
    const int32_t value = number(word);
    if (value < 0 || value > kGridLast) throw std::runtime_error("point off the symbol grid: " + word);
    return value;
}

int32_t packedText(const std::string& text)
{
    if (text.empty() || text.size() > kTextCharacters) throw std::runtime_error("a text holds 1 to 4 characters");
    uint32_t code = 0;
    for (size_t i = 0; i < text.size(); ++i) code |= static_cast<uint32_t>(static_cast<uint8_t>(text[i])) << (8 * i);
    return static_cast<int32_t>(code);
}

// Options after the coordinates: flow=5,6  pen=#RRGGBB  fill=#RRGGBB
void applyOption(rw::DRAWINGOBJECT& o, const std::string& option)
{
    const size_t eq = option.find('=');
    if (eq == std::string::npos) throw std::runtime_error("option without value: " + option);
    const std::string key = option.substr(0, eq), value = option.substr(eq + 1);
    if (key == "flow") {
        size_t start = 0;
        while (start <= value.size()) {
            const size_t comma = value.find(',', start);
            const int32_t point = number(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (point < 1 || point > 6) throw std::runtime_error("connection points are 1 to 6");
            o.Spare1 |= 1 << point;
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    } else if (key == "pen") {
        o.ForeColor = colour(value);
    } else if (key == "fill") {
        o.FillColor = colour(value);
    } else {
        throw std::runtime_error("unknown option: " + key);
    }
}

Primitive primitive(const std::vector<std::string>& w)
{
    const auto kind = kPrimitiveKinds.find(w[0]);
    if (kind == kPrimitiveKinds.end()) throw std::runtime_error("unknown primitive: " + w[0]);
    Primitive p;
    rw::DRAWINGOBJECT& o = p.object;
    o.ObjectType = kind->second;
    size_t points = 4;
    if (o.ObjectType == 1) points = 2;
    if (o.ObjectType == 7 || o.ObjectType == 21) points = 8;
    if (w.size() < 1 + points) throw std::runtime_error(w[0] + " needs " + std::to_string(points) + " coordinates");
    int32_t* const slots[8] = {&o.X1, &o.Y1, &o.X2, &o.Y2, &o.Param1, &o.Param2, &o.Param3, &o.Param4};
    for (size_t i = 0; i < points; ++i) *slots[i] = gridCoordinate(w[1 + i]);
    size_t next = 1 + points;
    if (o.ObjectType == 10) { // text x1 y1 x2 y2 points "TEXT": never turned with the symbol
        if (w.size() < next + 2) throw std::runtime_error("text needs a point size and its characters");
        o.Param2 = number(w[next]);
        o.FillColor = packedText(w[next + 1]);
        o.Spare2 |= kKeepUprightBit;
        next += 2;
    }
    for (; next < w.size(); ++next) applyOption(o, w[next]);
    return p;
}

struct ParseState {
    Source source;
    std::vector<Primitive>* shape = nullptr;
    SymbolSource* symbol = nullptr;
    Frame* frame = nullptr;
    LibrarySource* library = nullptr;
};

void setProperty(rw::SymbolProperties& p, const std::string& name, const std::string& value)
{
    if (name == "text1") rw::le::storeText(reinterpret_cast<uint8_t*>(p.Text1), value, sizeof p.Text1);
    else if (name == "text2") rw::le::storeText(reinterpret_cast<uint8_t*>(p.Text2), value, sizeof p.Text2);
    else if (name == "setting1") p.Setting1 = number(value);
    else if (name == "setting2") p.Setting2 = number(value);
    else if (name == "setting3") p.Setting3 = number(value);
    else if (name == "amperage") p.AmperageRating = std::stof(value);
    else if (name == "version") p.Version = std::stof(value);
    else throw std::runtime_error("unknown property: " + name);
}

void parseLine(ParseState& s, const std::vector<std::string>& w)
{
    const std::string& head = w[0];
    if (head == "end") {
        s.shape = nullptr, s.symbol = nullptr, s.frame = nullptr, s.library = nullptr;
    } else if (head == "shape" && w.size() == 2) {
        s.shape = &s.source.shapes[w[1]];
    } else if (head == "symbol" && w.size() == 2) {
        s.source.symbols.push_back({});
        s.symbol = &s.source.symbols.back();
        s.symbol->name = w[1];
        s.symbol->properties.Version = 1.0f;
        rw::le::storeText(reinterpret_cast<uint8_t*>(s.symbol->properties.Text1), "", 40);
        rw::le::storeText(reinterpret_cast<uint8_t*>(s.symbol->properties.Text2), "", 40);
    } else if (head == "library" && (w.size() == 3 || w.size() == 2)) {
        s.source.libraries.push_back({w[1], w.size() == 3 ? w[2] : "", {}});
        s.library = &s.source.libraries.back();
    } else if (s.library && head == "member" && w.size() == 2) {
        s.library->members.push_back(w[1]);
    } else if (s.symbol && head == "class" && w.size() == 2) {
        s.symbol->symbolClass = number(w[1]);
    } else if (s.symbol && head == "words" && w.size() == 2) {
        s.symbol->words = w[1];
    } else if (s.symbol && head == "property" && w.size() == 3) {
        setProperty(s.symbol->properties, w[1], w[2]);
    } else if (s.symbol && head == "frame" && w.size() == 2) {
        const int32_t f = number(w[1]);
        if (s.symbol->frames.count(f)) throw std::runtime_error("frame given twice");
        s.frame = &s.symbol->frames[f];
    } else if ((s.frame || s.shape) && head == "use" && w.size() == 2) {
        const auto shape = s.source.shapes.find(w[1]);
        if (shape == s.source.shapes.end()) throw std::runtime_error("unknown shape: " + w[1]);
        auto& into = s.frame ? s.frame->primitives : *s.shape;
        into.insert(into.end(), shape->second.begin(), shape->second.end());
    } else if (s.frame) {
        s.frame->primitives.push_back(primitive(w));
    } else if (s.shape) {
        s.shape->push_back(primitive(w));
    } else {
        throw std::runtime_error("unexpected: " + head);
    }
}

Source readSource(const std::string& path)
{
    // not a program text: a path of the build, as its command line gives it
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    ParseState state;
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        try {
            const std::vector<std::string> w = words(line);
            if (!w.empty()) parseLine(state, w);
        } catch (const std::exception& e) {
            throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": " + e.what());
        }
    }
    return std::move(state.source);
}

// The class map byte the symbol editor would store (a map value of 255 keeps
// 1 only for the connection group 96; no shipped symbol joins conductors).
uint8_t classMapByte(int32_t mapValue) { return static_cast<uint8_t>(mapValue == 255 ? 0 : mapValue); }

LibrarySymbol buildSymbol(const SymbolSource& s, const ClassTables& tables)
{
    const auto fail = [&s](const std::string& why) { throw std::runtime_error("symbol " + s.name + ": " + why); };
    if (s.name.empty() || s.name.size() > kNameLength) fail("a name holds 1 to 25 characters");
    if (s.words.size() > kSearchWordsLength) fail("search words hold at most 200 characters");
    if (s.symbolClass < 1 || static_cast<size_t>(s.symbolClass) >= tables.classes.size()) fail("no such class");
    const auto& cls = tables.classes[static_cast<size_t>(s.symbolClass)];
    if (s.frames.empty() || static_cast<int32_t>(s.frames.size()) != cls.maxFrames || s.frames.begin()->first != 1 ||
        s.frames.rbegin()->first != cls.maxFrames)
        fail("needs frames 1 to " + std::to_string(cls.maxFrames) + ", the frames of class " + cls.name);

    LibrarySymbol out;
    out.entry = {s.name, static_cast<int16_t>(cls.classType), static_cast<int16_t>(s.symbolClass), 0, 0, s.words};
    out.record.mapByte = classMapByte(cls.mapValue);
    rw::narrow(s.properties, out.record.properties);
    for (const auto& [number, frame] : s.frames) {
        if (frame.primitives.empty() || frame.primitives.size() > kMostObjectsPerFrame)
            fail("frame " + std::to_string(number) + " holds 1 to 200 primitives");
        for (const Primitive& p : frame.primitives) {
            rw::DRAWINGOBJECT o = p.object;
            o.GroupNumber = number; // variant (Flags) 0
            rw::DrawingObjectV11 stored{};
            rw::convertDrawingObjectToV11(o, stored);
            out.record.objects.push_back(stored);
        }
    }
    return out;
}

std::vector<LibrarySymbol> membersOf(const LibrarySource& library, const std::map<std::string, LibrarySymbol>& built)
{
    std::vector<LibrarySymbol> out;
    size_t objects = 0;
    for (const std::string& name : library.members) {
        const auto found = built.find(rw::codepage::toUpper(name));
        if (found == built.end()) throw std::runtime_error(library.path + ": no symbol " + name);
        out.push_back(found->second);
        objects += found->second.record.objects.size() - 1;
    }
    if (objects >= static_cast<size_t>(kMostLibraryObjects)) throw std::runtime_error(library.path + " is too full");
    return out;
}

void writeLibrary(const std::filesystem::path& folder, const LibrarySource& library,
                  const std::vector<LibrarySymbol>& symbols)
{
    const std::filesystem::path path = folder / library.path;
    std::filesystem::create_directories(path.parent_path());
    const std::vector<uint8_t> bytes =
        library.description.empty() ? encodeCopyData(symbols) : encodeLibrary(library.description, symbols);
    std::string error;
    if (!rw::writeFileReplacing(path, bytes, &error)) throw std::runtime_error(path.string() + ": " + error);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::cerr << "usage: symbol_library_gen <symbols.txt> <classes.csv> <class_types.csv> <line_codes.csv> "
                     "<output folder>\n";
        return 2;
    }
    try {
        std::string error;
        const auto tables = rw::classdata::readClassTables(argv[2], argv[3], argv[4], error);
        if (!tables) throw std::runtime_error(error);
        const Source source = readSource(argv[1]);
        std::map<std::string, LibrarySymbol> built;
        for (const SymbolSource& symbol : source.symbols)
            if (!built.emplace(rw::codepage::toUpper(symbol.name), buildSymbol(symbol, *tables)).second)
                throw std::runtime_error("symbol " + symbol.name + " is defined twice");
        for (const LibrarySource& library : source.libraries)
            writeLibrary(argv[5], library, membersOf(library, built));
    } catch (const std::exception& e) {
        std::cerr << "symbol_library_gen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
