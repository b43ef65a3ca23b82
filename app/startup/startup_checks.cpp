/*
 * Compares two library versions with the required ones and words the warning for a mismatch; an Ok
 * result gives an empty text.
 */
#include "app/startup/startup_checks.h"

namespace relaywright {

LibraryCheck checkLibraryVersions(int engineVersion, int conversionVersion)
{
    // Only an exact match passes, so 1604 is refused just like 1602. With both versions wrong, the
    // engine alone is reported.
    if (engineVersion != kRequiredEngineVersion) return LibraryCheck::EngineOutdated;
    if (conversionVersion != kRequiredConversionVersion) return LibraryCheck::ConversionOutdated;
    return LibraryCheck::Ok;
}

std::string outdatedFileMessage(const std::string& fileName)
{
    return "The file " + fileName +
           " needs to be updated and will not work with this version of The Relaywright. Unable to continue "
           "loading the program.";
}

std::string libraryCheckMessage(LibraryCheck result)
{
    switch (result) {
    case LibraryCheck::EngineOutdated: return outdatedFileMessage("RW16.dll");
    case LibraryCheck::ConversionOutdated: return outdatedFileMessage("RW16Convert.dll");
    case LibraryCheck::Ok: break;
    }
    return {};
}

} // namespace relaywright
