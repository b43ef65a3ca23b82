/*
 * Turns the text of an action link into numbers and back. A text is checked for its header, then
 * split at commas into groups of five, which go either into a 1-based record or, after an edit,
 * into newly written text. The text itself is the only store, so an edit parses and rewrites it
 * whole. The header check must come before readGroups, which cuts off the header's length without
 * looking at it.
 */
#include "app/circuit/action_link_data.h"

#include "shared/text_building.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace relaywright {

namespace {

// Gives at least one item: no text yields one empty item, and a trailing comma adds an empty last
// one, so "1,2," gives three.
std::vector<std::string> splitAtCommas(std::string_view text)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        items.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return items;
        start = comma + 1;
    }
}

// A number item's value rounded to the nearest integer; anything that is not
// a number reads 0, as do values beyond the 32-bit range.
int32_t itemValue(const std::string& item)
{
    bool ok = false;
    const double value = QString::fromStdString(item).trimmed().toDouble(&ok);
    // The range test comes before lround, whose result is unspecified when it does not fit a long.
    // Halves round away from zero: "2.5" reads 3 and "-2.5" reads -3.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 2147483647.0) return 0;
    return static_cast<int32_t>(std::lround(value));
}

// The groups of a link's text after its header; nullopt when the rest is not
// a non-empty whole number of groups.
std::optional<std::vector<ActionLinkGroup>> readGroups(std::string_view text)
{
    const std::vector<std::string> items = splitAtCommas(text.substr(kActionLinkHeader.size()));
    // One item too many or too few spoils the whole text: seven items give no groups, not one
    // group and a rest.
    if (items.size() % 5 != 0 || (items.size() == 1 && items.front().empty())) return std::nullopt;
    std::vector<ActionLinkGroup> groups;
    for (size_t i = 0; i + 4 < items.size(); i += 5)
        groups.push_back({itemValue(items[i]), itemValue(items[i + 1]), itemValue(items[i + 2]),
                          itemValue(items[i + 3]), itemValue(items[i + 4])});
    return groups;
}

std::string linkText(const std::vector<ActionLinkGroup>& groups)
{
    // The header already ends in a comma, so the first number follows it directly; `first` keeps a
    // sixth comma out.
    std::string text(kActionLinkHeader);
    bool first = true;
    for (const ActionLinkGroup& g : groups)
        for (const int32_t value : {g.classType, g.rung, g.column, g.plane, g.action}) {
            if (!first) text += ',';
            text += std::to_string(value);
            first = false;
        }
    return text;
}

bool namesACell(const ActionLinkGroup& g)
{
    // Only lower bounds can be tested here, as no diagram size is at hand; linkActionsToPerform
    // tests the upper ones.
    return g.classType > 0 && g.rung > 0 && g.column > 0 && (g.plane == 0 || g.plane == 1) && g.action >= 0;
}

} // namespace

bool hasActionLinkHeader(std::string_view text)
{
    if (text.size() < kActionLinkHeader.size()) return false;
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(kActionLinkHeader.size())).toUpper() ==
           QString::fromUtf8(kActionLinkHeader.data(), static_cast<qsizetype>(kActionLinkHeader.size()));
}

rw::PBASSIGNMENT ParseActionLinkData(std::string_view text)
{
    rw::PBASSIGNMENT record{};
    if (!hasActionLinkHeader(text)) return record;
    const auto groups = readGroups(text);
    if (!groups) return record;
    // Groups past the tenth are left out: twelve groups give EntryCount 10.
    const size_t count = std::min<size_t>(groups->size(), kActionLinkMaxGroups);
    for (size_t i = 0; i < count; ++i) {
        const ActionLinkGroup& g = (*groups)[i];
        record.ClassType[i + 1] = g.classType;
        record.Rung[i + 1] = g.rung;
        record.Column[i + 1] = g.column;
        record.Plane[i + 1] = g.plane;
        record.Action[i + 1] = g.action;
    }
    record.EntryCount = static_cast<int32_t>(count);
    return record;
}

rw::PBASSIGNMENT linkActionsToPerform(std::string_view text, const rw::DIAGRAMSIZE& size)
{
    constexpr std::array<int32_t, 5> kFamilies = {16, 2, 10, 19, 14};
    const rw::PBASSIGNMENT parsed = ParseActionLinkData(text);
    rw::PBASSIGNMENT kept{};
    int32_t n = 0;
    for (int32_t i = 1; i <= parsed.EntryCount; ++i) {
        const bool family = std::find(kFamilies.begin(), kFamilies.end(), parsed.ClassType[i]) != kFamilies.end();
        const bool inside = parsed.Rung[i] >= 1 && parsed.Rung[i] <= size.Rungs && parsed.Column[i] >= 1 &&
                            parsed.Column[i] <= size.Columns && (parsed.Plane[i] == 0 || parsed.Plane[i] == 1);
        if (!family || !inside) continue;
        // Kept entries close up: when 1 and 3 pass and 2 fails, they become 1 and 2.
        ++n;
        kept.ClassType[n] = parsed.ClassType[i];
        kept.Rung[n] = parsed.Rung[i];
        kept.Column[n] = parsed.Column[i];
        kept.Plane[n] = parsed.Plane[i];
        kept.Action[n] = parsed.Action[i];
    }
    kept.EntryCount = n;
    return kept;
}

int32_t AccessActionLinkData(std::string& text, int32_t operation, int32_t n, ActionLinkGroup& group)
{
    if (!hasActionLinkHeader(text)) return -1;
    if (operation == 3) {
        // Append accepts what the other operations refuse: after a bare header or malformed groups
        // it starts from an empty list, and the rewritten text holds just the new group.
        auto groups = readGroups(text).value_or(std::vector<ActionLinkGroup>{});
        if (groups.size() >= static_cast<size_t>(kActionLinkMaxGroups)) return 0;
        if (!namesACell(group)) return -1;
        groups.push_back(group);
        text = linkText(groups);
        return static_cast<int32_t>(groups.size());
    }
    auto groups = readGroups(text);
    if (!groups) return -1;
    const int32_t count = static_cast<int32_t>(groups->size());
    if (operation == 0) return count;
    if (n < 1 || n > count) return -1;
    switch (operation) {
    case 1:
        group = (*groups)[n - 1];
        return 0;
    case 2:
        (*groups)[n - 1] = group;
        text = linkText(*groups);
        return 0;
    case 4:
        // A bare header would not parse, so removing the last group leaves a group of zeros; the
        // count stays 1, and linkActionsToPerform drops it because 0 is no listed family.
        if (count == 1) {
            text = rw::joined({kActionLinkHeader, "0,0,0,0,0"});
        } else {
            groups->erase(groups->begin() + (n - 1));
            text = linkText(*groups);
        }
        return 0;
    default:
        return -1;
    }
}

} // namespace relaywright
