/*
 * Keeps the page flags in one flat vector in page-number order, so row r, column c sits at index
 * (r - 1) x columns + c - 1. Resizing carries old flags over, and the stored string is written and
 * parsed in that same order. The grid needs its size before a string is applied, because parsing
 * sets the pages that exist and adds none.
 */
#include "app/printing/export_page_selection.h"

#include "app/settings/settings_ini.h"

#include <algorithm>

namespace relaywright {

void PageSelection::ResizePageSelection(int32_t rows, int32_t columns)
{
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    std::vector<bool> flags(static_cast<size_t>(rows) * static_cast<size_t>(columns), true);
    // Copies by row and column, since a new width shifts the indexes: from 2 x 2 to 2 x 3, page
    // (2, 1) moves from index 2 to 3. rows_ and columns_ keep their old values until this is done,
    // because isSelected reads them.
    for (int32_t r = 1; r <= std::min(rows, rows_); ++r)
        for (int32_t c = 1; c <= std::min(columns, columns_); ++c)
            flags[static_cast<size_t>((r - 1) * columns + c - 1)] = isSelected(r, c);
    rows_ = rows;
    columns_ = columns;
    flags_ = std::move(flags);
}

std::string PageSelection::GetPageSelectionString() const
{
    std::string text;
    for (size_t i = 0; i < flags_.size(); ++i) {
        if (i > 0) text += ',';
        text += flags_[i] ? '1' : '0';
    }
    return text;
}

void PageSelection::SetPageSelectionSFromString(std::string_view selection)
{
    std::fill(flags_.begin(), flags_.end(), true);
    if (selection.empty()) return;
    size_t page = 0;
    for (size_t start = 0; page < flags_.size(); ++page) {
        const size_t comma = selection.find(',', start);
        // For the last entry comma is npos, so the count exceeds the text and substr stops at its
        // end.
        flags_[page] = LeadingNumber(selection.substr(start, comma - start)) != 0;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}

void PageSelection::SetAllPagesSelected(bool selected) { std::fill(flags_.begin(), flags_.end(), selected); }

bool PageSelection::isSelected(int32_t row, int32_t column) const
{
    if (row < 1 || row > rows_ || column < 1 || column > columns_) return false;
    return flags_[static_cast<size_t>((row - 1) * columns_ + column - 1)];
}

void PageSelection::setSelected(int32_t row, int32_t column, bool selected)
{
    if (row < 1 || row > rows_ || column < 1 || column > columns_) return;
    flags_[static_cast<size_t>((row - 1) * columns_ + column - 1)] = selected;
}

int32_t PageSelection::selectedCount() const
{
    return static_cast<int32_t>(std::count(flags_.begin(), flags_.end(), true));
}

int32_t CountSelectedPages(const PageSelection& selection, bool singlePageMode)
{
    // A lone page counts as selected even when its flag is cleared.
    if (singlePageMode || selection.pageCount() == 1) return 1;
    return selection.selectedCount();
}

std::string PageCountText(const PageSelection& selection, bool singlePageMode)
{
    return "Total Pages: " + std::to_string(selection.pageCount()) +
           ",   Selected: " + std::to_string(CountSelectedPages(selection, singlePageMode));
}

} // namespace relaywright
