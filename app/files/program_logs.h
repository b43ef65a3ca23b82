#pragma once
// The program's text logs ("Relaywright Startup Log.txt" and the others) in
// the program files folder: one trimmed CR LF line at a time, each written
// by itself to the log's descriptor, which stays open (appending) until the
// log is begun anew or its folder changes; a log that failed once stays
// silent until the program starts again.

#include <cstdint>
#include <string>
#include <string_view>

namespace relaywright {

enum LogKind : int32_t { kStartupLog = 1, kPrintLog = 2, kLoadProjectLog = 3 };

// "Relaywright Startup Log.txt" and the others; "" for a kind out of range.
std::string logFileName(int32_t kind);
// The folder the logs lie in (the program files folder); set by the start-up.
void SetLogFolder(std::string_view folder);
// Writes `text` right-trimmed as one CR LF line to the log of `kind`, anew when
// `truncate`. Kinds outside 1..3, blank texts and a log that failed once are
// ignored; an error switches that log off until the program starts again.
void AppendLogLine(int32_t kind, std::string_view text, bool truncate = false);
// The date and time line that opens a log: "mm-dd-yyyy, hh:mm:ss".
std::string logDateTimeLine();
// Clears the failed-log flags and closes the logs (tests; a new start of the program).
void ResetLogFailures();

} // namespace relaywright
