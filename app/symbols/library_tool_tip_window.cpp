/*
 * Shows and runs the hover tip of the library window. A mouse move into another grid cell restarts
 * Timer1; when that runs out, the symbol under the pointer is looked up, the tip is filled, placed
 * and shown, and its frames are read into animation_. sequence_ then draws frames through
 * drawFrame and uses Timer2 for its steps, while HiTime1 polls whether the pointer is still over
 * the grid. Every way of ending the tip here goes through reset(), which stops both the sequence
 * and the watch.
 */
#include "app/symbols/library_tool_tip_window.h"

#include "app/colours/colour_schemes.h"
#include "app/controls/animated_border.h"
#include "app/controls/persistent_picture.h"
#include "app/dialogs/form_helpers.h"
#include "app/files/paths.h"
#include "app/records/colour_scheme_record.h"
#include "app/records/engine_codes.h"
#include "app/symbols/symbol_library_loading.h"
#include "app/symbols/symbol_library_state.h"
#include "app/symbols/symbol_library_window.h"
#include "app/tables/global_values.h"
#include "app/text/qt_text.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace relaywright {

namespace {

constexpr float kTipPictureScale = 2.0F;
constexpr int kPictureOrigin = 3;


void paint(QWidget& widget, const QColor& back, const QColor& text)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::WindowText, text);
    widget.setPalette(palette);
    // A child widget normally shows its parent's background; without this the Window colour set
    // above would not be painted.
    widget.setAutoFillBackground(true);
}

QLabel* namePanel(QWidget* parent, const char* name)
{
    auto* panel = new QLabel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    // Without mouse tracking Qt reports moves only while a button is held. The label ignores the
    // move, so it goes up to SSPanel1_0, where the tip's event filter sees it.
    panel->setMouseTracking(true);
    return panel;
}

const rw::globaldata::ClassTypeEntry* classTypeOf(int32_t classType)
{
    // Null for a class type outside the table, so callers need a fallback for name and colours.
    const auto& types = globalValues().data.classTypes;
    return classType >= 0 && classType < static_cast<int32_t>(types.size())
               ? &types[static_cast<size_t>(classType)]
               : nullptr;
}

// The mask keeps the index within 0..15 whatever the number: 16 gives colour 0 and -1 gives colour
// 15.
QColor baseColour(int32_t number) { return colorOfRgb(kBasicColours[static_cast<size_t>(number) & 15U]); }

std::vector<QRect> screenAreas()
{
    std::vector<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas.push_back(screen->geometry());
    return areas;
}

} // namespace

// ---------------------------------------------------------------------------
frmSymbolLibraryToolTip::frmSymbolLibraryToolTip(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("frmSymbolLibraryToolTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    paint(*this, Qt::black, Qt::white);
    SSPanel1_0 = new QWidget(this);
    SSPanel1_0->setObjectName(QStringLiteral("SSPanel1_0"));
    SSPanel1_0->setMouseTracking(true);
    // The panel is a plain QWidget, so its moves are caught by a filter on it rather than in an
    // override of its own.
    SSPanel1_0->installEventFilter(this);
    paint(*SSPanel1_0, Qt::black, Qt::white);
    picDisplay = new PersistentPicture(SSPanel1_0);
    picDisplay->setObjectName(QStringLiteral("picDisplay"));
    SSPanel1_1 = namePanel(SSPanel1_0, "SSPanel1_1");
    SSPanel1_2 = namePanel(SSPanel1_0, "SSPanel1_2");
    // The name panel in the panels' own colours, not the window's black.
    const QPalette standard = QApplication::palette();
    paint(*SSPanel1_2, standard.color(QPalette::Button), standard.color(QPalette::ButtonText));
    // Only the interval is set here; the watch starts when the tip is shown and repeats until
    // reset() stops it.
    HiTime1.setInterval(kToolTipWatchMs);
}

bool frmSymbolLibraryToolTip::eventFilter(QObject* watched, QEvent* event)
{
    // The move is only noted, not consumed: the event goes on to the panel as usual.
    if (watched == SSPanel1_0 && event->type() == QEvent::MouseMove && touched) touched();
    return QWidget::eventFilter(watched, event);
}

void frmSymbolLibraryToolTip::mouseMoveEvent(QMouseEvent*)
{
    if (touched) touched();
}

// ---------------------------------------------------------------------------
LibraryToolTip::LibraryToolTip(frmSymbolLibrary& window)
    : window_(window), sequence_([this](int32_t frame) { drawFrame(frame); },
                                 [this](int32_t ms) { Timer2.start(ms); }, [this] { Timer2.stop(); })
{
    // Both timers fire once per start. Timer2 is started anew by the sequence after each step, so
    // a sequence that schedules nothing leaves no timer running.
    Timer1.setSingleShot(true);
    Timer1.setInterval(kToolTipDelayMs);
    Timer2.setSingleShot(true);
    QObject::connect(&Timer1, &QTimer::timeout, &window_, [this] { Timer1_Timer(); });
    QObject::connect(&Timer2, &QTimer::timeout, &window_, [this] { Timer2_Timer(); });
}

// The tip's HiTime1 calls back into this object, so the tip must not outlive it. It is also a
// child of the library window; if Qt has deleted it already, the QPointer is null and the delete
// does nothing.
LibraryToolTip::~LibraryToolTip() { delete tip_.data(); }

void LibraryToolTip::reset()
{
    // The tip does not exist until the first showing, but the first hover already comes through
    // here. hoveredCell is left as it is: moved() ignores further moves within that cell, so a
    // hidden tip does not come back until the pointer has changed cells.
    if (tip_) {
        tip_->hide();
        tip_->HiTime1.stop();
        tip_->picDisplay->clear();
    }
    Timer1.stop();
    sequence_.stop();
    Timer1.setInterval(kToolTipDelayMs);
}

void LibraryToolTip::moved(QPoint gridPoint)
{
    const LibraryGrid& grid = symbolLibrary().grid;
    if (grid.first <= 0) return;
    const int32_t cell = grid.hitTest(gridPoint.x(), gridPoint.y());
    if (cell == hoveredCell) return;
    // Returns before hoveredCell is updated, so once the drop-down list is closed the next move
    // still counts as a change of cell and starts the delay.
    if (window_.ctcomboLibraries->view()->isVisible()) return;
    reset();
    Timer1.start();
    hoveredCell = cell;
}

int32_t LibraryToolTip::cellUnderPointer() const
{
    const QPoint at = window_.Picture1->mapFromGlobal(QCursor::pos());
    return symbolLibrary().grid.hitTest(at.x(), at.y());
}

void LibraryToolTip::Timer1_Timer()
{
    // The pointer is read afresh, since it may have left the cell, or the window may have been
    // hidden, during the delay. The cell is a display position and is turned into a directory
    // index; entry 0 of the directory is no symbol, hence the lower limit of 1.
    const int32_t cell = window_.isVisible() ? cellUnderPointer() : kNoCell;
    const int32_t index = cell >= 1 ? symbolLibrary().directoryIndexAt(cell) : 0;
    if (index < 1 || index >= static_cast<int32_t>(symbolLibrary().directory.size())) {
        reset();
        return;
    }
    if (tip_ && tip_->isVisible()) return;
    show(index);
}

void LibraryToolTip::Timer2_Timer() { sequence_.stepDue(); }

void LibraryToolTip::show(int32_t directoryIndex)
{
    const SymbolLibraryState& library = symbolLibrary();
    // Made once and reused: later showings only replace texts, colours, geometry and picture.
    if (!tip_) {
        tip_ = new frmSymbolLibraryToolTip(&window_);
        tip_->touched = [] { frmSymbolLibrary::ResetToolTip(); };
        QObject::connect(&tip_->HiTime1, &QTimer::timeout, &window_, [this] { watch(); });
    }
    const rw::symlib::DirectoryEntry& entry = library.directory[static_cast<size_t>(directoryIndex)];
    const rw::globaldata::ClassTypeEntry* type = classTypeOf(entry.classType);
    // Without a known class type the caption is just two blanks, on basic colour 0 with text in
    // basic colour 15.
    const QString classText = toQt(toolTipClassText(type ? rw::le::trim(type->name) : std::string()));
    const QString nameText = toQt(toolTipNameText(entry.name));
    tip_->setFont(window_.font());
    // The widths must be measured in the font the tip was just given, or the captions would not
    // fit the panels laid out from them.
    const QFontMetrics metrics(window_.font());
    const ToolTipLayout layout = toolTipLayout(metrics.horizontalAdvance(classText), metrics.horizontalAdvance(nameText));
    tip_->picDisplay->setGeometry(layout.picture);
    tip_->SSPanel1_1->setGeometry(layout.classPanel);
    tip_->SSPanel1_1->setText(classText);
    paint(*tip_->SSPanel1_1, baseColour(type ? type->backColour : 0), baseColour(type ? type->textColour : 15));
    tip_->SSPanel1_2->setGeometry(layout.namePanel);
    tip_->SSPanel1_2->setText(nameText);
    tip_->SSPanel1_0->setGeometry(QRect(QPoint(0, 0), layout.window));
    tip_->resize(layout.window);
    tip_->move(toolTipPlacement(QCursor::pos(), layout.window, screenAreas()));
    tip_->show();
    tip_->HiTime1.start();

    // Comes after setGeometry, so the image is fitted to the size the picture has for this tip.
    tip_->picDisplay->fitImage();
    tip_->picDisplay->setBackground(currentDisplayScheme().Background);
    // The result is not needed: a failed read leaves animation_ with 0 frames, so drawFrame only
    // clears the picture and no step is scheduled. The tip then shows the captions beside an empty
    // picture.
    LoadSymbolFramesInAnimationArray(JoinPath(libraryFolder(), library.fileName), directoryIndex, animation_);
    sequence_.start(animation_.frameCount());
}

void LibraryToolTip::drawFrame(int32_t frame)
{
    // Relies on tip_ existing: show() makes it before starting the sequence, and reset() stops the
    // sequence when it hides the tip.
    PersistentPicture& picture = *tip_->picDisplay;
    picture.clear();
    if (frame < 1 || frame > animation_.frameCount()) return;
    const rw::PTRRANGE range = animation_.frames[static_cast<size_t>(frame)];
    // A frame without records stays blank; the sequence still gives it its step, so the timing of
    // the others does not change.
    if (range.First < 1 || range.Last < range.First) return;
    DRAWSYMBOLFROMDATALONG(static_cast<int32_t>(picture.dc()), kHorizontalPlane, animation_.drawList.data(),
                           range.First, range.Last, kPictureOrigin, kPictureOrigin, 0, 1, -1, 0, kTipPictureScale);
    picture.update();
}

void LibraryToolTip::watch()
{
    if (!window_.isVisible() || !window_.isEnabled()) {
        reset();
        return;
    }
    // widgetAt gives the topmost widget of this application, or null over other programs. The
    // selection border lies over the grid and counts as part of it; over the tip itself the test
    // fails and the tip goes away.
    const QWidget* under = QApplication::widgetAt(QCursor::pos());
    if (under != window_.Picture1 && under != window_.ucAnimatedBorderSymbolSelection->BackGroundhWnd()) reset();
}

} // namespace relaywright
