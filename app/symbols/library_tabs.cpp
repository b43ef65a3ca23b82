#include "app/symbols/library_tabs.h"

#include "app/files/paths.h"
#include "app/files/unread_files.h"
#include "app/symbols/library_search.h"
#include "shared/code_page.h"
#include "shared/file_read.h"
#include "shared/file_replace.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <set>

namespace relaywright {

namespace {

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

std::string withoutSeparators(std::string_view text)
{
    std::string out(text);
    std::replace(out.begin(), out.end(), ',', ' ');
    std::replace(out.begin(), out.end(), ';', ' ');
    return out;
}

} // namespace

std::vector<LibraryTab> tabsFromLine(std::string_view line)
{
    std::vector<LibraryTab> tabs;
    const std::vector<std::string_view> entries = split(line, ';');
    for (size_t i = 0; i < entries.size() && i < kMostLibraryTabs; ++i) {
        const std::vector<std::string_view> parts = split(entries[i], ',');
        if (parts.size() != 2) continue;
        std::string caption = rw::le::trim(parts[0]);
        if (caption.empty()) continue;
        caption.resize(std::min(caption.size(), kTabCaptionLength));
        std::string words = rw::le::trim(parts[1]);
        words.resize(std::min(words.size(), kTabWordsLength));
        tabs.push_back({std::move(caption), std::move(words)});
    }
    if (std::none_of(tabs.begin(), tabs.end(), [](const LibraryTab& tab) { return isAllTab(tab.caption); }))
        tabs.insert(tabs.begin(), LibraryTab{"All", ""});
    return tabs;
}

std::string keepableTabWords(std::string_view words)
{
    return withoutSeparators(words.substr(0, std::min(words.size(), kTabWordsLength)));
}

std::string GetSymbolLibraryTabsString(const std::vector<LibraryTab>& tabs)
{
    std::string line;
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (i > 0) line += ';';
        line += rw::le::trim(withoutSeparators(tabs[i].caption)) + "," + rw::le::trim(withoutSeparators(tabs[i].words));
    }
    return line;
}

namespace {

// The tabs files this run could not read: never written over with the tabs
// the program fell back to.
std::set<std::string>& unreadTabsFiles()
{
    static std::set<std::string> paths;
    return paths;
}

} // namespace

std::string LoadSymbolLibraryTabs(const std::string& path)
{
    const rw::WholeFileRead read = rw::readWholeFile(toFileSystemPath(path));
    if (read.unreadable()) {
        unreadTabsFiles().insert(path);
        NoteFileLeftUnread(path, read.error);
    } else if (const int refusal = read.error == 0 ? rw::writeRefusal(toFileSystemPath(path)) : 0) {
        NoteFileLeftUnwritten(path, refusal);
    }
    const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    const std::string_view line = text.substr(0, text.find('\n'));
    return rw::le::trim(line.substr(0, line.find('\r')));
}

int32_t SaveSymbolLibraryTabs(const std::string& path, std::string_view line)
{
    if (unreadTabsFiles().count(path) != 0) return -1;
    const std::string text = std::string(line) + "\r\n";
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const std::filesystem::path file = toFileSystemPath(path);
    if (rw::writeFileReplacing(file, {bytes, text.size()})) return 0;
    // One this user may not write is left as the user protected it; the user hears so once.
    if (const int refusal = rw::writeRefusal(file)) NoteFileLeftUnwritten(path, refusal);
    return -1;
}

int32_t FindSymbolLibraryTabByCaption(const std::vector<LibraryTab>& tabs, std::string_view caption)
{
    const std::string wanted = rw::codepage::toUpper(rw::le::trim(caption));
    for (size_t i = 0; i < tabs.size(); ++i)
        if (rw::codepage::toUpper(rw::le::trim(tabs[i].caption)) == wanted) return static_cast<int32_t>(i);
    return -1;
}

} // namespace relaywright
