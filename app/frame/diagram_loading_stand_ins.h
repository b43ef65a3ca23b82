#pragma once
// Stand-ins for the routines the diagram load calls whose owners are not
// built yet, with the signatures their owners will have: the project
// password check and the reader of the version-1.01 format.

#include <cstdint>
#include <string>

namespace relaywright::standin {

// 1 when the project has no password. Until the password dialog exists no
// password can be entered, so a protected project fails closed: -2 when the
// password is required to load it (permission flag 7), else -1 (loaded
// without full access).
int32_t CheckProjectPassword(bool force);

// The version-1.01 reader: says that the old format cannot be read yet and
// sets a failing result code, so the load ends in a new diagram.
void ReadVersion101DiagramFile(int32_t& resultCode, const std::string& path);
// Its message.
std::string oldFormatMessage(const std::string& path);

} // namespace relaywright::standin
