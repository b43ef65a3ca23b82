#pragma once
// Which library symbols a search shows: the search-expression grammar, the
// matching against a symbol's comma-separated search words, and the two
// ways the library window combines the selected tab with the typed words.

#include "shared/symbol_library_file.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

// An expression split into terms: every plain term must be one of the
// symbol's search words; of every group ("a OR b OR c") at least one.
struct SearchTerms {
    std::vector<std::string> plain;
    std::vector<std::vector<std::string>> groups;
    bool empty() const { return plain.empty() && groups.empty(); }
    // The single term "ALL" keeps every symbol.
    bool isAll() const { return groups.empty() && plain.size() == 1 && plain.front() == "ALL"; }
};

// Upper-cased; " AND " only separates; double quotes make one term of a
// phrase (an unclosed quote runs to the end); "OR" joins its neighbours into
// one group and is dropped at the start and the end.
SearchTerms splitSearchExpression(std::string_view expression);

// False for blank search words or no terms; else every plain term equals one
// of the words (compared upper-cased and trimmed) and every group has one
// alternative that does.
bool MatchSearchTerms(const SearchTerms& terms, std::string_view searchWords);

// The indexes (1-based, directory order) of the entries 1..N with a class
// type above 0 that the expression keeps. entries[0] is not looked at.
std::vector<int32_t> ParseSearchExpression(const std::vector<rw::symlib::DirectoryEntry>& entries,
                                           std::string_view expression);

// The expression of a (re)load: under a tab other than "All" the caption in
// double quotes and the typed words as they stand; under "All" the typed
// words, or the quoted caption when nothing is typed. Trimmed.
std::string loadingSearchExpression(std::string_view tabCaption, std::string_view typedWords);
// The expression of a change of the search box: under a tab other than
// "All" the quoted caption and the typed words as one quoted phrase (typed
// words "All", in any case, count as nothing); under "All" as loading.
std::string typingSearchExpression(std::string_view tabCaption, std::string_view typedWords);

// The tab "All" (trimmed, case ignored) shows the whole library.
bool isAllTab(std::string_view caption);

} // namespace relaywright
