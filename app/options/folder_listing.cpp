/*
 * Reads a folder's regular files on a worker thread and presents them as table rows, chosen by a
 * wildcard and ordered by a column. A listing starts in startListing, is read and sorted by
 * readFolder on the pool's thread, and returns by a queued call to showListing, which puts it in
 * place under a model reset. entries_ keeps the whole listing in name order, and rows_ holds
 * indexes into it, so a new pattern or sort rebuilds rows_ without reading the disk. generation_
 * ties a listing to the request that asked for it, so one overtaken by a later request is dropped.
 */
#include "app/options/folder_listing.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/options/file_browser_rules.h"
#include "shared/code_page.h"

#include <QDir>
#include <QLocale>
#include <QMimeDatabase>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace relaywright {

namespace {

constexpr int kRelistDelayMs = 150; // a burst of changes is listed once

// Names in reading order: runs of digits by their value ("2" before "10"),
// the rest without regard to case; names equal that way by their characters.
int compareNaturally(const QString& a, const QString& b)
{
    // Two cursors, because runs of digits that are equal in value may differ in length: after
    // "007" against "7" one has moved three places and the other one.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype startA = i, startB = j;
            while (i < a.size() && a[i].isDigit()) ++i;
            while (j < b.size() && b[j].isDigit()) ++j;
            QStringView numberA = QStringView(a).mid(startA, i - startA);
            QStringView numberB = QStringView(b).mid(startB, j - startB);
            while (numberA.size() > 1 && numberA.front() == u'0') numberA = numberA.mid(1);
            while (numberB.size() > 1 && numberB.front() == u'0') numberB = numberB.mid(1);
            // Without leading zeros the longer run is the larger number, so no conversion is
            // needed and no length overflows: "2" against "10" is one digit against two, giving
            // -1. Runs of equal length compare digit by digit.
            if (numberA.size() != numberB.size()) return numberA.size() < numberB.size() ? -1 : 1;
            if (const int order = numberA.compare(numberB)) return order;
            continue;
        }
        const QChar charA = a[i].toCaseFolded(), charB = b[j].toCaseFolded();
        if (charA != charB) return charA < charB ? -1 : 1;
        ++i;
        ++j;
    }
    // One name is used up and the other goes on; the shorter comes first, so "a" stands before
    // "a1".
    if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
    // Reached by names such as "a01" and "a1", or "A" and "a". Comparing their characters gives
    // them a fixed order instead of a tie.
    return a.compare(b);
}

// The files of `folder` in reading order of their names. The names are read
// by their bytes (toQtFileName), so one that is not UTF-8 is shown readably
// and reached again by those bytes; hidden (dot) files are left out.
std::vector<FolderListing::Entry> readFolder(const QString& folder)
{
    std::vector<FolderListing::Entry> entries;
    std::error_code error;
    // A folder that cannot be opened sets error at once and gives an empty listing; an error on
    // the way ends the loop and keeps the entries read so far.
    for (std::filesystem::directory_iterator it(toFileSystemPath(folder), error), end; !error && it != end;
         it.increment(error)) {
        struct stat info {};
        const std::filesystem::path name = it->path().filename();
        // stat follows symbolic links, so a link to a regular file is listed. A dangling link, a
        // folder, or a file deleted since the iterator met it is passed over.
        if (name.native().starts_with('.') || ::stat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        const QString shown = toQtFileName(name);
        // Milliseconds since the epoch: 2 s and 500000000 ns become 2000 + 500 = 2500.
        const qint64 modifiedMs = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
        entries.push_back({shown, name, fromQt(shown), info.st_size, QDateTime::fromMSecsSinceEpoch(modifiedMs)});
    }
    // arrangeRows depends on this order: it does no sort of its own for the name column, and its
    // stable sorts leave equal rows in it.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return compareNaturally(a.name, b.name) < 0; });
    return entries;
}

// Sizes as a file manager shows them: whole kilobytes, rounded up.
QString sizeText(qint64 size) { return QStringLiteral("%L1 KB").arg((size + 1023) / 1024); }

} // namespace

std::string renameProblem(const QString& folder, const QString& oldName, const QString& newName)
{
    std::string name = fromQt(newName);
    // The length is counted in UTF-8 bytes, not characters, so a letter such as "ä" takes two of
    // them.
    if (IsValidFileName(name) != 1 || newName.toUtf8().size() > static_cast<int>(kMaxFileNameLength))
        return invalidFileNameMessage(fromQt(newName));
    std::error_code error;
    // symlink_status looks at the name itself and not at a link's target, so a dangling link also
    // counts as a name in use.
    if (newName != oldName &&
        std::filesystem::exists(std::filesystem::symlink_status(toFileSystemPath(QDir(folder).filePath(newName)), error)))
        return "The name '" + name + "' is already used in this folder.";
    return {};
}

void showBrowserProblem(const std::string& text)
{
    ShowMessageBoxSimple(text, msgbox::kOk, msgbox::kIconWarning, 0, "", nullptr);
}

FolderListing::FolderListing(QObject* parent) : QAbstractTableModel(parent)
{
    // With one thread, listings run one after the other in the order they were asked for.
    pool_.setMaxThreadCount(1);
    relist_.setSingleShot(true);
    relist_.setInterval(kRelistDelayMs);
    connect(&relist_, &QTimer::timeout, this, [this] { startListing(); });
    // Each change starts the timer afresh, so the folder is listed once it has been quiet for the
    // whole delay.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { relist_.start(); });
}

FolderListing::~FolderListing()
{
    // Drops the listings that have not begun, then waits for the running one, whose task still
    // uses this object. A showListing call already queued is discarded by Qt along with the
    // object.
    pool_.clear();
    pool_.waitForDone();
}

void FolderListing::setFolder(const QString& folder)
{
    if (!folder_.isEmpty()) watcher_.removePath(folder_);
    folder_ = folder;
    // The old rows go before the new folder is read: filePath joins folder_ with a row's name, so
    // rows left standing would name files in the wrong folder.
    listed_ = false;
    beginResetModel();
    entries_.clear();
    rows_.clear();
    endResetModel();
    if (folder_.isEmpty()) return;
    watcher_.addPath(folder_);
    startListing();
}

void FolderListing::setPattern(const QString& pattern)
{
    pattern_ = pattern;
    beginResetModel();
    arrangeRows();
    endResetModel();
}

void FolderListing::startListing()
{
    // The number and the folder are copied into the task, so the worker does not read members that
    // the window's thread may change meanwhile. The queued call brings the result back to the
    // model's own thread.
    const int generation = ++generation_;
    const QString folder = folder_;
    pool_.start([this, generation, folder] {
        std::vector<Entry> entries = readFolder(folder);
        QMetaObject::invokeMethod(
            this, [this, generation, listing = std::move(entries)]() mutable { showListing(generation, std::move(listing)); },
            Qt::QueuedConnection);
    });
}

void FolderListing::showListing(int generation, std::vector<Entry> entries)
{
    if (generation != generation_) return; // a later listing is on its way
    beginResetModel();
    entries_ = std::move(entries);
    arrangeRows();
    endResetModel();
    // Set before onListed runs, and after the reset has ended, so the callback finds isListed()
    // true and the new rows in place.
    listed_ = true;
    if (onListed) onListed();
}

// Callers put this between beginResetModel and endResetModel, since every row number may change.
void FolderListing::arrangeRows()
{
    rows_.clear();
    const std::string pattern = fromQt(pattern_);
    for (size_t i = 0; i < entries_.size(); ++i)
        if (matchesWildcard(entries_[i].patternName, pattern)) rows_.push_back(static_cast<int>(i));
    const auto key = [this](int i) -> const Entry& { return entries_[static_cast<size_t>(i)]; };
    switch (sortColumn_) {
    case kSize:
        std::stable_sort(rows_.begin(), rows_.end(), [&](int a, int b) { return key(a).size < key(b).size; });
        break;
    // typeOf remembers its answer by suffix, so the many calls of a sort are mostly hash lookups.
    case kType:
        std::stable_sort(rows_.begin(), rows_.end(),
                         [&](int a, int b) { return typeOf(key(a).name) < typeOf(key(b).name); });
        break;
    case kModified:
        std::stable_sort(rows_.begin(), rows_.end(),
                         [&](int a, int b) { return key(a).modified < key(b).modified; });
        break;
    default:
        break; // the listing is in name order
    }
    // Reversing the finished order turns ties round as well: files of equal size then run from the
    // last name to the first.
    if (sortOrder_ == Qt::DescendingOrder) std::reverse(rows_.begin(), rows_.end());
}

const FolderListing::Entry& FolderListing::entryAt(int row) const
{
    // There is no range check here; the caller must pass a row from 0 to rowCount() - 1.
    return entries_[static_cast<size_t>(rows_[static_cast<size_t>(row)])];
}

QString FolderListing::fileName(int row) const
{
    return row >= 0 && row < rowCount() ? entryAt(row).name : QString();
}

QString FolderListing::filePath(int row) const
{
    return row >= 0 && row < rowCount() ? QDir(folder_).filePath(entryAt(row).name) : QString();
}

std::filesystem::path FolderListing::fileSystemPath(int row) const
{
    // Built from the name's own bytes, not the shown text, which may not lead back to the file.
    return row >= 0 && row < rowCount() ? toFileSystemPath(folder_) / entryAt(row).onDisk : std::filesystem::path();
}

int FolderListing::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FolderListing::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QString FolderListing::typeOf(const QString& name) const
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    auto found = types_.find(suffix);
    if (found != types_.end()) return *found;
    // Goes by the name alone, so no file is opened to find its type.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    // A suffix the database does not know gives its own text, "xyz" becoming "XYZ File"; a name
    // without a suffix gives "File".
    QString type = mime.isDefault() ? (suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + " File")
                                    : mime.comment();
    if (!type.isEmpty()) type[0] = type[0].toUpper();
    return *types_.insert(suffix, type);
}

QIcon FolderListing::iconOf(int row) const
{
    const QString suffix = QFileInfo(entryAt(row).name).suffix().toLower();
    auto found = icons_.find(suffix);
    if (found != icons_.end()) return *found;
    // The first file met with a suffix supplies the icon for the later ones that share it.
    return *icons_.insert(suffix, iconProvider_.icon(QFileInfo(filePath(row))));
}

QVariant FolderListing::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Entry& entry = entryAt(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case kName: return entry.name;
        case kSize: return sizeText(entry.size);
        case kType: return typeOf(entry.name);
        default: return QLocale::system().toString(entry.modified, QLocale::ShortFormat);
        }
    case Qt::EditRole:
        return column == kName ? QVariant(entry.name) : QVariant();
    case Qt::DecorationRole:
        return column == kName ? QVariant(iconOf(index.row())) : QVariant();
    case Qt::TextAlignmentRole:
        return column == kSize ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case kPathRole:
        return filePath(index.row());
    default:
        return {};
    }
}

QVariant FolderListing::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case kName: return QStringLiteral("Name");
    case kSize: return QStringLiteral("Size");
    case kType: return QStringLiteral("Type");
    default: return QStringLiteral("Date Modified");
    }
}

Qt::ItemFlags FolderListing::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemNeverHasChildren;
    if (!readOnly_ && index.column() == kName) flags |= Qt::ItemIsEditable;
    return flags;
}

bool FolderListing::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != kName || readOnly_) return false;
    Entry& entry = entries_[static_cast<size_t>(rows_[static_cast<size_t>(index.row())])];
    const QString newName = value.toString().trimmed();
    // An unchanged name counts as success and leaves the disk alone.
    if (newName == entry.name) return true;
    std::string problem = renameProblem(folder_, entry.name, newName);
    const std::filesystem::path renamed = toFileSystemPath(QDir(folder_).filePath(newName));
    if (problem.empty() && !renameOnDisk(toFileSystemPath(folder_) / entry.onDisk, renamed).succeeded())
        problem = "The file '" + fromQt(entry.name) + "' could not be renamed to '" + fromQt(newName) + "'.";
    if (!problem.empty()) {
        showBrowserProblem(problem);
        return false;
    }
    // The three forms of the name change together, or the pattern and fileSystemPath would still
    // use the old one. The row keeps its place until the rows are next arranged.
    entry.name = newName;
    entry.onDisk = renamed.filename();
    entry.patternName = fromQt(newName);
    // The whole row is reported, since a new suffix may change the type as well.
    emit dataChanged(index, this->index(index.row(), kColumnCount - 1));
    return true;
}

void FolderListing::sort(int column, Qt::SortOrder order)
{
    // Remembered, so later listings and patterns are arranged the same way.
    sortColumn_ = column;
    sortOrder_ = order;
    beginResetModel();
    arrangeRows();
    endResetModel();
}

} // namespace relaywright
