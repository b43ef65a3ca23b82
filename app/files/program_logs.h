#pragma once
// The program's text logs ("Relaywright Startup Log.txt" and the others) in
// the program files folder: one trimmed CR LF line at a time on the log's
// descriptor, which stays open (appending) until the log is begun anew or its
// folder changes; a log that failed once stays silent until the program
// starts again. While a LogBatching lives, the lines of its log are gathered
// in memory and a thread of its own writes them, one write a batch, each
// line at most kLogBatchDelayMs after it was logged: a network home pays a
// round trip a call, and a step that hangs still finds its line on disk.
// Any thread may log.

#include <cstdint>
#include <string>
#include <string_view>

namespace relaywright {

enum LogKind : int32_t { kStartupLog = 1, kPrintLog = 2, kLoadProjectLog = 3 };

// How long a batched line waits in memory at most.
inline constexpr int kLogBatchDelayMs = 250;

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

// Batches the lines of one log for its lifetime (the start-up's); its end
// writes what is gathered and joins the writer. One log at a time: while
// another batching runs, it does nothing.
class LogBatching {
public:
    explicit LogBatching(int32_t kind);
    ~LogBatching();
    LogBatching(const LogBatching&) = delete;
    LogBatching& operator=(const LogBatching&) = delete;

private:
    bool began_ = false;
};
// Writes the gathered lines and ends the batching thread: for an end of the
// program that leaves no scope (a signal's, a lost display's); exit() does it
// by itself. Nothing when no batching runs.
void EndLogBatching();

} // namespace relaywright
