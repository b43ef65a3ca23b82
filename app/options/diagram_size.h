#pragma once
// frmPreviewSize, "  Diagram Size": the rungs and columns of the open
// diagram. "Ok" checks both counts (diagram_size_rules.h); a refused count
// gets its box back as it was at opening, with the focus, and the dialog
// stays. Otherwise the diagram is rebuilt at the new size under the
// "Resizing Diagram" progress window, and marked modified only when a box
// was edited. Enter in the columns box moves to the rungs box, in the rungs
// box to "Ok".

#include "app/dialogs/form_dialog.h"
#include "app/options/diagram_size_rules.h"

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace relaywright {

class frmPreviewSize : public FormDialog {
public:
    explicit frmPreviewSize(DiagramResizeTarget& target, QWidget* parent = nullptr);

    void okClicked();

    // ---- Controls, by the form's names.
    QGroupBox* Frame1 = nullptr; // "Total Columns"
    QGroupBox* Frame2 = nullptr; // "Total Rungs"
    QSpinBox* ctnTotalCols = nullptr;
    QSpinBox* ctnTotalRungs = nullptr;
    std::array<QLabel*, 2> Label1{}; // 0 the columns' maximum, 1 the rungs'
    std::array<QPushButton*, 2> Command1{}; // "Ok", "Cancel"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void activated() override;

private:
    void boxChanged(QSpinBox* box);

    DiagramResizeTarget& target_;
    int32_t openingRungs_ = 0, openingColumns_ = 0;
    bool changed_ = false;
    bool filling_ = false;
};

// The Options command "Change Diagram Size...": the selection cleared, the
// dialog shown modally, the focus back on the main window.
void ShowDiagramSizeDialog();

} // namespace relaywright
