/*
 * Turns the file model's lists and text into plain characters: the mark an item shows, a default
 * set of level marks, the bullet kind a mark text stands for, and a whole document as lines of
 * text. A mark is chosen by the level's style first, so a bullet ignores the prefix and suffix
 * that a number is wrapped in. Nothing here counts items; the caller passes the number in, and the
 * functions keep no state between calls.
 */
#include "app/documents/rich_text.h"

#include <algorithm>
#include <utility>

namespace relaywright::richtext {
namespace {

// Letters count without a zero, hence the minus one before each division: 26 gives "z", 27 gives
// "aa" and 28 gives "ab". Digits come out last first and are put in at the front. Zero or a
// negative number gives an empty string.
std::string lettersOf(int32_t number, char a)
{
    std::string out;
    for (; number > 0; number = (number - 1) / 26) out.insert(out.begin(), static_cast<char>(a + (number - 1) % 26));
    return out;
}

std::string romanOf(int32_t number, bool upper)
{
    if (number <= 0 || number >= 4000) return std::to_string(number);
    // Pairs such as 900 and 4 stand in falling order among the rest, so taking the largest value
    // that fits is enough: 1994 becomes m, cm, xc, iv.
    static constexpr std::pair<int32_t, const char*> kDigits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                                  {100, "c"},  {90, "xc"},  {50, "l"},  {40, "xl"},
                                                                  {10, "x"},   {9, "ix"},   {5, "v"},   {4, "iv"},
                                                                  {1, "i"}};
    std::string out;
    for (const auto& [value, digits] : kDigits)
        for (; number >= value; number -= value) out += digits;
    if (upper)
        std::transform(out.begin(), out.end(), out.begin(), [](char c) { return static_cast<char>(c - 'a' + 'A'); });
    return out;
}

void appendParagraph(std::string& out, const Paragraph& paragraph)
{
    for (const Run& run : paragraph.runs) out += run.text;
}

} // namespace

bool isBullet(ListStyle style) { return style <= ListStyle::Square; }

List defaultList(bool numbered)
{
    static constexpr ListStyle kBullets[] = {ListStyle::Disc, ListStyle::Circle, ListStyle::Square};
    static constexpr ListStyle kNumbers[] = {ListStyle::Decimal, ListStyle::LowerAlpha, ListStyle::LowerRoman};
    const ListStyle* const styles = numbered ? kNumbers : kBullets;
    List list;
    for (size_t l = 0; l < list.levels.size(); ++l) list.levels[l].style = styles[l % 3];
    return list;
}

// Squares are looked for before circles, and a match anywhere in the text counts; an empty or
// unknown mark falls through to a disc.
ListStyle bulletStyleOf(std::string_view markText)
{
    // Symbol-font marks come as private-use characters: U+F0A7 is a square, U+F0B7 a disc.
    for (const std::string_view square : {"\u25aa", "\u25a0", "\u00a7", "\uf0a7", "\uf06e"})
        if (markText.find(square) != std::string_view::npos) return ListStyle::Square;
    for (const std::string_view circle : {"o", "\u25e6", "\u25cb"})
        if (markText.find(circle) != std::string_view::npos) return ListStyle::Circle;
    return ListStyle::Disc;
}

std::string listMarkText(const ListLevel& level, int32_t number)
{
    switch (level.style) {
    case ListStyle::Disc: return "\u2022";
    case ListStyle::Circle: return "\u25e6";
    case ListStyle::Square: return "\u25aa";
    case ListStyle::Decimal: return level.prefix + std::to_string(number) + level.suffix;
    case ListStyle::LowerAlpha: return level.prefix + lettersOf(number, 'a') + level.suffix;
    case ListStyle::UpperAlpha: return level.prefix + lettersOf(number, 'A') + level.suffix;
    case ListStyle::LowerRoman: return level.prefix + romanOf(number, false) + level.suffix;
    case ListStyle::UpperRoman: return level.prefix + romanOf(number, true) + level.suffix;
    }
    return {};
}

// The pointer leads into `bands` and holds only until that vector changes.
const Band* Document::band(BandKind kind) const
{
    const auto found = std::find_if(bands.begin(), bands.end(), [&](const Band& b) { return b.kind == kind; });
    return found == bands.end() ? nullptr : &*found;
}

std::string plainText(const Document& document)
{
    std::string out;
    for (const Block& block : document.blocks) {
        if (!block.isTable) {
            appendParagraph(out, block.paragraph);
            out += '\n';
            continue;
        }
        for (const auto& row : block.table.rows) {
            for (size_t c = 0; c < row.size(); ++c) {
                if (c > 0) out += '\t';
                for (size_t p = 0; p < row[c].size(); ++p) {
                    if (p > 0) out += ' ';
                    appendParagraph(out, row[c][p]);
                }
            }
            out += '\n';
        }
    }
    return out;
}

} // namespace relaywright::richtext
