/*
 * Runs the dialog that turns wire numbers into printed labels: a scrolling list of entries with
 * counts, a sample label, font and colour options and the first page's starting position. Setup
 * reads the entries, page and text format into members, the controls edit those copies, and
 * okClicked stores the entries and format once the limits are met. Cell widgets exist just for the
 * visible part of the list and refer to `entries_` by index, so typed values are written back at
 * once and survive scrolling. While `filling_` is set, the handlers that test it ignore changes
 * made by the code itself.
 */
#include "app/documents/apply_labels_dialog.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/documents/document_print_preview.h"
#include "app/documents/label_page.h"
#include "app/documents/label_text.h"
#include "app/documents/wire_labels_document.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <QAction>
#include <QActionGroup>
#include <QFontDialog>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace relaywright {

namespace {

constexpr const char* kPlacementSection = "Apply Wire Labels";
constexpr int kMinimumWidth = 525, kMinimumHeight = 600; // pixels
constexpr int kRightColumnWidth = 380, kEdge = 10;
constexpr int kRelayoutMs = 60;
constexpr int32_t kLargestSpinCount = 99, kLargestTypedCount = 9999;
const QColor kCustomBack(243, 245, 200);
const QColor kUnusedWireNumber(205, 200, 200);
const QColor kUnusedAfterSpin(215, 215, 215);

// Returns a reference to the one chooser, so the setter can replace it; while it is empty,
// chooseFont opens the platform's dialog.
LabelFontChooser& fontChooser()
{
    static LabelFontChooser chooser;
    return chooser;
}
LabelColourChooser& colourChooser()
{
    static LabelColourChooser chooser;
    return chooser;
}

std::optional<LabelFontChoice> chooseFont(const LabelFontChoice& preset, QWidget* owner)
{
    if (fontChooser()) return fontChooser()(preset);
    QFont font(toQt(preset.name));
    font.setPointSizeF(preset.size);
    font.setBold(preset.bold);
    font.setItalic(preset.italic);
    font.setUnderline(preset.underline);
    font.setStrikeOut(preset.strikethrough);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, owner, QStringLiteral("Select Text Font"));
    // An empty result tells the caller that the user cancelled, and the present font then stays.
    if (!ok) return std::nullopt;
    return LabelFontChoice{fromQt(chosen.family()), chosen.pointSizeF(), chosen.bold(), chosen.italic(),
                           chosen.underline(), chosen.strikeOut()};
}

std::optional<QColor> chooseColour(const QColor& preset, QWidget* owner)
{
    if (colourChooser()) return colourChooser()(preset);
    const QColor chosen = QColorDialog::getColor(preset, owner, QStringLiteral("Select Text Color"));
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

void setBack(QLineEdit& box, const QColor& colour)
{
    // Works on a copy of the box's own palette, so its other colours are kept.
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base, colour);
    box.setPalette(palette);
}

void inform(QWidget* owner, const std::string& text, const std::string& title)
{
    ShowMessageBoxSimple(text, msgbox::kOk, msgbox::kIconInformation, 0, title, owner);
}

QSpinBox* startField(QWidget* parent, const char* name)
{
    auto* field = new QSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    // The wide range lets a value outside the grid be typed; startPositionLeft brings it back when
    // the field is left.
    field->setRange(-999, 999);
    return field;
}

} // namespace

// Lives as long as the program: an accepted dialog writes it and the next one starts from it.
LabelStartPosition& LastLabelStartPosition()
{
    static LabelStartPosition position;
    return position;
}

void SetLabelFontChooser(LabelFontChooser chooser) { fontChooser() = std::move(chooser); }
void SetLabelColourChooser(LabelColourChooser chooser) { colourChooser() = std::move(chooser); }

// ---------------------------------------------------------------------------
LabelCountField::LabelCountField(QWidget* parent) : QSpinBox(parent)
{
    // Typing may reach 9999, while the arrows stop at 99 in stepBy.
    setRange(0, kLargestTypedCount);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
}

void LabelCountField::stepBy(int steps)
{
    // From 97, ten steps up end at 99. A typed 150 is left alone by the up arrow, since without
    // the test it would fall to 99; the down arrow takes it to 149.
    if (steps > 0 && value() < kLargestSpinCount) setValue(std::min(value() + steps, kLargestSpinCount));
    else if (steps < 0 && value() > 0) setValue(std::max(value() + steps, 0));
}

LabelSamplePicture::LabelSamplePicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picSample"));
}

void LabelSamplePicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // From here on the painter takes twips, the unit of the label's frame. The white fill comes
    // before this because rect() is in pixels.
    painter.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    paintWireLabelFrame(painter, format, frame, kLabelPixelTwips, textColour);
}

// ---------------------------------------------------------------------------
frmApplyWireNumberLabels::frmApplyWireNumberLabels(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmApplyWireNumberLabels"));
    setWindowTitle(QStringLiteral("Apply Wire Numbers To Labels"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    if (const QScreen* shown = screen()) setMaximumWidth(shown->geometry().width() + 8);
    // A resize event lays out the controls and starts HiTime1, so they have to exist before one
    // arrives.
    buildControls();
    finishLoading();
    placement_ = ReadCentredFormPlacement(kPlacementSection, ScreenMetrics::ofPrimaryScreen());
    PlaceForm(*this, placement_);
    // Set only after PlaceForm, so that moves and resizes during construction do not overwrite the
    // placement just read.
    placed_ = true;
    Setup();
    const LabelStartPosition& last = LastLabelStartPosition();
    // Comes after Setup, which counts the grid's columns and rows that limit these values. The
    // flag spares a recount for each field; showTotals follows once for both.
    filling_ = true;
    ctnStartingPosition[0]->setValue(heldStartPosition(last.column, gridColumns_));
    ctnStartingPosition[1]->setValue(heldStartPosition(last.row, gridRows_));
    filling_ = false;
    showTotals();
}

frmApplyWireNumberLabels::~frmApplyWireNumberLabels() = default;

void frmApplyWireNumberLabels::buildControls()
{
    const char* titles[] = {"", "Wire Numbers", "Label Preview", "Options"};
    // Runs from 1, so that box numbers and titles share an index; the first title is a filler.
    for (int i = 1; i <= 3; ++i) {
        Picture1[static_cast<size_t>(i)] = new QGroupBox(QString::fromLatin1(titles[i]), this);
        Picture1[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Picture1_%1").arg(i));
    }
    picEntries = new QWidget(Picture1[1]);
    picEntries->setObjectName(QStringLiteral("picEntries"));
    VScroll1 = new QScrollBar(Qt::Vertical, Picture1[1]);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setRange(1, 1);
    // Connected after setRange, which moves the value from 0 to 1 and would otherwise start
    // HiTime1 before it is created. Later changes restart the timer, so a quick scroll rebuilds
    // the cells once, when it pauses.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { HiTime1->start(); });

    lblSize = new QLabel(Picture1[2]);
    lblSize->setObjectName(QStringLiteral("Label1_3"));
    lblSize->setAlignment(Qt::AlignHCenter);
    picSample = new LabelSamplePicture(Picture1[2]);
    auto* sampleCaption = new QLabel(QStringLiteral("Sample Label Text:"), this);
    sampleCaption->setObjectName(QStringLiteral("lblSampleText"));
    txtSample = new QLineEdit(this);
    txtSample->setObjectName(QStringLiteral("txtSample"));
    txtSample->setMaxLength(40);
    RefuseCharactersTheCodePageLacks(*txtSample);
    txtSample->setAlignment(Qt::AlignHCenter);
    txtSample->setToolTip(QStringLiteral("Enter the text  to be displayed on the sample label"));
    connect(txtSample, &QLineEdit::textChanged, this, [this] {
        // Setup fills in the text under `filling_` and draws the sample itself when the page and
        // format are ready.
        if (!filling_) drawSample(format_);
    });

    ctToolBar1 = new QToolBar(Picture1[3]);
    ctToolBar1->setObjectName(QStringLiteral("ctToolBar1"));
    ctToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolItems[1] = ctToolBar1->addAction(QStringLiteral("Font..."), this, [this] { fontOptions(); });
    toolItems[1]->setToolTip(QStringLiteral("Font Options"));
    toolItems[2] = ctToolBar1->addAction(QStringLiteral("Color..."), this, [this] { textColour(); });
    toolItems[2]->setToolTip(QStringLiteral("Text Color"));
    ctToolBar1->addSeparator();
    // An action group is exclusive by default, so checking one alignment clears the others.
    auto* alignments = new QActionGroup(this);
    const std::array<std::pair<const char*, int32_t>, 3> alignItems{
        {{"Left Justify", kLabelAlignLeft}, {"Center Justify", kLabelAlignCentre}, {"Right Justify", kLabelAlignRight}}};
    const char* texts[] = {"Left", "Center", "Right"};
    for (size_t i = 0; i < alignItems.size(); ++i) {
        const int32_t alignment = alignItems[i].second;
        QAction* item = ctToolBar1->addAction(QString::fromLatin1(texts[i]), this, [this, alignment] { alignmentClicked(alignment); });
        item->setToolTip(QString::fromLatin1(alignItems[i].first));
        item->setCheckable(true);
        alignments->addAction(item);
        // Left, Center and Right land at 3, 4 and 5; Setup relies on these places to check the
        // current alignment.
        toolItems[3 + i] = item;
    }

    auto* startCaption = new QLabel(QStringLiteral("First Page Starting Label Position:"), this);
    startCaption->setObjectName(QStringLiteral("lblStartingPosition"));
    ctnStartingPosition[0] = startField(this, "ctnStartingPosition0");
    ctnStartingPosition[1] = startField(this, "ctnStartingPosition1");
    for (int i = 0; i < 2; ++i) {
        auto* caption = new QLabel(i == 0 ? QStringLiteral("Column") : QStringLiteral("Row"), this);
        caption->setObjectName(QStringLiteral("lblStartingPosition%1").arg(i));
        QSpinBox* field = ctnStartingPosition[static_cast<size_t>(i)];
        connect(field, &QSpinBox::valueChanged, this, [this] {
            if (!filling_) showTotals();
        });
        // The value is corrected on leaving the field and not on each change, which would disturb
        // a number half typed.
        connect(field, &QSpinBox::editingFinished, this, [this, i] { startPositionLeft(i); });
    }
    lblTotals = new QLabel(this);
    lblTotals->setObjectName(QStringLiteral("lblTotals"));
    addOkCancelButtons(cmdOk, cmdCancel, [this] { okClicked(); });
    HiTime1 = new QTimer(this);
    HiTime1->setObjectName(QStringLiteral("HiTime1"));
    // Each start() begins the 60 ms wait again, so a burst of resize or scroll events ends in one
    // relayOutEntries.
    HiTime1->setSingleShot(true);
    HiTime1->setInterval(kRelayoutMs);
    connect(HiTime1, &QTimer::timeout, this, [this] { relayOutEntries(); });
    setTabOrder(VScroll1, txtSample);
    setTabOrder(txtSample, ctnStartingPosition[0]);
    setTabOrder(ctnStartingPosition[0], ctnStartingPosition[1]);
    setTabOrder(ctnStartingPosition[1], cmdOk);
    setTabOrder(cmdOk, cmdCancel);
}

void frmApplyWireNumberLabels::Setup()
{
    filling_ = true;
    entries_ = ReadLabelEntries();
    const int32_t scale = programSettings().app.MeasurementScale;
    ACCESSLABELDOCUMENT(0, page_);
    ACCESSLABELDOCUMENTFONTINFO(0, format_);
    // The page is kept only at result 1, the format at any result but 0. Both are settled before
    // the grid, the size caption and the sample are worked out from them.
    if (ValidateLabelPage(scale, page_, 0) != 1) page_ = GetDefaultLabelPage();
    if (ValidateLabelTextFormat(format_) == 0) format_ = GetDefaultLabelTextFormat();
    GetLabelPageGrid(page_, gridColumns_, gridRows_);
    txtSample->setText(QStringLiteral("Sample Wire #"));
    lblSize->setText(toQt(labelSizeCaption(scale, page_.LabelWidth, page_.LabelHeight)));
    // The division drops a part of a pixel; the added pixel makes room for it.
    picSample->resize(page_.LabelWidth / kTwipsPerPixel + 1, page_.LabelHeight / kTwipsPerPixel + 1);
    // An alignment that is neither left nor right checks Center.
    const int32_t alignmentItem = format_.Alignment == kLabelAlignLeft ? 3 : format_.Alignment == kLabelAlignRight ? 5 : 4;
    // setChecked does not emit triggered, so alignmentClicked is not run.
    toolItems[static_cast<size_t>(alignmentItem)]->setChecked(true);
    filling_ = false;
    drawSample(format_);
    // The order matters: the layout centres the sample by the size given above, and
    // relayOutEntries derives its grid from the list size set by the layout.
    layOutControls();
    relayOutEntries();
    showTotals();
    txtSample->setEnabled(true);
}

// ---------------------------------------------------------------------------
void frmApplyWireNumberLabels::layOutControls()
{
    const int w = width(), h = height();
    // The right column takes at most half the window: 300 pixels at a width of 600, the full 380
    // from 760 on.
    const int right = std::min(kRightColumnWidth, w / 2);
    const int rightX = w - right - kEdge;
    // The box grows with the label, but never falls below the height for 1500 twips.
    const int sampleHeight = std::max(1500, page_.LabelHeight + 750) / kTwipsPerPixel + 20;
    Picture1[2]->setGeometry(rightX, kEdge, right, sampleHeight);
    lblSize->setGeometry(8, 18, right - 16, 16);
    // Centres the sample below the size caption. A label larger than the box is held at left 0 and
    // top 36, so its upper left corner stays in view.
    picSample->move(std::max(0, (right - picSample->width()) / 2),
                    std::max(36, 36 + (sampleHeight - 44 - picSample->height()) / 2));
    int y = kEdge + sampleHeight + 8;
    findChild<QLabel*>(QStringLiteral("lblSampleText"))->setGeometry(rightX, y, right, 18);
    txtSample->setGeometry(rightX, y + 20, right, 24);
    y += 56;
    Picture1[3]->setGeometry(rightX, y, right, 64);
    ctToolBar1->setGeometry(8, 22, right - 16, 34);
    y += 74;
    findChild<QLabel*>(QStringLiteral("lblStartingPosition"))->setGeometry(rightX, y, right, 18);
    for (int i = 0; i < 2; ++i) {
        const int x = rightX + i * (right / 2);
        findChild<QLabel*>(QStringLiteral("lblStartingPosition%1").arg(i))->setGeometry(x, y + 24, 50, 22);
        ctnStartingPosition[static_cast<size_t>(i)]->setGeometry(x + 52, y + 22, 70, 24);
    }
    const int buttonTop = h - twipsToPixels(300) - cmdOk->height();
    CenterButtonPair(*this, *cmdOk, *cmdCancel, twipsToPixels(300), twipsToPixels(300));
    // The totals line sits between the list, which ends 40 pixels above the buttons, and the
    // buttons themselves.
    lblTotals->setGeometry(kEdge, buttonTop - 30, w - 2 * kEdge, 20);
    // The lower bound of 60 keeps the width and height positive when little room is left.
    Picture1[1]->setGeometry(kEdge, kEdge, std::max(60, rightX - 2 * kEdge), std::max(60, buttonTop - 40 - kEdge));
    const QRect list = Picture1[1]->rect().adjusted(4, 20, -4, -4);
    const int scrollWidth = VScroll1->sizeHint().width();
    VScroll1->setGeometry(list.right() - scrollWidth + 1, list.top(), scrollWidth, list.height());
    // Leaves out the scroll bar's width, so the columns counted from this width do not run beneath
    // it.
    picEntries->setGeometry(list.left(), list.top(), list.width() - scrollWidth, list.height());
}

void frmApplyWireNumberLabels::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    if (placed_) CaptureFormPlacement(*this, placement_);
    layOutControls();
    // The controls follow the window at once; the cells are costlier to rebuild and wait for the
    // timer.
    HiTime1->start();
}

void frmApplyWireNumberLabels::moveEvent(QMoveEvent* event)
{
    FormDialog::moveEvent(event);
    // The window stays within reach: at least 100 pixels of it on the screen
    // across, its top on the screen.
    if (const QScreen* shown = screen(); shown && placed_) {
        const QSize area = shown->geometry().size();
        // At a width of 525, x may go down to -425, which leaves 100 pixels in view. The inner
        // std::max keeps the upper bound from falling below the lower one, as std::clamp requires.
        const QPoint held(std::clamp(x(), 100 - width(), std::max(100 - width(), area.width() - 50)),
                          std::clamp(y(), 0, std::max(0, area.height() - 50)));
        // move() can bring on another move event; a position already within the bounds is not
        // moved again, which ends the chain.
        if (held != pos()) move(held);
    }
    if (placed_) CaptureFormPlacement(*this, placement_);
}

void frmApplyWireNumberLabels::relayOutEntries()
{
    const LabelEntryGrid grid =
        labelEntryGrid(picEntries->width() * kTwipsPerPixel, picEntries->height() * kTwipsPerPixel);
    const int32_t maximum = labelEntryScrollMaximum(grid, entries_.size());
    // setRange may pull the value back into the new range. Blocked signals keep that from starting
    // HiTime1 and running this method a second time.
    VScroll1->blockSignals(true);
    VScroll1->setRange(1, maximum);
    VScroll1->setPageStep(1);
    VScroll1->blockSignals(false);
    // Read after setRange, so the value fits the new range.
    const int32_t scroll = VScroll1->value();
    VScroll1->setVisible(scroll != 1 || maximum > 1);
    // With the same grid and scroll the widgets stay, and with them the focus and text cursor. A
    // small resize that leaves the grid alike therefore costs nothing.
    if (grid == shownGrid_ && scroll == shownScroll_) return;
    shownGrid_ = grid;
    shownScroll_ = scroll;
    // Deleting the widgets loses no input: the handlers have already put texts and counts into
    // `entries_`, from which makeCell fills the new ones.
    for (EntryCell& cell : cells) {
        delete cell.lblWireNumber;
        delete cell.txtWireNumber;
        delete cell.ctNEdit1;
    }
    cells.clear();
    // The scroll value counts rows from 1: with two columns, scroll 3 starts at index 4. A grid of
    // 2 by 10 over 23 entries then shows indexes 4 to 22, so the last slot stays empty.
    const size_t first = static_cast<size_t>(scroll - 1) * static_cast<size_t>(grid.columns);
    const size_t shown = static_cast<size_t>(grid.columns) * static_cast<size_t>(grid.rows);
    for (size_t slot = 0; slot < shown && first + slot < entries_.size(); ++slot)
        makeCell(first + slot, static_cast<int32_t>(slot), grid);
    // New widgets join the end of the tab order, so the chain is set again: text, count, next
    // text, and from the last count to the scroll bar, where buildControls continues it.
    QWidget* previous = nullptr;
    for (const EntryCell& cell : cells) {
        if (previous) setTabOrder(previous, cell.txtWireNumber);
        setTabOrder(cell.txtWireNumber, cell.ctNEdit1);
        previous = cell.ctNEdit1;
    }
    if (previous) setTabOrder(previous, VScroll1);
}

void frmApplyWireNumberLabels::makeCell(size_t entry, int32_t slot, const LabelEntryGrid& grid)
{
    const LabelEntry& e = entries_[entry];
    const int x = twipsToPixels(labelEntryCellX(grid, slot)), y = twipsToPixels(labelEntryCellY(grid, slot));
    const int height = twipsToPixels(kEntryHeight);
    EntryCell cell;
    cell.entry = entry;
    cell.lblWireNumber = new QLabel(toQt(labelEntryCaption(entries_, entry)), picEntries);
    cell.lblWireNumber->setObjectName(QStringLiteral("lblWireNumber%1").arg(entry + 1));
    cell.lblWireNumber->setGeometry(x, y, twipsToPixels(kEntryCaptionWidth), height);
    cell.txtWireNumber = new QLineEdit(toQt(e.text), picEntries);
    cell.txtWireNumber->setObjectName(QStringLiteral("txtWireNumber%1").arg(entry + 1));
    cell.txtWireNumber->setMaxLength(40);
    RefuseCharactersTheCodePageLacks(*cell.txtWireNumber);
    cell.txtWireNumber->setGeometry(x + twipsToPixels(kEntryCaptionWidth + kEntryGap), y, twipsToPixels(kEntryTextWidth),
                                    height);
    cell.ctNEdit1 = new LabelCountField(picEntries);
    cell.ctNEdit1->setObjectName(QStringLiteral("ctNEdit1_%1").arg(entry + 1));
    cell.ctNEdit1->setGeometry(x + twipsToPixels(kEntryCaptionWidth + 2 * kEntryGap + kEntryTextWidth), y,
                               twipsToPixels(kEntryCountWidth) + 16, height);
    // The value is set before valueChanged is connected below, so building a cell does not count
    // as a change by the user.
    cell.ctNEdit1->setValue(std::clamp(e.count, 0, kLargestTypedCount));
    // An entry without text cannot be given a count; customTextChanged enables the field once text
    // is typed.
    cell.ctNEdit1->setEnabled(!rw::le::trim(e.text).empty());
    // Only custom entries can be typed in. textEdited reports the user's typing and not setText,
    // so the trimming in customTextLeft does not come back through customTextChanged.
    if (e.custom != 0) {
        setBack(*cell.txtWireNumber, kCustomBack);
        connect(cell.txtWireNumber, &QLineEdit::textEdited, this,
                [this, entry](const QString& text) { customTextChanged(entry, text); });
        connect(cell.txtWireNumber, &QLineEdit::editingFinished, this, [this, entry] { customTextLeft(entry); });
    } else {
        cell.txtWireNumber->setReadOnly(true);
        setBack(*cell.txtWireNumber, e.count <= 0 ? kUnusedWireNumber : QColor(Qt::white));
    }
    // The handler captures the entry's index and not its cell, because `cells` is refilled on
    // scrolling and its elements move as it grows.
    connect(cell.ctNEdit1, &QSpinBox::valueChanged, this, [this, entry](int value) { countChanged(entry, value); });
    // A child added to a parent already on screen stays hidden until it is shown.
    for (QWidget* w : {static_cast<QWidget*>(cell.lblWireNumber), static_cast<QWidget*>(cell.txtWireNumber),
                       static_cast<QWidget*>(cell.ctNEdit1)})
        w->show();
    cells.push_back(cell);
}

// Searches just the cells now built; null means that the entry is scrolled out of view, and
// callers have to test for it.
frmApplyWireNumberLabels::EntryCell* frmApplyWireNumberLabels::cellOf(size_t entry)
{
    for (EntryCell& cell : cells)
        if (cell.entry == entry) return &cell;
    return nullptr;
}

// ---------------------------------------------------------------------------
void frmApplyWireNumberLabels::countChanged(size_t entry, int32_t value)
{
    if (filling_ || entry >= entries_.size()) return;
    entries_[entry].count = value;
    // Custom entries keep their own background whatever their count.
    if (EntryCell* cell = cellOf(entry); cell && entries_[entry].custom == 0)
        setBack(*cell->txtWireNumber, value <= 0 ? kUnusedAfterSpin : QColor(Qt::white));
    showTotals();
}

void frmApplyWireNumberLabels::customTextChanged(size_t entry, const QString& text)
{
    EntryCell* cell = cellOf(entry);
    if (cell == nullptr) return;
    // Stored untrimmed, so the entry follows the box during typing; customTextLeft trims it later.
    entries_[entry].text = fromQt(text);
    const bool hasText = !rw::le::trim(entries_[entry].text).empty();
    const bool wasEnabled = cell->ctNEdit1->isEnabled();
    cell->ctNEdit1->setEnabled(hasText);
    // A count of 0 becomes 1 only when the text turns from blank to filled. If the user then sets
    // it back to 0, further typing leaves it there.
    if (hasText && !wasEnabled && cell->ctNEdit1->value() == 0) cell->ctNEdit1->setValue(1);
    if (!hasText) cell->ctNEdit1->setValue(0);
    entries_[entry].count = cell->ctNEdit1->value();
    showTotals();
}

void frmApplyWireNumberLabels::customTextLeft(size_t entry)
{
    EntryCell* cell = cellOf(entry);
    if (cell == nullptr) return;
    const std::string text = rw::le::trim(fromQt(cell->txtWireNumber->text()));
    // Blank text is not compared, so several custom entries may stay empty.
    if (!text.empty() && labelTextUsedElsewhere(entries_, entry, text)) {
        inform(this, "The wire number '" + text + "' has already been used.", "Wire Number");
        cell->txtWireNumber->setFocus(Qt::OtherFocusReason);
        return;
    }
    entries_[entry].text = text;
    cell->txtWireNumber->setText(toQt(text));
}

void frmApplyWireNumberLabels::startPositionLeft(int index)
{
    QSpinBox* field = ctnStartingPosition[static_cast<size_t>(index)];
    // Index 0 is the column and 1 the row. Setting a corrected value also refreshes the totals
    // through the field's change signal.
    const int32_t held = heldStartPosition(field->value(), index == 0 ? gridColumns_ : gridRows_);
    if (held != field->value()) field->setValue(held);
}

// ---------------------------------------------------------------------------
int32_t frmApplyWireNumberLabels::drawSample(const rw::LabelTextFormat& format)
{
    int32_t offset = 0;
    std::string fitted;
    // The format is a parameter so that fontOptions can try a font before taking it. The sample is
    // drawn even when the fit reports -1; the return value passes that on.
    const int32_t result = FitLabelText(page_, format, fromQt(txtSample->text()), offset, fitted);
    picSample->format = format;
    picSample->frame = {0, 0, page_.LabelWidth, page_.LabelHeight, false, fitted, offset};
    picSample->update();
    return result == -1 ? -1 : 0;
}

void frmApplyWireNumberLabels::fontOptions()
{
    const rw::LabelTextFormat& f = picSample->format;
    const LabelFontChoice preset{labelFontName(f), static_cast<double>(f.FontSize), f.Bold != 0, f.Italic != 0,
                                 f.Underline != 0, f.Strikethrough != 0};
    const std::optional<LabelFontChoice> chosen = chooseFont(preset, this);
    // Besides a cancelled choice this refuses a size below 1, which Qt reports as -1 for a font
    // sized in pixels.
    if (!chosen || chosen->size < 1 || rw::le::trim(chosen->name).empty()) return;
    rw::LabelTextFormat next{};
    // The record's name field has a fixed size, so that size goes along with the text.
    rw::le::storeText(reinterpret_cast<uint8_t*>(next.FontName), rw::le::trim(chosen->name), sizeof next.FontName);
    // A half goes to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12.
    next.FontSize = rw::roundHalfEven(chosen->size);
    // The record's flags hold -1 for true; the preset above reads any nonzero value as true.
    next.Bold = chosen->bold ? -1 : 0;
    next.Italic = chosen->italic ? -1 : 0;
    next.Underline = chosen->underline ? -1 : 0;
    next.Strikethrough = chosen->strikethrough ? -1 : 0;
    // The font dialog does not offer alignment or line spacing. Without these two lines both would
    // be reset to the zeros of `next{}`.
    next.Alignment = format_.Alignment;
    next.LineSpacing = format_.LineSpacing;
    // The trial has already put `next` into the sample, so a refusal must draw `format_` again.
    if (drawSample(next) == -1) {
        inform(this,
               "The font settings you have selected for the current text and label size will not work. The settings "
               "will be reset.",
               "Font Setting Error");
        drawSample(format_);
        return;
    }
    format_ = next;
}

void frmApplyWireNumberLabels::textColour()
{
    // The colour is kept in the sample picture and is not part of `format_`, so a change needs a
    // repaint but no new fit.
    if (const std::optional<QColor> chosen = chooseColour(picSample->textColour, this)) {
        picSample->textColour = *chosen;
        picSample->update();
    }
}

void frmApplyWireNumberLabels::alignmentClicked(int32_t alignment)
{
    format_.Alignment = alignment;
    drawSample(format_);
}

void frmApplyWireNumberLabels::showTotals()
{
    const int64_t total = labelEntriesTotal(entries_);
    const int32_t pages = GetLabelPagesNeeded(total, ctnStartingPosition[0]->value(), ctnStartingPosition[1]->value(),
                                              gridColumns_, gridRows_);
    const LabelTotalsLine line = labelTotalsLine(total, pages);
    lblTotals->setText(toQt(line.text));
    QPalette palette = lblTotals->palette();
    // The text colour is set both ways, so the line turns black again once the total is back
    // within the limit.
    palette.setColor(QPalette::WindowText, line.overLimit ? QColor(Qt::red) : QColor(Qt::black));
    lblTotals->setPalette(palette);
}

void frmApplyWireNumberLabels::okClicked()
{
    // Brings both starting values into the grid first, since the page count and the returned
    // position depend on them.
    for (int i = 0; i < 2; ++i) startPositionLeft(i);
    const int64_t total = labelEntriesTotal(entries_);
    const int32_t pages = GetLabelPagesNeeded(total, ctnStartingPosition[0]->value(), ctnStartingPosition[1]->value(),
                                              gridColumns_, gridRows_);
    // Checked before anything is stored: a refusal leaves the dialog open and the stored entries
    // and format as they were.
    if (const std::optional<std::string> problem = labelLimitMessage(total, pages)) {
        inform(this, *problem, "Maximum Label Count");
        return;
    }
    ACCESSLABELDOCUMENTFONTINFO(1, format_);
    StoreLabelEntries(entries_);
    // The results are set before accept(), which closes the dialog through done().
    PRV_RetStartingColumn = ctnStartingPosition[0]->value();
    PRV_RetStartingRow = ctnStartingPosition[1]->value();
    // Written on acceptance alone, so a cancelled dialog does not change where the next one
    // starts.
    LastLabelStartPosition() = {PRV_RetStartingColumn, PRV_RetStartingRow};
    accept();
}

void frmApplyWireNumberLabels::activated()
{
    // The list may have no entries, hence the test before taking the first cell.
    if (!cells.empty()) cells.front().txtWireNumber->setFocus(Qt::OtherFocusReason);
}

void frmApplyWireNumberLabels::done(int result)
{
    // Cancel, Escape and the close button also end here, so a result other than Accepted is marked
    // as a cancel. The placement is written in either case.
    if (result != QDialog::Accepted) PRV_Cancel = -1;
    if (placed_) CaptureFormPlacement(*this, placement_);
    WriteFormPlacement(kPlacementSection, placement_);
    FormDialog::done(result);
}

} // namespace relaywright
