#pragma once
// The assignment panel of the properties pane: a title bar over a scrolling
// column of pages, one for the chosen parent and one per child or group
// member, each with a five-item toolbar. Everything shown is read from the
// engine at each build; its options write straight back into the engine.

#include "app/circuit/assignment_panel_layout.h"

#include <QWidget>

#include <vector>

class QFrame;
class QLabel;
class QScrollBar;

namespace relaywright {

// The cells of one page.
struct PanelPage {
    int32_t rung = 0, plane = 0, column = 0;
    bool parent = false;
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PanelArea areaInTwips() const;
    QFrame* buildPage(const PanelPage& page, const PanelRect& rect);
    void toolbarItem(const PanelPage& page, int32_t item);
    void toggleExpanded(const PanelPage& page, bool expanded);

    QLabel* title_ = nullptr;
    QWidget* area_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    std::vector<PanelRect> items_{PanelRect{}};
    std::vector<PanelPage> pages_;
    bool parentHasPage_ = false;
    int32_t offset_ = 0;
    bool settingScroll_ = false;
};

// Points the assignment mode's panel services at the program's panel.
void ConnectAssignmentPanel(AssignmentPanel& panel);

// Page texts.
std::string PanelClassLine(int32_t symbolCode);
std::string PanelLocationLine(int32_t rung, int32_t plane, int32_t column);
std::string PanelDescriptionLine(int32_t descriptionText);

} // namespace relaywright
