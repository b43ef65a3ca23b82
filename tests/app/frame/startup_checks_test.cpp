/*
 * Checks that engine version 1603 is accepted and 0 refused as outdated, and fixes the exact text
 * shown for the refusal.
 */
#include "app/frame/startup_checks.h"

#include <gtest/gtest.h>

using namespace relaywright;

TEST(StartupChecks, EngineVersionMustMatch)
{
    EXPECT_EQ(checkLibraryVersions(1603), LibraryCheck::Ok);
    EXPECT_EQ(checkLibraryVersions(0), LibraryCheck::EngineOutdated);
    EXPECT_EQ(libraryCheckMessage(LibraryCheck::EngineOutdated),
              "The file RW16.dll needs to be updated and will not work with this version of The Relaywright. "
              "Unable to continue loading the program.");
}
