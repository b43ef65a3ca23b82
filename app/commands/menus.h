#pragma once
// The main window's command bars: the menu bar with the diagram and document
// menu sets, the main tab bar, the edit toolbar and the Ctrl keys, all built
// from the command table. Every click and key enters the one dispatch; popups
// refresh as they open; the enable rules' results are applied to the controls
// that exist.

#include "app/commands/commands.h"
#include "app/commands/enable_rules.h"

#include <QObject>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QEvent;
class QMainWindow;
class QMenu;
class QShortcut;
class QTabBar;
class QToolBar;
class QWidget;

namespace relaywright {

class EditToolbar;

class MainCommandBars : public QObject {
public:
    // Commands run through `handlers`; the state for the guards and rules
    // comes from `reader`. Without handlers the program's MainCommands run.
    explicit MainCommandBars(QMainWindow& window, std::unique_ptr<CommandHandlers> handlers = nullptr,
                             CommandDispatch::StateReader reader = readCommandState);
    ~MainCommandBars() override;

    // Builds the tab bar, the menu bar, the edit toolbar and the Ctrl keys (once).
    void BuildMainMenu();
    void SetMenusForDisplayType(int32_t displayType);
    // The one interface refresh (see commands_services.h).
    void UpdateInterfaceState(int32_t powerState, int32_t layerReset);
    // Applies rule results to the controls that exist; answers how many were
    // applied (the others' controls are not built yet).
    size_t apply(const ControlStates& states);

    // The popup-opening event.
    void PopupOpening(int32_t popupId, QWidget* popupWindow);

    CommandDispatch& dispatch() { return *dispatch_; }
    MainCommands* mainCommands() { return mainCommands_; }
    // The menu control of `id` (a popup's own action for a popup), nullptr when none.
    QAction* control(int32_t id) const;
    QMenu* popup(int32_t id) const;
    QTabBar& tabBar() const { return *tabBar_; }
    QToolBar& tabToolBar() const { return *tabToolBar_; }
    EditToolbar& editToolbar() const { return *editToolbar_; }
    bool editToolbarBuilt() const { return editToolbar_ != nullptr; }
    // What Ctrl+letter does (the shortcut's handler).
    bool pressCtrlKey(char letter);
    // A click of the edit toolbar's button at `position`: its command through
    // the dispatch, then the button's active-help topic.
    void MainToolbarCommand(int32_t position);
    void closeWindow();

    int32_t LastPopupId = 0;
    std::vector<QWidget*> OpenPopupWindows;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTabBar();
    void buildMenus();
    void buildCtrlKeys();
    void refreshWireColourItems(const CommandState& state);

    QMainWindow& window_;
    std::unique_ptr<CommandHandlers> handlers_;
    MainCommands* mainCommands_ = nullptr;
    CommandDispatch::StateReader reader_;
    std::unique_ptr<CommandDispatch> dispatch_;
    bool built_ = false;
    QTabBar* tabBar_ = nullptr;
    QToolBar* tabToolBar_ = nullptr;
    EditToolbar* editToolbar_ = nullptr;
    std::map<int32_t, QAction*> controls_;
    std::map<int32_t, QMenu*> popups_;
    std::vector<QShortcut*> shortcuts_;
};

// The command bars of the main window, nullptr while there is none.
MainCommandBars* activeCommandBars();

} // namespace relaywright
