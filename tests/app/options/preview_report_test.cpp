// The preview helper's picture file: a drawing comes back pixel for pixel,
// read or mapped, and bytes that are not a whole picture file give no
// picture; a mapped picture stays as it was when a new file is renamed over
// its own.

#include "app/options/preview_report.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace relaywright {
namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QImage drawing()
{
    QImage image(37, 21, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(12, 34, 56));
    painter.drawLine(0, 0, 36, 20);
    painter.fillRect(5, 3, 7, 9, QColor(200, 10, 90));
    return image;
}

TEST(PreviewPicture, ADrawingComesBackPixelForPixel)
{
    const QImage picture = drawing();
    const QByteArray bytes = encodeHelperPicture(picture);
    EXPECT_EQ(bytes.size(), 12 + 4 * 37 * 21);
    EXPECT_EQ(bytes.left(12), QByteArray("RWPV\x25\0\0\0\x15\0\0\0", 12));
    EXPECT_EQ(decodeHelperPicture(bytes), picture);
    EXPECT_TRUE(encodeHelperPicture(QImage()).isEmpty());
}

TEST(PreviewPicture, BytesThatAreNotAWholePictureGiveNone)
{
    const QByteArray whole = encodeHelperPicture(drawing());
    const auto withSize = [&](int32_t width, int32_t height) {
        QByteArray bytes = whole;
        for (int i = 0; i < 4; ++i) {
            bytes[4 + i] = static_cast<char>(width >> (8 * i));
            bytes[8 + i] = static_cast<char>(height >> (8 * i));
        }
        return bytes;
    };
    QByteArray otherTag = whole;
    otherTag[0] = 'X';
    struct Case {
        QByteArray bytes;
        QSize size; // null: no picture
    };
    const Case cases[] = {
        {{}, {}},
        {whole.left(11), {}},               // no whole header
        {whole.left(whole.size() - 1), {}}, // a pixel cut short
        {whole + QByteArray(1, '\0'), {}},  // a byte too many
        {otherTag, {}},
        {withSize(21, 37), {21, 37}},       // the same count of pixels: a whole picture
        {withSize(0, 21), {}},
        {withSize(-37, -21), {}},
        {withSize(37 * 21 * 4, 1), {}},     // a side past any box
        {withSize(0x40000001, 4), {}},      // a size that overflows 32 bits
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("preview.pic"));
    for (const Case& c : cases) {
        const QImage picture = decodeHelperPicture(c.bytes);
        EXPECT_EQ(picture.isNull() ? QSize() : picture.size(), c.size) << c.bytes.left(12).toHex().constData();
        ASSERT_TRUE(writeFile(path, c.bytes));
        const QImage mapped = mapHelperPicture(path);
        EXPECT_EQ(mapped.isNull() ? QSize() : mapped.size(), c.size) << c.bytes.left(12).toHex().constData();
    }
    EXPECT_TRUE(mapHelperPicture(folder.filePath(QStringLiteral("none.pic"))).isNull());
    EXPECT_TRUE(mapHelperPicture(folder.path()).isNull()); // a folder
}

TEST(PreviewPicture, AMappedPictureStaysWhenTheNextIsRenamedOverIt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("preview.pic"));
    const QString next = path + QStringLiteral(".new");
    const QImage first = drawing();
    ASSERT_TRUE(writeFile(path, encodeHelperPicture(first)));
    const QImage mapped = mapHelperPicture(path);
    EXPECT_EQ(mapped, first);

    QImage second = first;
    second.fill(Qt::black);
    ASSERT_TRUE(writeFile(next, encodeHelperPicture(second)));
    ASSERT_EQ(std::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_EQ(mapped, first);
    EXPECT_EQ(mapHelperPicture(path), second);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(mapped, first);
}

} // namespace
} // namespace relaywright
