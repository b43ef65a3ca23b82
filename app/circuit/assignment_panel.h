#pragma once
// The assignment panel of the properties pane: a title bar over a scrolling
// column of pages, one for the chosen parent and one per child or group
// member, each with a five-item toolbar. Everything shown is read from the
// engine at each build; its options write straight back into the engine.
// The panel covers the pane it lies in; its title bar and page area stand
// where `PlaceAssignmentPanel` puts them.

#include "app/circuit/assignment_panel_layout.h"
#include "shared/records/ladindex.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QRadioButton;
class QScrollBar;

namespace relaywright {

class ucToolbar;

// The cells of one page.
struct PanelPage {
    int32_t rung = 0, plane = 0, column = 0;
    bool parent = false;
};

// Pages whose controls stay loaded between builds (element 0, the parent's,
// and children 1 to 50); the controls of later pages live until the next build.
inline constexpr size_t kKeptPanelPages = 50;

// One element of the page control arrays: the page and every control a page
// may show. Element 0 is the parent's page, element i child page i.
struct PanelPageControls {
    QFrame* shape = nullptr;
    ucToolbar* toolbar = nullptr; // uctoolbarAMPropParent (element 0), uctoolbarAMPropChild (i)
    QLabel *className = nullptr, *location = nullptr, *name = nullptr;
    QLabel *delayOnLabel = nullptr, *delayOn = nullptr, *delayOffLabel = nullptr, *delayOff = nullptr;
    QCheckBox* parentCheck = nullptr;                   // element 0
    std::array<QRadioButton*, 2> parentOptions{};       // element 0
    QWidget* contactOptions = nullptr;                  // child pages
    std::array<QRadioButton*, 2> contactOption{};       // child pages
    QCheckBox* manualReset = nullptr;                   // child pages
    PanelPage cells;                                    // what the page shows
};

class AssignmentPanel : public QWidget {
public:
    explicit AssignmentPanel(QWidget* parent = nullptr);

    void SetAssignmentPanelTitle(int32_t kind);
    void setTitle(const QString& title);
    // Measures the pages of the current parent, lays out the scroll bar and builds.
    void Rebuild();
    void MeasureAssignmentPanelItems(int32_t rung, int32_t plane, int32_t column);
    void LayoutAssignmentPanelScrollBar();
    // mode 0: every page hidden.
    void BuildAssignmentPanelPages(int32_t mode, int32_t rung, int32_t plane, int32_t column);
    void resetScroll();

    QScrollBar* scrollBar() const { return scroll_; }
    QWidget* pageArea() const { return area_; }
    const std::vector<PanelRect>& items() const { return items_; }
    // The loaded element of page i (nullptr when not loaded).
    const PanelPageControls* pageControls(size_t i) const;
    size_t loadedPageCount() const;
    QFrame* titleBar() const { return titleBar_; }
    QLabel* titleLabel() const { return title_; }

    // Whether a resize rebuilds the pages; unset: every resize does.
    std::function<bool()> rebuildsOnResize;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PanelArea areaInTwips() const;
    PanelPageControls& element(size_t i);
    std::unique_ptr<PanelPageControls> loadElement(size_t i);
    void hideAndUnloadPages();
    void buildPage(size_t i, const PanelPage& page, const PanelRect& rect);
    void buildParentOptions(PanelPageControls& e, const rw::LADINDEX& cell, int& y);
    void buildChildOptions(PanelPageControls& e, const rw::LADINDEX& cell, int& y);
    // The width a child page's line may take before the scroll bar.
    int lineWidthBeforeScrollBar(const PanelPageControls& e) const;
    void toolbarItem(const PanelPage& page, int32_t item);
    void toggleExpanded(const PanelPage& page, bool expanded);
    void parentOptionClicked(int index);
    void contactOptionClicked(size_t i, int32_t option);
    void manualResetClicked(size_t i, bool ticked);

    QFrame* titleBar_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* area_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    std::vector<PanelRect> items_{PanelRect{}};
    std::vector<PanelPage> pages_;
    std::vector<std::unique_ptr<PanelPageControls>> elements_;
    bool parentHasPage_ = false;
    int32_t offset_ = 0;
    bool settingScroll_ = false;
};

// Points the assignment mode's panel services at the program's panel, and
// takes them away again before the panel goes.
void ConnectAssignmentPanel(AssignmentPanel& panel);
// A page's "Show the symbol in the diagram.": diagram window 0 scrolled,
// at its zoom, to bring the middle of the cell box's right edge to the
// centre of the frame.
void ScrollToAssignmentCell(int32_t rung, int32_t plane, int32_t column);
void DisconnectAssignmentPanel();

// Page texts.
std::string PanelClassLine(int32_t symbolCode);
std::string PanelLocationLine(int32_t rung, int32_t plane, int32_t column);
std::string PanelDescriptionLine(int32_t descriptionText);

} // namespace relaywright
