#include "app/documents/wizard_content_pages.h"

#include "app/documents/document_services.h"
#include "app/documents/wizard_document_page.h"
#include "app/documents/wizard_label_page.h"
#include "app/options/new_project_rules.h"

namespace relaywright {

namespace {

// The wire-label page of the documents room as a content page: it writes the
// record as the user chooses, so it has nothing to commit.
class LabelContentPage : public WizardContentPage {
public:
    LabelContentPage(rw::WireLabelPage& page, QWidget* parent) : page_(new WizardLabelPage(page, parent)) {}
    QWidget* widget() override { return page_; }
    void ShowPage() override { page_->ShowPage(); }
    void TemplateLoaded() override { page_->TemplateLoaded(); }
    void commit() override {}

private:
    WizardLabelPage* page_;
};

// A document page of the documents room (2, 4, 5) as a content page.
class DocumentContentPage : public WizardContentPage {
public:
    DocumentContentPage(int32_t document, DocumentPageRecord& record, QWidget* parent)
        : page_(new WizardDocumentPage(document, record, parent))
    {
    }
    QWidget* widget() override { return page_; }
    void ShowPage() override { page_->ShowPage(); }
    void TemplateLoaded() override { page_->TemplateLoaded(); }
    void commit() override { page_->commit(); }

private:
    WizardDocumentPage* page_;
};

} // namespace

std::unique_ptr<WizardContentPage> MakeWizardContentPage(int32_t page, ProjectTemplateRecord& record, QWidget* parent)
{
    switch (page) {
    case wizard::kMainDocumentPage:
        return std::make_unique<DocumentContentPage>(kMainDocumentIndex, record.MainDocument, parent);
    case wizard::kLabelsPage: return std::make_unique<LabelContentPage>(record.LabelPage, parent);
    case wizard::kWorkbookPage:
        return std::make_unique<DocumentContentPage>(kWorkbookDocumentIndex, record.WorkbookDocument, parent);
    case wizard::kNotesPage:
        return std::make_unique<DocumentContentPage>(kNotesDocumentIndex, record.NotesDocument, parent);
    default: return nullptr;
    }
}

} // namespace relaywright
