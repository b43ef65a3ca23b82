#pragma once
// Which pages of the PDF export's page grid go into the PDF: a table of
// flags by row and column (rows from the top, columns from the left; page
// number n = column + (row - 1) x columns), its stored form "1,0,1,..." in
// page-number order (the settings key "Page Select String"), and the count
// shown in the "Pages Selected" frame. Plain data; the page layout
// (export_page_layout.h) shows the check marks and stores the string.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

inline constexpr const char* kPageSelectStringKey = "Page Select String";

class PageSelection {
public:
    int32_t rows() const { return rows_; }
    int32_t columns() const { return columns_; }
    int32_t pageCount() const { return rows_ * columns_; }

    // A new size, every page selected but those whose row and column
    // existed before, which keep their flag.
    void ResizePageSelection(int32_t rows, int32_t columns);
    // "1" or "0" per page in page-number order, joined by ",".
    std::string GetPageSelectionString() const;
    // Entry k sets page k: selected unless its leading number is 0 (an empty
    // entry reads 0); pages without an entry are selected, extra entries
    // are ignored.
    void SetPageSelectionSFromString(std::string_view selection);
    void SetAllPagesSelected(bool selected);

    // Row and column from 1; false outside the table.
    bool isSelected(int32_t row, int32_t column) const;
    void setSelected(int32_t row, int32_t column, bool selected);
    // The number of flags set.
    int32_t selectedCount() const;

private:
    int32_t rows_ = 0;
    int32_t columns_ = 0;
    std::vector<bool> flags_; // page-number order
};

// CountSelectedPages: 1 in single-page mode and for a grid of one page, else
// the flags set.
int32_t CountSelectedPages(const PageSelection& selection, bool singlePageMode);
// "Total Pages: <rows x columns>,   Selected: <count>".
std::string PageCountText(const PageSelection& selection, bool singlePageMode);

} // namespace relaywright
