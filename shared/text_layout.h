#pragma once
// How a hand-written text file lays out its lines, kept through a rewrite:
// a UTF-8 byte-order mark at its start (which an editor may put there) and
// its line ends (CR LF or LF, as its first line ends; LF for a file of one
// line or none).

#include <string>
#include <string_view>

namespace rw {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct TextLayout {
    bool byteOrderMark = false;
    std::string_view lineEnd = "\n";
    bool operator==(const TextLayout&) const = default;
};

// The layout of `text`, and `text` without its byte-order mark.
TextLayout textLayoutOf(std::string_view text);
std::string_view withoutByteOrderMark(std::string_view text);
// `lines` joined as `layout` lays them out, each line ended.
template <class Lines> std::string laidOut(const Lines& lines, const TextLayout& layout)
{
    std::string text(layout.byteOrderMark ? kByteOrderMark : std::string_view());
    for (const auto& line : lines) {
        text += line;
        text += layout.lineEnd;
    }
    return text;
}

} // namespace rw
