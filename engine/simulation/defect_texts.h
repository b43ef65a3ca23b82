#pragma once
// The names of a component's defects, as the defect lists show them.

#include <string_view>

#include <cstdint>

namespace rw16 {

// The text of defect kind 1..7 of a component of the class type and class
// (class type -1 for a wire); empty for kind 0, for a kind the component
// does not have and for a kind outside 1..7.
std::string_view defectDescription(int32_t classType, int32_t symbolClass, int32_t kind);

} // namespace rw16
