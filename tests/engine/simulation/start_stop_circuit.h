#pragma once
// A start/stop relay circuit built through the engine's exports only, and
// the program's power-on and power-off sequences. One copy takes four rungs
// of five columns between an L rail (column 1) and an N rail (column 5):
//
//   rung 1: L --[START]--[STOP]--(CR)-- N     START a NO contact closed before
//   rung 2:    +-[CR seal-in]-+                the power goes on; STOP an NC
//   rung 3: L --wire--[CR]--wire--(TR)-- N     contact; TR a 2 s on-delay timer
//   rung 4: L --wire--[TR delayed]--wire--(M)-- N
//
// Copies stack below one another on the same rails; power-point set 1 feeds
// the rails of the first copy's rung 1. Operated by push buttons, START and
// STOP are push-button heads (START open at rest) and M is a motor.

#include "engine/rw16.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace startstop {

inline constexpr int32_t kRungsPerCopy = 4;
inline constexpr int32_t kColumns = 5;
inline constexpr int32_t kHorizontal = 1;
inline constexpr int32_t kVertical = 0;

// Symbol table entries: 1 the power point, then the contacts and the coil.
inline constexpr int32_t kPowerPointSymbol = 1;
inline constexpr int32_t kNOContactSymbol = 8;
inline constexpr int32_t kNCContactSymbol = 9;
inline constexpr int32_t kCoilSymbol = 10;
inline constexpr int32_t kNOPushButtonSymbol = 11;
inline constexpr int32_t kNCPushButtonSymbol = 12;
inline constexpr int32_t kMotorSymbol = 13;
inline constexpr int32_t kWire = -1;

// How the operator works the circuit: START held closed as a contact moved by
// hand, or push-button heads with a motor.
enum class Operation { ByHand, PushButtons };

inline constexpr float kTimerDelay = 2.0f;

// Description texts 1..5 name the coils and buttons in the log.
inline constexpr int32_t kCRText = 1, kTRText = 2, kMText = 3, kStartText = 4, kStopText = 5;
inline const std::vector<std::string> kCopyNames{"CR", "TR", "M", "START", "STOP"};

struct Cell {
    int32_t rung, plane, column;
};

// The cells of copy n (0-based).
struct Copy {
    int32_t top;
    Cell start() const { return {top, kHorizontal, 2}; }
    Cell stop() const { return {top, kHorizontal, 3}; }
    Cell cr() const { return {top, kHorizontal, 4}; }
    Cell sealIn() const { return {top + 1, kHorizontal, 2}; }
    Cell crContact() const { return {top + 2, kHorizontal, 2}; }
    Cell tr() const { return {top + 2, kHorizontal, 4}; }
    Cell trContact() const { return {top + 3, kHorizontal, 2}; }
    Cell m() const { return {top + 3, kHorizontal, 4}; }
};
inline Copy copyAt(int32_t n) { return {1 + n * kRungsPerCopy}; }

inline void defineSymbol(int32_t n, int32_t classType, int32_t symbolClass)
{
    rw::LADSYMBOL symbol{};
    symbol.ClassType = classType;
    symbol.Class = symbolClass;
    SETLADSYMBOLSTRUCTURE(n, symbol);
}

inline void place(Cell c, int32_t symbol)
{
    SETLADINDEXSYMBOLPTR(c.rung, c.plane, c.column, symbol);
    SETLADINDEXLTLINE(c.rung, c.plane, c.column, 1);
    SETLADINDEXRBLINE(c.rung, c.plane, c.column, 1);
}

inline void assign(Cell parent, std::initializer_list<std::pair<Cell, int32_t>> children)
{
    bool first = true;
    for (const auto& [child, reaction] : children) {
        rw::LADASSIGNMENT record{};
        record.ChildRung = child.rung;
        record.ChildPlane = child.plane;
        record.ChildColumn = child.column;
        record.Mode = reaction;
        if (first)
            CREATEFIRSTASSIGNMENT(parent.rung, parent.plane, parent.column, record);
        else
            APPENDASSIGNMENT(record);
        first = false;
    }
}

// The L and N rails (columns 1 and kColumns) down rungs first..last.
inline void placeRails(int32_t first, int32_t last)
{
    for (int32_t rung = std::max(first, 2); rung <= last; ++rung)
        for (const int32_t column : {1, kColumns}) place({rung, kVertical, column}, kWire);
}

inline void placeCopy(const Copy& c, Operation operation = Operation::ByHand)
{
    const bool buttons = operation == Operation::PushButtons;
    if (c.top > 1) place({c.top, kHorizontal, 1}, kWire); // from the L rail
    place(c.start(), buttons ? kNOPushButtonSymbol : kNOContactSymbol);
    if (!buttons) SYMBOLNEXTFRAME(c.start().rung, c.start().plane, c.start().column); // held closed before power-on
    place(c.stop(), buttons ? kNCPushButtonSymbol : kNCContactSymbol);
    place(c.cr(), kCoilSymbol);
    place(c.sealIn(), kNOContactSymbol);
    place({c.top + 1, kVertical, 2}, kWire);
    place({c.top + 1, kVertical, 3}, kWire);
    for (const int32_t rung : {c.top + 2, c.top + 3}) {
        place({rung, kHorizontal, 1}, kWire);
        place({rung, kHorizontal, 3}, kWire);
    }
    place(c.crContact(), kNOContactSymbol);
    place(c.tr(), kCoilSymbol);
    place(c.trContact(), kNOContactSymbol);
    place(c.m(), buttons ? kMotorSymbol : kCoilSymbol);
    placeRails(c.top, c.top + kRungsPerCopy - 1);
    SETLADINDEXPROPERTY1(c.tr().rung, c.tr().plane, c.tr().column, kTimerDelay);
    for (const auto& [cell, text] : {std::pair{c.cr(), kCRText}, {c.tr(), kTRText}, {c.m(), kMText},
                                     {c.start(), kStartText}, {c.stop(), kStopText}})
        SETLADINDEXDESCRIPTIONPTR(cell.rung, cell.plane, cell.column, text);
    assign(c.cr(), {{c.sealIn(), 0}, {c.crContact(), 0}});
    assign(c.tr(), {{c.trContact(), 1}});
}

inline rw::POWERPOINT railPoint(int32_t terminal, int32_t column)
{
    rw::POWERPOINT p{};
    p.PowerType = 1; // single phase, two wires
    p.SetNumber = 1;
    p.TerminalNumber = terminal;
    p.RecordIndex = terminal;
    p.Active = column > 0 ? 1 : 0;
    p.Rung = 1;
    p.Plane = kHorizontal;
    p.Column = column;
    return p;
}

// A new diagram of `rungs` rungs with the symbols, the texts `names`
// (description texts 1..n) and the rails' power points in rung 1; the class
// data file must be loaded.
inline void startDiagram(int32_t rungs, const std::vector<std::string>& names)
{
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{static_cast<int16_t>(rungs), static_cast<int16_t>(kColumns)});
    SIZERUNGUSAGEARRAY();
    SIZELADINDEXARRAY(rungs, kColumns);
    SIZELADXOVERARRAY(rungs, kColumns);
    SIZEXFMRARRAY(0); // a program started by an earlier test leaves its diagram's transformers
    SIZELADSYMBOLARRAY(kMotorSymbol, 0);
    defineSymbol(kPowerPointSymbol, 12, 0);
    defineSymbol(kNOContactSymbol, 10, 24);
    defineSymbol(kNCContactSymbol, 10, 23);
    defineSymbol(kCoilSymbol, 7, 7);
    defineSymbol(kNOPushButtonSymbol, 14, 32);
    defineSymbol(kNCPushButtonSymbol, 14, 31);
    defineSymbol(kMotorSymbol, 18, 35);
    SIZELADASSIGNMENTARRAY(0, 0);
    SIZELADASSIGNMENTPTRSARRAY(0, 0);
    SIZEDESCRIPTIONTEXTARRAY(static_cast<int32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) SETDESCRIPTIONTEXT(static_cast<int32_t>(i + 1), names[i].c_str());
    SIZEPOWERPOINTARRAY(4);
    SETPOWERPOINTSTRUCTURE(1, railPoint(1, 1));
    SETPOWERPOINTSTRUCTURE(2, railPoint(2, kColumns));
    SETPOWERPOINTSTRUCTURE(3, railPoint(3, 0));
    SETPOWERPOINTSTRUCTURE(4, railPoint(4, 0));
    place({1, kHorizontal, 1}, kPowerPointSymbol);
    place({1, kHorizontal, kColumns}, kPowerPointSymbol);
}

// A new diagram of `copies` copies.
inline void buildCircuit(int32_t copies, Operation operation = Operation::ByHand)
{
    startDiagram(copies * kRungsPerCopy, kCopyNames);
    for (int32_t n = 0; n < copies; ++n) placeCopy(copyAt(n), operation);
    SETRUNGUSAGEARRAY(0, 0);
}

// One copy whose rung 4 shorts the rails: the timed contact held closed and
// the motor replaced by a wire.
inline void buildShortedCircuit()
{
    buildCircuit(1);
    const Copy copy = copyAt(0);
    SYMBOLNEXTFRAME(copy.trContact().rung, copy.trContact().plane, copy.trContact().column);
    SETLADINDEXSYMBOLPTR(copy.m().rung, copy.m().plane, copy.m().column, kWire);
    SETRUNGUSAGEARRAY(0, 0);
}

// The program's power-on: the compile, then the switch and the first repaint.
inline void powerOn(int32_t rungs)
{
    RESETLOADSTATUSTOOFF(rungs, kColumns);
    REMOVEINVALIDSOUNDEFFECTASSIGNMENT(rungs, kColumns);
    RESETINVALIDXOVERS();
    SETLADINDEXRESETVALUES();
    SETTESTALLFLAG();
    GENERATERUNGNUMBERS();
    SETALLINITIALMAPVALUES(0);
    SETALLPROPERTY1(13, 0);
    SETALLTESTPOINTPTRS();
    GENERATECONTACTLOCATIONS();
    BUILDALLCIRCUITRUNARRAYS();
    SETALLPOWERPOINTMAPPOSITIONS();
    RESETFLOWMAPARRAY();
    RESETFLOWMAPTESTARRAY();
    RESETFLOWMAPTESTMODIFIEDARRAY();
    SETMAPDLL(0);
    SYNCHRONIZEFLOWMAPTESTS();
    SETGLBPOWERSWITCH(1);
    ADDLINETOSIMULATIONLOG(-1, 8, 0, 0, -1);
    RESETLOGTIMER(0);
    REPAINTMAJORPOWERFLOWAREAS();
}

inline void powerOff(int32_t rungs)
{
    ADDLINETOSIMULATIONLOG(-1, 9, 0, 1, -1);
    ERASEFLOWMAPARRAY();
    ERASEFLOWMAPTESTARRAY();
    RESETALLCIRCUITRUNARRAYS();
    SETGLBPOWERSWITCH(0);
    RESETLADINDEXRESETVALUES();
    RESETLOADSTATUSTOOFF(rungs, kColumns);
}

// Operates (or returns) a contact by hand as an operator action would: its
// picture steps, its conductor opens or closes, then the flow is rebuilt.
inline void moveContactByHand(Cell c, bool operate, bool conducts)
{
    if (operate)
        SYMBOLNEXTFRAME(c.rung, c.plane, c.column);
    else
        SYMBOLPREVIOUSFRAME(c.rung, c.plane, c.column);
    int32_t row = 0, column = 0;
    LADDERTOMAPPOS(1, c.rung, c.plane, c.column, row, column);
    SETFLOWMAPFLAG(row, column, conducts ? 1 : 0);
    FLOWMAPPOWERPOINTS(0);
    REPAINTCHANGEDPOWERFLOWAREAS();
}

// What a run shows of a cell: its run-state word, whether it is energized
// (bit 0), its picture frame.
inline int32_t status(Cell c)
{
    rw::LADINDEX cell{};
    GETLADINDEX(c.rung, c.plane, c.column, cell);
    return cell.RunState;
}
inline bool energized(Cell c) { return (status(c) & 1) != 0; }
inline int32_t frame(Cell c) { return GETLADINDEXFRAME(c.rung, c.plane, c.column); }

// Releases the diagram's tables.
inline void clearCircuit()
{
    SIZELADASSIGNMENTARRAY(0, 0);
    SIZELADASSIGNMENTPTRSARRAY(0, 0);
    SIZEPOWERPOINTARRAY(0);
    SIZEXFMRARRAY(0);
    SIZEDESCRIPTIONTEXTARRAY(0);
    SIZELADSYMBOLARRAY(0, 0);
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{0, 0});
    SIZERUNGUSAGEARRAY();
    SIZELADINDEXARRAY(0, 0);
    SIZELADXOVERARRAY(0, 0);
}

} // namespace startstop
