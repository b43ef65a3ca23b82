#pragma once
// Starting programs, documents and addresses, and short waits that keep the
// window messages running.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

// ShellExecuteOpen's answers besides an error number.
inline constexpr int32_t kShellNoProcess = -1; // handed to the desktop: nothing to wait for
inline constexpr int32_t kShellProcessStarted = 0;

// Opens the trimmed `file`: an executable file is started as a process with
// `parameters` split into an argument list (quotes group; never through a
// shell), anything else (a document, a folder, an address) is handed to the
// desktop's handler. With `wait` the call returns when the started process
// has ended, letting window messages run meanwhile. Returns
// kShellProcessStarted for a process, kShellNoProcess for a hand-over, or an
// errno value (ENOENT: no such file; ENOEXEC: could not be started or opened).
int32_t ShellExecuteOpen(std::string_view file, std::string_view parameters, bool wait);
// Starts the executable `program` with `arguments`, each passed as it
// stands (no shell, no splitting), and returns when it has ended, letting
// window messages run meanwhile: kShellProcessStarted, or ENOENT (no such
// file) or ENOEXEC (not started). `started`, when given, gets the process id
// once the program runs (for EndProgram).
int32_t RunProgramAndWait(std::string_view program, const std::vector<std::string>& arguments,
                          const std::function<void(int64_t processId)>& started = {});
// Ends a process this program started (its id from RunProgramAndWait).
void EndProgram(int64_t processId);
// How a hyperlink's (trimmed) target opens: a web or mail address (http,
// https, ftp, mailto; "www." counts as http), an existing file or folder (a
// path or a "file:" address), an executable file (a path, or a bare program
// name found where programs are), or nothing.
enum class LinkTargetKind { Address, File, Program, Unknown };
struct LinkTarget {
    LinkTargetKind kind = LinkTargetKind::Unknown;
    std::string opened; // the address, or the file's absolute path (UTF-8)
};
LinkTarget classifyHyperlinkTarget(std::string_view trimmedTarget);
// Opens a hyperlink's trimmed target, never through a shell: an address or
// a file goes to the desktop's opener (as one argument); a program starts
// directly, without arguments, only when `mayStart` (given its file name)
// says yes. 0 opened or declined, -1 refused or failed.
int32_t OpenHyperlinkTarget(std::string_view target, const std::function<bool(const std::string& name)>& mayStart);

// Lets window messages run until `seconds` have passed (nothing for 0 or less).
void WaitSeconds(float seconds);
// The tick count; when `previous` is 0 or more, the first reading that differs from it.
uint32_t GetNextTickCount(int64_t previous);

} // namespace relaywright
