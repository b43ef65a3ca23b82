/*
 * Runs the modal form that links a child symbol to a parent picked from a list. Setup reads the
 * child's stored delays and current parent; SetTabRow, which needs those results, then picks the
 * dialog kind, fills the group box and loads the list. List rows and candidates_ share one order,
 * so a row number is also the index of its candidate, and the reaction chosen for a row is kept in
 * that candidate. ok() hands the selected candidate, the child and the delay fields to
 * LinkParentAndChild. Because filling controls raises the same signals as a user's click,
 * loadingList_, the "Tag" property and checking_ mute the handlers meanwhile.
 */
#include "app/circuit/assignment_dialog.h"

#include "app/circuit/assignment_links.h"
#include "app/circuit/delay_time.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/help/active_help.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/records/ladindex.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace relaywright {

namespace {

// The form's places in twips (client coordinates).
constexpr int kFormWidth = 11850, kFormHeight = 8385;
constexpr int kMargin = 240, kListTop = 960, kListWidth = kFormWidth - 2 * kMargin - 105;
constexpr int kReactionHeight = 780, kGap = 120, kContactReactionTop = 3735;
// The two delay frames and their gap fill the list's width: (11265 - 210) / 2 = 5527 twips each.
constexpr int kDelayFrameWidth = (kListWidth - 210) / 2, kDelayFrameHeight = 1380, kDelayFrameGap = 210;
constexpr int kAssignmentButtonGap = 600, kAssignmentButtonsFromBottom = 1290;

QRect pixels(int left, int top, int width, int height)
{
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

// Brings the pixel edge of a placed widget back into twips, so that arrangeLayout can stack the
// next frame below it.
int twipsOf(int pixels) { return pixels * kTwipsPerPixel; }

bool isEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// In these groups LoadListBox sets the first option even when no row is preselected. optionToggled
// then stores nothing, as there is no row to store it for.
bool offersOptionZeroWithoutRow(const std::string& group)
{
    return group == "Standard Relays" || group == "Latching Relays" || group == "Phase Monitors" || group == "Motors";
}

void fillFields(const std::array<DelaySpinField*, 4>& fields, const DelayParts& parts)
{
    const std::array<int32_t, 4> values{parts.hours, parts.minutes, parts.seconds, parts.hundredths};
    for (size_t i = 0; i < 4; ++i) fields[i]->setValue(values[i]);
}

// Relies on the order hours, minutes, seconds, hundredths, the same order fillFields writes and
// makeDelayFrame lays out.
DelayParts readFields(const std::array<DelaySpinField*, 4>& fields)
{
    return {fields[0]->value(), fields[1]->value(), fields[2]->value(), fields[3]->value()};
}

} // namespace

DelaySpinField::DelaySpinField(int limit, QWidget* parent) : QSpinBox(parent), limit_(limit)
{
    // Wider than any valid entry on purpose: with a tight range the spin box would block the
    // typing itself, and refuseOutOfRange could never show its message.
    setRange(-999, 9999);
    setAlignment(Qt::AlignRight);
}

// The clamp also pulls a typed value back into range: with a limit of 59, a step down from 75
// gives 59, not 74.
void DelaySpinField::stepBy(int steps) { setValue(std::clamp(value() + steps, 0, limit_)); }

// Replaces the base class's answer, which would go by the wide range of -999 to 9999 and keep both
// arrows active at 0 and at the limit.
QAbstractSpinBox::StepEnabled DelaySpinField::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (value() < limit_) enabled |= StepUpEnabled;
    if (value() > 0) enabled |= StepDownEnabled;
    return enabled;
}

frmAssignment::frmAssignment(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmAssignment"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(kFormWidth) - kFrameWidthAllowance, twipsToPixels(kFormHeight) - kFrameHeightAllowance);

    lblCurrentCaption_ = new QLabel(QStringLiteral("Current Assignment:"), this);
    lblCurrent_ = new QLabel(this);
    lblGroupCaption_ = new QLabel(QStringLiteral("Symbol Type:"), this);
    cboGroup_ = new QComboBox(this);
    lblCount_ = new QLabel(this);
    for (QLabel* panel : {lblCurrentCaption_, lblCurrent_, lblGroupCaption_, lblCount_}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(4);
    }
    lblCurrentCaption_->setGeometry(pixels(kMargin, 120, 2400, 330));
    lblCurrent_->setGeometry(pixels(kMargin + 2460, 120, kListWidth - 2460, 330));
    lblGroupCaption_->setGeometry(pixels(kMargin, 540, 2400, 330));
    cboGroup_->setGeometry(pixels(kMargin + 2460, 525, 4200, 360));
    lblCount_->setGeometry(pixels(kMargin + 6720, 540, kListWidth - 6720, 330));

    list_ = new QTreeWidget(this);
    list_->setColumnCount(3);
    list_->setHeaderLabels({QStringLiteral("Type"), QStringLiteral("Description"), QStringLiteral("Rung / Col / Position")});
    list_->setRootIsDecorated(false);
    list_->setAllColumnsShowFocus(true);
    list_->setUniformRowHeights(true);
    // Lets eventFilter catch Enter in the list and treat it as OK.
    list_->installEventFilter(this);
    list_->setGeometry(pixels(kMargin, kListTop, kListWidth, 6015));
    list_->setColumnWidth(0, twipsToPixels(3600));
    list_->setColumnWidth(1, twipsToPixels(4600));

    fraReaction_ = new QGroupBox(this);
    fraReaction_->setGeometry(pixels(kMargin, kContactReactionTop, kListWidth, kReactionHeight));
    optionGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        options_[static_cast<size_t>(i)] = new QRadioButton(fraReaction_);
        optionGroup_->addButton(options_[static_cast<size_t>(i)], i);
        // toggled also fires when code checks a button, which clicked would not, so optionToggled
        // hears options set by LoadListBox and rowClicked too.
        connect(options_[static_cast<size_t>(i)], &QRadioButton::toggled, this,
                [this, i](bool on) { optionToggled(i, on); });
    }
    // Has to follow the creation of both buttons, because it sets their texts and places them.
    SetReactionTypeFrameVisibleStatus(false, 1);

    fraOn_ = makeDelayFrame("Delay Before Switch Activation", onFields_, onClear_, onHeading_);
    fraOff_ = makeDelayFrame("Delay Before Switch Deactivation", offFields_, offClear_, offHeading_);
    chkManualReset_ = new QCheckBox(QStringLiteral("Manual Reset"), fraOff_);
    chkManualReset_->setGeometry(pixels(3000, 1020, 2300, 270));
    // clicked fires for the user only; the setChecked calls in Setup and LoadListBox therefore do
    // not move the focus through manualResetClicked.
    connect(chkManualReset_, &QCheckBox::clicked, this, [this](bool ticked) { manualResetClicked(ticked); });
    connect(onClear_, &QPushButton::clicked, this, [this] { ClearDelayProcedure(1); });
    connect(offClear_, &QPushButton::clicked, this, [this] { ClearDelayProcedure(2); });

    addOkCancelButtons(ok_, cancel_, [this] { ok(); });
    connect(cboGroup_, &QComboBox::currentIndexChanged, this, [this](int index) { groupChosen(index); });
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Selections made while the list is being filled are skipped, since LoadListBox sets the
        // dependent controls itself; rowClicked needs a valid row.
        if (!loadingList_ && selectedRow() >= 0) rowClicked();
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { ok(); });
    finishLoading();

    QFont listFont(QString::fromStdString(ProgramFontName()));
    listFont.setPointSize(10);
    list_->setFont(listFont);
    list_->header()->setFont(listFont);
    SetAssignmentHelpTopicSource([this](const QWidget* widget) { return helpTopicAt(widget); });
}

frmAssignment::~frmAssignment()
{
    // The registered function holds a pointer to this form, so it must be withdrawn before the
    // form is gone.
    SetAssignmentHelpTopicSource(nullptr);
    PRV_FormLoaded = 0;
}

int32_t frmAssignment::helpTopicAt(const QWidget* widget) const
{
    if (!isVisible() || widget == nullptr) return -1;
    // Matches inner widgets as well: the pointer is usually over the tree's viewport, not over the
    // tree widget itself.
    const auto within = [widget](const QWidget* control) {
        return control != nullptr && (widget == control || control->isAncestorOf(widget));
    };
    // The order of the tests decides the result. The box, the list and the delay frames are
    // themselves children of the form, so the DirectChild test has to come after theirs.
    const auto spot = [&] {
        using S = AssignmentHelpSpot;
        if (widget == this) return S::Window;
        if (within(cboGroup_)) return S::ClassBox;
        if (within(list_)) return S::List;
        if (widget == options_[0]) return S::FirstOption;
        if (widget == options_[1]) return S::SecondOption;
        if (widget == fraOn_ || widget->parentWidget() == fraOn_) return S::FirstDelayFrame;
        if (widget == fraOff_ || widget->parentWidget() == fraOff_) return S::SecondDelayFrame;
        if (widget->parentWidget() == this) return S::DirectChild;
        return S::Other;
    }();
    return AssignmentPanelHelpTopic(kind_, cboGroup_->currentIndex(), spot);
}

QGroupBox* frmAssignment::makeDelayFrame(const char* title, Fields& fields, QPushButton*& clear, QLabel*& heading)
{
    auto* frame = new QGroupBox(QString::fromLatin1(title), this);
    heading = new QLabel(QStringLiteral("Hours      Min        Sec      100th's"), frame);
    heading->setGeometry(pixels(180, 270, 4200, 240));
    for (int i = 0; i < 4; ++i) {
        auto* field = new DelaySpinField(DelayFieldLimit(i), frame);
        // Fields are 840 wide at steps of 900, leaving gaps of 60; the last spans 2850 to 3690 and
        // ends before the button at 3900.
        field->setGeometry(pixels(150 + i * 900, 540, 840, 330));
        // eventFilter uses this to save the value on entry, check it on leaving and move on at
        // Enter.
        field->installEventFilter(this);
        fields[static_cast<size_t>(i)] = field;
    }
    clear = new QPushButton(QStringLiteral("Clear All"), frame);
    clear->setGeometry(pixels(3900, 540, 1200, 330));
    return frame;
}

void frmAssignment::activated() { activateWindow(); }

// Uses ok_ and cancel_, which exist only after addOkCancelButtons. The setFixedSize call early in
// the constructor does no harm, because Qt holds back the resize event of a hidden widget until it
// is shown.
void frmAssignment::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    // The buttons' top 1290 twips above the framed window's bottom edge.
    const int top = height() + kFrameHeightAllowance - twipsToPixels(kAssignmentButtonsFromBottom);
    // height() cancels out of the last argument, leaving 1290 twips in pixels less the frame
    // allowance and the button's height, whatever the form's size.
    CenterButtonPair(*this, *ok_, *cancel_, twipsToPixels(kAssignmentButtonGap), height() - top - ok_->height());
}

void frmAssignment::Setup(int32_t rung, int32_t plane, int32_t column, int32_t childClassType, int32_t childClass,
                          int32_t setType)
{
    child_ = {rung, plane, column, childClassType, childClass, setType};
    // Kept for later: groupChosen reloads the list with it and ok() passes it on as the link set.
    PRV_SetType = setType;
    rw::LADINDEX cell{};
    GETLADINDEX(rung, plane, column, cell);
    currentParent_ = CurrentParentPosition(child_);
    // For other set types the delay fields, childOffDelay_ and assignmentIndex_ keep their initial
    // zeros.
    if (setType != 0) return;
    // For class 6 the index stays 0, and LoadListBox then takes 0 as the child's reaction.
    if (childClass != 6) assignmentIndex_ = GETASSIGNMENTINDEXFROMCHILDPOSITION(rung, plane, column);
    // Stored with its sign, because LoadListBox ticks "Manual Reset" again from a negative value
    // at each load that preselects a row.
    childOffDelay_ = cell.Property2;
    fillFields(onFields_, SplitDelayTime(std::fabs(cell.Property1)));
    chkManualReset_->setChecked(StoredDelayAlternative(cell.Property2));
    fillFields(offFields_, StoredDelayParts(cell.Property2));
}

void frmAssignment::SetTabRow(int32_t childClassType, int32_t childClass, int32_t setType)
{
    const std::optional<AssignmentDialogKind> kind = AssignmentDialogKindFor(childClassType, setType);
    if (!kind) return;
    kind_ = *kind;
    HelpContextID = AssignmentDialogHelpTopic(kind_);
    setWindowTitle(QString::fromStdString(AssignmentDialogCaption(kind_)));
    const bool contact = kind_ == AssignmentDialogKind::ContactAssignment;
    const bool reaction = kind_ == AssignmentDialogKind::AssociatedReaction;
    if (contact) fraReaction_->move(fraReaction_->x(), twipsToPixels(kContactReactionTop));
    fraOn_->setVisible(reaction);
    fraOff_->setVisible(reaction);
    if (!contact) fraReaction_->hide();

    groups_ = AssignmentGroupsFor(kind_, childClass);
    // The names are joined and split again at commas, so a group name must not contain one: it
    // would become two entries and shift the box against groups_.
    const QString joined = QString::fromStdString([&] {
        std::string names;
        for (const AssignmentGroup& g : groups_) names += (names.empty() ? "" : ",") + g.name;
        return names;
    }());
    // clear() and addItem() change the current index. Without the block groupChosen would run in
    // the middle of the filling and overwrite the last chosen group.
    cboGroup_->blockSignals(true);
    cboGroup_->setProperty("Tag", QStringLiteral("1"));
    cboGroup_->clear();
    for (const QString& name : joined.split(',')) cboGroup_->addItem(name.trimmed());

    list_->headerItem()->setText(0, IsGroupKind(kind_) ? QStringLiteral("Group") : QStringLiteral("Type"));
    const int32_t group = PreselectedAssignmentGroup(child_, kind_, groups_);
    // Must come before arrangeLayout, which finds the group's name through the box's current
    // index.
    cboGroup_->setCurrentIndex(group);
    arrangeLayout(0);
    LoadListBox(group, setType);
    lblCurrent_->setText(toQt(CurrentAssignmentText(child_, kind_)));
    cboGroup_->setProperty("Tag", QString());
    cboGroup_->blockSignals(false);
}

// Takes the name from groups_ by the box's index, so both must stay in the same order.
std::string frmAssignment::groupName() const
{
    const int index = cboGroup_->currentIndex();
    return index >= 0 && index < static_cast<int>(groups_.size()) ? groups_[static_cast<size_t>(index)].name : "";
}

int32_t frmAssignment::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.front());
}

// Selects without running rowClicked; -1 leaves no row selected. loadingList_ is false afterwards
// whatever it was before, so a caller that still needs it must set it again.
void frmAssignment::selectRow(int32_t row)
{
    loadingList_ = true;
    list_->clearSelection();
    if (row >= 0) {
        list_->setCurrentItem(list_->topLevelItem(row));
        list_->topLevelItem(row)->setSelected(true);
        list_->scrollToItem(list_->topLevelItem(row));
    }
    loadingList_ = false;
}

// Stacks list, reaction frame and delay frames from top to bottom for the current group.
// selectedClass is the class of the selected parent, or 0 while none is known.
void frmAssignment::arrangeLayout(int32_t selectedClass)
{
    const AssignmentLayout layout = AssignmentLayoutFor(groupName(), selectedClass);
    const QRect list = pixels(kMargin, kListTop, kListWidth, layout.listHeight);
    list_->setGeometry(list);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: top 64 and height 100
    // give bottom() 163, and the free space starts at 164.
    const int listBottom = twipsOf(list.bottom() + 1);
    SetReactionTypeFrameVisibleStatus(layout.reactionKind != 0, layout.reactionKind);
    const int reactionLeft = layout.reactionAtListLeft ? kMargin : twipsOf(fraReaction_->x());
    const int reactionWidth = layout.reactionAtListLeft ? kListWidth : twipsOf(fraReaction_->width());
    fraReaction_->setGeometry(pixels(reactionLeft, listBottom + kGap, reactionWidth, kReactionHeight));
    // Needed again here, because SetReactionTypeFrameVisibleStatus placed the options for the
    // frame's old width.
    placeOptions();
    int delayTop = 0;
    if (layout.delays == DelayFramePlace::BelowReaction) delayTop = twipsOf(fraReaction_->geometry().bottom() + 1) + kGap;
    if (layout.delays == DelayFramePlace::BelowList) delayTop = listBottom + kGap;
    if (layout.delays != DelayFramePlace::Unchanged) {
        fraOn_->setGeometry(pixels(kMargin, delayTop, kDelayFrameWidth, kDelayFrameHeight));
        fraOff_->setGeometry(pixels(kMargin + kDelayFrameWidth + kDelayFrameGap, delayTop, kDelayFrameWidth,
                                    kDelayFrameHeight));
    }
}

// Refills the list for one group and sets every dependent control to match the preselected row, or
// to the state without a row. An index outside groups_ changes nothing.
void frmAssignment::LoadListBox(int32_t groupIndex, int32_t setType)
{
    if (groupIndex < 0 || groupIndex >= static_cast<int32_t>(groups_.size())) return;
    child_.setType = setType;
    const AssignmentGroup& group = groups_[static_cast<size_t>(groupIndex)];
    const int32_t childReaction = assignmentIndex_ > 0 ? GETLADASSIGNMENTMODE(assignmentIndex_) : 0;
    loadingList_ = true;
    list_->clear();
    const AssignmentCandidateList loaded = LoadAssignmentCandidates(child_, group, currentParent_);
    // Must be replaced together with the rows, since row numbers are used directly as indexes into
    // it.
    candidates_ = loaded.candidates;
    for (const std::string& row : loaded.rows) new QTreeWidgetItem(list_, toQt(row).split('|'));
    loadingList_ = false;
    selectRow(loaded.selected);

    if (loaded.selected < 0) {
        // Without a row there is nothing to link; rowClicked enables OK again once the user picks
        // one.
        ok_->setEnabled(false);
        SetDelayOnFrameEnableStatus(false);
        SetDelayOffFrameEnableStatus(false);
        SetReactionTypeFrameEnableStatus(false, -1);
        if (offersOptionZeroWithoutRow(group.name)) setOption(0);
    } else {
        ok_->setEnabled(true);
        SetDelayOnFrameEnableStatus(true);
        const int32_t parentClass = candidates_[static_cast<size_t>(loaded.selected)].symbolClass;
        const bool alternating = group.name == "Alternating Relays";
        // The layout of this group depends on the parent's class, which is known only now that a
        // row is selected.
        if (alternating) arrangeLayout(parentClass);
        if (group.name == "Standard Relays" || group.name == "Phase Monitors" || group.name == "Motors" || alternating) {
            SetReactionTypeFrameEnableStatus(!alternating || parentClass == 12, -1);
            // Checking the option makes optionToggled write the child's present reaction into the
            // selected candidate, so OK without further clicks keeps it.
            if (childReaction >= 0 && childReaction <= 1) setOption(childReaction);
        } else {
            fraReaction_->hide();
        }
        chkManualReset_->setChecked(childOffDelay_ < 0.0f);
        followManualReset();
    }
    lblCount_->setText(QString::fromStdString(AssignmentCountText(candidates_.size())));
}

void frmAssignment::SetDelayOnFrameEnableStatus(bool enabled) { fraOn_->setEnabled(enabled); }

// Each control is switched by itself because followManualReset disables them one by one, and Qt
// does not enable such a child again along with its parent.
void frmAssignment::SetDelayOffFrameEnableStatus(bool enabled)
{
    fraOff_->setEnabled(enabled);
    chkManualReset_->setEnabled(enabled);
    offHeading_->setEnabled(enabled);
    offClear_->setEnabled(enabled);
    for (DelaySpinField* field : offFields_) field->setEnabled(enabled);
}

// The fields, heading and "Clear All" follow "Manual Reset"; the frame and the box stay enabled.
void frmAssignment::followManualReset()
{
    fraOff_->setEnabled(true);
    chkManualReset_->setEnabled(true);
    // Ticking only disables the fields. Their values stay, and ok() still passes them on beside
    // the ticked state.
    const bool fields = !chkManualReset_->isChecked();
    offHeading_->setEnabled(fields);
    offClear_->setEnabled(fields);
    for (DelaySpinField* field : offFields_) field->setEnabled(fields);
}

// Any value but 0 and 1, such as the -1 callers pass, leaves the options as they are.
void frmAssignment::setOption(int32_t option)
{
    if (option >= 0 && option <= 1) options_[static_cast<size_t>(option)]->setChecked(true);
}

void frmAssignment::SetReactionTypeFrameEnableStatus(bool enabled, int32_t option)
{
    fraReaction_->setEnabled(enabled);
    for (QRadioButton* o : options_) o->setEnabled(enabled);
    if (enabled) return setOption(option);
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
    // both are cleared. optionToggled ignores the resulting "off" signals.
    optionGroup_->setExclusive(false);
    for (QRadioButton* o : options_) o->setChecked(false);
    optionGroup_->setExclusive(true);
}

void frmAssignment::SetReactionTypeFrameVisibleStatus(bool visible, int32_t kind)
{
    fraReaction_->setVisible(visible);
    // Other kinds, such as the 0 of a layout without a reaction frame, keep the previous texts.
    if (kind < 1 || kind > 3) return;
    const AssignmentReactionTexts texts = AssignmentReactionTextsOf(kind);
    fraReaction_->setTitle(QString::fromLatin1(texts.caption));
    options_[0]->setText(QString::fromLatin1(texts.options[0]));
    options_[1]->setText(QString::fromLatin1(texts.options[1]));
    placeOptions();
}

// The two options side by side, each in half of the frame.
void frmAssignment::placeOptions()
{
    const int half = fraReaction_->width() / 2, top = twipsToPixels(330);
    // The first option starts at 180 and is 240 narrower than half the frame, so it ends 60 twips
    // before the second.
    options_[0]->setGeometry(twipsToPixels(180), top, half - twipsToPixels(240), options_[0]->sizeHint().height());
    options_[1]->setGeometry(half, top, half - twipsToPixels(120), options_[1]->sizeHint().height());
}

void frmAssignment::ClearDelayProcedure(int32_t which)
{
    const Fields& fields = which == 1 ? onFields_ : offFields_;
    // The zeros come before the focus, so that the FocusIn branch of eventFilter saves 0 as the
    // value to fall back on.
    for (DelaySpinField* field : fields) field->setValue(0);
    fields[0]->setFocus();
}

// Runs for a selection the user makes; the caller has checked that a row is selected. Motors and
// class 12 parents of alternating relays start at the first option, standard relays and phase
// monitors keep the present one.
void frmAssignment::rowClicked()
{
    const int32_t row = selectedRow();
    ok_->setEnabled(true);
    SetDelayOnFrameEnableStatus(true);
    followManualReset();
    const std::string group = groupName();
    const int32_t parentClass = candidates_[static_cast<size_t>(row)].symbolClass;
    if (group == "Standard Relays" || group == "Phase Monitors") {
        SetReactionTypeFrameEnableStatus(true, -1);
    } else if (group == "Motors") {
        SetReactionTypeFrameEnableStatus(true, 0);
    } else if (group == "Alternating Relays") {
        arrangeLayout(parentClass);
        if (parentClass == 12) SetReactionTypeFrameEnableStatus(true, 0);
    } else {
        SetReactionTypeFrameEnableStatus(false, -1);
    }
}

// Every option the dialog or the user sets counts as a click.
void frmAssignment::optionToggled(int index, bool on)
{
    const int32_t row = selectedRow();
    // Each candidate remembers its own reaction, and ok() reads it from there, not from the
    // buttons. Changing the option fires twice, and only the "on" signal counts.
    if (on && row >= 0) candidates_[static_cast<size_t>(row)].reactionType = index;
}

void frmAssignment::groupChosen(int index)
{
    // A second guard beside the blocked signals of SetTabRow; the index is -1 when the box has no
    // current entry.
    if (cboGroup_->property("Tag").toString() == QStringLiteral("1") || index < 0) return;
    LastChosenAssignmentGroup() = index;
    list_->clear();
    // Starts from the layout without a parent; LoadListBox arranges again if the preselected row
    // calls for it.
    arrangeLayout(0);
    LoadListBox(index, PRV_SetType);
}

void frmAssignment::manualResetClicked(bool ticked)
{
    // Has to run before the focus moves: after unticking, the hours field is still disabled until
    // this call, and a disabled widget does not take the focus.
    followManualReset();
    if (ticked) {
        if (ok_->isEnabled() && ok_->isVisible()) ok_->setFocus();
    } else {
        offFields_[0]->setFocus();
    }
}

void frmAssignment::ok()
{
    const int32_t row = selectedRow();
    // The list's Enter key and double-click get here even while the OK button is disabled; without
    // a row the form closes as if cancelled.
    if (row < 0) return reject();
    const AssignmentCandidate& parent = candidates_[static_cast<size_t>(row)];
    const LinkDelays delays{readFields(onFields_), readFields(offFields_), chkManualReset_->isChecked()};
    LinkParentAndChild(parent.rung, parent.plane, parent.column, parent.reactionType, child_.rung, child_.plane,
                       child_.column, child_.classType, child_.symbolClass, static_cast<LinkSet>(PRV_SetType), delays,
                       true);
    QApplication::processEvents();
    accept();
}

// Gives 0 to 3 for hours to hundredths and tells which frame the field is in. For a foreign object
// it gives -1 and leaves `activation` untouched, so callers set it beforehand.
int frmAssignment::fieldIndex(const QObject* field, bool* activation) const
{
    for (int i = 0; i < 4; ++i) {
        if (onFields_[static_cast<size_t>(i)] == field) {
            if (activation) *activation = true;
            return i;
        }
        if (offFields_[static_cast<size_t>(i)] == field) {
            if (activation) *activation = false;
            return i;
        }
    }
    return -1;
}

void frmAssignment::focusAfter(DelaySpinField* field)
{
    bool activation = false;
    const int index = fieldIndex(field, &activation);
    const Fields& fields = activation ? onFields_ : offFields_;
    if (index < 3) return fields[static_cast<size_t>(index + 1)]->setFocus();
    // From the last activation field Enter goes on to the deactivation hours. With "Manual Reset"
    // ticked those are disabled, and the focus goes to OK, or to the list if OK is disabled too.
    if (activation && offFields_[0]->isEnabled() && offFields_[0]->isVisibleTo(this)) return offFields_[0]->setFocus();
    if (ok_->isEnabled()) return ok_->setFocus();
    list_->setFocus();
}

bool frmAssignment::refuseOutOfRange(DelaySpinField* field)
{
    bool activation = false;
    const int index = fieldIndex(field, &activation);
    // Turns text still being typed into the value, which the test below would otherwise miss.
    field->interpretText();
    if (field->value() >= 0 && field->value() <= DelayFieldLimit(index)) return false;
    // The message box and the setFocus below raise focus events of their own; the flag keeps
    // eventFilter from checking the field again meanwhile.
    checking_ = true;
    ShowMessageBoxSimple(DelayFieldRangeMessage(index), msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, this);
    // Goes back to the value the field had when it last got the focus, saved by eventFilter.
    field->setValue((activation ? savedOn_ : savedOff_)[static_cast<size_t>(index)]);
    field->setFocus();
    checking_ = false;
    return true;
}

bool frmAssignment::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_) {
        if (isEnter(event)) {
            ok();
            // Consumed here, so the key does not also reach the dialog and press its default
            // button.
            return true;
        }
        return FormDialog::eventFilter(watched, event);
    }
    auto* field = dynamic_cast<DelaySpinField*>(watched);
    if (!field || checking_) return FormDialog::eventFilter(watched, event);
    bool activation = false;
    const int index = fieldIndex(field, &activation);
    switch (event->type()) {
    case QEvent::FocusIn: (activation ? savedOn_ : savedOff_)[static_cast<size_t>(index)] = field->value(); break;
    case QEvent::FocusOut: refuseOutOfRange(field); break;
    case QEvent::KeyPress:
        if (isEnter(event)) {
            // Moving the focus raises FocusOut on this field, so Enter leads to the range check as
            // well; a refused value brings the focus back.
            focusAfter(field);
            return true;
        }
        break;
    default: break;
    }
    return FormDialog::eventFilter(watched, event);
}

void ShowAssignmentForm(int32_t rung, int32_t plane, int32_t column, int32_t classType, int32_t symbolClass,
                        int32_t setType)
{
    frmAssignment form;
    // Setup has to run first: SetTabRow preselects the group and loads the list from the child and
    // parent positions it stores.
    form.Setup(rung, plane, column, classType, symbolClass, setType);
    form.SetTabRow(classType, symbolClass, setType);
    CenterFormOnScreen(form);
    form.exec();
}

} // namespace relaywright
