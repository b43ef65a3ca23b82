#pragma once
// The widgets of the second window (see second_window.h for its rules): the
// menu bar and the tab bar `SecondWindowTabToolBar` at the top of the second
// window's toolbar panel, and the panes that cover the second diagram
// window's frame and scroll bars when another tab is chosen: the active-help
// host, the properties pane, the two log panes and the simulation script
// host. The workbook and the notes are the documents' own views, laid over
// the same place.
//
// The active-help text and the simulation script pane are built by their
// own rooms: `activeHelpPaneContents` and `simulationScriptPaneContents`
// make their widgets inside the hosts.

#include "app/mainwindow/second_window.h"
#include "platform/user/user.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QListWidget;
class QMenuBar;
class QStackedLayout;
class QTabBar;

namespace relaywright {

class frmmain;
class PropertiesPaneWidget;

// The contents of the active-help and script hosts, made inside `host` (in
// its layout or not); nullptr leaves the host empty.
QWidget* activeHelpPaneContents(QWidget& host);
QWidget* simulationScriptPaneContents(QWidget& host);

// picSimulationLog / picTroubleshootingLog: the status panel over the list
// listLog(n); both are registered windows the engine writes into.
class LogPane : public QWidget {
public:
    LogPane(int32_t log, QWidget* parent);
    ~LogPane() override;
    QListWidget& list() const { return *list_; }
    QLabel& status() const { return *status_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int32_t log_;
    QLabel* status_;
    QListWidget* list_;
    user::HWND listId_ = 0, statusId_ = 0;
};

class SecondWindowPane : public SecondWindowHost {
public:
    // Builds the bars inside the second window's toolbar panel and the panes
    // over its frame (BuildSecondaryWindowToolbar).
    explicit SecondWindowPane(frmmain& window);
    ~SecondWindowPane() override;

    void showPane(int32_t type) override;
    void focusPane(int32_t type) override;
    void showTabs(const std::array<bool, kSecondWindowTabCount>& visible, int32_t selected) override;
    void buildMenu(const std::vector<SecondWindowMenuPopup>& popups) override;
    bool dragFromWindow0() const override;
    void redrawSecondDiagram() override;

    // Controls by their form names (tests).
    QTabBar& tabBar() const { return *tabBar_; }
    QMenuBar& menuBar() const { return *menuBar_; }
    QWidget& pane(int32_t type) const;
    LogPane& logPane(int32_t log) const { return *logs_.at(static_cast<size_t>(log)); }
    PropertiesPaneWidget& properties() const { return *properties_; }
    // The place of the panes in the main window's client area (the workbook
    // and notes go there).
    QRect panesRect(const QWidget& clientArea) const;

private:
    void tabClicked(int32_t tab);
    void fitToolbarPanel();

    frmmain& window_;
    QMenuBar* menuBar_ = nullptr;
    QTabBar* tabBar_ = nullptr;
    QWidget* panes_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    QWidget* activeHelp_ = nullptr;
    QWidget* script_ = nullptr;
    PropertiesPaneWidget* properties_ = nullptr;
    std::array<LogPane*, 2> logs_{};
    bool fillingTabs_ = false;
    bool tabPressedByUser_ = false;
};

} // namespace relaywright
