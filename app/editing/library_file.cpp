/*
 * Opens symbol libraries and reads their header, count, directory and records through C file
 * streams. LibraryFile loads a file opened for reading into memory and serves it as a stream,
 * falling back to the disk file, so the many small seeks need no disk access. While a
 * LibraryReadsKept object lives, those contents are also kept by path for the next open. The
 * readers work back from the end of the file: the count gives the directory's start, an entry
 * there gives a record's place. Failures come back as status values, with `error` apart from the
 * result.
 */
#include "app/editing/library_file.h"

#include "app/editing/library_messages.h"
#include "app/files/error_info.h"
#include "app/files/paths.h"
#include "shared/code_page.h"
#include "shared/writer/file_read.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/cut_off_copies.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <cerrno>
#include <cstring>
#include <map>
#include <utility>
#include <sys/stat.h>
#include <sys/types.h>

namespace relaywright {

namespace symlib = rw::symlib;

namespace {

// Shared by all LibraryFile objects. `depth` counts the living LibraryReadsKept objects, and reads
// are stored only while it is above 0.
struct KeptReads {
    int depth = 0;
    std::map<std::string, std::vector<char>> files; // by path
};

KeptReads& keptReads()
{
    static KeptReads kept;
    return kept;
}

} // namespace

LibraryReadsKept::LibraryReadsKept() { ++keptReads().depth; }

// Scopes may nest: an inner one takes the depth from 2 to 1 and keeps the files, and only the
// outermost, reaching 0, lets them go.
LibraryReadsKept::~LibraryReadsKept()
{
    if (--keptReads().depth == 0) keptReads().files.clear();
}

// The key is the path text as given, so another spelling of the same file has an entry of its own.
// Forgetting a path that is not kept does nothing.
void ForgetKeptLibraryRead(const std::string& path) { keptReads().files.erase(path); }

bool LibraryReadIsKept(const std::string& path) { return keptReads().files.count(path) != 0; }

LibraryFile::LibraryFile(const std::string& path, const char* mode) { open(path, mode); }

// Tries the kept copy, then a whole read into memory, then a plain fopen. If all fail the object
// holds no stream, which callers test before use.
void LibraryFile::open(const std::string& path, const char* mode)
{
    close();
    const bool reading = std::strcmp(mode, "rb") == 0;
    KeptReads& kept = keptReads();
    // Any mode but "rb" may change the file, so its kept copy has to go before the first write.
    if (!reading) ForgetKeptLibraryRead(path);
    if (const auto copy = kept.files.find(path); reading && copy != kept.files.end()) {
        // serve takes its bytes by value, so this stream has its own copy and outlives a
        // ForgetKeptLibraryRead of the same path.
        serve(copy->second);
        if (file_) return;
    }
    if (reading) serveFromMemory(path);
    if (!file_) file_ = std::fopen(toFileSystemPath(path).c_str(), mode);
    // After a plain fopen `contents_` is empty and nothing is kept; this also holds for every open
    // for writing.
    if (!contents_.empty() && kept.depth > 0) kept.files[path] = contents_;
}

// Reads the whole file (one open, status, read and close); an empty file,
// or one that cannot be read so, is left to be opened as it stands.
void LibraryFile::serveFromMemory(const std::string& path)
{
    rw::WholeFileRead read = rw::readOwnFile(toFileSystemPath(path));
    if (read.error != 0 || read.bytes.empty()) return;
    serve(std::vector<char>(read.bytes.begin(), read.bytes.end()));
}

// Serves `bytes` as the open file; none when they cannot be.
void LibraryFile::serve(std::vector<char> bytes)
{
    contents_ = std::move(bytes);
    // The stream reads straight from the buffer of `contents_`, so that vector must not be resized
    // or freed while the stream is open.
    file_ = fmemopen(contents_.data(), contents_.size(), "rb");
    if (!file_) contents_.clear();
}

LibraryFile::~LibraryFile() { close(); }

// The stream is closed before its buffer is cleared, since it may still refer to it. A second call
// finds nothing to do, so open and the destructor can both call this.
void LibraryFile::close()
{
    if (file_) std::fclose(file_);
    file_ = nullptr;
    contents_.clear();
}

namespace {

constexpr size_t kProductWordsLength = 15; // "THE RELAYWRIGHT"
constexpr size_t kLibraryTitleWordsLength = 30; // "THE RELAYWRIGHT SYMBOL LIBRARY"

int64_t tell(std::FILE* file) { return ftello(file); }
// Refuses negative positions itself, so an offset worked out from a damaged entry simply fails.
bool seek(std::FILE* file, int64_t position) { return position >= 0 && fseeko(file, position, SEEK_SET) == 0; }

// Measures by going to the end and back, so callers can ask in the middle of reading without
// losing their place. Gives -1 when the end cannot be reached.
int64_t fileSize(std::FILE* file)
{
    const int64_t here = tell(file);
    if (fseeko(file, 0, SEEK_END) != 0) return -1;
    const int64_t size = tell(file);
    seek(file, here);
    return size;
}

// A short read counts as a failure, even if some bytes arrived.
bool readBytes(std::FILE* file, uint8_t* out, size_t length)
{
    return std::fread(out, 1, length, file) == length;
}

bool writeBytes(std::FILE* file, const uint8_t* data, size_t length)
{
    return std::fwrite(data, 1, length, file) == length;
}

// Restores the file position when it goes out of scope.
class PositionKeeper {
public:
    explicit PositionKeeper(std::FILE* file) : file_(file), position_(tell(file)) {}
    ~PositionKeeper() { seek(file_, position_); }
    PositionKeeper(const PositionKeeper&) = delete;
    PositionKeeper& operator=(const PositionKeeper&) = delete;

private:
    std::FILE* file_;
    int64_t position_;
};

// Compares only the first 15 characters of the title, so the kind of file is decided by
// `headerType` alone. IsSymbolLibraryHeader asks for the longer title.
bool headerPasses(const rw::FileHeader& header, int32_t headerType)
{
    return rw::codepage::toUpper(header.title.substr(0, kProductWordsLength)) == "THE RELAYWRIGHT" &&
           rw::le::floatBits(header.tag) == rw::le::floatBits(rw::kFileTag) && header.fileType == headerType;
}

// Retry repeats the step; Cancel (or any other answer) gives up.
bool retryAfterLock(const std::string& path)
{
    const std::string text = "The file " + rw::codepage::toUpper(path) + " is currently in use by another user or is locked.";
    return ShowLibraryMessage(text, kMessageRetryCancel | kMessageIconWarning) == kAnswerRetry;
}

void showUnknownAccessError(const std::string& path, int errnoValue)
{
    const std::string text = "An unknown error has occurred while accessing the file " + rw::codepage::toUpper(path) +
                             ". Error " + errorInfoOfErrno(errnoValue).text + ".";
    ShowLibraryMessage(text, kMessageOk | kMessageIconWarning);
}

} // namespace

// A missing file, one that is too short or a header of another kind gives false without a message;
// a lock or a read error is shown. `name` is set only on success.
bool CheckFileHeader(const std::string& path, int32_t headerType, std::string& name)
{
    std::error_code ignored;
    // A kept read needs no look at the disk, as it will be served from memory.
    if (!LibraryReadIsKept(path) && !std::filesystem::is_regular_file(toFileSystemPath(path), ignored)) return false;
    LibraryFile file(path, "rb");
    while (!file) {
        if (!retryAfterLock(path)) return false;
        file.open(path, "rb");
    }
    const int64_t size = fileSize(file.get());
    if (size < 0) {
        showUnknownAccessError(path, errno);
        return false;
    }
    if (size <= static_cast<int64_t>(symlib::kHeaderSize - 1)) return false;
    rw::FileHeader header;
    // fileSize has put the position back to the start. This read leaves it right behind the
    // header, where the description begins, so no seek is needed in between.
    if (ReadFileHeaderRecord(file.get(), header) != 0) {
        showUnknownAccessError(path, errno);
        return false;
    }
    if (!headerPasses(header, headerType)) return false;
    std::array<uint8_t, symlib::kDescriptionLength> description{};
    // Reaching the end of a file does not set errno, hence the fallback to EIO for the message.
    if (!readBytes(file.get(), description.data(), description.size())) {
        // A file ending inside its description is damaged, not locked.
        showUnknownAccessError(path, errno != 0 ? errno : EIO);
        return false;
    }
    name = rw::le::trim(rw::le::loadText(description.data(), description.size()));
    return true;
}

bool IsSymbolLibraryHeader(const rw::FileHeader& header)
{
    return rw::codepage::toUpper(header.title.substr(0, kLibraryTitleWordsLength)) == "THE RELAYWRIGHT SYMBOL LIBRARY" &&
           rw::le::floatBits(header.tag) == rw::le::floatBits(rw::kFileTag) &&
           header.fileType == static_cast<int16_t>(rw::FileHeaderType::SymbolLibrary);
}

int32_t ReadFileHeaderRecord(std::FILE* file, rw::FileHeader& header)
{
    std::array<uint8_t, rw::FileHeader::kSize> bytes{};
    if (!readBytes(file, bytes.data(), bytes.size())) return 1;
    // decode gets exactly the size of a header, so its result is used without a test. On a short
    // read `header` stays as it was.
    header = *rw::FileHeader::decode(bytes);
    return 0;
}

int32_t WriteFileHeaderRecord(std::FILE* file, const rw::FileHeader& header)
{
    const auto bytes = header.encode();
    return writeBytes(file, bytes.data(), bytes.size()) ? 0 : 1;
}

// Reports no failure: if the file cannot be opened or is too short, the caller gets the fields as
// filled in here and has to judge the header itself.
rw::FileHeader ReadLibraryFileHeader(const std::string& path)
{
    rw::FileHeader header;
    header.marker.fill(0);
    header.blanks.fill(0);
    header.tag = 0.0f;
    LibraryFile file(path, "rb");
    if (file) ReadFileHeaderRecord(file.get(), header);
    return header;
}

// Two results need telling apart: `error` -1 with count 0 means the file could not be read, while
// -1 with `error` 0 comes from a file shorter than the two count bytes. A negative stored count is
// passed on as it is, so callers test for that too.
int32_t ReadLibrarySymbolCount(std::FILE* file, int32_t& error)
{
    error = 0;
    const int64_t size = fileSize(file);
    if (size < 0) {
        error = -1;
        return 0;
    }
    if (size < static_cast<int64_t>(symlib::kCountSize)) return -1;
    const int64_t here = tell(file);
    std::array<uint8_t, symlib::kCountSize> bytes{};
    if (!seek(file, size - 2) || !readBytes(file, bytes.data(), bytes.size())) {
        error = -1;
        return 0;
    }
    // A successful read leaves the caller's position unchanged.
    seek(file, here);
    return rw::le::loadI16(bytes.data());
}

// With 3 entries the start is the file size less 3 entry sizes less 2. The old format differs here
// only in its entry size, so the flag must match the one given to ReadLibraryDirectoryEntry.
int64_t GetLibraryDirectoryStart(std::FILE* file, int32_t& error, bool oldFormat)
{
    const int32_t count = ReadLibrarySymbolCount(file, error);
    if (error != 0) return 0;
    const int64_t entrySize = oldFormat ? symlib::kOldEntrySize : symlib::kEntrySize;
    const int64_t start = fileSize(file) - entrySize * count - static_cast<int64_t>(symlib::kCountSize);
    // The directory follows the header, the description and the index header line.
    if (count < 0 || start < static_cast<int64_t>(symlib::kFirstRecordOffset + entrySize)) {
        error = -1;
        return 0;
    }
    return start;
}

// Index 1 gives the directory's start. The index is not checked against the count, so callers have
// to do that before they use the offset.
int64_t GetLibraryDirectoryEntryOffset(int32_t& error, std::FILE* file, int32_t index)
{
    const int64_t start = GetLibraryDirectoryStart(file, error);
    if (error != 0) return 0;
    return start + static_cast<int64_t>(index - 1) * static_cast<int64_t>(symlib::kEntrySize);
}

// Gives 0 for an unreadable or negative count as well as for an empty library.
int64_t GetLibraryDirectorySize(std::FILE* file)
{
    int32_t error = 0;
    const int32_t count = ReadLibrarySymbolCount(file, error);
    return error != 0 || count < 0 ? 0 : static_cast<int64_t>(count) * static_cast<int64_t>(symlib::kEntrySize);
}

// Reads at the current position and stops behind the entry, so a loop can take the directory in
// order without seeking. `entry` changes only on success.
int32_t ReadLibraryDirectoryEntry(std::FILE* file, DirectoryEntry& entry, bool oldFormat)
{
    if (oldFormat) {
        std::array<uint8_t, symlib::kOldEntrySize> bytes{};
        if (!readBytes(file, bytes.data(), bytes.size())) return 1;
        entry = symlib::decodeOldEntry(bytes);
        return 0;
    }
    std::array<uint8_t, symlib::kEntrySize> bytes{};
    if (!readBytes(file, bytes.data(), bytes.size())) return 1;
    entry = symlib::decodeEntry(bytes);
    return 0;
}

int32_t WriteLibraryDirectoryEntry(std::FILE* file, const DirectoryEntry& entry)
{
    const auto bytes = symlib::encodeEntry(entry);
    return writeBytes(file, bytes.data(), bytes.size()) ? 0 : 1;
}

// Gives the whole directory or none of it: on failure only the unused element 0 remains, count is
// 0 and `error` is 1. A count of -1 with `error` 0 is the separate answer for a file that holds no
// count.
void ReadLibraryDirectory(std::FILE* file, std::vector<DirectoryEntry>& entries, int32_t& count, int32_t& error,
                          bool oldFormat)
{
    entries.assign(1, DirectoryEntry{});
    int32_t countError = 0;
    count = ReadLibrarySymbolCount(file, countError);
    error = 0;
    if (count == -1 && countError == 0) return; // no count: not a library
    const int64_t start = GetLibraryDirectoryStart(file, countError, oldFormat);
    const auto fail = [&] {
        entries.assign(1, DirectoryEntry{});
        count = 0;
        error = 1;
    };
    if (countError != 0 || !seek(file, start)) return fail();
    for (int32_t i = 1; i <= count; ++i) {
        DirectoryEntry entry;
        if (ReadLibraryDirectoryEntry(file, entry, oldFormat) != 0) return fail();
        entries.push_back(std::move(entry));
    }
}

void ReadLibrarySymbolBytes(std::FILE* file, int32_t index, DirectoryEntry& entry, std::vector<uint8_t>& bytes,
                            int32_t& error)
{
    error = 0;
    bytes.clear();
    int32_t countError = 0;
    const int32_t count = ReadLibrarySymbolCount(file, countError);
    const int64_t entryOffset = GetLibraryDirectoryEntryOffset(error, file, index);
    // The tests run left to right, so the index is known to be in range before its offset is used.
    if (error != 0 || countError != 0 || index < 1 || index > count || !seek(file, entryOffset) ||
        ReadLibraryDirectoryEntry(file, entry) != 0) {
        error = -1;
        return;
    }
    // A record lies between the description and the index header line.
    const int64_t recordsEnd = GetLibraryDirectoryStart(file, error) - static_cast<int64_t>(symlib::kEntrySize);
    const int64_t first = static_cast<int64_t>(entry.position) - 1;
    // Checked before the resize, so that a damaged length cannot ask for a huge buffer. Position
    // 501 with length 163 covers offsets 500..662, so recordsEnd must be at least 663.
    if (error != 0 || first < static_cast<int64_t>(symlib::kFirstRecordOffset) || entry.length < 0 ||
        first + entry.length > recordsEnd) {
        error = -1;
        return;
    }
    bytes.resize(static_cast<size_t>(entry.length));
    if (!seek(file, first) || !readBytes(file, bytes.data(), bytes.size())) {
        // On every failure `bytes` is empty, though `entry` may already have been filled.
        bytes.clear();
        error = -1;
    }
}

// Gives the offset of the first matching entry and its number. No match gives 0 for both with
// `error` 0; 0 is never a real offset, because the directory lies behind the header.
int64_t FindSymbolInLibraryByName(std::FILE* file, const std::string& name, int32_t& index, int32_t& error)
{
    PositionKeeper keep(file);
    index = 0;
    error = 0;
    const int32_t count = ReadLibrarySymbolCount(file, error);
    // This call resets `error` and reads the count again, so the single test below covers both
    // calls.
    const int64_t start = GetLibraryDirectoryStart(file, error);
    if (error != 0 || !seek(file, start)) {
        error = -1;
        return 0;
    }
    const std::string wanted = rw::le::trim(name);
    for (int32_t i = 1; i <= count; ++i) {
        // Taken before the read, which moves the position on to the next entry.
        const int64_t offset = tell(file);
        DirectoryEntry entry;
        if (ReadLibraryDirectoryEntry(file, entry) != 0) {
            error = -1;
            return 0;
        }
        if (rw::codepage::equalsNoCase(rw::le::trim(entry.name), wanted)) {
            index = i;
            return offset;
        }
    }
    return 0;
}

// Adds up n over all records, reading just the head of each. On failure the level and the result
// are both 0 and `error` is -1, also for a file too short to hold a count.
int32_t GetLibraryFillLevel(std::FILE* file, int32_t& percent, double progressBase, double progressSpan,
                            int32_t& error, const ProgressSink& progress)
{
    PositionKeeper keep(file);
    percent = 0;
    std::vector<DirectoryEntry> entries;
    int32_t count = 0;
    ReadLibraryDirectory(file, entries, count, error);
    if (error != 0 || count < 0) {
        error = -1;
        return 0;
    }
    int64_t total = 0;
    for (int32_t i = 1; i <= count; ++i) {
        // Counts from 1, so the last entry reports the full span: base 0, span 100 and 4 entries
        // give 25, 50, 75 and 100.
        if (progress && progressBase >= 0) progress(progressBase + static_cast<double>(i) / count * progressSpan);
        std::array<uint8_t, symlib::kRecordHeadSize> head{};
        // Positions were not checked while reading the directory; a bad one shows up here as a
        // failed seek or read, or as a negative n.
        if (!seek(file, static_cast<int64_t>(entries[static_cast<size_t>(i)].position) - 1) ||
            !readBytes(file, head.data(), head.size()) || rw::le::loadI16(head.data() + 5) < 0) {
            error = -1;
            return 0;
        }
        total += rw::le::loadI16(head.data() + 5);
    }
    const int32_t objects = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    percent = symlib::fillLevelPercent(objects);
    return objects;
}

} // namespace relaywright
