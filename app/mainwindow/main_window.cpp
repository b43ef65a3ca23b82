/*
 * Builds the main window and connects it to the rest of the program. The constructor makes the two
 * diagram panes, puts their splitter into the furniture, installs the toolbars in the furniture's
 * panels and finally hands callbacks to shared step tables; the destructor takes these back first.
 * A scroll bar change sends the new position to the engine, then ends open text edits and redraws.
 * Pointer input goes through a poll driver that is registered globally once it is complete.
 */
#include "app/mainwindow/main_window.h"

#include "app/circuit/diagram_overlays.h"
#include "app/circuit/run_services.h"
#include "app/circuit/script_commands.h"
#include "app/commands/commands_services.h"
#include "app/commands/layer_toolbar.h"
#include "app/commands/menus.h"
#include "app/commands/toolbars.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/display/pointers.h"
#include "app/editing/drawing_tools.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/in_place_text.h"
#include "app/editing/in_place_text_box.h"
#include "app/input/diagram_poll_driver.h"
#include "app/mainwindow/clip_grab.h"
#include "app/mainwindow/connecting_wire_panel.h"
#include "app/mainwindow/drawing_toolbar.h"
#include "app/mainwindow/find_panel.h"
#include "app/mainwindow/hover.h"
#include "app/mainwindow/main_views.h"
#include "app/mainwindow/properties_pane.h"
#include "app/mainwindow/second_window_pane.h"
#include "app/mainwindow/spacing_toolbar.h"
#include "app/mainwindow/window_divider.h"
#include "app/mainwindow/window_furniture.h"
#include "app/options/project_options.h"
#include "app/symbols/symbol_library_services.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSplitter>

#include <algorithm>

namespace relaywright {

// ---------------------------------------------------------------------------
frmmain::frmmain()
{
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(QString::fromLatin1(kProgramTitle.data(), static_cast<int>(kProgramTitle.size())));
    splitter_ = new DiagramSplitter(Qt::Horizontal, this);
    splitter_->setChildrenCollapsible(false);
    // The splitter orders panes as they are added, so window 0 must come first.
    for (int32_t n = 0; n <= 1; ++n) splitter_->addWidget(makePane(n));
    // The furniture's client area holds the diagram windows' splitter.
    furniture_ = std::make_unique<MainWindowFurniture>(*this, *splitter_);
    setCentralWidget(&furniture_->clientArea());
    // The connecting-wire panel fills its frame of the lower row.
    InstallConnectingWirePanel(*furniture_->panel("pnlToolBar19"));
    InstallDrawingToolbar(*furniture_->panel("cttoolbarDrawing"));
    // The layer and spacing toolbars fill theirs; the find panel waits hidden over the windows.
    InstallLayerToolbar(*furniture_->panel("cttoolbarLayers"));
    // findChild returns null for an unknown name and the results are dereferenced below, so the
    // furniture must already have created these three labels.
    const auto label = [this](const char* name) { return findChild<QLabel*>(QString::fromLatin1(name)); };
    InstallSpacingToolbar(*furniture_->panel("cttoolbarSpacing"), *label("lblDiagramSpacingX"),
                          *label("lblDiagramSpacingY"), *label("pnlToolBar5"));
    setUpWindowViews();
    secondWindow_ = std::make_unique<SecondWindowPane>(*this);
    // The two windows start equal (the second one's bars make its panel the taller).
    splitter_->setSizes({1, 1});
    InstallFindTextPanel(*this, furniture_->clientArea());
    setUpUtilityTimer();
    resize(1000, 700);
    commandBars_ = std::make_unique<MainCommandBars>(*this);
    setUpPointerInput();
    // Comes last because the callbacks use the furniture and the utility timer, which must exist
    // before anyone can call them.
    handInWindowSteps();
}

frmmain::~frmmain()
{
    // The callbacks capture this window, so they go first, while the members they use still exist.
    takeBackWindowSteps();
    releasePointerInput();
    secondWindow_.reset();
}

// The steps the rooms below ask of the main window (the panels hand in their
// own as they are installed).
void frmmain::handInWindowSteps()
{
    editingWindowSteps().fillDrawingPropertiesPanel = FillDrawingPropertiesPanel;
    InstallClipGrabSteps();
    scriptPaneServices().startEditTimer = [this] { StartUtilityTimer("1"); };
    runServices().clearHoverWhenIdle = ClearHoverWhenIdle;
    CurrentSymbolBox& symbolBox = currentSymbolBox();
    // The panel is looked up on each call, so the answer follows its current size; nullopt means
    // there is no such panel.
    symbolBox.size = [this]() -> std::optional<QSize> {
        if (const QWidget* box = furniture_->panel("picSymbol0")) return box->size();
        return std::nullopt;
    };
    symbolBox.show = [this](const QImage& picture) { furniture_->setCurrentSymbolPicture(picture); };
    CommandWindowSteps& bars = commandWindowSteps();
    bars.applyWirePanelStates = ApplyConnectingWirePanelStates;
    bars.applyFurnitureStates = ApplyMainWindowStates;
    bars.applyDrawingToolbarState = ApplyDrawingToolbarState;
    bars.mainTabSelected = MainTabSelectedChanged;
    projectOptionsWindowSteps().placeControls = [this] {
        SetStaticControlPositions(true);
        SetDynamicControlPositions();
    };
}

void frmmain::takeBackWindowSteps()
{
    // Assigning a fresh object clears the whole table, including entries set elsewhere. The script
    // and run services lose only the one member set by this window.
    editingWindowSteps() = EditingWindowSteps{};
    clipGrabSteps() = ClipGrabSteps{};
    scriptPaneServices().startEditTimer = nullptr;
    runServices().clearHoverWhenIdle = nullptr;
    currentSymbolBox() = CurrentSymbolBox{};
    commandWindowSteps() = CommandWindowSteps{};
    projectOptionsWindowSteps() = ProjectOptionsWindowSteps{};
}

void frmmain::setUpUtilityTimer()
{
    constexpr int kUtilityIntervalMs = 10;
    constexpr int32_t kEditSelectedScript = 19;
    timerUtility_ = new QTimer(this);
    timerUtility_->setObjectName(QStringLiteral("timerUtility"));
    timerUtility_->setSingleShot(true);
    timerUtility_->setInterval(kUtilityIntervalMs);
    connect(timerUtility_, &QTimer::timeout, this, [this] {
        // The tag is read and cleared before the command runs, so a new tag set during the command
        // is not wiped afterwards.
        const bool editScript = utilityTag_ == "1";
        utilityTag_.clear();
        if (editScript) ScriptToolbarCommand(kEditSelectedScript, 0);
    });
    timerUtility_->start(); // enabled as the window loads, with nothing to do
}

void frmmain::StartUtilityTimer(const std::string& tag)
{
    // Starting a running timer restarts it and the newer tag wins: calls at 0 and 6 ms give one
    // timeout at about 16 ms, with the second tag.
    utilityTag_ = tag;
    timerUtility_->start();
}

QWidget* frmmain::makePane(int32_t n)
{
    // The grid has three rows and two columns: the toolbar panel across both columns, then the
    // surface beside its vertical bar, then the horizontal bar. The cell at the bottom right stays
    // empty.
    auto* pane = new QWidget(this);
    auto* grid = new QGridLayout(pane);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    picwindow_[n] = new DiagramSurfaceWidget(n, pane);
    text1_[n] = new InPlaceTextBox(n, picwindow_[n]);
    vScroll_[n] = new DiagramScrollBar(Qt::Vertical, pane);
    hScroll_[n] = new DiagramScrollBar(Qt::Horizontal, pane);
    vScroll_[n]->setObjectName(QStringLiteral("VScrollWindow%1").arg(n));
    hScroll_[n]->setObjectName(QStringLiteral("HScrollWindow%1").arg(n));
    // The toolbar panel of the window, empty until the window toolbars are built.
    auto* toolbarPanel = new QFrame(pane);
    toolbarPanel->setObjectName(QStringLiteral("pnlToolBarWindow%1").arg(n));
    toolbarPanel->setFrameShape(QFrame::StyledPanel);
    // Both panels are as high as the first, so the windows' tops are level
    // (the second grows only when it carries the second window's tab bar).
    toolbarPanel->setFixedHeight(twipsToPixels(525));
    windowToolbarPanel_[n] = toolbarPanel;
    grid->addWidget(toolbarPanel, 0, 0, 1, 2);
    grid->addWidget(picwindow_[n], 1, 0);
    grid->addWidget(vScroll_[n], 1, 1);
    grid->addWidget(hScroll_[n], 2, 0);
    // The window number is captured by value, since the parameter is gone when the signal arrives.
    connect(vScroll_[n], &QScrollBar::valueChanged, this, [this, n] { VScrollWindow_Change(n); });
    connect(hScroll_[n], &QScrollBar::valueChanged, this, [this, n] { HScrollWindow_Change(n); });
    picwindow_[n]->onResized = [this, n] { afterResize(n); };
    panes_[n] = pane;
    return pane;
}

void frmmain::CreateDisplayBitmap(int32_t window) { picwindow(window).createDisplayBitmap(); }
void frmmain::RecreateDisplayBitmap(int32_t window) { picwindow(window).recreateDisplayBitmap(); }

void frmmain::afterResize(int32_t n)
{
    // Both windows' bars are recalculated, whichever was resized, and this comes before the redraw
    // so that the picture uses the new ranges.
    SetAllScrollBarValues();
    RebuildSnapGridBitmaps();
    // Nothing is drawn until the display is ready, and window 1 is drawn only while the screen is
    // split.
    if (diagramDisplay().DisplayReady && (n == 0 || diagramDisplay().SplitScreen >= 1))
        DISPLAYSCREEN(n, 1, engineValues(highlightedArea()).data());
}

void frmmain::SetAllScrollBarValues()
{
    for (int32_t n = 0; n <= 1; ++n) SetWindowScrollBars(n);
}

void frmmain::VScrollWindow_Change(int32_t n)
{
    DiagramScrollBar& bar = VScrollWindow(n);
    // valueChanged also fires when code moves the bar, so the Tag decides whether this change is
    // to be acted on.
    if (scrollChangeIgnored(bar.Tag)) return;
    // The engine must have the new position before the redraw, which would otherwise show the old
    // one.
    SETDLLVSCROLLGLOBALS(bar.value(), n);
    RedrawAfterVScroll(n);
    // The next arrow step is worked out from the present one, so it can differ from scroll to
    // scroll.
    bar.setSingleStep(acceleratedSmallChange(bar.singleStep()));
}

void frmmain::HScrollWindow_Change(int32_t n)
{
    // Takes the same path as the vertical bar, with the same order of position, redraw and step.
    DiagramScrollBar& bar = HScrollWindow(n);
    if (scrollChangeIgnored(bar.Tag)) return;
    SETDLLHSCROLLGLOBALS(bar.value(), n);
    RedrawAfterHScroll(n);
    bar.setSingleStep(acceleratedSmallChange(bar.singleStep()));
}

// A cell text being typed is stored before the view moves under its editor.
// With the bar's Tag "2" its setter (a zoom) redraws itself: only the
// editor is committed. The poll tick the redraw asks for refreshes the
// hover text at the cursor.
void frmmain::redrawAfterScroll(int32_t n, const DiagramScrollBar& bar)
{
    if (bar.Tag == "2") {
        EndInPlaceTextEdits();
        return;
    }
    HideScriptAnimatedBorder();
    // The border is placed in window pixels, so it would stay behind at the old spot once the
    // diagram moves under it; -1 covers both windows.
    HideHoverBorder(-1);
    EndInPlaceTextEdits();
    DISPLAYSCREEN(n, 1, engineValues(highlightedArea()).data());
    RequestPollTick();
}

void frmmain::RedrawAfterVScroll(int32_t n) { redrawAfterScroll(n, VScrollWindow(n)); }
void frmmain::RedrawAfterHScroll(int32_t n) { redrawAfterScroll(n, HScrollWindow(n)); }

// ---------------------------------------------------------------------------
// Pointer input: the poll runs from this window's input events; the drawing
// surfaces get their pointers from the poll.
void frmmain::setUpPointerInput()
{
    for (int32_t n = 0; n <= 1; ++n) diagramPointers().attach(n, picwindow_[n]);
    // The driver is built with a reference to the services, so they are created first and must
    // outlive it.
    pollServices_ = std::make_unique<MainWindowPollServices>(*this);
    pollDriver_ = std::make_unique<DiagramPollDriver>(*this, *pollServices_);
    setDiagramPollDriver(pollDriver_.get());
}

void frmmain::releasePointerInput()
{
    // Clears the global entry only if it is still this window's driver, so that one registered by
    // another window stays.
    if (diagramPollDriver() == pollDriver_.get()) setDiagramPollDriver(nullptr);
    // The driver goes before the surfaces are detached; its services stay until the window's
    // members are destroyed.
    pollDriver_.reset();
    for (int32_t n = 0; n <= 1; ++n) diagramPointers().detach(picwindow_[n]);
}

void frmmain::setFormBackground(const QColor& colour)
{
    formBackground_ = colour;
    update();
}

void frmmain::paintEvent(QPaintEvent* event)
{
    // An invalid colour leaves the painting to the base class. The temporary painter ends with
    // this statement, as Qt allows only one active painter on a widget at a time.
    if (formBackground_.isValid()) QPainter(this).fillRect(event->rect(), formBackground_);
    QMainWindow::paintEvent(event);
}

// ---------------------------------------------------------------------------
// Command bars.
void frmmain::BuildMainMenu()
{
    commandBars_->BuildMainMenu();
    // The furniture takes over the edit toolbar only if the menu build really produced one.
    if (commandBars_->editToolbarBuilt()) furniture_->adoptEditToolbar(commandBars_->editToolbar());
}

// ---------------------------------------------------------------------------
// Layout of the window's furniture.
void frmmain::SetStaticControlPositions(bool force) { furniture_->SetStaticControlPositions(force); }
void frmmain::SetDynamicControlPositions() { furniture_->SetDynamicControlPositions(); }

void frmmain::layOutMainWindow()
{
    SetStaticControlPositions(true);
    SetDynamicControlPositions();
    furniture_->LayoutDocumentArea();
}

namespace {
// Only a record of the window, which does not own it: destroying the window does not reset this
// pointer.
frmmain* loadedMainWindow = nullptr;
} // namespace

frmmain* mainWindow() { return loadedMainWindow; }
void SetMainWindow(frmmain* window) { loadedMainWindow = window; }

} // namespace relaywright
