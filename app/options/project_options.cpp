/*
 * Builds the three pages of the project's access settings, fills them from the engine and, at
 * "Ok", gathers the controls into one ProjectOptionsChoices for ApplyProjectOptions. The
 * constructor creates the controls before loadValues sets them, and filling_ stays true until that
 * load ends, so values set by the program don't count as edits. Later clicks run markChanged, and
 * refreshControls where they alter what is available. okClicked checks the password first, then
 * applies, then may save the project before the form closes. ShowProjectOptions runs the form
 * modally between clearing the selection and redrawing the diagrams.
 */
#include "app/options/project_options.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/program_window.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/cell_selection.h"
#include "app/editing/new_diagram.h"
#include "app/help/active_help.h"
#include "app/options/radio_tabs.h"
#include "app/project/diagram_saving.h"
#include "app/project/project_commands.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace relaywright {

namespace {

using namespace projectflag;

constexpr int kProjectFormWidth = 620, kProjectFormHeight = 560;
constexpr int kProjectMargin = 10, kProjectPageGap = 7, kPagesFromBottom = 68;
constexpr int kProjectButtonGap = 25, kProjectButtonsFromBottom = 20;
// The owner limit is enforced by hand in buildOwnerPage, since QPlainTextEdit has no maximum
// length; the other two go to setMaxLength.
constexpr int kOwnerLength = 320, kPasswordLength = 20, kHintLength = 40;
constexpr int32_t kHelpProjectOptions = 28;
// The help topic number of each page (5501 Owner Information, 5502
// Permission Settings, 5503 Password).
constexpr std::array<int32_t, 3> kPageHelp = {2, 1, 3};
const QColor kMatching(50, 155, 50), kDiffering(255, 50, 50);

constexpr const char* kLoadWithoutPassword =
    "This file can be loaded without the user knowing the password, but the permission settings will apply.";
constexpr const char* kUnsavableQuestion =
    "Because you have disabled the file saving feature, you will not have access to saving the project file once "
    "you have closed this window.\r\n\r\nDo you wish to save the project file now before closing this window?";

// Takes over a string returned by the engine: the text is copied first and the engine's buffer
// released after, so the caller must not use the pointer again. A null pointer gives an empty
// text.
std::string engineText(char* text)
{
    std::string value = text != nullptr ? text : "";
    RW16_FREESTRING(text);
    return value;
}

// The position of the checked button doubles as the flag's value: with "Locked" checked among
// Normal, Locked and Hidden the result is 1. With no button checked it is 0.
template <size_t N> int32_t checkedIndex(const std::array<QRadioButton*, N>& options)
{
    for (size_t i = 0; i < N; ++i)
        if (options[i]->isChecked()) return static_cast<int32_t>(i);
    return 0;
}

// Clamps the value into the options at hand: with three options -1 checks the first and 7 the
// last. setChecked doesn't emit clicked, so the handlers connected to clicked stay silent while
// the program sets a control.
template <size_t N> void check(const std::array<QRadioButton*, N>& options, int32_t value)
{
    options[static_cast<size_t>(std::clamp<int32_t>(value, 0, static_cast<int32_t>(N) - 1))]->setChecked(true);
}

// Sets two roles because a plain widget fills itself with Window and a text box with Base. A plain
// widget paints its palette background only with autoFillBackground on.
void paint(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void setTextColour(QLineEdit& box, const QColor& colour)
{
    QPalette palette = box.palette();
    palette.setColor(QPalette::Text, colour);
    box.setPalette(palette);
}

} // namespace

// The controls must all exist before loadValues, which sets them without null checks. resizeEvent
// relies on them too; Qt holds back the resize event of a widget that isn't shown yet, so
// setFixedSize may come first.
frmProjectOptions::frmProjectOptions(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmProjectOptions"));
    setWindowTitle(QStringLiteral("  Project Options"));
    setFixedSize(kProjectFormWidth, kProjectFormHeight);
    const std::array<const char*, 3> captions = {"Permission Settings", "Owner Information", "Password"};
    tabRow_ = makeRadioTabRow(*this, captions, optTab, page, [this](int i) { selectPage(i); });
    buildPermissionsPage(*page[0]);
    buildOwnerPage(*page[1]);
    buildPasswordPage(*page[2]);

    addOkCancelButtons(cmdOk, cmdCancel, [this] { okClicked(); });

    finishLoading();
    paint(*page[1], Qt::white);
    paint(*txtOwner, Qt::white);
    loadValues();
}

// Qt makes radio buttons exclusive among the children of one parent. Each row therefore puts its
// options into a group widget of its own, while the two mode buttons share `mode` as parent and
// stay one pair although the rows stand between them.
void frmProjectOptions::buildPermissionsPage(QWidget& permissions)
{
    auto* rows = new QVBoxLayout(&permissions);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* mode = new QGroupBox(QStringLiteral("Mode"), &permissions);
    auto* modeRows = new QGridLayout(mode);
    optMode[0] = new QRadioButton(QStringLiteral("Normal"), mode);
    optMode[1] = new QRadioButton(QStringLiteral("Troubleshooting"), mode);
    modeRows->addWidget(optMode[0], 0, 0, 1, 3);
    // Runs on through the addRow calls: six rows with a label and a group each fill the 12 entries
    // of rowWidgets_ exactly. Another row needs a larger array.
    size_t next = 0;
    // `names` must have as many entries as `options`: more would write past the array, fewer would
    // leave null buttons that checkedIndex and check dereference.
    const auto addRow = [&](const char* caption, auto& options, std::initializer_list<const char*> names) {
        // Read once, because adding the label already raises rowCount. "Normal" occupies row 0, so
        // the first call gets row 1 and the sixth row 6.
        const int line = modeRows->rowCount();
        auto* label = new QLabel(QString::fromLatin1(caption), mode);
        auto* group = new QWidget(mode);
        auto* groupRow = new QHBoxLayout(group);
        groupRow->setContentsMargins(0, 0, 0, 0);
        size_t i = 0;
        for (const char* name : names) {
            options[i] = new QRadioButton(QString::fromLatin1(name), group);
            groupRow->addWidget(options[i]);
            connect(options[i], &QRadioButton::clicked, this, [this] { markChanged(); });
            ++i;
        }
        groupRow->addStretch();
        modeRows->addWidget(label, line, 1);
        modeRows->addWidget(group, line, 2);
        rowWidgets_[next++] = label;
        rowWidgets_[next++] = group;
    };
    addRow("Diagram Modifications:", optDiagramChanges, {"Allow", "None"});
    addRow("File Saving:", optFileSaving, {"Allow", "None"});
    addRow("Simulation:", optSimulation, {"Allow", "None"});
    addRow("Simulation Script:", optSimulationScript, {"Normal", "Locked", "Hidden"});
    addRow("Main Document:", optMainDocument, {"Normal", "Locked", "Hidden"});
    addRow("Wire Labels Document:", optWireLabels, {"Normal", "Locked", "Hidden"});
    // Column 0 holds nothing of its own in the rows, so this width is their indent under the mode
    // buttons.
    modeRows->setColumnMinimumWidth(0, 12);
    modeRows->addWidget(optMode[1], modeRows->rowCount(), 0, 1, 3);
    chkAllowFileSaving = new QCheckBox(QStringLiteral("Allow File Saving"), mode);
    chkSaveAutomatically = new QCheckBox(QStringLiteral("Save File Changes Automatically"), mode);
    modeRows->addWidget(chkAllowFileSaving, modeRows->rowCount(), 1, 1, 2);
    auto* automatic = new QHBoxLayout;
    automatic->addSpacing(20);
    automatic->addWidget(chkSaveAutomatically);
    modeRows->addLayout(automatic, modeRows->rowCount(), 1, 1, 2);
    for (QRadioButton* option : optMode) connect(option, &QRadioButton::clicked, this, [this] { accessModeChosen(); });
    connect(chkAllowFileSaving, &QCheckBox::clicked, this, [this] {
        markChanged();
        refreshControls();
    });
    connect(chkSaveAutomatically, &QCheckBox::clicked, this, [this] { markChanged(); });
    rows->addWidget(mode);

    const std::array<const char*, 3> access = {"Normal", "Locked. The Document Can Be Viewed But Not Modified",
                                               "Hidden"};
    // The first letter of the title selects the array, 'W' for optWorkbook and anything else for
    // optNotes, so a reworded title must keep that distinction.
    for (const char* title : {"Workbook Document Access", "Notes Document Access"}) {
        auto* frame = new QGroupBox(QString::fromLatin1(title), &permissions);
        auto* line = new QHBoxLayout(frame);
        auto& options = title[0] == 'W' ? optWorkbook : optNotes;
        for (size_t i = 0; i < options.size(); ++i) {
            options[i] = new QRadioButton(QString::fromLatin1(access[i]), frame);
            line->addWidget(options[i]);
        }
        line->addStretch();
        rows->addWidget(frame);
    }
    for (QRadioButton* option : optWorkbook) connect(option, &QRadioButton::clicked, this, [this] { markChanged(); });
    // The notes options pass their index to notesChosen, as their choice has to outlast a switch
    // to Troubleshooting and back.
    for (int i = 0; i < 3; ++i)
        connect(optNotes[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { notesChosen(i); });
    rows->addStretch();
}

// The text box is in no layout; resizeEvent places it within the page.
void frmProjectOptions::buildOwnerPage(QWidget& owner)
{
    txtOwner = new CodePagePlainTextEdit(&owner);
    txtOwner->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtOwner->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(txtOwner, &QPlainTextEdit::textChanged, this, [this] {
        // At most 320 characters.
        const QString text = txtOwner->toPlainText();
        // setPlainText emits textChanged again, so this handler runs nested once, finds 320
        // characters and goes no further. A paste that brings the text to 400 characters loses the
        // last 80 of the whole text, wherever it was pasted; the caret moves to the end and the
        // undo history of the box is reset.
        if (text.size() > kOwnerLength) {
            QTextCursor cursor = txtOwner->textCursor();
            txtOwner->setPlainText(text.left(kOwnerLength));
            cursor.setPosition(kOwnerLength);
            txtOwner->setTextCursor(cursor);
        }
        markChanged();
    });
}

// Apart from chkUsePassword the controls are children of fraPassword, so disabling the frame
// disables them all. The load options and the prompt box also have states of their own, which hold
// when the frame is enabled again.
void frmProjectOptions::buildPasswordPage(QWidget& password)
{
    auto* rows = new QVBoxLayout(&password);
    rows->setContentsMargins(0, 0, 0, 0);
    chkUsePassword = new QCheckBox(QStringLiteral("Use Password Protection On This File"), &password);
    connect(chkUsePassword, &QCheckBox::clicked, this, [this] {
        markChanged();
        refreshControls();
    });
    rows->addWidget(chkUsePassword);
    fraPassword = new QGroupBox(QStringLiteral("Password"), &password);
    auto* grid = new QGridLayout(fraPassword);
    passwordLabels_[0] =
        new QLabel(QStringLiteral("Passwords are not case sensitive and can contain up to 20 characters."), fraPassword);
    grid->addWidget(passwordLabels_[0], 0, 0, 1, 2);
    const std::array<const char*, 3> captions = {"Enter Password:", "Re-enter Password:", "Password Hint:"};
    // Addresses of the member pointers, so that the loop can create each box and store it in its
    // member.
    const std::array<QLineEdit**, 3> boxes = {&txtPassword, &txtConfirmation, &txtHint};
    for (size_t i = 0; i < boxes.size(); ++i) {
        passwordLabels_[i + 1] = new QLabel(QString::fromLatin1(captions[i]), fraPassword);
        QLineEdit*& box = *boxes[i];
        box = new QLineEdit(fraPassword);
        box->setMaxLength(i < 2 ? kPasswordLength : kHintLength);
        RefuseCharactersTheCodePageLacks(*box);
        if (i < 2) {
            box->setEchoMode(QLineEdit::Password);
            box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
            box->setFixedWidth(180);
            // textEdited reports the user's typing only, not setText, so filling in the hint while
            // loading is no edit.
            connect(box, &QLineEdit::textEdited, this, [this] {
                markChanged();
                colourPasswordEntries();
            });
        } else {
            connect(box, &QLineEdit::textEdited, this, [this] { markChanged(); });
        }
        // The filter gives the boxes their Enter key order, the selection of their text on focus
        // and the recolouring when a password box is left.
        box->installEventFilter(this);
        grid->addWidget(passwordLabels_[i + 1], static_cast<int>(i) + 1, 0);
        grid->addWidget(box, static_cast<int>(i) + 1, 1, Qt::AlignLeft);
    }
    // The first load option's caption wraps beside its button; a click on it
    // chooses the option.
    optLoad[0] = new QRadioButton(fraPassword);
    auto* firstCaption = new QLabel(QString::fromLatin1(kLoadWithoutPassword), fraPassword);
    // eventFilter and refreshControls both find the label by this name, so the three places must
    // agree.
    firstCaption->setObjectName(QStringLiteral("lblLoadWithoutPassword"));
    firstCaption->setWordWrap(true);
    firstCaption->installEventFilter(this);
    auto* first = new QHBoxLayout;
    first->addWidget(optLoad[0], 0, Qt::AlignTop);
    first->addWidget(firstCaption, 1);
    grid->addLayout(first, 4, 0, 1, 2);
    chkPrompt = new QCheckBox(QStringLiteral("Prompt for the password when the file is first loaded."), fraPassword);
    auto* prompt = new QHBoxLayout;
    prompt->addSpacing(24);
    prompt->addWidget(chkPrompt);
    grid->addLayout(prompt, 5, 0, 1, 2);
    optLoad[1] = new QRadioButton(QStringLiteral("The password is required to load this file."), fraPassword);
    grid->addWidget(optLoad[1], 6, 0, 1, 2);
    // The choice between the load options decides whether the prompt box is available, hence the
    // refresh.
    for (QRadioButton* option : optLoad)
        connect(option, &QRadioButton::clicked, this, [this] {
            markChanged();
            refreshControls();
        });
    connect(chkPrompt, &QCheckBox::clicked, this, [this] { markChanged(); });
    auto* note = new QLabel(QStringLiteral("Important: Any password that's entered here will also be required when "
                                           "trying to access the 'Options' menu while in Troubleshooting mode."),
                            fraPassword);
    note->setWordWrap(true);
    grid->addWidget(note, 7, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    rows->addWidget(fraPassword);
    rows->addStretch();
}

// The order matters: keptNotes_ is set before accessModeChosen shows it, and refreshControls comes
// once the check boxes and load options it reads have their values.
void frmProjectOptions::loadValues()
{
    selectPage(0);
    txtOwner->setPlainText(toQt(rw::le::trim(engineText(ACCESSOWNERINFORMATION(0, "")))));
    const PermissionFlags flags = readPermissionFlags();
    check(optFileSaving, flags[kFileSaving]);
    check(optDiagramChanges, flags[kDiagramChanges]);
    check(optMainDocument, flags[kMainDocument]);
    check(optWireLabels, flags[kWireLabels]);
    check(optWorkbook, flags[kWorkbook]);
    check(optSimulation, flags[kSimulation]);
    check(optSimulationScript, flags[kSimulationScript]);
    keptNotes_ = flags[kNotes];
    // Compared with 1 rather than passed on, because check would clamp a 2 to Troubleshooting,
    // whereas here any value but 1 opens as Normal.
    check(optMode, flags[kAccessMode] == 1 ? 1 : 0);
    accessModeChosen();

    // The engine keeps only a hash of the password: both boxes open empty.
    const bool stored = ProjectHasPassword();
    chkUsePassword->setChecked(stored);
    // Without a stored password the hint, the load option and the prompt box open at their
    // defaults, whatever the flags hold.
    txtHint->setText(stored ? toQt(engineText(ACCESSPASSWORD(0, 2, ""))) : QString());
    check(optLoad, stored && flags[kPasswordRequired] == 1 ? 1 : 0);
    chkPrompt->setChecked(stored && flags[kPromptOnLoad] == 1);
    chkSaveAutomatically->setChecked(flags[kSaveAutomatically] != 0);
    chkAllowFileSaving->setChecked(flags[kTroubleshootingSaving] != 0);
    refreshControls();
    colourPasswordEntries();
    // Comes last: setPlainText, through textChanged, and accessModeChosen both reach markChanged
    // above, and an untouched form must not mark the diagram modified at "Ok".
    filling_ = false;
    changed_ = false;
}

// The index is used unchecked on the arrays and must be 0 to 2. Besides the tabs, loadValues opens
// page 0 with it and okClicked brings up page 2 when the password entries are refused.
void frmProjectOptions::selectPage(int index)
{
    optTab[static_cast<size_t>(index)]->setChecked(true);
    for (int i = 0; i < 3; ++i) page[static_cast<size_t>(i)]->setVisible(i == index);
    ShowActiveHelpTopic(GETACTIVEHELPID(kHelpProjectOptions, 0, kPageHelp[static_cast<size_t>(index)], 0, 0));
}

int frmProjectOptions::currentPage() const { return checkedIndex(optTab); }

// The mark is one-way once the form is filled: setting a choice back to its old value doesn't
// clear it.
void frmProjectOptions::markChanged()
{
    if (!filling_) changed_ = true;
}

// With "Hidden" kept (2), choosing Troubleshooting shows "Normal" and returning to normal mode
// shows "Hidden" again, because only notesChosen and loadValues write keptNotes_. loadValues calls
// this too, with filling_ still true, so no edit is recorded then.
void frmProjectOptions::accessModeChosen()
{
    markChanged();
    // Troubleshooting shows the notes as "Normal"; normal mode the kept choice.
    check(optNotes, optMode[1]->isChecked() ? 0 : keptNotes_);
    refreshControls();
}

void frmProjectOptions::notesChosen(int option)
{
    // In Troubleshooting the options show 0 in place of the kept choice, so a click must not
    // replace keptNotes_.
    if (optMode[1]->isChecked()) return;
    keptNotes_ = option;
    markChanged();
}

// Works out all the states afresh from the mode, the two check boxes and the load option, so it
// can follow any change in any order. Only availability changes: a disabled control keeps its
// value, and choices still reads it.
void frmProjectOptions::refreshControls()
{
    const ProjectOptionsEnabled enabled =
        projectOptionsEnabled(optMode[1]->isChecked() ? 1 : 0, chkAllowFileSaving->isChecked(),
                              chkUsePassword->isChecked(), checkedIndex(optLoad));
    for (QWidget* row : rowWidgets_) row->setEnabled(enabled.rows);
    for (QRadioButton* option : optNotes) option->setEnabled(enabled.rows);
    optTab[1]->setEnabled(enabled.rows);
    optTab[2]->setEnabled(enabled.rows);
    chkAllowFileSaving->setEnabled(enabled.allowFileSaving);
    chkSaveAutomatically->setEnabled(enabled.saveAutomatically);
    fraPassword->setEnabled(enabled.passwordControls);
    for (QRadioButton* option : optLoad) option->setEnabled(enabled.loadOptions);
    // findChild gives null for a name it doesn't find, and the result is used directly, so the
    // label must have been built under this name.
    findChild<QLabel*>(QStringLiteral("lblLoadWithoutPassword"))->setEnabled(enabled.loadOptions);
    chkPrompt->setEnabled(enabled.promptBox);
}

// Runs after loading, on each edit of either box and when one loses the focus. Both boxes take the
// same colour, as a difference belongs to the pair.
void frmProjectOptions::colourPasswordEntries()
{
    const bool same = passwordEntriesMatch(fromQt(txtPassword->text()), fromQt(txtConfirmation->text()));
    for (QLineEdit* box : {txtPassword, txtConfirmation}) setTextColour(*box, same ? kMatching : kDiffering);
}

// Takes the values as they stand, enabled or not. The texts are left untrimmed; the functions in
// project_options_rules.cpp trim them where they need it.
ProjectOptionsChoices frmProjectOptions::choices() const
{
    ProjectOptionsChoices c;
    c.fileSaving = checkedIndex(optFileSaving);
    c.diagramChanges = checkedIndex(optDiagramChanges);
    c.simulation = checkedIndex(optSimulation);
    c.mainDocument = checkedIndex(optMainDocument);
    c.wireLabels = checkedIndex(optWireLabels);
    c.workbook = checkedIndex(optWorkbook);
    c.notes = checkedIndex(optNotes);
    c.simulationScript = checkedIndex(optSimulationScript);
    c.accessMode = checkedIndex(optMode);
    c.allowFileSaving = chkAllowFileSaving->isChecked();
    c.saveAutomatically = chkSaveAutomatically->isChecked();
    c.protection = chkUsePassword->isChecked();
    c.loadOption = checkedIndex(optLoad);
    c.prompt = chkPrompt->isChecked();
    c.password = fromQt(txtPassword->text());
    c.confirmation = fromQt(txtConfirmation->text());
    c.hint = fromQt(txtHint->text());
    c.owner = fromQt(txtOwner->toPlainText());
    return c;
}

// The password is checked before anything is written, so a refused entry leaves the engine as it
// was and the form open on the password page.
void frmProjectOptions::okClicked()
{
    const ProjectOptionsChoices c = choices();
    const std::string problem = passwordProblem(c, ProjectHasPassword());
    if (!problem.empty()) {
        selectPage(2);
        ShowMessageBox(problem, msgbox::kOk | msgbox::kIconInformation, "Passwords", this, "", 0, nullptr, 0,
                       kMessageMaxWidth);
        return;
    }
    // Any login state but 1 restricts the write to the two Troubleshooting saving flags.
    ApplyProjectOptions(c, changed_, ProjectLoginState() == 1);
    // Read back from the engine rather than taken from c, because without full access most of the
    // choices weren't written and the old flags still apply.
    if (projectUnsavable(readPermissionFlags())) {
        const int32_t answer = ShowMessageBox(kUnsavableQuestion, msgbox::kYesNoCancel | msgbox::kIconQuestion,
                                              "Save Project File", this, "", 0, nullptr, 0, kMessageMaxWidth);
        // Neither "Cancel" nor a save that returns non-zero closes the form. The settings are
        // already applied by then, and the next "Ok" applies them again.
        if (answer != msgbox::kResultYes && answer != msgbox::kResultNo) return;
        const FileLocation& project = programSettings().fileLocations[kLadderDiagramFiles];
        if (answer == msgbox::kResultYes && SaveDiagramFile(project.folder, project.name) != 0) return;
    }
    PRV_Canceled = false;
    accept();
}

// QDialog's accept and reject both end here, so Escape and the cancel button set PRV_Canceled
// alike and each way of closing resets PRV_FormLoaded.
void frmProjectOptions::done(int result)
{
    if (result != Accepted) PRV_Canceled = true;
    PRV_FormLoaded = 0;
    FormDialog::done(result);
}

// The pages get what lies between the tab row and the buttons. If the row is 30 high at 10, its
// bottom() is 39, as QRect counts the last pixel; the pages then start at 39 + 1 + 7 = 47 and are
// 560 - 68 - 47 = 445 high and 620 - 20 = 600 wide.
void frmProjectOptions::resizeEvent(QResizeEvent* event)
{
    const int inner = width() - 2 * kProjectMargin;
    tabRow_->setGeometry(kProjectMargin, kProjectMargin, inner, tabRow_->sizeHint().height());
    const int top = tabRow_->geometry().bottom() + 1 + kProjectPageGap;
    for (QWidget* each : page) each->setGeometry(kProjectMargin, top, inner, height() - kPagesFromBottom - top);
    // Relative to page[1] and dependent on its height, so it has to follow the placing of the
    // pages.
    txtOwner->setGeometry(kProjectMargin, kProjectMargin, inner - 2 * kProjectMargin,
                          page[1]->height() - 2 * kProjectMargin);
    CenterButtonPair(*this, *cmdOk, *cmdCancel, kProjectButtonGap, kProjectButtonsFromBottom);
    FormDialog::resizeEvent(event);
}

// Serves the three text boxes and the caption of the first load option; for the caption `box` is
// null, which keeps it out of the key and focus cases.
bool frmProjectOptions::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    const bool passwordBox = box == txtPassword || box == txtConfirmation;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter leads from the password to the confirmation, then the hint, then the first load
        // option. Dropping the key keeps it from QDialog, which would press a default button.
        if (!box || (key != Qt::Key_Return && key != Qt::Key_Enter)) break;
        QWidget* next = box == txtPassword ? static_cast<QWidget*>(txtConfirmation)
                        : box == txtConfirmation ? static_cast<QWidget*>(txtHint)
                                                 : static_cast<QWidget*>(optLoad[0]);
        next->setFocus();
        return true; // the key itself is dropped
    }
    case QEvent::FocusIn:
        // Deferred to the event loop because a mouse press that gives the focus is handled after
        // FocusIn and would undo the selection. With the box as context the call is dropped if the
        // box is gone.
        if (box) QTimer::singleShot(0, box, [box] { box->selectAll(); });
        break;
    case QEvent::FocusOut:
        if (passwordBox) colourPasswordEntries();
        break;
    case QEvent::MouseButtonPress:
        if (watched->objectName() == QLatin1String("lblLoadWithoutPassword") && optLoad[0]->isEnabled()) {
            // click() rather than setChecked, so that the option's clicked handler marks the
            // change and refreshes the prompt box.
            optLoad[0]->click();
            return true;
        }
        break;
    default: break;
    }
    return FormDialog::eventFilter(watched, event);
}

// One instance for the whole program, created at the first call and returned by reference so that
// its member can be set and emptied.
ProjectOptionsWindowSteps& projectOptionsWindowSteps()
{
    static ProjectOptionsWindowSteps steps;
    return steps;
}

void ShowProjectOptions()
{
    ClearSelectionAndRedraw();
    QWidget* main = programWindow();
    {
        frmProjectOptions form(main);
        form.exec();
    }
    // Without a main window the activation and the layout are skipped, but the diagrams are still
    // redrawn, also after a cancelled form.
    if (main) {
        main->activateWindow();
        if (const auto& placeControls = projectOptionsWindowSteps().placeControls) placeControls();
    }
    RedrawDiagramWindows();
}

} // namespace relaywright
