#include "app/options/preview_report.h"

#include "shared/le_codec.h"

#include <QList>
#include <QtEndian>

#include <algorithm>
#include <iterator>

namespace relaywright {
namespace {

constexpr char kPictureTag[4] = {'R', 'W', 'P', 'V'};
constexpr qsizetype kPictureHeader = 12;
// A side no preview box reaches; larger values mark a damaged file.
constexpr int32_t kLargestSide = 16384;

} // namespace

HelperReport readHelperReport(const QByteArray& output)
{
    HelperReport report;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("kind ")) report.kind = line.mid(5).trimmed().toInt();
        else if (line.startsWith("message ")) report.messages.push_back(QByteArray::fromPercentEncoding(line.mid(8)).toStdString());
    }
    return report;
}

QByteArray encodeHelperPicture(const QImage& picture)
{
    if (picture.isNull()) return {};
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const int32_t width = pixels.width(), height = pixels.height();
    QByteArray bytes(kPictureHeader + qsizetype{4} * width * height, Qt::Uninitialized);
    auto* out = reinterpret_cast<uint8_t*>(bytes.data());
    std::copy(std::begin(kPictureTag), std::end(kPictureTag), out);
    rw::le::storeI32(out + 4, width);
    rw::le::storeI32(out + 8, height);
    out += kPictureHeader;
    for (int32_t y = 0; y < height; ++y, out += qsizetype{4} * width)
        qToLittleEndian<quint32>(pixels.constScanLine(y), width, out);
    return bytes;
}

QImage decodeHelperPicture(const QByteArray& bytes)
{
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.constData());
    if (bytes.size() < kPictureHeader || !std::equal(std::begin(kPictureTag), std::end(kPictureTag), in)) return {};
    const int32_t width = rw::le::loadI32(in + 4), height = rw::le::loadI32(in + 8);
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return {};
    if (bytes.size() != kPictureHeader + qsizetype{4} * width * height) return {};
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull()) return {};
    in += kPictureHeader;
    for (int32_t y = 0; y < height; ++y, in += qsizetype{4} * width) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        qFromLittleEndian<quint32>(in, width, row);
        for (int32_t x = 0; x < width; ++x) row[x] |= 0xff000000u; // opaque, as the format holds
    }
    return picture;
}

} // namespace relaywright
