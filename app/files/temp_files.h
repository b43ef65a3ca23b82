#pragma once
// Names for temporary files and the clean-up of the ones never used.
// Temporary files are named "<tick count>.<extension>". Names are handed out
// once per process: a second request within one tick gets the next free
// number, and a file asked to be created is created exclusively (never an
// existing file or link taken over). The empty files created here are kept
// in a list, which is how DeleteUnusedTempFiles knows them again: Linux file
// systems need not keep a creation time.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

// The auto-save file's name in the temporary folder.
inline constexpr const char* kAutoSaveFileName = "autosave.tmp";

// A folder's recovery files: its auto-save file and the background recovery
// copies written beside it ("recovery_copy_<run>.tmp", each whole and
// flushed before it takes its name). Each run's copy has a name of its own,
// so no run writes over, renames or offers another's copy as its own.
std::string OwnRecoveryCopyName();
bool IsRecoveryCopyName(std::string_view name);
// The newest recovery file in `folder` (by its time); empty when none.
std::filesystem::path NewestRecoveryFileIn(const std::filesystem::path& folder);
// The same of a listing already taken of one folder (the claim's).
std::filesystem::path NewestRecoveryFileOf(const std::vector<std::filesystem::directory_entry>& listing);
// Once `offered`, a folder's newest recovery file, was answered for it
// becomes the folder's only one: it takes the auto-save file's name (over
// the older one) and the folder's other copies go, this run's own aside.
// Answers its path then (`offered` itself when it could not be renamed).
std::filesystem::path SettleAnsweredRecoveryFile(const std::filesystem::path& offered);

// The full path of a free "<tick>.<extension>" name in `folder` ("tmp" for a
// blank extension); with `create` the empty file is made (mode 0600). Empty
// when the folder does not exist or the name could not be formed or created.
std::string GetUniqueTempFileName(std::string_view folder, std::string_view extension, bool create);
// A free name prefix + tick + "." + extension in `folder` (trimmed), without
// the folder; the file is not created.
std::string GetUniqueFileName(std::string_view folder, std::string_view extension, std::string_view prefix);
// Deletes the files with `extension` in `folder` that GetUniqueTempFileName
// created and nobody has written since (still empty, same file, same
// modification time); returns how many were deleted.
int32_t DeleteUnusedTempFiles(std::string_view folder, std::string_view extension);

// The bitmap temporary file n ("bitmap_<n>.tmp") of the temp folder: 0 when
// deleted, -1 on any failure, a missing file included.
int32_t DeleteBitmapTempFile(std::string_view tempFolder, int32_t n);
// DeleteBitmapTempFile for 1 to 9, results ignored.
void DeleteAllBitmapTempFiles(std::string_view tempFolder);
// A listing of `tempFolder` taken as the run claimed it, before it wrote
// anything there: the next DeleteAllBitmapTempFiles in that folder looks at
// the bitmap files the listing holds only (a call on the home each saved).
// A picture file this run then keeps, or a diagram's load, ends the note.
void NoteTempFolderListed(std::string_view tempFolder, const std::vector<std::filesystem::directory_entry>& listing);
// The bytes of a legend picture file ("bitmap_<n>.tmp") as this run last
// read or wrote it, by its path: what the background recovery copy takes
// instead of reading the file on the interface thread. Nothing when not
// known; DeleteBitmapTempFile forgets its file.
void KeepPictureFileBytes(const std::string& path, std::vector<uint8_t> bytes);
const std::vector<uint8_t>* KeptPictureFileBytes(const std::string& path);
void ForgetPictureFile(const std::string& path);
void ForgetPictureFiles();

// Forgets the names handed out and the files created, as a new process
// starts; for tests that run many cases in one process.
void resetTempFileNames();

} // namespace relaywright
