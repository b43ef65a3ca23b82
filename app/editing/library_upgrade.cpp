/*
 * Rewrites an old library by building the new file complete beside it and then swapping the two by
 * rename. UpgradeLibraryFormat makes the backup copy, then upgrade reads every symbol into memory
 * through readOldLibrary, closes the library and lets writeCurrentLibrary produce the new file
 * under a temporary name. Directory positions and lengths are worked out afresh, because the
 * converted records differ in size. Until replaceLibrary runs, the library itself is only read.
 */
#include "app/editing/library_upgrade.h"

#include "app/editing/library_file.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/files/temp_files.h"
#include "app/records/stored_records.h"
#include "shared/le_codec.h"

#include <array>
#include <exception>
#include <optional>

namespace relaywright {

namespace symlib = rw::symlib;

namespace {

struct UpgradedSymbol {
    DirectoryEntry entry;
    std::vector<uint8_t> record;
};

// A version-1.0 record at its entry's place in the current form; nothing when
// it does not lie wholly inside the records' area or is cut short.
std::optional<std::vector<uint8_t>> upgradedRecord(std::FILE* file, const DirectoryEntry& entry, int64_t recordsEnd)
{
    const int64_t first = static_cast<int64_t>(entry.position) - 1;
    std::array<uint8_t, symlib::kRecordHeadSize> head{};
    if (first < static_cast<int64_t>(symlib::kFirstRecordOffset) || fseeko(file, first, SEEK_SET) != 0 ||
        std::fread(head.data(), 1, head.size(), file) != head.size())
        return std::nullopt;
    // The body is sized from the upper bound and checked against recordsEnd before it is
    // allocated. An upper bound of 9 means ten objects: 520 bytes read, of which 360 are kept.
    const int16_t upper = rw::le::loadI16(head.data() + 5);
    const int64_t bodySize = static_cast<int64_t>(symlib::kOldObjectSize) * (upper + 1) + symlib::kOldPropertiesSize;
    if (upper < 0 || first + static_cast<int64_t>(head.size()) + bodySize > recordsEnd) return std::nullopt;
    std::vector<uint8_t> body(static_cast<size_t>(bodySize));
    if (std::fread(body.data(), 1, body.size(), file) != body.size()) return std::nullopt;

    rw::le::Writer out;
    out.bytes(head);
    // The 52-byte object is the packed drawing object; its first 36 bytes are the current form.
    for (int32_t i = 0; i <= upper; ++i)
        out.bytes(std::span(body).subspan(symlib::kOldObjectSize * static_cast<size_t>(i), symlib::kObjectSize));
    SymbolPropertiesRecordOld old{};
    std::copy(body.end() - symlib::kOldPropertiesSize, body.end(), old.begin());
    out.bytes(UpgradeSymbolProperties(old));
    return out.take();
}

// Reads the old library whole; nothing when it is not of version 1.0 or a read fails.
std::optional<std::pair<std::string, std::vector<UpgradedSymbol>>> readOldLibrary(std::FILE* file, bool& notOld)
{
    std::vector<DirectoryEntry> entries;
    int32_t count = 0, error = 0;
    ReadLibraryDirectory(file, entries, count, error, true);
    rw::FileHeader header;
    // Reading the directory moved the file position, so the header needs a seek back to 0; the
    // description is then read straight after it.
    if (error != 0 || count < 0 || fseeko(file, 0, SEEK_SET) != 0 || ReadFileHeaderRecord(file, header) != 0)
        return std::nullopt;
    if (rw::le::floatBits(header.version) != rw::le::floatBits(symlib::kOldLibraryVersion)) {
        notOld = true;
        return std::nullopt;
    }
    std::array<uint8_t, symlib::kDescriptionLength> description{};
    if (std::fread(description.data(), 1, description.size(), file) != description.size()) return std::nullopt;
    // The records end one entry-sized index header line before the directory.
    const int64_t recordsEnd = GetLibraryDirectoryStart(file, error, true) - static_cast<int64_t>(symlib::kEntrySize);
    if (error != 0) return std::nullopt;
    std::vector<UpgradedSymbol> symbols;
    for (int32_t i = 1; i <= count; ++i) {
        auto record = upgradedRecord(file, entries[static_cast<size_t>(i)], recordsEnd);
        // One unreadable record gives up the whole library, so no symbol is dropped silently.
        if (!record) return std::nullopt;
        symbols.push_back({entries[static_cast<size_t>(i)], std::move(*record)});
    }
    return std::make_pair(rw::le::loadText(description.data(), description.size()), std::move(symbols));
}

bool writeCurrentLibrary(std::FILE* file, const std::string& description, std::vector<UpgradedSymbol>& symbols)
{
    rw::le::Writer out;
    out.bytes(symlib::libraryHeader().encode());
    out.text(description, symlib::kDescriptionLength);
    for (UpgradedSymbol& symbol : symbols) {
        // Positions are 1-based: with 200 bytes written, the next record is at 201. The entries
        // are encoded only after this loop, when positions and lengths are final.
        symbol.entry.position = static_cast<int32_t>(out.size() + 1);
        symbol.entry.length = static_cast<int32_t>(symbol.record.size());
        out.bytes(symbol.record);
    }
    out.bytes(symlib::indexHeaderLine());
    for (const UpgradedSymbol& symbol : symbols) out.bytes(symlib::encodeEntry(symbol.entry));
    out.i16(static_cast<int16_t>(symbols.size()));
    // The flush is part of the result, so data that fails to leave the buffer counts as a failed
    // write before the old library is replaced.
    return std::fwrite(out.data().data(), 1, out.size(), file) == out.size() && std::fflush(file) == 0;
}

// Puts the new file in the library's place, keeping the library when a step fails.
bool replaceLibrary(const std::string& path, const std::string& newPath)
{
    const std::string backup = path + ".backup";
    // The library is moved aside, not deleted, so it can be put back when the second rename fails.
    if (!RenameFile(path, backup).succeeded()) return false;
    if (!RenameFile(newPath, path).succeeded()) {
        RenameFile(backup, path);
        return false;
    }
    DeleteFiles(backup);
    return true;
}

UpgradeResult upgrade(const std::string& path, const std::string& folder)
{
    LibraryFile library(path, "rb");
    if (!library) return kNotUpgraded;
    bool notOld = false;
    auto content = readOldLibrary(library.get(), notOld);
    // Closed before replaceLibrary, since some platforms refuse to rename an open file.
    library.close();
    if (!content) return kNotUpgraded;

    // Made in the library's own folder, so the swap is a rename within one folder.
    const std::string newPath = GetUniqueTempFileName(folder, "tmp", true);
    if (newPath.empty()) return kNotUpgraded;
    LibraryFile out(newPath, "wb");
    const bool written = out && writeCurrentLibrary(out.get(), content->first, content->second);
    out.close();
    if (!written || !replaceLibrary(path, newPath)) {
        DeleteFiles(newPath);
        return kNotUpgraded;
    }
    return kUpgraded;
}

} // namespace

std::string MakeBackupName(const std::string& folder, const std::string& fileName)
{
    if (!cFileIO::FolderExists(folder)) return "";
    // With Backup(1) and Backup(2) present this gives Backup(3).
    for (int32_t n = 1;; ++n) {
        std::string name = fileName + ".Backup(" + std::to_string(n) + ")";
        if (!cFileIO::FileExists(JoinPath(folder, name))) return name;
    }
}

std::string DefaultLibraryBackupFolder(const std::string& libraryFolder)
{
    return JoinPath(cFileIO::GetParentFolderName(libraryFolder), kLibraryBackupFolderName);
}

UpgradeResult UpgradeLibraryFormat(const std::string& folder, const std::string& fileName,
                                   const std::string& backupFolder)
{
    const std::string path = JoinPath(folder, fileName);
    if (!CreateFolderIfMissing(backupFolder).succeeded()) return kNoBackupFolder;
    std::string errorText;
    const std::string backupName = MakeBackupName(backupFolder, fileName);
    // The copy is made before the version is looked at, so a file that turns out not to be version
    // 1.0 leaves a backup too.
    if (backupName.empty() || cFileIO::CopyFile(path, JoinPath(backupFolder, backupName), errorText) != 0)
        return kBackupCopyFailed;
    // An exception, such as running out of memory for the records, becomes a result code here.
    try {
        return upgrade(path, folder);
    } catch (const std::exception&) {
        return kUpgradeRunError;
    }
}

} // namespace relaywright
