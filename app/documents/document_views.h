#pragma once
// The view of one text document in the main window. Until the document
// editor exists, the view is read-only and says what the project holds for
// the document (kept as stored, see DocumentStandIn), so nothing typed can be
// lost when the project is saved.

#include <QPlainTextEdit>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace relaywright {

class DocumentStandInView : public QPlainTextEdit {
public:
    DocumentStandInView(int32_t document, QWidget* parent);
    int32_t document() const { return document_; }
    // Shows what the documents' services hold for this document now.
    void refresh();

private:
    int32_t document_;
};

// The text a document's view shows for its stored size (nullopt: nothing held).
QString documentStandInText(int32_t document, std::optional<size_t> storedBytes);

} // namespace relaywright
