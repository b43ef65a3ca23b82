#pragma once
// What the diagram information reports write, as plain functions of plain
// values: the device families of the general report with their (class type,
// class) pairs, headings, the symbol line of a placed device, the columns and
// rows of its contact table, and the small value texts.
//
// Numbers inside running lines are written without added blanks; numbers in
// table cells (rungs, columns, delays) carry one leading blank when positive.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

enum class ReportFamily : uint8_t { Relays, Loads, PushButtons, MultiPositionSwitches, Counters };

struct ClassPair {
    int32_t classType = 0;
    int32_t symbolClass = 0;
    bool operator==(const ClassPair&) const = default;
};

struct ReportFamilyPairs {
    ReportFamily family;
    std::string_view pairs; // two-digit class type and class, pair after pair
};
// The families in report order with their pairs texts.
const std::array<ReportFamilyPairs, 5>& reportFamilies();
// Every pair of a pairs text, in order (the last pair needs no blank after it).
std::vector<ClassPair> classPairsOf(std::string_view pairs);
// All pairs of all families (the progress advances 100 / this per pair).
int32_t reportPairCount();

// The heading above the devices of one pair.
std::string familyHeading(ReportFamily family, std::string_view classTypeName, std::string_view className);

// Stuck code of a cell's first contact set as the coil state: 3 "Coil Open",
// 4 "Coil Shorted", else "Normal".
std::string coilStateText(int32_t stuckCode);
std::string yesNoText(bool yes);
// "NC" for class 2 in the motors, horns and indicators table, for class 23 in
// the others; else "NO".
std::string contactTypeText(ReportFamily family, int32_t childClass);
// "Vertical" for plane 0, "Horizontal" for plane 1.
std::string planeName(int32_t plane);
// A number in a table cell: one leading blank when positive.
std::string tableNumber(double value);
// A number inside a running line, as short as it reads back.
std::string lineNumber(double value);

// A placed device (parent cell) or an assigned contact (child cell).
struct ReportCell {
    int32_t rung = 0;
    int32_t plane = 0;
    int32_t column = 0;
    int32_t symbolClass = 0;
    std::string description;
    int32_t stuckCode = 0;
    float delayOn = 0.0f;
    float delayOff = 0.0f;
    int32_t contacts = 0;    // parents: number of assignments
    bool maintained = false; // push buttons: the symbol is a maintained one
    bool delayed = false;    // children: the assignment reacts delayed
    int32_t positionMask = 0; // children of multi-position switches: bit p - 1 = closed in position p
};

// The dark red line of a placed device.
std::string deviceLine(ReportFamily family, const ReportCell& cell);

struct ReportColumn {
    std::string heading;
    int32_t widthInCharacters = 0;
};
// The contact table of a parent of `parentClass`.
std::vector<ReportColumn> contactTableColumns(ReportFamily family, int32_t parentClass);
// One row of it for an assigned contact.
std::vector<std::string> contactTableRow(ReportFamily family, int32_t parentClass, const ReportCell& child);
// Column edges x0 < x1 < ... from `left` at `characterWidth` pixels a character.
std::vector<int32_t> columnEdges(int32_t left, int32_t characterWidth, const std::vector<ReportColumn>& columns);

} // namespace relaywright
