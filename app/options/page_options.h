#pragma once
// frmNewProjectPageOptions, "  Document Options": the page of one project
// document (paper type, orientation, size, margins, display mode) in inches
// or millimetres, returned in twips of the page standing in portrait. The
// new-project wizard opens it for its document pages and File > Page Setup
// for the shown document (document_view_commands.h).
//
// A value the user did not type keeps its exact twips, also across a turn
// of the orientation; "Ok" checks the twips it returns by the rule the
// project template reader applies (CheckPageTwips), so whatever the dialog
// returns a template can hold.

#include "app/dialogs/form_dialog.h"
#include "app/options/page_options_rules.h"

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace relaywright {

class frmNewProjectPageOptions : public FormDialog {
public:
    explicit frmNewProjectPageOptions(QWidget* parent = nullptr);

    // One DocumentPageRecord's page as stored (twips, portrait) and the
    // program's measurement scale (1 millimetres, else inches).
    void Setup(int32_t measurementScale, int32_t pageWidth, int32_t pageHeight, int32_t pageOrientation,
               int32_t leftMargin, int32_t rightMargin, int32_t topMargin, int32_t bottomMargin, int32_t viewMode);

    // Results.
    int16_t PRV_Cancel = 0;
    int32_t PRV_LeftMargin = 0, PRV_RightMargin = 0, PRV_TopMargin = 0, PRV_BottomMargin = 0;
    int32_t PRV_PageWidth = 0, PRV_PageHeight = 0, PRV_PageOrientation = 0, PRV_ViewMode = 0;

    // Controls, by the form's names.
    QComboBox* ctcomboPaperStyles = nullptr;
    std::array<QRadioButton*, 2> ctoptOrientation{};
    QLineEdit *ctnPageWidth = nullptr, *ctnPageHeight = nullptr;
    QLineEdit *ctnLeftMargin = nullptr, *ctnRightMargin = nullptr, *ctnTopMargin = nullptr, *ctnBottomMargin = nullptr;
    QComboBox* ctcomboPageView = nullptr;
    std::array<QLabel*, 6> lblScale{};
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The paper table this dialog holds (its custom row changes as sizes are typed).
    const PaperTable& paperTable() const { return papers_; }

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void activated() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    bool millimetres() const { return scale_ == 1; }
    bool landscape() const;
    QLineEdit* field(int index) const { return fields_[static_cast<size_t>(index)]; }
    // Shows a page (portrait twips) in the fields for an orientation.
    void ShowPageValues(const PageFields& page, bool landscape);
    // The page (portrait twips) the fields give for an orientation.
    PageFields ReadPageValues(bool landscape) const;
    void paperChosen(int row);
    void sizeTyped();
    void orientationChanged(bool landscape);
    void okClicked();
    // Moves the focus along the Enter order from `control`.
    bool focusNextAfter(QObject* control);

    int32_t scale_ = 0;
    PaperTable papers_ = defaultPaperTable();
    std::array<QLineEdit*, 6> fields_{};
    // The twips each field was filled with; a field the user types in loses them.
    std::array<std::optional<int32_t>, 6> exact_{};
    bool filling_ = false;
    QWidget* frame_ = nullptr;
};

} // namespace relaywright
