/*
 * Runs the modal browser in which the user picks a folder or a file to open or save. Setup fills
 * the window through prepare, which takes the mode, the saved window settings and the starting
 * folder in that order, and then waits in exec until the window closes. The folder tree feeds the
 * file list, the list and the name box keep each other in step, and UpdateOkButton judges the
 * accept button again after such changes. The result is left in the PRV_ members, which
 * ShowFileBrowser copies out. CustomSettings has to be called before Setup if the custom mode is
 * to use its values.
 */
#include "app/options/file_browser.h"

#include "app/circuit/panel_buttons_window.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/editing/position_window.h"
#include "app/options/file_browser_panes.h"
#include "app/options/file_preview.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "app/symbols/symbol_library_window.h"
#include "app/text/qt_text.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

namespace relaywright {

namespace {

constexpr const char* kSection = "Browser";
constexpr int kMaxNameLength = 250;
constexpr int kViewButtonSize = 25;
constexpr int kTypeListWidth = 230;
constexpr int kLabelWidth = 58;
// Interface colour entries the browser paints with.
constexpr int kColourFace = 0, kColourBar = 1, kColourDragged = 9, kColourHoverText = 11, kColourBarHover = 15;

// A "Browser" key as a whole number between its bounds.
int browserKey(std::string_view key, double fallback, double least, double most)
{
    // An upper bound taken from the screen or window can fall below the lower one when there is
    // little room. Raising it to the lower bound makes the range a single value instead of an
    // inverted one.
    return iniInt(GetIniValue("", kSection, key, fallback, kIniNumber, least, std::max(least, most)));
}

QSize screenTwips()
{
    // Without a primary screen, 1024 by 768 pixels stand in, so the limits worked out from this
    // size stay usable.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize pixels = screen ? screen->size() : QSize(1024, 768);
    return pixels * kTwipsPerPixel;
}

// The pictures on the view buttons, drawn rather than shipped.
QIcon viewStyleIcon(int32_t style)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(QColor(90, 130, 200));
    switch (style) {
    case viewstyle::kLargeIcons:
        for (int x : {1, 9})
            for (int y : {1, 9}) painter.drawRect(x, y, 5, 5);
        break;
    case viewstyle::kDetails:
        for (int y : {2, 6, 10, 14}) {
            painter.drawLine(1, y, 6, y);
            painter.drawLine(8, y, 14, y);
        }
        break;
    case viewstyle::kSmallIcons:
        for (int x : {1, 9})
            for (int y : {2, 7, 12}) {
                painter.drawRect(x, y, 2, 2);
                painter.drawLine(x + 4, y + 1, x + 6, y + 1);
            }
        break;
    case viewstyle::kList:
        for (int y : {2, 7, 12}) {
            painter.drawRect(1, y, 2, 2);
            painter.drawLine(5, y + 1, 14, y + 1);
        }
        break;
    // A style without a case of its own gets this framed landscape, so no view button stays blank.
    default:
        painter.setBrush(Qt::white);
        painter.drawRect(1, 2, 13, 11);
        painter.setBrush(QColor(70, 150, 70));
        painter.drawPolygon(QPolygon({{2, 12}, {6, 6}, {9, 10}, {11, 8}, {14, 12}}));
        break;
    }
    return QIcon(pixmap);
}

void place(QWidget& widget, const Box& box) { widget.setGeometry(box.x, box.y, box.width, box.height); }

std::string colourName(int entry) { return InterfaceColor(entry).name().toStdString(); }

} // namespace

// ---- BrowserBar ------------------------------------------------------------

BrowserBar::BrowserBar(QWidget* parent) : QWidget(parent) {}

void BrowserBar::setColours(const QColor& normal, const QColor& hover, const QColor& dragged)
{
    normal_ = normal;
    hover_ = hover;
    draggedColour_ = dragged;
    update();
}

void BrowserBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The drag colour goes before the hover colour, so the bar keeps it even when the pointer runs
    // ahead and leaves the bar.
    painter.fillRect(rect(), dragged_ ? draggedColour_ : underMouse() ? hover_ : normal_);
    // Raised edges, so the bar shows where it meets panels of its own colour.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
}

// The colour is chosen at paint time from underMouse, so entering and leaving need no state of
// their own, just a repaint.
void BrowserBar::enterEvent(QEnterEvent*) { update(); }
void BrowserBar::leaveEvent(QEvent*) { update(); }

void BrowserBar::mousePressEvent(QMouseEvent* event)
{
    // A bar that may not be dragged leaves dragged_ false, which also makes the move and release
    // handlers ignore what follows this press.
    if (event->button() != Qt::LeftButton || !draggable) return;
    dragged_ = true;
    update();
    // Positions are handed out in the parent's coordinates. The bar itself may move during the
    // drag, and a position measured from the bar would shift along with it.
    if (onPressed) onPressed(mapToParent(event->position().toPoint()));
}

void BrowserBar::mouseMoveEvent(QMouseEvent* event)
{
    if (dragged_ && onMoved) onMoved(mapToParent(event->position().toPoint()));
}

void BrowserBar::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts when the drag began here with the left button; letting go of another button
    // in the middle of a drag does not end it.
    if (!dragged_ || event->button() != Qt::LeftButton) return;
    dragged_ = false;
    update();
    if (onReleased) onReleased(mapToParent(event->position().toPoint()));
}

// ---- frmLoad: the form -------------------------------------------------------

frmLoad::frmLoad(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmLoad"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setWindowTitle(QStringLiteral("LOAD,DELETE,SAVE"));
    // The browser's minimum constants include the window frame, while Qt's sizes are those of the
    // client area, hence the allowances.
    setMinimumSize(kBrowserMinimumWidth - kFrameWidthAllowance, kBrowserMinimumHeight - kFrameHeightAllowance);

    Dir1 = new FolderTree(this);
    File1 = new FileList(this);
    picHDivider = new BrowserBar(this);
    picHDivider->setCursor(Qt::SizeVerCursor);
    for (QWidget*& bar : Picture1) {
        bar = new QWidget(this);
        bar->setAutoFillBackground(true);
    }
    Label1[0] = new QLabel(QStringLiteral("File Type:"), Picture1[0]);
    Label1[1] = new QLabel(QStringLiteral("File Name:"), Picture1[1]);
    Label1[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* viewButtons = new QButtonGroup(this);
    for (int32_t style = 0; style < viewstyle::kCount; ++style) {
        QToolButton* button = new QToolButton(Picture1[0]);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setToolTip(QString::fromLatin1(viewStyleName(style)));
        button->setIcon(viewStyleIcon(style));
        button->setGeometry(4 + style * (kViewButtonSize + 2), (kTypeBarHeight - kViewButtonSize) / 2,
                            kViewButtonSize, kViewButtonSize);
        viewButtons->addButton(button, style);
        ribFileDisplayType[static_cast<size_t>(style)] = button;
    }
    // idClicked comes from a click by the user and not from setChecked, so selectViewStyle can
    // check a button without being called again.
    connect(viewButtons, &QButtonGroup::idClicked, this, [this](int style) { selectViewStyle(style); });
    ctcomboFileType = new QComboBox(Picture1[0]);
    txtFileName = new QLineEdit(Picture1[1]);
    txtFileName->setMaxLength(kMaxNameLength);
    // The filter sees focus and key presses before the box does; nameChanged depends on the
    // Backspace note it keeps.
    txtFileName->installEventFilter(this);
    Command1[0] = new QPushButton(QStringLiteral("Ok"), this);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    Command1[0]->setDefault(true);
    WindowDivider = new BrowserBar(this);
    sspanelWindowDividerClose = new QToolButton(WindowDivider);
    sspanelWindowDividerClose->setToolTip(QStringLiteral("Open The Preview Window"));
    picPreview = new FilePreviewPane(this);
    Line1 = new QFrame(this);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);
    // The load event: the divider and the preview stay hidden until Setup shows them.
    WindowDivider->hide();
    picPreview->hide();
    Line1->hide();

    connect(Command1[0], &QPushButton::clicked, this, [this] { acceptClicked(); });
    connect(Command1[1], &QPushButton::clicked, this, [this] {
        PRV_Cancel = true;
        reject();
    });
    // Filling the list and setting its index from code also raise this signal; fillingTypes_ holds
    // the handler back then.
    connect(ctcomboFileType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!fillingTypes_) selectType(index);
    });
    connect(txtFileName, &QLineEdit::textChanged, this, [this] { nameChanged(); });
    connect(sspanelWindowDividerClose, &QToolButton::clicked, this,
            [this] { SetWindowDividerClosedStatus(parked_ ? 0 : 1); });

    Dir1->onFolderChanged = [this] { folderChanged(); };
    // Opening a folder completes the choice when there are no files to choose from; in the other
    // modes it is no answer yet.
    Dir1->onFolderOpened = [this] {
        if (displayItems_ == kShowFoldersOnly) acceptClicked();
    };
    File1->onListed = [this] { fileListed(); };
    File1->onSelected = [this](const QString& path) { fileSelected(path); };
    File1->onSelectionCleared = [this] { UpdateOkButton(); };
    File1->onOpened = [this](const QString&) { acceptClicked(); };

    // The horizontal bar stays where it is during a drag and a black outline moves in its place,
    // so the tree and the list are laid out once, at the release.
    picHDivider->onPressed = [this](QPoint at) {
        barDragStart_ = at.y();
        barDragTop_ = dividerTop_;
        barOutline_->setGeometry(picHDivider->geometry());
        barOutline_->show();
        barOutline_->raise();
    };
    picHDivider->onMoved = [this](QPoint at) {
        // The outline moves by the pointer's travel: a bar with its top at 200, pressed at 205 and
        // moved to 245, gives 240 before the limits apply. The inner max keeps the upper limit
        // from falling below the lower one in a low window, which std::clamp does not allow.
        const int top = std::clamp(barDragTop_ + at.y() - barDragStart_, horizontalBarTopLimit(),
                                   std::max(horizontalBarTopLimit(), horizontalBarBottomLimit(height())));
        barOutline_->move(picHDivider->x(), top);
    };
    picHDivider->onReleased = [this](QPoint at) {
        // The release position is run through the move handler first, so the outline ends where
        // the button was let go even if no move event reported that point.
        picHDivider->onMoved(at);
        barOutline_->hide();
        dividerTop_ = barOutline_->y();
        LayoutForm();
    };
    // Unlike the horizontal bar, this divider itself follows the pointer. The offset remembers
    // where it was grabbed, so it does not jump to put its left edge under the pointer; its button
    // is hidden until the release.
    WindowDivider->onPressed = [this](QPoint at) {
        dividerGrabOffset_ = at.x() - WindowDivider->x();
        sspanelWindowDividerClose->hide();
    };
    WindowDivider->onMoved = [this](QPoint at) {
        WindowDivider->move(draggedDividerPosition(at.x(), dividerGrabOffset_, width()), WindowDivider->y());
    };
    WindowDivider->onReleased = [this](QPoint at) {
        // The position is worked out again from the release point and stored; LayoutForm then
        // places the panes by it and may bound it further.
        dividerPosition_ = draggedDividerPosition(at.x(), dividerGrabOffset_, width());
        sspanelWindowDividerClose->show();
        LayoutForm();
    };
    // The inverted outline that follows a drag of the horizontal bar.
    barOutline_ = new QWidget(this);
    barOutline_->setAutoFillBackground(true);
    QPalette outline = barOutline_->palette();
    outline.setColor(QPalette::Window, Qt::black);
    barOutline_->setPalette(outline);
    barOutline_->hide();

    finishLoading();
}

frmLoad::~frmLoad() = default;

void frmLoad::ApplyColors()
{
    // The form's general colours go on first, because the style sheet below reads the Mid and
    // ButtonText colours from this form's palette.
    FormDialog::ApplyColors();
    for (QWidget* bar : Picture1) {
        QPalette colours = bar->palette();
        colours.setColor(QPalette::Window, InterfaceColor(kColourFace));
        bar->setPalette(colours);
    }
    // The horizontal bar has the same colour at rest and dragged, since its outline shows the
    // drag. The preview divider has no hover colour but changes colour while it is dragged.
    picHDivider->setColours(InterfaceColor(kColourBar), InterfaceColor(kColourBarHover), InterfaceColor(kColourBar));
    WindowDivider->setColours(InterfaceColor(kColourBar), InterfaceColor(kColourBar), InterfaceColor(kColourDragged));
    // At rest the caption takes the button text colour: entry 0 is the face
    // colour the button stands on, which would hide the caption.
    sspanelWindowDividerClose->setStyleSheet(QString::fromStdString(
        "QToolButton { border: 1px solid " + palette().color(QPalette::Mid).name().toStdString() +
        "; color: " + palette().color(QPalette::ButtonText).name().toStdString() + "; background: " +
        colourName(kColourBar) + "; } QToolButton:hover { color: " + colourName(kColourHoverText) +
        "; background: " + colourName(kColourDragged) + "; }"));
}

// ---- Setup -----------------------------------------------------------------

void frmLoad::CustomSettings(const std::string& caption, int32_t dialog_type, int32_t display_items, int32_t flags,
                             const std::string& filter_string, const std::string& default_filter,
                             int32_t valid_filetype, const std::string& button1_caption,
                             const std::string& button2_caption, bool allow_useractions, bool mustuse_defaultext)
{
    // The values are just kept here; applyMode reads them when the setup type is the custom one,
    // and the built-in modes ignore them.
    custom_ = BrowserCustomSettings{caption,         dialog_type,     display_items,     flags,
                                    filter_string,   default_filter,  valid_filetype,    button1_caption,
                                    button2_caption, allow_useractions, mustuse_defaultext};
}

void frmLoad::Setup(QWidget* hwnd, int32_t setup_type, const std::string& temp_path, const std::string& temp_name,
                    int32_t disable_windows, int32_t canreturnempty_flag)
{
    // An installed handler answers in place of the window. Its answer goes into the same PRV_
    // members, so the caller reads the result the same way, and neither prepare nor done runs.
    if (const FileBrowserHandler& handler = fileBrowserHandler()) {
        const FileBrowserAnswer answer = handler({setup_type, temp_path, temp_name, disable_windows, canreturnempty_flag});
        PRV_Cancel = answer.cancelled;
        PRV_RetPath = answer.folder;
        PRV_RetName = answer.name;
        PRV_RetFileFormatIndex = answer.typeIndex;
        PRV_DefaultExt = answer.defaultExt;
        return;
    }
    // The window flags are passed along because setParent without them would turn the dialog into
    // a child widget inside its owner.
    if (hwnd && !parentWidget()) setParent(hwnd, windowFlags());
    // This has to come before the centring, since the saved size is applied in it.
    prepare(setup_type, temp_path, temp_name, disable_windows, canreturnempty_flag);
    if (hwnd)
        CenterFormOnForm(*hwnd, *this, 0, 0);
    else
        CenterFormOnScreen(*this);
    exec();
}

FileBrowserAnswer ShowFileBrowser(QWidget* owner, const FileBrowserRequest& request)
{
    // The browser lives for this one call: it is made without a parent, Setup attaches it to the
    // owner, and the results are copied out before it is destroyed on return.
    frmLoad browser;
    if (const std::optional<BrowserCustomSettings>& c = request.custom)
        browser.CustomSettings(c->caption, c->dialogType, c->displayItems, c->flags, c->filterString, c->defaultFilter,
                               c->validFileType, c->button1Caption, c->button2Caption, c->allowUserActions,
                               c->mustUseDefaultExt);
    browser.Setup(owner, request.mode, request.folder, request.name, request.disableToolWindows, request.allowEmpty);
    return {browser.PRV_Cancel, browser.PRV_RetPath, browser.PRV_RetName, browser.PRV_RetFileFormatIndex,
            browser.PRV_DefaultExt};
}

void frmLoad::prepare(int32_t setup_type, const std::string& temp_path, const std::string& temp_name,
                      int32_t disable_windows, int32_t canreturnempty_flag)
{
    previewEnabled_ = false;
    // The tool windows are held disabled from here until done gives them back their former state.
    if (disable_windows != 0) disableToolWindows();
    displayItems_ = kShowFoldersAndFiles;
    canReturnEmpty_ = canreturnempty_flag != 0;
    applyMode(setup_type);

    const std::string name = rw::le::trim(temp_name);
    // A save shows the proposed name at once. In the other modes the box starts empty and the name
    // waits in pendingName_ until the list reports its files. The starting text is kept so that
    // fileListed can tell whether the user has typed in between.
    initialNameText_ = kind_ == kBrowserSave ? name : std::string();
    setNameText(initialNameText_);
    if (!name.empty() && displayItems_ != kShowFoldersOnly) pendingName_ = name;

    Dir1->setUserActions(userActions_);
    File1->setUserActions(userActions_);
    const bool filesShown = displayItems_ != kShowFoldersOnly;
    Dir1->setVisible(displayItems_ != kShowFilesOnly);
    picHDivider->setVisible(displayItems_ == kShowFoldersAndFiles);
    File1->setVisible(filesShown);
    Picture1[0]->setVisible(filesShown);
    Picture1[1]->setVisible(filesShown);
    // A preview needs a file to show, so a browser for folders alone drops it whatever the mode
    // asked for. This must be settled before the settings are read, because their keys depend on
    // it.
    if (!filesShown) previewEnabled_ = false;

    readWindowSettings();
    // The preview helper sets its engine up while the folders are listed.
    if (previewEnabled_ && !parked_) picPreview->StartHelperEarly();
    // A blank starting folder falls back to the program's data folder.
    const std::string start = rw::le::trim(temp_path).empty() ? appFolders().dataRoot : temp_path;
    Dir1->openAt(toQt(ToPortablePath(start)), toQt(appFolders().dataRoot));
    // Called directly, so the list gets its folder and the button its state without relying on the
    // tree to report its first selection.
    folderChanged();

    // From here on LayoutForm does its work; the resize events before this point found it switched
    // off. The call below makes the first layout, and done writes the settings back once this flag
    // is set.
    setUp_ = true;
    SetWindowDividerClosedStatus(parked_ ? 1 : 0);
    WindowDivider->setVisible(previewEnabled_);
    Line1->setVisible(previewEnabled_);
    UpdateOkButton();
}

void frmLoad::applyMode(int32_t setupType)
{
    std::string diagramExtension;
    // The configured extension matters to the two project modes; the others are asked for with an
    // empty one.
    if (setupType == browsermode::kSaveProject || setupType == browsermode::kOpenProject)
        diagramExtension = programSettings().app.DiagramFileExtension;
    BrowserModeSettings mode;
    std::string acceptCaption, cancelCaption;
    if (setupType == browsermode::kCustom) {
        // Custom mode without a preceding CustomSettings call works with the default values.
        const BrowserCustomSettings custom = custom_.value_or(BrowserCustomSettings{});
        mode = customBrowserMode(custom);
        displayItems_ = custom.displayItems;
        userActions_ = custom.allowUserActions;
        mustUseDefaultExt_ = custom.mustUseDefaultExt;
        acceptCaption = rw::le::trim(custom.button1Caption);
        cancelCaption = rw::le::trim(custom.button2Caption);
    } else if (auto builtIn = builtInBrowserMode(setupType, diagramExtension)) {
        mode = std::move(*builtIn);
    }
    // Adding the first item to an empty combo box selects it and raises the change signal, so the
    // fill runs under fillingTypes_. The index is then set to -1, and selectType makes the one
    // real choice.
    types_ = LoadFileTypes(mode.filter);
    fillingTypes_ = true;
    ctcomboFileType->clear();
    for (const FileType& type : types_) ctcomboFileType->addItem(toQt(type.text));
    ctcomboFileType->setCurrentIndex(-1);
    fillingTypes_ = false;
    selectType(SelectFileType(types_, mode.startType));
    // This must follow selectType, which stores the extension of the chosen type in the same
    // member. The mode's own default therefore holds until the user picks another type.
    PRV_DefaultExt = mode.defaultExt;
    setWindowTitle(toQt(mode.caption));
    kind_ = mode.kind;
    flags_ = mode.flags;
    previewEnabled_ = mode.preview;
    // Comes after kind_ is set, since the default caption is "Save" or "Open" depending on it.
    applyButtonCaptions(acceptCaption, cancelCaption);
}

void frmLoad::applyButtonCaptions(const std::string& accept, const std::string& cancel)
{
    const bool save = kind_ == kBrowserSave;
    Command1[0]->setText(toQt(accept.empty() ? (save ? "Save" : "Open") : accept));
    Command1[1]->setText(toQt(cancel.empty() ? "Cancel" : cancel));
}

// The window's size in twips with its frame, the dividers in pixels of the
// client area; both dividers are bounded by the client size the window gets.
void frmLoad::readWindowSettings()
{
    // The limits are kept in twips like the stored sizes, and converted once the values are
    // bounded.
    const QSize screen = screenTwips();
    const bool withPreview = previewEnabled_;
    // Sizes with and without the preview are stored under separate keys. On a screen 28800 twips
    // wide the preview default is nine tenths, 25920, cut to 15000, and the largest stored width
    // accepted is 28050.
    const int widthTwips =
        withPreview ? browserKey("FormWidthWithPreview", std::min(screen.width() * 9 / 10, 15000), 7500,
                             screen.width() - 750)
                    : browserKey("FormWidth", 10785, 6000, screen.width() - 750);
    const int heightTwips =
        browserKey(withPreview ? "FormHeightWithPreview" : "FormHeight", 10065, 6000, screen.height() - 750);
    const int width = std::max(twipsToPixels(widthTwips) - kFrameWidthAllowance, minimumWidth());
    const int heightPixels = std::max(twipsToPixels(heightTwips) - kFrameHeightAllowance, minimumHeight());
    // Set before the resize, whose width is held to it. The divider's limits below use the
    // window's width after the resize, this->width(), and not the local value, which may be
    // larger.
    setMaximumWidth(screen.width() / kTwipsPerPixel + 8 - kFrameWidthAllowance);
    resize(std::min(width, maximumWidth()), heightPixels);

    parked_ = browserKey("Preview Divider Parked", 0, 0, 1) != 0;
    // The least position is the least a drag leaves, so a dragged divider
    // comes back where it was left.
    dividerPosition_ = browserKey("Preview Divider Position", this->width() - 500, kPreviewDividerLeast,
                                  this->width() - kPreviewDividerWidth);
    // The computed position serves as the fallback for the stored one, and stays in force when the
    // tree and the list are not both shown.
    dividerTop_ = defaultHorizontalBarTop(height());
    if (displayItems_ == kShowFoldersAndFiles)
        dividerTop_ = browserKey("DividerTop", dividerTop_, horizontalBarTopLimit(), horizontalBarBottomLimit(height()));
    // The bounds matter here: the value is used unchecked as an index into the view buttons.
    selectViewStyle(browserKey("ViewStyle", viewstyle::kDetails, 0, viewstyle::kCount - 1));
}

void frmLoad::writeWindowSettings() const
{
    // Mirrors readWindowSettings: the frame allowances taken off there are added again before the
    // conversion to twips, so an unchanged window does not shrink from one use to the next.
    const bool withPreview = previewEnabled_;
    const IniBatch oneWrite;
    const auto write = [](std::string_view key, int value) { WriteIniValue(MainSettingsFile(), kSection, key, iniIntText(value)); };
    write(withPreview ? "FormWidthWithPreview" : "FormWidth", (width() + kFrameWidthAllowance) * kTwipsPerPixel);
    write(withPreview ? "FormHeightWithPreview" : "FormHeight", (height() + kFrameHeightAllowance) * kTwipsPerPixel);
    write("ViewStyle", viewStyle());
    write("DividerTop", dividerTop_);
    write("Preview Divider Position", dividerPosition_);
    write("Preview Divider Parked", parked_ ? 1 : 0);
}

void frmLoad::disableToolWindows()
{
    // Each window's state is noted before it is disabled, so one that was already disabled stays
    // so afterwards.
    toolWindowsDisabled_ = true;
    if (frmSymbolLibrary* library = frmSymbolLibrary::existing()) {
        libraryWasEnabled_ = library->isEnabled();
        library->setEnabled(false);
    }
    if (frmGetPosition* position = positionWindow()) {
        positionWindowWasEnabled_ = position->isEnabled();
        position->setEnabled(false);
    }
    // A hidden panel is left alone and gets no noted state, which restoreToolWindows takes as a
    // sign not to touch it.
    if (frmPanelButtons* panel = panelButtonsWindow(); panel && panel->isVisible()) {
        panelButtonsWereEnabled_ = panel->isEnabled();
        panel->setEnabled(false);
    }
}

void frmLoad::restoreToolWindows()
{
    // The flag is cleared at once, so a second call does nothing and cannot overwrite a state set
    // since.
    if (!toolWindowsDisabled_) return;
    toolWindowsDisabled_ = false;
    if (frmSymbolLibrary* library = frmSymbolLibrary::existing()) library->setEnabled(libraryWasEnabled_);
    if (frmGetPosition* position = positionWindow(); position && positionWindowWasEnabled_)
        position->setEnabled(*positionWindowWasEnabled_);
    if (frmPanelButtons* panel = panelButtonsWindow(); panel && panelButtonsWereEnabled_)
        panel->setEnabled(*panelButtonsWereEnabled_);
}

// ---- Types, view styles and layout ------------------------------------------

void frmLoad::selectType(int32_t index)
{
    // An empty type list or a cleared combo box gives -1, which leaves the present filter and
    // extension as they are.
    if (index < 0 || index >= static_cast<int32_t>(types_.size())) return;
    // When the call comes from code the box has to follow; the guard keeps its change signal from
    // calling back into this method.
    if (ctcomboFileType->currentIndex() != index) {
        fillingTypes_ = true;
        ctcomboFileType->setCurrentIndex(index);
        fillingTypes_ = false;
    }
    // The type's extension does two jobs: it filters the list and becomes the default that
    // acceptClicked hands to the typed name.
    const std::string& extension = types_[static_cast<size_t>(index)].extension;
    PRV_DefaultExt = extension;
    File1->setNameFilter(toQt(nameFilterOf(extension)));
    UpdateOkButton();
}

int32_t frmLoad::viewStyle() const { return File1->viewStyle(); }

void frmLoad::selectViewStyle(int32_t style)
{
    // The buttons share an exclusive group, so checking this one releases the one before.
    ribFileDisplayType[static_cast<size_t>(style)]->setChecked(true);
    File1->setViewStyle(style);
}

void frmLoad::SetWindowDividerClosedStatus(int32_t close_status)
{
    // Parked means the preview is closed: the divider can no longer be dragged and its button, now
    // showing "<<", opens the preview again. The layout comes last because it works from parked_.
    parked_ = close_status != 0;
    sspanelWindowDividerClose->setText(parked_ ? QStringLiteral("<<") : QStringLiteral(">>"));
    WindowDivider->draggable = !parked_;
    WindowDivider->setCursor(parked_ ? Qt::ArrowCursor : Qt::SizeHorCursor);
    picPreview->setVisible(previewEnabled_ && !parked_);
    LayoutForm();
}

void frmLoad::LayoutForm()
{
    if (!setUp_) return;
    // The arithmetic is done apart from the widgets. The divider positions come back bounded to
    // the present window and replace the wished ones, so later drags and the saved settings start
    // from what is on the screen.
    const BrowserLayout layout = layOutBrowser(
        {width(), height(), displayItems_, previewEnabled_, parked_, dividerPosition_, dividerTop_});
    dividerPosition_ = layout.dividerPosition;
    dividerTop_ = layout.dividerTop;
    place(*Dir1, layout.tree);
    place(*picHDivider, layout.bar);
    place(*File1, layout.list);
    place(*Picture1[0], layout.typeBar);
    place(*Picture1[1], layout.nameBar);
    place(*Command1[0], layout.accept);
    place(*Command1[1], layout.cancel);

    const int barWidth = layout.typeBar.width;
    const int buttonsRight = 4 + viewstyle::kCount * (kViewButtonSize + 2);
    // The list takes the room right of the view buttons, less its label and margins: 200 free
    // pixels leave 200 - 58 - 12 = 130. From 300 upwards it stays at 230, and it is not made
    // narrower than 80.
    const int typeWidth = std::max(80, std::min(kTypeListWidth, barWidth - buttonsRight - kLabelWidth - 12));
    const int comboHeight = ctcomboFileType->sizeHint().height();
    ctcomboFileType->setGeometry(barWidth - typeWidth - 4, (kTypeBarHeight - comboHeight) / 2, typeWidth,
                                 comboHeight);
    Label1[0]->setGeometry(ctcomboFileType->x() - kLabelWidth - 4, 0, kLabelWidth, kTypeBarHeight);
    Label1[1]->setGeometry(4, 0, kLabelWidth, kTypeBarHeight);
    const int nameHeight = txtFileName->sizeHint().height();
    // The box starts at 58 + 8 = 66 and ends 4 pixels short of the bar's right edge.
    txtFileName->setGeometry(kLabelWidth + 8, (kTypeBarHeight - nameHeight) / 2, barWidth - kLabelWidth - 12,
                             nameHeight);

    if (!previewEnabled_) return;
    place(*WindowDivider, layout.divider);
    place(*picPreview, layout.preview);
    place(*Line1, layout.line);
    const int buttonHeight = 40;
    sspanelWindowDividerClose->setGeometry(1, (layout.divider.height - buttonHeight) / 2, kPreviewDividerWidth - 2,
                                           buttonHeight);
    // The preview area may have a new size, so its picture is drawn again, unless it is closed.
    if (!parked_) picPreview->DrawPreview();
}

void frmLoad::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    LayoutForm();
}

// ---- Folder, list and name box ----------------------------------------------

void frmLoad::folderChanged()
{
    // A browser for folders alone has no list to fill, but its accept button still depends on the
    // selected folder.
    if (displayItems_ != kShowFoldersOnly) File1->setFolder(Dir1->selectedFolder());
    UpdateOkButton();
}

void frmLoad::fileListed()
{
    if (!pendingName_) return;
    // Taking the name empties pendingName_, so the proposal is used for the first listing and does
    // not return when the user changes folders.
    const std::string proposed = *std::exchange(pendingName_, std::nullopt);
    if (nameText() != initialNameText_) return; // the user has typed meanwhile
    // A match puts the name in the list's own spelling into the box; without one the box keeps its
    // starting text.
    const std::string listed = SelectListedFile(proposed);
    if (!listed.empty()) setNameText(listed);
    UpdateOkButton();
}

void frmLoad::fileSelected(const QString& path)
{
    // While the user types, nameChanged itself selects rows to match the text. Writing the row's
    // name into the box from here would overwrite what is being typed.
    if (!txtFileName->hasFocus()) setShownName(QFileInfo(path).fileName());
    // The selected row's own file: of two names that read as one, the one picked.
    if (previewEnabled_ && !parked_) picPreview->PreviewFile(File1->selectedFileSystemPath());
    UpdateOkButton();
}

std::string frmLoad::SelectListedFile(const std::string& text)
{
    // An empty answer means no row matched; the caller decides whether that refuses the name or
    // leaves it as typed.
    const std::optional<int32_t> item =
        findListedFile(text, File1->count(), [this](int32_t i) { return File1->nameAt(i); });
    if (!item) return {};
    // A selected row of that very name stays selected: two rows may show one
    // name (one in code-page bytes beside its UTF-8 spelling).
    if (fromQt(QFileInfo(File1->selectedPath()).fileName()) != File1->nameAt(*item)) File1->selectItem(*item);
    return File1->nameAt(*item);
}

void frmLoad::nameChanged()
{
    // A typed name the program's texts cannot hold is left as typed (accept refuses it by name).
    if (txtFileName->hasFocus() && !changeGuard_ && holdsAllOf(txtFileName->text())) {
        // The typed text is kept before the rows change. The old selection is cleared first, so
        // text that matches nothing leaves no earlier file selected.
        const std::string before = nameText();
        File1->clearSelection();
        const std::string found = SelectListedFile(before);
        // Completing after a Backspace would put back the letters just deleted, so the match is
        // dropped and the text stays as it is.
        if (backspaceTyped_) {
            File1->clearSelection();
            backspaceTyped_ = false;
        } else if (!found.empty()) {
            setNameText(found);
            // The completed part is selected so that the next key replaces it: with "mo" typed and
            // "motor.abc" found, 7 characters from position 2 on. Lengths are taken from the
            // QString, since the program's texts may need a different number of bytes.
            const int typed = static_cast<int>(toQt(before).size());
            txtFileName->setSelection(typed, static_cast<int>(toQt(found).size()) - typed);
        }
    }
    UpdateOkButton();
}

bool frmLoad::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtFileName) {
        if (event->type() == QEvent::FocusIn) {
            // The mouse press that gives the box its focus sets the cursor afterwards and would
            // undo the selection, so selecting waits until that event is done.
            QTimer::singleShot(0, txtFileName, [this] { txtFileName->selectAll(); });
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // A space is swallowed while the box is blank, so a typed name cannot begin with one.
            if (key->key() == Qt::Key_Space && rw::le::trim(nameText()).empty()) return true;
            // Keys that carry no text, such as Shift, leave the note unchanged; the next key that
            // does replaces it.
            if (key->key() == Qt::Key_Backspace || !key->text().isEmpty())
                backspaceTyped_ = key->key() == Qt::Key_Backspace;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

std::string frmLoad::nameText() const { return fromQt(txtFileName->text()); }

void frmLoad::setNameText(const std::string& text) { setShownName(toQt(text)); }

void frmLoad::setShownName(const QString& name)
{
    // setText raises textChanged at once. Under the guard nameChanged skips its search and
    // completion and just refreshes the accept button.
    changeGuard_ = true;
    txtFileName->setText(name);
    changeGuard_ = false;
}

void frmLoad::UpdateOkButton()
{
    // The button's state is worked out afresh from the present selection and text, so callers can
    // ask for it after a change without saying what changed.
    Command1[0]->setEnabled(okButtonEnabled({displayItems_, flags_, Dir1->hasSelectedFolder(),
                                             File1->selectedCount(), rw::le::trim(nameText()).empty(),
                                             canReturnEmpty_}));
}

// ---- Accept and unload --------------------------------------------------------

void frmLoad::acceptClicked()
{
    // A double click in the list or the tree also ends up here, so the disabled button has to be
    // respected by this check as well.
    if (!Command1[0]->isEnabled()) return;
    const QString typedName = displayItems_ == kShowFoldersOnly ? QString() : txtFileName->text().trimmed();
    // Checked on the Qt text, before the folder and the name are converted to the program's own
    // text. The browser stays open for another choice.
    if (const std::optional<QString> problem = unholdableNameMessage(Dir1->selectedFolder(), typedName)) {
        ShowUnicodeMessageBox(*problem, msgbox::kOk, msgbox::kIconWarning, this);
        return;
    }
    const std::string folder = fromQt(Dir1->selectedFolder());
    // With folders alone there is no name to build or check; the name and type results are left
    // untouched.
    if (displayItems_ == kShowFoldersOnly) {
        PRV_RetPath = folder;
        PRV_Cancel = false;
        accept();
        return;
    }
    // The name is built here, never read back from the box: the box's limit
    // is for what is typed, and would cut a longer name (its extension first).
    std::string built = nameText();
    // In this mode a name that matches no row becomes empty instead of being returned as typed.
    if (flags_ & kBrowserListedFileOnly) built = SelectListedFile(built);
    // The extension is added after the list lookup and before the checks, so the overwrite
    // question is about the very file that will be returned.
    built = applyDefaultExtension(built, PRV_DefaultExt, mustUseDefaultExt_);
    if (toQt(built).size() <= txtFileName->maxLength()) setNameText(built);
    const std::string name = rw::le::trim(built);
    // A refusal leaves the results unset and the browser open, with the built name in the box if
    // it fits there.
    if (!acceptsName(folder, name)) return;
    reachPickedFile(name);
    PRV_RetName = name;
    PRV_RetPath = folder;
    PRV_RetFileFormatIndex = static_cast<int16_t>(ctcomboFileType->currentIndex());
    PRV_Cancel = false;
    accept();
}

// Two rows may show one name (one in code-page bytes beside its UTF-8
// spelling): the name returned reaches the file of the row picked, by its own
// bytes, in the program and in the engine.
void frmLoad::reachPickedFile(const std::string& name)
{
    const std::filesystem::path picked = File1->selectedFileSystemPath();
    // The picked row counts if its name is the one being returned. When the user has typed another
    // name, the selection has no say in which file is meant.
    if (!picked.empty() && fromQt(QFileInfo(File1->selectedPath()).fileName()) == name) chooseFileSystemPath(picked);
}

// The checks before a name is returned: one that cannot be a file name is
// refused, and an existing file is overwritten only when the user agrees.
bool frmLoad::acceptsName(const std::string& folder, const std::string& name)
{
    // An empty name gets this far when the accept button allowed it, and is returned without
    // further checks.
    if (name.empty()) return true;
    std::string checked = name;
    // A copy goes to the check, so the name returned is not altered by it. The length is counted
    // in UTF-8 bytes, where a letter such as "é" takes two.
    if (IsValidFileName(checked) != 1 || rw::codepage::toUtf8(name).size() > kMaxFileNameLength) {
        ShowMessageBoxSimple(invalidFileNameMessage(name), msgbox::kOk, msgbox::kIconWarning, 0, "", this);
        return false;
    }
    const std::string path = JoinPath(folder, name);
    // The question comes up when the mode asks for it and the file is there; any answer but Yes
    // keeps the browser open.
    if (!(flags_ & kBrowserAskOverwrite) || !IsExistingFile(path)) return true;
    return ShowMessageBox(overwriteQuestion(path), msgbox::kYesNo | msgbox::kIconQuestion, "", this, "", 0, nullptr,
                          0, kMessageMaxWidth) == msgbox::kResultYes;
}

// The unload steps. The release of the click that closed the browser goes to
// the control that took the press, never to a window under the browser, so
// nothing waits for the mouse here; and the browser never changes the
// current folder, so there is none to put back.
void frmLoad::done(int result)
{
    // The unload steps run once, however often the dialog is told to finish. Settings are written
    // if prepare got as far as setting the window up, since otherwise the members do not hold what
    // was read.
    if (!unloaded_) {
        unloaded_ = true;
        hide();
        picPreview->ReleasePreview();
        if (setUp_) writeWindowSettings();
        // The tool windows are given back before the base class ends exec, so they are usable
        // again when Setup returns.
        restoreToolWindows();
    }
    FormDialog::done(result);
}

} // namespace relaywright
