#pragma once
// What frmApplyWireNumberLabels decides, as plain functions: the entry list
// (the diagram's distinct wire numbers, then ten custom rows), what "Ok"
// stores, the pages the labels need, the totals line and the limits, the
// start position held to the sheet's grid, the label size caption and the
// entry grid's arithmetic (twips).
//
// The distinct wire numbers come as whole records (GETUNIQUEWIRENUMBERS), so
// a wire number holding "," or ";" stays one entry.

#include "shared/records/wire.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace relaywright {

inline constexpr int32_t kCustomLabelRows = 10;
inline constexpr int64_t kMostLabels = 2500;
inline constexpr int32_t kMostLabelPages = 100;

// One entry: a wire number (custom 0) or a custom text (custom 1).
struct LabelEntry {
    std::string text;
    int32_t count = 0;
    int32_t custom = 0;
    bool operator==(const LabelEntry&) const = default;
};

// The stored label count record of a trimmed text, and the k-th stored custom record (k = 1..10).
using StoredLabelByName = std::function<std::optional<LabelEntry>(const std::string& text)>;
using StoredCustomLabel = std::function<std::optional<LabelEntry>(int32_t k)>;

// The entry list: each wire number (text and cell count) with the count of
// its stored record when there is one; then the stored custom records 1..10
// that are not listed yet, an empty custom row for a missing one, and one
// more empty row for every one left out, so there are always ten custom rows.
std::vector<LabelEntry> buildLabelEntries(const std::vector<LabelEntry>& wireNumbers, const StoredLabelByName& byName,
                                          const StoredCustomLabel& custom);
// The same from the engine.
std::vector<LabelEntry> ReadLabelEntries();
// What "Ok" stores: the entries whose trimmed text is not blank, in order.
std::vector<LabelEntry> labelEntriesToStore(const std::vector<LabelEntry>& entries);
// Replaces the engine's label count records by those entries.
void StoreLabelEntries(const std::vector<LabelEntry>& entries);
int64_t labelEntriesTotal(const std::vector<LabelEntry>& entries);
// True when another entry than `index` has the trimmed text `text`.
bool labelTextUsedElsewhere(const std::vector<LabelEntry>& entries, size_t index, const std::string& text);

// The pages `total` labels need from the start position on a sheet of
// columns × rows: 0 for no labels (or a sheet without cells).
int32_t GetLabelPagesNeeded(int64_t total, int32_t startColumn, int32_t startRow, int32_t columns, int32_t rows);

struct LabelTotalsLine {
    std::string text;
    bool overLimit = false; // shown in red
};
LabelTotalsLine labelTotalsLine(int64_t total, int32_t pages);
// The message "Ok" shows for a count over a limit; nullopt when within both.
std::optional<std::string> labelLimitMessage(int64_t total, int32_t pages);

// A start position field's value held to 1..most (most below 1 counts as 1).
int32_t heldStartPosition(int32_t value, int32_t most);

// "Label Size: 1 x 0.5 Inches" or "Label Size: 25.4mm x 12.7mm".
std::string labelSizeCaption(int32_t scale, int32_t width, int32_t height);

// The entry grid: cells of caption, text box and count field, in twips.
inline constexpr int32_t kEntryCaptionWidth = 1200, kEntryTextWidth = 2400, kEntryCountWidth = 585;
inline constexpr int32_t kEntryGap = 45, kEntryHeight = 360, kEntryMargin = 300, kEntryCellGap = 450, kEntryRowGap = 150;
inline constexpr int32_t kEntryCellWidth = kEntryCaptionWidth + kEntryGap + kEntryTextWidth + kEntryGap + kEntryCountWidth;
struct LabelEntryGrid {
    int32_t columns = 0;
    int32_t rows = 0;
    bool operator==(const LabelEntryGrid&) const = default;
};
// The cells that fit an area of that size (at least one column and one row).
LabelEntryGrid labelEntryGrid(int32_t areaWidth, int32_t areaHeight);
// Where cell `slot` (from 0, row by row) of the grid lies.
int32_t labelEntryCellX(const LabelEntryGrid& grid, int32_t slot);
int32_t labelEntryCellY(const LabelEntryGrid& grid, int32_t slot);
// The scroll bar's largest value (1 shows the first row of entries first).
int32_t labelEntryScrollMaximum(const LabelEntryGrid& grid, size_t entries);
// "#" + n for wire number n, "Custom #" + k for the k-th of the last ten.
std::string labelEntryCaption(const std::vector<LabelEntry>& entries, size_t index);

} // namespace relaywright
