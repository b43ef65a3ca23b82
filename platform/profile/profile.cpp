#include "platform/profile/profile.h"

#include "shared/code_page.h"
#include "shared/file_read.h"
#include "shared/file_replace.h"

#include <map>
#include <mutex>
#include <set>

namespace profile {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// The files the open batches of this thread have changed, by path, with
// their lines as they stand, and the files they have only read.
struct PendingWrites {
    int depth = 0;
    std::map<std::filesystem::path, std::vector<std::string>> files;
    std::map<std::filesystem::path, std::vector<std::string>> read;
};

PendingWrites& pendingWrites()
{
    thread_local PendingWrites pending;
    return pending;
}

// The files this process found there but could not read, and who is told.
struct UnreadableFiles {
    std::mutex guard;
    std::set<std::filesystem::path> files;
    UnreadableFileHandler handler;
};

UnreadableFiles& unreadableFiles()
{
    static UnreadableFiles unreadable;
    return unreadable;
}

bool knownUnreadable(const std::filesystem::path& file)
{
    UnreadableFiles& unreadable = unreadableFiles();
    const std::lock_guard lock(unreadable.guard);
    return unreadable.files.count(file) != 0;
}

void noteUnreadable(const std::filesystem::path& file, int error)
{
    UnreadableFiles& unreadable = unreadableFiles();
    UnreadableFileHandler handler;
    {
        const std::lock_guard lock(unreadable.guard);
        if (!unreadable.files.insert(file).second) return;
        handler = unreadable.handler;
    }
    if (handler) handler(file, error);
}

std::vector<std::string> splitLines(const std::vector<uint8_t>& bytes)
{
    std::vector<std::string> lines;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

// The file's lines; a missing file has none; nothing for a file that is
// there and cannot be read.
std::optional<std::vector<std::string>> linesOnDisk(const std::filesystem::path& file)
{
    rw::WholeFileRead read = rw::readWholeFile(file);
    if (read.unreadable()) {
        noteUnreadable(file, read.error);
        return std::nullopt;
    }
    return splitLines(read.bytes);
}

std::optional<std::vector<std::string>> readLines(const std::filesystem::path& file)
{
    PendingWrites& pending = pendingWrites();
    if (pending.depth == 0) return linesOnDisk(file);
    if (const auto kept = pending.files.find(file); kept != pending.files.end()) return kept->second;
    if (const auto kept = pending.read.find(file); kept != pending.read.end()) return kept->second;
    // A file that could not be read is tried once a batch too: it reads as
    // empty from then on, and knownUnreadable keeps every write off it.
    const auto lines = linesOnDisk(file);
    pending.read[file] = lines.value_or(std::vector<std::string>{});
    return lines;
}

// The name of a "[name]" line, or nothing for any other line.
std::optional<std::string_view> sectionHeader(std::string_view line)
{
    line = trimmed(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trimmed(line.substr(1, close - 1));
}

struct Entry {
    std::string_view key;
    std::string_view value;
};

std::optional<Entry> keyValue(std::string_view line)
{
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const auto key = trimmed(line.substr(0, equals));
    if (key.empty()) return std::nullopt;
    return Entry{key, trimmed(line.substr(equals + 1))};
}

// Lines [begin, end) of a section's body; begin is npos when it is missing.
struct SectionSpan {
    std::size_t header = std::string::npos;
    std::size_t end = 0;
};

SectionSpan findSection(const std::vector<std::string>& lines, std::string_view section)
{
    SectionSpan span;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = sectionHeader(lines[i]);
        if (!name) continue;
        if (span.header != std::string::npos) {
            span.end = i;
            return span;
        }
        if (rw::codepage::equalsNoCase(*name, trimmed(section))) span.header = i;
    }
    span.end = lines.size();
    return span;
}

std::size_t findKey(const std::vector<std::string>& lines, const SectionSpan& span, std::string_view key)
{
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        const auto entry = keyValue(lines[i]);
        if (entry && rw::codepage::equalsNoCase(entry->key, trimmed(key))) return i;
    }
    return std::string::npos;
}

// Who is told of a write refused because this user may not write the file.
struct UnwritableFiles {
    std::mutex guard;
    UnwritableFileHandler handler;
};

UnwritableFiles& unwritableFiles()
{
    static UnwritableFiles unwritable;
    return unwritable;
}

void noteUnwritable(const std::filesystem::path& file, int error)
{
    UnwritableFileHandler handler;
    {
        const std::lock_guard lock(unwritableFiles().guard);
        handler = unwritableFiles().handler;
    }
    if (handler) handler(file, error);
}

// A file this user may not write is left as it is (the writer refuses it).
bool replaceFile(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (rw::writeFileReplacing(file, std::span<const uint8_t>(bytes, text.size()))) return true;
    if (const int refusal = rw::writeRefusal(file)) noteUnwritable(file, refusal);
    return false;
}

bool writeLines(const std::filesystem::path& file, std::vector<std::string> lines)
{
    if (knownUnreadable(file)) return false;
    PendingWrites& pending = pendingWrites();
    if (pending.depth == 0) return replaceFile(file, lines);
    pending.files[file] = std::move(lines);
    return true;
}

} // namespace

void setUnreadableFileHandler(UnreadableFileHandler handler)
{
    UnreadableFiles& unreadable = unreadableFiles();
    const std::lock_guard lock(unreadable.guard);
    unreadable.handler = std::move(handler);
}

void setUnwritableFileHandler(UnwritableFileHandler handler)
{
    const std::lock_guard lock(unwritableFiles().guard);
    unwritableFiles().handler = std::move(handler);
}

Batch::Batch() { ++pendingWrites().depth; }

Batch::~Batch()
{
    PendingWrites& pending = pendingWrites();
    if (--pending.depth > 0) return;
    const auto files = std::move(pending.files);
    pending.files.clear();
    pending.read.clear();
    for (const auto& [file, lines] : files) replaceFile(file, lines);
}

std::string readString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                       std::string_view fallback, std::size_t capacity)
{
    const auto lines = readLines(file).value_or(std::vector<std::string>{});
    const auto span = findSection(lines, section);
    std::string value(fallback);
    if (span.header != std::string::npos) {
        const auto at = findKey(lines, span, key);
        if (at != std::string::npos) value = std::string(keyValue(lines[at])->value);
    }
    if (capacity == 0) return {};
    if (value.size() > capacity - 1) value.resize(capacity - 1);
    return value;
}

bool writeString(const std::filesystem::path& file, std::string_view section,
                 std::optional<std::string_view> key, std::optional<std::string_view> value)
{
    // A file that is there but could not be read is never rewritten from
    // an empty image: every section and key it holds would be lost.
    auto read = readLines(file);
    if (!read || knownUnreadable(file)) return false;
    auto& lines = *read;
    const auto span = findSection(lines, section);
    if (!key) {
        if (span.header == std::string::npos) return true;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(span.header),
                    lines.begin() + static_cast<std::ptrdiff_t>(span.end));
        return writeLines(file, std::move(lines));
    }
    const std::string line = std::string(trimmed(*key)) + "=" + std::string(value.value_or(""));
    if (span.header == std::string::npos) {
        if (!value) return true;
        lines.push_back("[" + std::string(trimmed(section)) + "]");
        lines.push_back(line);
        return writeLines(file, std::move(lines));
    }
    const auto at = findKey(lines, span, *key);
    if (at != std::string::npos) {
        if (value) lines[at] = line;
        else lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
        if (!value) return true;
        // New keys go after the section's last non-blank line.
        std::size_t insertAt = span.end;
        while (insertAt > span.header + 1 && trimmed(lines[insertAt - 1]).empty()) --insertAt;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
    }
    return writeLines(file, std::move(lines));
}

std::vector<std::string> sectionKeys(const std::filesystem::path& file, std::string_view section)
{
    const auto lines = readLines(file).value_or(std::vector<std::string>{});
    const auto span = findSection(lines, section);
    std::vector<std::string> keys;
    if (span.header == std::string::npos) return keys;
    for (std::size_t i = span.header + 1; i < span.end; ++i)
        if (const auto entry = keyValue(lines[i])) keys.emplace_back(entry->key);
    return keys;
}

} // namespace profile
