/*
 * Switches a document's pane between its body and its header and footer texts, and runs the modal
 * dialog that sets the bands' distances and whether the first page has bands of its own. Each
 * switch goes through ActivateDocumentArea, which records the area in the document's content and
 * refreshes the pane; the toggle and the toolbar buttons choose the target from the document's
 * area set, a bit mask. The dialog itself touches no document: showHeaderFooterProperties fills it
 * through Setup, runs it, then reads its PRV_ results in inches and stores them as twips.
 */
#include "app/documents/document_header_footer.h"

#include "app/dialogs/form_helpers.h"
#include "app/display/diagram_modified.h"
#include "app/display/main_view_state.h"
#include "app/documents/document_pane.h"
#include "app/documents/document_services.h"
#include "app/documents/document_toolbar.h"
#include "app/settings/settings.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace relaywright {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kMostInches = 4;

int32_t measurementScale() { return programSettings().app.MeasurementScale; }

void setButton19(bool pressed)
{
    if (DocumentToolbar* toolbar = documentBarsHost().toolbar)
        if (QAction* button = toolbar->button(19)) {
            // Without the blocker, setChecked would emit toggled, and a handler connected to it
            // would run as if the user had pressed the button.
            const QSignalBlocker blocker(button);
            button->setChecked(pressed);
        }
}

QWidget* ownerOf(int32_t document)
{
    DocumentPane* pane = documentPane(document);
    return pane ? pane->window() : nullptr;
}

// Rounds to the nearest twip: 12.7 mm arrives here as 0.5 inch and gives 720.
int32_t twipsOfInches(float inches) { return std::max(0, static_cast<int32_t>(std::lround(inches * kTwipsPerInch))); }

void showHeaderFooterProperties(int32_t document)
{
    DocumentContent& c = documentContent(document);
    // Both are taken before the editing ends and the set changes; the choice of the area to return
    // to needs the old values.
    const int32_t remembered = c.editingArea, setBefore = c.page.headerFooterSet;
    EndHeaderFooterEditing(document);
    frmHeaderFooter form(ownerOf(document));
    form.Setup(measurementScale(), c.page.headerDistance, c.page.footerDistance, setBefore);
    form.exec();
    // The dialog's reject() sets -1. After a cancel the document keeps its page settings, but the
    // body stays active, since the editing ended before the dialog opened.
    if (form.PRV_Cancel != -1) {
        docfile::PageSettings changed = c.page;
        // Distances below 0 would put a band off its paper: held at 0.
        changed.headerDistance = twipsOfInches(form.PRV_HeaderValue);
        changed.footerDistance = twipsOfInches(form.PRV_FooterValue);
        changed.headerFooterSet = form.PRV_FirstPageDifferent != 0 ? area::kWithFirstPage : area::kHeaderAndFooter;
        // Compared as a whole, so that OK with nothing altered does not mark the diagram modified.
        // A document whose set was 0 does change here, for OK stores 5 or 15.
        if (!(changed == c.page)) {
            c.page = changed;
            SetDiagramModified();
        }
        ActivateDocumentArea(document, areaAfterSetChange(remembered, setBefore, changed.headerFooterSet));
        refreshDocumentPane(document);
        // ActivateDocumentArea leaves the buttons alone when it goes from body to body, so they
        // are refreshed here for the new set.
        UpdateHeaderFooterButtons(document, 0);
    }
    UpdateDocumentUndoButtons(document);
    UpdateDocumentClipboardButtons(document);
}

} // namespace

void ActivateDocumentArea(int32_t document, int32_t area)
{
    if (!hasDocumentContent(document)) return;
    DocumentContent& c = documentContent(document);
    const int32_t before = c.editingArea;
    // The area's text must exist before the area becomes the edited one and the pane is refreshed.
    if (area != area::kBody) c.ensureAreaText(area);
    c.editingArea = area;
    refreshDocumentPane(document);
    if (area != area::kBody) {
        if (DocumentPane* pane = documentPane(document); pane && pane->isVisible()) pane->setFocus(Qt::OtherFocusReason);
        // Entering an area, or moving between two, refreshes the buttons for this document; the
        // other branch runs on a real return to the body, not when the body was active already.
        UpdateHeaderFooterButtons(document, 0);
    } else if (before != area::kBody) {
        UpdateHeaderFooterButtons(-1, c.page.viewMode == kPageLayoutView ? -1 : 0);
    }
}

void EndHeaderFooterEditing(int32_t document)
{
    if (hasDocumentContent(document) && documentContent(document).editingArea != area::kBody)
        ActivateDocumentArea(document, area::kBody);
}

void ToggleHeaderFooterEditing(int32_t document, bool toggleButton)
{
    if (!hasDocumentContent(document)) return;
    DocumentContent& c = documentContent(document);
    if (c.editingArea != area::kBody) {
        ActivateDocumentArea(document, area::kBody);
        if (toggleButton) setButton19(false);
        return;
    }
    // The set must be filled in before areaToOpen picks an area from it. It stays when the user
    // toggles back to the body.
    if (c.page.headerFooterSet == 0) {
        c.page.headerFooterSet = area::kHeaderAndFooter;
        SetDiagramModified();
    }
    ActivateDocumentArea(document, areaToOpen(c.page.headerFooterSet));
    if (toggleButton) setButton19(true);
}

void HeaderFooterButton(int32_t button)
{
    const int32_t document = CurrentDocumentIndex();
    if (!hasDocumentContent(document)) return;
    const int32_t editing = documentContent(document).editingArea;
    // The first page's own areas exist only in a set that has them.
    const bool firstPageOwn = (documentContent(document).page.headerFooterSet & area::kFirstHeader) != 0;
    switch (button) {
    case 15: showHeaderFooterProperties(document); return;
    case 16:
        if (editing != area::kBody) ActivateDocumentArea(document, otherBandOfPage(editing));
        return;
    // Set 5 lacks the bit of the first page's header, so 17 and 18 do nothing there; with set 15
    // they act when the target differs from the area being edited.
    case 17:
        if (firstPageOwn && firstPageArea(editing) != editing) ActivateDocumentArea(document, firstPageArea(editing));
        return;
    case 18:
        if (firstPageOwn && followingPagesArea(editing) != editing)
            ActivateDocumentArea(document, followingPagesArea(editing));
        return;
    default: return;
    }
}

// ---------------------------------------------------------------------------
QString headerFooterDistanceText(int32_t twips, bool millimetres)
{
    // 720 twips are 0.5 inch, shown as "0.5", or as "13" for 12.7 mm. Inches are rounded to three
    // decimals: 1000 twips show as "0.694".
    const double inches = static_cast<double>(twips) / kTwipsPerInch;
    if (millimetres) return QString::number(std::lround(inches * kMillimetresPerInch));
    return QString::number(std::round(inches * 1000) / 1000);
}

// Holds only the upper end: a negative number passes through and becomes 0 later, in
// twipsOfInches.
std::optional<double> cappedDistance(const QString& text, bool millimetres)
{
    bool number = false;
    const double value = text.trimmed().toDouble(&number);
    if (!number) return std::nullopt;
    const double most = millimetres ? kMostInches * kMillimetresPerInch : kMostInches;
    return std::min(value, most);
}

frmHeaderFooter::frmHeaderFooter(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmHeaderFooter"));
    setWindowTitle(QStringLiteral("  Header And Footer"));
    // Qt delays a hidden widget's resize event until it is shown, so the frames and buttons made
    // below exist when resizeEvent uses them.
    setFixedSize(500, 215);
    auto* outer = new QFrame(this);
    outer->setFrameShape(QFrame::Box);
    outer->setAutoFillBackground(true);
    outerFrame_ = outer;
    auto* inner = new QFrame(outer);
    inner->setFrameShape(QFrame::StyledPanel);
    inner->setAutoFillBackground(true);
    inner->resize(470, 130);
    innerFrame_ = inner;
    const char* captions[2] = {"Header Distance From The Top:", "Footer Distance From The Bottom:"};
    for (int i = 0; i < 2; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(captions[i]), inner);
        caption->setGeometry(12, 14 + i * 30, 200, 21);
        ctnMargin[i] = new QLineEdit(inner);
        ctnMargin[i]->setObjectName(QStringLiteral("ctnMargin%1").arg(i));
        ctnMargin[i]->setGeometry(215, 14 + i * 30, 70, 21);
        ctnMargin[i]->setAlignment(Qt::AlignRight);
        ctnMargin[i]->installEventFilter(this);
        InstallNumericKeyFilter(*ctnMargin[i]);
        // Runs when a field loses the focus, which is also how Enter gets here, since eventFilter
        // swallows the key and moves the focus.
        connect(ctnMargin[i], &QLineEdit::editingFinished, this, [this, i] { capField(i); });
        lblScale[i] = new QLabel(inner);
        lblScale[i]->setObjectName(QStringLiteral("lblScale%1").arg(i));
        lblScale[i]->setGeometry(292, 14 + i * 30, 90, 21);
    }
    ctCheck1 = new QCheckBox(inner);
    ctCheck1->setObjectName(QStringLiteral("ctCheck1"));
    ctCheck1->setGeometry(twipsToPixels(45), 76, 462, 44);
    addOkCancelButtons(Command1[0], Command1[1], [this] { okClicked(); });
    finishLoading();
}

void frmHeaderFooter::Setup(int32_t measurementScale, int32_t headerTwips, int32_t footerTwips, int32_t areaSet)
{
    // Set first, because millimetres() reads it for the unit and the field texts below, and again
    // when OK converts the values.
    PRV_MeasurementScale = measurementScale;
    ctCheck1->setText(QStringLiteral("Create a special header and footer on the first page\nwhich can be different "
                                     "from the pages following it on a multiple page document."));
    const QString unit = millimetres() ? QStringLiteral("Millimeters") : QStringLiteral("Inches");
    const int32_t twips[2] = {headerTwips, footerTwips};
    for (int i = 0; i < 2; ++i) {
        lblScale[i]->setText(unit);
        ctnMargin[i]->setText(headerFooterDistanceText(twips[i], millimetres()));
    }
    ctCheck1->setChecked((areaSet & area::kFirstHeader) != 0);
    ctnMargin[0]->setFocus();
    ctnMargin[0]->selectAll();
}

// Rewrites the field only when the cap lowers the value: "5" inches becomes "4" and "120" mm
// becomes "101.6", while "3.50" stays as typed.
void frmHeaderFooter::capField(int index)
{
    const QString typed = ctnMargin[index]->text();
    const std::optional<double> value = cappedDistance(typed, millimetres());
    if (value && *value < typed.trimmed().toDouble()) ctnMargin[index]->setText(QString::number(*value));
}

// Caps both fields again rather than rely on editingFinished having run. Text that is no number,
// an empty field included, counts as 0. The results are set before accept(), since the caller
// reads them once exec() returns.
void frmHeaderFooter::okClicked()
{
    capField(0);
    capField(1);
    const auto inches = [this](int index) {
        const double value = cappedDistance(ctnMargin[index]->text(), millimetres()).value_or(0);
        return static_cast<float>(millimetres() ? value / kMillimetresPerInch : value);
    };
    PRV_HeaderValue = inches(0);
    PRV_FooterValue = inches(1);
    PRV_FirstPageDifferent = ctCheck1->isChecked() ? 1 : 0;
    accept();
}

void frmHeaderFooter::reject()
{
    // The caller ignores what exec() returns and tests this field, so a way of cancelling that
    // bypassed reject() would be taken for OK.
    PRV_Cancel = -1;
    FormDialog::reject();
}

bool frmHeaderFooter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == ctnMargin[0]) ctnMargin[1]->setFocus();
            else if (watched == ctnMargin[1]) Command1[0]->setFocus();
            // Consumed so that QDialog does not press its default button: Enter goes from the
            // header field to the footer field, then to the first button, without closing the
            // form.
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

void frmHeaderFooter::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    outerFrame_->setGeometry(rect());
    // Centred across the form: 470 wide in 500 leaves 15 on each side.
    innerFrame_->move((width() - innerFrame_->width()) / 2, 12);
    CenterButtonPair(*this, *Command1[0], *Command1[1], twipsToPixels(450), twipsToPixels(300));
}

} // namespace relaywright
