/*
 * Keeps the program's one document store in a static slot and hands it out by reference. A store
 * goes in through setDocumentServices; documentServices answers with it or, once the empty slot
 * has been reported, with a do-nothing store. DocumentsForSave gathers the stored forms by the
 * same route, so with no store its four entries are null.
 */
#include "app/project/project_documents.h"

#include "app/files/service_calls.h"

#include <utility>

namespace relaywright {

namespace {

// What the documents answer when their store is missing (reported: the
// start-up installs it first and nothing takes it away).
class NoDocuments : public DocumentServices {
public:
    void clear(int32_t) override {}
    void loadFile(int32_t, const std::string&, int32_t) override {}
    bool writeFile(int32_t, const std::string&, int32_t) override { return false; }
    std::shared_ptr<const StoredForm> storedForm(int32_t) override { return nullptr; }
    int32_t controlWidthPixels(int32_t) const override { return 0; }
    void setControlWidthPixels(int32_t, int32_t) override {}
    void setBackgroundColour(int32_t, int32_t) override {}
    void setPage(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void ShowLabelTemplateCaption(const std::string&) override {}
    void ShowNoLabelTemplateText() override {}
    bool labelSheetUsable(const rw::WireLabelPage&) const override { return false; }
    int32_t BuildWireLabelsDocument(const rw::WireLabelPage&, const rw::LabelTextFormat&, int32_t, int32_t,
                                    bool) override
    {
        // Zero means the build stopped; -1 would tell the caller that the labels exist.
        return 0;
    }
    int32_t labelsBuilt() const override { return 0; }
    void setLabelsBuilt(int32_t) override {}
};

std::unique_ptr<DocumentServices>& servicesSlot()
{
    static std::unique_ptr<DocumentServices> services;
    return services;
}

} // namespace

std::string GetDocumentKindName(int32_t index)
{
    static constexpr const char* kNames[kDocumentCount] = {"Main Document", "Wire Labels Document",
                                                           "Workbook Document", "Notes Document"};
    // Indexes -1 and 4 both fail the range test and give an empty text, while 3 gives "Notes
    // Document".
    return index >= 0 && index < kDocumentCount ? kNames[index] : "";
}

DocumentServices& documentServices()
{
    static NoDocuments none;
    if (DocumentServices* services = servicesSlot().get()) return *services;
    ReportUnfilledService("DocumentServices (the documents' store)");
    return none;
}

bool documentServicesInstalled() { return servicesSlot() != nullptr; }

// The caller owns the store that comes back: dropping it destroys that store, and references taken
// earlier from documentServices() then dangle.
std::unique_ptr<DocumentServices> setDocumentServices(std::unique_ptr<DocumentServices> services)
{
    return std::exchange(servicesSlot(), std::move(services));
}

std::array<std::shared_ptr<const StoredForm>, kDocumentCount> DocumentsForSave()
{
    std::array<std::shared_ptr<const StoredForm>, kDocumentCount> documents;
    // A document's index is also its slot, so slot 1, the wire labels, keeps the null it was
    // constructed with.
    for (int32_t d : {kMainDocumentIndex, kWorkbookDocumentIndex, kNotesDocumentIndex})
        documents[static_cast<size_t>(d)] = documentServices().storedForm(d);
    return documents;
}

} // namespace relaywright
