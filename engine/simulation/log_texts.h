#pragma once
// The texts of the simulation and troubleshooting logs: time splits and
// elapsed-time texts, component names, class names and cell places.

#include <cstdint>
#include <string>
#include <string_view>

namespace rw16 {

struct FullTime {
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t hundredths = 0; // 0..99 (or -99..0): a rounded 100 carries into the seconds
};
// Negative seconds give negative parts.
FullTime fullTimeFromSeconds(float seconds);
// "h<hours>:m<minutes>:s<seconds>.<two-digit hundredths>".
std::string elapsedTimeText(float seconds);

// A signed number with a blank in place of the plus sign: " 5", "-5".
std::string signedNumberText(int32_t value);

// The name of a component by its description-text pointer: empty below 1,
// `fallback` for 0, else the description on one line, blanks collapsed once
// and trimmed.
std::string logComponentText(int32_t description, std::string_view fallback);
std::string commonNameOfSymbolClass(int32_t symbolClass);
// "Vertical" for plane 0, "Horizontal" for plane 1, else empty.
std::string gridPositionDescription(int32_t plane);

std::string simulationEventText(int32_t event, int32_t number);

// Puts a line on top of a log's list window, keeping at most its maximum.
void addLogLine(int32_t log, std::string_view text);

} // namespace rw16
