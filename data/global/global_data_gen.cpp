// Build tool: writes the program's global data file from the readable source
// global_data.txt (its header documents the syntax) and the class tables,
// which give the class-type names and each class's number of frames.
//   global_data_gen <classes.csv> <class_types.csv> <line_codes.csv> <global_data.txt> <output file>

#include "data/classes/class_table_source.h"
#include "data/source_words.h"
#include "shared/code_page.h"
#include "shared/global_data_file.h"

#include <fstream>
#include <iostream>
#include <set>
#include <stdexcept>

namespace {

using namespace rw::globaldata;
using rw::sourcewords::number;
using rw::sourcewords::words;

// Turns the readable source into one GlobalDataFileContent and writes it in a single step at the
// end. main reads the class tables first, because they supply the class-type names and the frame
// counts that the source is checked against. readSource then splits the text into words and hands
// non-empty lines to SourceReader, whose first-word dispatch fills the content. The Seen members
// record the numbers met, so a repeat stops the run and finish can find gaps. Failures travel as
// exceptions up to main, which prints them and returns 1 before anything is written.
constexpr int32_t kLastBasicColour = 15;

// Both bounds are allowed. The what text names the value in the message, so a back colour of 16
// gives "back colour 16 outside 0..15".
int32_t numberIn(const std::string& word, int32_t lowest, int32_t highest, const char* what)
{
    const int32_t value = number(word);
    if (value < lowest || value > highest)
        throw std::runtime_error(std::string(what) + " " + word + " outside " + std::to_string(lowest) + ".." +
                                 std::to_string(highest));
    return value;
}

// The range check has to come before the cast, which would otherwise turn 40000 into -25536
// without a word.
int16_t number16(const std::string& word) { return static_cast<int16_t>(numberIn(word, -32768, 32767, "value")); }

// The limit applies to the converted text, because that is what the content keeps; the UTF-8
// length in the source does not count. Text that is too long is refused, not cut.
std::string textOf(const std::string& word, size_t longest)
{
    std::string text = rw::codepage::fromUtf8(word);
    if (text.size() > longest) throw std::runtime_error("text longer than " + std::to_string(longest) + ": " + word);
    return text;
}

// count includes the key word w[0], while the message leaves it out: a count of 4 means the key
// and three values. w must not be empty, which readSource ensures by skipping lines without words.
void expectWords(const std::vector<std::string>& w, size_t count)
{
    if (w.size() != count) throw std::runtime_error(w[0] + " takes " + std::to_string(count - 1) + " values");
}

// Each numbered entry appears once.
class Seen {
public:
    explicit Seen(const char* what) : what_(what) {}
    void add(int32_t n)
    {
        // insert tells whether n was new, so one call both records the number and detects the
        // repeat.
        if (!seen_.insert(n).second) throw std::runtime_error(std::string(what_) + " " + std::to_string(n) + " twice");
    }
    bool has(int32_t n) const { return seen_.contains(n); }

private:
    const char* what_;
    std::set<int32_t> seen_;
};

// Collects the content line by line. It keeps only a reference to the class tables, so they must
// outlive the reader.
class SourceReader {
public:
    explicit SourceReader(const rw::classdata::ClassTables& tables) : tables_(tables)
    {
        // Names are filled in before any line is read, so a class_type line carries just the two
        // colours. main has already compared the table's size with kClassTypeCount.
        for (int type = 0; type < kClassTypeCount; ++type)
            content_.classTypes[static_cast<size_t>(type)].name = tables.classTypes.at(static_cast<size_t>(type)).name;
    }

    // Lines may come in any order, since no handler depends on what another one stored.
    void line(const std::vector<std::string>& w)
    {
        const std::string& key = w[0];
        if (key == "values") return values(w);
        if (key == "class_type") return classType(w);
        if (key == "drawing_object") return drawingObject(w);
        if (key == "pen") return pen(w);
        if (key == "primitive") return primitive(w);
        if (key == "window") return window(w);
        if (key == "frames") return frames(w);
        throw std::runtime_error("unknown line: " + key);
    }

    // Call once the last line has been read. Class types, pens and the captions of named classes
    // are checked for gaps here.
    GlobalDataFileContent finish() const
    {
        for (int type = 0; type < kClassTypeCount; ++type)
            if (!classTypesSeen_.has(type)) throw std::runtime_error("class type " + std::to_string(type) + " missing");
        for (int style = 0; style < kLineStyleCount; ++style)
            if (!pensSeen_.has(style)) throw std::runtime_error("pen of line style " + std::to_string(style) + " missing");
        for (const auto& source : tables_.classes) {
            const int c = source.classNumber;
            // A class without a name, or with a number outside 1..kCaptionedClasses, needs no
            // frames line.
            if (c >= 1 && c <= kCaptionedClasses && !source.name.empty() && !framesSeen_.has(c))
                throw std::runtime_error("frame captions of class " + std::to_string(c) + " missing");
        }
        return content_;
    }

private:
    void values(const std::vector<std::string>& w)
    {
        expectWords(w, 1 + kValueCount);
        // Word 0 is the key, so value i stands in word i + 1.
        for (int i = 0; i < kValueCount; ++i) content_.values[static_cast<size_t>(i)] = number16(w[static_cast<size_t>(i) + 1]);
    }

    void classType(const std::vector<std::string>& w)
    {
        expectWords(w, 4);
        const int32_t type = numberIn(w[1], 0, kClassTypeCount - 1, "class type");
        // Recording the number before storing makes a repeated line throw while the earlier entry
        // is still unchanged.
        classTypesSeen_.add(type);
        // Only the colours are set through this reference; the name put there by the constructor
        // stays.
        ClassTypeEntry& entry = content_.classTypes[static_cast<size_t>(type)];
        entry.textColour = static_cast<int16_t>(numberIn(w[2], 0, kLastBasicColour, "text colour"));
        entry.backColour = static_cast<int16_t>(numberIn(w[3], 0, kLastBasicColour, "back colour"));
    }

    void drawingObject(const std::vector<std::string>& w)
    {
        expectWords(w, 3);
        const int32_t type = numberIn(w[1], 0, kDrawingObjectNameCount - 1, "drawing-object type");
        drawingObjectsSeen_.add(type);
        content_.drawingObjectNames[static_cast<size_t>(type)] = textOf(w[2], kDrawingObjectNameLength);
    }

    void pen(const std::vector<std::string>& w)
    {
        expectWords(w, 3);
        const int32_t style = numberIn(w[1], 0, kLineStyleCount - 1, "line style");
        pensSeen_.add(style);
        content_.lineStylePens[static_cast<size_t>(style)] = static_cast<int16_t>(numberIn(w[2], 0, 255, "pen style"));
    }

    void primitive(const std::vector<std::string>& w)
    {
        expectWords(w, 3);
        const int32_t type = numberIn(w[1], 0, kPrimitiveNameCount - 1, "primitive type");
        primitivesSeen_.add(type);
        content_.primitiveNames[static_cast<size_t>(type)] = textOf(w[2], kLongestCountedText);
    }

    void window(const std::vector<std::string>& w)
    {
        expectWords(w, 8);
        // Tool windows count from 1, unlike the types and styles above, which count from 0. The
        // number is used directly as the index, so slot 0 is not filled here.
        const int32_t entry = numberIn(w[1], 1, kToolWindowCount, "tool window");
        windowsSeen_.add(entry);
        ToolWindowPlacement& window = content_.toolWindows[static_cast<size_t>(entry)];
        window.name = textOf(w[2], kToolWindowNameLength);
        window.left = number(w[3]);
        window.top = number(w[4]);
        window.width = number(w[5]);
        window.height = number(w[6]);
        window.visible = number(w[7]);
    }

    void frames(const std::vector<std::string>& w)
    {
        // The range is checked first because c goes on to index the class table and the captions.
        const int32_t c = numberIn(w.size() > 1 ? w[1] : "", 1, kCaptionedClasses, "class");
        framesSeen_.add(c);
        // Frames beyond kCaptionedFrames get no caption, so the source must not list any for them.
        const int32_t frameCount = std::min(tables_.classes.at(static_cast<size_t>(c)).maxFrames, kCaptionedFrames);
        // The key and the class number are not captions, hence the 2. A class with three frames to
        // caption needs a line of exactly five words.
        if (static_cast<int32_t>(w.size()) - 2 != frameCount)
            throw std::runtime_error("class " + std::to_string(c) + " has " + std::to_string(frameCount) +
                                     " frames to caption");
        // Captions start at word 2 and frames at 1, so frame 1 takes w[2] and frame 3 takes w[4].
        for (int f = 1; f <= frameCount; ++f)
            content_.frameCaptions[frameCaptionIndex(c, f)] = textOf(w[static_cast<size_t>(f) + 1], kLongestCountedText);
    }

    const rw::classdata::ClassTables& tables_;
    GlobalDataFileContent content_;
    Seen classTypesSeen_{"class type"};
    Seen drawingObjectsSeen_{"drawing-object type"};
    Seen pensSeen_{"line style"};
    Seen primitivesSeen_{"primitive type"};
    Seen windowsSeen_{"tool window"};
    Seen framesSeen_{"class"};
};

GlobalDataFileContent readSource(const std::string& path, const rw::classdata::ClassTables& tables)
{
    // not a program text: a path of the build, as its command line gives it
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    SourceReader reader(tables);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before the line is looked at, so blank lines count too and the number matches
        // what an editor shows.
        ++lineNumber;
        try {
            const std::vector<std::string> w = words(line);
            if (!w.empty()) reader.line(w);
        } catch (const std::exception& e) {
            // The handlers know nothing of files, so the position is put in front of their message
            // here.
            throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": " + e.what());
        }
    }
    // Runs outside the per-line try, since a missing entry belongs to no line and its message
    // carries no line number.
    return reader.finish();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::cerr << "usage: global_data_gen <classes.csv> <class_types.csv> <line_codes.csv> <global_data.txt> "
                     "<output file>\n";
        return 2;
    }
    std::string error;
    const auto tables = rw::classdata::readClassTables(argv[1], argv[2], argv[3], error);
    if (!tables) {
        std::cerr << "global_data_gen: " << error << "\n";
        return 1;
    }
    try {
        // Must come before readSource, whose reader copies kClassTypeCount names out of this
        // table.
        if (tables->classTypes.size() != kClassTypeCount) throw std::runtime_error("class_types.csv must hold types 0..21");
        const GlobalDataFileContent content = readSource(argv[4], *tables);
        // Reports failure by its return value and error; throwing sends it through the same
        // message and exit code as a source error.
        if (!writeGlobalDataFile(argv[5], content, error)) throw std::runtime_error(error);
    } catch (const std::exception& e) {
        std::cerr << "global_data_gen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
