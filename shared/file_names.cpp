#include "shared/file_names.h"

#include "shared/code_page.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <mutex>
#include <system_error>

namespace rw {
namespace {

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool exists(const std::string& path)
{
    std::error_code error;
    // not a program text: the native bytes this conversion has just built
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Calls `part` for each name of `path` between "/"s, and `separator` for each "/".
void forEachPart(std::string_view path, const std::function<void(std::string_view)>& part,
                 const std::function<void()>& separator)
{
    size_t start = 0;
    for (size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', start)) {
        part(path.substr(start, slash - start));
        separator();
        start = slash + 1;
    }
    part(path.substr(start));
}

// The name on disk for the text `name` inside the folder `parent` (native
// bytes): its UTF-8 form, or its own bytes where only a name of those exists.
std::string nameOnDisk(const std::string& parent, std::string_view name)
{
    std::string utf8 = codepage::toUtf8(name);
    if (isAscii(name) || codepage::isUtf8(name)) return utf8;
    const std::string raw = parent + std::string(name);
    return exists(raw) && !exists(parent + utf8) ? std::string(name) : utf8;
}

// `text` converted name by name behind the native path `native`.
std::filesystem::path appendConverted(std::string native, std::string_view text)
{
    forEachPart(text, [&](std::string_view name) { native += nameOnDisk(native, name); }, [&] { native += '/'; });
    return std::filesystem::path(native); // not a program text: the converted native bytes
}

// The paths chosen by their bytes where a name of the same text exists in
// UTF-8, by their text. Read on the threads that list folders too.
struct ChosenPaths {
    std::mutex lock;
    std::atomic<bool> any = false;
    std::map<std::string, std::filesystem::path, std::less<>> byText;
};

ChosenPaths& chosenPaths()
{
    static ChosenPaths chosen;
    return chosen;
}

std::optional<std::filesystem::path> chosenPath(std::string_view text)
{
    ChosenPaths& chosen = chosenPaths();
    if (!chosen.any) return std::nullopt;
    const std::lock_guard hold(chosen.lock);
    const auto found = chosen.byText.find(text);
    if (found == chosen.byText.end()) return std::nullopt;
    return found->second;
}

} // namespace

std::filesystem::path fileSystemPath(std::string_view text)
{
    if (std::optional<std::filesystem::path> chosen = chosenPath(text)) return *std::move(chosen);
    return appendConverted({}, text);
}

void chooseFileSystemPath(const std::filesystem::path& path)
{
    ChosenPaths& chosen = chosenPaths();
    const std::string text = pathText(path);
    const std::lock_guard hold(chosen.lock);
    if (path == appendConverted({}, text)) chosen.byText.erase(text);
    else chosen.byText.insert_or_assign(text, path);
    chosen.any = !chosen.byText.empty();
}

std::filesystem::path chosenFileSystemPath(std::string_view text)
{
    return chosenPath(text).value_or(std::filesystem::path());
}

std::filesystem::path fileSystemPath(const std::filesystem::path& folder, std::string_view name)
{
    std::string native = folder.native();
    if (!native.empty() && native.back() != '/') native += '/';
    return appendConverted(native, name);
}

std::string pathText(const std::filesystem::path& path)
{
    std::string text;
    forEachPart(
        path.native(),
        [&](std::string_view name) { text += codepage::isUtf8(name) ? codepage::fromUtf8(name) : std::string(name); },
        [&] { text += '/'; });
    return text;
}

bool textHoldsPath(const std::filesystem::path& path)
{
    bool held = true;
    forEachPart(
        path.native(),
        [&](std::string_view name) {
            held = held && (!codepage::isUtf8(name) || codepage::toUtf8(codepage::fromUtf8(name)) == name);
        },
        [] {});
    return held;
}

} // namespace rw
