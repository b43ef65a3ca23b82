#pragma once
// The diagram symbol table (packed LADSYMBOL entries), the shared primitive
// array (packed SYMBOLDRAWINGOBJECT) and the draw-pointer ranges. Symbol n of
// a class with F frames owns the 2F ranges from its FirstDrawRange; frame f
// draws from range FirstDrawRange + 2f. Entry 0 of each table is never used.

#include "engine/model/engine_array.h"
#include "shared/records/symbol.h"

#include <cstdint>
#include <string_view>

namespace rw16 {

EngineArray<rw::LadSymbolPacked>& symbolTable();
EngineArray<rw::SymbolDrawingObjectPacked>& symbolPrimitives();
EngineArray<rw::PTRRANGE>& drawRanges();

// Class type and class of symbol n; -1 outside 1..upper bound.
int32_t symbolClassTypeOf(int32_t symbol);
int32_t symbolClassOf(int32_t symbol);
int32_t symbolFirstDrawRange(int32_t symbol);
// Setting word k (1..6) of symbol n, the values its class gives meaning to;
// 0 for a symbol or word that does not exist.
int32_t symbolSettingWord(int32_t symbol, int32_t word);

// The first entry whose library description and name equal the texts,
// ignoring letter case (the code page's rule) and trailing blanks; 0 when none.
int32_t findLoadedSymbol(std::string_view library, std::string_view name);

// Removes symbol n with its ranges and primitives, moving the later symbols,
// ranges and primitives down and lowering the cells' symbol codes above n.
void deleteSymbol(int32_t symbol);

// Installs the symbol and class lookups into the model services (set-up).
void installSymbolServices();

} // namespace rw16
