// The troubleshooting log: what the trainee does with probes, clips,
// replacements and switches, each line stamped with the time of day.

#include "engine/rw16.h"

#include "engine/model/class_data_file.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/symbol_table.h"
#include "engine/simulation/clock.h"
#include "engine/simulation/log_settings.h"
#include "engine/simulation/log_texts.h"
#include "shared/text_building.h"

#include <array>
#include <cstdio>
#include <string>

namespace rw16 {
namespace {

const std::string kSeparator(48, '-');

// Pads to at least two digits and cuts nothing off: 5 gives 05, 123 stays 123.
std::string twoDigits(int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string clockTimeText(const ClockReading& reading)
{
    // Part seconds are dropped, not rounded: 45296789 ms gives 45296 s, which reads 12:34:56.
    const int32_t seconds = reading.millisecondsOfDay / 1000;
    return twoDigits(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
}

std::string dateText(const ClockReading& reading)
{
    char year[16];
    std::snprintf(year, sizeof year, "%04d", reading.year);
    // The order is month, day, year, with the year padded to four digits.
    return twoDigits(reading.month) + "-" + twoDigits(reading.day) + "-" + year;
}

void addLines(std::initializer_list<std::string> lines)
{
    for (const std::string& line : lines) addLogLine(kTroubleshootingLogIndex, line);
}

struct LoggedCell {
    // 0 stands for an empty or absent cell, -1 for a wire; values above 0 are symbols of the
    // table.
    int32_t symbol = 0;
    int32_t description = 0;
    int32_t symbolClass = 0;
};

LoggedCell loggedCell(int32_t rung, int32_t plane, int32_t column)
{
    const PackedCell* cell = ladderCell(rung, plane, column);
    if (!cell) return {};
    const int32_t symbol = cellValue(*cell, cellfield::kSymbolCode);
    // The class is looked up for table symbols alone, since the wire's -1 has no entry there.
    return {symbol, cellValue(*cell, cellfield::kDescriptionText), symbol > 0 ? symbolClassOf(symbol) : 0};
}

std::string componentName(const LoggedCell& cell)
{
    // A description given to the cell wins over the general name of its class.
    return cell.description > 0 ? logComponentText(cell.description, "") : commonNameOfSymbolClass(cell.symbolClass);
}

std::string wirePlace(int32_t rung, int32_t plane, int32_t column)
{
    return rw::joined({"Rung ", signedNumberText(rung), ", Column ", signedNumberText(column), ", ",
                       gridPositionDescription(plane)});
}

std::string connectionText(int32_t connection, int32_t symbolClass)
{
    const std::string* text = connectionDescription(connection, symbolClass);
    // A connection without a description gives an empty text, which connectionSide relies on.
    return text ? *text : std::string();
}

// Connections 5 and 6 of a class that names both alike are told apart by side.
std::string connectionSide(int32_t connection, int32_t symbolClass, int32_t plane)
{
    if (connection != 5 && connection != 6) return {};
    const std::string five = connectionText(5, symbolClass);
    // A side is added when both connections have the same name and that name is not empty;
    // otherwise the names already tell them apart.
    if (five.empty() || five != connectionText(6, symbolClass)) return {};
    if (plane == 0) return connection == 5 ? " (Upper Side)" : " (Lower Side)";
    return connection == 5 ? " (Left Side)" : " (Right Side)";
}

std::string probePlace(int32_t rung, int32_t plane, int32_t column, int32_t connection)
{
    const LoggedCell cell = loggedCell(rung, plane, column);
    // The wire test has to come before the test for 0 and below, which would otherwise swallow -1.
    if (cell.symbol == -1) return rw::joined({"wire, ", wirePlace(rung, plane, column)});
    if (cell.symbol <= 0) return {};
    // The description is put in quotes, the class name is not.
    const std::string component = cell.description > 0 ? rw::joined({"'", logComponentText(cell.description, ""), "'"})
                                                       : commonNameOfSymbolClass(cell.symbolClass);
    return component + " on connection " + connectionText(connection, cell.symbolClass) +
           connectionSide(connection, cell.symbolClass, plane);
}

// Empty when the cell holds nothing to replace.
std::string replacementText(int32_t rung, int32_t plane, int32_t column)
{
    const LoggedCell cell = loggedCell(rung, plane, column);
    if (cell.symbol == -1) return rw::joined({"The wire at ", wirePlace(rung, plane, column), ", has been replaced."});
    if (cell.symbol <= 0) return {};
    if (cell.description > 0)
        return rw::joined(
            {"<REPLACEMENT> The component '", logComponentText(cell.description, ""), "' has been replaced"});
    return rw::joined(
        {"<REPLACEMENT> The component class of ", commonNameOfSymbolClass(cell.symbolClass), " has been replaced"});
}

const char* operatedText(int32_t event)
{
    static constexpr std::array<const char*, 11> kTexts{
        " pressed", " released", " changed to position", " opened", " closed", " tripped",
        " opened",  " closed",   " toggled",             " and group activated", " and group deactivated"};
    // Event 10 is entry 0, so 12 gives " changed to position" and 20 the last entry. There is no
    // range check here; the caller passes 10 to 20 alone.
    return kTexts[static_cast<size_t>(event - 10)];
}

// Empty when the cell has no symbol.
std::string operatedSwitchText(int32_t event, int32_t rung, int32_t plane, int32_t column, int32_t position)
{
    const LoggedCell cell = loggedCell(rung, plane, column);
    if (cell.symbol <= 0) return {};
    std::string text = componentName(cell) + operatedText(event);
    // Event 12 is the one whose text ends in "position", so the number is added for it alone.
    if (event == 12) text.append(" ").append(signedNumberText(position));
    return text;
}

// Empty for a clip outside 1..8.
std::string clipText(int32_t clip, bool attached)
{
    static constexpr std::array<const char*, 4> kColours{"Red", "Green", "Blue", "Yellow"};
    if (clip < 1 || clip > 8) return {};
    // Clips go in pairs of one colour, odd numbers being #1 and even ones #2: clip 5 gives (5 - 1)
    // / 2 = 2, Blue, and 2 - 1 = 1; clip 8 gives Yellow #2.
    return rw::joined({kColours[static_cast<size_t>((clip - 1) / 2)], " clip #", std::to_string(2 - clip % 2),
                       attached ? " attached" : " removed"});
}

// The text after the time prefix; empty when the event adds no line.
std::string eventLineText(int32_t event, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6)
{
    // What a2 to a6 hold depends on the event. For 2 they are the probe, the cell's rung, plane
    // and column, and the connection; for 6 the cell starts at a2; for 10 to 20 the cell starts at
    // a2 and a5 is the switch position.
    switch (event) {
    case 2: return rw::joined({a2 == 0 ? "Green" : "Red", " probe attached to ", probePlace(a3, a4, a5, a6)});
    case 3: return std::string(a2 == 0 ? "Green" : "Red") + " probe removed";
    case 4: return a2 == 0 ? "Probe Mode (Power)" : "Probe Mode (Continuity)";
    case 5: return a2 != 0 ? "Probe Activity (ON)" : "Probe Activity (OFF)";
    case 6: return replacementText(a2, a3, a4);
    case 21: return clipText(a2, true);
    case 22: return clipText(a2, false);
    default:
        // This range keeps the index in operatedText within its 11 entries. Any other number gives
        // an empty text and so no line.
        if (event >= 10 && event <= 20) return operatedSwitchText(event, a2, a3, a4, a5);
        return {};
    }
}

} // namespace
} // namespace rw16

// Events 1, 7 and 9 write a block between separators and return; the others become one line with
// the time in front. Nothing happens while the log is disabled.
void ADDLINETOTROUBLESHOOTINGLOG(int32_t event, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6)
{
    using namespace rw16;
    if (logSettings(kTroubleshootingLogIndex).enabled == 0) return;
    // The clock is read once, so the date and time in an entry belong to the same moment.
    const ClockReading now = readClock();
    switch (event) {
    case 1: addLines({kSeparator, "Log Started:", dateText(now), kSeparator}); return;
    case 7: addLines({kSeparator, dateText(now), kSeparator}); return;
    case 9: addLines({kSeparator, dateText(now) + ", " + clockTimeText(now), kSeparator}); return;
    default: break;
    }
    const std::string text = eventLineText(event, a2, a3, a4, a5, a6);
    // An empty text means there is nothing to report, such as an operated switch in a cell without
    // a symbol; stopping here avoids a line that holds a time and nothing else.
    if (text.empty()) return;
    addLogLine(kTroubleshootingLogIndex, clockTimeText(now) + "    " + text);
}
