#pragma once
// The rules of the connecting-wires dialog (frmSymbolConnectingLines), as
// plain functions: which connection points of a cell have stubs, what Ok
// writes back, and where the stubs, their leader lines and their lists go.
//
// A cell's connection points are 1..6: points 1..4 are bits 0, 2, 4, 6 of
// its stub byte (ShortBits), 5 and 6 bit 0 of its left/top and right/bottom
// line bytes. Point i is dashed when bit i - 1 of the line-style byte is set;
// its wire style is the cell's wire-style byte i. A wire cell has points 5
// and 6 only.

#include "shared/records/ladindex.h"

#include <QLine>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>

namespace relaywright {

inline constexpr int kStubLength = 50, kStubThickness = 9;

// The choices of the dialog per point, index 1..6 (0 unused).
struct StubChoices {
    std::array<bool, 7> inUse{};   // the stub's Tag "1"
    std::array<bool, 7> dashed{};
    std::array<int32_t, 7> style{}; // wire-style index
};

bool isWireCell(const rw::LADINDEX& cell);
// Whether the cell has a stub at point 1..6.
bool hasStub(const rw::LADINDEX& cell, int32_t point);
// The cell's own choices: its stubs, dashed bits and wire styles.
StubChoices stubChoicesOf(const rw::LADINDEX& cell);
// Writes the choices of the points in use into the cell. A wire cell takes
// dashed bits 4 and 5 from points 5 and 6 and the style of point 5 for both.
void applyStubChoices(rw::LADINDEX& cell, const StubChoices& choices);

// ---- Layout (pixels of the drawing area) ---------------------------------------
// The stub bar of a point beside the symbol picture `symbol`: plane 1 bars lie
// horizontally outside its left and right edges, plane 0 bars stand above and
// below it, each centred on the edge line it meets.
QRect stubRect(int32_t plane, int32_t point, const QRect& symbol);
// The line a stub shows, in the bar's own pixels, along its middle.
QLine stubLine(int32_t plane);
// The leader from the stub's outer end away from the symbol.
QLine leaderLine(int32_t plane, int32_t point, const QRect& stub);
// The list at the leader's far end, on the side away from the symbol.
QRect listRect(int32_t plane, int32_t point, const QLine& leader, QSize listSize);

// A wire cell's two stubs in a drawing area of `area` size: plane 1 side by
// side at mid-height, 40 pixels apart about the centre; plane 0 one above the
// other from 60 pixels below the top.
QRect wireStubRect(int32_t plane, int32_t point, QSize area);
// The wire between a wire cell's two stubs.
QLine wireBetweenStubs(int32_t plane, const QRect& stub5, const QRect& stub6);

} // namespace relaywright
