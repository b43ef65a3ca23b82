/*
 * Edits a transformer's wire colours, connection labels and flow colours through three modal forms
 * built on one shared frame. The openers here look up the transformer, fill a form on the stack
 * through Setup, run it, and then go by Form_Canceled, so Setup has to come before exec. Pictures
 * and positions come from the layout functions of transformer_windings.h. Saving differs: the wire
 * colour form writes the cells itself on Ok, the labels are written to the record by their opener
 * after the form closed, and the flow colours are only left in the form's Ret_ fields for its
 * caller.
 */
#include "app/editing/transformer_dialogs.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/power_points.h"
#include "app/editing/transformer_windings.h"
#include "app/editing/undo_service.h"
#include "app/editing/winding_pictures.h"
#include "app/tables/global_values.h"
#include "app/text/engine_text.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "shared/records/power.h"
#include "shared/records/wire.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstring>

namespace relaywright {

namespace {

// Form measures, in pixels (the forms' twips / 15).
constexpr int kButtonHeight = 25;
constexpr int kTransformerButtonGap = 30;
constexpr int kPanelMargin = 17, kPanelBottomMargin = 90;
// Locked labels keep clear of the wire samples beside them; the boxes typed
// in are framed and a little wider.
constexpr int kLabelBoxWidth = 22, kLabelBoxHeight = 17, kFramedLabelGrowth = 4;
constexpr int kPicturesTop = 25; // the labels and colour dialogs

// ---- The transformer record ----------------------------------------------------
char* labelField(rw::XFMR& record, int32_t n)
{
    // n must be 1 to 7; nothing here checks it before it indexes the table.
    char* const fields[] = {record.Label1, record.Label2, record.Label3, record.Label4,
                            record.Label5, record.Label6, record.Label7};
    return fields[n - 1];
}

// Takes four bytes from each field whatever they hold, because storeLabel fills the fields with
// blanks and writes no terminating zero. The strings therefore keep their trailing blanks, "H1"
// arriving as "H1  ", and the forms trim them in Setup. Entry 0 stays empty.
XfmrLabels labelsOf(rw::XFMR& record)
{
    XfmrLabels labels;
    for (int32_t n = 1; n <= 7; ++n) labels[static_cast<size_t>(n)] = std::string(labelField(record, n), 4);
    return labels;
}

// The label left-aligned in its field, padded with blanks.
void storeLabel(rw::XFMR& record, int32_t n, const std::string& label)
{
    char* field = labelField(record, n);
    // Blanks first, so that a shorter label leaves nothing of the old one behind: "X2" stored over
    // "ABCD" gives "X2  ". Bytes past the fourth are dropped.
    std::memset(field, ' ', 4);
    std::memcpy(field, label.data(), std::min<size_t>(label.size(), 4));
}

QString qtext(const std::string& text) { return editorTextOf(text); }

// A change made through a dialog's Ok cannot be undone.
void afterDialogChange()
{
    SetDiagramModified();
    ResetUndoRedo();
    RedrawDiagramWindows();
}

QWidget* colourPanel(QWidget* parent, const QColor& colour)
{
    auto* widget = new QWidget(parent);
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, colour);
    widget->setPalette(colours);
    // The palette's Window colour is painted over a plain child widget only with auto fill on;
    // without it the parent's background would show through.
    widget->setAutoFillBackground(true);
    return widget;
}

QLabel* pictureBox(QWidget* parent)
{
    auto* box = new QLabel(parent);
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return box;
}

// Shows picture `number` in the box at its own size; a box without a picture is hidden.
void loadPicture(QLabel& box, int32_t number)
{
    const QPixmap picture = WindingPicture(number);
    box.setPixmap(picture);
    // A null pixmap measures 0 by 0, so an absent picture also takes no room in the position
    // arithmetic. Load both pictures before placing anything by their sizes.
    box.resize(picture.size());
    box.setVisible(!picture.isNull());
}

// The primary centred horizontally at `top`; the secondary one pixel below,
// moved left by the shift.
void placePictures(const std::array<QLabel*, 2>& pictures, int panelWidth, int top, int shift)
{
    QLabel& primary = *pictures[0];
    QLabel& secondary = *pictures[1];
    // In a panel 366 wide, a primary of 278 starts at x = (366 - 278) / 2 = 44, and a shift of 4
    // then puts the secondary at 40.
    primary.move((panelWidth - primary.width()) / 2, top);
    secondary.move(primary.x() - shift, primary.y() + primary.height() + 1);
}

// A two-character label: locked and borderless where it is only shown.
QLineEdit* labelBox(QWidget* parent, bool locked)
{
    auto* box = new QLineEdit(parent);
    box->setFrame(!locked);
    box->setReadOnly(locked);
    box->setAlignment(Qt::AlignCenter);
    box->setTextMargins(0, 0, 0, 0);
    // A locked box comes out at 22 by 17 pixels, a framed one at 26 by 21.
    const int growth = locked ? 0 : kFramedLabelGrowth;
    box->resize(kLabelBoxWidth + growth, kLabelBoxHeight + growth);
    RefuseCharactersTheCodePageLacks(*box);
    return box;
}

QColor transformerWireColour(int32_t style)
{
    rw::WireStyleEntry entry{};
    ACCESSDIAGRAMWIRESTYLESTRUCTUREINARRAY(0, style, entry);
    return colorOfRgb(entry.WireColour);
}

} // namespace

// =====================================================================================
XfmrDialogFrame::XfmrDialogFrame(QWidget* parent, QSize clientSize) : FormDialog(parent)
{
    background_ = colourPanel(this, InterfaceColor(0));
    panel_ = colourPanel(background_, Qt::white);
    for (QLabel*& picture : picLoadPicture) picture = pictureBox(panel_);
    // The buttons are made after the background because Qt stacks later siblings on top. In the
    // other order the background, which fills the whole client area, would cover them.
    Command1[0] = new QPushButton(QStringLiteral("Ok"), this);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    Command1[0]->setDefault(true);
    // Cancel is wired here for all forms, but Ok is left to each of them, as the wire colour form
    // must store its choices before it accepts.
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(clientSize);
    // Called directly as well as from resizeEvent, because Qt holds back the resize event of a
    // hidden widget until it is shown, while the forms' Setup already measures the panel before
    // that. It needs the panel and both buttons to exist.
    placeFrame();
}

void XfmrDialogFrame::reject()
{
    // Set before the base class ends the dialog, so the flag is in place when exec returns. The
    // openers test this flag and ignore exec's result.
    Form_Canceled = true;
    FormDialog::reject();
}

void XfmrDialogFrame::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    placeFrame();
}

// The background fills the client area, the white panel lies inside it, and
// "Ok" and "Cancel" are centred as a pair at the bottom.
void XfmrDialogFrame::placeFrame()
{
    background_->setGeometry(rect());
    // For a client area of 400 by 300 the panel becomes 366 by 210 at (17, 17), which leaves 90 -
    // 17 = 73 pixels below it for the buttons.
    panel_->setGeometry(kPanelMargin, kPanelMargin, width() - 2 * kPanelMargin, height() - kPanelBottomMargin);
    placeButtonPair(*this, *Command1[0], *Command1[1], kTransformerButtonGap);
}

// =====================================================================================
// frmXfmrWireStyles
namespace {
constexpr int kTransformerListWidth = 133;
constexpr int kListLeftMargin = 30;
constexpr int kListAbovePrimary = 26, kListBelowSecondary = 9;

// Lines 0..5 of the samples in their own pixels (W, H: the inner size).
std::vector<QLine> sampleSegments(int32_t n, int w, int h, bool middleInUse)
{
    // Each outer sample is an L: the left edge for 0 and 1, the right edge for 4 and 5, joined to
    // the bottom edge in the upper samples (0, 4) and to the top edge in the lower ones (1, 5).
    // The middle samples are one vertical stroke, or nothing when their list is not in use.
    switch (n) {
    case 0: return {QLine(0, 0, 0, h), QLine(0, h - 1, w, h - 1)};
    case 1: return {QLine(0, 0, w - 1, 0), QLine(0, 0, 0, h - 1)};
    case 2:
    case 3: return middleInUse ? std::vector<QLine>{QLine(w / 2, 0, w / 2, h - 1)} : std::vector<QLine>{};
    case 4: return {QLine(w - 1, 0, w - 1, h - 1), QLine(0, h - 1, w - 1, h - 1)};
    default: return {QLine(0, 0, w - 1, 0), QLine(w - 1, 0, w - 1, h - 1)};
    }
}
} // namespace

frmXfmrWireStyles::frmXfmrWireStyles(QWidget* parent)
    : XfmrDialogFrame(parent, QSize(twipsToPixels(10005) - kFrameWidthAllowance,
                                    twipsToPixels(6330) - kFrameHeightAllowance))
{
    setObjectName(QStringLiteral("frmXfmrWireStyles"));
    setWindowTitle(QStringLiteral("  Transformer Wire Colors"));
    Picture2 = background();
    picFrame = panel();
    for (int32_t n = 0; n < 6; ++n) {
        picLine[n] = new LineSample(picFrame);
        ctcomboWireStyles[n] = new QComboBox(picFrame);
        ctcomboWireStyles[n]->resize(kTransformerListWidth, ctcomboWireStyles[n]->sizeHint().height());
        // n is captured by value, so each list keeps its own sample. The sample and the list of
        // the same n must both exist by the time this signal can fire.
        connect(ctcomboWireStyles[n], &QComboBox::currentIndexChanged, this, [this, n] { showListChoice(n); });
    }
    for (int32_t n = 1; n <= 7; ++n) txtConnection[n] = labelBox(picFrame, true);
    connect(Command1[0], &QPushButton::clicked, this, [this] {
        // The cells are written before the dialog closes, so they already hold the new colours
        // when the opener redraws the diagram.
        storeColours();
        accept();
    });
    finishLoading();
}

// Expects a cell that belongs to a transformer, which the opener has checked. The order matters:
// layOut needs the picture sizes that loadPicture sets and the inUse_ flags, and the lists need
// their entries before one can be selected.
void frmXfmrWireStyles::Setup(int32_t rung, int32_t plane, int32_t column, const XfmrLabels& xfmr_label)
{
    rung_ = rung;
    plane_ = plane;
    column_ = column;
    for (QComboBox* list : ctcomboWireStyles) RefillWireColorCombo(*list);
    rw::XFMR record{};
    ACCESSXFMRSTRUCTURE(transformerAt({rung, plane, column}), record, 0);
    const WireColourLayout layout = wireColourLayoutOf(record.Kind, record.WindingType);
    inUse_ = layout.listsInUse;
    loadPicture(*picLoadPicture[0], layout.primary);
    loadPicture(*picLoadPicture[1], layout.secondary);
    layOut(layout.secondaryShift);
    // Each list shows its cell's wire-style byte of point 5 or 6.
    const std::array<CellAddress3, 3> cells = transformerCellsAround(transformerMiddleOf({rung, plane, column}));
    // Lists go in pairs per cell: n / 2 picks the cell, an even n its WireStyle5 and an odd n its
    // WireStyle6. List 3, for example, shows WireStyle6 of the middle cell. storeColours writes
    // back by the same pairing, so the two must change together.
    for (int32_t n = 0; n < 6; ++n) {
        const CellAddress3& c = cells[static_cast<size_t>(n / 2)];
        rw::LADINDEX cell{};
        GETLADINDEX(c.rung, c.plane, c.column, cell);
        ctcomboWireStyles[n]->setVisible(inUse_[n]);
        ctcomboWireStyles[n]->setCurrentIndex(
            FindListIndexByItemData(*ctcomboWireStyles[n], n % 2 == 0 ? cell.WireStyle5 : cell.WireStyle6));
        // Called explicitly because currentIndexChanged stays silent when the index does not
        // change, which would leave the sample without its colour.
        showListChoice(n);
        picLine[n]->setVisible(inUse_[n]);
        picLine[n]->raise();
    }
    for (int32_t n = 1; n <= 7; ++n) {
        txtConnection[n]->setText(qtext(rw::le::trim(xfmr_label[static_cast<size_t>(n)])));
        // Raised after the samples, so that where the two overlap the label is drawn over the
        // line.
        txtConnection[n]->raise();
    }
}

void frmXfmrWireStyles::layOut(int32_t secondaryShift)
{
    // Fixed places in the panel, not derived from the pictures: labels 1 to 4 in a row at y = 86,
    // labels 5 to 7 at y = 200. Entry 0 is unused.
    const std::array<QPoint, 8> labelPlaces{QPoint(),         QPoint(246, 86),  QPoint(284, 86),
                                            QPoint(325, 86),  QPoint(363, 86),  QPoint(246, 200),
                                            QPoint(289, 200), QPoint(363, 200)};
    for (int32_t n = 1; n <= 7; ++n) txtConnection[n]->move(labelPlaces[static_cast<size_t>(n)]);
    QLabel& primary = *picLoadPicture[0];
    QLabel& secondary = *picLoadPicture[1];
    const int picturesHeight = primary.height() + secondary.height();
    placePictures(picLoadPicture, picFrame->width(), (picFrame->height() - picturesHeight) / 2, secondaryShift);
    // From here on positions are read back from the pictures, so placePictures must already have
    // moved them. Even lists go in the row above the primary, odd ones in the row below the
    // secondary.
    const int topRow = primary.y() - kListAbovePrimary;
    const int bottomRow = secondary.y() + secondary.height() + kListBelowSecondary;
    const int centre = (picFrame->width() - kTransformerListWidth) / 2;
    const int right = picFrame->width() - kTransformerListWidth - kListLeftMargin;
    const std::array<QPoint, 6> listPlaces{QPoint(kListLeftMargin, topRow), QPoint(kListLeftMargin, bottomRow),
                                           QPoint(centre, topRow),          QPoint(centre, bottomRow),
                                           QPoint(right, topRow),           QPoint(right, bottomRow)};
    for (int32_t n = 0; n < 6; ++n) ctcomboWireStyles[n]->move(listPlaces[static_cast<size_t>(n)]);

    // At 15 twips to the pixel the lower samples start 37 pixels above the secondary's bottom
    // edge. Being 42 high, the corner ones reach 5 pixels below it, towards the lists that start 9
    // below.
    const int sample1Top = secondary.y() + secondary.height() - twipsToPixels(555);
    // The middle sample is 20 pixels wide and its stroke is drawn at w / 2 = 10, so starting 10
    // left of the primary's centre puts the stroke exactly on that centre.
    const int middleLeft = primary.x() + primary.width() / 2 - twipsToPixels(150);
    const int rightLeft = primary.x() + primary.width() - twipsToPixels(1125);
    const QSize corner(twipsToPixels(1260), twipsToPixels(630)), middle(twipsToPixels(300), twipsToPixels(570));
    const std::array<QRect, 6> samples{QRect(QPoint(primary.x() - twipsToPixels(120), primary.y()), corner),
                                       QRect(QPoint(primary.x() - twipsToPixels(120), sample1Top), corner),
                                       QRect(QPoint(middleLeft, primary.y()), middle),
                                       QRect(QPoint(middleLeft, sample1Top + twipsToPixels(75)), middle),
                                       QRect(QPoint(rightLeft, primary.y()), corner),
                                       QRect(QPoint(rightLeft, sample1Top), corner)};
    for (int32_t n = 0; n < 6; ++n) {
        const QRect& place = samples[static_cast<size_t>(n)];
        picLine[n]->setGeometry(place);
        picLine[n]->setSegments(sampleSegments(n, place.width(), place.height(), inUse_[n]));
    }
}

void frmXfmrWireStyles::showListChoice(int32_t n)
{
    // Runs both on a user's choice and from Setup. A list without a current entry passes an empty
    // optional rather than the colour of some style.
    const QComboBox& list = *ctcomboWireStyles[n];
    picLine[n]->setColour(list.currentIndex() >= 0 ? std::optional(transformerWireColour(list.currentData().toInt()))
                                                   : std::nullopt);
}

void frmXfmrWireStyles::storeColours()
{
    // A list that is hidden or has no current entry keeps 0 here, which is the value
    // storedWireColours takes as "not chosen" for the middle pair.
    std::array<int32_t, 6> chosen{};
    for (int32_t n = 0; n < 6; ++n)
        if (inUse_[n] && ctcomboWireStyles[n]->currentIndex() >= 0)
            chosen[n] = ctcomboWireStyles[n]->currentData().toInt();
    const std::array<int32_t, 6> stored = storedWireColours(chosen);
    const std::array<CellAddress3, 3> cells = transformerCellsAround(transformerMiddleOf({rung_, plane_, column_}));
    for (size_t i = 0; i < cells.size(); ++i) {
        const CellAddress3& c = cells[i];
        rw::LADINDEX cell{};
        // Each cell is read afresh and written back whole, so its other fields keep their values
        // and just the two wire-style bytes change.
        GETLADINDEX(c.rung, c.plane, c.column, cell);
        cell.WireStyle5 = static_cast<uint8_t>(stored[2 * i]);
        cell.WireStyle6 = static_cast<uint8_t>(stored[2 * i + 1]);
        SETLADINDEX(c.rung, c.plane, c.column, cell);
    }
}

// Moves the focus to the form itself, away from the lists and buttons.
void frmXfmrWireStyles::activated() { setFocus(); }

void ShowXfmrWireStylesDialog(int32_t rung, int32_t plane, int32_t column)
{
    rw::XFMR record{};
    // This record supplies the labels and proves that the cell belongs to a transformer; Setup
    // reads the style and winding type on its own.
    if (readTransformerAt({rung, plane, column}, record) == 0) return;
    frmXfmrWireStyles form;
    form.Setup(rung, plane, column, labelsOf(record));
    form.exec();
    if (!form.Form_Canceled) afterDialogChange();
}

// =====================================================================================
// frmXfmrConnectionLabels
namespace {
constexpr int kLabelsClientWidth = 400, kLabelsClientHeight = 300;
constexpr int kShapeHeight = 7;
} // namespace

frmXfmrConnectionLabels::frmXfmrConnectionLabels(QWidget* parent)
    : XfmrDialogFrame(parent, QSize(kLabelsClientWidth, kLabelsClientHeight))
{
    setObjectName(QStringLiteral("frmXfmrConnectionLabels"));
    setWindowTitle(QStringLiteral("  Transformer Connection Labels"));
    Picture1 = background();
    picFrame = panel();
    // Made before the label boxes, so that those of the secondary are stacked above this white
    // strip.
    Shape2 = colourPanel(picLoadPicture[1], Qt::white);
    for (int32_t n = 1; n <= 7; ++n) {
        // Boxes 1 to 4 are children of the primary picture and 5 to 7 of the secondary. Their
        // layout positions therefore count from the picture's corner, and they move along when the
        // pictures are placed.
        Text1[n] = labelBox(picLoadPicture[n <= 4 ? 0 : 1], false);
        Text1[n]->setMaxLength(2);
        Text1[n]->installEventFilter(this);
    }
    connect(Command1[0], &QPushButton::clicked, this, &QDialog::accept);
    finishLoading();
}

void frmXfmrConnectionLabels::Setup(int32_t xfmr_style, int32_t xfmr_primarywindingtype, const XfmrLabels& xfmr_label)
{
    // All seven boxes are filled, including those hidden below. The opener writes back all seven
    // labels, so a hidden box left empty would blank its label on Ok.
    for (int32_t n = 1; n <= 7; ++n) {
        std::string label = xfmr_label[static_cast<size_t>(n)];
        // For a label of blanks only, find_last_not_of returns npos, and npos + 1 wraps to 0, so
        // the whole string is erased.
        label.erase(label.find_last_not_of(' ') + 1);
        Text1[n]->setText(qtext(label));
    }
    const LabelLayout layout = labelLayoutOf(xfmr_style, xfmr_primarywindingtype);
    loadPicture(*picLoadPicture[0], layout.primary);
    loadPicture(*picLoadPicture[1], layout.secondary);
    for (int32_t n = 1; n <= 7; ++n) {
        const std::optional<QPoint>& place = layout.boxes[static_cast<size_t>(n)];
        if (place) Text1[n]->move(*place);
        Text1[n]->setVisible(place.has_value());
    }
    placePictures(picLoadPicture, picFrame->width(), kPicturesTop, layout.secondaryShift);
    const QLabel& secondary = *picLoadPicture[1];
    // The strip covers the picture's last six pixel rows. Its seventh row and its extra column
    // fall outside the picture and are clipped.
    Shape2->setGeometry(0, secondary.height() - 6, secondary.width() + 1, kShapeHeight);
}

bool frmXfmrConnectionLabels::eventFilter(QObject* watched, QEvent* event)
{
    for (int32_t n = 1; n <= 7; ++n) {
        if (watched != Text1[n]) continue;
        if (event->type() == QEvent::FocusIn) {
            // Deferred until the current event is finished, since the box's own handling of the
            // focus or the mouse click would otherwise undo the selection. With the box as
            // context, the call is dropped if the box is destroyed first.
            QTimer::singleShot(0, Text1[n], &QLineEdit::selectAll);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusAfter(n);
                // The key is consumed here; passed on, it would reach the dialog and press its
                // default button, "Ok".
                return true;
            }
        }
    }
    return FormDialog::eventFilter(watched, event);
}

void frmXfmrConnectionLabels::focusAfter(int32_t n)
{
    // With box 3 hidden, Enter in box 2 goes to box 4. From box 7 the loop does not run and "Ok"
    // gets the focus. isHidden reflects the choice Setup made for the box.
    for (int32_t next = n + 1; next <= 7; ++next) {
        if (!Text1[next]->isHidden()) {
            Text1[next]->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    Command1[0]->setFocus(Qt::TabFocusReason);
}

void frmXfmrConnectionLabels::done(int result)
{
    // Both accept and reject end in done, so the texts are collected after Cancel too, and the
    // caller has to check Form_Canceled before using them.
    for (int32_t n = 1; n <= 7; ++n) PRV_Label[static_cast<size_t>(n)] = engineTextOf(Text1[n]->text());
    FormDialog::done(result);
}

void ShowXfmrConnectionLabelsDialog(int32_t rung, int32_t plane, int32_t column)
{
    rw::XFMR record{};
    const int32_t index = readTransformerAt({rung, plane, column}, record);
    if (index == 0) return;
    frmXfmrConnectionLabels form;
    form.Setup(record.Kind, record.WindingType, labelsOf(record));
    form.exec();
    if (form.Form_Canceled) return;
    // The record read before the dialog opened is reused, so its other fields go back as they were
    // read. A typed "X1" is stored as "X1  ".
    for (int32_t n = 1; n <= 7; ++n) storeLabel(record, n, form.PRV_Label[static_cast<size_t>(n)]);
    // The last argument gives the direction: 0 reads the record, as in the wire colour form's
    // Setup, and 1 writes it.
    ACCESSXFMRSTRUCTURE(index, record, 1);
    afterDialogChange();
}

// =====================================================================================
// frmXfmrColorPalette
namespace {
constexpr int kPaletteClientWidth = 400, kPaletteClientHeight = 300;
constexpr int kSwatchWidth = 50, kSwatchHeight = 20, kPanelGap = 4, kChangeWidth = 60;
// The panels lie under the secondary's arrow heads, where the labels dialog
// shows its labels.
constexpr int kPanelsBelowSecondaryTop = 46;
// The secondary's three connections, in the picture's pixels (278 wide).
constexpr std::array<int, 3> kConnectionX{76, 139, 202};
} // namespace

frmXfmrColorPalette::frmXfmrColorPalette(QWidget* parent)
    : XfmrDialogFrame(parent, QSize(kPaletteClientWidth, kPaletteClientHeight))
{
    setObjectName(QStringLiteral("frmXfmrColorPalette"));
    Picture2 = background();
    picContainer = panel();
    for (int32_t n = 0; n < 3; ++n) {
        Picture3[n] = colourPanel(picContainer, Qt::white);
        Label1[n] = new QLabel(Picture3[n]);
        Label1[n]->setFrameShape(QFrame::Box);
        Label1[n]->setAutoFillBackground(true);
        // The panel is as wide as the button, 60 pixels, so the swatch of 50 starts at x = 5.
        // Swatch, gap and button add up to a height of 20 + 4 + 25 = 49.
        Label1[n]->setGeometry((kChangeWidth - kSwatchWidth) / 2, 0, kSwatchWidth, kSwatchHeight);
        cmdChange[n] = new QPushButton(QStringLiteral("Change..."), Picture3[n]);
        cmdChange[n]->setGeometry(0, kSwatchHeight + kPanelGap, kChangeWidth, kButtonHeight);
        Picture3[n]->resize(kChangeWidth, kSwatchHeight + kPanelGap + kButtonHeight);
        connect(cmdChange[n], &QPushButton::clicked, this, [this, n] { changeColour(n); });
    }
    connect(Command1[0], &QPushButton::clicked, this, &QDialog::accept);
    finishLoading();
    CenterFormOnScreen(*this);
}

void frmXfmrColorPalette::Setup(const std::string& caption, int32_t color0, int32_t color1, int32_t color2,
                                int32_t xfmr_style, int32_t xfmr_primarywindingtype)
{
    setWindowTitle(qtext(caption));
    // The colours are set before the swatches are painted, because showSwatch reads them back
    // through flowColour.
    Ret_FlowColor1 = color0;
    Ret_FlowColor2 = color1;
    Ret_FlowColor3 = color2;
    for (int32_t n = 0; n < 3; ++n) showSwatch(n);
    const LabelLayout layout = labelLayoutOf(xfmr_style, xfmr_primarywindingtype);
    loadPicture(*picLoadPicture[0], layout.primary);
    loadPicture(*picLoadPicture[1], layout.secondary);
    placePictures(picLoadPicture, picContainer->width(), kPicturesTop, layout.secondaryShift);
    // Each panel under its connection of the secondary.
    const int pictureLeft = picLoadPicture[0]->x();
    // The 1 is the gap placePictures leaves between the pictures, so the panels start 46 pixels
    // below the secondary's top edge.
    const int top = picLoadPicture[0]->y() + picLoadPicture[0]->height() + 1 + kPanelsBelowSecondaryTop;
    // Each panel is centred on its connection: with a width of 60 they start 46, 109 and 172
    // pixels from pictureLeft, which leaves 3 pixels between neighbours.
    for (int32_t n = 0; n < 3; ++n)
        Picture3[n]->move(pictureLeft + kConnectionX[static_cast<size_t>(n)] - kChangeWidth / 2, top);
    // When the middle panel is hidden, Ret_FlowColor2 simply keeps the colour that was passed in.
    Picture3[1]->setVisible(layout.colourPanel1);
}

int32_t& frmXfmrColorPalette::flowColour(int32_t n)
{
    // Returns a reference so that reading and changing a colour share one mapping. Any n other
    // than 0 or 1 means the third colour.
    return n == 0 ? Ret_FlowColor1 : n == 1 ? Ret_FlowColor2 : Ret_FlowColor3;
}

void frmXfmrColorPalette::showSwatch(int32_t n)
{
    QPalette colours = Label1[n]->palette();
    colours.setColor(QPalette::Window, colorOfRgb(flowColour(n)));
    Label1[n]->setPalette(colours);
}

void frmXfmrColorPalette::changeColour(int32_t n)
{
    const int32_t chosen = ShowColorDialog(flowColour(n));
    // A negative result means no colour was picked. A picked one goes into the Ret_ field at once
    // and is not taken back by Cancel, so the caller must look at Form_Canceled.
    if (chosen < 0) return;
    flowColour(n) = chosen;
    showSwatch(n);
}

void frmXfmrColorPalette::activated() { setFocus(); }

} // namespace relaywright
