/*
 * Lets the user choose or blank the wire-label template of a new project and shows the sheet it
 * describes. The page holds a reference to the caller's record, so that record must outlive the
 * page. A choice runs from the dialog into the record and from there to the name box and the
 * picture. drawingMark is shared by these steps: TemplateLoaded empties it, while ShowPage and a
 * confirmed dialog set it after drawing, which spares a second drawing when the page shows again.
 */
#include "app/documents/wizard_label_page.h"

#include "app/dialogs/form_helpers.h"
#include "app/documents/label_page.h"
#include "app/documents/label_page_dialog.h"
#include "app/documents/label_sheet_picture.h"
#include "app/options/new_project.h"
#include "app/settings/settings.h"
#include "shared/code_page.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace relaywright {

namespace {

// The picture's room: 26 pixels less than the panel in each direction, the
// sheet 10 pixels in from the panel's top left.
constexpr int kPictureReserve = 26, kPictureOrigin = 10;

} // namespace

WizardLabelPage::WizardLabelPage(rw::WireLabelPage& labelPage, QWidget* parent)
    : QWidget(parent), labelPage_(labelPage)
{
    setObjectName(QStringLiteral("picPage3"));
    picLabelPanel = new QWidget(this);
    picLabelPanel->setObjectName(QStringLiteral("picLabelPanel"));
    QPalette colours = picLabelPanel->palette();
    colours.setColor(QPalette::Window, InterfaceColor(0));
    picLabelPanel->setPalette(colours);
    picLabelPanel->setAutoFillBackground(true);
    picLabels = new LabelSheetPicture(kPictureReserve, kPictureOrigin, picLabelPanel);

    lblTemplateName = new QLabel(QStringLiteral("Template Name:"), this);
    txtLabelTemplateName = new QLineEdit(this);
    txtLabelTemplateName->setReadOnly(true);
    txtLabelTemplateName->installEventFilter(this);
    cmdSelect = new QPushButton(QStringLiteral("Select..."), this);
    cmdClear = new QPushButton(QStringLiteral("Clear"), this);
    for (QPushButton* button : {cmdSelect, cmdClear}) {
        button->resize(kWizardButtonWidth, kWizardButtonHeight);
        // In a dialog an auto-default button would be pressed by Enter while it has the focus.
        button->setAutoDefault(false);
    }
    connect(cmdSelect, &QPushButton::clicked, this, [this] { selectClicked(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { clearClicked(); });
    // Runs last because it writes to the name box, which must exist by then.
    TemplateLoaded();
}

void WizardLabelPage::ShowPage()
{
    // Without a name the mark stays empty, so a later call can still draw once a name has been
    // set.
    if (labelTemplateName(labelPage_).empty() || !drawingMark.empty()) return;
    DrawLabelPagePreview(labelPage_);
    drawingMark = std::string("1");
}

void WizardLabelPage::TemplateLoaded()
{
    txtLabelTemplateName->setText(toQt(labelTemplateName(labelPage_)));
    drawingMark.clear();
}

void WizardLabelPage::DrawLabelPagePreview(const rw::WireLabelPage& page)
{
    picLabels->clearPage();
    picLabels->showPage(page);
}

void WizardLabelPage::selectClicked()
{
    const rw::WireLabelPage& p = labelPage_;
    frmWireLabelPageOptions form(this);
    // The name is a fixed-size field, so its full length is passed instead of relying on a
    // terminating null.
    form.Setup(programSettings().app.MeasurementScale, std::string(p.TemplateName, sizeof p.TemplateName),
               p.PageWidth, p.PageHeight, p.Orientation, p.LeftMargin, p.RightMargin, p.TopMargin, p.BottomMargin,
               p.LabelWidth, p.LabelHeight, p.ColumnSpace, p.RowSpace, p.TopTapeHeight, p.BottomTapeHeight,
               p.LeftTapeWidth, p.RightTapeWidth, p.ViewMode);
    form.exec();
    if (form.PRV_Cancel == -1) return;
    // The assignment below replaces the whole record, so the view mode is kept aside and put back.
    // The name is also written after it, or the result's own name would stand.
    const int32_t viewMode = labelPage_.ViewMode;
    labelPage_ = form.resultPage();
    labelPage_.ViewMode = viewMode;
    setLabelTemplateName(labelPage_, rw::le::trim(form.PRV_DocumentName));
    txtLabelTemplateName->setText(toQt(labelTemplateName(labelPage_)));
    DrawLabelPagePreview(labelPage_);
    drawingMark = std::string("1");
}

void WizardLabelPage::clearClicked()
{
    // The mark can stay as it is: with an empty name ShowPage returns before it draws.
    txtLabelTemplateName->clear();
    setLabelTemplateName(labelPage_, "");
    picLabels->clearPage();
}

bool WizardLabelPage::eventFilter(QObject* watched, QEvent* event)
{
    // The selection waits for the next turn of the event loop, because the mouse press that brings
    // the focus would otherwise place the cursor and drop it. With the box as context, the call
    // lapses if the box is destroyed first.
    if (watched == txtLabelTemplateName && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtLabelTemplateName, [this] { txtLabelTemplateName->selectAll(); });
    return QWidget::eventFilter(watched, event);
}

void WizardLabelPage::resizeEvent(QResizeEvent* event)
{
    const int barTop = height() - kWizardBarHeight;
    // A page lower than the bar and gap gives a panel of height 0, not a negative one.
    picLabelPanel->setGeometry(0, 0, width(), std::max(0, barTop - kWizardPanelGap));
    picLabels->setGeometry(picLabelPanel->rect());
    const int buttonTop = barTop + (kWizardBarHeight - kWizardButtonHeight) / 2;
    // Clear is placed from the right edge first, since Select is measured from it and the name box
    // takes what remains between label and Select.
    cmdClear->move(width() - kWizardButtonWidth, buttonTop);
    cmdSelect->move(cmdClear->x() - kWizardButtonGap - kWizardButtonWidth, buttonTop);
    lblTemplateName->adjustSize();
    lblTemplateName->move(0, barTop + (kWizardBarHeight - lblTemplateName->height()) / 2);
    const int boxLeft = lblTemplateName->width() + kWizardButtonGap;
    txtLabelTemplateName->setGeometry(boxLeft, buttonTop, std::max(0, cmdSelect->x() - kWizardButtonGap - boxLeft),
                                      kWizardButtonHeight);
    QWidget::resizeEvent(event);
}

} // namespace relaywright
