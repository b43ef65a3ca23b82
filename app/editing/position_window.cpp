/*
 * Lets the user insert or delete one rung or column by number from a single modeless window. The
 * radio buttons and the check box write the remembered choices as soon as they change; labels,
 * checks and the command itself read from there, not from the widgets. The window's life is told
 * by the pointer and the handle in one static state: showing sets the handle to 1, closing negates
 * it and hides the window, and a later unload call deletes it. The number is checked against the
 * current diagram size before the command runs, and the window stays open afterwards.
 */
#include "app/editing/position_window.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/display/change_rules.h"
#include "app/editing/rungs_columns.h"
#include "engine/rw16.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace relaywright {

namespace {

// The one position window and its handle value.
struct PositionWindowState {
    int32_t handle = 0;
    // Turns null by itself when the main window destroys the form as its child, so the handle
    // alone never proves that a window exists.
    QPointer<frmGetPosition> form;
};

PositionWindowState& state()
{
    static PositionWindowState s;
    return s;
}

constexpr int32_t kOpenHandle = 1;
constexpr const char* kInformation =
    "To help identify a rung and column, move the mouse pointer over the desired location, and then view the rung "
    "and column values that are displayed on the bottom status bar.";

QString text(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

int32_t checkedIndex(const std::array<QRadioButton*, 2>& options) { return options[1]->isChecked() ? 1 : 0; }

} // namespace

frmGetPosition::frmGetPosition(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmGetPosition"));
    setWindowTitle(QStringLiteral("  Insert/Delete Rungs And Columns"));
    setModal(false);

    SSPanel1[0] = new QLabel(this);
    SSPanel1[0]->setWordWrap(true);
    SSPanel1[0]->setFrameShape(QFrame::Panel);
    SSPanel1[0]->setFrameShadow(QFrame::Sunken);
    SSPanel1[0]->setMargin(4);
    SSPanel1[2] = new QLabel(this);
    Label1 = new QLabel(QStringLiteral("Number:"), this);
    ctnEdit1 = new QLineEdit(this);
    // Nine digits at most, 999999999, still fit an int32_t, so std::stoi in okClicked cannot
    // overflow.
    ctnEdit1->setMaxLength(9);
    InstallNumericKeyFilter(*ctnEdit1);
    ctCheck1 = new QCheckBox(QStringLiteral("Update Drawing Object Positions"), this);
    Command1[0] = new QPushButton(this);
    Command1[1] = new QPushButton(QStringLiteral("Close"), this);
    // An auto-default button would also be clicked by Enter in the number field, on top of
    // returnPressed, which already calls okClicked.
    Command1[0]->setAutoDefault(false);
    Command1[1]->setAutoDefault(false);

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(Label1);
    numberRow->addWidget(ctnEdit1);
    numberRow->addWidget(SSPanel1[2], 1);
    auto* options = new QHBoxLayout;
    options->addWidget(makeOptionPair(this, ctoptInsertDelete, "Insert", "Delete"));
    options->addWidget(makeOptionPair(this, ctoptColRung, "Rung", "Column"));
    auto* form = new QVBoxLayout(this);
    form->addWidget(SSPanel1[0]);
    form->addLayout(numberRow);
    form->addLayout(options);
    form->addWidget(ctCheck1);
    form->addLayout(centredButtonRow(Command1[0], Command1[1]));
    setFixedWidth(360);

    for (QRadioButton* option : {ctoptInsertDelete[0], ctoptInsertDelete[1], ctoptColRung[0], ctoptColRung[1]})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            // A change of choice signals twice, once for the button going off and once for the one
            // going on; the second alone is handled.
            if (!on) return;
            PositionWindowChoices& choices = positionWindowChoices();
            choices.insertDelete = checkedIndex(ctoptInsertDelete);
            choices.rungColumn = checkedIndex(ctoptColRung);
            updateLabels();
        });
    connect(ctCheck1, &QCheckBox::toggled, this,
            [](bool on) { positionWindowChoices().updateDrawingObjectPositions = on; });
    connect(ctnEdit1, &QLineEdit::returnPressed, this, [this] { okClicked(); });
    connect(Command1[0], &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { askToClose(); });
    finishLoading();
}

void frmGetPosition::Setup()
{
    SSPanel1[0]->setText(QString::fromLatin1(kInformation));
    ctnEdit1->clear();
    // Must be a copy: checking a button of the first pair fires the toggled handler, which stores
    // both pairs as the buttons then stand. A remembered 1 for Column would become 0 before the
    // second pair is set; the copy still holds 1.
    const PositionWindowChoices choices = positionWindowChoices();
    ctoptInsertDelete[static_cast<size_t>(choices.insertDelete == 1 ? 1 : 0)]->setChecked(true);
    ctoptColRung[static_cast<size_t>(choices.rungColumn == 1 ? 1 : 0)]->setChecked(true);
    ctCheck1->setChecked(choices.updateDrawingObjectPositions);
    // Needed even after the buttons are set, since toggled stays silent when a button already had
    // the wanted state.
    updateLabels();
}

void frmGetPosition::updateLabels()
{
    const PositionWindowChoices& choices = positionWindowChoices();
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    Command1[0]->setText(text(positionOkCaption(choices.insertDelete, choices.rungColumn)));
    SSPanel1[2]->setText(text(positionMaximumText(positionMaximum(choices.rungColumn, size.Rungs, size.Columns))));
}

void frmGetPosition::okClicked()
{
    if (!CanChangeDiagram()) return;
    const PositionWindowChoices choices = positionWindowChoices();
    rw::DIAGRAMSIZE size{};
    // Read again at each press, because the diagram may have changed size since the label was
    // written.
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    const int32_t maximum = positionMaximum(choices.rungColumn, size.Rungs, size.Columns);
    const std::string typed = ctnEdit1->text().toStdString();
    // The check has to precede std::stoi, which throws on text that holds no number.
    if (const std::optional<std::string> refusal = positionNumberRefusal(typed, maximum)) {
        ShowMessageBoxSimple(*refusal, msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, this);
        ctnEdit1->setFocus();
        return;
    }
    RunPositionCommand(choices.insertDelete, choices.rungColumn, std::stoi(typed));
}

void frmGetPosition::askToClose()
{
    PositionWindowState& s = state();
    // The sign flips once, 1 to -1; a second close request leaves it negative, so it cannot reopen
    // the window.
    if (s.handle > 0) s.handle = -s.handle;
    hide();
}

void frmGetPosition::reject() { askToClose(); }

// A window that went with the main window counts as closed.
int32_t GetPositionWindowState() { return state().form ? state().handle : 0; }

frmGetPosition* positionWindow() { return state().form.data(); }

void ShowPositionWindow()
{
    // Clears away a window that asked to close but was not unloaded yet. Otherwise its handle of
    // -1 would pass the test below, and the window shown again would vanish at the next unload.
    UnloadGetPositionWindow();
    PositionWindowState& s = state();
    if (s.handle != 0 && s.form) {
        s.form->show();
        s.form->raise();
        s.form->activateWindow();
        s.form->ctnEdit1->setFocus();
        return;
    }
    s.form = new frmGetPosition(programWindow());
    s.handle = kOpenHandle;
    s.form->Setup();
    s.form->show();
    QApplication::processEvents();
}

void SetPositionWindowShown(bool shown)
{
    PositionWindowState& s = state();
    // A window that asked to close is not brought back. Hiding leaves the handle positive, so the
    // window still counts as open.
    if (s.handle <= 0 || !s.form) return;
    if (shown)
        s.form->show();
    else
        s.form->hide();
}

void UnloadGetPositionWindow()
{
    PositionWindowState& s = state();
    if (s.handle >= 0) return;
    if (s.form) {
        s.form->hide();
        // Deletion waits for the event loop, as a handler of the window may still be running. The
        // pointer is cleared by hand because the object lives on until then.
        s.form->deleteLater();
        s.form = nullptr;
    }
    s.handle = 0;
}

} // namespace relaywright
