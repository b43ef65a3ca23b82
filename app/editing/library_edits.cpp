/*
 * Copies, pastes and deletes symbols by editing a whole library file in memory, and creates
 * libraries and rewrites their descriptions. Bytes are parsed into a LibraryImage, whose raw bytes
 * and decoded directory have to change together, and the finished image then replaces the file.
 * Copying writes chosen entries and records to a separate data file, which pasting parses and
 * merges into a library. A library ends with its records, an index header line, the directory and
 * a two-byte count, so offsets are worked out from the end. Entry positions are 1-based, buffer
 * offsets 0-based.
 */
#include "app/editing/library_edits.h"

#include "app/editing/library_file.h"
#include "app/editing/library_messages.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "shared/writer/file_replace.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "shared/text_building.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <fcntl.h>
#include <unistd.h>

namespace relaywright {

namespace symlib = rw::symlib;

namespace {

// Copy data holds its count right after the header, unlike a library, whose count is its last two
// bytes. Pairs of entry and record follow from here.
constexpr size_t kCopyItemsOffset = symlib::kHeaderSize + symlib::kCountSize; // 135

std::string lockedText(const std::string& libraryName, const char* tail)
{
    return "The library [" + libraryName + "] is currently in use by another user or is locked. " + tail;
}

constexpr const char* kUnableToAccess = "Unable to access it at this time.";
constexpr const char* kPasteReadError =
    "An error has occurred while reading symbol data. Unable to continue with pasting process.";

// The folder must be writable as well as the file, because the replacement is created beside the
// file and renamed over it. A path without a folder is judged by the current directory.
bool defaultCanWrite(const std::string& path)
{
    const std::string folder = GetPathFolder(path);
    const std::filesystem::path file = toFileSystemPath(path);
    const std::filesystem::path parent = toFileSystemPath(folder.empty() ? "." : folder);
    // Judged as the file system judges this process (its effective identity), not its real user.
    return ::faccessat(AT_FDCWD, file.c_str(), R_OK | W_OK, AT_EACCESS) == 0 &&
           ::faccessat(AT_FDCWD, parent.c_str(), W_OK, AT_EACCESS) == 0;
}

bool defaultReplace(const std::string& path, std::span<const uint8_t> bytes)
{
    return rw::writeFileReplacing(toFileSystemPath(path), bytes);
}

// One process-wide pair of functions, built on first use. SetLibraryFileAccess changes this same
// object through the reference, so later checks and writes use the new functions.
LibraryFileAccess& fileAccess()
{
    static LibraryFileAccess access{defaultCanWrite, defaultReplace};
    return access;
}

bool& clipboardFilled()
{
    static bool filled = false;
    return filled;
}

bool isFileOfType(std::span<const uint8_t> bytes, rw::FileHeaderType type)
{
    // The tags are compared as bit patterns, since float equality would take 0.0 and -0.0 as the
    // same and would not find a NaN equal to itself.
    const auto header = rw::FileHeader::decode(bytes);
    return header && header->fileType == static_cast<int16_t>(type) &&
           rw::le::floatBits(header->tag) == rw::le::floatBits(rw::kFileTag);
}

// The line holds its text, whatever blanks stand around it.
bool holdsIndexHeaderLine(std::span<const uint8_t> line)
{
    const std::string_view text(reinterpret_cast<const char*>(line.data()), line.size());
    return text.find(symlib::kIndexHeaderText) != std::string_view::npos;
}

// n of the record starting at `first` (0-based) when the record lies inside
// [first, end) and is 163 + 36 n bytes long (`length` < 0: any length); -1 otherwise.
int32_t checkedUpperBound(std::span<const uint8_t> bytes, int64_t first, int64_t length, int64_t end)
{
    // The record's head must end by `end` before n may be loaded from offset 5 inside it.
    if (first < 0 || first + static_cast<int64_t>(symlib::kRecordHeadSize) > end) return -1;
    const int16_t n = rw::le::loadI16(bytes.data() + first + 5);
    // A negative n is raised to 0 only to keep the cast to size_t from giving a huge length; the
    // next test still rejects it. With n = 2 the record must be 163 + 72 = 235 bytes long.
    const int64_t expected = static_cast<int64_t>(symlib::recordLength(static_cast<size_t>(std::max<int16_t>(n, 0))));
    if (n < 0 || (length >= 0 && length != expected) || first + expected > end) return -1;
    return n;
}

// Reports the start of an item: with base 10, span 50 and item 1 of 4 the sink gets 10 + 0.25 * 50
// = 22.5. A negative base, the default in the context, turns reporting off, and so does an empty
// sink.
void reportProgress(const LibraryEditContext& context, size_t item, size_t count)
{
    if (context.progress && context.progressBase >= 0 && count > 0)
        context.progress(context.progressBase + static_cast<double>(item) / static_cast<double>(count) *
                                                    context.progressSpan);
}

} // namespace

// Walks the pairs one after another, since a record's length is known only once its n has been
// read. One pair that does not fit rejects the whole file, so a paste never works with part of the
// items.
std::optional<std::vector<LibraryCopyItem>> ParseLibraryCopyData(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kCopyItemsOffset || !isFileOfType(bytes, rw::FileHeaderType::SymbolLibraryCopyData))
        return std::nullopt;
    const int16_t count = rw::le::loadI16(bytes.data() + symlib::kHeaderSize);
    std::vector<LibraryCopyItem> items;
    const auto end = static_cast<int64_t>(bytes.size());
    auto at = static_cast<int64_t>(kCopyItemsOffset);
    // A negative count runs no turns and gives an empty list, just as 0 does.
    for (int16_t i = 0; i < count; ++i) {
        if (at + static_cast<int64_t>(symlib::kEntrySize) > end) return std::nullopt;
        LibraryCopyItem item;
        item.entry = symlib::decodeEntry(bytes.subspan(static_cast<size_t>(at)).first<symlib::kEntrySize>());
        at += static_cast<int64_t>(symlib::kEntrySize);
        // The length is taken from the record itself (-1 accepts any), not from the entry before
        // it. Pasting sets the entry's position and length anew, so their stored values are not
        // checked here.
        const int32_t n = checkedUpperBound(bytes, at, -1, end);
        if (n < 0) return std::nullopt;
        item.upperBound = static_cast<int16_t>(n);
        // subspan gives a view into `bytes`, so the caller has to keep the buffer alive for as
        // long as it uses the items.
        item.record = bytes.subspan(static_cast<size_t>(at), symlib::recordLength(static_cast<size_t>(n)));
        at += static_cast<int64_t>(item.record.size());
        items.push_back(item);
    }
    // The records fill the file exactly: a count that does not fit the file is bad data.
    if (count > 0 && at != end) return std::nullopt;
    return items;
}

namespace {

// Surrounding blanks and case do not tell names apart: "Door " and "DOOR" are the same name.
bool sameName(const std::string& a, const std::string& b)
{
    return rw::codepage::equalsNoCase(rw::le::trim(a), rw::le::trim(b));
}

bool holdsName(const std::vector<std::string>& names, const std::string& name)
{
    return std::any_of(names.begin(), names.end(), [&](const std::string& held) { return sameName(held, name); });
}

std::vector<std::string> entryNames(const LibraryImage& library)
{
    std::vector<std::string> names;
    for (int32_t i = 1; i <= library.count(); ++i) names.push_back(library.entries[static_cast<size_t>(i)].name);
    return names;
}

// The backup is a best effort: no folder, a folder that cannot be made or a failed copy does not
// stop the change. Each backup name is fixed, so it stands for the latest change of its kind.
void makeBackupCopy(const std::string& libraryPath, const std::string& folder, const char* name)
{
    if (folder.empty() || !CreateFolderIfMissing(folder).succeeded()) return;
    std::string ignored;
    cFileIO::CopyFile(libraryPath, JoinPath(folder, name), ignored);
}

int32_t showWarning(const std::string& text, uint32_t buttons = kMessageOk)
{
    return ShowLibraryMessage(text, buttons | kMessageIconWarning);
}

} // namespace

// ---- the library image -------------------------------------------------------

int64_t LibraryImage::directoryStart() const
{
    // Counts back from the end of `bytes` using the number of decoded entries. The result is right
    // only while the two agree, so an edit must take its offsets before changing either, or after
    // changing both.
    return static_cast<int64_t>(bytes.size()) - static_cast<int64_t>(symlib::kEntrySize) * count() -
           static_cast<int64_t>(symlib::kCountSize);
}

int16_t LibraryImage::upperBound(int32_t index) const
{
    // The position is 1-based, hence the -1; n stands 5 bytes into the record. Nothing is checked
    // here: the bounds were proved by ParseLibraryImage, and `index` must be 1..count().
    return rw::le::loadI16(bytes.data() + entries[static_cast<size_t>(index)].position - 1 + 5);
}

float LibraryImage::version(int32_t index) const
{
    const DirectoryEntry& entry = entries[static_cast<size_t>(index)];
    // The float takes the last 4 bytes of the record, so its place depends on the entry's length.
    return rw::le::loadF32(bytes.data() + entry.position - 1 + entry.length - 4);
}

float LibraryImage::headerVersion() const
{
    // The result of decode is used unchecked because ParseLibraryImage accepts only bytes whose
    // header decodes.
    return rw::FileHeader::decode(bytes)->version;
}

std::string LibraryImage::description() const
{
    return rw::le::loadText(bytes.data() + symlib::kDescriptionOffset, symlib::kDescriptionLength);
}

int32_t LibraryImage::totalObjects() const
{
    // The sum cannot overflow: a parsed library has at most 32767 entries with n up to 32767,
    // which gives 1,073,676,289.
    int32_t total = 0;
    for (int32_t i = 1; i <= count(); ++i) total += upperBound(i);
    return total;
}

// Writes only the directory bytes, not the record. `bytes` must already have its final size for
// the current number of entries, or the entry lands in the wrong place.
void LibraryImage::storeEntry(int32_t index)
{
    const auto encoded = symlib::encodeEntry(entries[static_cast<size_t>(index)]);
    std::copy(encoded.begin(), encoded.end(),
              bytes.begin() + directoryStart() + static_cast<int64_t>(symlib::kEntrySize) * (index - 1));
}

void LibraryImage::storeCount()
{
    rw::le::storeI16(bytes.data() + bytes.size() - symlib::kCountSize, static_cast<int16_t>(count()));
}

std::optional<LibraryImage> ParseLibraryImage(std::vector<uint8_t> bytes)
{
    if (bytes.size() < symlib::kEmptyLibrarySize || !isFileOfType(bytes, rw::FileHeaderType::SymbolLibrary))
        return std::nullopt;
    const int16_t count = rw::le::loadI16(bytes.data() + bytes.size() - symlib::kCountSize);
    const int64_t directoryStart = static_cast<int64_t>(bytes.size()) -
                                   static_cast<int64_t>(symlib::kEntrySize) * count -
                                   static_cast<int64_t>(symlib::kCountSize);
    // The index header line is as long as one entry and stands between the last record and the
    // directory, so records must end where it begins.
    const int64_t recordsEnd = directoryStart - static_cast<int64_t>(symlib::kEntrySize);
    // The order matters: a negative count or a directory reaching back into the header has to be
    // refused before the line is cut out of the buffer, as the subspan would otherwise start out
    // of range.
    if (count < 0 || recordsEnd < static_cast<int64_t>(symlib::kFirstRecordOffset) ||
        !holdsIndexHeaderLine(std::span(bytes).subspan(static_cast<size_t>(recordsEnd), symlib::kEntrySize)))
        return std::nullopt;
    LibraryImage library;
    // The extra element 0 lets the 1-based numbers of the directory serve as vector indexes.
    library.entries.resize(static_cast<size_t>(count) + 1);
    for (int16_t i = 1; i <= count; ++i) {
        const auto offset = static_cast<size_t>(directoryStart) + symlib::kEntrySize * static_cast<size_t>(i - 1);
        DirectoryEntry entry = symlib::decodeEntry(std::span(bytes).subspan(offset).first<symlib::kEntrySize>());
        // A position of 1 means the first byte of the file. A record may not begin before the end
        // of the description.
        const int64_t first = static_cast<int64_t>(entry.position) - 1;
        // A negative length would pass as "any length": the entry must give its record's.
        if (first < static_cast<int64_t>(symlib::kFirstRecordOffset) || entry.length < 0 ||
            checkedUpperBound(bytes, first, entry.length, recordsEnd) < 0)
            return std::nullopt;
        library.entries[static_cast<size_t>(i)] = std::move(entry);
    }
    // The buffer moves into the image last, because the checks above still read from it.
    library.bytes = std::move(bytes);
    return library;
}

std::string DamagedLibraryText(const std::string& libraryName)
{
    return "The library [" + rw::le::trimRight(libraryName) +
           "] could not be read: its file is damaged. Nothing was changed.";
}

// A file that cannot be read and one that fails the checks both give nothing; the callers show the
// damaged text for either.
std::optional<LibraryImage> ReadLibraryImage(const std::string& path)
{
    auto bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return ParseLibraryImage(std::move(*bytes));
}

// ---- file access ---------------------------------------------------------------

void SetLibraryFileAccess(LibraryFileAccess access)
{
    // Each function is set by itself, so passing only `replace` puts the default `canWrite` back.
    fileAccess().canWrite = access.canWrite ? std::move(access.canWrite) : defaultCanWrite;
    fileAccess().replace = access.replace ? std::move(access.replace) : defaultReplace;
}

bool CanWriteLibrary(const std::string& path)
{
    return fileAccess().canWrite(path);
}

bool ReplaceLibraryFile(const std::string& path, std::span<const uint8_t> bytes)
{
    // Drops the kept copy before writing, or a later read inside a LibraryReadsKept scope would
    // still be served the old contents. If the write then fails, the cost is one more read from
    // disk.
    ForgetKeptLibraryRead(path);
    return fileAccess().replace(path, bytes);
}

// ---- small routines --------------------------------------------------------------

int32_t ShiftFileContents(std::vector<uint8_t>& bytes, int64_t from, int64_t shift)
{
    const auto size = static_cast<int64_t>(bytes.size());
    // A zero shift, an empty tail or a target before the first byte leaves the bytes alone, and
    // the result is 0 here too.
    if (shift == 0 || from >= size || from + shift < 0) return 0;
    // True only for a positive shift. With 10 bytes, from 4 and shift 3 the buffer grows to 13 and
    // bytes 4..9 move to 7..12; bytes 4..6 keep their old values until the caller overwrites them.
    if (from + shift + (size - from) > size) bytes.resize(static_cast<size_t>(size + shift));
    // Source and target usually overlap, which memmove allows and memcpy does not.
    std::memmove(bytes.data() + from + shift, bytes.data() + from, static_cast<size_t>(size - from));
    return 0;
}

// The number is added even if `name` itself is free, so callers test for a clash first. A name
// that already ends in a number gets another: "Door_1" becomes "Door_1_1".
std::string MakeUniqueSymbolName(const std::vector<std::string>& names, const std::string& name)
{
    const std::string base = rw::le::trim(name);
    for (int32_t number = 1;; ++number) {
        // The base gives way to the suffix: a 25-character name keeps 23 characters before "_1"
        // and 22 before "_10".
        const std::string suffix = rw::joined({"_", std::to_string(number)});
        const std::string candidate =
            base.substr(0, std::min(base.size(), symlib::kNameLength - suffix.size())) + suffix;
        if (!holdsName(names, candidate)) return candidate;
    }
}

// An index out of range removes nothing. The result is the new last index, so an emptied array
// gives -1.
int32_t RemoveLongArrayElement(std::vector<int32_t>& values, int32_t index)
{
    if (index >= 0 && index < static_cast<int32_t>(values.size())) values.erase(values.begin() + index);
    return static_cast<int32_t>(values.size()) - 1;
}

int32_t LibraryEditSelectHook(int32_t)
{
    return 1;
}

bool LibraryClipboardFilled()
{
    return clipboardFilled();
}

void SetLibraryClipboardFilled(bool filled)
{
    clipboardFilled() = filled;
}

// ---- copy ------------------------------------------------------------------------

int32_t WriteLibraryCopyWithProgress(const std::string& libraryPath, const std::string& copyPath,
                                     const std::vector<int32_t>& indexes, const LibraryEditContext& context)
{
    // Copying only reads the library but still asks for write access, so a read-only library is
    // reported as locked.
    if (!CanWriteLibrary(libraryPath)) {
        showWarning(lockedText(context.libraryName, kUnableToAccess));
        return -1;
    }
    const auto library = ReadLibraryImage(libraryPath);
    if (!library) {
        showWarning(DamagedLibraryText(context.libraryName));
        return -1;
    }
    // The data is built in the layout ParseLibraryCopyData reads: header, count, then each entry
    // followed by its record. It stays in memory until every index has passed, so a bad index
    // leaves an earlier copy file untouched.
    rw::le::Writer out;
    out.bytes(symlib::copyDataHeader().encode());
    out.i16(static_cast<int16_t>(indexes.size()));
    for (size_t i = 0; i < indexes.size(); ++i) {
        reportProgress(context, i, indexes.size());
        // Items keep the order of `indexes`, not that of the library, and an index given twice is
        // written twice.
        const int32_t index = indexes[i];
        if (index < 1 || index > library->count()) {
            showWarning("An unknown error has occurred while writing symbol data. Unable to continue with copy "
                        "process.");
            return -1;
        }
        const DirectoryEntry& entry = library->entries[static_cast<size_t>(index)];
        out.bytes(symlib::encodeEntry(entry));
        out.bytes(std::span(library->bytes).subspan(static_cast<size_t>(entry.position - 1),
                                                    static_cast<size_t>(entry.length)));
    }
    if (!rw::writeFileReplacing(toFileSystemPath(copyPath), out.data(), nullptr, rw::FileFlush::Deferred)) {
        showWarning("A data file used in the copy process cannot be opened. This may be due to another user "
                    "accessing the same file.");
        return -1;
    }
    // Set only after a successful write; a failed copy leaves the flag as it was.
    SetLibraryClipboardFilled(true);
    return 0;
}

// ---- paste -----------------------------------------------------------------------

namespace {

bool fitsIntoLibrary(const LibraryImage& library, const std::vector<LibraryCopyItem>& items)
{
    // Compares the sum of n over old and new symbols with the limit; a sum exactly equal to it
    // still fits. Two full sets of 32767 * 32767 come to 2,147,352,578, which int32_t can hold.
    int32_t total = library.totalObjects();
    for (const LibraryCopyItem& item : items) total += item.upperBound;
    return total < symlib::kMostLibraryObjects + 1;
}

// Looks only at the last 11 characters, in any case. The size is tested first because the
// subtraction would wrap around for a shorter path.
bool isTrashData(const std::string& copyPath)
{
    return copyPath.size() >= 11 && rw::codepage::toUpper(copyPath.substr(copyPath.size() - 11)) == "DEL_DAT.TMP";
}

void showNoRoom(bool trash, const std::string& libraryName)
{
    if (trash)
        ShowLibraryMessage("The TRASH CAN does not have enough free space to support the number of symbols that are "
                           "being deleted.\n\nYou will need to delete some of the symbols in the TRASH CAN before "
                           "proceeding.",
                           kMessageOk | kMessageIconInformation);
    else
        ShowLibraryMessage("The " + rw::le::trimRight(libraryName) +
                               " library does not have enough free space to support the number of symbols that you "
                               "are trying to paste into it. Remove some of symbols from the library or reduce the "
                               "number of symbols that you are trying to paste.",
                           kMessageOk | kMessageIconInformation);
}

// Opens room for the items before entry `insertBefore` (0 or beyond the last:
// at the end) and after the last record, and writes them there.
void pasteIntoImage(LibraryImage& library, const std::vector<LibraryCopyItem>& items, int32_t insertBefore,
                    const LibraryEditContext& context)
{
    const auto count = static_cast<int64_t>(items.size());
    const int32_t oldCount = library.count();
    int64_t records = 0;
    for (const LibraryCopyItem& item : items) records += static_cast<int64_t>(item.record.size());
    const int64_t entriesSize = static_cast<int64_t>(symlib::kEntrySize) * count;
    int64_t indexHeader = library.indexHeaderStart();
    // Both offsets are taken while bytes and entries still agree. Appending inserts just before
    // the count, so only those two bytes move behind the new entries.
    const int64_t insertion =
        insertBefore >= 1 && insertBefore <= oldCount
            ? library.directoryStart() + static_cast<int64_t>(symlib::kEntrySize) * (insertBefore - 1)
            : static_cast<int64_t>(library.bytes.size() - symlib::kCountSize);
    // The directory gap is opened first because it lies behind the index header line, whose offset
    // therefore stays valid for the second shift. That one carries the line, the directory and the
    // count past the new records. Old records do not move, so their entries keep their positions.
    ShiftFileContents(library.bytes, insertion, entriesSize);
    ShiftFileContents(library.bytes, indexHeader, records);

    std::vector<std::string> names = entryNames(library);
    const int32_t firstPlace = insertBefore >= 1 && insertBefore <= oldCount ? insertBefore : oldCount + 1;
    std::vector<DirectoryEntry> pasted;
    for (size_t i = 0; i < items.size(); ++i) {
        reportProgress(context, i, items.size());
        DirectoryEntry entry = items[i].entry;
        // If the index header line stood at offset 1000, a first record of 199 bytes goes to
        // 1000..1198 with position 1001, and the next one gets position 1200.
        entry.position = static_cast<int32_t>(indexHeader + 1);
        entry.length = static_cast<int32_t>(items[i].record.size());
        // Pasted names join the list as well, so two items of one name are told apart too: "A" and
        // "A" become "A" and "A_1".
        if (holdsName(names, entry.name)) entry.name = MakeUniqueSymbolName(names, entry.name);
        names.push_back(entry.name);
        std::copy(items[i].record.begin(), items[i].record.end(), library.bytes.begin() + indexHeader);
        indexHeader += entry.length;
        pasted.push_back(std::move(entry));
    }
    // By now both gaps are open, and with the entries inserted directoryStart() is right again.
    // Only the new entries are encoded; the old ones were carried along as bytes.
    library.entries.insert(library.entries.begin() + firstPlace, pasted.begin(), pasted.end());
    for (int32_t i = firstPlace; i < firstPlace + static_cast<int32_t>(count); ++i) library.storeEntry(i);
    library.storeCount();
}

} // namespace

PasteResult PasteSymbolsIntoLibrary(const std::string& copyPath, const std::string& libraryPath, int32_t insertBefore,
                                    const LibraryEditContext& context)
{
    // The backup comes before every check, so it is made even when the paste is then refused.
    makeBackupCopy(libraryPath, context.backupFolder, "Library Before Paste.Slb");
    const auto copyBytes = ReadWholeFile(copyPath);
    if (!copyBytes) {
        showWarning("A data file used in the pasting process is currently in use by another user or may be "
                    "corrupted. Unable to access it at this time.",
                    kMessageRetryCancel);
        return kPasteNotOpened;
    }
    if (!CanWriteLibrary(libraryPath)) {
        showWarning(lockedText(context.libraryName, kUnableToAccess), kMessageRetryCancel);
        return kPasteNotOpened;
    }
    auto library = ReadLibraryImage(libraryPath);
    const auto items = ParseLibraryCopyData(*copyBytes);
    if (!library || !items) {
        showWarning(kPasteReadError);
        return kPasteFailed;
    }
    // Copy data without items counts as a successful paste, and the library is not rewritten.
    if (items->empty()) return kPasted;
    if (!fitsIntoLibrary(*library, *items)) {
        const bool trash = isTrashData(copyPath);
        showNoRoom(trash, context.libraryName);
        return trash ? kPasteTrashFull : kPasteFailed;
    }
    pasteIntoImage(*library, *items, insertBefore, context);
    if (!ReplaceLibraryFile(libraryPath, library->bytes)) {
        showWarning(kPasteReadError);
        return kPasteFailed;
    }
    return kPasted;
}

// ---- delete ----------------------------------------------------------------------

int32_t DeleteLibrarySymbol(LibraryImage& library, int32_t index)
{
    if (index < 1 || index > library.count()) return -1;
    // Kept as a copy, because its position and length are still needed after the entry has been
    // erased.
    const DirectoryEntry removed = library.entries[static_cast<size_t>(index)];
    const int64_t oldSize = static_cast<int64_t>(library.bytes.size());
    // Taken before anything moves. The new count is written at the old end and then travels down
    // with the tail.
    const int64_t entryOffset = library.directoryStart() + static_cast<int64_t>(symlib::kEntrySize) * (index - 1);
    rw::le::storeI16(library.bytes.data() + oldSize - symlib::kCountSize, static_cast<int16_t>(library.count() - 1));
    // The directory entry goes first: it lies behind the records, so the record's own offset still
    // holds for the second shift. Neither shift shortens the buffer; the resize below cuts off
    // both leftovers at once.
    ShiftFileContents(library.bytes, entryOffset + static_cast<int64_t>(symlib::kEntrySize),
                      -static_cast<int64_t>(symlib::kEntrySize));
    ShiftFileContents(library.bytes, removed.position - 1 + removed.length, -removed.length);
    library.bytes.resize(static_cast<size_t>(oldSize - static_cast<int64_t>(symlib::kEntrySize) - removed.length));
    library.entries.erase(library.entries.begin() + index);
    // Directory order need not follow record order, so every entry is compared by position.
    // Removing a 199-byte record at 664 moves the one at 863 down to 664. This runs after the
    // resize and the erase, as storeEntry needs both done.
    for (int32_t i = 1; i <= library.count(); ++i) {
        DirectoryEntry& entry = library.entries[static_cast<size_t>(i)];
        if (entry.position <= removed.position) continue;
        entry.position -= removed.length;
        library.storeEntry(i);
    }
    return 0;
}

// Both numbers must be 1..count(); they are not checked. Positions travel with the entries, so
// each still points to its own record.
void SwapLibraryDirectoryEntries(LibraryImage& library, int32_t a, int32_t b)
{
    std::swap(library.entries[static_cast<size_t>(a)], library.entries[static_cast<size_t>(b)]);
    library.storeEntry(a);
    library.storeEntry(b);
}

bool DeleteSymbolsFromLibrary(const std::string& libraryPath, const std::vector<int32_t>& indexes,
                              const LibraryEditContext& context, int32_t* currentIndex)
{
    makeBackupCopy(libraryPath, context.backupFolder, "Library Before Delete.Slb");
    if (!CanWriteLibrary(libraryPath)) {
        showWarning(lockedText(context.libraryName, "Unable to delete symbols at this time."));
        return false;
    }
    const std::string failed =
        "An unknown error has occurred while deleting a symbol from the library [" + context.libraryName + "].";
    auto library = ReadLibraryImage(libraryPath);
    if (!library) {
        showWarning(DamagedLibraryText(context.libraryName));
        return false;
    }
    int32_t current = currentIndex ? *currentIndex : 0;
    for (size_t i = 0; i < indexes.size(); ++i) {
        reportProgress(context, i, indexes.size());
        // `indexes` uses the numbering from before the deletion, in any order, so each is lowered
        // by the smaller ones already removed: 2, 5, 3 removes entries 2, 4 and 2. The numbers
        // must be distinct, as a repeated one would hit the symbol that moved into the gap.
        const auto smallerBefore = std::count_if(indexes.begin(), indexes.begin() + static_cast<std::ptrdiff_t>(i),
                                                 [&](int32_t earlier) { return earlier < indexes[i]; });
        if (DeleteLibrarySymbol(*library, indexes[i] - static_cast<int32_t>(smallerBefore)) != 0) {
            showWarning(failed);
            return false;
        }
        if (indexes[i] < current) --current;
    }
    if (!ReplaceLibraryFile(libraryPath, library->bytes)) {
        showWarning(failed);
        return false;
    }
    // The caller's index changes only once the file has been replaced, so it still fits the
    // library after a failure.
    if (currentIndex) *currentIndex = current;
    return true;
}

// ---- new libraries and descriptions ----------------------------------------------

bool CreateSymbolLibraryFile(const std::string& folder, const std::string& fileName, const std::string& extension,
                             const std::string& description, bool withStarters, const std::string& starterCopyPath,
                             const LibraryEditContext& context)
{
    const std::string path = JoinPath(folder, rw::le::trim(fileName) + extension);
    const std::vector<uint8_t> empty = symlib::encodeLibrary(rw::le::trim(description), {});
    std::string error;
    // Asks again after each failed write; any answer but Retry ends with false.
    while (!rw::writeFileReplacing(toFileSystemPath(path), empty, &error)) {
        if (ShowLibraryMessage(error, kMessageRetryCancel | kMessageIconWarning) != kAnswerRetry) return false;
    }
    if (!withStarters || rw::codepage::toUpper(rw::le::trim(fileName)) == "TRASH_CA") return true;
    // The starters go in through the normal paste, with the progress sink removed so that the
    // caller's display is not driven by this inner step.
    LibraryEditContext quiet = context;
    quiet.progress = nullptr;
    if (PasteSymbolsIntoLibrary(starterCopyPath, path, 0, quiet) == kPasted) return true;
    // Without its starters the new library is not kept.
    DeleteFiles(path);
    return false;
}

bool WriteLibraryDescription(const std::string& path, const std::string& description,
                             const std::string& currentLibraryName)
{
    for (;;) {
        // The file is read afresh on each try, so a retry works on its current contents and not on
        // bytes from before the question.
        auto bytes = CanWriteLibrary(path) ? ReadWholeFile(path) : std::nullopt;
        // Only the size is checked here, enough for the description field to lie inside the bytes;
        // records and directory are carried over unread.
        if (bytes && bytes->size() >= symlib::kFirstRecordOffset) {
            rw::le::storeText(bytes->data() + symlib::kDescriptionOffset, rw::le::trim(description),
                              symlib::kDescriptionLength);
            if (ReplaceLibraryFile(path, *bytes)) return true;
        }
        if (showWarning(lockedText(currentLibraryName, kUnableToAccess), kMessageRetryCancel) != kAnswerRetry)
            return false;
    }
}

} // namespace relaywright
