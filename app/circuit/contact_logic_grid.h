#pragma once
// The contact logic of a multi-position switch as plain state: one row per
// assigned contact, one cell per switch position, read from and written to
// the position masks of the switch's assignment records (mask A: operated,
// or contact 1 closed for a two-contact block; mask B: contact 2 closed).
// Every row is shown and written by its contact's class, so what the grid
// shows is what "Ok" stores.

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {

inline constexpr int32_t kTwoContactBlockClass = 71;

// Positions of a multi-position switch class: 37..43 give 2..8, 44 gives 3,
// any other class 0.
int32_t GetSwitchPositionCount(int32_t symbolClass);
inline constexpr const char* kContactActivated = "Activated";
inline constexpr const char* kFirstContactClosed = "#1 Closed";
inline constexpr const char* kSecondContactClosed = "#2 Closed";

struct ContactLogicRow {
    int32_t assignment = 0;   // the record's index
    int32_t contactClass = 0; // the class of the contact cell's symbol
    std::string type, description, location;
    std::vector<std::string> cells; // one per switch position
};

struct ContactLogicGrid {
    int32_t assignmentNumber = 0; // the switch cell's assignment pointer
    int32_t positions = 0;
    int32_t contacts = 0;
    std::string switchDescription;
    std::vector<ContactLogicRow> rows;
};

// The grid of the switch in that cell (no rows when it has no contacts).
ContactLogicGrid ReadContactLogicGrid(int32_t rung, int32_t plane, int32_t column);
// What a click makes of a cell: a two-contact block cycles empty, "#1 Closed",
// "#2 Closed"; any other contact toggles "Activated".
std::string NextContactLogicCell(int32_t contactClass, const std::string& text);
// Writes both masks of every row's record; bits of positions without a cell are cleared.
void WriteContactLogicGrid(const ContactLogicGrid& grid);

} // namespace relaywright
