/*
 * Detects a text's byte-order mark and first line end.
 */
#include "shared/text_layout.h"

namespace rw {

std::string_view withoutByteOrderMark(std::string_view text)
{
    return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

TextLayout textLayoutOf(std::string_view text)
{
    TextLayout layout;
    layout.byteOrderMark = text.starts_with(kByteOrderMark);
    const size_t end = text.find('\n');
    // Testing end > 0 first keeps the look-back inside a text that opens with a line feed.
    if (end != std::string_view::npos && end > 0 && text[end - 1] == '\r') layout.lineEnd = "\r\n";
    return layout;
}

} // namespace rw
