#pragma once
// frmDefectiveList: the modal list of the diagram's defective wires and
// symbols, built once when it opens (it does not follow later changes);
// "Close" unloads it.

#include "app/dialogs/form_dialog.h"

class QTreeWidget;

namespace relaywright {

class frmDefectiveList : public FormDialog {
public:
    explicit frmDefectiveList(QWidget* parent = nullptr);

    // The list (five columns: name, defect, rung, column, plane) and "Close".
    QTreeWidget& ctList1() const { return *list_; }
    QPushButton& Command1(int index) const;

private:
    void fillList();

    QTreeWidget* list_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace relaywright
