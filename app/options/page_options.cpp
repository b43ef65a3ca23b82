/*
 * Shows a stored portrait page as editable fields and gives it back in twips once the user
 * accepts. Setup fills the controls and has to run before the dialog is shown. After that, paper
 * choices, orientation turns and "Ok" read the fields through ReadPageValues, and the first two
 * write them again through ShowPageValues; this pair converts between the portrait record and the
 * page as it lies. exact_ runs beside the texts with the unrounded twips, while filling_ keeps the
 * change handlers quiet during Setup.
 */
#include "app/options/page_options.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <cmath>

namespace relaywright {

namespace {

constexpr int kWidth = 480, kHeight = 300;

QLabel* label(const char* text, QWidget* parent, QRect at)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setGeometry(at);
    return l;
}

} // namespace

frmNewProjectPageOptions::frmNewProjectPageOptions(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmNewProjectPageOptions"));
    setWindowTitle(QStringLiteral("  Document Options"));
    setFixedSize(kWidth, kHeight);
    // resizeEvent uses frame_ and both buttons, so they must exist before the dialog is first
    // shown.
    build();
    finishLoading();
}

void frmNewProjectPageOptions::build()
{
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    frame_ = frame;
    label("Paper Type:", frame, QRect(16, 16, 120, 21));
    ctcomboPaperStyles = new QComboBox(frame);
    ctcomboPaperStyles->setObjectName(QStringLiteral("ctcomboPaperStyles"));
    ctcomboPaperStyles->setGeometry(150, 16, 260, 23);
    for (const PaperRow& row : papers_) ctcomboPaperStyles->addItem(QString::fromLatin1(row.name.c_str()));
    // activated fires for a choice by the user and not for setCurrentIndex, so a row selected by
    // Setup or sizeTyped does not write its size back over the fields.
    connect(ctcomboPaperStyles, qOverload<int>(&QComboBox::activated), this, [this](int row) { paperChosen(row); });

    label("Paper Orientation:", frame, QRect(16, 50, 130, 21));
    const char* orientations[2] = {"Portrait", "Landscape"};
    for (int i = 0; i < 2; ++i) {
        ctoptOrientation[static_cast<size_t>(i)] = new QRadioButton(QString::fromLatin1(orientations[i]), frame);
        ctoptOrientation[static_cast<size_t>(i)]->setObjectName(QStringLiteral("ctoptOrientation%1").arg(i));
        ctoptOrientation[static_cast<size_t>(i)]->setGeometry(150 + i * 110, 50, 105, 21);
        ctoptOrientation[static_cast<size_t>(i)]->installEventFilter(this);
    }
    // The two buttons exclude one another, so the Landscape button's toggled reports a turn in
    // either direction once. Connecting Portrait as well would turn the page twice.
    connect(ctoptOrientation[1], &QRadioButton::toggled, this, [this](bool landscape) { orientationChanged(landscape); });

    label("Paper Size:", frame, QRect(16, 86, 130, 21));
    label("Paper Margins:", frame, QRect(16, 124, 130, 21));
    // Width and Height, then Left and Right, then Top and Bottom, two to a row.
    const char* captions[6] = {"Width:", "Height:", "Left:", "Right:", "Top:", "Bottom:"};
    const char* names[6] = {"ctnPageWidth", "ctnPageHeight", "ctnLeftMargin", "ctnRightMargin", "ctnTopMargin",
                            "ctnBottomMargin"};
    const int rows[3] = {86, 124, 154};
    for (int i = 0; i < 6; ++i) {
        // Even indexes go in the left column and odd ones in the right: field 3 (Right) lands at x
        // 300, y 124.
        const int x = i % 2 == 0 ? 120 : 300, y = rows[i / 2];
        label(captions[i], frame, QRect(x, y, 48, 21));
        auto* box = new QLineEdit(frame);
        box->setObjectName(QString::fromLatin1(names[i]));
        box->setGeometry(x + 48, y, 50, 21);
        box->setAlignment(Qt::AlignRight);
        box->installEventFilter(this);
        InstallNumericKeyFilter(*box);
        // textEdited is not raised by setText, so values filled in by ShowPageValues keep their
        // exact twips. Typing drops them for that one field, and a change of width or height also
        // looks for a matching paper.
        connect(box, &QLineEdit::textEdited, this, [this, i] {
            exact_[static_cast<size_t>(i)].reset();
            if (i <= kHeightField) sizeTyped();
        });
        fields_[static_cast<size_t>(i)] = box;
        lblScale[static_cast<size_t>(i)] = new QLabel(frame);
        lblScale[static_cast<size_t>(i)]->setObjectName(QStringLiteral("lblScale%1").arg(i));
        lblScale[static_cast<size_t>(i)]->setGeometry(x + 102, y, 75, 21);
    }
    // The named pointers are aliases of the boxes in fields_, so the captions and names above must
    // stay in the order of PageFieldIndex.
    ctnPageWidth = fields_[kWidthField];
    ctnPageHeight = fields_[kHeightField];
    ctnLeftMargin = fields_[kLeftField];
    ctnRightMargin = fields_[kRightField];
    ctnTopMargin = fields_[kTopField];
    ctnBottomMargin = fields_[kBottomField];

    label("Paper Display Mode:", frame, QRect(16, 196, 130, 21));
    ctcomboPageView = new QComboBox(frame);
    ctcomboPageView->setObjectName(QStringLiteral("ctcomboPageView"));
    ctcomboPageView->setGeometry(150, 196, 160, 23);
    ctcomboPageView->addItems({QStringLiteral("Normal"), QStringLiteral("Page Layout"), QStringLiteral("Floating Text")});
    for (QWidget* w : std::initializer_list<QWidget*>{ctcomboPaperStyles, ctcomboPageView}) w->installEventFilter(this);
    addOkCancelButtons(cmdOk, cmdCancel, [this] { okClicked(); });
}

void frmNewProjectPageOptions::Setup(int32_t measurementScale, int32_t pageWidth, int32_t pageHeight,
                                     int32_t pageOrientation, int32_t leftMargin, int32_t rightMargin,
                                     int32_t topMargin, int32_t bottomMargin, int32_t viewMode)
{
    filling_ = true;
    // Set before the texts are made, since millimetres() reads it.
    scale_ = measurementScale == 1 ? 1 : 0;
    {
        const QSignalBlocker blocker(ctoptOrientation[1]);
        // A value other than 1 opens as portrait. This has to come before ShowPageValues, which is
        // handed landscape().
        ctoptOrientation[pageOrientation == 1 ? 1 : 0]->setChecked(true);
    }
    // The record stands in portrait whatever the orientation, so no exchange is asked for: 12240 x
    // 15840 twips is 8.5 x 11 inches and finds "Letter".
    ctcomboPaperStyles->setCurrentIndex(FindPaperIndex(papers_, pageWidth / 1440.0, pageHeight / 1440.0, false));
    for (QLabel* unit : lblScale) unit->setText(millimetres() ? QStringLiteral("Millimeters") : QStringLiteral("Inches"));
    ShowPageValues({pageWidth, pageHeight, leftMargin, rightMargin, topMargin, bottomMargin}, landscape());
    ctcomboPageView->setCurrentIndex(listIndexOfViewMode(viewMode));
    for (QWidget* control : std::initializer_list<QWidget*>{ctcomboPaperStyles, ctcomboPageView, ctoptOrientation[0],
                                                            ctoptOrientation[1]})
        control->setEnabled(true);
    for (QLineEdit* box : fields_) box->setEnabled(true);
    filling_ = false;
}

bool frmNewProjectPageOptions::landscape() const { return ctoptOrientation[1]->isChecked(); }

void frmNewProjectPageOptions::ShowPageValues(const PageFields& page, bool turned)
{
    const PageFields shown = fieldsOfPage(page, turned);
    for (int i = 0; i < 6; ++i) {
        const auto at = static_cast<size_t>(i);
        fields_[at]->setText(QString::fromStdString(pageFieldText(shown[at], millimetres(), i <= kHeightField)));
        // The text is rounded and may not read back the same: a margin of 1000 twips shows as 0.7
        // inches, which would give 1008.
        exact_[at] = shown[at];
    }
}

PageFields frmNewProjectPageOptions::ReadPageValues(bool turned) const
{
    PageFields shown{};
    // A text that holds no number counts as 0 and is left for okClicked's check to judge.
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i] = exact_[i] ? *exact_[i] : typedFieldTwips(fields_[i]->text().toStdString(), millimetres()).value_or(0);
    return pageOfFields(shown, turned);
}

void frmNewProjectPageOptions::paperChosen(int row)
{
    if (filling_ || !ctcomboPaperStyles->isEnabled() || row < 0 || row >= static_cast<int>(papers_.size())) return;
    const PaperRow& paper = papers_[static_cast<size_t>(row)];
    // A custom row with no size yet keeps the size shown.
    if (paper.width <= 0 || paper.height <= 0) return;
    // Reading first keeps the margins, as just the two size values are replaced. They can be set
    // without regard to orientation because the table and this page both stand in portrait.
    PageFields page = ReadPageValues(landscape());
    // For 4.122 inches the product is 5935.68, which rounds to 5936 twips.
    page[kWidthField] = static_cast<int32_t>(std::nearbyint(paper.width * 1440.0f));
    page[kHeightField] = static_cast<int32_t>(std::nearbyint(paper.height * 1440.0f));
    ShowPageValues(page, landscape());
}

void frmNewProjectPageOptions::sizeTyped()
{
    if (filling_) return;
    const std::optional<float> width = typedInches(ctnPageWidth->text().toStdString(), millimetres());
    const std::optional<float> height = typedInches(ctnPageHeight->text().toStdString(), millimetres());
    // While either size is empty or not a number, the paper row stays as it was.
    if (!width || !height) return;
    // paperChosen ignores a disabled list, so the row set here cannot overwrite what is being
    // typed.
    ctcomboPaperStyles->setEnabled(false);
    const int32_t row = FindPaperIndex(papers_, *width, *height, landscape());
    ctcomboPaperStyles->setCurrentIndex(row);
    if (row == kCustomPaper) {
        // Kept standing in portrait, as every row of the table.
        PaperRow& custom = papers_[kCustomPaper];
        // Landscape fields of 11 by 9 are stored as 9 x 11, the size that choosing "Custom..."
        // later brings back.
        custom.width = landscape() ? *height : *width;
        custom.height = landscape() ? *width : *height;
    }
    ctcomboPaperStyles->setEnabled(true);
}

void frmNewProjectPageOptions::orientationChanged(bool turned)
{
    if (filling_) return;
    // The button has already changed but the fields still lie the old way, so they are read with
    // the former orientation and shown with the new one. The portrait page stays the same, which
    // is why the paper row needs no update.
    ShowPageValues(ReadPageValues(!turned), turned);
}

void frmNewProjectPageOptions::okClicked()
{
    const bool turned = landscape();
    const PageFields page = ReadPageValues(turned);
    const PageCheck check = CheckPageTwips(page[kWidthField], page[kHeightField], page[kLeftField], page[kRightField],
                                           page[kTopField], page[kBottomField]);
    if (check.code != 0) {
        ShowMessageBoxSimple(check.text(millimetres()), msgbox::kOk, msgbox::kIconInformation, 0, check.title, this);
        // The check names a value of the portrait page, which may stand in another box: on a
        // landscape page a rejected left margin is shown in the Top box.
        QLineEdit* box = field(fieldOfPageValue(check.field, turned));
        box->setFocus();
        box->selectAll();
        return;
    }
    // Reached only with a page that passed the check; after a failure the results keep their
    // earlier values and the dialog stays open.
    PRV_PageOrientation = turned ? 1 : 0;
    PRV_PageWidth = page[kWidthField];
    PRV_PageHeight = page[kHeightField];
    PRV_LeftMargin = page[kLeftField];
    PRV_RightMargin = page[kRightField];
    PRV_TopMargin = page[kTopField];
    PRV_BottomMargin = page[kBottomField];
    PRV_ViewMode = viewModeOfListIndex(ctcomboPageView->currentIndex());
    accept();
}

void frmNewProjectPageOptions::reject()
{
    // The other results are not touched, so a caller has to look at PRV_Cancel before using them.
    PRV_Cancel = -1;
    FormDialog::reject();
}

bool frmNewProjectPageOptions::focusNextAfter(QObject* control)
{
    QWidget* next = nullptr;
    // Either orientation button leads to the width box, and the last margin leads to the display
    // mode. A control outside this order leaves next null, so the key gets its normal handling.
    if (control == ctcomboPaperStyles) next = ctoptOrientation[0];
    else if (control == ctoptOrientation[0] || control == ctoptOrientation[1]) next = ctnPageWidth;
    else if (control == ctcomboPageView) next = cmdOk;
    else
        for (int i = 0; i < 6; ++i)
            if (control == field(i)) next = i < 5 ? field(i + 1) : static_cast<QWidget*>(ctcomboPageView);
    if (next == nullptr) return false;
    next->setFocus(Qt::TabFocusReason);
    return true;
}

bool frmNewProjectPageOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true consumes the key, which would otherwise go on to the dialog and could
        // press its default button.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && focusNextAfter(watched)) return true;
    }
    // The selection is queued because this filter runs before the box handles the event, and the
    // mouse press that gave the focus would clear a selection made at once.
    if (event->type() == QEvent::FocusIn)
        for (QLineEdit* box : fields_)
            if (watched == box) QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    return FormDialog::eventFilter(watched, event);
}

void frmNewProjectPageOptions::activated()
{
    if (ctcomboPaperStyles->isEnabled()) ctcomboPaperStyles->setFocus();
}

void frmNewProjectPageOptions::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    frame_->setGeometry(rect());
    CenterButtonPair(*this, *cmdOk, *cmdCancel, twipsToPixels(450), twipsToPixels(300));
}

} // namespace relaywright
