#include "platform/profile/profile.h"

#include "shared/code_page.h"
#include "shared/writer/file_read.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/cut_off_copies.h"
#include "shared/text_layout.h"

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

using Lines = std::vector<std::string>;

// One write: key=value, a key's removal (no value) or a section's removal
// (no key).
struct Edit {
    std::string section;
    std::optional<std::string> key;
    std::optional<std::string> value;
};

// A file as this thread last read it, with the writes it has kept since.
struct KeptFile {
    Lines lines;
    bool readable = true;
};

// What the open batches and read keepers of this thread hold: the files
// read, and the writes of the batches by file, in order.
struct ThreadFiles {
    int batches = 0;
    int keepers = 0;
    std::map<std::filesystem::path, KeptFile> kept;
    std::map<std::filesystem::path, std::vector<Edit>> edits;
    bool keeping() const { return batches + keepers > 0; }
};

ThreadFiles& threadFiles()
{
    thread_local ThreadFiles files;
    return files;
}

// The files this process found there but could not read, the writes held
// for each until it reads again, and who is told of those and of a write
// refused because this user may not write the file.
struct UnreadableFiles {
    std::mutex guard;
    std::set<std::filesystem::path> told;
    std::map<std::filesystem::path, std::vector<Edit>> held;
    UnreadableFileHandler handler;
    UnwritableFileHandler unwritableHandler;
};

UnreadableFiles& unreadableFiles()
{
    static UnreadableFiles unreadable;
    return unreadable;
}

void noteUnreadable(const std::filesystem::path& file, int error)
{
    UnreadableFiles& unreadable = unreadableFiles();
    UnreadableFileHandler handler;
    {
        const std::lock_guard lock(unreadable.guard);
        if (!unreadable.told.insert(file).second) return;
        handler = unreadable.handler;
    }
    if (handler) handler(file, error);
}

void hold(const std::filesystem::path& file, const std::vector<Edit>& edits)
{
    UnreadableFiles& unreadable = unreadableFiles();
    const std::lock_guard lock(unreadable.guard);
    auto& held = unreadable.held[file];
    held.insert(held.end(), edits.begin(), edits.end());
}

std::vector<Edit> takeHeld(const std::filesystem::path& file)
{
    UnreadableFiles& unreadable = unreadableFiles();
    const std::lock_guard lock(unreadable.guard);
    const auto held = unreadable.held.find(file);
    if (held == unreadable.held.end()) return {};
    std::vector<Edit> edits = std::move(held->second);
    unreadable.held.erase(held);
    return edits;
}

std::vector<std::filesystem::path> filesHeld()
{
    UnreadableFiles& unreadable = unreadableFiles();
    const std::lock_guard lock(unreadable.guard);
    std::vector<std::filesystem::path> files;
    for (const auto& [file, edits] : unreadable.held) files.push_back(file);
    return files;
}

// A file's lines, read past a byte-order mark, and its layout.
struct DiskText {
    Lines lines;
    rw::TextLayout layout;
};

DiskText splitLines(const std::vector<uint8_t>& bytes)
{
    DiskText split;
    const std::string_view whole(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    split.layout = rw::textLayoutOf(whole);
    const std::string_view text = rw::withoutByteOrderMark(whole);
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        split.lines.emplace_back(line);
        start = end + 1;
    }
    return split;
}

// The file's lines and layout; a missing file has none; nothing for a file
// that is there and cannot be read.
std::optional<DiskText> textOnDisk(const std::filesystem::path& file)
{
    rw::WholeFileRead read = rw::readOwnFile(file);
    if (read.unreadable()) {
        noteUnreadable(file, read.error);
        return std::nullopt;
    }
    return splitLines(read.bytes);
}

std::optional<Lines> linesOnDisk(const std::filesystem::path& file)
{
    std::optional<DiskText> text = textOnDisk(file);
    if (!text) return std::nullopt;
    return std::move(text->lines);
}

// The file as this thread keeps it, read from the disk the first time.
KeptFile& keptFile(const std::filesystem::path& file)
{
    auto& kept = threadFiles().kept;
    if (const auto found = kept.find(file); found != kept.end()) return found->second;
    const auto lines = linesOnDisk(file);
    return kept[file] = KeptFile{lines.value_or(Lines{}), lines.has_value()};
}

// The file's lines as this thread sees them; nothing for a file that is
// there and cannot be read.
std::optional<Lines> currentLines(const std::filesystem::path& file)
{
    if (!threadFiles().keeping()) return linesOnDisk(file);
    const KeptFile& kept = keptFile(file);
    if (!kept.readable) return std::nullopt;
    return kept.lines;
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

void noteUnwritable(const std::filesystem::path& file, int error)
{
    UnreadableFiles& files = unreadableFiles();
    UnwritableFileHandler handler;
    {
        const std::lock_guard lock(files.guard);
        handler = files.unwritableHandler;
    }
    if (handler) handler(file, error);
}

// A file this user may not write is left as it is (the writer refuses it).
bool replaceFile(const std::filesystem::path& file, const Lines& lines, const rw::TextLayout& layout)
{
    const std::string text = rw::laidOut(lines, layout);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (rw::writeFileReplacing(file, std::span<const uint8_t>(bytes, text.size()))) return true;
    if (const int refusal = rw::writeRefusal(file)) noteUnwritable(file, refusal);
    return false;
}

void applyEdit(Lines& lines, const Edit& edit)
{
    const auto span = findSection(lines, edit.section);
    if (!edit.key) {
        if (span.header == std::string::npos) return;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(span.header),
                    lines.begin() + static_cast<std::ptrdiff_t>(span.end));
        return;
    }
    const std::string line = std::string(trimmed(*edit.key)) + "=" + edit.value.value_or("");
    if (span.header == std::string::npos) {
        if (!edit.value) return;
        lines.push_back(std::string("[").append(trimmed(edit.section)).append("]"));
        lines.push_back(line);
        return;
    }
    const auto at = findKey(lines, span, *edit.key);
    if (at != std::string::npos) {
        if (edit.value) lines[at] = line;
        else lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
        return;
    }
    if (!edit.value) return;
    // New keys go after the section's last non-blank line.
    std::size_t insertAt = span.end;
    while (insertAt > span.header + 1 && trimmed(lines[insertAt - 1]).empty()) --insertAt;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
}

// Applies `edits` (after those held for the file) to the file as it is on
// the disk now, and writes it when that changes it. A file that cannot be
// read now keeps them all held for a later write.
bool writeOverCurrent(const std::filesystem::path& file, const std::vector<Edit>& edits)
{
    const std::optional<DiskText> onDisk = textOnDisk(file);
    if (!onDisk) {
        hold(file, edits);
        return false;
    }
    std::vector<Edit> all = takeHeld(file);
    all.insert(all.end(), edits.begin(), edits.end());
    Lines lines = onDisk->lines;
    for (const Edit& edit : all) applyEdit(lines, edit);
    const bool written = lines == onDisk->lines || replaceFile(file, lines, onDisk->layout);
    ThreadFiles& thread = threadFiles();
    if (thread.keeping()) thread.kept[file] = KeptFile{std::move(lines), true};
    return written;
}

void endKeepingWhenDone()
{
    ThreadFiles& thread = threadFiles();
    if (!thread.keeping()) thread.kept.clear();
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
    UnreadableFiles& files = unreadableFiles();
    const std::lock_guard lock(files.guard);
    files.unwritableHandler = std::move(handler);
}

Batch::Batch() { ++threadFiles().batches; }

Batch::~Batch()
{
    ThreadFiles& thread = threadFiles();
    if (--thread.batches > 0) return;
    const auto edits = std::move(thread.edits);
    thread.edits.clear();
    for (const auto& [file, fileEdits] : edits) writeOverCurrent(file, fileEdits);
    endKeepingWhenDone();
}

ReadsKept::ReadsKept() { ++threadFiles().keepers; }

ReadsKept::~ReadsKept()
{
    --threadFiles().keepers;
    endKeepingWhenDone();
}

std::string readString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                       std::string_view fallback, std::size_t capacity)
{
    const auto lines = currentLines(file).value_or(Lines{});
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
    const Edit edit{std::string(section), key ? std::optional<std::string>(*key) : std::nullopt,
                    value ? std::optional<std::string>(*value) : std::nullopt};
    ThreadFiles& thread = threadFiles();
    if (!thread.keeping()) return writeOverCurrent(file, {edit});
    KeptFile& kept = keptFile(file);
    if (!kept.readable) {
        hold(file, {edit});
        return false;
    }
    Lines lines = kept.lines;
    applyEdit(lines, edit);
    if (lines == kept.lines) return true; // the file already holds it
    if (thread.batches == 0) return writeOverCurrent(file, {edit});
    kept.lines = std::move(lines);
    thread.edits[file].push_back(edit);
    return true;
}

bool writeHeldEdits()
{
    ThreadFiles& thread = threadFiles();
    bool allWritten = true;
    for (const auto& file : filesHeld()) {
        if (thread.batches > 0) thread.edits[file]; // made with the batch's own writes, at its end
        else allWritten = writeOverCurrent(file, {}) && allWritten;
    }
    return allWritten;
}

std::vector<std::string> sectionKeys(const std::filesystem::path& file, std::string_view section)
{
    const auto lines = currentLines(file).value_or(Lines{});
    const auto span = findSection(lines, section);
    std::vector<std::string> keys;
    if (span.header == std::string::npos) return keys;
    for (std::size_t i = span.header + 1; i < span.end; ++i)
        if (const auto entry = keyValue(lines[i])) keys.emplace_back(entry->key);
    return keys;
}

} // namespace profile
