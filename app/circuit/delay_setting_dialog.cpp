/*
 * Edits the two delay times of one diagram cell, each split into hours, minutes, seconds and
 * hundredths. Setup loads Property1 into the ON fields and Property2 into the OFF fields and
 * arranges the form for the delay kind; Ok passes the fields to SetDelayProcedure, which writes
 * both back to the same cell. Signs carry extra meaning: a negative Property1 means the ON cycle
 * comes first, and a negative Property2 of the switch kind means manual reset. An event filter on
 * all eight fields checks a value when the focus leaves it and makes Enter move on.
 */
#include "app/circuit/delay_setting_dialog.h"

#include "app/circuit/delay_setting_kinds.h"
#include "app/circuit/delay_timing_charts.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/display/diagram_modified.h"
#include "engine/rw16.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace relaywright {

namespace {

constexpr int32_t kHoursLimit = 23, kMinutesLimit = 59, kSecondsLimit = 59, kHundredthsLimit = 99;
// Limits and messages stand in the order of the fields, so one index serves all three.
constexpr std::array<int32_t, 4> kLimits{kHoursLimit, kMinutesLimit, kSecondsLimit, kHundredthsLimit};
constexpr std::array<const char*, 4> kLimitMessages{"Maximum hours is 23", "Maximum minutes is 59",
                                                    "Maximum seconds is 59", "Maximum hundredths is 99"};

// Gives -1 for a field of the other group, which is how callers tell ON fields from OFF fields.
int fieldIndex(const std::array<QLineEdit*, 4>& fields, const QObject* field)
{
    for (int i = 0; i < 4; ++i)
        if (fields[i] == field) return i;
    return -1;
}

QRect pixels(const TwipsRect& r)
{
    return {twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width), twipsToPixels(r.height)};
}

} // namespace

frmDelaySetting::frmDelaySetting(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmDelaySetting");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    pictureBox_ = new QLabel(this);
    pictureBox_->setAlignment(Qt::AlignCenter);
    // A label does not paint its own background by default; without this the white set below would
    // not show.
    pictureBox_->setAutoFillBackground(true);
    QPalette white = pictureBox_->palette();
    white.setColor(QPalette::Window, Qt::white);
    pictureBox_->setPalette(white);
    onFrame_ = makeFrame(onFields_, onClear_);
    offFrame_ = makeFrame(offFields_, offClear_);
    // Both frames hold a label of this name; searching inside offFrame_ finds the OFF one.
    offHeading_ = offFrame_->findChild<QLabel*>("heading");
    for (QLabel** explanation : {&onExplanation_, &offExplanation_}) {
        *explanation = new QLabel(this);
        (*explanation)->setWordWrap(true);
        (*explanation)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    optionsFrame_ = new QGroupBox(this);
    options_[0] = new QRadioButton("Begin with OFF cycle", optionsFrame_);
    options_[1] = new QRadioButton("Begin with ON cycle", optionsFrame_);
    // clicked comes from the user's clicks and not from setChecked, so Setup can preselect an
    // option without running optionClicked.
    for (int i = 0; i < 2; ++i)
        connect(options_[i], &QRadioButton::clicked, this, [this, i] { optionClicked(i); });
    ok_ = new QPushButton("Ok", this);
    cancel_ = new QPushButton("Cancel", this);
    connect(ok_, &QPushButton::clicked, this, [this] {
        SetDelayProcedure(rung_, plane_, column_);
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(onClear_, &QPushButton::clicked, this, [this] { ClearDelayProcedure(1); });
    connect(offClear_, &QPushButton::clicked, this, [this] { ClearDelayProcedure(2); });
    ApplyProgramFont(*this);
    // A starting layout for no particular kind; it stays if Setup finds no layout for the kind.
    placeControls(DelayFormGeometryFor(0, std::nullopt));
}

// Builds the ON or the OFF group alike and hands its fields and Clear button back through the
// references. Every field gets the event filter, on which checking and Enter depend.
QGroupBox* frmDelaySetting::makeFrame(Fields& fields, QPushButton*& clear)
{
    const DelayFrameGeometry g = DelayFrameGeometryOf();
    auto* frame = new QGroupBox(this);
    auto* heading = new QLabel("Hours     Min      Sec    100th's", frame);
    heading->setObjectName("heading");
    heading->setGeometry(pixels(g.heading));
    for (size_t i = 0; i < fields.size(); ++i) {
        fields[i] = new QLineEdit("0", frame);
        fields[i]->setGeometry(pixels(g.fields[i]));
        fields[i]->installEventFilter(this);
    }
    clear = new QPushButton("Clear", frame);
    clear->setGeometry(pixels(g.clear));
    return frame;
}

void frmDelaySetting::placeControls(const DelayFormGeometry& g)
{
    // The size is set first because placeButtons works from the form's current width and height.
    setFixedSize(twipsToPixels(g.clientWidth), twipsToPixels(g.clientHeight));
    pictureBox_->setGeometry(pixels(g.picture));
    onFrame_->setGeometry(pixels(g.onFrame));
    onExplanation_->setGeometry(pixels(g.onExplanation));
    offFrame_->setGeometry(pixels(g.offFrame));
    offExplanation_->setGeometry(pixels(g.offExplanation));
    optionsFrame_->setGeometry(pixels(g.options));
    // The two options side by side, each half of the frame.
    const int half = optionsFrame_->width() / 2, top = (optionsFrame_->height() - options_[0]->sizeHint().height()) / 2;
    for (int i = 0; i < 2; ++i)
        options_[i]->setGeometry(twipsToPixels(120) + i * half, top, half - twipsToPixels(240),
                                 options_[i]->sizeHint().height());
    placeButtons();
}

void frmDelaySetting::placeButtons()
{
    // DelayButtonsIn is given twips, so the pixel size is multiplied up here and its answer
    // converted back by pixels().
    const auto [ok, cancel] = DelayButtonsIn(width() * kTwipsPerPixel, height() * kTwipsPerPixel);
    ok_->setGeometry(pixels(ok));
    cancel_->setGeometry(pixels(cancel));
}

void frmDelaySetting::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeButtons();
}

void frmDelaySetting::showPicture(int32_t picture)
{
    picture_ = picture;
    pictureBox_->setPixmap(QPixmap::fromImage(DelayTimingChart(picture)));
}

void frmDelaySetting::fillFields(const Fields& fields, const DelayParts& parts)
{
    const std::array<int32_t, 4> values{parts.hours, parts.minutes, parts.seconds, parts.hundredths};
    for (int i = 0; i < 4; ++i) fields[i]->setText(QString::number(values[i]));
}

// Takes the fields in the order in which fillFields writes them; an empty field counts as 0.
DelayParts frmDelaySetting::readFields(const Fields& fields) const
{
    return {fields[0]->text().toInt(), fields[1]->text().toInt(), fields[2]->text().toInt(),
            fields[3]->text().toInt()};
}

// Keeps the kind and the cell's place for the later Ok, then fills the form from the cell. Written
// for a new dialog: controls disabled here for manual reset are not enabled again.
void frmDelaySetting::Setup(int32_t kind, int32_t rung, int32_t plane, int32_t column)
{
    kind_ = kind;
    rung_ = rung;
    plane_ = plane;
    column_ = column;
    rw::LADINDEX cell{};
    GETLADINDEX(rung, plane, column, cell);
    const bool onCycleFirst = cell.Property1 < 0.0f;
    options_[onCycleFirst ? 1 : 0]->setChecked(true);
    fillFields(onFields_, SplitDelayTime(cell.Property1));
    fillFields(offFields_, StoredDelayParts(cell.Property2));

    const int32_t symbolClass = cell.SymbolCode > 0 ? GETLADSYMBOLCLASS(cell.SymbolCode) : 0;
    const std::optional<DelayKindLayout> layout = DelayKindLayoutFor(kind, symbolClass);
    // Without a layout the times are already in the fields, but titles, picture and arrangement
    // stay as the constructor left them.
    if (!layout) return;
    setWindowTitle(QString::fromStdString(layout->caption));
    placeControls(DelayFormGeometryFor(kind, layout));
    onFrame_->setTitle(QString::fromStdString(layout->onTitle));
    onExplanation_->setText(QString::fromStdString(layout->onExplanation));
    offFrame_->setTitle(QString::fromStdString(layout->offTitle));
    offExplanation_->setText(QString::fromStdString(layout->offExplanation));
    // An empty OFF title marks a kind that shows only the first time. The hidden OFF fields still
    // hold the values read from Property2, and SetDelayProcedure writes them back from there, so
    // they must be filled even when hidden.
    offFrame_->setVisible(!layout->offTitle.empty());
    offExplanation_->setVisible(!layout->offTitle.empty());
    optionsFrame_->setVisible(layout->showsCycleOptions);
    // With cycle options the picture follows the chosen first cycle; otherwise the layout names
    // it.
    showPicture(layout->showsCycleOptions ? CyclePicture(kind, onCycleFirst ? 1 : 0) : layout->picture);

    // Under manual reset the negative Property2 is no time to edit, so the OFF side shows zeros
    // and is disabled. SetDelayProcedure tests the same condition and leaves the property as it
    // is.
    const bool manualReset = kind == delaykind::kSwitch && cell.Property2 < 0.0f;
    if (manualReset) {
        for (QLineEdit* field : offFields_) field->setText("0");
        offFrame_->setEnabled(false);
        offExplanation_->setEnabled(false);
    }
}

void frmDelaySetting::SetDelayProcedure(int32_t rung, int32_t plane, int32_t column)
{
    rw::LADINDEX cell{};
    // The cell is read anew so that only the two properties change in what is written back.
    GETLADINDEX(rung, plane, column, cell);
    // The option buttons count only for kinds other than the switch, whose ON time is therefore
    // stored without the sign change.
    const bool onCycleFirst = options_[1]->isChecked() && kind_ != delaykind::kSwitch;
    const double on = DelayTime(readFields(onFields_));
    // With "Begin with ON cycle" a time t is stored as -t, which Setup reads back as that option.
    cell.Property1 = static_cast<float>(onCycleFirst ? -on : on);
    const bool keepsManualReset = kind_ == delaykind::kSwitch && cell.Property2 < 0.0f;
    // Storing the zeros shown for manual reset would wipe out the negative value that marks it.
    if (!keepsManualReset) cell.Property2 = static_cast<float>(DelayTime(readFields(offFields_)));
    SETLADINDEX(rung, plane, column, cell);
    SetDiagramModified();
}

// 1 clears the ON fields and any other number the OFF fields. The cell itself keeps its times
// until Ok.
void frmDelaySetting::ClearDelayProcedure(int32_t which)
{
    const Fields& fields = which == 1 ? onFields_ : offFields_;
    for (QLineEdit* field : fields) field->setText("0");
    fields[0]->setFocus();
}

void frmDelaySetting::optionClicked(int index)
{
    if (!options_[index]->isEnabled()) return;
    // Only the picture changes here; the choice is read from the buttons when Ok stores the times.
    showPicture(CyclePicture(kind_, index));
}

// Enter goes through the ON fields from hours to hundredths, then through the OFF fields, and ends
// on Ok. When the OFF group is hidden or disabled, it goes from the ON hundredths straight to Ok.
void frmDelaySetting::focusAfter(QLineEdit* field)
{
    const int on = fieldIndex(onFields_, field), off = fieldIndex(offFields_, field);
    if (on >= 0 && on < 3) return onFields_[on + 1]->setFocus();
    if (off >= 0 && off < 3) return offFields_[off + 1]->setFocus();
    // From the ON hundredths to the OFF fields when they can take the focus.
    if (on == 3 && offFrame_->isVisibleTo(this) && offFrame_->isEnabled()) return offFields_[0]->setFocus();
    ok_->setFocus();
}

// Checks one field against the limit of its place. Empty text, letters, negative numbers and
// anything below 1 become "0" without a message; 59 minutes pass, while 60 bring the message and
// put back the text the field had when it got the focus.
bool frmDelaySetting::acceptFieldValue(QLineEdit* field)
{
    int index = fieldIndex(onFields_, field);
    if (index < 0) index = fieldIndex(offFields_, field);
    bool number = false;
    const double value = field->text().toDouble(&number);
    if (!number || value < 1.0) {
        field->setText("0");
        return true;
    }
    if (value <= kLimits[index]) return true;
    // The message box and setFocus move the focus themselves. While this flag is set the event
    // filter ignores those changes, so the check does not start again inside itself and
    // savedValue_ is not replaced.
    checking_ = true;
    ShowMessageBoxSimple(kLimitMessages[index], msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, this);
    field->setText(savedValue_);
    field->setFocus();
    checking_ = false;
    return false;
}

bool frmDelaySetting::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field || checking_) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    // Kept for acceptFieldValue, which restores it when the new value is over the limit.
    case QEvent::FocusIn: savedValue_ = field->text(); break;
    // The event still goes on to the field below, so its own focus handling is not lost.
    case QEvent::FocusOut: acceptFieldValue(field); break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusAfter(field);
            // Enter is used up here; passed on, it could reach the dialog and press its default
            // button.
            return true;
        }
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowDelaySettingDialog(int32_t kind, int32_t rung, int32_t plane, int32_t column)
{
    frmDelaySetting dialog;
    // Setup comes before centring because it can change the form's size.
    dialog.Setup(kind, rung, plane, column);
    CenterFormOnScreen(dialog);
    dialog.exec();
}

} // namespace relaywright
