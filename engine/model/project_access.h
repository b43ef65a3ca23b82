#pragma once
// Project access settings: the access block the diagram file stores after its
// header (password, hint, permission word, reserved bytes), the owner
// information beside it and the password option number.
//
// The password is never kept in a reversible form: `Password` holds a fixed
// marker and `AccessReserved` a random salt and the PBKDF2-HMAC-SHA512 key of
// the password as the program compares it (cut to 20 characters, trimmed,
// upper-cased), so the comparison stays case-insensitive and trimmed. The
// hint is meant to be shown and stays scrambled only. A block whose
// `Password` is not the marker holds a scrambled password of its own (or
// none): it is still verified, and is replaced by a hash when the password is
// set again.

#include "shared/records/project_access.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rw16 {

inline constexpr size_t kOwnerInformationLength = 320;
using OwnerInformation = std::array<char, kOwnerInformationLength>;

// The block and the owner information as the diagram writer stores them and
// the reader replaces them.
rw::PROJECTACCESSBLOCK& projectAccessBlock();
OwnerInformation& ownerInformation();
// What the reader sets for a file without the block: no password, a blank
// hint, permission word 0, blank reserved bytes and blank owner information.
void resetProjectAccess();

// Permission settings 0..13 (values 0..1, or 0..2 for the three-way ones).
int32_t permissionSetting(int32_t setting);
void setPermissionSetting(int32_t setting, int32_t value);
// Setting 10: the troubleshooting access mode the display reads.
bool troubleshootingAccessMode();

// The password is stored as a salted hash; an empty (all-blank) password
// clears it. False when no random salt could be drawn (nothing changes).
bool setProjectPassword(std::string_view password);
bool hasProjectPassword();
// Compares an entered password with the stored one the way the program
// does: cut to 20 characters, trimmed, letter case ignored.
bool verifyProjectPassword(std::string_view entered);

void setPasswordHint(std::string_view hint);
std::string passwordHint();

} // namespace rw16
