#pragma once
// frmMPContactLogic: the modal grid of a multi-position switch's contacts
// (rows) against its positions (columns), where a click marks in which
// positions each contact is operated. "Ok" writes the position masks of every
// assignment (contact_logic_grid); the window keeps its place and size in
// the main settings file, section "MP Config Settings".

#include "app/circuit/contact_logic_grid.h"
#include "app/dialogs/form_dialog.h"
#include "app/dialogs/form_placement.h"

#include <cstdint>

class QPushButton;
class QTableWidget;

namespace relaywright {

class frmMPContactLogic : public FormDialog {
public:
    explicit frmMPContactLogic(QWidget* parent = nullptr);
    ~frmMPContactLogic() override;

    int32_t PRV_FormLoaded = 1;

    void Setup(int32_t rung, int32_t plane, int32_t column);
    void ApplyColors() override;

    QTableWidget* grid() const { return grid_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    // A click on a cell (columns counted from 1, as the grid shows them).
    void cellClicked(int row, int column);
    bool modified() const { return modified_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void addColumns();
    void addRow(const ContactLogicRow& row);
    void ok();

    QTableWidget* grid_ = nullptr;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr;
    ContactLogicGrid contents_;
    KeptFormPlacement placement_{*this, kOutsidePlacement};
    bool modified_ = false;
};

// Loads the dialog, runs Setup, shows it modally and releases it.
void ShowContactLogicForm(int32_t rung, int32_t plane, int32_t column);
// The dialog of the switch in the cell, then its auxiliary contacts put to
// the position `frame` (MoveMultiPositionContacts).
void ShowMPContactLogicDialog(int32_t rung, int32_t plane, int32_t column, int32_t frame);
// Moves the auxiliary contacts of a multi-position switch (class group 3) to
// the position `frame` and redraws; a symbol of another class is left alone.
void MoveMultiPositionContacts(int32_t rung, int32_t plane, int32_t column, int32_t symbolClass, int32_t frame);

} // namespace relaywright
