/*
 * Cuts, joins, checks and shortens path texts, and turns them into the paths that the file system
 * and Qt take. Code-page paths are first put through ToPortablePath, so that later steps need to
 * look for "/" alone. Non-empty folder texts from GetPathFolder and QualifyPath end in "/", which
 * lets a name be added directly. The cutting, joining and checking work on the characters and ask
 * nothing of the disk.
 */
#include "app/files/paths.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "app/text/qt_text.h"
#include "engine/rw16.h"

#include <QStringList>
#include "platform/gdi/gdi.h"
#include "shared/code_page.h"
#include "shared/file_names.h"
#include "shared/le_codec.h"

namespace relaywright {

namespace {

using rw::le::trim;

// The pieces of a path cut at every "/"; none for the empty path.
std::vector<std::string> pathParts(std::string_view path)
{
    // "/a/b" gives "", "a" and "b": the empty first piece stands for the root, so joining with "/"
    // gives the path back.
    std::vector<std::string> parts;
    if (path.empty()) return parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find(kPathSeparator, start);
        parts.emplace_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

bool isRefusedFileNameCode(unsigned code)
{
    static constexpr unsigned kRefused[] = {0, 34, 42, 47, 58, 60, 62, 63, 92, 124, 129, 141, 142, 143, 144, 157, 158};
    return (code >= 1 && code <= 31) || std::find(std::begin(kRefused), std::end(kRefused), code) != std::end(kRefused);
}

bool isShortFileNameCode(unsigned code)
{
    return code == 95 || (code >= 48 && code <= 57) || (code >= 64 && code <= 90);
}

// The longest shortening of `path` that `fits`: the head of the folder part cut
// before "..." and the file name, then the file name alone cut before "...".
std::string compactPath(const std::string& path, const std::function<bool(const std::string&)>& fits)
{
    if (fits(path)) return path;
    const size_t slash = path.rfind(kPathSeparator);
    if (slash != std::string::npos) {
        const std::string name = path.substr(slash);
        // `head` runs from the slash down to 0. For "/data/plans/a.txt" and a limit of 14
        // characters it stops at 5: "/data.../a.txt".
        for (size_t head = slash + 1; head-- > 0;) {
            std::string candidate = path.substr(0, head) + "..." + name;
            if (fits(candidate)) return candidate;
        }
    }
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (size_t kept = name.size(); kept-- > 0;) {
        std::string candidate = name.substr(0, kept) + "...";
        if (fits(candidate)) return candidate;
    }
    // Not even "..." alone fits.
    return {};
}

} // namespace

std::string ToPortablePath(std::string_view path)
{
    std::string portable(path);
    std::replace(portable.begin(), portable.end(), '\\', kPathSeparator);
    return portable;
}

std::filesystem::path toFileSystemPath(std::string_view path)
{
    return rw::fileSystemPath(ToPortablePath(path));
}

std::filesystem::path toFileSystemPath(const std::filesystem::path& folder, std::string_view name)
{
    return rw::fileSystemPath(folder, ToPortablePath(name));
}

std::string fromFileSystemPath(const std::filesystem::path& path) { return rw::pathText(path); }

QString toQtPath(std::string_view path)
{
    return toQt(ToPortablePath(path));
}

QString toQtFileName(const std::filesystem::path& name)
{
    QStringList parts;
    // Each piece is judged for itself, because a path can mix UTF-8 names with code-page ones.
    for (const std::string& part : pathParts(name.native()))
        parts.push_back(rw::codepage::isUtf8(part) ? QString::fromStdString(part) : toQt(part));
    return parts.join(QLatin1Char(kPathSeparator));
}

std::filesystem::path toFileSystemPath(const QString& path)
{
    // A text that fails holdsAllOf goes on as UTF-8 and skips the code-page route, with its
    // turning of "\" into "/".
    return holdsAllOf(path) ? toFileSystemPath(fromQt(path)) : std::filesystem::path(path.toStdString());
}

void chooseFileSystemPath(const std::filesystem::path& path)
{
    rw::chooseFileSystemPath(path);
    CHOOSEFILESYSTEMPATH(path.c_str());
}

std::filesystem::path chosenFileSystemPath(std::string_view path)
{
    return rw::chosenFileSystemPath(ToPortablePath(path));
}

QString unholdableNameReason()
{
    return QStringLiteral("\r\n\r\nThe Relaywright keeps file and folder names in %1, which lacks some of the "
                          "characters of this name.")
        .arg(codePageDescription());
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    std::string joined = ToPortablePath(trim(folder));
    std::string file = ToPortablePath(trim(name));
    // An empty folder gets the separator too, so "" and "a" give "/a", a path from the root and
    // not a relative one.
    if (joined.empty() || joined.back() != kPathSeparator) joined += kPathSeparator;
    if (!file.empty() && file.front() == kPathSeparator) file.erase(0, 1);
    return joined + file;
}

PathParts SplitPath(std::string_view path)
{
    return {GetPathFolder(path), GetFileNamePart(path)};
}

// Keeps the final "/", so that folder and file name can be put together again by plain adding. A
// path without a separator gives "".
std::string GetPathFolder(std::string_view path)
{
    const std::string portable = ToPortablePath(path);
    const size_t slash = portable.rfind(kPathSeparator);
    return slash == std::string::npos ? std::string() : portable.substr(0, slash + 1);
}

std::string GetFileNamePart(std::string_view path)
{
    const std::string portable = ToPortablePath(path);
    const size_t slash = portable.rfind(kPathSeparator);
    return trim(slash == std::string::npos ? std::string_view(portable) : std::string_view(portable).substr(slash + 1));
}

// Trims the caller's own text too. Dropped characters do not count towards the eight: "Pump no.
// 12" gives "PUMP_NO_", the "." being left out.
std::string MakeShortFileName(std::string& description)
{
    description = trim(description);
    std::string name;
    for (char c : description) {
        if (name.size() == 8) break;
        const char upper = c == ' ' ? '_' : rw::codepage::toUpper(c);
        if (isShortFileNameCode(static_cast<unsigned char>(upper))) name += upper;
    }
    return name;
}

int32_t CheckFileNameChar(char c)
{
    // Goes through unsigned char, as a plain char above 127 may be negative and would miss the
    // table.
    const unsigned code = static_cast<unsigned char>(c);
    // Code 63 gives -63. Code 0 gives 0, so a caller must compare with 1 and not look for a minus
    // sign.
    return isRefusedFileNameCode(code) ? -static_cast<int32_t>(code) : 1;
}

// The result is 1 for a good name, 0 for an empty or too long one, else what CheckFileNameChar
// gave for the first refused character. The caller's text is trimmed in each case.
int32_t IsValidFileName(std::string& name)
{
    name = trim(name);
    if (name.empty() || name.size() > kMaxFileNameLength) return 0;
    for (char c : name) {
        const int32_t check = CheckFileNameChar(c);
        if (check != 1) return check;
    }
    return 1;
}

std::string CompactPathToLength(std::string_view path, int length)
{
    // Clamped before the cast, since a negative length would turn into a huge limit.
    const size_t limit = static_cast<size_t>(std::clamp(length, 0, kMaxCompactedPathLength));
    return compactPath(ToPortablePath(path), [limit](const std::string& text) { return text.size() <= limit; });
}

std::string CompactPathToWidth(std::string_view path, gdi::HDC dc, int width)
{
    return compactPath(ToPortablePath(path), [dc, width](const std::string& text) {
        gdi::SIZE size{};
        // A failed measurement counts as too wide, so a `dc` that cannot measure gives an empty
        // result.
        if (!gdi::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size)) return false;
        return size.cx <= width;
    });
}

namespace cFileIO {

std::string QualifyPath(std::string_view path)
{
    std::string qualified = ToPortablePath(path);
    // The empty path stays empty; a "/" added to it would make it the root.
    if (!qualified.empty() && qualified.back() != kPathSeparator) qualified += kPathSeparator;
    return qualified;
}

std::string UnqualifyPath(std::string_view path)
{
    std::string unqualified = ToPortablePath(path);
    // Drops one separator at most, and turns "/" into "", which is why FixPath treats the root
    // apart.
    if (!unqualified.empty() && unqualified.back() == kPathSeparator) unqualified.pop_back();
    return unqualified;
}

bool IsValidDrive(std::string_view path)
{
    return ToPortablePath(path) == "/";
}

std::string FixPath(std::string_view path)
{
    return IsValidDrive(path) ? QualifyPath(path) : UnqualifyPath(path);
}

std::string GetFileName(std::string_view path)
{
    return GetFileNamePart(path);
}

std::string GetExtension(std::string_view path)
{
    const std::string name = GetFileName(path);
    const size_t dot = name.rfind('.');
    // Cuts at the last ".": "a.tar.gz" gives "gz" and ".profile" gives "profile".
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string GetBaseName(std::string_view path)
{
    const std::string name = GetFileName(path);
    const size_t lastDot = name.rfind('.');
    if (lastDot == std::string::npos) return name;
    // The pieces before the last "." joined again; a "." goes in only once
    // the joined text is not empty, so ".profile" gives "" and "a..b" "a.".
    std::string base;
    size_t start = 0;
    for (;;) {
        const size_t dot = name.find('.', start);
        if (!base.empty()) base += '.';
        base += name.substr(start, dot - start);
        if (dot == lastDot) break;
        start = dot + 1;
    }
    return base;
}

std::string GetParentFolderName(std::string_view path)
{
    std::vector<std::string> parts = pathParts(ToPortablePath(path));
    if (parts.size() < 2) return {};
    // A path ending in "/" has an empty last piece that goes together with the name: "/a/b/" is
    // cut to "" and "a" and gives "/a".
    const bool trailingSeparator = trim(parts.back()).empty();
    parts.resize(parts.size() - (trailingSeparator ? 2 : 1));
    // Nothing is left for "/" or "a/", which give no parent.
    if (parts.empty()) return {};
    std::string parent;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) parent += kPathSeparator;
        parent += trim(parts[i]);
    }
    // Only the empty piece before the root's "/" is left: an entry of the root.
    return parent.empty() ? std::string(1, kPathSeparator) : parent;
}

} // namespace cFileIO

} // namespace relaywright
