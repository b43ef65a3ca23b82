#pragma once
// The edit toolbar cttoolbarEdit, built from the command table: buttons by
// position (separators count), each running its row through the dispatch.
// `PositionToolBar` is what the main window's toolbars share: items known by
// their position and the item under the pointer.

#include "app/commands/command_table.h"

#include <QIcon>
#include <QToolBar>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <tuple>

class QAction;

namespace relaywright {

// A toolbar whose items are known by position (1-based, separators counted)
// and which remembers the item under the pointer (0 when none).
class PositionToolBar : public QToolBar {
public:
    explicit PositionToolBar(QWidget* parent);

    // The item at a position; nullptr outside the bar.
    QAction* itemAt(int32_t position) const;
    // The position of an item of the bar, 0 when it is none.
    int32_t positionOf(const QAction* action) const;
    // The item under the pointer (its hover-item event), 0 when none.
    int32_t hoverItem() const { return hoverItem_; }
    // Told the position of each item the pointer comes over, 0 as it leaves.
    std::function<void(int32_t position)> onHover;

protected:
    void actionEvent(QActionEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHoverItem(int32_t position);
    int32_t hoverItem_ = 0;
};

class EditToolbar : public PositionToolBar {
public:
    // `click` receives the position of a clicked button.
    EditToolbar(QWidget* parent, std::function<void(int32_t position)> click);

    // The button at a position (1..26), nullptr for a separator.
    QAction* item(int32_t position) const;
    void setItemEnabled(int32_t position, bool enabled);
    void setItemPressed(int32_t position, bool pressed);
    bool itemPressed(int32_t position) const;
    void setItemTip(int32_t position, const std::string& tip);
    // Shows a jumper clip picture (clipButtonIcon) on the button. Each
    // picture is drawn once and kept: the clip buttons are set again after
    // every cell change, and a picture drawn anew each time would leave its
    // pixmaps in Qt's icon caches.
    void setItemClipPicture(int32_t position, int32_t imageIndex, int32_t hotImageIndex, int size);

private:
    std::array<QAction*, kEditToolbarPositions + 1> items_{};
    std::map<std::tuple<int32_t, int32_t, int>, QIcon> clipPictures_;
};

// The button's picture, drawn at `size` pixels.
QIcon editToolbarIcon(int32_t id, int size);
// A jumper clip button's picture by its image index (34..41, 54..57) with the
// hot picture (50..53) shown under the pointer.
QIcon clipButtonIcon(int32_t imageIndex, int32_t hotImageIndex, int size);

} // namespace relaywright
