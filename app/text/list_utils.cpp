/*
 * Searches, edits and measures arrays whose index is the element number. Routines that treat
 * element 0 as unused start at 1, while FindStringInArray, InsertStringInArray, RemoveEmptyStrings
 * and the point routines take it in. Counts and indexes past the end are cut to the array rather
 * than rejected.
 */
#include "app/text/list_utils.h"

#include <algorithm>
#include <bit>

#include "shared/code_page.h"
#include "shared/le_codec.h"

namespace relaywright {

namespace {

int32_t upperBound(size_t size)
{
    return static_cast<int32_t>(size) - 1;
}

} // namespace

int32_t IsStringInArray(const TextArray& array, std::string_view text)
{
    // The size check keeps begin() + 1 from passing the end of an empty array.
    return array.size() > 1 && std::find(array.begin() + 1, array.end(), text) != array.end() ? 1 : 0;
}

int32_t FindStringInArray(const TextArray& array, std::string_view text, bool exact)
{
    for (size_t i = 0; i < array.size(); ++i) {
        if (exact ? array[i] == text : rw::codepage::equalsNoCase(array[i], text)) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t FindLongInArray(std::span<const int32_t> array, int32_t value)
{
    for (size_t i = 1; i < array.size(); ++i) {
        if (array[i] == value) return static_cast<int32_t>(i);
    }
    // 0 can mean "not found" because element 0 is not searched.
    return 0;
}

int32_t AppendStringToArray(TextArray& array, std::string text)
{
    array.push_back(std::move(text));
    return upperBound(array.size());
}

int32_t InsertStringInArray(TextArray& array, int32_t index, std::string text)
{
    // The inner max lets an empty array insert at 0. With three elements, index 9 becomes 2, so
    // the text goes before the last one.
    const int32_t at = std::clamp(index, 0, std::max(upperBound(array.size()), 0));
    array.insert(array.begin() + at, std::move(text));
    return upperBound(array.size());
}

void RemoveEmptyStrings(TextArray& array)
{
    // Trimming only decides; the kept elements retain their blanks.
    std::erase_if(array, [](const std::string& text) { return rw::le::trim(text).empty(); });
    if (array.empty()) array.emplace_back();
}

void SetCellEntryValues(std::vector<CellEntry>& entries, int16_t a, int16_t b, int16_t c, int16_t d, int16_t e)
{
    for (size_t i = 1; i < entries.size(); ++i) {
        CellEntry& entry = entries[i];
        if (entry[0] != a || entry[1] != b || entry[2] != c) continue;
        if (d >= 0) entry[3] = d;
        if (e >= 0) entry[4] = e;
        return;
    }
}

bool PointArraysEqual(std::span<const gdi::POINT> first, std::span<const gdi::POINT> second)
{
    // The four-iterator form also gives false for different lengths.
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                      [](const gdi::POINT& p, const gdi::POINT& q) { return p.x == q.x && p.y == q.y; });
}

gdi::RECT GetPointsBoundingBox(std::span<const gdi::POINT> points, int32_t lastIndex)
{
    if (points.empty() || lastIndex < 0) return {};
    const auto visited = points.first(std::min(static_cast<size_t>(lastIndex) + 1, points.size()));
    // Seeded from the first point, since a zero start would stretch the box to the origin.
    gdi::RECT box{visited[0].x, visited[0].y, visited[0].x, visited[0].y};
    for (const gdi::POINT& p : visited) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

gdi::RECT UnionRectangles(std::span<const gdi::RECT> rectangles, int32_t count)
{
    if (count < 1 || rectangles.size() < 2) return {};
    // A count of 5 with four elements gives min(5, 3) = 3, as element 0 is not counted.
    const size_t last = std::min(static_cast<size_t>(count), rectangles.size() - 1);
    gdi::RECT united = rectangles[1];
    for (size_t i = 2; i <= last; ++i) {
        const gdi::RECT& r = rectangles[i];
        // Both must hold: a line of zero width but some height still widens the union.
        if (r.left == r.right && r.top == r.bottom) continue;
        united.left = std::min(united.left, r.left);
        united.top = std::min(united.top, r.top);
        united.right = std::max(united.right, r.right);
        united.bottom = std::max(united.bottom, r.bottom);
    }
    return united;
}

int32_t CountConnectionBits(std::span<const int32_t> words)
{
    auto bitsOf = [&words](size_t word, uint32_t mask) {
        return word < words.size() ? std::popcount(static_cast<uint32_t>(words[word]) & mask) : 0;
    };
    // 0x55 is bits 0, 2, 4 and 6. With word 1 = 3, word 2 = 1 and word 5 = 7 the sum is 1 + 1 + 2
    // = 4.
    return bitsOf(1, 0x1) + bitsOf(2, 0x1) + bitsOf(5, 0x55);
}

} // namespace relaywright
