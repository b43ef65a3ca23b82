#include "app/documents/document_formats.h"

#include "app/documents/docx_format.h"
#include "app/documents/document_layout.h"
#include "app/documents/edit_block.h"
#include "app/documents/rich_text_qt.h"
#include "app/documents/rtf_format.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/text/qt_text.h"
#include "shared/cp1252.h"
#include "shared/file_replace.h"
#include "shared/le_codec.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringConverter>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>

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

void writeFile(const std::string& path, std::span<const uint8_t> bytes)
{
    std::string reason;
    if (!rw::writeFileReplacing(toFileSystemPath(path), bytes, &reason)) throw std::runtime_error(reason);
}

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

QString windows1252(const QByteArray& bytes)
{
    return toQt(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// Plain text: a byte-order mark decides, else valid UTF-8, else Windows-1252.
QString plainText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
        QStringDecoder decoder(marked.value_or(QStringConverter::Utf8), QStringConverter::Flag::Stateless);
        return decoder.decode(bytes); // the decoder drops the mark
    }
    if (std::optional<QString> text = decoded(bytes, QStringConverter::Utf8)) return *text;
    return windows1252(bytes);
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

// How a file's content goes in at a cursor, read whole first: a file that
// cannot be read throws before the text is touched.
std::function<void(QTextCursor&)> fileInsertion(const std::vector<uint8_t>& bytes, int16_t type)
{
    switch (type) {
    case kStreamAnsiText:
    case kStreamUnicodeText: return [text = plainText(byteArray(bytes))](QTextCursor& c) { c.insertText(text); };
    case kStreamHtml: return [html = htmlText(byteArray(bytes))](QTextCursor& c) { c.insertHtml(html); };
    case kStreamRtf:
    case kStreamWord97:
    case kStreamWord:
        return [document = readRichText(bytes, type)](QTextCursor& c) { richtext::insertAtCursor(c, document); };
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
    const std::string extension = rw::cp1252::toUpper(std::string_view(name).substr(dot + 1));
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

void insertDocumentFile(QTextCursor& cursor, const std::string& path, int16_t type)
{
    const std::function<void(QTextCursor&)> insert = fileInsertion(readFile(path), type);
    const EditBlock step(cursor);
    insert(cursor);
}

void writeDocumentFile(const QTextDocument& text, const std::string& path, int16_t type)
{
    switch (type) {
    case kStreamAnsiText: writeFile(path, rw::cp1252::fromUtf8(plainTextOf(text))); return;
    case kStreamUnicodeText: writeFile(path, plainTextOf(text)); return;
    case kStreamHtml: writeFile(path, text.toHtml().toStdString()); return;
    case kStreamRtf:
    case kStreamWord97: writeFile(path, richtext::writeRtf(richtext::fromTextDocument(text))); return;
    case kStreamWord: {
        std::string error;
        const std::optional<std::vector<uint8_t>> bytes = richtext::writeDocx(richtext::fromTextDocument(text), &error);
        if (!bytes) throw std::runtime_error(error);
        writeFile(path, *bytes);
        return;
    }
    default: throw std::runtime_error("Documents cannot be written in this format");
    }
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
