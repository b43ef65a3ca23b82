// Build tool: writes the program's colour scheme file from the readable source
// schemes.txt (its header documents the syntax).
//   schemes_gen <schemes.txt> <scheme file>

#include "app/records/colour_scheme_record.h"
#include "shared/writer/file_replace.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

using namespace relaywright;

// Besides blanks and tabs this strips "\r", so a source saved with Windows line ends reads the
// same. Text of nothing but blanks gives an empty string; without the early return, substr would
// get npos as its start and throw.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The whole text must be used up: "12" gives 12, while "3x", "+3" and an empty string give
// nothing, as does a number too large for int. "-1" is accepted, so callers check the range
// themselves.
std::optional<int> wholeNumber(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// `first` is the number the source uses for the array's first entry. With first 2, "highlight 4"
// lands in slot 2. A missing index is refused the same way as one outside the array.
int32_t& element(auto& array, std::optional<int> index, int first)
{
    if (!index || *index < first || *index - first >= static_cast<int>(array.size()))
        throw std::runtime_error("index out of range");
    return array[static_cast<std::size_t>(*index - first)];
}

// The colour field a name ("palette 3", "connecting lines") stands for.
int32_t& field(ColorScheme& s, const std::string& fullName)
{
    std::string name = fullName;
    std::optional<int> index;
    // Only a last word that is a number is taken off as the index: "palette 3" becomes "palette"
    // with index 3, while "label box fill" stays whole because "fill" is no number.
    if (const auto blank = name.rfind(' '); blank != std::string::npos) {
        index = wholeNumber(name.substr(blank + 1));
        if (index) name = trimmed(name.substr(0, blank));
    }
    auto single = [&](int32_t& f) -> int32_t& {
        if (index) throw std::runtime_error("field takes no index");
        return f;
    };
    if (name == "palette") return element(s.Palette, index, 0);
    if (name == "label box fill") return element(s.LabelBoxFills, index, 1);
    if (name == "label box text") return element(s.LabelBoxTexts, index, 1);
    if (name == "further colour") return element(s.FurtherColours, index, 1);
    // The name stands for two things: with a number it is an array entry, without one the single
    // field tested further down. Without the index condition, the plain form would end here as an
    // index error.
    if (name == "highlight fill" && index) return element(s.HighlightFills, index, 1);
    // An empty index never equals 1, so "highlight" without a number goes on to the next line and
    // is refused there.
    if (name == "highlight" && index == 1) return s.Highlight1;
    if (name == "highlight") return element(s.Highlights2To4, index, 2);
    if (name == "background") return single(s.Background);
    if (name == "terminal id box") return single(s.TerminalIdBox);
    if (name == "wire number box") return single(s.WireNumberBox);
    if (name == "description box") return single(s.DescriptionBox);
    if (name == "solid outline") return single(s.SolidOutline);
    if (name == "dotted outline") return single(s.DottedOutline);
    if (name == "connecting lines") return single(s.ConnectingLines);
    if (name == "highlight fill") return single(s.HighlightFill);
    if (name == "transformer label") return single(s.TransformerLabel);
    if (name == "drawing objects") return single(s.DrawingObjects);
    throw std::runtime_error("unknown field \"" + fullName + "\"");
}

int component(const std::string& word)
{
    const auto value = wholeNumber(word);
    if (!value || *value < 0 || *value > 255) throw std::runtime_error("colour component outside 0..255");
    return *value;
}

// Accepts "0", "basic n" and "rgb r g b". The word count is part of each test, so a missing or
// extra word ends in the error at the bottom.
int32_t colour(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    if (words.size() == 1 && words[0] == "0") return 0;
    if (words.size() == 2 && words[0] == "basic") {
        const auto index = wholeNumber(words[1]);
        if (!index || *index < 0 || *index > 15) throw std::runtime_error("basic colour outside 0..15");
        return kBasicColours[static_cast<std::size_t>(*index)];
    }
    if (words.size() == 4 && words[0] == "rgb") return rgbColour(component(words[1]), component(words[2]), component(words[3]));
    throw std::runtime_error("bad colour \"" + text + "\"");
}

// The scheme last added is the one that field lines change. It starts from the defaults, so the
// source needs to name only the fields that differ, and a field given twice keeps its later value.
std::vector<ColorScheme> readSchemes(std::istream& in)
{
    std::vector<ColorScheme> schemes;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        try {
            line = trimmed(line);
            // "#" counts only at the start of a line. After a colour it would be read as further
            // words and refused.
            if (line.empty() || line[0] == '#') continue;
            // The line is already trimmed, so a bare "scheme" does not match here and fails below
            // for want of "=".
            if (line.rfind("scheme ", 0) == 0) {
                ColorScheme scheme;
                applyDefaultColorScheme(scheme);
                scheme.Name = trimmed(line.substr(7));
                if (scheme.Name.empty() || scheme.Name.size() > kColorSchemeNameLength)
                    throw std::runtime_error("a scheme name has 1 to 48 characters");
                schemes.push_back(scheme);
                continue;
            }
            const auto equals = line.find('=');
            if (equals == std::string::npos) throw std::runtime_error("expected <field> = <colour>");
            if (schemes.empty()) throw std::runtime_error("a field before the first scheme");
            // field() returns a reference into the last scheme, so the assignment stores the
            // colour there. The right side is evaluated first, so a bad colour is reported ahead
            // of an unknown field.
            field(schemes.back(), trimmed(line.substr(0, equals))) = colour(trimmed(line.substr(equals + 1)));
        } catch (const std::exception& error) {
            // Adds the line number to errors thrown by the helpers, which don't know it. Skipped
            // lines are counted too, so it matches an editor's numbering.
            throw std::runtime_error("line " + std::to_string(number) + ": " + error.what());
        }
    }
    return schemes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: schemes_gen <schemes.txt> <scheme file>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "schemes_gen: cannot read " << argv[1] << "\n";
        return 1;
    }
    try {
        // The records are gathered in memory, one after another with nothing between them. An
        // error in the source is thrown before the write, so the existing scheme file is then left
        // alone.
        std::vector<uint8_t> bytes;
        for (const ColorScheme& scheme : readSchemes(in)) {
            const ColorSchemeBytes record = encodeColorScheme(scheme);
            bytes.insert(bytes.end(), record.begin(), record.end());
        }
        std::string error;
        if (!rw::writeFileReplacing(argv[2], bytes, &error)) throw std::runtime_error(error);
    } catch (const std::exception& error) {
        std::cerr << "schemes_gen: " << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
