/*
 * Lets the user change the diagram's column and rung counts and resizes the diagram through a
 * DiagramResizeTarget. The target supplies the opening counts and the maximums, and is passed on
 * to the checks and to ResizeDiagram. Edits only touch the two boxes and the changed_ flag until
 * "Ok", which checks both counts, resizes behind a progress window and then closes the dialog.
 * ShowDiagramSizeDialog is the entry point and owns the target for as long as the dialog is up.
 */
#include "app/options/diagram_size.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/dialogs/progress_window.h"
#include "app/editing/cell_selection.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace relaywright {
namespace {

constexpr int kWidth = 250, kHeight = 190;
// The frames are 250 - 2 * 12 = 226 pixels wide, which leaves the label in countBox 118.
constexpr int kFrameLeft = 12, kFrameWidth = kWidth - 2 * kFrameLeft, kFrameHeight = 52;
constexpr int kSizeButtonGap = twipsToPixels(195), kSizeButtonsFromBottom = twipsToPixels(300);
constexpr int32_t kProgressStyle = 1, kProgressWidthTwips = 6000;
constexpr int kProgressTextEntry = 6, kProgressFillEntry = 5, kProgressBackEntry = 4;

QString maximumCaption(int32_t maximum) { return QStringLiteral("(%1 Maximum)").arg(maximum); }

// The range is set here because a QSpinBox otherwise stops at 99 and would clamp larger counts.
// The label's text is a placeholder that the constructor replaces with the target's maximum.
QSpinBox* countBox(QGroupBox* frame, QLabel*& label)
{
    auto* box = new QSpinBox(frame);
    box->setRange(0, 99999);
    box->setGeometry(12, 20, 80, 22);
    label = new QLabel(QStringLiteral("(max columns)"), frame);
    label->setGeometry(100, 20, kFrameWidth - 108, 22);
    return box;
}

// Puts the box back to its count from when the dialog opened, not to the last value typed, and
// leaves the user in it to try again.
void refuse(const SizeCheck& check, QSpinBox* box, int32_t opening, QWidget* owner)
{
    ShowMessageBoxSimple(check.message, msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, owner);
    box->setValue(opening);
    box->setFocus(Qt::OtherFocusReason);
}

} // namespace

// Keeps a reference to the target, which therefore has to outlive the dialog.
frmPreviewSize::frmPreviewSize(DiagramResizeTarget& target, QWidget* parent) : FormDialog(parent), target_(target)
{
    setObjectName(QStringLiteral("frmPreviewSize"));
    setWindowTitle(QStringLiteral("  Diagram Size"));
    setFixedSize(kWidth, kHeight);
    Frame1 = new QGroupBox(QStringLiteral("Total Columns"), this);
    Frame1->setGeometry(kFrameLeft, 10, kFrameWidth, kFrameHeight);
    ctnTotalCols = countBox(Frame1, Label1[0]);
    Frame2 = new QGroupBox(QStringLiteral("Total Rungs"), this);
    Frame2->setGeometry(kFrameLeft, 10 + kFrameHeight + 10, kFrameWidth, kFrameHeight);
    ctnTotalRungs = countBox(Frame2, Label1[1]);
    Command1[0] = new QPushButton(QStringLiteral("Ok"), this);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* button : Command1) button->resize(81, 25);
    Command1[1]->setAutoDefault(false);
    CenterButtonPair(*this, *Command1[0], *Command1[1], kSizeButtonGap, kSizeButtonsFromBottom);
    connect(Command1[0], &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { reject(); });
    for (QSpinBox* box : {ctnTotalCols, ctnTotalRungs}) {
        box->installEventFilter(this);
        connect(box, &QSpinBox::valueChanged, this, [this, box] { boxChanged(box); });
    }
    finishLoading();

    const rw::DIAGRAMSIZE size = target_.size();
    openingRungs_ = size.Rungs;
    openingColumns_ = size.Columns;
    Label1[0]->setText(maximumCaption(target_.maximumColumns()));
    Label1[1]->setText(maximumCaption(target_.maximumRungs()));
    // The boxes are already connected to boxChanged, so without this flag filling them would count
    // as an edit by the user.
    filling_ = true;
    ctnTotalCols->setValue(openingColumns_);
    ctnTotalRungs->setValue(openingRungs_);
    filling_ = false;
    changed_ = false;
}

void frmPreviewSize::boxChanged(QSpinBox* box)
{
    // The range admits 0, which is turned into 1 here. setValue emits valueChanged and re-enters
    // this function once with 1, where the test fails and the recursion ends.
    if (box->value() < 1) box->setValue(1);
    if (!filling_) changed_ = true;
}

bool frmPreviewSize::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter walks from columns to rungs to the "Ok" button. Returning true keeps the key from
        // the dialog, whose default button it would otherwise press while a count is still being
        // entered.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == ctnTotalCols) ctnTotalRungs->setFocus(Qt::TabFocusReason);
            else if (watched == ctnTotalRungs) Command1[0]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

void frmPreviewSize::activated() { ctnTotalCols->setFocus(Qt::ActiveWindowFocusReason); }

void frmPreviewSize::okClicked()
{
    // Columns are checked first, and the first refusal returns with the dialog still open and the
    // diagram untouched.
    if (const SizeCheck check = CheckColNumber(ctnTotalCols->value(), target_); !check.accepted) {
        refuse(check, ctnTotalCols, openingColumns_, this);
        return;
    }
    if (const SizeCheck check = CheckRungNumber(ctnTotalRungs->value(), target_); !check.accepted) {
        refuse(check, ctnTotalRungs, openingRungs_, this);
        return;
    }
    const int32_t rungs = ctnTotalRungs->value(), columns = ctnTotalCols->value();
    // Qt stacks override cursors, so this call needs the matching restoreOverrideCursor below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmStatusBar progress(this);
    progress.SetCaption("Resizing Diagram");
    progress.SetStyle(kProgressStyle);
    progress.SetWidth(kProgressWidthTwips);
    progress.SetTextColor(InterfaceColor(kProgressTextEntry));
    progress.SetFillColor(InterfaceColor(kProgressFillEntry));
    progress.SetBackColor(InterfaceColor(kProgressBackEntry));
    progress.SetCurrentValue(0, 0);
    progress.CenterForm(this);
    progress.ShowWithoutActivating();
    // The callback holds the progress window by reference, so it may run only during this call.
    // The counts are converted before dividing, as whole numbers would give 0 until the end: 30 of
    // 120 shows 25.
    ResizeDiagram(rungs, columns, target_, [&progress](int64_t done, int64_t total) {
        progress.SetCurrentValue(static_cast<float>(100.0 * static_cast<double>(done) / static_cast<double>(total)), 0);
    });
    progress.Unload();
    QApplication::restoreOverrideCursor();
    // changed_ records that a box was edited, not that the size differs: typing another count and
    // then the old one still marks the diagram modified.
    if (changed_) target_.markModified();
    accept();
}

void ShowDiagramSizeDialog()
{
    // The selection is dropped before the dialog opens, so it is gone after "Cancel" too.
    ClearSelectionAndRedraw();
    QWidget* main = programWindow();
    const std::unique_ptr<DiagramResizeTarget> target = engineResizeTarget();
    {
        frmPreviewSize dialog(*target, main);
        dialog.exec();
    }
    // Without a main window the dialog has no parent and there is nothing to activate.
    if (main) main->activateWindow();
}

} // namespace relaywright
