#pragma once
// The program's path rules. Every folder and file name the program builds is
// joined by JoinPath and taken apart by SplitPath; the cFileIO path parts below
// answer the finer questions (extension, base name, parent folder).
//
// Linux meanings: "/" is the one separator and every routine here first turns
// a stored "\" into "/"; there are no drive letters and "//" is not special.
// Texts are in the system code page like every text of the program;
// toFileSystemPath and fromFileSystemPath convert at the file system's edge
// (UTF-8 names; a name on disk that is not UTF-8 is kept by its bytes, see
// shared/file_names.h).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <QString>

#include "platform/gdi/gdi_types.h"

namespace relaywright {

inline constexpr char kPathSeparator = '/';
// The longest file name IsValidFileName accepts.
inline constexpr size_t kMaxFileNameLength = 255;
// The longest text CompactPathToLength answers (its buffer held 260 with the NUL).
inline constexpr int kMaxCompactedPathLength = 259;

// The path with every "\" turned into "/" (paths stored by older versions).
std::string ToPortablePath(std::string_view path);
std::filesystem::path toFileSystemPath(std::string_view path);
// The path of the file `name` inside the file-system folder `folder`.
std::filesystem::path toFileSystemPath(const std::filesystem::path& folder, std::string_view name);
std::string fromFileSystemPath(const std::filesystem::path& path);
QString toQtPath(std::string_view path);
// A name on disk as the browser shows it: Qt's own reading of a UTF-8 name,
// else its bytes read in the code page (fromQt then finds it by those bytes).
// A path (a command-line argument's bytes) is read so name by name.
QString toQtFileName(const std::filesystem::path& name);
// The file a path as Qt has it names (the inverse of toQtFileName): reached by
// its code-page text where the code page holds it, else as Qt names it.
std::filesystem::path toFileSystemPath(const QString& path);
// Makes the text of `path` (a file picked by its own bytes where two names on
// disk read as one text) reach that very file from now on, in the program
// and in the engine alike (each holds its own copy of shared/file_names).
void chooseFileSystemPath(const std::filesystem::path& path);
// The file `path` was made to reach that way, where its text by itself
// reaches another (its twin); empty otherwise.
std::filesystem::path chosenFileSystemPath(std::string_view path);
// Why a name the file system has cannot be used (a character of it has no
// byte in the system code page), as the paragraph that ends such a refusal.
QString unholdableNameReason();

// Folder and name trimmed and joined by exactly one "/": one is appended to a
// folder not ending in "/" (an empty folder gives "/"), and one leading "/" of
// the name is dropped.
std::string JoinPath(std::string_view folder, std::string_view name);

struct PathParts {
    std::string folder; // up to and including the last "/", empty without one
    std::string file;   // after the last "/", trimmed
};
PathParts SplitPath(std::string_view path);
std::string GetPathFolder(std::string_view path);
std::string GetFileNamePart(std::string_view path);

// Trims `description` in place and builds a library file name of at most 8
// characters from it: upper-cased, blanks as "_", only "_", digits, "@" and A-Z.
std::string MakeShortFileName(std::string& description);
// 1 when `c` may stand in a file name, else minus its code (0 for NUL). The
// refused set is the Windows one plus NUL, so names stay portable.
int32_t CheckFileNameChar(char c);
// Trims `name` in place: 0 when it is empty or longer than kMaxFileNameLength,
// minus the code of its first refused character, or 1.
int32_t IsValidFileName(std::string& name);

// The path shortened with "..." (the head of its folder part first, then the
// file name) to at most `length` characters (cut to kMaxCompactedPathLength).
std::string CompactPathToLength(std::string_view path, int length);
// The same, to fit `width` pixels in the font selected into `dc`.
std::string CompactPathToWidth(std::string_view path, gdi::HDC dc, int width);

// The path parts of the folder routines. "Parts" are the pieces of a path cut
// at every "/" (none for the empty path); nothing is trimmed unless stated.
namespace cFileIO {

// The empty text stays empty; otherwise one "/" is appended when missing.
std::string QualifyPath(std::string_view path);
// One trailing "/" removed.
std::string UnqualifyPath(std::string_view path);
// True for the root "/", the one "drive" of the file system.
bool IsValidDrive(std::string_view path);
// QualifyPath for the root, else UnqualifyPath.
std::string FixPath(std::string_view path);
// The last part, trimmed (empty for a path ending in "/").
std::string GetFileName(std::string_view path);
// The text after the file name's last ".", else empty.
std::string GetExtension(std::string_view path);
// The file name without its last "." and what follows (".profile" gives "",
// "a..b" gives "a.").
std::string GetBaseName(std::string_view path);
// The path without its last part (the last two when the last is blank), parts
// trimmed; "/" for an entry of the root; empty for the root itself and for a
// single part.
std::string GetParentFolderName(std::string_view path);

} // namespace cFileIO

} // namespace relaywright
