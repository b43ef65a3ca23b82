#pragma once
// Word 2007 and later documents (Office Open XML), our own reader and writer
// over the documents' file model (rich_text.h): paragraphs with alignment,
// indents and page breaks, runs with fonts, sizes, colours, bold, italic,
// underline and strike, tabs and line breaks, tables and PNG/JPEG pictures
// (inline, each a part under "word/media") and lists (the numbering part
// "word/numbering.xml", one abstractNum and num a list; an item names its
// num and level, w:numPr, directly or through its paragraph style); the
// page and the headers and footers of the section (w:sectPr: w:pgSz with
// w:orient, w:pgMar with the bands' distances, w:titlePg, and a part each,
// "word/header1.xml", "word/footer1.xml" and the first page's
// "word/header2.xml", "word/footer2.xml", named by w:headerReference and
// w:footerReference; a reader takes the first section's, without the bands of
// even pages). The zip container goes through libzip. Styles are not carried
// (a reader keeps the body's text and direct formatting).
//
// The reader takes any bytes: a file that is no such package, or whose main
// part is broken or larger than kMostPartBytes unpacked, gives an error; a
// numbering, styles, header or footer part beyond that (or broken) is left
// out, as are pictures beyond it together and lists beyond kMostLists. Never a
// crash (fuzzed by tests/fuzz/docx_reader_fuzz.cpp).

#include "app/documents/rich_text.h"

#include <optional>
#include <span>

namespace relaywright::richtext {

inline constexpr size_t kMostPartBytes = size_t{64} << 20;

ReadResult readDocx(std::span<const uint8_t> bytes);
// The package's bytes; nullopt (with `error`) when libzip fails.
std::optional<std::vector<uint8_t>> writeDocx(const Document& document, std::string* error = nullptr);

} // namespace relaywright::richtext
