/*
 * Brings a list of search words to one normal form by repeating cleanedOnce until its output
 * equals its input.
 */
#include "app/text/search_words.h"

#include "shared/le_codec.h"
#include "shared/text_building.h"

namespace relaywright {

namespace {

// One round of the normal form's replacements.
std::string cleanedOnce(std::string_view text)
{
    std::string cleaned = rw::replacedAll(rw::replacedAll(rw::replacedAll(text, ",,", ","), ", ", ","), " ,", ",");
    for (char& c : cleaned)
        if (kSearchWordCharacters.find(c) == std::string_view::npos) c = ' '; // CR and LF among them
    return rw::replacedAll(cleaned, "  ", " ");
}

} // namespace

std::string CleanSearchWords(std::string_view text)
{
    std::string words = rw::le::trim(text);
    // One round may leave new work: "a, ,b" becomes "a,,b", and only the next round makes it
    // "a,b". The loop ends because each replacement shortens the text and the blank is itself an
    // allowed character.
    for (std::string next = cleanedOnce(words); next != words; next = cleanedOnce(words)) words = std::move(next);
    if (words == ",") words.clear();
    if (!words.empty() && words.front() == ',') words.erase(words.begin());
    if (!words.empty() && words.back() == ',') words.pop_back();
    return rw::le::trim(words);
}

} // namespace relaywright
