/*
 * Shows a document's pages as they will print, in a modal window with printer details, a page
 * range and buttons to turn pages, change the printer and print. Setup has to succeed before the
 * window is run: it selects a printer, gets the laid-out pages and takes the paper size that the
 * picture is fitted to. From then on the handlers share that state: the printer record, the pages,
 * the current page number and the paper size. A handler that changes any of it refreshes the
 * panels or the picture itself, and painting only reads it.
 */
#include "app/documents/document_print_preview.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/documents/document_content.h"
#include "app/documents/document_services.h"
#include "app/files/paths.h"
#include "app/printing/printer_selection.h"
#include "app/printing/printers.h"
#include "shared/code_page.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include <algorithm>
#include <stdexcept>

namespace relaywright {

namespace {

constexpr int kInfoWidth = 250;      // pixels
constexpr int kButtonHeight = 25, kButtonWidth = 90;
const QColor kPageAreaColour(235, 235, 235);

// The hourglass for a while.
struct BusyPointer {
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore. The
    // destructor does this on every way out, early returns and exceptions included; a copy would
    // restore twice, hence the deleted copy operations.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

void inform(QWidget* owner, const std::string& text, const std::string& title, MessageBoxFlags icon)
{
    ShowMessageBoxSimple(text, msgbox::kOk, icon, 0, title, owner);
}

// The sheet of paper in the page area. It paints the white ground and the border itself and leaves
// the page's content to the form, which may draw nothing; the sheet is then blank.
class PagePicture : public QWidget {
public:
    PagePicture(frmDocumentPrintPreview& form, QWidget* parent) : QWidget(parent), form_(form)
    {
        setObjectName(QStringLiteral("picPage1"));
        // Qt no longer clears the widget before painting, so paintEvent has to cover the whole
        // rectangle, which its white fill does.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        form_.drawPicture(painter);
        painter.setPen(QColor(90, 90, 90));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so without
        // the -1 the right and bottom edges would fall outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    frmDocumentPrintPreview& form_;
};

} // namespace

// The form runs only when Setup returns 1; otherwise Setup has already told the user why. exec()
// blocks until the window closes, so the form can live on the stack.
void ShowDocumentPrintPreview(int32_t document)
{
    frmDocumentPrintPreview form(QApplication::activeWindow());
    if (form.Setup(document) == 1) form.exec();
}

frmDocumentPrintPreview::frmDocumentPrintPreview(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmDocumentPrintPreview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setMinimumSize(665, 375);
    // The controls must exist before a resize event is handled, because placeControls uses their
    // pointers without a test.
    build();
    finishLoading();
    placement_.restore(ReadCentredFormPlacement(kDocumentPreviewSection, ScreenMetrics::ofPrimaryScreen()));
}

frmDocumentPrintPreview::~frmDocumentPrintPreview() = default;

// Creates the controls and connects them. The contents of the information panel get their fixed
// places here; whatever depends on the window's size is placed by placeControls.
void frmDocumentPrintPreview::build()
{
    picBackground = new QWidget(this);
    picBackground->setObjectName(QStringLiteral("picBackground"));
    picBackground->setAutoFillBackground(true);
    picMain = new QWidget(picBackground);
    picMain->setObjectName(QStringLiteral("picMain"));
    picMain->setAutoFillBackground(true);
    QPalette area = picMain->palette();
    area.setColor(QPalette::Window, kPageAreaColour);
    picMain->setPalette(area);
    picPage1 = new PagePicture(*this, picMain);
    picPage1->setEnabled(false);

    picInfo = new QWidget(this);
    picInfo->setObjectName(QStringLiteral("picInfo"));
    picInfo->setAutoFillBackground(true);
    ssframePrinterInfo = new QGroupBox(QStringLiteral("Printer Settings"), picInfo);
    ssframePrinterInfo->setGeometry(8, 8, kInfoWidth - 16, 170);
    const char* titles[3] = {"Printer:", "Paper:", "Orientation:"};
    // Each caption and its value take 48 pixels: captions at 22, 70 and 118, values 18 below them.
    // The last value ends at 158, inside the frame's height of 170.
    for (int i = 0; i < 3; ++i) {
        sspanelPrintInfoTitle[static_cast<size_t>(i)] = new QLabel(QString::fromLatin1(titles[i]), ssframePrinterInfo);
        sspanelPrintInfoTitle[static_cast<size_t>(i)]->setGeometry(10, 22 + i * 48, kInfoWidth - 36, 18);
        QLabel* value = new QLabel(ssframePrinterInfo);
        value->setObjectName(QStringLiteral("sspanelPrinterInfo%1").arg(i));
        value->setFrameShape(QFrame::StyledPanel);
        value->setFrameShadow(QFrame::Sunken);
        value->setGeometry(10, 40 + i * 48, kInfoWidth - 36, 22);
        sspanelPrinterInfo[static_cast<size_t>(i)] = value;
    }
    ssframePrintRange = new QGroupBox(QStringLiteral("Pages"), picInfo);
    ssframePrintRange->setGeometry(8, 186, kInfoWidth - 16, 110);
    ctoptRange[0] = new QRadioButton(QStringLiteral("All"), ssframePrintRange);
    ctoptRange[1] = new QRadioButton(QStringLiteral("Range"), ssframePrintRange);
    ctoptRange[0]->setGeometry(12, 22, 80, 20);
    ctoptRange[1]->setGeometry(12, 46, 80, 20);
    // "From:" and "To:", each with its page field.
    sspanelRange = new QWidget(ssframePrintRange);
    sspanelRange->setObjectName(QStringLiteral("sspanelRange0"));
    sspanelRange->setGeometry(12, 72, kInfoWidth - 40, 24);
    for (int i = 0; i < 2; ++i) {
        auto* caption = new QLabel(i == 0 ? QStringLiteral("From:") : QStringLiteral("To:"), sspanelRange);
        caption->setGeometry(i * 100, 3, 40, 18);
        QLineEdit* field = new QLineEdit(sspanelRange);
        field->setObjectName(QStringLiteral("ctnPages%1").arg(i));
        field->setGeometry(i * 100 + 40, 1, 48, 22);
        field->setAlignment(Qt::AlignRight);
        InstallNumericKeyFilter(*field);
        // editingFinished comes on Enter or when the field loses focus, so a number may pass
        // through values out of range while it is typed. The index is captured by value because
        // the loop variable is gone when the signal arrives.
        connect(field, &QLineEdit::editingFinished, this, [this, i] { holdPageField(i); });
        ctnPages[static_cast<size_t>(i)] = field;
    }
    // Radio buttons under one parent exclude each other, so choosing "All" unchecks "Range" and
    // this one signal covers both directions.
    connect(ctoptRange[1], &QRadioButton::toggled, this, [this](bool range) { sspanelRange->setEnabled(range); });

    const auto button = [this](const char* caption, const char* name) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog, push buttons are auto-default unless told otherwise, and Enter in a page
        // field would then press one of them.
        b->setAutoDefault(false);
        b->resize(kButtonWidth, kButtonHeight);
        return b;
    };
    btnPrint = button("&Print", "btnPrint");
    btnPrinterSetup = button("Printer Setup...", "btnPrinterSetup");
    btnPrevious = button("&Previous", "btnPrevious");
    btnNext = button("&Next", "btnNext");
    btnClose = button("&Close", "btnClose");
    lblPage = new QLabel(this);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    connect(btnPrint, &QPushButton::clicked, this, [this] { printClicked(); });
    connect(btnPrinterSetup, &QPushButton::clicked, this, [this] { printerSetupClicked(); });
    connect(btnPrevious, &QPushButton::clicked, this, [this] { turnPage(-1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { turnPage(1); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
}

// Prepares everything the window shows and returns 1, or reports the problem and returns 0. The
// order matters: the record leads to the selected printer, the printer to the paper size, and the
// paper size to the picture's place.
int32_t frmDocumentPrintPreview::Setup(int32_t document)
{
    // Tested before the hourglass goes up, so this message appears with the normal pointer.
    if (printerCollection().printers().empty()) {
        inform(parentWidget(), "You do not have any printers installed on this computer.", "No Printers Found",
               msgbox::kIconWarning);
        return 0;
    }
    const BusyPointer busy;
    try {
        document_ = document;
        record_ = ReadDocumentPrinterSettings(document);
        // drawPicture draws nothing while this is non-zero, so an error left from earlier work
        // would blank the preview.
        LastDocumentError() = 0;
        if (!choosePrinter()) {
            // The arrow goes on top of the hourglass while the message is open; the restore after
            // it removes only the arrow, and BusyPointer then removes its own cursor.
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            inform(parentWidget(), "There is a problem accessing the printers. The print preview cannot be displayed.",
                   "Printer Error", msgbox::kIconWarning);
            QApplication::restoreOverrideCursor();
            return 0;
        }
        pages_ = documentPages(document);
        // Caught below, so missing pages end in the same message as any other failure while
        // loading.
        if (!pages_) throw std::runtime_error("no pages");
        page_ = 1;
        paperTwips_ = printerPaperTwips(currentPrinter().Properties());
        picPage1->setEnabled(true);
        layOutPicture();
        showPageButtons();
        showPrinterPanels();
        setWindowTitle(toQt(GetDocumentKindName(document) + " Preview"));
        ctnPages[0]->setText(QStringLiteral("1"));
        ctnPages[1]->setText(QString::number(pageCount()));
        ctoptRange[0]->setChecked(true);
        // Set by hand because toggled fires only on a change: "Range" starts unchecked, so
        // checking "All" sends no signal from it.
        sspanelRange->setEnabled(false);
        btnPrint->setEnabled(true);
        return 1;
    } catch (const std::exception&) {
        inform(parentWidget(),
               "An error has occurred while loading the print preview information. Report the following error code to "
               "ZPK Software technical support. ERROR CODE: 1",
               "The Relaywright", msgbox::kIconWarning);
        return 0;
    }
}

// Refills the record from the printer now selected, after making sure there is one. False means
// that no printer could be selected or its settings could not be read.
bool frmDocumentPrintPreview::fillRecordFromCurrentPrinter()
{
    if (EnsureValidPrinter() == kNoPrinterToSelect) return false;
    return GetCurrentPrinterSettings(record_);
}

// Tries at most twice. If the printer in the record cannot be selected, the user is told and the
// name is cleared, which makes the second round fill the record from the current printer. A record
// with no name takes that path from the first round. The second failure gives no message here,
// because Setup reports it.
bool frmDocumentPrintPreview::choosePrinter()
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (record_.deviceName.empty() && !fillRecordFromCurrentPrinter()) return false;
        const SelectPrinterResult result = SelectPrinterFromSettings(record_);
        if (result == kPrinterSelected) return true;
        if (attempt == 0) {
            // The saved choice stays in the settings: only "Printer Setup..." changes them.
            const std::string text = result == kPrinterNotInstalled
                                         ? "The printer that was previously selected; '" + record_.deviceName +
                                               "', could not be found. The default printer will be used instead."
                                         : "An error occurred while accessing the printer '" + record_.deviceName +
                                               "'. The default printer will be used instead.";
            inform(parentWidget(), text, "Printer Error", msgbox::kIconInformation);
        }
        // An empty name is what makes the next round refill the record; only the copy in memory is
        // cleared.
        record_.deviceName.clear();
    }
    return false;
}

// ---------------------------------------------------------------------------
void frmDocumentPrintPreview::placeControls()
{
    // Runs at every resize. Offsets given in twips are turned into pixels here, since widgets are
    // placed in pixels.
    const QSize inner = size();
    picBackground->setGeometry(rect());
    // Held at 0 so that a window lower than the button row gives no negative height.
    const int infoHeight = std::max(0, inner.height() - kButtonHeight - twipsToPixels(480));
    picInfo->setGeometry(inner.width() - kInfoWidth, 0, kInfoWidth, infoHeight);
    const int top = inner.height() - twipsToPixels(240) - kButtonHeight;
    int x = twipsToPixels(300);
    // The buttons stand in a row from the left, each starting a fixed gap after the one before,
    // and the page label follows the last.
    for (QPushButton* b : {btnPrint, btnPrinterSetup, btnPrevious, btnNext, btnClose}) {
        b->move(x, top);
        x += b->width() + twipsToPixels(240);
    }
    lblPage->setGeometry(btnClose->geometry().right() + 1 + twipsToPixels(300), top + twipsToPixels(105), 160, 18);
    layOutPicture();
}

// Fits the sheet to the window. The rules work in twips, so the pixel sizes are scaled up for them
// and the results scaled back down. When no rectangle can be computed, the sheet keeps its former
// place.
void frmDocumentPrintPreview::layOutPicture()
{
    const QSize innerTwips = size() * kTwipsPerPixel;
    const QSize area = previewPageArea(innerTwips, kInfoWidth * kTwipsPerPixel, kButtonHeight * kTwipsPerPixel);
    picMain->setGeometry(QRect(QPoint(0, 0), area / kTwipsPerPixel));
    if (const std::optional<QRect> picture = previewPictureRect(area, paperTwips_))
        picPage1->setGeometry(picture->x() / kTwipsPerPixel, picture->y() / kTwipsPerPixel,
                              picture->width() / kTwipsPerPixel, picture->height() / kTwipsPerPixel);
    // Asked for even when the geometry stays the same, as Qt would then not repaint the sheet by
    // itself.
    picPage1->update();
}

// Taken from the sheet's actual size, so the rounding to whole pixels is already included.
std::optional<int32_t> frmDocumentPrintPreview::pictureZoom() const
{
    return previewZoom(picPage1->size() * kTwipsPerPixel, paperTwips_);
}

// Called from the sheet's paintEvent. It leaves the sheet blank when there are no pages, when a
// document error is set, or when the zoom would be too small.
void frmDocumentPrintPreview::drawPicture(QPainter& painter)
{
    if (!pages_ || LastDocumentError() != 0) return;
    const std::optional<int32_t> zoom = pictureZoom();
    if (!zoom) return;
    // Turns layout units into screen pixels at the zoom. At 50 % on a 96 dpi screen one inch of
    // the layout takes 0.5 * 96 = 48 pixels.
    const double scale = *zoom / 100.0 * picPage1->logicalDpiX() / kLayoutUnitsPerInch;
    // The saved state is restored at the end because the sheet draws its border afterwards, in
    // unscaled pixels.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    // page_ counts from 1, drawPage from 0.
    pages_->drawPage(painter, page_ - 1);
    painter.restore();
}

// Has to follow each change of page_. On page 1 of 1 both buttons are disabled.
void frmDocumentPrintPreview::showPageButtons()
{
    btnNext->setEnabled(page_ < pageCount());
    btnPrevious->setEnabled(page_ > 1);
    lblPage->setText(toQt(previewPageText(page_, pageCount())));
}

// Shows what record_ holds, so it is called after the record has changed.
void frmDocumentPrintPreview::showPrinterPanels()
{
    sspanelPrinterInfo[0]->setText(toQt(CompactPathToLength(record_.deviceName, 26)));
    sspanelPrinterInfo[1]->setText(toQt(GetPaperName(record_.deviceName, record_.port, record_.paperIndex)));
    sspanelPrinterInfo[2]->setText(record_.orientation == 2 ? QStringLiteral("Landscape") : QStringLiteral("Portrait"));
}

// The new number is held to the document's pages, so a step past either end stays on the first or
// last page.
void frmDocumentPrintPreview::turnPage(int32_t by)
{
    page_ = heldPageField(page_ + by, pageCount());
    showPageButtons();
    picPage1->update();
}

void frmDocumentPrintPreview::holdPageField(int index)
{
    QLineEdit* field = ctnPages[static_cast<size_t>(index)];
    // toInt gives 0 for empty text or a number too large for an int, and that is raised to 1. With
    // 12 pages, an empty field becomes 1 and 40 becomes 12.
    field->setText(QString::number(heldPageField(field->text().toInt(), pageCount())));
}

// Nothing is stored or selected unless the dialog returns true. The printer is selected before its
// properties are read, because the paper size comes from the current printer and the picture is
// fitted to that size.
void frmDocumentPrintPreview::printerSetupClicked()
{
    if (record_.deviceName.empty() && !fillRecordFromCurrentPrinter()) return;
    if (!ShowPrinterSetupDialog(this, record_)) return;
    // Handles waiting events, such as repainting what the dialog covered, before the work below
    // holds up the event loop.
    QApplication::processEvents();
    const BusyPointer busy;
    WriteDocumentPrinterSettings(document_, record_);
    SelectPrinterFromSettings(record_);
    paperTwips_ = printerPaperTwips(currentPrinter().Properties());
    showPrinterPanels();
    layOutPicture();
}

void frmDocumentPrintPreview::printClicked()
{
    // Asked again because printers can be removed while the preview is open.
    if (printerCollection().printers().empty()) {
        inform(this, "You do not have any printers installed on this computer.", "No Printers Found",
               msgbox::kIconInformation);
        return;
    }
    currentPrinter().SetOrientation(2);
    if (SelectPrinterFromSettings(record_) != kPrinterSelected) {
        inform(this,
               "The printer specified could not be found. Please make sure that the printer is ready to use or select "
               "a different printer.",
               "Printer Not Found", msgbox::kIconInformation);
        return;
    }
    // The paper lies as the document's pages do.
    currentPrinter().SetOrientation(pages_->landscape() ? 2 : 1);
    // Held here too, since Print can be pressed by its shortcut while a field still has the focus.
    // previewPrintRange only puts the numbers in order and does not limit them. The held values
    // are written back, so the user sees what is printed.
    for (QLineEdit* field : ctnPages) field->setText(QString::number(heldPageField(field->text().toInt(), pageCount())));
    // Fields of 7 and 3 give pages 3 to 7, passed on below as 2 to 6 because painting counts from
    // 0.
    const auto [first, last] = previewPrintRange(ctoptRange[0]->isChecked(), ctnPages[0]->text().toInt(),
                                                 ctnPages[1]->text().toInt(), pageCount());
    const BusyPointer busy;
    const std::unique_ptr<QPrinter> job = currentPrinter().StartJob("Relaywright " + GetDocumentKindName(document_));
    bool printed = false;
    if (job) {
        // With full page on, the painter's origin is the paper's corner and not that of the
        // printable area. This and the layout are set before the pages are painted, as QPrinter
        // needs its page settings before painting begins.
        job->setFullPage(true);
        job->setPageLayout(documentPageLayout(*pages_));
        // The output is checked only after the pages were painted. No job, a failed painting and
        // incomplete output all leave `printed` false and share one message.
        printed = paintDocumentPages(*job, *pages_, first - 1, last - 1) && jobOutputComplete(*job);
    }
    if (!printed) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        inform(this,
               "An error occurred while trying to access the printer. Please make sure that the printer is ready to "
               "use or select a different printer.",
               "Printer Error", msgbox::kIconInformation);
        QApplication::restoreOverrideCursor();
    }
}

// ---------------------------------------------------------------------------
void frmDocumentPrintPreview::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    // Also fits the picture again, as placeControls ends with layOutPicture.
    placeControls();
}

// In a QDialog the Close button, Esc and the window's own close box all end here, so the placement
// is written whichever is used, and before the base class hides the window.
void frmDocumentPrintPreview::done(int result)
{
    placement_.write(kDocumentPreviewSection);
    FormDialog::done(result);
}

} // namespace relaywright
