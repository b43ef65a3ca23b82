#pragma once
// The find panel picFindText: a small light-yellow panel that drops below the
// toolbar of a diagram window and searches the diagram's texts. It holds the
// search text over the recent-texts combo, the Go button, the area options
// ("All", "Grid", "Drawing"), Previous and Next with the number of hits, and
// a close button. It opens from the window toolbar's find item and the Edit
// menu's "Find Text"; it can be dragged along the window's toolbar, never
// past its left edge or over the window's vertical scroll bar. What it keeps
// and decides is in find_text.h; a hit gone to fills 90 % of the window's
// smaller side.

#include "app/editing/find_text.h"

#include <QFrame>

#include <array>
#include <cstdint>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace relaywright {

class frmmain;

class FindTextPanel : public QFrame, public FindResultView {
public:
    // Built hidden inside `parent` (the main window's client area).
    FindTextPanel(frmmain& window, QWidget& parent);
    ~FindTextPanel() override;

    // SetFindTextWindow: shows the panel over window n (0 or 1) where it was
    // last, or centred on the cursor the first time; the search text takes
    // the focus when `focus` is set. Over window 1 it shows only while the
    // screen is split, and nowhere when the window is too narrow for it.
    void SetFindTextWindow(int32_t window, bool focus = true);
    // The window the panel is over (its Tag).
    int32_t windowIndex() const { return window_; }
    bool shownOver(int32_t window) const;

    void Go();
    void FindNext();
    void FindPrevious();
    // Zooms the panel's window to hit n; false when the hit no longer exists.
    bool GoToFoundItem(int32_t n);

    // The find state on the panel's controls.
    void showResultCount(int32_t count) override;
    void showAreaOptions() override;
    void showOverWindowUnderCursor() override;
    void showRecentTexts();

    // Parts by their form names (tests).
    QLineEdit& txtFindText() const { return *text_; }
    QComboBox& ctcomboFindText() const { return *combo_; }
    QPushButton& ctButtonFindTextGo() const { return *go_; }
    QPushButton& ctButtonFindPrevious() const { return *previous_; }
    QPushButton& ctButtonFindNext() const { return *next_; }
    QRadioButton& ctRadioFindTextLayers(int32_t area) const { return *areas_.at(static_cast<size_t>(area)); }
    QLabel& lblFindTextResultTotal() const { return *result_; }
    QToolButton& closeButton() const { return *close_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildControls();
    // The panel's place over its window for a wanted left edge.
    FindPanelPlace placeOverWindow(int32_t wantedLeft) const;
    // A global cursor position's x in the client area.
    int32_t cursorX(const QPointF& global) const;
    void areaClicked(int32_t area);

    frmmain& main_;
    int32_t window_ = 0;
    QLineEdit* text_ = nullptr;
    QComboBox* combo_ = nullptr;
    QPushButton* go_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    std::array<QRadioButton*, 3> areas_{};
    QLabel* result_ = nullptr;
    QToolButton* close_ = nullptr;
    // The drag: the cursor's distance from the left edge, the poll's state before.
    bool dragging_ = false;
    int32_t dragOffset_ = 0;
    bool pollingBeforeDrag_ = false;
};

// The panel the main window shows; nullptr before it is built.
FindTextPanel* findTextPanel();
// Builds the panel in the client area and hands the diagram load its steps.
void InstallFindTextPanel(frmmain& window, QWidget& parent);
void HideFindPanel();
// The window toolbar's find item: hides the panel shown over that window,
// else shows it there.
void ToggleFindPanel(int32_t window);

} // namespace relaywright
