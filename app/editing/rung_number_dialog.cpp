/*
 * Lets the user set a rung-number cell's start number and the font size and justification of the
 * rung numbers. ShowRungNumberOptions loads the cell through Setup before the dialog runs, and
 * okClicked writes the values to the engine before it accepts, so the diagram is marked and
 * redrawn after the change is in place. Whether Text1 is enabled decides between a specific number
 * and the automatic one, which is stored as 0.
 */
#include "app/editing/rung_number_dialog.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/undo_service.h"
#include "engine/rw16.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <charconv>

namespace relaywright {

namespace {

constexpr int kFirstSize = 7, kLastSize = 12;
// As many digits as 98000 has. The key filter still lets 98001 to 99999 through, which is why
// acceptTypedNumber checks the value.
constexpr int kDigits = 5;

QString latin1(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Keys that enter a character other than a digit, or a sixth digit, are
// dropped; Backspace and the keys that move the caret pass.
bool refusedKey(const QKeyEvent& key, const QLineEdit& box)
{
    if (key.key() == Qt::Key_Backspace || key.text().isEmpty()) return false;
    const QChar c = key.text().front();
    if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9'))) return true;
    // Selected text is about to be replaced and does not count: with "12345" fully selected a
    // digit passes, with nothing selected it is dropped.
    return box.text().size() - box.selectedText().size() >= kDigits;
}

} // namespace

std::optional<int32_t> typedRungNumber(std::string_view text)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that does not fit, so the end is compared as well:
    // "12a" gives none, and so does a number too large for 32 bits.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

frmSetRungNumber::frmSetRungNumber(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmSetRungNumber"));
    setWindowTitle(QStringLiteral("  Rung Number Options"));
    QGroupBox* numbers =
        makeOptionPair(this, ctOption1, " Auto  (Use The Grid Numbers)", " Specific Number (Maximum 98000) ");
    // The five-digit limit is the key filter's: a length limit would cut " <Auto>".
    Text1 = new QLineEdit(latin1(kRungNumberAutoText), numbers);
    Text1->setEnabled(false);
    Text1->installEventFilter(this);
    numbers->layout()->addWidget(Text1);
    ctcmbTextSize = new QComboBox(this);
    for (int size = kFirstSize; size <= kLastSize; ++size) ctcmbTextSize->addItem(QString::number(size));
    QGroupBox* justification = makeOptionPair(this, ctOption2, "Left Justified", "Right Justified");
    Command1[0] = new QPushButton(QStringLiteral("Ok"), this);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    // Neither button reacts to Enter by itself; Enter in the text box reaches okClicked through
    // the event filter.
    Command1[0]->setAutoDefault(false);
    Command1[1]->setAutoDefault(false);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(QStringLiteral("Size:"), this));
    sizeRow->addWidget(ctcmbTextSize);
    sizeRow->addStretch(1);
    auto* form = new QVBoxLayout(this);
    form->addWidget(numbers);
    form->addLayout(sizeRow);
    form->addWidget(justification);
    form->addLayout(centredButtonRow(Command1[0], Command1[1]));

    // A stored size outside 7 to 12 is not found and leaves the list without a selection;
    // okClicked then keeps that size.
    ctcmbTextSize->setCurrentIndex(ctcmbTextSize->findText(QString::number(GETRUNGNUMBERFONTSIZE())));
    ctOption2[GETRUNGNUMBERJUSTIFICATION() == 1 ? 1 : 0]->setChecked(true);
    ctOption1[0]->setChecked(true);
    // `clicked` comes from the user and not from setChecked, so Setup can select a button without
    // running chooseSpecific and sets the text box itself.
    connect(ctOption1[0], &QRadioButton::clicked, this, [this] { chooseSpecific(false); });
    connect(ctOption1[1], &QRadioButton::clicked, this, [this] { chooseSpecific(true); });
    connect(Command1[0], &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    finishLoading();
}

void frmSetRungNumber::Setup(int32_t rung, int32_t plane, int32_t column)
{
    rung_ = rung;
    plane_ = plane;
    column_ = column;
    float number = 0;
    GETLADINDEXPROPERTY1(rung, plane, column, number);
    const bool specific = number != 0;
    ctOption1[specific ? 1 : 0]->setChecked(true);
    Text1->setEnabled(specific);
    if (!specific) return;
    // The whole number is shown without a fraction or exponent; a float holds integers of this
    // size exactly.
    Text1->setText(QString::number(static_cast<int64_t>(number)));
    Text1->selectAll();
}

void frmSetRungNumber::activated()
{
    ctOption1[0]->setFocus();
    ctcmbTextSize->setEnabled(true);
}

void frmSetRungNumber::chooseSpecific(bool specific)
{
    if (!specific) {
        // The typed text stays in the disabled box, so it is there again if the user returns to a
        // specific number.
        Text1->setEnabled(false);
        return;
    }
    // The placeholder is not a number and would fill the box past the digit limit, so it has to go
    // before typing starts.
    if (Text1->text() == latin1(kRungNumberAutoText)) Text1->clear();
    Text1->setEnabled(true);
    if (Text1->isVisible()) Text1->setFocus();
}

bool frmSetRungNumber::acceptTypedNumber()
{
    const std::optional<int32_t> number = typedRungNumber(Text1->text().toStdString());
    // Text that gives no number passes here, and okClicked then stores 0, the automatic numbering.
    // 98000 is accepted, 98001 is not.
    if (!number || *number <= kMaximumRungNumber) return true;
    ShowMessageBoxSimple(kRungNumberTooLargeMessage, msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, this);
    Text1->selectAll();
    Text1->setFocus();
    return false;
}

bool frmSetRungNumber::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Text1) return FormDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (isEnterKey(key.key())) {
            okClicked();
            return true;
        }
        // Returning true swallows the key; false lets the text box handle it as usual.
        return refusedKey(key, *Text1);
    }
    // Leaving the box checks the number; Ok checks it itself and Cancel drops it.
    if (event->type() == QEvent::FocusOut && Text1->isEnabled() && isVisible()) {
        const QWidget* next = QApplication::focusWidget();
        // A null widget means the focus went to none of the program's widgets, as when the user
        // switches to another program; no message is shown then.
        if (next != Command1[0] && next != Command1[1] && next != nullptr) acceptTypedNumber();
    }
    return false;
}

void frmSetRungNumber::okClicked()
{
    if (Text1->isEnabled() && !acceptTypedNumber()) return;
    const std::optional<int32_t> typed = typedRungNumber(Text1->text().toStdString());
    // A disabled box gives 0 even if it still holds a number from before Auto was chosen.
    const float number = Text1->isEnabled() && typed ? static_cast<float>(*typed) : 0.0F;
    SETLADINDEXPROPERTY1(rung_, plane_, column_, number);
    if (ctcmbTextSize->currentIndex() >= 0) SETRUNGNUMBERFONTSIZE(ctcmbTextSize->currentText().toInt());
    SETRUNGNUMBERJUSTIFICATION(ctOption2[1]->isChecked() ? 1 : 0);
    accept();
}

void ShowRungNumberOptions(int32_t rung, int32_t plane, int32_t column)
{
    frmSetRungNumber form(programWindow());
    form.Setup(rung, plane, column);
    // Setup and a cancelled dialog write nothing to the diagram, so the steps below are skipped.
    if (form.exec() != QDialog::Accepted) return;
    SetDiagramModified();
    ResetUndoRedo();
    RedrawDiagramWindows();
}

} // namespace relaywright
