#pragma once
// What one text document holds, apart from any window: its rich text (a
// QTextDocument with its own undo), page settings, link fields (display text
// in the text, data text here by field id), the header and footer areas as
// stored, and, for bytes that are not ours or that failed to read, those bytes
// kept unchanged (the document is then read-only and saved as it came).
//
// The header and footer areas are texts of their own, each laid out and
// stored like the body; `editingArea` says which text the pane edits.
//
// The main document, the workbook, the notes and the scratch pane
// (`kScratchDocument`, where label texts are measured) each have one content
// for the life of the program (`documentContent`); the panes show them. A
// change of the text that is not a load marks the diagram modified.

#include "app/documents/document_capture.h"
#include "app/documents/document_container.h"
#include "app/documents/document_layout.h"
#include "app/project/project_documents.h"

#include <QTextDocument>
#include <QTimer>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace relaywright {

inline constexpr int32_t kScratchDocument = 4; // txScratch
// LastDocumentError's code for stored bytes of ours that failed to read.
inline constexpr int16_t kUnreadableDocument = 1;

class DocumentContent {
public:
    explicit DocumentContent(int32_t document);
    ~DocumentContent();
    DocumentContent(const DocumentContent&) = delete;
    DocumentContent& operator=(const DocumentContent&) = delete;

    int32_t document() const { return document_; }
    // The whole text. A long stored text is shown at once by its first pages
    // and built whole while the program waits for input; every use of the
    // text but drawing it finishes that build first, here or in editedText()
    // (as does any key, click or drop the program receives meanwhile).
    QTextDocument& text()
    {
        finishBuild();
        return *text_;
    }
    const QTextDocument& text() const
    {
        finishBuild();
        return *text_;
    }
    // The text as it is drawn now, perhaps only the first pages of a text
    // still being built: for the pane's drawing and layout alone.
    QTextDocument& shownText() const { return *text_; }
    // The edited text as it is drawn now (see shownText).
    QTextDocument& shownEditedText() const;
    // True while the text shown is the first part of a text still being built.
    bool building() const { return pending_ != nullptr; }
    // Builds the rest of the text now and shows it in the pane.
    void finishBuild() const;

    docfile::PageSettings page;
    int32_t widthPixels = 0;
    // Edit state: 0 editable, 2 read-only (the project's permissions).
    int32_t editMode = 0;
    // Display states the menus check.
    bool frameMarkers = false, gridLines = true;
    // Paragraph marks, tabs and spaces shown in every text of the document
    // (on screen only: printing lays out texts of its own).
    bool controlCharacters() const { return controlCharacters_; }
    void showControlCharacters(bool shown);

    // The text the pane edits: the body, or the header or footer area `editingArea`.
    int32_t editingArea = area::kBody;
    QTextDocument& editedText();
    const QTextDocument& editedText() const;
    // The text of area 1, 2, 4 or 8, nullptr when the document has none; made empty on demand.
    QTextDocument* areaText(int32_t area) const;
    QTextDocument& ensureAreaText(int32_t area);
    // The areas the pages show.
    PageAreas pageAreas() const;

    // Empty text, default page, no areas, no fields, nothing kept; the view
    // (mode and zoom) stays.
    void clear();

    enum class LoadResult : uint8_t { Ours, Foreign, Unreadable };
    // Reads stored bytes (format 3). Foreign bytes and ours that fail to read
    // are kept unchanged and a notice shows instead of the text; `error`
    // receives the reason of an unreadable one.
    LoadResult load(std::span<const uint8_t> bytes, std::string* error = nullptr);
    // Takes `text` (read from a document file) as the body: link fields, kept
    // bytes and the undo history go; the page, its areas and the view stay.
    void takeText(std::unique_ptr<QTextDocument> text);
    // Takes `texts` (areas 1, 2, 4, 8; read from a document file) as the
    // header and footer areas of the area set `areaSet`.
    void takeAreas(int32_t areaSet, std::array<std::unique_ptr<QTextDocument>, 4> texts);
    // The stored form; nullopt when there is nothing to store (empty text,
    // default page). Kept bytes come back as they were read.
    std::optional<std::vector<uint8_t>> save() const;
    // The stored form as save() gives it, shared, null when there is nothing
    // to store. Taken once for each state of the content: while its texts,
    // areas, fields and page stay as they are, every call gives the same
    // form (a save or recovery copy after an edit elsewhere does not turn a
    // long document into bytes again; the bytes a load read serve until the
    // first change). After a change of the body only the items it changed
    // are captured anew (KeptBody), and the container is made of the items'
    // bytes when its bytes are first wanted; a text taken whole has its items
    // kept a step at a time while the program waits for input.
    std::shared_ptr<const StoredForm> storedForm() const;
    // The stored form's document (without kept bytes).
    docfile::StoredDocument stored() const;

    // True when bytes are kept (the text shows a notice and cannot change).
    bool keepsBytes() const { return kept_.has_value(); }
    // True when the user may change the text.
    bool editable() const { return editMode == 0 && !kept_; }

    // Link fields.
    int32_t addField(std::string data);
    // The data of field `id`; nullopt when there is none.
    std::optional<std::string> fieldData(int32_t id) const;
    // The field at `position` of the edited text as the pane shows it (the
    // character after it, else the one before in the same paragraph); 0 when none.
    int32_t fieldAt(int32_t position) const;
    // Gives field `id` new data; a change marks the diagram modified.
    void setFieldData(int32_t id, std::string data);
    // The fields of the body in text order, each once.
    std::vector<int32_t> fieldIds() const;

private:
    struct PendingBuild;
    // Everything but the text back as a new document has it.
    void resetAllButText();
    void showNotice(const QString& notice);
    void showStoredBody(docfile::StoredDocument stored);
    void buildStep();
    // Takes `text` as the document's text; the previous one goes once the
    // new one has been painted (panes are refreshed onto it first).
    void replaceText(std::unique_ptr<QTextDocument> text);
    void freeAfterPaint(std::unique_ptr<QTextDocument> text);
    void setAreaText(int32_t area, std::unique_ptr<QTextDocument> text);
    void watchChanges(QTextDocument& text);
    std::vector<AreaText> areaTexts() const;
    docfile::StoredDocument storedOf(CapturedDocument captured) const;
    bool storedFormCurrent() const;
    void keepBodyLater();
    void keepBodyStep();
    // A change of what the stored form is made of (the page aside, which
    // callers set directly and storedForm compares).
    void noteChange() { ++changes_; }

    int32_t document_;
    std::unique_ptr<QTextDocument> text_;
    std::map<int32_t, std::string> fields_;
    int32_t nextField_ = 1;
    std::array<std::unique_ptr<QTextDocument>, 4> areaTexts_; // areas 1, 2, 4, 8
    bool controlCharacters_ = false;
    std::optional<std::vector<uint8_t>> kept_;
    bool loading_ = false;
    std::unique_ptr<PendingBuild> pending_;
    // A text replaced, kept until the timer: freeing a long text takes a
    // while, which the new text's first paint does not wait for.
    struct DeletedLater {
        void operator()(QObject* object) const { object->deleteLater(); }
    };
    std::unique_ptr<QTextDocument, DeletedLater> replaced_;
    std::unique_ptr<QTimer> freeReplaced_;
    uint64_t changes_ = 0;
    struct KeptForm {
        uint64_t changes = 0;
        docfile::PageSettings page;
        std::shared_ptr<const StoredForm> form;
    };
    mutable std::optional<KeptForm> storedForm_;
    mutable KeptBody keptBody_; // of text_
    std::unique_ptr<QTimer> keepBody_;
};

// A new, empty text of a document (prepareDocumentLayout readies it). Its
// pictures are its own resources only: a picture name that is a path or
// address is never read.
std::unique_ptr<QTextDocument> makeDocumentText();

// The content of document 0, 2, 3 or kScratchDocument; throws
// std::out_of_range for any other index (the wire labels have none).
DocumentContent& documentContent(int32_t document);
bool hasDocumentContent(int32_t document);

// The error code of the last error of a document pane and of the scratch
// pane; 0 none.
int16_t& LastDocumentError();
int16_t& LastScratchError();
// Records an error of `document`: the scratch pane only keeps the code; a
// document pane also shows "The following error has occurred with the ..."
// under the caption "Document Error".
void ReportDocumentError(int32_t document, int16_t code, const std::string& description);

} // namespace relaywright
