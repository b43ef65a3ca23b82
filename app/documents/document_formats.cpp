#include "app/documents/document_formats.h"

#include "app/documents/docx_format.h"
#include "app/documents/document_content.h"
#include "app/documents/document_layout.h"
#include "app/documents/document_page.h"
#include "app/documents/document_pictures.h"
#include "app/documents/edit_block.h"
#include "app/documents/rich_text_qt.h"
#include "app/documents/rtf_format.h"
#include "app/editing/project_template.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/text/qt_text.h"
#include "shared/code_page.h"
#include "shared/writer/file_replace.h"
#include "shared/le_codec.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringConverter>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <system_error>

namespace relaywright {
namespace {

constexpr size_t kMostFileBytes = size_t{256} << 20;

std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(toFileSystemPath(path), std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error(std::strerror(errno));
    const std::streamoff size = in.tellg();
    if (size < 0) throw std::runtime_error("The file could not be read");
    if (static_cast<uint64_t>(size) > kMostFileBytes) throw std::runtime_error("The file is too large");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) throw std::runtime_error("The file could not be read");
    return bytes;
}

void writeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes)
{
    std::string reason;
    if (!rw::writeFileReplacing(path, bytes, &reason)) throw std::runtime_error(reason);
}

void writeFile(const std::string& path, std::span<const uint8_t> bytes) { writeFile(toFileSystemPath(path), bytes); }

void writeFile(const std::string& path, const std::string& text)
{
    writeFile(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

QByteArray byteArray(std::span<const uint8_t> bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The bytes decoded as `encoding`; nullopt when they are not valid in it.
std::optional<QString> decoded(const QByteArray& bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

QString codePageText(const QByteArray& bytes)
{
    return toQt(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// Plain text: a byte-order mark decides, else valid UTF-8, else the code page.
QString plainText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
        QStringDecoder decoder(marked.value_or(QStringConverter::Utf8), QStringConverter::Flag::Stateless);
        return decoder.decode(bytes); // the decoder drops the mark
    }
    if (std::optional<QString> text = decoded(bytes, QStringConverter::Utf8)) return *text;
    return codePageText(bytes);
}

// HTML: its own charset declaration, else as plain text.
QString htmlText(const QByteArray& bytes)
{
    if (const std::optional<QStringConverter::Encoding> declared = QStringConverter::encodingForHtml(bytes))
        if (std::optional<QString> text = decoded(bytes, *declared)) return *text;
    return plainText(bytes);
}

// A document as plain text (UTF-8): pictures leave no mark.
std::string plainTextOf(const QTextDocument& text)
{
    return text.toPlainText().remove(QChar::ObjectReplacementCharacter).toStdString();
}

richtext::Document readRichText(std::span<const uint8_t> bytes, int16_t type)
{
    if (type == kStreamWord97 && !richtext::looksLikeRtf(bytes))
        throw std::runtime_error("Binary Word 97-2003 documents cannot be read; save the document as rich text "
                                 "(.rtf) or as a Word document (.docx) and try again");
    richtext::ReadResult read = type == kStreamWord ? richtext::readDocx(bytes) : richtext::readRtf(bytes);
    if (!read.ok) throw std::runtime_error(read.error);
    return std::move(read.document);
}

constexpr std::array<int32_t, 4> kAreaOfBand{area::kHeader, area::kFirstHeader, area::kFooter, area::kFirstFooter};
bool isFirstPageArea(int32_t area) { return area == area::kFirstHeader || area == area::kFirstFooter; }

// A read file's page and bands: its bands (those of the first page only when
// the file gives the first page bands of its own) make the area set 5, or 15
// when the first page has its own; an area without a band is empty.
DocumentFileFrame frameOfFile(const richtext::Document& file)
{
    DocumentFileFrame frame;
    frame.carried = true;
    frame.page = file.page;
    for (size_t slot = 0; slot < kAreaOfBand.size(); ++slot) {
        const richtext::Band* band = file.band(static_cast<richtext::BandKind>(slot));
        if (band == nullptr || (isFirstPageArea(kAreaOfBand[slot]) && !file.firstPageBands)) continue;
        frame.areaSet = file.firstPageBands ? area::kWithFirstPage : area::kHeaderAndFooter;
        frame.areas[slot] = makeDocumentText();
        QTextCursor cursor(frame.areas[slot].get());
        richtext::insertBlocks(cursor, band->blocks, file.lists);
    }
    return frame;
}

// The file model of a document with its page and, of the areas of its set, the header and footer texts.
richtext::Document fileDocumentOf(const QTextDocument& text, const DocumentFrame* frame)
{
    richtext::Document document = richtext::fromTextDocument(text);
    if (frame == nullptr) return document;
    const PageBox box = shownPage(frame->page);
    document.page = richtext::PageSetup{box.width,
                                        box.height,
                                        box.left,
                                        box.right,
                                        box.top,
                                        box.bottom,
                                        frame->page.landscape != 0,
                                        std::max(0, frame->page.headerDistance),
                                        std::max(0, frame->page.footerDistance)};
    const int32_t set = frame->areas.areaSet;
    document.firstPageBands = (set & (area::kFirstHeader | area::kFirstFooter)) != 0;
    for (size_t slot = 0; slot < kAreaOfBand.size(); ++slot) {
        if ((set & kAreaOfBand[slot]) == 0) continue;
        richtext::Band band{static_cast<richtext::BandKind>(slot), {}};
        if (const QTextDocument* area = frame->areas.texts[slot]) band.blocks = richtext::blocksOf(*area, document.lists);
        document.bands.push_back(std::move(band));
    }
    return document;
}

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
    return bytes;
}

// The pictures of an HTML page: each a file in the folder beside the page,
// named by its bytes (PNG or JPEG as kept, another form as PNG).
class HtmlPictures {
public:
    explicit HtmlPictures(std::string folder)
        : folder_(std::move(folder)), url_(QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(folder_))))
    {
    }

    // The address the page names picture `name` of `text` by; nullopt when it has none.
    std::optional<QString> add(const QTextDocument& text, const QString& name)
    {
        QByteArray bytes = pictureFileBytes(text, name);
        const bool jpeg = bytes.startsWith("\xFF\xD8");
        if (!jpeg && !bytes.startsWith("\x89PNG")) bytes = pngOf(pictureImage(text, name));
        if (bytes.isEmpty()) return std::nullopt;
        const std::string file = "picture-" +
                                 QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16).toStdString() +
                                 (jpeg ? ".jpg" : ".png");
        files_.emplace(file, bytes);
        return url_ + u'/' + QString::fromStdString(file);
    }

    // Writes the pictures into the folder beside `page` (made when there are any).
    void write(const std::filesystem::path& page) const
    {
        if (files_.empty()) return;
        const std::filesystem::path folder = page.parent_path() / folder_;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) throw std::runtime_error("The folder for the page's pictures could not be made: " + error.message());
        for (const auto& [file, bytes] : files_)
            writeFile(folder / file, {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())});
    }

private:
    std::string folder_;
    QString url_;
    std::map<std::string, QByteArray> files_;
};

// `copy` (of `text`) with each format naming the family its text is drawn
// with and each picture the address `pictures` gives it.
void prepareHtmlCopy(QTextDocument& copy, const QTextDocument& text, HtmlPictures& pictures)
{
    richtext::DrawnFamilies families(text.defaultFont());
    QFont font = text.defaultFont();
    font.setFamilies({families.of(QTextCharFormat())});
    copy.setDefaultFont(font);
    const auto drawnIn = [&](QTextCharFormat format) {
        if (format.hasProperty(QTextFormat::FontFamilies) || format.hasProperty(QTextFormat::FontFamily)) {
            const QString family = families.of(format);
            format.setFontFamilies({family});
            if (format.hasProperty(QTextFormat::FontFamily)) format.setProperty(QTextFormat::FontFamily, family);
        }
        return format;
    };
    struct Change {
        int position, length; // length 0: the block's own format
        QTextCharFormat format;
    };
    std::vector<Change> changes; // made after the walk, which they would disturb
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
        changes.push_back({block.position(), 0, drawnIn(block.charFormat())});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = drawnIn(fragment.charFormat());
            if (format.isImageFormat()) {
                QTextImageFormat image = format.toImageFormat();
                if (const std::optional<QString> address = pictures.add(text, image.name())) image.setName(*address);
                format = image;
            }
            changes.push_back({fragment.position(), fragment.length(), format});
        }
    }
    QTextCursor cursor(&copy);
    const EditBlock step(cursor);
    for (const Change& change : changes) {
        cursor.setPosition(change.position);
        if (change.length == 0) {
            cursor.setBlockCharFormat(change.format);
            continue;
        }
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.format);
    }
}

// The page's background (the body's colour in HTML) of `from` on `copy`'s root frame.
void keepPageBackground(QTextDocument& copy, const QTextDocument& from)
{
    const QTextFrameFormat source = from.rootFrame()->frameFormat();
    if (!source.hasProperty(QTextFormat::BackgroundBrush)) return;
    QTextFrameFormat root = copy.rootFrame()->frameFormat();
    root.setBackground(source.background());
    copy.rootFrame()->setFrameFormat(root);
}

// HTML: Qt's page of a copy of the text (prepareHtmlCopy), its pictures in the
// folder "<name>_files" beside it as a browser saves a page.
void writeHtml(const QTextDocument& text, const std::string& path)
{
    // A copy of our own (a picture's address is never read as a file) made as clone() makes one, but
    // for the root frame's layout (margins the pane sets): Qt writes a root frame unlike a new
    // text's as a table around the whole page, which other programs open as one big table.
    OwnPicturesText copy;
    QTextCursor(&copy).insertFragment(QTextDocumentFragment(&text));
    keepPageBackground(copy, text);
    const std::filesystem::path page = toFileSystemPath(path);
    HtmlPictures pictures(page.stem().string() + "_files");
    prepareHtmlCopy(copy, text, pictures);
    pictures.write(page);
    writeFile(path, copy.toHtml().toStdString());
}

// A file's content, read whole, as it goes in at a cursor, and a Word or RTF
// file's page and bands: a file that cannot be read throws before the text is
// touched.
struct FileInsertion {
    std::function<void(QTextCursor&)> insert;
    DocumentFileFrame frame;
};

FileInsertion fileInsertion(const std::vector<uint8_t>& bytes, int16_t type)
{
    switch (type) {
    case kStreamAnsiText:
    case kStreamUnicodeText: return {[text = plainText(byteArray(bytes))](QTextCursor& c) { c.insertText(text); }, {}};
    case kStreamHtml: return {[html = htmlText(byteArray(bytes))](QTextCursor& c) { c.insertHtml(html); }, {}};
    case kStreamRtf:
    case kStreamWord97:
    case kStreamWord: {
        richtext::Document file = readRichText(bytes, type);
        DocumentFileFrame frame = frameOfFile(file);
        return {[document = std::move(file)](QTextCursor& c) { richtext::insertAtCursor(c, document); }, std::move(frame)};
    }
    default: throw std::runtime_error("The document specified is not a supported file type");
    }
}

} // namespace

int16_t GetDocumentStreamType(std::string_view path)
{
    const std::string portable = ToPortablePath(rw::le::trim(path));
    const std::string name = GetFileNamePart(portable);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return kStreamNone;
    const std::string extension = rw::codepage::toUpper(std::string_view(name).substr(dot + 1));
    if (extension == "DOC") return kStreamWord97;
    if (extension == "DOCX") return kStreamWord;
    if (extension == "TXT") return kStreamAnsiText;
    if (extension == "RTF") return kStreamRtf;
    if (extension == "HTM" || extension == "HTML") return kStreamHtml;
    return kStreamNone;
}

std::string GetDocumentPath(std::string_view name)
{
    const std::string trimmed = rw::le::trim(name);
    if (trimmed.empty() || !GetPathFolder(ToPortablePath(trimmed)).empty()) return trimmed;
    return JoinPath(JoinPath(appFolders().dataRoot, "Documents"), trimmed);
}

DocumentFileFrame insertDocumentFile(QTextCursor& cursor, const std::string& path, int16_t type)
{
    FileInsertion file = fileInsertion(readFile(path), type);
    const EditBlock step(cursor);
    file.insert(cursor);
    return std::move(file.frame);
}

void writeDocumentFile(const QTextDocument& text, const std::string& path, int16_t type, const DocumentFrame* frame)
{
    switch (type) {
    case kStreamAnsiText: writeFile(path, rw::codepage::fromUtf8(plainTextOf(text))); return;
    case kStreamUnicodeText: writeFile(path, plainTextOf(text)); return;
    case kStreamHtml: writeHtml(text, path); return;
    case kStreamRtf:
    case kStreamWord97: writeFile(path, richtext::writeRtf(fileDocumentOf(text, frame))); return;
    case kStreamWord: {
        std::string error;
        const std::optional<std::vector<uint8_t>> bytes = richtext::writeDocx(fileDocumentOf(text, frame), &error);
        if (!bytes) throw std::runtime_error(error);
        writeFile(path, *bytes);
        return;
    }
    default: throw std::runtime_error("Documents cannot be written in this format");
    }
}

docfile::PageSettings withFilePage(const docfile::PageSettings& page, const richtext::PageSetup& file)
{
    const PageBox shown{file.width, file.height, file.left, file.right, file.top, file.bottom};
    docfile::PageSettings set = pageLyingAs(page, shown, file.landscape || file.width > file.height);
    if (CheckPageTwips(set.width, set.height, set.left, set.right, set.top, set.bottom).code != 0) return page;
    set.headerDistance = file.headerDistance;
    set.footerDistance = file.footerDistance;
    return set;
}

void writeDocumentPdf(const DocumentPages& pages, const std::string& path)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Relaywright"));
        pdf.setResolution(1200);
        pdf.setPageLayout(documentPageLayout(pages));
        if (!paintDocumentPages(pdf, pages, 0, std::max(0, pages.pageCount() - 1)))
            throw std::runtime_error("The pages could not be drawn");
    }
    writeFile(path, {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())});
}

} // namespace relaywright
