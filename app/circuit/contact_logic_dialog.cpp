/*
 * Lets the user edit a switch's contact grid on a private copy and stores it only on Ok. Setup
 * reads the copy into contents_ and builds the table from it; each accepted click changes the copy
 * and the shown item together, and ok() writes the copy back. Table row r must stay the same
 * contact as contents_.rows[r], since clicks are matched by index. After the dialog closes, by Ok
 * or otherwise, ShowMPContactLogicDialog moves the switch's auxiliary contacts to the given
 * position.
 */
#include "app/circuit/contact_logic_dialog.h"

#include "app/dialogs/form_helpers.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/code_page.h"

#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace relaywright {

namespace {

constexpr const char* kPlacementSection = "MP Config Settings";
constexpr int32_t kDefaultWidth = 14460, kDefaultHeight = 9000;
constexpr int kMinimumWidth = 450, kMinimumHeight = 350; // pixels
constexpr int kFixedColumns = 4;
const QColor kFixedColumnColour(230, 230, 230);

} // namespace

frmMPContactLogic::frmMPContactLogic(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmMPContactLogic"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setWindowTitle(QStringLiteral("  Multi-Position Switch Contact Configuration"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    // The default size is that of the whole window, while resize() sets the area inside the frame,
    // so the frame allowances come off first.
    resize(twipsToPixels(kDefaultWidth) - kFrameWidthAllowance, twipsToPixels(kDefaultHeight) - kFrameHeightAllowance);
    grid_ = new QTableWidget(this);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setHighlightSections(false);
    // The signal counts columns from 0 and the method from 1, hence the added 1.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) { cellClicked(row, column + 1); });
    addOkCancelButtons(ok_, cancel_, [this] { ok(); });
    finishLoading();
    QFont font(QString::fromStdString(ProgramFontName()));
    font.setPointSize(10);
    grid_->setFont(font);
    grid_->horizontalHeader()->setFont(font);
}

frmMPContactLogic::~frmMPContactLogic() { PRV_FormLoaded = 0; }

void frmMPContactLogic::ApplyColors()
{
    FormDialog::ApplyColors();
    // The grid is null until the constructor makes it, so colours applied before then stop at the
    // base form.
    if (!grid_) return;
    QPalette colours = grid_->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::Highlight, InterfaceColor(1));
    grid_->setPalette(colours);
}

// Four describing columns, one for each position and an empty last one: 3 positions give 4 + 3 + 1
// = 8 columns. The empty column takes up the spare width, so the position columns keep theirs.
void frmMPContactLogic::addColumns()
{
    QStringList headings{QString(), QStringLiteral("Contact Type"), QStringLiteral("Contact Description"),
                         QStringLiteral("Contact Location")};
    for (int32_t p = 1; p <= contents_.positions; ++p) headings << QStringLiteral("Position %1").arg(p);
    headings << QString();
    grid_->setColumnCount(static_cast<int>(headings.size()));
    grid_->setHorizontalHeaderLabels(headings);
    grid_->horizontalHeader()->setStretchLastSection(true);
}

// Appends at the end, so the table keeps the order of contents_.rows. The texts must follow the
// headings set by addColumns, including the empty last one.
void frmMPContactLogic::addRow(const ContactLogicRow& row)
{
    const int r = grid_->rowCount();
    grid_->insertRow(r);
    QStringList texts{QString::number(r + 1), toQt(row.type), toQt(row.description), toQt(row.location)};
    for (const std::string& cell : row.cells) texts << toQt(cell);
    texts << QString();
    for (int c = 0; c < static_cast<int>(texts.size()); ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        if (c < kFixedColumns) item->setBackground(kFixedColumnColour);
        if (c >= kFixedColumns) item->setTextAlignment(Qt::AlignCenter);
        grid_->setItem(r, c, item);
    }
    grid_->item(r, 0)->setData(Qt::UserRole, row.contactClass);
}

// Meant to run once on a new dialog, because rows are appended and never removed. A switch without
// contacts gets the headings only and keeps the general title.
void frmMPContactLogic::Setup(int32_t rung, int32_t plane, int32_t column)
{
    contents_ = ReadContactLogicGrid(rung, plane, column);
    addColumns();
    if (contents_.contacts <= 0) return;
    setWindowTitle(toQt("MP Switch Contact Configuration (" + contents_.switchDescription + ")"));
    placement_.restore(ReadCentredFormPlacement(kPlacementSection, ScreenMetrics::ofPrimaryScreen()));
    for (const ContactLogicRow& row : contents_.rows) addRow(row);
    grid_->resizeColumnsToContents();
    // The columns were just fitted to the present texts, but a click can put a longer one into an
    // empty cell, so each position column gets at least 90 pixels.
    for (int c = kFixedColumns; c < kFixedColumns + contents_.positions; ++c)
        grid_->setColumnWidth(c, std::max(grid_->columnWidth(c), 90));
}

void frmMPContactLogic::cellClicked(int row, int column)
{
    // With columns counted from 1, column 5 is position 1, which is cells[0] and table column 4.
    // The describing columns give 0 or less and the empty last column gives positions + 1, so the
    // test below ignores clicks on them.
    const int position = column - kFixedColumns;
    if (row < 0 || row >= static_cast<int>(contents_.rows.size()) || position < 1 || position > contents_.positions)
        return;
    // Stays set even when further clicks bring the cell back to its first text.
    modified_ = true;
    ContactLogicRow& r = contents_.rows[static_cast<size_t>(row)];
    std::string& cell = r.cells[static_cast<size_t>(position - 1)];
    cell = NextContactLogicCell(r.contactClass, cell);
    grid_->item(row, column - 1)->setText(toQt(cell));
}

void frmMPContactLogic::ok()
{
    // The records are written even when nothing was clicked; only the diagram's modified mark
    // depends on a click.
    WriteContactLogicGrid(contents_);
    if (modified_) SetDiagramModified();
    accept();
}

void frmMPContactLogic::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    constexpr int kButtonGap = 15, kBottom = 15, kAboveButtons = 20; // 225 and 300 twips
    // The buttons are placed first because the grid's height comes from them: with Ok at y 500 the
    // grid is 480 high. In a very low window the height stops at 0.
    CenterButtonPair(*this, *ok_, *cancel_, kButtonGap, kBottom);
    grid_->setGeometry(0, 0, width(), std::max(ok_->y() - kAboveButtons, 0));
}

// Accepting and rejecting both end here, so the window's place and size are kept after Cancel too.
void frmMPContactLogic::done(int result)
{
    PRV_FormLoaded = 0;
    if (placement_.placed()) placement_.write(kPlacementSection);
    FormDialog::done(result);
}

void ShowContactLogicForm(int32_t rung, int32_t plane, int32_t column)
{
    frmMPContactLogic form;
    form.Setup(rung, plane, column);
    form.exec();
}

void ShowMPContactLogicDialog(int32_t rung, int32_t plane, int32_t column, int32_t frame)
{
    // Returns only when the modal dialog has closed, so the contacts are moved by the masks as
    // they stand after any Ok.
    ShowContactLogicForm(rung, plane, column);
    rw::LADINDEX cell{};
    GETLADINDEX(rung, plane, column, cell);
    const int32_t symbolClass = cell.SymbolCode > 0 ? GETLADSYMBOLCLASS(cell.SymbolCode) : 0;
    MoveMultiPositionContacts(rung, plane, column, symbolClass, frame);
}

void MoveMultiPositionContacts(int32_t rung, int32_t plane, int32_t column, int32_t symbolClass, int32_t frame)
{
    constexpr int32_t kMultiPositionControl = 3;
    if (ISSYMBOLACLASSOF(kMultiPositionControl, symbolClass) == 0) return;
    // Both deactivations come before both activations, and the windows are redrawn once, after all
    // four calls have changed the contacts.
    DEACTIVATEMPNCAUXCONTACTS(rung, plane, column, frame);
    DEACTIVATEMPNOAUXCONTACTS(rung, plane, column, frame);
    ACTIVATEMPNCAUXCONTACTS(rung, plane, column, frame);
    ACTIVATEMPNOAUXCONTACTS(rung, plane, column, frame);
    RedrawDiagramWindows();
}

} // namespace relaywright
