#pragma once
// Stand-ins for what the commands need that is not built yet: the one
// message of every command whose work is not built. Replace each by its
// owner's call when it lands.

#include <cstdint>
#include <string>
#include <string_view>

namespace relaywright {

// The stand-in every command whose work is not built runs: tells the user
// that `commandName` is not available yet.
void CommandNotAvailable(std::string_view commandName);
// Its message text.
std::string commandNotAvailableText(std::string_view commandName);

} // namespace relaywright
