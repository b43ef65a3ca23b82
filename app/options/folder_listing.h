#pragma once
// The file list's model: the files of one folder with their size, type and
// time of change, shown through a wildcard pattern.
//
// A folder is read on a thread of the model's own pool, sorted there by name
// (numbers in names by their value, case ignored), and handed to the window
// in one piece; the window then only filters and shows it. A QFileSystemModel
// spends half a second of the window's own time on every 10,000 files it
// adds, so the window would stand still while a big folder lists; this model
// keeps the window's share to a few milliseconds (bench/file_browser_bench).
//
// The folder is watched: a change inside it lists it again. Names are read
// by their bytes, so a name that is not UTF-8 is listed readably and reached
// again by those bytes (app/files/paths.h). Hidden (dot) files are not listed; the pattern is matched by the program's wildcard rule
// (matchesWildcard: any case, "*.*" everything). Renaming in place checks the
// name, never replaces another file, and says why when it fails.

#include <QAbstractTableModel>
#include <QDateTime>
#include <QFileIconProvider>
#include <QFileSystemWatcher>
#include <QHash>
#include <QIcon>
#include <QThreadPool>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace relaywright {

// Why `newName` cannot replace `oldName` in `folder` (empty when it can): a
// name that cannot be a file name, or one already used there.
std::string renameProblem(const QString& folder, const QString& oldName, const QString& newName);
// Shows a problem with the browser's files (a warning with the program title).
void showBrowserProblem(const std::string& text);

class FolderListing : public QAbstractTableModel {
public:
    enum Column { kName, kSize, kType, kModified, kColumnCount };
    static constexpr int kPathRole = Qt::UserRole + 1;

    explicit FolderListing(QObject* parent);
    ~FolderListing() override;

    // Lists `folder` anew (nothing is shown until the listing arrives).
    void setFolder(const QString& folder);
    QString folder() const { return folder_; }
    void setPattern(const QString& pattern);
    // Renaming in place is possible only when the model is not read-only.
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool isReadOnly() const { return readOnly_; }
    // True once the current folder has been listed.
    bool isListed() const { return listed_; }

    QString fileName(int row) const;
    QString filePath(int row) const;
    // The file of a row as the file system names it (two rows may show the
    // same name: one in code-page bytes beside its UTF-8 spelling).
    std::filesystem::path fileSystemPath(int row) const;

    // Each time a listing of the current folder has been shown.
    std::function<void()> onListed;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    struct Entry {
        QString name;
        std::filesystem::path onDisk; // the name's own bytes
        std::string patternName; // the name as the pattern is matched against it
        qint64 size = 0;
        QDateTime modified;
    };

private:
    void startListing();
    void showListing(int generation, std::vector<Entry> entries);
    // The shown rows from the listing: the pattern applied, then the sort.
    void arrangeRows();
    const Entry& entryAt(int row) const;
    QString typeOf(const QString& name) const;
    QIcon iconOf(int row) const;

    QString folder_;
    QString pattern_ = QStringLiteral("*");
    bool readOnly_ = true;
    bool listed_ = false;
    int generation_ = 0;
    std::vector<Entry> entries_; // in name order
    std::vector<int> rows_;      // entries_ indexes in the order shown
    int sortColumn_ = kName;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;

    QFileSystemWatcher watcher_;
    QTimer relist_;
    QFileIconProvider iconProvider_;
    mutable QHash<QString, QIcon> icons_;   // by suffix
    mutable QHash<QString, QString> types_; // by suffix
    QThreadPool pool_;
};

} // namespace relaywright
