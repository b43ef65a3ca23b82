#pragma once
// A writer of diagram files of version 1.01 for the tests, written from the
// format's layout byte by byte (the program has no writer of its own). Tables
// hold records 1 to n; the writer adds every record 0 (filled with 0xEE, so a
// reader that used one would show it) and the counts.

#include "shared/file_header.h"
#include "shared/le_codec.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace relaywright::old101 {

struct Cell {
    int16_t symbol = 0;
    uint8_t leftTop = 0, rightBottom = 0;
    uint8_t unused4 = 0;
    // wire-ID 1 and 2, ID-box 1 and 2, description, assignment link
    std::array<int16_t, 6> pointers{-1, -1, -1, -1, -1, 0};
    uint8_t enabled = 1, orientation = 0;
    int16_t state = 0;
    uint8_t defect = 0, frame = 0, highlight = 0, byte24 = 0;
    float property1 = 0.0f, property2 = 0.0f;
};

struct Symbol {
    std::string library = "OLD LIBRARY";
    std::string name;
    uint8_t classType = 0, symbolClass = 0;
    int16_t firstDrawRange = 0;
    std::array<uint8_t, 120> properties{};
    uint8_t last = 0;
};

struct Primitive {
    std::array<uint8_t, 4> bytes{};
    std::array<int16_t, 8> words{};
    std::array<int32_t, 4> longs{};
};

struct Range {
    int16_t first = 0, last = -1;
};

using Address = std::tuple<int32_t, int32_t, int32_t>; // rung, plane, column

struct Diagram {
    int16_t fileType = 1;
    float version = 1.01f;
    float tag = rw::kFileTag;
    int16_t rungs = 4, columns = 3;
    std::array<int16_t, 9> display{};
    std::array<int16_t, 4> symbolSize{};
    uint8_t connectionStyle = 0, noConnectionStyle = 0;
    std::vector<std::array<uint8_t, 19>> powerPoints;
    std::vector<std::array<uint8_t, 9>> transformers;
    std::map<Address, Cell> cells; // the others are empty
    std::vector<Range> drawRanges;
    std::vector<Primitive> primitives;
    std::vector<Symbol> symbols;
    std::map<std::pair<int32_t, int32_t>, uint8_t> crossovers;
    std::array<int16_t, 6> skippedCounts{};
    std::vector<std::array<uint8_t, 20>> assignments;
    std::vector<Range> assignmentRanges;
    std::vector<std::array<uint8_t, 5>> commonPoints;
    std::vector<Range> commonPointRanges;
    std::array<std::string, 20> panelLabels{};
    std::vector<std::string> descriptions, wireIds, idBoxes;
    std::array<uint8_t, 48> textStyle{};
    std::vector<std::array<uint8_t, 52>> drawingObjects;
    std::vector<std::string> drawingTexts, fonts;
    // Counts written in place of the tables' own (index as in the file's count block).
    std::map<size_t, int16_t> countOverrides;
};

namespace detail {

inline void records(rw::le::Writer& w, const auto& table, size_t size)
{
    w.fill(0xEE, size);
    for (const auto& record : table) w.bytes(record);
}

inline void ranges(rw::le::Writer& w, const std::vector<Range>& table)
{
    w.fill(0xEE, 4);
    for (const Range& r : table) {
        w.i16(r.first);
        w.i16(r.last);
    }
}

inline void texts(rw::le::Writer& w, const std::vector<std::string>& table)
{
    w.i16(3);
    w.text("\xEE\xEE\xEE", 3);
    for (const std::string& text : table) {
        w.i16(static_cast<int16_t>(text.size()));
        w.text(text, text.size());
    }
}

inline void cell(rw::le::Writer& w, const Cell& c)
{
    w.i16(c.symbol);
    w.u8(c.leftTop);
    w.u8(c.rightBottom);
    w.u8(c.unused4);
    for (int16_t p : c.pointers) w.i16(p);
    w.u8(c.enabled);
    w.u8(c.orientation);
    w.i16(c.state);
    w.u8(c.defect);
    w.u8(c.frame);
    w.u8(c.highlight);
    w.u8(c.byte24);
    w.f32(c.property1);
    w.f32(c.property2);
}

inline void symbol(rw::le::Writer& w, const Symbol& s)
{
    w.text(s.library, 50);
    w.text(s.name, 25);
    w.u8(s.classType);
    w.u8(s.symbolClass);
    w.i16(s.firstDrawRange);
    w.bytes(s.properties);
    w.u8(s.last);
}

inline void primitive(rw::le::Writer& w, const Primitive& p)
{
    w.bytes(p.bytes);
    for (int16_t v : p.words) w.i16(v);
    for (int32_t v : p.longs) w.i32(v);
}

// The 95 bytes of an old panel button around its label: 77 before, 16 after.
inline void panelButton(rw::le::Writer& w, const std::string& label)
{
    w.fill(0, 77);
    w.i16(static_cast<int16_t>(label.size()));
    w.text(label, label.size());
    w.fill(0, 16);
}

} // namespace detail

inline std::vector<uint8_t> write(const Diagram& d)
{
    rw::le::Writer w;
    rw::FileHeader header = rw::FileHeader::make("The Relaywright Diagram", rw::FileHeaderType::LadderDiagram, 1.0f);
    header.fileType = d.fileType;
    header.version = d.version;
    header.tag = d.tag;
    w.bytes(header.encode());
    w.text("first unused text", 50);
    w.text("second unused text", 50);
    const auto n = [](const auto& table) { return static_cast<int16_t>(table.size()); };
    std::array<int16_t, 21> counts{n(d.powerPoints), n(d.transformers), n(d.drawRanges), n(d.primitives),
                                   n(d.symbols)};
    for (size_t k = 0; k < 6; ++k) counts[5 + k] = d.skippedCounts[k];
    const std::array<int16_t, 10> rest{n(d.assignments),  n(d.assignmentRanges), n(d.commonPoints),
                                       n(d.commonPointRanges), n(d.descriptions), n(d.wireIds),
                                       n(d.idBoxes),      n(d.drawingObjects),   n(d.drawingTexts),
                                       n(d.fonts)};
    for (size_t k = 0; k < rest.size(); ++k) counts[11 + k] = rest[k];
    for (const auto& [index, value] : d.countOverrides) counts[index] = value;
    for (int16_t count : counts) w.i16(count);
    w.i16(d.rungs);
    w.i16(d.columns);
    for (int k = 0; k < 3; ++k)
        for (int16_t v : d.display) w.i16(v);
    for (int k = 0; k < 3; ++k)
        for (int16_t v : d.symbolSize) w.i16(v);
    w.u8(d.connectionStyle);
    w.u8(d.noConnectionStyle);
    detail::records(w, d.powerPoints, 19);
    detail::records(w, d.transformers, 9);
    w.fill(0xEE, 33); // cell record 0
    for (int32_t r = 1; r <= d.rungs; ++r)
        for (int32_t c = 1; c <= d.columns; ++c)
            for (int32_t p = 0; p <= 1; ++p) {
                const auto found = d.cells.find({r, p, c});
                detail::cell(w, found != d.cells.end() ? found->second : Cell{0, 0, 0, 0, {0, 0, 0, 0, 0, 0}});
            }
    detail::ranges(w, d.drawRanges);
    w.fill(0xEE, 36);
    for (const Primitive& p : d.primitives) detail::primitive(w, p);
    w.fill(0xEE, 200);
    for (const Symbol& s : d.symbols) detail::symbol(w, s);
    for (int32_t r = 1; r <= d.rungs; ++r)
        for (int32_t c = 1; c <= d.columns; ++c) {
            const auto found = d.crossovers.find({r, c});
            w.u8(found != d.crossovers.end() ? found->second : 0);
        }
    for (int16_t count : d.skippedCounts) w.fill(0xDD, static_cast<size_t>(count + 1) * 13);
    detail::records(w, d.assignments, 20);
    detail::ranges(w, d.assignmentRanges);
    detail::records(w, d.commonPoints, 5);
    detail::ranges(w, d.commonPointRanges);
    if (d.version > 1.0f)
        for (const std::string& label : d.panelLabels) detail::panelButton(w, label);
    detail::texts(w, d.descriptions);
    detail::texts(w, d.wireIds);
    detail::texts(w, d.idBoxes);
    w.bytes(d.textStyle);
    w.fill(0xEE, 96); // the two text styles not used
    detail::records(w, d.drawingObjects, 52);
    detail::texts(w, d.drawingTexts);
    detail::texts(w, d.fonts);
    return w.take();
}

// A small diagram of 4 rungs and 3 columns: symbols 1 to 5 (stand-ins of the
// system symbols) and two of its own, 6 (a contact) and 7 (a coil), with one
// draw range and primitive each; a contact, a wire and a coil on rung 1 with
// texts; the old symbols 4 and 5 on rung 2; a transformer cell (symbol 2) with
// two wire-ID texts on rung 3 beside a wire with one; no power points, one
// transformer, an assignment, a common point, a drawing object and its text.
inline Diagram sampleDiagram()
{
    Diagram d;
    d.display = {45, 45, 150, 200, 0, 0, 0, 0, 0};
    d.symbolSize = {31, 7, 7, 15};
    d.connectionStyle = 1;
    d.noConnectionStyle = 2;
    d.transformers = {{3, 0, 1, 2, 0, 1, 2, 1, 0}};
    for (int16_t s = 1; s <= 5; ++s) d.symbols.push_back({"SYSTEM", "OLD SYSTEM " + std::to_string(s), 1, 1, 0});
    d.symbols.push_back({"OLD LIBRARY", "OLD CONTACT", 10, 24, 1});
    d.symbols.push_back({"OLD LIBRARY", "OLD COIL", 3, 7, 2});
    d.drawRanges = {{1, 1}, {2, 2}};
    Primitive line;
    line.bytes = {1, 0, 0, 0};
    line.words = {0, 15, 30, 15, 0, 0, 0, 0};
    d.primitives = {line, line};
    d.descriptions = {"START", "CR1"};
    d.wireIds = {"W1", "W2", "W3", "W4", "W5"};
    d.idBoxes = {"A1"};
    const auto symbolCell = [](int16_t symbol, std::array<int16_t, 6> pointers) {
        Cell c;
        c.symbol = symbol;
        c.leftTop = c.rightBottom = 1;
        c.pointers = pointers;
        return c;
    };
    d.cells[{1, 1, 1}] = symbolCell(6, {1, -1, 1, -1, 1, 0});
    d.cells[{1, 1, 2}] = symbolCell(-1, {-1, -1, -1, -1, -1, 0});
    d.cells[{1, 1, 3}] = symbolCell(7, {2, -1, -1, -1, 2, 1});
    d.cells[{2, 1, 1}] = symbolCell(4, {-1, -1, -1, -1, -1, 0});
    d.cells[{2, 1, 2}] = symbolCell(5, {-1, -1, -1, -1, -1, 0});
    d.cells[{2, 0, 1}] = symbolCell(-1, {-1, -1, -1, -1, -1, 0});
    d.cells[{3, 1, 2}] = symbolCell(2, {3, 4, -1, -1, -1, 0});
    d.cells[{3, 1, 3}] = symbolCell(-1, {5, -1, -1, -1, -1, 0});
    d.cells[{1, 1, 1}].property1 = 2.5f;
    d.cells[{1, 1, 2}].rightBottom = 0x14; // bits 2 and 4: a plain line
    d.crossovers[{2, 2}] = 3;
    d.assignments = {{1, 0, 1, 0, 1, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    d.assignmentRanges = {{1, 1}};
    d.commonPoints = {{4, 0, 1, 3, 0}};
    d.commonPointRanges = {{1, 1}};
    d.panelLabels[0] = "Start";
    d.panelLabels[1] = "Stop";
    d.drawingObjects = {{0, 0, 0, 0, 0, 0, 3, 0, 10, 0, 10, 0, 60, 0, 40, 0}}; // a rectangle
    d.drawingTexts = {"Note"};
    d.fonts = {"Arial"};
    d.textStyle[0] = 1; // font 1 at 8 points
    rw::le::storeF32(d.textStyle.data() + 2, 8.0f);
    return d;
}

} // namespace relaywright::old101
