/*
 * Builds the two panes of the file browser, a folder tree and a file list, and the rename,
 * new-folder and trash actions offered in their context menus. A pane wraps a Qt model and reports
 * outward through callbacks that are tested before the call, so it also works with none set. In
 * the list, a table view and an icon view share one model and one selection model, so the
 * selection survives a change of view style. Thumbnails are decoded on a thread pool and handed
 * back to the window's thread by a queued call. The list follows its selected file by file system
 * path, because a name on disk need not be valid UTF-8.
 */
#include "app/options/file_browser_panes.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/options/file_browser_rules.h"
#include "app/options/folder_listing.h"
#include "shared/code_page.h"
#include "shared/file_names.h"
#include "shared/text_building.h"

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPixmap>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QThreadPool>

#include <filesystem>
#include <unordered_map>
#include <unordered_set>

namespace relaywright {

namespace {

// Both the size pictures are decoded to and the icon size of thumbnail view, so a decoded picture
// is drawn without further scaling.
constexpr int kThumbnailSize = 96;
constexpr int kLeastNameColumnWidth = 160;
// The width limit of an item in small-icon view; its grid cell is 6 pixels wider (180), which
// keeps neighbouring names apart.
constexpr int kSmallIconItemWidth = 174;
constexpr int kSizeColumnWidth = 70;
constexpr int kTypeColumnWidth = 110;
constexpr int kDateColumnWidth = 130;

// The nearest existing folder at or above `folder`, the root excepted; empty
// for a relative path (one from another system) or when only the root exists.
QString nearestExistingFolder(const QString& folder)
{
    // Qt would resolve a relative path against the program's working directory, and the climb
    // below would then end in an unrelated folder.
    if (folder.isEmpty() || QDir::isRelativePath(folder)) return {};
    QString path = QDir::cleanPath(folder);
    // Climbs one level at a time: for "/data/jobs/old" with only "/data" on disk it tries
    // "/data/jobs", then stops at "/data". The root is its own parent, so an unchanged path ends
    // the loop where even the root is no folder.
    while (!QFileInfo(path).isDir()) {
        const QString above = QFileInfo(path).absolutePath();
        if (above == path) return {};
        path = above;
    }
    // The root counts as nothing found, even when it was the folder asked for, so that openAt goes
    // to its fallback.
    return QDir(path).isRoot() ? QString() : path;
}

} // namespace

// The names stand in the order of the viewstyle values, which index the array directly; a new
// style needs its name at the same position. A value out of range gives an empty text, not a null
// pointer.
const char* viewStyleName(int32_t style)
{
    static constexpr const char* kNames[viewstyle::kCount] = {"Large Icons", "Details", "Small Icons", "List",
                                                              "Thumbnails"};
    return style >= 0 && style < viewstyle::kCount ? kNames[style] : "";
}

// ---- Model -----------------------------------------------------------------

namespace {

// The folder tree's icons. The tree shows its folders by name alone, so the
// type of each entry, which Qt works out for every file of a listed folder by
// reading the file's first bytes, is never wanted there: on a folder whose
// files change often it kept the window's thread busy. The type still is
// never empty: the model makes a row of a newly listed entry with no type and
// shows it only once the information gathered for it differs from that, so
// an empty type left every folder listed after the first unshown.
class FolderTreeIcons : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override
    {
        return info.isDir() ? QStringLiteral("Folder") : QStringLiteral("File");
    }
};

} // namespace

// QFileSystemModel does not take ownership of an icon provider. This base of the model owns it, so
// it exists before the model's constructor body passes it on.
FileIconHolder::FileIconHolder() : icons(std::make_unique<FolderTreeIcons>()) {}
FileIconHolder::~FileIconHolder() = default;

BrowserFileModel::BrowserFileModel(QObject* parent) : QFileSystemModel(parent)
{
    setIconProvider(icons.get());
    // Read-only items cannot be edited, so the rename key does nothing until
    // FolderTree::setUserActions lifts this.
    setReadOnly(true);
}

// Called when an in-place edit of a name is committed. Checks come first and the rename on disk is
// tried only when they find nothing; whichever step fails, one message is shown and false is
// returned.
bool BrowserFileModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0) return false;
    const QString newName = value.toString().trimmed();
    const QString oldName = fileName(index);
    // Blanks around the text are dropped first, so "Jobs " typed over "Jobs" counts as unchanged
    // and succeeds without touching the disk.
    if (newName == oldName) return true;
    const QString folder = filePath(index.parent());
    std::string problem = renameProblem(folder, oldName, newName);
    // The base class does the actual rename. The order of the condition matters: a name that
    // renameProblem objects to must not reach the disk.
    if (problem.empty() && !QFileSystemModel::setData(index, newName, role))
        problem = "The file '" + fromQt(oldName) + "' could not be renamed to '" + fromQt(newName) + "'.";
    if (problem.empty()) return true;
    showBrowserProblem(problem);
    return false;
}

// ---- Thumbnails ------------------------------------------------------------

// The items of the icon views: in thumbnail view a picture file shows a
// thumbnail of the picture, read and scaled on the thread pool (until it
// arrives the file shows the ordinary icon); in small-icon view an item is at
// most as wide as its place in the grid, a longer name cut short with "...".
class ThumbnailDelegate : public QStyledItemDelegate {
public:
    explicit ThumbnailDelegate(QAbstractItemView& view) : QStyledItemDelegate(&view), view_(view)
    {
        pool_.setMaxThreadCount(2);
    }
    // The jobs hold a plain pointer to this delegate, so it must outlive them: waiting jobs are
    // dropped and running ones are waited for. A result already posted but not yet delivered is
    // discarded by Qt with its receiver.
    ~ThumbnailDelegate() override
    {
        pool_.clear();
        pool_.waitForDone();
    }

    void setActive(bool active) { active_ = active; }
    void setWidthLimit(int width) { widthLimit_ = width; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A limit of 0 means none. With 174, a name measured at 240 is cut to 174 and one at 120
        // keeps its width.
        if (widthLimit_ > 0) size.setWidth(std::min(size.width(), widthLimit_));
        return size;
    }
    // Counts finished decodings, including pictures that could not be read, which are stored as
    // null pixmaps.
    int32_t count() const { return static_cast<int32_t>(thumbnails_.size()); }

    // Goes by the file's suffix and not its contents, ignoring case: "Photo.JPG" is looked up as
    // "jpg". The list of formats is fetched once and kept.
    static bool isPicture(const QString& path)
    {
        static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
        return formats.contains(QFileInfo(path).suffix().toLower().toLatin1());
    }

protected:
    // Qt calls this for measuring an item as well as for painting it, so either can start a
    // decoding. The ordinary icon is filled in first and replaced only when a thumbnail is at
    // hand.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!active_) return;
        const QString path = index.data(FolderListing::kPathRole).toString();
        if (!isPicture(path)) return;
        const auto found = thumbnails_.find(path);
        // Absent means not asked for yet or still being decoded; request tells the two apart. When
        // the picture arrives, the repaint comes through here again and finds it.
        if (found == thumbnails_.end()) {
            request(path);
            return;
        }
        // A null pixmap marks a picture that could not be decoded. The file keeps its ordinary
        // icon, and because the entry stays, it is not tried again on each repaint.
        if (found->second.isNull()) return;
        option->icon = QIcon(found->second);
        // Without this flag the style leaves out the icon when the model supplied none.
        option->features |= QStyleOptionViewItem::HasDecoration;
    }

private:
    // Const because initStyleOption is, which is why the pool and the pending set are mutable.
    void request(const QString& path) const
    {
        // An item may be painted many times before its picture arrives; the set lets only the
        // first request start a job.
        if (!pending_.insert(path).second) return;
        auto* self = const_cast<ThumbnailDelegate*>(this);
        // The job works on its own copy of the path and makes a QImage, since a QPixmap belongs to
        // the window's thread. The delegate's maps are left to arrived.
        pool_.start([self, path] {
            QImageReader reader(path);
            // Turns the picture as its orientation data says. The turn follows the scaling, and
            // the target box is square, so a 4000 x 3000 picture is read at 96 x 72 and may come
            // out as 72 x 96, still within the box.
            reader.setAutoTransform(true);
            const QSize size = reader.size();
            // Scaling while reading saves holding the full picture in memory. A format that cannot
            // tell its size beforehand is read at full size instead.
            if (size.isValid())
                reader.setScaledSize(size.scaled(kThumbnailSize, kThumbnailSize, Qt::KeepAspectRatio));
            QImage image = reader.read();
            // Queued, so that arrived runs in the delegate's own thread; the thumbnails and the
            // pending set therefore need no lock.
            QMetaObject::invokeMethod(self, [self, path, image] { self->arrived(path, image); }, Qt::QueuedConnection);
        });
    }
    void arrived(const QString& path, const QImage& image)
    {
        pending_.erase(path);
        // A failed read gives a null image and so a null pixmap, stored all the same as the mark
        // that initStyleOption looks for.
        thumbnails_[path] = QPixmap::fromImage(image);
        // Repaints the whole visible area, since only the path is known here and not the item that
        // shows it.
        view_.viewport()->update();
    }

    QAbstractItemView& view_;
    bool active_ = false;
    int widthLimit_ = 0;
    mutable QThreadPool pool_;
    // Paths with a job queued or running, touched in the window's thread only.
    mutable std::unordered_set<QString> pending_;
    // Keyed by full path and not emptied on a change of folder, so going back to a folder shows
    // its thumbnails at once.
    std::unordered_map<QString, QPixmap> thumbnails_;
};

// ---- Folder tree -----------------------------------------------------------

FolderTree::FolderTree(QWidget* parent) : QTreeView(parent), model_(new BrowserFileModel(this))
{
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // An empty root path puts the drives at the top of the tree; the model reads folders in the
    // background as they are needed.
    model_->setRootPath(QString());
    setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column) hideColumn(column);
    setHeaderHidden(true);
    setAnimated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts by key, or through edit() from the context menu; a double click is left free
    // for onFolderOpened.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (onFolderChanged) onFolderChanged();
    });
    // Rows arrive after their folder was listed, and are sorted later still:
    // the selection is brought back into view once each change has settled.
    scrollTimer_.setSingleShot(true);
    // A zero interval fires once the pending events are handled, and restarting a running timer
    // only postpones it, so a burst of model signals ends in a single scroll.
    scrollTimer_.setInterval(0);
    connect(&scrollTimer_, &QTimer::timeout, this, [this] {
        // Tested again here because the user may have clicked or scrolled between the start of the
        // timer and its firing.
        if (keepSelectionInView_) scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    const auto keepInView = [this] {
        if (keepSelectionInView_) scrollTimer_.start();
    };
    connect(model_, &QFileSystemModel::directoryLoaded, this, keepInView);
    connect(model_, &QAbstractItemModel::rowsInserted, this, keepInView);
    connect(model_, &QAbstractItemModel::layoutChanged, this, keepInView);
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && onFolderOpened) onFolderOpened();
    });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (!userActions_) return;
        const QModelIndex index = indexAt(at);
        // The menu acts on the folder under the pointer, which is made current first; over empty
        // space it acts on the folder already current.
        if (index.isValid()) setCurrentIndex(index);
        const QString folder = selectedFolder();
        if (folder.isEmpty()) return;
        QMenu menu(this);
        menu.addAction(QStringLiteral("New Folder"), this, [this, folder] {
            const QString made = browseractions::makeNewFolder(folder);
            if (made.isEmpty()) return;
            // The new folder must be current before edit is called, so that its name, and not its
            // parent's, opens for typing.
            selectFolder(made);
            edit(currentIndex());
        });
        menu.addAction(QStringLiteral("Rename"), this, [this] { edit(currentIndex()); });
        menu.addAction(QStringLiteral("Move To Trash"), this, [this, folder] {
            const QString parentFolder = QFileInfo(folder).absolutePath();
            // Once the folder is gone its parent is selected; after a "no" or a failure the
            // selection stays where it was.
            if (browseractions::moveToTrash({toFileSystemPath(folder)}, this)) selectFolder(parentFolder);
        });
        menu.exec(viewport()->mapToGlobal(at));
    });
}

void FolderTree::openAt(const QString& folder, const QString& fallback)
{
    const QString existing = nearestExistingFolder(folder);
    selectFolder(existing.isEmpty() ? fallback : existing);
}

// A path the model does not know leaves the selection as it was. The folders above are expanded,
// but not the folder itself.
void FolderTree::selectFolder(const QString& folder)
{
    const QModelIndex index = model_->index(folder);
    if (!index.isValid()) return;
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent()) expand(above);
    setCurrentIndex(index);
    scrollTo(index, QAbstractItemView::PositionAtCenter);
    // From here on the late arrival of rows scrolls back to this folder, until a mouse press, the
    // wheel or a key shows that the user has taken over.
    keepSelectionInView_ = true;
}

// Mouse and wheel events reach the viewport and not the tree itself, so they are caught here.
// Without this, rows still arriving would pull the view away from where the user scrolled.
bool FolderTree::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel) keepSelectionInView_ = false;
    return QTreeView::viewportEvent(event);
}

void FolderTree::keyPressEvent(QKeyEvent* event)
{
    keepSelectionInView_ = false;
    QTreeView::keyPressEvent(event);
}

bool FolderTree::hasSelectedFolder() const { return currentIndex().isValid(); }

QString FolderTree::selectedFolder() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? model_->filePath(index) : QString();
}

void FolderTree::setUserActions(bool allowed)
{
    userActions_ = allowed;
    // Both are needed: userActions_ closes the context menu, and the model's read-only state stops
    // renaming by key.
    model_->setReadOnly(!allowed);
}

// ---- File list -------------------------------------------------------------

FileList::FileList(QWidget* parent)
    : QWidget(parent), model_(new FolderListing(this)), stack_(new QStackedLayout(this)),
      details_(new QTreeView(this)), icons_(new QListView(this))
{
    stack_->setContentsMargins(0, 0, 0, 0);
    details_->setModel(model_);
    icons_->setModel(model_);
    // Must follow both setModel calls, because setModel gives a view a fresh selection model and
    // would undo the sharing.
    icons_->setSelectionModel(details_->selectionModel());
    // The delegate is a child of icons_ and is also held by thumbnails_. Members are destroyed
    // before the QWidget base deletes its children, and a deleted child leaves its parent's list,
    // so it is freed once and before the view it refers to.
    thumbnails_ = std::make_unique<ThumbnailDelegate>(*icons_);
    icons_->setItemDelegate(thumbnails_.get());

    details_->setRootIsDecorated(false);
    details_->setItemsExpandable(false);
    details_->setUniformRowHeights(true);
    details_->setAllColumnsShowFocus(true);
    details_->setSortingEnabled(true);
    details_->sortByColumn(FolderListing::kName, Qt::AscendingOrder);
    // The spare width goes to the name column in fitDetailColumns and not to the last one.
    details_->header()->setStretchLastSection(false);
    details_->header()->resizeSection(FolderListing::kSize, kSizeColumnWidth);
    details_->header()->resizeSection(FolderListing::kType, kTypeColumnWidth);
    details_->header()->resizeSection(FolderListing::kModified, kDateColumnWidth);
    icons_->setMovement(QListView::Static);
    icons_->setResizeMode(QListView::Adjust);
    icons_->setLayoutMode(QListView::Batched);
    icons_->setBatchSize(200);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(details_), static_cast<QAbstractItemView*>(icons_)}) {
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::EditKeyPressed);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        stack_->addWidget(view);
        // Only the row is used, so a double click on a file's size or date opens it as one on its
        // name does.
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            if (index.isValid() && onOpened) onOpened(model_->filePath(index.row()));
        });
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
            // The model's read-only state doubles as the switch for user actions; setUserActions
            // sets it.
            if (model_->isReadOnly()) return;
            const QModelIndex index = view->indexAt(at);
            if (index.isValid()) selectItem(index.row());
            // Taken before the menu opens, so the trash action keeps to this file even if the
            // listing changes while the menu is up.
            const std::filesystem::path path = selectedFileSystemPath();
            QMenu menu(this);
            QAction* rename = menu.addAction(QStringLiteral("Rename"), this, [this, view] {
                // In the details view the current cell may be the size or the date; the edit is
                // moved to the name column of that row.
                view->edit(model_->index(view->currentIndex().row(), FolderListing::kName));
            });
            QAction* trash = menu.addAction(QStringLiteral("Move To Trash"), this,
                                            [this, path] { browseractions::moveToTrash({path}, this); });
            rename->setEnabled(!path.empty());
            trash->setEnabled(!path.empty());
            menu.exec(view->viewport()->mapToGlobal(at));
        });
    }
    // The views share this selection model, so one connection serves them both.
    connect(details_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // When a reset listing gets its selection back, the owner has already been told of this
        // file and is not told again.
        if (restoringSelection_) return;
        const QString path = selectedPath();
        if (path.isEmpty()) {
            if (onSelectionCleared) onSelectionCleared();
        } else if (onSelected) {
            onSelected(path);
        }
    });
    // A listing shown again (the folder changed on disk, or a sort) keeps the
    // selected file selected.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { keptSelection_ = selectedFileSystemPath(); });
    // A model reset empties the selection without emitting selectionChanged. This handler
    // therefore either puts the kept file's selection back silently or, when the file is no longer
    // listed, reports the loss itself.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        const std::filesystem::path kept = std::exchange(keptSelection_, std::filesystem::path());
        if (kept.empty()) return;
        for (int32_t item = 0; item < count(); ++item) {
            // Compared by path on disk, since two files whose names are not valid UTF-8 can read
            // as the same text.
            if (model_->fileSystemPath(item) != kept) continue;
            restoringSelection_ = true;
            selectItem(item);
            restoringSelection_ = false;
            return;
        }
        if (onSelectionCleared) onSelectionCleared();
    });
    // The callback is looked up when a listing is done, so the owner may set it after
    // construction.
    model_->onListed = [this] {
        if (onListed) onListed();
    };
    setViewStyle(viewStyle_);
}

// Defined here because the unique_ptr can delete a ThumbnailDelegate only where that class is
// complete.
FileList::~FileList() = default;

void FileList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitDetailColumns();
}

// The name column takes what the other columns leave, but never less than
// its least width (the list then scrolls sideways).
void FileList::fitDetailColumns()
{
    const int others = kSizeColumnWidth + kTypeColumnWidth + kDateColumnWidth;
    // The other columns take 70 + 110 + 130 = 310. A view 600 wide leaves 290 for the name; one
    // 400 wide would leave 90, so the name gets 160.
    details_->setColumnWidth(0, std::max(kLeastNameColumnWidth, details_->viewport()->width() - others));
}

void FileList::setFolder(const QString& folder)
{
    // Setting the folder already shown does nothing, which keeps its listing and selection.
    if (folder != model_->folder()) model_->setFolder(folder);
}

QString FileList::folder() const { return model_->folder(); }

bool FileList::isListed() const { return model_->isListed(); }

void FileList::setNameFilter(const QString& filter)
{
    nameFilter_ = filter;
    model_->setPattern(filter);
}

void FileList::setViewStyle(int32_t style)
{
    viewStyle_ = style;
    // The delegate is set before the early return for details, so leaving thumbnail view for the
    // table also stops new decodings.
    thumbnails_->setActive(style == viewstyle::kThumbnails);
    thumbnails_->setWidthLimit(style == viewstyle::kSmallIcons ? kSmallIconItemWidth : 0);
    if (style == viewstyle::kDetails) {
        stack_->setCurrentWidget(details_);
        return;
    }
    const bool iconMode = style == viewstyle::kLargeIcons || style == viewstyle::kThumbnails;
    icons_->setViewMode(iconMode ? QListView::IconMode : QListView::ListMode);
    // The list style fills a column downwards before starting the next; the other styles fill rows
    // from left to right.
    icons_->setFlow(style == viewstyle::kList ? QListView::TopToBottom : QListView::LeftToRight);
    icons_->setWrapping(true);
    // Each name is measured (a batch at a time, so a big folder is laid out
    // while the window goes on answering): one size for all would be the
    // first name's, cutting longer ones short.
    icons_->setWordWrap(iconMode);
    icons_->setUniformItemSizes(false);
    icons_->setMovement(QListView::Static);
    icons_->setResizeMode(QListView::Adjust);
    icons_->setSpacing(iconMode ? 4 : 1);
    switch (style) {
    case viewstyle::kLargeIcons:
        icons_->setIconSize({32, 32});
        icons_->setGridSize({96, 72});
        break;
    case viewstyle::kThumbnails:
        icons_->setIconSize({kThumbnailSize, kThumbnailSize});
        // A cell of 124 x 136: the picture with room around it and below it for the name.
        icons_->setGridSize({kThumbnailSize + 28, kThumbnailSize + 40});
        break;
    case viewstyle::kSmallIcons:
        icons_->setIconSize({16, 16});
        icons_->setGridSize({kSmallIconItemWidth + 6, 22});
        break;
    default:
        icons_->setIconSize({16, 16});
        // An empty grid size turns the grid off, so items are placed by their measured size and
        // long names are shown in full.
        icons_->setGridSize({});
        break;
    }
    stack_->setCurrentWidget(icons_);
}

void FileList::setUserActions(bool allowed) { model_->setReadOnly(!allowed); }

QModelIndex FileList::itemIndex(int32_t item) const { return model_->index(item, FolderListing::kName); }

int32_t FileList::count() const { return model_->rowCount(); }

std::string FileList::nameAt(int32_t item) const { return fromQt(model_->fileName(item)); }

QString FileList::pathAt(int32_t item) const { return model_->filePath(item); }

void FileList::selectItem(int32_t item)
{
    const QModelIndex index = itemIndex(item);
    if (!index.isValid()) return;
    // Selects the whole row, in place of any earlier one, and makes it current as well, so that
    // Rename, which edits the current item, meets the file that is selected.
    details_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
    currentView().scrollTo(index);
}

// The current item stays; only the selection goes, which reaches the owner as onSelectionCleared
// if something was selected.
void FileList::clearSelection() { details_->selectionModel()->clearSelection(); }

int32_t FileList::selectedCount() const
{
    return static_cast<int32_t>(details_->selectionModel()->selectedRows().size());
}

QString FileList::selectedPath() const
{
    const QModelIndexList rows = details_->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : model_->filePath(rows.front().row());
}

// The path as it is on disk, for work that must reach exactly this file; selectedPath gives the
// readable form for the owner.
std::filesystem::path FileList::selectedFileSystemPath() const
{
    const QModelIndexList rows = details_->selectionModel()->selectedRows();
    return rows.isEmpty() ? std::filesystem::path() : model_->fileSystemPath(rows.front().row());
}

QAbstractItemView& FileList::currentView() const
{
    return viewStyle_ == viewstyle::kDetails ? static_cast<QAbstractItemView&>(*details_) : *icons_;
}

int32_t FileList::thumbnailCount() const { return thumbnails_->count(); }

// ---- User actions ----------------------------------------------------------

namespace browseractions {

namespace {

// Renames the file at `onDisk` to `readable` (its path as Qt reads it), or
// to that name numbered ("Пуск (2).LAD") where a file of it stands, as a twin
// of the same text does; the new path, or empty when it could not be renamed.
QString renameReadably(const std::filesystem::path& onDisk, const QString& readable)
{
    const QFileInfo info(readable);
    // Only the last suffix is set apart, so the number goes before it: "report.old.txt" becomes
    // "report.old (2).txt". A name without a suffix gets the number at its end.
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // The first pass tries the plain name, the later ones "(2)" to "(99)"; if all are taken the
    // result is empty.
    for (int n = 1; n < 100; ++n) {
        const QString name = n == 1 ? readable
                                    : info.path() + QLatin1Char('/') + info.completeBaseName() +
                                          QStringLiteral(" (%1)").arg(n) + suffix;
        const std::filesystem::path target(name.toStdString());
        std::error_code error;
        // symlink_status does not follow links, so a link whose target is missing still counts as
        // a taken name.
        if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) continue;
        // A free name that cannot be used ends the search; other numbers are tried only when a
        // name is taken.
        return renameOnDisk(onDisk, target).succeeded() ? name : QString();
    }
    return {};
}

// Moves the file at `onDisk` to the trash. Qt reaches a file by its UTF-8
// name only, so one whose name on disk is not UTF-8 goes under its readable
// name (never over another file of that name).
bool moveOneToTrash(const std::filesystem::path& onDisk)
{
    const QString path = toQtFileName(onDisk);
    // The path is turned to Qt's text and back; if it comes out unchanged, Qt can reach the file
    // by name and no rename is needed.
    if (onDisk == std::filesystem::path(path.toStdString())) return QFile::moveToTrash(path);
    const QString renamed = renameReadably(onDisk, path);
    if (renamed.isEmpty()) return false;
    if (QFile::moveToTrash(renamed)) return true;
    // The trash refused the file, so it is given back the name it had on disk.
    renameOnDisk(std::filesystem::path(renamed.toStdString()), onDisk);
    return false;
}

} // namespace

QString makeNewFolder(const QString& folder)
{
    QDir dir(folder);
    QString name = QStringLiteral("New Folder");
    // Counts up from 2 to the first free name: with "New Folder" and "New Folder (2)" present the
    // result is "New Folder (3)".
    for (int n = 2; dir.exists(name); ++n) name = QStringLiteral("New Folder (%1)").arg(n);
    if (dir.mkdir(name)) return dir.filePath(name);
    showBrowserProblem("A new folder could not be made in '" + fromQt(folder) + "'.");
    return {};
}

// Asks once for all the paths, with "No" as the default button, then moves them one by one. An
// empty list returns false without a question.
bool moveToTrash(const std::vector<std::filesystem::path>& paths, QWidget* owner)
{
    std::vector<std::string> names;
    for (const std::filesystem::path& path : paths) names.push_back(fromFileSystemPath(path.filename()));
    if (paths.empty() || ShowMessageBoxSimple(moveToTrashQuestion(names), msgbox::kYesNo, msgbox::kIconQuestion,
                                              msgbox::kDefaultButton2, "", owner) != msgbox::kResultYes)
        return false;
    // A failure is reported and the rest are still tried, so false can also mean that some of the
    // files were moved.
    bool all = true;
    for (const std::filesystem::path& path : paths) {
        if (moveOneToTrash(path)) continue;
        all = false;
        showBrowserProblem(rw::joined({"'", fromFileSystemPath(path), "' could not be moved to the trash."}));
    }
    return all;
}

} // namespace browseractions

} // namespace relaywright
