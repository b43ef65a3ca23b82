#pragma once
// The two panes of the file browser: Dir1, the folder tree, and File1, the
// file list of the folder selected in the tree. The tree reads the file
// system through a QFileSystemModel, the list through a FolderListing
// (folder_listing.h); both list folders on threads of their own, so a folder
// of many thousands of files never holds the window up. The list reports when
// its folder has been listed (onListed).
//
// Names cross into the browser as code-page texts, like every text of the
// program; paths stay Qt paths until the browser returns them. Hidden (dot)
// entries are not listed. The file list matches its pattern without regard to
// case. The user's own operations (new folder, rename in place, move to the
// trash after a question) come from the panes' context menus and are on only
// when the browser allows them; nothing is ever deleted outright.

#include <QFileSystemModel>
#include <QWidget>
#include <QTimer>
#include <QTreeView>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFileIconProvider;
class QListView;
class QStackedLayout;

namespace relaywright {

class FolderListing;
class ThumbnailDelegate;

// The icons of the panes; held by a base of the model so that they outlive
// the model's own listing thread.
struct FileIconHolder {
    std::unique_ptr<QFileIconProvider> icons;
    FileIconHolder();
    ~FileIconHolder();
};

// A file-system model whose renames check the name first and report a
// failure with the program's message box.
class BrowserFileModel : private FileIconHolder, public QFileSystemModel {
public:
    explicit BrowserFileModel(QObject* parent);
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
};

// View styles of the file list (the view buttons' order).
namespace viewstyle {
inline constexpr int32_t kLargeIcons = 0;
inline constexpr int32_t kDetails = 1;
inline constexpr int32_t kSmallIcons = 2;
inline constexpr int32_t kList = 3;
inline constexpr int32_t kThumbnails = 4;
inline constexpr int32_t kCount = 5;
} // namespace viewstyle
// The tooltips of the view buttons.
const char* viewStyleName(int32_t style);

// Dir1.
class FolderTree : public QTreeView {
public:
    explicit FolderTree(QWidget* parent);

    // Opens the tree at `folder` (a Qt path); a folder that does not exist
    // opens its nearest existing parent, and `fallback` when none exists.
    void openAt(const QString& folder, const QString& fallback);
    bool hasSelectedFolder() const;
    // The selected folder (no trailing "/" but for the root); empty when none.
    QString selectedFolder() const;
    void selectFolder(const QString& folder);
    void setUserActions(bool allowed);
    bool userActions() const { return userActions_; }
    BrowserFileModel& fileModel() { return *model_; }

    std::function<void()> onFolderChanged;
    std::function<void()> onFolderOpened; // double-click on a folder

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    BrowserFileModel* model_;
    bool userActions_ = false;
    // The selected folder is kept in view while the folders above it are
    // listed, until the user takes the tree in hand.
    bool keepSelectionInView_ = false;
    QTimer scrollTimer_;
};

// File1.
class FileList : public QWidget {
public:
    explicit FileList(QWidget* parent);
    ~FileList() override;

    void setFolder(const QString& folder);
    QString folder() const;
    // "*.LAD" and the like; "*" lists every file.
    void setNameFilter(const QString& filter);
    QString nameFilter() const { return nameFilter_; }
    void setViewStyle(int32_t style);
    int32_t viewStyle() const { return viewStyle_; }
    void setUserActions(bool allowed);

    // True once the current folder has been listed.
    bool isListed() const;
    // The listed files in the order shown (0-based).
    int32_t count() const;
    std::string nameAt(int32_t item) const;
    QString pathAt(int32_t item) const;
    void selectItem(int32_t item); // selects it alone and scrolls it into view
    void clearSelection();
    int32_t selectedCount() const;
    QString selectedPath() const; // empty when nothing is selected
    // The selected row's file by its own bytes (two rows may show one name).
    std::filesystem::path selectedFileSystemPath() const;

    QAbstractItemView& currentView() const;
    QTreeView& detailsView() const { return *details_; }
    QListView& iconView() const { return *icons_; }
    FolderListing& fileModel() { return *model_; }
    // The pictures shown so far in thumbnail view (tests).
    int32_t thumbnailCount() const;

    std::function<void(const QString& path)> onSelected; // a file became selected
    std::function<void()> onSelectionCleared;
    std::function<void(const QString& path)> onOpened;   // double-click on a file
    std::function<void()> onListed;                      // the current folder was listed

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitDetailColumns();
    QModelIndex itemIndex(int32_t item) const;

    FolderListing* model_;
    QStackedLayout* stack_;
    QTreeView* details_;
    QListView* icons_;
    std::unique_ptr<ThumbnailDelegate> thumbnails_;
    QString nameFilter_ = QStringLiteral("*");
    int32_t viewStyle_ = viewstyle::kDetails;
    std::filesystem::path keptSelection_;
    bool restoringSelection_ = false;
};

// The user's operations on the panes.
namespace browseractions {
// Makes "New Folder" (or "New Folder (n)") inside `folder`; its path, or empty
// after a message when it cannot be made.
QString makeNewFolder(const QString& folder);
// Moves the entries (the file system's own paths) to the trash after asking;
// true when every one went.
bool moveToTrash(const std::vector<std::filesystem::path>& paths, QWidget* owner);
} // namespace browseractions

} // namespace relaywright
