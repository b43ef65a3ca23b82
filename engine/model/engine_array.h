#pragma once
// A global engine table with inclusive bounds, as the main program sees it
// through the SIZE…/RESIZE…/GETUB… exports. Elements start value-initialised
// (zeroed). Every access is bounds-checked: `at` answers nullptr outside the
// bounds so an export can ignore a bad index instead of touching stray memory.

#include <cstddef>
#include <cstdint>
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
        upper_ = upper;
        items_.resize(upper >= lower_ ? static_cast<size_t>(upper - lower_ + 1) : 0, T{});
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

} // namespace rw16
