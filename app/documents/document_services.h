#pragma once
// The four text documents (main, wire labels, workbook, notes) as the rest of
// the program calls them: `DocumentServices` (app/project/project_documents.h)
// and the store that implements it.
//
// `DocumentStore` (the services in use) keeps the main document, the workbook
// and the notes in their contents (document_content.h) and stores them in the
// documents' own container (document_container.h); the wire-labels document
// is built, never stored (wire_labels_document.h).

#include "app/project/project_documents.h"

#include <memory>

namespace relaywright {

// Installs `services` (nullptr: a fresh DocumentStore); returns the previous ones.
std::unique_ptr<DocumentServices> installDocumentServices(std::unique_ptr<DocumentServices> services);
// A DocumentStore installed unless services are installed already (the
// start-up's first step, InstallRoomServices).
void InstallDocumentStore();

// The program's documents: 0, 2 and 3 in their contents (format 3 only: the
// other formats are the document files' work), 1 the wire labels.
class DocumentStore : public DocumentServices {
public:
    void clear(int32_t document) override;
    void loadFile(int32_t document, const std::string& path, int32_t format) override;
    bool writeFile(int32_t document, const std::string& path, int32_t format) override;
    std::shared_ptr<const StoredForm> storedForm(int32_t document) override;
    int32_t controlWidthPixels(int32_t document) const override;
    void setControlWidthPixels(int32_t document, int32_t pixels) override;
    void setBackgroundColour(int32_t document, int32_t rgb) override;
    void setPage(int32_t document, int32_t width, int32_t height, int32_t left, int32_t right, int32_t top,
                 int32_t bottom) override;
    void ShowLabelTemplateCaption(const std::string& templateName) override;
    void ShowNoLabelTemplateText() override;
    bool labelSheetUsable(const rw::WireLabelPage& page) const override;
    int32_t BuildWireLabelsDocument(const rw::WireLabelPage& page, const rw::LabelTextFormat& format,
                                    int32_t startColumn, int32_t startRow, bool labelsAreMainView) override;
    int32_t labelsBuilt() const override;
    void setLabelsBuilt(int32_t built) override;

private:
    int32_t labelsWidthPixels_ = 0;
};

} // namespace relaywright
