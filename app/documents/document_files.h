#pragma once
// The documents and their files: loading a document file into a document, the
// File menu's exports of the document views, inserting a text file at the
// input position, and the documents of a new project.
//
// - LoadTextDocument: the type by the file's extension; an unsupported type
//   or a failed read is reported ("File Type Not Supported") and changes
//   nothing. An RTF or Word file brings its page and its header and footer.
// - ExportDocument(kind 1-8): the proposed name is the project's base name with
//   the document's part ("Plant(Workbook).txt") in the folder last exported to
//   ("Paths", "Export Microsoft Word Path", written only after Ok). The wire
//   labels export their pages as PDF and their label texts, one a line, in the
//   other kinds (from the source their owner installs).
// - InsertDocumentTextFile: the type by the chosen list position, not by the
//   extension; "Insert Text Path" and "Insert Text Type" are written after a
//   successful insertion only. A document without header and footer takes
//   those of an inserted RTF or Word file; its page stays.
// - SetUpNewProjectDocuments: the documents' steps of a new project: all four
//   emptied, then pages, view modes and files from the new-project record.

#include "app/documents/document_container.h"
#include "app/documents/document_formats.h"
#include "app/editing/project_template.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTextDocument;

namespace relaywright {

// The settings section of the documents' folders.
inline constexpr const char* kPathsSection = "Paths";

// The program folder, where the documents' file choices start the first time.
std::string programFolder();

// Export kinds, as the File menu's "Export This Document" lists them.
struct DocumentExportKind {
    const char* fileType; // the file browser's one entry
    const char* extension;
    int16_t streamType;
};
// Kind 1..8; throws std::out_of_range for any other.
const DocumentExportKind& documentExportKind(int32_t kind);
// The export kind of a File menu command number (6, 12 to 18), 0 for another.
int32_t exportKindOfFileCommand(int32_t command);

// The file types of a text-file choice, in list order, with the stream type
// each position reads as (0 .doc, 1 .docx, 2 .txt, 3 .rtf, 4 .htm, 5 .html).
struct DocumentFileType {
    const char* text;
    const char* pattern;
    int16_t streamType;
};
const std::vector<DocumentFileType>& insertableDocumentTypes();
// "text|pattern|text|pattern..." of the types above.
std::string documentFilterString(const std::vector<DocumentFileType>& types);
// The stream type of list position `index` (counted from 0); 0 outside the list.
int16_t streamTypeOfListPosition(int32_t index);

// A document file as read: its body text in a new text for a document, its page and header and footer texts.
struct DocumentFileText {
    std::unique_ptr<QTextDocument> text;
    DocumentFileFrame frame;
};
// Reads the file at `path` as `type`. Throws std::runtime_error with a description.
DocumentFileText readDocumentText(const std::string& path, int16_t type);
// Gives `document` the page and the header and footer texts of a file opened
// in it (of RTF and Word files: the page when the file sets one up that a
// document may have, the file's headers and footers or none).
void takeOpenedFileFrame(int32_t document, DocumentFileFrame frame);

// The record's page and view mode on `page` (its other settings stay).
docfile::PageSettings pageOfRecord(const DocumentPageRecord& record, docfile::PageSettings page);

// 0 loaded, -2 unsupported type, -1 error (each reported).
int32_t LoadTextDocument(int32_t document, const std::string& path);
// Always "".
std::string ExportDocument(int32_t document, int32_t kind);
void InsertDocumentTextFile(int32_t document);
void SetUpNewProjectDocuments(ProjectTemplateRecord& settings);

} // namespace relaywright
