#pragma once
// The diagram file: the writer (SAVEDIAGRAM) stores every engine table of the
// diagram, the documents handed over in memory or as temporary files, the legend pictures,
// the troubleshooting log and the jumper clips; the reader (LOADDIAGRAM)
// checks the header, reads the whole file into tables of its own and swaps
// them in only after a whole good read. The layout is diagram_file_format.h.

#include "shared/content_digest.h"
#include "shared/writer/file_replace.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rw16 {

// Result of a save or load: code 0 and no text for success.
struct DiagramFileResult {
    int32_t code = 0;
    std::string text;
    bool failed() const { return code != 0; }
};

// --- Writer -------------------------------------------------------------------
enum DiagramDocument : size_t { kMainDocument, kLabelsDocument, kWorkbookDocument, kNotesDocument };
inline constexpr size_t kDiagramDocuments = 4;
// Paths of the temporary document files; empty or blank: the document is absent.
using DiagramDocumentPaths = std::array<std::string, kDiagramDocuments>;
// Documents handed over in memory (their stored form): each one given is
// stored from these bytes, and its path is not looked at.
using DiagramDocumentBytes = std::array<std::optional<std::span<const uint8_t>>, kDiagramDocuments>;
// Documents the caller puts into the file itself, by their length alone: a
// copy kept in memory with its documents apart takes them as it takes those
// given, any other save refuses them (codes -1..-4, as for one missing).
using DiagramDocumentLengths = std::array<std::optional<int64_t>, kDiagramDocuments>;
// Legend pictures handed over in memory, slot n at index n - 1 (the bytes of
// its picture file): each one given is stored from these bytes, and its
// slot's file is not looked at.
using DiagramPictureBytes = std::array<std::optional<std::span<const uint8_t>>, 9>;

// Writes the diagram to `path`, replacing a file there only once the whole
// file is written. Codes -1..-4: a named temporary document is missing
// (nothing is changed); a run-time error number when a count or text does not
// fit the format or a file operation fails. On success the temporary
// documents are deleted. A scratch copy (an undo snapshot, which only this
// program reads) is written over the file in place and not flushed to the
// disk: a failed one leaves the file damaged. A copy kept in memory is not
// written: its bytes wait for `takeKeptDiagramImage`; kept with its documents
// apart, it holds the length of each document given (or `apart`) but not its
// bytes, which belong at `keptDiagramDocumentPlaces` (the caller puts them in
// as it makes the file whole, off the interface thread).
// A user's file is replaced only while it is still `onlyOver` (when given):
// compared once the writer holds the file, so a save that waited for
// another program's save of it finds that save's version, which it leaves
// as it is (code kSaveFileChangedOnDisk, `onlyOver->foundChanged` set).
enum class DiagramCopy { UserFile, Scratch, InMemory, InMemoryDocumentsApart };
inline constexpr int32_t kSaveFileChangedOnDisk = -5;
DiagramFileResult saveDiagram(const std::string& path, const DiagramDocumentPaths& documents,
                              std::string_view exportName, DiagramCopy copy = DiagramCopy::UserFile,
                              const DiagramDocumentBytes& given = {}, const DiagramPictureBytes& pictures = {},
                              rw::KnownVersion* onlyOver = nullptr, const DiagramDocumentLengths& apart = {});

// The digest of the bytes of the diagram file loadDiagram last read or
// saveDiagram last wrote to a user's file (a scratch copy leaves it), taken
// as they passed: what the program keeps to tell later whether another
// program wrote the file since.
rw::ContentDigest lastDiagramFileDigest();
// The stamp of that file: as loadDiagram opened it, or as saveDiagram's
// write left it before it let go of the file (zeros before any, or where it
// could not be told).
rw::FileStamp lastDiagramFileStamp();
// The bytes of the last copy saved in memory, handed over once.
std::vector<uint8_t> takeKeptDiagramImage();
// Where in that copy each document left apart belongs (the place of its
// first byte; -1 for one not left apart).
std::array<int64_t, kDiagramDocuments> keptDiagramDocumentPlaces();
void noteDiagramFile(std::span<const uint8_t> bytes, const rw::FileStamp& stamp);

// --- Reader -------------------------------------------------------------------
enum DiagramLoadCode : int32_t {
    kLoadFileError = 1,      // a file operation failed, or the file is damaged
    kLoadNotDiagram = 2,     // wrong tag or file type
    kLoadBadSize = 3,        // rungs or columns below 1
    kLoadMissingOrEmpty = 4, // no file, or an empty one
    kLoadNewerVersion = 5,
    kLoadBetaVersion = 6,
    kLoadOldestFormat = 7,
};

struct DiagramLoadResult {
    DiagramFileResult error;
    // The file's version after a good load; 1.01 for a file handed back to
    // the program; 0 after a failure.
    float version = 0.0f;
    // Paths of the extracted main, workbook and notes documents (empty when
    // the file holds none; the labels document is never stored).
    DiagramDocumentPaths documents;
    std::string exportName;
};

// Reads the diagram file at `path` (trimmed) into the engine.
DiagramLoadResult loadDiagram(const std::string& path);

// Reads a diagram file image into the engine without touching the file
// system (documents and legend pictures are not extracted): the fuzz entry of
// the reader. The same checks and codes as loadDiagram.
DiagramLoadResult loadDiagramImage(std::span<const uint8_t> bytes);

} // namespace rw16
