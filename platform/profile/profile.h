#pragma once
// Settings files in the INI format of the classic profile functions.
//
// Sections are "[name]" lines, values "key=value" lines; section and key names
// compare case-insensitively (the system code page's rules) and ignore surrounding blanks;
// values are taken as they stand, less surrounding blanks: no quoting, no
// escaping. Lines that are neither (comments, malformed lines) are skipped when
// reading and kept as they are when the file is rewritten. A write creates the
// file, the section or the key when missing, and replaces the whole file at
// once, so a failed write leaves the old file as it was.
//
// Writes are made over the file as it is on the disk at the moment of the
// write, key by key: another process's writes made since this one read the
// file are kept. A write that would not change the file leaves it untouched.
//
// A file that is there but cannot be read (any error but "no such file": a
// time-out of a soft-mounted network home, a denied read) reads as if it
// were missing, and is never rewritten from that empty image: a write then
// answers false and is held; the next write of the file, or
// writeHeldEdits, reads it again and, when it reads, makes the held writes
// over it.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

// The value of `key` in `section`, or `fallback` when the file, the section or
// the key is missing. At most `capacity - 1` characters are returned (the
// classic buffer rule: a capacity of 0 answers ""); an empty value is "".
std::string readString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                       std::string_view fallback = {}, std::size_t capacity = 1200);

// Writes key=value. A missing `value` removes the key; a missing `key` removes
// the whole section. False when the file could not be written.
bool writeString(const std::filesystem::path& file, std::string_view section,
                 std::optional<std::string_view> key, std::optional<std::string_view> value);

// Told once per file, the first time a file is found there and unreadable
// (its path and the errno value), on the thread that read it.
using UnreadableFileHandler = std::function<void(const std::filesystem::path& file, int error)>;
void setUnreadableFileHandler(UnreadableFileHandler handler);
// Told each time a write is refused because this user may not write the
// file (its mode, its owner, its access list: the file is left as it is),
// with its path and the errno value, on the thread that wrote it.
using UnwritableFileHandler = std::function<void(const std::filesystem::path& file, int error)>;
void setUnwritableFileHandler(UnwritableFileHandler handler);

// The key names of a section, in file order ("" section: none).
std::vector<std::string> sectionKeys(const std::filesystem::path& file, std::string_view section);

// While a Batch lives, each file its thread reads is read from the disk once
// and kept, and the writes of the thread are kept in memory: each file they
// changed is read again and written once, with those writes made over it,
// when the outermost batch ends (on a slow or network disk a file read or
// rewritten for every key costs a round trip, and a flush, a key). Reads of
// the thread see the writes kept so far. A write then answers true; a file
// that cannot be written at the end is lost as a single write would be.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
};

// While a ReadsKept lives, each file its thread reads is read from the disk
// once and kept; writes outside a Batch still reach the disk at once (over the
// file as it is then, and kept so). For a long stretch of reads that may stop
// at a question: nothing waits for its end to be written.
class ReadsKept {
public:
    ReadsKept();
    ~ReadsKept();
    ReadsKept(const ReadsKept&) = delete;
    ReadsKept& operator=(const ReadsKept&) = delete;
};

// Reads each file whose writes are held again and, where it now reads,
// makes them over it. False while any stays unread or unwritten. Within a
// Batch, that is done at its end, in the one write of each file.
bool writeHeldEdits();

} // namespace profile
