/*
 * Fills a fixed-size window with one line for each defective symbol. The constructor makes the
 * list, loads it through fillList and places the button under it. Each row from
 * DefectiveSymbolRows becomes a single text, which is cut at its line breaks into the list's
 * columns.
 */
#include "app/circuit/defective_list.h"

#include "app/circuit/troubleshooting_tools.h"
#include "app/dialogs/form_helpers.h"
#include "app/text/qt_text.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace relaywright {

namespace {

// Sizes in twips.
constexpr int kListFormWidth = 11865, kListFormHeight = 6510, kListWidth = 11880, kListHeight = 5490;
constexpr int kCloseWidth = 1215, kCloseHeight = 375;

// The order of the parts must match the header labels, since each part lands in the column of its
// index.
QStringList columnsOf(const std::string& line)
{
    return toQt(line).split(QLatin1Char('\n'));
}

} // namespace

frmDefectiveList::frmDefectiveList(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmDefectiveList"));
    setWindowTitle(QStringLiteral(" Defective Symbols List"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(kListFormWidth), twipsToPixels(kListFormHeight));
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setPointSizeF(9.75);
    setFont(font);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ctList1"));
    // The list is 15 twips wider than the form, so its right edge lies just outside the window.
    list_->setGeometry(0, 0, twipsToPixels(kListWidth), twipsToPixels(kListHeight));
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Defect"), QStringLiteral("Rung"),
                            QStringLiteral("Column"), QStringLiteral("Plane")});
    const int width = twipsToPixels(kListWidth);
    // The four widths take 84 percent; the last column, Plane, has no width set and stretches over
    // the rest, as a tree view's last section does by default.
    const int widths[] = {width * 36 / 100, width * 30 / 100, width * 9 / 100, width * 9 / 100};
    for (int column = 0; column < 4; ++column) list_->setColumnWidth(column, widths[column]);

    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("Command1_0"));
    // Centred across the form and in the strip below the list. At 15 twips a pixel the strip is 68
    // high and the button 25, so the button starts 21 pixels below the list.
    close_->setGeometry((twipsToPixels(kListFormWidth) - twipsToPixels(kCloseWidth)) / 2,
                        twipsToPixels(kListHeight) +
                            (twipsToPixels(kListFormHeight - kListHeight) - twipsToPixels(kCloseHeight)) / 2,
                        twipsToPixels(kCloseWidth), twipsToPixels(kCloseHeight));
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    fillList();
    finishLoading();
}

// There is one button, so the index is ignored.
QPushButton& frmDefectiveList::Command1(int) const { return *close_; }

void frmDefectiveList::fillList()
{
    for (const DefectiveSymbolRow& row : DefectiveSymbolRows()) {
        auto* item = new QTreeWidgetItem(columnsOf(defectiveListLine(row)));
        // Columns 2 and 3, Rung and Column, are right-aligned so that their numbers line up.
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        list_->addTopLevelItem(item);
    }
}

} // namespace relaywright
