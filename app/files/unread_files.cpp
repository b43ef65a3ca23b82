#include "app/files/unread_files.h"

#include "app/files/error_info.h"
#include "app/files/program_logs.h"
#include "app/files/service_calls.h"

#include <set>
#include <utility>

namespace relaywright {

namespace {

struct UnreadFiles {
    std::set<std::string> paths;     // could not be read
    std::set<std::string> unwritten; // this user may not write
    bool untold = false;
};

UnreadFiles& unreadFiles()
{
    static UnreadFiles files;
    return files;
}

// Logs `line` and has the user told, the first time `path` is noted in `noted`.
void noteFile(std::set<std::string>& noted, std::string_view path, const std::string& line)
{
    if (!noted.emplace(path).second) return;
    unreadFiles().untold = true;
    AppendLogLine(kStartupLog, line);
    callIfSet(unreadFilesNotice().fileNoted);
}

// One paragraph of the message: `heading`, each path whole, `closing`.
std::string fileList(const std::set<std::string>& paths, const char* heading, const char* closing)
{
    if (paths.empty()) return {};
    std::string text = std::string(heading) + "\r\n";
    for (const std::string& path : paths) text += "\r\n" + path;
    return text + "\r\n\r\n" + closing;
}

} // namespace

void NoteFileLeftUnread(std::string_view path, int error)
{
    noteFile(unreadFiles().paths, path,
             "Could not read " + std::string(path) + " (" + errorInfoOfErrno(error).text +
                 "): it is left as it is until it can be read again");
}

void NoteFileLeftUnwritten(std::string_view path, int error)
{
    noteFile(unreadFiles().unwritten, path,
             "May not write " + std::string(path) + " (" + errorInfoOfErrno(error).text +
                 "): it is left as it is and this run's changes to it are not saved");
}

std::string TakeUnreadFilesMessage()
{
    UnreadFiles& files = unreadFiles();
    if (!std::exchange(files.untold, false)) return {};
    const std::string unread = fileList(files.paths, "These files could not be read:",
                                        "Each is left as it is. The changes this session makes to them are saved "
                                        "when the program ends, if they can be read by then.");
    const std::string unwritten = fileList(files.unwritten, "You may not write these files:",
                                           "Each is left as it is. The changes this session makes to them are not "
                                           "saved.");
    return unread + (unread.empty() || unwritten.empty() ? "" : "\r\n\r\n") + unwritten;
}

bool WasFileLeftUnread(std::string_view path) { return unreadFiles().paths.count(std::string(path)) != 0; }

void ForgetUnreadFiles() { unreadFiles() = UnreadFiles{}; }

UnreadFilesNotice& unreadFilesNotice()
{
    static UnreadFilesNotice notice;
    return notice;
}

} // namespace relaywright
