#pragma once
// The project's legend and bitmap file routines: a legend file read into the
// engine's legend tables (LoadLegendFile), its pictures copied into the slots'
// temporary files "bitmap_<n>.tmp" (LoadLegendPictures), byte copies between
// open files (LoadOrSaveBitmapFile, CopyBitmapFileIntoProject), the engine's
// nine legend pictures saved to their temporary files
// (SaveDiagramBitmapObjects), and the legend page's writer (WriteLegendFile).
// The layout and the checks are those of legend_codec.h.
//
// Sound forms:
// - A legend file is read and checked whole before the engine is touched; a
//   damaged one takes the read-error path (code 1) and leaves the engine's
//   legend as it was.
// - A picture whose copy fails clears the slot of the legend's own picture
//   boxes (SETALLLEGENDBITMAPOBJECTSWITHPTRVALUETOVALUE), not the diagram's
//   drawing objects.
// - Copies move exactly the bytes asked for (0 or less: the rest of the
//   source); every picture is copied from its own place in the file, so a
//   failed one does not shift the next.
// - The slot files are created anew (no link followed, mode 0600), and the
//   temporary folder is that of AppFolders: the preview helper's is a
//   private folder of its own, so a preview never touches the open project's
//   bitmap files.

#include "app/project/legend_codec.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace relaywright {

// Reads the legend file at `path` (trimmed in place) into the engine's legend
// tables; 1 when read, else 0 with the code (1 failed, 2 not a legend file,
// 4 not found, 5 newer version) after its message. `sizes` gets the four
// legend values in file order (left, top, width, height).
int32_t LoadLegendFile(int32_t& resultCode, std::string& path, LegendFileSizes& sizes);

// The message of a failed open of a legend file (errno `error`): a path that
// names no reachable file is "not valid", any other shows its description.
std::string legendOpenMessage(const std::string& path, int error);

// Copies the next `byteCount` bytes of `legendFile` into slot n's temporary
// file (deleted first) and gives its path; errorNumber 0, or -1 after the
// message (the slot's picture boxes then show none).
void LoadLegendPictures(int32_t& errorNumber, std::FILE* legendFile, int64_t byteCount, int32_t n,
                        std::string& path);

// Copies `byteCount` bytes (0 or less: the rest) from the source's position to
// the target's. With `showErrors` a failing step asks Retry or Cancel. The
// error number (of the system, or -1) is set on failure only.
void LoadOrSaveBitmapFile(int32_t& errorNumber, std::FILE* source, std::FILE* target, int64_t byteCount,
                          bool showErrors);

// Copies the whole file `source` over `target`; errorNumber -1 on failure.
void CopyBitmapFileIntoProject(int32_t& errorNumber, const std::string& source, const std::string& target,
                               bool showErrors);

// Writes every legend picture of the engine to its slot's temporary file as a
// bitmap file; 0, or -1 at the first error.
int32_t SaveDiagramBitmapObjects();

// The run went on from temporary folder `from` in `to`: every slot file whose
// bytes the run knows is written into `to` from memory (nothing is read from
// `from`, which may be another run's now) and known there; the files in
// `from` are left alone.
void MoveLegendPictureFiles(const std::string& from, const std::string& to);

// Writes the working copy (numbered again first, numberLegendForWriting) to
// `path`; "" when written, else the description of the error. A failed write
// leaves the file that was there.
std::string WriteLegendFile(const std::string& path, LegendWorkingCopy& copy);

} // namespace relaywright
