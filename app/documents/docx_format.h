#pragma once
// Word 2007 and later documents (Office Open XML), our own reader and writer
// over the documents' file model (rich_text.h): paragraphs with alignment,
// indents and page breaks, runs with fonts, sizes, colours, bold, italic,
// underline and strike, tabs and line breaks, tables and PNG/JPEG pictures
// (inline, each a part under "word/media"). The zip container goes through
// libzip. Lists, styles, headers and footers are not carried (a reader keeps
// the body's text and direct formatting).
//
// The reader takes any bytes: a file that is no such package, or whose parts
// are broken or larger than kMostPartBytes unpacked (its pictures together
// too: those beyond are left out), gives an error, never a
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
