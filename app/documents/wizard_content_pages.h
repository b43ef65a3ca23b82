#pragma once
// The new-project wizard's content pages the documents room builds: the main
// document, workbook and notes pages (wizard_document_page.h) and the
// wire-label page (wizard_label_page.h). The start-up makes this the
// wizard's page factory (NewProjectWizardServices::makePage).

#include "app/options/new_project.h"

#include <cstdint>
#include <memory>

class QWidget;

namespace relaywright {

// Page `page` of the wizard over the record: 2 the main document, 3 the wire
// labels, 4 the workbook, 5 the notes; nullptr for any other.
std::unique_ptr<WizardContentPage> MakeWizardContentPage(int32_t page, ProjectTemplateRecord& record, QWidget* parent);

} // namespace relaywright
