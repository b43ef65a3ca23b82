/*
 * Runs a modal editor for the wires at one cell's connection points. Setup reads the cell from the
 * engine and takes one of two paths: a wire cell gets stubs 5 and 6 with a single shared list, a
 * symbol cell gets a picture with a stub, leader line and list for each point in use. From then on
 * the widgets themselves hold the choices: presses change a stub's dashed state and the lists
 * change its colour, while the engine's cell stays untouched. Ok collects the widgets' state and
 * writes it back; Cancel drops it. Setup must succeed before the dialog is run, because the store
 * step uses the address it saved.
 */
#include "app/editing/symbol_connecting_lines_dialog.h"

#include "app/colours/colour_schemes.h"
#include "app/dialogs/form_helpers.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/undo_service.h"
#include "app/records/engine_codes.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "shared/records/wire.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace relaywright {

namespace {

constexpr float kSymbolZoom = 2.0F;
constexpr int kAreaMargin = 25, kAreaBottomMargin = 130;
constexpr int kButtonGap = 50;
constexpr int kListWidth = 133;
constexpr int kWireListTop = 20;
constexpr const char* kListTip = "The Current Text Layout Style";

QColor wireStyleColour(int32_t style)
{
    rw::WireStyleEntry entry{};
    ACCESSDIAGRAMWIRESTYLESTRUCTUREINARRAY(0, style, entry);
    return colorOfRgb(entry.WireColour);
}

QColor schemeBackground() { return colorOfRgb(currentDisplayScheme().Background); }

// A plain child widget does not paint its palette's background by itself, so auto fill has to be
// switched on or the colour would not show.
void paint(QWidget& widget, const QColor& colour)
{
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, colour);
    widget.setPalette(colours);
    widget.setAutoFillBackground(true);
}

// With nothing selected the answer is style 0, so callers that must tell "no choice" from style 0
// have to test currentIndex themselves, as showWire does.
int32_t listStyle(const QComboBox& list) { return list.currentIndex() >= 0 ? list.currentData().toInt() : 0; }

} // namespace

frmSymbolConnectingLines::frmSymbolConnectingLines(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmSymbolConnectingLines"));
    setWindowTitle(QStringLiteral("  Set Symbol Connecting Wires and Wire Styles"));
    Picture1[0] = new QWidget(this);
    Picture1[1] = new QWidget(Picture1[0]);
    SSPanel1 = new QFrame(Picture1[0]);
    SSPanel1->setFrameShape(QFrame::HLine);
    SSPanel1->setFrameShadow(QFrame::Sunken);
    picSymbol = new QLabel(Picture1[1]);
    picSymbol->hide();
    // The arrays are indexed by connection point, so element 0 stays null and every loop over them
    // has to start at 1. All of these widgets start hidden; the setup routines show the ones the
    // cell needs.
    for (int32_t point = 1; point <= 6; ++point) {
        lineWireStylePointer[point] = new LineSample(Picture1[1]);
        lineWireStylePointer[point]->setColour(Qt::black);
        lineWireStylePointer[point]->hide();
        picConnectingLine[point] = new LineSample(Picture1[1]);
        picConnectingLine[point]->hide();
        picConnectingLine[point]->onPressed = [this, point] { toggleDashed(point); };
        // A double click arrives as a press followed by the double-click event. Toggling on both
        // brings the line back to the state it had before.
        picConnectingLine[point]->onDoubleClicked = [this, point] { toggleDashed(point); };
        ctcomboWireStyles[point] = new QComboBox(Picture1[1]);
        ctcomboWireStyles[point]->setToolTip(QString::fromLatin1(kListTip));
        ctcomboWireStyles[point]->resize(kListWidth, ctcomboWireStyles[point]->sizeHint().height());
        ctcomboWireStyles[point]->hide();
        // The connection is made before the lists are filled, so filling a list or selecting its
        // entry during Setup can already run chooseStyle.
        connect(ctcomboWireStyles[point], &QComboBox::currentIndexChanged, this, [this, point] { chooseStyle(point); });
    }
    lineLineSymbol = new LineSample(Picture1[1]);
    lineLineSymbol->hide();
    Command1[0] = new QPushButton(QStringLiteral("Ok"), this);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    Command1[0]->setDefault(true);
    // The cell is written while the dialog is still open, and the flag is cleared before accept,
    // so the caller sees false once exec returns.
    connect(Command1[0], &QPushButton::clicked, this, [this] {
        storeChoices();
        PRV_Cancel = false;
        accept();
    });
    // reject is virtual, so this connection reaches the override below, which sets PRV_Cancel.
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    finishLoading();
}

// The base class goes first, so the colours given to the three drawing widgets here are the ones
// that stay.
void frmSymbolConnectingLines::ApplyColors()
{
    FormDialog::ApplyColors();
    paint(*Picture1[0], InterfaceColor(0));
    paint(*Picture1[1], schemeBackground());
    paint(*picSymbol, schemeBackground());
}

int32_t frmSymbolConnectingLines::Setup(int32_t rung, int32_t plane, int32_t column)
{
    if (rung < 1 || column < 1) return -1;
    rw::LADINDEX cell{};
    GETLADINDEX(rung, plane, column, cell);
    if (cell.SymbolCode <= 0 && !isWireCell(cell)) return -2;
    rung_ = rung;
    plane_ = plane;
    column_ = column;
    // Has to be set before either setup routine runs: the lists' change signals reach chooseStyle,
    // which picks its path by this flag.
    wireCell_ = isWireCell(cell);
    for (int32_t point = 1; point <= 6; ++point) {
        picConnectingLine[point]->hide();
        picConnectingLine[point]->setBackground(schemeBackground());
        picConnectingLine[point]->setSegments({stubLine(plane)});
    }
    if (wireCell_)
        setUpWireCell(cell);
    else
        setUpSymbolCell(cell);
    return 0;
}

void frmSymbolConnectingLines::setUpWireCell(const rw::LADINDEX& cell)
{
    setFixedSize(twipsToPixels(6000) - kFrameWidthAllowance,
                 twipsToPixels(plane_ == kHorizontalPlane ? 4500 : 6000) - kFrameHeightAllowance);
    // A resize event for a window not yet shown is delivered only when it is shown, so the areas
    // are laid out by hand here; the positions below are computed from their size.
    placeAreas();
    QComboBox& list = *ctcomboWireStyles[5];
    RefillWireColorCombo(list);
    list.move((Picture1[1]->width() - list.width()) / 2, kWireListTop);
    list.show();
    const QSize area = Picture1[1]->size();
    for (const int32_t point : {5, 6}) {
        placeStub(point, wireStubRect(plane_, point, area));
        // Point n uses bit n - 1. With LineStyleBits 32 only bit 5 is set, so stub 5 is solid,
        // stub 6 is dashed, and showWire then draws the joining wire dashed.
        picConnectingLine[point]->setDashed((cell.LineStyleBits >> (point - 1) & 1) != 0);
        picConnectingLine[point]->setColour(wireStyleColour(point == 5 ? cell.WireStyle5 : cell.WireStyle6));
    }
    // Needs both stubs in place, since the wire is fitted between their geometries.
    placeLine(*lineLineSymbol, wireBetweenStubs(plane_, picConnectingLine[5]->geometry(),
                                                picConnectingLine[6]->geometry()));
    list.setCurrentIndex(FindListIndexByItemData(list, cell.WireStyle5));
    // Called directly because selecting the index that is already current sends no signal. If an
    // entry is selected, its colour replaces the separate colours given to the two stubs above;
    // otherwise they stay.
    showWire();
}

void frmSymbolConnectingLines::setUpSymbolCell(const rw::LADINDEX& cell)
{
    const bool horizontal = plane_ == kHorizontalPlane;
    setFixedSize(twipsToPixels(horizontal ? 10200 : 9000) - kFrameWidthAllowance,
                 twipsToPixels(horizontal ? 6000 : 7800) - kFrameHeightAllowance);
    placeAreas();
    for (int32_t point = 1; point <= 6; ++point) RefillWireColorCombo(*ctcomboWireStyles[point]);
    // Comes before the stubs because it sets symbolPlace_, from which their rectangles are
    // derived.
    drawSymbolPicture();
    const StubChoices choices = stubChoicesOf(cell);
    for (int32_t point = 1; point <= 6; ++point) {
        if (!choices.inUse[point]) continue;
        // Each position builds on the one before: the stub from the symbol's rectangle, the leader
        // from the stub, the list from the leader's end.
        placeStub(point, stubRect(plane_, point, symbolPlace_));
        const QLine leader = leaderLine(plane_, point, picConnectingLine[point]->geometry());
        placeLine(*lineWireStylePointer[point], leader);
        QComboBox& list = *ctcomboWireStyles[point];
        list.setGeometry(listRect(plane_, point, leader, list.size()));
        list.setCurrentIndex(FindListIndexByItemData(list, choices.style[point]));
        list.show();
    }
    for (int32_t point = 1; point <= 6; ++point) {
        if (!choices.inUse[point]) continue;
        picConnectingLine[point]->setDashed(choices.dashed[point]);
        // Colours the stub even when setCurrentIndex changed nothing and so sent no signal.
        showStubStyle(point);
    }
}

// Draws the symbol into a memory bitmap at twice the size, shows it centred in the drawing area
// and records that rectangle in symbolPlace_. The area must already have its final size.
void frmSymbolConnectingLines::drawSymbolPicture()
{
    int32_t box[4] = {};
    GETSYMBOLBOXXY(kSymbolZoom, rung_, plane_, column_, box, 0, 0);
    // The box corners are inclusive: a box from (10, 20) to (49, 59) gives 40 by 40 pixels and a
    // local box ending at (39, 39). The lower limit of 1 keeps the bitmap from having no size when
    // the box is empty.
    const int width = std::max(1, box[2] - box[0] + 1), height = std::max(1, box[3] - box[1] + 1);
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(dc, width, height);
    const gdi::HGDIOBJ previous = gdi::SelectObject(dc, bitmap);
    const int32_t background = currentDisplayScheme().Background;
    RECTANGLEFILLABS(static_cast<int32_t>(dc), 0, 0, width - 1, height - 1, background, background, 0, 1, 0);
    const int32_t local[4] = {0, 0, width - 1, height - 1};
    DRAWSYMBOL(static_cast<int32_t>(dc), rung_, plane_, column_, local, 0, 0, kSymbolZoom, 1);
    // A deep copy, since the bitmap that owns the pixels is deleted below. The bitmap is first
    // selected out of the device context, as GDI requires before deleting it.
    const QImage picture = gdi::BitmapImage(bitmap)->copy();
    gdi::SelectObject(dc, previous);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bitmap);
    picSymbol->setPixmap(QPixmap::fromImage(picture));
    symbolPlace_ = QRect(QPoint((Picture1[1]->width() - width) / 2, (Picture1[1]->height() - height) / 2),
                         QSize(width, height));
    picSymbol->setGeometry(symbolPlace_);
    picSymbol->show();
}

void frmSymbolConnectingLines::placeStub(int32_t point, const QRect& place)
{
    picConnectingLine[point]->setGeometry(place);
    picConnectingLine[point]->show();
    picConnectingLine[point]->raise();
}

// A line widget over the segment's bounding box, the segment in its pixels.
void frmSymbolConnectingLines::placeLine(LineSample& line, const QLine& segment)
{
    // A segment from (30, 40) to (30, 60) gives a widget at (30, 40), 1 wide and 21 high, holding
    // the line (0, 0) to (0, 20).
    const QRect bounds = QRect(segment.p1(), segment.p2()).normalized();
    line.setGeometry(bounds);
    line.setSegments({segment.translated(-bounds.topLeft())});
    line.show();
}

void frmSymbolConnectingLines::toggleDashed(int32_t point)
{
    LineSample& stub = *picConnectingLine[point];
    stub.setDashed(!stub.dashed());
    // The joining wire depends on both stubs, so it is worked out again.
    if (wireCell_) showWire();
}

void frmSymbolConnectingLines::chooseStyle(int32_t point)
{
    if (wireCell_) {
        showWire();
        return;
    }
    showStubStyle(point);
}

void frmSymbolConnectingLines::showStubStyle(int32_t point)
{
    picConnectingLine[point]->setColour(wireStyleColour(listStyle(*ctcomboWireStyles[point])));
}

// A wire cell: the chosen style colours both stubs and the wire, which is
// dashed when either stub is.
void frmSymbolConnectingLines::showWire()
{
    const QComboBox& list = *ctcomboWireStyles[5];
    if (list.currentIndex() >= 0) {
        const QColor colour = wireStyleColour(listStyle(list));
        picConnectingLine[5]->setColour(colour);
        picConnectingLine[6]->setColour(colour);
    }
    lineLineSymbol->setColour(picConnectingLine[5]->colour());
    lineLineSymbol->setDashed(picConnectingLine[5]->dashed() || picConnectingLine[6]->dashed());
}

// Reads the cell afresh and changes it through applyStubChoices, so the whole record can be
// written back with the fields that this dialog does not edit.
void frmSymbolConnectingLines::storeChoices()
{
    rw::LADINDEX cell{};
    GETLADINDEX(rung_, plane_, column_, cell);
    StubChoices choices;
    for (int32_t point = 1; point <= 6; ++point) {
        // A stub counts as in use if Setup showed it. isHidden tells only whether the widget
        // itself was hidden, whatever the state of its parents.
        choices.inUse[point] = !picConnectingLine[point]->isHidden();
        choices.dashed[point] = picConnectingLine[point]->dashed();
        // In a wire cell both stubs take the style of list 5, the only one filled and shown there.
        choices.style[point] = listStyle(*ctcomboWireStyles[wireCell_ ? 5 : point]);
    }
    applyStubChoices(cell, choices);
    SETLADINDEX(rung_, plane_, column_, cell);
}

void frmSymbolConnectingLines::reject()
{
    PRV_Cancel = true;
    FormDialog::reject();
}

void frmSymbolConnectingLines::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    placeAreas();
}

// The background fills the form, the drawing area lies inside it with the
// panel under it, "Ok" and "Cancel" are centred at the bottom.
void frmSymbolConnectingLines::placeAreas()
{
    Picture1[0]->setGeometry(rect());
    // In a form 500 pixels high the area takes rows 25 to 394 and the panel starts at row 395,
    // leaving the rest for the buttons.
    Picture1[1]->setGeometry(kAreaMargin, kAreaMargin, width() - 2 * kAreaMargin, height() - kAreaBottomMargin);
    SSPanel1->setGeometry(kAreaMargin, Picture1[1]->geometry().bottom() + 1, Picture1[1]->width(), 2);
    placeButtonPair(*this, *Command1[0], *Command1[1], kButtonGap);
}

void ShowSymbolConnectingLinesDialog(int32_t rung, int32_t plane, int32_t column)
{
    frmSymbolConnectingLines form;
    // PRV_Cancel starts as true, so it cannot report an Ok that was never pressed; a failed Setup
    // leaves before the dialog opens.
    if (form.Setup(rung, plane, column) != 0) return;
    form.exec();
    if (form.PRV_Cancel) return;
    // Ok counts as a change even if the choices are the same as before.
    SetDiagramModified();
    ResetUndoRedo();
    RedrawDiagramWindows();
}

} // namespace relaywright
