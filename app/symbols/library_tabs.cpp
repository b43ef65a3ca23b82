#include "app/symbols/library_tabs.h"

#include "app/files/paths.h"
#include "app/files/unread_files.h"
#include "app/symbols/library_search.h"
#include "shared/code_page.h"
#include "shared/writer/file_read.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/cut_off_copies.h"
#include "shared/le_codec.h"
#include "shared/text_layout.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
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

// The tabs files this run could not read (never written over with the tabs
// the program fell back to), and the line each other file holds as this run
// last read or wrote it.
struct TabsFiles {
    std::set<std::string> unread;
    std::map<std::string, std::string> known;
    std::map<std::string, rw::TextLayout> layouts; // as each file was read; CR LF for a new one
};

TabsFiles& tabsFiles()
{
    static TabsFiles files;
    return files;
}

// The first line of the file `path` read as `bytes` (past a byte-order
// mark); the file's layout is kept for its next write.
std::string firstLine(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string_view whole(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    rw::TextLayout layout = rw::textLayoutOf(whole);
    if (whole.find('\n') == std::string_view::npos) layout.lineEnd = "\r\n";
    tabsFiles().layouts[path] = layout;
    const std::string_view text = rw::withoutByteOrderMark(whole);
    const std::string_view line = text.substr(0, text.find('\n'));
    return rw::le::trim(line.substr(0, line.find('\r')));
}

rw::TextLayout layoutOf(const std::string& path)
{
    const auto& layouts = tabsFiles().layouts;
    const auto found = layouts.find(path);
    return found != layouts.end() ? found->second : rw::TextLayout{false, "\r\n"};
}

// This run's tabs over those of a file it could not read at first: a tab of
// the run takes the words of the file's tab of its caption, the others follow.
std::string mergedTabsLine(std::string_view onDisk, std::string_view run)
{
    std::vector<LibraryTab> tabs = tabsFromLine(onDisk);
    for (LibraryTab& tab : tabsFromLine(run)) {
        const int32_t at = FindSymbolLibraryTabByCaption(tabs, tab.caption);
        if (at >= 0) tabs[static_cast<size_t>(at)].words = std::move(tab.words);
        else if (tabs.size() < kMostLibraryTabs) tabs.push_back(std::move(tab));
    }
    return GetSymbolLibraryTabsString(tabs);
}

// The line to write over a file this run could not read: `line` merged over
// what it holds now; nothing while it still cannot be read.
std::optional<std::string> lineOverUnreadFile(const std::string& path, std::string_view line)
{
    const rw::WholeFileRead read = rw::readWholeFile(toFileSystemPath(path));
    if (read.unreadable()) return std::nullopt;
    TabsFiles& files = tabsFiles();
    files.unread.erase(path);
    files.known[path] = firstLine(path, read.bytes);
    return mergedTabsLine(files.known[path], line);
}

} // namespace

std::string LoadSymbolLibraryTabs(const std::string& path)
{
    const rw::WholeFileRead read = rw::readOwnFile(toFileSystemPath(path));
    if (read.unreadable()) {
        tabsFiles().unread.insert(path);
        NoteFileLeftUnread(path, read.error);
        return {};
    }
    if (const int refusal = read.error == 0 ? rw::writeRefusal(toFileSystemPath(path)) : 0)
        NoteFileLeftUnwritten(path, refusal);
    return tabsFiles().known[path] = firstLine(path, read.bytes);
}

int32_t SaveSymbolLibraryTabs(const std::string& path, std::string_view line)
{
    TabsFiles& files = tabsFiles();
    std::string text(line);
    if (files.unread.count(path) != 0) {
        const std::optional<std::string> merged = lineOverUnreadFile(path, line);
        if (!merged) return -1;
        text = *merged;
    }
    if (const auto known = files.known.find(path); known != files.known.end() && known->second == text) return 0;
    const std::string bytes = rw::laidOut(std::array{text}, layoutOf(path));
    const std::filesystem::path file = toFileSystemPath(path);
    if (!rw::writeFileReplacing(file, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})) {
        // One this user may not write is left as the user protected it; the user hears so once.
        if (const int refusal = rw::writeRefusal(file)) NoteFileLeftUnwritten(path, refusal);
        return -1;
    }
    files.known[path] = std::move(text);
    return 0;
}

int32_t FindSymbolLibraryTabByCaption(const std::vector<LibraryTab>& tabs, std::string_view caption)
{
    const std::string wanted = rw::codepage::toUpper(rw::le::trim(caption));
    for (size_t i = 0; i < tabs.size(); ++i)
        if (rw::codepage::toUpper(rw::le::trim(tabs[i].caption)) == wanted) return static_cast<int32_t>(i);
    return -1;
}

} // namespace relaywright
