/*
 * Carries a preview's result between two processes: the helper's printed lines become a report,
 * and its picture travels as a small file of a tag, two sizes and raw 32-bit pixels. The encoder
 * writes that layout, and both readers put the bytes through one size check before they touch a
 * pixel. Mapping a file avoids copying its pixels on a little-endian machine; elsewhere the mapped
 * bytes are decoded into a picture of their own.
 */
#include "app/options/preview_report.h"

#include "shared/le_codec.h"

#include <QFile>
#include <QList>
#include <QSysInfo>
#include <QtEndian>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace relaywright {
namespace {

constexpr char kPictureTag[4] = {'R', 'W', 'P', 'V'};
// The tag's 4 bytes, then width and height as little-endian 32-bit values; the pixel rows follow
// without padding.
constexpr qsizetype kPictureHeader = 12;
// A side no preview box reaches; larger values mark a damaged file.
constexpr int32_t kLargestReportSide = 16384;

// The picture's size from a whole picture file's bytes; an empty size for
// any other bytes.
QSize pictureSize(const uint8_t* in, qsizetype size)
{
    // The length is tested first, so the tag and both sizes are read only from bytes that exist.
    if (size < kPictureHeader || !std::equal(std::begin(kPictureTag), std::end(kPictureTag), in)) return {};
    const int32_t width = rw::le::loadI32(in + 4), height = rw::le::loadI32(in + 8);
    if (width < 1 || height < 1 || width > kLargestReportSide || height > kLargestReportSide) return {};
    // The length must match exactly: a 2 by 3 picture takes 12 + 4 * 2 * 3 = 36 bytes, and a file
    // cut short or with extra bytes is refused.
    if (size != kPictureHeader + qsizetype{4} * width * height) return {};
    return {width, height};
}

// A read-only mapping of a whole file.
struct FileMapping {
    void* address = MAP_FAILED;
    size_t size = 0;
};

// On any failure `address` stays MAP_FAILED, which is what callers must test, as `size` may
// already be set. The mapping outlives the descriptor closed here.
FileMapping mapFile(const QString& path)
{
    FileMapping mapping;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return mapping;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= kPictureHeader) {
        mapping.size = static_cast<size_t>(status.st_size);
        mapping.address = ::mmap(nullptr, mapping.size, PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);
    return mapping;
}

// Has the signature of QImage's cleanup function; it takes over a heap-allocated FileMapping whose
// mapping succeeded.
void unmapFile(void* mapping)
{
    auto* file = static_cast<FileMapping*>(mapping);
    ::munmap(file->address, file->size);
    delete file;
}

} // namespace

// Lines with another start, such as "ready" and "end", are passed over. A later "kind" replaces an
// earlier one, and a number that cannot be read gives 0.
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
    // Goes row by row because the image's own scan lines need not follow the file's layout.
    for (int32_t y = 0; y < height; ++y, out += qsizetype{4} * width)
        qToLittleEndian<quint32>(pixels.constScanLine(y), width, out);
    return bytes;
}

QImage decodeHelperPicture(const QByteArray& bytes)
{
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.constData());
    const QSize size = pictureSize(in, bytes.size());
    if (size.isEmpty()) return {};
    const int32_t width = size.width(), height = size.height();
    QImage picture(width, height, QImage::Format_RGB32);
    // Null here means the pixels could not be allocated.
    if (picture.isNull()) return {};
    in += kPictureHeader;
    for (int32_t y = 0; y < height; ++y, in += qsizetype{4} * width) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        qFromLittleEndian<quint32>(in, width, row);
        for (int32_t x = 0; x < width; ++x) row[x] |= 0xff000000u; // opaque, as the format holds
    }
    return picture;
}

QImage mapHelperPicture(const QString& path)
{
    auto mapping = std::make_unique<FileMapping>(mapFile(path));
    if (mapping->address == MAP_FAILED) return {};
    const auto* in = static_cast<const uint8_t*>(mapping->address);
    const auto fileSize = static_cast<qsizetype>(mapping->size);
    QImage picture;
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
        // The raw-data array only borrows the mapping, but the decoded picture owns its pixels, so
        // unmapping below leaves it valid.
        picture = decodeHelperPicture(QByteArray::fromRawData(reinterpret_cast<const char*>(in), fileSize));
    } else if (const QSize size = pictureSize(in, fileSize); !size.isEmpty()) {
        // The rows as they lie in the file, the picture's to unmap.
        picture = QImage(in + kPictureHeader, size.width(), size.height(), qsizetype{4} * size.width(),
                         QImage::Format_RGB32, unmapFile, mapping.get());
        // From here the last copy of the picture to go calls unmapFile; in every other case the
        // mapping is still held and is undone below.
        if (!picture.isNull()) mapping.release();
    }
    if (mapping) unmapFile(mapping.release());
    return picture;
}

} // namespace relaywright
