#include "app/circuit/run_script_lines.h"

#include "engine/rw16.h"
#include "shared/le_codec.h"

namespace relaywright {

std::string singleLineText(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    for (const char ch : text) {
        const bool blank = ch == ' ' || ch == '\r' || ch == '\n';
        if (!blank) {
            line += ch;
        } else if (!line.empty() && line.back() != ' ') {
            line += ' ';
        }
    }
    return rw::le::trim(line);
}

std::string GetDescriptionSingleLine(int32_t descriptionIndex, const std::string& fallback)
{
    if (descriptionIndex <= 0) return fallback;
    const int32_t length = GETDESCRIPTIONTEXTLENGTH(descriptionIndex);
    if (length <= 0) return fallback;
    // The engine fills a caller's buffer up to its present length.
    std::string text(static_cast<size_t>(length), ' ');
    GETDESCRIPTIONTEXT(descriptionIndex, text.data());
    std::string line = singleLineText(text);
    return line.empty() ? fallback : line;
}

std::string scriptCellDescription(int32_t descriptionIndex, const std::string& classTypeName)
{
    return GetDescriptionSingleLine(descriptionIndex, "<" + classTypeName + ">");
}

} // namespace relaywright
