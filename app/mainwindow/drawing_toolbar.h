#pragma once
// The drawing toolbar cttoolbarDrawing of the main window's lower row:
// items 1..8 are the drawing tools (line, circle, ellipse, box, rectangle,
// rounded box, rounded rectangle, text box), at most one pressed, the
// current tool's; item 9 is a separator before item 10, the properties
// pane's button (ShowPropertiesPaneCommand).
// A click presses or releases an item and reports it to
// DrawingToolbarStatusChange; the program's own changes report nothing.
//
// Pressed look: while the pointer holds a pressed item down it looks
// released (letting go there releases it); it looks pressed again when the
// pointer lets go or leaves it.

#include "app/commands/enable_rules.h"
#include "app/dialogs/program_pictures.h"

#include <QToolBar>

class QToolButton;

#include <array>
#include <cstdint>

namespace relaywright {

// The pressed-look rules of the items, as plain state.
class DrawingToolbarLook {
public:
    bool looksPressed(int32_t item) const;
    int32_t hoverItem() const { return hoverItem_; }
    // The pointer came over `item` (0: it left the items); `previousPressed`
    // whether the item it leaves is pressed.
    void hover(int32_t item, bool previousPressed);
    // A press or release of the pointer over the hover item, pressed or not.
    void mouseDown(bool hoverItemPressed);
    void mouseUp(bool hoverItemPressed);
    // An item's pressed state changed: its look follows.
    void statusChanged(int32_t item, bool pressed);

private:
    std::array<bool, kDrawingToolbarItems + 1> looksReleased_{}; // items 1..8
    int32_t hoverItem_ = 0;
};

class DrawingToolbar : public QToolBar {
public:
    explicit DrawingToolbar(QWidget& frame);
    ~DrawingToolbar() override;

    QAction* item(int32_t item) const;
    QToolButton* button(int32_t item) const;
    bool itemPressed(int32_t item) const;
    // Item 10, Properties.
    QAction& propertiesItem() const { return *properties_; }
    // The program's own change: no state-change report.
    void setItemPressed(int32_t item, bool pressed);
    const DrawingToolbarLook& look() const { return look_; }
    DrawingToolbarLook& look() { return look_; }

private:
    std::array<QAction*, kDrawingToolbarItems + 1> items_{};
    std::array<QToolButton*, kDrawingToolbarItems + 1> buttons_{};
    QAction* properties_ = nullptr;
    DrawingToolbarLook look_;
};

// The toolbar the main window shows; nullptr before it is built.
DrawingToolbar* drawingToolbar();
// Builds the toolbar inside its frame and hands its buttons to the tools.
void InstallDrawingToolbar(QWidget& frame);
// An enabled or pressed state the interface rules give the toolbar (item 0
// the whole toolbar, 1..8 a button); another control's state changes nothing.
void ApplyDrawingToolbarState(const ControlState& state);

} // namespace relaywright
