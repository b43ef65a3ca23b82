/*
 * Builds a search expression from the tab and the typed words, splits it into terms and collects
 * the directory entries that satisfy them. ParseSearchExpression splits the expression once and
 * then tests entry after entry with MatchSearchTerms. Terms and search words are both upper-cased
 * and trimmed, so a match is plain equality of whole words: COIL does not find RELAY COIL.
 */
#include "app/symbols/library_search.h"

#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "shared/text_building.h"

#include <algorithm>

namespace relaywright {

namespace {

// One pass can leave a new match behind: " AND AND " becomes " AND ". The replacement must not
// contain the searched text, or the loop would never end.
void replaceUntilGone(std::string& text, std::string_view from, std::string_view to)
{
    while (text.find(from) != std::string::npos) text = rw::replacedAll(text, from, to);
}

struct Token {
    std::string text;
    bool quoted = false;
    // A quoted "OR" is an ordinary search term.
    bool isOr() const { return !quoted && text == "OR"; }
};

std::vector<Token> tokenise(const std::string& text)
{
    std::vector<Token> tokens;
    std::string word;
    auto endWord = [&](bool quoted) {
        std::string trimmed = rw::le::trim(word);
        if (!trimmed.empty()) tokens.push_back({std::move(trimmed), quoted});
        word.clear();
    };
    bool inQuotes = false;
    for (char c : text) {
        if (c == '"') {
            // Ends the word under the old quote state before switching, so A"B C" gives A unquoted
            // and B C quoted. Empty quotes add no token.
            endWord(inQuotes);
            inQuotes = !inQuotes;
        } else if (c == ' ' && !inQuotes) {
            endWord(false);
        } else {
            word += c;
        }
    }
    endWord(inQuotes);
    return tokens;
}

std::vector<std::string> wordsOf(std::string_view searchWords)
{
    std::vector<std::string> words;
    const std::string upper = rw::codepage::toUpper(rw::le::trim(searchWords));
    size_t start = 0;
    // Running up to and including the size lets a trailing comma yield one last empty word; the
    // step past the end then stops the loop.
    while (start <= upper.size()) {
        const size_t comma = std::min(upper.find(',', start), upper.size());
        words.push_back(rw::le::trim(std::string_view(upper).substr(start, comma - start)));
        start = comma + 1;
    }
    return words;
}

bool holds(const std::vector<std::string>& words, const std::string& term)
{
    return std::find(words.begin(), words.end(), term) != words.end();
}

std::string quotedText(std::string_view text) { return rw::joined({"\"", text, "\""}); }

} // namespace

bool isAllTab(std::string_view caption) { return rw::codepage::toUpper(rw::le::trim(caption)) == "ALL"; }

SearchTerms splitSearchExpression(std::string_view expression)
{
    // The added space lets an AND at the very end match as well.
    std::string text = rw::codepage::toUpper(expression) + " ";
    replaceUntilGone(text, " AND ", " ");
    text += " ";
    replaceUntilGone(text, " OR OR ", " OR ");
    replaceUntilGone(text, "  ", " ");

    std::vector<Token> tokens = tokenise(text);
    while (!tokens.empty() && tokens.front().isOr()) tokens.erase(tokens.begin());
    while (!tokens.empty() && tokens.back().isOr()) tokens.pop_back();

    // Each item collects alternatives: A B OR C D becomes {A}, {B, C}, {D}, hence the plain terms
    // A and D and one group of B and C.
    std::vector<std::vector<std::string>> items;
    bool joinNext = false;
    for (Token& token : tokens) {
        if (token.isOr()) {
            joinNext = !items.empty();
        } else if (joinNext) {
            items.back().push_back(std::move(token.text));
            joinNext = false;
        } else {
            items.push_back({std::move(token.text)});
        }
    }
    SearchTerms terms;
    for (auto& item : items)
        if (item.size() == 1) terms.plain.push_back(std::move(item.front()));
    for (auto& item : items)
        if (item.size() > 1) terms.groups.push_back(std::move(item));
    return terms;
}

bool MatchSearchTerms(const SearchTerms& terms, std::string_view searchWords)
{
    // Without this check an expression with no terms would pass both loops and match everything.
    if (rw::le::trim(searchWords).empty() || terms.empty()) return false;
    const std::vector<std::string> words = wordsOf(searchWords);
    for (const std::string& term : terms.plain)
        if (!holds(words, term)) return false;
    for (const auto& group : terms.groups)
        if (std::none_of(group.begin(), group.end(), [&](const std::string& term) { return holds(words, term); }))
            return false;
    return true;
}

std::vector<int32_t> ParseSearchExpression(const std::vector<rw::symlib::DirectoryEntry>& entries,
                                           std::string_view expression)
{
    const SearchTerms terms = splitSearchExpression(expression);
    std::vector<int32_t> matching;
    for (size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].classType <= 0) continue;
        // isAll is asked first because MatchSearchTerms rejects entries with blank search words,
        // which ALL must still show.
        if (terms.isAll() || MatchSearchTerms(terms, entries[i].searchWords))
            matching.push_back(static_cast<int32_t>(i));
    }
    return matching;
}

// The typed words keep their grammar here: tab Relays with a OR b requires RELAYS and either A or
// B.
std::string loadingSearchExpression(std::string_view tabCaption, std::string_view typedWords)
{
    const std::string caption = rw::le::trim(tabCaption);
    if (!isAllTab(caption)) return rw::le::trim(quotedText(caption) + " " + std::string(typedWords));
    const std::string typed = rw::le::trim(typedWords);
    return typed.empty() ? quotedText(caption) : typed;
}

std::string typingSearchExpression(std::string_view tabCaption, std::string_view typedWords)
{
    const std::string caption = rw::le::trim(tabCaption);
    const std::string typed = rw::le::trim(typedWords);
    if (isAllTab(caption)) return typed.empty() ? quotedText(caption) : typed;
    // Quoting makes a typed a OR b one literal phrase. With nothing typed the empty quotes vanish
    // in tokenise, which leaves the caption as the only term.
    return quotedText(caption) + " " + quotedText(isAllTab(typed) ? std::string() : typed);
}

} // namespace relaywright
