/*
 * Covers the symbol table and the two drawing tables behind it. A symbol names its first draw
 * range, a range names the first and last primitive of one picture, and ladder cells refer to
 * symbols by index. Deleting a symbol must therefore renumber all three links, which the tests
 * check by comparing what a cell draws before and after. Indexes start at 1 in these tables, and
 * the tables are engine-wide, so the fixture loads class data first and empties the tables
 * afterwards.
 */
#include "engine/model/symbol_table.h"

#include "engine/model/ladder_cells.h"
#include "engine/model/model_services.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "tests/engine/model/class_data_fixture.h"
#include "tests/shared/code_page_scope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace rw16;

namespace {

// Fills the field with blanks and cuts longer text at the field size, leaving no terminator. The
// size comes from the array type, so a plain pointer will not compile.
template <size_t N> void putText(char (&field)[N], const char* text)
{
    std::memset(field, ' ', N);
    std::memcpy(field, text, std::min(N, std::strlen(text)));
}

rw::LADSYMBOL symbolRecord(const char* library, const char* name, int32_t symbolClass, int32_t firstRange)
{
    rw::LADSYMBOL symbol{};
    putText(symbol.LibraryName, library);
    putText(symbol.SymbolName, name);
    putText(symbol.Text1, "");
    putText(symbol.Text2, "");
    // Class type and class are kept different, for example 12 and 2, so a mix-up of the two fields
    // shows.
    symbol.ClassType = symbolClass + 10;
    symbol.Class = symbolClass;
    symbol.FirstDrawRange = firstRange;
    symbol.Version = 1.0f;
    return symbol;
}

class SymbolTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Frame counts decide how many ranges a symbol owns, two for each frame: a class 1 symbol
        // has two ranges and a class 2 symbol four. Deletion needs these counts, so the class data
        // must be loaded first.
        ASSERT_EQ(rw16::testing::loadSmallClassData({0, 1, 2}), 1); // class 1: one frame, class 2: two
        installSymbolServices();
    }
    void TearDown() override
    {
        SIZELADSYMBOLARRAY(0, 0);
        SIZELADDRAWARRAY(0, 0);
        SIZELADDRAWPTRSARRAY(0, 0);
        setUpSymbolClasses();
    }

    // Replaces the whole table, since a second argument of 0 discards old entries. The first
    // record becomes symbol 1.
    void addSymbols(const std::vector<rw::LADSYMBOL>& symbols)
    {
        SIZELADSYMBOLARRAY(static_cast<int32_t>(symbols.size()), 0);
        for (size_t i = 0; i < symbols.size(); ++i) SETLADSYMBOLSTRUCTURE(static_cast<int32_t>(i) + 1, symbols[i]);
    }

    // Replaces the range table in the same way; a range of {0, -1} stands for an empty picture.
    void addRanges(const std::vector<rw::PTRRANGE>& ranges)
    {
        SIZELADDRAWPTRSARRAY(static_cast<int32_t>(ranges.size()), 0);
        for (size_t i = 0; i < ranges.size(); ++i) SETLADDRAWPTRSSTRUCTURE(static_cast<int32_t>(i) + 1, ranges[i]);
    }

    // Primitives 1..n, told apart by their X1 (10 x their index).
    void addPrimitives(int32_t n)
    {
        SIZELADDRAWARRAY(n, 0);
        for (int32_t i = 1; i <= n; ++i) {
            rw::SYMBOLDRAWINGOBJECT primitive{};
            primitive.Kind = 2;
            primitive.X1 = 10 * i;
            SETLADDRAWSTRUCTURE(i, primitive);
        }
    }
};

// The X1 of every primitive of both pictures of the cell's frame 0, through
// the exports the drawing uses.
std::vector<int32_t> drawnPrimitives(int32_t rung, int32_t plane, int32_t column)
{
    // Follows cell, symbol, range and primitive in turn. For symbol 2 with first range 5, range 5
    // covers primitives 6 to 7 and yields 60 and 70, while range 6 is {0, -1} and yields nothing
    // because the loop never starts. The cell must hold a symbol, not a wire.
    std::vector<int32_t> drawn;
    const int32_t range = GETLADSYMBOLDRAWPTR(GETLADINDEXSYMBOLPTR(rung, plane, column));
    for (int32_t r = range; r <= range + 1; ++r)
        for (int32_t p = GETLADDRAWPTRSSTART(r); p <= GETLADDRAWPTRSEND(r); ++p) {
            rw::SYMBOLDRAWINGOBJECT primitive{};
            GETLADDRAWSTRUCTURE(p, primitive);
            drawn.push_back(primitive.X1);
        }
    return drawn;
}

} // namespace

TEST_F(SymbolTable, FindsASymbolByLibraryAndNameIgnoringCaseAndTrailingBlanks)
{
    // Entries 1 and 2 share a name, so only the library tells them apart. Entry 3 has accented
    // letters as single code page bytes, which the search must match in either case.
    addSymbols({symbolRecord("Standard Library", "Contact NO", 1, 1), symbolRecord("Other Library", "Contact NO", 1, 3),
                symbolRecord("Biblioth\xE8que", "Relais \xE9tat", 1, 5)});
    const struct {
        const char* library;
        const char* name;
        int32_t found;
    } cases[] = {
        {"standard library", "CONTACT no", 1},
        {"Standard Library     ", "Contact NO   ", 1},
        {"Other Library", "contact no", 2},
        {"BIBLIOTH\xC8QUE", "RELAIS \xC9TAT", 3},
        {"Third Library", "Contact NO", 0},
        {" Standard Library", "Contact NO", 0},
        {"Standard Library", " Contact NO", 0},
        {"", "", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ISSYMBOLLOADEDINLADSYMBOLARRAY(c.library, c.name), c.found) << c.library;
}

TEST_F(SymbolTable, TheCaseRuleIsThatOfTheSystemCodePage)
{
    struct Case {
        int codePage;
        const char* library; // UTF-8, converted to the code page
        const char* name;
        const char* sought;   // the library in other letter cases
        const char* soughtName;
    };
    const Case cases[] = {
        {1250, "Knihovna Česká", "Stykač ŘÍZENÍ", "KNIHOVNA česká", "STYKAČ řízení"},
        {1251, "Библиотека", "Контактор Пуск", "БИБЛИОТЕКА", "контактор пуск"},
        {1253, "Βιβλιοθήκη", "Επαφή Έναρξη", "ΒΙΒΛΙΟΘΉΚΗ", "επαφή έναρξη"},
        {1254, "Kütüphane", "Şalter Işık", "KÜTÜPHANE", "şalter ışık"},
    };
    for (const Case& c : cases) {
        // The scope must be opened before any text is converted, because the conversion takes no
        // code page argument. It ends with each pass of the loop.
        const rw::testing::CodePageScope scope(c.codePage);
        const auto text = [](const char* utf8) { return rw::codepage::fromUtf8(utf8); };
        addSymbols({symbolRecord("Standard Library", "Coil", 1, 1),
                    symbolRecord(text(c.library).c_str(), text(c.name).c_str(), 1, 3)});
        EXPECT_EQ(ISSYMBOLLOADEDINLADSYMBOLARRAY(text(c.sought).c_str(), text(c.soughtName).c_str()), 2) << c.codePage;
        // The library belongs to entry 2 and the name to entry 1. Both must match in the same
        // entry, so nothing is found.
        EXPECT_EQ(ISSYMBOLLOADEDINLADSYMBOLARRAY(text(c.sought).c_str(), "Coil"), 0) << c.codePage;
    }
}

TEST_F(SymbolTable, FieldAccessorsAndWideRoundTrip)
{
    addSymbols({symbolRecord("Lib", "Coil", 2, 1)});
    rw::LADSYMBOL read{};
    GETLADSYMBOLSTRUCTURE(1, read);
    // The length is given explicitly because the 56-character field has no terminator.
    EXPECT_EQ(std::string(read.LibraryName, 56), std::string("Lib").append(53, ' '));
    EXPECT_EQ(read.Class, 2);
    EXPECT_EQ(read.Version, 1.0f);

    // 0x105 is 261, and its low byte is 5.
    SETLADSYMBOLCLASSTYPE(1, 0x105); // low byte kept
    SETLADSYMBOLMAPVALUE(1, 254);
    SETLADSYMBOLDRAWPTR(1, -1);
    EXPECT_EQ(GETLADSYMBOLCLASSTYPE(1), 5);
    EXPECT_EQ(GETLADSYMBOLMAPVALUE(1), 254);
    EXPECT_EQ(GETLADSYMBOLDRAWPTR(1), -1);
    EXPECT_EQ(GETLADSYMBOLCLASS(2), 0); // outside the table

    EXPECT_EQ(modelServices().symbolClassType(1), 5);
    EXPECT_EQ(modelServices().symbolClass(1), 2);
    // An index without a symbol gives -1 through the service, whereas the export above gives 0
    // outside the table.
    EXPECT_EQ(modelServices().symbolClass(0), -1);
    EXPECT_EQ(modelServices().classMaxFrames(2), 2);

    SETLADSYMBOLCLASS(1, 1);
    SIZELADSYMBOLARRAY(3, 1);
    EXPECT_EQ(GETUBLADSYMBOL(), 3);
    EXPECT_EQ(GETLADSYMBOLCLASS(1), 1);
    // The size stays at 3, yet the entries are erased: the second argument decides, not a change
    // of size.
    SIZELADSYMBOLARRAY(3, 0);
    EXPECT_EQ(GETLADSYMBOLCLASS(1), 0);
}

TEST_F(SymbolTable, DeletingASymbolMovesTheLaterOnesWithTheirPictures)
{
    // Symbol 1 (class 2, ranges 1-4: primitives 1-5 and an empty range),
    // symbol 2 (class 1, ranges 5-6: primitives 6-7), symbol 3 (ranges 7-8: 8-10).
    addSymbols({symbolRecord("L", "A", 2, 1), symbolRecord("L", "B", 1, 5), symbolRecord("L", "C", 1, 7)});
    addRanges({{1, 2}, {3, 3}, {4, 5}, {0, -1}, {6, 7}, {0, -1}, {8, 8}, {9, 10}});
    addPrimitives(10);
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{2, 2});
    SIZELADINDEXARRAY(2, 2);
    SETLADINDEXSYMBOLPTR(1, 1, 1, 2);
    SETLADINDEXSYMBOLPTR(2, 0, 2, 3);
    SETLADINDEXSYMBOLPTR(2, 1, 2, -1);
    // Taken before the deletion as the reference. The X1 values travel with the primitives, so the
    // lists must stay equal even though every index behind them changes.
    const std::vector<int32_t> pictureOfB = drawnPrimitives(1, 1, 1);
    const std::vector<int32_t> pictureOfC = drawnPrimitives(2, 0, 2);
    ASSERT_EQ(pictureOfB, (std::vector<int32_t>{60, 70}));

    // Removes symbol 1 with ranges 1-4 and primitives 1-5, leaving 8 - 4 = 4 ranges and 10 - 5 = 5
    // primitives. B moves to symbol 1 with ranges 1-2, C to symbol 2 with ranges 3-4. Cells follow
    // from 2 to 1 and from 3 to 2, while the wire's -1 must not be shifted.
    DELETEDATAINLADARRAYS(1);

    EXPECT_EQ(GETUBLADSYMBOL(), 2);
    EXPECT_EQ(GETUBLADDRAWPTRS(), 4);
    EXPECT_EQ(GETUBLADDRAW(), 5);
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(1, 1, 1), 1);
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(2, 0, 2), 2);
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(2, 1, 2), -1);
    EXPECT_EQ(drawnPrimitives(1, 1, 1), pictureOfB);
    EXPECT_EQ(drawnPrimitives(2, 0, 2), pictureOfC);
    EXPECT_EQ(ISSYMBOLLOADEDINLADSYMBOLARRAY("L", "C"), 2);
    // The empty range of symbol B keeps last below first.
    EXPECT_LT(GETLADDRAWPTRSEND(2), GETLADDRAWPTRSSTART(2));
}

TEST_F(SymbolTable, DeleteIgnoresEntriesOutsideTheTableAndBrokenRanges)
{
    addSymbols({symbolRecord("L", "A", 2, 40)}); // its ranges lie outside the table
    addRanges({{1, 1}});
    addPrimitives(1);
    DELETEDATAINLADARRAYS(0);
    DELETEDATAINLADARRAYS(-3);
    DELETEDATAINLADARRAYS(2);
    EXPECT_EQ(GETUBLADSYMBOL(), 1);
    // The symbol goes, but its ranges would start at 40 in a table of one, so the range and the
    // primitive stay.
    DELETEDATAINLADARRAYS(1);
    EXPECT_EQ(GETUBLADSYMBOL(), 0);
    EXPECT_EQ(GETUBLADDRAWPTRS(), 1);
    EXPECT_EQ(GETUBLADDRAW(), 1);
}

TEST_F(SymbolTable, DrawArraysKeepOrEraseAndIgnoreBadIndexes)
{
    addPrimitives(3);
    rw::SYMBOLDRAWINGOBJECT primitive{};
    primitive.FillColour = 0x41424344;
    primitive.Y4 = -2;
    SETLADDRAWSTRUCTURE(2, primitive);
    // Entry 9 lies outside the table of three, so this store must do nothing.
    SETLADDRAWSTRUCTURE(9, primitive);
    rw::SYMBOLDRAWINGOBJECT read{};
    GETLADDRAWSTRUCTURE(2, read);
    EXPECT_EQ(read.FillColour, 0x41424344);
    EXPECT_EQ(read.Y4, -2);
    SIZELADDRAWARRAY(5, 1);
    GETLADDRAWSTRUCTURE(3, read);
    EXPECT_EQ(read.X1, 30);
    SIZELADDRAWARRAY(-1, 0); // refused
    EXPECT_EQ(GETUBLADDRAW(), 5);

    addRanges({{4, 9}});
    SETLADDRAWPTRSSTART(1, 2);
    SETLADDRAWPTRSEND(1, 70000); // low 16 bits
    SETLADDRAWPTRSEND(2, 5);     // outside
    rw::PTRRANGE range{};
    GETLADDRAWPTRSSTRUCTURE(1, range);
    EXPECT_EQ(range.First, 2);
    // 70000 - 65536 = 4464 is what remains in the 16-bit field.
    EXPECT_EQ(range.Last, static_cast<int16_t>(70000));
    EXPECT_EQ(GETLADDRAWPTRSEND(2), 0);
}
