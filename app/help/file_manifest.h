#pragma once
// File manifests, kept for updating the program's files: a manifest lists
// files (folder, name, size, date and time, a carried number, version); these
// routines read one, compare local files and list items with it, and list a
// folder's files and sub-folders. Linux files carry no version resource, so
// GetFileVersionText is "" and comparisons fall back to dates and sizes.

#include "app/files/error_info.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QDateTime;

namespace relaywright {

struct ManifestEntry {
    std::string fileName;
    int32_t size = 0;
    std::string dateTime;
    std::string folderPath;
    int32_t carried = 0; // a number these routines only carry
    std::string version;
};

struct ManifestListItem {
    std::string displayName;
    std::string key;
    int32_t entry = 0; // 0 for a folder
};

// Reads manifest text into entries 1..n (element 0 empty): delimited items,
// six a record (folder path, file name, size, date and time, the carried
// number, version), separated by commas or line ends, a text item optionally
// in double quotes. A record cut short gives error 62 "Input past end of
// file" and leaves only element 0.
ErrorInfo parseManifestText(std::string_view text, std::vector<ManifestEntry>& entries);
// The same from a file (at most 16 MiB).
ErrorInfo ReadManifestFile(std::string_view path, std::vector<ManifestEntry>& entries);

// "" on this platform: its files have no version resource.
std::string GetFileVersionText(std::string_view path, bool product);

// A date and time as the manifests write it (the general date form, ISO
// 8601, or month/day/year with a 12- or 24-hour time), local time.
std::optional<QDateTime> parseManifestDateTime(std::string_view text);

// 0 same, -1 no such file, -2 same date but another size, -3 file version
// higher, -4 lower, -5 the file older than the entry's date, -6 newer (also
// when the entry's date cannot be read).
int32_t CompareFileWithManifestEntry(const ManifestEntry& entry, std::string_view path);
// `text`: key, size and date parted by character 1. 0 same, -1 unusable
// text, -2 another size, -3 the entry's date later, -4 earlier.
int32_t CompareManifestEntryWithItemText(const ManifestEntry& entry, std::string_view text);

// Lists the files (mode 1), the sub-folders (mode 2) or both (mode 0) of the
// entries below `prefix` into items 1..n (element 0 empty).
void ListManifestFolder(const std::vector<ManifestEntry>& entries, std::string_view prefix,
                        std::vector<ManifestListItem>& items, int32_t mode, bool allowDuplicates, bool baseNames,
                        std::string_view exclusions);
// The 1-based index of the first item with the same key (trimmed,
// upper-cased) and entry number, else 0.
int32_t FindManifestListItem(const std::vector<ManifestListItem>& items, const ManifestListItem& item);

// Sets the file's access and modification times to `modified` (Linux keeps
// no settable creation time); unreadable texts change nothing.
void SetFileTimes(std::string_view path, std::string_view created, std::string_view modified);

} // namespace relaywright
