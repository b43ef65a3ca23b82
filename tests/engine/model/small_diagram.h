#pragma once
// A small empty diagram for the tests of the editing operations: cell and
// crossover tables, rung usage, and helpers to place symbols of a class.

#include "engine/model/ladder_cells.h"
#include "engine/rw16.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace small_diagram {

inline void makeDiagram(int16_t rungs, int16_t columns)
{
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{rungs, columns});
    SIZERUNGUSAGEARRAY();
    SIZELADXOVERARRAY(rungs, columns);
    SIZELADINDEXARRAY(rungs, columns);
}

// Symbol table entries 11.. with the given (class type, class) pairs; entry
// 11 + i gets pair i.
struct SymbolClass {
    int32_t classType;
    int32_t symbolClass;
};
inline void setSymbolClasses(std::initializer_list<SymbolClass> classes)
{
    SIZELADSYMBOLARRAY(10 + static_cast<int32_t>(classes.size()), 0);
    int32_t n = 11;
    for (const SymbolClass& c : classes) {
        SETLADSYMBOLCLASSTYPE(n, c.classType);
        SETLADSYMBOLCLASS(n, c.symbolClass);
        ++n;
    }
}

class SmallDiagram : public ::testing::Test {
protected:
    void SetUp() override { makeDiagram(6, 6); }
    void TearDown() override
    {
        SIZELADSYMBOLARRAY(0, 0);
        makeDiagram(0, 0);
    }
};

} // namespace small_diagram
