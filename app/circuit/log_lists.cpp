/*
 * Keeps the handles of two list boxes in one shared array and moves their lines between the boxes
 * and files. SetLogWindows has to register a list first: until then, and for a log number other
 * than 0 or 1, LogListWindow answers 0, which reads as an empty list. Saving goes from list to
 * lines to one CR LF text; opening runs the other way and clears the list once the file has been
 * read.
 */
#include "app/circuit/log_lists.h"

#include "app/dialogs/message_box.h"
#include "app/files/paths.h"
#include "engine/rw16.h"
#include "shared/writer/file_replace.h"

#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

namespace relaywright {

namespace {

// Indexed by log number and 0 until a handle is stored. The index is not checked here, so callers
// go through validLog first.
std::array<user::HWND, 2>& listWindows()
{
    static std::array<user::HWND, 2> windows{};
    return windows;
}

bool validLog(int32_t log) { return log == kSimulationLogList || log == kTroubleshootingLogList; }

void showFileError(const std::string& description, std::string_view action)
{
    ShowMessageBoxSimple("The error '" + description + "' has occurred while trying to " + std::string(action) +
                             " the log file.",
                         msgbox::kOk, msgbox::kIconWarning, 0, "", nullptr);
}

} // namespace

void SetLogWindows(int32_t log, user::HWND list, user::HWND status)
{
    if (!validLog(log)) return;
    listWindows()[static_cast<size_t>(log)] = list;
    SETLOGHWNDS(log, list, status);
}

user::HWND LogListWindow(int32_t log) { return validLog(log) ? listWindows()[static_cast<size_t>(log)] : 0; }

void ClearLogList(int32_t log)
{
    if (const user::HWND list = LogListWindow(log)) user::ListBox_ResetContent(list);
}

std::vector<std::string> LogListLines(int32_t log)
{
    std::vector<std::string> lines;
    const user::HWND list = LogListWindow(log);
    const int count = list ? user::ListBox_GetCount(list) : 0;
    for (int i = 0; i < count; ++i) {
        const int length = user::ListBox_GetTextLen(list, i);
        // A negative length is an error answer, not a size, so the item is left out.
        if (length < 0) continue;
        // One char more than the length, for the terminating NUL that comes with the text; the
        // resize below drops it again.
        std::string line(static_cast<size_t>(length) + 1, '\0');
        user::ListBox_GetText(list, i, line.data(), length + 1);
        line.resize(static_cast<size_t>(length));
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string logFileText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// "a\r\n\r\nb" gives "a", "" and "b": empty lines inside are kept and a last line needs no LF.
// "a\r\n" gives just "a", as nothing is left after its LF.
std::vector<std::string> logFileLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        // Without this stop npos + 1 would wrap to 0, nothing would be removed and the last line
        // would be added without end.
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

bool WriteLogFile(int32_t log, const std::string& path)
{
    const std::string text = logFileText(LogListLines(log));
    std::string error;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (rw::writeFileReplacing(toFileSystemPath(path), {bytes, text.size()}, &error)) return true;
    showFileError(error, "save");
    return false;
}

bool ReadLogFile(int32_t log, const std::string& path)
{
    std::ifstream file(toFileSystemPath(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.is_open() || file.bad()) {
        showFileError(std::system_category().message(errno), "load");
        return false;
    }
    const std::vector<std::string> lines = logFileLines(bytes);
    ClearLogList(log);
    const user::HWND list = LogListWindow(log);
    for (const std::string& line : lines) user::ListBox_AddString(list, line.c_str());
    const auto count = static_cast<int32_t>(lines.size());
    // The limit is raised but not lowered: 500 lines under a limit of 200 make it 500, while 50
    // lines leave it at 200.
    if (GETLOGMAXLINES(log) < count) SETLOGMAXLINES(log, count);
    return true;
}

} // namespace relaywright
