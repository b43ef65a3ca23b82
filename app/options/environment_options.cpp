/*
 * Runs the environment options dialog: four tabbed pages filled from the program settings and the
 * engine, whose choices are mostly written back on Ok. The color scheme and the convert option are
 * the exception, as they reach the engine and the diagram windows as soon as they are chosen.
 * working_ is the scheme being previewed and saved_ the one found at loading, which done() puts
 * back when the dialog is not accepted. The pages must be built before the values are loaded,
 * because loading sets the controls and so runs their handlers. loading_, couplingStyles_ and the
 * enabled state of the scheme box tell those handlers when to stay idle.
 */
#include "app/options/environment_options.h"

#include "app/circuit/power_switch.h"
#include "app/colours/colour_schemes.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/display/diagram_surfaces.h"
#include "app/dialogs/program_window.h"
#include "app/editing/cell_selection.h"
#include "app/editing/drawing_tools.h"
#include "app/help/active_help.h"
#include "app/options/environment_rules.h"
#include "app/settings/settings.h"
#include "app/symbols/symbol_library_services.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace relaywright {

namespace {

// Twips of the form: its height, the tab strip's and the pages' tops, the tab
// buttons' start and gaps, the buttons' gap and distance from the bottom.
constexpr int kEnvironmentFormWidth = 7200, kEnvironmentFormHeight = 8640;
constexpr int kTabStripTop = twipsToPixels(180), kPageTop = twipsToPixels(855);
constexpr int kTabsLeft = twipsToPixels(135), kTabsTop = twipsToPixels(105), kTabGap = twipsToPixels(120);
constexpr int kEnvironmentButtonGap = twipsToPixels(195), kEnvironmentButtonsFromBottom = twipsToPixels(300);
constexpr int kSideMargin = 9;
constexpr int kPictureSide = 31;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kGrey = 0x808080;
constexpr int32_t kHelpEnvironmentOptions = 30;
// The crossover styles the four pictures show: connecting 0 and 1, not
// connecting 0 (a hop) and 1 (a gap).
constexpr std::array<int32_t, 4> kPictureStyles = {0, 1, 2, 4};

constexpr const char* kPreviewText =
    "The color scheme that you select here will be displayed in the background on the main screen so that it can "
    "be previewed easier. The preview is only temporary and will not be applied to the program until the Ok button "
    "is pressed.";
constexpr const char* kSchemeText = "The color scheme will control the color of the items in the work area such as "
                                    "the background, connecting lines, text outline boxes, etc.";
// The form's side text of the convert box ("Intead" corrected on screen).
constexpr const char* kConvertText =
    "Do not use true colors for symbols and drawing objects.\n\nWhen this option is selected the symbols and drawing "
    "objects will not be drawn using true colors. Instead, the colors will be converted to a color that matches the "
    "selected scheme's 16 color system. This is most apparent with color schemes such as 'All Green', 'All Red', "
    "'All Amber', etc.";

// A crossing as the engine draws it at zoom 2, on white.
QPixmap crossoverPicture(int32_t style, int32_t colour)
{
    // The crossing is drawn into a memory bitmap. The bitmap, pen and brush that were selected
    // before are remembered, because they have to be selected back before the new objects can be
    // deleted.
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(dc, kPictureSide, kPictureSide);
    const gdi::HGDIOBJ previous = gdi::SelectObject(dc, bitmap);
    const gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, kWhite);
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(kWhite);
    const gdi::HGDIOBJ previousPen = gdi::SelectObject(dc, pen);
    const gdi::HGDIOBJ previousBrush = gdi::SelectObject(dc, brush);
    // GDI leaves out the right and bottom edge, so 31 covers pixels 0 to 30, the whole bitmap.
    // With pen and brush both white, no border shows.
    gdi::Rectangle(dc, 0, 0, kPictureSide, kPictureSide);
    // GDI does not delete a pen or brush that is still selected into a device context, so the old
    // ones go back first.
    gdi::SelectObject(dc, previousPen);
    gdi::SelectObject(dc, previousBrush);
    gdi::DeleteObject(pen);
    gdi::DeleteObject(brush);
    // The box ends at pixel 30, the last one of the picture, where Rectangle above is given 31.
    const int32_t box[4] = {0, 0, kPictureSide - 1, kPictureSide - 1};
    DRAWXOVER(2.0f, dc, style, box, colour, colour, kWhite);
    // The deep copy makes the picture independent of the bitmap, which is deleted a few lines
    // below.
    const QPixmap picture = QPixmap::fromImage(gdi::BitmapImage(bitmap)->copy());
    gdi::SelectObject(dc, previous);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bitmap);
    return picture;
}

QGroupBox* frame(const char* title, QWidget* parent) { return new QGroupBox(QString::fromLatin1(title), parent); }

// A panel of a frame: its caption over its controls (a pair of option
// buttons in one panel exclude each other).
QWidget* panel(const char* caption, QWidget* parent, QVBoxLayout*& rows)
{
    // The caller receives the layout through rows and adds its controls there. Qt then makes them
    // children of this box, and radio buttons exclude each other only among children of one
    // parent. A null caption gives a panel without a label.
    auto* box = new QWidget(parent);
    rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    if (caption) rows->addWidget(new QLabel(QString::fromLatin1(caption), box));
    return box;
}

// The frames of a page, top down.
QVBoxLayout* pageRows(QWidget& page)
{
    auto* rows = new QVBoxLayout(&page);
    rows->setContentsMargins(0, 0, 0, 0);
    return rows;
}

// Controls side by side at the left of a line.
QHBoxLayout* leftLine(std::initializer_list<QWidget*> controls)
{
    // The line has no parent yet, and neither may its controls: they get one when the line is
    // added to another layout or set on a widget. The stretch at the end takes the spare width.
    auto* line = new QHBoxLayout;
    for (QWidget* control : controls) line->addWidget(control);
    line->addStretch();
    return line;
}

QLabel* wrapped(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// ---- RangedSpinBox ------------------------------------------------------------

RangedSpinBox::RangedSpinBox(int minimum, int maximum, QWidget* parent)
    : QSpinBox(parent), least_(minimum), most_(maximum)
{
    // Wider than the real limits on purpose of typing: with limits 5 and 60, a typed 75 stays in
    // the box until editing ends and then becomes 60. The limits are therefore kept in least_ and
    // most_, not in Qt's range.
    setRange(0, 99999);
    connect(this, &QSpinBox::editingFinished, this, [this] { setValue(heldValue()); });
}

// The value to use while editing may still be going on; value() can be outside the limits until
// then.
int RangedSpinBox::heldValue() const { return std::clamp(value(), least_, most_); }

// The sum is clamped, not the step: with limits 5 and 60, ten steps up from 58 give 60, and one
// step up from a typed 3 gives 5.
void RangedSpinBox::stepBy(int steps) { setValue(std::clamp(value() + steps, least_, most_)); }

// Qt would judge the arrows by the range 0 to 99999, so they are worked out from the real limits.
// A typed value above the upper limit can only be stepped down, one below the lower limit only up.
QAbstractSpinBox::StepEnabled RangedSpinBox::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (value() < most_) enabled |= StepUpEnabled;
    if (value() > least_) enabled |= StepDownEnabled;
    return enabled;
}

// ---- frmSetup --------------------------------------------------------------------

frmSetup::frmSetup(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Environment Options"));
    setFixedSize(twipsToPixels(kEnvironmentFormWidth) - kFrameWidthAllowance,
                 twipsToPixels(kEnvironmentFormHeight) - kFrameHeightAllowance);
    // Drawn once, in black and in grey, because the fourth crossover picture switches between them
    // whenever the crossover rule is applied.
    gapAvailable_ = crossoverPicture(kPictureStyles[3], 0);
    gapUnavailable_ = crossoverPicture(kPictureStyles[3], kGrey);

    tabStrip_ = new QWidget(this);
    const std::array<const char*, 4> tabs = {"General", "Snap To Grid", "Colors", "Mouse"};
    for (int i = 0; i < 4; ++i) {
        Option1[i] = new QPushButton(QString::fromLatin1(tabs[i]), tabStrip_);
        Option1[i]->setCheckable(true);
        // The tabs share tabStrip_ as parent, so auto-exclusion keeps one of them checked at a
        // time.
        Option1[i]->setAutoExclusive(true);
        // Otherwise a focused tab would become the dialog's default button, and Enter would press
        // the tab.
        Option1[i]->setAutoDefault(false);
        connect(Option1[i], &QPushButton::clicked, this, [this, i] { selectPage(i); });
        Picture2[i] = new QWidget(this);
        Picture2[i]->setObjectName(QStringLiteral("Picture2_%1").arg(i));
    }
    buildGeneralPage(*Picture2[0]);
    buildSnapPage(*Picture2[1]);
    buildColorsPage(*Picture2[2]);
    buildMousePage(*Picture2[3]);

    // Both buttons have to exist before the first resize event, which places them and measures the
    // pages against cmdOk.
    addOkCancelButtons(cmdOk, cmdCancel, [this] { okClicked(); });

    finishLoading();
    // Comes after the pages and buttons are built, since it sets controls on every page except
    // through their handlers' guards.
    loadValues();
}

void frmSetup::buildGeneralPage(QWidget& page)
{
    QVBoxLayout* rows = pageRows(page);
    rows->setSpacing(twipsToPixels(60));

    QGroupBox* power = frame("Power Switch", &page);
    auto* powerRow = new QHBoxLayout(power);
    QVBoxLayout* column = nullptr;
    powerRow->addWidget(panel("Label:", power, column));
    // In each pair the index is the choice: loadValues checks button 1 for a setting that is
    // nonzero, and okClicked tests button 1 to write it back.
    for (int i = 0; i < 2; ++i) {
        ctoptPowerSwitchLabel[i] = new QRadioButton(i == 0 ? QStringLiteral("On/Off") : QStringLiteral("I/O"));
        column->addWidget(ctoptPowerSwitchLabel[i]);
    }
    powerRow->addWidget(panel("Indicator On/Off Colors:", power, column));
    for (int i = 0; i < 2; ++i) {
        ctoptPowerIndLight[i] = new QRadioButton(i == 0 ? QStringLiteral("Red/Green") : QStringLiteral("Green/Red"));
        column->addWidget(ctoptPowerIndLight[i]);
    }
    rows->addWidget(power);

    QGroupBox* crossing = frame("Crossing Over Wires", &page);
    auto* crossingRow = new QHBoxLayout(crossing);
    // Group 0 is the connected pair, group 1 the other. Pictures are numbered through both, 2 *
    // group + i, so button 1 of group 1 has picture 3, the gap. eventFilter turns this number back
    // into a button.
    for (int group = 0; group < 2; ++group) {
        crossingRow->addWidget(panel(group == 0 ? "Connected" : "Not Connected", crossing, column));
        auto& buttons = group == 0 ? ctoptConnected : ctoptNotConnected;
        for (int i = 0; i < 2; ++i) {
            buttons[i] = new QRadioButton;
            QLabel*& picture = Image1[static_cast<size_t>(2 * group + i)];
            picture = new QLabel;
            picture->setPixmap(crossoverPicture(kPictureStyles[static_cast<size_t>(2 * group + i)], 0));
            picture->installEventFilter(this);
            column->addLayout(leftLine({buttons[i], picture}));
            // A change toggles two buttons, one off and one on; reacting only to the one turned on
            // applies the rule once.
            connect(buttons[i], &QRadioButton::toggled, this, [this](bool on) {
                if (on) applyCrossoverRule();
            });
        }
    }
    rows->addWidget(crossing);

    QGroupBox* project = frame("Project", &page);
    auto* projectRows = new QVBoxLayout(project);
    ctoptLoadDiagram[0] = new QRadioButton(QStringLiteral("Start With A New Diagram"));
    ctoptLoadDiagram[1] = new QRadioButton(QStringLiteral("Load Last Diagram That Was Worked On"));
    for (QRadioButton* button : ctoptLoadDiagram) projectRows->addWidget(button);
    rows->addWidget(project);

    QGroupBox* extension = frame("Default Diagram File Name Extension", &page);
    txtFileNameExtension = new QLineEdit;
    // Limits only the length; whether the text is a valid extension is decided by
    // extensionAccepted when Ok is pressed.
    txtFileNameExtension->setMaxLength(3);
    RefuseCharactersTheCodePageLacks(*txtFileNameExtension);
    txtFileNameExtension->setFixedWidth(50);
    extension->setLayout(leftLine({txtFileNameExtension, new QLabel(QStringLiteral("(Three characters maximum)"))}));
    rows->addWidget(extension);

    QGroupBox* autoSave = frame("Auto Save", &page);
    auto* autoSaveRows = new QVBoxLayout(autoSave);
    ctchkAutoSaveEnabled = new QCheckBox(QStringLiteral("Use Auto Save Feature"));
    autoSaveRows->addWidget(ctchkAutoSaveEnabled);
    ctneditMinutes = new RangedSpinBox(kAutoSaveMinutesMin, kAutoSaveMinutesMax, autoSave);
    ctneditMinutes->setFixedWidth(60);
    autoSaveRows->addLayout(leftLine({ctneditMinutes, new QLabel(QStringLiteral("Minutes Between Saving"))}));
    rows->addWidget(autoSave);
    rows->addStretch();
}

void frmSetup::buildSnapPage(QWidget& page)
{
    QVBoxLayout* rows = pageRows(page);
    QGroupBox* layer = frame("Drawing Layer", &page);
    auto* layerRows = new QVBoxLayout(layer);
    QVBoxLayout* spacingRows = nullptr;
    layerRows->addWidget(panel("Grid Spacing", layer, spacingRows));
    // Index 1 is the width and belongs to snapX_, index 0 the height and snapY_. The loop runs
    // backwards to put the width on top.
    for (int box : {1, 0}) {
        auto* caption = new QLabel(box == 1 ? QStringLiteral("Width") : QStringLiteral("Height"));
        caption->setFixedWidth(50);
        ctneditSnapSpacing[box] = new RangedSpinBox(kSnapSpacingMin, kSnapSpacingMax, layer);
        ctneditSnapSpacing[box]->setFixedWidth(60);
        spacingRows->addLayout(leftLine({caption, ctneditSnapSpacing[box]}));
        // Fires for typed digits, for steps and for the values set in loadValues, so the sample
        // follows each of them.
        connect(ctneditSnapSpacing[box], &QSpinBox::valueChanged, this, [this, box] { spacingEntered(box); });
    }
    Command4 = new QPushButton(QStringLiteral("Change Grid Color..."));
    connect(Command4, &QPushButton::clicked, this, [this] { changeGridColour(); });
    layerRows->addLayout(leftLine({Command4}));
    Picture1 = new QLabel;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedSize(200, 120);
    Picture1->setFrameShape(QFrame::Box);
    layerRows->addWidget(Picture1);
    rows->addWidget(layer);
    rows->addStretch();
}

void frmSetup::buildColorsPage(QWidget& page)
{
    QVBoxLayout* rows = pageRows(page);
    QGroupBox* scheme = frame("Color Scheme", &page);
    auto* schemeRows = new QVBoxLayout(scheme);
    schemeRows->addWidget(wrapped(kPreviewText, scheme));
    ctcomboSchemes = new QComboBox(scheme);
    // Also fires while the list is being filled; schemeChosen ignores that as long as the box is
    // disabled.
    connect(ctcomboSchemes, &QComboBox::currentIndexChanged, this, [this] { schemeChosen(); });
    schemeRows->addWidget(ctcomboSchemes);
    schemeRows->addWidget(wrapped(kSchemeText, scheme));
    auto* convertRow = new QHBoxLayout;
    ctcheckConvertToSchemeColors = new QCheckBox(scheme);
    connect(ctcheckConvertToSchemeColors, &QCheckBox::toggled, this, [this](bool on) { convertToggled(on); });
    convertRow->addWidget(ctcheckConvertToSchemeColors, 0, Qt::AlignTop);
    convertRow->addWidget(wrapped(kConvertText, scheme), 1);
    schemeRows->addLayout(convertRow);
    rows->addWidget(scheme);
    rows->addStretch();
}

void frmSetup::buildMousePage(QWidget& page)
{
    // Neither check box on this page has a handler: their states are read when Ok is pressed.
    QVBoxLayout* rows = pageRows(page);
    QGroupBox* wheel = frame("Mouse Wheel", &page);
    ctchkReverseMouseWheel = new QCheckBox(QStringLiteral("Reverse The Mouse Wheel While Zooming"));
    (new QVBoxLayout(wheel))->addWidget(ctchkReverseMouseWheel);
    rows->addWidget(wheel);
    QGroupBox* cursor = frame("Mouse Cursor", &page);
    ctchkActiveCursor = new QCheckBox(QStringLiteral("Use Active Mouse Cursor"));
    (new QVBoxLayout(cursor))->addWidget(ctchkActiveCursor);
    rows->addWidget(cursor);
    rows->addStretch();
}

void frmSetup::loadValues()
{
    const AppSettings& app = programSettings().app;
    // The stored types may be -1 as well as 1, so anything but 0 selects the second button.
    ctoptPowerSwitchLabel[app.PowerSwitchLabelType != 0 ? 1 : 0]->setChecked(true);
    ctoptPowerIndLight[app.PowerSwitchIndicatorType != 0 ? 1 : 0]->setChecked(true);
    ctoptLoadDiagram[app.LoadLastDiagram ? 1 : 0]->setChecked(true);
    txtFileNameExtension->setText(toQt(app.DiagramFileExtension));

    int32_t spacing[2] = {0, 0};
    GETSNAPGRIDVALUESTRUCTURE(spacing, 1.0f);
    // Both members and the color are set before either box, because the first setValue can already
    // run spacingEntered, which draws the sample from all three.
    snapX_ = spacing[0];
    snapY_ = spacing[1];
    snapColour_ = GETSNAPGRIDCOLOR();
    ctneditSnapSpacing[1]->setValue(snapX_);
    ctneditSnapSpacing[0]->setValue(snapY_);
    drawGridSample();

    // Checking the first pair already runs the rule, with the second pair still blank and read as
    // 0. The stored choice of the second pair is therefore set after it, and the explicit call
    // below settles the gap button and its picture even if no button was toggled.
    ctoptConnected[GETXOVERCONNECTION() == 1 ? 1 : 0]->setChecked(true);
    ctoptNotConnected[GETXOVERNOCONNECTION() == 1 ? 1 : 0]->setChecked(true);
    applyCrossoverRule();

    ctchkReverseMouseWheel->setChecked(app.ReverseMouseWheel);
    ctchkActiveCursor->setChecked(app.ActiveMouseCursor);
    // Both start as the scheme on display. Only working_ follows the user's choices, so saved_
    // stays fit for restoring.
    working_ = saved_ = programSettings().colorSchemes[kDisplayScheme];
    // Disabled while it is filled, which schemeChosen takes as the sign not to load and preview a
    // scheme for each index change.
    ctcomboSchemes->setEnabled(false);
    FillSchemeCombo(*ctcomboSchemes, ColorSchemeFile(), rw::le::trim(working_.Name));
    ctcomboSchemes->setEnabled(true);

    // loading_ is still set here, so ticking the box does not send the option back to the engine
    // or redraw the windows.
    ctcheckConvertToSchemeColors->setChecked(ACCESSCONVERTTOSCHEMECOLORS(2) != 0);
    loading_ = false;

    // A stored delay outside the limits appears as it is; okClicked takes the held value, which
    // lies within them.
    ctneditMinutes->setValue(app.AutoSaveDelay);
    ctchkAutoSaveEnabled->setChecked(app.AutoSaveEnabled != 0);
    layOutTabs();
    selectPage(0);
}

void frmSetup::layOutTabs()
{
    int x = kTabsLeft;
    int height = 0;
    for (QPushButton* tab : Option1) {
        // A disabled tab takes no room, so the tabs after it move up to its place.
        if (!tab->isEnabled()) continue;
        tab->adjustSize();
        tab->move(x, kTabsTop);
        x += tab->width() + kTabGap;
        height = std::max(height, tab->height());
    }
    // At least as wide as the dialog less its margins: a width of 500 gives a strip of 482,
    // starting at 9. Tabs that need more widen it, and it stays centered. The local name hides the
    // method, hence this->width().
    const int width = std::max(x, this->width() - 2 * kSideMargin);
    tabStrip_->setGeometry((this->width() - width) / 2, kTabStripTop, width, kTabsTop + height);
}

void frmSetup::selectPage(int index)
{
    // One page is visible at a time. The tab is checked here as well, since the page is also
    // chosen from code, as after a refused extension, where no click has checked it.
    for (int i = 0; i < 4; ++i) Picture2[i]->setVisible(i == index);
    Option1[static_cast<size_t>(index)]->setChecked(true);
    ShowActiveHelpTopic(GETACTIVEHELPID(kHelpEnvironmentOptions, 0, index, 0, 0));
}

void frmSetup::resizeEvent(QResizeEvent* event)
{
    // The buttons are placed first because the pages are measured from them: each page ends 10
    // pixels above the top of cmdOk.
    CenterButtonPair(*this, *cmdOk, *cmdCancel, kEnvironmentButtonGap, kEnvironmentButtonsFromBottom);
    for (QWidget* page : Picture2)
        page->setGeometry(kSideMargin, kPageTop, width() - 2 * kSideMargin, cmdOk->y() - 10 - kPageTop);
    layOutTabs();
    FormDialog::resizeEvent(event);
}

bool frmSetup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // A click on a crossover picture selects the button beside it.
        for (size_t k = 0; k < Image1.size(); ++k) {
            if (watched != Image1[k]) continue;
            // Pictures 0 and 1 belong to the connected pair, 2 and 3 to the other, so picture 3
            // leads to its button 1. If that button is disabled, the click is used up without
            // changing anything.
            QRadioButton* button = k < 2 ? ctoptConnected[k] : ctoptNotConnected[k - 2];
            if (button->isEnabled()) button->setChecked(true);
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

void frmSetup::applyCrossoverRule()
{
    // Setting the buttons below toggles them, which calls this method again; the flag ends that
    // inner call at once.
    if (couplingStyles_) return;
    couplingStyles_ = true;
    // Both choices go in, and the pair that may stand together comes out and is set back on the
    // buttons, so a choice in one pair can change the other.
    const CrossoverStyles styles = coupledCrossoverStyles(ctoptConnected[1]->isChecked() ? 1 : 0,
                                                          ctoptNotConnected[1]->isChecked() ? 1 : 0);
    ctoptConnected[static_cast<size_t>(styles.connection)]->setChecked(true);
    ctoptNotConnected[static_cast<size_t>(styles.noConnection)]->setChecked(true);
    // The gap button can be chosen only when the rule allows it, and its picture is swapped along
    // with its state. The permitted choice has been checked above, before the button may become
    // disabled.
    ctoptNotConnected[1]->setEnabled(styles.gapAllowed);
    Image1[3]->setPixmap(gapPicture(styles.gapAllowed));
    couplingStyles_ = false;
}

// Takes the held value, so the sample and the spacing written on Ok stay within the limits even
// while the box still shows a number outside them.
void frmSetup::spacingEntered(int box)
{
    (box == 1 ? snapX_ : snapY_) = ctneditSnapSpacing[static_cast<size_t>(box)]->heldValue();
    drawGridSample();
}

void frmSetup::changeGridColour()
{
    const int32_t chosen = ShowColorDialog(snapColour_);
    // A negative answer means that no color was chosen, and the current one stays.
    if (chosen < 0) return;
    // Kept in the dialog only; the engine gets it on Ok, so Cancel has nothing to undo.
    snapColour_ = chosen;
    drawGridSample();
}

void frmSetup::drawGridSample()
{
    // The area inside the label's border, so the sample fits without being cut by the frame.
    const QSize inside = Picture1->contentsRect().size();
    Picture1->setPixmap(QPixmap::fromImage(snapGridSample(inside.width(), inside.height(), snapX_, snapY_, snapColour_)));
}

void frmSetup::showScheme(const ColorScheme& scheme)
{
    // Serves the preview as well as the restoring. Engine and program settings both get the scheme
    // before anything is repainted. The settings thus hold the previewed scheme while the dialog
    // is open, and only saved_ still has the earlier one.
    handSchemeToEngine(kDisplayScheme, scheme);
    programSettings().colorSchemes[kDisplayScheme] = scheme;
    RepaintSymbolLibraryForScheme();
    RedrawDiagramWindows();
}

void frmSetup::schemeChosen()
{
    // Idle while loadValues fills the list and when no entry is selected.
    if (!ctcomboSchemes->isEnabled() || ctcomboSchemes->currentIndex() < 0) return;
    const std::string name = rw::le::trim(fromQt(ctcomboSchemes->currentText()));
    const std::string file = ColorSchemeFile();
    // Reading starts from a copy, so working_ stays untouched until a complete scheme is ready.
    ColorScheme scheme = working_;
    if (ReadColorScheme(file, FindColorScheme(file, name), scheme) != 0) {
        ShowMessageBox("An error occurred while loading the color scheme '" + name +
                           "'. Default colors will be loaded instead.",
                       msgbox::kOk | msgbox::kIconInformation, "Color Scheme Error", this, "", 0, nullptr, 0,
                       kMessageMaxWidth);
        // Starts again from the last good scheme, so nothing that the failed read may have written
        // remains under the defaults.
        scheme = working_;
        SetDefaultColorScheme(scheme);
    }
    // Applied to a scheme that was read and to the defaults alike, before either is kept and
    // shown.
    MakeSchemeColorsDisplayable(scheme);
    working_ = scheme;
    showScheme(working_);
}

void frmSetup::convertToggled(bool checked)
{
    if (loading_) return;
    ACCESSCONVERTTOSCHEMECOLORS(checked ? 1 : 0);
    RedrawDiagramWindows();
    RepaintSymbolLibraryForScheme();
}

bool frmSetup::extensionAccepted()
{
    if (validDiagramFileExtension(fromQt(txtFileNameExtension->text()))) return true;
    // The page is brought to the front before the message, so the field is visible when it gets
    // its stored text and the focus back.
    selectPage(0);
    ShowMessageBox(kExtensionMessage, msgbox::kOk | msgbox::kIconInformation, kProgramTitle, this, "", 0, nullptr, 0,
                   kMessageMaxWidth);
    txtFileNameExtension->setText(toQt(programSettings().app.DiagramFileExtension));
    txtFileNameExtension->setFocus();
    return false;
}

void frmSetup::okClicked()
{
    // Comes before the first change of a setting, so a refused extension leaves them all as they
    // were and the dialog open.
    if (!extensionAccepted()) return;
    AppSettings& app = programSettings().app;
    // A running or tripped circuit keeps the pictures of its state.
    const int32_t power = GETGLBPOWERSWITCH();
    const bool running = power == kPowerOn || power == kPowerTripped;
    // The second choice is stored as -1, the first as 0; loadValues tests for nonzero. The picture
    // is renewed only when the stored value differs.
    const int32_t labelType = ctoptPowerSwitchLabel[1]->isChecked() ? -1 : 0;
    if (labelType != app.PowerSwitchLabelType) {
        app.PowerSwitchLabelType = labelType;
        // With no circuit running or tripped, the picture depends on the grid layer: disabled when
        // the engine answers 0, otherwise off.
        ShowPowerSwitchImage(running                       ? power
                             : GETGLBDISPLAYGRIDLAYER() == 0 ? kPowerDisabled
                                                             : kPowerOff);
    }
    const int32_t indicatorType = ctoptPowerIndLight[1]->isChecked() ? -1 : 0;
    if (indicatorType != app.PowerSwitchIndicatorType) {
        app.PowerSwitchIndicatorType = indicatorType;
        ShowPowerIndicatorColor(running ? power : kPowerOff);
    }
    // The preview has already repainted the diagram windows and the symbol library; the rest of
    // the main window is refreshed only if the scheme's name has changed since loading.
    if (rw::le::trim(working_.Name) != rw::le::trim(saved_.Name))
        if (QWidget* main = programWindow()) RefreshEntireForm(*main);
    app.DiagramFileExtension = rw::le::trim(fromQt(txtFileNameExtension->text()));

    // Width first, then height, the order in which loadValues reads them.
    int32_t spacing[2] = {snapX_, snapY_};
    SETSNAPGRIDVALUESTRUCTURE(spacing);
    SETSNAPGRIDCOLOR(snapColour_);
    RebuildSnapGridBitmaps(); // a new spacing changes the tiles' size too

    // The held value counts here, since Ok may be reached before the box has corrected a typed
    // number.
    app.AutoSaveDelay = ctneditMinutes->heldValue();
    app.AutoSaveEnabled = ctchkAutoSaveEnabled->isChecked() ? -1 : 0;
    app.LoadLastDiagram = ctoptLoadDiagram[1]->isChecked();
    app.ReverseMouseWheel = ctchkReverseMouseWheel->isChecked();
    app.ActiveMouseCursor = ctchkActiveCursor->isChecked();

    // Button 1 of each pair is passed as 1, matching how loadValues selects it.
    SETXOVERCONNECTION(ctoptConnected[1]->isChecked() ? 1 : 0);
    SETXOVERNOCONNECTION(ctoptNotConnected[1]->isChecked() ? 1 : 0);
    SETXOVERSELECTIONS();
    LowerCrossoverMarksToMaximum();
    RedrawDiagramWindows();
    // The chosen scheme needs no storing here, because showScheme has already put it in the
    // settings; accepting only keeps done() from restoring the old one.
    accept();
}

void frmSetup::done(int result)
{
    // Cancel, ESC and the close box put the scheme of before back; nothing
    // else is undone (the convert option keeps its value).
    if (result != Accepted && !schemeRestored_) {
        // Set before the restoring, so a further call of done() does not hand over and repaint the
        // scheme again.
        schemeRestored_ = true;
        showScheme(saved_);
    }
    FormDialog::done(result);
}

void ShowEnvironmentOptions()
{
    ClearSelectionAndRedraw();
    QWidget* main = programWindow();
    // The main window takes no input while the dialog is built and loaded. It is enabled again
    // before exec, which then holds it back by modality.
    if (main) main->setEnabled(false);
    frmSetup form(main);
    if (main) main->setEnabled(true);
    form.exec();
    // Reached after the dialog has closed, by which time okClicked has stored the choices or
    // done() has put the scheme back.
    if (main) main->activateWindow();
}

} // namespace relaywright
