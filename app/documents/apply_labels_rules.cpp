/*
 * Turns wire numbers and custom texts into one list of label entries, and works out from that list
 * what is stored, how many pages are needed and where the entry cells lie. Engine records are read
 * into plain entries, and storing clears them and writes the list back from index 1. The functions
 * share no state here; what lasts between calls lives in the engine. The order of the list
 * matters, because captions find the custom rows by counting back from its end.
 */
#include "app/documents/apply_labels_rules.h"

#include "app/documents/label_page.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "shared/text_building.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <cstdio>

namespace relaywright {

namespace {

constexpr int32_t kClearOperation = -1;

// Only the pair "\r\n" becomes a space; a lone "\r" or "\n" does not match.
std::string withoutLineBreaks(std::string_view text) { return rw::replacedAll(text, "\r\n", " "); }

std::optional<LabelEntry> storedRecord(int32_t index)
{
    // An index of 0 or less counts as "no record", so the engine array is not read with it.
    if (index <= 0) return std::nullopt;
    rw::WIRENUMBERLABELCOUNT record{};
    ACCESSWIRENUMBERLABELCOUNTARRAY(kGetOperation, index, record);
    return LabelEntry{rw::le::trim(std::string_view(record.LabelName, sizeof record.LabelName)), record.UsedCount,
                      record.CustomFlag};
}

// Only the entries' side is trimmed here, so the caller must pass `text` already trimmed.
bool listed(const std::vector<LabelEntry>& entries, const std::string& text)
{
    return std::any_of(entries.begin(), entries.end(), [&](const LabelEntry& e) { return rw::le::trim(e.text) == text; });
}

std::string decimals(double value, int places)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", places, rw::roundDecimals(value, places));
    std::string out = text;
    // Zeros are stripped only after a decimal point: "0.50" becomes "0.5" and "1.00" becomes "1",
    // while a plain "10" keeps its zero.
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    return out;
}

} // namespace

std::vector<LabelEntry> buildLabelEntries(const std::vector<LabelEntry>& wireNumbers, const StoredLabelByName& byName,
                                          const StoredCustomLabel& custom)
{
    std::vector<LabelEntry> entries;
    for (const LabelEntry& number : wireNumbers) {
        LabelEntry entry{withoutLineBreaks(number.text), number.count, 0};
        // The lookup uses the text after its line breaks became spaces, the form in which entries
        // are stored. A stored count wins even when it is 0, so a label set to none does not fall
        // back to its cell count.
        if (const std::optional<LabelEntry> stored = byName(rw::le::trim(entry.text))) entry.count = stored->count;
        entries.push_back(std::move(entry));
    }
    // Each k either adds a row or raises leftOut, which keeps the total at ten. If record 2
    // repeats a listed text, record 3 moves up into its place and a blank row is added at the end.
    int32_t leftOut = 0;
    for (int32_t k = 1; k <= kCustomLabelRows; ++k) {
        const std::optional<LabelEntry> stored = custom(k);
        if (!stored) entries.push_back({"", 0, 1});
        else if (listed(entries, rw::le::trim(stored->text))) ++leftOut;
        else entries.push_back({rw::le::trim(stored->text), stored->count, 1});
    }
    for (int32_t n = 0; n < leftOut; ++n) entries.push_back({"", 0, 1});
    return entries;
}

std::vector<LabelEntry> ReadLabelEntries()
{
    // The call without a buffer supplies the size, and the next call fills the records.
    std::vector<rw::WIRENUMBERLABELCOUNT> records(static_cast<size_t>(std::max(GETUNIQUEWIRENUMBERS(nullptr, 0), 0)));
    // The second answer is held to 0..buffer size, so the resize can only shrink: a negative
    // answer would turn into a huge size, and a larger one would add blank records.
    records.resize(static_cast<size_t>(
        std::max(0, std::min(GETUNIQUEWIRENUMBERS(records.data(), static_cast<int32_t>(records.size())),
                             static_cast<int32_t>(records.size())))));
    std::vector<LabelEntry> numbers;
    for (const rw::WIRENUMBERLABELCOUNT& r : records)
        numbers.push_back({rw::le::trim(std::string_view(r.LabelName, sizeof r.LabelName)), r.UsedCount, 0});
    return buildLabelEntries(
        numbers, [](const std::string& text) { return storedRecord(GETWIRENUMBERLABELCOUNTINDEXFORNAME(text.c_str())); },
        [](int32_t k) { return storedRecord(GETWIRENUMBERLABELCOUNTINDEXBYCUSTOMINDEX(k)); });
}

// Entries with count 0 are kept, which lets a later read bring the 0 back.
std::vector<LabelEntry> labelEntriesToStore(const std::vector<LabelEntry>& entries)
{
    std::vector<LabelEntry> stored;
    for (const LabelEntry& e : entries)
        if (!rw::le::trim(e.text).empty()) stored.push_back({rw::le::trim(e.text), e.count, e.custom});
    return stored;
}

void StoreLabelEntries(const std::vector<LabelEntry>& entries)
{
    rw::WIRENUMBERLABELCOUNT record{};
    // Clearing comes first because the new list may be shorter than the old one, whose last
    // records would otherwise remain.
    ACCESSWIRENUMBERLABELCOUNTARRAY(kClearOperation, 0, record);
    int32_t index = 0;
    for (const LabelEntry& e : labelEntriesToStore(entries)) {
        record = {};
        rw::le::storeText(reinterpret_cast<uint8_t*>(record.LabelName), e.text, sizeof record.LabelName);
        record.UsedCount = e.count;
        record.CustomFlag = e.custom;
        // The first record gets index 1, since storedRecord treats 0 as missing.
        ACCESSWIRENUMBERLABELCOUNTARRAY(kSetOperation, ++index, record);
    }
}

int64_t labelEntriesTotal(const std::vector<LabelEntry>& entries)
{
    int64_t total = 0;
    for (const LabelEntry& e : entries) total += e.count;
    return total;
}

// Blank texts match each other too, so with several empty rows a blank `text` gives true.
bool labelTextUsedElsewhere(const std::vector<LabelEntry>& entries, size_t index, const std::string& text)
{
    const std::string wanted = rw::le::trim(text);
    for (size_t i = 0; i < entries.size(); ++i)
        if (i != index && rw::le::trim(entries[i].text) == wanted) return true;
    return false;
}

int32_t GetLabelPagesNeeded(int64_t total, int32_t startColumn, int32_t startRow, int32_t columns, int32_t rows)
{
    const int64_t perPage = int64_t{columns} * rows;
    if (total <= 0 || perPage <= 0) return 0;
    // Cells before the start position count as used. With 3 columns, 10 rows and a start at column
    // 2, row 3, 2 * 3 + 1 = 7 cells are skipped, so 25 labels need (25 + 7 + 29) / 30 = 2 pages.
    const int64_t skipped = int64_t{startRow - 1} * columns + startColumn - 1;
    const int64_t pages = (total + skipped + perPage - 1) / perPage;
    return static_cast<int32_t>(std::min<int64_t>(pages, INT32_MAX));
}

LabelTotalsLine labelTotalsLine(int64_t total, int32_t pages)
{
    LabelTotalsLine line;
    line.text = "Total Labels Selected: " + std::to_string(total) + ",   Total Pages Needed: " + std::to_string(pages) +
                "      ";
    line.overLimit = total > kMostLabels || pages > kMostLabelPages;
    // When both limits are exceeded, only the label limit is named; labelLimitMessage uses the
    // same order and thresholds. Exactly 2500 labels or 100 pages is still allowed.
    if (total > kMostLabels) line.text += "(The Maximum Number Of Labels Is " + std::to_string(kMostLabels) + ")";
    else if (pages > kMostLabelPages)
        line.text += "(The Maximum Number of Pages Is " + std::to_string(kMostLabelPages) + ")";
    return line;
}

std::optional<std::string> labelLimitMessage(int64_t total, int32_t pages)
{
    if (total > kMostLabels)
        return "The maximum number of labels allowed is " + std::to_string(kMostLabels) + ". You currently need " +
               std::to_string(total) + ". You will need to reduce the label count values before you can continue.";
    if (pages > kMostLabelPages)
        return "The maximum number of pages allowed is " + std::to_string(kMostLabelPages) + ". You current need " +
               std::to_string(pages) +
               ". You will need to reduce the label count values or select a label template that has more labels on "
               "it before you can continue.";
    return std::nullopt;
}

int32_t heldStartPosition(int32_t value, int32_t most) { return std::max(1, std::min(value, std::max(most, 1))); }

std::string labelSizeCaption(int32_t scale, int32_t width, int32_t height)
{
    const double w = width / static_cast<double>(kTwipsPerInch), h = height / static_cast<double>(kTwipsPerInch);
    // Any other scale is shown in inches.
    if (scale == kMeasureMillimetres)
        return "Label Size: " + decimals(25.4 * w, 1) + "mm x " + decimals(25.4 * h, 1) + "mm";
    return "Label Size: " + decimals(w, 2) + " x " + decimals(h, 2) + " Inches";
}

LabelEntryGrid labelEntryGrid(int32_t areaWidth, int32_t areaHeight)
{
    LabelEntryGrid grid{1, 1};
    // Tests whether one more column fits with a margin on both sides: a second needs 300 + 2 *
    // 4275 + 450 + 300 = 9600 twips.
    while (kEntryMargin + (grid.columns + 1) * kEntryCellWidth + grid.columns * kEntryCellGap <= areaWidth - kEntryMargin)
        ++grid.columns;
    while (kEntryMargin + (grid.rows + 1) * kEntryHeight + grid.rows * kEntryRowGap <= areaHeight - kEntryMargin)
        ++grid.rows;
    return grid;
}

int32_t labelEntryCellX(const LabelEntryGrid& grid, int32_t slot)
{
    // With 2 columns, slot 3 is the second cell of the second row: x = 300 + 4725 = 5025, y = 300
    // + 510 = 810.
    return kEntryMargin + (slot % std::max(grid.columns, 1)) * (kEntryCellWidth + kEntryCellGap);
}

int32_t labelEntryCellY(const LabelEntryGrid& grid, int32_t slot)
{
    return kEntryMargin + (slot / std::max(grid.columns, 1)) * (kEntryHeight + kEntryRowGap);
}

int32_t labelEntryScrollMaximum(const LabelEntryGrid& grid, size_t entries)
{
    const int64_t columns = std::max(grid.columns, 1);
    const int64_t rowsOfEntries = (static_cast<int64_t>(entries) + columns - 1) / columns;
    // At the largest value the last row of entries sits at the bottom of the grid. 25 entries in 2
    // columns make 13 rows; with 5 shown, the maximum is 9, which shows rows 9 to 13.
    return static_cast<int32_t>(std::max<int64_t>(1, rowsOfEntries - grid.rows + 1));
}

std::string labelEntryCaption(const std::vector<LabelEntry>& entries, size_t index)
{
    // The size check keeps the unsigned subtraction from wrapping on a short list. With 13 entries
    // firstCustom is 3, so index 2 reads "#3" and index 3 "Custom #1". `index` must be below the
    // list's size.
    const size_t firstCustom = entries.size() >= kCustomLabelRows ? entries.size() - kCustomLabelRows : 0;
    if (index >= firstCustom && entries[index].custom != 0)
        return rw::joined({"Custom #", std::to_string(index - firstCustom + 1)});
    return rw::joined({"#", std::to_string(index + 1)});
}

} // namespace relaywright
