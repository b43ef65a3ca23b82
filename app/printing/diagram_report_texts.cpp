/*
 * Turns diagram values into the words, columns and rows of the reports without touching a printer.
 * A family picks the class pairs to look for, the wording of a device line and the shape of its
 * contact table. Table headings and table rows are built by two separate switches over the family
 * and meet by position, so a change to one needs the same change in the other. `columnEdges` then
 * turns the widths into pixel positions.
 */
#include "app/printing/diagram_report_texts.h"

#include "app/circuit/contact_logic_grid.h"
#include "app/settings/settings_ini.h"
#include "shared/le_codec.h"
#include "shared/text_building.h"

#include <charconv>

namespace relaywright {

namespace {

constexpr int32_t kStandardRelay = 7;
constexpr int32_t kSwitchNormallyClosed = 2;
constexpr int32_t kContactNormallyClosed = 23;
constexpr int32_t kCoilOpen = 3;
constexpr int32_t kCoilShorted = 4;

// Leading digits of `text` from `at` as a number; advances `at` past them.
bool readNumber(std::string_view text, size_t& at, int32_t& value)
{
    while (at < text.size() && text[at] == ' ') ++at;
    // `from_chars` accepts no leading blanks, hence the loop above; it reads "07" as 7 and fails
    // at the end of the text.
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (result.ec != std::errc()) return false;
    at = static_cast<size_t>(result.ptr - text.data());
    return true;
}

std::string placeText(const ReportCell& cell)
{
    return "  - Description:" + cell.description + ",  Rung:" + lineNumber(cell.rung) + ",  Col:" +
           lineNumber(cell.column) + ",  " + planeName(cell.plane);
}

} // namespace

const std::array<ReportFamilyPairs, 5>& reportFamilies()
{
    static const std::array<ReportFamilyPairs, 5> families{{
        {ReportFamily::Relays, "07 07 07 10 07 11 07 12 07 13 08 15"},
        {ReportFamily::Loads, "18 35 18 36 03 04 04 05 "},
        {ReportFamily::PushButtons, "14 31 14 32 "},
        {ReportFamily::MultiPositionSwitches, "19 37 19 38 19 39 19 40 19 41 19 42 19 43 19 44 "},
        {ReportFamily::Counters, "20 55 20 56"},
    }};
    return families;
}

// "20 55 20 56" gives {20, 55} and {20, 56}. A trailing blank adds nothing because no digits
// follow it; a class type without a class after it is dropped.
std::vector<ClassPair> classPairsOf(std::string_view pairs)
{
    std::vector<ClassPair> found;
    size_t at = 0;
    ClassPair pair;
    while (readNumber(pairs, at, pair.classType) && readNumber(pairs, at, pair.symbolClass)) found.push_back(pair);
    return found;
}

int32_t reportPairCount()
{
    // The table above yields 6 + 4 + 2 + 8 + 2 = 22 pairs.
    int32_t count = 0;
    for (const ReportFamilyPairs& family : reportFamilies())
        count += static_cast<int32_t>(classPairsOf(family.pairs).size());
    return count;
}

std::string familyHeading(ReportFamily family, std::string_view classTypeName, std::string_view className)
{
    const std::string type = rw::le::trim(classTypeName);
    const std::string name = rw::le::trim(className);
    if (family == ReportFamily::Counters) return name;
    // A load whose type and class names are equal is named once, so "Horn" and "Horn" give "Horns"
    // and not "Horns, Horn".
    if (family == ReportFamily::Loads && type == name) return type + "s";
    return type + "s, " + name;
}

std::string coilStateText(int32_t stuckCode)
{
    if (stuckCode == kCoilOpen) return "Coil Open";
    if (stuckCode == kCoilShorted) return "Coil Shorted";
    return "Normal";
}

std::string yesNoText(bool yes) { return yes ? "Yes" : "No"; }

std::string contactTypeText(ReportFamily family, int32_t childClass)
{
    // The closed class differs by family, so class 2 reads "NC" for a load but "NO" for a relay.
    const int32_t closedClass = family == ReportFamily::Loads ? kSwitchNormallyClosed : kContactNormallyClosed;
    return childClass == closedClass ? "NC" : "NO";
}

std::string planeName(int32_t plane) { return plane == 0 ? "Vertical" : "Horizontal"; }

// The value passes through single precision, so whole numbers above 16777216 may lose their last
// digits.
std::string lineNumber(double value) { return iniSingleText(static_cast<float>(value)); }

std::string tableNumber(double value) { return rw::joined({value > 0 ? " " : "", lineNumber(value)}); }

std::string deviceLine(ReportFamily family, const ReportCell& cell)
{
    const std::string contacts = lineNumber(cell.contacts);
    switch (family) {
    case ReportFamily::Relays:
        return placeText(cell) + ",  Coil:" + coilStateText(cell.stuckCode) + ",  Delay On: " +
               lineNumber(cell.delayOn) + " Sec,  Delay Off:" + lineNumber(cell.delayOff) +
               " Sec,  Contacts:" + contacts;
    case ReportFamily::Loads:
        return placeText(cell) + ",  Status:" + coilStateText(cell.stuckCode) +
               ",  Total Switches Associated:" + contacts;
    case ReportFamily::PushButtons:
        return placeText(cell) + ",  Maintained:" + yesNoText(cell.maintained) +
               ",  Locked:" + yesNoText(cell.stuckCode != 0) + ", Contacts:" + contacts;
    case ReportFamily::MultiPositionSwitches: return placeText(cell) + ", Contacts:" + contacts;
    case ReportFamily::Counters:
        return placeText(cell) + ",  Coil:" + coilStateText(cell.stuckCode) + ",  Contacts:" + contacts;
    }
    // Reached just for a value outside the enumeration.
    return {};
}

std::vector<ReportColumn> contactTableColumns(ReportFamily family, int32_t parentClass)
{
    const std::string first = family == ReportFamily::Loads ? "Switch Description" : "Contact Description";
    std::vector<ReportColumn> columns{{first, 50}, {"Rung", 9}, {"Column", 11}, {"Orientation", 14}};
    switch (family) {
    case ReportFamily::Relays:
        // Unused columns keep an empty heading and their width, so each family without position
        // columns spans 137 characters.
        columns.insert(columns.end(),
                       {{"Type", 11}, {"Locked", 11}, {parentClass == kStandardRelay ? "Reaction" : "", 13}, {"", 18}});
        break;
    case ReportFamily::Loads:
        columns.insert(columns.end(), {{"Type", 11}, {"Locked", 11}, {"Delay On", 13}, {"Delay Off", 18}});
        break;
    case ReportFamily::PushButtons:
    case ReportFamily::Counters:
        columns.insert(columns.end(), {{"Type", 11}, {"Locked", 11}, {"", 13}, {"", 18}});
        break;
    case ReportFamily::MultiPositionSwitches:
        columns.insert(columns.end(), {{"Type", 7}, {"Locked", 10}, {"Pos:", 5}});
        // Each position adds 3 characters to the 106 before it, so 8 positions make 130.
        for (int32_t p = 1; p <= GetSwitchPositionCount(parentClass); ++p) columns.push_back({std::to_string(p), 3});
        break;
    }
    return columns;
}

std::vector<std::string> contactTableRow(ReportFamily family, int32_t parentClass, const ReportCell& child)
{
    // These six cells match the four common columns plus Type and Locked, which each family puts
    // next.
    std::vector<std::string> row{child.description,
                                 tableNumber(child.rung),
                                 tableNumber(child.column),
                                 planeName(child.plane),
                                 contactTypeText(family, child.symbolClass),
                                 yesNoText(child.stuckCode != 0)};
    switch (family) {
    case ReportFamily::Relays:
        row.push_back(parentClass == kStandardRelay ? (child.delayed ? "Delayed" : "Instant") : "");
        row.push_back("");
        break;
    case ReportFamily::Loads:
        row.push_back(tableNumber(child.delayOn) + " Sec");
        row.push_back(tableNumber(child.delayOff) + " Sec");
        break;
    case ReportFamily::PushButtons:
    case ReportFamily::Counters: row.insert(row.end(), {"", ""}); break;
    case ReportFamily::MultiPositionSwitches:
        // The "Pos:" column is just a label in the heading row, so its cell stays empty.
        row.push_back("");
        // A mask of 5 puts an "x" under positions 1 and 3 and leaves the rest empty.
        for (int32_t p = 1; p <= GetSwitchPositionCount(parentClass); ++p)
            row.push_back((child.positionMask >> (p - 1)) & 1 ? "x" : "");
        break;
    }
    return row;
}

// Returns one edge more than there are columns: from left 125 at 10 pixels a character, widths 50
// and 9 give 125, 625 and 715.
std::vector<int32_t> columnEdges(int32_t left, int32_t characterWidth, const std::vector<ReportColumn>& columns)
{
    std::vector<int32_t> edges{left};
    for (const ReportColumn& column : columns) edges.push_back(edges.back() + column.widthInCharacters * characterWidth);
    return edges;
}

} // namespace relaywright
