#pragma once
// Document files in the outside formats: the stream type a file name gives,
// where a document named without a folder lies, reading a file's text in at a
// cursor and writing a document's text to a file.
//
// Formats: plain text reads as UTF-8 (with a byte-order mark, or when it is
// valid UTF-8; UTF-16 with its mark) and else as Windows-1252; the ANSI
// export writes Windows-1252 ("?" for what it lacks), the Unicode export
// UTF-8. HTML goes through Qt's text document (pictures a page names are not
// fetched). RTF and Word (.docx) through our readers and writers
// (rtf_format.h, docx_format.h). A ".doc" is written as RTF; read, it must
// hold RTF (binary Word 97-2003 files are refused). PDF through QPdfWriter
// with the documents' paginator (text stays text). Every write goes to a
// temporary file renamed over the target, so a failed write keeps the old file.

#include <cstdint>
#include <string>
#include <string_view>

class QTextCursor;
class QTextDocument;

namespace relaywright {

class DocumentPages;

enum DocumentStreamType : int16_t {
    kStreamNone = 0,
    kStreamAnsiText = 1,
    kStreamOwnFormat = 3,
    kStreamHtml = 4,
    kStreamRtf = 5,
    kStreamUnicodeText = 6,
    kStreamWord97 = 9,
    kStreamPdf = 12,
    kStreamWord = 13,
};

// By the extension, compared upper-case: DOC 9, DOCX 13, TXT 1, RTF 5, HTM and HTML 4, else 0.
int16_t GetDocumentStreamType(std::string_view path);
// The name trimmed; a name without a folder is taken from the data root's "Documents" folder.
std::string GetDocumentPath(std::string_view name);

// Reads the file at `path` as `type` and puts its text in at `cursor`, one undo
// step. Throws std::runtime_error with a description when it cannot be read;
// the text is then untouched.
void insertDocumentFile(QTextCursor& cursor, const std::string& path, int16_t type);
// Writes `text` to `path` as `type` (not PDF). Throws std::runtime_error.
void writeDocumentFile(const QTextDocument& text, const std::string& path, int16_t type);
// Writes `pages` to `path` as PDF. Throws std::runtime_error.
void writeDocumentPdf(const DocumentPages& pages, const std::string& path);

} // namespace relaywright
