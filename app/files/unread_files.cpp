#include "app/files/unread_files.h"

#include "app/files/error_info.h"
#include "app/files/program_logs.h"
#include "app/files/service_calls.h"

#include <set>
#include <utility>

namespace relaywright {

namespace {

struct UnreadFiles {
    std::set<std::string> paths;
    bool untold = false;
};

UnreadFiles& unreadFiles()
{
    static UnreadFiles files;
    return files;
}

} // namespace

void NoteFileLeftUnread(std::string_view path, int error)
{
    UnreadFiles& files = unreadFiles();
    if (!files.paths.emplace(path).second) return;
    files.untold = true;
    AppendLogLine(kStartupLog, "Could not read " + std::string(path) + " (" + errorInfoOfErrno(error).text +
                                   "): it is left as it is until it can be read again");
    callIfSet(unreadFilesNotice().fileNoted);
}

std::string TakeUnreadFilesMessage()
{
    UnreadFiles& files = unreadFiles();
    if (!std::exchange(files.untold, false)) return {};
    std::string message = "These files could not be read:\r\n";
    for (const std::string& path : files.paths) message += "\r\n" + path;
    return message + "\r\n\r\nEach is left as it is. The changes this session makes to them are saved when the "
                     "program ends, if they can be read by then.";
}

bool WasFileLeftUnread(std::string_view path) { return unreadFiles().paths.count(std::string(path)) != 0; }

void ForgetUnreadFiles() { unreadFiles() = UnreadFiles{}; }

UnreadFilesNotice& unreadFilesNotice()
{
    static UnreadFilesNotice notice;
    return notice;
}

} // namespace relaywright
