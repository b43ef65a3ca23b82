#pragma once
// frmGetPosition, "Insert/Delete Rungs And Columns": the modeless window of
// the Edit menu that inserts or deletes one rung or column by number
// (rungs_columns.h does the work). Its choices live for the program's run.
//
// PositionWindowHandle: 0 while the window is closed, positive while it is
// open, negated when it asked to close ("Close" or its close box); the
// diagram-window poll then unloads it (UnloadGetPositionWindow). Leaving the
// ladder diagram view, and switching the power on, hide it; coming back shows
// it again while it is open.

#include "app/dialogs/form_dialog.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace relaywright {

class frmGetPosition : public FormDialog {
public:
    explicit frmGetPosition(QWidget* parent = nullptr);

    // The information text, an empty number and the remembered choices.
    void Setup();

    QLabel* Label1 = nullptr; // "Number:"
    QLineEdit* ctnEdit1 = nullptr;
    std::array<QRadioButton*, 2> ctoptInsertDelete{}; // "Insert", "Delete"
    std::array<QRadioButton*, 2> ctoptColRung{};      // "Rung", "Column"
    QCheckBox* ctCheck1 = nullptr;
    std::array<QLabel*, 3> SSPanel1{}; // 0 information, 2 the maximum
    std::array<QPushButton*, 2> Command1{}; // Ok, "Close"

    // "Close", the close box and Escape: the window asks to be unloaded.
    void reject() override;

private:
    void updateLabels();
    void okClicked();
    void askToClose();
};

// The handle value described above.
int32_t GetPositionWindowState();
// The open window, or nullptr (tests).
frmGetPosition* positionWindow();
// Edit command 12: focuses the open window, or loads, sets up and shows it.
void ShowPositionWindow();
// Shows or hides the open window for a change of the main view or the power.
void SetPositionWindowShown(bool shown);
// Unloads the window when it asked to close and sets the handle to 0;
// otherwise nothing.
void UnloadGetPositionWindow();

} // namespace relaywright
