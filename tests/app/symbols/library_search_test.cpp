/*
 * Tests how search text picks symbols and how the library's tabs are kept in a file. An expression
 * is split into plain terms and OR groups, which are matched against the search words of each
 * directory entry; a tab's words and the typed words are first joined into one such expression.
 * Tabs travel as a single line of caption and words, which is built, saved, loaded and parsed
 * again. The file tests use real files in the temporary folder, because the rules about
 * permissions, line ends and unchanged content show only there.
 */
#include "app/files/unread_files.h"
#include "app/symbols/library_search.h"
#include "app/symbols/library_tabs.h"
#include "tests/app/program_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace relaywright {
namespace {

using rw::symlib::DirectoryEntry;

// Entry 0 is a blank placeholder, so the first pair becomes symbol 1 and the numbers in the
// expected lists are directory indexes.
std::vector<DirectoryEntry> entriesWith(std::vector<std::pair<int16_t, std::string>> symbols)
{
    std::vector<DirectoryEntry> entries(1);
    for (auto& [classType, words] : symbols) {
        DirectoryEntry entry;
        entry.classType = classType;
        entry.searchWords = words;
        entries.push_back(entry);
    }
    return entries;
}

TEST(LibrarySearch, ExpressionsMatchWholeSearchWords)
{
    // Entry 5 has class type 0 and is left out of each result, even for \"all\" and although it
    // holds the word COIL. Entry 4 has a class but no words, so \"all\" is what finds it.
    const auto entries = entriesWith({{7, "RELAY,COIL,MOTOR STARTER"},
                                      {10, "contact,motor,pump"},
                                      {18, "MOTORS"},
                                      {10, ""},
                                      {0, "RELAY,COIL"},
                                      {7, "relays,coil motor"}});
    struct Case {
        const char* expression;
        std::vector<int32_t> shown;
    } const cases[] = {
        {"motor pump", {2}},
        {"motor AND pump", {2}},
        {"motor OR motors", {2, 3}},
        {"pump or \"motor starter\"", {1, 2}},
        {"\"motor starter\"", {1}},
        {"motor starter", {}},
        {"motor", {2}},
        {"all", {1, 2, 3, 4, 6}},
        {"ALL", {1, 2, 3, 4, 6}},
        {"", {}},
        {"OR coil OR", {1}},
        {"\"relays\" \"coil motor\"", {6}},
        {"\"relays\" coil motor", {}},
        {"coil \"motor", {}},
    };
    // A term must equal a whole search word, ignoring case: \"motor\" finds entry 2 but neither
    // MOTORS nor MOTOR STARTER. Blanks separate terms unless they are quoted, so motor starter
    // without quotes asks for two words that no entry has together. An OR with nothing on one side
    // is ignored.
    for (const Case& c : cases) EXPECT_EQ(ParseSearchExpression(entries, c.expression), c.shown) << c.expression;

    // A chain of ORs makes one group, of which one word is enough, while each plain term is
    // required. The quote is never closed, so its phrase runs to the end of the text: \"e f\"
    // becomes the single term E F.
    const SearchTerms terms = splitSearchExpression("a OR b OR c d \"e f");
    EXPECT_EQ(terms.plain, (std::vector<std::string>{"D", "E F"}));
    EXPECT_EQ(terms.groups, (std::vector<std::vector<std::string>>{{"A", "B", "C"}}));
}

TEST(LibrarySearch, TabAndTypedWordsMakeTheLoadingAndTypingForms)
{
    // Under Relays, typing "coil motor" asks for one phrase; a reload for two words.
    const SearchTerms typing = splitSearchExpression(typingSearchExpression("Relays", "coil motor"));
    EXPECT_EQ(typing.plain, (std::vector<std::string>{"RELAYS", "COIL MOTOR"}));
    const SearchTerms loading = splitSearchExpression(loadingSearchExpression("Relays", "coil motor"));
    EXPECT_EQ(loading.plain, (std::vector<std::string>{"RELAYS", "COIL", "MOTOR"}));

    // "all" typed under a tab shows the whole tab.
    const auto entries = entriesWith({{7, "RELAYS,COIL"}, {10, "CONTACT"}, {7, "RELAYS"}});
    for (const char* typed : {"all", " ALL ", ""})
        EXPECT_EQ(ParseSearchExpression(entries, typingSearchExpression("Relays", typed)), (std::vector<int32_t>{1, 3}))
            << typed;
    // Under "All" nothing typed shows everything, typed words filter.
    EXPECT_EQ(ParseSearchExpression(entries, typingSearchExpression("all", "")), (std::vector<int32_t>{1, 2, 3}));
    // The All tab adds no term of its own, in either spelling, which leaves \"contact\" as the
    // whole filter.
    EXPECT_EQ(ParseSearchExpression(entries, loadingSearchExpression("All", "contact")), (std::vector<int32_t>{2}));
}

TEST(LibraryTabs, TheTabsLineReadsBackWhatItKeeps)
{
    // Semicolons separate the tabs and a comma separates a caption from its words, so neither
    // character can occur inside them. All keeps its comma although no words follow.
    EXPECT_EQ(tabsFromLine("All,;Relays,coil"), (std::vector<LibraryTab>{{"All", ""}, {"Relays", "coil"}}));
    EXPECT_EQ(GetSymbolLibraryTabsString({{" All ", ""}, {"Relays", " coil "}}), "All,;Relays,coil");

    // An entry with a comma in its words, or without a caption, is skipped; "All" comes first.
    EXPECT_EQ(tabsFromLine("Motors,a,b;,x;Relays,coil;Lamps"),
              (std::vector<LibraryTab>{{"All", ""}, {"Relays", "coil"}}));
    EXPECT_EQ(tabsFromLine("").size(), 1u);
    // All is put in front when the line has none. Here it stands second, so nothing is added and
    // the order of the line stays.
    EXPECT_EQ(tabsFromLine("x,y;ALL,z"), (std::vector<LibraryTab>{{"x", "y"}, {"ALL", "z"}})) << "an all of any case";

    std::string sixty;
    // Gives \"Tab1,w;Tab2,w\" and so on, with a semicolon before each entry but the first.
    for (int i = 1; i <= 60; ++i) sixty += (i > 1 ? ";" : "") + std::string("Tab") + std::to_string(i) + ",w";
    const std::vector<LibraryTab> tabs = tabsFromLine(sixty);
    ASSERT_EQ(tabs.size(), 51u) << "the first 50 entries and All";
    EXPECT_EQ(tabs.front().caption, "All");
    EXPECT_EQ(tabs.back().caption, "Tab50");

    // Text that is too long is cut to its limit and the tab is kept. Index 1 is used because All
    // was put in front at index 0.
    const std::vector<LibraryTab> cut = tabsFromLine(std::string(30, 'c') + "," + std::string(120, 'w'));
    EXPECT_EQ(cut[1].caption.size(), kTabCaptionLength);
    EXPECT_EQ(cut[1].words.size(), kTabWordsLength);
    // With All at index 0, Tab7 sits at index 7. The caption is found without regard to case or
    // outer blanks, and Tab51 fell to the limit of 50 entries, so the answer is -1.
    EXPECT_EQ(FindSymbolLibraryTabByCaption(tabs, "  tab7 "), 7);
    EXPECT_EQ(FindSymbolLibraryTabByCaption(tabs, "Tab51"), -1);
}

TEST(LibraryTabs, WordsWithSeparatorsBecomeBlanksSoTheTabSurvivesTheNextStart)
{
    const std::string words = keepableTabWords("coil,motor;pump");
    EXPECT_EQ(words, "coil motor pump");
    const std::string path = ::testing::TempDir() + "LibraryTabs_WordsWithSeparators.dat";
    // The separators are replaced in captions too, so \"M;x\" is written as \"M x\". Without that
    // the semicolon would split the tab in two when the line is read again.
    ASSERT_EQ(SaveSymbolLibraryTabs(path, GetSymbolLibraryTabsString({{"All", ""}, {"Relays", "a,b"}, {"M;x", "c"}})),
              0);
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The file holds the line and a CR LF, which loading takes off again.
    EXPECT_EQ(bytes, "All,;Relays,a b;M x,c\r\n");
    EXPECT_EQ(tabsFromLine(LoadSymbolLibraryTabs(path)),
              (std::vector<LibraryTab>{{"All", ""}, {"Relays", "a b"}, {"M x", "c"}}));
    EXPECT_EQ(LoadSymbolLibraryTabs(path + ".missing"), "");
    // The folder does not exist and saving does not create it; the failure comes back as -1.
    EXPECT_EQ(SaveSymbolLibraryTabs(::testing::TempDir() + "no such folder/tabs.dat", "All,"), -1);
}

// A tabs file the user may not write is left byte for byte; the user is
// told so from the start, once, and the end's write is refused alike.
TEST(LibraryTabs, ATabsFileTheUserMayNotWriteIsLeftAndTheUserIsTold)
{
    const std::string path = ::testing::TempDir() + "LibraryTabs_locked/Symbol Library Tabs.dat";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The folder is opened to everybody so that the ordinary user below can reach the file. The
    // refusal then comes from the file's own permissions.
    std::filesystem::permissions(std::filesystem::path(path).parent_path(), std::filesystem::perms::all);
    std::ofstream(path, std::ios::binary) << "All,;Relays,coil\r\n";
    // Permission bits do not hold back root, and an owner could change them, so under root the
    // file is handed to another user id.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    // Clears the shared list of refused files first, so the message checked below names this path
    // and nothing from an earlier test.
    ForgetUnreadFiles();
    // Declared outside the block because the checks follow after the guard object has gone out of
    // scope, when the test runs under its own user again.
    int32_t saved = 0;
    {
        const program_test::AsOrdinaryFileUser ordinary;
        EXPECT_EQ(LoadSymbolLibraryTabs(path), "All,;Relays,coil");
        saved = SaveSymbolLibraryTabs(path, "All,");
    }
    EXPECT_EQ(saved, -1);
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "All,;Relays,coil\r\n");
    EXPECT_EQ(TakeUnreadFilesMessage(), "You may not write these files:\r\n\r\n" + path +
                                            "\r\n\r\nEach is left as it is. The changes this session makes to "
                                            "them are not saved.");
    // Taking the message also empties it, so the user is not told a second time.
    EXPECT_EQ(TakeUnreadFilesMessage(), "");
    ForgetUnreadFiles();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

TEST(LibraryTabs, TabsTheFileHoldsAlreadyAreNotWrittenAgain)
{
    namespace fs = std::filesystem;
    const fs::path path = fs::path(::testing::TempDir()) / "LibraryTabs_HeldAlready.dat";
    // The stream is a temporary, closed at the end of the statement, so its bytes are in the file
    // before the next line reads it.
    std::ofstream(path, std::ios::binary) << "All,;Motors,MOTOR\r\n";
    const std::string line = LoadSymbolLibraryTabs(path.string());
    // Another program's tabs written since this one read the file stay when
    // this one's have not changed.
    std::ofstream(path, std::ios::binary) << "All,;Lamps,LAMP\r\n";
    // Parsing and joining gives back the very line that was loaded, \"All,;Motors,MOTOR\", so
    // nothing is written and 0 is returned. The comparison is with what this program read, not
    // with what the file holds now; otherwise the LAMP tab would be overwritten.
    ASSERT_EQ(SaveSymbolLibraryTabs(path.string(), GetSymbolLibraryTabsString(tabsFromLine(line))), 0);
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "All,;Lamps,LAMP\r\n");
    fs::remove(path);
}

// A tabs file an editor left with a byte-order mark, or with LF line ends:
// its first tab reads as it stands, and a write keeps the mark and the ends.
TEST(LibraryTabs, AByteOrderMarkIsReadPastAndKeptAndTheLineEndStays)
{
    namespace fs = std::filesystem;
    const fs::path path = fs::path(::testing::TempDir()) / "LibraryTabs_Layout.dat";
    for (const std::string& lineEnd : {std::string("\r\n"), std::string("\n")}) {
        // All comes second on purpose: Motors is then the first tab, right behind the mark, and a
        // mark taken for text would become part of its caption.
        std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" << "Motors,MOTOR;All," << lineEnd;
        const std::string line = LoadSymbolLibraryTabs(path.string());
        ASSERT_FALSE(tabsFromLine(line).empty());
        EXPECT_EQ(tabsFromLine(line)[0].caption, "Motors");
        ASSERT_EQ(SaveSymbolLibraryTabs(path.string(), "All,;Lamps,LAMP"), 0);
        std::ifstream file(path, std::ios::binary);
        // The literal is split after the mark because A is a hexadecimal digit and would otherwise
        // be read as part of the last \\x escape.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "\xEF\xBB\xBF" "All,;Lamps,LAMP" + lineEnd);
    }
    fs::remove(path);
}

} // namespace
} // namespace relaywright
