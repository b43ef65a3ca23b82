#pragma once
// Stand-in for the routine the diagram load calls whose owner is not built
// yet, with the signature its owner will have: the reader of the
// version-1.01 format.

#include <cstdint>
#include <string>

namespace relaywright::standin {

// The version-1.01 reader: says that the old format cannot be read yet and
// sets a failing result code, so the load ends in a new diagram.
void ReadVersion101DiagramFile(int32_t& resultCode, const std::string& path);
// Its message.
std::string oldFormatMessage(const std::string& path);

} // namespace relaywright::standin
