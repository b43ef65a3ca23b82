/*
 * Builds and lays out the About box. The constructor creates the controls; Setup then applies font
 * and colours, fills in the version and rights texts, fits the labels and centres the window;
 * resizeEvent places the panel, frame and line from the actual sizes. The layout is kept in twips
 * and converted where it is used. PRV_FormLoaded is 1 from Setup until done, which the Ok button
 * reaches through accept.
 */
#include "app/help/about_box.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/program_pictures.h"
#include "app/help/update_check.h"
#include "engine/rw16.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace relaywright {

namespace {

// The form's layout in twips.
constexpr int kWindowWidth = 8160, kWindowHeight = 6825;
constexpr int kLogoLeft = 795, kLogoTop = 240, kLogoSize = 1200;
constexpr int kFrameLeft = 255, kFrameBelowLogo = 180, kFrameBottomSpace = 1350;
constexpr int kPanelLeft = 120, kPanelWidth = 7425, kPanelHeight = 315;
constexpr int kLineInset = 390, kLineAboveBottom = 1185;
constexpr int kButtonWidth = 1635, kButtonHeight = 480, kButtonLeft = 3270, kButtonAboveBottom = 645;
constexpr double kFormFontPoints = 9.75;

const char* const kRightsLines =
    "Copyright (C) The Relaywright project. All rights reserved.\n"
    "Made for teaching electrical control circuits.\n"
    "https://www.relaywright.example/";

// The rectangle is relative to the parent, so a label on frame_ is placed from the frame's corner,
// not the window's.
QLabel* makeLabel(QWidget* parent, const char* name, const QRect& twips)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
                       twipsToPixels(twips.height()));
    return label;
}

QLabel* makePanel(QWidget* parent, const char* name, int top)
{
    QLabel* panel = makeLabel(parent, name, QRect(kPanelLeft, top, kPanelWidth, kPanelHeight));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

// Widens a label up to `right` for its text, then shrinks its font until the
// text fits: a substitute for the design font may run wider.
void fitLabelText(QLabel& label, int right)
{
    // Only grows the label: one already wider than the space up to `right` keeps its width.
    label.resize(std::max(label.width(), right - label.x()), label.height());
    QFont font = label.font();
    // Goes down half a point at a time to a floor: 26.25 can reach 6.25, which is still above 6,
    // so the last step gives 5.75 and the loop ends even if the text is still too wide.
    while (QFontMetrics(font).horizontalAdvance(label.text()) > label.width() && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        label.setFont(font);
    }
}

void paintWhite(QWidget& widget)
{
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, Qt::white);
    widget.setPalette(colours);
    // Without the automatic fill the widget would not paint its Window colour and the parent would
    // show through.
    widget.setAutoFillBackground(true);
}

} // namespace

std::string dllVersionLine(int32_t engineVersion)
{
    // 1603 becomes "1603", then "16" and "03", giving "DLL Version 16.03".
    const std::string digits = std::to_string(engineVersion);
    // A single digit has no last two: size() - 2 would wrap round and substr would throw.
    if (digits.size() < 2) return "DLL Version " + digits;
    return "DLL Version " + digits.substr(0, 2) + "." + digits.substr(digits.size() - 2);
}

std::string aboutVersionLine(const ProgramVersion& version)
{
    return "The Relaywright, Version " + versionText(version);
}

frmAbout::frmAbout(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setFont(makeFont("Microsoft Sans Serif", kFormFontPoints, 0));
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("Picture1"));
    logo_ = makeLabel(panel_, "Picture2", QRect(kLogoLeft, kLogoTop, kLogoSize, kLogoSize));
    logo_->setPixmap(programLogo());
    // resizeEvent puts the frame below the logo's height, so the label has to take the picture's
    // real size rather than kLogoSize.
    logo_->resize(logo_->pixmap().size());
    title_ = makeLabel(panel_, "Label1_5", QRect(2655, 330, 4680, 525));
    title_->setText(QStringLiteral("The Relaywright 16"));
    title_->setFont(makeFont("Microsoft Sans Serif", 26.25, 0));
    projectLine_ = makeLabel(panel_, "Label1_6", QRect(4740, 1020, 2205, 285));
    projectLine_->setText(QStringLiteral("The Relaywright project"));
    projectLine_->setFont(makeFont("Microsoft Sans Serif", 11.25, 0));
    for (QLabel* label : {title_, projectLine_}) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, programTitleColour());
        label->setPalette(colours);
    }
    frame_ = new QFrame(panel_);
    frame_->setObjectName(QStringLiteral("SSFrame1"));
    frame_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    versionPanel_ = makePanel(frame_, "SSPanel1_0", 225);
    enginePanel_ = makePanel(frame_, "SSPanel1_4", 540);
    rights_ = makeLabel(frame_, "Label1_0", QRect(135, 930, 7425, 675));
    rights_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    line_ = new QFrame(frame_);
    line_->setObjectName(QStringLiteral("Line1"));
    line_->setFrameShape(QFrame::HLine);
    QPalette grey = line_->palette();
    grey.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    line_->setPalette(grey);
    okButton_ = new QPushButton(QStringLiteral("Ok"), panel_);
    okButton_->setObjectName(QStringLiteral("Command1"));
    okButton_->resize(twipsToPixels(kButtonWidth), twipsToPixels(kButtonHeight));
    connect(okButton_, &QPushButton::clicked, this, [this] { accept(); });
    // Set after the controls exist, because resizeEvent reaches through their pointers.
    setFixedSize(twipsToPixels(kWindowWidth) - kFrameWidthAllowance,
                 twipsToPixels(kWindowHeight) - kFrameHeightAllowance);
    finishLoading();
}

QLabel& frmAbout::Label1(int index) const
{
    switch (index) {
    case 5: return *title_;
    case 6: return *projectLine_;
    // Every index other than 5 and 6 gives the rights label.
    default: return *rights_;
    }
}

void frmAbout::ApplyColors()
{
    // The base class goes first so that its colours do not overwrite the white applied here.
    FormDialog::ApplyColors();
    for (QWidget* widget : {panel_, static_cast<QWidget*>(frame_), static_cast<QWidget*>(versionPanel_),
                            static_cast<QWidget*>(enginePanel_), static_cast<QWidget*>(rights_)})
        paintWhite(*widget);
}

void frmAbout::Setup(int32_t)
{
    ApplyProgramFont(*this);
    setFixedSize(twipsToPixels(kWindowWidth) - kFrameWidthAllowance,
                 twipsToPixels(kWindowHeight) - kFrameHeightAllowance);
    ApplyColors();
    PRV_FormLoaded = 1;
    rights_->setText(QString::fromLatin1(kRightsLines));
    // The top lies at 6825 - 480 - 645 = 5700 twips, 225 below the frame's bottom edge at 6825 -
    // 1350 = 5475.
    okButton_->move(twipsToPixels(kButtonLeft),
                    twipsToPixels(kWindowHeight - kButtonHeight - kButtonAboveBottom));
    setWindowTitle(QStringLiteral("  About The Relaywright"));
    versionPanel_->setText(QString::fromStdString(aboutVersionLine(programVersion())));
    enginePanel_->setText(QString::fromStdString(dllVersionLine(GETDLLVERSION())));
    // Both labels may grow to 120 twips short of the window's right edge.
    const int right = width() - twipsToPixels(kPanelLeft);
    fitLabelText(*title_, right);
    fitLabelText(*projectLine_, right);
    // Leaves room for the three rights lines in the font in use, plus 2 pixels; the designed
    // height stays when it is larger.
    rights_->resize(rights_->width(), std::max(rights_->height(), 3 * rights_->fontMetrics().lineSpacing() + 2));
    CenterFormOnScreen(*this);
}

// The layout of Picture1: the frame below the logo, the line near its bottom.
void frmAbout::resizeEvent(QResizeEvent* event)
{
    panel_->setGeometry(rect());
    const int frameTop = logo_->y() + logo_->height() + twipsToPixels(kFrameBelowLogo);
    const int left = twipsToPixels(kFrameLeft);
    // The top follows the logo but the bottom is fixed by the design height, so a taller logo
    // makes the frame shorter.
    frame_->setGeometry(left, frameTop, width() - 2 * left,
                        twipsToPixels(kWindowHeight - kFrameBottomSpace) - frameTop);
    const int inset = twipsToPixels(kLineInset);
    line_->setGeometry(inset, frame_->height() - twipsToPixels(kLineAboveBottom), frame_->width() - 2 * inset, 2);
    // The panels and the rights lines stay inside the frame's border.
    const int inner = frame_->width() - 2 * twipsToPixels(kPanelLeft);
    for (QLabel* label : {versionPanel_, enginePanel_, rights_}) label->resize(inner, label->height());
    FormDialog::resizeEvent(event);
}

void frmAbout::done(int result)
{
    PRV_FormLoaded = 0;
    FormDialog::done(result);
    hide();
    // Lets the hiding take effect on the screen before the caller carries on.
    QCoreApplication::processEvents();
}

} // namespace relaywright
