#pragma once
// The main window frmmain: for now the two diagram windows (picwindow 0 and 1)
// with their scroll bars, drawn by the engine through their back buffers.

#include "app/display/diagram_surfaces.h"
#include "app/display/diagram_window_widgets.h"
#include "app/display/window_zoom.h"
#include "platform/user/standard_windows.h"
#include "platform/user/user.h"

#include <QColor>
#include <QMainWindow>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace relaywright {

class DiagramSplitter;
class InPlaceTextBox;

class MainCommandBars;
class MainWindowFurniture;
class SecondWindowPane;
class DiagramPollDriver;
class MainWindowPollServices;

class frmmain : public QMainWindow, public DiagramSurfaces {
public:
    frmmain();
    ~frmmain() override;

    QWidget& frame() override { return *this; }
    DiagramSurfaceWidget& picwindow(int32_t n) override { return *picwindow_.at(n); }
    DiagramScrollBar& VScrollWindow(int32_t n) override { return *vScroll_.at(n); }
    DiagramScrollBar& HScrollWindow(int32_t n) override { return *hScroll_.at(n); }
    // The in-place text box over diagram window n (app/editing/in_place_text.h).
    InPlaceTextBox& Text1(int32_t n) { return *text1_.at(n); }

    void CreateDisplayBitmap(int32_t window) override;
    void RecreateDisplayBitmap(int32_t window) override;

    // Ranges and large changes from the diagram's size and the client sizes;
    // hands the values to the engine.
    void SetAllScrollBarValues() override;
    // Shows the second window when the screen is split.
    void SetSplitScreen(int32_t split);

    void VScrollWindow_Change(int32_t n);
    void HScrollWindow_Change(int32_t n);
    void RedrawAfterVScroll(int32_t n);
    void RedrawAfterHScroll(int32_t n);

    // The window's own background, where no pane covers it (ApplyProgramColors);
    // an invalid colour while none is set.
    void setFormBackground(const QColor& colour);
    QColor formBackground() const { return formBackground_; }

    // Command bars: the menu bar, the main tab bar, the edit toolbar and the
    // Ctrl keys (app/commands/menus.h), built once by BuildMainMenu.
    void BuildMainMenu();
    MainCommandBars& commandBars() { return *commandBars_; }
    // Pointer input of the diagram windows: the poll's services and driver.
    MainWindowPollServices& pollServices() { return *pollServices_; }
    DiagramPollDriver& pollDriver() { return *pollDriver_; }

    // ---- Layout of the window's furniture, main views, interface modes
    // (app/mainwindow/window_furniture.h, main_views.h, interface_modes.h).
    MainWindowFurniture& furniture() { return *furniture_; }
    // pnlToolBarWindow(n): the toolbar panel above diagram window n.
    QWidget* windowToolbarPanel(int32_t n) const { return windowToolbarPanel_.at(n); }
    void SetStaticControlPositions(bool force);
    void SetDynamicControlPositions();
    // SetStaticControlPositions(force) and SetDynamicControlPositions.
    void layOutMainWindow();
    // ---- end of the furniture block

    // The second window's bars and panes (app/mainwindow/second_window_pane.h).
    SecondWindowPane& secondWindowPane() { return *secondWindow_; }

    // ---- Views of the diagram windows: split screen, scroll ranges, zoom,
    // the window toolbars and the wheel (app/mainwindow/window_views.cpp).
    // In assignment mode it rebuilds the assignment panel once at the end;
    // meanwhile (DiagramWindowsResizing) the panel's own resizes do not.
    void ResizeDiagramWindows(bool keepScroll, bool showSecond) override;
    void PositionWindowDivider();
    // Closes (true) or opens the second window.
    void SetSecondWindowClosed(bool close);
    void SetHScrollRange(int32_t n);
    void SetVScrollRange(int32_t n);
    void SetWindowScrollBars(int32_t n);
    void ResetScrollBars() override;
    void UpdateWindowSyncButtons();
    float ZoomDiagramWindow(int32_t window, float value, bool absolute, int32_t anchor, int32_t refreshMode,
                            bool keepScroll, bool skipRange, bool storePrevious, int32_t scrollX,
                            int32_t scrollY) override;
    void SavePreviousZoom(int32_t window, bool clear);
    void UpdateWindowToolbar(int32_t window) override;
    // A window toolbar command by item id (1..9), `button` 1 a press of the left button.
    void RunWindowToolbarCommand(int32_t window, int32_t id, int32_t button);
    // The toolbar above diagram window n and its items by id.
    QToolBar& cttbWindow(int32_t n) { return *windowToolbar_.at(n); }
    QAction* windowToolbarItem(int32_t n, int32_t id) const;
    // The synchronise item of window n's toolbar is pressed.
    bool SyncButtonPressed(int32_t n) const override;
    // The wheel over the main window: true when it was taken.
    bool HandleMouseWheel(QObject* target, QWheelEvent& event);
    DiagramSplitter& diagramSplitter() { return *splitter_; }
    // ---- end of the views block

    // timerUtility: one shot 10 ms after it is started; with the Tag "1" it
    // runs the script toolbar's "Edit The Selected Script" (the script list
    // starts it so, letting its own event end first).
    void StartUtilityTimer(const std::string& tag);
    QTimer& timerUtility() { return *timerUtility_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makePane(int32_t n);
    void setUpUtilityTimer();
    void afterResize(int32_t n);
    void redrawAfterScroll(int32_t n, const DiagramScrollBar& bar);
    void setUpPointerInput();
    void releasePointerInput();
    void handInWindowSteps();
    void takeBackWindowSteps();

    std::unique_ptr<MainWindowPollServices> pollServices_;
    std::unique_ptr<DiagramPollDriver> pollDriver_;

    DiagramSplitter* splitter_ = nullptr;
    std::array<QWidget*, 2> panes_{};
    std::array<DiagramSurfaceWidget*, 2> picwindow_{};
    std::array<DiagramScrollBar*, 2> vScroll_{};
    std::array<DiagramScrollBar*, 2> hScroll_{};
    std::array<InPlaceTextBox*, 2> text1_{};

    std::unique_ptr<MainCommandBars> commandBars_;
    std::array<QWidget*, 2> windowToolbarPanel_{};
    std::unique_ptr<MainWindowFurniture> furniture_;
    std::unique_ptr<SecondWindowPane> secondWindow_;
    QTimer* timerUtility_ = nullptr;
    std::string utilityTag_;
    QColor formBackground_;

    // Views of the diagram windows.
    void setUpWindowViews();
    void windowToolbarPressed(int32_t n, int32_t id, int32_t button);
    void zoomRepeatTick(int32_t n);
    QPoint zoomCursor_{-1, -1}; // the cursor for a zoom at the cursor, -1 reads it
    std::array<QToolBar*, 2> windowToolbar_{};
    std::array<QAction*, 2> syncSeparator_{};
    std::array<ZoomRepeat, 2> zoomRepeat_{};
    std::array<QTimer*, 2> timerZoom_{};
    std::array<int32_t, 2> heldZoomItem_{};
    std::unique_ptr<QObject> wheelFilter_;
    WheelNotches wheelNotches_;
};

// True while frmmain::ResizeDiagramWindows runs.
bool DiagramWindowsResizing();

// The main window once loaded (nullptr before and after); the start-up, which
// owns it, sets it after building it and clears it before releasing it.
frmmain* mainWindow();
void SetMainWindow(frmmain* window);

} // namespace relaywright
