/*
 * Keeps the four layer buttons and the engine's layer flags in step, in both directions. A click
 * or a menu toggle changes the button first; LayerToolbarCommand then reads it, writes the
 * engine's flag and refreshes whatever depends on that flag. The other way, interface rules
 * produce control states that ApplyLayerToolbarStates puts on the buttons without running a
 * command. The pressed states live in the toolbar's actions and in a kept array, which answers
 * when no toolbar exists.
 */
#include "app/commands/layer_toolbar.h"

#include "app/commands/commands_services.h"
#include "app/display/change_rules.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/cell_selection.h"
#include "app/editing/drawing_selection.h"
#include "app/editing/find_text.h"
#include "app/editing/selection_services.h"
#include "app/help/active_help.h"
#include "app/project/diagram_loading.h"
#include "app/project/start_new_diagram.h"
#include "engine/rw16.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace relaywright {

namespace {

constexpr int32_t kLayerHelpGroup = 12;
constexpr int32_t kIconSize = 24;

// Returns a reference so that the constructor can register the toolbar and the destructor can
// clear it.
LayerToolbar*& toolbarSlot()
{
    static LayerToolbar* toolbar = nullptr;
    return toolbar;
}

// The buttons' states, kept here too so the commands run without the toolbar.
std::array<bool, kLayerToolbarItems + 1>& keptPressed()
{
    // Slot 0 is unused, so items 1 to 4 index the array directly; items 1 and 3, the visible
    // buttons, start pressed.
    static std::array<bool, kLayerToolbarItems + 1> pressed{false, true, false, true, false};
    return pressed;
}

// Guards the kept array and itemAt against a number outside the toolbar, so call it before using
// an item number from outside.
bool validItem(int32_t item) { return item >= 1 && item <= kLayerToolbarItems; }

void showHelp(int32_t item) { ShowActiveHelpTopic(GETACTIVEHELPID(kLayerHelpGroup, 0, item, 0, 0)); }

// Reads the engine, not the buttons, so the flag must be written before this is asked.
bool drawingLayerUsable() { return GETGLBDISPLAYDRAWINGLAYER() == 1 && GETGLBDISPLAYDRAWINGLAYERLOCK() == 0; }

// What the buttons of a visibility change end with: the searchable layers changed.
void afterVisibilityChange(int32_t helpItem)
{
    // The find panel's areas are updated before the search runs, so the search meets the new set
    // of layers.
    UpdateLayerToolbarTips();
    RedrawDiagramWindows();
    showHelp(helpItem);
    UpdateFindAreaOptions();
    RunFindSearch();
}

// A lock hides nothing, so the find areas and the search are left alone. The interface update is
// done here, whereas the visibility commands do it themselves before their common ending.
void afterLockChange(int32_t helpItem)
{
    UpdateInterfaceState(-1, 0);
    UpdateLayerToolbarTips();
    RedrawDiagramWindows();
    showHelp(helpItem);
}

// The layer as a few cells of the ladder grid.
void drawGrid(QPainter& p)
{
    p.setPen(QPen(QColor(30, 90, 170), 1));
    // Three lines each way, 6 units apart, at 2.5, 8.5 and 14.5 across and 3.5, 9.5 and 15.5 down.
    for (int i = 0; i < 3; ++i) {
        p.drawLine(QPointF(2.5 + i * 6, 3), QPointF(2.5 + i * 6, 17));
        p.drawLine(QPointF(2, 3.5 + i * 6), QPointF(15, 3.5 + i * 6));
    }
}

// The drawing layer as a circle over a box.
void drawShapes(QPainter& p)
{
    p.setPen(QPen(QColor(170, 60, 30), 1.2));
    p.setBrush(QColor(250, 220, 180));
    p.drawRect(QRectF(2.5, 8.5, 9, 8));
    p.setBrush(QColor(255, 240, 200, 200));
    p.drawEllipse(QPointF(10.5, 7.5), 5, 5);
}

void drawEye(QPainter& p)
{
    QPainterPath eye;
    eye.moveTo(9, 15.5);
    eye.quadTo(14.5, 10.5, 20, 15.5);
    eye.quadTo(14.5, 20.5, 9, 15.5);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawPath(eye);
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QPointF(14.5, 15.5), 1.8, 1.8);
}

void drawPadlock(QPainter& p)
{
    p.setPen(QPen(QColor(90, 70, 20), 1.2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the half circle from the
    // right over the top to the left.
    p.drawArc(QRectF(11.5, 8.5, 6, 7), 0, 180 * 16);
    p.setBrush(QColor(220, 180, 50));
    p.drawRect(QRectF(10.5, 12.5, 8, 6.5));
}

} // namespace

QIcon layerToolbarIcon(int32_t item, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing functions use a square of 20 units whatever the size: at 24 pixels the factor is
    // 1.2, so a point at 10 lands on pixel 12.
    p.scale(size / 20.0, size / 20.0);
    if (item == kGridVisibleItem || item == kGridLockedItem) drawGrid(p);
    else drawShapes(p);
    // The eye or padlock goes on after the layer picture because it overlaps its lower right part.
    if (item == kGridVisibleItem || item == kDrawingVisibleItem) drawEye(p);
    else drawPadlock(p);
    return QIcon(pixmap);
}

// ---------------------------------------------------------------------------
LayerToolbar::LayerToolbar(QWidget& frame) : PositionToolBar(&frame)
{
    setObjectName(QStringLiteral("cttoolbarLayersItems"));
    onHover = [](int32_t position) { activeHelpHover().layersItem = position; };
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(kIconSize, kIconSize));
    for (int32_t item = 1; item <= kLayerToolbarItems; ++item) {
        QAction* action = addAction(layerToolbarIcon(item, kIconSize), QString());
        action->setObjectName(QStringLiteral("layerItem%1").arg(item));
        action->setCheckable(true);
        // Starts from the kept state, so a toolbar built after commands have already run shows
        // what they left.
        action->setChecked(keptPressed()[static_cast<size_t>(item)]);
        // The click toggles the button; the command reads its new state.
        connect(action, &QAction::triggered, this, [item] { LayerToolbarCommand(item); });
    }
    // The layout makes the frame the toolbar's parent, and the stretch takes up the spare width
    // beside it.
    auto* row = new QHBoxLayout(&frame);
    row->setContentsMargins(2, 0, 2, 0);
    row->addWidget(this);
    row->addStretch();
    toolbarSlot() = this;
}

LayerToolbar::~LayerToolbar()
{
    // A later toolbar may have taken the slot, and its entry must survive this one's end.
    if (toolbarSlot() == this) toolbarSlot() = nullptr;
}

bool LayerToolbar::itemPressed(int32_t item) const
{
    // A number outside the toolbar reads as not pressed.
    const QAction* action = validItem(item) ? itemAt(item) : nullptr;
    return action != nullptr && action->isChecked();
}

void LayerToolbar::setItemPressed(int32_t item, bool pressed)
{
    if (QAction* action = validItem(item) ? itemAt(item) : nullptr) {
        // Signals stay blocked during the change, so nothing connected to the action takes it for
        // a user's toggle.
        const QSignalBlocker blocker(action);
        action->setChecked(pressed);
    }
}

LayerToolbar* layerToolbar() { return toolbarSlot(); }

void InstallLayerToolbar(QWidget& frame)
{
    // The pointer isn't kept here: the constructor registers the toolbar, and the frame deletes it
    // as its parent.
    new LayerToolbar(frame);
    UpdateLayerToolbarTips();
    diagramLoadWindowSteps().showAllLayersOnUnlocked = PressDefaultLayerButtons;
    newDiagramWindowSteps().showDefaultLayers = PressDefaultLayerButtons;
}

bool LayerToolbarItemPressed(int32_t item)
{
    // The toolbar's action is asked first because a click changes it before the kept array;
    // LayerToolbarCommand copies the new state over.
    if (const LayerToolbar* toolbar = layerToolbar()) return toolbar->itemPressed(item);
    return validItem(item) && keptPressed()[static_cast<size_t>(item)];
}

void SetLayerToolbarItemPressed(int32_t item, bool pressed)
{
    if (!validItem(item)) return;
    // The kept array is written with or without a toolbar, so both hold the same value afterwards.
    keptPressed()[static_cast<size_t>(item)] = pressed;
    if (LayerToolbar* toolbar = layerToolbar()) toolbar->setItemPressed(item, pressed);
}

void PressDefaultLayerButtons()
{
    // Only the buttons, tips and find areas change here; no engine flag is written. The tips come
    // from a fresh CommandState because the engine may still hold the old layers.
    for (int32_t item = 1; item <= kLayerToolbarItems; ++item)
        SetLayerToolbarItemPressed(item, item == kGridVisibleItem || item == kDrawingVisibleItem);
    // The engine shows both layers unlocked next: the tips and the find areas say so already.
    ApplyLayerToolbarStates(layerToolbarTips(CommandState{}));
    UpdateFindAreaOptionsFor(true, true);
}

void LayerToolbarCommand(int32_t position)
{
    if (!validItem(position)) return;
    // The button must already show the wanted state. A click on released item 2 has checked it by
    // now, so on is 1 and the grid lock is set; the kept array follows in the next line.
    const int32_t on = LayerToolbarItemPressed(position) ? 1 : 0;
    keptPressed()[static_cast<size_t>(position)] = on != 0;
    switch (position) {
    case kGridVisibleItem:
        // The engine is written first because the refresh steps read the flags back from it. The
        // number passed to the ending is the help item, one below the position: 0 here, 3 for the
        // last button.
        SETGLBDISPLAYGRIDLAYER(on);
        ClearCellSelection();
        UpdateInterfaceState(-1, 0);
        afterVisibilityChange(0);
        return;
    case kGridLockedItem:
        SETGLBDISPLAYGRIDLAYERLOCK(on);
        ClearCellSelection();
        afterLockChange(1);
        return;
    case kDrawingVisibleItem:
        SETGLBDISPLAYDRAWINGLAYER(on);
        // While the circuit runs the drawing tools stay as they are.
        if (isPowerOff(GETGLBPOWERSWITCH())) {
            // Showing the layer is not enough to free the tools: if it is still locked, they stay
            // disabled.
            EnableDrawingTools(drawingLayerUsable());
            DeselectDrawingObjects();
            UpdateInterfaceState(-1, 0);
        }
        afterVisibilityChange(2);
        return;
    case kDrawingLockedItem:
        SETGLBDISPLAYDRAWINGLAYERLOCK(on);
        EnableDrawingTools(drawingLayerUsable());
        DeselectDrawingObjects();
        afterLockChange(3);
        return;
    default: return;
    }
}

void ToggleLayerToolbarItem(int32_t item)
{
    if (!validItem(item)) return;
    // The toggle must come first, since the command acts on the state it finds. A click needs no
    // such step, as Qt has toggled the button already.
    SetLayerToolbarItemPressed(item, !LayerToolbarItemPressed(item));
    LayerToolbarCommand(item);
}

void UpdateLayerToolbarTips()
{
    // Fills in just the four layer fields; the others keep their defaults, so this state suits
    // layerToolbarTips and not the wider rules.
    CommandState layers;
    layers.gridVisible = GETGLBDISPLAYGRIDLAYER() == 1;
    layers.gridLocked = GETGLBDISPLAYGRIDLAYERLOCK() != 0;
    layers.drawingVisible = GETGLBDISPLAYDRAWINGLAYER() == 1;
    layers.drawingLocked = GETGLBDISPLAYDRAWINGLAYERLOCK() != 0;
    ApplyLayerToolbarStates(layerToolbarTips(layers));
}

void ApplyLayerToolbarStates(const ControlStates& states)
{
    LayerToolbar* toolbar = layerToolbar();
    for (const ControlState& state : states) {
        if (state.control != control::kLayerToolbar || !validItem(state.item)) continue;
        // Done before the toolbar check so that the kept array follows the rules without a toolbar
        // too. A field the rule left unset changes nothing.
        if (state.checked) SetLayerToolbarItemPressed(state.item, *state.checked);
        if (!toolbar) continue;
        QAction* action = toolbar->itemAt(state.item);
        if (state.enabled) action->setEnabled(*state.enabled);
        if (state.tip) action->setToolTip(QString::fromLatin1(state.tip->c_str()));
    }
}

} // namespace relaywright
