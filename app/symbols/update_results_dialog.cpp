/*
 * Shows the symbols that an update had to leave out as rows of a two-column list above a Close
 * button. The constructor builds the whole dialog, so the list exists before AddItem puts its
 * first row in it.
 */
#include "app/symbols/update_results_dialog.h"

#include "app/text/qt_text.h"
#include "shared/le_codec.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace relaywright {

frmUpdateDiagramSymbolsResults::frmUpdateDiagramSymbolsResults(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle("  Update Diagram Symbols");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel("The following symbols in the diagram could not be updated.", this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    ctList1 = new QTreeWidget(this);
    ctList1->setRootIsDecorated(false);
    ctList1->setHeaderLabels({"Symbol Name", "Original Library Name"});
    ctList1->header()->setSectionResizeMode(QHeaderView::Stretch);
    ctList1->setMinimumSize(420, 220);
    layout->addWidget(ctList1);
    auto* close = new QPushButton("Close", this);
    close->setFixedSize(80, 25);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    // At 15 twips to the pixel, 300 twips are the 20 pixels added here.
    layout->addSpacing(20); // the button stands 300 twips above the bottom edge
    finishLoading();
}

void frmUpdateDiagramSymbolsResults::AddItem(const std::string& symbolName, const std::string& libraryName)
{
    // The item appends itself to ctList1, which then owns and deletes it, so the pointer need not
    // be kept. Equal names are not merged: each call adds a row.
    new QTreeWidgetItem(ctList1, {toQt(rw::le::trim(symbolName)),
                                  toQt(rw::le::trim(libraryName))});
}

} // namespace relaywright
