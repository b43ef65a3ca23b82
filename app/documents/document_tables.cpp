/*
 * Inserts, selects, extends, deletes, splits and restyles tables in a text document. A command
 * takes a document number and gets the input cursor from the document's pane, or a cursor at the
 * start of the text when there is no pane. Apart from insertion, the commands then look up the
 * table around that cursor and do nothing when there is none. Commands that edit first check that
 * the document may change, while the selection commands only need it to have contents. The insert
 * dialog performs its own insertion on Ok; the properties dialog only returns values, which its
 * caller applies.
 */
#include "app/documents/document_tables.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/program_window.h"
#include "app/documents/document_content.h"
#include "app/documents/document_pane.h"
#include "app/documents/edit_block.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QVBoxLayout>

#include <cmath>

namespace relaywright {

namespace {

constexpr int kNewTableBorder = 1, kNewTablePadding = 4;

// The result is a copy. Edits made through it reach the document, but moving it does not move the
// user's input position, which takes setInputCursor.
QTextCursor inputCursorOf(int32_t document)
{
    if (DocumentPane* pane = documentPane(document)) return pane->textCursor();
    return QTextCursor(&documentContent(document).editedText());
}

// Without a pane there is no visible input position, so nothing happens.
void setInputCursor(int32_t document, const QTextCursor& cursor)
{
    if (DocumentPane* pane = documentPane(document)) pane->setTextCursor(cursor);
}

// The contents are asked for only after hasDocumentContent has confirmed that the number has any.
bool mayChange(int32_t document) { return hasDocumentContent(document) && documentContent(document).editable(); }

bool selectPart(int32_t document, TablePart part)
{
    if (!hasDocumentContent(document)) return false;
    const QTextCursor cursor = inputCursorOf(document);
    QTextTable* table = cursor.currentTable();
    if (table == nullptr) return false;
    const QTextTableCell at = table->cellAt(cursor);
    const TableCells cells = tablePartCells(part, at.row(), at.column(), table->rows(), table->columns());
    // The selection runs from the first position of the first cell to the last position of the
    // last one. Qt treats a selection across several cells as a cell selection; within a single
    // cell it is a plain text selection, which is empty for an empty cell.
    QTextCursor selection = table->cellAt(cells.firstRow, cells.firstColumn).firstCursorPosition();
    selection.setPosition(table->cellAt(cells.lastRow, cells.lastColumn).lastCursorPosition().position(),
                          QTextCursor::KeepAnchor);
    setInputCursor(document, selection);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------

frmMainDocumentTableDialog::frmMainDocumentTableDialog(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmMainDocumentTableDialog"));
    setWindowTitle(QStringLiteral("  Table Attributes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(240, 130);
    const auto list = [this](int last, int y) {
        auto* combo = new QComboBox(this);
        for (int n = 1; n <= last; ++n) combo->addItem(QString::number(n));
        // Index 1 is the entry "2", because the list starts at 1.
        combo->setCurrentIndex(1);
        combo->setGeometry(110, y, 100, 22);
        return combo;
    };
    Label1[0] = new QLabel(QStringLiteral("Rows:"), this);
    Label1[0]->setGeometry(30, 18, 70, 20);
    ctcomboRows = list(kMaxDialogTableRows, 16);
    Label1[1] = new QLabel(QStringLiteral("Columns:"), this);
    Label1[1]->setGeometry(30, 50, 70, 20);
    ctcomboColumns = list(kMaxDialogTableColumns, 48);
    Command1[0] = new QPushButton(QStringLiteral("Ok"), this);
    Command1[0]->setDefault(true);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    // Only the size is set here; resizeEvent places the buttons, and Qt sends that event before
    // the dialog is first shown.
    for (QPushButton* button : Command1) button->resize(81, 25);
    connect(Command1[0], &QPushButton::clicked, this, [this] {
        // The result is stored before the dialog closes, so the caller can read it after exec. The
        // dialog closes even when the insertion was refused.
        PRV_Inserted = insertDocumentTable(document_, ctcomboRows->currentText().toInt(),
                                           ctcomboColumns->currentText().toInt());
        accept();
    });
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    finishLoading();
}

void frmMainDocumentTableDialog::Setup(int32_t document)
{
    document_ = document;
    CenterFormOnScreen(*this);
}

void frmMainDocumentTableDialog::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    // Ok and Cancel 300 twips above the bottom, centred as a pair 195 twips apart.
    CenterButtonPair(*this, *Command1[0], *Command1[1], twipsToPixels(195), twipsToPixels(300));
}

void ShowDocumentTableDialog(int32_t document)
{
    if (!mayChange(document)) return;
    frmMainDocumentTableDialog form(programWindow());
    form.Setup(document);
    form.exec();
}

// Counts below 1 are refused up front because Qt returns no table for zero rows or columns, and
// the table is used below without a null test.
bool insertDocumentTable(int32_t document, int rows, int columns)
{
    if (!mayChange(document) || rows < 1 || columns < 1) return false;
    QTextCursor cursor = inputCursorOf(document);
    QTextTableFormat format;
    format.setBorder(kNewTableBorder);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellPadding(kNewTablePadding);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QList<QTextLength> widths;
    // Qt takes one width per column. The division is done in floating point: three columns get
    // 33.33 percent each, where whole numbers would give 33 and leave a gap.
    for (int c = 0; c < columns; ++c) widths.append(QTextLength(QTextLength::PercentageLength, 100.0 / columns));
    format.setColumnWidthConstraints(widths);
    QTextTable* table = cursor.insertTable(rows, columns, format);
    // Typing continues in the top left cell of the new table.
    setInputCursor(document, table->cellAt(0, 0).firstCursorPosition());
    return true;
}

// Plain index arithmetic with inclusive ends. With the input in row 1, column 2 of a 3 x 4 table,
// Table gives {0, 0, 2, 3}, Row gives {1, 0, 1, 3} and Cell gives {1, 2, 1, 2}.
TableCells tablePartCells(TablePart part, int row, int column, int rows, int columns)
{
    switch (part) {
    case TablePart::Table: return {0, 0, rows - 1, columns - 1};
    case TablePart::Row: return {row, 0, row, columns - 1};
    case TablePart::Cell: break;
    }
    return {row, column, row, column};
}

bool SelectCurrentTable(int32_t document) { return selectPart(document, TablePart::Table); }
bool SelectCurrentTableRow(int32_t document) { return selectPart(document, TablePart::Row); }
bool SelectCurrentTableCell(int32_t document) { return selectPart(document, TablePart::Cell); }

void InsertTableColumnOrRow(int32_t document, int32_t what, int32_t side)
{
    if (!mayChange(document)) return;
    const QTextCursor cursor = inputCursorOf(document);
    QTextTable* table = cursor.currentTable();
    if (table == nullptr) return;
    const QTextTableCell cell = table->cellAt(cursor);
    // Inserting after the cell adds its span, so that the new column lands beyond a merged cell:
    // column 1 with a span of 2 inserts at 3. An index equal to the column count appends at the
    // edge. Any side other than 1 counts as after.
    if (what == 0) table->insertColumns(side == 1 ? cell.column() : cell.column() + cell.columnSpan(), 1);
    else table->insertRows(side == 1 ? cell.row() : cell.row() + cell.rowSpan(), 1);
}

void DeleteTablePart(int32_t document, int32_t what)
{
    if (!mayChange(document)) return;
    const QTextCursor cursor = inputCursorOf(document);
    QTextTable* table = cursor.currentTable();
    if (table == nullptr) return;
    int firstRow = 0, rowCount = 0, firstColumn = 0, columnCount = 0;
    // A selection across cells gives the whole block of rows and columns. Otherwise, also with
    // text selected inside one cell, the current cell and its spans decide.
    if (cursor.hasComplexSelection()) {
        cursor.selectedTableCells(&firstRow, &rowCount, &firstColumn, &columnCount);
    } else {
        const QTextTableCell cell = table->cellAt(cursor);
        firstRow = cell.row();
        firstColumn = cell.column();
        rowCount = cell.rowSpan();
        columnCount = cell.columnSpan();
    }
    switch (what) {
    case 0: table->removeRows(0, table->rows()); return; // all rows: the table goes
    case 1: table->removeColumns(firstColumn, columnCount); return;
    default: table->removeRows(firstRow, rowCount); return;
    }
}

void SplitDocumentTable(int32_t document, int32_t side)
{
    if (!mayChange(document)) return;
    const QTextCursor cursor = inputCursorOf(document);
    QTextTable* table = cursor.currentTable();
    if (table == nullptr) return;
    const QTextTableCell cell = table->cellAt(cursor);
    // The first row that moves to the lower table. In a table of 5 rows with the input in row 2,
    // side 1 gives 2 (rows 2 to 4 move) and side 2 gives 3 (rows 3 and 4 move).
    const int from = side == 1 ? cell.row() : cell.row() + cell.rowSpan();
    const int rows = table->rows(), columns = table->columns();
    // Splitting above the first or below the last row would leave one half without rows, so the
    // table stays whole.
    if (from <= 0 || from >= rows) return;
    QTextCursor moved = table->cellAt(from, 0).firstCursorPosition();
    moved.setPosition(table->cellAt(rows - 1, columns - 1).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    // The fragment holds its own copy of the rows, so it must be taken before removeRows deletes
    // them.
    const QTextDocumentFragment lower = moved.selection();
    QTextCursor edit(cursor.document());
    const EditBlock step(edit);
    table->removeRows(from, rows - from);
    // One past the table's last position is the start of the paragraph that follows it. The block
    // inserted there becomes the empty paragraph that keeps the two tables apart.
    edit.setPosition(table->lastPosition() + 1);
    edit.insertBlock();
    edit.insertFragment(lower);
}

void ShowDocumentTableProperties(int32_t document)
{
    if (!mayChange(document)) return;
    QTextTable* table = inputCursorOf(document).currentTable();
    if (table == nullptr) return;
    // Working on a copy of the whole format keeps the settings the dialog does not show, such as
    // widths and border style, when it is written back.
    QTextTableFormat format = table->format();
    frmTableProperties form(programWindow());
    form.Setup(static_cast<int32_t>(std::lround(format.border())), static_cast<int32_t>(std::lround(format.cellPadding())));
    form.exec();
    // Closing the dialog in any way other than Ok leaves PRV_Ok false and the table untouched.
    if (!form.PRV_Ok) return;
    format.setBorder(form.PRV_Border);
    format.setCellPadding(form.PRV_Padding);
    table->setFormat(format);
}

frmTableProperties::frmTableProperties(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmTableProperties"));
    setWindowTitle(QStringLiteral("Table Properties"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const auto pixels = [this](int last) {
        auto* box = new QSpinBox(this);
        box->setRange(0, last);
        return box;
    };
    txtBorder = pixels(10);
    txtPadding = pixels(40);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Border (pixels):"), txtBorder);
    form->addRow(QStringLiteral("Cell padding (pixels):"), txtPadding);
    // The values are copied out of the boxes only on Ok. This call also has to come before cmdOk
    // is used, since the button pointers are null until then.
    addOkCancelButtons(cmdOk, cmdCancel, [this] {
        PRV_Ok = true;
        PRV_Border = txtBorder->value();
        PRV_Padding = txtPadding->value();
        accept();
    });
    cmdOk->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(centredButtonRow(cmdOk, cmdCancel));
    finishLoading();
}

// The spin boxes clamp what they are given to 0 to 10 for the border and 0 to 40 for the padding,
// so a padding of 50 shows as 40.
void frmTableProperties::Setup(int32_t border, int32_t padding)
{
    txtBorder->setValue(border);
    txtPadding->setValue(padding);
}

} // namespace relaywright
