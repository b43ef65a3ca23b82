#pragma once
// Wire numbering: every node of wire cells gets one number, written as the
// description text of the wire cells at its ends. The numbering floods a
// wires-only flow map node by node (scratch bit 0 of the masks marks the
// node, bit 1 the cells already scanned), so it never runs while the power
// is on. Locked labels keep their text and their numbers are not given out
// again.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rw16 {

// The number formats of the wire-number dialog.
enum WireNumberFormat : int32_t {
    kSequentialNumber = 0,
    kRungAndSequentialNumber = 1,
    kRungAndLowercaseLetter = 2,
    kRungAndUppercaseLetter = 3,
};

struct WireNumberOptions {
    int32_t format = kSequentialNumber;
    std::string prefix;
    std::string base;
    std::string suffix;
    int32_t separator = 0; // 0 none, 1 space, 2 dash, 3 period
    bool separateConnections = false;
    bool extraLabels = false;
};

enum class WireNumbering { Numbered, RefusedDuringRun };

// A wire number: prefix, separator, [rung number], running value, separator,
// suffix; empty for an unknown format.
std::string formatWireNumber(int32_t format, std::string_view prefix, std::string_view suffix, int32_t separator,
                             int32_t rungNumber, std::string_view runningValue);
// The first running value of the format for the base.
std::string wireNumberStartValue(int32_t format, std::string_view base);
// The running value after `value`: numbers count on, letters run a..z, aa...
std::string advanceWireNumberValue(int32_t format, std::string_view value);
// 1-based position of the text in the list comparing trimmed and upper-cased;
// 0 when absent.
int32_t findWireNumberInList(const std::vector<std::string>& list, std::string_view text);

WireNumbering generateWireNumbers(const WireNumberOptions& options);

// The distinct wire numbers of the wire cells, in cell order (rungs, columns,
// planes), each with the number of cells that carry it (compared trimmed and
// upper-cased; the first spelling is kept).
struct DistinctWireNumbers {
    std::vector<std::string> numbers;
    std::vector<int32_t> counts;
};
DistinctWireNumbers distinctWireNumbers();

} // namespace rw16
