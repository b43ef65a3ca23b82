/*
 * Lets the user pick page usage, clipping, legend, border and border style for the diagram print
 * preview, and keeps the picks in the PRV_ fields. The constructor builds the widgets with no
 * option button checked, so Setup must follow to load the current values, check the matching
 * buttons and draw the border samples. From then on the toggled handlers write a pick into its
 * field as soon as it is made, and chosenOptions copies the fields out. Cancelling restores no
 * field; it sets PRV_OptionsCanceled, which a caller has to look at before using the result.
 */
#include "app/printing/print_options_dialog.h"

#include "app/dialogs/form_helpers.h"
#include "app/printing/print_page_drawing.h"
#include "app/printing/print_preview_window_rules.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QBitmap>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace relaywright {

namespace {

constexpr int kDialogWidth = 640;
constexpr int kDialogHeight = 520;
constexpr int kSampleSize = 46;
// Entry n of kSampleX and kSampleY places border style n, so both must follow the order of
// kBorderCodes. Styles 0 to 2 run down the left column, 3 to 5 down the right one, and 6 and 7
// share the bottom row at y 164.
constexpr std::array<int, 8> kSampleX{42, 42, 42, 174, 174, 174, 42, 174};
constexpr std::array<int, 8> kSampleY{2, 56, 110, 2, 56, 110, 164, 164};
// The rightmost and lowest sample plus 4 pixels to spare: 174 + 46 + 4 = 224 wide and 164 + 46 + 4
// = 214 high.
constexpr int kStylesWidth = 174 + kSampleSize + 4;
constexpr int kStylesHeight = 164 + kSampleSize + 4;

QLabel* wrappedText(const char* text, QWidget* parent, QRect place)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

} // namespace

frmDiagramPrintOptions::frmDiagramPrintOptions(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmDiagramPrintOptions"));
    setWindowTitle(QStringLiteral("  Print Options"));
    setFixedSize(kDialogWidth, kDialogHeight);
    build();
    finishLoading();
    CenterFormOnScreen(*this);
}

void frmDiagramPrintOptions::build()
{
    const int left = 12, columnWidth = 340, textWidth = columnWidth - 44;
    framePageUsage = new QGroupBox(QStringLiteral("Page Usage"), this);
    framePageUsage->setGeometry(left, 10, columnWidth, 214);
    // The array index is the stored page usage value, not the place on screen: "Combined Pages"
    // stands first but is value 1.
    ctoptPageUsage[1] = new QRadioButton(QStringLiteral("Combined Pages"), framePageUsage);
    ctoptPageUsage[1]->setGeometry(12, 22, textWidth, 20);
    wrappedText("The pages are printed so that they can be combined to create one large diagram.", framePageUsage,
                QRect(32, 42, textWidth, 34));
    ctoptPageUsage[0] = new QRadioButton(QStringLiteral("Individual Pages"), framePageUsage);
    ctoptPageUsage[0]->setGeometry(12, 82, textWidth, 20);
    wrappedText("The pages are printed so that every column and rung will appear unclipped on at least one of the "
                "pages.",
                framePageUsage, QRect(32, 102, textWidth, 48));
    // A QCheckBox does not wrap its text, so the box stays blank and a label beside it carries the
    // words. The two must be enabled and disabled together.
    ctchkClipDrawingObjects = new QCheckBox(framePageUsage);
    ctchkClipDrawingObjects->setObjectName(QStringLiteral("ctchkClipDrawingObjects"));
    ctchkClipDrawingObjects->setGeometry(32, 158, 20, 20);
    lblClipDrawing = wrappedText("Print whole rung and column areas only. Partial rungs and columns along the edges "
                                 "will not be printed.",
                                 framePageUsage, QRect(54, 159, textWidth - 22, 48));

    frameLegend = new QGroupBox(QStringLiteral("Legend"), this);
    frameLegend->setGeometry(left, 232, columnWidth, 228);
    ctoptLegend[0] = new QRadioButton(QStringLiteral("None"), frameLegend);
    ctoptLegend[0]->setGeometry(12, 24, textWidth, 20);
    ctoptLegend[1] = new QRadioButton(QStringLiteral("Bottom Of Diagram"), frameLegend);
    ctoptLegend[1]->setGeometry(12, 52, textWidth, 20);
    lblLegendBottom = wrappedText("The legend will appear on the bottom right side of the diagram. On a multiple page "
                                  "diagram this will be on the bottom right page.",
                                  frameLegend, QRect(32, 72, textWidth, 64));
    ctoptLegend[2] = new QRadioButton(QStringLiteral("\tEach Page"), frameLegend);
    ctoptLegend[2]->setGeometry(12, 144, textWidth, 20);
    lblLegendEachPage = wrappedText("The legend will appear on the bottom right side of each page.", frameLegend,
                                    QRect(32, 164, textWidth, 34));

    // Leaves 12 pixels between the columns and at the right edge: the frame starts at 12 + 340 +
    // 12 = 364 and is 640 - 364 - 12 = 264 wide.
    const int borderLeft = left + columnWidth + 12;
    const int borderWidth = kDialogWidth - borderLeft - left;
    frameBorder = new QGroupBox(QStringLiteral("Border"), this);
    frameBorder->setGeometry(borderLeft, 10, borderWidth, 450);
    ctoptBorder[0] = new QRadioButton(QStringLiteral("None"), frameBorder);
    ctoptBorder[0]->setGeometry(12, 24, borderWidth - 24, 20);
    ctoptBorder[1] = new QRadioButton(QStringLiteral("Border Entire Diagram"), frameBorder);
    ctoptBorder[1]->setGeometry(12, 52, borderWidth - 24, 20);
    lblBorderEntireDiagram = wrappedText("A border will be placed around the entire diagram. This is only available "
                                         "when 'Combined Pages' is selected.",
                                         frameBorder, QRect(32, 72, borderWidth - 44, 64));
    ctoptBorder[2] = new QRadioButton(QStringLiteral("Border Each Page"), frameBorder);
    ctoptBorder[2]->setGeometry(12, 142, borderWidth - 24, 20);
    wrappedText("A border will be placed around each page in the diagram.", frameBorder,
                QRect(32, 162, borderWidth - 44, 34));
    auto* divider = new QFrame(frameBorder);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setGeometry(10, 202, borderWidth - 20, 2);
    auto* style = new QLabel(QStringLiteral("Style:"), frameBorder);
    style->setGeometry(12, 210, 60, 18);
    picBorderStyles = new QLabel(frameBorder);
    picBorderStyles->setObjectName(QStringLiteral("picBorderStyles"));
    picBorderStyles->setGeometry((borderWidth - kStylesWidth) / 2, 232, kStylesWidth, kStylesHeight);
    for (size_t n = 0; n < ctoptBorderStyle.size(); ++n) {
        // Qt makes radio buttons exclusive among siblings, so the style buttons sit on the picture
        // label; as children of frameBorder they would uncheck the border choice.
        auto* option = new QRadioButton(picBorderStyles);
        option->setObjectName(QStringLiteral("ctoptBorderStyle%1").arg(n));
        // Centres the 20 pixel button on its sample, 6 pixels to the left of it: style 0 gets x 16
        // and y 2 + 23 - 10 = 15.
        option->setGeometry(kSampleX[n] - 26, kSampleY[n] + kSampleSize / 2 - 10, 20, 20);
        ctoptBorderStyle[n] = option;
    }

    for (size_t i = 0; i < ctoptPageUsage.size(); ++i) {
        ctoptPageUsage[i]->setObjectName(QStringLiteral("ctoptPageUsage%1").arg(i));
        connect(ctoptPageUsage[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // A change of choice toggles two buttons, one off and one on; the one going on writes
            // its index. Page usage is the one choice that feeds the enabling rules, so they run
            // again here.
            if (!on || filling_) return;
            PRV_OptionsPageUsage = static_cast<int32_t>(i);
            ApplyEnablingRules();
        });
    }
    connect(ctchkClipDrawingObjects, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) PRV_OptionsClipDrawing = on ? 1 : 0;
    });
    // Ties a group of buttons to the field holding its index. `value` refers to a member of the
    // dialog, so the reference outlives this call, and the connections end with the dialog.
    const auto choose = [this](auto& options, int32_t& value, const char* name) {
        for (size_t i = 0; i < options.size(); ++i) {
            if (options[i]->objectName().isEmpty()) options[i]->setObjectName(QStringLiteral("%1%2").arg(name).arg(i));
            connect(options[i], &QRadioButton::toggled, this, [this, i, &value](bool on) {
                if (on && !filling_) value = static_cast<int32_t>(i);
            });
        }
    };
    choose(ctoptLegend, PRV_OptionsLegend, "ctoptLegend");
    choose(ctoptBorder, PRV_OptionsBorder, "ctoptBorder");
    choose(ctoptBorderStyle, PRV_OptionsBorderType, "ctoptBorderStyle");

    addOkCancelButtons(cmdOk, cmdCancel, [this] { accept(); });
    CenterButtonPair(*this, *cmdOk, *cmdCancel, 16, 14);
}

// Values are stored as given. One outside its group's range checks no button but stays in its
// field, and chosenOptions returns it until the user picks another.
void frmDiagramPrintOptions::Setup(int32_t pageUsage, int32_t clipDrawing, int32_t printLegend, int32_t printBorder,
                                   int32_t borderType)
{
    PRV_FormLoaded = 1;
    PRV_OptionsPageUsage = pageUsage;
    PRV_OptionsClipDrawing = clipDrawing;
    PRV_OptionsLegend = printLegend;
    PRV_OptionsBorder = printBorder;
    PRV_OptionsBorderType = borderType;
    // Holds the handlers off while the buttons are set. Otherwise a clipDrawing of 2 would be
    // rewritten as 1 by the check box, and the enabling rules would run halfway through.
    filling_ = true;
    const auto pick = [](auto& options, int32_t value) {
        if (value >= 0 && value < static_cast<int32_t>(options.size())) options[static_cast<size_t>(value)]->setChecked(true);
    };
    pick(ctoptPageUsage, pageUsage);
    ctchkClipDrawingObjects->setChecked(clipDrawing != 0);
    pick(ctoptLegend, printLegend);
    pick(ctoptBorder, printBorder);
    pick(ctoptBorderStyle, borderType);
    filling_ = false;
    ApplyEnablingRules();
    DrawBorderSamples();
}

// Changes enabled states and the legend caption, and leaves the checked buttons and the PRV_
// fields alone. The legend rules also depend on whether the diagram has any legend objects.
void frmDiagramPrintOptions::ApplyEnablingRules()
{
    const PrintOptionsEnabling e = printOptionsEnabling(PRV_OptionsPageUsage, GETUBLEGENDOBJECTS() > 0);
    ctchkClipDrawingObjects->setEnabled(e.clipDrawing);
    lblClipDrawing->setEnabled(e.clipDrawing);
    ctoptBorder[1]->setEnabled(e.borderEntireDiagram);
    lblBorderEntireDiagram->setEnabled(e.borderEntireDiagram);
    ctoptLegend[0]->setEnabled(e.legendNone);
    ctoptLegend[1]->setEnabled(e.legendBottom);
    lblLegendBottom->setEnabled(e.legendBottom);
    ctoptLegend[2]->setEnabled(e.legendEachPage);
    lblLegendEachPage->setEnabled(e.legendEachPage);
    frameLegend->setTitle(QString::fromStdString(e.legendCaption));
}

// Each style's sample, 46 pixels square, drawn by the preview's own border routine.
void frmDiagramPrintOptions::DrawBorderSamples()
{
    // Drawn on a key colour that is then left out, so the samples stand on the frame's own ground.
    const QColor key(255, 0, 255);
    QImage ground(picBorderStyles->size(), QImage::Format_RGB32);
    ground.fill(key);
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    const gdi::HBITMAP bitmap = gdi::CreateBitmapFromImage(ground);
    const gdi::HGDIOBJ previous = gdi::SelectObject(dc, bitmap);
    // The codes index the sample positions, so there may be no more than eight of them. Style 0
    // gets the box from 42, 2 to 88, 48.
    for (size_t n = 0; n < kBorderCodes.size(); ++n)
        PrintBorder(dc, kBorderCodes[n], kSampleX[n], kSampleY[n], kSampleX[n] + kSampleSize,
                    kSampleY[n] + kSampleSize, 0, true);
    // The image belongs to the bitmap, so it is copied into a pixmap before the bitmap is deleted
    // below. Without an image the label keeps what it showed.
    if (const QImage* picture = gdi::BitmapImage(bitmap)) {
        QPixmap samples = QPixmap::fromImage(*picture);
        samples.setMask(samples.createMaskFromColor(key, Qt::MaskInColor));
        picBorderStyles->setPixmap(samples);
    }
    // GDI does not delete a bitmap still selected into a context, so the previous one goes back
    // first.
    gdi::SelectObject(dc, previous);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bitmap);
    picBorderStyles->update();
}

// Whatever else `base` holds, such as the pen width, passes through unchanged.
PrintOptions frmDiagramPrintOptions::chosenOptions(const PrintOptions& base) const
{
    PrintOptions o = base;
    o.pageUsage = PRV_OptionsPageUsage;
    o.clipDrawing = PRV_OptionsClipDrawing;
    o.legend = PRV_OptionsLegend;
    o.border = PRV_OptionsBorder;
    o.borderType = PRV_OptionsBorderType;
    return o;
}

void frmDiagramPrintOptions::reject()
{
    // Set before the base class closes the dialog, so code that runs on closing already sees it.
    PRV_OptionsCanceled = 1;
    FormDialog::reject();
}

void frmDiagramPrintOptions::activated() { setFocus(Qt::OtherFocusReason); }

} // namespace relaywright
