// The simulation log (0) and the troubleshooting log (1): their settings, the
// list windows the lines go into, the status label and the simulation log's
// lines with their elapsed times.

#include "engine/rw16.h"

#include "engine/model/caller_text.h"
#include "engine/model/constants.h"
#include "engine/simulation/clock.h"
#include "engine/simulation/log_settings.h"
#include "engine/simulation/log_texts.h"
#include "platform/user/user.h"

#include <array>
#include <string>

namespace rw16 {
namespace {
// Both logs start zeroed: disabled, without windows and with a maximum of 0 lines, so the windows,
// the maximum and the enabled flag have to be set before lines can show.
LogSettings logs[2];
}

// Folding each other number onto the second entry keeps the index inside the array, negative
// numbers included.
LogSettings& logSettings(int32_t log) { return logs[log == kSimulationLogIndex ? 0 : 1]; }

// The newest line goes to index 0, so the oldest are at the end and are deleted from there. With a
// maximum of 3 and 4 lines after the insertion, index 3 goes. A maximum of 0 or below removes even
// the line just added.
void addLogLine(int32_t log, std::string_view text)
{
    const LogSettings& settings = logSettings(log);
    // The list box call needs a terminated string, which a string_view does not promise.
    const std::string line(text);
    user::ListBox_InsertString(settings.listWindow, 0, line.c_str());
    const int32_t keep = settings.maxLines > 0 ? settings.maxLines : 0;
    // The count is read once and then counted down here, so the loop ends even if a deletion
    // fails.
    for (int count = user::ListBox_GetCount(settings.listWindow); count > keep; --count)
        user::ListBox_DeleteString(settings.listWindow, count - 1);
}

std::string simulationEventText(int32_t event, int32_t number)
{
    // The position in the table is the event number, so a text inserted in the middle would
    // renumber those after it. Events 5 and 35 are also tested by number below.
    static constexpr std::array<const char*, 46> kTexts{
        "",
        "Energized",
        "DeEnergized",
        "Closed",
        "Opened",
        "Changed To Position",
        "Pressed",
        "Released",
        "Circuit Energized",
        "Circuit DeEnergized",
        "Main Breaker Tripped",
        "Toggled",
        "Counting Up",
        "Counting Down",
        "Reset Energized",
        "Reset DeEnergized",
        "Count Up Energized",
        "Count Up DeEnergized",
        "Count Down Energized",
        "Count Down DeEnergized",
        "Counter Reset",
        "Counter Tripped",
        "Set Energized",
        "Set DeEnergized",
        "Reset",
        "Set",
        "Latched",
        "Group Activated",
        "Group DeActivated",
        "Trigger Energized",
        "Trigger DeEnergized",
        "Activated",
        "DeActivated",
        "Delay Initiated",
        "Phase Loss",
        "Delay Cycle Started [",
        "Delay Cycle Completed",
        "Breaker Opened",
        "Breaker Closed",
        "Breaker Tripped",
        "Breaker Group Opened",
        "Breaker Group Closed",
        "Breaker Group Tripped",
        "Fuse Opened",
        "Fuse Closed",
        "Fuse Blown",
    };
    if (event < 0 || event >= static_cast<int32_t>(kTexts.size())) return {};
    // Only events 5 and 35 use the number. The blank before a number that is not negative comes
    // from signedNumberText: event 35 with 10 gives "Delay Cycle Started [ 10 Seconds ]".
    std::string text = kTexts[static_cast<size_t>(event)];
    if (event == 5) text += signedNumberText(number);
    if (event == 35) text += signedNumberText(number) + " Seconds ]";
    return text;
}

} // namespace rw16

using rw16::logSettings;

void SETLOGHWNDS(int32_t log, int32_t listWindow, int32_t labelWindow)
{
    rw16::LogSettings& settings = logSettings(log);
    settings.listWindow = listWindow;
    settings.labelWindow = labelWindow;
}

// Only stores the limit; lines already in the window are trimmed when addLogLine next runs.
void SETLOGMAXLINES(int32_t log, int32_t maxLines) { logSettings(log).maxLines = maxLines; }

int32_t GETLOGMAXLINES(int32_t log) { return logSettings(log).maxLines; }

void SETLOGENABLED(int32_t log, int32_t value)
{
    // Stored before the label is refreshed, because the label text is chosen from this value.
    logSettings(log).enabled = value;
    SETLOGSTATUSLABEL(log);
}

int32_t GETLOGENABLED(int32_t log) { return logSettings(log).enabled; }

void SETLOGSTATUSLABEL(int32_t log)
{
    if (log != rw16::kSimulationLogIndex) return;
    const rw16::LogSettings& settings = logSettings(log);
    // The power switch outranks the enabled flag, so a running log also reads as paused while the
    // power is off. The text is chosen at the time of the call and needs another call after the
    // power changes.
    const char* text = GETGLBPOWERSWITCH() != rw16::kPowerOn ? "Power Is Off - Log is Paused"
                       : settings.enabled != 0                ? "Log Is Running"
                                                              : "Log Is Paused";
    user::SetWindowTextA(settings.labelWindow, text);
}

void RESETLOGTIMER(int32_t log)
{
    // Other numbers are refused here, since logSettings would turn them into the troubleshooting
    // log and reset its times.
    if (log != rw16::kSimulationLogIndex && log != rw16::kTroubleshootingLogIndex) return;
    rw16::LogSettings& settings = logSettings(log);
    settings.startTime = settings.lastTime = rw16::timeOfDay();
}

void ADDLINETOSIMULATIONLOG(int32_t description, int32_t event, int32_t number, int32_t withTimes, float time)
{
    rw16::LogSettings& settings = logSettings(rw16::kSimulationLogIndex);
    if (settings.enabled == 0) return;
    // A negative description gives an empty name, and the event text then stands alone without a
    // leading comma.
    std::string line = rw16::logComponentText(description, "<No Component Description>");
    if (event != 0) {
        const std::string eventText = rw16::simulationEventText(event, number);
        line = line.empty() ? eventText : line + ", " + eventText;
    }
    // Exactly -1 is kLogTimeNow and asks for the present time; another value is taken as the time
    // of the line.
    if (time == -1.0f) time = rw16::timeOfDay();
    // First the time since the reset, then the time since the previous line. With a start of 100,
    // a last time of 130 and a line at 142.5, they read "h0:m0:s42.50 / h0:m0:s12.50".
    if (withTimes != 0)
        line += ", " + rw16::elapsedTimeText(time - settings.startTime) + " / " +
                rw16::elapsedTimeText(time - settings.lastTime);
    // Must follow the text above, or the second time would be zero. It also moves on for lines
    // without times, but not while the log is disabled.
    settings.lastTime = time;
    rw16::addLogLine(rw16::kSimulationLogIndex, line);
}
