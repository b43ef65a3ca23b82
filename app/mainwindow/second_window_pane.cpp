/*
 * Builds and drives the widgets in the right half of the split main window: a menu bar and a tab
 * bar, over a stack of panes that covers the second diagram. The constructor makes the widgets and
 * then enters the object in secondWindowHost(), through which the rules call showPane, focusPane,
 * showTabs and buildMenu. In the other direction, a tab change passes through tabClicked to
 * SecondWindowTabSelectedChanged, and a menu choice goes to SecondWindowMenuCommand. fillingTabs_
 * keeps tab changes made by showTabs from being reported back. The engine reaches the two logs
 * through window ids that LogPane registers.
 */
#include "app/mainwindow/second_window_pane.h"

#include "app/circuit/log_lists.h"
#include "app/circuit/script_pane.h"
#include "app/dialogs/form_helpers.h"
#include "app/display/drag_driver.h"
#include "app/documents/document_views.h"
#include "app/editing/highlighted_area.h"
#include "app/help/active_help.h"
#include "app/mainwindow/event_watcher.h"
#include "app/mainwindow/main_views.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/properties_pane_widget.h"
#include "app/mainwindow/window_furniture.h"
#include "app/project/diagram_loading.h"
#include "engine/rw16.h"
#include "platform/user/user.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QTabBar>
#include <QTreeWidget>
#include <QToolBar>

namespace relaywright {

namespace {

// Twips are turned into pixels at 15 to the pixel, so 525 twips give 35.
constexpr int kWindowToolbarHeight = 35; // 525 twips
constexpr int kLogStatusLeft = 8;        // 120 twips
constexpr int kLogStatusHeight = 26;     // 390 twips


// A log list the engine writes into: listLog(n) as a registered list box.
class LogListBox : public user::ListBox {
public:
    explicit LogListBox(QListWidget& list) : list_(list) {}
    int count() const override { return list_.count(); }
    void insert(int index, const QString& text) override { list_.insertItem(index, text); }
    QString item(int index) const override
    {
        const QListWidgetItem* line = list_.item(index);
        return line ? line->text() : QString();
    }
    // takeItem hands the row over to the caller, so without the delete it would leak. An index
    // outside the list gives null, and nothing happens.
    void remove(int index) override { delete list_.takeItem(index); }
    void clear() override { list_.clear(); }

private:
    QListWidget& list_;
};

// The log's status panel: the engine sets its text.
class LogStatusLabel : public user::Window {
public:
    explicit LogStatusLabel(QLabel& label) : label_(label) {}
    QString text() const override { return label_.text(); }
    void setText(const QString& text) override { label_.setText(text); }

private:
    QLabel& label_;
};

// Items with these ids carry a check mark; an id such as 20 falls outside the range and gets none.
bool checkableMenuItem(int32_t id) { return (id >= 10 && id <= 16) || id == 30 || id == 31; }

} // namespace

// The contents of the two hosts, made by their rooms once those exist.
QWidget* activeHelpPaneContents(QWidget& host) { return CreateActiveHelpPane(&host); }

QWidget* simulationScriptPaneContents(QWidget& host)
{
    ScriptPane* pane = CreateScriptPane(&host);
    // The host passes its focus on to the script list, so focusPane can call setFocus on the host
    // without knowing what is inside it.
    host.setFocusProxy(pane->ctlistSimulationScript);
    return pane;
}

// ---------------------------------------------------------------------------
LogPane::LogPane(int32_t log, QWidget* parent) : QWidget(parent), log_(log)
{
    const bool simulation = log == kSimulationLogList;
    setObjectName(simulation ? QStringLiteral("picSimulationLog") : QStringLiteral("picTroubleshootingLog"));
    status_ = new QLabel(this);
    status_->setObjectName(simulation ? QStringLiteral("pnlSimulationLogStatus")
                                      : QStringLiteral("pnlTroubleshootingLogStatus"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("listLog%1").arg(log));
    list_->setUniformItemSizes(true);
    // The engine writes by window id, so each widget is wrapped in an adapter that holds a bare
    // reference to it, and SetLogWindows ties both ids to this log.
    listId_ = user::RegisterWindow(std::make_shared<LogListBox>(*list_));
    statusId_ = user::RegisterWindow(std::make_shared<LogStatusLabel>(*status_));
    SetLogWindows(log_, listId_, statusId_);
}

LogPane::~LogPane()
{
    // The log's windows are reset only while they are still this pane's, so another pane
    // registered since for the same log keeps its own. Both ids are unregistered here because the
    // adapters refer to child widgets that the QWidget destructor deletes after this body.
    if (LogListWindow(log_) == listId_) SetLogWindows(log_, 0, 0);
    user::UnregisterWindow(listId_);
    user::UnregisterWindow(statusId_);
}

void LogPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    status_->setGeometry(kLogStatusLeft, 0, width(), kLogStatusHeight);
    // A pane lower than the status line, say 20 pixels, gives the list a height of 0 instead of
    // -6.
    list_->setGeometry(0, kLogStatusHeight, width(), std::max(0, height() - kLogStatusHeight));
}

// ---------------------------------------------------------------------------
SecondWindowPane::SecondWindowPane(frmmain& window) : window_(window)
{
    QWidget* panel = window.windowToolbarPanel(1);
    menuBar_ = new QMenuBar(panel);
    menuBar_->setObjectName(QStringLiteral("SecondMenuBar"));
    menuBar_->setNativeMenuBar(false);
    tabBar_ = new QTabBar(panel);
    tabBar_->setObjectName(QStringLiteral("SecondTabToolBar"));
    tabBar_->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    tabBar_->setDrawBase(false);
    tabBar_->setExpanding(false);
    fillingTabs_ = true;
    for (const SecondWindowTabText& tab : kSecondWindowTabs) {
        const int index = tabBar_->addTab(toQt(tab.caption));
        tabBar_->setTabToolTip(index, toQt(tab.tip));
        tabBar_->setTabVisible(index, index == 0);
    }
    fillingTabs_ = false;
    // tabBarClicked comes before the currentChanged of the same press, so the flag is ready when
    // tabClicked reads it. A press on the tab already selected brings no currentChanged, and must
    // not leave the flag set for a later change made by the code.
    QObject::connect(tabBar_, &QTabBar::tabBarClicked, tabBar_, [this](int tab) {
        tabPressedByUser_ = tab != tabBar_->currentIndex() && QApplication::mouseButtons().testFlag(Qt::LeftButton);
    });
    QObject::connect(tabBar_, &QTabBar::currentChanged, tabBar_, [this](int tab) { tabClicked(tab); });
    // The bars fill the panel's top; the window toolbar's row sits below them.
    panel->installEventFilter(new EventWatcher(
        [this, panel](QObject*, QEvent* event) {
            if (event->type() == QEvent::Resize) {
                const int menuHeight = menuBar_->sizeHint().height();
                menuBar_->setGeometry(0, 0, panel->width(), menuHeight);
                tabBar_->setGeometry(0, menuHeight, panel->width(), tabBar_->sizeHint().height());
            }
            return false;
        },
        panel));

    // The panes cover the frame and the scroll bars of the second diagram window.
    QWidget* pane = window.picwindow(1).parentWidget();
    panes_ = new QWidget(pane);
    panes_->setObjectName(QStringLiteral("secondWindowPanes"));
    stack_ = new QStackedLayout(panes_);
    emptyPage_ = new QWidget(panes_);
    activeHelp_ = new QWidget(panes_);
    activeHelp_->setObjectName(QStringLiteral("picActiveHelp"));
    script_ = new QWidget(panes_);
    script_->setObjectName(QStringLiteral("picScript"));
    properties_ = new PropertiesPaneWidget(panes_);
    for (int32_t log : {kSimulationLogList, kTroubleshootingLogList})
        logs_[static_cast<size_t>(log)] = new LogPane(log, panes_);
    // The stack opens on the first page added, the empty one.
    for (QWidget* page : {emptyPage_, activeHelp_, static_cast<QWidget*>(properties_), script_,
                          static_cast<QWidget*>(logs_[0]), static_cast<QWidget*>(logs_[1])})
        stack_->addWidget(page);
    for (QWidget* host : {activeHelp_, script_}) {
        auto* fill = new QVBoxLayout(host);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    // A contents function may already have put its widget in the host's layout; indexOf finds it
    // then, and it is not added twice.
    for (auto [host, contents] : {std::pair{activeHelp_, &activeHelpPaneContents},
                                  std::pair{script_, &simulationScriptPaneContents}})
        if (QWidget* made = contents(*host); made && host->layout()->indexOf(made) < 0) host->layout()->addWidget(made);
    // Row 1, column 0, two rows and two columns: the panes share the grid cells of the diagram's
    // frame and scroll bars, so showPane has to hide one set when it shows the other.
    if (auto* grid = qobject_cast<QGridLayout*>(pane->layout())) grid->addWidget(panes_, 1, 0, 2, 2);
    panes_->hide();
    // The workbook and the notes shown here follow the panes' place.
    panes_->installEventFilter(new EventWatcher(
        [this](QObject*, QEvent* event) {
            const int32_t type = SecondWindowType();
            // The two document views are not pages of the stack, so no layout here moves them and
            // a resize must place them again.
            if (event->type() == QEvent::Resize && MainDisplayType() == kLadderDiagramView &&
                (type == kSecondWorkbook || type == kSecondNotes))
                window_.furniture().placeWorkbookAndNotesOnSecondWindow();
            return false;
        },
        panes_));

    diagramLoadWindowSteps().clearLogLists = [] {
        ClearLogList(kSimulationLogList);
        ClearLogList(kTroubleshootingLogList);
    };
    secondWindowHost() = this;
    buildMenu(secondWindowMenu(SecondWindowType(), SecondWindowAccess{}));
    fitToolbarPanel();
}

SecondWindowPane::~SecondWindowPane()
{
    if (secondWindowHost() == this) secondWindowHost() = nullptr;
    diagramLoadWindowSteps().clearLogLists = nullptr;
}

QWidget& SecondWindowPane::pane(int32_t type) const
{
    switch (type) {
    case kSecondActiveHelp: return *activeHelp_;
    case kSecondProperties: return *properties_;
    case kSecondSimulationLog: return *logs_[0];
    case kSecondSimulationScript: return *script_;
    case kSecondTroubleshootingLog: return *logs_[1];
    // Types 0, 3 and 4 have no page of their own: the diagram lies outside the stack, and the
    // workbook and notes views are laid over the empty page.
    default: return *emptyPage_;
    }
}

QRect SecondWindowPane::panesRect(const QWidget& clientArea) const
{
    return QRect(panes_->mapTo(&clientArea, QPoint(0, 0)), panes_->size());
}

void SecondWindowPane::fitToolbarPanel()
{
    // isVisibleTo tells whether the panes would show once the window does, so the height also
    // comes out right before the window is on screen. With bars 50 pixels high, the panel gets 85
    // for the diagram, which needs the toolbar row, and 50 otherwise.
    const bool diagram = SecondWindowType() == kSecondLadderDiagram && !panes_->isVisibleTo(&window_);
    const int header = menuBar_->sizeHint().height() + tabBar_->sizeHint().height();
    QWidget* panel = window_.windowToolbarPanel(1);
    panel->setFixedHeight(header + (diagram ? kWindowToolbarHeight : 0));
    if (QLayout* row = panel->layout()) row->setContentsMargins(0, header, 0, 0);
}

void SecondWindowPane::showPane(int32_t type)
{
    const bool diagram = type == kSecondLadderDiagram;
    for (QWidget* part : {static_cast<QWidget*>(&window_.picwindow(1)), static_cast<QWidget*>(&window_.VScrollWindow(1)),
                          static_cast<QWidget*>(&window_.HScrollWindow(1)), static_cast<QWidget*>(&window_.cttbWindow(1))})
        part->setVisible(diagram);
    // Type -1 fails this test and the diagram test, so both sets are hidden. This has to come
    // before fitToolbarPanel, which reads the panes' visibility.
    panes_->setVisible(type > kSecondLadderDiagram && type < kSecondWindowTabCount);
    if (panes_->isVisibleTo(&window_)) stack_->setCurrentWidget(&pane(type));
    fitToolbarPanel();
    // With another main view the document views keep the place and visibility they have.
    if (MainDisplayType() != kLadderDiagramView) return;
    MainWindowFurniture& furniture = window_.furniture();
    for (int32_t document : {2, 3}) {
        QWidget& view = furniture.documentView(document).widget();
        // Document 2 goes with type 3, the workbook, and document 3 with type 4, the notes;
        // focusPane uses the same offset.
        const bool shown = type == document + 1;
        view.setVisible(shown);
        if (!shown) continue;
        furniture.placeWorkbookAndNotesOnSecondWindow();
        view.raise();
        if (view.isEnabled()) furniture.documentView(document).refresh();
    }
}

void SecondWindowPane::focusPane(int32_t type)
{
    if (type == kSecondWorkbook || type == kSecondNotes) {
        window_.furniture().focusDocument(type - 1);
        return;
    }
    if (type == kSecondSimulationLog || type == kSecondTroubleshootingLog) {
        logs_[type == kSecondSimulationLog ? 0 : 1]->list().setFocus();
        return;
    }
    pane(type).setFocus();
}

void SecondWindowPane::showTabs(const std::array<bool, kSecondWindowTabCount>& visible, int32_t selected)
{
    // Hiding the selected tab makes QTabBar select another and emit currentChanged. The flag makes
    // tabClicked ignore that, and the selection made below.
    fillingTabs_ = true;
    for (int n = 0; n < kSecondWindowTabCount; ++n) tabBar_->setTabVisible(n, visible[static_cast<size_t>(n)]);
    if (selected >= 0) tabBar_->setCurrentIndex(selected);
    fillingTabs_ = false;
}

void SecondWindowPane::buildMenu(const std::vector<SecondWindowMenuPopup>& popups)
{
    // A menu's own command may rebuild the bar: the old menus go once it has returned.
    for (QAction* action : menuBar_->actions()) {
        menuBar_->removeAction(action);
        if (QMenu* menu = action->menu()) menu->deleteLater();
    }
    for (const SecondWindowMenuPopup& popup : popups) {
        QMenu* menu = menuBar_->addMenu(toQt(popup.caption));
        menu->setEnabled(popup.enabled);
        for (const SecondWindowMenuItem& item : popup.items) {
            if (item.beginGroup && !menu->actions().isEmpty()) menu->addSeparator();
            QAction* action = menu->addAction(toQt(item.caption));
            action->setData(item.id);
            action->setVisible(item.visible);
            action->setCheckable(checkableMenuItem(item.id));
            // The id is copied into the lambda because popups belongs to the caller and may be
            // gone when the item is chosen.
            QObject::connect(action, &QAction::triggered, menuBar_, [id = item.id] { SecondWindowMenuCommand(id); });
        }
        // Qt flips the mark of a checkable item when it is chosen, so the marks are read again
        // from the settings each time the popup opens.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
            for (QAction* action : menu->actions())
                if (action->isCheckable()) action->setChecked(secondWindowMenuItemChecked(action->data().toInt()));
        });
    }
}

bool SecondWindowPane::dragFromWindow0() const
{
    // widgetAt gives the topmost widget under the pointer at this moment, so a button held down
    // over anything but diagram window 0 gives false.
    return GETMOUSEBUTTON() != 0 && QApplication::widgetAt(cursorPosition()) == &window_.picwindow(0);
}

void SecondWindowPane::redrawSecondDiagram() { DISPLAYSCREEN(1, 1, engineValues(highlightedArea()).data()); }

void SecondWindowPane::tabClicked(int32_t tab)
{
    if (fillingTabs_ || tabBar_->count() < kSecondWindowTabCount) return;
    // The flag serves one change. It is cleared before the call, so a tab change that the rules
    // cause in turn is not taken for a click.
    const bool byUser = tabPressedByUser_;
    tabPressedByUser_ = false;
    SecondWindowTabSelectedChanged(tab, byUser);
}

} // namespace relaywright
