/*
 * Feeds the groups of a small drawing to DxfOwners in file order and compares the finished text
 * with the same groups plus the owner handles (group 330) put in. The helper calls finish() after
 * the last add() and turns the text back into "code value" lines. Comparing the whole text catches
 * a missing, doubled or misplaced 330 as well as a change to a group that should pass through.
 */
#include "exporter/dxf_owners.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using exporter::DxfOwners;

namespace {

using DxfGroups = std::vector<std::pair<int, std::string>>;

// `groups` through DxfOwners, as "code value" lines.
std::string ownedGroups(const DxfGroups& groups)
{
    DxfOwners owners;
    for (const auto& [code, value] : groups) owners.add(code, value);
    const std::string text = owners.finish();
    std::string lines;
    for (size_t at = 0; at < text.size();) {
        // A code may be padded with blanks, so it starts at the first other character. A value may
        // be empty: {5, ""} gives "5 ". The last value needs its newline too, as the next pass
        // starts right after it.
        const size_t digits = text.find_first_not_of(' ', at);
        const size_t codeEnd = text.find('\n', at);
        const size_t valueEnd = text.find('\n', codeEnd + 1);
        lines += text.substr(digits, codeEnd - digits) + " " + text.substr(codeEnd + 1, valueEnd - codeEnd - 1) + "\n";
        at = valueEnd + 1;
    }
    return lines;
}

} // namespace

TEST(DxfOwners, EachRecordNamesItsOwnerOnceRightAfterItsHandle)
{
    // Some groups here only look like handles or owners. The 5 after $HANDSEED is a header value,
    // and the DIMSTYLE record has its handle in 105, not in 5. The 330 inside the LINE's reactors
    // and the one after the LAYOUT's subclass marker leave both records in need of an owner; the
    // XRECORD already has one.
    const DxfGroups drawing = {
        {0, "SECTION"}, {2, "HEADER"}, {9, "$HANDSEED"}, {5, "FF"}, {0, "ENDSEC"},
        {0, "SECTION"}, {2, "TABLES"},
        {0, "TABLE"}, {2, "DIMSTYLE"}, {5, "A"}, {100, "AcDbSymbolTable"},
        {0, "DIMSTYLE"}, {105, "27"}, {100, "AcDbSymbolTableRecord"}, {5, ""},
        {0, "ENDTAB"},
        {0, "TABLE"}, {2, "BLOCK_RECORD"}, {5, "1"}, {100, "AcDbSymbolTable"},
        {0, "BLOCK_RECORD"}, {5, "1F"}, {100, "AcDbSymbolTableRecord"}, {2, "*Model_Space"},
        {0, "BLOCK_RECORD"}, {5, "38"}, {100, "AcDbSymbolTableRecord"}, {2, "K1"},
        {0, "ENDTAB"}, {0, "ENDSEC"},
        {0, "SECTION"}, {2, "BLOCKS"},
        {0, "BLOCK"}, {5, "39"}, {100, "AcDbEntity"}, {2, "K1"},
        {0, "POLYLINE"}, {5, "3A"}, {100, "AcDbEntity"},
        {0, "VERTEX"}, {5, "3B"}, {100, "AcDbEntity"},
        {0, "SEQEND"}, {5, "3C"},
        {0, "ENDBLK"}, {5, "3D"}, {100, "AcDbEntity"},
        {0, "ENDSEC"},
        {0, "SECTION"}, {2, "ENTITIES"},
        {0, "LINE"}, {5, "3E"}, {102, "{ACAD_REACTORS"}, {330, "99"}, {102, "}"}, {100, "AcDbEntity"},
        {0, "ENDSEC"},
        {0, "SECTION"}, {2, "OBJECTS"},
        {0, "DICTIONARY"}, {5, "C"}, {100, "AcDbDictionary"}, {3, "ACAD_GROUP"}, {350, "D"}, {3, "V"}, {350, "4B"},
        {0, "DICTIONARY"}, {5, "D"}, {100, "AcDbDictionary"}, {3, "Layout1"}, {350, "1E"},
        {0, "DICTIONARY"}, {5, "4B"}, {100, "AcDbDictionary"}, {3, "X"}, {360, "4C"},
        {0, "XRECORD"}, {5, "4C"}, {330, "4B"}, {100, "AcDbXrecord"},
        {0, "LAYOUT"}, {5, "1E"}, {100, "AcDbLayout"}, {330, "1F"},
        {0, "ENDSEC"}, {0, "EOF"},
    };
    // BLOCK 39 gets 38, the BLOCK_RECORD also named K1, though its name comes after the place of
    // the 330. VERTEX and SEQEND get the POLYLINE's 3A, then ENDBLK goes back to 38. The LINE gets
    // 1F, the record of *Model_Space, after its reactors close. Dictionary entries name what they
    // own: 350 D under C gives D the owner C.
    EXPECT_EQ(ownedGroups(drawing),
              "0 SECTION\n2 HEADER\n9 $HANDSEED\n5 FF\n0 ENDSEC\n"
              "0 SECTION\n2 TABLES\n"
              "0 TABLE\n2 DIMSTYLE\n5 A\n330 0\n100 AcDbSymbolTable\n"
              "0 DIMSTYLE\n105 27\n330 A\n100 AcDbSymbolTableRecord\n5 \n"
              "0 ENDTAB\n"
              "0 TABLE\n2 BLOCK_RECORD\n5 1\n330 0\n100 AcDbSymbolTable\n"
              "0 BLOCK_RECORD\n5 1F\n330 1\n100 AcDbSymbolTableRecord\n2 *Model_Space\n"
              "0 BLOCK_RECORD\n5 38\n330 1\n100 AcDbSymbolTableRecord\n2 K1\n"
              "0 ENDTAB\n0 ENDSEC\n"
              "0 SECTION\n2 BLOCKS\n"
              "0 BLOCK\n5 39\n330 38\n100 AcDbEntity\n2 K1\n"
              "0 POLYLINE\n5 3A\n330 38\n100 AcDbEntity\n"
              "0 VERTEX\n5 3B\n330 3A\n100 AcDbEntity\n"
              "0 SEQEND\n5 3C\n330 3A\n"
              "0 ENDBLK\n5 3D\n330 38\n100 AcDbEntity\n"
              "0 ENDSEC\n"
              "0 SECTION\n2 ENTITIES\n"
              "0 LINE\n5 3E\n102 {ACAD_REACTORS\n330 99\n102 }\n330 1F\n100 AcDbEntity\n"
              "0 ENDSEC\n"
              "0 SECTION\n2 OBJECTS\n"
              "0 DICTIONARY\n5 C\n330 0\n100 AcDbDictionary\n3 ACAD_GROUP\n350 D\n3 V\n350 4B\n"
              "0 DICTIONARY\n5 D\n330 C\n100 AcDbDictionary\n3 Layout1\n350 1E\n"
              "0 DICTIONARY\n5 4B\n330 C\n100 AcDbDictionary\n3 X\n360 4C\n"
              "0 XRECORD\n5 4C\n330 4B\n100 AcDbXrecord\n"
              "0 LAYOUT\n5 1E\n330 D\n100 AcDbLayout\n330 1F\n"
              "0 ENDSEC\n0 EOF\n");
}
