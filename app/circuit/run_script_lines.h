#pragma once
// The texts a recorded script line takes from the diagram: a cell's
// description on one line, or the name of the cell's class type in angle
// brackets when it has none.

#include "app/circuit/hover_texts.h"

#include <cstdint>
#include <string>

namespace relaywright {
// What a script line names a cell by: its description on one line, else
// "<" + the class type's name + ">".
std::string scriptCellDescription(int32_t descriptionIndex, const std::string& classTypeName);

} // namespace relaywright
