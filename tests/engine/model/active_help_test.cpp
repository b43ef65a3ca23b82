/*
 * Checks the help lookup in its two halves: an index file of "id,page" lines that gives a page
 * name for an id, and the rules that turn a clicked element's kind, flag and position into such an
 * id. Loading replaces the engine's shared index, and the second half asks callbacks in the shared
 * circuit table services about transformers and power points. Both outlive a test, so the fixture
 * resets them after each one.
 */
#include "engine/model/active_help.h"
#include "engine/model/circuit_table_services.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace rw16;

namespace {

// Copies the engine's string and then frees it with the engine's own function, so each returned
// pointer may be passed here only once. A null pointer reads as empty text.
std::string takeText(char* text)
{
    std::string s = text ? text : "";
    RW16_FREESTRING(text);
    return s;
}

std::string pageOf(int32_t id) { return takeText(GETACTIVEHELPFILENAMEFROMID(id)); }

class ActiveHelp : public ::testing::Test {
protected:
    void TearDown() override
    {
        setUpActiveHelpIndex();
        resetCircuitTableServices();
    }

    std::string writeIndex(const std::string& text)
    {
        const std::string path = dir_.path().toStdString() + "/Active Help Index.dat";
        // Binary mode keeps the mixed "\r\n" and "\n" endings as written. The unnamed stream
        // closes at the end of this statement, so the file is complete before its path is
        // returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(ActiveHelp, IndexLinesTakenAndSkipped)
{
    const std::string path = writeIndex("1001,Relay Coil.htm\r\n"
                                        "  1002 ,  Contact NO.htm  \r\n"
                                        "0,Zero.htm\n"
                                        "0.4,Rounds to zero.htm\n"
                                        "-5,Negative.htm\n"
                                        "1003,   \n"
                                        "1004\n"
                                        "word,Word.htm\n"
                                        "1001,Second.htm\n"
                                        "1005,Three,Fields.htm\n"
                                        "1006,../Outside.htm\n"
                                        "1007,C:\\Windows\\x.htm\n"
                                        "1007.6,Rounded.htm\n"
                                        "1010," + std::string(70, 'p') + "\n"
                                        "1011,\tTab.htm");
    EXPECT_EQ(takeText(LOADACTIVEHELPINDEXFILE(path.c_str())), "");
    // Spaces around id and page are dropped but a tab stays, a third field is ignored and a page
    // is cut to 60 characters. Ids are rounded: 1007.6 is found as 1008 and 0.4 becomes 0, which
    // is not taken. Pages leading to a parent directory or a drive are skipped, and the last line
    // counts without a line end.
    const std::vector<std::pair<int32_t, std::string>> cases{
        {1001, "Relay Coil.htm"}, {1002, "Contact NO.htm"}, {0, ""},        {-5, ""},
        {1003, ""},               {1004, ""},               {1005, "Three"}, {1006, ""},
        {1007, ""},               {1008, "Rounded.htm"},    {1010, std::string(60, 'p')},
        {1011, "\tTab.htm"},      {4242, ""},
    };
    for (const auto& [id, page] : cases) EXPECT_EQ(pageOf(id), page) << id;
    // The seven entries are 1001 twice, 1002, 1005, 1008, 1010 and 1011.
    EXPECT_EQ(helpIndex().upper(), 7); // the second 1001 is kept, never found
}

TEST_F(ActiveHelp, MissingFileGivesTheErrorTextAndAnEmptyIndex)
{
    // A good file is loaded first, so the empty answer at the end shows that the failed load
    // cleared the index.
    EXPECT_EQ(takeText(LOADACTIVEHELPINDEXFILE(writeIndex("2001,A.htm\n").c_str())), "");
    EXPECT_EQ(pageOf(2001), "A.htm");
    const std::string error = takeText(LOADACTIVEHELPINDEXFILE((dir_.path().toStdString() + "/none.dat").c_str()));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(pageOf(2001), "");
}

TEST_F(ActiveHelp, TopicIdsByKind)
{
    struct Case {
        int32_t kind, flag, number, id;
    };
    // Most ids fit a base plus the number, such as 1000 + 7; the flag moves kind 1 by 1000 and
    // kind 22 by 10. Kind 27 gives 1 even for number 99, and kinds without a topic give 0.
    const std::vector<Case> cases{
        {1, 0, 7, 1007},  {1, 1, 7, 2007},   {4, 0, 2, 3302},  {9, 0, 10, 4040}, {10, 0, 10, 4070},
        {13, 0, 1, 3781}, {22, 0, 3, 3843},  {22, 1, 3, 3853}, {27, 0, 99, 1},   {32, 0, 5, 6005},
        {34, 0, 1, 3861}, {33, 0, 5, 0},     {35, 0, 5, 0},    {0, 0, 5, 0},     {-1, 0, 5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GETACTIVEHELPID(c.kind, c.flag, c.number, 0, 0), c.id) << c.kind;
}

TEST_F(ActiveHelp, TransformerAndPowerPointTopics)
{
    // Transformers 1..3 with their middle cells at rungs 1..3; power-point set 1
    // (type 2) on rungs 5..8, set 2 (type 5, a transformer's) on rungs 9..12.
    struct Xfmr {
        int32_t kind, winding;
    };
    // Static, so the callback can use it without a capture and it lives as long as the stored
    // callback might be called.
    static const std::vector<Xfmr> transformers{{5, 2}, {4, 7}, {9, 1}};
    CircuitTableServices& s = circuitTableServices();
    s.transformerUpper = [] { return 3; };
    s.transformer = [](int32_t n, rw::XFMR& x) {
        // Numbers start at 1, so the range is checked before n - 1 indexes the list.
        if (n < 1 || n > 3) return false;
        x = rw::XFMR{};
        x.Rung = n;
        x.Plane = 1;
        x.Column = 2;
        x.Kind = transformers[static_cast<size_t>(n - 1)].kind;
        x.WindingType = transformers[static_cast<size_t>(n - 1)].winding;
        return true;
    };
    s.powerPointUpper = [] { return 8; };
    s.powerPoint = [](int32_t n, rw::POWERPOINT& p) {
        if (n < 1 || n > 8) return false;
        p = rw::POWERPOINT{};
        // Four points form a set: points 1 to 4 get type 2 and rungs 5 to 8, points 5 to 8 get
        // type 5 and rungs 9 to 12.
        p.PowerType = n <= 4 ? 2 : 5;
        p.Rung = n + 4;
        p.Plane = 0;
        p.Column = 1;
        return true;
    };
    // Columns are kind, flag, rung and expected id. Rung 2 holds a transformer of kind 4 and
    // winding 7, which has no topic; rung 4 holds none at all.
    const std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> cases{
        {2, 0, 1, 3205}, {2, 1, 1, 3216}, {2, 0, 2, 0}, {2, 0, 3, 3208}, {2, 1, 3, 3219}, {2, 0, 4, 0},
    };
    for (const auto& [kind, flag, rung, id] : cases) EXPECT_EQ(GETACTIVEHELPID(kind, flag, rung, 1, 2), id) << rung;
    // Rung 7 is point 3, whose type 2 gives 3102; the flag adds 10. Rung 10 is point 6 of type 5
    // and gives 0, as does plane 1, where no point lies.
    EXPECT_EQ(GETACTIVEHELPID(3, 0, 7, 0, 1), 3102);
    EXPECT_EQ(GETACTIVEHELPID(3, 1, 8, 0, 1), 3112);
    EXPECT_EQ(GETACTIVEHELPID(3, 0, 10, 0, 1), 0);
    EXPECT_EQ(GETACTIVEHELPID(3, 0, 7, 1, 1), 0);
}
