#pragma once
// What a project's new, open and save do with the four text documents (main,
// wire labels, workbook, notes): clearing a document, loading and writing it
// in the control's own format, its page settings, the labels document and its
// caption. The documents room (app/documents) implements it (`DocumentStore`)
// and the start-up installs that store first (InstallRoomServices) and never
// takes it away: a call without it is reported as a required services member
// left empty (app/files/service_calls.h: a debug build stops), and the
// documents hold nothing.

#include "shared/records/wire.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace relaywright {

enum DocumentIndex : int32_t {
    kMainDocumentIndex = 0,
    kWireLabelsDocumentIndex = 1,
    kWorkbookDocumentIndex = 2,
    kNotesDocumentIndex = 3,
};
inline constexpr int32_t kDocumentCount = 4;
// The control's own format (the documents' stored form inside a diagram file).
inline constexpr int32_t kOwnDocumentFormat = 3;
// The narrowest a document's control is (screen pixels): a load widens a
// narrower workbook or notes control to it, and no document wraps its text
// narrower, whatever the window (a pane behind a hidden tab is 0 wide).
inline constexpr int32_t kNarrowestDocumentPixels = 270;

// "Main Document", "Wire Labels Document", "Workbook Document", "Notes Document"; "" otherwise.
std::string GetDocumentKindName(int32_t index);

// A document's stored form as it was at one moment: its length known at
// once, its bytes made the first time they are wanted, on whatever thread
// (from what was taken at that moment, nothing of the document's own): a
// recovery copy's worker makes them, off the interface thread.
class StoredForm {
public:
    virtual ~StoredForm() = default;
    virtual size_t size() const = 0;
    virtual const std::vector<uint8_t>& bytes() const = 0;
};

// The documents as the rest of the program uses them. Failing operations throw
// std::runtime_error with a description the caller shows.
class DocumentServices {
public:
    virtual ~DocumentServices() = default;

    virtual void clear(int32_t document) = 0;
    virtual void loadFile(int32_t document, const std::string& path, int32_t format) = 0;
    // Writes the document to `path`; false when it holds nothing to write.
    // The own format (3) is a file handed to the engine's save or auto-save,
    // which reads it back at once: it is written without waiting for the disk.
    virtual bool writeFile(int32_t document, const std::string& path, int32_t format) = 0;
    // The document in its own stored form (what writeFile writes in format
    // 3), as a save hands it to the engine; null when it holds nothing. The
    // form is shared: an unchanged document gives the same one again.
    virtual std::shared_ptr<const StoredForm> storedForm(int32_t document) = 0;
    virtual int32_t controlWidthPixels(int32_t document) const = 0;
    virtual void setControlWidthPixels(int32_t document, int32_t pixels) = 0;
    virtual void setBackgroundColour(int32_t document, int32_t rgb) = 0;
    // Page size and margins in twips, as the page lies (wider than high: landscape).
    virtual void setPage(int32_t document, int32_t width, int32_t height, int32_t left, int32_t right, int32_t top,
                         int32_t bottom) = 0;

    // "Label Template - " + the name, or "No Label Template Specified" when blank.
    virtual void ShowLabelTemplateCaption(const std::string& templateName) = 0;
    virtual void ShowNoLabelTemplateText() = 0;
    // Whether labels can be built on the sheet: it passes every check of a
    // wire-label sheet in the settings' measurement scale (no message shown).
    virtual bool labelSheetUsable(const rw::WireLabelPage& page) const = 0;
    // -1 when the labels were built, 0 when the build stopped.
    virtual int32_t BuildWireLabelsDocument(const rw::WireLabelPage& page, const rw::LabelTextFormat& format,
                                            int32_t startColumn, int32_t startRow, bool labelsAreMainView) = 0;
    virtual int32_t labelsBuilt() const = 0;
    virtual void setLabelsBuilt(int32_t built) = 0;
};

// The services installed (reported when none is: documents that hold nothing).
DocumentServices& documentServices();
bool documentServicesInstalled();
// Installs `services` (nullptr: none); returns the previous ones.
std::unique_ptr<DocumentServices> setDocumentServices(std::unique_ptr<DocumentServices> services);

// The documents of a save in their stored form, null for one that holds
// nothing (the labels document is never saved); the save hands them to the
// engine in memory.
std::array<std::shared_ptr<const StoredForm>, kDocumentCount> DocumentsForSave();

} // namespace relaywright
