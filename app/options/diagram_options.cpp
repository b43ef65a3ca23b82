/*
 * Runs the dialog for a ladder diagram's text layout, its three sets of text fonts and its legend.
 * Setup copies the engine's present values into values_ and the controls; from then on font edits
 * go from the controls through storeSet into values_ and through drawSamples to the previews, and
 * reach the engine only at Ok. The layout choice is different: it is written to the engine at once
 * as a preview, and done puts it back when the dialog is cancelled. The flag filling_ is shared by
 * the handlers and keeps changes made by the program from counting as the user's. Setup has to run
 * before the dialog is shown, since it also records the values that a cancel restores.
 */
#include "app/options/diagram_options.h"

#include "app/controls/colour_swatch.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/program_window.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/cell_selection.h"
#include "app/editing/fonts.h"
#include "app/help/active_help.h"
#include "app/options/legend_page.h"
#include "app/options/radio_tabs.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "shared/code_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace relaywright {

namespace {

constexpr int kFormWidth = 820, kFormHeight = 540;
// The page height is given in twips and converted to pixels once here.
constexpr int kMargin = 10, kOptionsPageGap = 7, kPageHeight = 6240 / kTwipsPerPixel;
constexpr int kButtonGap = 25, kButtonsFromBottom = 14;
constexpr int32_t kHelpDiagramOptions = 31;
constexpr const char* kSampleText = "-Sample Text-";

// Gives the shortest form, 12 as "12" and 9.75 as "9.75", so that whole sizes match the entries of
// the size list, which are written as plain integers.
QString sizeText(float size) { return QString::number(static_cast<double>(size)); }

// The list's item of that name (case ignored) selected, the name shown.
void showFontName(QComboBox& fonts, const std::string& name)
{
    // The index found is accepted only if the whole name agrees apart from case; any other hit
    // counts as not listed.
    const int found = FindListIndexByText(fonts, name);
    const bool listed = found >= 0 && rw::codepage::compareNoCase(fromQt(fonts.itemText(found)), name) == 0;
    fonts.setCurrentIndex(listed ? found : -1);
    // A name that is not in the list still appears in the edit field, so a diagram using a font
    // missing from the list shows its real name.
    fonts.setEditText(listed ? fonts.itemText(found) : toQt(name));
}

void setBit(int32_t& bits, int32_t bit, bool on) { bits = on ? (bits | bit) : (bits & ~bit); }

QLabel* wrappedLabel(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(true);
    return label;
}

// The picture under a layout's button: two rungs of three contacts, each
// with its description box, small (0) or extended (1).
class LayoutIllustration : public QWidget {
public:
    LayoutIllustration(int layout, QWidget* parent) : QWidget(parent), layout_(layout)
    {
        setFixedSize(300, 170);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(QColor(160, 160, 160));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // Three cells of 80 px from x 30 put the contacts at 70, 150 and 230, and the rungs lie at
        // y 55 and 125, all inside the fixed 300 by 170.
        constexpr int kCellWidth = 80, kRungHeight = 70, kLeft = 30, kTop = 55;
        const QPen wire(Qt::black, 2);
        for (int rung = 0; rung < 2; ++rung) {
            const int y = kTop + rung * kRungHeight;
            p.setPen(wire);
            p.drawLine(12, y, width() - 12, y);
            for (int column = 0; column < 3; ++column) {
                const int x = kLeft + column * kCellWidth + kCellWidth / 2;
                // The white patch cuts the wire already drawn, so the two bars that follow stand
                // as an open contact.
                p.fillRect(x - 12, y - 9, 24, 18, Qt::white);
                p.drawLine(x - 6, y - 9, x - 6, y + 9);
                p.drawLine(x + 6, y - 9, x + 6, y + 9);
                // The small box is 44 px wide, which leaves 36 px to its neighbour 80 px further
                // on; the extended one is 74 px wide and leaves 6. That difference is what the
                // picture is meant to show.
                const QRect box = layout_ == 0 ? QRect(x - 22, y - 32, 44, 16)
                                               : QRect(x - kCellWidth / 2 + 3, y - 40, kCellWidth - 6, 26);
                p.setPen(QPen(QColor(0, 0, 200), 1, Qt::DashLine));
                p.drawRect(box);
                p.setPen(QColor(0, 0, 120));
                QFont small = font();
                small.setPixelSize(10);
                p.setFont(small);
                // The numbers run on across the rungs, from CR1 at the upper left to CR6 at the
                // lower right.
                p.drawText(box, Qt::AlignCenter, QStringLiteral("CR%1").arg(rung * 3 + column + 1));
                // The next contact's bars need the wire pen again after the box and its text
                // changed it.
                p.setPen(wire);
            }
        }
        p.setPen(wire);
        p.drawLine(12, 15, 12, height() - 15);
        p.drawLine(width() - 12, 15, width() - 12, height() - 15);
    }

private:
    int layout_;
};

} // namespace

frmDiagramOptions::frmDiagramOptions(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmDiagramOptions"));
    setWindowTitle(QStringLiteral("  Ladder Diagram Options"));
    setFixedSize(kFormWidth, kFormHeight);
    const std::array<const char*, 3> captions = {"Text Layout", "Fonts", "Legend"};
    // This comes before the pages are built, because it supplies the page widgets that the calls
    // below fill.
    tabRow_ = makeRadioTabRow(*this, captions, optTab, page, [this](int i) { selectPage(i); });
    buildLayoutPage(*page[0]);
    buildFontsPage(*page[1]);
    legendPage = new LegendPage(page[2]);
    legendPage->onChanged = [this] { markChanged(); };
    addOkCancelButtons(cmdOk, cmdCancel, [this] { okClicked(); });
    finishLoading();
}

void frmDiagramOptions::buildLayoutPage(QWidget& layout)
{
    auto* rows = new QGridLayout(&layout);
    const std::array<const char*, 2> names = {"Minimum Text Layout", "Maximum Text Layout"};
    const std::array<const char*, 2> notes = {
        "The text boxes are smaller, which leaves more empty space between the symbol cells.",
        "The text boxes are extended in all directions, which reduces the amount of empty space between the symbol "
        "cells."};
    for (int i = 0; i < 2; ++i) {
        ctradioLayout[i] = new QRadioButton(QString::fromLatin1(names[i]), &layout);
        // The clicked signal is not sent when code checks the button, so Setup can show the
        // current layout without starting a preview.
        connect(ctradioLayout[i], &QRadioButton::clicked, this, [this, i] { layoutChosen(i); });
        rows->addWidget(ctradioLayout[i], 0, i);
        rows->addWidget(new LayoutIllustration(i, &layout), 1, i, Qt::AlignLeft);
        rows->addWidget(wrappedLabel(notes[i], &layout), 2, i, Qt::AlignTop);
    }
    rows->addWidget(wrappedLabel("The text layout that you select here will be displayed in the background on the "
                                 "main screen so that it can be previewed easier. The preview is only temporary and "
                                 "will not be applied to the project until the Ok button is pressed.",
                                 &layout),
                    3, 0, 1, 2);
    rows->setRowStretch(4, 1);
}

void frmDiagramOptions::buildFontsPage(QWidget& fonts)
{
    auto* rows = new QVBoxLayout(&fonts);
    rows->setContentsMargins(0, 0, 0, 0);
    const std::array<const char*, 3> titles = {" Symbol Description Text", "Wire Number Text", "ID Box Text"};
    // The index i is the same for the controls, for values_.styles and for fontNames_: 0 is the
    // symbol description, 1 the wire number, 2 the ID box.
    for (int i = 0; i < 3; ++i) {
        auto* frame = new QGroupBox(QString::fromLatin1(titles[i]), &fonts);
        fraTextSet[i] = frame;
        auto* grid = new QGridLayout(frame);
        ctcmbTextFont[i] = new QComboBox(frame);
        ctcmbTextFont[i]->setEditable(true);
        // Typed text is used as it is but never added to the list.
        ctcmbTextFont[i]->setInsertPolicy(QComboBox::NoInsert);
        ctcmbTextFont[i]->setMinimumWidth(200);
        ctcmbTextSize[i] = new QComboBox(frame);
        ctcmbTextSize[i]->setEditable(true);
        ctcmbTextSize[i]->setInsertPolicy(QComboBox::NoInsert);
        lblDiagramTextColorBox[i] = new ColourSwatch(i, frame);
        lblDiagramTextColorBox[i]->setObjectName(QStringLiteral("lblDiagramTextColorBox%1").arg(i));
        ctcheckPropertiesFontBold[i] = new QCheckBox(QStringLiteral("Bold"), frame);
        ctcheckPropertiesFontItalic[i] = new QCheckBox(QStringLiteral("Italic"), frame);
        ctcheckPropertiesFontUnderline[i] = new QCheckBox(QStringLiteral("Underline"), frame);
        auto* sample = new QGroupBox(QStringLiteral("Preview"), frame);
        sample->setObjectName(QStringLiteral("picSample%1").arg(i));
        auto* sampleRow = new QVBoxLayout(sample);
        SSPanel3[i] = new QLabel(QStringLiteral("- Sample Text -"), sample);
        SSPanel3[i]->setAlignment(Qt::AlignCenter);
        SSPanel3[i]->setToolTip(QStringLiteral("Sample Text Using The Current Font Settings"));
        SSPanel3[i]->setAutoFillBackground(true);
        QPalette white = SSPanel3[i]->palette();
        white.setColor(QPalette::Window, Qt::white);
        SSPanel3[i]->setPalette(white);
        sampleRow->addWidget(SSPanel3[i]);

        grid->addWidget(new QLabel(QStringLiteral("Font Name:"), frame), 0, 0);
        grid->addWidget(ctcmbTextFont[i], 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Font Size:"), frame), 1, 0);
        grid->addWidget(ctcmbTextSize[i], 1, 1, Qt::AlignLeft);
        grid->addWidget(new QLabel(QStringLiteral("Text Color:"), frame), 2, 0);
        grid->addWidget(lblDiagramTextColorBox[i], 2, 1, Qt::AlignLeft);
        auto* options = new QHBoxLayout;
        options->addWidget(ctcheckPropertiesFontBold[i]);
        options->addWidget(ctcheckPropertiesFontItalic[i]);
        options->addWidget(ctcheckPropertiesFontUnderline[i]);
        options->addStretch();
        grid->addWidget(new QLabel(QStringLiteral("Options:"), frame), 3, 0);
        grid->addLayout(options, 3, 1);
        grid->addWidget(sample, 0, 2, 4, 1);
        grid->setColumnStretch(2, 1);
        rows->addWidget(frame);

        // This signal comes only from a choice by the user, not from filling the list.
        connect(ctcmbTextFont[i], &QComboBox::activated, this, [this, i] { fontChosen(i); });
        connect(ctcmbTextFont[i]->lineEdit(), &QLineEdit::editingFinished, this, [this, i] {
            // Editing also finishes when the field merely loses the focus. The text is therefore
            // compared with the name last stored, or with the diagram's own font while none has
            // been stored, and an unchanged name does nothing.
            if (ctcmbTextFont[i]->currentText() != toQt(fontNames_[i].empty() ? FontTableName(values_.styles[i].FontIndex)
                                                                               : fontNames_[i]))
                fontChosen(i);
        });
        // Unlike activated, this signal also follows changes made by code, so styleChanged relies
        // on filling_ to ignore those.
        connect(ctcmbTextSize[i], &QComboBox::currentTextChanged, this, [this, i] { styleChanged(i); });
        for (QCheckBox* box :
             {ctcheckPropertiesFontBold[i], ctcheckPropertiesFontItalic[i], ctcheckPropertiesFontUnderline[i]})
            connect(box, &QCheckBox::toggled, this, [this, i] { styleChanged(i); });
        lblDiagramTextColorBox[i]->onPressed = [this, i] { colourBoxClicked(i); };
    }
    rows->addStretch();
}

void frmDiagramOptions::Setup(int32_t tab_num)
{
    PRV_FormLoaded = 1;
    // Entry 2 is the one that holds the sizes at zoom 1, in line with the three text styles read
    // next.
    GETDLLSYMBOLSIZESTRUCTURE(values_.symbolSize, 2);
    GETDLLDESCRIPTIONZOOM100STRUCTURE(values_.styles[0]);
    GETDLLWIREIDZOOM100STRUCTURE(values_.styles[1]);
    GETDLLTERMINALIDZOOM100STRUCTURE(values_.styles[2]);
    legendPage->loadFromEngine();
    // Both values are what done restores after a cancelled preview, so they have to be read before
    // the user can pick a layout.
    keptModified_ = ACCESSDIAGRAMMODIFIEDFLAG(2);
    keptLayout_ = ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(0, 0);
    // Filling the controls sends the same signals as editing them. Without the flag each one would
    // store a half filled set back into values_.
    filling_ = true;
    // Any stored layout other than 1 is shown as the minimum layout.
    ctradioLayout[keptLayout_ == 1 ? 1 : 0]->setChecked(true);
    for (int i = 0; i < 3; ++i) fillSet(i);
    filling_ = false;
    drawSamples();
    // A tab number outside 0 to 2 opens the first page.
    selectPage(tab_num >= 0 && tab_num <= 2 ? tab_num : 0);
    // Cleared last, so that whatever the loading marked as changed does not count as an edit.
    values_.changed = false;
}

// Expects filling_ to be set by the caller, since nearly every line here changes a control whose
// signal is connected to a store.
void frmDiagramOptions::fillSet(int set)
{
    const rw::FONTOPTIONS& style = values_.styles[static_cast<size_t>(set)];
    QComboBox& fonts = *ctcmbTextFont[static_cast<size_t>(set)];
    FillFontNameList(fonts);
    fonts.setCurrentIndex(-1);
    const std::string name = FontTableName(style.FontIndex);
    // The sizes depend on the font, so the list is filled before the style's own size is looked up
    // in it.
    fillSizeList(set, name);
    showFontName(fonts, name);
    QComboBox& sizes = *ctcmbTextSize[static_cast<size_t>(set)];
    // A size the list does not hold, such as 9.75, is put in the edit field as text instead of
    // being replaced by a near one.
    const int size = sizes.findText(sizeText(style.FontSize));
    if (size >= 0) sizes.setCurrentIndex(size);
    else sizes.setEditText(sizeText(style.FontSize));
    ctcheckPropertiesFontBold[static_cast<size_t>(set)]->setChecked((style.StyleBits & kStyleBold) != 0);
    ctcheckPropertiesFontItalic[static_cast<size_t>(set)]->setChecked((style.StyleBits & kStyleItalic) != 0);
    ctcheckPropertiesFontUnderline[static_cast<size_t>(set)]->setChecked((style.StyleBits & kStyleUnderline) != 0);
    lblDiagramTextColorBox[static_cast<size_t>(set)]->showColour(style.TextColour);
}

void frmDiagramOptions::fillSizeList(int set, const std::string& fontName)
{
    QComboBox& sizes = *ctcmbTextSize[static_cast<size_t>(set)];
    // The former state is kept because this runs both inside Setup, where the flag must stay set
    // afterwards, and from fontChosen, where it must go back to false.
    const bool guard = filling_;
    filling_ = true;
    sizes.clear();
    const std::vector<int32_t> available = GetAvailableFontSizes(fontName);
    // Runs from the last entry down to index 1 and leaves out index 0: four entries are added in
    // the order 3, 2, 1. With one entry or none the list stays empty.
    for (size_t i = available.size(); i-- > 1;) sizes.addItem(QString::number(available[i]));
    filling_ = guard;
}

void frmDiagramOptions::fontChosen(int set)
{
    if (filling_) return;
    QComboBox& sizes = *ctcmbTextSize[static_cast<size_t>(set)];
    // Read before the list is refilled, which clears the text. The size is rounded to a whole
    // number, so 9.75 is looked for as 10, and text that is no number counts as 0.
    const int32_t remembered = static_cast<int32_t>(std::lround(sizes.currentText().toDouble()));
    fillSizeList(set, fromQt(ctcmbTextFont[static_cast<size_t>(set)]->currentText()));
    const std::vector<int32_t> list = ReadFontSizeList(sizes);
    // The engine function is given the last index and not the count, hence the subtraction; an
    // empty list is kept away from it.
    const int32_t nearest = list.empty() ? 0
                                         : GETCLOSESTFONTSIZEINARRAY(list.data(), static_cast<int32_t>(list.size()) - 1,
                                                                     remembered);
    // The selection would otherwise call styleChanged and store the set a first time; with the
    // flag set, storing happens once, in the line after it is lowered.
    filling_ = true;
    sizes.setCurrentIndex(sizes.findText(QString::number(nearest)));
    filling_ = false;
    storeSet(set);
    drawSamples();
    markChanged();
    ctcmbTextFont[static_cast<size_t>(set)]->setFocus();
}

void frmDiagramOptions::styleChanged(int set)
{
    if (filling_) return;
    // Storing comes before the preview, because storeSet may replace the font name in the box and
    // drawSamples reads that box.
    storeSet(set);
    drawSamples();
    markChanged();
}

void frmDiagramOptions::colourBoxClicked(int set)
{
    ColourSwatch& box = *lblDiagramTextColorBox[static_cast<size_t>(set)];
    const int32_t colour = ShowColorDialog(box.colour());
    // A negative value means no colour was chosen, and the set stays as it was.
    if (colour < 0) return;
    box.showColour(colour);
    storeSet(set);
    drawSamples();
    markChanged();
}

void frmDiagramOptions::storeSet(int set)
{
    const auto i = static_cast<size_t>(set);
    QComboBox& fonts = *ctcmbTextFont[i];
    std::string name = rw::le::trim(fromQt(fonts.currentText()));
    // A name that is not installed gives way to the default font, which is also shown in the box
    // so that the stored name and the visible one agree. The flag keeps that change from being
    // handled as an edit.
    if (FindInstalledFont(name) == 0) {
        name = DefaultFontName();
        const bool guard = filling_;
        filling_ = true;
        showFontName(fonts, name);
        filling_ = guard;
    }
    // The name enters the diagram's font table at "Ok" (ApplyDiagramOptions).
    fontNames_[i] = name;
    // FontIndex keeps its old value here, so until Ok the name in fontNames_ is the one that
    // counts.
    rw::FONTOPTIONS& style = values_.styles[i];
    style.TextColour = lblDiagramTextColorBox[i]->colour();
    style.FontSize = ctcmbTextSize[i]->currentText().toFloat();
    setBit(style.StyleBits, kStyleBold, ctcheckPropertiesFontBold[i]->isChecked());
    setBit(style.StyleBits, kStyleItalic, ctcheckPropertiesFontItalic[i]->isChecked());
    setBit(style.StyleBits, kStyleUnderline, ctcheckPropertiesFontUnderline[i]->isChecked());
    // Worked out last, as the height depends on the name, size and style bits settled above.
    style.LineHeight = GetFontTextHeight(name, style.FontSize, style.StyleBits);
}

void frmDiagramOptions::drawSamples()
{
    for (size_t i = 0; i < 3; ++i) {
        // The preview is drawn from the controls and not from values_, so it also works in Setup,
        // where nothing has been stored yet.
        const std::string name = fromQt(ctcmbTextFont[i]->currentText());
        const double size = ctcmbTextSize[i]->currentText().toDouble();
        int32_t bits = 0;
        setBit(bits, kStyleBold, ctcheckPropertiesFontBold[i]->isChecked());
        setBit(bits, kStyleItalic, ctcheckPropertiesFontItalic[i]->isChecked());
        setBit(bits, kStyleUnderline, ctcheckPropertiesFontUnderline[i]->isChecked());
        QLabel& sample = *SSPanel3[i];
        const bool shown = sampleShown(size, name);
        // When the name and size give no sample, the label keeps its former font and only its text
        // is emptied.
        if (shown) sample.setFont(makeFont(name, size, bits));
        QPalette palette = sample.palette();
        // A negative colour value is drawn as 0, since the conversion is given only values from 0
        // up.
        palette.setColor(QPalette::WindowText, colorOfRgb(std::max(0, lblDiagramTextColorBox[i]->colour())));
        sample.setPalette(palette);
        sample.setText(shown ? QString::fromLatin1(kSampleText) : QString());
    }
}

void frmDiagramOptions::selectPage(int index)
{
    optTab[static_cast<size_t>(index)]->setChecked(true);
    // The three pages lie on the same rectangle, so exactly one may be visible at a time.
    for (int i = 0; i < 3; ++i) page[static_cast<size_t>(i)]->setVisible(i == index);
    ShowActiveHelpTopic(GETACTIVEHELPID(kHelpDiagramOptions, 0, index, 0, 0));
}

int frmDiagramOptions::currentPage() const
{
    for (int i = 0; i < 3; ++i)
        if (optTab[static_cast<size_t>(i)]->isChecked()) return i;
    // With no tab checked the first page counts as the current one.
    return 0;
}

void frmDiagramOptions::layoutChosen(int layout)
{
    if (filling_) return;
    // The first argument 1 writes the layout and 0 reads it. The choice goes straight to the
    // engine so that the main window behind the dialog can show it.
    ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(1, layout);
    // The preview also marks the diagram as modified; done puts the earlier mark back together
    // with the layout.
    SetDiagramModified();
    RedrawDiagramWindows();
}

void frmDiagramOptions::markChanged()
{
    if (!filling_) values_.changed = true;
}

void frmDiagramOptions::activated()
{
    optTab[static_cast<size_t>(currentPage())]->setFocus();
}

void frmDiagramOptions::okClicked()
{
    // Hidden first, so the diagram windows are redrawn without the dialog in front of them.
    hide();
    DiagramOptionsApplySteps steps = defaultDiagramOptionsApplySteps();
    // The legend page holds its own edits, so its step is supplied here, while the other steps
    // keep their defaults.
    steps.applyLegend = [this] { legendPage->applyToEngine(); };
    // The names travel beside the styles, because their entries in the font table are made only
    // while the options are applied.
    values_.fontNames = fontNames_;
    ApplyDiagramOptions(values_, steps);
    EraseDiagramWindows();
    RedrawDiagramWindows();
    // Has to be set before accept, which leads into done, where a true value would take the chosen
    // layout back.
    PRV_Canceled = false;
    accept();
}

void frmDiagramOptions::done(int result)
{
    // Ok, Cancel and closing the window all end here, so any result other than accepted counts as
    // a cancel.
    if (result != Accepted) PRV_Canceled = true;
    // Without a layout preview to undo there is nothing to restore, since the font and legend
    // edits have not reached the engine.
    if (PRV_Canceled && ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(0, 0) != keptLayout_) {
        ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(1, keptLayout_);
        // Comes after the layout is written back, so the mark ends as it was when the dialog
        // opened.
        ACCESSDIAGRAMMODIFIEDFLAG(keptModified_);
        RedrawDiagramWindows();
    }
    PRV_FormLoaded = 0;
    FormDialog::done(result);
    QCoreApplication::processEvents();
}

void frmDiagramOptions::resizeEvent(QResizeEvent* event)
{
    const int inner = width() - 2 * kMargin;
    tabRow_->setGeometry(kMargin, kMargin, inner, tabRow_->sizeHint().height());
    // The bottom of a Qt rectangle is its last row inside, so 1 is added to reach the first free
    // row before the gap.
    const int top = tabRow_->geometry().bottom() + 1 + kOptionsPageGap;
    for (QWidget* each : page) each->setGeometry(kMargin, top, inner, kPageHeight);
    // The legend page is a child of the third page, so its position is relative to that page and
    // starts at 0, 0.
    legendPage->setGeometry(0, 0, inner, kPageHeight);
    CenterButtonPair(*this, *cmdOk, *cmdCancel, kButtonGap, kButtonsFromBottom);
    FormDialog::resizeEvent(event);
}

void ShowDiagramOptions(int32_t tab)
{
    ClearSelectionAndRedraw();
    {
        // The inner block destroys the form before the main window is activated, so the focus does
        // not go back to a dialog that is about to vanish.
        frmDiagramOptions form;
        form.Setup(tab);
        form.exec();
    }
    if (QWidget* main = programWindow()) main->activateWindow();
}

} // namespace relaywright
