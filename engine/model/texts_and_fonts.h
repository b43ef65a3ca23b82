#pragma once
// The cell text arrays (description, wire-ID and ID-box texts) and the
// diagram font table with its upkeep. Every array has indexes 0..n; entry 0
// is never used. `editTextElement` and `deleteTextElement` are the edit and
// delete operations of every text array of the engine.
//
// Font indexes are held by the three cell-text styles (window 0 and 1 copies
// and the zoom-100 style) and by the text objects of the drawing layer and of
// multi-cell symbol pictures. Those object stores register a visitor in
// `fontIndexUsers()` that hands every font index of a text object (kind 10)
// to the callback, each object once.

#include "engine/model/engine_array.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rw16 {

using TextArray = EngineArray<std::string>;

TextArray& descriptionTexts();
TextArray& wireIdTexts();
TextArray& idBoxTexts();
TextArray& fontTable();

// Text n, empty outside the array.
std::string textAt(const TextArray& texts, int32_t n);
// Stores the caller's text at n; nothing outside the array.
void setTextAt(TextArray& texts, int32_t n, const char* text);

// Stores a text at n, appending it for n = 0; 0 when the text is empty or
// all blanks, or n lies outside the array.
int32_t editTextElement(TextArray& texts, int32_t n, std::string_view text);
// Removes text n and closes the gap; 0 when n is outside 1..upper bound.
int32_t deleteTextElement(TextArray& texts, int32_t n);

using FontIndexVisitor = std::function<void(int32_t& fontIndex)>;
struct FontIndexUsers {
    std::function<void(const FontIndexVisitor&)> drawingObjects;
    std::function<void(const FontIndexVisitor&)> multiCellSymbolObjects;
};
// Both visit nothing until their owners install them.
FontIndexUsers& fontIndexUsers();
void resetFontIndexUsers();

int32_t addFontName(std::string_view name);
bool isFontIndexUsed(int32_t index);
void offsetFontIndexes(int32_t first, int32_t delta);
void changeFontIndex(int32_t from, int32_t to);
// Merges equal names, drops unreferenced ones and closes the gaps, keeping
// every reference on its name.
void updateFontTable();

} // namespace rw16
