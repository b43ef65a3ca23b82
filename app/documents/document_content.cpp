#include "app/documents/document_content.h"

#include "app/dialogs/message_box.h"
#include "app/documents/document_capture.h"
#include "app/documents/document_services.h"
#include "app/editing/new_diagram.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>

namespace relaywright {

namespace {

// Field ids and picture names a stored flow refers to.
void collectReferences(const docfile::FlowItems& flow, std::set<int32_t>& fields, std::set<std::string>& pictures)
{
    const auto fromFormat = [&](const docfile::Properties& format) {
        for (const docfile::Property& p : format) {
            if (p.id == docfile::prop::kFieldId) fields.insert(p.integer);
            if (p.id == docfile::prop::kImageName) pictures.insert(p.text);
        }
    };
    for (const docfile::FlowItem& item : flow) {
        switch (item.type) {
        case docfile::FlowItem::Type::Block:
            for (const docfile::Fragment& fragment : item.block.fragments) fromFormat(fragment.format);
            break;
        case docfile::FlowItem::Type::Table:
            for (const docfile::TableCell& cell : item.table.cells) collectReferences(cell.content, fields, pictures);
            break;
        case docfile::FlowItem::Type::Frame: collectReferences(item.frame.content, fields, pictures); break;
        }
    }
}

bool holdsNothing(const docfile::StoredDocument& d)
{
    const bool emptyBody = d.body.empty() || (d.body.size() == 1 && d.body[0].type == docfile::FlowItem::Type::Block &&
                                              d.body[0].block.fragments.empty() && d.body[0].block.list < 0);
    return emptyBody && d.areas.empty() && d.page == docfile::PageSettings{};
}

QString keptNotice(size_t bytes, const std::string& reason)
{
    QString notice = reason.empty()
                         ? QStringLiteral("This document was written in a form this version of the program cannot edit.")
                         : QStringLiteral("This document could not be read: %1.").arg(QString::fromStdString(reason));
    notice += QStringLiteral("\n\nIts %1 bytes are kept as stored and saved with the project unchanged; the document "
                             "cannot be changed here.")
                  .arg(bytes);
    return notice;
}

// A document's pictures are its own resources only: a picture name that is a
// path or address (from a stored document or pasted text) is never read.
class OwnResourcesDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

std::array<DocumentContent*, 5>& contents()
{
    // Created on first use and kept for the life of the program (never destroyed
    // after the application object is gone).
    static std::array<DocumentContent*, 5> all{};
    return all;
}

} // namespace

DocumentContent::DocumentContent(int32_t document) : document_(document)
{
    replaceText(std::make_unique<OwnResourcesDocument>());
}

void DocumentContent::replaceText(std::unique_ptr<QTextDocument> text)
{
    if (text_) text_.release()->deleteLater(); // a pane may still show it until it is refreshed
    text_ = std::move(text);
    text_->setUndoRedoEnabled(true);
    text_->clearUndoRedoStacks();
    // The document tells of changes only once it has a layout.
    text_->documentLayout();
    QObject::connect(text_.get(), &QTextDocument::contentsChange, [this](int, int, int) {
        if (!loading_ && document_ != kScratchDocument) SetDiagramModified();
    });
}

void DocumentContent::clear()
{
    loading_ = true;
    text_->clear();
    text_->clearUndoRedoStacks();
    loading_ = false;
    page = {};
    fields_.clear();
    nextField_ = 1;
    areas_.clear();
    areaPictures_.clear();
    kept_.reset();
    controlCharacters = frameMarkers = false;
    gridLines = true;
}

void DocumentContent::showNotice(const QString& notice)
{
    loading_ = true;
    text_->clear();
    text_->setPlainText(notice);
    text_->clearUndoRedoStacks();
    loading_ = false;
}

DocumentContent::LoadResult DocumentContent::load(std::span<const uint8_t> bytes, std::string* error)
{
    clear();
    docfile::ReadResult read = docfile::readContainer(bytes);
    if (!read.document) {
        kept_.emplace(bytes.begin(), bytes.end());
        const bool foreign = read.status == docfile::ReadStatus::NotOurs;
        const std::string reason = foreign ? std::string() : docfile::readStatusText(read.status);
        if (error) *error = reason;
        showNotice(keptNotice(bytes.size(), reason));
        return foreign ? LoadResult::Foreign : LoadResult::Unreadable;
    }
    const docfile::StoredDocument& stored = *read.document;
    // Built in a new document without a layout: the layout then follows lazily.
    auto built = std::make_unique<OwnResourcesDocument>();
    buildBody(*built, stored);
    replaceText(std::move(built));
    page = stored.page;
    for (const docfile::Field& field : stored.fields) fields_[field.id] = field.data;
    nextField_ = fields_.empty() ? 1 : fields_.rbegin()->first + 1;
    areas_ = stored.areas;
    std::set<int32_t> unusedFields;
    std::set<std::string> areaPictureNames;
    for (const docfile::Area& area : areas_) collectReferences(area.content, unusedFields, areaPictureNames);
    for (const docfile::Picture& picture : stored.pictures)
        if (areaPictureNames.count(picture.name)) areaPictures_[picture.name] = picture.bytes;
    return LoadResult::Ours;
}

docfile::StoredDocument DocumentContent::stored() const
{
    const CapturedBody body = captureBody(*text_);
    docfile::StoredDocument d;
    d.page = page;
    d.lists = body.lists;
    d.body = body.body;
    d.areas = areas_;
    std::set<int32_t> fieldIds = body.fieldIds;
    std::set<std::string> areaPictureNames;
    for (const docfile::Area& area : areas_) collectReferences(area.content, fieldIds, areaPictureNames);
    for (int32_t id : fieldIds)
        if (const auto found = fields_.find(id); found != fields_.end()) d.fields.push_back({id, found->second});
    std::map<std::string, std::vector<uint8_t>> pictures;
    for (const QString& name : body.pictureNames) {
        std::vector<uint8_t> bytes = pictureBytes(*text_, name);
        if (!bytes.empty()) pictures[name.toStdString()] = std::move(bytes);
    }
    for (const std::string& name : areaPictureNames)
        if (const auto found = areaPictures_.find(name); found != areaPictures_.end()) pictures.emplace(name, found->second);
    for (auto& [name, bytes] : pictures) d.pictures.push_back({name, std::move(bytes)});
    return d;
}

std::optional<std::vector<uint8_t>> DocumentContent::save() const
{
    if (kept_) return kept_;
    const docfile::StoredDocument d = stored();
    if (holdsNothing(d)) return std::nullopt;
    return docfile::writeContainer(d);
}

int32_t DocumentContent::addField(std::string data)
{
    const int32_t id = nextField_++;
    fields_[id] = std::move(data);
    return id;
}

std::optional<std::string> DocumentContent::fieldData(int32_t id) const
{
    const auto found = fields_.find(id);
    if (found == fields_.end()) return std::nullopt;
    return found->second;
}

int32_t DocumentContent::fieldAt(int32_t position) const
{
    QTextCursor at(text_.get());
    at.setPosition(std::clamp(position, 0, std::max(0, text_->characterCount() - 1)));
    QTextCursor after = at;
    if (after.movePosition(QTextCursor::NextCharacter) && after.block() == at.block())
        if (const int32_t id = fieldIdOf(after.charFormat())) return id;
    return at.atBlockStart() ? 0 : fieldIdOf(at.charFormat());
}

DocumentContent& documentContent(int32_t document)
{
    if (!hasDocumentContent(document)) throw std::out_of_range("Subscript out of range");
    DocumentContent*& slot = contents()[static_cast<size_t>(document)];
    if (slot == nullptr) slot = new DocumentContent(document);
    return *slot;
}

bool hasDocumentContent(int32_t document)
{
    return document == kMainDocumentIndex || document == kWorkbookDocumentIndex || document == kNotesDocumentIndex ||
           document == kScratchDocument;
}

int16_t& LastDocumentError()
{
    static int16_t code = 0;
    return code;
}

int16_t& LastScratchError()
{
    static int16_t code = 0;
    return code;
}

void ReportDocumentError(int32_t document, int16_t code, const std::string& description)
{
    if (document == kScratchDocument) {
        LastScratchError() = code;
        return;
    }
    LastDocumentError() = code;
    const std::string text =
        "The following error has occurred with the " + GetDocumentKindName(document) + ":\r\n\r\n" + description;
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    ShowMessageBoxSimple(text, msgbox::kOk, msgbox::kIconWarning, 0, "Document Error", nullptr);
    if (busy) QApplication::restoreOverrideCursor();
}

} // namespace relaywright
