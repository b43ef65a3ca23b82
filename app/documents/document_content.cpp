#include "app/documents/document_content.h"

#include "app/dialogs/message_box.h"
#include "app/display/diagram_modified.h"
#include "app/documents/document_capture.h"
#include "app/documents/document_page.h"
#include "app/documents/document_pane.h"
#include "app/documents/document_pictures.h"
#include "app/documents/document_services.h"

#include <QApplication>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>
#include <QTimer>

#include <algorithm>
#include <array>
#include <mutex>
#include <set>
#include <stdexcept>

namespace relaywright {

namespace {

bool emptyFlow(const docfile::FlowItems& flow)
{
    return flow.empty() || (flow.size() == 1 && flow[0].type == docfile::FlowItem::Type::Block &&
                            flow[0].block.fragments.empty() && flow[0].block.list < 0);
}

// Nothing but the view (mode and zoom) differs from an empty document
// (`emptyBody`: the body is one empty block).
bool holdsNothing(const docfile::StoredDocument& d, bool emptyBody)
{
    docfile::PageSettings page = d.page;
    page.viewMode = docfile::PageSettings{}.viewMode;
    page.zoom = docfile::PageSettings{}.zoom;
    return emptyBody && d.areas.empty() && page == docfile::PageSettings{};
}

size_t areaSlot(int32_t area)
{
    switch (area) {
    case area::kHeader: return 0;
    case area::kFirstHeader: return 1;
    case area::kFooter: return 2;
    case area::kFirstFooter: return 3;
    default: throw std::out_of_range("Not a header or footer area");
    }
}

constexpr std::array<int32_t, 4> kAreasInOrder{area::kHeader, area::kFirstHeader, area::kFooter, area::kFirstFooter};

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

// The stored form as bytes made already (kept or read), or as a captured
// document with its body's items' bytes, the container made from them the
// first time the bytes are wanted.
class ContainerForm final : public StoredForm {
public:
    explicit ContainerForm(std::vector<uint8_t> bytes) : size_(bytes.size()), made_(true), bytes_(std::move(bytes)) {}
    ContainerForm(docfile::StoredDocument document, std::vector<docfile::ItemBytes> body,
                  std::shared_ptr<const void> bodyKeeper)
        : size_(docfile::containerSize(document, body)), document_(std::move(document)), body_(std::move(body)),
          bodyKeeper_(std::move(bodyKeeper))
    {
    }
    size_t size() const override { return size_; }
    const std::vector<uint8_t>& bytes() const override
    {
        if (!made_)
            std::call_once(making_, [this] {
                bytes_ = docfile::writeContainer(document_, body_);
                document_ = {};
                body_ = {};
                bodyKeeper_.reset();
            });
        return bytes_;
    }

private:
    const size_t size_;
    const bool made_ = false; // at construction
    mutable std::once_flag making_;
    mutable docfile::StoredDocument document_;
    mutable std::vector<docfile::ItemBytes> body_;
    mutable std::shared_ptr<const void> bodyKeeper_; // what holds the body's bytes
    mutable std::vector<uint8_t> bytes_;
};

} // namespace

std::unique_ptr<QTextDocument> makeDocumentText() { return std::make_unique<OwnPicturesText>(); }

namespace {

std::array<DocumentContent*, 5>& contents()
{
    // Created on first use and kept for the life of the program (never destroyed
    // after the application object is gone).
    static std::array<DocumentContent*, 5> all{};
    return all;
}

// The last paragraph's mark too (the terminator).
constexpr QTextOption::Flags kControlCharacterFlags = QTextOption::ShowTabsAndSpaces |
                                                      QTextOption::ShowLineAndParagraphSeparators |
                                                      QTextOption::ShowDocumentTerminator;

void showControlCharactersIn(QTextDocument& text, bool shown)
{
    QTextOption option = text.defaultTextOption();
    const QTextOption::Flags flags =
        shown ? option.flags() | kControlCharacterFlags : option.flags() & ~kControlCharacterFlags;
    if (flags == option.flags()) return; // a new option lays the whole text out again
    option.setFlags(flags);
    text.setDefaultTextOption(option);
}

// A long stored text shows at once by its first items, about a window of
// pages at the view's zoom: this much text at 100 % (a page of dense text,
// more than a window shows at that zoom), more as the zoom shows more pages,
// up to the most; the rest is built a step of items at a time while the
// program waits for input (a step of dense text takes a few milliseconds, so
// a paint due meanwhile waits little). Every byte shown at once is also laid
// out before the tab can paint.
constexpr size_t kFirstPartBytesAtFullSize = 4 * 1024, kMostFirstPartBytes = 32 * 1024;
constexpr size_t kItemsPerStep = 200;
// The items of a body kept for the captures a step at a time (a few
// milliseconds of dense text) while the program waits for input.
constexpr size_t kItemsKeptPerStep = 200;
// What the text shown does not need waits about a frame, so the new text is
// painted first: the first step of the build and freeing the text it replaced.
constexpr int kAfterPaintMs = 20;
// What a table or a text frame counts towards the first part.
constexpr size_t kNestedItemBytes = 4 * 1024;

size_t firstPartBytes(const docfile::PageSettings& page)
{
    const int32_t zoom = page.viewMode == kFloatingTextView ? 100 : std::clamp(page.zoom, kMinimumZoom, kMaximumZoom);
    return std::clamp(kFirstPartBytesAtFullSize * 100 / static_cast<size_t>(zoom), kFirstPartBytesAtFullSize,
                      kMostFirstPartBytes);
}

size_t firstPartItems(const docfile::FlowItems& body, size_t firstBytes)
{
    size_t bytes = 0, items = 0;
    while (items < body.size() && bytes < firstBytes) {
        const docfile::FlowItem& item = body[items++];
        if (item.type != docfile::FlowItem::Type::Block) {
            bytes += kNestedItemBytes;
            continue;
        }
        for (const docfile::Fragment& fragment : item.block.fragments) bytes += fragment.text.size();
    }
    return items;
}

// Any key, click, drop or menu the program receives finishes the builds
// first, so nothing the user does meets a text still being built.
class InputFinishesBuilds : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::DragEnter:
        case QEvent::Drop:
        case QEvent::ContextMenu:
            for (const DocumentContent* content : contents())
                if (content) content->finishBuild();
            break;
        default: break;
        }
        return false;
    }
};

void finishBuildsOnInput()
{
    static QPointer<QObject> filter;
    if (filter || !QCoreApplication::instance()) return;
    filter = new InputFinishesBuilds(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

} // namespace

// The whole text being built apart from the one shown.
struct DocumentContent::PendingBuild {
    explicit PendingBuild(docfile::StoredDocument document) : stored(std::move(document)) {}
    PendingBuild(const PendingBuild&) = delete;
    PendingBuild& operator=(const PendingBuild&) = delete;
    // The timer may be the one whose step ends the build.
    ~PendingBuild()
    {
        if (steps) steps->deleteLater();
    }

    docfile::StoredDocument stored;
    std::unique_ptr<QTextDocument> whole = makeDocumentText();
    FlowBuild build{*whole, stored, stored.body};
    QPointer<QTimer> steps = new QTimer(QCoreApplication::instance()); // gone with the application
};

DocumentContent::DocumentContent(int32_t document) : document_(document) { replaceText(makeDocumentText()); }

DocumentContent::~DocumentContent() = default;

QTextDocument& DocumentContent::shownEditedText() const
{
    QTextDocument* area = editingArea == area::kBody ? nullptr : areaText(editingArea);
    return area ? *area : *text_;
}

void DocumentContent::showStoredBody(docfile::StoredDocument stored)
{
    std::unique_ptr<QTextDocument> shown = makeDocumentText();
    const size_t first = firstPartItems(stored.body, firstPartBytes(stored.page));
    relaywright::FlowBuild(*shown, stored, stored.body).step(first);
    replaceText(std::move(shown));
    if (first == stored.body.size()) return;
    pending_ = std::make_unique<PendingBuild>(std::move(stored));
    QObject::connect(pending_->steps, &QTimer::timeout, [this] { buildStep(); });
    pending_->steps->start(kAfterPaintMs);
    finishBuildsOnInput();
}

void DocumentContent::buildStep()
{
    if (!pending_) return;
    pending_->steps->setInterval(0);
    if (pending_->build.step(kItemsPerStep)) finishBuild();
}

void DocumentContent::keepBodyLater()
{
    if (document_ == kScratchDocument) return;
    if (!keepBody_) {
        keepBody_ = std::make_unique<QTimer>();
        QObject::connect(keepBody_.get(), &QTimer::timeout, [this] { keepBodyStep(); });
    }
    keepBody_->start(kAfterPaintMs);
}

void DocumentContent::keepBodyStep()
{
    // A text still being built is kept once whole: the build's end takes it anew.
    if (pending_ || keptBody_.keep(*text_, kItemsKeptPerStep)) {
        keepBody_->stop();
        return;
    }
    keepBody_->setInterval(0);
}

void DocumentContent::finishBuild() const
{
    if (!pending_) return;
    auto& self = const_cast<DocumentContent&>(*this);
    const std::unique_ptr<PendingBuild> pending = std::move(self.pending_);
    if (pending->steps) pending->steps->stop();
    pending->build.step(pending->stored.body.size());
    // The pane goes on with the whole text where its caret stood.
    DocumentPane* pane = documentPane(document_);
    const QTextCursor caret = pane && pane->document() == text_.get() ? pane->textCursor() : QTextCursor();
    // The whole text is what the stored bytes hold (those a load kept).
    const bool storedFormCurrent = this->storedFormCurrent();
    self.replaceText(std::move(pending->whole));
    if (storedFormCurrent) storedForm_->changes = changes_;
    refreshDocumentPane(document_);
    if (!caret.isNull() && pane->document() == text_.get()) {
        QTextCursor moved(text_.get());
        moved.setPosition(caret.anchor());
        moved.setPosition(caret.position(), QTextCursor::KeepAnchor);
        pane->setTextCursor(moved);
    }
}

void DocumentContent::watchChanges(QTextDocument& text)
{
    // The scratch pane measures label texts as its owner lays them out; the documents take our layout.
    if (document_ != kScratchDocument) prepareDocumentLayout(text);
    showControlCharactersIn(text, controlCharacters_);
    // The document tells of changes only once it has a layout.
    text.documentLayout();
    text.setUndoRedoEnabled(true);
    text.clearUndoRedoStacks();
    QObject::connect(&text, &QTextDocument::contentsChange, [this, &text](int from, int removed, int added) {
        noteChange();
        if (&text == text_.get()) keptBody_.noteChange(from, removed, added);
        if (!loading_ && document_ != kScratchDocument) SetDiagramModified();
    });
}

void DocumentContent::showControlCharacters(bool shown)
{
    controlCharacters_ = shown;
    showControlCharactersIn(*text_, shown);
    for (const auto& area : areaTexts_)
        if (area) showControlCharactersIn(*area, shown);
}

void DocumentContent::replaceText(std::unique_ptr<QTextDocument> text)
{
    if (text_) freeAfterPaint(std::move(text_));
    text_ = std::move(text);
    noteChange();
    keptBody_.clear();
    keepBodyLater();
    // The pane gives the text its size as it takes it: no layout before then
    // (a null page size lays nothing out), so a long text is laid out once.
    if (document_ != kScratchDocument && documentPane(document_)) text_->setPageSize(QSizeF(0, 0));
    watchChanges(*text_);
}

void DocumentContent::freeAfterPaint(std::unique_ptr<QTextDocument> text)
{
    replaced_.reset(text.release()); // one replaced before and still kept goes now
    if (!freeReplaced_) {
        freeReplaced_ = std::make_unique<QTimer>();
        freeReplaced_->setSingleShot(true);
        QObject::connect(freeReplaced_.get(), &QTimer::timeout, [this] { replaced_.reset(); });
    }
    freeReplaced_->start(kAfterPaintMs);
}

void DocumentContent::setAreaText(int32_t area, std::unique_ptr<QTextDocument> text)
{
    auto& slot = areaTexts_[areaSlot(area)];
    if (slot) slot.release()->deleteLater(); // as the body's
    slot = std::move(text);
    noteChange();
    if (slot) watchChanges(*slot);
}

QTextDocument& DocumentContent::editedText()
{
    finishBuild();
    return shownEditedText();
}

const QTextDocument& DocumentContent::editedText() const { return const_cast<DocumentContent*>(this)->editedText(); }

QTextDocument* DocumentContent::areaText(int32_t area) const { return areaTexts_[areaSlot(area)].get(); }

QTextDocument& DocumentContent::ensureAreaText(int32_t area)
{
    if (!areaText(area)) setAreaText(area, makeDocumentText());
    return *areaText(area);
}

PageAreas DocumentContent::pageAreas() const
{
    PageAreas areas;
    areas.areaSet = page.headerFooterSet;
    for (size_t i = 0; i < areaTexts_.size(); ++i) areas.texts[i] = areaTexts_[i].get();
    return areas;
}

void DocumentContent::clear()
{
    pending_.reset();
    {
        const QScopedValueRollback notAChange(loading_, true);
        text_->clear();
        text_->clearUndoRedoStacks();
    }
    resetAllButText();
    showControlCharactersIn(*text_, false);
}

void DocumentContent::resetAllButText()
{
    const int32_t viewMode = page.viewMode, zoom = page.zoom;
    page = {};
    page.viewMode = viewMode;
    page.zoom = zoom;
    fields_.clear();
    nextField_ = 1;
    for (int32_t area : kAreasInOrder) setAreaText(area, nullptr);
    editingArea = area::kBody;
    kept_.reset();
    noteChange();
    controlCharacters_ = false; // the areas are gone; the text takes it as it is cleared or replaced
    frameMarkers = false;
    gridLines = true;
}

void DocumentContent::showNotice(const QString& notice)
{
    const QScopedValueRollback notAChange(loading_, true);
    text_->clear();
    showControlCharactersIn(*text_, controlCharacters_);
    text_->setPlainText(notice);
    text_->clearUndoRedoStacks();
}

DocumentContent::LoadResult DocumentContent::load(std::span<const uint8_t> bytes, std::string* error)
{
    // The text shown is replaced whole (or cleared for a notice), not cleared first.
    pending_.reset();
    resetAllButText();
    docfile::ReadResult read = docfile::readContainer(bytes);
    if (!read.document) {
        kept_.emplace(bytes.begin(), bytes.end());
        noteChange();
        const bool foreign = read.status == docfile::ReadStatus::NotOurs;
        const std::string reason = foreign ? std::string() : docfile::readStatusText(read.status);
        if (error) *error = reason;
        showNotice(keptNotice(bytes.size(), reason));
        return foreign ? LoadResult::Foreign : LoadResult::Unreadable;
    }
    docfile::StoredDocument& stored = *read.document;
    page = stored.page;
    for (const docfile::Field& field : stored.fields) fields_[field.id] = field.data;
    nextField_ = fields_.empty() ? 1 : fields_.rbegin()->first + 1;
    noteChange();
    for (const docfile::Area& area : stored.areas) {
        std::unique_ptr<QTextDocument> text = makeDocumentText();
        buildFlow(*text, stored, area.content);
        setAreaText(area.area, std::move(text));
    }
    // Built in a new text without a layout: the layout then follows once, a
    // step at a time as the text is shown.
    showStoredBody(std::move(stored));
    // The bytes read are the stored form of what they built, until a change.
    storedForm_ = KeptForm{changes_, page, std::make_shared<const ContainerForm>(std::vector<uint8_t>(bytes.begin(), bytes.end()))};
    return LoadResult::Ours;
}

void DocumentContent::takeText(std::unique_ptr<QTextDocument> text)
{
    pending_.reset();
    replaceText(std::move(text));
    fields_.clear();
    nextField_ = 1;
    kept_.reset();
    noteChange();
    editingArea = area::kBody;
}

void DocumentContent::takeAreas(int32_t areaSet, std::array<std::unique_ptr<QTextDocument>, 4> texts)
{
    page.headerFooterSet = areaSet;
    for (size_t slot = 0; slot < texts.size(); ++slot) setAreaText(kAreasInOrder[slot], std::move(texts[slot]));
    if (editingArea != area::kBody && areaText(editingArea) == nullptr) editingArea = area::kBody;
}

std::vector<AreaText> DocumentContent::areaTexts() const
{
    std::vector<AreaText> areas;
    for (int32_t area : kAreasInOrder)
        if (const QTextDocument* text = areaText(area)) areas.push_back({static_cast<uint8_t>(area), text});
    return areas;
}

docfile::StoredDocument DocumentContent::storedOf(CapturedDocument captured) const
{
    docfile::StoredDocument d;
    d.page = page;
    d.lists = std::move(captured.lists);
    d.body = std::move(captured.body);
    for (docfile::Area& area : captured.areas)
        if (!emptyFlow(area.content)) d.areas.push_back(std::move(area));
    for (int32_t id : captured.fieldIds)
        if (const auto found = fields_.find(id); found != fields_.end()) d.fields.push_back({id, found->second});
    for (auto& [name, bytes] : captured.pictures) d.pictures.push_back({name, std::move(bytes)});
    return d;
}

docfile::StoredDocument DocumentContent::stored() const { return storedOf(captureDocument(text(), areaTexts())); }

std::optional<std::vector<uint8_t>> DocumentContent::save() const
{
    const std::shared_ptr<const StoredForm> form = storedForm();
    if (!form) return std::nullopt;
    return form->bytes();
}

bool DocumentContent::storedFormCurrent() const
{
    return storedForm_ && storedForm_->changes == changes_ && storedForm_->page == page;
}

std::shared_ptr<const StoredForm> DocumentContent::storedForm() const
{
    // That of a text still being built holds the whole text already.
    if (storedFormCurrent()) return storedForm_->form;
    finishBuild();
    std::shared_ptr<const StoredForm> form;
    if (kept_) {
        form = std::make_shared<const ContainerForm>(*kept_);
    } else {
        CapturedDocument captured = captureDocument(text(), areaTexts(), keptBody_);
        const bool emptyBody = captured.emptyBody;
        std::vector<docfile::ItemBytes> body = std::move(captured.bodyItems);
        std::shared_ptr<const void> keeper = std::move(captured.bodyKeeper);
        docfile::StoredDocument d = storedOf(std::move(captured));
        if (!holdsNothing(d, emptyBody))
            form = std::make_shared<const ContainerForm>(std::move(d), std::move(body), std::move(keeper));
    }
    storedForm_ = KeptForm{changes_, page, form};
    return form;
}

int32_t DocumentContent::addField(std::string data)
{
    const int32_t id = nextField_++;
    fields_[id] = std::move(data);
    noteChange();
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
    QTextDocument& text = shownEditedText();
    QTextCursor at(&text);
    at.setPosition(std::clamp(position, 0, std::max(0, text.characterCount() - 1)));
    QTextCursor after = at;
    if (after.movePosition(QTextCursor::NextCharacter) && after.block() == at.block())
        if (const int32_t id = fieldIdOf(after.charFormat())) return id;
    return at.atBlockStart() ? 0 : fieldIdOf(at.charFormat());
}

void DocumentContent::setFieldData(int32_t id, std::string data)
{
    std::string& stored = fields_[id];
    if (stored == data) return;
    stored = std::move(data);
    noteChange();
    if (!loading_ && document_ != kScratchDocument) SetDiagramModified();
}

std::vector<int32_t> DocumentContent::fieldIds() const
{
    std::vector<int32_t> ids;
    for (QTextBlock block = text().begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const int32_t id = fieldIdOf(it.fragment().charFormat());
                id != 0 && fields_.count(id) != 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
    return ids;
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
