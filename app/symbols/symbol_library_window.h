#pragma once
// The tool window "Symbol Library" (frmSymbolLibrary): the library chooser,
// the zoom buttons, the selected name, the tab bar, the search box and the
// grid of symbol cells. The grid is one persistent image: whole redraws only
// on load, filter, zoom, scroll, resize and scheme changes, single cells for
// the selection. The state is symbol_library_state.h's; the window is made
// once (owned by the main window) and only hidden until the program ends.

#include "app/editing/library_file.h"
#include "app/symbols/library_menu_rules.h"
#include "platform/gdi/gdi_types.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QMenu;
class QMenuBar;
class QShortcut;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTabBar;
class QToolButton;

namespace relaywright {

class frmStatusBar;
class frmSymbolLibrary;
class LibraryToolTip;
class ucAnimatedBorder;

// The progress window of the library's loads and commands (style 1, 6000
// twips wide, interface colours 6, 5 and 4, value 0), centred on the main
// window and owned by `owner`; not shown yet.
std::unique_ptr<frmStatusBar> LibraryProgressWindow(const std::string& caption, QWidget* owner);

// Picture1(0): shows the grid image and hands its mouse to the window.
class LibraryGridPicture : public QWidget {
public:
    explicit LibraryGridPicture(frmSymbolLibrary& owner, QWidget* parent);
    ~LibraryGridPicture() override;
    // The persistent image, (re)made when the widget's size changed (also
    // while hidden, when Qt holds the resize event back).
    void fitImage();
    gdi::HDC dc() const { return dc_; }
    const QImage* image() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void releaseImage();
    frmSymbolLibrary& owner_;
    gdi::HDC dc_ = 0;
    gdi::HBITMAP bitmap_ = 0;
    gdi::HGDIOBJ previous_ = 0;
};

class frmSymbolLibrary : public QWidget {
public:
    inline static constexpr int kLeastWidth = 342;
    inline static constexpr int kLeastHeight = 262;
    inline static constexpr int kHeaderHeight = 119;
    inline static constexpr int kScrollBarWidth = 21;
    inline static constexpr int kMenuBarHeight = 25;

    // The window when made (nullptr before).
    static frmSymbolLibrary* existing();
    // The window, made on first use (owned by the main window when there is one).
    static frmSymbolLibrary& instance();
    // Deletes the window (tests; made again on next use).
    static void destroy();

    // Hides the hover tool tip and stops its timers (nothing before the
    // window is made).
    static void ResetToolTip();

    void SetFormCaption();
    // Returns the previous zoom, or 0 when nothing changed.
    float ZoomLibraryProcedure(float zoom_value, int32_t value_type, int32_t disable_comboclickevent);
    void CheckForUpdate();
    void EnsureCellVisible(int32_t cell_index);
    void SetHighlightedCell(int32_t display_pointer);
    void ResetCopySelections(bool reset_cell);
    int32_t AddCopyHighlight(int32_t display_pointer);
    void RemoveCopyHighlight(int32_t display_pointer);
    void DisplaySelectedSymbolName();
    void DisplaySelectedSymbolPicture();
    // load_type 0: file_string is a library name; else a file name of the library folder.
    void LoadLibraryProcedure(const std::string& file_string, int32_t load_type, bool no_progressbar);
    int32_t LoadLibraryInSymbolLibrary(std::FILE* fh, int32_t start_percent, int32_t total_percent,
                                       const ProgressSink& progress = {});
    void ClearLibrary(bool load_list);
    void SetLibraryTab(const std::string& tab_caption);
    // Fills the library chooser with the names of the libraries of the library folder.
    void fillLibraryChooser();
    // Chooses a library in the chooser by name (the last listed when the name
    // is not listed), which loads it; nothing when the chooser is empty.
    void chooseLibrary(const std::string& name);
    // The window was closed by the program (not the user): it may hide for good.
    void allowClosing() { closingForGood_ = true; }

    // Reloads the library shown without progress, keeping the view and the
    // selection as far as they still fit.
    void reloadLibrary();
    // Select All: every shown symbol joins the multiple selection.
    void SelectAllShown();
    // The grid waits for its redraw (CheckForUpdate), which runs soon.
    void scheduleUpdate();
    void addLibraryTab(const std::string& caption);
    void renameLibraryTab(int32_t index, const std::string& caption);
    void deleteLibraryTab(int32_t index);

    // The menu bar: what its rules read, whether a top-level menu is on, the
    // states applied as menu `menuId` opens, the key bindings (off while the
    // search box has the focus).
    librarymenu::MenuInput menuInput() const;
    bool libraryMenuEnabled(int32_t menuId) const;
    void SymbolLibraryMenuOpening(int32_t menuId);
    void SetLibraryKeyBindings(bool on);
    QAction* menuItem(int32_t id) const;
    QMenu* menu(int32_t id) const;
    std::string PRV_LastSymbolSearchText;

    // Controls by their form names (tests).
    QMenuBar* commandbarMainMenu = nullptr;
    QComboBox* ctcomboLibraries = nullptr;
    QToolButton* zoomInButton = nullptr;  // cttbSymbols item 1
    QToolButton* zoomOutButton = nullptr; // cttbSymbols item 2
    QLabel* selectionLabel = nullptr;     // Label1(1)
    QTabBar* SymbolsTabToolBar = nullptr;
    QLineEdit* txtSymbolsSearchWords = nullptr;
    QToolButton* cttbSearch = nullptr;
    QLabel* lblSymbolsSearchResults = nullptr;
    LibraryGridPicture* Picture1 = nullptr;
    // Marks the selected cell; over the grid, its mouse handed to the grid.
    ucAnimatedBorder* ucAnimatedBorderSymbolSelection = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QTimer timerZoom;
    LibraryToolTip& toolTip() { return *toolTip_; }

    // The grid's events (from Picture1).
    void gridPressed(QMouseEvent& event);
    void gridMoved(QMouseEvent& event);
    void gridReleased(QMouseEvent& event);
    void gridWheel(QWheelEvent& event);
    void gridResized();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmSymbolLibrary(QWidget* owner);
    ~frmSymbolLibrary() override;
    void buildControls();
    void layOutControls();
    void BuildSymbolsToolbar();
    void connectControls();
    void ApplyColors();
    void applyScrollBar();
    void scrolled(int value);
    // Clears the grid image and draws every visible cell.
    void redrawGrid();
    void drawCell(int32_t displayPosition);
    // The selection border around a visible cell (hidden for another).
    void markCell(int32_t displayPosition);
    void buildSelectionBorder();
    // Redraws the visible cells whose highlight differs from `before`.
    template <class F> void changingSelection(F&& change);
    void handleGridCell(QMouseEvent& event);
    void searchWordsChanged();
    void tabSelected(int index);
    void zoomButtonPressed(float step);
    void zoomTick();
    void showResultCount();
    void recordPlacement();
    void BuildSymbolsMainMenu();
    void setLibraryMenusEnabled(bool on);
    void applyMenuStates(const std::vector<librarymenu::ItemState>& states);

    std::unique_ptr<LibraryToolTip> toolTip_;
    bool settingScrollBar_ = false;
    bool settingSearchBox_ = false;
    bool closingForGood_ = false;
    int32_t lastHandledCell_ = 0;
    bool zoomRepeating_ = false;
    float zoomStep_ = 0;
    bool loading_ = false;
    std::map<int32_t, QAction*> menuItems_;
    std::map<int32_t, QMenu*> menus_;
    std::vector<QShortcut*> keyBindings_;
};

} // namespace relaywright
