/*
 * Builds and runs the symbol library window: its controls, menus and shortcuts, the grid of symbol
 * pictures, and the mouse, wheel and zoom handling. The window holds little data of its own;
 * handlers change the shared symbolLibrary() state and then redraw from it. Grid drawing goes into
 * an offscreen image owned by LibraryGridPicture, whose paint event copies it to the screen.
 * Choosing a library loads it, and selecting a tab puts the tab's words into the search box and
 * filters the directory. A state change that affects the view needs the grid fitted and
 * normalised, the scroll bar set and the cells redrawn, in that order.
 */
#include "app/symbols/symbol_library_window.h"

#include "app/dialogs/program_window.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/records/engine_codes.h"
#include "app/settings/program_state.h"
#include "app/symbols/editor/symbol_editor_openers.h"

#include "app/colours/colour_schemes.h"
#include "app/controls/animated_border.h"
#include "app/dialogs/form_dialog.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/progress_window.h"
#include "app/display/window_zoom.h"
#include "app/editing/edit_services.h"
#include "app/editing/library_edits.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/help/active_help_topics.h"
#include "app/records/colour_scheme_record.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "app/symbols/library_commands.h"
#include "app/symbols/library_search.h"
#include "app/symbols/library_tool_tip_window.h"
#include "app/symbols/symbol_library_loading.h"
#include "app/symbols/symbol_library_services.h"
#include "app/symbols/symbol_library_state.h"
#include "app/tables/global_values.h"
#include "app/text/qt_text.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

namespace relaywright {

namespace {

constexpr int32_t kHighlightFill = 0xFF0000; // RGB(0, 0, 255) as 0x00BBGGRR
constexpr int32_t kHighlightPen = 0xFFFFFF;
constexpr int kTopBarHeight = 44;
constexpr int kTabBarHeight = 36;
// The search row takes what the other bars leave of the header. One pixel of gap, 44 for the top
// bar and 36 for the tabs use 81, so this is kHeaderHeight - 81. layOutControls stacks the bars
// with the same figures and starts the grid at kHeaderHeight below the menu, so a changed bar
// height shifts this row's height and not the grid.
constexpr int kSearchRowHeight = frmSymbolLibrary::kHeaderHeight - 1 - kTopBarHeight - kTabBarHeight;
constexpr int kZoomRepeatFirst = 500;
constexpr int kZoomRepeatNext = 50;
constexpr const char* kSearchTip = "Type \"All\" or leave blank to display the entire library.";

// What the edits take of the library (their record starts empty; the window
// fills it in once it exists, as the start-up makes it).
void offerLibraryToEdits()
{
    EditServices& edits = editServices();
    edits.librarySymbolSelected = [] { return CurrentLibrarySymbol() > 0; };
    edits.selectedLibrarySymbol = SelectedLibrarySymbolInDiagram;
    edits.armLibraryPick = ArmPickForCell;
    edits.showSymbolInLibrary = ShowSymbolInLibrary;
}

QPointer<frmSymbolLibrary>& instancePointer()
{
    // A QPointer becomes null when its window is deleted, whether by destroy() or by the owning
    // main window. existing() then reports nothing and instance() makes a new window instead of
    // using a dead pointer.
    static QPointer<frmSymbolLibrary> window;
    return window;
}

int32_t frameColour(int32_t classType)
{
    return symbolLibrary().showClassColors ? ClassTypeColour(classType) : kBasicColours[0];
}

const uint8_t* libraryPictures() { return reinterpret_cast<const uint8_t*>(GETLIBPICDATAARRAYPTR()); }

void fillRect(gdi::HDC dc, int x1, int y1, int x2, int y2, int32_t colour)
{
    // Callers pass the last pixel and not the size, as in width - 1.
    RECTANGLEFILLABS(static_cast<int32_t>(dc), x1, y1, x2, y2, colour, colour, 0, 1, 0);
}

// The symbol's first-frame picture at `zoom` with its 31-unit grid's corner at (x, y).
void drawSymbolPicture(gdi::HDC dc, const rw::PTRRANGE& range, int x, int y, float zoom, bool highlighted)
{
    const uint8_t* base = libraryPictures();
    // A range without a picture, such as First 0 and Last -1, is refused here, so callers need not
    // check for it. The same test covers a picture table that has no address.
    if (!base || range.First > range.Last || range.First < 1) return;
    const int32_t colour = highlighted ? kHighlightPen : -1;
    DRAWSYMBOLFROMDATA(static_cast<int32_t>(dc), kHorizontalPlane, base, range.First, range.Last, x, y, 0, 1, -1, 0,
                       zoom, colour, colour, nullptr, 1);
}

QLabel* captionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return label;
}

QFrame* panel(const QString& name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setAutoFillBackground(true);
    return frame;
}

void setBackground(QWidget* widget, int entry)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, InterfaceColor(entry));
    widget->setPalette(palette);
}


} // namespace

// ---------------------------------------------------------------------------
// Picture1(0)
LibraryGridPicture::LibraryGridPicture(frmSymbolLibrary& owner, QWidget* parent) : QWidget(parent), owner_(owner)
{
    setObjectName(QStringLiteral("Picture1"));
    setMouseTracking(true); // the hover tool tip
}

LibraryGridPicture::~LibraryGridPicture() { releaseImage(); }

// Safe to repeat, because a zero dc_ marks that nothing is held. The earlier bitmap is selected
// back first, since GDI does not delete a bitmap that is still selected into a device context.
void LibraryGridPicture::releaseImage()
{
    if (dc_ == 0) return;
    gdi::SelectObject(dc_, previous_);
    gdi::DeleteDC(dc_);
    gdi::DeleteObject(bitmap_);
    dc_ = 0;
    bitmap_ = 0;
}

void LibraryGridPicture::fitImage()
{
    // An image that already has the right size is kept along with its drawing. The size is raised
    // to at least 1 by 1 to match the bitmap made below; otherwise an empty widget would never
    // compare equal and would get a new image on each call.
    const QImage* current = image();
    if (current && current->size() == size().expandedTo(QSize(1, 1))) return;
    releaseImage();
    dc_ = gdi::CreateCompatibleDC(0);
    bitmap_ = gdi::CreateCompatibleBitmap(dc_, std::max(width(), 1), std::max(height(), 1));
    previous_ = gdi::SelectObject(dc_, bitmap_);
    // The new image holds none of the old drawing, so the owner refits the grid and schedules a
    // redraw.
    owner_.gridResized();
}

const QImage* LibraryGridPicture::image() const { return bitmap_ != 0 ? gdi::BitmapImage(bitmap_) : nullptr; }

void LibraryGridPicture::paintEvent(QPaintEvent*)
{
    // Painting copies the finished image and draws no cells. Code that draws into dc() therefore
    // has to call update() before the result shows on screen.
    QPainter painter(this);
    if (const QImage* picture = image()) painter.drawImage(0, 0, *picture);
}

void LibraryGridPicture::mousePressEvent(QMouseEvent* event) { owner_.gridPressed(*event); }
void LibraryGridPicture::mouseMoveEvent(QMouseEvent* event) { owner_.gridMoved(*event); }
void LibraryGridPicture::mouseReleaseEvent(QMouseEvent* event) { owner_.gridReleased(*event); }

// A double click with Shift or Ctrl acts as a press; a plain one on a symbol
// opens it in the symbol editor.
void LibraryGridPicture::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // Qt delivers the second press of a quick pair as a double click and not as a press. Without
    // this branch the second of two fast Ctrl clicks would not toggle its cell.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        owner_.gridPressed(*event);
        return;
    }
    const QPoint at = event->position().toPoint();
    if (symbolLibrary().grid.hitTest(at.x(), at.y()) > 0) EditSymbol();
}

void LibraryGridPicture::wheelEvent(QWheelEvent* event) { owner_.gridWheel(*event); }

void LibraryGridPicture::resizeEvent(QResizeEvent*) { fitImage(); }

// ---------------------------------------------------------------------------
// The window
frmSymbolLibrary* frmSymbolLibrary::existing() { return instancePointer().data(); }

frmSymbolLibrary& frmSymbolLibrary::instance()
{
    if (!instancePointer()) instancePointer() = new frmSymbolLibrary(programWindow());
    return *instancePointer();
}

// The QPointer clears itself on the delete, and deleting a null pointer does nothing, so this may
// be called when there is no window.
void frmSymbolLibrary::destroy() { delete instancePointer().data(); }

void frmSymbolLibrary::ResetToolTip()
{
    if (frmSymbolLibrary* window = existing(); window && window->toolTip_) window->toolTip_->reset();
}

frmSymbolLibrary::frmSymbolLibrary(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSymbolLibrary"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    formDialogServices().resetLibraryToolTip = &frmSymbolLibrary::ResetToolTip;
    offerLibraryToEdits();
    setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    setMinimumSize(kLeastWidth, kLeastHeight);
    // The order matters from here on. ClearLibrary writes to the controls, so they must exist
    // first. The zoom held in the state has to give the cell size before anything is laid out. The
    // signals are connected after the tab bar and menus are filled, so that building them starts
    // no load or search.
    buildControls();
    toolTip_ = std::make_unique<LibraryToolTip>(*this);
    ApplyProgramFont(*this);
    ClearLibrary(false);
    SymbolLibraryState& library = symbolLibrary();
    library.SymbolLibraryRedrawPending = true;
    library.grid.box = cellBoxForZoom(library.grid.zoom);
    library.showClassColors =
        iniIsTrue(GetIniValue("", "Windows", "Symbol Library Show Class Colors", IniValue(std::string("True")), kIniText));
    BuildSymbolsToolbar();
    BuildSymbolsMainMenu();
    connectControls();
    ApplyColors();
    SetFormCaption();
    // Laid out now: a hidden window gets its resize events only when shown.
    resize(kLeastWidth + 100, kLeastHeight + 200);
    layOutControls();
}

frmSymbolLibrary::~frmSymbolLibrary() = default;

// The object names given here are more than labels. ApplyColors and layOutControls find the panels
// and captions by these names and use the result without a null check, so a name changed here must
// be changed there too.
void frmSymbolLibrary::buildControls()
{
    commandbarMainMenu = new QMenuBar(this);
    commandbarMainMenu->setObjectName(QStringLiteral("commandbarMainMenu"));
    commandbarMainMenu->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    commandbarMainMenu->setAutoFillBackground(true);
    QFrame* top = panel(QStringLiteral("picSymbolsTopBar"), this);
    top->setFrameShape(QFrame::NoFrame);
    auto* library = panel(QStringLiteral("picTextContainer1"), top);
    captionLabel(QStringLiteral("Library:"), library)->setObjectName(QStringLiteral("Label1_0"));
    ctcomboLibraries = new QComboBox(library);
    ctcomboLibraries->setObjectName(QStringLiteral("ctcomboLibraries"));
    zoomInButton = new QToolButton(top);
    zoomInButton->setObjectName(QStringLiteral("cttbSymbolsZoomIn"));
    zoomInButton->setText(QStringLiteral("+"));
    zoomInButton->setToolTip(QStringLiteral("Zoom In"));
    zoomOutButton = new QToolButton(top);
    zoomOutButton->setObjectName(QStringLiteral("cttbSymbolsZoomOut"));
    zoomOutButton->setText(QStringLiteral("-"));
    zoomOutButton->setToolTip(QStringLiteral("Zoom Out"));
    auto* selection = panel(QStringLiteral("picTextContainer0"), top);
    captionLabel(QStringLiteral("Selection:"), selection)->setObjectName(QStringLiteral("Label1_2"));
    selectionLabel = captionLabel(QString(), selection);
    selectionLabel->setObjectName(QStringLiteral("Label1_1"));

    QFrame* tabs = panel(QStringLiteral("picSymbolsTabBar"), this);
    SymbolsTabToolBar = new QTabBar(tabs);
    SymbolsTabToolBar->setObjectName(QStringLiteral("SymbolsTabToolBar"));
    SymbolsTabToolBar->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    SymbolsTabToolBar->setExpanding(false);
    SymbolsTabToolBar->setUsesScrollButtons(true);
    SymbolsTabToolBar->setDrawBase(false);

    QFrame* search = panel(QStringLiteral("picSymbolsSearch"), this);
    captionLabel(QStringLiteral("Search Words:"), search)->setObjectName(QStringLiteral("Label1_4"));
    cttbSearch = new QToolButton(search);
    cttbSearch->setObjectName(QStringLiteral("cttbSearch"));
    cttbSearch->setText(QStringLiteral("x"));
    cttbSearch->setToolTip(QStringLiteral("Clear the search words."));
    txtSymbolsSearchWords = new QLineEdit(search);
    txtSymbolsSearchWords->setObjectName(QStringLiteral("txtSymbolsSearchWords"));
    txtSymbolsSearchWords->setMaxLength(100);
    RefuseCharactersTheCodePageLacks(*txtSymbolsSearchWords);
    txtSymbolsSearchWords->setToolTip(QString::fromLatin1(kSearchTip));
    captionLabel(QStringLiteral("Search Results:"), search)->setObjectName(QStringLiteral("Label1_5"));
    lblSymbolsSearchResults = captionLabel(QString(), search);
    lblSymbolsSearchResults->setObjectName(QStringLiteral("lblSymbolsSearchResults"));

    Picture1 = new LibraryGridPicture(*this, this);
    Picture1->setFocusPolicy(Qt::ClickFocus);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    // Stays disabled until applyScrollBar gives it a range, and scrolled() ignores a disabled bar.
    VScroll1->setEnabled(false);
    timerZoom.setInterval(kZoomRepeatFirst);
    buildSelectionBorder();
}

void frmSymbolLibrary::buildSelectionBorder()
{
    ucAnimatedBorderSymbolSelection = new ucAnimatedBorder(Picture1);
    ucAnimatedBorderSymbolSelection->setObjectName(QStringLiteral("ucAnimatedBorderSymbolSelection"));
    ucAnimatedBorderSymbolSelection->hide();
    // Moves go to the grid with the border's offset added, and so do presses,
    // releases and double clicks: selecting, dragging and hovering work through it.
    const auto toGrid = [this](const QMouseEvent& event) {
        // The border lies over the selected cell as a child of the grid, so its positions count
        // from its own corner. With the border at (33, 65), a press at (5, 5) reaches the grid as
        // (38, 70). sendEvent delivers at once, which is why an event on the stack will do.
        const QPointF offset = ucAnimatedBorderSymbolSelection->pos();
        QMouseEvent moved(event.type(), event.position() + offset, event.scenePosition(), event.globalPosition(),
                          event.button(), event.buttons(), event.modifiers());
        QApplication::sendEvent(Picture1, &moved);
    };
    ucAnimatedBorderSymbolSelection->MouseDown = toGrid;
    ucAnimatedBorderSymbolSelection->MouseMove = toGrid;
    ucAnimatedBorderSymbolSelection->MouseUp = toGrid;
    ucAnimatedBorderSymbolSelection->DblClick = toGrid;
}

void frmSymbolLibrary::connectControls()
{
    // QComboBox emits activated for a choice by the user and not for setCurrentIndex, so filling
    // the chooser loads nothing. chooseLibrary emits it by hand to take this same path. The tab is
    // applied again after the load so that its words filter the new library.
    connect(ctcomboLibraries, &QComboBox::activated, this, [this](int index) {
        ResetToolTip();
        LoadLibraryProcedure(rw::le::trimRight(fromQt(ctcomboLibraries->itemText(index))), 0, false);
        SetLibraryTab(symbolLibrary().GetSelectedLibraryTabCaption());
    });
    connect(zoomInButton, &QToolButton::pressed, this, [this] { zoomButtonPressed(kLibraryZoomStep); });
    connect(zoomOutButton, &QToolButton::pressed, this, [this] { zoomButtonPressed(-kLibraryZoomStep); });
    for (QToolButton* button : {zoomInButton, zoomOutButton})
        connect(button, &QToolButton::released, this, [this] {
            timerZoom.stop();
            timerZoom.setInterval(kZoomRepeatFirst);
        });
    connect(&timerZoom, &QTimer::timeout, this, [this] { zoomTick(); });
    connect(SymbolsTabToolBar, &QTabBar::currentChanged, this, [this](int index) { tabSelected(index); });
    connect(txtSymbolsSearchWords, &QLineEdit::textChanged, this, [this] { searchWordsChanged(); });
    txtSymbolsSearchWords->installEventFilter(this);
    connect(cttbSearch, &QToolButton::clicked, this, [this] { txtSymbolsSearchWords->clear(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int value) { scrolled(value); });
}

void frmSymbolLibrary::ApplyColors()
{
    setBackground(findChild<QWidget*>(QStringLiteral("picSymbolsTabBar")), 0);
    for (const char* name : {"picSymbolsTopBar", "picTextContainer0", "picTextContainer1", "picSymbolsSearch"})
        setBackground(findChild<QWidget*>(QString::fromLatin1(name)), 1);
    setBackground(commandbarMainMenu, 1);
}

void frmSymbolLibrary::layOutControls()
{
    // Every position is worked out from the current window size, so this can run at any time after
    // buildControls. Widths that depend on the window are held to at least 1 where a narrow window
    // could make them zero or negative.
    const int w = width();
    commandbarMainMenu->setGeometry(0, 0, w, kMenuBarHeight);
    auto* top = findChild<QWidget*>(QStringLiteral("picSymbolsTopBar"));
    top->setGeometry(-1, kMenuBarHeight + 1, w + 2, kTopBarHeight);
    auto* library = findChild<QWidget*>(QStringLiteral("picTextContainer1"));
    library->setGeometry(6, 8, 220, 28);
    findChild<QWidget*>(QStringLiteral("Label1_0"))->setGeometry(0, 0, 52, 28);
    ctcomboLibraries->setGeometry(54, 2, 166, 24);
    zoomInButton->setGeometry(232, 9, 26, 26);
    zoomOutButton->setGeometry(260, 9, 26, 26);
    auto* selection = findChild<QWidget*>(QStringLiteral("picTextContainer0"));
    // The selection panel runs to 6 pixels before the right edge: in a window 700 wide it is 400
    // wide and covers 294 to 694.
    selection->setGeometry(294, 8, std::max(w - 300, 1), 28);
    findChild<QWidget*>(QStringLiteral("Label1_2"))->setGeometry(0, 0, 66, 28);
    selectionLabel->setGeometry(68, 0, std::max(selection->width() - 68, 1), 28);

    auto* tabs = findChild<QWidget*>(QStringLiteral("picSymbolsTabBar"));
    tabs->setGeometry(0, kMenuBarHeight + 1 + kTopBarHeight, w, kTabBarHeight);
    // The tab bar is set against the lower edge of its panel, so the tabs touch the search row
    // whatever height the font gives them.
    SymbolsTabToolBar->setGeometry(0, kTabBarHeight - SymbolsTabToolBar->sizeHint().height(), w,
                                   SymbolsTabToolBar->sizeHint().height());

    auto* search = findChild<QWidget*>(QStringLiteral("picSymbolsSearch"));
    search->setGeometry(-1, tabs->geometry().bottom() + 1, w + 2, kSearchRowHeight);
    auto* wordsLabel = findChild<QWidget*>(QStringLiteral("Label1_4"));
    auto* resultsLabel = findChild<QWidget*>(QStringLiteral("Label1_5"));
    const int rowTop = (kSearchRowHeight - 22) / 2;
    wordsLabel->setGeometry(6, rowTop, wordsLabel->sizeHint().width(), 22);
    cttbSearch->setGeometry(wordsLabel->geometry().right() + 6, rowTop, 22, 22);
    // The result texts are placed from the right edge and the search box gets what is left. With a
    // panel 702 wide and a caption 90 wide, resultsWidth is 220 and boxRight 472. The caption then
    // starts at 480 and the count at 573, ending 5 pixels before the panel's edge.
    const int resultsWidth = resultsLabel->sizeHint().width() + 130;
    const int boxLeft = cttbSearch->geometry().right() + 1;
    const int boxRight = search->width() - 10 - resultsWidth;
    txtSymbolsSearchWords->setGeometry(boxLeft, rowTop, std::max(boxRight - boxLeft, 1), 22);
    resultsLabel->setGeometry(boxRight + 8, rowTop, resultsLabel->sizeHint().width(), 22);
    lblSymbolsSearchResults->setGeometry(resultsLabel->geometry().right() + 4, rowTop, 124, 22);

    const int gridTop = kMenuBarHeight + kHeaderHeight;
    const int gridHeight = std::max(height() - gridTop, 1);
    Picture1->setGeometry(0, gridTop, std::max(w - kScrollBarWidth, 1), gridHeight);
    VScroll1->setGeometry(w - kScrollBarWidth, gridTop, kScrollBarWidth, gridHeight);
    // Called directly because a hidden grid gets no resize event yet. When the event does arrive,
    // fitImage finds the size unchanged and returns.
    Picture1->fitImage();
}

void frmSymbolLibrary::BuildSymbolsToolbar()
{
    SymbolLibraryState& library = symbolLibrary();
    library.tabs = tabsFromLine(LoadSymbolLibraryTabs(symbolLibraryTabsPath()));
    // Adding the first tab to an empty bar makes it current and emits currentChanged, which would
    // start a search halfway through the filling. The bar and library.tabs must hold the same tabs
    // in the same order, because one index is used for both.
    const QSignalBlocker blocker(SymbolsTabToolBar);
    while (SymbolsTabToolBar->count() > 0) SymbolsTabToolBar->removeTab(0);
    for (const LibraryTab& tab : library.tabs) SymbolsTabToolBar->addTab(toQt(tab.caption));
    library.selectedTab = 0;
    SymbolsTabToolBar->setCurrentIndex(0);
}

// ---------------------------------------------------------------------------
// Caption, zoom, drawing
void frmSymbolLibrary::SetFormCaption()
{
    const SymbolLibraryState& library = symbolLibrary();
    setWindowTitle(toQt(libraryCaption(!library.fileName.empty(), libraryName(), library.percentFull)));
}

float frmSymbolLibrary::ZoomLibraryProcedure(float zoom_value, int32_t value_type, int32_t)
{
    SymbolLibraryState& library = symbolLibrary();
    LibraryGrid& grid = library.grid;
    // The new zoom and the button states are worked out together. The buttons are set even when
    // the zoom stays the same, so they are right at either limit. Callers get the previous zoom
    // back, or 0 when nothing changed.
    const LibraryZoomChange change = libraryZoomChange(grid.zoom, zoom_value, value_type);
    zoomInButton->setEnabled(change.zoomInEnabled);
    zoomOutButton->setEnabled(change.zoomOutEnabled);
    if (!change.changes) return 0;
    const float previous = grid.zoom;
    grid.zoom = change.zoom;
    grid.box = cellBoxForZoom(change.zoom);
    programSettings().app.SymbolLibraryZoom = change.zoom;
    // The cell size was changed just above, so the grid is fitted to the picture area before the
    // scroll bar and the drawing use it.
    grid.fitTo(Picture1->width(), Picture1->height());
    grid.normalise();
    applyScrollBar();
    redrawGrid();
    // One whole cell always fits beside the scroll bar.
    const int needed = grid.box + kScrollBarWidth + 16;
    // A cell of 150 pixels needs 166 plus the scroll bar. Widening the window runs the layout
    // again, which makes a new grid image and schedules another redraw.
    if (needed > width()) resize(needed, height());
    return previous;
}

void frmSymbolLibrary::CheckForUpdate()
{
    SymbolLibraryState& library = symbolLibrary();
    if (!library.SymbolLibraryRedrawPending) return;
    // The flag is cleared before the work, so further calls from the poll return at once until
    // something asks for a redraw again.
    library.SymbolLibraryRedrawPending = false;
    library.grid.normalise();
    applyScrollBar();
    redrawGrid();
}

void frmSymbolLibrary::scheduleUpdate()
{
    symbolLibrary().SymbolLibraryRedrawPending = true;
    // The redraw waits until control returns to the event loop. Several requests in a row cost one
    // drawing, because the first timer to fire clears the flag and the others find nothing to do.
    // Passing this as the context drops the timer if the window is deleted first.
    QTimer::singleShot(0, this, [this] { CheckForUpdate(); });
}

void frmSymbolLibrary::redrawGrid()
{
    // Hides the animated border, whose place belongs to the previous view, and leaves the
    // selection as it is. Code that wants the border after a full redraw has to call markCell or
    // SetHighlightedCell afterwards.
    SetHighlightedCell(0);
    const gdi::HDC dc = Picture1->dc();
    if (dc == 0) return;
    fillRect(dc, 0, 0, Picture1->width() - 1, Picture1->height() - 1, currentDisplayScheme().Background);
    const LibraryGrid& grid = symbolLibrary().grid;
    // An empty grid has first 0, so nothing beyond the background is drawn.
    if (grid.first > 0)
        for (int32_t cell = grid.first; cell <= grid.last; ++cell) drawCell(cell);
    Picture1->update();
}

void frmSymbolLibrary::drawCell(int32_t displayPosition)
{
    const SymbolLibraryState& library = symbolLibrary();
    const gdi::HDC dc = Picture1->dc();
    int32_t x = 0, y = 0;
    const int32_t index = library.directoryIndexAt(displayPosition);
    // cellOrigin refuses positions outside the visible range, so callers may pass any position.
    if (dc == 0 || index <= 0 || !library.grid.cellOrigin(displayPosition, x, y)) return;
    const bool highlighted = library.highlighted(displayPosition);
    const int32_t box = library.grid.box;
    fillRect(dc, x, y, x + box - 1, y + box - 1, highlighted ? kHighlightFill : currentDisplayScheme().Background);
    const auto& entry = library.directory[static_cast<size_t>(index)];
    RECTANGLEABS(static_cast<int32_t>(dc), x + 1, y + 1, x + box - 2, y + box - 2, frameColour(entry.classType), 0, 1,
                 0);
    const float zoom = library.grid.zoom;
    // The picture is 31 units wide and is centred in the cell. At zoom 1.5 the width is 46.5,
    // which rounds to the even 46; in a cell of 60 the picture then starts 30 - 23 = 7 pixels in.
    const int32_t m = rw::roundHalfEven(31.0 * zoom);
    // A symbol without an entry in pictureRanges still gets its background and frame.
    if (static_cast<size_t>(index) < library.pictureRanges.size())
        drawSymbolPicture(dc, library.pictureRanges[static_cast<size_t>(index)], x + box / 2 - m / 2,
                          y + box / 2 - m / 2, zoom, highlighted);
}

template <class F> void frmSymbolLibrary::changingSelection(F&& change)
{
    // Notes which visible cells are highlighted, runs the change and then redraws the cells whose
    // highlight differs. This keeps a click or drag from redrawing the whole grid. The change must
    // not scroll the grid or alter the display list, because the two passes are matched by their
    // distance from grid.first and would then compare different symbols.
    SymbolLibraryState& library = symbolLibrary();
    const LibraryGrid& grid = library.grid;
    std::vector<bool> before;
    for (int32_t cell = grid.first; grid.first > 0 && cell <= grid.last; ++cell)
        before.push_back(library.highlighted(cell));
    change();
    bool drawn = false;
    for (int32_t cell = grid.first; grid.first > 0 && cell <= grid.last; ++cell) {
        const size_t k = static_cast<size_t>(cell - grid.first);
        // The size test covers a visible range that became longer during the change: cells without
        // an earlier value are drawn.
        if (k < before.size() && before[k] == library.highlighted(cell)) continue;
        drawCell(cell);
        drawn = true;
    }
    if (drawn) Picture1->update();
}

void frmSymbolLibrary::applyScrollBar()
{
    const LibraryScrollBar bar = symbolLibrary().grid.scrollBar();
    // setRange and setValue can emit valueChanged. The flag makes scrolled() ignore that, so
    // bringing the bar in line with the grid does not scroll and redraw it a second time. The
    // range is set before the value because the bar limits a value to its current range.
    settingScrollBar_ = true;
    VScroll1->setEnabled(false);
    VScroll1->setRange(0, bar.maximum);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);
    VScroll1->setValue(bar.value);
    VScroll1->setEnabled(bar.enabled);
    settingScrollBar_ = false;
}

void frmSymbolLibrary::scrolled(int value)
{
    if (settingScrollBar_ || !VScroll1->isEnabled()) return;
    ResetToolTip();
    symbolLibrary().grid.scrollTo(value);
    redrawGrid();
}

void frmSymbolLibrary::EnsureCellVisible(int32_t cell_index)
{
    const int32_t value = symbolLibrary().grid.scrollValueShowing(cell_index);
    // A negative value means there is nothing to scroll to, and the view stays as it is.
    if (value < 0) return;
    symbolLibrary().grid.scrollTo(value);
    applyScrollBar();
    redrawGrid();
}

// ---------------------------------------------------------------------------
// Selection
void frmSymbolLibrary::SetHighlightedCell(int32_t display_pointer)
{
    // The argument has three meanings. A negative one empties the multiple selection and hides the
    // border, 0 just hides the border, and a positive one selects that display position and marks
    // it. The first two leave the name and picture of the selected symbol alone.
    SymbolLibraryState& library = symbolLibrary();
    if (display_pointer < 0) changingSelection([&] { library.selection.resetMultiple(); });
    if (display_pointer <= 0) {
        ucAnimatedBorderSymbolSelection->hide();
        return;
    }
    changingSelection([&] { selectCell(library, display_pointer); });
    markCell(display_pointer);
    DisplaySelectedSymbolName();
    DisplaySelectedSymbolPicture();
}

void frmSymbolLibrary::markCell(int32_t displayPosition)
{
    ucAnimatedBorder& border = *ucAnimatedBorderSymbolSelection;
    int32_t x = 0, y = 0;
    // A cell scrolled out of view has no origin, so its border is hidden instead of being left
    // over another symbol.
    if (!symbolLibrary().grid.cellOrigin(displayPosition, x, y)) {
        border.hide();
        return;
    }
    constexpr int32_t kBlack = 0, kWhite = 0xFFFFFF;
    border.setAnimationSpeed(72);
    border.setBorderSize(4);
    border.setBorderForeColor(kBlack);
    border.setBorderBackColor(kWhite);
    border.setBackgroundColor(kWhite);
    border.setBorderObjectHeight(2);
    border.setBorderObjectWidth(5);
    border.setBorderObjectOffset(7);
    // The device context is passed again on each call because fitImage replaces it whenever the
    // grid changes size; one kept from earlier could already be deleted.
    border.setParentHdc(Picture1->dc());
    border.setParentHwnd(Picture1);
    const int32_t box = symbolLibrary().grid.box;
    border.setGeometry(x + 1, y + 1, box, box);
    // Comes after the device context and the geometry are set. Callers have redrawn the cell by
    // then, since changingSelection finishes before markCell starts.
    border.RefreshBackground();
    border.setAnimationEnabled(true);
    border.show();
}

void frmSymbolLibrary::ResetCopySelections(bool reset_cell)
{
    LibrarySelectionState& selection = symbolLibrary().selection;
    // With reset_cell false the highlights stay on screen until the next redraw, which suits
    // callers that redraw anyway.
    if (reset_cell) changingSelection([&] { selection.resetMultiple(); });
    else selection.resetMultiple();
}

int32_t frmSymbolLibrary::AddCopyHighlight(int32_t display_pointer)
{
    // Positions below 1 give -1 without touching the selection; otherwise the result is the one
    // from selection.add.
    if (display_pointer < 1) return -1;
    SymbolLibraryState& library = symbolLibrary();
    int32_t result = 0;
    changingSelection([&] { result = library.selection.add(library.directoryIndexAt(display_pointer)); });
    return result;
}

void frmSymbolLibrary::RemoveCopyHighlight(int32_t display_pointer)
{
    SymbolLibraryState& library = symbolLibrary();
    changingSelection([&] { library.selection.remove(library.directoryIndexAt(display_pointer)); });
}

void frmSymbolLibrary::DisplaySelectedSymbolName()
{
    const SymbolLibraryState& library = symbolLibrary();
    const int32_t index = library.selection.selected();
    // The index is checked against the directory because the selection is a plain number and does
    // not follow when the directory is replaced by a shorter one.
    const bool named = index > 0 && index < static_cast<int32_t>(library.directory.size());
    selectionLabel->setText(named ? toQt(library.directory[static_cast<size_t>(index)].name) : QString());
}

void frmSymbolLibrary::DisplaySelectedSymbolPicture()
{
    const CurrentSymbolBox& box = currentSymbolBox();
    const std::optional<QSize> boxSize = box.size ? box.size() : std::nullopt;
    // Returns before any drawing object is created, so there is nothing to release on this path.
    // It also covers the time before the main window has set up its box.
    if (!boxSize || !box.show) return;
    const SymbolLibraryState& library = symbolLibrary();
    const QSize size = boxSize->expandedTo(QSize(1, 1));
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(dc, size.width(), size.height());
    const gdi::HGDIOBJ previous = gdi::SelectObject(dc, bitmap);
    fillRect(dc, 0, 0, size.width() - 1, size.height() - 1, currentDisplayScheme().Background);
    const int32_t index = library.selection.selected();
    if (index > 0 && static_cast<size_t>(index) < library.pictureRanges.size()) {
        const int32_t twips = static_cast<int32_t>(LayoutTwipsPerPixel().x);
        drawSymbolPicture(dc, library.pictureRanges[static_cast<size_t>(index)], 3, 3,
                          currentSymbolPictureScale(twips), false);
    }
    // The QImage is copied before the bitmap is deleted. The copy keeps the pixel data alive, so
    // the receiver may hold on to it.
    const QImage picture = *gdi::BitmapImage(bitmap);
    gdi::SelectObject(dc, previous);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bitmap);
    box.show(picture);
}

// ---------------------------------------------------------------------------
// Loading, tabs and search
void frmSymbolLibrary::fillLibraryChooser()
{
    const QSignalBlocker blocker(ctcomboLibraries);
    ctcomboLibraries->clear();
    const std::string folder = libraryFolder();
    for (const std::string& name : libraryNamesIn(folder)) ctcomboLibraries->addItem(toQt(name));
    // Adding the first item to an empty combo box makes it current. Setting -1 undoes that, so
    // menuInput does not report a library as chosen before one is.
    ctcomboLibraries->setCurrentIndex(-1);
}

void frmSymbolLibrary::chooseLibrary(const std::string& name)
{
    if (ctcomboLibraries->count() == 0) return;
    // MatchFixedString ignores case unless told otherwise. A name that is not in the list falls
    // back to the last entry: with three libraries listed, an unknown name selects index 2.
    int index = ctcomboLibraries->findText(toQt(rw::le::trim(name)), Qt::MatchFixedString);
    if (index < 0) index = ctcomboLibraries->count() - 1;
    {
        const QSignalBlocker blocker(ctcomboLibraries);
        ctcomboLibraries->setCurrentIndex(index);
    }
    // setCurrentIndex does not emit activated, so the signal is sent by hand. The connected
    // handler runs at once, and the library has been loaded, or has failed to load, when this
    // returns.
    emit ctcomboLibraries->activated(index);
}

void frmSymbolLibrary::LoadLibraryProcedure(const std::string& file_string, int32_t load_type, bool no_progressbar)
{
    if (file_string.empty()) return;
    SymbolLibraryState& library = symbolLibrary();
    ResetToolTip();
    // Override cursors form a stack, so this call needs one matching restore on each way out. A
    // new early return after this point must restore the cursor and reset loading_.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    library.selection.resetMultiple();
    const std::string folder = libraryFolder();
    // For load type 0 file_string is a library name and its file is looked up. For any other type
    // it is a file name, and one that is no library of the folder leaves the shown library
    // unchanged.
    if (load_type == 0) {
        setShownLibrary(file_string, libraryFileNamed(file_string, folder));
    } else if (const std::string name = libraryNameOfFile(folder, file_string); !name.empty()) {
        setShownLibrary(name, file_string);
    }
    // While this is set, a menu that opens gets the reduced loading states instead of the normal
    // ones.
    loading_ = true;
    setLibraryMenusEnabled(false);
    txtSymbolsSearchWords->setEnabled(false);
    zoomInButton->setEnabled(false);
    zoomOutButton->setEnabled(false);
    applyScrollBar();
    VScroll1->setEnabled(false);
    if (library.fileName.empty()) {
        // The loading flag and the cursor are put back before the message box, so the user does
        // not answer it under a wait cursor. ClearLibrary then fills the chooser again, in case
        // the list no longer matches the folder.
        loading_ = false;
        QApplication::restoreOverrideCursor();
        showLibraryMessage("The library '" + rw::codepage::toUpper(file_string) + "' cannot be found.",
                           msgbox::kIconWarning);
        ClearLibrary(true);
        return;
    }
    ctcomboLibraries->setEnabled(false);
    // These values mean that nothing is shown, which makes the load below count as a fresh one.
    // Without them it would try to keep the scroll position and selection of the previous library.
    library.grid.first = 0;
    library.grid.last = -1;
    library.selection.list.front() = 0;

    std::unique_ptr<frmStatusBar> progress;
    if (!no_progressbar) {
        progress = LibraryProgressWindow("Loading Symbol Library", programWindow());
        progress->ShowWithoutActivating();
    }
    const bool upgraded = upgradeIfOld(folder, library.fileName);
    // The sink holds a reference to the local progress pointer, so it must not be kept beyond this
    // call. Without a progress window it does nothing.
    const ProgressSink sink = [&progress](double percent) {
        if (progress) progress->SetCurrentValue(static_cast<float>(percent), 0);
    };
    // A failed upgrade skips the load altogether. The start value of -1 turns progress reports off
    // when there is no progress window.
    if (upgraded && LoadLibraryInSymbolLibrary(nullptr, no_progressbar ? -1 : 0, 100, sink) == kLibraryLoaded &&
        !library.fileName.empty()) {
        setLibraryMenusEnabled(true);
        txtSymbolsSearchWords->setEnabled(true);
        // Asks for a change to the zoom already in use, just to learn which buttons that zoom
        // allows; both were disabled for the load.
        const LibraryZoomChange buttons = libraryZoomChange(library.grid.zoom, library.grid.zoom, kZoomAbsolute);
        zoomInButton->setEnabled(buttons.zoomInEnabled);
        zoomOutButton->setEnabled(buttons.zoomOutEnabled);
        library.selection.resetMultiple();
        // Display position 1 is the first match of the search, and not necessarily the first entry
        // in the directory.
        if (library.grid.displayTotal > 0) SetHighlightedCell(1);
        else library.selection.list.front() = 0;
    }
    if (progress) progress->Unload();
    loading_ = false;
    QApplication::restoreOverrideCursor();
    ctcomboLibraries->setEnabled(true);
    Picture1->update();
}

int32_t frmSymbolLibrary::LoadLibraryInSymbolLibrary(std::FILE* fh, int32_t start_percent, int32_t total_percent,
                                                     const ProgressSink& progress)
{
    SymbolLibraryState& library = symbolLibrary();
    // The qualifier picks the free function, because the bare name would find this member. What
    // follows also runs after a failed load, so that the cleared state reaches the grid, the
    // labels and the caption.
    const int32_t result = relaywright::LoadLibraryInSymbolLibrary(
        fh, start_percent, total_percent, fromQt(txtSymbolsSearchWords->text()), progress);
    library.grid.fitTo(Picture1->width(), Picture1->height());
    library.grid.normalise();
    applyScrollBar();
    redrawGrid();
    DisplaySelectedSymbolName();
    DisplaySelectedSymbolPicture();
    showResultCount();
    SetFormCaption();
    return result;
}

void frmSymbolLibrary::ClearLibrary(bool load_list)
{
    // The file name goes first because an empty one is how the caption, the result count, the
    // menus and the mouse handling know that no library is loaded.
    symbolLibrary().fileName.clear();
    ClearLibraryState();
    setLibraryMenusEnabled(false);
    applyScrollBar();
    redrawGrid();
    DisplaySelectedSymbolName();
    DisplaySelectedSymbolPicture();
    lblSymbolsSearchResults->clear();
    if (load_list) {
        fillLibraryChooser();
    } else {
        // The constructor passes false and gets an empty chooser; start-up fills it later.
        const QSignalBlocker blocker(ctcomboLibraries);
        ctcomboLibraries->clear();
    }
    SetFormCaption();
}

void frmSymbolLibrary::SetLibraryTab(const std::string& tab_caption)
{
    SymbolLibraryState& library = symbolLibrary();
    const int32_t index = FindSymbolLibraryTabByCaption(library.tabs, tab_caption);
    // An unknown caption changes nothing, so the earlier tab stays selected and recorded.
    if (index < 0) return;
    // The new tab must be selected before the search runs, because searchWordsChanged stores the
    // words of the box in the selected tab. In the other order the previous tab would receive the
    // new tab's words.
    library.selectedTab = index;
    symbolLibraryWindowRecord().selectedTab = library.tabs[static_cast<size_t>(index)].caption;
    // Keeps setText from starting a search through textChanged. The search is then called once by
    // hand, because setText emits nothing when the words are the same, and the new caption or a
    // newly loaded library still needs its filter.
    settingSearchBox_ = true;
    {
        const QSignalBlocker blocker(SymbolsTabToolBar);
        SymbolsTabToolBar->setCurrentIndex(index);
    }
    txtSymbolsSearchWords->setText(toQt(rw::le::trim(library.tabs[static_cast<size_t>(index)].words)));
    settingSearchBox_ = false;
    searchWordsChanged();
}

void frmSymbolLibrary::tabSelected(int index)
{
    const auto& tabs = symbolLibrary().tabs;
    // Qt reports -1 when the bar has no tabs left, and the range test ignores it.
    if (index >= 0 && index < static_cast<int>(tabs.size())) SetLibraryTab(tabs[static_cast<size_t>(index)].caption);
}

void frmSymbolLibrary::searchWordsChanged()
{
    if (settingSearchBox_) return;
    SymbolLibraryState& library = symbolLibrary();
    library.selection.resetMultiple();
    const std::string typed = rw::le::trim(fromQt(txtSymbolsSearchWords->text()));
    // The compared beginning is 38 characters long, hence the size test above 37. "New Symbols for
    // Relaywright Version 12.3" matches, and the same name with 11 does not. Case plays no part
    // because the name is in capitals by then.
    const std::string name = rw::codepage::toUpper(libraryName());
    const bool newerLibrary = name == "ALL SYMBOLS" ||
                              (name.size() > 37 && name.compare(0, 38, "NEW SYMBOLS FOR RELAYWRIGHT VERSION 12") == 0);
    const std::string general = GeneralSettingsFile();
    // The notice appears while the stored result is 1 and is switched off by the 0 written after
    // it. The visibility test keeps it from popping up while start-up fills a hidden window.
    if (isVisible() && isEnabled() && !newerLibrary && !library.fileName.empty() &&
        iniInt(GetIniValue(general, "Older Symbol Library Search Message", "Result", IniValue(0.0), kIniNumber, 0,
                           1)) == 1) {
        ShowMessageBox("The symbol libraries that were created with Relaywright programs prior to version 11, do not "
                       "support the new search word feature.\n\nBecause of that, we have combined all of the older "
                       "symbol libraries that we had supplied previously, in a new library called 'All Symbols'.\n\n"
                       "If you have custom symbols in the older libraries, then simply copy the symbols from the "
                       "older library to the new 'All Symbols' library. After which you can add custom search words "
                       "to each of your custom symbols in the symbol property screen found in the 'Symbol Editor'.",
                       msgbox::kOk | msgbox::kIconInformation, "Symbol Library Search Words", this, "", 0, nullptr, 0,
                       kMessageMaxWidth);
        WriteIniValue(general, "Older Symbol Library Search Message", "Result", "0");
    }
    // The words are kept on the tab as they are typed, so they come back when the tab is selected
    // again and are there when the tabs are saved.
    if (library.selectedTab >= 0 && library.selectedTab < static_cast<int32_t>(library.tabs.size()))
        library.tabs[static_cast<size_t>(library.selectedTab)].words = keepableTabWords(typed);
    // Passing true moves the selection to the first match on each change of the words, which goes
    // with the scroll to the top below.
    applySearchExpression(library, typingSearchExpression(library.GetSelectedLibraryTabCaption(), typed), true);
    showResultCount();
    library.grid.fitTo(Picture1->width(), Picture1->height());
    library.grid.normalise();
    library.grid.scrollTo(0);
    applyScrollBar();
    redrawGrid();
    DisplaySelectedSymbolName();
    DisplaySelectedSymbolPicture();
}

void frmSymbolLibrary::showResultCount()
{
    const SymbolLibraryState& library = symbolLibrary();
    // An empty label tells a missing library from a search that found 0 symbols.
    if (library.fileName.empty()) {
        lblSymbolsSearchResults->clear();
        return;
    }
    const int32_t count = library.grid.displayTotal;
    lblSymbolsSearchResults->setText(count == 1 ? QStringLiteral("1 symbol found")
                                                : QStringLiteral("%1 symbols found").arg(count));
}

// ---------------------------------------------------------------------------
// Zoom buttons
void frmSymbolLibrary::zoomButtonPressed(float step)
{
    // The first step is taken on the press itself. The timer then waits 500 ms, so a short click
    // zooms once.
    zoomStep_ = step;
    ZoomLibraryProcedure(step, kZoomByStep, 0);
    zoomRepeating_ = false;
    timerZoom.setInterval(kZoomRepeatFirst);
    timerZoom.start();
}

void frmSymbolLibrary::zoomTick()
{
    // The first tick changes the pace and does not zoom. With the button held from 0 ms, the steps
    // come at 0, then at about 550, 600 and 650 ms, as long as redrawing keeps up.
    if (!zoomRepeating_) {
        zoomRepeating_ = true;
        timerZoom.setInterval(kZoomRepeatNext);
        return;
    }
    QToolButton* button = zoomStep_ > 0 ? zoomInButton : zoomOutButton;
    // Also ends the repeat when the zoom reaches its limit, which disables the button, or when the
    // pointer leaves the button while it is held.
    if (!button->isEnabled() || !button->isDown()) {
        timerZoom.stop();
        timerZoom.setInterval(kZoomRepeatFirst);
        return;
    }
    ZoomLibraryProcedure(zoomStep_, kZoomByStep, 0);
}

// ---------------------------------------------------------------------------
// The grid's mouse and wheel
void frmSymbolLibrary::gridPressed(QMouseEvent& event)
{
    ResetToolTip();
    const SymbolLibraryState& library = symbolLibrary();
    if (event.button() != Qt::LeftButton || library.fileName.empty() || library.grid.displayTotal <= 0) return;
    // lastHandledCell_ tracks the press: 0 means none is being followed, -1 a press that hit no
    // cell, and a positive value the last display position handled. Resetting it lets a second
    // press on the same cell count again.
    lastHandledCell_ = 0;
    handleGridCell(event);
}

void frmSymbolLibrary::gridMoved(QMouseEvent& event)
{
    // A drag continues only from a press this window accepted. The tool tip follows the pointer
    // while no button is down.
    if ((event.buttons() & Qt::LeftButton) && lastHandledCell_ != 0) handleGridCell(event);
    else if (event.buttons() == Qt::NoButton) toolTip_->moved(event.position().toPoint());
}

void frmSymbolLibrary::handleGridCell(QMouseEvent& event)
{
    const Qt::KeyboardModifiers keys = event.modifiers();
    const bool shift = keys.testFlag(Qt::ShiftModifier), ctrl = keys.testFlag(Qt::ControlModifier);
    // Shift and Ctrl together do nothing. On a fresh press lastHandledCell_ stays 0, so the drag
    // that follows is ignored as well.
    if (shift && ctrl) return;
    SymbolLibraryState& library = symbolLibrary();
    const QPoint at = event.position().toPoint();
    const int32_t cell = library.grid.hitTest(at.x(), at.y());
    if (cell <= 0) {
        // The -1 lets a drag that began in a gap start selecting once it reaches a cell, while the
        // release still sees that no cell was hit.
        if (lastHandledCell_ == 0) lastHandledCell_ = -1; // the press went to no cell
        return;
    }
    // Moves within one cell must not be handled again; with Ctrl held, each small movement would
    // switch the cell on and off.
    if (cell == lastHandledCell_) return;
    changingSelection([&] { pressCell(library, cell, shift, ctrl); });
    // Shift and Ctrl leave the selected symbol as it was, so the border, the name and the picture
    // need no change.
    if (!shift && !ctrl) {
        markCell(cell);
        DisplaySelectedSymbolName();
        DisplaySelectedSymbolPicture();
    }
    lastHandledCell_ = cell;
}

void frmSymbolLibrary::gridReleased(QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton) return;
    SymbolLibraryState& library = symbolLibrary();
    const bool shift = event.modifiers().testFlag(Qt::ShiftModifier);
    const bool ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    // changeEvent sets the pick to 0 when the window becomes active, so the release sets it again
    // from the last cell handled. After a Ctrl release it is left alone.
    if (lastHandledCell_ > 0 && !ctrl) library.selection.PickedSymbol = library.directoryIndexAt(lastHandledCell_);
    lastHandledCell_ = 0;
    if (shift || !library.PickPending) return;
    // The cell is copied first because finishPickForCell clears AutoSetRung. That call also clears
    // PickPending before the window is hidden, so the loss of focus does not end the pick a second
    // time. The window closes even when nothing was placed.
    const int32_t rung = library.AutoSetRung, plane = library.AutoSetHorzVert, column = library.AutoSetCol;
    if (finishPickForCell(library)) placePickedSymbol(rung, plane, column);
    ShowSymbolLibraryWindow(0);
}

void frmSymbolLibrary::gridWheel(QWheelEvent& event)
{
    // The counter is static so that its state carries over between wheel events. A result of 0
    // leaves the view alone, though the event still counts as handled.
    static WheelNotches notches;
    ResetToolTip();
    const int turned = notches.add(event.angleDelta().y());
    event.accept();
    if (turned == 0) return;
    if (event.modifiers().testFlag(Qt::ControlModifier)) {
        ZoomLibraryProcedure(kLibraryZoomStep * static_cast<float>(turned), kZoomByStep, 0);
    } else if (VScroll1->isEnabled()) {
        // Turning the wheel up is positive and lowers the value: from 3, two notches up give 1 and
        // five give 0. The new value reaches the grid through scrolled(), and at either end, where
        // the value does not change, nothing is redrawn.
        VScroll1->setValue(std::clamp(VScroll1->value() - turned, VScroll1->minimum(), VScroll1->maximum()));
    }
}

void frmSymbolLibrary::gridResized()
{
    SymbolLibraryState& library = symbolLibrary();
    // The fit is done at once so that the state matches the new size, while the drawing waits,
    // because this is called in the middle of a layout.
    library.grid.fitTo(Picture1->width(), Picture1->height());
    scheduleUpdate();
}

// ---------------------------------------------------------------------------
// Window events
void frmSymbolLibrary::resizeEvent(QResizeEvent*)
{
    layOutControls();
    recordPlacement();
}

void frmSymbolLibrary::moveEvent(QMoveEvent*) { recordPlacement(); }

void frmSymbolLibrary::recordPlacement()
{
    // Moves and resizes made by start-up itself are not recorded here; SetUpSymbolLibraryWindow
    // stores the result of those. Afterwards, at 15 twips per pixel, a window at x 100 is stored
    // as 1500.
    if (!programState().StartupCompleted) return;
    const TwipsPerPixel& tpp = LayoutTwipsPerPixel();
    // As the start-up places it: move() to the position, resize() to the size.
    auto& record = symbolLibraryWindowRecord();
    record.left = static_cast<float>(x() * tpp.x);
    record.top = static_cast<float>(y() * tpp.y);
    record.width = static_cast<float>(width() * tpp.x);
    record.height = static_cast<float>(height() * tpp.y);
}

void frmSymbolLibrary::closeEvent(QCloseEvent* event)
{
    if (closingForGood_) {
        QWidget::closeEvent(event);
        return;
    }
    // The close button hides the window instead of closing it, so the loaded library and the
    // selection survive. Going through ShowSymbolLibraryWindow also unchecks the menu item and
    // updates the record.
    event->ignore();
    ShowSymbolLibraryWindow(0);
}

void frmSymbolLibrary::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    LibrarySelectionState& selection = symbolLibrary().selection;
    // Becoming active starts a new pick at 0. Losing focus with the pick still 0 turns it into -1,
    // so a reader can tell that the window was left without a choice; a pick above 0 is kept.
    if (isActiveWindow()) {
        selection.PickedSymbol = 0;
        return;
    }
    ResetToolTip();
    if (selection.PickedSymbol == 0) selection.PickedSymbol = -1;
    if (symbolLibrary().PickPending && isVisible()) {
        // Both fields are cleared before the hide, because hiding activates the main window and
        // can bring another activation change back to this handler.
        symbolLibrary().PickPending = false;
        symbolLibrary().AutoSetRung = 0;
        ShowSymbolLibraryWindow(0);
    }
}

void frmSymbolLibrary::keyPressEvent(QKeyEvent* event)
{
    // Escape is used up here just while a multiple selection is active; otherwise the key takes
    // its normal course.
    if (event->key() == Qt::Key_Escape && symbolLibrary().selection.MultipleSelectionActive) {
        ResetCopySelections(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// Menus and keys
std::unique_ptr<frmStatusBar> LibraryProgressWindow(const std::string& caption, QWidget* owner)
{
    // The caller owns the window returned and has to show it and unload it. It is centred and set
    // to 0 percent but not yet visible.
    auto progress = std::make_unique<frmStatusBar>(owner);
    progress->SetCaption(caption);
    progress->SetStyle(1);
    progress->SetWidth(6000);
    progress->SetDescriptionText2("", 0);
    progress->SetTextColor(InterfaceColor(6));
    progress->SetFillColor(InterfaceColor(5));
    progress->SetBackColor(InterfaceColor(4));
    progress->SetCurrentValue(0, 0);
    progress->CenterForm(programWindow());
    return progress;
}

namespace {

QString itemText(const std::string& caption, const char* key)
{
    QString text = QString::fromLatin1(caption.c_str());
    // Qt shows the text after a tab character in the shortcut column of a menu without registering
    // a key for it.
    if (key && *key) text += QStringLiteral("\t") + QString::fromLatin1(key);
    return text;
}

} // namespace

void frmSymbolLibrary::BuildSymbolsMainMenu()
{
    namespace lm = librarymenu;
    for (const lm::Menu& entry : lm::menus()) {
        QMenu* popup = commandbarMainMenu->addMenu(QString::fromLatin1(entry.caption));
        popup->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
        // The menus are built before the items, because the loop below fetches each item's menu
        // from this map and uses the pointer unchecked. An item naming a menu that is not listed
        // would dereference null.
        menus_[entry.id] = popup;
        popup->menuAction()->setData(entry.id);
        connect(popup, &QMenu::aboutToShow, this, [this, id = entry.id] { SymbolLibraryMenuOpening(id); });
        connect(popup, &QMenu::hovered, this, [popup](QAction* action) {
            activeHelpHover().libraryMenu.highlight(action->data().toInt(), popup);
        });
    }
    for (const lm::Item& entry : lm::items()) {
        QMenu* popup = menus_[entry.menu];
        if (entry.beginsGroup && !popup->isEmpty()) popup->addSeparator();
        QAction* action = popup->addAction(itemText(entry.caption, entry.key));
        action->setCheckable(entry.checkable);
        action->setData(entry.id);
        menuItems_[entry.id] = action;
        connect(action, &QAction::triggered, this, [this, id = entry.id] { RunLibraryMenuCommand(*this, id); });
        // An empty key string means no shortcut. The pointer itself is dereferenced, so an entry
        // must not hold a null key.
        if (!*entry.key) continue;
        // The keys are shortcuts of their own: each command checks its rules
        // when it runs, whatever its item showed when its menu last opened.
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(entry.key)), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, id = entry.id] { RunLibraryMenuCommand(*this, id); });
        keyBindings_.push_back(shortcut);
    }
}

QAction* frmSymbolLibrary::menuItem(int32_t id) const
{
    const auto found = menuItems_.find(id);
    return found == menuItems_.end() ? nullptr : found->second;
}

QMenu* frmSymbolLibrary::menu(int32_t id) const
{
    const auto found = menus_.find(id);
    return found == menus_.end() ? nullptr : found->second;
}

librarymenu::MenuInput frmSymbolLibrary::menuInput() const
{
    const SymbolLibraryState& library = symbolLibrary();
    librarymenu::MenuInput in;
    in.libraryChosen = ctcomboLibraries->currentIndex() >= 0;
    in.libraryName = library.fileName.empty() ? std::string() : libraryName();
    in.symbolCount = library.symbolCount;
    in.defaultFolder = isDefaultLibraryFolder();
    // Element 0 of the list is the selected symbol and not part of the multiple selection, hence
    // the 1 taken off: a list of four elements means three symbols.
    in.selectionCount = static_cast<int32_t>(library.selection.list.size()) - 1;
    in.symbolSelected = library.selection.selected() > 0;
    in.cellsShown = library.grid.displayTotal;
    in.clipboardFilled = LibraryClipboardFilled();
    in.showClassColors = library.showClassColors;
    in.tabCount = static_cast<int32_t>(library.tabs.size());
    in.allTabSelected = rw::codepage::equalsNoCase(rw::le::trim(library.GetSelectedLibraryTabCaption()), "All");
    return in;
}

bool frmSymbolLibrary::libraryMenuEnabled(int32_t menuId) const
{
    const QMenu* popup = menu(menuId);
    return popup && popup->menuAction()->isEnabled();
}

void frmSymbolLibrary::setLibraryMenusEnabled(bool on)
{
    namespace lm = librarymenu;
    // Menus that are not built yet are passed over, which ClearLibrary relies on when the
    // constructor calls it.
    for (int32_t id : {lm::kEditMenu, lm::kViewMenu, lm::kTabsMenu})
        if (QMenu* popup = menu(id)) popup->menuAction()->setEnabled(on);
}

void frmSymbolLibrary::applyMenuStates(const std::vector<librarymenu::ItemState>& states)
{
    for (const librarymenu::ItemState& state : states) {
        // Menus and items are looked up by the same kind of id, menus first, so an item must not
        // share its id with a menu; its state would go to the menu instead.
        if (QMenu* popup = menu(state.id)) {
            popup->menuAction()->setEnabled(state.enabled);
            continue;
        }
        QAction* action = menuItem(state.id);
        if (!action) continue;
        action->setEnabled(state.enabled);
        // setText replaces the whole text, so the key part has to be added again. A state without
        // a caption or check mark leaves the present one in place. setChecked does not emit
        // triggered, so no command runs from here.
        if (state.caption) action->setText(itemText(*state.caption, librarymenu::item(state.id)->key));
        if (state.checked) action->setChecked(*state.checked);
    }
}

void frmSymbolLibrary::SymbolLibraryMenuOpening(int32_t menuId)
{
    // The active help learns the menu and its popup window.
    if (QMenu* popup = menu(menuId)) activeHelpHover().libraryMenu.highlight(menuId, popup);
    if (loading_) applyMenuStates(librarymenu::loadingStates(isDefaultLibraryFolder()));
    else applyMenuStates(librarymenu::menuStates(menuId, menuInput()));
}

void frmSymbolLibrary::SetLibraryKeyBindings(bool on)
{
    for (QShortcut* shortcut : keyBindings_) shortcut->setEnabled(on);
}

bool frmSymbolLibrary::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSymbolsSearchWords && event->type() == QEvent::FocusIn) {
        // The library's shortcuts are switched off while the search box has the focus, so that
        // keys they share with text editing reach the box. The text is selected from a timer
        // because a click gives the focus first and then sets the cursor, which would undo a
        // selection made here.
        SetLibraryKeyBindings(false);
        QTimer::singleShot(0, txtSymbolsSearchWords, [box = txtSymbolsSearchWords] { box->selectAll(); });
    } else if (watched == txtSymbolsSearchWords && event->type() == QEvent::FocusOut) {
        SetLibraryKeyBindings(true);
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// What the commands change
void frmSymbolLibrary::reloadLibrary() { LoadLibraryInSymbolLibrary(nullptr, -1, 0); }

void frmSymbolLibrary::SelectAllShown()
{
    SymbolLibraryState& library = symbolLibrary();
    changingSelection([&] {
        library.selection.resetMultiple();
        // Takes in all positions the search found, including those scrolled out of view. The
        // active flag is what lets Escape clear the selection afterwards.
        for (int32_t cell = 1; cell <= library.grid.displayTotal; ++cell)
            library.selection.add(library.directoryIndexAt(cell));
        library.selection.MultipleSelectionActive = true;
    });
}

void frmSymbolLibrary::addLibraryTab(const std::string& caption)
{
    // The tab goes into the state and the bar together, so their indices keep matching. The new
    // tab is not selected here.
    symbolLibrary().tabs.push_back({caption, ""});
    const QSignalBlocker blocker(SymbolsTabToolBar);
    SymbolsTabToolBar->addTab(toQt(caption));
}

void frmSymbolLibrary::renameLibraryTab(int32_t index, const std::string& caption)
{
    auto& tabs = symbolLibrary().tabs;
    if (index < 0 || index >= static_cast<int32_t>(tabs.size())) return;
    tabs[static_cast<size_t>(index)].caption = caption;
    SymbolsTabToolBar->setTabText(index, toQt(caption));
    // Selects the renamed tab, which also stores its new caption in the window record and runs its
    // search again.
    SetLibraryTab(caption);
}

void frmSymbolLibrary::deleteLibraryTab(int32_t index)
{
    auto& tabs = symbolLibrary().tabs;
    if (index < 0 || index >= static_cast<int32_t>(tabs.size())) return;
    tabs.erase(tabs.begin() + index);
    {
        // Removing a tab can make the bar choose another current tab. The signal is blocked
        // because library.selectedTab still holds the index from before the removal. The bar's
        // choice is then applied through SetLibraryTab, which sets that index before it touches
        // any words.
        const QSignalBlocker blocker(SymbolsTabToolBar);
        SymbolsTabToolBar->removeTab(index);
    }
    // With no tabs left the bar reports -1, which becomes 0 and then fails the size test, so no
    // tab is selected.
    const int current = std::max(SymbolsTabToolBar->currentIndex(), 0);
    if (current < static_cast<int>(tabs.size())) SetLibraryTab(tabs[static_cast<size_t>(current)].caption);
}

} // namespace relaywright
