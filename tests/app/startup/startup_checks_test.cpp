/*
 * Checks how a start judges the versions of the engine and the conversion library, and the message
 * for each refusal. With the engine at 1603, conversion version 1601 passes and 1600 is refused;
 * the messages are compared whole, since each names the file to update.
 */
#include "app/startup/startup_checks.h"

#include <gtest/gtest.h>

using namespace relaywright;

TEST(StartupChecks, EngineVersionMustMatch)
{
    EXPECT_EQ(checkLibraryVersions(1603, 1601), LibraryCheck::Ok);
    EXPECT_EQ(checkLibraryVersions(0, 1601), LibraryCheck::EngineOutdated);
    EXPECT_EQ(checkLibraryVersions(0, 0), LibraryCheck::EngineOutdated); // the engine is checked first
    EXPECT_EQ(checkLibraryVersions(1603, 1600), LibraryCheck::ConversionOutdated);
    EXPECT_EQ(libraryCheckMessage(LibraryCheck::ConversionOutdated),
              "The file RW16Convert.dll needs to be updated and will not work with this version of The "
              "Relaywright. Unable to continue loading the program.");
    EXPECT_EQ(libraryCheckMessage(LibraryCheck::EngineOutdated),
              "The file RW16.dll needs to be updated and will not work with this version of The Relaywright. "
              "Unable to continue loading the program.");
}
