#pragma once
// The "Wire Labels" page of the new-project wizard (page 3): the label
// template's name in a read-only box with "Select..." and "Clear" in a bar at
// the bottom, and above it the scaled picture of the label sheet. It edits the
// `LabelPage` of the new-project record it is given:
// - "Select..." shows the wire-label page dialog with the record's sheet; Ok
//   takes the dialog's name and fifteen numbers (the view mode stays) and
//   draws the sheet again; Cancel changes nothing;
// - "Clear" blanks the name (the numbers stay) and hides the picture.
// Every change goes straight into the record, so the page has nothing to
// write back when the wizard switches pages or finishes.
//
// The wizard (frmNewProject) places the page under its description panel and
// calls ShowPage when it shows page 3 and TemplateLoaded after it has read a
// template into the record. The picture is drawn once per loaded template
// (the drawing mark), and only while a template name is set.

#include "shared/records/wire.h"

#include <QWidget>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace relaywright {

class LabelSheetPicture;

class WizardLabelPage : public QWidget {
public:
    WizardLabelPage(rw::WireLabelPage& labelPage, QWidget* parent);

    // Showing the page: the sheet is drawn when a template name is set and
    // the picture has not been drawn since the template was loaded.
    void ShowPage();
    // The record holds a newly loaded template: its name is shown and the
    // picture is drawn again the next time the page shows.
    void TemplateLoaded();
    // DrawLabelPagePreview: the picture cleared, shown and drawn for `page`.
    void DrawLabelPagePreview(const rw::WireLabelPage& page);

    // The page's controls.
    QWidget* picLabelPanel;
    LabelSheetPicture* picLabels;
    QLabel* lblTemplateName;
    QLineEdit* txtLabelTemplateName;
    QPushButton* cmdSelect;
    QPushButton* cmdClear;
    // "1" once the picture is drawn for the loaded template, else empty.
    std::string drawingMark;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectClicked();
    void clearClicked();

    rw::WireLabelPage& labelPage_;
};

} // namespace relaywright
