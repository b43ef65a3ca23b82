#pragma once
// The texts a recorded script line takes from the diagram: a cell's
// description on one line, or the name of the cell's class type in angle
// brackets when it has none.

#include <cstdint>
#include <string>
#include <string_view>

namespace relaywright {

// Line breaks and runs of blanks become single blanks, the ends are trimmed.
std::string singleLineText(std::string_view text);
// Description text `descriptionIndex` on one line; `fallback` when the cell
// has none or it is empty.
std::string GetDescriptionSingleLine(int32_t descriptionIndex, const std::string& fallback);
// What a script line names a cell by: its description on one line, else
// "<" + the class type's name + ">".
std::string scriptCellDescription(int32_t descriptionIndex, const std::string& classTypeName);

} // namespace relaywright
