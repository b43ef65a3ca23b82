/*
 * Keeps each picture in the document as two resources: its encoded file bytes under a URL with a
 * private scheme, and the decoded image under the picture's own name. addPicture stores the bytes
 * and, for a document that cannot decode on demand, the image as well. In an OwnPicturesText, Qt's
 * first request for the image reaches loadResource, which decodes the kept bytes.
 */
#include "app/documents/document_pictures.h"

#include <QBuffer>
#include <QUrl>

namespace relaywright {
namespace {

// Where the file bytes sit beside the image: a name of a scheme of its own.
const QString kFileBytesScheme = QStringLiteral("rw-picture-file");
QUrl fileBytesUrl(const QUrl& image) { return QUrl(kFileBytesScheme + QLatin1Char(':') + image.toString()); }

// Anything but a byte array comes back as an invalid QVariant, so callers need only test
// isValid().
QVariant keptBytes(const QTextDocument& document, const QUrl& image)
{
    const QVariant kept = document.resource(QTextDocument::ImageResource, fileBytesUrl(image));
    return kept.userType() == QMetaType::QByteArray ? kept : QVariant();
}

// The image of `encoded` in the screen's own pixel forms: drawing it then converts nothing.
QImage decoded(const QByteArray& encoded)
{
    QImage image = QImage::fromData(encoded);
    if (!image.isNull())
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

} // namespace

QVariant OwnPicturesText::loadResource(int type, const QUrl& name)
{
    // File bytes that are not there are never looked for beside themselves.
    if (type != QTextDocument::ImageResource || name.scheme() == kFileBytesScheme) return {};
    const QVariant kept = keptBytes(*this, name);
    if (!kept.isValid()) return {};
    const QImage image = decoded(kept.toByteArray());
    if (image.isNull()) return {};
    // Once added under its name, the image is found by the next lookup without a call to
    // loadResource, so it is decoded only once.
    addResource(QTextDocument::ImageResource, name, image);
    return image;
}

void addPicture(QTextDocument& document, const QString& name, const QByteArray& encoded)
{
    document.addResource(QTextDocument::ImageResource, fileBytesUrl(QUrl(name)), encoded);
    if (dynamic_cast<OwnPicturesText*>(&document) == nullptr) {
        const QImage image = decoded(encoded);
        if (!image.isNull()) document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    }
}

// Tries the kept bytes first, so a picture comes back exactly as added; re-encoding as PNG is the
// last resort, for a resource that exists only as an image.
QByteArray pictureFileBytes(const QTextDocument& document, const QString& name)
{
    if (const QVariant kept = keptBytes(document, QUrl(name)); kept.isValid()) return kept.toByteArray();
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.userType() == QMetaType::QByteArray) return resource.toByteArray();
    const QImage image = resource.value<QImage>();
    if (image.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage pictureImage(const QTextDocument& document, const QString& name)
{
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.userType() == QMetaType::QByteArray) return QImage::fromData(resource.toByteArray());
    return resource.value<QImage>();
}

} // namespace relaywright
