#pragma once
// Checks the start-up makes before it loads anything else.

#include <string>

namespace relaywright {

inline constexpr int kRequiredEngineVersion = 1603;
inline constexpr int kRequiredConversionVersion = 1601;

enum class LibraryCheck { Ok = 0, EngineOutdated = 2, ConversionOutdated = 3 };

LibraryCheck checkLibraryVersions(int engineVersion, int conversionVersion);

// The warning shown when a library or data file is not the one this program
// was built for.
std::string outdatedFileMessage(const std::string& fileName);
std::string libraryCheckMessage(LibraryCheck result);

} // namespace relaywright
