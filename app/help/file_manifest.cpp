/*
 * Compares local files and list texts with manifest entries, and lists one folder level of a
 * manifest. Entry and item vectors share one layout: element 0 is a filler and real elements start
 * at 1, so index 0 can mean "not found" or "folder". Dates stay text until a comparison needs
 * them; parseManifestDateTime then reads them, and secondsSign gives an order that both
 * comparisons turn into their own codes.
 */
#include "app/help/file_manifest.h"

#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/help/update_check.h"
#include "app/settings/settings_ini.h"
#include "app/text/date_values.h"
#include "app/text/qt_text.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

namespace relaywright {

namespace {

constexpr int64_t kMaximumManifestBytes = 16 * 1024 * 1024;

// Key and exclusion matching passes both sides through this, so " Setup.exe" and "SETUP.EXE"
// match.
std::string upperTrimmed(std::string_view text) { return rw::codepage::toUpper(rw::le::trim(text)); }

// -1, 0 or 1 as `later` lies before, at or after `earlier` (to the second).
int secondsSign(const QDateTime& earlier, const QDateTime& later)
{
    const qint64 seconds = earlier.secsTo(later);
    return seconds > 0 ? 1 : (seconds < 0 ? -1 : 0);
}

// Drops the milliseconds. A file time of 9.9 s against an entry of 10 s differs by 0.1 s, which
// secsTo would count as 0; cut to 9 s, the file is a full second older.
QDateTime fileModified(std::string_view path)
{
    QDateTime modified = QFileInfo(toQtPath(path)).lastModified();
    modified.setTime(QTime(modified.time().hour(), modified.time().minute(), modified.time().second()));
    return modified;
}

} // namespace

ErrorInfo ReadManifestFile(std::string_view path, std::vector<ManifestEntry>& entries)
{
    // Reset before the open, so a failed or oversized read also leaves just the filler element.
    entries.assign(1, {});
    std::ifstream in(toFileSystemPath(path), std::ios::binary);
    if (!in) return errorInfoOfErrno(errno == 0 ? ENOENT : errno);
    // The buffer holds one byte more than the limit: filling it proves the file too large without
    // asking for its size.
    std::string text(static_cast<size_t>(kMaximumManifestBytes) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (static_cast<int64_t>(text.size()) > kMaximumManifestBytes) return {kOwnRefusal, "The manifest file is too large."};
    return parseManifestText(text, entries);
}

std::string GetFileVersionText(std::string_view, bool) { return ""; }

std::optional<QDateTime> parseManifestDateTime(std::string_view text)
{
    const QString value = toQt(rw::le::trim(text));
    if (value.isEmpty()) return std::nullopt;
    const QLocale locale = QLocale::system();
    const QString localFormats[] = {locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + longTimeFormat(locale),
                                    locale.dateFormat(QLocale::ShortFormat)};
    // The system's own formats win over the month-first ones below. With dd/MM/yyyy, 03/04/2024
    // becomes 3 April; 4/25/2024 fails there and is read month first as 25 April. A date without a
    // time means midnight.
    for (const QString& format : localFormats)
        if (QDateTime parsed = locale.toDateTime(value, format); parsed.isValid()) return parsed;
    for (const char* format : {"M/d/yyyy h:mm:ss AP", "M/d/yyyy H:mm:ss", "M/d/yyyy h:mm AP", "M/d/yyyy H:mm",
                               "M/d/yyyy"})
        if (QDateTime parsed = QLocale::c().toDateTime(value, QString::fromLatin1(format)); parsed.isValid())
            return parsed;
    if (QDateTime parsed = QDateTime::fromString(value, Qt::ISODate); parsed.isValid()) return parsed;
    return std::nullopt;
}

int32_t CompareFileWithManifestEntry(const ManifestEntry& entry, std::string_view path)
{
    if (!cFileIO::FileExists(path)) return -1;
    const std::string version = GetFileVersionText(path, false);
    if (!version.empty()) {
        // CompareVersionStrings gives 1 when its second argument is higher, so 1 here means the
        // file is the lower one. An entry without a version gives -3 and goes on to the date
        // check.
        switch (CompareVersionStrings(version, entry.version)) {
        case 1: return -4;
        case -1: return -3;
        case 0: return 0;
        default: break;
        }
    }
    const std::optional<QDateTime> listed = parseManifestDateTime(entry.dateTime);
    if (!listed) return -6;
    // The size decides only between equal dates. File 10:00:00 against entry 10:00:05 gives 1,
    // hence -5, whatever the sizes.
    switch (secondsSign(fileModified(path), *listed)) {
    case 1: return -5;
    case -1: return -6;
    default: return QFileInfo(toQtPath(path)).size() == entry.size ? 0 : -2;
    }
}

int32_t CompareManifestEntryWithItemText(const ManifestEntry& entry, std::string_view text)
{
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find('\x01', start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The key only has to be present; it is not compared with the entry. Fields after the third
    // are ignored.
    if (parts.size() < 3 || parts[0].empty()) return -1;
    if (LeadingNumber(parts[1]) != entry.size) return -2;
    const std::optional<QDateTime> itemDate = parseManifestDateTime(parts[2]);
    const std::optional<QDateTime> entryDate = parseManifestDateTime(entry.dateTime);
    if (!itemDate || !entryDate) return -1;
    switch (secondsSign(*itemDate, *entryDate)) {
    case 1: return -3;
    case -1: return -4;
    default: return 0;
    }
}

// File items carry their own entry index and folders all carry 0, so within ListManifestFolder
// only folders can turn out as duplicates.
int32_t FindManifestListItem(const std::vector<ManifestListItem>& items, const ManifestListItem& item)
{
    const std::string key = upperTrimmed(item.key);
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i].entry == item.entry && upperTrimmed(items[i].key) == key) return static_cast<int32_t>(i);
    return 0;
}

void ListManifestFolder(const std::vector<ManifestEntry>& entries, std::string_view prefix,
                        std::vector<ManifestListItem>& items, int32_t mode, bool allowDuplicates, bool baseNames,
                        std::string_view exclusions)
{
    items.assign(1, {});
    if (mode < 0 || mode > 2) return;
    const std::string start = rw::le::trim(prefix);
    std::vector<std::string> excluded;
    // Empty names come out too, one even from an empty list; the empty-key test further down keeps
    // them from excluding anything.
    for (size_t from = 0; from <= exclusions.size();) {
        const size_t end = std::min(exclusions.find(',', from), exclusions.size());
        excluded.push_back(upperTrimmed(exclusions.substr(from, end - from)));
        from = end + 1;
    }
    for (size_t index = 1; index < entries.size(); ++index) {
        const ManifestEntry& entry = entries[index];
        const std::string folder = rw::le::trim(entry.folderPath);
        if (!folder.starts_with(start)) continue;
        std::string rest = folder.substr(start.size());
        // Cuts at a repeat of the prefix: for "App", the folder "App\Tools\App" leaves "\Tools\".
        if (!start.empty()) rest = rest.substr(0, rest.find(start));
        ManifestListItem item;
        if (rw::le::trim(rest).empty()) {
            if (mode == 2) continue;
            item = {rw::le::trim(entry.fileName), rw::le::trim(entry.fileName), static_cast<int32_t>(index)};
        } else {
            if (mode == 1) continue;
            if (rest.front() == '\\') rest.erase(0, 1);
            // Only the next level is listed: "App\Help\Images" below "App" gives the folder
            // "Help".
            rest = rest.substr(0, rest.find('\\'));
            item = {rest, rest, 0};
        }
        if (!allowDuplicates && FindManifestListItem(items, item) > 0) continue;
        const std::string key = upperTrimmed(item.key);
        if (!key.empty() && std::find(excluded.begin(), excluded.end(), key) != excluded.end()) continue;
        // Changes the shown name alone; the key keeps the full file name for matching.
        if (baseNames && item.entry > 0) item.displayName = cFileIO::GetBaseName(item.displayName);
        items.push_back(std::move(item));
    }
}

void SetFileTimes(std::string_view path, std::string_view, std::string_view modified)
{
    const std::optional<QDateTime> when = parseManifestDateTime(modified);
    if (!when) return;
    const timespec time{static_cast<time_t>(when->toSecsSinceEpoch()), 0};
    const timespec times[2] = {time, time};
    utimensat(AT_FDCWD, toFileSystemPath(path).c_str(), times, 0);
}

} // namespace relaywright
