#pragma once
// Document files in the outside formats: the stream type a file name gives,
// where a document named without a folder lies, reading a file's text in at a
// cursor and writing a document's text to a file.
//
// Formats: plain text reads as UTF-8 (with a byte-order mark, or when it is
// valid UTF-8; UTF-16 with its mark) and else in the system code page;
// the ANSI export writes the code page ("?" for what it lacks), the Unicode
// export UTF-8. HTML goes through Qt's text document (pictures a page names are not
// fetched); written, each picture goes as a file of its own into the folder
// "<name>_files" beside the page (as a browser saves a page), named by its
// bytes, and the page names it there. RTF and Word (.docx) through our readers
// and writers (rtf_format.h, docx_format.h), which also carry the page and the
// header and footer texts. A ".doc" is written as RTF; read, it must hold RTF
// (binary Word 97-2003 files are refused). PDF through QPdfWriter with the
// documents' paginator (text stays text). Fonts are named by the family the
// text is drawn with. Every write goes to a temporary file renamed over the
// target, so a failed write keeps the old file (and a page's pictures, whose
// names follow their bytes, are never replaced by others).

#include "app/documents/document_container.h"
#include "app/documents/document_layout.h"
#include "app/documents/rich_text.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QTextCursor;
class QTextDocument;

namespace relaywright {

class DocumentPages;

// A document's page and its header and footer texts, as its RTF and Word files carry them.
struct DocumentFrame {
    docfile::PageSettings page;
    PageAreas areas;
};

// What an RTF or Word file gives beside its body text: the page it is set on
// (nullopt when it sets up none) and its header and footer texts as the
// areas of a set (5, 15; 0 when it has none).
struct DocumentFileFrame {
    bool carried = false; // the file's format carries them (RTF and Word)
    std::optional<richtext::PageSetup> page;
    int32_t areaSet = 0;
    std::array<std::unique_ptr<QTextDocument>, 4> areas; // areas 1, 2, 4, 8 of the set
};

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

// Reads the file at `path` as `type`, puts its text in at `cursor` (one undo
// step) and answers its page, header and footer. Throws std::runtime_error
// with a description when it cannot be read; the text is then untouched.
DocumentFileFrame insertDocumentFile(QTextCursor& cursor, const std::string& path, int16_t type);
// Writes `text` to `path` as `type` (not PDF), in RTF and Word with the page
// and header and footer texts of `frame` when given. Throws std::runtime_error.
void writeDocumentFile(const QTextDocument& text, const std::string& path, int16_t type,
                       const DocumentFrame* frame = nullptr);
// `page` set up as a file's page lies; unchanged when the file's paper or
// margins are beyond what a document's page may be.
docfile::PageSettings withFilePage(const docfile::PageSettings& page, const richtext::PageSetup& file);
// Writes `pages` to `path` as PDF. Throws std::runtime_error.
void writeDocumentPdf(const DocumentPages& pages, const std::string& path);

} // namespace relaywright
