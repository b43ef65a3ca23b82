/*
 * Builds, extends, searches, shortens and counts delimited lists for callers that pass plain C
 * strings. The exported functions turn their arguments into strings with callerText, and those
 * that return text hand it back through newCallerText. Searching, removing and counting share
 * splitDelimited. Joining and splitting both take their delimiter through effectiveDelimiter, so
 * an empty one means the same in either direction.
 */
#include "engine/simulation/delimited_strings.h"

#include "engine/model/caller_text.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <array>

namespace rw16 {

std::string_view effectiveDelimiter(std::string_view delimiter) { return delimiter.empty() ? "," : delimiter; }

// Splitting "a,,b" at "," gives "a", "" and "b". An empty list gives one empty item, so the result
// is never empty.
std::vector<std::string> splitDelimited(std::string_view list, std::string_view delimiter)
{
    const std::string_view by = effectiveDelimiter(delimiter);
    std::vector<std::string> items;
    size_t from = 0;
    // The effective delimiter has at least one character, so each round moves forward and the loop
    // ends.
    for (size_t at = list.find(by); at != std::string_view::npos; at = list.find(by, from)) {
        items.emplace_back(list.substr(from, at - from));
        from = at + by.size();
    }
    items.emplace_back(list.substr(from));
    return items;
}

} // namespace rw16

using namespace rw16;

char* CREATEDELIMITEDSTRING(const char* delimiter, const char* text1, const char* text2, const char* text3,
                            const char* text4, const char* text5, const char* text6, const char* text7,
                            const char* text8, const char* text9, const char* text10)
{
    // Copied into a string of its own because the view may point into a temporary text that ends
    // with this statement.
    const std::string by(effectiveDelimiter(callerText(delimiter)));
    const std::array<const char*, 10> texts = {text1, text2, text3, text4, text5, text6, text7, text8, text9, text10};
    std::string list;
    for (const char* text : texts) {
        const std::string item = callerText(text);
        // Empty texts are left out with their delimiter: "A", "" and "B" give "A,B".
        if (item.empty()) continue;
        if (!list.empty()) list += by;
        list += item;
    }
    return newCallerText(list);
}

char* ADDTODELIMITEDSTRING(const char* list, const char* item, const char* delimiter)
{
    std::string joined = callerText(list);
    // An empty item still gets its delimiter, so adding "" to "A" gives "A,".
    if (!joined.empty()) joined += effectiveDelimiter(callerText(delimiter));
    joined += callerText(item);
    return newCallerText(joined);
}

int32_t ISSTRINGINDELIMITEDSTRING(const char* list, const char* item, const char* delimiter, int32_t keepBlanks,
                                  int32_t matchCase)
{
    // Applied to the wanted text and to each item alike. With both flags 0, " b" is found in "A,
    // B" at position 2, counted from 1.
    const auto comparable = [&](std::string text) {
        if (keepBlanks == 0) text = rw::le::trim(text);
        return matchCase == 0 ? rw::codepage::toUpper(text) : text;
    };
    const std::string wanted = comparable(callerText(item));
    const std::vector<std::string> items = splitDelimited(callerText(list), callerText(delimiter));
    for (size_t i = 0; i < items.size(); ++i)
        if (comparable(items[i]) == wanted) return static_cast<int32_t>(i + 1);
    return 0;
}

char* REMOVESTRINGINDELIMITEDSTRINGBYPOSITION(const char* list, int32_t position, const char* delimiter)
{
    const std::string by(effectiveDelimiter(callerText(delimiter)));
    const std::vector<std::string> items = splitDelimited(callerText(list), by);
    std::string kept;
    for (size_t i = 0; i < items.size(); ++i) {
        // Removing position 2 from "a,b,c" gives "a,c". A position of 0 or below matches no item.
        if (static_cast<int64_t>(i) + 1 == position) continue;
        if (!kept.empty()) kept += by;
        kept += items[i];
    }
    return newCallerText(kept);
}

int32_t GETDELIMITEDSTRINGCOUNT(const char* list, const char* delimiter)
{
    const std::string text = callerText(list);
    // A blank text counts as no items, although splitDelimited would return one. A lone "," counts
    // as 2.
    if (rw::le::trim(text).empty()) return 0;
    return static_cast<int32_t>(splitDelimited(text, callerText(delimiter)).size());
}
