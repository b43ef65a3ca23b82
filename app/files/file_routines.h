#pragma once
// The program's file and folder routines. None of them throws: tests answer
// false, text routines an empty text, operations an error number with its
// text or an ErrorInfo (platform errors as errno values, the routines' own
// refusals as -1). Paths are code-page texts; a stored "\" counts as "/".

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include <string>
#include <string_view>
#include <vector>

#include "app/files/error_info.h"
#include "app/text/date_values.h"
#include "app/text/list_utils.h"
#include "shared/content_digest.h"
#include "shared/writer/file_read.h"

namespace relaywright {

namespace cFileIO {

enum class FolderEntryKind : int32_t { Files = 0, Folders = 1 };

// Appends the entries of `folderPath` matching any of the comma-separated
// patterns of `fileType` ("*" and "?" wildcards, case ignored) to `list`, in
// name order per pattern: only files or only folders by `filesOrFolders`
// (any other value takes nothing). With `infoType` 0 an entry is the name,
// otherwise name, short size, creation date, last-write date separated by
// ",". Returns the list's upper bound.
int32_t GetFolderContents(std::string_view folderPath, std::string_view fileType, int32_t infoType, TextArray& list,
                          int32_t filesOrFolders);
// Creates the folder (one level) unless it exists: 0, or the error number
// with its text in `errorText`.
int32_t CreateFolder(std::string_view folderPath, std::string& errorText);
// Deletes the folder with everything in it; false when it does not exist, is
// the root, or could not be deleted whole.
bool DeleteFolder(std::string_view path);
// Copies (or moves) a folder with its contents: into `destPath` when that is
// an existing folder, else as `destPath`. Existing files are replaced. False
// when the source is missing, the target lies inside the source, or a step fails.
bool CopyFolder(std::string_view sourcePath, std::string_view destPath, bool moveFolder);
// Copies a file over any existing destination, which is replaced only once
// the copy is complete: 0, or the error number with its text in `errorText`.
int32_t CopyFile(std::string_view sourcePath, std::string_view destPath, std::string& errorText);
bool FileExists(std::string_view path);
bool FolderExists(std::string_view path);

} // namespace cFileIO

inline bool IsExistingFile(std::string_view path)
{
    return cFileIO::FileExists(path);
}
inline bool IsExistingFolder(std::string_view path)
{
    return cFileIO::FolderExists(path);
}

ErrorInfo CreateFolderIfMissing(std::string_view path);
// Renames (moves) a file or folder; an existing `newPath` is never replaced
// (EEXIST).
ErrorInfo RenameFile(std::string_view oldPath, std::string_view newPath);
// The same on the file system's own paths.
ErrorInfo renameOnDisk(const std::filesystem::path& from, const std::filesystem::path& to);

inline constexpr const char* kRootWildcardMessage = "You can not delete all files at the root directory level.";
// Deletes the file, or every file of its folder matching the wildcard name
// ("*" and "?", case ignored; folders are never deleted). A wildcard in the
// root folder is refused (-1, kRootWildcardMessage); a missing file or no
// match is a success.
ErrorInfo DeleteFiles(std::string_view pattern);

// The path trimmed ("" for a blank one): Linux has no short names to expand.
std::string GetLongPath(std::string_view path);

struct FileDates {
    DateValue created = 0;  // the birth time, or the last write where the file system keeps none
    DateValue accessed = 0;
    DateValue written = 0;
};
// 1 with the dates of a file that can be opened for reading, else 0 with
// `dates` unchanged.
int32_t GetFileDates(std::string_view path, FileDates& dates);

// The read errors of ReadWholeFile beside the errno values (the numbers the
// program's run-time error texts use).
inline constexpr int32_t kFileTooLarge = 7;  // "Out of memory"
// Reads the whole file into `bytes` (rw::readWholeFile). While it cannot be
// opened, `retryOpen` gets the errno value and says whether to try again
// (none: no retry). 0 read; -1 the open was given up; else the read's error:
// an errno value, or kFileTooLarge for a file larger than `largest` bytes.
int32_t ReadWholeFile(std::string_view path, std::vector<uint8_t>& bytes, int64_t largest,
                      const std::function<bool(int error)>& retryOpen);
// The whole file in one read; nothing when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view path);

// Appends `text` and a CR LF line end to the file (created when missing).
ErrorInfo AppendLineToFile(std::string_view path, std::string_view text);
// The first item of a delimited text file: leading blanks skipped, a quoted
// item up to its closing quote, another up to the first comma or line end
// (trailing blanks dropped). Empty for an empty or unreadable file.
std::string ReadFirstTextItem(std::string_view path);

// True when `name` matches the wildcard `pattern` ("*" any run, "?" one
// character, "*.*" everything), compared by the code page's case rule.
bool matchesWildcard(std::string_view name, std::string_view pattern);

// timeStampFolderName of the current time, built again while a folder of that
// name exists in `dataRoot`.
std::string MakeTimeStampFolderName(std::string_view dataRoot);

// What a file on disk is at one moment (rw::FileStamp).
using FileStamp = rw::FileStamp;
// The stamp of the file at `path` now; nothing when there is none.
std::optional<FileStamp> FileStampOf(std::string_view path);
// The digest (rw::contentDigestOf) of the bytes of the file at `path` now;
// nothing when it cannot be read. Tells a file written since from one whose
// stamp alone changed (permissions, a hard link, touch, extended attributes,
// the same bytes copied over it).
std::optional<rw::ContentDigest> FileDigestOf(std::string_view path);

} // namespace relaywright
