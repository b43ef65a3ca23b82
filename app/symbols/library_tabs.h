#pragma once
// The library window's tabs: named searches kept from one run to the next as
// one line of "Symbol Library Tabs.dat" (caption "," words, tabs joined by
// ";"). Reading builds the tab list the bar shows; writing gives the line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

inline constexpr const char* kLibraryTabsFileName = "Symbol Library Tabs.dat";
inline constexpr size_t kMostLibraryTabs = 50;
inline constexpr size_t kTabCaptionLength = 25;
inline constexpr size_t kTabWordsLength = 100;

struct LibraryTab {
    std::string caption;
    std::string words; // the search words last typed under the tab
    bool operator==(const LibraryTab&) const = default;
};

// The tabs of a tabs line: at most the first 50 entries are looked at; an
// entry that does not split into exactly caption and words, or whose caption
// is blank, is skipped; captions are cut to 25 characters and words to 100;
// a tab "All" (any case) with no words comes first when none is named so.
std::vector<LibraryTab> tabsFromLine(std::string_view line);

// The line for the tabs: trimmed caption "," trimmed words, joined by ";".
// A "," or ";" a caption or words hold is written as a blank, so the tab
// comes back at the next start.
std::string GetSymbolLibraryTabsString(const std::vector<LibraryTab>& tabs);

// The words a tab keeps: at most 100 characters, without "," and ";"
// (blanks in their place), which the tabs line uses as separators.
std::string keepableTabWords(std::string_view words);

// The first line of `path`, trimmed; "" when the file is missing or unreadable.
std::string LoadSymbolLibraryTabs(const std::string& path);
// Writes the line and CR LF in place of the file's contents: 0, or -1 on
// failure. A file that holds the line already is not written. One this run
// could not read is read again first: while it cannot be, it is left alone
// (-1); once it can, this run's tabs are merged over its own and written.
int32_t SaveSymbolLibraryTabs(const std::string& path, std::string_view line);

// The 0-based index of the first tab whose caption equals `caption` (both
// trimmed and upper-cased); -1 when none.
int32_t FindSymbolLibraryTabByCaption(const std::vector<LibraryTab>& tabs, std::string_view caption);

} // namespace relaywright
