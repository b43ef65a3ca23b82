// help_pages_gen: writes the active-help folder the program ships, its index
// "Active Help Index.dat" (lines "<topic>,<page name>") and one page
// "<page name>.txw" for every page, HTML in Qt's rich-text subset.
//
//   help_pages_gen <topics.txt> <symbol_types.txt> <menu_commands.txt>
//                  <context_menus.txt> <classes.csv> <class_types.csv>
//                  <line_codes.csv> <output folder>
//
// Pages come from the hand-written topics, from the symbol classes (1000 +
// class with the power off, 2000 + class with it on), from the menu commands
// (3300 + id) and edit tool bar buttons (3700 + id), and from the context
// menu items (4500 + id). Earlier pages of the folder are removed first, so
// the folder holds exactly what the sources name. Any fault in a source
// stops the tool with a message naming the file and line.

#include "data/classes/class_table_source.h"
#include "shared/writer/file_replace.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds a set of help pages in memory from four text sources and the class tables, then writes
// them to a folder as HTML files with an index from topic number to page name. The readers turn
// their source into Page values and hand them to HelpData, which guards the uniqueness of names
// and topics. main runs them in a fixed order, and that decides which page comes first when two
// generated pages share a topic. Faults are thrown with file and position and end the run before
// the folder is touched, because writing is the last step.
constexpr size_t kLongestPageName = 60;
// A topic is the base plus an id: class 12 gives 1012 and 2012, menu command 5 gives 3305. The
// ranges can overlap, as menu command 1205 and context item 5 both give 4505; addShared deals with
// that.
constexpr int kSymbolOff = 1000, kSymbolOn = 2000, kMenuCommand = 3300, kToolbarButton = 3700,
              kContextItem = 4500;

struct Page {
    std::string name;
    std::vector<std::string> paragraphs; // a paragraph of "- " lines is a list
    std::string title;                   // the heading; the name when empty
};

// A type of its own for errors in the sources or files; main catches it through std::exception
// like the others.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Marked noreturn because callers go on to use the value they have just tested, for example an
// iterator that must not be the end.
[[noreturn]] void fail(const std::string& file, int line, const std::string& what)
{
    throw Fault(file + ":" + std::to_string(line) + ": " + what);
}

std::string trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    // A character that is not blank exists at this point, so find_last_not_of finds one too and
    // the length is at least 1.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Opened in binary, so a carriage return stays at the end of a line from a CRLF file. The block
// readers get rid of it through trim.
std::vector<std::string> readLines(const std::string& path)
{
    // not a program text: a path of the build, as its command line gives it
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Fault(path + ": cannot be read");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Two separators in a row give an empty part, but a separator at the very end gives none: "a,b,"
// split at the comma has two parts, and an empty text has no parts.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    return parts;
}

// Takes 0 to 99999 with blanks around it. Leftover characters, as in "12x", are refused, and a
// number too large for long is caught by the range test because strtol then returns the largest
// long.
int number(const std::string& text, const std::string& file, int line)
{
    char* end = nullptr;
    const std::string t = trim(text);
    const long value = std::strtol(t.c_str(), &end, 10);
    if (t.empty() || *end != '\0' || value < 0 || value > 99999) fail(file, line, "not a topic number: " + t);
    return static_cast<int>(value);
}

// A page name as a plain file name: letters, digits, blanks and a few marks
// (never a comma, which ends the name in the index);
// anything else becomes a blank; cut to the index's name length.
std::string pageName(const std::string& text)
{
    std::string name;
    for (const char c : text) {
        const bool kept = std::isalnum(static_cast<unsigned char>(c)) != 0 || std::string_view(" -()'").find(c) != std::string_view::npos;
        const char out = kept ? c : ' ';
        // Drops leading blanks and runs of blanks, so "Copy / Paste" becomes "Copy Paste" although
        // the slash and both blanks around it map to blanks.
        if (out == ' ' && (name.empty() || name.back() == ' ')) continue;
        name += out;
    }
    // The cut may fall right after a blank, so the name is trimmed again; otherwise a file name
    // could end in one.
    name = trim(name.substr(0, kLongestPageName));
    return name;
}

// A menu caption as shown: without its access-key mark and trailing dots.
std::string shownCaption(std::string caption)
{
    // The dots go before the blanks are trimmed: "Save &As..." becomes "Save As".
    caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
    while (!caption.empty() && caption.back() == '.') caption.pop_back();
    return trim(caption);
}

// Paragraphs of text lines: blank lines end a paragraph; list lines ("- ")
// gather into one paragraph of their own.
std::vector<std::string> paragraphsOf(const std::vector<std::string>& lines)
{
    std::vector<std::string> paragraphs;
    std::string current;
    bool inList = false;
    // Does nothing while current is empty, so several blank lines in a row, or a blank line before
    // a list, add no empty paragraphs.
    const auto flush = [&] {
        if (!current.empty()) paragraphs.push_back(current);
        current.clear();
    };
    for (const std::string& raw : lines) {
        const std::string line = trim(raw);
        const bool listItem = line.rfind("- ", 0) == 0;
        // A change between text and list ends the paragraph even without a blank line. The lines
        // "A", "B", "- x", "- y", "C" give "A B", then "- x" and "- y" held together by a line
        // break, then "C".
        if (line.empty() || listItem != inList) flush();
        inList = listItem;
        if (line.empty()) continue;
        // Wrapped text lines join with a blank, while list items keep a line break between them,
        // which html later splits on.
        if (!current.empty()) current += listItem ? "\n" : " ";
        current += line;
    }
    flush();
    return paragraphs;
}

// Works in one pass over the characters, so the ampersands it writes are not escaped a second
// time.
std::string escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Tells the kind of paragraph by its first characters: "## " is a subheading as addShared inserts
// it, "- " a list, anything else running text. Text is escaped piece by piece, after these marks
// have been tested and removed.
std::string html(const Page& page)
{
    std::string out = "<html><body>\n<h3>" + escaped(page.title.empty() ? page.name : page.title) + "</h3>\n";
    for (const std::string& paragraph : page.paragraphs) {
        if (paragraph.rfind("## ", 0) == 0) {
            out += "<h4>" + escaped(paragraph.substr(3)) + "</h4>\n";
            continue;
        }
        if (paragraph.rfind("- ", 0) != 0) {
            out += "<p>" + escaped(paragraph) + "</p>\n";
            continue;
        }
        out += "<ul>\n";
        // paragraphsOf puts only lines starting with "- " into a list paragraph, so dropping two
        // characters leaves just the item text.
        for (const std::string& item : split(paragraph, '\n')) out += "<li>" + escaped(item.substr(2)) + "</li>\n";
        out += "</ul>\n";
    }
    return out + "</body></html>\n";
}

// The help data: pages by name and the page of every topic.
class HelpData {
public:
    // One page may answer several topics, but a topic belongs to one page and a page name is used
    // once. The name serves as file name and as link from the index, so a repeat would overwrite
    // another page.
    void add(const std::vector<int>& topics, Page page, const std::string& file, int line)
    {
        if (page.name.empty()) fail(file, line, "a page without a name");
        if (pages_.count(page.name) != 0) fail(file, line, "a second page named \"" + page.name + "\"");
        for (const int topic : topics) {
            if (topic <= 0) fail(file, line, "topic numbers start at 1");
            if (!index_.emplace(topic, page.name).second)
                fail(file, line, "topic " + std::to_string(topic) + " has a page already");
        }
        // The key is copied from page.name before the page is moved, because a pair builds its
        // first member first.
        pages_.emplace(page.name, std::move(page));
    }

    // A generated page of one topic. The numbering gives a few menu commands
    // of the document set the numbers of context menu items; such a number
    // gets one page that explains both, each under its own heading.
    void addShared(int topic, Page page, const std::string& file, int line)
    {
        const auto taken = index_.find(topic);
        if (taken == index_.end()) return add({topic}, std::move(page), file, line);
        // The page stored first keeps its name and thus its file; the name of the page that joins
        // it is not used.
        Page& first = pages_.at(taken->second);
        // The first page gets a heading of its own only at the first merge. This must happen
        // before its title is extended below: "Cut" joined by "Copy" gets the headings "Cut" and
        // "Copy" and the title "Cut / Copy".
        if (first.paragraphs.empty() || first.paragraphs.front().rfind("## ", 0) != 0)
            first.paragraphs.insert(first.paragraphs.begin(), "## " + first.title);
        first.paragraphs.push_back("## " + page.title);
        first.paragraphs.insert(first.paragraphs.end(), page.paragraphs.begin(), page.paragraphs.end());
        first.title += " / " + page.title;
    }

    void write(const fs::path& folder) const
    {
        fs::create_directories(folder);
        // Only files ending in .txw are removed; other files in the folder stay.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".txw") fs::remove(entry.path());
        for (const auto& [name, page] : pages_) writeText(folder / (name + ".txw"), html(page));
        std::string index;
        // The map is ordered by number, so the index comes out in ascending topic order.
        for (const auto& [topic, name] : index_) index += std::to_string(topic) + "," + name + "\r\n";
        writeText(folder / "Active Help Index.dat", index);
    }

private:
    static void writeText(const fs::path& path, const std::string& text)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        std::string error;
        if (!rw::writeFileReplacing(path, std::span<const uint8_t>(bytes, text.size()), &error))
            throw Fault(path.string() + ": " + error);
    }

    std::map<std::string, Page> pages_;
    std::map<int, std::string> index_;
};

// "== <numbers> | <name>" blocks; `header` answers the numbers and the name of a header line.
template <typename Header>
void readBlocks(const std::string& path, Header header)
{
    const std::vector<std::string> lines = readLines(path);
    int headerLine = 0;
    std::vector<std::string> body;
    // A block is complete only when the next header or the end of the file is reached, so this
    // runs at both places. It does nothing but clear the body while headerLine is 0, meaning no
    // header has been seen.
    const auto finish = [&] {
        if (headerLine != 0) header(trim(lines[static_cast<size_t>(headerLine - 1)].substr(2)), paragraphsOf(body), headerLine);
        body.clear();
    };
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        // Comment lines vanish even inside a block and do not end a paragraph. The mark must be
        // the first character of the line.
        if (line.rfind('#', 0) == 0) continue;
        if (line.rfind("==", 0) == 0) {
            finish();
            // Kept counting from 1, for messages and so that 0 can mean no header; finish
            // subtracts 1 to find the line again.
            headerLine = static_cast<int>(n) + 1;
        } else if (headerLine != 0) {
            body.push_back(line);
        } else if (!trim(line).empty()) {
            fail(path, static_cast<int>(n) + 1, "text before the first page");
        }
    }
    finish();
}

// Numbers and ranges separated by blanks, with both ends included: "12 15-17" gives 12, 15, 16 and
// 17. A half range such as "5-" fails in number, because its second part is empty.
std::vector<int> topicList(const std::string& text, const std::string& file, int line)
{
    std::vector<int> topics;
    std::stringstream in(text);
    for (std::string word; in >> word;) {
        const size_t dash = word.find('-');
        const int first = number(word.substr(0, dash), file, line);
        const int last = dash == std::string::npos ? first : number(word.substr(dash + 1), file, line);
        if (last < first) fail(file, line, "a range backwards: " + word);
        for (int topic = first; topic <= last; ++topic) topics.push_back(topic);
    }
    if (topics.empty()) fail(file, line, "a page without topic numbers");
    return topics;
}

void readTopics(const std::string& path, HelpData& data)
{
    readBlocks(path, [&](const std::string& header, std::vector<std::string> paragraphs, int line) {
        const size_t bar = header.find('|');
        if (bar == std::string::npos) fail(path, line, "a header needs \"<numbers> | <name>\"");
        const std::string name = trim(header.substr(bar + 1));
        // Hand-written names must already be in the form pageName produces. Changing them quietly
        // would give the page another name than the one its source shows.
        if (pageName(name) != name) fail(path, line, "the page name is not a plain file name: " + name);
        // The title stays empty, so html uses the name as the heading.
        data.add(topicList(header.substr(0, bar), path, line), Page{name, std::move(paragraphs), {}}, path, line);
    });
}

// The symbol texts by class type and power state ("any" is type -1).
using SymbolTexts = std::map<std::pair<int, bool>, std::vector<std::string>>;

SymbolTexts readSymbolTexts(const std::string& path)
{
    SymbolTexts texts;
    readBlocks(path, [&](const std::string& header, std::vector<std::string> paragraphs, int line) {
        // Splits at single blanks, so a double blank in the header makes a third part and is
        // refused.
        const std::vector<std::string> words = split(header, ' ');
        if (words.size() != 2 || (words[1] != "off" && words[1] != "on"))
            fail(path, line, "a header needs \"<class type> off\" or \"<class type> on\"");
        // -1 cannot clash with a class type, since number refuses negative values.
        const int type = words[0] == "any" ? -1 : number(words[0], path, line);
        if (!texts.emplace(std::make_pair(type, words[1] == "on"), std::move(paragraphs)).second)
            fail(path, line, "a second block for " + header);
    });
    // Both general blocks are required because addSymbolPages falls back on them without testing
    // the result.
    if (texts.count({-1, false}) == 0 || texts.count({-1, true}) == 0)
        throw Fault(path + ": the \"any off\" and \"any on\" blocks are missing");
    return texts;
}

void addSymbolPages(const rw::classdata::ClassTables& tables, const SymbolTexts& texts, HelpData& data,
                    const std::string& source)
{
    for (const rw::classdata::ClassSource& c : tables.classes) {
        // Entries without a name are unused numbers for the help and get no pages.
        if (c.name.empty()) continue;
        const std::string typeName = tables.classTypes.at(static_cast<size_t>(c.classType)).name;
        for (const bool on : {false, true}) {
            const auto own = texts.find({c.classType, on});
            // A type's own text replaces the general text entirely; the two are not combined. The
            // choice is made for each power state, so a type may have its own text for one state
            // only.
            std::vector<std::string> paragraphs = (own != texts.end() ? own : texts.find({-1, on}))->second;
            // Left out when the type has the same name as the class, where the line would say
            // nothing new.
            if (!typeName.empty() && typeName != c.name) paragraphs.insert(paragraphs.begin(), "Symbol type: " + typeName + ".");
            const std::string title = c.name + (on ? " (Power On)" : "");
            const std::string name = pageName("Symbol " + std::to_string(c.classNumber) + " - " + title);
            // Class numbers must stay below 1000: class 1012 with the power off would claim topic
            // 2012, which belongs to class 12 with it on, and add would refuse it.
            data.add({(on ? kSymbolOn : kSymbolOff) + c.classNumber}, Page{name, std::move(paragraphs), title}, source,
                     c.classNumber);
        }
    }
}

// One row of the menu source. bar is 'M' for a menu command or 'T' for a tool bar button, and
// parent 0 means the top level.
struct CommandLine {
    char bar = 'M';
    int id = 0, parent = 0;
    std::string caption;
};

void addCommandPages(const std::string& path, HelpData& data)
{
    std::map<int, CommandLine> menus;
    // The rows are read in full before any page is made, because a command may stand before its
    // parent or its children. The line number is kept with them for later messages.
    std::vector<std::pair<int, CommandLine>> rows;
    const std::vector<std::string> lines = readLines(path);
    for (size_t n = 0; n < lines.size(); ++n) {
        const int line = static_cast<int>(n) + 1;
        if (lines[n].empty() || lines[n][0] == '#') continue;
        const std::vector<std::string> f = split(lines[n], '\t');
        if (f.size() != 4 || (f[0] != "M" && f[0] != "T")) fail(path, line, "a line needs bar, id, parent and caption");
        // The caption is trimmed so that the later test for closing dots sees them at the very
        // end.
        CommandLine row{f[0][0], number(f[1], path, line), number(f[2], path, line), trim(f[3])};
        if (row.bar == 'M') menus[row.id] = row;
        rows.emplace_back(line, row);
    }
    for (const auto& [line, row] : rows) {
        const std::string caption = shownCaption(row.caption);
        std::vector<std::string> paragraphs;
        if (row.bar == 'T') {
            paragraphs = {"A button of the edit tool bar. Click it to run its command; a grey button cannot be used "
                          "at the moment."};
            // Goes through add, not addShared, so a button whose topic is already taken stops the
            // tool.
            data.add({kToolbarButton + row.id},
                     Page{pageName("Tool Bar Button " + std::to_string(row.id) + " - " + caption), paragraphs, caption},
                     path, line);
            continue;
        }
        std::string where;
        // Climbs from the command to the top level, putting each parent in front. With "Recent"
        // inside "File", where is first "Recent" and then "File > Recent". The chain has to end at
        // parent 0.
        for (int parent = row.parent; parent != 0;) {
            const auto found = menus.find(parent);
            if (found == menus.end()) fail(path, line, "the parent " + std::to_string(parent) + " is not a menu");
            where = shownCaption(found->second.caption) + (where.empty() ? "" : " > " + where);
            parent = found->second.parent;
        }
        if (!where.empty()) paragraphs.push_back("Menu: " + where + ".");
        // A command counts as a menu when some other row names it as parent; the source has no
        // separate mark for it. This is tested before the dots, so it wins over a caption ending
        // in them.
        const bool opensMenu = std::any_of(menus.begin(), menus.end(), [id = row.id](const auto& m) { return m.second.parent == id; });
        if (opensMenu) paragraphs.push_back("Opens the " + caption + " menu. Rest the pointer on one of its commands to read about it.");
        else if (row.caption.size() > 3 && row.caption.ends_with("..."))
            paragraphs.push_back("Opens a window where you make your choices before the command runs.");
        else paragraphs.push_back("Click to run the command.");
        paragraphs.push_back("A command shown grey cannot be used at the moment, for example while the power is on.");
        data.addShared(kMenuCommand + row.id, Page{pageName("Menu " + std::to_string(row.id) + " - " + caption), paragraphs, caption},
                 path, line);
    }
}

// Runs after addCommandPages, so where a context item shares its number with a menu command, the
// menu command's text comes first on the page.
void addContextPages(const std::string& path, HelpData& data)
{
    const std::vector<std::string> lines = readLines(path);
    for (size_t n = 0; n < lines.size(); ++n) {
        const int line = static_cast<int>(n) + 1;
        if (lines[n].empty() || lines[n][0] == '#') continue;
        const std::vector<std::string> f = split(lines[n], '\t');
        if (f.size() != 2) fail(path, line, "a line needs id and caption");
        const int id = number(f[0], path, line);
        const std::string caption = shownCaption(f[1]);
        std::vector<std::string> paragraphs{
            "A command of the menu that a right-click opens. It acts on what you clicked: the cell, the "
            "highlighted block, the power point or the text."};
        if (f[1].ends_with("...")) paragraphs.push_back("It opens a window where you make your choices first.");
        data.addShared(kContextItem + id,
                       Page{pageName("Context Menu " + std::to_string(id) + " - " + caption), paragraphs, caption}, path, line);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 9) {
        std::cerr << "usage: help_pages_gen topics.txt symbol_types.txt menu_commands.txt context_menus.txt "
                     "classes.csv class_types.csv line_codes.csv <output folder>\n";
        return 2;
    }
    try {
        std::string error;
        const auto tables = rw::classdata::readClassTables(argv[5], argv[6], argv[7], error);
        if (!tables) throw Fault(error);
        HelpData data;
        readTopics(argv[1], data);
        // The class table's path is passed along only to name the source in fault messages.
        addSymbolPages(*tables, readSymbolTexts(argv[2]), data, argv[5]);
        addCommandPages(argv[3], data);
        addContextPages(argv[4], data);
        // The only step that changes the disk, so a fault in any source leaves the previous folder
        // as it was.
        data.write(argv[8]);
    } catch (const std::exception& e) {
        std::cerr << "help_pages_gen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
