#pragma once
// The script pane picSimulationScript: the toolbar cttoolbarSimulationScript
// (22 positions) above the list ctlistSimulationScript (a check box and six
// columns a line, multiple selection, each line in its colour entry). The
// widget is a view: it shows `scriptToolbar()` and `scriptList()` and hands
// every click, check, key and selection to the handlers of script_commands.h.
// The main window's second-window area hosts it (CreateScriptPane).

#include <QWidget>

class QFrame;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;

#include <array>
#include <cstdint>

namespace relaywright {

class ScriptPane : public QWidget {
public:
    explicit ScriptPane(QWidget* parent = nullptr);
    ~ScriptPane() override;

    QToolBar* cttoolbarSimulationScript = nullptr;
    QTreeWidget* ctlistSimulationScript = nullptr;
    QFrame* lineTopBorder = nullptr;
    // The toolbar's items by position (1..22; separators too).
    QAction* item(int32_t position) const;

    // Shows the list and the toolbar as they stand.
    void showListState();
    void showToolbarState();
    void ApplyColors();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    void buildList();
    void layOut();
    void selectionChangedByUser();
    // The widget's current line into the list's state.
    void takeCurrentLine();
    void itemChangedByUser(QTreeWidgetItem* item);

    std::array<QAction*, 23> items_{};
    bool showing_ = false; // the program is setting the widgets
};

// Creates the pane inside `parent` (filling it) and connects it to the
// script list and toolbar.
ScriptPane* CreateScriptPane(QWidget* parent);

} // namespace relaywright
