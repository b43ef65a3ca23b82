#pragma once
// ucToolbar: the program's strip of small picture buttons ("items"), each
// with a tool tip, a visible flag and an enabled flag that chooses between a
// normal and a disabled picture from the image list. Items are numbered from
// 1; hidden items take no room, so the visible ones close up. The item under
// the mouse carries a hover frame, which a 100 ms watch hides at its first
// tick after the cursor has left every item.
//
// Mouse events reach the caller through the std::function members: over an
// item with the item's number and the position in twips of its place, over
// the strip between the items in pixels of the strip. Buttons are 1 left,
// 2 right, 4 middle; shift is 1 Shift, 2 Ctrl, 4 Alt.

#include "app/controls/picture_toolbar_items.h"

#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QFrame;
class QTimer;

namespace relaywright {

// The pictures of a toolbar, numbered from 1.
class ToolbarImageList {
public:
    void add(const QPixmap& picture) { pictures_.push_back(picture); }
    int32_t count() const { return static_cast<int32_t>(pictures_.size()); }
    // Picture `index` (1..count), or nullptr.
    const QPixmap* picture(int32_t index) const;

private:
    std::vector<QPixmap> pictures_;
};

class ToolbarPlace;

class ucToolbar : public QWidget {
public:
    // `index`: the control's index in its form's control array.
    explicit ucToolbar(QWidget* parent = nullptr, int32_t index = 0);
    ~ucToolbar() override;

    // ---- Properties: each setter holds the value to its range, stores it,
    // sets the height and redraws, unless noted.
    int32_t BackgroundColor() const { return background_; }
    void setBackgroundColor(int32_t colour); // paints the strip only
    int32_t xofs() const { return metrics_.xofs; }
    void setXofs(int32_t value);
    int32_t yofs() const { return metrics_.yofs; }
    void setYofs(int32_t value);
    int32_t BorderSize() const { return metrics_.borderSize; }
    void setBorderSize(int32_t value);
    int32_t BorderOfs() const { return metrics_.borderOfs; }
    void setBorderOfs(int32_t value);
    int32_t ItemSpace() const { return metrics_.itemSpace; }
    void setItemSpace(int32_t value);
    int32_t ItemWidth() const { return metrics_.itemWidth; }
    void setItemWidth(int32_t value);
    int32_t ItemHeight() const { return metrics_.itemHeight; }
    void setItemHeight(int32_t value);
    int32_t ControlId() const { return controlId_; }
    void setControlId(int32_t id) { controlId_ = id; }
    int32_t ItemCount() const { return static_cast<int32_t>(items_.size()) - 1; }
    int32_t Index() const { return index_; }
    void SetVisible(bool visible) { setVisible(visible); }
    void SetImageList(std::shared_ptr<const ToolbarImageList> list);

    // ---- Item properties (items 1..ItemCount; other indexes are ignored).
    bool ItemVisible(int32_t item) const;
    void setItemVisible(int32_t item, bool visible);
    void ItemToolTip(int32_t item, std::string_view tip);
    void ItemNormalPictureIndex(int32_t item, int32_t picture);
    void ItemDisabledPictureIndex(int32_t item, int32_t picture);

    // ---- Methods.
    void AddItem(std::string_view tip);
    // Makes room at 1..ItemCount + 1; tool tips stay with their places.
    void InsertItem(int32_t insertIndex);
    void DeleteItem(int32_t item);
    // Shows the picture the item has when enabled or disabled, without
    // storing the flag; the next redraw shows the stored state again.
    void SetItemEnabledPicture(int32_t item, bool enabled);
    std::string GetItemPropertyString(int32_t item) const;
    void SetItemPropertyString(int32_t item, std::string_view text);
    void SetHeight();
    void DrawItems();
    void SetTipsFont();
    const QPixmap* GetImage(int32_t imageIndex) const;
    // The item whose place is under the mouse cursor, 0 when none.
    int32_t GetItemFromCursor() const;
    // The watch timer's tick (timerMouseOverFinished, 100 ms).
    void timerMouseOverFinished_Timer();

    // ---- Events.
    std::function<void(int32_t item, int32_t button, int32_t shift, float x, float y)> ItemMouseDown;
    std::function<void(int32_t item, int32_t button, int32_t shift, float x, float y)> ItemMouseUp;
    std::function<void(int32_t button, int32_t shift, float x, float y)> MouseDown;
    std::function<void(int32_t button, int32_t shift, float x, float y)> MouseMove;
    std::function<void(int32_t button, int32_t shift, float x, float y)> MouseUp;

    // ---- Parts (tests): place k (1..ItemCount), the hover frame, the watch.
    QWidget& picItem(int32_t k) const;
    QFrame& shapeBorder() const { return *shapeBorder_; }
    QTimer& timerMouseOverFinished() const { return *timer_; }

    // Called by the places.
    void placeMouseMoved(int32_t k);
    void placeMouseEvent(int32_t k, const QMouseEvent& event, bool down);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMetric(int32_t ToolbarMetrics::*field, int32_t value, int32_t minimum, int32_t maximum);
    void setPictureIndex(int32_t item, int32_t ToolbarItem::*field, int32_t picture);
    void addPlace(const QString& tip);
    void showPicture(int32_t k, bool enabled);
    bool isItem(int32_t item) const { return item >= 1 && item <= ItemCount(); }

    int32_t index_ = 0;
    int32_t controlId_ = 0;
    int32_t background_ = kToolbarDefaultBackground;
    ToolbarMetrics metrics_;
    std::vector<ToolbarItem> items_{ToolbarItem{}}; // element 0: the placeholder
    std::vector<ToolbarPlace*> places_{nullptr};    // element k: item k's place
    std::shared_ptr<const ToolbarImageList> images_;
    QWidget* picBackground_ = nullptr;
    QFrame* shapeBorder_ = nullptr;
    QTimer* timer_ = nullptr;
};

} // namespace relaywright
