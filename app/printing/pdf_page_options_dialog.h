#pragma once
// frmCreatePDFPageOptions ("  PDF Document Settings"): the paper (one of 46
// or a custom size), its orientation, the four margins and the PDF's title,
// author and subject, read from and written to "PDF Export Settings". Sizes
// show in inches or millimetres by the program's measurement scale; a
// number field takes effect when it loses the focus. Its rules are plain
// (pdf_page_options_rules.h).
//
//     frmCreatePDFPageOptions dialog(owner);
//     dialog.Setup();
//     dialog.exec();
//     if (dialog.PRV_Cancel == 0) ... read the page from the settings again

#include "app/dialogs/form_dialog.h"
#include "app/printing/pdf_page_options_rules.h"

#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace relaywright {

class frmCreatePDFPageOptions : public FormDialog {
public:
    explicit frmCreatePDFPageOptions(QWidget* parent = nullptr);

    void Setup();

    int16_t PRV_Cancel = -1;
    PdfPageValues page; // PRV_PageWidth ... PRV_PageOrientation

    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtAuthor = nullptr;
    QLineEdit* txtSubject = nullptr;
    QComboBox* ctcomboPaperStyles = nullptr;
    std::array<QRadioButton*, 2> ctoptOrientation{};
    std::array<QLineEdit*, 6> numberFields{}; // width, height, left, right, top, bottom
    std::array<QLabel*, 2> Label1{};          // the unit captions
    std::array<QPushButton*, 2> Command1{};   // 0 "Ok", 1 "Cancel"

    // "Ok": the field in use is taken, the checks run, the settings written.
    void okClicked();
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void activated() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    bool millimetres() const { return millimetres_; }
    void fillFields();
    void paperChosen(int row);
    void orientationChosen(int index);
    void fieldLeft(int index);
    bool showProblem(bool marginsOnly);

    std::array<PdfPaper, kPdfPaperCount> papers_ = pdfPaperTable();
    bool millimetres_ = false;
    bool filling_ = false;
    QWidget* frame_ = nullptr;
};

} // namespace relaywright
