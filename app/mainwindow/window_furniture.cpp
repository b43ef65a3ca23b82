/*
 * Builds the panels, toolbars and document panes around the diagram area and keeps them placed,
 * shown and supplied with events. The layout functions work out rectangles from plain inputs, and
 * the methods here apply them to widgets mostly found by object name, so a name given while
 * building must match the one looked up later. A resize of the client area runs the static,
 * dynamic and document layouts in that order. Other code reaches the furniture through hosts and
 * services that the constructor registers and the destructor clears, and enabled states come in
 * through ApplyMainWindowStates.
 */
#include "app/mainwindow/window_furniture.h"

#include "app/commands/commands.h"
#include "app/commands/menus.h"
#include "app/dialogs/form_helpers.h"
#include "app/display/change_rules.h"
#include "app/documents/document_commands.h"
#include "app/documents/document_pane.h"
#include "app/documents/document_ruler.h"
#include "app/documents/document_toolbar.h"
#include "app/documents/document_views.h"
#include "app/documents/wire_label_commands.h"
#include "app/documents/wire_labels_view.h"
#include "app/help/active_help_topics.h"
#include "app/input/interface_modes.h"
#include "app/mainwindow/event_watcher.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/second_window.h"
#include "app/mainwindow/second_window_pane.h"
#include "app/mainwindow/window_divider.h"
#include "app/settings/program_state.h"
#include "app/settings/settings.h"
#include "app/text/qt_text.h"
#include "engine/rw16.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScreen>
#include <QSplitter>

namespace relaywright {

namespace {

// The position of the synchronise button on a window toolbar.
constexpr int32_t kSyncButtonPosition = 12;

// The furniture of the one main window (nullptr without one).
MainWindowFurniture*& furnitureSlot()
{
    // Returned by reference so that the constructor and destructor can set it; it starts as
    // nullptr, which ApplyMainWindowStates takes as nothing to do.
    static MainWindowFurniture* furniture = nullptr;
    return furniture;
}

constexpr int32_t kAccessModeFlag = 10;
constexpr int32_t kGetFlag = 0;

QString latin1(const std::string& text) { return QString::fromLatin1(text.c_str()); }

// The client area tells the furniture about every change of its size.
class ClientArea : public QWidget {
public:
    ClientArea(QWidget* parent, std::function<void()> resized) : QWidget(parent), resized_(std::move(resized))
    {
        setObjectName(QStringLiteral("frmmainClient"));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (resized_) resized_();
    }

private:
    std::function<void()> resized_;
};

// The shapes have fixed coordinates between about 1.5 and 18.5, independent of the icon's pixel
// size, and a value other than 1 or 2 falls to the default picture.
void drawModePicture(QPainter& p, int32_t item)
{
    const QColor ink(40, 40, 40);
    p.setPen(QPen(ink, 1.2));
    switch (item) {
    case 1: { // the selection arrow
        QPainterPath arrow;
        arrow.moveTo(6, 2);
        arrow.lineTo(6, 16);
        arrow.lineTo(9.5, 12.5);
        arrow.lineTo(12, 18);
        arrow.lineTo(14, 17);
        arrow.lineTo(11.5, 11.5);
        arrow.lineTo(16, 11.5);
        arrow.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(arrow);
        break;
    }
    case 2: // a wire between two terminals, with the pen that draws it
        p.setBrush(QColor(30, 90, 200));
        p.drawEllipse(QPointF(3.5, 15), 2, 2);
        p.drawEllipse(QPointF(16.5, 15), 2, 2);
        p.setPen(QPen(QColor(30, 90, 200), 2));
        p.drawLine(QPointF(5.5, 15), QPointF(14.5, 15));
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(240, 200, 80));
        p.drawPolygon(QPolygonF({QPointF(8, 10), QPointF(15, 3), QPointF(17, 5), QPointF(10, 12), QPointF(7.5, 12.5)}));
        break;
    default: // two linked devices
        p.setBrush(QColor(255, 255, 255));
        p.drawRect(QRectF(1.5, 2.5, 7, 6));
        p.drawRect(QRectF(11.5, 11.5, 7, 6));
        p.setPen(QPen(QColor(200, 40, 40), 1.5, Qt::DashLine));
        p.drawLine(QPointF(8.5, 8.5), QPointF(11.5, 11.5));
        break;
    }
}

} // namespace

QIcon interfaceModeIcon(int32_t item, int size)
{
    return drawnIcon(size, [item](QPainter& p) { drawModePicture(p, item); });
}

// ---------------------------------------------------------------------------
InterfaceModeToolbar::InterfaceModeToolbar(QWidget* parent, std::function<void(int32_t item)> click)
    : PositionToolBar(parent)
{
    setObjectName(QStringLiteral("cttoolbarInterfaceModes"));
    onHover = [](int32_t position) { activeHelpHover().modesItem = position; };
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(24, 24));
    for (int32_t n = 1; n <= kInterfaceModeButtons; ++n) {
        QAction* action = addAction(interfaceModeIcon(n, 24), latin1(interfaceModeButtonTip(n)));
        action->setObjectName(QStringLiteral("interfaceMode%1").arg(n));
        action->setCheckable(true);
        action->setToolTip(latin1(interfaceModeButtonTip(n)));
        connect(action, &QAction::triggered, this, [n, action, click](bool checked) {
            // The pressed state follows the mode, never the click itself.
            const QSignalBlocker blocker(action);
            // Qt has already flipped the check mark when triggered arrives, so this flips it back:
            // a click on the pressed item 1 comes with checked false and sets it to true again.
            // Moving the mark is left to pressItem.
            action->setChecked(!checked);
            click(n);
        });
        items_[static_cast<size_t>(n)] = action;
    }
    items_[1]->setChecked(true);
}

QAction* InterfaceModeToolbar::item(int32_t item) const
{
    // Items count from 1, and a number outside the range gives nullptr, which itemPressed and
    // applyInterfaceStates both check for.
    return item >= 1 && item <= kInterfaceModeButtons ? items_[static_cast<size_t>(item)] : nullptr;
}

bool InterfaceModeToolbar::itemPressed(int32_t n) const
{
    const QAction* action = item(n);
    return action != nullptr && action->isChecked();
}

void InterfaceModeToolbar::pressItem(int32_t pressed)
{
    // The actions are put in no exclusive group here, so each one is set by hand: the match is
    // pressed and the others are released. A number that matches no button releases them all.
    for (int32_t n = 1; n <= kInterfaceModeButtons; ++n) {
        const QSignalBlocker blocker(items_[static_cast<size_t>(n)]);
        items_[static_cast<size_t>(n)]->setChecked(n == pressed);
    }
    update();
}

// ---------------------------------------------------------------------------
MainWindowFurniture::MainWindowFurniture(frmmain& window, DiagramSplitter& diagramArea)
    : window_(window), diagramArea_(diagramArea)
{
    client_ = new ClientArea(&window, [this] { layOut(); });
    diagramArea_.setParent(client_);
    // The three builders come before watchEvents and showMainViewControls, which use panels by
    // name without a null check, and before the mode services, whose callbacks reach modeToolbar_.
    // The last call also needs windowToolbarPanels_ filled.
    buildToolPanel();
    buildStatusPanels();
    buildDocumentArea();
    for (int32_t n = 0; n <= 1; ++n) windowToolbarPanels_[static_cast<size_t>(n)] = window.windowToolbarPanel(n);
    window.setMinimumSize(layout::kMinimumWindowWidth, layout::kMinimumWindowHeight);
    mainViewHost() = this;
    furnitureSlot() = this;
    installModeServices();
    watchEvents();
    showMainViewControls(mainViewControls(MainDisplayType(), diagramDisplay().SplitScreen), 0);
}

MainWindowFurniture::~MainWindowFurniture()
{
    // The watcher goes first so that no window or panel event can enter handleEvent while the rest
    // is taken down.
    eventWatcher_.reset();
    // Cleared only when it still points here, so a furniture registered since then is left alone.
    // The bars host and the mode services hold callbacks into this object and are emptied without
    // such a test.
    if (mainViewHost() == this) mainViewHost() = nullptr;
    if (furnitureSlot() == this) furnitureSlot() = nullptr;
    documentBarsHost() = DocumentBarsHost{};
    labelToolbar() = nullptr;
    resetInterfaceModeServices();
}

// The parent owns the frame, and the object name is the key by which panel() finds it later.
QFrame* MainWindowFurniture::frame(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    f->setAutoFillBackground(true);
    return f;
}

QWidget* MainWindowFurniture::panel(const char* name) const
{
    // A search of the whole window runs through hundreds of controls, and the
    // layout asks for its panels many times over: each is found once, and
    // again only once it is gone or no longer in the window.
    QPointer<QWidget>& found = panels_[name];
    // The QPointer turns null by itself when its widget is deleted, which is how a cached entry
    // notices. A name that matches nothing stays null and is searched for again at each call.
    if (!found || !client_->isAncestorOf(found)) found = client_->findChild<QWidget*>(QString::fromLatin1(name));
    return found;
}

void MainWindowFurniture::buildToolPanel()
{
    toolPanel_ = frame(client_, QStringLiteral("pnlToolBar11"));
    toolPanel_->setFrameShape(QFrame::NoFrame);
    QFrame* power = frame(toolPanel_, QStringLiteral("pnlToolBar7"));
    auto* colour = new QLabel(power);
    colour->setObjectName(QStringLiteral("lblColor0"));
    frame(power, QStringLiteral("imgPowerSwitchImage0"));
    frame(toolPanel_, QStringLiteral("cttoolbarLayers"));
    frame(toolPanel_, QStringLiteral("pnlToolBar18"));
    frame(toolPanel_, QStringLiteral("pnlToolBar16"))->lower();
    modeToolbar_ = new InterfaceModeToolbar(toolPanel_, [](int32_t item) { InterfaceModeItemClick(item); });
    QFrame* spacing = frame(toolPanel_, QStringLiteral("cttoolbarSpacing"));
    for (int n = 0; n <= 1; ++n) {
        QFrame* box = frame(toolPanel_, QStringLiteral("picToolbarSpacingTextContainer%1").arg(n));
        box->setFrameShape(QFrame::Box);
        box->raise();
        auto* percentage = new QLabel(box);
        percentage->setObjectName(n == 0 ? QStringLiteral("lblDiagramSpacingX") : QStringLiteral("lblDiagramSpacingY"));
        percentage->setAlignment(Qt::AlignCenter);
    }
    // The percentage boxes are siblings of the spacing toolbar, not its children, so it is lowered
    // to keep them drawn on top. This also puts it beneath pnlToolBar16, which ArrangeModeToolbars
    // therefore lowers again.
    spacing->lower();
    auto* size = new QLabel(toolPanel_);
    size->setObjectName(QStringLiteral("pnlToolBar5"));
    size->setFrameShape(QFrame::StyledPanel);
    size->setFrameShadow(QFrame::Sunken);
    size->setAlignment(Qt::AlignCenter);
    size->setToolTip(QStringLiteral("Diagram Size (Rungs x Columns)"));
    frame(toolPanel_, QStringLiteral("pnlToolBar19"));
    frame(toolPanel_, QStringLiteral("cttoolbarDrawing"));
    QFrame* symbol = frame(toolPanel_, QStringLiteral("pnlToolBar8"));
    frame(symbol, QStringLiteral("picSymbol0"))->setFrameShape(QFrame::Box);
}

void MainWindowFurniture::adoptEditToolbar(QToolBar& editToolbar)
{
    // removeToolBar takes the bar out of the window's toolbar areas and hides it without deleting
    // it; the tool panel then becomes its parent and owner.
    window_.removeToolBar(&editToolbar);
    editToolbar.setParent(toolPanel_);
    editToolbar.setMovable(false);
    // Needed because both the removal and the change of parent leave the bar hidden.
    editToolbar.show();
    editToolbar_ = &editToolbar;
    // Forced, since the screen size need not have changed and the call could otherwise return
    // before placing the new bar.
    SetStaticControlPositions(true);
}

void MainWindowFurniture::buildStatusPanels()
{
    QFrame* status = frame(client_, QStringLiteral("pnlstatus0"));
    statusText_ = new QLabel(status);
    statusText_->setObjectName(QStringLiteral("pnlstatus1"));
    statusText_->setFrameShape(QFrame::StyledPanel);
    statusText_->setFrameShadow(QFrame::Sunken);
    QFrame* second = frame(client_, QStringLiteral("pnlstatus2"));
    // Six labels, pnlstatus3 to pnlstatus8, which SetStaticControlPositions places from
    // statusItems[0] to statusItems[5].
    for (int n = 3; n <= 8; ++n) {
        auto* item = new QLabel(second);
        item->setObjectName(QStringLiteral("pnlstatus%1").arg(n));
        item->setFrameShape(QFrame::StyledPanel);
        item->setFrameShadow(QFrame::Sunken);
    }
    frame(client_, QStringLiteral("pnlToolBar2"));
}

void MainWindowFurniture::buildDocumentArea()
{
    QFrame* toolbarPanel = frame(client_, QStringLiteral("ssDocumentToolbar"));
    auto* toolbar = new DocumentToolbar(toolbarPanel, [](int32_t button, int32_t pressed) {
        DocumentToolbarClick(button, pressed);
    });
    auto* toolbarLayout = new QHBoxLayout(toolbarPanel);
    toolbarLayout->setContentsMargins(2, 0, 2, 0);
    toolbarLayout->addWidget(toolbar);
    toolbarLayout->addStretch();
    QFrame* labelPanel = frame(client_, QStringLiteral("ssLabelToolbar"));
    auto* labelBar = new LabelToolbar(labelPanel, [](int32_t button, int32_t pressed) {
        LabelToolbarClick(button, pressed);
    });
    auto* labelLayout = new QHBoxLayout(labelPanel);
    labelLayout->setContentsMargins(2, 0, 2, 0);
    labelLayout->addWidget(labelBar);
    labelLayout->addStretch();
    labelToolbar() = labelBar;
    QFrame* buttonBar = frame(client_, QStringLiteral("ssDocumentButtonBar"));
    auto* formattingBar = new DocumentFormattingBar(buttonBar);
    for (int n = 0; n <= 1; ++n) {
        QFrame* line = frame(buttonBar, QStringLiteral("lineMainDocumentButtonBarDivider%1").arg(n));
        line->setFrameShape(QFrame::NoFrame);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, QColor(202, 198, 175));
        line->setPalette(palette);
        const QString caption = n == 0 ? QStringLiteral("Text Color") : QStringLiteral("Background Color");
        QFrame* box = frame(buttonBar, QStringLiteral("picMainDocumentButtonBarColor%1").arg(n));
        box->setFrameShape(QFrame::Box);
        box->setToolTip(caption + QStringLiteral(" (Click To Change)"));
        auto* label = new QLabel(caption, buttonBar);
        label->setObjectName(QStringLiteral("lblMainDocumentButtonBarColor%1").arg(n));
    }
    auto* statusBar = new QLabel(client_);
    statusBar->setObjectName(QStringLiteral("TXStatusBar1"));
    statusBar->setFrameShape(QFrame::StyledPanel);
    statusBar->setAutoFillBackground(true);
    statusBar->setContentsMargins(6, 0, 6, 0);
    new DocumentRuler(Qt::Horizontal, 0, client_);
    new DocumentRuler(Qt::Vertical, 1, client_);
    QFrame* labels = frame(client_, QStringLiteral("picWireLabels"));
    for (int32_t d = 0; d < 4; ++d) {
        // Document 1 is a view inside picWireLabels, so showMainViewControls shows and hides it
        // through that panel; documents 0, 2 and 3 are made with the client area as their parent.
        if (d == 1) documents_[1] = new WireLabelsView(labels);
        else documents_[static_cast<size_t>(d)] = new DocumentPane(d, client_);
    }
    // Kept out of documents_, so the layout, visibility and bars handled through that array leave
    // it alone.
    new DocumentPane(kScratchDocument, client_);
    DocumentBarsHost& host = documentBarsHost();
    host.toolbar = toolbar;
    host.formattingBar = formattingBar;
    // The callback captures this object, so the destructor puts an empty host in its place.
    host.showColourSwatches = [this](bool visible) {
        for (int n = 0; n <= 1; ++n)
            for (const char* name : {"picMainDocumentButtonBarColor", "lblMainDocumentButtonBarColor"})
                panel((name + std::to_string(n)).c_str())->setVisible(visible);
    };
}

void MainWindowFurniture::installModeServices()
{
    InterfaceModeServices& s = interfaceModeServices();
    s.itemPressed = [this](int32_t item) { return modeToolbar_->itemPressed(item); };
    s.pressModeButton = [this](int32_t item) { modeToolbar_->pressItem(item); };
    s.ArrangeModeToolbars = [this](int32_t mode) { ArrangeModeToolbars(mode, false); };
}

int MainWindowFurniture::screenWidth() const
{
    const QScreen* screen = window_.screen();
    // Without a screen the width counts as 0 and the client's width decides. On a screen 1920
    // wide, a client of 1200 gives 1920 and one of 2500 gives 2500.
    const int width = screen ? screen->size().width() : 0;
    // The panels span the screen; a window wider than its screen still has them reach its edge.
    return std::max(width, client_->width());
}

// A result other than 0 makes SetStaticControlPositions ask for hidden mode toolbars and makes the
// symbol panel ignore clicks.
int32_t MainWindowFurniture::accessMode() const { return ACCESSPERMISSIONFLAG(kGetFlag, kAccessModeFlag, 0); }

bool MainWindowFurniture::SetStaticControlPositions(bool force)
{
    const QSize screen(screenWidth(), window_.screen() ? window_.screen()->size().height() : 0);
    // A resize within the screen stops here: at 1920 x 1080 a client growing from 1200 to 1500
    // wide leaves the pair unchanged, while one of 2500 makes it 2500 x 1080 and lays out again. A
    // new interface mode or access mode is not compared, so it needs force to take effect here.
    if (!force && screen == lastScreen_) return false;
    lastScreen_ = screen;
    ToolPanelInput in;
    in.screenWidth = screen.width();
    in.innerWidth = client_->width();
    in.innerHeight = client_->height();
    in.accessMode = accessMode();
    in.mode = InterfaceModeState().Mode;
    const ToolPanelLayout t = layOutToolPanel(in);
    // Remembered for ArrangeModeToolbars; isVisible() would not do there, as it is false for a
    // panel while the window itself is still hidden.
    symbolPanelShown_ = t.symbolPanelVisible;
    // The edit toolbar is disabled while it is placed and enabled at the end of this method,
    // whatever its state was before.
    if (editToolbar_) editToolbar_->setEnabled(false);
    toolPanel_->setGeometry(t.toolPanel);
    panel("pnlToolBar7")->setGeometry(t.powerSwitchPanel);
    panel("lblColor0")->setGeometry(t.colourLabel);
    panel("imgPowerSwitchImage0")->setGeometry(t.powerSwitchImage);
    if (editToolbar_) editToolbar_->setGeometry(t.editToolbar);
    panel("cttoolbarLayers")->setGeometry(t.layerToolbar);
    panel("pnlToolBar18")->setGeometry(t.upperFiller);
    // Must be placed before ArrangeModeToolbars runs below, because that reads this toolbar's
    // geometry and the symbol panel's width back from the widgets.
    modeToolbar_->setGeometry(t.modeToolbar);
    QWidget* symbol = panel("pnlToolBar8");
    symbol->setGeometry(t.symbolPanel);
    panel("picSymbol0")->setGeometry(t.symbolPicture);
    symbol->setVisible(t.symbolPanelVisible);
    panel("pnlstatus0")->setGeometry(t.statusPanel);
    statusText_->setGeometry(t.statusText);
    panel("pnlstatus2")->setGeometry(t.secondStatusPanel);
    panel("pnlToolBar2")->setGeometry(t.statusFiller);
    for (int n = 3; n <= 8; ++n)
        panel(QStringLiteral("pnlstatus%1").arg(n).toLatin1().constData())->setGeometry(t.statusItems[n - 3]);
    ArrangeModeToolbars(in.mode, in.accessMode != 0);
    if (editToolbar_) {
        editToolbar_->setEnabled(true);
        editToolbar_->setVisible(true);
    }
    return true;
}

void MainWindowFurniture::SetDynamicControlPositions()
{
    // Only corners and the diagram area are taken from this result, so the access mode and
    // interface mode are left at their defaults.
    ToolPanelInput in;
    in.screenWidth = screenWidth();
    in.innerWidth = client_->width();
    in.innerHeight = client_->height();
    const ToolPanelLayout t = layOutToolPanel(in);
    QWidget* symbol = panel("pnlToolBar8");
    // move() keeps the size, so the sizes given by SetStaticControlPositions have to be in place
    // already.
    symbol->move(t.symbolPanel.topLeft());
    panel("pnlstatus0")->move(t.statusPanel.topLeft());
    panel("pnlstatus2")->move(t.secondStatusPanel.topLeft());
    panel("pnlToolBar2")->move(t.statusFiller.topLeft());
    diagramArea_.setGeometry(t.diagramArea);
    symbol->raise();
}

void MainWindowFurniture::ArrangeModeToolbars(int32_t mode, bool hideAll)
{
    ModeToolbarsInput in;
    in.mode = mode;
    in.hideAll = hideAll;
    in.modeToolbar = modeToolbar_->geometry();
    in.screenWidth = screenWidth();
    in.symbolPanelWidth = symbolPanelShown_ ? panel("pnlToolBar8")->width() : 0;
    // The rectangles of the last pass go in and the new ones replace them, so lowerRow_ carries
    // the row's state from one call to the next.
    in.spacingToolbar = lowerRow_.spacingToolbar;
    in.wirePanel = lowerRow_.wirePanel;
    in.drawingToolbar = lowerRow_.drawingToolbar;
    lowerRow_ = arrangeModeToolbars(in);
    const auto place = [this](const char* name, const QRect& rect, bool visible) {
        QWidget* w = panel(name);
        w->setGeometry(rect);
        w->setVisible(visible);
    };
    place("cttoolbarSpacing", lowerRow_.spacingToolbar, lowerRow_.spacingVisible);
    place("picToolbarSpacingTextContainer0", lowerRow_.spacingBoxX, lowerRow_.spacingVisible);
    place("picToolbarSpacingTextContainer1", lowerRow_.spacingBoxY, lowerRow_.spacingVisible);
    // The size label sits inside its slot, 2 px in at each side and 5 px at top and bottom, so a
    // slot of 100 x 30 leaves 96 x 20.
    place("pnlToolBar5", lowerRow_.sizePanel.adjusted(2, 5, -2, -5), lowerRow_.spacingVisible);
    place("pnlToolBar19", lowerRow_.wirePanel, lowerRow_.wirePanelVisible);
    place("cttoolbarDrawing", lowerRow_.drawingToolbar, lowerRow_.drawingVisible);
    place("pnlToolBar16", lowerRow_.lowerFiller, true);
    panel("pnlToolBar16")->lower();
}

void MainWindowFurniture::layOut()
{
    // The order matters: the dynamic pass moves panels whose sizes come from the static one, and
    // LayoutDocumentArea reads the tool panel's position. The static pass is not forced here and
    // may do nothing.
    SetStaticControlPositions(false);
    SetDynamicControlPositions();
    LayoutDocumentArea();
}

void MainWindowFurniture::LayoutDocumentArea()
{
    DocumentAreaInput in;
    in.innerWidth = client_->width();
    in.innerHeight = client_->height();
    in.toolPanel = toolPanel_->pos();
    in.displayType = MainDisplayType();
    const DocumentAreaLayout d = layOutDocumentArea(in);
    panel("ssDocumentToolbar")->setGeometry(d.documentToolbar);
    panel("ssLabelToolbar")->setGeometry(d.labelToolbar);
    panel("ssDocumentButtonBar")->setGeometry(d.buttonBar);
    panel("TXStatusBar1")->setGeometry(d.statusBar);
    panel("TXRuler1_0")->setGeometry(d.horizontalRuler);
    panel("TXRuler1_1")->setGeometry(d.verticalRuler);
    panel("picWireLabels")->setGeometry(d.wireLabelsPane);
    // A null rectangle means the layout gives this document no place, and it keeps the geometry it
    // has, such as one set by placeWorkbookAndNotesOnSecondWindow.
    for (int32_t doc = 0; doc < 4; ++doc)
        if (!d.documents[static_cast<size_t>(doc)].isNull())
            documents_[static_cast<size_t>(doc)]->widget().setGeometry(d.documents[static_cast<size_t>(doc)]);
    // The button bar's inner controls (pixels of the bar).
    constexpr int kButtonBarWidth = 792;
    panel("TXButtonBar1")->setGeometry(1, 2, kButtonBarWidth, 27);
    // Each divider starts after the part before it. The first is at 793, its box at 803 and its
    // label at 838; with 15 twips to the pixel that label is 61 wide, so the second divider comes
    // at 838 + 61 + 8 = 907.
    int lineX = 1 + kButtonBarWidth;
    for (int n = 0; n <= 1; ++n) {
        const QString number = QString::number(n);
        panel(("lineMainDocumentButtonBarDivider" + number).toLatin1().constData())->setGeometry(lineX, 7, 1, 18);
        const int boxX = lineX + 10;
        panel(("picMainDocumentButtonBarColor" + number).toLatin1().constData())->setGeometry(boxX, 8, 27, 16);
        QWidget* label = panel(("lblMainDocumentButtonBarColor" + number).toLatin1().constData());
        label->setGeometry(boxX + 27 + 8, 8, twipsToPixels(n == 0 ? 915 : 1755), twipsToPixels(255));
        lineX = label->x() + label->width() + 8;
    }
}

void MainWindowFurniture::showMainViewControls(const MainViewControls& c, int32_t)
{
    const auto show = [this](const char* name, bool visible) {
        QWidget* w = panel(name);
        w->setVisible(visible);
        // A shown panel also comes to the front, so among siblings that overlap the one shown last
        // is on top.
        if (visible) w->raise();
    };
    // Step 1: the documents and the second window's panes go first.
    documents_[0]->widget().hide();
    panel("picWireLabels")->hide();
    show("ssDocumentToolbar", c.documentToolbar);
    show("ssLabelToolbar", c.labelToolbar);
    show("ssDocumentButtonBar", c.documentButtonBar);
    show("TXRuler1_0", c.rulers);
    show("TXRuler1_1", c.rulers);
    show("TXStatusBar1", c.documentStatusBar);
    if (WindowDivider* divider = diagramArea_.divider()) divider->setShownInView(c.windowDivider);
    windowToolbarPanels_[1]->setVisible(c.secondWindowToolbarPanel);
    show("picWireLabels", c.documents[1]);
    // Document 1 is left out because its panel was shown just above; it is refreshed at the end. A
    // document is refreshed only when it is to be shown.
    for (size_t d : {size_t{0}, size_t{2}, size_t{3}}) {
        documents_[d]->widget().setVisible(c.documents[d]);
        if (c.documents[d]) {
            documents_[d]->refresh();
            documents_[d]->widget().raise();
        }
    }
    if (c.documents[1]) documents_[1]->refresh();
}

void MainWindowFurniture::focusDocument(int32_t document)
{
    QWidget& view = documentView(document).widget();
    // isVisibleTo asks whether the view would show if the window did, so the test also works
    // before the window is shown and turns away only a hidden document.
    if (!view.isVisibleTo(&window_)) return;
    window_.activateWindow();
    view.setFocus(Qt::OtherFocusReason);
}

void MainWindowFurniture::setDocumentColourBoxes(const QColor& textColour, const QColor& backColour)
{
    const QColor colours[2] = {textColour, backColour};
    for (int n = 0; n <= 1; ++n) {
        QWidget* box = panel(QStringLiteral("picMainDocumentButtonBarColor%1").arg(n).toLatin1().constData());
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, colours[n]);
        box->setPalette(palette);
    }
}

void MainWindowFurniture::reshowDocumentButtonBar()
{
    QWidget* bar = panel("TXButtonBar1");
    bar->hide();
    bar->show();
}

void MainWindowFurniture::setStatusPanelText(const std::string& text) { statusText_->setText(latin1(text)); }

void MainWindowFurniture::setCaption(const std::string& caption)
{
    window_.setWindowTitle(toQt(caption));
}

// ---------------------------------------------------------------------------
// The documents' places and bars.
void MainWindowFurniture::placeWorkbookAndNotesOnSecondWindow()
{
    const DiagramSurfaceWidget& surface = window_.picwindow(1);
    // The divider and the second window's toolbar panel may just have come
    // back: the splitter and the window's pane are laid out first.
    diagramArea_.refresh();
    // activate() lays the pane out now instead of when the event loop gets to it, so the surface's
    // size read below is already the new one.
    if (QLayout* pane = surface.parentWidget()->layout()) pane->activate();
    // Shown in the second window, they cover its panes' place.
    const QRect rect = surface.isVisibleTo(&window_)
                           ? secondWindowDocumentsRect(QRect(surface.mapTo(client_, QPoint(0, 0)), surface.size()))
                           : window_.secondWindowPane().panesRect(*client_);
    for (size_t d : {size_t{2}, size_t{3}}) documents_[d]->widget().setGeometry(rect);
}

void MainWindowFurniture::attachDocumentBars(int32_t document)
{
    DocumentBars bars;
    bars.statusBar = client_->findChild<QLabel*>(QStringLiteral("TXStatusBar1"));
    bars.horizontalRuler = panel("TXRuler1_0");
    bars.verticalRuler = panel("TXRuler1_1");
    bars.buttonBar = panel("TXButtonBar1");
    // At most one document holds the bars, and the others are given an empty set. An index outside
    // 0 to 3 gives all four the empty set.
    for (int32_t d = 0; d < 4; ++d) documents_[static_cast<size_t>(d)]->attachBars(d == document ? bars : DocumentBars{});
}

// ---------------------------------------------------------------------------
// Events of the window and of the small panels.
void MainWindowFurniture::watchEvents()
{
    eventWatcher_ = std::make_unique<EventWatcher>([this](QObject* watched, QEvent* event) {
        return handleEvent(watched, event);
    });
    window_.installEventFilter(eventWatcher_.get());
    for (const char* name : {"picSymbol0", "pnlToolBar8", "picToolbarSpacingTextContainer0",
                             "picToolbarSpacingTextContainer1", "picMainDocumentButtonBarColor0",
                             "picMainDocumentButtonBarColor1"})
        panel(name)->installEventFilter(eventWatcher_.get());
}

bool MainWindowFurniture::handleEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == &window_) {
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowStateChange)
            windowPositionChanged();
        return false;
    }
    const QString name = watched->objectName();
    if (name == QLatin1String("picSymbol0") || name == QLatin1String("pnlToolBar8")) {
        // The panel keeps its presses; a left-button release over it is its click.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) return true;
        if (type == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const auto* widget = static_cast<QWidget*>(watched);
            // Qt keeps sending mouse events to the widget that took the press, so the release may
            // happen outside it; the rectangle test drops a press that was dragged away.
            if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint()))
                symbolPanelClicked();
            // Taking the release stops Qt from passing it on from picSymbol0 to its parent
            // pnlToolBar8, which is watched as well and would count the click a second time.
            return true;
        }
        return false;
    }
    if (name.startsWith(QLatin1String("picMainDocumentButtonBarColor"))) {
        // The second press of a double click comes as MouseButtonDblClick and passes through, so a
        // double click runs the command once.
        if (type != QEvent::MouseButtonPress) return false;
        documentColourSwatchPressed(name.endsWith(QLatin1Char('1')) ? 1 : 0);
        return true;
    }
    // By now only the two spacing boxes are left among the watched widgets.
    if (type == QEvent::Resize) centreSpacingLabel(static_cast<QWidget*>(watched));
    return false;
}

void MainWindowFurniture::documentColourSwatchPressed(int32_t swatch)
{
    const int32_t document = CurrentDocumentIndex();
    DocumentColourCommand(document, swatch);
    UpdateDocumentColorButtons(document);
    if (document >= 0) focusDocument(document);
}

void MainWindowFurniture::centreSpacingLabel(QWidget* box)
{
    auto* label = box->findChild<QLabel*>();
    if (!label) return;
    // A label taller than its box is cut to the box's height. With a box 20 high and a size hint
    // of 16, the label lands at y 2.
    const int height = std::min(box->height(), label->sizeHint().height());
    label->setGeometry(0, (box->height() - height) / 2, box->width(), height);
}

void MainWindowFurniture::windowPositionChanged()
{
    // Until tracking is on, moves and resizes are neither constrained nor stored.
    if (!programState().MainWindowTracking) return;
    RepaintMainWindowBars();
    const QRect now = window_.geometry();
    const WindowPlacement placed{now.x(), now.y(), now.width(), now.height()};
    const QScreen* screen = window_.screen();
    const WindowPlacement allowed =
        constrainWindowPlacement(placed, screen ? screen->size().width() : placed.width);
    // The corrected geometry raises a new move or resize event, and that pass does the storing;
    // nothing is stored for the refused placement.
    if (!(allowed == placed)) {
        window_.setGeometry(allowed.x, allowed.y, allowed.width, allowed.height);
        return; // the change comes back through here
    }
    AppSettings& app = programSettings().app;
    const Qt::WindowStates state = window_.windowState();
    // 0 is normal, 1 minimised and 2 maximised; minimised wins when both flags are set.
    app.MainWindowState = state.testFlag(Qt::WindowMinimized) ? 1 : state.testFlag(Qt::WindowMaximized) ? 2 : 0;
    // Position and size are stored only for a normal window, so the settings keep its last normal
    // place while it is minimised, maximised or full screen.
    if (app.MainWindowState != 0 || state.testFlag(Qt::WindowFullScreen)) return;
    const TwipsPerPixel& tpp = LayoutTwipsPerPixel();
    // Pixels become twips and fractions are cut off: at 15 twips to the pixel, x 100 is stored as
    // 1500.
    app.MainWindowLeft = static_cast<int32_t>(now.x() * tpp.x);
    app.MainWindowTop = static_cast<int32_t>(now.y() * tpp.y);
    app.MainWindowWidth = static_cast<int32_t>(now.width() * tpp.x);
    app.MainWindowHeight = static_cast<int32_t>(now.height() * tpp.y);
}

void MainWindowFurniture::RepaintMainWindowBars()
{
    if (!window_.isVisible() || !programState().StartupCompleted) return;
    const auto bars = mainWindowBarsToRepaint(MainDisplayType(), diagramDisplay().SplitScreen,
                                              SecondWindowType());
    // Unlike panel(), this searches the whole window and not just the client area, and a name with
    // no widget is skipped. The length is passed along because a string_view need not end in a
    // null character.
    for (std::string_view name : bars)
        if (auto* bar = window_.findChild<QWidget*>(QString::fromLatin1(name.data(), static_cast<int>(name.size()))))
            bar->update();
}

void MainWindowFurniture::setCurrentSymbolPicture(const QImage& picture)
{
    QWidget* frame = panel("picSymbol0");
    auto* image = frame->findChild<QLabel*>(QStringLiteral("picSymbol0Image"));
    if (!image) {
        image = new QLabel(frame);
        image->setObjectName(QStringLiteral("picSymbol0Image"));
        // Lets presses and releases fall through to picSymbol0, where the event watcher is
        // installed.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child added to a parent that is already visible stays hidden until it is shown.
        image->show();
    }
    image->setGeometry(frame->contentsRect());
    image->setPixmap(QPixmap::fromImage(picture));
}

void MainWindowFurniture::symbolPanelClicked()
{
    // The enabled state is checked by hand because event filters run for disabled widgets too.
    if (!panel("pnlToolBar8")->isEnabled() || InterfaceModeState().Mode != kEditingMode) return;
    if (!isPowerOff(GETGLBPOWERSWITCH()) || accessMode() != 0) return;
    if (MainCommands* commands = window_.commandBars().mainCommands()) commands->ViewCommand(4);
}

void MainWindowFurniture::applyInterfaceStates(const ControlStates& states)
{
    for (const ControlState& state : states) {
        // An entry without a value for enabled leaves its control as it is.
        if (!state.enabled) continue;
        if (state.control == control::kCurrentSymbolPanel) {
            panel("pnlToolBar8")->setEnabled(*state.enabled);
        } else if (state.control == control::kInterfaceModeToolbar) {
            if (QAction* item = modeToolbar_->item(state.item)) item->setEnabled(*state.enabled);
        }
    }
    // Window 0's synchronise button follows the access mode (UpdateWindowSyncButtons).
    if (findControlState(states, control::kWindowToolbar0, kSyncButtonPosition) != nullptr)
        window_.UpdateWindowSyncButtons();
}

void ApplyMainWindowStates(const ControlStates& states)
{
    // States that arrive before the furniture exists or after it is gone are dropped.
    if (MainWindowFurniture* furniture = furnitureSlot()) furniture->applyInterfaceStates(states);
}

} // namespace relaywright
