#pragma once
// The new-project wizard's document pages: "Main Document" (page 2),
// "Workbook" (4) and "Notes" (5). Each edits one DocumentPageRecord of the
// new-project record: the file the new project's document starts from and
// its page. A path bar at the bottom ("Document Path:", Browse..., Clear,
// Options...) and above it a read-only preview of the file on that page.
//
// - Showing the page empties the preview, loads the record's file (a bare
//   name from the data root's "Documents" folder) and, once per loaded
//   template, applies the record's page (ApplyDocumentPageSettings).
// - Enter in the path box loads the typed file (type by its extension); the
//   box is written to the record when it loses the focus and at commit().
// - Browse... chooses a file through frmLoad (six types; the chosen type's
//   list position decides how it is read) and remembers its folder and type
//   in "New Project Wizard"; Clear empties box, preview and record; Options...
//   edits the page in the page options dialog and shows it at once.
// - In page layout the preview's zoom follows its width (PreviewZoomPercent).

#include "app/documents/document_content.h"
#include "app/editing/project_template.h"

#include <QAbstractScrollArea>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace relaywright {

class PagedDocument;

// available / pageWidth x 100 as a single, held to 10..100.
float PreviewZoomPercent(float available, float pageWidth);

// A read-only document shown as pages at a zoom.
class WizardDocumentPreview : public QAbstractScrollArea {
public:
    WizardDocumentPreview(int32_t document, QWidget* parent);
    ~WizardDocumentPreview() override;
    DocumentContent& content() { return content_; }
    // Lays the pages out again after the content or its page changed.
    void refresh();
    // The zoom of the content's view: in page layout it follows the
    // preview's width (PreviewZoomPercent), else 100 %.
    void fitZoom();
    int32_t pageCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double scale() const;
    void placeScrollBars();

    DocumentContent content_;
    std::unique_ptr<PagedDocument> pages_;
};

class WizardDocumentPage : public QWidget {
public:
    // `document`: 0 main document, 2 workbook, 3 notes.
    WizardDocumentPage(int32_t document, DocumentPageRecord& record, QWidget* parent);

    void ShowPage();
    // A template was read into the record: the box shows its file and the
    // page is applied again when the page shows.
    void TemplateLoaded();
    // Writes the path box into the record.
    void commit();
    void ApplyDocumentPageSettings();
    // Empties the preview and loads `path` as `type` into it; the messages of a failure.
    void LoadPreview(const std::string& path, int16_t type);

    void browseClicked();
    void clearClicked();
    void optionsClicked();

    // The page's controls.
    QLabel* lblDocumentPath;
    QLineEdit* txtDocumentPath;
    QPushButton* cmdBrowse;
    QPushButton* cmdClear;
    QPushButton* cmdOptions;
    WizardDocumentPreview* txPreview;
    // "1" once the record's page is applied for the loaded template, else empty.
    std::string pageSettingsMark;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void emptyPreview();
    void enterPressed();
    std::string fileName() const;

    int32_t document_;
    DocumentPageRecord& record_;
};

} // namespace relaywright
