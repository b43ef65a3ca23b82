#pragma once
// Headers and footers of the text documents: which area the pane edits
// (the body or header or footer 1, 2, 4, 8), the document toolbar's buttons
// 15 to 19, View > Headers and Footers (1143), the popup's "Headers And
// Footers" (242) and the dialog frmHeaderFooter with its distances and the
// first-page option.
//
// The areas are edited in place on their page in page layout view
// (document_pane.h); leaving page layout ends the editing.

#include "app/dialogs/form_dialog.h"

#include <QString>

#include <cstdint>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace relaywright {

// Makes `area` (1, 2, 4, 8, or 16 for the body) the text the document's pane
// edits, and refreshes the header and footer buttons as the beginning or end
// of header or footer editing does.
void ActivateDocumentArea(int32_t document, int32_t area);
// Back to the body when a header or footer is edited.
void EndHeaderFooterEditing(int32_t document);
// Button 19 and popup item 242: opens the header (making header and footer,
// area set 5, when the document has none) while the body is edited, else
// goes back to the body. `toggleButton` also sets button 19's pressed state.
void ToggleHeaderFooterEditing(int32_t document, bool toggleButton);
// Buttons 15 (properties), 16 (the other band of the page), 17 (first page),
// 18 (second page) on the current document.
void HeaderFooterButton(int32_t button);

class frmHeaderFooter : public FormDialog {
public:
    explicit frmHeaderFooter(QWidget* parent = nullptr);

    // Distances in twips; `areaSet` the document's area set.
    void Setup(int32_t measurementScale, int32_t headerTwips, int32_t footerTwips, int32_t areaSet);

    // Results.
    int16_t PRV_Cancel = 0;
    float PRV_HeaderValue = 0, PRV_FooterValue = 0; // inches
    int32_t PRV_FirstPageDifferent = 0;             // the check box: 1 checked
    int32_t PRV_MeasurementScale = 0;

    // Controls, by the form's names.
    QLineEdit* ctnMargin[2]{};
    QLabel* lblScale[2]{};
    QCheckBox* ctCheck1 = nullptr;
    QPushButton* Command1[2]{};

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void capField(int index);
    void okClicked();
    bool millimetres() const { return PRV_MeasurementScale == 1; }

    QWidget* outerFrame_ = nullptr;
    QWidget* innerFrame_ = nullptr;
};

// The text a distance field shows: whole millimetres (rounded), or inches.
QString headerFooterDistanceText(int32_t twips, bool millimetres);
// A field's value held to at most 4 inches (101.6 mm); nullopt when it is no
// number (left as typed).
std::optional<double> cappedDistance(const QString& text, bool millimetres);

} // namespace relaywright
