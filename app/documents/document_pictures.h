#pragma once
// A document's pictures. Each is kept as its file bytes, which the stored
// form and the document files write; the image Qt lays out and draws is
// decoded from them once, as a resource of its own under the picture's name
// (Qt decodes a resource of encoded bytes again at every layout pass and
// paint). In a text of the program's own (`OwnPicturesText`) the image is
// decoded when Qt first asks for it, so a picture on a page never laid out
// is never decoded.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTextDocument>

namespace relaywright {

// A text whose pictures are its own resources only: a picture name that is
// a path or address (from a stored document or pasted text) is never read.
class OwnPicturesText : public QTextDocument {
protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// Adds the picture `encoded` (PNG, JPEG or any form Qt reads) as `name`.
void addPicture(QTextDocument& document, const QString& name, const QByteArray& encoded);
// The file bytes of picture `name`: as added, the bytes of a resource that
// holds its encoded form, or an image resource encoded as PNG; empty when
// there is no such picture.
QByteArray pictureFileBytes(const QTextDocument& document, const QString& name);
// The image of picture `name`; null when there is none.
QImage pictureImage(const QTextDocument& document, const QString& name);

} // namespace relaywright
