#include "shared/file_names.h"

#include "shared/cp1252.h"

namespace rw {

std::filesystem::path fileSystemPath(std::string_view text)
{
    const std::string utf8 = cp1252::toUtf8(text);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string pathText(const std::filesystem::path& path) { return cp1252::fromUtf8(path.native()); }

bool textHoldsPath(const std::filesystem::path& path) { return cp1252::toUtf8(pathText(path)) == path.native(); }

} // namespace rw
