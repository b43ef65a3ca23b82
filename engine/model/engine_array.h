#pragma once
// A global engine table with inclusive bounds, as the main program sees it
// through the SIZE…/RESIZE…/GETUB… exports. Elements start value-initialised
// (zeroed). Every access is bounds-checked: `at` answers nullptr outside the
// bounds so an export can ignore a bad index instead of touching stray memory.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace rw16 {

template <typename T>
class EngineArray {
public:
    EngineArray() = default;
    EngineArray(int32_t lower, int32_t upper) { dim(lower, upper); }

    // Re-dimensions to lower..upper with every element zeroed; an upper bound
    // below the lower leaves the table empty.
    void dim(int32_t lower, int32_t upper)
    {
        lower_ = lower;
        upper_ = upper;
        items_.assign(upper >= lower ? static_cast<size_t>(upper - lower + 1) : 0, T{});
    }

    // Changes the upper bound, keeping the elements that stay in range and
    // zeroing new ones.
    void redimPreserve(int32_t upper)
    {
        items_.resize(upper >= lower_ ? static_cast<size_t>(upper - lower_ + 1) : 0, T{});
        upper_ = upper;
    }

    // Removes `count` elements from `first` on, moving the later ones down and
    // lowering the upper bound; the part of the run outside the bounds is
    // ignored.
    void erase(int32_t first, int32_t count)
    {
        const int64_t from = std::max<int64_t>(first, lower_);
        const int64_t to = std::min<int64_t>(int64_t{first} + count, int64_t{upper_} + 1);
        if (from >= to) return;
        items_.erase(items_.begin() + (from - lower_), items_.begin() + (to - lower_));
        upper_ -= static_cast<int32_t>(to - from);
    }

    // Removes the elements whose index `removed` accepts, moving the others
    // down in order: one pass however many go.
    template <typename Removed>
    void eraseWhere(Removed removed)
    {
        size_t kept = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (removed(lower_ + static_cast<int32_t>(i))) continue;
            if (kept != i) items_[kept] = std::move(items_[i]);
            ++kept;
        }
        upper_ -= static_cast<int32_t>(items_.size() - kept);
        items_.resize(kept);
    }

    bool contains(int32_t index) const { return index >= lower_ && index <= upper_ && !items_.empty(); }

    T* at(int32_t index) { return contains(index) ? &items_[static_cast<size_t>(index - lower_)] : nullptr; }
    const T* at(int32_t index) const
    {
        return contains(index) ? &items_[static_cast<size_t>(index - lower_)] : nullptr;
    }

    int32_t lower() const { return lower_; }
    int32_t upper() const { return upper_; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    int32_t lower_ = 0;
    int32_t upper_ = -1;
    std::vector<T> items_;
};

// The highest upper bound a SIZE…/RESIZE… export gives a diagram table.
inline constexpr int32_t kTableUpperLimit = 1000000;

// Re-dimensions a table to 0..upper for the SIZE…/RESIZE… exports, erasing it
// first unless `keep`. A negative upper bound, one above the limit or a
// failed allocation leaves the table as it was.
template <typename T> void sizeTable(EngineArray<T>& table, int32_t upper, bool keep)
{
    if (upper < 0 || upper > kTableUpperLimit) return;
    try {
        if (keep && table.lower() == 0) {
            // In place: a table grown one element at a time copies nothing it holds.
            table.redimPreserve(upper);
            return;
        }
        EngineArray<T> sized;
        sized.dim(0, upper);
        if (keep)
            for (int32_t i = 0; i <= upper; ++i)
                if (const T* old = table.at(i)) *sized.at(i) = *old;
        table = std::move(sized);
    } catch (const std::bad_alloc&) {
        // The table keeps what it held.
    }
}

} // namespace rw16
