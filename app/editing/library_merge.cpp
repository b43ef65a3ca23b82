/*
 * Merges one symbol library into another by editing the destination's bytes in memory.
 * MergeSymbolLibraries prepares both files and hands two paths to mergeImages, which walks the
 * source directory in order and lets MergeTarget add or replace records. Each change shifts bytes
 * and corrects the entry positions, while the directory inside the bytes goes stale. finish
 * rebuilds it from the entry lists and must be the last call on the target. A merge that changed
 * nothing does not write the file.
 */
#include "app/editing/library_merge.h"

#include "app/dialogs/progress_window.h"
#include "app/editing/library_edits.h"
#include "app/editing/library_listing.h"
#include "app/editing/library_messages.h"
#include "app/editing/library_upgrade.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/files/temp_files.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <memory>

namespace relaywright {

namespace symlib = rw::symlib;

namespace {

constexpr const char* kMergeCaption = "Merge Symbol Libraries";

void showMergeMessage(const std::string& text)
{
    ShowCaptionedMessage(text, kMergeCaption, kMessageOk | kMessageIconInformation);
}

// Compares the version by its bits, so only the exact stored value counts as old. A file of
// another type gives false whichever version is asked for.
bool isLibraryOfVersion(const std::string& path, bool oldVersion)
{
    const rw::FileHeader header = ReadLibraryFileHeader(path);
    if (header.fileType != static_cast<int16_t>(rw::FileHeaderType::SymbolLibrary)) return false;
    return (rw::le::floatBits(header.version) == rw::le::floatBits(symlib::kOldLibraryVersion)) == oldVersion;
}

bool isLibraryFile(const std::string& path)
{
    return ReadLibraryFileHeader(path).fileType == static_cast<int16_t>(rw::FileHeaderType::SymbolLibrary);
}

bool upgradeInPlace(const std::string& path, const std::string& backupFolder)
{
    return UpgradeLibraryFormat(GetPathFolder(path), GetFileNamePart(path), backupFolder) == kUpgraded;
}

void showNotUpgraded(const std::string& path)
{
    showMergeMessage("An error occurred while trying to update the file format for the symbol library '" +
                     GetFileNamePart(path) + "'.");
}

float mergeVersion(float version)
{
    return version < 1.0f ? 0.0f : version;
}

// The destination while it is merged: the old directory stays at the end of
// the bytes until the merge writes the whole directory anew.
class MergeTarget {
public:
    // oldCount_ is read from image_, so image_ has to stay declared before it. The count never
    // changes, because it measures the directory still lying in the bytes.
    explicit MergeTarget(LibraryImage image) : image_(std::move(image)), oldCount_(image_.count()) {}

    std::vector<DirectoryEntry> entries() const
    {
        // The list keeps the directory's element 0, which finish leaves out, so a place in this
        // list is also the index entry() takes.
        std::vector<DirectoryEntry> all(image_.entries.begin(), image_.entries.end());
        all.insert(all.end(), added_.begin(), added_.end());
        return all;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> names;
        for (const DirectoryEntry& entry : entries()) names.push_back(entry.name);
        return names;
    }
    DirectoryEntry& entry(int32_t index)
    {
        // Indexes run on from the old entries into the added ones: with 10 old entries, 12 is
        // added_[1].
        return index <= oldCount_ ? image_.entries[static_cast<size_t>(index)]
                                  : added_[static_cast<size_t>(index - oldCount_ - 1)];
    }
    int16_t upperBound(int32_t index)
    {
        // Positions are 1-based, hence the - 1; the upper bound is the 16-bit number five bytes
        // into the record.
        return rw::le::loadI16(image_.bytes.data() + entry(index).position - 1 + 5);
    }
    float version(int32_t index)
    {
        const DirectoryEntry& e = entry(index);
        return rw::le::loadF32(image_.bytes.data() + e.position - 1 + e.length - 4);
    }

    // The record goes where the index header line began.
    void add(DirectoryEntry entry, std::span<const uint8_t> record)
    {
        // The gap opens just before the index header line. The position must be set before
        // writeRecord, which copies to it and fills in the length.
        const int64_t place = indexHeaderStart();
        ShiftFileContents(image_.bytes, place, static_cast<int64_t>(record.size()));
        entry.position = static_cast<int32_t>(place + 1);
        added_.push_back(std::move(entry));
        writeRecord(static_cast<int32_t>(oldCount_ + added_.size()), record);
    }

    void replace(int32_t index, const DirectoryEntry& source, std::span<const uint8_t> record)
    {
        DirectoryEntry& target = entry(index);
        // The old position and sizes are taken before anything moves. With position 101, length 60
        // and a new record of 80 bytes, delta is 20, the bytes from offset 160 shift, and an entry
        // at 161 moves to 181.
        const int32_t oldPosition = target.position;
        const auto delta = static_cast<int64_t>(record.size()) - target.length;
        const int64_t after = target.position - 1 + target.length;
        const auto size = static_cast<int64_t>(image_.bytes.size());
        ShiftFileContents(image_.bytes, after, delta);
        // Sets the exact length after growing or shrinking; directoryStart measures from the end
        // and would go wrong otherwise.
        image_.bytes.resize(static_cast<size_t>(size + delta));
        for (int32_t i = 1; i <= oldCount_ + static_cast<int32_t>(added_.size()); ++i)
            if (entry(i).position > oldPosition) entry(i).position += static_cast<int32_t>(delta);
        target.searchWords = source.searchWords;
        writeRecord(index, record);
    }

    // The whole directory at the old directory's place, then the new count.
    std::vector<uint8_t> finish()
    {
        // Taken before the bytes are moved out, since it is computed from their size. The index
        // header line lies before it and is kept.
        const int64_t start = directoryStart();
        const std::vector<DirectoryEntry> all = entries();
        std::vector<uint8_t> bytes = std::move(image_.bytes);
        bytes.resize(static_cast<size_t>(start));
        for (size_t i = 1; i < all.size(); ++i) {
            const auto encoded = symlib::encodeEntry(all[i]);
            bytes.insert(bytes.end(), encoded.begin(), encoded.end());
        }
        uint8_t count[2];
        rw::le::storeI16(count, static_cast<int16_t>(oldCount_ + added_.size()));
        bytes.insert(bytes.end(), count, count + 2);
        return bytes;
    }

private:
    int64_t directoryStart() const
    {
        return static_cast<int64_t>(image_.bytes.size()) - static_cast<int64_t>(symlib::kEntrySize) * oldCount_ -
               static_cast<int64_t>(symlib::kCountSize);
    }
    int64_t indexHeaderStart() const { return directoryStart() - static_cast<int64_t>(symlib::kEntrySize); }

    // The record with the symbol's version as its leading float.
    void writeRecord(int32_t index, std::span<const uint8_t> record)
    {
        DirectoryEntry& e = entry(index);
        uint8_t* at = image_.bytes.data() + e.position - 1;
        std::copy(record.begin(), record.end(), at);
        // The version comes from the record's last four bytes and goes over its first four, with
        // values below 1.0 stored as 0.
        const float version = rw::le::loadF32(record.data() + record.size() - 4);
        rw::le::storeF32(at, mergeVersion(version));
        e.length = static_cast<int32_t>(record.size());
    }

    LibraryImage image_;
    int32_t oldCount_;
    std::vector<DirectoryEntry> added_;
};

// Steps 6 on: both libraries read whole, merged in memory, written at once.
MergeResult mergeImages(const std::string& destinationPath, const std::string& sourcePath, int32_t& count,
                        QWidget* progressOwner)
{
    auto destination = CanWriteLibrary(destinationPath) ? ReadLibraryImage(destinationPath) : std::nullopt;
    const auto source = ReadLibraryImage(sourcePath);
    if (!destination || !source || destination->headerVersion() <= symlib::kOldLibraryVersion ||
        source->headerVersion() <= symlib::kOldLibraryVersion)
        return kMergeNotRead;

    // Description and total are read here because the image is moved into target next.
    const std::string description = rw::le::trim(destination->description());
    int32_t total = destination->totalObjects();
    MergeTarget target(std::move(*destination));
    std::unique_ptr<HeldProgress> progress;
    if (progressOwner) progress = std::make_unique<HeldProgress>("  Merging Symbol Libraries", progressOwner, 0.0f);

    for (int32_t i = 1; i <= source->count(); ++i) {
        if (progress) progress->show(static_cast<size_t>(i - 1), static_cast<size_t>(source->count()));
        const DirectoryEntry& entry = source->entries[static_cast<size_t>(i)];
        const auto record = std::span(source->bytes).subspan(static_cast<size_t>(entry.position - 1),
                                                             static_cast<size_t>(entry.length));
        const int16_t n = source->upperBound(i);
        // target.entries() is built anew for each symbol, so one added earlier in this loop can be
        // found too. A positive result is a match to compare, a negative one calls for a new name,
        // and 0 adds under the name as it is.
        const int32_t found = FindDirectoryEntryByName(target.entries(), entry.name, entry.classType, entry.symbolClass);
        const bool replaces = found > 0;
        if (replaces && mergeVersion(source->version(i)) <= mergeVersion(target.version(found))) continue;
        // A replaced symbol gives back its own share: total 1000, 40 in the source and 25 in the
        // old record make 1015. The limit is tested before the target changes, so after the break
        // the symbols merged so far are still written.
        const int32_t after = total + n - (replaces ? target.upperBound(found) : 0);
        if (after > symlib::kMostLibraryObjects) {
            showMergeMessage("The library '" + description +
                             "' does not have enough free space to support the number of symbols that you are trying "
                             "update or add from the other library.\n\nOne or more symbols were not updated or added.");
            break;
        }
        total = after;
        ++count;
        if (replaces) {
            target.replace(found, entry, record);
        } else {
            DirectoryEntry added = entry;
            if (found < 0) added.name = MakeUniqueSymbolName(target.names(), entry.name);
            target.add(std::move(added), record);
        }
    }
    if (progress) progress->close();
    if (count == 0) return kMerged;
    if (!ReplaceLibraryFile(destinationPath, target.finish())) {
        // Nothing reached the file, so the merges done in memory must not be reported.
        count = 0;
        showMergeMessage("The library file '" + destinationPath + "' could not be written. It was left unchanged.");
        return kMergeNotRead;
    }
    return kMerged;
}

} // namespace

MergeResult MergeSymbolLibraries(const std::string& destinationPath, const std::string& sourcePath, int32_t& count,
                                 const MergeFolders& folders, QWidget* progressOwner)
{
    count = 0;
    // Both types are checked before any backup or upgrade, so a wrong file in either place leaves
    // the disk alone.
    for (const auto& [path, failure] : {std::pair{destinationPath, kMergeDestinationNotLibrary},
                                        std::pair{sourcePath, kMergeSourceNotLibrary}}) {
        if (!isLibraryFile(path)) {
            showMergeMessage("The file '" + path + "' is either not a valid library file or the file is corrupted.");
            return failure;
        }
    }
    if (!CreateFolderIfMissing(folders.backup).succeeded()) return kMergeNoBackupFolder;
    std::string errorText;
    // Taken before any upgrade, so this copy keeps the destination's original form. A version-1.0
    // destination gets a second one from UpgradeLibraryFormat, for example Backup(1) and then
    // Backup(2).
    const std::string backupName = MakeBackupName(folders.backup, GetFileNamePart(destinationPath));
    if (backupName.empty() || cFileIO::CopyFile(destinationPath, JoinPath(folders.backup, backupName), errorText) != 0)
        return kMergeBackupFailed;
    if (isLibraryOfVersion(destinationPath, true) && !upgradeInPlace(destinationPath, folders.backup)) {
        showNotUpgraded(destinationPath);
        return kMergeDestinationNotUpgraded;
    }

    std::string readFrom = sourcePath;
    // UpgradeLibraryFormat rewrites the file it is given, so working on a copy leaves the source
    // as it was.
    if (isLibraryOfVersion(sourcePath, true)) {
        if (!CreateFolderIfMissing(folders.temporary).succeeded()) return kMergeNoTempFolder;
        readFrom = GetUniqueTempFileName(folders.temporary, "tmp", false);
        if (readFrom.empty() || cFileIO::CopyFile(sourcePath, readFrom, errorText) != 0) return kMergeTempCopyFailed;
        if (!upgradeInPlace(readFrom, folders.backup)) {
            showNotUpgraded(readFrom);
            DeleteFiles(readFrom);
            return kMergeSourceNotUpgraded;
        }
    }
    const MergeResult result = mergeImages(destinationPath, readFrom, count, progressOwner);
    // A differing path means the temporary copy, which is removed whether or not the merge
    // succeeded.
    if (readFrom != sourcePath) DeleteFiles(readFrom);
    return result;
}

} // namespace relaywright
