#pragma once
// frmUpdateDiagramSymbolsResults: the diagram symbols an update could not
// bring up to date, one row each (symbol name, original library name).

#include "app/dialogs/form_dialog.h"

#include <string>

class QTreeWidget;

namespace relaywright {

class frmUpdateDiagramSymbolsResults : public FormDialog {
public:
    explicit frmUpdateDiagramSymbolsResults(QWidget* parent = nullptr);

    // One row: the trimmed symbol name and the trimmed library name.
    void AddItem(const std::string& symbolName, const std::string& libraryName);

    QTreeWidget* ctList1;
};

} // namespace relaywright
