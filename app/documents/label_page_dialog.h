#pragma once
// frmWireLabelPageOptions ("  Wire Label Page Options"): the user picks a
// wire-label template or enters a custom sheet (paper, orientation, margins,
// label size, spacing and tape) in inches or millimetres, sees it in a scaled
// picture, and may save it as a template. It knows nothing of the engine or
// the labels document: the label set-up command and the new-project wizard
// give it a sheet through Setup and read the PRV_ results.
//
//     frmWireLabelPageOptions form(owner);
//     form.Setup(scale, name, width, height, ...);
//     form.exec();
//     if (form.PRV_Cancel != -1) use(form.PRV_DocumentName, form.PRV_PageWidth, ...);
//
// The frame, the preview and the orientation buttons take the form's colour
// (InterfaceColors entry 0). The template list holds the valid *.rwt files
// of "Wire Label Templates", then "Custom", whose sheet lives in "Label
// Document Custom Settings".
// Editing a field selects the first template with the same fifteen numbers
// (or "Custom", which then takes the fields' sheet); leaving a field validates
// the sheet with its message and keeps the focus there on a failure; an
// orientation that would make the sheet invalid is undone. "Save As..." asks
// the file browser (frmLoad, mode 31) for the file.
//
// On screen the dialog differs from its design in one point: the template
// list takes the focus on the first activation only, so a validation message
// closing never takes the focus from the field it is about.

#include "app/dialogs/form_dialog.h"
#include "app/documents/label_page.h"
#include "shared/records/wire.h"

#include <QDoubleSpinBox>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace relaywright {

class LabelSheetPicture;

// A length field: three decimals, up to 2 integer digits in inches or 4 in
// millimetres; its whole text is selected when it takes the focus.
class LengthField : public QDoubleSpinBox {
public:
    explicit LengthField(QWidget* parent);
    void setScale(int32_t scale);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

class frmWireLabelPageOptions : public FormDialog {
public:
    explicit frmWireLabelPageOptions(QWidget* parent = nullptr);
    ~frmWireLabelPageOptions() override;

    void Setup(int32_t measurement_scale, const std::string& doc_name, int32_t page_width, int32_t page_height,
               int32_t page_orientation, int32_t left_margin, int32_t right_margin, int32_t top_margin,
               int32_t bottom_margin, int32_t label_width, int32_t label_height, int32_t col_space,
               int32_t row_space, int32_t top_tapeheight, int32_t bottom_tapeheight, int32_t left_tapewidth,
               int32_t right_tapewidth, int32_t view_mode);
    // The same with the sheet as one record.
    void SetupPage(int32_t measurement_scale, const rw::WireLabelPage& page);
    // Results.
    int32_t PRV_Cancel = 0;
    std::string PRV_DocumentName;
    int32_t PRV_PageWidth = 0, PRV_PageHeight = 0, PRV_PageOrientation = 0;
    int32_t PRV_LeftMargin = 0, PRV_RightMargin = 0, PRV_TopMargin = 0, PRV_BottomMargin = 0;
    int32_t PRV_LabelWidth = 0, PRV_LabelHeight = 0, PRV_ColumnSpace = 0, PRV_RowSpace = 0;
    int32_t PRV_TopTapeHeight = 0, PRV_BottomTapeHeight = 0, PRV_LeftTapeWidth = 0, PRV_RightTapeWidth = 0;
    int32_t PRV_ViewMode = 0; // never set: callers keep their own view mode
    // The results as one record (blank name, view mode 0).
    rw::WireLabelPage resultPage() const;

    // The form's controls.
    QComboBox* ctcomboPaperStyles;
    std::array<QRadioButton*, 2> ctoptOrientation; // 0 "Portrait", 1 "Landscape"
    LengthField *ctnPageWidth, *ctnPageHeight, *ctnLeftMargin, *ctnRightMargin, *ctnTopMargin, *ctnBottomMargin;
    LengthField *ctnLabelWidth, *ctnLabelHeight, *ctnColumnSpace, *ctnRowSpace;
    std::array<LengthField*, 2> ctnTapeWidth;  // 0 left, 1 right
    std::array<LengthField*, 2> ctnTapeHeight; // 0 top, 1 bottom
    std::array<QLabel*, 14> lblScale;
    QWidget* picPageArea;
    LabelSheetPicture* picPage;
    std::array<QPushButton*, 3> Command1; // 0 "Ok", 1 "Cancel", 2 "Save As..."
    QTimer* Timer1;

    // The template list as built (entries 0..n-1) and the custom entry (n).
    const std::vector<LabelTemplate>& templates() const { return templates_; }
    const rw::WireLabelPage& customPage() const { return custom_; }
    // The fields' sheet (blank name, view mode 0).
    rw::WireLabelPage pageFromFields() const;

protected:
    void activated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    // The fields in the order of the sheet's lengths (and of the Enter key).
    std::array<LengthField*, 14> fields() const;
    void BuildTemplateList();
    int matchingEntry(const rw::WireLabelPage& page) const;
    int customEntry() const { return static_cast<int>(templates_.size()); }
    rw::WireLabelPage entryPage(int entry) const;
    void selectEntryQuietly(int entry);
    void showPageInFields(const rw::WireLabelPage& page);
    void drawPreview(const rw::WireLabelPage& page);
    void fieldChanged();
    void fieldLostFocus(LengthField* field, QWidget* now);
    void templateChosen(int entry);
    void orientationSelected(int index);
    void okClicked();
    void saveAsClicked();
    std::string SaveLabelTemplate();
    void focusNext(QObject* from);

    int32_t scale_ = 0;
    std::vector<LabelTemplate> templates_;
    rw::WireLabelPage custom_{};
    bool quiet_ = true;
    bool busy_ = false;
    bool activatedOnce_ = false;
    QMetaObject::Connection focusWatch_;
};

} // namespace relaywright
