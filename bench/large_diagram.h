#pragma once
// The large diagram every benchmark and the fuzz corpora stand on, built
// through the engine's exports only (so it serves code linked against
// librw16.so and against the engine's objects alike).
//
// Two rails (columns 1 and C) fed by one single-phase power-point set; below
// them blocks of five rungs of real circuits, each block:
//   rung b     fuse, stop button (NC), start button (NO), wires, relay coil K
//   rung b+1   the seal-in contact of K across the start button; beside K,
//              from the start button on, a counter of the starts (odd
//              blocks) or a phase monitor (even blocks)
//   rung b+2   a contact of K, wires, a motor
//   rung b+3   a contact of K, wires, the coil of an interval relay (timer) T
//   rung b+4   the timed contact of T, a normally-closed contact of K, a lamp
// Every symbol has a description text, every coil its terminal IDs, the
// relays their contacts assigned; the diagram layer holds a frame and a text
// box per block. When rungs remain below the blocks, a control transformer
// takes its primary from the rails and feeds a lamp of its own.
// Operator panels are not placed yet.

#include "engine/rw16.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Entries of the symbol table the generator loads: 1 the power point, 2..10
// the transformer pictures, then the diagram symbols.
enum GeneratedSymbol : int32_t {
    kPowerPointSymbol = 1,
    kFuseSymbol = 11,
    kNcButtonSymbol,
    kNoButtonSymbol,
    kNcContactSymbol,
    kNoContactSymbol,
    kRelayCoilSymbol,
    kTimerCoilSymbol,
    kMotorSymbol,
    kLampSymbol,
    kCounterSymbol,
    kPhaseMonitorSymbol,
};
inline constexpr int32_t kLastGeneratedSymbol = kPhaseMonitorSymbol;
inline constexpr float kCounterPreset = 3.0f;
inline constexpr int32_t kWireCell = -1;
inline constexpr int32_t kRungsPerBlock = 5;
inline constexpr int32_t kTransformerRungs = 3;

struct CellAt {
    int32_t rung = 0;
    int32_t plane = 0;
    int32_t column = 0;
};

// What was built, for the benchmarks that operate it.
struct GeneratedDiagram {
    int32_t rungs = 0;
    int32_t columns = 0;
    int32_t blocks = 0;
    int32_t symbols = 0;      // cells holding a table symbol
    int32_t transformers = 0; // 0 or 1
    std::vector<CellAt> startButtons;
    std::vector<CellAt> counters;
    std::vector<CellAt> phaseMonitors;
};

inline rw::SYMBOLDRAWINGOBJECT benchPrimitive(int32_t kind, std::array<int32_t, 4> c)
{
    rw::SYMBOLDRAWINGOBJECT p{};
    p.Kind = kind;
    p.X1 = c[0], p.Y1 = c[1], p.X2 = c[2], p.Y2 = c[3];
    return p;
}

// One frame's picture in a 31-pixel box: lead-ins on both sides and a body.
using SymbolPicture = std::vector<rw::SYMBOLDRAWINGOBJECT>;

inline SymbolPicture pictureOf(int32_t symbol, int32_t frame)
{
    constexpr int32_t kLine = 2, kRectangle = 3, kEllipse = 5;
    const rw::SYMBOLDRAWINGOBJECT left = benchPrimitive(kLine, {0, 15, 10, 15});
    const rw::SYMBOLDRAWINGOBJECT right = benchPrimitive(kLine, {20, 15, 30, 15});
    const bool closed = frame != 0;
    switch (symbol) {
    case kFuseSymbol: return {left, right, benchPrimitive(kRectangle, {10, 11, 20, 19})};
    case kNcButtonSymbol:
    case kNoButtonSymbol: {
        const int32_t bar = (symbol == kNcButtonSymbol) != closed ? 17 : 11;
        return {left, right, benchPrimitive(kLine, {9, bar, 21, bar}), benchPrimitive(kLine, {15, bar, 15, 4})};
    }
    case kNcContactSymbol:
    case kNoContactSymbol: {
        SymbolPicture p{left, right, benchPrimitive(kLine, {10, 6, 10, 24}), benchPrimitive(kLine, {20, 6, 20, 24})};
        if ((symbol == kNcContactSymbol) != closed) p.push_back(benchPrimitive(kLine, {8, 24, 22, 6}));
        return p;
    }
    case kRelayCoilSymbol:
    case kTimerCoilSymbol: {
        SymbolPicture p{left, right, benchPrimitive(kEllipse, {10, 10, 20, 20})};
        if (symbol == kTimerCoilSymbol) p.push_back(benchPrimitive(kLine, {15, 10, 15, 15}));
        return p;
    }
    case kMotorSymbol: return {left, right, benchPrimitive(kEllipse, {8, 8, 22, 22}), benchPrimitive(kLine, {12, 18, 15, 12})};
    case kLampSymbol: return {left, right, benchPrimitive(kEllipse, {10, 10, 20, 20}), benchPrimitive(kLine, {11, 11, 19, 19})};
    case kCounterSymbol:
    case kPhaseMonitorSymbol: {
        SymbolPicture p{left, right, benchPrimitive(kRectangle, {10, 8, 20, 22})};
        if (symbol == kPhaseMonitorSymbol) p.push_back(benchPrimitive(kLine, {12, 18, 18, 12}));
        if (closed) p.push_back(benchPrimitive(kLine, {10, 15, 20, 15}));
        return p;
    }
    default: // the power point and the transformer pictures
        return {benchPrimitive(kEllipse, {9, 9, 21, 21}), benchPrimitive(kLine, {0, 15, 9, 15}),
                benchPrimitive(kLine, {21, 15, 30, 15})};
    }
}

struct SymbolClassOf {
    int32_t classType;
    int32_t symbolClass;
};

inline SymbolClassOf classOfSymbol(int32_t symbol)
{
    switch (symbol) {
    case kFuseSymbol: return {16, 66};
    case kNcButtonSymbol: return {14, 31};
    case kNoButtonSymbol: return {14, 32};
    case kNcContactSymbol: return {10, 23};
    case kNoContactSymbol: return {10, 24};
    case kRelayCoilSymbol: return {7, 7};
    case kTimerCoilSymbol: return {7, 10};
    case kMotorSymbol: return {18, 35};
    case kLampSymbol: return {4, 5};
    case kCounterSymbol: return {20, 55};
    case kPhaseMonitorSymbol: return {21, 64};
    default: return {12, 0}; // system symbols
    }
}

// A symbol's name in the table (a symbol is known by library and name).
inline std::string nameOfSymbol(int32_t symbol)
{
    switch (symbol) {
    case kPowerPointSymbol: return "POWER POINT";
    case kFuseSymbol: return "FUSE";
    case kNcButtonSymbol: return "NC PUSH BUTTON";
    case kNoButtonSymbol: return "NO PUSH BUTTON";
    case kNcContactSymbol: return "NC CONTACT";
    case kNoContactSymbol: return "NO CONTACT";
    case kRelayCoilSymbol: return "CR COIL";
    case kTimerCoilSymbol: return "INTERVAL RELAY";
    case kMotorSymbol: return "MOTOR 1 PHASE";
    case kLampSymbol: return "PILOT LIGHT";
    case kCounterSymbol: return "COUNTER";
    case kPhaseMonitorSymbol: return "PHASE MONITOR";
    default: return "XFMR " + std::to_string(symbol);
    }
}

// Symbols 1..kLastGeneratedSymbol, two frames each; a frame's picture is range
// FirstDrawRange + 2 x frame (the range after it stays empty).
inline void loadBenchSymbols()
{
    constexpr int32_t kFrames = 2, kRangesPerFrame = 2;
    std::vector<rw::SYMBOLDRAWINGOBJECT> primitives;
    std::vector<rw::PTRRANGE> ranges;
    SIZELADSYMBOLARRAY(kLastGeneratedSymbol, 0);
    for (int32_t s = 1; s <= kLastGeneratedSymbol; ++s) {
        rw::LADSYMBOL symbol{};
        const std::string name = nameOfSymbol(s);
        name.copy(symbol.SymbolName, sizeof symbol.SymbolName);
        symbol.ClassType = classOfSymbol(s).classType;
        symbol.Class = classOfSymbol(s).symbolClass;
        symbol.FirstDrawRange = static_cast<int32_t>(ranges.size()) + 1;
        if (s == kCounterSymbol) symbol.Setting1 = 1; // reset mode 1: counts with its reset input dead
        SETLADSYMBOLSTRUCTURE(s, symbol);
        for (int32_t frame = 0; frame < kFrames; ++frame) {
            const SymbolPicture picture = pictureOf(s, frame);
            const auto first = static_cast<int16_t>(primitives.size() + 1);
            primitives.insert(primitives.end(), picture.begin(), picture.end());
            ranges.push_back({first, static_cast<int16_t>(primitives.size())});
            for (int32_t k = 1; k < kRangesPerFrame; ++k) ranges.push_back({0, -1});
        }
    }
    SIZELADDRAWPTRSARRAY(static_cast<int32_t>(ranges.size()), 0);
    for (size_t i = 0; i < ranges.size(); ++i) SETLADDRAWPTRSSTRUCTURE(static_cast<int32_t>(i + 1), ranges[i]);
    SIZELADDRAWARRAY(static_cast<int32_t>(primitives.size()), 0);
    for (size_t i = 0; i < primitives.size(); ++i) SETLADDRAWSTRUCTURE(static_cast<int32_t>(i + 1), primitives[i]);
}

inline void setBenchCell(int32_t rung, int32_t plane, int32_t column, int32_t code)
{
    SETLADINDEXSYMBOLPTR(rung, plane, column, code);
    SETLADINDEXENABLED(rung, plane, column, 1);
    SETLADINDEXLTLINE(rung, plane, column, 1);
    SETLADINDEXRBLINE(rung, plane, column, 1);
}

// Builds the diagram; the texts the generator wrote are numbered from 1.
class DiagramGenerator {
public:
    DiagramGenerator(int16_t rungs, int16_t columns) { d_.rungs = rungs, d_.columns = columns; }

    GeneratedDiagram build()
    {
        const auto rungs = static_cast<int16_t>(d_.rungs);
        const auto columns = static_cast<int16_t>(d_.columns);
        SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{rungs, columns});
        SIZELADINDEXARRAY(rungs, columns);
        SIZELADXOVERARRAY(rungs, columns);
        SIZERUNGUSAGEARRAY();
        SIZEPOWERPOINTARRAY(0);
        SIZEXFMRARRAY(0); // a diagram built again keeps no transformer of the one before
        SIZELADASSIGNMENTARRAY(0, 0);
        SIZELADASSIGNMENTPTRSARRAY(0, 0);
        SIZEDESCRIPTIONTEXTARRAY(0);
        SIZEIDBOXTEXTARRAY(0);
        SIZEDRAWINGOBJECTARRAY(0, 0);
        SIZEDRAWINGTEXTARRAY(0, 0, 0);
        loadBenchSymbols();
        if (d_.columns < 6 || d_.rungs < 1) return d_;
        placeRails();
        d_.blocks = (d_.rungs - 1) / kRungsPerBlock;
        for (int32_t k = 0; k < d_.blocks; ++k) placeBlock(2 + k * kRungsPerBlock, k + 1);
        const int32_t below = 2 + d_.blocks * kRungsPerBlock;
        if (below + kTransformerRungs - 1 <= d_.rungs && d_.columns >= 8) placeTransformer(below);
        writeTexts();
        SETRUNGUSAGEARRAY(0, 0);
        return d_;
    }

private:
    int32_t lastColumn() const { return d_.columns; }

    void placeRails()
    {
        const std::array<int32_t, 6> positions{1, 0, 1, 1, 0, lastColumn()};
        int32_t firstRung = 0, firstColumn = 0;
        SETPOWERPOINTS(1, 0, -1, 0, positions.data(), 0, 0, firstRung, firstColumn);
        for (int32_t r = 1; r <= d_.rungs; ++r) {
            setBenchCell(r, 0, 1, r == 1 ? kPowerPointSymbol : kWireCell);
            setBenchCell(r, 0, lastColumn(), r == 1 ? kPowerPointSymbol : kWireCell);
        }
    }

    // A table symbol with its description text.
    void placeSymbol(CellAt at, int32_t symbol, const std::string& description)
    {
        setBenchCell(at.rung, at.plane, at.column, symbol);
        descriptions_.push_back(description);
        SETLADINDEXDESCRIPTIONPTR(at.rung, at.plane, at.column, static_cast<int32_t>(descriptions_.size()));
        ++d_.symbols;
    }

    void placeWires(int32_t rung, int32_t fromColumn, int32_t toColumn)
    {
        for (int32_t c = fromColumn; c <= toColumn; ++c) setBenchCell(rung, 1, c, kWireCell);
    }

    // A coil with its terminal IDs, and its contacts assigned to it.
    void placeCoil(CellAt at, int32_t symbol, const std::string& name, const std::vector<CellAt>& contacts)
    {
        placeSymbol(at, symbol, name);
        for (int32_t type = 1; type <= 2; ++type) {
            idTexts_.push_back(type == 1 ? "A1" : "A2");
            SETLADINDEXIDBOXPTR(type, at.rung, at.plane, at.column, static_cast<int32_t>(idTexts_.size()));
        }
        for (size_t i = 0; i < contacts.size(); ++i) {
            rw::LADASSIGNMENT child{};
            child.ChildRung = contacts[i].rung;
            child.ChildPlane = contacts[i].plane;
            child.ChildColumn = contacts[i].column;
            child.ChildClass = classOfSymbol(kNoContactSymbol).symbolClass;
            if (i == 0)
                CREATEFIRSTASSIGNMENT(at.rung, at.plane, at.column, child);
            else
                APPENDASSIGNMENT(child);
        }
    }

    // g++ 12's optimiser takes the copies inside `"K" + std::to_string(n)`
    // for overlapping or overflowing ones, in every benchmark and test that
    // includes this: its known false positives (cmake/GccFalsePositives.cmake).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
    void placeBlock(int32_t b, int32_t n)
    {
        const std::string k = "K" + std::to_string(n), t = "T" + std::to_string(n);
        const int32_t coil = lastColumn() - 1;
        placeSymbol({b, 1, 1}, kFuseSymbol, "F" + std::to_string(n));
        placeSymbol({b, 1, 2}, kNcButtonSymbol, "STOP " + std::to_string(n));
        placeSymbol({b, 1, 3}, kNoButtonSymbol, "START " + std::to_string(n));
        d_.startButtons.push_back({b, 1, 3});
        placeWires(b, 4, coil - 1);
        // The seal-in branch around the start button.
        placeSymbol({b + 1, 1, 3}, kNoContactSymbol, k);
        setBenchCell(b + 1, 0, 3, kWireCell);
        setBenchCell(b + 1, 0, 4, kWireCell);
        placeStartWatcher(b + 1, n);
        // The motor and the timer.
        placeSymbol({b + 2, 1, 1}, kNoContactSymbol, k);
        placeWires(b + 2, 2, coil - 1);
        placeSymbol({b + 2, 1, coil}, kMotorSymbol, "M" + std::to_string(n));
        placeSymbol({b + 3, 1, 1}, kNoContactSymbol, k);
        placeWires(b + 3, 2, coil - 1);
        placeCoil({b + 3, 1, coil}, kTimerCoilSymbol, t, {{b + 4, 1, 1}});
        placeSymbol({b + 4, 1, 1}, kNoContactSymbol, t);
        placeSymbol({b + 4, 1, 2}, kNcContactSymbol, k);
        placeWires(b + 4, 3, coil - 1);
        placeSymbol({b + 4, 1, coil}, kLampSymbol, "H" + std::to_string(n));
        placeCoil({b, 1, coil}, kRelayCoilSymbol, k, {{b + 1, 1, 3}, {b + 2, 1, 1}, {b + 3, 1, 1}, {b + 4, 1, 2}});
        placeBlockDrawing(b, n);
    }

    // Beside the relay coil, fed from the start button on: a counter of the
    // starts or a phase monitor (which a single-phase supply leaves in fault).
    void placeStartWatcher(int32_t r, int32_t n)
    {
        const int32_t coil = lastColumn() - 1;
        setBenchCell(r, 0, 5, kWireCell);
        placeWires(r, 5, coil - 1);
        const CellAt at{r, 1, coil};
        if (n % 2 == 1) {
            placeSymbol(at, kCounterSymbol, "C" + std::to_string(n));
            SETLADINDEXPROPERTY1(at.rung, at.plane, at.column, kCounterPreset);
            d_.counters.push_back(at);
        } else {
            placeSymbol(at, kPhaseMonitorSymbol, "PM" + std::to_string(n));
            d_.phaseMonitors.push_back(at);
        }
    }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic pop
#endif

    // A frame around the block and a text box naming it, anchored to cells.
    void placeBlockDrawing(int32_t b, int32_t n)
    {
        drawingTexts_.push_back("Motor starter " + std::to_string(n));
        rw::DRAWINGOBJECT frame{};
        frame.ObjectType = 3; // rectangle
        frame.X1 = 4, frame.Y1 = 4 + (b - 1) * 91, frame.X2 = 80, frame.Y2 = frame.Y1 + kRungsPerBlock * 91 - 8;
        frame.LineWidth = 1;
        rw::DRAWINGOBJECT text = frame;
        text.ObjectType = 10; // text box
        text.X2 = 200, text.Y2 = text.Y1 + 20;
        text.Param4 = static_cast<int32_t>(drawingTexts_.size());
        for (const rw::DRAWINGOBJECT& o : {frame, text}) {
            objects_.push_back(o);
            rw::DrawingObjectGridReference anchor{};
            anchor.Rung[0] = b, anchor.Column[0] = 1, anchor.Plane[0] = 1;
            anchor.Rung[1] = b + kRungsPerBlock - 1, anchor.Column[1] = 2, anchor.Plane[1] = 1;
            anchors_.push_back(anchor);
        }
    }

    // A control transformer on rung r + 1 (three vertical cells in columns
    // c..c + 2): its primary takes the rails through rung r, its secondary
    // feeds a lamp on rung r + 1.
    void placeTransformer(int32_t r)
    {
        const int32_t c = 3;
        int32_t outRung = 0, outColumn = 0;
        if (SETXFMR(4, 1, 0, r + 1, 1, c, 0, 0, outRung, outColumn) != 0 || outRung != r + 1 || outColumn != c) return;
        d_.transformers = 1;
        placeWires(r, 1, c - 1);
        placeWires(r, c + 2, lastColumn() - 1);
        placeSymbol({r + 1, 1, c}, kLampSymbol, "H0");
        placeWires(r + 1, c + 1, c + 1);
    }

    void writeTexts()
    {
        SIZEDESCRIPTIONTEXTARRAY(static_cast<int32_t>(descriptions_.size()));
        for (size_t i = 0; i < descriptions_.size(); ++i)
            EDITELEMENTINDESCRIPTIONTEXTARRAY(static_cast<int32_t>(i + 1), descriptions_[i].c_str());
        SIZEIDBOXTEXTARRAY(static_cast<int32_t>(idTexts_.size()));
        for (size_t i = 0; i < idTexts_.size(); ++i) SETIDBOXTEXT(static_cast<int32_t>(i + 1), idTexts_[i].c_str());
        SIZEDRAWINGTEXTARRAY(0, static_cast<int32_t>(drawingTexts_.size()), 0);
        for (size_t i = 0; i < drawingTexts_.size(); ++i)
            EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(0, drawingTexts_[i].c_str(), static_cast<int32_t>(i + 1));
        SIZEDRAWINGOBJECTARRAY(0, static_cast<int32_t>(objects_.size()));
        for (size_t i = 0; i < objects_.size(); ++i) {
            ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, static_cast<int32_t>(i + 1), objects_[i]);
            SETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(static_cast<int32_t>(i + 1), anchors_[i]);
        }
    }

    GeneratedDiagram d_;
    std::vector<std::string> descriptions_, idTexts_, drawingTexts_;
    std::vector<rw::DRAWINGOBJECT> objects_;
    std::vector<rw::DrawingObjectGridReference> anchors_;
};

// The engine's part of switching the power on, in the program's order: the
// circuit compile the benchmarks time, and the first flow from the sources.
struct PowerOnStep {
    const char* name;
    void (*run)(const GeneratedDiagram&);
};
inline const std::array<PowerOnStep, 17>& powerOnSteps()
{
    using D = const GeneratedDiagram&;
    static const std::array<PowerOnStep, 17> steps{{
        {"RESETLOADSTATUSTOOFF", [](D d) { RESETLOADSTATUSTOOFF(d.rungs, d.columns); }},
        {"REMOVEINVALIDSOUNDEFFECTASSIGNMENT", [](D d) { REMOVEINVALIDSOUNDEFFECTASSIGNMENT(d.rungs, d.columns); }},
        {"RESETINVALIDXOVERS", [](D) { RESETINVALIDXOVERS(); }},
        {"SETLADINDEXRESETVALUES", [](D) { SETLADINDEXRESETVALUES(); }},
        {"SETTESTALLFLAG", [](D) { SETTESTALLFLAG(); }},
        {"GENERATERUNGNUMBERS", [](D) { GENERATERUNGNUMBERS(); }},
        {"SETALLINITIALMAPVALUES", [](D) { SETALLINITIALMAPVALUES(0); }},
        {"SETALLPROPERTY1", [](D) { SETALLPROPERTY1(13, 0); }},
        {"SETALLTESTPOINTPTRS", [](D) { SETALLTESTPOINTPTRS(); }},
        {"GENERATECONTACTLOCATIONS", [](D) { GENERATECONTACTLOCATIONS(); }},
        {"BUILDALLCIRCUITRUNARRAYS", [](D) { BUILDALLCIRCUITRUNARRAYS(); }},
        {"SETALLPOWERPOINTMAPPOSITIONS", [](D) { SETALLPOWERPOINTMAPPOSITIONS(); }},
        {"RESETFLOWMAP*ARRAY (three maps)", [](D) {
             RESETFLOWMAPARRAY();
             RESETFLOWMAPTESTARRAY();
             RESETFLOWMAPTESTMODIFIEDARRAY();
         }},
        {"SETMAPDLL", [](D) { SETMAPDLL(0); }},
        {"SYNCHRONIZEFLOWMAPTESTS", [](D) { SYNCHRONIZEFLOWMAPTESTS(); }},
        {"SETGLBPOWERSWITCH", [](D) { SETGLBPOWERSWITCH(1); }},
        {"FLOWMAPPOWERPOINTS", [](D) { FLOWMAPPOWERPOINTS(0); }},
    }};
    return steps;
}

inline void powerOn(const GeneratedDiagram& d)
{
    for (const PowerOnStep& step : powerOnSteps()) step.run(d);
}

// The engine's part of switching the power off.
inline void powerOff(const GeneratedDiagram& d)
{
    ERASEFLOWMAPARRAY();
    ERASEFLOWMAPTESTARRAY();
    RESETALLCIRCUITRUNARRAYS();
    SETGLBPOWERSWITCH(0);
    RESETLADINDEXRESETVALUES();
    RESETLOADSTATUSTOOFF(d.rungs, d.columns);
}

// Presses or releases a push button while the power is on, as the operator's
// click does (the press runs its pass between the break and the make).
inline void toggleButton(const CellAt& at)
{
    int32_t shortFlag = 0;
    if (GETLADINDEXFRAME(at.rung, at.plane, at.column) == 0)
        PUSHBUTTONCONTROLHEADPRESSED(at.rung, at.plane, at.column, shortFlag);
    else
        PUSHBUTTONCONTROLHEADRELEASED(at.rung, at.plane, at.column, shortFlag);
}

// Builds the diagram in the engine's tables (replacing what was there).
inline GeneratedDiagram buildLargeDiagram(int16_t rungs, int16_t columns)
{
    return DiagramGenerator(rungs, columns).build();
}

// Saves the diagram in the engine's tables to the file (SAVEDIAGRAM, no
// documents); false when the engine reports an error.
inline bool saveDiagramTo(const std::string& path)
{
    int32_t reserved = 0, error = 0;
    std::string errorText(255, ' ');
    SAVEDIAGRAM(path.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    return error == 0;
}

} // namespace bench
