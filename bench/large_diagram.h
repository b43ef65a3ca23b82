#pragma once
// The large diagram every benchmark stands on, built through the engine's
// exports: `rungs` rungs of `columns` columns between two rails fed by one
// power-point set; each rung line carries contacts, a coil and wires, the
// rails are wire cells. Symbol 1 is the power point, 2 a contact, 3 a coil.

#include "engine/rw16.h"

#include <array>
#include <cstdint>

namespace bench {

inline rw::SYMBOLDRAWINGOBJECT benchPrimitive(int32_t kind, std::array<int32_t, 4> c)
{
    rw::SYMBOLDRAWINGOBJECT p{};
    p.Kind = kind;
    p.X1 = c[0], p.Y1 = c[1], p.X2 = c[2], p.Y2 = c[3];
    return p;
}

// Symbols 1..3 (power point, contact, coil) in a 31-pixel box.
inline void loadBenchSymbols()
{
    constexpr int32_t kLine = 2, kEllipse = 5;
    const std::array<std::array<rw::SYMBOLDRAWINGOBJECT, 4>, 3> pictures{{
        {benchPrimitive(kEllipse, {9, 9, 21, 21}), benchPrimitive(kLine, {0, 15, 9, 15}),
         benchPrimitive(kLine, {21, 15, 30, 15}), benchPrimitive(kLine, {15, 9, 15, 21})},
        {benchPrimitive(kLine, {0, 15, 11, 15}), benchPrimitive(kLine, {11, 6, 11, 24}),
         benchPrimitive(kLine, {19, 6, 19, 24}), benchPrimitive(kLine, {19, 15, 30, 15})},
        {benchPrimitive(kLine, {0, 15, 8, 15}), benchPrimitive(kEllipse, {8, 8, 22, 22}),
         benchPrimitive(kLine, {22, 15, 30, 15}), benchPrimitive(kLine, {15, 8, 15, 8})},
    }};
    const std::array<int32_t, 3> classTypes{1, 3, 7};
    SIZELADSYMBOLARRAY(3, 0);
    SIZELADDRAWPTRSARRAY(6, 0);
    SIZELADDRAWARRAY(12, 0);
    int16_t next = 1;
    for (int32_t s = 1; s <= 3; ++s) {
        rw::LADSYMBOL symbol{};
        symbol.ClassType = classTypes[static_cast<size_t>(s - 1)];
        symbol.FirstDrawRange = 2 * s - 1;
        SETLADSYMBOLSTRUCTURE(s, symbol);
        const int16_t first = next;
        for (const auto& p : pictures[static_cast<size_t>(s - 1)]) SETLADDRAWSTRUCTURE(next++, p);
        SETLADDRAWPTRSSTRUCTURE(2 * s - 1, rw::PTRRANGE{first, static_cast<int16_t>(next - 1)});
        SETLADDRAWPTRSSTRUCTURE(2 * s, rw::PTRRANGE{0, -1});
    }
}

inline void setBenchCell(int32_t rung, int32_t plane, int32_t column, int32_t code)
{
    SETLADINDEXSYMBOLPTR(rung, plane, column, code);
    SETLADINDEXENABLED(rung, plane, column, 1);
    SETLADINDEXLTLINE(rung, plane, column, 1);
    SETLADINDEXRBLINE(rung, plane, column, 1);
}

// Rails in column 1 and `columns`; rung line r from column 1 to columns - 1.
inline void buildLargeDiagram(int16_t rungs, int16_t columns)
{
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{rungs, columns});
    SIZELADINDEXARRAY(rungs, columns);
    SIZELADXOVERARRAY(rungs, columns);
    SIZERUNGUSAGEARRAY();
    SIZEPOWERPOINTARRAY(0);
    loadBenchSymbols();
    constexpr int32_t kPowerPoint = 1, kContact = 2, kCoil = 3, kWire = -1;
    const std::array<int32_t, 6> positions{1, 0, 1, 1, 0, columns};
    int32_t firstRung = 0, firstColumn = 0;
    SETPOWERPOINTS(1, 0, -1, 0, positions.data(), 0, 0, firstRung, firstColumn);
    for (int32_t r = 1; r <= rungs; ++r) {
        setBenchCell(r, 0, 1, r == 1 ? kPowerPoint : kWire);
        setBenchCell(r, 0, columns, r == 1 ? kPowerPoint : kWire);
        for (int32_t c = 1; c < columns; ++c) {
            const int32_t code = c == columns - 1 ? kCoil : (r + c) % 3 == 0 ? kContact : kWire;
            setBenchCell(r, 1, c, code);
        }
    }
    SETRUNGUSAGEARRAY(0, 0);
}

} // namespace bench
