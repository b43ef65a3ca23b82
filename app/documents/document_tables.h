#pragma once
// Tables in the text documents: the table dialog frmMainDocumentTableDialog
// (1 to 100 rows, 1 to 12 columns, 2 x 2 at the start), the table commands on
// the table at the input position (insert and delete columns and rows, delete
// the table, split it above or below the current row, the grid lines, the
// properties dialog) and the selection of the current table, row or cell.
// Every command does nothing outside a table or in a document that may not
// change.

#include "app/dialogs/form_dialog.h"

#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTextCursor;

namespace relaywright {

inline constexpr int32_t kMaxDialogTableRows = 100, kMaxDialogTableColumns = 12;

class frmMainDocumentTableDialog : public FormDialog {
public:
    explicit frmMainDocumentTableDialog(QWidget* parent = nullptr);
    // The document whose input position takes the table.
    void Setup(int32_t document);

    bool PRV_Inserted = false;

    std::array<QLabel*, 2> Label1{}; // "Rows:", "Columns:"
    QComboBox* ctcomboRows = nullptr;
    QComboBox* ctcomboColumns = nullptr;
    std::array<QPushButton*, 2> Command1{}; // Ok, Cancel

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int32_t document_ = -1;
};

void ShowDocumentTableDialog(int32_t document);
// Inserts a rows x columns table at the input position (a thin grid, the text
// width shared evenly); false when the document may not change.
bool insertDocumentTable(int32_t document, int rows, int columns);

// What a selection command takes: the first and last cell (rows and columns from 0).
enum class TablePart { Table, Row, Cell };
struct TableCells {
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    bool operator==(const TableCells&) const = default;
};
TableCells tablePartCells(TablePart part, int row, int column, int rows, int columns);

// Selects the part at the input position; false outside a table.
bool SelectCurrentTable(int32_t document);
bool SelectCurrentTableRow(int32_t document);
bool SelectCurrentTableCell(int32_t document);

// 0 a column (side 1 left, 2 right), 1 a row (side 1 above, 2 below).
void InsertTableColumnOrRow(int32_t document, int32_t what, int32_t side);
// 0 the table, 1 the column, 2 the selected rows (the current row without a selection).
void DeleteTablePart(int32_t document, int32_t what);
// Splits the table above (1) or below (2) the current row: the rows from there
// on become a table of their own after an empty paragraph.
void SplitDocumentTable(int32_t document, int32_t side);
void ShowDocumentTableProperties(int32_t document);

// Border width and cell padding of the current table.
class frmTableProperties : public FormDialog {
public:
    explicit frmTableProperties(QWidget* parent = nullptr);
    void Setup(int32_t border, int32_t padding);

    bool PRV_Ok = false;
    int32_t PRV_Border = 1, PRV_Padding = 4;

    QSpinBox* txtBorder = nullptr;
    QSpinBox* txtPadding = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace relaywright
