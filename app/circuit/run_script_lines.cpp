/*
 * Leaves the choice of fallback to GetDescriptionSingleLine, handing it the bracketed class type
 * name.
 */
#include "app/circuit/run_script_lines.h"

namespace relaywright {

std::string scriptCellDescription(int32_t descriptionIndex, const std::string& classTypeName)
{
    return GetDescriptionSingleLine(descriptionIndex, "<" + classTypeName + ">");
}

} // namespace relaywright
