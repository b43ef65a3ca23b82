#pragma once
// PROJECTACCESSBLOCK: the project's password, hint, permission word and
// reserved bytes, 96 bytes, stored in the diagram file as held in memory.

#include "shared/records/record_codec.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rw {

struct PROJECTACCESSBLOCK {
    uint8_t Password[20]; // scrambled
    uint8_t Hint[40];     // scrambled
    int32_t PermissionWord;
    char AccessReserved[32];
};
static_assert(sizeof(PROJECTACCESSBLOCK) == 96 && offsetof(PROJECTACCESSBLOCK, PermissionWord) == 60);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, PROJECTACCESSBLOCK>
constexpr void mapFields(C& c, W& w)
{
    c.bytes(0, w.Password);
    c.bytes(20, w.Hint);
    c.i32(60, w.PermissionWord);
    c.text(64, 32, w.AccessReserved);
}

} // namespace rw
