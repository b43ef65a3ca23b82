#include "app/text/search_words.h"

#include "shared/le_codec.h"

namespace relaywright {

namespace {

// One round of the normal form's replacements.
std::string cleanedOnce(std::string text)
{
    const auto replaceAll = [&text](std::string_view sought, std::string_view replacement) {
        for (size_t at = text.find(sought); at != std::string::npos; at = text.find(sought, at + replacement.size()))
            text.replace(at, sought.size(), replacement);
    };
    replaceAll(",,", ",");
    replaceAll(", ", ",");
    replaceAll(" ,", ",");
    for (char& c : text)
        if (kSearchWordCharacters.find(c) == std::string_view::npos) c = ' '; // CR and LF among them
    replaceAll("  ", " ");
    return text;
}

} // namespace

std::string CleanSearchWords(std::string_view text)
{
    std::string words = rw::le::trim(text);
    for (std::string next = cleanedOnce(words); next != words; next = cleanedOnce(words)) words = std::move(next);
    if (words == ",") words.clear();
    if (!words.empty() && words.front() == ',') words.erase(words.begin());
    if (!words.empty() && words.back() == ',') words.pop_back();
    return rw::le::trim(words);
}

} // namespace relaywright
