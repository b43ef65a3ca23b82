#pragma once
// The spacing toolbar cttoolbarSpacing of the lower row: column spacing up
// and down (positions 1 and 2), rung spacing up and down (5 and 6); position
// 3 is a separator and 4 and 7 are the places of the two percentage boxes
// (lblDiagramSpacingX and lblDiagramSpacingY, which the furniture places).
// A press steps the spacing at once and repeats while the button is held
// (`SpacingRepeat` on the toolbar's timer timerSizeGrid); the release stops
// it. The diagram size panel pnlToolBar(5) at the toolbar's right end shows
// the rungs and columns.

#include "app/commands/enable_rules.h"
#include "app/editing/diagram_spacing.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class QLabel;
class QTimer;
class QToolButton;

namespace relaywright {

inline constexpr int32_t kSpacingToolbarPositions = 7;

// The command (1..4) of the item at a position, 0 for the others.
int32_t spacingCommandAt(int32_t position);

class SpacingToolbar : public QWidget {
public:
    // Fills its frame; shows the percentages and the size in the labels given.
    SpacingToolbar(QWidget& frame, QLabel& columnPercent, QLabel& rungPercent, QLabel& sizeText);
    ~SpacingToolbar() override;

    // The button at a position, nullptr for the others.
    QToolButton* item(int32_t position) const;
    // The item under the pointer, 0 when none.
    int32_t hoverItem() const { return hoverItem_; }
    SpacingRepeat& repeat() { return repeat_; }
    QTimer& timerSizeGrid() const { return *timer_; }
    QLabel& percentLabel(int32_t axis) const { return axis == 0 ? columnPercent_ : rungPercent_; }
    QLabel& sizeLabel() const { return sizeText_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QToolButton*, kSpacingToolbarPositions + 1> items_{};
    QLabel& columnPercent_;
    QLabel& rungPercent_;
    QLabel& sizeText_;
    QTimer* timer_ = nullptr;
    SpacingRepeat repeat_;
    int32_t hoverItem_ = 0;
};

// The toolbar the main window shows; nullptr before it is built.
SpacingToolbar* spacingToolbar();
void InstallSpacingToolbar(QWidget& frame, QLabel& columnPercent, QLabel& rungPercent, QLabel& sizeText);

// A press (or double click) of the button at `position`: ends the cell text
// being typed, clears the selections and steps (repeating while held).
void SpacingToolbarCommand(int32_t position);
// The release of the toolbar's buttons.
void StopSpacingRepeat();
// The percentages and tool tips the rules give the toolbar.
void ApplySpacingToolbarStates(const ControlStates& states);
// The size panel's caption.
void ShowDiagramSizeText(const std::string& text);
// One step of the held spacing button (timerSizeGrid's tick): undo and redo
// are emptied, the spacing steps and is applied; the toolbar's displays and
// both windows follow. False when the spacing was refused.
bool SpacingStep(int32_t command);
// The spacing percentages and the tool tips of the spacing toolbar
// (UpdateColumnSpacingDisplay and UpdateRungSpacingDisplay).
void UpdateSpacingDisplays();

// The picture of a spacing button, drawn at `size` pixels.
QIcon spacingToolbarIcon(int32_t position, int size);

} // namespace relaywright
