// The preview helper's picture file: a drawing comes back pixel for pixel,
// and bytes that are not a whole picture file give no picture.

#include "app/options/preview_report.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace relaywright {
namespace {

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
    for (const Case& c : cases) {
        const QImage picture = decodeHelperPicture(c.bytes);
        EXPECT_EQ(picture.isNull() ? QSize() : picture.size(), c.size) << c.bytes.left(12).toHex().constData();
    }
}

} // namespace
} // namespace relaywright
