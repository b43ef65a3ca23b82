// The symbol table, class data, access settings, file and text exports as the
// program calls them, through the shared library.

#include "engine/rw16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes ownership of a string returned by the engine: copies it, frees it through the library that
// allocated it, and turns null into an empty string.
std::string text(char* owned)
{
    std::string copy = owned ? owned : "";
    RW16_FREESTRING(owned);
    return copy;
}

} // namespace

TEST(SymbolsAndTextsExports, ClassDataFileAndSymbolLookup)
{
    EXPECT_EQ(LOADDLLDATAFILE("/nonexistent/RW16KZTXYDLL.DAT"), 53);
    SIZELADSYMBOLARRAY(1, 0);
    rw::LADSYMBOL symbol{};
    std::string library = "System Library";
    // Record names have a fixed width and are padded with blanks; the lookup below must match them
    // without the padding and in another case.
    library.resize(sizeof symbol.LibraryName, ' ');
    library.copy(symbol.LibraryName, sizeof symbol.LibraryName);
    std::string(sizeof symbol.SymbolName, ' ').copy(symbol.SymbolName, sizeof symbol.SymbolName);
    std::string("Power Point").copy(symbol.SymbolName, 11);
    SETLADSYMBOLSTRUCTURE(1, symbol);
    EXPECT_EQ(ISSYMBOLLOADEDINLADSYMBOLARRAY("SYSTEM LIBRARY", "power point"), 1);
    SIZELADSYMBOLARRAY(0, 0);
}

TEST(SymbolsAndTextsExports, PasswordVerifyAndPaths)
{
    EXPECT_EQ(text(ACCESSPASSWORD(1, 1, "Relay")), "");
    // Call type 2 checks against the text stored by type 1, ignoring case and trailing blanks:
    // "relay " matches "Relay".
    EXPECT_EQ(text(ACCESSPASSWORD(2, 1, "relay ")), "-1");
    EXPECT_EQ(text(ACCESSPASSWORD(2, 1, "relays")), "0");
    // Stores an empty password so that later tests do not inherit this one.
    EXPECT_EQ(text(ACCESSPASSWORD(1, 1, "")), "");
    EXPECT_EQ(text(MAKEFULLPATH("/opt/relaywright", "RW16KZTXYDLL.DAT")), "/opt/relaywright/RW16KZTXYDLL.DAT");
}

TEST(SymbolsAndTextsExports, FontTable)
{
    SIZEFONTTABLEARRAY(0);
    EXPECT_EQ(ADDFONTNAMETOFONTTABLE("Arial"), 1);
    // Trimmed and compared without case, this is the same font, so index 1 comes back and no
    // second entry is made.
    EXPECT_EQ(ADDFONTNAMETOFONTTABLE(" ARIAL"), 1);
    EXPECT_EQ(GETFONTNAMELENGTH(1), 5);
    SIZEFONTTABLEARRAY(0);
}
