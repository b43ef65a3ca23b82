#pragma once
// The data text of a document's simulation action link: the header
// "[SIMULATIONACTION_LINK],,,,," followed by groups of five numbers, all
// joined by ",": class type, rung, column, plane, action code (the panel
// button coding, panel_button_rules.h). A link holds at most ten groups.
//
// The text is document content, so reading it never trusts it: a text that
// is not a valid link reads as a link without actions.

#include "shared/records/ladindex.h"
#include "shared/records/panel.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace relaywright {

inline constexpr std::string_view kActionLinkHeader = "[SIMULATIONACTION_LINK],,,,,";
inline constexpr int32_t kActionLinkMaxGroups = 10;

// True when the text starts with the header (letter case ignored).
bool hasActionLinkHeader(std::string_view text);

// The link's actions as a panel-button record: caption blank, entries 1..n,
// EntryCount n; n = 0 when the text is not a valid link.
rw::PBASSIGNMENT ParseActionLinkData(std::string_view text);

// The actions a click performs: those of ParseActionLinkData that name one
// of the five operable families (16, 2, 10, 19, 14) in a cell of a diagram of
// `size`, in their order; the others are dropped before the engine sees them.
rw::PBASSIGNMENT linkActionsToPerform(std::string_view text, const rw::DIAGRAMSIZE& size);

// One action of a link, in the order the text stores it.
struct ActionLinkGroup {
    int32_t classType = 0;
    int32_t rung = 0;
    int32_t column = 0;
    int32_t plane = 0;
    int32_t action = 0;
};

// Operations on a link's text: 0 count, 1 read group n, 2 write group n,
// 3 append `group`, 4 remove group n. Results: the count (0), 0 (1, 2, 4),
// the new count or 0 when full (3); -1 when the header is missing, the
// groups are malformed (all but 3), n is out of range (1, 2, 4) or an
// appended group names no cell (3).
int32_t AccessActionLinkData(std::string& text, int32_t operation, int32_t n, ActionLinkGroup& group);

} // namespace relaywright
