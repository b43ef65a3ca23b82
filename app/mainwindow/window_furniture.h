#pragma once
// The fixed furniture of the main window: the client area with the tool bar
// panel (power switch panel, edit and layer toolbars, interface-mode toolbar,
// the lower row's toolbars, current-symbol panel), the diagram area, the
// status panels and the document area in front of the diagram windows.
// Panels whose contents belong to later work are empty frames with their
// names. The furniture is the main views' host and fills the interface-mode
// services that need its widgets.

#include "app/commands/enable_rules.h"
#include "app/commands/toolbars.h"
#include "app/mainwindow/main_views.h"
#include "app/mainwindow/window_layout.h"

#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QToolBar>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QLabel;
class QAction;

namespace relaywright {

class DiagramSplitter;
class DocumentView;
class frmmain;

// cttoolbarInterfaceModes: three buttons, one pressed; a click reports its
// item and leaves the pressed state to SetInterfaceMode.
class InterfaceModeToolbar : public PositionToolBar {
public:
    InterfaceModeToolbar(QWidget* parent, std::function<void(int32_t item)> click);
    QAction* item(int32_t item) const;
    bool itemPressed(int32_t item) const;
    // ReleaseInterfaceModeButtons(item), then presses `item` (1..3).
    void pressItem(int32_t item);

private:
    std::array<QAction*, 4> items_{};
};

// The picture of an interface-mode button.
QIcon interfaceModeIcon(int32_t item, int size);

class MainWindowFurniture : public MainViewHost {
public:
    // Builds the client area of `window` around its diagram splitter.
    MainWindowFurniture(frmmain& window, DiagramSplitter& diagramArea);
    ~MainWindowFurniture() override;

    QWidget& clientArea() const { return *client_; }
    // Moves the edit toolbar into the upper row (once the command bars are built).
    void adoptEditToolbar(QToolBar& editToolbar);

    // SetStaticControlPositions: answers false when nothing was laid out
    // (same screen size and no force).
    bool SetStaticControlPositions(bool force);
    void SetDynamicControlPositions();
    void ArrangeModeToolbars(int32_t mode, bool hideAll);
    void layOut(); // after every size change of the client area

    // MainViewHost
    void showMainViewControls(const MainViewControls& controls, int32_t secondWindowType) override;
    void LayoutDocumentArea() override;
    void focusDocument(int32_t document) override;
    void setDocumentColourBoxes(const QColor& textColour, const QColor& backColour) override;
    void reshowDocumentButtonBar() override;
    void setStatusPanelText(const std::string& text) override;
    void setCaption(const std::string& caption) override;
    void placeWorkbookAndNotesOnSecondWindow() override;
    void attachDocumentBars(int32_t document) override;

    // Repaints the bars of the shown view (after a change of the window's
    // position); only while the window is visible and the start-up is complete.
    void RepaintMainWindowBars();
    // The window-position hook: keeps the window at least 700 x 350, at most
    // the screen's width plus 8 and below the screen's top, and remembers its
    // normal placement for the settings.
    void windowPositionChanged();
    // The current-symbol panel's click: the symbol library, in mode 0 with
    // the power off and the diagram open to changes of access.
    void symbolPanelClicked();
    // The interface refresh's states of the current-symbol panel, the
    // interface-mode toolbar's items and window 0's synchronise button.
    void applyInterfaceStates(const ControlStates& states);
    // The symbol library's selected symbol as the current-symbol picture
    // (picSymbol(0)), drawn at the picture's top-left corner.
    void setCurrentSymbolPicture(const QImage& picture);

    // Controls by their form names (tests).
    InterfaceModeToolbar& modeToolbar() const { return *modeToolbar_; }
    QWidget* panel(const char* name) const;
    DocumentView& documentView(int32_t document) const { return *documents_.at(static_cast<size_t>(document)); }
    QLabel& statusText() const { return *statusText_; }
    QWidget& secondWindowToolbarPanel() const { return *windowToolbarPanels_[1]; }
    QWidget& windowToolbarPanel(int32_t n) const { return *windowToolbarPanels_.at(static_cast<size_t>(n)); }

private:
    QFrame* frame(QWidget* parent, const QString& name);
    void buildToolPanel();
    void buildStatusPanels();
    void buildDocumentArea();
    void installModeServices();
    void watchEvents();
    bool handleEvent(QObject* watched, QEvent* event);
    void centreSpacingLabel(QWidget* box);
    // A press on the document button bar's colour swatch 0 (text) or 1 (background).
    void documentColourSwatchPressed(int32_t swatch);
    int screenWidth() const;
    int32_t accessMode() const;

    frmmain& window_;
    DiagramSplitter& diagramArea_;
    QWidget* client_ = nullptr;
    QFrame* toolPanel_ = nullptr;
    QToolBar* editToolbar_ = nullptr;
    InterfaceModeToolbar* modeToolbar_ = nullptr;
    QLabel* statusText_ = nullptr;
    std::array<DocumentView*, 4> documents_{};
    std::array<QWidget*, 2> windowToolbarPanels_{};
    QSize lastScreen_;
    ModeToolbarsLayout lowerRow_;
    bool symbolPanelShown_ = true;
    std::unique_ptr<QObject> eventWatcher_;
    mutable std::map<std::string, QPointer<QWidget>, std::less<>> panels_; // found by name
};

// applyInterfaceStates of the main window's furniture (nothing without one).
void ApplyMainWindowStates(const ControlStates& states);

} // namespace relaywright
