#pragma once
// Paths are texts in the system code page like every text of the engine and
// the program; the file system's names are UTF-8. Every path handed to the
// file system (by the engine, the platform libraries and the program alike)
// goes through fileSystemPath, and every name read back through pathText: the
// one conversion at the file system's edge. The engine's exports keep taking
// code-page texts.
//
// A name on disk that is not UTF-8 (copied from an old share or archive) is
// taken by its bytes: its text is those bytes, read in the code page, and
// fileSystemPath finds it again by them where no UTF-8 name of that text
// exists (so it checks the disk for each part of a path that holds such a
// name; a path made only of UTF-8 names, ASCII ones above all, is converted
// without looking).
//
// Two names on disk may read as the same text: one in code-page bytes beside
// its UTF-8 spelling. The text reaches the UTF-8 one unless the user chose the
// other by its bytes (in the browser): chooseFileSystemPath makes the text of
// a path reach that very file until another file of the same text is chosen.

#include <filesystem>
#include <string>
#include <string_view>

namespace rw {

std::filesystem::path fileSystemPath(std::string_view text);
// The path of `name` (a code-page text) inside the file-system folder `folder`.
std::filesystem::path fileSystemPath(const std::filesystem::path& folder, std::string_view name);
// The code-page text of a file-system path; a character the code page lacks
// becomes "?" (see textHoldsPath).
std::string pathText(const std::filesystem::path& path);
// Whether pathText gives the path back whole: every character of its UTF-8
// names has a byte in the code page (a name that is not UTF-8 is kept whole).
bool textHoldsPath(const std::filesystem::path& path);
// Makes pathText(path) reach `path` itself from now on (see above).
void chooseFileSystemPath(const std::filesystem::path& path);
// The file the text `text` was made to reach by chooseFileSystemPath, where
// that is not the file the text reaches by itself; empty otherwise.
std::filesystem::path chosenFileSystemPath(std::string_view text);

} // namespace rw
