#include "app/files/unread_files.h"

#include "app/files/error_info.h"
#include "app/files/paths.h"
#include "app/files/program_logs.h"

#include <set>

namespace relaywright {

namespace {

struct UnreadFiles {
    std::set<std::string> paths;
    std::set<std::string> unwritten;
    std::string note;
};

UnreadFiles& unreadFiles()
{
    static UnreadFiles files;
    return files;
}

std::string fileNames(const std::set<std::string>& paths)
{
    std::string names;
    for (const std::string& each : paths) names += (names.empty() ? "" : ", ") + cFileIO::GetFileName(each);
    return names;
}

void composeNote(UnreadFiles& files)
{
    std::string note;
    if (!files.paths.empty()) note = "could not read " + fileNames(files.paths);
    if (!files.unwritten.empty())
        note += std::string(note.empty() ? "" : "; ") + "may not write " + fileNames(files.unwritten);
    files.note = " (" + note + ": left as it is, this run's changes to it not saved)";
}

} // namespace

void NoteFileLeftUnread(std::string_view path, int error)
{
    UnreadFiles& files = unreadFiles();
    if (!files.paths.emplace(path).second) return;
    AppendLogLine(kStartupLog, "Could not read " + std::string(path) + " (" + errorInfoOfErrno(error).text +
                                   "): it is left as it is and this run's changes to it are not saved");
    composeNote(files);
}

void NoteFileLeftUnwritten(std::string_view path, int error)
{
    UnreadFiles& files = unreadFiles();
    if (!files.unwritten.emplace(path).second) return;
    AppendLogLine(kStartupLog, "May not write " + std::string(path) + " (" + errorInfoOfErrno(error).text +
                                   "): it is left as it is and this run's changes to it are not saved");
    composeNote(files);
}

const std::string& UnreadFilesNote() { return unreadFiles().note; }

void ForgetUnreadFiles() { unreadFiles() = UnreadFiles{}; }

} // namespace relaywright
