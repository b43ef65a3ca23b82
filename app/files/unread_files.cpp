#include "app/files/unread_files.h"

#include "app/files/error_info.h"
#include "app/files/paths.h"
#include "app/files/program_logs.h"

#include <set>

namespace relaywright {

namespace {

struct UnreadFiles {
    std::set<std::string> paths;
    std::string note;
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
    AppendLogLine(kStartupLog, "Could not read " + std::string(path) + " (" + errorInfoOfErrno(error).text +
                                   "): it is left as it is and this run's changes to it are not saved");
    std::string names;
    for (const std::string& each : files.paths) names += (names.empty() ? "" : ", ") + cFileIO::GetFileName(each);
    files.note = " (could not read " + names + ": left as it is, this run's changes to it not saved)";
}

const std::string& UnreadFilesNote() { return unreadFiles().note; }

void ForgetUnreadFiles() { unreadFiles() = UnreadFiles{}; }

} // namespace relaywright
