/*
 * Carries out the document operations: clearing, loading, writing, page set-up and building the
 * wire labels. The text documents live in documentContent and the labels in wireLabelsDocument;
 * DocumentStore itself keeps only the labels' control width. The operations that take a document
 * index first ask isWireLabels, which also rejects an index out of range, and then go one of two
 * ways. clear, loadFile and setPage refresh the pane after changing a text document; the
 * background and width setters do not.
 */
#include "app/documents/document_services.h"

#include "app/documents/document_content.h"
#include "app/documents/document_files.h"
#include "app/documents/document_formats.h"
#include "app/documents/document_pane.h"
#include "app/documents/label_page.h"
#include "app/documents/wire_labels_document.h"

#include "app/files/paths.h"
#include "app/settings/settings.h"
#include "shared/byte_buffer.h"
#include "shared/writer/file_replace.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace relaywright {

namespace {

rw::ByteBuffer readFileBytes(const std::string& path)
{
    // Opened at its end, so that tellg gives the size at once; seekg goes back to the start before
    // reading.
    std::ifstream in(toFileSystemPath(path), std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error(std::strerror(errno));
    const std::streamoff size = in.tellg();
    if (size < 0) throw std::runtime_error("The file could not be read");
    rw::ByteBuffer bytes(static_cast<size_t>(size));
    in.seekg(0);
    // A read that comes up short throws, so a caller never gets part of a file.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) throw std::runtime_error("The file could not be read");
    return bytes;
}

} // namespace

std::unique_ptr<DocumentServices> installDocumentServices(std::unique_ptr<DocumentServices> services)
{
    // A null argument stands for the default, a new DocumentStore.
    if (!services) services = std::make_unique<DocumentStore>();
    return setDocumentServices(std::move(services));
}

void InstallDocumentStore()
{
    // Does nothing when services are installed already, so a set installed earlier stays in place.
    if (!documentServicesInstalled()) setDocumentServices(std::make_unique<DocumentStore>());
}

namespace {

bool isWireLabels(int32_t document)
{
    // Tested before the comparison, so an index out of range throws instead of passing for a text
    // document.
    if (document < 0 || document >= kDocumentCount) throw std::out_of_range("Subscript out of range");
    return document == kWireLabelsDocumentIndex;
}

} // namespace

void DocumentStore::clear(int32_t document)
{
    if (isWireLabels(document)) return ClearWireLabelsDocument();
    documentContent(document).clear();
    refreshDocumentPane(document);
}

void DocumentStore::loadFile(int32_t document, const std::string& path, int32_t format)
{
    // The wire labels are built, never read.
    if (isWireLabels(document)) return;
    if (format != kOwnDocumentFormat) {
        // Read in full before the document is touched: if reading throws, the old text stays.
        DocumentFileText file = readDocumentText(path, static_cast<int16_t>(format));
        documentContent(document).takeText(std::move(file.text));
        takeOpenedFileFrame(document, std::move(file.frame));
        refreshDocumentPane(document);
        return;
    }
    const rw::ByteBuffer bytes = readFileBytes(path);
    std::string reason;
    DocumentContent& content = documentContent(document);
    const DocumentContent::LoadResult result = content.load(bytes, &reason);
    // Refreshed whatever the result, and before any error is reported, so the pane already matches
    // the content by then.
    refreshDocumentPane(document);
    if (result == DocumentContent::LoadResult::Unreadable) ReportDocumentError(document, kUnreadableDocument, reason + ".");
}

// False means that nothing was written, for the wire labels or a document without a stored form. A
// failed write of the stored form throws instead.
bool DocumentStore::writeFile(int32_t document, const std::string& path, int32_t format)
{
    if (isWireLabels(document)) return false;
    if (format != kOwnDocumentFormat) {
        const DocumentContent& content = documentContent(document);
        // Other formats get the page and its areas along with the text, since both are passed
        // separately from it.
        const DocumentFrame frame{content.page, content.pageAreas()};
        writeDocumentFile(content.text(), path, static_cast<int16_t>(format), &frame);
        return true;
    }
    const std::shared_ptr<const StoredForm> form = storedForm(document);
    if (!form) return false;
    std::string reason;
    // The stored form goes to the engine, which reads it back at once into the
    // diagram file it makes durable itself: this file need not reach the disk.
    if (!rw::writeFileReplacing(toFileSystemPath(path), form->bytes(), &reason, rw::FileFlush::Deferred))
        throw std::runtime_error(reason);
    return true;
}

std::shared_ptr<const StoredForm> DocumentStore::storedForm(int32_t document)
{
    if (isWireLabels(document)) return nullptr;
    return documentContent(document).storedForm();
}

int32_t DocumentStore::controlWidthPixels(int32_t document) const
{
    if (isWireLabels(document)) return labelsWidthPixels_;
    return documentContent(document).widthPixels;
}

void DocumentStore::setControlWidthPixels(int32_t document, int32_t pixels)
{
    if (isWireLabels(document)) labelsWidthPixels_ = pixels;
    else documentContent(document).widthPixels = pixels;
}

void DocumentStore::setBackgroundColour(int32_t document, int32_t rgb)
{
    if (isWireLabels(document)) wireLabelsDocument().background = rgb;
    else documentContent(document).page.background = rgb;
}

void DocumentStore::setPage(int32_t document, int32_t width, int32_t height, int32_t left, int32_t right, int32_t top,
                            int32_t bottom)
{
    if (isWireLabels(document)) {
        // The labels stand at their own places on the page; its margins do not move them.
        wireLabelsDocument().pageWidth = width;
        wireLabelsDocument().pageHeight = height;
        return;
    }
    // Given as the page lies; kept standing in portrait with the turn.
    docfile::PageSettings& page = documentContent(document).page;
    // A page 15840 wide and 12240 high is kept as 12240 by 15840 with landscape 1. The margins
    // turn with it: the given top becomes left, bottom right, right top and left bottom. Code that
    // reads the stored page has to turn it back. A square page counts as portrait.
    page.landscape = width > height ? 1 : 0;
    if (page.landscape == 0) {
        page.width = width, page.height = height;
        page.left = left, page.right = right, page.top = top, page.bottom = bottom;
    } else {
        page.width = height, page.height = width;
        page.left = top, page.right = bottom, page.top = right, page.bottom = left;
    }
    refreshDocumentPane(document);
}

void DocumentStore::ShowLabelTemplateCaption(const std::string& templateName)
{
    // The qualifier picks the free function; without it the name would find this member, which
    // would call itself without end.
    relaywright::ShowLabelTemplateCaption(templateName);
}

void DocumentStore::ShowNoLabelTemplateText() { relaywright::ShowNoLabelTemplateText(); }

bool DocumentStore::labelSheetUsable(const rw::WireLabelPage& page) const
{
    // Only a result of exactly 1 counts as usable.
    return ValidateLabelPage(programSettings().app.MeasurementScale, page, 0) == 1;
}

int32_t DocumentStore::BuildWireLabelsDocument(const rw::WireLabelPage& page, const rw::LabelTextFormat& format,
                                               int32_t startColumn, int32_t startRow, bool labelsAreMainView)
{
    // Qualified for the same reason as ShowLabelTemplateCaption: the member has the same name.
    return relaywright::BuildWireLabelsDocument(page, format, startColumn, startRow, labelsAreMainView);
}

// True is given as -1, and setLabelsBuilt takes any nonzero value as true, so a value read here
// can be handed back unchanged.
int32_t DocumentStore::labelsBuilt() const { return wireLabelsDocument().built ? -1 : 0; }

void DocumentStore::setLabelsBuilt(int32_t built) { wireLabelsDocument().built = built != 0; }

} // namespace relaywright
