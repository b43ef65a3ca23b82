/*
 * Builds the three modal dialogs that create or edit one step of a simulation script: a symbol's
 * action, a drawing object's step and a user prompt. Each Show function runs a form through
 * `showEditor`: Setup loads the step into `step_` and the controls, `exec` waits, and
 * `PRV_RetArrayIndex` carries the result out. The shared base, `ScriptStepEditor`, owns the
 * description box, delay row, buttons and the final write, while each form supplies its own
 * `ok()`, which checks the input, copies the controls into `step_` and ends in `writeStep`. The
 * sign of the number given to Setup decides whether that write replaces, inserts or appends.
 */
#include "app/circuit/script_editors.h"

#include "app/circuit/run_script_lines.h"
#include "app/circuit/script_lines.h"
#include "app/circuit/script_list.h"
#include "app/circuit/symbol_action_picker.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/display/diagram_modified.h"
#include "app/text/qt_text.h"
#include "engine/rw16.h"
#include "shared/code_page.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace relaywright {

namespace {

// Limits typing, and also loading: QLineEdit cuts text set from code to its maximum length, so a
// longer stored description would appear shortened to 40 characters.
constexpr int kDescriptionLength = 40;
// The pixel sizes here follow from 15 twips to a pixel (1440 twips and 96 pixels to the inch): 300
// / 15 = 20, 4800 / 15 = 320, 315 / 15 = 21.
constexpr int kButtonGap = 20;    // 300 twips
constexpr int kRowGap = 20;       // 300 twips
constexpr int kDescriptionWidth = 320, kDescriptionHeight = 21; // 4800 x 315 twips

// True for a press of either Enter key, the main one (Key_Return) or the keypad's (Key_Enter). The
// type test must come first, because the cast to QKeyEvent is valid only for key events.
bool isEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Used both to restore the symbol editor's placement and to save it in `done`; the two must name
// the same section or the saved placement is not found again.
constexpr const char* kPlacementSection = "Script Symbol Action Assignment";

// The form lives on the stack, so its result has to be read before the return destroys it. Setup
// runs before `exec`, which blocks until the dialog is closed.
template <class Form>
int32_t showEditor(int32_t n)
{
    Form form(programWindow()); // centred over the main window, not in the task bar
    form.Setup(n);
    form.exec();
    return form.PRV_RetArrayIndex;
}

} // namespace

// ---------------------------------------------------------------------------
void ScriptDelayBoxes::show(float seconds) const
{
    // The boxes are editable, so `setCurrentText` shows a value even when the drop-down list has
    // no such entry.
    const DelayBoxValues values = splitScriptDelay(seconds);
    boxes[0]->setCurrentText(QString::number(values.hours));
    boxes[1]->setCurrentText(QString::number(values.minutes));
    boxes[2]->setCurrentText(QString::fromStdString(secondsBoxText(values.seconds)));
}

float ScriptDelayBoxes::value() const
{
    return joinScriptDelay(boxes[0]->currentText().toStdString(), boxes[1]->currentText().toStdString(),
                           boxes[2]->currentText().toStdString());
}

// ---------------------------------------------------------------------------
ScriptStepEditor::ScriptStepEditor(QWidget* parent) : FormDialog(parent) {}

// Remembers `n` as the mode for `writeStep`: above 0 edits that step, 0 appends, below 0 inserts
// at `-n`. `step_` is reset first, so a new step starts from default values. False means that step
// `n` could not be read.
bool ScriptStepEditor::loadStep(int32_t n)
{
    mode_ = n;
    step_ = rw::ScriptStep{};
    if (n < 1) return true;
    const std::optional<rw::ScriptStep> step = readScriptStep(n);
    if (!step) return false;
    step_ = *step;
    return true;
}

// The last act of every `ok()`: `step_` must be complete by now. The result is set before
// `accept()`, since that ends the `exec` whose caller reads it.
void ScriptStepEditor::writeStep()
{
    if (mode_ > 0) {
        storeScriptStep(mode_, step_);
        PRV_RetArrayIndex = mode_;
    } else if (mode_ < 0) {
        // With Setup(-3) the step is inserted at 3, and the result is the smaller of 3 and what
        // the insertion returns, so it never exceeds the requested position.
        PRV_RetArrayIndex = std::min(-mode_, insertScriptStep(-mode_, step_));
    } else {
        PRV_RetArrayIndex = appendScriptStep(step_);
    }
    SetDiagramModified();
    accept();
}

// Fills `ctcomboDelay.boxes`, so it has to run before the form shows or reads a delay. Hours offer
// 0 to 99 and minutes 0 to 59; seconds offer 0, then .1 to .9, then 1 to 59. Other values can be
// typed.
QWidget* ScriptStepEditor::makeDelayRow(const char* hours, const char* minutes, const char* seconds)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const std::array<const char*, 3> captions{hours, minutes, seconds};
    for (size_t k = 0; k < 3; ++k) {
        auto* box = new QComboBox(row);
        box->setObjectName(QStringLiteral("ctcomboDelay%1").arg(k));
        box->setEditable(true);
        box->setMaxVisibleItems(12);
        if (k == 2)
            for (int tenth = 0; tenth <= 9; ++tenth)
                box->addItem(tenth == 0 ? QStringLiteral("0") : QStringLiteral(".%1").arg(tenth));
        // The seconds list already holds its "0" from the tenths loop, so its whole numbers begin
        // at 1.
        const int first = k == 2 ? 1 : 0;
        const int last = k == 0 ? 99 : 59;
        for (int v = first; v <= last; ++v) box->addItem(QString::number(v));
        box->setCurrentText(QStringLiteral("0"));
        layout->addWidget(new QLabel(QString::fromLatin1(captions[k]), row));
        layout->addWidget(box);
        ctcomboDelay.boxes[k] = box;
    }
    layout->addStretch(1);
    return row;
}

// Must run before a form's layout adds `txtDescription`. The event filter installed here brings
// the box's focus and Enter handling to `eventFilter`.
void ScriptStepEditor::makeDescription()
{
    txtDescription = new QLineEdit(this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setMaxLength(kDescriptionLength);
    RefuseCharactersTheCodePageLacks(*txtDescription);
    txtDescription->setFixedSize(kDescriptionWidth, kDescriptionHeight);
    QFont font = txtDescription->font();
    font.setPointSize(10);
    txtDescription->setFont(font);
    txtDescription->installEventFilter(this);
}

QWidget* ScriptStepEditor::makeButtonRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, kButtonGap);
    layout->setSpacing(kButtonGap);
    const std::array<const char*, 2> captions{"Ok", "Cancel"};
    for (size_t k = 0; k < 2; ++k) {
        Command1[k] = new QPushButton(QString::fromLatin1(captions[k]), row);
        Command1[k]->setObjectName(QStringLiteral("Command1_%1").arg(k));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field could
        // then press one. With this off, Enter goes by the event filters instead.
        Command1[k]->setAutoDefault(false);
        Command1[k]->setFixedSize(80, 25);
        Command1[k]->installEventFilter(this);
    }
    connect(Command1[0], &QPushButton::clicked, this, [this] { ok(); });
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    layout->addStretch(1);
    layout->addWidget(Command1[0]);
    layout->addWidget(Command1[1]);
    layout->addStretch(1);
    return row;
}

// Text of blanks alone counts as empty, because it is trimmed before the test. On failure the user
// is told, the focus returns to the box, and the caller must stop without writing.
bool ScriptStepEditor::checkDescription(const char* text)
{
    if (!rw::le::trim(fromQt(txtDescription->text())).empty()) return true;
    ShowMessageBoxSimple(text, msgbox::kOk, msgbox::kIconInformation, 0, "Script Description", this);
    txtDescription->setFocus();
    return false;
}

bool ScriptStepEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The selection is queued until the current event is finished; done at once, a mouse click
    // that brings the focus would then place the cursor and clear it. With the box as the timer's
    // context, nothing runs if the box is destroyed first.
    if (watched == txtDescription && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtDescription, [box = txtDescription] { box->selectAll(); });
    if (isEnter(event)) {
        if (watched == txtDescription) {
            descriptionEnter();
            return true;
        }
        if (watched == Command1[0]) {
            ok();
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
frmSimulationScriptSymbolEditor::frmSimulationScriptSymbolEditor(QWidget* parent) : ScriptStepEditor(parent)
{
    setObjectName(QStringLiteral("frmSimulationScriptSymbolEditor"));
    setWindowTitle(QStringLiteral("Simulation Script Symbol Editor"));
    makeSizeable(*this, 675, 460);

    ctlistSelections = makeSymbolList(this, QStringLiteral("ctlistSelections"), 5);
    ctlistSelections->installEventFilter(this);
    ctcomboActions = new QComboBox(this);
    ctcomboActions->setObjectName(QStringLiteral("ctcomboActions"));
    ctcomboActions->setMinimumWidth(220);
    ctcomboActions->setEnabled(false);
    makeDescription();

    auto* form = new QVBoxLayout(this);
    form->addWidget(ctlistSelections, 1);
    auto* rows = new QGridLayout;
    rows->setVerticalSpacing(kRowGap / 2);
    rows->addWidget(new QLabel(QStringLiteral("Action:"), this), 0, 0);
    rows->addWidget(ctcomboActions, 0, 1, Qt::AlignLeft);
    rows->addWidget(new QLabel(QStringLiteral("Delay:"), this), 1, 0);
    rows->addWidget(makeDelayRow("Hours:", "Minutes:", "Seconds:"), 1, 1);
    rows->addWidget(new QLabel(QStringLiteral("Description:"), this), 2, 0);
    rows->addWidget(txtDescription, 2, 1, Qt::AlignLeft);
    form->addLayout(rows);
    form->addSpacing(kRowGap);
    form->addWidget(makeButtonRow());
    // Connected before the list is filled, so every change of the current row refills the action
    // choices, including the change Setup makes from code.
    connect(ctlistSelections, &QTreeWidget::currentItemChanged, this,
            [this] { fillActionChoices(*ctcomboActions, *ctlistSelections, ActionCoding::ScriptStep); });

    fillOperableSymbols(*ctlistSelections, ActionCoding::ScriptStep);
    finishLoading();
    ApplyColors();
    placeAndWaitForMouseRelease(placement_, kPlacementSection, false);
}

frmSimulationScriptSymbolEditor::~frmSimulationScriptSymbolEditor() = default;

// The null checks let this run at a time when the list or the delay boxes have not been created
// yet.
void frmSimulationScriptSymbolEditor::ApplyColors()
{
    FormDialog::ApplyColors();
    if (!ctlistSelections) return;
    applySymbolListColors(*ctlistSelections);
    for (QComboBox* box : ctcomboDelay.boxes) {
        if (!box) continue;
        QPalette colours = box->palette();
        colours.setColor(QPalette::Base, InterfaceColor(7));
        colours.setColor(QPalette::Text, InterfaceColor(10));
        box->setPalette(colours);
    }
}

// For a new step only the delay is shown, and no symbol is chosen. If the step's cell is not in
// the list, the description still appears but the user has to pick a symbol before Ok is accepted.
void frmSimulationScriptSymbolEditor::Setup(int32_t n)
{
    if (!loadStep(n)) return;
    ctcomboDelay.show(step_.Delay);
    if (n < 1) return;
    if (const int line = findSymbolRow(*ctlistSelections, step_.Rung, step_.Plane, step_.Column); line >= 0) {
        // Has to come before the search for the action: the row change refills `ctcomboActions`
        // with this symbol's actions, and the loop below looks through those. The match is by
        // name, ignoring case.
        ctlistSelections->setCurrentItem(ctlistSelections->topLevelItem(line));
        const std::string name = GetScriptActionName(step_.ClassType, step_.Action);
        for (int action = 0; action < ctcomboActions->count(); ++action)
            if (rw::codepage::equalsNoCase(fromQt(ctcomboActions->itemText(action)), name))
                ctcomboActions->setCurrentIndex(action);
    }
    txtDescription->setText(toQt(stepDescription(step_)));
}

// Both checks come before `step_` is touched, so a refused Ok leaves the dialog open with the
// loaded step unchanged.
void frmSimulationScriptSymbolEditor::ok()
{
    const QTreeWidgetItem* item = ctlistSelections->currentItem();
    if (!item || ctcomboActions->currentIndex() < 0) {
        ShowMessageBoxSimple("You must select an action for a symbol.", msgbox::kOk, msgbox::kIconInformation, 0,
                             "Add an Action", this);
        // Selecting the first row also fills the action list, so the user can go on from there.
        if (ctlistSelections->topLevelItemCount() > 0) {
            ctlistSelections->setCurrentItem(ctlistSelections->topLevelItem(0));
            ctlistSelections->setFocus();
        }
        return;
    }
    if (!checkDescription("Enter a script description.")) return;
    // Only a new step is enabled here; an edited one keeps the state it was loaded with. The other
    // two editors follow the same rule.
    if (mode_ < 1) step_.Enabled = 1;
    setStepDescription(step_, rw::le::trim(fromQt(txtDescription->text())));
    const SymbolCell cell = symbolCellOf(*item);
    step_.ClassType = scriptKindClassType(cell.classType);
    step_.Rung = cell.rung;
    step_.Column = cell.column;
    step_.Plane = cell.plane;
    step_.Action = ctcomboActions->currentData().toInt();
    step_.Delay = ctcomboDelay.value();
    writeStep();
}

// With the list's own Enter handling this makes a keyboard path: description, then symbol list,
// then action box.
void frmSimulationScriptSymbolEditor::descriptionEnter()
{
    if (ctlistSelections->isEnabled()) ctlistSelections->setFocus();
}

bool frmSimulationScriptSymbolEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ctlistSelections) {
        // Reaching the list without a current row picks the first one, which gives the action box
        // its choices; a row already chosen is left alone.
        if (event->type() == QEvent::FocusIn && !ctlistSelections->currentItem() &&
            ctlistSelections->topLevelItemCount() > 0)
            ctlistSelections->setCurrentItem(ctlistSelections->topLevelItem(0));
        if (isEnter(event)) {
            if (ctcomboActions->isEnabled()) ctcomboActions->setFocus();
            return true;
        }
    }
    return ScriptStepEditor::eventFilter(watched, event);
}

// QDialog passes through here on accept and on reject alike, so the placement is saved after
// Cancel too.
void frmSimulationScriptSymbolEditor::done(int result)
{
    placement_.write(kPlacementSection);
    ScriptStepEditor::done(result);
}

// ---------------------------------------------------------------------------
frmSimulationScriptDrawingObjectEditor::frmSimulationScriptDrawingObjectEditor(QWidget* parent)
    : ScriptStepEditor(parent)
{
    setObjectName(QStringLiteral("frmSimulationScriptDrawingObjectEditor"));
    setWindowTitle(QStringLiteral("Simulation Script Drawing Object Editor"));
    makeDescription();
    auto* form = new QVBoxLayout(this);
    auto* rows = new QGridLayout;
    rows->setVerticalSpacing(kRowGap / 2);
    rows->addWidget(new QLabel(QStringLiteral("Delay:"), this), 0, 0);
    rows->addWidget(makeDelayRow("Hours:", "Minutes:", "Seconds:"), 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("Description:"), this), 1, 0);
    rows->addWidget(txtDescription, 1, 1, Qt::AlignLeft);
    form->addLayout(rows);
    form->addSpacing(kRowGap);
    form->addWidget(makeButtonRow());
    // The layout holds the window at its preferred size, so the user cannot resize it.
    form->setSizeConstraint(QLayout::SetFixedSize);
    finishLoading();
    WaitForMouseRelease();
}

void frmSimulationScriptDrawingObjectEditor::Setup(int32_t n)
{
    if (!loadStep(n)) return;
    ctcomboDelay.show(step_.Delay);
    txtDescription->setText(toQt(stepDescription(step_)));
}

// Only the enabled state of a new step, the description and the delay are set. The kind, the cell
// fields and the action stay as loaded, so editing does not detach a step from its object.
void frmSimulationScriptDrawingObjectEditor::ok()
{
    if (!checkDescription("Please enter a description.")) return;
    if (mode_ < 1) step_.Enabled = 1;
    setStepDescription(step_, rw::le::trim(fromQt(txtDescription->text())));
    step_.Delay = ctcomboDelay.value();
    writeStep();
}

// ---------------------------------------------------------------------------
frmSimulationScriptPromptEditor::frmSimulationScriptPromptEditor(QWidget* parent) : ScriptStepEditor(parent)
{
    setObjectName(QStringLiteral("frmSimulationScriptPromptEditor"));
    setWindowTitle(QStringLiteral("Simulation Script User Prompt"));
    makeDescription();
    const QString tip = QStringLiteral("The Arrow Buttons Will Use The Normal Positioning Distance Which Varies "
                                       "Depending On The Current Zoom Level");
    auto* form = new QVBoxLayout(this);
    auto* rows = new QGridLayout;
    rows->setVerticalSpacing(kRowGap / 2);
    // Writes one button per name into `options` without a bounds check, so the array needs a slot
    // for each name. The order of the names matters: the index of a button is the value stored in
    // the step.
    const auto optionRow = [&](int row, const char* caption, auto& options, std::initializer_list<const char*> names) {
        // Radio buttons exclude one another within the same parent. A panel for each row keeps the
        // three choices independent.
        auto* panel = new QWidget(this);
        auto* layout = new QHBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        size_t k = 0;
        for (const char* name : names) {
            options[k] = new QRadioButton(QString::fromLatin1(name), panel);
            options[k]->setToolTip(tip);
            layout->addWidget(options[k]);
            ++k;
        }
        layout->addStretch(1);
        rows->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        rows->addWidget(panel, row, 1);
    };
    optionRow(0, "Prompt Type:", ctoptPromptType, {"Both", "OK Button", "Space Bar"});
    optionRow(1, "Horizontal Position:", ctoptHorizontalPosition, {"Use Current", "Left", "Middle", "Right"});
    optionRow(2, "Vertical Position:", ctoptVerticalPosition, {"Use Current", "Top", "Middle", "Bottom"});
    rows->addWidget(new QLabel(QStringLiteral("Delay Before Prompt:"), this), 3, 0);
    rows->addWidget(makeDelayRow("Hours", "Minutes", "Seconds"), 3, 1);
    rows->addWidget(new QLabel(QStringLiteral("Description:"), this), 4, 0);
    rows->addWidget(txtDescription, 4, 1, Qt::AlignLeft);
    form->addLayout(rows);
    form->addSpacing(kRowGap);
    form->addWidget(makeButtonRow());
    form->setSizeConstraint(QLayout::SetFixedSize);
    finishLoading();
}

void frmSimulationScriptPromptEditor::Setup(int32_t n)
{
    // The first option of each row is checked before loading, so it stands for a new step and for
    // any stored value outside the range tested below.
    ctoptPromptType[0]->setChecked(true);
    ctoptHorizontalPosition[0]->setChecked(true);
    ctoptVerticalPosition[0]->setChecked(true);
    if (!loadStep(n)) return;
    ctcomboDelay.show(step_.Delay);
    txtDescription->setText(toQt(stepDescription(step_)));
    if (n < 1) return;
    // A prompt reuses the step's fields: Action holds the prompt type, Column the horizontal
    // position and Rung the vertical one. The range tests keep a stored value from indexing past
    // the buttons.
    if (step_.Action >= 0 && step_.Action <= 2) ctoptPromptType[static_cast<size_t>(step_.Action)]->setChecked(true);
    if (step_.Column >= 0 && step_.Column <= 3)
        ctoptHorizontalPosition[static_cast<size_t>(step_.Column)]->setChecked(true);
    if (step_.Rung >= 0 && step_.Rung <= 3) ctoptVerticalPosition[static_cast<size_t>(step_.Rung)]->setChecked(true);
}

void frmSimulationScriptPromptEditor::ok()
{
    if (!checkDescription("Please enter a description.")) return;
    // Gives the index of the checked button, or 0 if none is. "OK Button", "Left" and "Bottom" are
    // therefore stored as Action 1, Column 1 and Rung 3, which Setup turns back into the same
    // buttons.
    const auto chosen = [](const auto& options) {
        for (size_t k = 0; k < options.size(); ++k)
            if (options[k]->isChecked()) return static_cast<int32_t>(k);
        return 0;
    };
    if (mode_ < 1) step_.Enabled = 1;
    step_.ClassType = kPromptStepClassType;
    setStepDescription(step_, rw::le::trim(fromQt(txtDescription->text())));
    step_.Delay = ctcomboDelay.value();
    step_.Action = chosen(ctoptPromptType);
    step_.Column = chosen(ctoptHorizontalPosition);
    step_.Rung = chosen(ctoptVerticalPosition);
    writeStep();
}

// ---------------------------------------------------------------------------
int32_t ShowSimulationScriptSymbolEditor(int32_t n) { return showEditor<frmSimulationScriptSymbolEditor>(n); }
int32_t ShowSimulationScriptDrawingObjectEditor(int32_t n)
{
    return showEditor<frmSimulationScriptDrawingObjectEditor>(n);
}
int32_t ShowSimulationScriptPromptEditor(int32_t n) { return showEditor<frmSimulationScriptPromptEditor>(n); }

} // namespace relaywright
