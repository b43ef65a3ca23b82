/*
 * Carries out the file and folder work on the disk. Code-page paths are turned into file system or
 * Qt paths, the work runs through std::filesystem, POSIX, Qt or the shared whole-file reader and
 * writer, and a failure comes back as a value. Listing and wildcard deletion share one route:
 * matchingNames reads the folder and matchesWildcard picks the names. No state is kept between
 * calls.
 */
#include "app/files/file_routines.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <iterator>
#include <limits>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/text/text_utils.h"
#include "shared/code_page.h"
#include "shared/content_digest.h"
#include "shared/writer/file_read.h"
#include "shared/writer/file_replace.h"
#include "shared/le_codec.h"

namespace relaywright {

namespace fs = std::filesystem;

namespace {

using rw::le::trim;

// Normalised as text, without asking the disk, so "/tmp/.." counts as the root too.
bool isRoot(const fs::path& folder)
{
    return folder.lexically_normal() == fs::path("/");
}

bool hasWildcard(std::string_view name)
{
    return name.find_first_of("*?") != std::string_view::npos;
}

bool isFolderEntry(const fs::directory_entry& entry)
{
    // Follows links, so a link to a folder counts as a folder and a wildcard deletion passes it
    // by. An entry whose type cannot be read gives false and lands among the files.
    std::error_code error;
    return entry.is_directory(error);
}

// The names in `folder` matching `pattern`, in name order.
std::vector<std::string> matchingNames(const fs::path& folder, std::string_view pattern, bool folders)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (isFolderEntry(*it) != folders) continue;
        std::string name = fromFileSystemPath(it->path().filename());
        if (matchesWildcard(name, pattern)) names.push_back(std::move(name));
    }
    // The disk gives entries in no set order. The sort compares bytes, so "Zeta" comes before
    // "alpha" although matching ignores case.
    std::sort(names.begin(), names.end());
    return names;
}

QDateTime creationTime(const QFileInfo& info)
{
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : info.lastModified();
}

std::string folderEntryInfo(const std::string& name, const QFileInfo& info)
{
    const QLocale locale = QLocale::system();
    const std::string size = rw::codepage::fromUtf8(
        locale.formattedDataSize(info.size(), 2, QLocale::DataSizeTraditionalFormat).toStdString());
    return name + "," + size + "," + generalDateText(creationTime(info).toLocalTime(), locale) + "," +
           generalDateText(info.lastModified().toLocalTime(), locale);
}

ErrorInfo deleteOneFile(const fs::path& file)
{
    std::error_code error;
    // Looks at the entry itself, not at a link's target: a link to a folder is removed as a link
    // and the folder stays.
    const fs::file_status status = fs::symlink_status(file, error);
    if (error || fs::is_directory(status)) return {}; // no such file: nothing to delete
    fs::remove(file, error);
    return error == std::errc::no_such_file_or_directory ? ErrorInfo{} : errorInfoOf(error);
}

int32_t reportError(const std::error_code& error, std::string& errorText)
{
    const ErrorInfo info = errorInfoOf(error);
    errorText = info.text;
    return info.number;
}

bool isInside(const fs::path& candidate, const fs::path& folder)
{
    std::error_code error;
    // Resolves links and ".." even when the end of the path does not exist yet, as with a copy's
    // target.
    const fs::path inner = fs::weakly_canonical(candidate, error);
    const fs::path outer = fs::weakly_canonical(folder, error);
    if (error) return false;
    // Compared piece by piece, not as text: "/a/bc" is not inside "/a/b", because the third pieces
    // differ. A folder counts as inside itself.
    auto [end, unused] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return end == outer.end();
}

} // namespace

bool matchesWildcard(std::string_view name, std::string_view pattern)
{
    // Taken literally, "*.*" would miss names without a dot.
    if (pattern == "*.*") pattern = "*";
    // Greedy match with one backtrack point at the last "*".
    size_t n = 0, p = 0, starAt = std::string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || rw::codepage::toUpper(pattern[p]) == rw::codepage::toUpper(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            // Lets the last "*" take one more character and restarts behind it. For "abcb" against
            // "*b" the "b" at index 1 uses up the pattern too soon, so the star grows to "abc" and
            // the final "b" matches.
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Pattern left over here means the name ended too soon: "ab" fails "ab?".
    return p == pattern.size();
}

namespace cFileIO {

int32_t GetFolderContents(std::string_view folderPath, std::string_view fileType, int32_t infoType, TextArray& list,
                          int32_t filesOrFolders)
{
    const auto upper = [&list] { return static_cast<int32_t>(list.size()) - 1; };
    if (filesOrFolders != static_cast<int32_t>(FolderEntryKind::Files) &&
        filesOrFolders != static_cast<int32_t>(FolderEntryKind::Folders))
        return upper();
    const bool folders = filesOrFolders == static_cast<int32_t>(FolderEntryKind::Folders);
    size_t start = 0;
    for (;;) {
        // For "*.txt,*.csv" the comma at 5 ends the first pattern and the next starts at 6;
        // without a comma, substr clips the count at the end. A name matching two patterns is
        // listed twice.
        const size_t comma = fileType.find(',', start);
        const PathParts search = SplitPath(QualifyPath(folderPath) + trim(fileType.substr(start, comma - start)));
        for (const std::string& found : matchingNames(toFileSystemPath(search.folder), search.file, folders)) {
            const std::string name = trim(TrimAtNull(found));
            if (name == "." || name == "..") continue;
            list.push_back(infoType == 0 ? name : folderEntryInfo(name, QFileInfo(toQtPath(search.folder + found))));
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return upper();
}

int32_t CreateFolder(std::string_view folderPath, std::string& errorText)
{
    const ErrorInfo result = CreateFolderIfMissing(folderPath);
    errorText = result.text;
    return result.number;
}

bool DeleteFolder(std::string_view path)
{
    const fs::path folder = toFileSystemPath(path);
    if (!FolderExists(path) || isRoot(folder)) return false;
    std::error_code error;
    fs::remove_all(folder, error);
    return !error;
}

bool CopyFolder(std::string_view sourcePath, std::string_view destPath, bool moveFolder)
{
    // A trailing "/" must go, or filename() below would be empty and the copy would land in the
    // destination itself instead of a subfolder.
    const std::string sourceText = UnqualifyPath(trim(sourcePath));
    if (!FolderExists(sourceText)) return false;
    const fs::path source = toFileSystemPath(sourceText);
    fs::path target = toFileSystemPath(UnqualifyPath(trim(destPath)));
    if (FolderExists(fromFileSystemPath(target))) target /= source.filename();
    // Tested on the final target, after the source's name was added; copying a folder into itself
    // would feed the copy with its own output.
    if (isInside(target, source)) return false;
    std::error_code error;
    if (moveFolder) {
        fs::rename(source, target, error);
        // Success and ordinary failures end here. Only a move to another file system goes on, as a
        // copy followed by a removal.
        if (error != std::errc::cross_device_link) return !error;
        error.clear();
    }
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    // The source goes only after a copy without error, so a failed copy leaves it whole.
    if (!error && moveFolder) fs::remove_all(source, error);
    return !error;
}

int32_t CopyFile(std::string_view sourcePath, std::string_view destPath, std::string& errorText)
{
    errorText.clear();
    // The source is held in memory in full before the destination is touched, so an unreadable one
    // changes nothing.
    const rw::WholeFileRead read = rw::readWholeFile(toFileSystemPath(sourcePath));
    if (read.error != 0) return reportError(std::error_code(read.error, std::system_category()), errorText);
    std::string failure;
    if (rw::writeFileReplacing(toFileSystemPath(destPath), read.bytes, &failure)) return 0;
    // The writer reports a failure as text alone, so a general I/O error supplies the number.
    const ErrorInfo info = errorInfoOf(std::make_error_code(std::errc::io_error));
    errorText = info.text + ": " + failure; // the writer's words are a code-page text already
    return info.number;
}

bool FileExists(std::string_view path)
{
    std::error_code error;
    const fs::file_status status = fs::status(toFileSystemPath(path), error);
    return !error && fs::exists(status) && !fs::is_directory(status);
}

bool FolderExists(std::string_view path)
{
    if (path.empty()) return false;
    std::error_code error;
    return fs::is_directory(toFileSystemPath(QualifyPath(path)), error);
}

} // namespace cFileIO

ErrorInfo CreateFolderIfMissing(std::string_view path)
{
    if (cFileIO::FolderExists(path)) return {};
    std::error_code error;
    fs::create_directory(toFileSystemPath(cFileIO::UnqualifyPath(path)), error);
    return errorInfoOf(error);
}

ErrorInfo RenameFile(std::string_view oldPath, std::string_view newPath)
{
    return renameOnDisk(toFileSystemPath(oldPath), toFileSystemPath(newPath));
}

ErrorInfo renameOnDisk(const fs::path& from, const fs::path& to)
{
    // The kernel tests and renames in one step, so nothing can appear at `to` in between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    // EINVAL and ENOSYS can mean that the flag or the call is not supported. EINVAL also answers a
    // folder moved into itself; the plain rename below then fails and reports it.
    if (errno != EINVAL && errno != ENOSYS) return errorInfoOfErrno(errno);
    // A file system without the no-replace rename: test, then rename.
    std::error_code error;
    // symlink_status also sees a link that points to nothing, which rename would replace.
    if (fs::exists(fs::symlink_status(to, error))) return errorInfoOfErrno(EEXIST);
    fs::rename(from, to, error);
    return errorInfoOf(error);
}

ErrorInfo DeleteFiles(std::string_view pattern)
{
    const PathParts parts = SplitPath(pattern);
    const fs::path folder = toFileSystemPath(parts.folder.empty() ? std::string(".") : parts.folder);
    if (!hasWildcard(parts.file)) return parts.file.empty() ? ErrorInfo{} : deleteOneFile(toFileSystemPath(folder, parts.file));
    if (isRoot(folder)) return {kOwnRefusal, kRootWildcardMessage};
    for (const std::string& name : matchingNames(folder, parts.file, false)) {
        ErrorInfo result = deleteOneFile(toFileSystemPath(folder, name));
        // The first failure ends the run: files earlier in name order are gone, later ones stay.
        if (!result.succeeded()) return result;
    }
    return {};
}

std::string GetLongPath(std::string_view path)
{
    return ToPortablePath(trim(path));
}

int32_t GetFileDates(std::string_view path, FileDates& dates)
{
    QFile file(toQtPath(path));
    const QFileInfo info(file);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) return 0;
    dates.created = FileTimeToLocalDate(creationTime(info));
    dates.accessed = FileTimeToLocalDate(info.lastRead());
    dates.written = FileTimeToLocalDate(info.lastModified());
    return 1;
}

int32_t ReadWholeFile(std::string_view path, std::vector<uint8_t>& bytes, int64_t largest,
                      const std::function<bool(int error)>& retryOpen)
{
    const fs::path file = toFileSystemPath(path);
    bool restoreTried = false;
    for (;;) {
        rw::WholeFileRead read = rw::readWholeFile(file, static_cast<size_t>(std::max<int64_t>(largest, 0)));
        if (read.opened) {
            if (read.error == EFBIG) return kFileTooLarge;
            if (read.error == 0) bytes = std::move(read.bytes);
            return read.error;
        }
        // A missing file gets one restore attempt per call. The flag is set before the attempt, so
        // a failed one moves on to `retryOpen` instead of looping.
        if (read.error == ENOENT && !std::exchange(restoreTried, true) && RestoreShippedFile(path)) continue;
        if (!retryOpen || !retryOpen(read.error)) return -1;
    }
}

std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view path)
{
    std::vector<uint8_t> bytes;
    // No `retryOpen` makes a failed open final, but a missing file still gets its one restore
    // attempt.
    if (ReadWholeFile(path, bytes, std::numeric_limits<int64_t>::max(), nullptr) != 0) return std::nullopt;
    return bytes;
}

ErrorInfo AppendLineToFile(std::string_view path, std::string_view text)
{
    std::FILE* file = std::fopen(toFileSystemPath(path).c_str(), "ab");
    if (!file) return errorInfoOfErrno(errno);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fputs("\r\n", file) >= 0;
    const int writeErrno = errno;
    // fclose comes first so that it runs after a failed write too, and may change errno, hence the
    // saved value. It flushes the buffer, so it can fail, on a full disk say, though the writes
    // succeeded.
    if (std::fclose(file) != 0 || !written) return errorInfoOfErrno(written ? errno : writeErrno);
    return {};
}

std::string ReadFirstTextItem(std::string_view path)
{
    // The first line is all an item can span; a longer one is cut to this.
    constexpr size_t kMaxLine = 65536;
    std::ifstream in(toFileSystemPath(path), std::ios::binary);
    std::string line;
    for (char c; line.size() < kMaxLine && in.get(c) && c != '\n' && c != '\r';) line += c;
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    if (line[start] == '"') {
        const size_t close = line.find('"', start + 1);
        return line.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
    }
    // "  Pump 1 ,x" starts at 2 with the comma at 9, so seven characters are taken and the
    // trailing blank goes. Without a comma the rest of the line is taken.
    return rw::le::trimRight(line.substr(start, line.find(',', start) - start));
}

std::string MakeTimeStampFolderName(std::string_view dataRoot)
{
    for (;;) {
        // Only the name is made here; until the caller creates the folder, another call may return
        // the same one.
        std::string name = timeStampFolderName(QDateTime::currentDateTime(), QLocale::system());
        if (!cFileIO::FolderExists(JoinPath(dataRoot, name))) return name;
        // The name changes with the clock's next second.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::optional<FileStamp> FileStampOf(std::string_view path)
{
    struct stat status {};
    if (::stat(toFileSystemPath(path).c_str(), &status) != 0) return std::nullopt;
    return rw::fileStampOf(status);
}

std::optional<rw::ContentDigest> FileDigestOf(std::string_view path)
{
    const rw::WholeFileRead read = rw::readWholeFile(toFileSystemPath(path));
    if (read.error != 0) return std::nullopt;
    return rw::contentDigestOf(read.bytes);
}

} // namespace relaywright
