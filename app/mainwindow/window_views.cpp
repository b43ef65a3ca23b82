// The views of the two diagram windows: the split screen and its divider,
// the scroll ranges, the zoom with its toolbar above each window, and the
// mouse wheel.

#include "app/mainwindow/main_window.h"

#include "app/circuit/assignment_mode.h"
#include "app/circuit/diagram_overlays.h"
#include "app/commands/enable_rules.h"
#include "app/dialogs/form_helpers.h"
#include "app/display/drag_driver.h"
#include "app/display/zoom_anchor.h"
#include "app/editing/drawing_tools.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/in_place_text.h"
#include "app/editing/symbol_cells.h"
#include "app/help/active_help_topics.h"
#include "app/input/interface_modes.h"
#include "app/mainwindow/event_watcher.h"
#include "app/mainwindow/find_panel.h"
#include "app/mainwindow/second_window.h"
#include "app/mainwindow/window_divider.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace relaywright {

namespace {

// Window toolbar items by id, with their tool tips; 0 is a separator.
struct WindowToolbarItem {
    // Values above 0 become buttons and are the ids RunWindowToolbarCommand switches on; 0 and
    // below become separators.
    int32_t id;
    const char* text;
    const char* tip;
};
// The order here is the order on the bar, so the ids need not run in sequence. The array size must
// match the list: a larger one would fill up with zeroed items, which would show as extra
// separators.
constexpr std::array<WindowToolbarItem, 14> kWindowToolbarItems{{
    {1, "+", "Zoom In (Control Key + Mouse Wheel)"},
    {2, "-", "Zoom Out (Control Key + Mouse Wheel)"},
    {0, "", ""},
    {3, "Extents", "Zoom To The Entire Diagram Extents"},
    {4, "Width", "Zoom To The Entire Diagram Width"},
    {8, "Used", "Zoom To The Used Diagram Width"},
    {0, "", ""},
    {5, "Selection", "Zoom To Selection"},
    {0, "", ""},
    {6, "Previous", "Zoom Previous (Control Key + Right Mouse Button)"},
    {-11, "", ""}, // the separator shown with the synchronise button
    {7, "Sync", ""},
    {0, "", ""},
    {9, "Find", "Find Text In Diagram"},
}};

// The synchronise item's id.
constexpr int32_t kSyncItem = 7;

// Indexed by the window the button sits in, so entry 0 names the right window and entry 1 the
// left.
constexpr const char* kSyncTips[2] = {
    "Synchronize The Right Window With Mouse Clicks From This Window (Control + Shift + Mouse Click)",
    "Synchronize The Left Window With Mouse Clicks From This Window (Control + Shift + Mouse Click)"};

bool isRightPress(const QEvent& event)
{
    // The cast to a mouse event is valid only because the type is tested first.
    return event.type() == QEvent::MouseButtonPress && static_cast<const QMouseEvent&>(event).button() == Qt::RightButton;
}

int32_t innerDividerTwips(int pixels) { return pixels * kTwipsPerPixel; }

bool layerUsable(int32_t shown, int32_t locked) { return shown != 0 && locked == 0; }

// The rectangle of the used cells at zoom 1 (display entry 2), none on an empty diagram.
std::optional<QRectF> usedCellsRect()
{
    // Each engine call below returns one of the three elements and takes the others as arguments;
    // the returned one belongs at index 2 for columns and at index 0 for rungs.
    int32_t firstColumn[3] = {}, firstRung[3] = {}, lastColumn[3] = {}, lastRung[3] = {};
    firstColumn[2] = GETFIRSTUSEDCOL(firstColumn[0], firstColumn[1]);
    firstRung[0] = GETFIRSTUSEDRUNG(firstRung[1], firstRung[2]);
    lastColumn[2] = GETLASTUSEDCOL(lastColumn[0], lastColumn[1]);
    lastRung[0] = GETLASTUSEDRUNG(lastRung[1], lastRung[2], 0);
    // A first or last cell of zero or less means there is nothing to span, so the bounding call is
    // not made at all.
    if (firstColumn[2] <= 0 || firstRung[0] <= 0 || lastColumn[2] <= 0 || lastRung[0] <= 0) return std::nullopt;
    int32_t topLeft[2] = {}, bottomRight[2] = {};
    GETCELLSBOUNDINGRECT(2, firstColumn, firstRung, lastColumn, lastRung, topLeft, bottomRight);
    const QRectF rect = QRectF(QPointF(topLeft[0], topLeft[1]), QPointF(bottomRight[0], bottomRight[1])).normalized();
    // Callers divide by the width, so a flat or empty rectangle counts as no rectangle.
    if (rect.width() <= 0 || rect.height() <= 0) return std::nullopt;
    return rect;
}

// The boundary of the drawing objects GETDOBOUNDARY picks (`which`, `mask`),
// their coordinates first refreshed at the zoom of display entry `entry`;
// none when it picks no object.
std::optional<QRectF> objectBoundary(int32_t entry, int32_t which, int32_t mask)
{
    // GETDOBOUNDARY takes no display entry, so the zoom its result is in depends on this refresh
    // having run just before it.
    SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(entry);
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (GETDOBOUNDARY(which, mask, left, top, right, bottom) <= 0) return std::nullopt;
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

// What "Zoom To The Used Diagram Width" spans at zoom 1: the drawing
// objects (status 0 or selected) and the used cells, each only while its
// layer is shown and not locked.
std::optional<QRectF> usedDiagramRect()
{
    constexpr int32_t kZoomOneEntry = 2, kUnselectedOrSelected = 1, kSelected = 1;
    // Each part stays empty when its layer is hidden or locked, or when it holds nothing. Two
    // parts give their common rectangle, one part gives itself, and none gives no result.
    std::optional<QRectF> objects, cells;
    if (layerUsable(GETGLBDISPLAYDRAWINGLAYER(), GETGLBDISPLAYDRAWINGLAYERLOCK()))
        objects = objectBoundary(kZoomOneEntry, kUnselectedOrSelected, kSelected);
    if (layerUsable(GETGLBDISPLAYGRIDLAYER(), GETGLBDISPLAYGRIDLAYERLOCK())) cells = usedCellsRect();
    if (objects && cells) return boundingRect(*objects, *cells);
    return objects ? objects : cells;
}

// What "Zoom To Selection" fits in window n, at zoom 1: the highlighted
// block, else the selected drawing objects (status bit 1 or 2).
std::optional<QRectF> selectionRect(int32_t n)
{
    constexpr int32_t kSelectedOrGrouped = 1 | 2;
    // Both sources below deliver coordinates at this window's zoom, so dividing by it brings them
    // to zoom 1. At zoom 2 a block from x 200 to 600 becomes 100 to 300.
    const float zoom = GETSCREENZOOMVALUE(n);
    const rw::HighlightedArea& area = highlightedArea();
    std::optional<QRectF> rect;
    if (area.Present != 0)
        rect = QRectF(QPointF(area.FillRect[n][0], area.FillRect[n][1]), QPointF(area.FillRect[n][2], area.FillRect[n][3]));
    else
        rect = objectBoundary(n, 0, kSelectedOrGrouped);
    // This test has to stay ahead of the division below, which needs a zoom above zero.
    if (!rect || zoom <= 0) return std::nullopt;
    return QRectF(rect->topLeft() / zoom, rect->bottomRight() / zoom).normalized();
}

} // namespace

// ---------------------------------------------------------------------------
// Split screen and the divider

void frmmain::SetSplitScreen(int32_t split)
{
    // Texts being typed in place are ended first, while both windows still have their old size and
    // visibility.
    EndInPlaceTextEdits();
    ERASEDISPLAY(0);
    ERASEDISPLAY(1);
    // Just the value 1 opens the second window; any other value closes it.
    const bool on = split == 1;
    // This must be set before the divider is placed and the buttons are updated further down,
    // since both read it.
    diagramDisplay().SplitScreen = on ? 1 : 0;
    // Closed, the second window folds to nothing and its divider waits at the right edge.
    for (QWidget* part : {windowToolbarPanel(1), static_cast<QWidget*>(&picwindow(1)),
                          static_cast<QWidget*>(&VScrollWindow(1)), static_cast<QWidget*>(&HScrollWindow(1))})
        part->setVisible(on);
    // The left pane keeps its minimum in either state. The right one needs a minimum of 0 when
    // closed, or the splitter could not fold it away.
    panes_[0]->setMinimumWidth(divider::kDragLeftMinimum);
    // A saved place may come to 80 px before the right edge; drags stop at 100.
    panes_[1]->setMinimumWidth(on ? divider::kSavedRightMargin - divider::kWidth : 0);
    // A splitter takes a pane down to zero width only while that pane is collapsible, so this goes
    // before the sizes are set. Open, the pane cannot be dragged shut.
    splitter_->setCollapsible(1, !on);
    if (WindowDivider* d = splitter_->divider()) d->showSecondWindowOpen(on);
    if (on) {
        PositionWindowDivider();
    } else {
        // The left pane gets all the width but the divider's own. The lower bound of 0 covers a
        // splitter narrower than the divider.
        splitter_->setSizes({std::max(0, splitter_->width() - divider::kWidth), 0});
    }
    ShowSecondWindowPane(on ? SecondWindowType() : -1);
    if (on) SelectSecondWindowTab(kSecondWindowTabs.at(static_cast<size_t>(SecondWindowType())).caption);
    UpdateWindowSyncButtons();
    SETDLLSPLITSCREENTYPE(diagramDisplay().SplitScreen);
}

void frmmain::SetSecondWindowClosed(bool close)
{
    // The split state changes first, because the resize reads it to decide how many windows get
    // scroll ranges and bitmaps.
    SetSplitScreen(close ? 0 : 1);
    ResizeDiagramWindows(false, true);
}

void frmmain::PositionWindowDivider()
{
    // A closed second window has its own fixed sizes, set in SetSplitScreen and in the onResized
    // handler, and the saved place is left alone.
    if (diagramDisplay().SplitScreen != 1) return;
    // Before the window is shown the splitter has no width of its own yet.
    if (!splitter_->isVisible()) return;
    AppSettings& app = programSettings().app;
    const int inner = splitter_->width();
    // The setting is held in twips while the splitter works in pixels; innerDividerTwips is the
    // way back.
    const int saved = twipsToPixels(app.DividerLeft);
    const int left = dividerPlacedLeft(saved, inner);
    // The setting is rewritten only when the place had to move. From then on the moved place is
    // the saved one, so widening the window again does not bring back the former position.
    if (left != saved) app.DividerLeft = innerDividerTwips(left);
    // With 1000 px inside and the divider at 600, the right pane gets 400 px less the divider's
    // width.
    splitter_->setSizes({left, std::max(0, inner - left - divider::kWidth)});
}

void frmmain::UpdateWindowSyncButtons()
{
    const bool split = diagramDisplay().SplitScreen == 1;
    // In the troubleshooting access window 0 synchronises nothing.
    const bool troubleshooting = ACCESSPERMISSIONFLAG(0, permission::kAccessMode, 0) != 0;
    for (int32_t n = 0; n <= 1; ++n) {
        const bool shown = split && !(n == 0 && troubleshooting);
        syncSeparator_[n]->setVisible(shown);
        QAction* sync = windowToolbarItem(n, kSyncItem);
        sync->setVisible(shown);
        sync->setToolTip(QString::fromLatin1(kSyncTips[n]));
        // A hidden button is also released, so SyncButtonPressed cannot report a button that the
        // user no longer sees.
        if (!shown) sync->setChecked(false);
    }
}

namespace {
// Set while ResizeDiagramWindows runs; other code reads it through DiagramWindowsResizing.
bool windowsResizing = false;
} // namespace

bool DiagramWindowsResizing() { return windowsResizing; }

void frmmain::ResizeDiagramWindows(bool keepScroll, bool /*showSecond*/)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The former value tells an inner call from the outermost one. An inner call puts back true at
    // the end, so the flag falls only when the outermost call finishes, and that call alone
    // rebuilds the assignment panel.
    const bool nested = std::exchange(windowsResizing, true);
    const bool split = diagramDisplay().SplitScreen == 1;
    // The divider is placed before the scroll ranges are worked out, since those are computed from
    // the widths of the surfaces on either side of it.
    if (split) PositionWindowDivider();
    if (!keepScroll) {
        SetWindowScrollBars(0);
        if (split) SetWindowScrollBars(1);
    }
    // The second window takes part only while the screen is split.
    for (int32_t n = 0; n <= (split ? 1 : 0); ++n) RecreateDisplayBitmap(n);
    RebuildSnapGridBitmaps();
    // A shown find panel follows its window (and goes with a closed second one).
    if (FindTextPanel* find = findTextPanel(); find && find->isVisible())
        find->SetFindTextWindow(find->windowIndex(), false);
    PositionScriptPromptButtons(-1, -1);
    windowsResizing = nested;
    if (!nested && InterfaceModeState().Mode == kAssignmentMode)
        if (const auto& rebuild = assignmentModeServices().rebuildPanel) rebuild();
    // Override cursors are stacked, so every path through this method has to reach this line once;
    // an early return added above would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------------------
// Scroll ranges

namespace {
void applyRange(DiagramScrollBar& bar, const ScrollRange& r, void (*toEngine)(int32_t, int32_t), int32_t n)
{
    // The tag is saved and put back rather than cleared, because ZoomDiagramWindow calls this
    // while it holds "2" on the same bars and still needs it afterwards.
    const std::string previous = bar.Tag;
    // The tag "2" marks the change as made by the program. Setting a range can move the value and
    // so set off the scroll handlers, which must not treat that as the user scrolling.
    bar.Tag = std::string("2");
    bar.setEnabled(r.enabled);
    // A value beyond the new range is pulled in by the bar itself: 900 becomes 600 when the range
    // shrinks to 600. The engine therefore gets the value read back afterwards, not the earlier
    // one.
    bar.setRange(0, r.range);
    bar.setPageStep(r.largeChange);
    if (!r.enabled) {
        // A bar with nothing to scroll goes to 0, and the engine is told the same so that both
        // agree on the origin.
        bar.setValue(0);
        toEngine(0, n);
    } else {
        toEngine(bar.value(), n);
    }
    bar.Tag = previous;
}
} // namespace

void frmmain::SetHScrollRange(int32_t n)
{
    // The range comes from the diagram's size at this window's zoom, the visible width and the
    // cell size, so it goes stale whenever the zoom or the surface width changes.
    applyRange(HScrollWindow(n),
               scrollRangeFor(GETDISPLAYTOTALSIZEX(n), picwindow(n).width(), GETDISPLAYCELLSIZEX(n)),
               SETDLLHSCROLLGLOBALS, n);
}

void frmmain::SetVScrollRange(int32_t n)
{
    applyRange(VScrollWindow(n),
               scrollRangeFor(GETDISPLAYTOTALSIZEY(n), picwindow(n).height(), GETDISPLAYCELLSIZEY(n)),
               SETDLLVSCROLLGLOBALS, n);
}

void frmmain::SetWindowScrollBars(int32_t n)
{
    SetVScrollRange(n);
    SetHScrollRange(n);
}

void frmmain::ResetScrollBars()
{
    // Both windows are reset, whether or not the second one is open, and tags left from a program
    // change are dropped.
    for (int32_t n = 0; n <= 1; ++n) {
        VScrollWindow(n).setValueQuietly(0);
        HScrollWindow(n).setValueQuietly(0);
        VScrollWindow(n).Tag.clear();
        HScrollWindow(n).Tag.clear();
    }
}

// ---------------------------------------------------------------------------
// Zoom

float frmmain::ZoomDiagramWindow(int32_t window, float value, bool absolute, int32_t anchor, int32_t refreshMode,
                                 bool keepScroll, bool skipRange, bool storePrevious, int32_t scrollX,
                                 int32_t scrollY)
{
    // The anchor is a point of the surface. It stays at the top left corner unless the frame
    // centre or the cursor is asked for.
    DiagramSurfaceWidget& surface = picwindow(window);
    QPoint at(0, 0);
    if (anchor == static_cast<int32_t>(ZoomAnchor::FrameCentre)) {
        at = QPoint(surface.width() / 2, surface.height() / 2);
    } else if (anchor == static_cast<int32_t>(ZoomAnchor::Cursor)) {
        // HandleMouseWheel fills zoomCursor_ for the length of its zoom steps; a negative x means
        // there is no such point, and the real cursor is used.
        at = zoomCursor_.x() >= 0 ? zoomCursor_ : surface.mapFromGlobal(cursorPosition());
    }
    DiagramScrollBar& h = HScrollWindow(window);
    DiagramScrollBar& v = VScrollWindow(window);
    const float old = GETSCREENZOOMVALUE(window);
    // A relative call adds its step to the present zoom, an absolute one replaces it; both results
    // go through the same limits.
    const float zoom = limitZoom(absolute ? value : old + value);
    // The diagram point under the anchor has to be taken here, while the scroll values and the
    // zoom still belong to the old view.
    const QPointF kept = keptZoomAnchor().pointUnder({window, at, QPoint(h.value(), v.value()), old});

    // From here to the clearing of the tags, changes of these two bars count as the program's own.
    // Both tags must be cleared on every way out, or later scrolling by the user would be taken
    // for the program's.
    h.Tag = std::string("2");
    v.Tag = std::string("2");
    // Saving comes before the new zoom is set, as SavePreviousZoom reads the zoom and scroll
    // values that are current at that moment.
    if (storePrevious) SavePreviousZoom(window, false);
    SETSCREENZOOMVALUE(window, zoom);
    RebuildSnapGridBitmaps(); // the dots lie a spacing apart at the new zoom
    UpdateWindowToolbar(0);
    UpdateWindowToolbar(1);
    ExtendHighlightedAreaToObjects(0);
    ExtendHighlightedAreaToObjects(1);
    if (!skipRange) SetWindowScrollBars(window);
    RefreshMultiCellSymbolPictures();
    // The redraw below erases the back buffers itself.
    const bool redraws = refreshMode < 2 && diagramDisplay().DisplayReady;
    if (!redraws) EraseDiagramWindows();
    // The ranges must fit the new zoom before the scroll values are set below; otherwise a
    // position further out would be cut off at the old maximum.
    SetWindowScrollBars(0);
    SetWindowScrollBars(1);
    // True only when both directions follow the anchor. The exact point is then handed on for the
    // next zoom to ask for; an explicit position or an unchanged scroll makes it forgotten.
    const bool keepsPoint = !keepScroll && scrollX == kKeepPointUnderAnchor && scrollY == kKeepPointUnderAnchor;
    if (!keepScroll) {
        const QPoint put = ZoomAnchorPoint::scrollPutting(kept, at, GETSCREENZOOMVALUE(window));
        // An explicit scrollX is a diagram coordinate at the new zoom that is to lie under the
        // anchor. With the anchor at 400, a scrollX of 1000 scrolls to 600, while 0 asks for -400,
        // which the bar limits to 0.
        h.setValue(scrollX == kKeepPointUnderAnchor ? put.x() : scrollX - at.x());
        v.setValue(scrollY == kKeepPointUnderAnchor ? put.y() : scrollY - at.y());
        // The engine is told directly because the handlers do not act on a tagged bar as they
        // would on the user's scrolling. The values are read back, since the bar may have limited
        // them.
        SETDLLHSCROLLGLOBALS(h.value(), window);
        SETDLLVSCROLLGLOBALS(v.value(), window);
        // Seeing Tag "2" these only commit a cell text being typed.
        RedrawAfterHScroll(window);
        RedrawAfterVScroll(window);
    }
    h.Tag.clear();
    v.Tag.clear();
    if (keepsPoint)
        keptZoomAnchor().keep({window, at, QPoint(h.value(), v.value()), GETSCREENZOOMVALUE(window)}, kept);
    else
        keptZoomAnchor().forget();
    // The redraw waits until the zoom, the scroll values and the tags are all final.
    if (redraws) RedrawDiagramWindows();
    // The caller gets the zoom that was in force before the call, not the new one.
    return old;
}

void frmmain::SavePreviousZoom(int32_t window, bool clear)
{
    PreviousView& view = PreviousZoom().at(window);
    if (clear) {
        view = PreviousView{};
        return;
    }
    // The view is stored by its centre, not its corner, to match the frame centre anchor used by
    // "Previous". Scroll 600 in an 800 px wide surface stores 1000, and going back gives 1000 -
    // 400 = 600. After a change of window size the same point is still centred.
    view.x = HScrollWindow(window).value() + picwindow(window).width() / 2;
    view.y = VScrollWindow(window).value() + picwindow(window).height() / 2;
    view.zoom = GETSCREENZOOMVALUE(window);
}

void frmmain::UpdateWindowToolbar(int32_t window)
{
    // The selection is common to both windows, while the zoom and the stored view are each
    // window's own.
    const bool selection = highlightedArea().Present != 0 || FirstSelectedObjectOrContainer() > 0;
    const ZoomButtons b = zoomButtonsFor(GETSCREENZOOMVALUE(window), selection, PreviousZoom().at(window).held());
    // The actions are used without a null test, so the ids 1, 2, 5 and 6 have to stay in
    // kWindowToolbarItems.
    windowToolbarItem(window, 1)->setEnabled(b.zoomIn);
    windowToolbarItem(window, 2)->setEnabled(b.zoomOut);
    windowToolbarItem(window, 5)->setEnabled(b.toSelection);
    windowToolbarItem(window, 6)->setEnabled(b.previous);
}

// ---------------------------------------------------------------------------
// The window toolbars

QAction* frmmain::windowToolbarItem(int32_t n, int32_t id) const
{
    // Separators carry no data and read as 0, so a search makes sense only for ids above 0.
    for (QAction* a : windowToolbar_.at(n)->actions())
        if (a->data().toInt() == id) return a;
    return nullptr;
}

bool frmmain::SyncButtonPressed(int32_t n) const
{
    const QAction* sync = windowToolbarItem(n, kSyncItem);
    return sync && sync->isChecked();
}

void frmmain::setUpWindowViews()
{
    // A narrower window pulls the divider back; a closed second window stays folded.
    splitter_->onResized = [this] {
        if (diagramDisplay().SplitScreen == 1) PositionWindowDivider();
        else splitter_->setSizes({std::max(0, splitter_->width() - divider::kWidth), 0});
    };
    if (WindowDivider* d = splitter_->divider()) d->onButton = [this] {
        // Passing "is it open now" as the wish to close turns the button into a toggle.
        SetSecondWindowClosed(diagramDisplay().SplitScreen == 1);
        RedrawDiagramWindows();
    };
    if (WindowDivider* d = splitter_->divider()) d->onDragEnded = [this](int left) {
        // The new place is stored before the resize, because the resize positions the divider from
        // the setting and would otherwise pull it back to where the drag began.
        programSettings().app.DividerLeft = innerDividerTwips(left);
        ResizeDiagramWindows(false, false);
        RedrawDiagramWindows();
    };
    for (int32_t n = 0; n <= 1; ++n) {
        auto* bar = new QToolBar(windowToolbarPanel(n));
        bar->setObjectName(QStringLiteral("cttbWindow%1").arg(n));
        bar->setIconSize(QSize(16, 16));
        auto* row = new QHBoxLayout(windowToolbarPanel(n));
        row->setContentsMargins(0, 0, 0, 0);
        // The stretch on either side of the bar keeps it centred above its window.
        row->addStretch();
        row->addWidget(bar);
        row->addStretch();
        windowToolbar_[n] = bar;
        for (const WindowToolbarItem& item : kWindowToolbarItems) {
            if (item.id <= 0) {
                QAction* separator = bar->addSeparator();
                // Kept so that UpdateWindowSyncButtons can hide this separator together with its
                // button.
                if (item.id == -11) syncSeparator_[n] = separator;
                continue;
            }
            QAction* a = bar->addAction(QString::fromLatin1(item.text));
            // windowToolbarItem finds the action again by this number.
            a->setData(item.id);
            if (n == 0)
                connect(a, &QAction::hovered, this, [bar, a] {
                    // The position counts from 1 and includes the separators: "Extents" is the
                    // fourth action and gives 4.
                    activeHelpHover().windowTabItem = static_cast<int32_t>(bar->actions().indexOf(a)) + 1;
                });
            a->setToolTip(QString::fromLatin1(item.tip));
            if (item.id == kSyncItem) a->setCheckable(true);
            // The items act at the press of either button (the zoom buttons
            // repeat while the left one is held); the synchronise button
            // toggles as a click.
            auto* button = qobject_cast<QAbstractButton*>(bar->widgetForAction(a));
            // The synchronise button, and an action without a button widget, run on the trigger
            // and are reported as a left press.
            if (!button || item.id == kSyncItem) {
                connect(a, &QAction::triggered, this, [this, n, id = item.id] { windowToolbarPressed(n, id, 1); });
                continue;
            }
            // This signal comes from the left button only, which is why the right one needs the
            // event filter below.
            connect(button, &QAbstractButton::pressed, this, [this, n, id = item.id] { windowToolbarPressed(n, id, 1); });
            connect(button, &QAbstractButton::released, this, [this, n] { zoomRepeat_[n].stop(); timerZoom_[n]->stop(); });
            // A tool button itself ignores the right button.
            button->installEventFilter(new EventWatcher(
                [this, n, id = item.id](QObject*, QEvent* event) {
                    // Other events go on to the button; a right press is handled here and goes no
                    // further.
                    if (!isRightPress(*event)) return false;
                    windowToolbarPressed(n, id, 2);
                    return true;
                },
                button));
        }
        auto* timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("timerZoom%1").arg(n));
        connect(timer, &QTimer::timeout, this, [this, n] { zoomRepeatTick(n); });
        timerZoom_[n] = timer;
    }
    // The one application filter that sends every wheel turn to the main window.
    wheelFilter_ = std::make_unique<EventWatcher>([this](QObject* watched, QEvent* event) {
        // An application filter sees the event before its target does, and the result of
        // HandleMouseWheel decides whether the target still gets it.
        return event->type() == QEvent::Wheel && HandleMouseWheel(watched, *static_cast<QWheelEvent*>(event));
    });
    qApp->installEventFilter(wheelFilter_.get());
}

void frmmain::windowToolbarPressed(int32_t n, int32_t id, int32_t button)
{
    // Noted before the command runs, since the command starts the timer and zoomRepeatTick looks
    // up the held button by this id.
    if (id == 1 || id == 2) heldZoomItem_[n] = id;
    RunWindowToolbarCommand(n, id, button);
}

void frmmain::zoomRepeatTick(int32_t n)
{
    ZoomRepeat& repeat = zoomRepeat_[n];
    // Moving off the held button (it no longer shows down) stops the repeat.
    auto* held = qobject_cast<QAbstractButton*>(cttbWindow(n).widgetForAction(windowToolbarItem(n, heldZoomItem_[n])));
    if (!held || !held->isDown()) {
        repeat.stop();
        timerZoom_[n]->stop();
        return;
    }
    timerZoom_[n]->stop();
    // Button 0 marks a repeated step: it neither stores the previous view nor starts the repeat
    // afresh.
    if (repeat.tick()) RunWindowToolbarCommand(n, heldZoomItem_[n], 0);
    // The timer is started here even when the command returned early because its button had become
    // disabled at a zoom limit; the repeat goes on until the button is let go or left.
    if (repeat.running) timerZoom_[n]->start(repeat.interval);
}

void frmmain::RunWindowToolbarCommand(int32_t n, int32_t id, int32_t button)
{
    timerZoom_[n]->stop();
    QAction* item = windowToolbarItem(n, id);
    // The right press arrives through an event filter and not through the button's own handling,
    // so the enabled state has to be tested here.
    if (!item || !item->isEnabled()) return;
    const int frameWidth = picwindow(n).width(), frameHeight = picwindow(n).height();
    // Display entry 2 holds the sizes at zoom 1, so frame size divided by these gives a zoom value
    // directly.
    const double w100 = GETDISPLAYTOTALSIZEX(2), h100 = GETDISPLAYTOTALSIZEY(2);
    const int32_t centre = static_cast<int32_t>(ZoomAnchor::FrameCentre);
    switch (id) {
    case 1:
    case 2:
        // The view is stored on the first left press only, so "Previous" after a long hold returns
        // to where the hold began and not to the last small step.
        ZoomDiagramWindow(n, id == 1 ? kZoomStep : -kZoomStep, false, centre, 1, false, false, button == 1,
                          kKeepPointUnderAnchor, kKeepPointUnderAnchor);
        // Both calls belong to the condition, joined by the comma. Stopping first makes each new
        // press begin its repeat from the start.
        if (button == 1) zoomRepeat_[n].stop(), zoomRepeat_[n].start();
        // The timer also starts after a right press, but the button does not show down then, so
        // the first tick ends it.
        timerZoom_[n]->start(zoomRepeat_[n].interval);
        break;
    case 3:
    case 4: {
        if (w100 <= 0 || h100 <= 0) return;
        // "Extents" takes the smaller ratio so that both directions fit. A frame of 800 by 600 and
        // a diagram of 1600 by 3000 give 0.5 and 0.2: "Extents" uses 0.2, "Width" 0.5.
        const double zoom = id == 3 ? std::min(frameWidth / w100, frameHeight / h100) : frameWidth / w100;
        ZoomDiagramWindow(n, static_cast<float>(zoom), true, centre, 0, false, false, true, 0, 0);
        break;
    }
    case 5: {
        const std::optional<QRectF> rect = selectionRect(n);
        if (!rect) return;
        const FittedZoom fit = zoomToFit(*rect, frameWidth, frameHeight, false);
        // The centre of the fitted rectangle goes under the frame centre, which puts the selection
        // in the middle as far as the scroll range allows.
        if (fit.valid) ZoomDiagramWindow(n, fit.zoom, true, centre, 0, false, false, true, fit.centreX, fit.centreY);
        break;
    }
    case 6: {
        // The zoom call stores the view being left, so pressing "Previous" again returns to it and
        // the two views alternate.
        const PreviousView view = PreviousZoom().at(n);
        if (view.held()) ZoomDiagramWindow(n, view.zoom, true, centre, 1, false, false, true, view.x, view.y);
        break;
    }
    case 7:
        break; // the synchronise button keeps its own pressed state
    case 8: {
        const std::optional<QRectF> used = usedDiagramRect();
        if (!used) return;
        // The limit is applied here as well because the scroll position below is multiplied by the
        // zoom really used. A frame of 800 and a used width of 400 starting at 100 give zoom 2, if
        // the limits allow it, and scroll 200.
        const float zoom = limitZoom(static_cast<float>(frameWidth / std::max(1.0, used->width())));
        ZoomDiagramWindow(n, zoom, true, static_cast<int32_t>(ZoomAnchor::TopLeft), 0, false, false, true,
                          static_cast<int32_t>(used->left() * zoom), static_cast<int32_t>(used->top() * zoom));
        break;
    }
    case 9:
        ToggleFindPanel(n);
        // Showing the find panel changes no zoom, so the button states need no update.
        return;
    default:
        break;
    }
    UpdateWindowToolbar(n);
}

// ---------------------------------------------------------------------------
// The wheel

bool frmmain::HandleMouseWheel(QObject* target, QWheelEvent& event)
{
    auto* widget = qobject_cast<QWidget*>(target);
    // False lets the event go on to its target, true ends it here.
    if (!widget || widget->window() != this) return false; // the library window handles its own
    // While a mouse button is held the turn is swallowed, so the view does not move during a drag.
    if (QApplication::mouseButtons() != Qt::NoButton) return true;
    // The event may be addressed to the widget with the focus, so the window to act on is taken
    // from the cursor position.
    QWidget* under = QApplication::widgetAt(event.globalPosition().toPoint());
    if (!under) under = widget;
    const auto windowOf = [this](const QWidget* w) -> int32_t {
        for (int32_t n = 0; n <= 1; ++n)
            if (w == &picwindow(n) || w == &VScrollWindow(n) || w == &HScrollWindow(n)) return n;
        return -1;
    };
    // A scroll bar that holds the focus gives it to its surface: the wheel
    // acts where the cursor is.
    const int32_t receiver = windowOf(widget);
    const bool forBar = widget != &picwindow(std::max(0, receiver));
    if (receiver >= 0 && forBar && under != widget) picwindow(receiver).setFocus();
    const int32_t window = windowOf(under);
    // Off both diagram windows nothing scrolls. The turn is still swallowed if it was meant for
    // one of them, and other widgets such as lists get theirs.
    if (window < 0) return receiver >= 0;
    // Turning the wheel toward the user gives +1 (a notch is 120 units).
    const int direction = -wheelNotches_.add(event.angleDelta().y());
    // A turn too small to make a whole notch is swallowed without any effect on the view.
    if (direction == 0) return true;
    if (event.modifiers() & Qt::ControlModifier) {
        // Toward the user zooms in, unless the setting reverses it.
        const int zoomDirection = programSettings().app.ReverseMouseWheel ? -direction : direction;
        // The cursor point is fixed once for the whole loop, so several notches in one event all
        // zoom about the same place.
        zoomCursor_ = picwindow(window).mapFromGlobal(event.globalPosition().toPoint());
        // Each notch is a zoom of its own that stores the view before it, so after three notches
        // "Previous" returns to the view after the second.
        for (int i = 0; i < std::abs(direction); ++i)
            ZoomDiagramWindow(window, zoomDirection > 0 ? kZoomStep : -kZoomStep, false,
                              static_cast<int32_t>(ZoomAnchor::Cursor), 1, false, false, true, kKeepPointUnderAnchor,
                              kKeepPointUnderAnchor);
        // Without this reset later cursor zooms would use the old point instead of the real
        // cursor.
        zoomCursor_ = QPoint(-1, -1);
        return true;
    }
    // Only a cursor over the horizontal bar scrolls sideways; over the surface or the vertical bar
    // the wheel moves up and down.
    DiagramScrollBar& bar = under == &HScrollWindow(window) ? HScrollWindow(window) : VScrollWindow(window);
    // The position is kept within the bar: from 590, a step of 20 with a maximum of 600 ends at
    // 600.
    if (bar.isEnabled()) bar.setValue(std::clamp(bar.value() + direction * bar.singleStep(), 0, bar.maximum()));
    return true;
}

} // namespace relaywright
