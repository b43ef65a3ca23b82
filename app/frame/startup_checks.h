#pragma once
// Checks the start-up makes before it loads anything else.

#include <string>

namespace relaywright {

inline constexpr int kRequiredEngineVersion = 1603;

enum class LibraryCheck { Ok = 0, EngineOutdated = 2, ConversionOutdated = 3 };

LibraryCheck checkLibraryVersions(int engineVersion);

// The warning shown when a library or data file is not the one this program
// was built for.
std::string outdatedFileMessage(const std::string& fileName);
std::string libraryCheckMessage(LibraryCheck result);

} // namespace relaywright
