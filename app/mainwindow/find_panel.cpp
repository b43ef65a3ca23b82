/*
 * Builds and drives the panel that searches the diagram's texts. Enter, the Go button, a recent
 * text picked from the list and a click on an area all end in Go(), which stores the text in the
 * shared find state, runs the search and steps to a hit. The Next button doubles as the sign that
 * there are hits: showResultCount enables it, and Go reads it after the search. The panel
 * registers itself in two global slots, so the free functions and the search reach it without
 * holding a pointer. Its left edge is remembered per diagram window in the find state, and a drag
 * pauses the diagram polling.
 */
#include "app/mainwindow/find_panel.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/display/window_zoom.h"
#include "app/editing/find_text.h"
#include "app/input/diagram_poll_driver.h"
#include "app/mainwindow/main_window.h"
#include "app/project/diagram_loading.h"
#include "app/text/engine_text.h"
#include "shared/le_codec.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace relaywright {

namespace {

// Design sizes (twips) and the search text's limit.
constexpr int kPanelWidthTwips = 3510, kPanelHeightTwips = 1815;
constexpr int kMaximumTextLength = 25;
const QColor kPanelColour(255, 255, 225);

// The index is the area number that a radio button passes to areaClicked and that the find state
// keeps as chosen, so the order matters.
constexpr const char* kAreaCaptions[3] = {"All", "Grid", "Drawing"};

// Returns the pointer by reference, so the constructor and destructor can assign through it.
FindTextPanel*& findPanelSlot()
{
    static FindTextPanel* panel = nullptr;
    return panel;
}

// The cross runs from 2.5 to 9.5 in a 12 pixel square, which leaves room for the 1.6 wide pen and
// its smoothing.
QIcon closeIcon()
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.6));
    p.drawLine(QPointF(2.5, 2.5), QPointF(9.5, 9.5));
    p.drawLine(QPointF(9.5, 2.5), QPointF(2.5, 9.5));
    return QIcon(pixmap);
}

bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

FindTextPanel::FindTextPanel(frmmain& window, QWidget& parent) : QFrame(&parent), main_(window)
{
    setObjectName(QStringLiteral("picFindText"));
    setFrameShape(QFrame::Box);
    // Without this the child widget would not paint the palette's window colour set below.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kPanelColour);
    setPalette(colours);
    // The size must be set before buildControls, which places controls from width().
    resize(twipsToPixels(kPanelWidthTwips), twipsToPixels(kPanelHeightTwips));
    buildControls();
    hide();
    findPanelSlot() = this;
    findResultView() = this;
}

FindTextPanel::~FindTextPanel()
{
    // A slot is cleared only while it still points here, so destroying an older panel does not
    // unregister a newer one.
    if (findPanelSlot() == this) findPanelSlot() = nullptr;
    if (findResultView() == this) findResultView() = nullptr;
}

void FindTextPanel::buildControls()
{
    auto* caption = new QLabel(QStringLiteral("Find Text:"), this);
    caption->setObjectName(QStringLiteral("Label2"));
    caption->setGeometry(6, 5, 80, 16);
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("cttbFindText"));
    close_->setIcon(closeIcon());
    close_->setAutoRaise(true);
    close_->setToolTip(QStringLiteral("X"));
    close_->setGeometry(width() - 21, 3, 18, 18);
    connect(close_, &QToolButton::clicked, this, [this] { hide(); });

    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("ctcomboFindText"));
    combo_->setToolTip(QStringLiteral("Find Text"));
    // lineEdit() returns null until the combo is editable, so this must come before text_ is taken
    // from it.
    combo_->setEditable(true);
    // The list is filled from the find state's recent texts; the combo must not add typed text to
    // it on its own.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setGeometry(6, 23, width() - 48, 22);
    text_ = combo_->lineEdit();
    text_->setObjectName(QStringLiteral("txtFindText"));
    text_->setMaxLength(kMaximumTextLength);
    RefuseCharactersTheCodePageLacks(*text_);
    text_->installEventFilter(this);
    combo_->installEventFilter(this); // the combo takes the focus for its text
    // activated comes from a user's choice and not from changes made in code, so refilling the
    // list in showRecentTexts starts no search.
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        text_->setText(combo_->itemText(index));
        Go();
    });
    go_ = new QPushButton(QStringLiteral("Go"), this);
    go_->setObjectName(QStringLiteral("ctButtonFindTextGo"));
    go_->setGeometry(width() - 39, 23, 33, 22);
    connect(go_, &QPushButton::clicked, this, [this] { Go(); });

    auto* area = new QLabel(QStringLiteral("Area:"), this);
    area->setObjectName(QStringLiteral("Label1"));
    area->setGeometry(6, 53, 34, 18);
    const int areaLefts[3] = {42, 88, 136};
    for (int32_t n = 0; n < 3; ++n) {
        auto* option = new QRadioButton(QString::fromLatin1(kAreaCaptions[n]), this);
        option->setObjectName(QStringLiteral("ctRadioFindTextLayers%1").arg(n));
        option->setGeometry(areaLefts[n], 52, n == 2 ? 70 : 46, 20);
        connect(option, &QRadioButton::clicked, this, [this, n] { areaClicked(n); });
        areas_[static_cast<size_t>(n)] = option;
    }

    previous_ = new QPushButton(QStringLiteral("Previous"), this);
    previous_->setObjectName(QStringLiteral("ctButtonFindPrevious"));
    previous_->setToolTip(QStringLiteral("Go To Previous Find"));
    previous_->setGeometry(6, 82, 66, 26);
    connect(previous_, &QPushButton::clicked, this, [this] { FindPrevious(); });
    next_ = new QPushButton(QStringLiteral("Next"), this);
    next_->setObjectName(QStringLiteral("ctButtonFindNext"));
    next_->setGeometry(76, 82, 66, 26);
    connect(next_, &QPushButton::clicked, this, [this] { FindNext(); });
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("lblFindTextResultTotal"));
    result_->setGeometry(148, 86, width() - 152, 18);
    // These two calls use the labels, buttons and options made above, so they stay last. Zero hits
    // leaves Previous and Next disabled.
    showResultCount(0);
    showAreaOptions();
}

// ---------------------------------------------------------------------------
// Where the panel goes.

FindPanelPlace FindTextPanel::placeOverWindow(int32_t wantedLeft) const
{
    // mapTo needs the panel's parent to be an ancestor of the toolbar. The result is in the same
    // coordinates as the panel's own x(), so the wanted left edge and the toolbar's can be
    // compared directly.
    const QWidget* toolbar = main_.windowToolbarPanel(window_);
    const QPoint toolbarLeft = toolbar->mapTo(parentWidget(), QPoint(0, 0));
    return placeFindPanel(wantedLeft, toolbarLeft.x(), toolbar->width(), main_.VScrollWindow(window_).width(),
                          width());
}

int32_t FindTextPanel::cursorX(const QPointF& global) const
{
    return parentWidget()->mapFromGlobal(global.toPoint()).x();
}

void FindTextPanel::SetFindTextWindow(int32_t window, bool focus)
{
    // A number other than 1 counts as window 0, which keeps the index into FindPanelLeft within
    // range.
    window_ = window == 1 ? 1 : 0;
    const QWidget* toolbar = main_.windowToolbarPanel(window_);
    const QPoint toolbarTopLeft = toolbar->mapTo(parentWidget(), QPoint(0, 0));
    // This is a reference into the find state, so the assignments below are what remembers the
    // place. The value -1 marks a window the panel was never placed over: with the cursor at x 400
    // and a panel 234 wide, the wanted left edge is 400 - 117 = 283, before placeOverWindow
    // adjusts it.
    int32_t& remembered = findState().FindPanelLeft[static_cast<size_t>(window_)];
    if (remembered == -1) remembered = cursorX(QCursor::pos()) - width() / 2;
    const FindPanelPlace place = placeOverWindow(remembered);
    remembered = place.left;
    // The panel overlaps the toolbar's last pixel row: a toolbar at y 40 with height 30 puts the
    // panel at y 69.
    move(remembered, toolbarTopLeft.y() + toolbar->height() - 1);
    // isVisibleTo asks whether the toolbar would show if the main window did, so a hidden main
    // window does not count against it.
    const bool shown =
        place.fits && toolbar->isVisibleTo(&main_) && (window_ == 0 || diagramDisplay().SplitScreen == 1);
    if (!shown) {
        hide();
        return;
    }
    // The find state may have changed while the panel was hidden, so the controls are refreshed
    // before it appears.
    showRecentTexts();
    showAreaOptions();
    showResultCount(FoundItemCount());
    show();
    raise();
    if (focus) {
        text_->setFocus(Qt::OtherFocusReason);
        text_->selectAll();
    }
}

bool FindTextPanel::shownOver(int32_t window) const { return isVisible() && window_ == window; }

// ---------------------------------------------------------------------------
// The search.

void FindTextPanel::Go()
{
    const std::string text = rw::le::trim(engineTextOf(text_->text()));
    FindState& state = findState();
    state.recentTexts = recentFindTextsAfter(state.recentTexts, text);
    showRecentTexts();
    // A new text starts again from index 0. With the same text the index is left alone here, so
    // another Go can carry on from the current hit.
    if (text != state.LastFindText) {
        state.FoundIndex = 0;
        state.LastFindText = text;
    }
    RunFindSearch();
    // Without hits the focus stays where it was, ready for another text.
    if (!next_->isEnabled()) return;
    FindNext();
    // With the focus on Next, the space bar steps through further hits.
    next_->setFocus(Qt::OtherFocusReason);
}

// The index is updated even for a count of 0, but the diagram moves only when there is a hit.
void FindTextPanel::FindNext()
{
    FindState& state = findState();
    const int32_t count = FoundItemCount();
    state.FoundIndex = nextFoundIndex(state.FoundIndex, count);
    if (count > 0) GoToFoundItem(state.FoundIndex);
}

void FindTextPanel::FindPrevious()
{
    FindState& state = findState();
    const int32_t count = FoundItemCount();
    state.FoundIndex = previousFoundIndex(state.FoundIndex, count);
    if (count > 0) GoToFoundItem(state.FoundIndex);
}

// Goes from the hit's number to its record, its rectangle and then a zoom. A failure at one of
// these steps returns false before the diagram is touched; FoundIndex keeps the value the caller
// gave it.
bool FindTextPanel::GoToFoundItem(int32_t n)
{
    const std::optional<rw::SEARCHHIT> hit = FoundItem(n);
    if (!hit) return false;
    const std::optional<QRectF> rect = FoundItemRect(window_, *hit);
    if (!rect) return false;
    const DiagramSurfaceWidget& frame = main_.picwindow(window_);
    const FittedZoom fit = zoomToFit(*rect, frame.width(), frame.height(), false, kFoundItemShare);
    if (!fit.valid) return false;
    main_.ZoomDiagramWindow(window_, fit.zoom, true, static_cast<int32_t>(ZoomAnchor::FrameCentre), 1, false, false,
                            true, fit.centreX, fit.centreY);
    return true;
}

// The choice is stored before Go, since the search has to run again for the new area even when the
// text is unchanged.
void FindTextPanel::areaClicked(int32_t area)
{
    findState().areas.chosen = area;
    Go();
}

// ---------------------------------------------------------------------------
// Showing the state.

void FindTextPanel::showResultCount(int32_t count)
{
    result_->setText(QString::fromStdString(findResultText(count)));
    previous_->setEnabled(count > 0);
    next_->setEnabled(count > 0);
}

void FindTextPanel::showAreaOptions()
{
    const FindAreaOptions& options = findState().areas;
    for (int32_t n = 0; n < 3; ++n) {
        QRadioButton* option = areas_[static_cast<size_t>(n)];
        option->setEnabled(options.enabled[static_cast<size_t>(n)]);
        // With none chosen the group shows none: exclusivity would keep one.
        option->setAutoExclusive(false);
        // setChecked does not emit clicked, so showing the state does not start a search through
        // areaClicked.
        option->setChecked(options.chosen == n);
        option->setAutoExclusive(true);
    }
}

// Falls back to window 0 when the cursor is over neither visible surface.
void FindTextPanel::showOverWindowUnderCursor()
{
    int32_t window = 0;
    for (int32_t n = 0; n <= 1; ++n) {
        const DiagramSurfaceWidget& surface = main_.picwindow(n);
        if (surface.isVisible() && surface.rect().contains(surface.mapFromGlobal(QCursor::pos()))) window = n;
    }
    SetFindTextWindow(window);
}

void FindTextPanel::showRecentTexts()
{
    // Clearing and refilling an editable combo also changes its edit text, so what the user typed
    // is saved here and put back at the end.
    const QString typed = text_->text();
    combo_->clear();
    for (const std::string& entry : findState().recentTexts) combo_->addItem(editorTextOf(entry));
    text_->setText(typed);
}

// ---------------------------------------------------------------------------
// Events: the keys of the search text and the drag.

bool FindTextPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The search text's GotFocus: its whole text is selected.
    if ((watched == text_ || watched == combo_) && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(text_, &QLineEdit::selectAll, Qt::QueuedConnection);
    // The combo holds the focus for its text and hands keys to the text
    // directly, past its filters: Enter is caught wherever it arrives.
    if ((watched != text_ && watched != combo_) || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    // The cast relies on the test above, which lets only key presses through.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (isEnterKey(key)) Go();
    // Enter and ESC go no further: no beep, no character, no default button.
    return isEnterKey(key) || key == Qt::Key_Escape;
}

void FindTextPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    // The earlier polling state is kept so that the release restores it rather than simply
    // switching polling on.
    pollingBeforeDrag_ = SetDiagramPolling(false);
    // The offset keeps the grabbed point under the cursor: pressed at x 300 on a panel at 250 it
    // is 50, so a cursor at 340 asks for a left edge of 290.
    dragOffset_ = cursorX(event->globalPosition()) - x();
}

void FindTextPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) return;
    const int32_t left = placeOverWindow(cursorX(event->globalPosition()) - dragOffset_).left;
    // Only x changes, so the panel slides along the toolbar at a constant height.
    if (left != x()) move(left, y());
}

void FindTextPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    move(placeOverWindow(cursorX(event->globalPosition()) - dragOffset_).left, y());
    // The place is remembered on release, from x() after the move, so the stored value is the
    // adjusted one and not the raw cursor position.
    findState().FindPanelLeft[static_cast<size_t>(window_)] = x();
    SetDiagramPolling(pollingBeforeDrag_);
}

// ---------------------------------------------------------------------------
FindTextPanel* findTextPanel() { return findPanelSlot(); }

void InstallFindTextPanel(frmmain& window, QWidget& parent)
{
    // The reset must come before the panel is built, because its constructor reads the area
    // options from the find state.
    resetFindState(); // nothing searched yet, the panel never shown
    // The parent widget owns the panel and deletes it; the constructor has put it in the slot that
    // findTextPanel() reads.
    new FindTextPanel(window, parent);
    DiagramLoadWindowSteps& load = diagramLoadWindowSteps();
    load.hideFindPanel = HideFindPanel;
    load.UpdateFindResultCount = UpdateFindResultCount;
}

void HideFindPanel()
{
    if (FindTextPanel* panel = findTextPanel()) panel->hide();
}

// A panel shown over window 0 is moved, not hidden, when the call is for window 1.
void ToggleFindPanel(int32_t window)
{
    FindTextPanel* panel = findTextPanel();
    if (!panel) return;
    if (panel->shownOver(window)) panel->hide();
    else panel->SetFindTextWindow(window);
}


} // namespace relaywright
