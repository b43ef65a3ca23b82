/*
 * Builds one dialog that pairs symbols from an upper list with action codes and collects the pairs
 * in a lower list, whose order is the order handed on. A Setup call has to come between
 * construction and exec: it sets the mode, the captions, the label limit and the starting rows.
 * The closing paths split on that mode. For a panel button they write the engine's record and mark
 * the diagram modified; for a link they fill the PRV_Ret fields, which EditWorkbookActionLink
 * reads after exec.
 */
#include "app/circuit/panel_button_editor.h"

#include "app/circuit/panel_button_rules.h"
#include "app/circuit/panel_buttons_window.h"
#include "app/circuit/symbol_action_picker.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/display/diagram_modified.h"
#include "app/text/qt_text.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace relaywright {

namespace {

constexpr const char* kPlacementSection = "Action Assignment";
// At 96 dpi a pixel is 15 twips, so 300 / 15 = 20 here and 3900 / 15 = 260 below.
constexpr int kButtonGap = 20;        // 300 twips
constexpr int kLeastWidth = 510, kLeastHeight = 460;
constexpr int kMostActionFrame = 260; // 3900 twips

// Qt has separate key codes for the main Return key and the keypad's Enter; both count.
bool isEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void refuse(const std::string& text, QWidget* owner)
{
    ShowMessageBoxSimple(text, msgbox::kOk, msgbox::kIconInformation, 0, "The Relaywright", owner);
}

// A list row holds the symbol's own class type, while a record entry holds the family's, so it is
// mapped on the way out.
PanelActionRow actionRowOf(const QTreeWidgetItem& row)
{
    const SymbolCell cell = symbolCellOf(row);
    return {panelFamilyClassType(cell.classType), cell.rung, cell.plane, cell.column, actionCodeOf(row)};
}

// The cell's symbol when it lies inside the diagram and is of the entry's family.
std::optional<SymbolCell> currentSymbolFor(const PanelActionRow& row)
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    if (row.rung < 1 || row.rung > size.Rungs || row.column < 1 || row.column > size.Columns) return std::nullopt;
    if (row.plane != 0 && row.plane != 1) return std::nullopt;
    // Asked only after the bounds checks, so the engine is not queried for a cell outside the
    // diagram. 0 or less means the cell holds no symbol.
    const int32_t symbol = GETLADINDEXSYMBOLPTR(row.rung, row.plane, row.column);
    if (symbol <= 0) return std::nullopt;
    const int32_t classType = GETLADSYMBOLCLASSTYPE(symbol);
    // Only the family is compared. A symbol replaced by another of the same family still passes,
    // and the answer then carries the class type and class found in the cell now.
    if (panelFamilyClassType(classType) != row.classType) return std::nullopt;
    return SymbolCell{classType, GETLADSYMBOLCLASS(symbol), row.rung, row.plane, row.column};
}

QGroupBox* makeFrame(QWidget* parent)
{
    auto* frame = new QGroupBox(parent);
    frame->setFlat(false);
    return frame;
}

} // namespace

frmPanelButtonAssignment::frmPanelButtonAssignment(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmPanelButtonAssignment"));
    makeSizeable(*this, kLeastWidth, kLeastHeight);

    labelButtonText = new QLabel(this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    RefuseCharactersTheCodePageLacks(*Text1);
    Text1->installEventFilter(this);
    auto* labelRow = new QHBoxLayout;
    labelRow->addWidget(labelButtonText);
    labelRow->addSpacing(10); // 150 twips
    labelRow->addWidget(Text1, 1);

    SSFrame1[0] = makeFrame(this);
    ctList1[0] = makeSymbolList(SSFrame1[0], QStringLiteral("ctList1_0"), 5);
    ctList1[0]->installEventFilter(this);
    labelActions = new QLabel(QStringLiteral("Actions:"), SSFrame1[0]);
    ctcomboActions = new QComboBox(SSFrame1[0]);
    ctcomboActions->setObjectName(QStringLiteral("ctcomboActions"));
    ctcomboActions->setMinimumWidth(220);
    ctcomboActions->installEventFilter(this);
    cmdAddActions = new QPushButton(QStringLiteral("Add Action To List Below"), SSFrame1[0]);
    // Push buttons in a QDialog are auto-default, so Enter in a field could click one of them.
    // With that off, Enter is left to eventFilter.
    cmdAddActions->setAutoDefault(false);
    auto* symbolFrame = new QVBoxLayout(SSFrame1[0]);
    symbolFrame->addWidget(ctList1[0], 1);
    auto* choiceRow = new QHBoxLayout;
    choiceRow->addWidget(labelActions);
    choiceRow->addWidget(ctcomboActions);
    choiceRow->addSpacing(kButtonGap);
    choiceRow->addWidget(cmdAddActions);
    choiceRow->addStretch(1);
    symbolFrame->addLayout(choiceRow);

    SSFrame1[1] = makeFrame(this);
    // Both frames have stretch 1, but this one stops growing at the limit, so further height goes
    // to the symbol list.
    SSFrame1[1]->setMaximumHeight(kMostActionFrame);
    ctList1[1] = makeSymbolList(SSFrame1[1], QStringLiteral("ctList1_1"), 6);
    auto* actionFrame = new QVBoxLayout(SSFrame1[1]);
    actionFrame->addWidget(ctList1[1], 1);
    auto* itemRow = new QHBoxLayout;
    const std::array<const char*, 3> itemCaptions{"Delete Item", "Move Item Up", "Move Item Down"};
    itemRow->addStretch(1);
    for (size_t k = 0; k < Command3.size(); ++k) {
        Command3[k] = new QPushButton(QString::fromLatin1(itemCaptions[k]), SSFrame1[1]);
        Command3[k]->setAutoDefault(false);
        itemRow->addWidget(Command3[k]);
    }
    itemRow->addStretch(1);
    actionFrame->addLayout(itemRow);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(kButtonGap);
    buttonRow->addStretch(1);
    const std::array<const char*, 3> captions{"Ok", "Cancel", "Clear"};
    for (size_t k = 0; k < Command1.size(); ++k) {
        Command1[k] = new QPushButton(QString::fromLatin1(captions[k]), this);
        Command1[k]->setObjectName(QStringLiteral("Command1_%1").arg(k));
        Command1[k]->setAutoDefault(false);
        Command1[k]->setFixedSize(80, 25);
        Command1[k]->installEventFilter(this);
        buttonRow->addWidget(Command1[k]);
    }
    buttonRow->addStretch(1);

    auto* form = new QVBoxLayout(this);
    form->addLayout(labelRow);
    form->addWidget(SSFrame1[0], 1);
    form->addSpacing(16); // 240 twips
    form->addWidget(SSFrame1[1], 1);
    form->addLayout(buttonRow);
    form->addSpacing(kButtonGap);

    connect(ctList1[0], &QTreeWidget::currentItemChanged, this, [this] { choicesChanged(); });
    connect(ctList1[0], &QTreeWidget::itemDoubleClicked, this, [this] { addAction(); });
    connect(ctList1[1], &QTreeWidget::currentItemChanged, this, [this] { updateItemButtons(); });
    connect(cmdAddActions, &QPushButton::clicked, this, [this] { addAction(); });
    connect(Command3[0], &QPushButton::clicked, this, [this] { deleteItem(); });
    connect(Command3[1], &QPushButton::clicked, this, [this] { moveItem(-1); });
    connect(Command3[2], &QPushButton::clicked, this, [this] { moveItem(1); });
    connect(Command1[0], &QPushButton::clicked, this, [this] { ok(); });
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[2], &QPushButton::clicked, this, [this] { clearOrDeleteLink(); });

    // The choices and the item buttons are set by hand after the fill, so their state is right
    // even when no current-row signal was sent, as with an empty list.
    fillOperableSymbols(*ctList1[0], ActionCoding::PanelButton);
    choicesChanged();
    updateItemButtons();
    finishLoading();
    ApplyColors();
    placeAndWaitForMouseRelease(placement_, kPlacementSection, true);
}

frmPanelButtonAssignment::~frmPanelButtonAssignment() = default;

void frmPanelButtonAssignment::ApplyColors()
{
    FormDialog::ApplyColors();
    // A list that has not been made yet is skipped, so the call also holds while the dialog is
    // still being built.
    for (QTreeWidget* list : ctList1)
        if (list) applySymbolListColors(*list);
}

// Only the button number is kept from here. The record serves to fill the fields, and ok() reads
// it again from the engine before writing.
void frmPanelButtonAssignment::SetupPanelButton(int32_t button)
{
    mode_ = Mode::PanelButton;
    button_ = button;
    setWindowTitle(QStringLiteral("Panel Button Editor"));
    labelButtonText->setText(QStringLiteral("Button Label:"));
    Text1->setMaxLength(kPanelLabelLength);
    Command1[2]->setText(QStringLiteral("Clear"));
    Command1[2]->setVisible(true);
    rw::PBASSIGNMENT record{};
    GETPANELBUTTONSTRUCTURE(button, record);
    Text1->setText(toQt(panelButtonLabel(record)));
    listRecord(record);
}

void frmPanelButtonAssignment::SetupWorkbookAction(const std::string& actionLabel, const rw::PBASSIGNMENT& actions,
                                                   bool existingLink)
{
    mode_ = Mode::Link;
    setWindowTitle(existingLink ? QStringLiteral("Edit Workbook Simulation Action Link")
                                : QStringLiteral("New Workbook Simulation Action Link"));
    labelButtonText->setText(QStringLiteral("Link Text:"));
    Text1->setMaxLength(kLinkLabelLength);
    Command1[2]->setText(QStringLiteral("Delete Link"));
    // A new link has nothing to delete, so the button is hidden and the answer 2 is left to
    // existing links.
    Command1[2]->setVisible(existingLink);
    Text1->setText(toQt(rw::le::trim(actionLabel)));
    listRecord(actions);
}

void frmPanelButtonAssignment::listRecord(const rw::PBASSIGNMENT& record)
{
    ctList1[1]->clear();
    // The predicate lets through only rows whose cell still resolves, which is why the second
    // lookup can be dereferenced unchecked. Of ten entries with one cell now empty, nine are
    // listed, and Ok then stores those nine.
    for (const PanelActionRow& row : panelActionRows(record, [](const PanelActionRow& r) {
             return currentSymbolFor(r).has_value();
         }))
        addSymbolRow(*ctList1[1], *currentSymbolFor(row), row.code, ActionCoding::PanelButton);
    for (int c = 0; c < ctList1[1]->columnCount(); ++c) ctList1[1]->resizeColumnToContents(c);
    updateItemButtons();
}

// The drop-down follows the current symbol, but the button and caption depend on the list having
// rows at all. A missing current row is caught in addAction.
void frmPanelButtonAssignment::choicesChanged()
{
    fillActionChoices(*ctcomboActions, *ctList1[0], ActionCoding::PanelButton);
    const bool rows = ctList1[0]->topLevelItemCount() > 0;
    cmdAddActions->setEnabled(rows);
    labelActions->setEnabled(rows);
}

bool frmPanelButtonAssignment::addAction()
{
    const QTreeWidgetItem* symbol = ctList1[0]->currentItem();
    if (!symbol || ctcomboActions->currentIndex() < 0) return false;
    std::vector<int32_t> families;
    // The families are gathered afresh from the rows on each call, so deleted rows no longer count
    // when the rule for mixing actions is applied.
    for (int i = 0; i < ctList1[1]->topLevelItemCount(); ++i)
        families.push_back(panelFamilyClassType(symbolCellOf(*ctList1[1]->topLevelItem(i)).classType));
    const SymbolCell cell = symbolCellOf(*symbol);
    if (const std::string refusal = addActionRefusal(families, panelFamilyClassType(cell.classType)); !refusal.empty()) {
        refuse(refusal, this);
        return false;
    }
    // The item's data is the action code that gets stored; its index in the drop-down is just a
    // position.
    QTreeWidgetItem* row = addSymbolRow(*ctList1[1], cell, ctcomboActions->currentData().toInt(), ActionCoding::PanelButton);
    for (int c = 0; c < ctList1[1]->columnCount(); ++c) ctList1[1]->resizeColumnToContents(c);
    // Making the new row current also updates the item buttons, through the list's
    // currentItemChanged signal.
    ctList1[1]->setCurrentItem(row);
    return true;
}

void frmPanelButtonAssignment::deleteItem()
{
    const int index = ctList1[1]->indexOfTopLevelItem(ctList1[1]->currentItem());
    if (index < 0) return;
    // takeTopLevelItem hands the row over to the caller, so it has to be deleted here.
    delete ctList1[1]->takeTopLevelItem(index);
    const int count = ctList1[1]->topLevelItemCount();
    // The row that moved up into the gap becomes current, or the new last one. With A, B, C,
    // deleting B (index 1) selects C; deleting C (index 2) gives min(2, 1) = 1 and selects B.
    if (count > 0) ctList1[1]->setCurrentItem(ctList1[1]->topLevelItem(std::min(index, count - 1)));
    ctList1[1]->setFocus();
    // Called again at the end because taking a row changes the count and the indexes, on which the
    // button states depend.
    updateItemButtons();
}

void frmPanelButtonAssignment::moveItem(int step)
{
    QTreeWidget& list = *ctList1[1];
    const int index = list.indexOfTopLevelItem(list.currentItem());
    const int target = index + step;
    // The index needs its own test: without a current row it is -1, and a step of 1 would give the
    // valid-looking target 0.
    if (index < 0 || target < 0 || target >= list.topLevelItemCount()) return;
    QTreeWidgetItem* row = list.takeTopLevelItem(index);
    // The target also holds after the removal. Moving A down in A, B, C leaves B, C, and inserting
    // at 1 gives B, A, C.
    list.insertTopLevelItem(target, row);
    list.setCurrentItem(row);
    updateItemButtons();
}

// With three rows and the last one current (index 2), Delete and Up are enabled and Down is not.
// Without a current row the index is -1 and all three are off.
void frmPanelButtonAssignment::updateItemButtons()
{
    const QTreeWidget& list = *ctList1[1];
    const int index = list.currentItem() ? list.indexOfTopLevelItem(list.currentItem()) : -1;
    Command3[0]->setEnabled(index >= 0);
    Command3[1]->setEnabled(index > 0);
    Command3[2]->setEnabled(index >= 0 && index < list.topLevelItemCount() - 1);
}

// Both checks leave the dialog open and put the focus where the missing input belongs: the first
// symbol when no action is listed, the text box when the label is blank.
void frmPanelButtonAssignment::ok()
{
    std::vector<PanelActionRow> rows;
    for (int i = 0; i < ctList1[1]->topLevelItemCount(); ++i) rows.push_back(actionRowOf(*ctList1[1]->topLevelItem(i)));
    if (rows.empty()) {
        ShowMessageBoxSimple("You must select at least one action for a symbol.", msgbox::kOk, msgbox::kIconInformation,
                             0, "Add an Action", this);
        if (ctList1[0]->topLevelItemCount() > 0) {
            ctList1[0]->setCurrentItem(ctList1[0]->topLevelItem(0));
            ctList1[0]->setFocus();
        }
        return;
    }
    // Trimmed before the test, so a label made of spaces is refused like an empty one.
    const std::string label = rw::le::trim(fromQt(Text1->text()));
    if (label.empty()) {
        const bool link = mode_ == Mode::Link;
        ShowMessageBoxSimple(link ? "Enter a label for the simulation link." : "Enter a label for the button.",
                             msgbox::kOk, msgbox::kIconInformation, 0,
                             link ? "Simulation Link Label" : "Button Label", this);
        Text1->setFocus();
        return;
    }
    // Set only past the checks. If Ok is refused and the user then cancels, the answer is still
    // the initial 1.
    PRV_RetButtonIndex = 0;
    if (mode_ == Mode::Link) {
        PRV_RetString = linkActionText(rows);
        PRV_RetButtonLabel = label;
        accept();
        return;
    }
    rw::PBASSIGNMENT record{};
    // Read again so that fields the dialog does not edit go back as the engine holds them; the
    // label and the rows are then put over it.
    GETPANELBUTTONSTRUCTURE(button_, record);
    setPanelButtonLabel(record, label);
    storePanelActionRows(record, rows);
    SETPANELBUTTONSTRUCTURE(button_, record);
    SetDiagramModified();
    RefreshPanelButtonCaptions();
    accept();
}

void frmPanelButtonAssignment::clearOrDeleteLink()
{
    // In link mode this answer is all that happens here: the link belongs to the caller, who has
    // to remove it on a 2.
    PRV_RetButtonIndex = 2;
    if (mode_ == Mode::Link) {
        accept();
        return;
    }
    rw::PBASSIGNMENT record{};
    GETPANELBUTTONSTRUCTURE(button_, record);
    // The loop walks a local copy, so its slots stay put while the engine deletes assignments.
    // Each cell is first checked for still being assigned.
    for (size_t i = 1; i < rw::kPanelButtonEntries; ++i)
        if (record.ClassType[i] > 0 && ISASSIGNEDTOPANELBUTTON(record.Rung[i], record.Plane[i], record.Column[i]) != 0)
            DELETEPANELBUTTONASSIGNMENTS(record.Rung[i], record.Plane[i], record.Column[i], button_);
    // Read back after the deletions. Everything is then zeroed except the reserved words and byte,
    // which are carried over from this fresh copy.
    GETPANELBUTTONSTRUCTURE(button_, record);
    const rw::PBASSIGNMENT kept = record;
    record = rw::PBASSIGNMENT{};
    std::copy(std::begin(kept.ReservedWords), std::end(kept.ReservedWords), std::begin(record.ReservedWords));
    record.ReservedByte = kept.ReservedByte;
    setPanelButtonLabel(record, "");
    SETPANELBUTTONSTRUCTURE(button_, record);
    SetDiagramModified();
    RefreshPanelButtonCaptions();
    accept();
}

bool frmPanelButtonAssignment::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse click that brings the focus places the cursor after this event, which would undo a
    // selection made now. The zero timer selects once that is done, and with Text1 as its context
    // it does not fire on a destroyed box.
    if (watched == Text1 && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, Text1, [box = Text1] { box->selectAll(); });
    // Focus without a current row picks the first symbol, which also fills the drop-down through
    // choicesChanged.
    if (watched == ctList1[0] && event->type() == QEvent::FocusIn && !ctList1[0]->currentItem() &&
        ctList1[0]->topLevelItemCount() > 0)
        ctList1[0]->setCurrentItem(ctList1[0]->topLevelItem(0));
    // Enter leads through the form: label, symbols, actions, then Ok. Answering true consumes the
    // key, so neither the widget nor the dialog acts on it as well. Cancel and Clear are watched
    // too, but Enter there falls through to FormDialog.
    if (isEnter(event)) {
        if (watched == Text1) {
            if (ctList1[0]->isEnabled()) ctList1[0]->setFocus();
            return true;
        }
        if (watched == ctList1[0]) {
            if (ctcomboActions->isEnabled()) ctcomboActions->setFocus();
            return true;
        }
        if (watched == ctcomboActions) {
            addAction();
            // The focus goes to Ok whatever addAction answered, so a further Enter runs the checks
            // in ok().
            if (Command1[0]->isEnabled()) Command1[0]->setFocus();
            return true;
        }
        if (watched == Command1[0]) {
            ok();
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

// accept, reject and the close box all end in done, so one write here keeps the placement for each
// way of closing. It comes before the base call, which hides the dialog.
void frmPanelButtonAssignment::done(int result)
{
    placement_.write(kPlacementSection);
    FormDialog::done(result);
}

// ---------------------------------------------------------------------------
void ShowPanelButtonEditor(int32_t button)
{
    // The result of exec is not needed, since the dialog has stored the record itself by then.
    frmPanelButtonAssignment form(programWindow());
    form.SetupPanelButton(button);
    form.exec();
}

ActionLinkEdit EditWorkbookActionLink(const std::string& label, const rw::PBASSIGNMENT& actions, bool existingLink)
{
    frmPanelButtonAssignment form(programWindow());
    form.SetupWorkbookAction(label, actions, existingLink);
    form.exec();
    // Copied while the form still exists. After Cancel or Delete Link both texts are empty,
    // because ok() alone fills them, so the button number has to be looked at first.
    return {form.PRV_RetButtonIndex, form.PRV_RetString, form.PRV_RetButtonLabel};
}

} // namespace relaywright
