/*
 * Draws the script list and its toolbar with Qt widgets and feeds the user's clicks, checks, keys
 * and selections back to the program. The constructor builds the widgets and then hangs
 * showListState() and showToolbarState() on the `changed` hooks of the two models, so a program
 * change reaches the screen through them. In the other direction the tree's signals copy the
 * selection and the current line into the model and call the script handlers. The two directions
 * are kept apart by `showing_`: while the program writes to the tree it is set, and the handlers
 * for selection, current line and check box return at once.
 */
#include "app/circuit/script_pane.h"

#include "app/circuit/script_commands.h"
#include "app/circuit/script_lines.h"
#include "app/circuit/script_list.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/program_pictures.h"
#include "app/text/qt_text.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace relaywright {

namespace {

constexpr int kIconSize = 20;
constexpr int kToolbarTop = 2, kListGap = 4;
constexpr std::array<int, kScriptLineColumns> kColumnWidths{28, 90, 210, 230, 180, 270};

// Paints one picture in fixed coordinates that fit a 20 by 20 square; a position without a case
// stays blank. The dark pen and the empty brush set first hold until a case sets its own.
void drawItemPicture(QPainter& p, int32_t position)
{
    const QPen ink(QColor(30, 30, 30), 1.4);
    p.setPen(ink);
    p.setBrush(Qt::NoBrush);
    switch (position) {
    case 1: // play
        p.setBrush(QColor(0, 140, 0));
        p.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(16, 10), QPointF(5, 17)}));
        break;
    case 2: // pause
        p.setBrush(QColor(40, 40, 160));
        p.drawRect(QRectF(5, 4, 3.5, 12));
        p.drawRect(QRectF(11.5, 4, 3.5, 12));
        break;
    case 3: // stop
        p.setBrush(QColor(40, 40, 40));
        p.drawRect(QRectF(4.5, 4.5, 11, 11));
        break;
    case 4: // record
        p.setBrush(QColor(210, 0, 0));
        p.drawEllipse(QRectF(4, 4, 12, 12));
        break;
    case 5: // a symbol action: a contact with a pointing hand's arrow
        p.drawLine(QPointF(1, 12), QPointF(6, 12));
        p.drawLine(QPointF(6, 7), QPointF(6, 17));
        p.drawLine(QPointF(12, 7), QPointF(12, 17));
        p.drawLine(QPointF(12, 12), QPointF(19, 12));
        p.setPen(QPen(QColor(0, 110, 200), 1.6));
        p.drawLine(QPointF(9, 1), QPointF(9, 9));
        p.drawLine(QPointF(6, 6), QPointF(9, 9));
        p.drawLine(QPointF(12, 6), QPointF(9, 9));
        break;
    case 16: { // a user prompt: a speech bubble
        p.setBrush(QColor(255, 250, 200));
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(2, 2.5, 16, 11), 3, 3);
        // The tail starts on the bubble's lower edge (2.5 + 11 = 13.5) as a second outline.
        // simplified() merges both, so that body and tail are drawn as one shape.
        bubble.moveTo(6, 13.5);
        bubble.lineTo(5, 18);
        bubble.lineTo(10, 13.5);
        p.drawPath(bubble.simplified());
        p.setPen(QPen(QColor(30, 30, 30), 1.6));
        p.drawLine(QPointF(10, 5), QPointF(10, 9));
        p.drawPoint(QPointF(10, 11.3));
        break;
    }
    case 18: // duplicate: two sheets
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 2.5, 10, 12));
        p.drawRect(QRectF(7.5, 6.5, 10, 12));
        break;
    case 19: // edit: a pencil
        p.setBrush(QColor(240, 200, 60));
        p.drawPolygon(QPolygonF({QPointF(4, 13), QPointF(13, 4), QPointF(16, 7), QPointF(7, 16)}));
        p.drawPolygon(QPolygonF({QPointF(4, 13), QPointF(7, 16), QPointF(2.5, 17.5)}));
        break;
    case 20:
    case 21: { // move up or down: an arrow
        const bool up = position == 20;
        p.setBrush(QColor(0, 110, 200));
        const double tip = up ? 2.5 : 17.5, base = up ? 10 : 10, tail = up ? 17.5 : 2.5;
        p.drawPolygon(QPolygonF({QPointF(10, tip), QPointF(17, base), QPointF(13, base), QPointF(13, tail),
                                 QPointF(7, tail), QPointF(7, base), QPointF(3, base)}));
        break;
    }
    case 22: // delete: a red cross
        p.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4.5, 4.5), QPointF(15.5, 15.5));
        p.drawLine(QPointF(15.5, 4.5), QPointF(4.5, 15.5));
        break;
    default: break;
    }
}

// Positions in the drawing range become tool numbers that count from 1: the first of them gives
// tool 1, the next tool 2. The others are painted by drawItemPicture().
QIcon itemIcon(int32_t position)
{
    if (position >= kFirstDrawingObjectPosition && position < kFirstDrawingObjectPosition + kDrawingToolbarItems)
        return drawingToolIcon(position - kFirstDrawingObjectPosition + 1, kIconSize);
    return drawnIcon(kIconSize, [position](QPainter& p) { drawItemPicture(p, position); });
}

// The playback commands up to record and the drawing tools can stay pressed. Command 0 would pass
// the first test as well, so buildToolbar() asks only about positions that are not separators.
bool isCheckableItem(int32_t position)
{
    const int32_t command = scriptToolbarCommandOf(position);
    return command <= scriptcommand::kRecord || scriptDrawingToolOf(command) != 0;
}

// Holds the pane that owns the model hooks at present. It answers a reference so that the
// constructor and the destructor can assign through it.
ScriptPane*& paneSlot()
{
    static ScriptPane* pane = nullptr;
    return pane;
}

} // namespace

// The order matters. ApplyColors() uses the toolbar and the list, and showToolbarState() ends in
// layOut(), which also needs the border line, so all three must exist before either runs. The last
// call shows the toolbar whether or not UpdateScriptToolbarState() has run the hook.
ScriptPane::ScriptPane(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picSimulationScript"));
    setAutoFillBackground(true);
    buildToolbar();
    buildList();
    lineTopBorder = new QFrame(this);
    lineTopBorder->setObjectName(QStringLiteral("lineTopBorder"));
    lineTopBorder->setFrameShape(QFrame::HLine);
    lineTopBorder->setFrameShadow(QFrame::Plain);
    ApplyColors();
    paneSlot() = this;
    scriptList().changed = [this] { showListState(); };
    scriptToolbar().changed = [this] { showToolbarState(); };
    showListState();
    UpdateScriptToolbarState();
    showToolbarState();
}

// The hooks capture `this` and must not outlive the pane. A pane that has been replaced in the
// slot leaves them alone, because by then they belong to the newer one.
ScriptPane::~ScriptPane()
{
    if (paneSlot() != this) return;
    paneSlot() = nullptr;
    scriptList().changed = nullptr;
    scriptToolbar().changed = nullptr;
}

// Positions count from 1, so element 0 of the array stays null. A position outside the range
// answers null instead of reading past the array.
QAction* ScriptPane::item(int32_t position) const
{
    return position >= 1 && position <= kScriptToolbarPositions ? items_[static_cast<size_t>(position)] : nullptr;
}

void ScriptPane::buildToolbar()
{
    cttoolbarSimulationScript = new QToolBar(this);
    cttoolbarSimulationScript->setObjectName(QStringLiteral("cttoolbarSimulationScript"));
    cttoolbarSimulationScript->setIconSize(QSize(kIconSize, kIconSize));
    cttoolbarSimulationScript->setMovable(false);
    cttoolbarSimulationScript->setFloatable(false);
    for (int32_t position = 1; position <= kScriptToolbarPositions; ++position) {
        QAction* action = nullptr;
        if (scriptToolbarCommandOf(position) == 0) {
            action = cttoolbarSimulationScript->addSeparator();
        } else {
            action = cttoolbarSimulationScript->addAction(itemIcon(position), QString());
            action->setCheckable(isCheckableItem(position));
            connect(action, &QAction::triggered, this, [this, position] {
                // Qt flips a checkable action before it emits triggered, so the model's state is
                // put back before the command runs. setChecked() does not emit triggered, so this
                // cannot start the command a second time.
                showToolbarState(); // the item's pressed state is the command's to change
                ScriptToolbarCommand(position, 1);
            });
            connect(action, &QAction::hovered, this, [position] { scriptPaneValues().ScriptToolbarHoverItem = position; });
        }
        action->setObjectName(QStringLiteral("scriptItem%1").arg(position));
        items_[static_cast<size_t>(position)] = action;
        // The buttons take no keyboard focus: it stays with the list.
        if (QWidget* button = cttoolbarSimulationScript->widgetForAction(action)) button->setFocusPolicy(Qt::NoFocus);
    }
}

void ScriptPane::buildList()
{
    auto* list = new QTreeWidget(this);
    ctlistSimulationScript = list;
    list->setObjectName(QStringLiteral("ctlistSimulationScript"));
    list->setColumnCount(kScriptLineColumns);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Scrolling by item makes the scroll bar's value the index of the top row. That is why
    // TopIndex can be copied to and from the bar without conversion.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list->setAllColumnsShowFocus(true);
    for (int c = 0; c < kScriptLineColumns; ++c) list->setColumnWidth(c, kColumnWidths[static_cast<size_t>(c)]);
    list->installEventFilter(this);
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { selectionChangedByUser(); });
    connect(list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { itemChangedByUser(item); });
    connect(list, &QTreeWidget::currentItemChanged, this, [this] {
        if (showing_) return;
        takeCurrentLine();
        UpdateScriptToolbarState(); // "Add " or "Insert "
    });
    connect(list, &QTreeWidget::itemClicked, this, [this] {
        if (!showing_) ScriptListClick();
    });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [] { ScriptListDoubleClick(); });
    // There is deliberately no `showing_` test here: when showListState() scrolls to a requested
    // line, TopIndex has to follow the row that ends up on top.
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, [](int top) { scriptList().TopIndex = top; });
}

// Brings the tree to the model's state: rows are added or deleted at the end until the count fits,
// then only the cells that differ are written. Rows are matched by index, so a line inserted at
// the front rewrites the rows below it instead of moving them.
void ScriptPane::showListState()
{
    ScriptListControl& model = scriptList();
    QTreeWidget& list = *ctlistSimulationScript;
    showing_ = true;
    while (list.topLevelItemCount() > model.ListCount()) delete list.takeTopLevelItem(list.topLevelItemCount() - 1);
    while (list.topLevelItemCount() < model.ListCount()) {
        auto* item = new QTreeWidgetItem(&list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    }
    for (int32_t i = 0; i < model.ListCount(); ++i) {
        const ScriptListLine& line = model.line(i);
        QTreeWidgetItem& item = *list.topLevelItem(i);
        const QColor background = InterfaceColor(line.colourEntry);
        for (int c = 0; c < kScriptLineColumns; ++c) {
            const QString text = toQt(scriptLineColumn(line.text, c + 1));
            if (item.text(c) != text) item.setText(c, text);
            if (item.background(c).color() != background) item.setBackground(c, background);
        }
        const Qt::CheckState check = line.checked ? Qt::Checked : Qt::Unchecked;
        if (item.checkState(0) != check) item.setCheckState(0, check);
        if (item.isSelected() != line.selected) item.setSelected(line.selected);
    }
    QTreeWidgetItem* current = model.ListIndex() >= 0 ? list.topLevelItem(model.ListIndex()) : nullptr;
    // NoUpdate moves the current row without touching the selection, which the model keeps
    // separately and which the loop above has already set.
    if (list.currentItem() != current)
        list.selectionModel()->setCurrentIndex(current ? list.indexFromItem(current) : QModelIndex(),
                                               QItemSelectionModel::NoUpdate);
    if (list.verticalScrollBar()->value() != model.TopIndex) list.verticalScrollBar()->setValue(model.TopIndex);
    // With lineToShow at -1 topLevelItem() answers null and nothing scrolls. This follows the
    // TopIndex step so that the request wins over the stored top line.
    if (QTreeWidgetItem* shown = list.topLevelItem(model.lineToShow)) list.scrollToItem(shown);
    // A request counts once. Left standing, it would pull the view back to that line at every
    // refresh.
    model.lineToShow = -1;
    showing_ = false;
}

// Separators take only the visibility. The layout is redone at the end because showing or hiding
// items can change the toolbar's height.
void ScriptPane::showToolbarState()
{
    const ScriptToolbarControl& toolbar = scriptToolbar();
    for (int32_t position = 1; position <= kScriptToolbarPositions; ++position) {
        QAction* action = item(position);
        const ScriptToolbarItem& state = toolbar.item(position);
        action->setVisible(state.visible);
        if (action->isSeparator()) continue;
        action->setEnabled(state.enabled);
        action->setToolTip(toQt(state.tip));
        if (action->isCheckable()) action->setChecked(state.down);
    }
    layOut();
}

void ScriptPane::selectionChangedByUser()
{
    if (showing_) return;
    ScriptListControl& model = scriptList();
    const auto hook = std::move(model.changed);
    // The hook is taken out while the selection is copied. Otherwise the first setSelected() could
    // run showListState() and write the old selection back: going from row 0 to row 2, clearing
    // row 0 would also unselect row 2, which the model does not know about yet.
    model.changed = nullptr;
    for (int32_t i = 0; i < model.ListCount(); ++i)
        model.setSelected(i, ctlistSimulationScript->topLevelItem(i)->isSelected());
    model.changed = hook;
    takeCurrentLine();
    ScriptListSelectionChanged();
}

// No current row gives -1, the model's value for none. The index is set only when it differs,
// which spares a needless refresh.
void ScriptPane::takeCurrentLine()
{
    QTreeWidgetItem* current = ctlistSimulationScript->currentItem();
    const int32_t index = current ? ctlistSimulationScript->indexOfTopLevelItem(current) : -1;
    if (scriptList().ListIndex() != index) scriptList().setListIndex(index);
}

void ScriptPane::itemChangedByUser(QTreeWidgetItem* item)
{
    if (showing_) return;
    const int32_t index = ctlistSimulationScript->indexOfTopLevelItem(item);
    const bool checked = item->checkState(0) == Qt::Checked;
    // itemChanged also fires for text and background changes, so only a check state that differs
    // from the model counts as the user's click.
    if (index >= 0 && scriptList().line(index).checked != checked) ScriptListCheckChanged(index, checked);
}

// Row backgrounds are not set here but in showListState(), so a changed colour table needs both
// calls to show fully.
void ScriptPane::ApplyColors()
{
    QPalette pane = palette();
    pane.setColor(QPalette::Window, InterfaceColor(0));
    setPalette(pane);
    cttoolbarSimulationScript->setPalette(pane);
    QPalette list = ctlistSimulationScript->palette();
    list.setColor(QPalette::Text, InterfaceColor(3));
    list.setColor(QPalette::Highlight, InterfaceColor(23));
    list.setColor(QPalette::HighlightedText, InterfaceColor(24));
    ctlistSimulationScript->setPalette(list);
}

// Stacks the toolbar, the border line and the list. With a toolbar 30 high the list starts at 2 +
// 30 + 4 = 36 and the line lies at 35. In a pane lower than that the list's height is held at 0
// rather than going negative.
void ScriptPane::layOut()
{
    const int toolbarHeight = cttoolbarSimulationScript->sizeHint().height();
    cttoolbarSimulationScript->setGeometry(0, kToolbarTop, width(), toolbarHeight);
    const int listTop = kToolbarTop + toolbarHeight + kListGap;
    ctlistSimulationScript->setGeometry(0, listTop, width() + 2, std::max(0, height() - listTop));
    lineTopBorder->setGeometry(0, listTop - 1, width(), 1);
}

void ScriptPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

bool ScriptPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ctlistSimulationScript) {
        switch (event->type()) {
        case QEvent::FocusIn: scriptList().hasFocus = true; break;
        case QEvent::FocusOut: ScriptListLostFocus(); break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Answering true keeps these keys from the tree, which would otherwise act on them
            // itself, for instance by toggling the check box on Space.
            if (key == Qt::Key_Escape || key == Qt::Key_Space || key == Qt::Key_Delete) {
                ScriptListKeyDown(key);
                return true;
            }
            break;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A parent that already has a layout gets the pane added to it; otherwise a new layout without
// margins is made. With no parent the pane stands alone and the caller must delete it.
ScriptPane* CreateScriptPane(QWidget* parent)
{
    auto* pane = new ScriptPane(parent);
    if (parent) {
        auto* fill = parent->layout() ? nullptr : new QVBoxLayout(parent);
        if (fill) {
            fill->setContentsMargins(0, 0, 0, 0);
            fill->addWidget(pane);
        } else {
            parent->layout()->addWidget(pane);
        }
    }
    return pane;
}

} // namespace relaywright
