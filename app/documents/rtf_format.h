#pragma once
// Rich Text Format, our own small reader and writer over the documents' file
// model (rich_text.h): fonts, colours, bold/italic/underline/strike, sizes,
// paragraphs (alignment, indents, page breaks), tables, PNG/JPEG pictures
// and lists. Text outside ASCII goes as escapes of the system code page (which
// \ansicpg names) or \u with a "?" fallback; read, the escapes are taken in
// the code page the file names. Lists go in a list table (\listtable, \listoverridetable; an item
// names its override and level, \ls and \ilvl) with each item's mark also as
// text (\pntext) for readers without lists; the reader also takes the older
// paragraph numbering ({\*\pn}), and a mark text whose list is unknown stays
// text. The page (paper, margins, orientation: the document's \paperw ...
// and its section's \pgwsxn ..., the bands' distances \headery, \footery) and
// the headers and footers ({\header}, {\footer}, the first page's {\headerf},
// {\footerf} with \titlepg) are carried; a later section's page and the bands
// of left-hand pages are not. Style sheets are not carried (the body's own
// formatting is); unknown destinations are skipped.
//
// The reader takes any bytes: what is not RTF, nests too deeply or is cut off
// gives an error, never a crash (fuzzed by tests/fuzz/rtf_reader_fuzz.cpp);
// list definitions, overrides and lists beyond kMostLists are left out.

#include "app/documents/rich_text.h"

#include <span>

namespace relaywright::richtext {

ReadResult readRtf(std::span<const uint8_t> bytes);
std::string writeRtf(const Document& document);
// Whether the bytes start like RTF ("{\rtf", blanks before allowed).
bool looksLikeRtf(std::span<const uint8_t> bytes);

} // namespace relaywright::richtext
