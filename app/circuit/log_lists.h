#pragma once
// The two log lists of the second window, listLog(0) (the simulation log)
// and listLog(1) (the troubleshooting log), as the engine writes them (newest
// line on top), and their files: a log saved is its lines top to bottom,
// each ending in CR LF; a log opened takes a file's lines (LF or CR LF) in
// the same order.
//
// The lists are registered windows (platform/user); the routines reach them
// by handle, so they run headless over any list box a test registers.

#include "platform/user/user.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

inline constexpr int32_t kSimulationLogList = 0;
inline constexpr int32_t kTroubleshootingLogList = 1;

// Hands the list and its status label of log 0 or 1 to the engine
// (SETLOGHWNDS); 0 and 0 take them back.
void SetLogWindows(int32_t log, user::HWND list, user::HWND status);
user::HWND LogListWindow(int32_t log);
// Empties the list of a log (nothing without one).
void ClearLogList(int32_t log);
// The list's lines top to bottom (in the code page).
std::vector<std::string> LogListLines(int32_t log);

// A log file's bytes and the lines a file holds.
std::string logFileText(const std::vector<std::string>& lines);
std::vector<std::string> logFileLines(std::string_view bytes);

// Writes the list of `log` to `path` (the file replaced only once the whole
// log is written); false after the error's message.
bool WriteLogFile(int32_t log, const std::string& path);
// Fills the list of `log` from `path`, raising the log's line limit to the
// lines read; false after the error's message (the list is left alone).
bool ReadLogFile(int32_t log, const std::string& path);

} // namespace relaywright
