#pragma once
// Words of the readable data sources the build tools in data/ turn into files:
// a line is split at blanks and tabs, a "quoted text" is one word without its
// quotes, and "#" outside quotes starts a comment.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace rw::sourcewords {

// Words of a line; a "quoted text" is one word without its quotes. Comments
// start with # outside quotes.
inline std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos) throw std::runtime_error("unterminated text");
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t') {
                if (line[end] == '"') {
                    const size_t close = line.find('"', end + 1);
                    if (close == std::string::npos) throw std::runtime_error("unterminated text");
                    end = close;
                }
                ++end;
            }
            std::string word = line.substr(i, end - i);
            word.erase(std::remove(word.begin(), word.end(), '"'), word.end());
            out.push_back(word);
            i = end;
        }
    }
    return out;
}

inline int32_t number(const std::string& word)
{
    size_t used = 0;
    const long value = std::stol(word, &used, 0);
    if (used != word.size()) throw std::runtime_error("not a number: " + word);
    return static_cast<int32_t>(value);
}

} // namespace rw::sourcewords
