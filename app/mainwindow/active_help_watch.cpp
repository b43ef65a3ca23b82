/*
 * Turns a pause of the pointer into a help topic. PointerWatch sees the mouse moves and restarts
 * one timer; its timeout calls UpdateActiveHelp, where requestAtPointer names the place under the
 * pointer and lets chooseActiveHelpTopic question the engine and windows through
 * ProgramHelpQueries. The resulting request is turned into a help id and shown. SetUpActiveHelp
 * prepares the shared menu lists that the place search reads, then installs the watch.
 */
#include "app/mainwindow/active_help_watch.h"

#include "app/circuit/panel_buttons_window.h"
#include "app/commands/menus.h"
#include "app/editing/context_menu.h"
#include "app/editing/drawing_geometry.h"
#include "app/editing/drawing_tool_state.h"
#include "app/editing/highlighted_area.h"
#include "app/help/active_help.h"
#include "app/input/poll_services.h"
#include "app/mainwindow/main_window.h"
#include "app/symbols/symbol_library_window.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "platform/user/user.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace relaywright {

namespace {

// The QPointer turns null by itself when the timer is destroyed with its owner, so activeHelpTimer
// never hands out a dangling pointer.
QPointer<QTimer>& watchTimer()
{
    static QPointer<QTimer> timer;
    return timer;
}

} // namespace

bool IsActiveHelpAllowed()
{
    const DrawingLayerActivity& activity = drawingLayerActivity();
    return drawingToolState().ToolType == kNoDrawingTool && !activity.DraggingDrawingObjects &&
           !activity.ResizingDrawingObject;
}

namespace {

// The engine and the windows as the topic choice asks them.
class ProgramHelpQueries final : public ActiveHelpQueries {
public:
    // The scroll values of window 0 are read once here, so every hit test of one request works
    // with the same offsets. Without a main window they stay 0.
    ProgramHelpQueries(frmmain* main, const QWidget* under) : main_(main), under_(under)
    {
        if (main_ == nullptr) return;
        hs_ = main_->HScrollWindow(0).value();
        vs_ = main_->VScrollWindow(0).value();
    }

    int32_t powerSwitch() override { return GETGLBPOWERSWITCH(); }
    bool drawingLayerShown() override { return GETGLBDISPLAYDRAWINGLAYER() != 0; }
    bool gridLayerShown() override { return GETGLBDISPLAYGRIDLAYER() != 0; }
    int32_t resizeHandleAt(QPoint point, int32_t& objectType) override
    {
        return poll_.resizeHandleAt(0, toGdi(point), hs_, vs_, objectType);
    }
    bool inHighlightedBlock(QPoint point) override
    {
        // Present is tested first, so the hit test runs only while a block is highlighted.
        return highlightedArea().Present != 0 && HitTestHighlightedArea(0, highlightedArea(), toGdi(point), hs_, vs_) != 0;
    }
    int32_t drawingObjectAt(QPoint point, int32_t& objectType) override
    {
        return poll_.drawingObjectAt(0, toGdi(point), hs_, vs_, objectType);
    }
    int32_t multiCellSymbolAt(QPoint point, int32_t& kind) override
    {
        const int32_t id = GETMULTICELLSYMBOLIDFROMXY(0, point.x(), point.y(), hs_, vs_);
        // With no symbol under the point, kind keeps the value the caller gave it.
        if (id <= 0) return 0;
        rw::MULTICELLSYMBOL record{};
        GETMULTICELLSYMBOLSTRUCTURE(id, record);
        kind = record.Kind;
        return id;
    }
    // The point is not used: GETHOTAREA gets the window's handle and the scroll values instead.
    // Without a main window the area comes back as constructed.
    HelpHotArea hotAreaAt(QPoint) override
    {
        HelpHotArea area;
        if (main_ == nullptr) return area;
        constexpr int32_t kEditModeHits = 0, kStubsAsDrawn = 0;
        int32_t rect[4] = {};
        GETHOTAREA(main_->picwindow(0).hwnd(), 0, kEditModeHits, area.rung, area.plane, area.column, area.kind, rect,
                   hs_, vs_, kStubsAsDrawn);
        return area;
    }
    HelpCell cell(int32_t rung, int32_t plane, int32_t column) override
    {
        rw::LADINDEX record{};
        GETLADINDEX(rung, plane, column, record);
        return HelpCell{record.SymbolCode, record.LTLine, record.RBLine};
    }
    bool isTransformerPart(int32_t symbolReference) override
    {
        constexpr int32_t kTransformerPart = 2;
        return ISCELLPARTOFXFMR(symbolReference) == kTransformerPart;
    }
    int32_t symbolClass(int32_t symbolReference) override
    {
        rw::LADSYMBOL symbol{};
        GETLADSYMBOLSTRUCTURE(symbolReference, symbol);
        return symbol.Class;
    }
    bool mainMenuCommandEnabled(int32_t id) override
    {
        const MainCommandBars* bars = activeCommandBars();
        const QAction* control = bars != nullptr ? bars->control(id) : nullptr;
        // An id without a control, or command bars that do not exist, count as disabled.
        return control != nullptr && control->isEnabled();
    }
    bool libraryMenuCommandEnabled(int32_t id) override
    {
        const frmSymbolLibrary* window = frmSymbolLibrary::existing();
        if (window == nullptr) return false;
        // An id can name a submenu or a plain item. A submenu's enabled state sits on its
        // menuAction, so that is looked up first.
        const QAction* item = window->menu(id) ? window->menu(id)->menuAction() : window->menuItem(id);
        return item != nullptr && item->isEnabled();
    }
    bool popupMenuCommandEnabled(int32_t id) override { return OpenContextMenuItemEnabled(id); }
    int32_t drawingToolOfItem(int32_t item) override { return DrawingToolFromToolbarItem(item); }
    bool panelButtonsShown() override { return panelButtonsWindowVisible(); }
    int32_t assignmentHelpIndex() override { return GetAssignmentPanelHelpTopic(under_); }

private:
    static gdi::POINT toGdi(QPoint p) { return gdi::POINT{p.x(), p.y()}; }

    frmmain* main_;
    const QWidget* under_;
    // A plain PollServices, so its hit tests give the default answers, not those of a derived
    // class.
    PollServices poll_;
    int32_t hs_ = 0, vs_ = 0;
};

// The place of the widget under the pointer: a menu window of a family that
// showed highlighted controls, else the first named place among it and its
// parents.
PointerPlace placeOfWidget(const QWidget* widget)
{
    // Walks from the widget outwards. The menu test at each level returns at once, so a widget
    // nested in a listed menu window gives that menu even if names were gathered on the way. The
    // names run from innermost to outermost; with no widget the list is empty.
    const ActiveHelpHover& hover = activeHelpHover();
    std::vector<std::string> names;
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (hover.mainMenu.shows(w)) return PointerPlace{HelpPlace::MainMenu, 0, {}};
        if (hover.libraryMenu.shows(w)) return PointerPlace{HelpPlace::LibraryMenu, 0, {}};
        if (hover.popupMenu.shows(w)) return PointerPlace{HelpPlace::PopupMenu, 0, {}};
        names.push_back(w->objectName().toStdString());
    }
    return placeFromNames(names);
}

// Restarts the timer on every pointer move over the program's windows.
class PointerWatch final : public QObject {
public:
    explicit PointerWatch(QTimer& timer) : timer_(timer) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Each move reaches the window first, then the widget under it: the
        // window's copy alone counts.
        if (event->type() != QEvent::MouseMove || !watched->isWindowType()) return false;
        // Qt repeats a move at the same place when windows change under a
        // resting pointer; only a real move counts.
        const QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
        if (at == last_) return false;
        last_ = at;
        // Stopping comes before the check, so a move made while a tool is chosen or objects are
        // dragged also cancels a countdown already running.
        timer_.stop();
        if (IsActiveHelpAllowed()) timer_.start();
        // False lets the event go on to its receiver; the watch only observes.
        return false;
    }

private:
    QTimer& timer_;
    // Far outside any screen, so the first move always differs from it and counts.
    QPointF last_{-1e9, -1e9};
};

// The topic request for the pointer's place.
std::optional<HelpTopicRequest> requestAtPointer()
{
    // The pointer as the diagram's polls and hit tests read it.
    gdi::POINT cursor{};
    // The position is read now, as the timer fires some time after the move that started it.
    user::GetCursorPos(&cursor);
    const QPoint global(cursor.x, cursor.y);
    QWidget* under = QApplication::widgetAt(global);
    PointerPlace place = placeOfWidget(under);
    frmmain* main = mainWindow();
    if (place.place == HelpPlace::DiagramWindow0) {
        if (main == nullptr) return std::nullopt;
        // Only diagram window 0 needs a client point, because the hit tests in ProgramHelpQueries
        // all ask about window 0.
        place.client = main->picwindow(0).mapFromGlobal(global);
    }
    ProgramHelpQueries queries(main, under);
    return chooseActiveHelpTopic(place, activeHelpHover(), queries);
}

} // namespace

void UpdateActiveHelp()
{
    const std::optional<HelpTopicRequest> r = requestAtPointer();
    // No request means no call, so the topic already shown stays.
    if (r) ShowActiveHelpTopic(GETACTIVEHELPID(r->kind, r->flag, r->index, r->second, r->third));
}

void InstallActiveHelp(QWidget& owner)
{
    // Ownership runs in a chain: the owner holds the timer and the timer holds the watch. The
    // watch keeps a reference to the timer, so it must not outlive it; Qt drops an event filter
    // when its object is destroyed.
    auto* timer = new QTimer(&owner);
    timer->setObjectName(QStringLiteral("timerActiveHelp"));
    timer->setSingleShot(true);
    timer->setInterval(kActiveHelpDelayMs);
    QObject::connect(timer, &QTimer::timeout, timer, [] { UpdateActiveHelp(); });
    watchTimer() = timer;
    auto* watch = new PointerWatch(*timer);
    watch->setParent(timer);
    // Installed on the application object, which must already exist, so that the events of all its
    // windows pass through one filter.
    qApp->installEventFilter(watch);
}

QTimer* activeHelpTimer() { return watchTimer(); }

void SetUpActiveHelp(QMainWindow& window)
{
    ActiveHelpHover& hover = activeHelpHover();
    // The lists are shared state, so they are emptied before the menu bar is added; a repeated
    // call then leaves no old windows in them.
    hover.mainMenu.reset();
    hover.libraryMenu.reset();
    hover.popupMenu.reset();
    hover.mainMenu.windows.push_back(window.menuBar());
    InstallActiveHelp(window);
}

} // namespace relaywright
