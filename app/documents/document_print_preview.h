#pragma once
// frmDocumentPrintPreview: one page of a document at a time, scaled to fit,
// on the paper of the printer chosen for that document (the purposes
// "Document Printer" .. "Notes Printer" of the printers per purpose); prints
// all pages or a range through that printer, changes the printer, steps
// through the pages. The pages come from the paginator (documentPages,
// document_layout.h), so the preview shows what the page layout view shows
// and what prints.

#include "app/dialogs/form_dialog.h"
#include "app/dialogs/form_placement.h"
#include "app/documents/document_layout.h"
#include "app/documents/document_preview_rules.h"
#include "app/printing/printer_settings.h"

#include <array>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace relaywright {

// Toolbar 8, File 1100..1103 and 103..106: the preview of document
// `document` (0..3), shown modally when its set-up succeeds.
void ShowDocumentPrintPreview(int32_t document);

class frmDocumentPrintPreview : public FormDialog {
public:
    explicit frmDocumentPrintPreview(QWidget* parent = nullptr);
    ~frmDocumentPrintPreview() override;

    // 1 ready to show, 0 not shown (no printer, no usable printer, no pages).
    int32_t Setup(int32_t document);

    int32_t currentPage() const { return page_; }
    int32_t pageCount() const { return pages_ ? pages_->pageCount() : 0; }
    // The zoom the page picture is drawn at (nullopt: nothing drawn).
    std::optional<int32_t> pictureZoom() const;
    const PrinterSettingsRecord& printerRecord() const { return record_; }

    // Controls, by the form's names.
    QWidget* picInfo = nullptr;
    QWidget* picBackground = nullptr;
    QWidget* picMain = nullptr;
    QWidget* picPage1 = nullptr;
    QGroupBox* ssframePrinterInfo = nullptr;
    QGroupBox* ssframePrintRange = nullptr;
    std::array<QLabel*, 3> sspanelPrintInfoTitle{};
    std::array<QLabel*, 3> sspanelPrinterInfo{};
    std::array<QRadioButton*, 2> ctoptRange{};
    QWidget* sspanelRange = nullptr;
    std::array<QLineEdit*, 2> ctnPages{};
    QPushButton* btnPrint = nullptr;
    QPushButton* btnPrinterSetup = nullptr;
    QPushButton* btnPrevious = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* lblPage = nullptr;

    void done(int result) override;
    // Draws the current page into the picture's painter (picture pixels).
    void drawPicture(QPainter& painter);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void placeControls();
    void layOutPicture();
    void showPageButtons();
    void showPrinterPanels();
    void turnPage(int32_t by);
    void holdPageField(int index);
    // Chooses the record's printer, at most twice (a missing one replaced by the default).
    bool choosePrinter();
    // Fills an empty record from the current printer; false when there is none.
    bool fillRecordFromCurrentPrinter();
    void printerSetupClicked();
    void printClicked();

    int32_t document_ = -1;
    std::unique_ptr<DocumentPages> pages_;
    PrinterSettingsRecord record_;
    int32_t page_ = 1;
    QSize paperTwips_;
    KeptFormPlacement placement_{*this};
};

} // namespace relaywright
