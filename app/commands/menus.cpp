/*
 * Builds the main window's tab bar, menus, edit toolbar and Ctrl keys, and sends their clicks and
 * keys to one CommandDispatch. Menu rows of the command table become actions and popups that are
 * found again by id. State comes back the other way: a rule function turns a CommandState snapshot
 * into control states, and apply writes them to the widgets, when a popup opens or
 * UpdateInterfaceState is called. BuildMainMenu must run first, as lookups by id find nothing
 * before it.
 */
#include "app/commands/menus.h"

#include "app/editing/in_place_text.h"
#include "app/editing/undo_service.h"

#include "app/commands/commands_services.h"
#include "app/commands/toolbars.h"
#include "app/display/main_view_state.h"
#include "app/documents/document_events.h"
#include "app/editing/wire_colour_items.h"
#include "app/help/active_help.h"
#include "app/project/recent_files.h"
#include "app/text/qt_text.h"
#include "engine/rw16.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTabBar>
#include <QToolBar>
#include <QWindow>

namespace relaywright {

namespace {

// Holds the object built last; an older one that is destroyed later leaves the entry alone.
MainCommandBars*& activeBars()
{
    static MainCommandBars* bars = nullptr;
    return bars;
}

// A string_view need not end in a zero byte, so its length is passed along.
QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// A menu item's text: its caption, and its Ctrl key shown at the right.
QString itemText(const CommandRow& row, std::string_view caption)
{
    QString text = latin1(caption);
    // The tab makes Qt show the key in the menu's right column. It is text only: the working
    // shortcut comes from buildCtrlKeys, and giving the action one as well would make the key
    // ambiguous.
    if (row.ctrlKey != 0) text += QStringLiteral("\tCtrl+") + QChar(row.ctrlKey);
    return text;
}

QFont commandBarFont()
{
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setPointSize(10);
    return font;
}

// A click of a checkable item leaves its check to the command.
void undoOwnToggle(QAction* action, bool checked)
{
    // Qt has flipped the check before the click arrives, so the old value is the opposite of
    // checked: a ticked item sends false and is set back to true. The rules then set the tick that
    // matches the real state.
    if (!action->isCheckable()) return;
    const QSignalBlocker blocker(action);
    action->setChecked(!checked);
}

} // namespace

MainCommandBars* activeCommandBars() { return activeBars(); }

MainCommandBars::MainCommandBars(QMainWindow& window, std::unique_ptr<CommandHandlers> handlers,
                                 CommandDispatch::StateReader reader)
    : window_(window), handlers_(std::move(handlers)), reader_(std::move(reader))
{
    // Without handlers from the caller the real commands are used. mainCommands_ is a plain
    // pointer to them, taken before ownership moves to handlers_.
    if (!handlers_) {
        auto commands = std::make_unique<MainCommands>();
        mainCommands_ = commands.get();
        handlers_ = std::move(commands);
    }
    // Comes after the choice above because the dispatcher is given the object handlers_ points to.
    dispatch_ = std::make_unique<CommandDispatch>(*handlers_, reader_);
    activeBars() = this;
}

MainCommandBars::~MainCommandBars()
{
    // If a newer object has taken over, the writer may be its own and must stay. Otherwise the
    // writer is removed, because it captured this object.
    if (activeBars() != this) return;
    activeBars() = nullptr;
    if (built_) SetRecentFileMenuItemWriter(nullptr);
}

void MainCommandBars::BuildMainMenu()
{
    // A second call would double the bars and connect everything again.
    if (built_) return;
    built_ = true;
    buildTabBar();
    buildMenus();
    editToolbar_ = new EditToolbar(&window_, [this](int32_t position) { MainToolbarCommand(position); });
    // Puts the edit toolbar in a row of its own below the tabs.
    window_.addToolBarBreak();
    window_.addToolBar(Qt::TopToolBarArea, editToolbar_);
    buildCtrlKeys();
    // The undo items show the undo service's state, not a rule's.
    RefreshUndoRedoMenuItems();
    tabToolBar_->show();
    // Needs the filled controls_ map, so it follows buildMenus; it also binds the Ctrl keys for
    // the view shown at the start.
    SetMenusForDisplayType(MainDisplayType());
    SetRecentFileMenuItemWriter([this](int32_t command, const std::string& caption, bool visible) {
        if (QAction* action = control(command)) {
            action->setText(toQt(caption));
            action->setVisible(visible);
        }
    });
}

void MainCommandBars::buildTabBar()
{
    tabToolBar_ = new QToolBar(QStringLiteral("Standard Tabbed Toolbar"), &window_);
    tabToolBar_->setObjectName(QStringLiteral("MainTabToolBar"));
    tabToolBar_->setMovable(false);
    tabToolBar_->setFloatable(false);
    tabToolBar_->hide(); // the tab-change handler ignores changes while hidden
    tabBar_ = new QTabBar(tabToolBar_);
    tabBar_->setFont(commandBarFont());
    tabBar_->setDrawBase(false);
    tabBar_->setExpanding(false);
    for (const MainTab& tab : mainTabs()) {
        const int index = tabBar_->addTab(latin1(tab.caption));
        tabBar_->setTabToolTip(index, latin1(tab.tip));
    }
    tabToolBar_->addWidget(tabBar_);
    window_.addToolBar(Qt::TopToolBarArea, tabToolBar_);
    // Connected after the tabs are added, since the first one added becomes current at once and
    // would be reported as a selection.
    connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) {
        // The step is looked up at each change, so it may be set after the bar is built; while it
        // is unset, a change does nothing.
        if (const auto& selected = commandWindowSteps().mainTabSelected)
            selected(tabBar_->tabText(index).toStdString(), tabToolBar_->isVisible());
    });
}

namespace {

// Active help's hover state: the id of the highlighted item (its name is
// "command<id>") and the bar or popup that shows it.
void menuItemHighlighted(const QAction* item, const QWidget* window)
{
    const QString name = item != nullptr ? item->objectName() : QString();
    // Separators and other unnamed actions stop here. For "command138", cutting the 7 letters of
    // "command" leaves 138.
    if (!name.startsWith(QStringLiteral("command"))) return;
    activeHelpHover().mainMenu.highlight(name.mid(7).toInt(), window);
}

} // namespace

void MainCommandBars::buildMenus()
{
    QMenuBar* bar = window_.menuBar();
    bar->setObjectName(QStringLiteral("commandbarMainMenu"));
    bar->setFont(commandBarFont());
    connect(bar, &QMenuBar::hovered, this, [bar](QAction* item) { menuItemHighlighted(item, bar); });
    // Table order matters: a popup's row must come before its children, because the parent is
    // looked up among the popups already built. A child that came first would find none and land
    // on the menu bar.
    for (const CommandRow& row : commandTable()) {
        if (row.bar != CommandBar::MainMenu || (row.initial & kBuiltOnOpen) != 0) continue;
        QMenu* parent = row.parent == 0 ? nullptr : popup(row.parent);
        // A group gets its line only if something stands above it, so no menu opens with a
        // separator.
        if (parent != nullptr && row.beginGroup && !parent->actions().isEmpty()) parent->addSeparator();
        QAction* action = nullptr;
        const int32_t id = row.id;
        if (row.kind == CommandKind::Popup) {
            QMenu* menu = parent ? parent->addMenu(latin1(row.caption)) : bar->addMenu(latin1(row.caption));
            menu->setFont(commandBarFont());
            menu->setObjectName(QStringLiteral("popup%1").arg(id));
            connect(menu, &QMenu::aboutToShow, this, [this, id, menu] { PopupOpening(id, menu); });
            connect(menu, &QMenu::hovered, this, [menu](QAction* item) { menuItemHighlighted(item, menu); });
            popups_[id] = menu;
            action = menu->menuAction();
        } else {
            action = parent ? parent->addAction(itemText(row, row.caption)) : bar->addAction(latin1(row.caption));
            // The old check is restored before the command runs, so the command sees the item as
            // it was. An action without data passes 0 as the argument.
            connect(action, &QAction::triggered, this, [this, id, action](bool checked) {
                undoOwnToggle(action, checked);
                dispatch_->Execute(CommandBar::MainMenu, id, action->data().toInt());
            });
        }
        action->setObjectName(QStringLiteral("command%1").arg(id));
        // Items that start unchecked become checkable later, when a rule first gives them a check
        // in apply.
        if ((row.initial & kStartsChecked) != 0) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if ((row.initial & kStartsHidden) != 0) action->setVisible(false);
        // A popup's own action is entered as well, so rules can hide or disable a whole menu by
        // its id.
        controls_[id] = action;
    }
}

void MainCommandBars::buildCtrlKeys()
{
    // Several rows may share a letter, and the map reduces them to one shortcut, as two on the
    // same key would block each other. Which command the letter runs is left to the dispatcher.
    std::map<char, bool> letters;
    for (const CommandRow& row : commandTable())
        if (row.ctrlKey != 0) letters[row.ctrlKey] = true;
    for (const auto& [letter, unused] : letters) {
        const char key = letter;
        // Qt's key codes for capital letters equal their character codes, so the letters in the
        // table must be capitals.
        auto* shortcut = new QShortcut(QKeySequence(static_cast<int>(Qt::CTRL) | static_cast<int>(key)), &window_);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, key] { pressCtrlKey(key); });
        shortcuts_.push_back(shortcut);
    }
    // Qt keeps a window's shortcuts working while one of its tool windows is
    // active, so a key both bind (the library window's Ctrl+C) would be
    // ambiguous and do nothing. The main window's keys act only while it is
    // the active window: they are switched as each key comes, before Qt looks
    // for its shortcut.
    QCoreApplication::instance()->installEventFilter(this);
}

namespace {

// The menu of `window`'s own menu bar whose letter (Alt and the letter) the
// key is; nullptr for any other key or window.
QAction* ownMenuOfKey(const QWidget* window, const QKeyEvent& key)
{
    if (!window || !(key.modifiers() & Qt::AltModifier)) return nullptr;
    const auto* bar = window->findChild<QMenuBar*>();
    if (!bar || !bar->isVisible()) return nullptr;
    // The whole combination is compared, modifiers included: "&File" gives Alt+F, which
    // Alt+Shift+F does not match.
    const QKeySequence pressed(key.keyCombination());
    for (QAction* action : bar->actions())
        if (action->menu() && action->isVisible() && action->isEnabled() &&
            QKeySequence::mnemonic(action->text()) == pressed)
            return action;
    return nullptr;
}

} // namespace

bool MainCommandBars::eventFilter(QObject*, QEvent* event)
{
    // The filter sits on the application and sees the events of all its objects, so other types
    // leave at once.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    // As Qt finds the window a key goes to: the active window, else the focus window.
    QWidget* active = QApplication::activeWindow();
    const QWindow* focus = QGuiApplication::focusWindow();
    const bool ours = active ? active == &window_ : focus && focus == window_.windowHandle();
    // Qt sends the override before it looks for a shortcut, so switching here takes effect for
    // this very key; at the key press it would be too late.
    if (event->type() == QEvent::ShortcutOverride)
        for (QShortcut* shortcut : shortcuts_) shortcut->setEnabled(ours);
    if (ours) return false;
    // The main window's menu letters stay live while a tool window of it is
    // active, so Alt and a letter both menu bars have opened either menu: the
    // active window's own opens. The override keeps Qt's shortcuts out; the
    // press opens the menu.
    QAction* menu = ownMenuOfKey(active, *static_cast<QKeyEvent*>(event));
    // A menu found here also proves that active is not null and has a menu bar, which the lines
    // below rely on.
    if (!menu) return false;
    event->accept();
    if (event->type() == QEvent::KeyPress) active->findChild<QMenuBar*>()->setActiveAction(menu);
    return true;
}

bool MainCommandBars::pressCtrlKey(char letter) { return dispatch_->ExecuteCtrlKey(letter); }

void MainCommandBars::MainToolbarCommand(int32_t position)
{
    constexpr int32_t kEditToolbarHelpGroup = 6;
    const int32_t id = editToolbarIdAt(position);
    // The command runs before its help topic is shown, so the topic id is fetched after any change
    // the command makes.
    dispatch_->Execute(CommandBar::EditToolbar, id);
    ShowActiveHelpTopic(GETACTIVEHELPID(kEditToolbarHelpGroup, 0, id, 0, 0));
}

QAction* MainCommandBars::control(int32_t id) const
{
    // Uses find because the index operator would insert an empty entry for an unknown id; callers
    // must expect nullptr.
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

QMenu* MainCommandBars::popup(int32_t id) const
{
    const auto found = popups_.find(id);
    return found == popups_.end() ? nullptr : found->second;
}

void MainCommandBars::SetMenusForDisplayType(int32_t displayType)
{
    const CommandState state = reader_();
    // No answer from the rule means the item doesn't depend on the view, and its visibility stays
    // as it is.
    for (const auto& [id, action] : controls_)
        if (const std::optional<bool> visible = menuVisibleForDisplayType(id, displayType, state)) action->setVisible(*visible);
    dispatch_->BindCtrlKeys(displayType);
}

// Returns how many states reached a control: with three states and one unknown id the result is 2.
// Fields a state leaves unset are not touched. Drawing toolbar states are passed on and counted
// even when no step is set to receive them.
size_t MainCommandBars::apply(const ControlStates& states)
{
    size_t applied = 0;
    for (const ControlState& state : states) {
        QAction* action = nullptr;
        if (state.control == control::kDrawingToolbar) {
            if (const auto& apply = commandWindowSteps().applyDrawingToolbarState) apply(state);
            ++applied;
            continue;
        }
        // A tab number at or past the tab count matches no branch, so action stays null and the
        // state is skipped.
        if (state.control == control::kMainMenu) action = control(state.item);
        else if (state.control == control::kEditToolbar && editToolbar_) action = editToolbar_->item(state.item);
        else if (state.control == control::kTabBar && tabBar_ && state.item < tabBar_->count()) {
            if (state.visible) tabBar_->setTabVisible(state.item, *state.visible);
            if (state.enabled) tabBar_->setTabEnabled(state.item, *state.enabled);
            ++applied;
            continue;
        }
        if (action == nullptr) continue;
        if (state.enabled) action->setEnabled(*state.enabled);
        if (state.visible) action->setVisible(*state.visible);
        if (state.checked) {
            // An action shows a check only when it is checkable. The change emits no triggered
            // signal, so no command runs.
            action->setCheckable(true);
            action->setChecked(*state.checked);
        }
        if (state.caption) {
            // Setting the text replaces all of it, so the Ctrl key part must be added to the new
            // caption again.
            const CommandRow* row = findCommand(CommandBar::MainMenu, state.item);
            action->setText(row ? itemText(*row, *state.caption) : latin1(*state.caption));
        }
        if (state.tip) action->setToolTip(latin1(*state.tip));
        ++applied;
    }
    return applied;
}

void MainCommandBars::PopupOpening(int32_t popupId, QWidget* popupWindow)
{
    if (popupWindow == nullptr || popupWindow == tabToolBar_ || popupWindow == tabBar_) return;
    LastPopupId = popupId;
    // A window is listed once however often it opens, while LastPopupId is set at each opening.
    if (std::find(OpenPopupWindows.begin(), OpenPopupWindows.end(), popupWindow) == OpenPopupWindows.end())
        OpenPopupWindows.push_back(popupWindow);
    const relaywright::PopupOpening rule = popupOpeningRule(popupId);
    // Edits are ended before the state is read, so the menu reflects their result.
    if (rule.commitEdits) EndInPlaceTextEdits();
    if (rule.refresh == PopupRefresh::None) return;
    const CommandState state = reader_();
    switch (rule.refresh) {
    case PopupRefresh::FileMenu: apply(fileMenuRules(state)); break;
    case PopupRefresh::EditMenu:
        apply(editMenuRules(state));
        // Must follow apply, which has just decided whether the submenu is enabled; a disabled one
        // can't be opened and keeps its old items.
        if (QAction* wireColours = control(138); wireColours && wireColours->isEnabled()) refreshWireColourItems(state);
        break;
    case PopupRefresh::ViewMenu: apply(viewMenuRules(state)); break;
    case PopupRefresh::OptionsMenu: apply(optionsMenuRules(state)); break;
    case PopupRefresh::WireColorsMenu: apply(wireColorsMenuRules(state)); break;
    // Document menus depend on the current document, so they read its state instead of the
    // snapshot above.
    case PopupRefresh::DocumentMenu: apply(documentPopupRules(popupId, readDocumentState(CurrentDocumentIndex()))); break;
    case PopupRefresh::None: break;
    }
}

void MainCommandBars::refreshWireColourItems(const CommandState& state)
{
    QMenu* menu = popup(138);
    // Deletes the items of the last opening, which the menu owns. They are not entered in
    // controls_, so no pointer to them is left there.
    menu->clear();
    for (const WireColourItem& item : wireColourItems(state.wireStyleNames)) {
        QAction* action = menu->addAction(latin1(item.caption));
        action->setData(item.styleIndex);
        action->setObjectName(QStringLiteral("command%1").arg(kWireColourItemId));
        // All these items share one command id and differ by style index, which is copied so that
        // the connection doesn't refer to the loop's item.
        const int32_t style = item.styleIndex;
        connect(action, &QAction::triggered, this,
                [this, style] { dispatch_->Execute(CommandBar::MainMenu, kWireColourItemId, style); });
    }
}

void MainCommandBars::UpdateInterfaceState(int32_t powerState, int32_t layerReset)
{
    // One snapshot serves both the rules and the side effects, which run once the controls show
    // the new state.
    const CommandState state = reader_();
    const ControlStates states = interfaceStateRules(
        state, powerState, layerReset, {false, state.gridVisible, state.gridLocked, state.drawingVisible, state.drawingLocked});
    apply(states);
    applyInterfaceSideEffects(state, states);
}

void MainCommandBars::closeWindow() { window_.close(); }

} // namespace relaywright
