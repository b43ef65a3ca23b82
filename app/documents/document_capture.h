#pragma once
// Between a Qt rich-text document and its stored form (document_container.h):
// the blocks, fragments, lists, tables and text frames of a QTextDocument are
// captured as the container's flow with the formats' properties our table
// knows, and a stored flow is built back into a document with a cursor. A
// capture of a built document equals the stored form it was built from.

#include "app/documents/document_container.h"

#include <QString>

#include <map>
#include <memory>
#include <set>

class QTextDocument;
class QTextCharFormat;
class QTextFormat;

namespace relaywright {

// The Qt property that carries a character's link field id (0: no field).
inline constexpr int kFieldIdProperty = 0x100000 + 1; // QTextFormat::UserProperty + 1
int32_t fieldIdOf(const QTextFormat& format);

// A header or footer area's text.
struct AreaText {
    uint8_t area = 1; // 1, 2, 4 or 8
    const QTextDocument* text = nullptr;
};

struct CapturedDocument {
    std::vector<docfile::Properties> lists; // of the body and the areas, numbered together
    docfile::FlowItems body;
    std::vector<docfile::Area> areas;      // in the order given
    std::set<int32_t> fieldIds;            // the link fields the texts hold
    std::map<std::string, std::vector<uint8_t>> pictures; // the pictures they show, by name
    // Captured with a kept body: the body as its items' bytes instead of
    // `body` (alive while `bodyKeeper` is), and whether it is one empty
    // block (no text, no list).
    std::vector<docfile::ItemBytes> bodyItems;
    std::shared_ptr<const void> bodyKeeper;
    bool emptyBody = false;
};
// The body of `document` and the texts of its areas in stored form.
CapturedDocument captureDocument(const QTextDocument& document, const std::vector<AreaText>& areas = {});

// A document's body as its last capture left it, item by item: each
// top-level block, table and text frame as the container's bytes hold it,
// with the characters it spans. A change of the document (its
// contentsChange, which Qt emits for text and formats alike once the
// document has a layout) drops the items it reached and moves those after
// it, so a capture of the body makes anew only the items changed since: an
// edit of a long text costs what it changed, not the whole text.
class KeptBody {
public:
    KeptBody();
    ~KeptBody();
    KeptBody(const KeptBody&) = delete;
    KeptBody& operator=(const KeptBody&) = delete;

    void noteChange(int from, int removed, int added);
    // Keeps nothing (the text was replaced).
    void clear();
    // Keeps up to `items` more items of `document`'s body, from its start:
    // a long text made ready a step at a time while the program waits for
    // input. True once every item is kept.
    bool keep(const QTextDocument& document, size_t items);

    struct Items;

private:
    friend CapturedDocument captureDocument(const QTextDocument&, const std::vector<AreaText>&, KeptBody&);
    std::unique_ptr<Items> items_;
};
// The same, the body taken from `body` where kept and kept afterwards: the
// captured document holds it as `bodyItems`.
CapturedDocument captureDocument(const QTextDocument& document, const std::vector<AreaText>& areas, KeptBody& body);

// The stored picture bytes of `name` in `document`'s resources (PNG when the
// resource is an image without its file bytes); empty when there is none.
std::vector<uint8_t> pictureBytes(const QTextDocument& document, const QString& name);

// Builds a stored flow into `document` a number of top-level items at a
// time: the contents are replaced at once by the stored pictures (all of
// them, or those named), then each step appends items in one edit with the
// undo off; once the whole flow is built the undo history is empty. The
// document and the stored form must outlive the build.
class FlowBuild {
public:
    FlowBuild(QTextDocument& document, const docfile::StoredDocument& stored, const docfile::FlowItems& flow,
              const std::set<std::string>* pictureNames = nullptr);
    FlowBuild(const FlowBuild&) = delete;
    FlowBuild& operator=(const FlowBuild&) = delete;
    ~FlowBuild();

    // Builds up to `items` more items; true once the whole flow is built.
    bool step(size_t items);
    bool done() const { return !state_; }
    // The items built so far.
    size_t built() const { return next_; }

private:
    void finish();

    struct State;
    QTextDocument& document_;
    const docfile::FlowItems& flow_;
    std::unique_ptr<State> state_;
    size_t next_ = 0;
};

// Replaces the contents of `document` with the stored body, lists and
// pictures; the undo history is empty afterwards.
void buildBody(QTextDocument& document, const docfile::StoredDocument& stored);
// The same with another flow of the stored document (a header or footer
// area); only the pictures that flow shows are added.
void buildFlow(QTextDocument& document, const docfile::StoredDocument& stored, const docfile::FlowItems& flow);

// A format's properties in stored form, and back.
docfile::Properties captureProperties(const QTextFormat& format);
void applyProperties(const docfile::Properties& properties, QTextFormat& format);

} // namespace relaywright
