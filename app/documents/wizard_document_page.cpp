/*
 * Shows one of the wizard's documents as pages on a grey ground, above a bar with its path and
 * three buttons. The page edits a DocumentPageRecord it holds by reference: the path goes from the
 * text box into the record through commit, while the options form's values are written to it
 * directly. ShowPage reads the path back from the record, loads the text into the preview's
 * content and applies the record's page settings once per template. The preview lays its pages out
 * from that content, so a change to the content has to be followed by refresh or fitZoom before it
 * shows.
 */
#include "app/documents/wizard_document_page.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/documents/document_files.h"
#include "app/documents/document_formats.h"
#include "app/documents/document_layout.h"
#include "app/documents/document_services.h"
#include "app/files/paths.h"
#include "app/options/file_browser.h"
#include "app/options/new_project.h"
#include "app/options/page_options.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace relaywright {
namespace {

constexpr const char* kWizardSection = "New Project Wizard";
constexpr int kWizardPageGapPixels = 12;
constexpr int kPageLayoutMode = 2;
constexpr int kTwipsPerScreenPixel = 15;
// Taken from the record's own field, so the box limit, the length check after browsing and the
// store in commit follow if the field is resized.
constexpr size_t kFileNameLength = sizeof(DocumentPageRecord::FileName);

struct PageKeys {
    const char* folderKey;
    const char* typeKey;
};

PageKeys keysOf(int32_t document)
{
    switch (document) {
    case kWorkbookDocumentIndex: return {"Workbook Path", "Workbook Type"};
    case kNotesDocumentIndex: return {"Notes Path", "Notes Type"};
    default: return {"Document Path", "Document Type"};
    }
}

} // namespace

// The negated test also catches NaN, so a page without a usable width gives 100 and nothing is
// divided by zero. An available width of 6120 for a page of 12240 gives 50; the result stays
// within 10 to 100, so a narrow page is never enlarged.
float PreviewZoomPercent(float available, float pageWidth)
{
    if (!(pageWidth > 0)) return 100.0f;
    return std::clamp(available / pageWidth * 100.0f, 10.0f, 100.0f);
}

// ---------------------------------------------------------------------------

WizardDocumentPreview::WizardDocumentPreview(int32_t document, QWidget* parent)
    : QAbstractScrollArea(parent), content_(document)
{
    setFocusPolicy(Qt::NoFocus);
    // Lays out at once, because pageCount, placeScrollBars and paintEvent use pages_ without a
    // null test.
    refresh();
}

WizardDocumentPreview::~WizardDocumentPreview() = default;

// Replaces the whole layout. The scroll bars come after it because their ranges depend on the new
// page count and paper size.
void WizardDocumentPreview::refresh()
{
    pages_ = std::make_unique<PagedDocument>(content_);
    placeScrollBars();
    viewport()->update();
}

int32_t WizardDocumentPreview::pageCount() const { return pages_->pageCount(); }

// Gives screen pixels per layout unit. The stored zoom counts only in page layout mode; at zoom 50
// and 96 dots per inch, one inch of paper takes 48 pixels.
double WizardDocumentPreview::scale() const
{
    const int32_t zoom = content_.page.viewMode == kPageLayoutMode ? content_.page.zoom : 100;
    return zoom / 100.0 * logicalDpiX() / kLayoutUnitsPerInch;
}

// Measures the stack of pages with a gap above, between and below them. Three pages 500 pixels
// high need 3 * 512 + 12 = 1548 pixels, so a viewport of 600 scrolls from 0 to 948. The row height
// must match the one in paintEvent, or the last page could not be scrolled fully into view.
void WizardDocumentPreview::placeScrollBars()
{
    const QSizeF paper = pages_->paperSize() * scale();
    const int width = static_cast<int>(std::ceil(paper.width())) + 2 * kWizardPageGapPixels;
    const int height = pages_->pageCount() * (static_cast<int>(std::ceil(paper.height())) + kWizardPageGapPixels) + kWizardPageGapPixels;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
}

// Works in twips, taking 15 to a pixel and keeping 1200 (80 pixels) free. A widget 640 pixels wide
// leaves 9600 - 1200 = 8400, so a page 16800 wide gets zoom 50. Outside page layout mode the zoom
// is simply 100. It ends in a refresh, so callers need none of their own.
void WizardDocumentPreview::fitZoom()
{
    docfile::PageSettings& page = content_.page;
    page.zoom = 100;
    if (page.viewMode == kPageLayoutMode) {
        const float available = std::round(static_cast<float>(width() * kTwipsPerScreenPixel - 1200));
        const float pageWidth = static_cast<float>(page.landscape ? page.height : page.width); // as the paper lies
        page.zoom = static_cast<int32_t>(PreviewZoomPercent(available, pageWidth));
    }
    refresh();
}

// In page layout mode the zoom depends on the width, so a resize lays the pages out again;
// otherwise the layout holds and only the scroll ranges change.
void WizardDocumentPreview::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (content_.page.viewMode == kPageLayoutMode) fitZoom();
    else placeScrollBars();
}

void WizardDocumentPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(128, 128, 128));
    const double s = scale();
    const QSizeF paper = pages_->paperSize() * s;
    const double pageHeight = std::ceil(paper.height()) + kWizardPageGapPixels;
    // Centres paper narrower than the viewport; wider paper starts one gap in and moves with the
    // horizontal bar.
    const double left = std::max<double>(kWizardPageGapPixels, (viewport()->width() - paper.width()) / 2) -
                        horizontalScrollBar()->value();
    // Skips the pages scrolled out above. With rows of 512 pixels and the bar at 1036, (1036 - 12)
    // / 512 = 2, so drawing starts at the third page, whose top is then at 0.
    const int first = std::max(0, static_cast<int>((verticalScrollBar()->value() - kWizardPageGapPixels) / pageHeight));
    for (int page = first; page < pages_->pageCount(); ++page) {
        const double top = kWizardPageGapPixels + page * pageHeight - verticalScrollBar()->value();
        if (top > viewport()->height()) break;
        painter.fillRect(QRectF(left + 4, top + 4, paper.width(), paper.height()), QColor(64, 64, 64));
        painter.fillRect(QRectF(left, top, paper.width(), paper.height()), Qt::white);
        // The shadow and paper above are in pixels, while drawPage and the clip work in layout
        // units. Save and restore keep one page's shift and scale from adding to the next one's.
        painter.save();
        painter.translate(left, top);
        painter.scale(s, s);
        painter.setClipRect(QRectF(QPointF(), pages_->paperSize()));
        pages_->drawPage(painter, page);
        painter.restore();
    }
}

// ---------------------------------------------------------------------------

WizardDocumentPage::WizardDocumentPage(int32_t document, DocumentPageRecord& record, QWidget* parent)
    : QWidget(parent), document_(document), record_(record)
{
    setObjectName(QStringLiteral("picPage%1").arg(document == kMainDocumentIndex ? 2 : document + 2));
    txPreview = new WizardDocumentPreview(document, this);
    txPreview->setObjectName(document == kMainDocumentIndex ? QStringLiteral("txDocument")
                             : document == kWorkbookDocumentIndex ? QStringLiteral("txWorkbook")
                                                                  : QStringLiteral("txNotes"));
    lblDocumentPath = new QLabel(QStringLiteral("Document Path:"), this);
    txtDocumentPath = new QLineEdit(this);
    txtDocumentPath->setMaxLength(static_cast<int>(kFileNameLength));
    RefuseCharactersTheCodePageLacks(*txtDocumentPath);
    txtDocumentPath->installEventFilter(this);
    cmdBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    cmdClear = new QPushButton(QStringLiteral("Clear"), this);
    cmdOptions = new QPushButton(QStringLiteral("Options..."), this);
    // Without auto-default, Enter in the surrounding dialog does not press one of these buttons.
    for (QPushButton* button : {cmdBrowse, cmdClear, cmdOptions}) {
        button->resize(kWizardButtonWidth, kWizardButtonHeight);
        button->setAutoDefault(false);
    }
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { browseClicked(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { clearClicked(); });
    connect(cmdOptions, &QPushButton::clicked, this, [this] { optionsClicked(); });
    TemplateLoaded();
}

// The length is bounded because a name that fills the field leaves no room for a terminating zero.
std::string WizardDocumentPage::fileName() const
{
    return rw::le::trim(std::string_view(record_.FileName, strnlen(record_.FileName, kFileNameLength)));
}

// Reads the name from the record, not the box, so typed text must have been committed to count
// here. The page settings are applied only while pageSettingsMark is empty, that is on the first
// showing after TemplateLoaded.
void WizardDocumentPage::ShowPage()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emptyPreview();
    const std::string name = fileName();
    if (!name.empty()) {
        const std::string path = GetDocumentPath(name);
        LoadPreview(path, GetDocumentStreamType(path));
    }
    if (pageSettingsMark.empty()) {
        ApplyDocumentPageSettings();
        pageSettingsMark = std::string("1");
    }
    txPreview->setVisible(true);
    QApplication::restoreOverrideCursor();
}

// To be called when the record's contents have been replaced, since the box would otherwise commit
// the old path over the new one. The preview keeps its old text until the next ShowPage.
void WizardDocumentPage::TemplateLoaded()
{
    txtDocumentPath->setText(toQt(fileName()));
    pageSettingsMark.clear();
}

void WizardDocumentPage::commit()
{
    rw::le::storeText(reinterpret_cast<uint8_t*>(record_.FileName), rw::le::trim(fromQt(txtDocumentPath->text())),
                      kFileNameLength);
}

// Ends in fitZoom rather than refresh, as a new page width, orientation or view mode also changes
// the zoom.
void WizardDocumentPage::ApplyDocumentPageSettings()
{
    DocumentContent& content = txPreview->content();
    content.page = pageOfRecord(record_, content.page);
    txPreview->fitZoom();
}

void WizardDocumentPage::emptyPreview()
{
    txPreview->content().takeText(makeDocumentText());
    txPreview->refresh();
}

// Empties the preview first, so an unsupported type (below 1) or a failed read leaves a blank page
// instead of the previous document. Read errors end here in a message, and the callers go on to
// restore the cursor.
void WizardDocumentPage::LoadPreview(const std::string& path, int16_t type)
{
    emptyPreview();
    if (type < 1) {
        ShowMessageBox("The document specified is not a supported file type.", msgbox::kOk | msgbox::kIconInformation,
                       "File Type Not Supported", window(), "", 0, nullptr, 0, kMessageMaxWidth);
        return;
    }
    try {
        txPreview->content().takeText(readDocumentText(path, type).text);
        txPreview->refresh();
    } catch (const std::exception& error) {
        // The main document's preview reports under the program's title, the others as a document error.
        const std::string_view title = document_ == kMainDocumentIndex ? kProgramTitle : std::string_view("Document Error");
        ShowMessageBox("The following error has occurred while trying to load the document:\r\n\r\n" +
                           std::string(error.what()) + ".",
                       msgbox::kOk | msgbox::kIconWarning, title, window(), "", 0, nullptr, 0, kMessageMaxWidth);
    }
}

void WizardDocumentPage::browseClicked()
{
    const PageKeys keys = keysOf(document_);
    const std::string folder = iniText(GetIniValue("", kWizardSection, keys.folderKey, programFolder(), kIniText));
    const std::string type = iniText(GetIniValue("", kWizardSection, keys.typeKey, std::string("txt"), kIniText));
    frmLoad browser;
    browser.CustomSettings("Include Document In Project", kBrowserOpen, kShowFoldersAndFiles, 6144,
                           documentFilterString(insertableDocumentTypes()), type, 0, "Ok", "Cancel", false, false);
    QWidget* main = programWindow();
    browser.Setup(main ? main : window(), browsermode::kCustom, folder, "", 0, 0);
    if (browser.PRV_Cancel) return;
    const std::string chosen = rw::le::trim(JoinPath(browser.PRV_RetPath, browser.PRV_RetName));
    // Tested before the box, record or settings are touched, so a refused path leaves them as they
    // were. A path of exactly the field's length is accepted.
    if (chosen.size() > kFileNameLength) {
        ShowMessageBox("The path of the document chosen is too long to be kept in the project template:\r\n\r\n" +
                           chosen,
                       msgbox::kOk | msgbox::kIconWarning, kProgramTitle, window(), "", 0, nullptr, 0, kMessageMaxWidth);
        return;
    }
    // The box is filled first because commit takes the path from it.
    txtDocumentPath->setText(toQt(chosen));
    commit();
    const IniBatch oneWrite;
    WriteIniValue(MainSettingsFile(), kWizardSection, keys.folderKey, browser.PRV_RetPath);
    WriteIniValue(MainSettingsFile(), kWizardSection, keys.typeKey, browser.PRV_DefaultExt);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The type follows the file format picked in the browser, whereas ShowPage and enterPressed
    // derive it from the path.
    LoadPreview(GetDocumentPath(chosen), streamTypeOfListPosition(browser.PRV_RetFileFormatIndex));
    QApplication::restoreOverrideCursor();
}

void WizardDocumentPage::clearClicked()
{
    // The box must be empty before commit, which then stores a blank name; the next ShowPage finds
    // no name and loads nothing.
    txtDocumentPath->clear();
    emptyPreview();
    commit();
}

void WizardDocumentPage::optionsClicked()
{
    frmNewProjectPageOptions form(window());
    // A reference to the page's record, so the assignments below take effect without commit, which
    // handles the path alone. Cancelling returns before the first of them.
    DocumentPageRecord& r = record_;
    form.Setup(programSettings().app.MeasurementScale, r.PageWidth, r.PageHeight, r.PageOrientation, r.LeftMargin,
               r.RightMargin, r.TopMargin, r.BottomMargin, r.ViewMode);
    form.exec();
    if (form.PRV_Cancel == -1) return;
    r.PageWidth = form.PRV_PageWidth;
    r.PageHeight = form.PRV_PageHeight;
    r.PageOrientation = form.PRV_PageOrientation;
    r.LeftMargin = form.PRV_LeftMargin;
    r.RightMargin = form.PRV_RightMargin;
    r.TopMargin = form.PRV_TopMargin;
    r.BottomMargin = form.PRV_BottomMargin;
    r.ViewMode = form.PRV_ViewMode;
    ApplyDocumentPageSettings();
}

// Previews the path in the box without storing it; the record follows when the box loses the
// focus. The preview is emptied here as well because an empty path returns before LoadPreview.
void WizardDocumentPage::enterPressed()
{
    emptyPreview();
    const std::string path = GetDocumentPath(fromQt(txtDocumentPath->text()));
    if (path.empty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadPreview(path, GetDocumentStreamType(path));
    QApplication::restoreOverrideCursor();
}

bool WizardDocumentPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtDocumentPath) {
        // Selecting waits for the event loop, since the mouse click that gives the focus would
        // otherwise place the cursor afterwards and drop the selection.
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, txtDocumentPath, [this] { txtDocumentPath->selectAll(); });
        else if (event->type() == QEvent::FocusOut)
            commit();
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                enterPressed();
                return true; // swallowed
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The bar is laid out from the right: Options at the edge, then Clear, then Browse, each placed
// from the position just given to its neighbour, so the order of the moves matters. The path box
// takes what is left between label and Browse, down to a width of 0.
void WizardDocumentPage::resizeEvent(QResizeEvent* event)
{
    const int barTop = height() - kWizardBarHeight;
    txPreview->setGeometry(0, 0, width(), std::max(0, barTop - kWizardPanelGap));
    const int buttonTop = barTop + (kWizardBarHeight - kWizardButtonHeight) / 2;
    cmdOptions->move(width() - kWizardButtonWidth, buttonTop);
    cmdClear->move(cmdOptions->x() - kWizardButtonGap - kWizardButtonWidth, buttonTop);
    cmdBrowse->move(cmdClear->x() - kWizardButtonGap - kWizardButtonWidth, buttonTop);
    lblDocumentPath->adjustSize();
    lblDocumentPath->move(0, barTop + (kWizardBarHeight - lblDocumentPath->height()) / 2);
    const int boxLeft = lblDocumentPath->width() + kWizardButtonGap;
    txtDocumentPath->setGeometry(boxLeft, buttonTop, std::max(0, cmdBrowse->x() - kWizardButtonGap - boxLeft),
                                 kWizardButtonHeight);
    QWidget::resizeEvent(event);
}

} // namespace relaywright
