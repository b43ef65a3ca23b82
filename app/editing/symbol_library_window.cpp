/*
 * Shows the open library as a grid of pictures and names and turns plain clicks and lost
 * activation into calls on the picker. One window at most exists, made on the first show and
 * refilled from the picker's state on each later one. Each item carries its directory index, which
 * a click hands to PickLibrarySymbol before FinishLibraryPick acts on it. No selection state is
 * kept here, so a refill can rebuild the list at any time.
 */
#include "app/editing/symbol_library_window.h"

#include "app/editing/symbol_picker.h"
#include "app/frame/startup.h"
#include "app/mainwindow/main_window.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "shared/le_codec.h"

#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

namespace relaywright {

namespace {

QPointer<SymbolLibraryWindow>& instance()
{
    // A QPointer becomes null when the main window deletes its child, so no dangling pointer is
    // left: the next show makes a new window and destroy() then deletes null, which does nothing.
    static QPointer<SymbolLibraryWindow> window;
    return window;
}

constexpr int kPictureSize = 38; // one cell of the library grid at zoom 1
constexpr int32_t kHorizontalCell = 1;

// The symbol's first-frame picture from the engine's library picture table.
QPixmap symbolPicture(const rw::PTRRANGE& range)
{
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(dc, kPictureSize, kPictureSize);
    const gdi::HGDIOBJ previous = gdi::SelectObject(dc, bitmap);
    // The bitmap's image lives in the object table, which drawing may grow:
    // its address is taken afresh each time.
    const_cast<QImage*>(gdi::BitmapImage(bitmap))->fill(Qt::white);
    const auto* base = reinterpret_cast<const uint8_t*>(GETLIBPICDATAARRAYPTR());
    // An empty range such as {0, -1}, or a picture table not there yet, skips the drawing and
    // leaves a plain white picture.
    if (base && range.First <= range.Last) {
        constexpr int32_t kOrigin = (kPictureSize - 31) / 2;
        DRAWSYMBOLFROMDATA(dc, kHorizontalCell, base, range.First, range.Last, kOrigin, kOrigin, 0, 1, -1, 0, 1.0f,
                           -1, -1, nullptr, 1);
    }
    QPixmap picture = QPixmap::fromImage(*gdi::BitmapImage(bitmap));
    // GDI wants the bitmap out of the device context before it is deleted; the pixmap was made
    // before that, while the image still existed.
    gdi::SelectObject(dc, previous);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bitmap);
    return picture;
}

} // namespace

SymbolLibraryWindow* SymbolLibraryWindow::existing() { return instance().data(); }

void SymbolLibraryWindow::showOrHide(bool show)
{
    if (!instance()) {
        // Hiding a window never made must not create it, and without a QApplication no widget can
        // exist, so the picker's state still works alone.
        if (!show || !QApplication::instance()) return;
        instance() = new SymbolLibraryWindow(mainWindow());
    }
    SymbolLibraryWindow* window = instance().data();
    if (!show) {
        window->hide();
        return;
    }
    window->refill();
    window->show();
    window->raise();
}

void SymbolLibraryWindow::destroy() { delete instance().data(); }

SymbolLibraryWindow::SymbolLibraryWindow(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    setWindowTitle("Symbol Library");
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Shown for a pick, it must not take the activation from the diagram:
    // losing it again would drop the placement it was shown for.
    setAttribute(Qt::WA_ShowWithoutActivating);
    list_ = new QListWidget(this);
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize(QSize(kPictureSize, kPictureSize));
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setWordWrap(true);
    list_->setGridSize(QSize(kPictureSize * 3, kPictureSize + 40));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { itemClicked(item); });
    resize(360, 420);
}

void SymbolLibraryWindow::refill()
{
    const SymbolLibraryState& library = symbolLibrary();
    setWindowTitle(library.libraryName.empty() ? QString("Symbol Library")
                                               : QString("Symbol Library - %1").arg(
                                                     QString::fromStdString(library.libraryName)));
    list_->clear();
    // Element 0 of the directory is unused, so symbol i lands in row i - 1; itemOf relies on this
    // order, and sorting the list would break it. With 12 symbols, index 12 is row 11, while 0 and
    // 13 give nullptr.
    for (size_t i = 1; i < library.entries.size(); ++i) {
        const QString name = QString::fromStdString(std::string(rw::le::trim(library.entries[i].name)));
        const rw::PTRRANGE range = i < library.pictureRanges.size() ? library.pictureRanges[i] : rw::PTRRANGE{0, -1};
        auto* item = new QListWidgetItem(QIcon(symbolPicture(range)), name, list_);
        item->setData(Qt::UserRole, static_cast<int>(i));
    }
    if (QListWidgetItem* current = itemOf(CurrentLibrarySymbol())) list_->setCurrentItem(current);
}

QListWidgetItem* SymbolLibraryWindow::itemOf(int32_t index) const
{
    if (index < 1 || index > list_->count()) return nullptr;
    return list_->item(index - 1);
}

void SymbolLibraryWindow::itemClicked(QListWidgetItem* item)
{
    // A click with Shift, Ctrl or another modifier held changes only the list's own selection, not
    // the picker's.
    if (QApplication::keyboardModifiers() != Qt::NoModifier) return;
    PickLibrarySymbol(item->data(Qt::UserRole).toInt());
    FinishLibraryPick();
}

void SymbolLibraryWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only a loss of activation while still visible counts; gaining it, or losing it once hidden,
    // is ignored.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) SymbolLibraryDeactivated();
}

} // namespace relaywright
