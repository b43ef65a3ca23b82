// frmSymbolEditor's properties area: the tab bar, the Object Properties and
// Symbol Properties pages and the connection points around the grid. What
// they show comes from property_page_rules.h; the handlers change the edit
// buffer and the shared properties. Filling the Object Properties page runs
// none of its handlers; the Symbol Properties page's handlers store what the
// filling sets (an amperage of 0 is kept as 1).

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/symbols/editor/property_controls.h"
#include "app/symbols/editor/property_page_rules.h"
#include "app/symbols/editor/symbol_editor_canvas.h"
#include "app/symbols/editor/symbol_editor_window.h"
#include "app/text/engine_text.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/le_codec.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>

#include <cmath>
#include <cstring>

namespace relaywright {

namespace {

constexpr int kTabBarHeight = 24;
// The conversion is 15 twips to a pixel, so 450 gives 30. Rows overlap by one pixel when stacked,
// which makes their pitch 29.
constexpr int kPropertyRowHeight = twipsToPixels(450);  // 30
constexpr int kDivider = twipsToPixels(2475);   // 165
constexpr int kStylePicture = twipsToPixels(480); // 32
constexpr int kMaxContactsRowHeight = 60;
constexpr int kTwoLineOptionRowHeight = 48;
constexpr int kSearchWordsRowHeight = 64;
// The panel holds a 12-pixel picture and a check box in the remaining 15 pixels, so this width and
// kPointPictureWidth have to change together.
constexpr int kPropertyPanelWidth = 27;
constexpr int kPanelHeight = 15;
constexpr int kPointPictureWidth = 12;

// Indexed by row number, not by position on the page. The blank entry belongs to the colour row,
// whose caption depends on what is shown and is set through lblColorCaption.
const char* const kObjectCaptions[8] = {"Visible During Editing:", "Visible During Simulation:",
                                        "Visible During Printing:", "Rotate / Flip:", "Font Size:", "Text:", "",
                                        "Fill Color:"};

// A white strip with a grey border: its caption right-aligned left of the
// divider, a line between.
class PropertyRow : public QFrame {
public:
    explicit PropertyRow(QWidget* parent) : QFrame(parent)
    {
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Qt::black);
        setPalette(p);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setPen(QColor(0xA0, 0xA0, 0xA0));
        // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's width and height,
        // so the rectangle is shrunk by one to keep the right and bottom edges inside the strip.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawLine(kDivider, 0, kDivider, height());
    }
};

// A negative height takes the rest of the row below top. The caption ends at x 159, six pixels
// short of the divider at 165. The row must already have its final size when the default height is
// used.
QLabel* rowCaption(QFrame* row, const QString& text, int top = 0, int height = -1)
{
    auto* caption = new QLabel(text, row);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setWordWrap(true);
    caption->setGeometry(4, top, kDivider - 10, height < 0 ? row->height() - top : height);
    return caption;
}

PropertyRow* makeRow(QWidget* page, int width, int height)
{
    auto* row = new PropertyRow(page);
    row->resize(width, height);
    // Rows start hidden because the filling methods decide which ones apply and where they go.
    row->hide();
    return row;
}

// Two options side by side (or one under the other) right of the divider.
void placeOptionPair(QFrame* row, std::array<QRadioButton*, 2>& options, const char* first, const char* second,
                     bool stacked)
{
    // The group belongs to the row, so it goes when the row does. showOption reaches it through
    // the first button, so both buttons have to be in the same group.
    auto* group = new QButtonGroup(row);
    const int x = kDivider + 8;
    for (int i = 0; i < 2; ++i) {
        options[static_cast<size_t>(i)] = new QRadioButton(QString::fromLatin1(i == 0 ? first : second), row);
        group->addButton(options[static_cast<size_t>(i)]);
    }
    // Stacked options take y 2 to 24 and 24 to 46, which needs the 48-pixel row. Side by side they
    // are centred in the row's height, and each gets 60 pixels, enough for short captions.
    if (stacked) {
        options[0]->setGeometry(x, 2, row->width() - x - 4, 22);
        options[1]->setGeometry(x, 24, row->width() - x - 4, 22);
    } else {
        options[0]->setGeometry(x, (row->height() - 22) / 2, 60, 22);
        options[1]->setGeometry(x + 64, (row->height() - 22) / 2, 60, 22);
    }
}

// Both cleared for -1, else the option of that index.
void showOption(const std::array<QRadioButton*, 2>& options, int32_t value)
{
    QButtonGroup* group = options[0]->group();
    // An exclusive group won't let its checked button be cleared, so exclusivity is lifted while
    // both are set. Without this, -1 would leave the old choice visible. The buttons still emit
    // toggled here, which is why the caller raises fillingObjectPage_ first.
    group->setExclusive(false);
    options[0]->setChecked(value == 0);
    options[1]->setChecked(value == 1);
    group->setExclusive(true);
}

// A contact drawn for the style pictures: terminals at both ends, the blade
// open above the right terminal (normally open) or resting on it (closed).
void drawContact(QPainter& p, double y, bool closed)
{
    p.drawEllipse(QPointF(6, y), 2, 2);
    p.drawEllipse(QPointF(26, y), 2, 2);
    p.drawLine(QPointF(8, y), closed ? QPointF(27, y + 3) : QPointF(24, y - 6));
}

// The style option pictures, 32 x 32.
QPixmap stylePicture(int32_t number)
{
    QPixmap picture(kStylePicture, kStylePicture);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.4));
    switch (number) {
    case 21: // NC contact on top
    case 22:
        // One contact is closed and the other open: 21 closes the upper one at y 11, 22 the lower
        // one at y 24. The dashed line ties the two together.
        drawContact(p, 11, number == 21);
        drawContact(p, 24, number == 22);
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawLine(QPointF(16, 6), QPointF(16, 28));
        break;
    case 41: // NC contacts on bottom: two pairs
    case 42:
        // The contacts lie at y 8 and 14, then 22 and 28. Number 41 closes the lower contact of
        // each pair, 42 the upper one.
        for (double y : {8.0, 22.0}) {
            drawContact(p, y, number == 42);
            drawContact(p, y + 6, number == 41);
        }
        break;
    case 43: // NO style
    case 44: // NC style
        // Both contacts share one state here, open for 43 and closed for 44.
        drawContact(p, 11, number == 44);
        drawContact(p, 25, number == 44);
        break;
    case 45:
    case 46:
        // A single contact, open for 45 and closed for 46, with a T-shaped mark above it.
        drawContact(p, 18, number == 46);
        p.drawLine(QPointF(16, 4), QPointF(16, 12));
        p.drawLine(QPointF(12, 4), QPointF(20, 4));
        break;
    case 48: // 4-way: the paths cross
        for (double y : {8.0, 24.0}) {
            p.drawEllipse(QPointF(6, y), 2, 2);
            p.drawEllipse(QPointF(26, y), 2, 2);
        }
        p.drawLine(QPointF(8, 9), QPointF(24, 23));
        p.drawLine(QPointF(8, 23), QPointF(24, 9));
        break;
    default: break;
    }
    return picture;
}

// A connection point's picture: a lead ending in a dot, towards the grid.
QPixmap connectionPointPicture(bool gridOnRight)
{
    QPixmap picture(kPointPictureWidth, kPanelHeight);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkBlue, 2));
    const double y = kPanelHeight / 2.0;
    // With the grid on the right, the lead runs from x 4 to the edge at 12 and the dot sits at 3.
    // Otherwise it runs from 0 to 8 with the dot at 9. The open end of the lead therefore meets
    // the edge facing the grid, and the dot lies next to the check box.
    p.drawLine(QPointF(gridOnRight ? 4 : 0, y), QPointF(gridOnRight ? kPointPictureWidth : 8, y));
    p.setBrush(Qt::darkBlue);
    p.drawEllipse(QPointF(gridOnRight ? 3 : kPointPictureWidth - 3, y), 2.5, 2.5);
    return picture;
}

std::string searchWordsOf(const QString& text)
{
    // Trimming before padding brings the typed text back to the fixed 200-character form that the
    // shared field is kept in.
    return paddedSearchWords(rw::le::trim(engineTextOf(text)));
}

} // namespace

// ---- controls -------------------------------------------------------------------

EditorColourSwatch::EditorColourSwatch(QWidget* parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    setToolTip(QStringLiteral("Click To Change The Color"));
    setCursor(Qt::PointingHandCursor);
}

void EditorColourSwatch::setColour(int32_t rgb)
{
    // A negative value means there is no single colour to show. It is painted white but kept as
    // given, so the swatch's stored value still differs from that of a really white one.
    colour_ = rgb;
    QPalette p = palette();
    p.setColor(QPalette::Window, rgb < 0 ? QColor(Qt::white) : colorOfRgb(rgb));
    setPalette(p);
}

void EditorColourSwatch::mousePressEvent(QMouseEvent* event)
{
    // The handler is assigned after construction, so an empty one is tested for before the call.
    if (event->button() == Qt::LeftButton && clicked) clicked();
}

VersionBox::VersionBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    setDecimals(2);
    setRange(0.0, kMostVersion);
    setSingleStep(0.1);
    // With tracking on, valueChanged is emitted while the user types, so the shared version
    // follows the text without waiting for the field to lose focus.
    setKeyboardTracking(true);
}

void VersionBox::stepBy(int steps)
{
    double value = this->value();
    // Each step goes through the version rules separately, because the next version depends on the
    // current one and not on a fixed increment. Page Down, which asks for -10, applies
    // versionSpunDown ten times. The box is set once at the end, so listeners see one change.
    for (int i = 0; i < std::abs(steps); ++i) value = steps > 0 ? versionSpunUp(value) : versionSpunDown(value);
    if (value != this->value()) setValue(value);
}

QString VersionBox::textFromValue(double value) const
{
    QString text = locale().toString(value, 'f', decimals());
    const QString point = locale().decimalPoint();
    while (text.endsWith(QLatin1Char('0')) && text.size() > 2 && text.mid(text.size() - 2, 1) != point) text.chop(1);
    return text;
}

// QDoubleSpinBox would disable an arrow at the end of the range. Both stay enabled here, so stepBy
// is reached there as well and the version rules decide the result.
QAbstractSpinBox::StepEnabled VersionBox::stepEnabled() const { return StepUpEnabled | StepDownEnabled; }

void VersionBox::focusOutEvent(QFocusEvent* event)
{
    // The base class goes first so that it settles the typed text. versionOnLeaving then judges
    // the final value, and a correction made through setValue reaches the shared version by way of
    // valueChanged.
    QDoubleSpinBox::focusOutEvent(event);
    const double kept = versionOnLeaving(value());
    if (kept != value()) setValue(kept);
}

// ---- building -------------------------------------------------------------------

void frmSymbolEditor::buildPropertiesArea(int left, int top, int width, int height)
{
    auto* area = new QFrame(this);
    area->setObjectName("picPropertiesArea");
    area->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    area->setGeometry(left, top, width, height);
    picTabToolbar = new QWidget(area);
    picTabToolbar->setObjectName("picTabToolbar");
    picTabToolbar->setGeometry(2, 2, width - 4, kTabBarHeight);
    // Both pages get the same rectangle and lie on top of each other, and ShowPropertiesPage makes
    // one of them visible. The index is the page number used throughout: 0 for the object, 1 for
    // the symbol.
    for (int page = 0; page < 2; ++page) {
        auto* window = new QWidget(area);
        window->setObjectName(QStringLiteral("picPropertiesWindow%1").arg(page));
        window->setGeometry(2, 2 + kTabBarHeight, width - 5, height - kTabBarHeight - 4);
        QPalette p = window->palette();
        p.setColor(QPalette::Window, Qt::white);
        window->setPalette(p);
        // A plain child widget doesn't paint its palette's window colour by itself, so the white
        // background needs this.
        window->setAutoFillBackground(true);
        auto* divider = new QFrame(window);
        divider->setFrameStyle(QFrame::HLine | QFrame::Plain);
        divider->setGeometry(0, 0, window->width(), 1);
        picPropertiesWindow[static_cast<size_t>(page)] = window;
    }
    // The tab bar and both pages must exist before ShowPropertiesPage, which uses all three.
    BuildToolbar();
    buildObjectPropertiesPage();
    buildSymbolPropertiesPage();
    ShowPropertiesPage(0);
}

void frmSymbolEditor::BuildToolbar()
{
    PropertiesTabToolBar = new QTabBar(picTabToolbar);
    PropertiesTabToolBar->setObjectName("PropertiesTabToolBar");
    PropertiesTabToolBar->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    PropertiesTabToolBar->setDrawBase(false);
    PropertiesTabToolBar->addTab(QStringLiteral("Object Properties"));
    PropertiesTabToolBar->setTabToolTip(0, QStringLiteral("Display Object Properties"));
    PropertiesTabToolBar->addTab(QStringLiteral("Symbol Properties"));
    PropertiesTabToolBar->setTabToolTip(1, QStringLiteral("Display The Symbol Properties"));
    PropertiesTabToolBar->setGeometry(0, 0, picTabToolbar->width(), kTabBarHeight);
    // Connected after the tabs are added, because adding the first tab already changes the current
    // index and would run the handler during building.
    connect(PropertiesTabToolBar, &QTabBar::currentChanged, this, [this](int index) {
        // The page is picked by the tab's text, not its index, so a new caption for the first tab
        // has to be changed here as well. Any other text leads to page 1.
        ShowPropertiesPage(PropertiesTabToolBar->tabText(index) == QStringLiteral("Object Properties") ? 0 : 1);
    });
}

void frmSymbolEditor::ShowPropertiesPage(int32_t page)
{
    picPropertiesWindow[0]->setVisible(page == 0);
    picPropertiesWindow[1]->setVisible(page != 0);
    if (PropertiesTabToolBar->currentIndex() != page) {
        // When code switches the page, the tab bar has to follow. Blocking its signals keeps
        // currentChanged from calling this method again.
        const QSignalBlocker blocker(PropertiesTabToolBar);
        PropertiesTabToolBar->setCurrentIndex(page);
    }
}

void frmSymbolEditor::buildObjectPropertiesPage()
{
    QWidget* page = picPropertiesWindow[0];
    const int width = page->width();
    lblPropertiesCaption = new QLabel(QStringLiteral("( No Objects Selected )"), page);
    lblPropertiesCaption->setObjectName("lblPropertiesCaption0");
    lblPropertiesCaption->setAlignment(Qt::AlignCenter);
    lblPropertiesCaption->setGeometry(0, page->height() / 2 - 10, width, 20);
    // The order is that of rows 0 to 3. ShowObjectProperties and objectOptionChosen rely on the
    // same order, so all three lists must be changed together.
    std::array<std::array<QRadioButton*, 2>*, 4> pairs{&ctoptEditing, &ctoptRunning, &ctoptPrinting, &ctoptRotate};
    for (int32_t row = 0; row < 8; ++row) {
        PropertyRow* strip = makeRow(page, width, kPropertyRowHeight);
        strip->setObjectName(QStringLiteral("picProperties%1").arg(row));
        picProperties[static_cast<size_t>(row)] = strip;
        QLabel* caption = rowCaption(strip, QString::fromLatin1(kObjectCaptions[row]));
        if (row == kColourRow) lblColorCaption = caption;
        if (row < 4) {
            placeOptionPair(strip, *pairs[static_cast<size_t>(row)], "Yes", "No", false);
            for (int32_t option = 0; option < 2; ++option)
                connect((*pairs[static_cast<size_t>(row)])[static_cast<size_t>(option)], &QRadioButton::toggled, this,
                        [this, row, option](bool on) {
                            // A new choice toggles two buttons, the old one off and the new one
                            // on. Acting on the second signal alone applies the choice once.
                            // Option 0 is Yes and option 1 is No.
                            if (on) objectOptionChosen(row, option);
                        });
        }
    }
    for (int32_t swatch = 0; swatch < 2; ++swatch) {
        // Swatch 0 sits in the colour row and swatch 1 in the fill row. The same numbers index
        // NewObjectColors, so the click handler can pass the swatch number straight on.
        QFrame* strip = picProperties[static_cast<size_t>(swatch == 0 ? kColourRow : kFillRow)];
        auto* box = new EditorColourSwatch(strip);
        box->setObjectName(QStringLiteral("lblPropertiesColor%1").arg(swatch));
        box->setGeometry(kDivider + 8, 5, 40, kPropertyRowHeight - 10);
        box->clicked = [this, swatch] { swatchClicked(swatch); };
        lblPropertiesColor[static_cast<size_t>(swatch)] = box;
    }
    ctcomboPropertiesFontSize = new QComboBox(picProperties[kFontSizeRow]);
    ctcomboPropertiesFontSize->setObjectName("ctcomboPropertiesFontSize");
    ctcomboPropertiesFontSize->setGeometry(kDivider + 8, 4, 60, kPropertyRowHeight - 8);
    for (const std::string& size : fontSizeListTexts()) ctcomboPropertiesFontSize->addItem(QString::fromLatin1(size.c_str()));
    // activated is emitted for a choice by the user and not for setCurrentIndex, so filling the
    // page doesn't write a font size back to the objects.
    connect(ctcomboPropertiesFontSize, &QComboBox::activated, this, [this](int index) { fontSizeChosen(index); });
    txtPropertiesText = new QLineEdit(picProperties[kTextRow]);
    txtPropertiesText->setObjectName("txtPropertiesText");
    // Four characters at most, because the text is stored packed in the text box's FillColor, a
    // single number.
    txtPropertiesText->setMaxLength(4);
    RefuseCharactersTheCodePageLacks(*txtPropertiesText);
    txtPropertiesText->setGeometry(kDivider + 8, 4, 60, kPropertyRowHeight - 8);
    // textChanged also fires for setText, so objectTextChanged depends on fillingObjectPage_ to
    // tell typing from filling.
    connect(txtPropertiesText, &QLineEdit::textChanged, this, [this] { objectTextChanged(); });
}

void frmSymbolEditor::buildSymbolPropertiesPage()
{
    QWidget* page = picPropertiesWindow[1];
    const int width = page->width();
    const int x = kDivider + 8;
    // Creates a strip and files it under its row number, which is how FillSymbolPropertiesPage
    // finds the rows its layout asks for.
    const auto row = [&](int32_t number, int height) {
        PropertyRow* strip = makeRow(page, width, height);
        strip->setObjectName(QStringLiteral("picPropertiesSymbol%1").arg(number));
        picPropertiesSymbol[static_cast<size_t>(number)] = strip;
        return strip;
    };
    // The handlers below capture this and run long after the method has returned. That works
    // because the reference names the shared object itself, not a local copy.
    SymbolEditorShared& shared = symbolEditorShared();

    QFrame* version = row(kVersionRow, kPropertyRowHeight);
    rowCaption(version, QStringLiteral("Version:"));
    ctneditPropertiesVersion = new VersionBox(version);
    ctneditPropertiesVersion->setObjectName("ctneditPropertiesVersion");
    ctneditPropertiesVersion->setGeometry(x, 4, 70, kPropertyRowHeight - 8);
    connect(ctneditPropertiesVersion, &QDoubleSpinBox::valueChanged, this, [this, &shared](double value) {
        float& stored = shared.EditSymbolProperties.Version;
        // A stored float such as 1.1 isn't exactly the box's double 1.1, so a plain comparison
        // would see a change where there is none. boxValueChanges gets the box's decimals and
        // decides whether the stored value is replaced.
        if (boxValueChanges(value, stored, ctneditPropertiesVersion->decimals())) stored = static_cast<float>(value);
    });

    QFrame* style = row(kStyleRow, twipsToPixels(2865));
    rowCaption(style, QStringLiteral("Style:"), 0, kPropertyRowHeight);
    auto* styles = new QButtonGroup(style);
    for (int32_t i = 0; i < 3; ++i) {
        QRadioButton* option = new QRadioButton(style);
        option->setObjectName(QStringLiteral("ctoptPropertiesStyle%1").arg(i));
        // The options are 62 pixels apart. Each button is 22 high and starts 5 below its 32-pixel
        // picture, which centres the two on each other: 5 + 11 = 16.
        option->setGeometry(x + kStylePicture + 6, 8 + i * 62 + 5, width - x - kStylePicture - 10, 22);
        // The button's id is the number stored in Setting2, so the order of the options is part of
        // the stored data.
        styles->addButton(option, i);
        ctoptPropertiesStyle[static_cast<size_t>(i)] = option;
        auto* picture = new QLabel(style);
        picture->setObjectName(QStringLiteral("imgPropertiesStyle%1").arg(i));
        picture->setGeometry(x, 8 + i * 62, kStylePicture, kStylePicture);
        imgPropertiesStyle[static_cast<size_t>(i)] = picture;
    }
    connect(styles, &QButtonGroup::idToggled, this, [&shared](int id, bool on) {
        if (on) shared.EditSymbolProperties.Setting2 = id;
    });

    QFrame* contacts = row(kMaxContactsRow, kMaxContactsRowHeight);
    rowCaption(contacts, QStringLiteral("Max Auxiliary Contacts:"), 0, kPropertyRowHeight);
    // The second caption starts at y 24 and is 30 high, so it fits under the first in the 60-pixel
    // row.
    rowCaption(contacts, QStringLiteral("(0 = Unlimited Contacts)"), kPropertyRowHeight - 6, kPropertyRowHeight);
    ctneditPropertiesMaxContacts = new QSpinBox(contacts);
    ctneditPropertiesMaxContacts->setObjectName("ctneditPropertiesMaxContacts");
    ctneditPropertiesMaxContacts->setRange(0, 99);
    ctneditPropertiesMaxContacts->setGeometry(x, 4, 60, kPropertyRowHeight - 8);
    connect(ctneditPropertiesMaxContacts, &QSpinBox::valueChanged, this,
            [&shared](int value) { shared.EditSymbolProperties.Setting1 = value; });
    ctcheckPropertiesMaintained = new QCheckBox(QStringLiteral("Maintained Position"), contacts);
    ctcheckPropertiesMaintained->setObjectName("ctcheckPropertiesMaintained");
    ctcheckPropertiesMaintained->setGeometry(x, kPropertyRowHeight, width - x - 4, 24);
    // Setting2 has a different meaning in different rows: the style, this check mark or the count
    // direction. Setting1 is likewise the contact limit or the reset type. A row's handler may
    // therefore run only when the row applies to the class being edited.
    connect(ctcheckPropertiesMaintained, &QCheckBox::toggled, this,
            [&shared](bool on) { shared.EditSymbolProperties.Setting2 = on ? 1 : 0; });

    QFrame* amperage = row(kAmperageRow, kPropertyRowHeight);
    rowCaption(amperage, QStringLiteral("Amperage Rating:"));
    ctneditPropertiesAmperage = new QDoubleSpinBox(amperage);
    ctneditPropertiesAmperage->setObjectName("ctneditPropertiesAmperage");
    ctneditPropertiesAmperage->setDecimals(1);
    ctneditPropertiesAmperage->setRange(0.0, 9999.9);
    ctneditPropertiesAmperage->setGeometry(x, 4, 80, kPropertyRowHeight - 8);
    connect(ctneditPropertiesAmperage, &QDoubleSpinBox::valueChanged, this, [this, &shared](double value) {
        float& stored = shared.EditSymbolProperties.AmperageRating;
        if (boxValueChanges(value, stored, ctneditPropertiesAmperage->decimals())) stored = static_cast<float>(value);
    });

    QFrame* direction = row(kCountDirectionRow, kPropertyRowHeight);
    rowCaption(direction, QStringLiteral("Count Direction:"));
    placeOptionPair(direction, ctoptPropertiesCountDirection, "Up", "Down", false);
    QFrame* reset = row(kResetTypeRow, kTwoLineOptionRowHeight);
    rowCaption(reset, QStringLiteral("Reset Type:"));
    placeOptionPair(reset, ctoptPropertiesResetType, "When Power Is Removed", "When Power Is Applied", true);
    // Both pairs store the index of the chosen option: Up is 0 and Down is 1 in Setting2, removed
    // is 0 and applied is 1 in Setting1.
    for (int32_t i = 0; i < 2; ++i) {
        connect(ctoptPropertiesCountDirection[static_cast<size_t>(i)], &QRadioButton::toggled, this,
                [&shared, i](bool on) {
                    if (on) shared.EditSymbolProperties.Setting2 = i;
                });
        connect(ctoptPropertiesResetType[static_cast<size_t>(i)], &QRadioButton::toggled, this, [&shared, i](bool on) {
            if (on) shared.EditSymbolProperties.Setting1 = i;
        });
    }

    QFrame* words = row(kSearchWordsRow, kSearchWordsRowHeight);
    rowCaption(words, QStringLiteral("Search Words (separate words with commas):"));
    txtSearchTags = new QLineEdit(words);
    txtSearchTags->setObjectName("txtSearchTags");
    // The same length as the padded field, so typed words can't outgrow it.
    txtSearchTags->setMaxLength(kSearchWordsLength);
    RefuseCharactersTheCodePageLacks(*txtSearchTags);
    txtSearchTags->setGeometry(x, (kSearchWordsRowHeight - 24) / 2, width - x - 6, 24);
    connect(txtSearchTags, &QLineEdit::textChanged, this,
            [&shared](const QString& text) { shared.EditSymbolSearchWords = searchWordsOf(text); });
}

void frmSymbolEditor::buildConnectionPoints()
{
    // Points are numbered from 1 and the arrays are indexed by that number, so element 0 is not
    // filled here.
    for (int32_t point = 1; point <= kConnectionPoints; ++point) {
        // Points 1, 2 and 5 lie left of the grid and the others right of it. The side decides both
        // the picture and the order of box and picture within the panel.
        const bool leftOfGrid = point == 1 || point == 2 || point == 5;
        auto* panel = new QFrame(PicRungPointers);
        panel->setObjectName(QStringLiteral("picConnectionPoint%1").arg(point));
        panel->resize(kPropertyPanelWidth, kPanelHeight);
        auto* picture = new QLabel(panel);
        picture->setPixmap(connectionPointPicture(leftOfGrid));
        picture->setToolTip(QStringLiteral("Connection Point"));
        auto* box = new QCheckBox(panel);
        box->setObjectName(QStringLiteral("ctcheckPowerFlowBits%1").arg(point));
        box->setToolTip(QStringLiteral("When Checked, The Selected Object(s) Will Use The Power Flow Color Found On "
                                       "This Connection Point During Simulation"));
        const int boxWidth = kPropertyPanelWidth - kPointPictureWidth;
        // The box takes the outer 15 pixels and the picture the 12 next to the grid. On the left
        // the box is at 0 and the picture at 15; on the right the picture is at 0 and the box at
        // 12.
        box->setGeometry(leftOfGrid ? 0 : kPointPictureWidth, 0, boxWidth, kPanelHeight);
        picture->setGeometry(leftOfGrid ? boxWidth : 0, 0, kPointPictureWidth, kPanelHeight);
        // clicked comes from the user, while toggled would also fire when ShowObjectProperties
        // sets the marks from the selection.
        connect(box, &QCheckBox::clicked, this, [this, point] { powerFlowBoxClicked(point); });
        panel->hide();
        picConnectionPoint[static_cast<size_t>(point)] = panel;
        Image2[static_cast<size_t>(point)] = picture;
        ctcheckPowerFlowBits[static_cast<size_t>(point)] = box;
    }
}

// ---- filling --------------------------------------------------------------------

void frmSymbolEditor::ShowConnectionPoints(int32_t class_number, int32_t)
{
    // The class record supplies the number of a line code, and the line code decides which points
    // are shown. The class type argument isn't used.
    rw::CLASSRECORD record{};
    GETCLASSSTRUCTURE(class_number, record);
    rw::LINECODE lineCode{};
    GETSYMBOLLINECODESTRUCTURE(lineCode, record.LineCodeNumber);
    const auto shown = connectionPointsShown(lineCode);
    // The places are worked out from the grid's current position and size, so the grid must be
    // laid out before this runs.
    const auto places = connectionPointPlaces(PicDrawingGrid->pos(), PicDrawingGrid->size(), PicDrawingGrid->height(),
                                              QSize(kPropertyPanelWidth, kPanelHeight), kPanelHeight);
    const int32_t style = symbolEditorShared().EditSymbolProperties.Setting2;
    for (int32_t point = 1; point <= kConnectionPoints; ++point) {
        QFrame* panel = picConnectionPoint[static_cast<size_t>(point)];
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, PicRungPointers->palette().color(QPalette::Window));
        panel->setPalette(p);
        panel->move(places[static_cast<size_t>(point)]);
        panel->setVisible(shown[static_cast<size_t>(point)]);
        // Hidden points need no description, so the lookup is skipped for them.
        if (!shown[static_cast<size_t>(point)]) continue;
        const int32_t description = connectionDescriptionNumber(class_number, style, point);
        char* text = ACCESSSYMBOLCONNECTIONDESCRIPTION(0, description, class_number, nullptr);
        if (!text) continue;
        // The text is copied into a string before it is freed, and this method has to free it. A
        // null or blank description leaves the tool tip as it was.
        const std::string trimmed = rw::le::trim(text);
        RW16_FREESTRING(text);
        if (!trimmed.empty()) Image2[static_cast<size_t>(point)]->setToolTip(editorTextOf(trimmed));
    }
}

void frmSymbolEditor::ShowObjectProperties(int32_t tool)
{
    // The pointer tool shows what the selected objects have in common, read from the edit buffer.
    // Any other tool shows the defaults its new objects will get.
    const ObjectPropertiesView view = tool == kPointerTool
                                          ? objectPropertiesOfSelection(buffer.EditObjects)
                                          : objectPropertiesOfTool(buffer.defaults, tool);
    // Setting the controls below emits the same signals as the user's input. While this flag is up
    // their handlers return at once; otherwise showing a selection would write values back into
    // it. It must be cleared on every way out.
    fillingObjectPage_ = true;
    lblPropertiesCaption->setVisible(view.nothingSelected);
    std::array<bool, 8> shown{};
    if (!view.nothingSelected) {
        // Indexed by row number: the four display options and the colour are shown for any object,
        // while font size, text and fill depend on the type.
        shown = {true, true, true, true, view.fontShown, view.textShown, true, view.fillShown};
        const std::array<std::array<QRadioButton*, 2>*, 4> pairs{&ctoptEditing, &ctoptRunning, &ctoptPrinting,
                                                                 &ctoptRotate};
        for (size_t row = 0; row < 4; ++row) showOption(*pairs[row], view.displayOptions[row]);
        lblColorCaption->setText(QString::fromLatin1(view.colourCaption.c_str()));
        lblPropertiesColor[0]->setColour(view.colour);
        lblPropertiesColor[1]->setColour(view.fill);
        // Choosing a drawing tool also loads its colours for the next object. A type without fill
        // leaves the second colour as it was.
        if (tool != kPointerTool) {
            buffer.NewObjectColors[0] = view.colour;
            if (view.fillShown) buffer.NewObjectColors[1] = view.fill;
        }
        if (view.fontShown) {
            ctcomboPropertiesFontSize->setEnabled(false);
            // A negative size stands for no single value, and index -1 leaves the combo box blank.
            const int32_t index = view.fontSize < 0 ? -1
                                                    : FindListIndexByText(*ctcomboPropertiesFontSize,
                                                                          pageNumberText(view.fontSize));
            ctcomboPropertiesFontSize->setCurrentIndex(index);
            ctcomboPropertiesFontSize->setEnabled(true);
        }
        if (view.textShown) txtPropertiesText->setText(editorTextOf(view.text));
    }
    int top = 1;
    for (int32_t row : kObjectRowOrder) {
        QFrame* strip = picProperties[static_cast<size_t>(row)];
        strip->setVisible(shown[static_cast<size_t>(row)]);
        if (!shown[static_cast<size_t>(row)]) continue;
        strip->move(0, top);
        // Each strip overlaps the one above by a pixel so that the two borders look like one line:
        // 30-pixel rows start at 1, 30 and 59. Hidden rows take no space.
        top += strip->height() - 1;
    }
    for (int32_t point = 1; point <= kConnectionPoints; ++point) {
        QCheckBox* box = ctcheckPowerFlowBits[static_cast<size_t>(point)];
        // The box follows its panel, so ShowConnectionPoints has to decide which panels are
        // visible before this runs.
        box->setVisible(!view.nothingSelected && picConnectionPoint[static_cast<size_t>(point)]->isVisible());
        // The marks describe selected objects. For a drawing tool, or with nothing selected, they
        // are left as they are.
        if (tool != kPointerTool || view.nothingSelected) continue;
        const int32_t value = view.flowChecks[static_cast<size_t>(point)];
        // Three states are allowed only while the selected objects disagree, so a box with a
        // definite value switches between on and off when clicked.
        box->setTristate(value == kCheckGrey);
        box->setCheckState(value == kCheckGrey ? Qt::PartiallyChecked : value == 1 ? Qt::Checked : Qt::Unchecked);
    }
    fillingObjectPage_ = false;
}

void frmSymbolEditor::FillSymbolPropertiesPage()
{
    SymbolEditorShared& shared = symbolEditorShared();
    rw::SymbolProperties& properties = shared.EditSymbolProperties;
    // Unlike the other page there is no guard flag here: textChanged stores the words again in
    // their padded form.
    txtSearchTags->setText(editorTextOf(rw::le::trim(shared.EditSymbolSearchWords)));
    ctneditPropertiesVersion->setValue(properties.Version);
    // The layout is worked out before any row is filled, since the handlers that filling sets off
    // can change the properties it is based on.
    const SymbolPropertiesLayout layout = symbolPropertiesLayout(
        EditSymbolClass(), EditSymbolClassType(), ISSYMBOLACLASSOF(7, EditSymbolClass()) != 0, properties);
    for (QFrame* strip : picPropertiesSymbol)
        if (strip) strip->hide();
    int top = 1;
    for (int32_t number : layout.rows) {
        QFrame* strip = picPropertiesSymbol[static_cast<size_t>(number)];
        // Resized before it is placed, because the next row's position is taken from this strip's
        // height.
        if (number == kStyleRow) strip->resize(strip->width(), twipsToPixels(styleRowTwips(layout)));
        strip->move(0, top);
        strip->show();
        top += strip->height() - 1;
    }
    const int32_t styleCount = static_cast<int32_t>(layout.styles.size());
    for (int32_t i = 0; i < 3; ++i) {
        const bool shown = i < styleCount;
        ctoptPropertiesStyle[static_cast<size_t>(i)]->setVisible(shown);
        // The count is tested first, so layout.styles isn't read beyond its end when the class has
        // fewer than three styles.
        imgPropertiesStyle[static_cast<size_t>(i)]->setVisible(shown && layout.styles[static_cast<size_t>(i)].picture);
        if (!shown) continue;
        const StyleOption& option = layout.styles[static_cast<size_t>(i)];
        ctoptPropertiesStyle[static_cast<size_t>(i)]->setText(QString::fromLatin1(option.caption.c_str()));
        if (option.picture) imgPropertiesStyle[static_cast<size_t>(i)]->setPixmap(stylePicture(option.picture));
    }
    // Each group of controls below is filled only if its row is in the layout. Filling a row that
    // doesn't apply would let its handler overwrite a Setting1 or Setting2 that means something
    // else for this class.
    const auto has = [&layout](int32_t row) {
        return std::find(layout.rows.begin(), layout.rows.end(), row) != layout.rows.end();
    };
    // A chosen style outside the list checks nothing and so leaves Setting2 alone.
    if (has(kStyleRow) && layout.chosenStyle >= 0 && layout.chosenStyle < styleCount)
        ctoptPropertiesStyle[static_cast<size_t>(layout.chosenStyle)]->setChecked(true);
    if (has(kMaxContactsRow)) {
        ctneditPropertiesMaxContacts->setValue(properties.Setting1);
        ctcheckPropertiesMaintained->setChecked(properties.Setting2 == 1);
    }
    if (has(kAmperageRow)) {
        const float amperage = shownAmperage(properties.AmperageRating);
        // Stored directly and not left to the box's handler, which writes only when
        // boxValueChanges reports a difference.
        properties.AmperageRating = amperage;
        // Rounding to tenths in double removes the float's tail: 12.3 held as a float is about
        // 12.3000002, which times 10 rounds to 123 and gives 12.3.
        ctneditPropertiesAmperage->setValue(std::round(static_cast<double>(amperage) * 10.0) / 10.0);
    }
    if (has(kResetTypeRow)) {
        // Any value but 0 selects the second option, so a stored 5 is shown like a 1.
        const int32_t reset = properties.Setting1 != 0 ? 1 : 0, direction = properties.Setting2 != 0 ? 1 : 0;
        ctoptPropertiesResetType[static_cast<size_t>(reset)]->setChecked(true);
        // The direction is set only with its own row, because its handler writes Setting2.
        if (has(kCountDirectionRow)) ctoptPropertiesCountDirection[static_cast<size_t>(direction)]->setChecked(true);
    }
}

// ---- changes --------------------------------------------------------------------

void frmSymbolEditor::objectOptionChosen(int32_t row, int32_t option)
{
    if (fillingObjectPage_) return;
    if (buffer.CurrentTool == kPointerTool) {
        // With the pointer tool the choice goes to the selected objects, and the page is filled
        // again from them. With a drawing tool it becomes the default for new objects.
        SetHighlightedDisplayModeBit(buffer.EditObjects, row, option);
        afterPropertyChange();
        return;
    }
    // Indexed by row, in the same order as the option pairs on the page.
    std::array<int32_t*, 4> defaults{&buffer.defaults.drawmodebit_edit, &buffer.defaults.drawmodebit_run,
                                     &buffer.defaults.drawmodebit_print, &buffer.defaults.drawmodebit_rotate};
    *defaults[static_cast<size_t>(row)] = option;
}

void frmSymbolEditor::swatchClicked(int32_t swatch)
{
    EditorColourSwatch* box = lblPropertiesColor[static_cast<size_t>(swatch)];
    // An installed chooser stands in for the dialog. Either one answers with a negative number
    // when no colour was chosen, and then nothing changes.
    const int32_t chosen = colourChooser ? colourChooser(box->colour()) : ShowColorDialog(box->colour());
    if (chosen < 0) return;
    box->setColour(chosen);
    if (buffer.CurrentTool == kPointerTool) {
        // The call takes the array's address as a number and the index of its last element, not a
        // count: with the placeholder and two objects that is 2. The address is taken anew each
        // time because the vector moves its storage when it grows.
        const intptr_t array = reinterpret_cast<intptr_t>(buffer.EditObjects.data());
        if (swatch == 1)
            SETHIGHLIGHTEDOBJECTSFILLCOLOR(array, buffer.upperBound(), chosen);
        else
            SETHIGHLIGHTEDOBJECTSFORECOLOR(array, buffer.upperBound(), chosen);
        afterPropertyChange();
        return;
    }
    // Two places are kept in step: the colour the next object gets, and the tool's default shown
    // when the tool is chosen again. Text boxes have a default of their own, separate from the
    // pen's.
    buffer.NewObjectColors[static_cast<size_t>(swatch)] = chosen;
    if (swatch == 1)
        buffer.defaults.FillColor = chosen;
    else if (buffer.CurrentTool == kTextBoxTool)
        buffer.defaults.TextColor = chosen;
    else
        buffer.defaults.PenColor = chosen;
}

void frmSymbolEditor::fontSizeChosen(int index)
{
    if (fillingObjectPage_ || buffer.CurrentTool != kPointerTool || index < 0) return;
    // std::stoi throws on text that isn't a number, so the list's entries must stay plain decimal
    // sizes.
    const int32_t size = std::stoi(engineTextOf(ctcomboPropertiesFontSize->itemText(index)));
    SETHIGHLIGHTEDOBJECTSFONTSIZE(reinterpret_cast<intptr_t>(buffer.EditObjects.data()), buffer.upperBound(), size);
    afterPropertyChange();
}

void frmSymbolEditor::objectTextChanged()
{
    if (fillingObjectPage_) return;
    // The mask is 1 | 4 = 5, so this finds a sole selected object or the group box. A mere member
    // of a group, status 2, doesn't match.
    rw::DRAWINGOBJECT* textBox = buffer.object(buffer.findStatus(kObjectOnlySelected | kObjectGroupContainer));
    if (!textBox) return;
    textBox->FillColor = PackTextCode(engineTextOf(txtPropertiesText->text()));
    // Only redraws. Filling the page again as afterPropertyChange does would call setText on the
    // field being typed in and move its cursor to the end.
    ReDrawScreens();
}

void frmSymbolEditor::powerFlowBoxClicked(int32_t point)
{
    QCheckBox* box = ctcheckPowerFlowBits[static_cast<size_t>(point)];
    // A click on a grey box has already moved it on to checked, so the bit is set for the whole
    // selection. Dropping the third state here keeps later clicks from returning to grey.
    box->setTristate(false);
    if (fillingObjectPage_) return;
    SetSEHighlightedPowerFlowBit(buffer.EditObjects, point, box->checkState() == Qt::Unchecked ? 0 : 1);
    afterPropertyChange();
}

void frmSymbolEditor::afterPropertyChange()
{
    ReDrawScreens();
    // Reads the selection back after the change, so the page shows what the objects now hold. The
    // handlers stay quiet during this, so it doesn't loop.
    ShowObjectProperties(kPointerTool);
}

} // namespace relaywright
