#pragma once
// What a run of the file preview helper (rw16pv) hands the preview pane:
// - on its standard output, "kind <n>", then "message <percent-encoded text>"
//   lines; other lines are ignored;
// - its picture in a file, uncompressed so that neither side spends the run's
//   time on an image codec: the tag "RWPV", the width and the height (int32),
//   then the rows top to bottom, each pixel 0xffRRGGBB (uint32); every value
//   little-endian. A picture file is written whole under another name and
//   renamed into place, never changed in place.

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {

struct HelperReport {
    int32_t kind = 0;
    std::vector<std::string> messages;
};
HelperReport readHelperReport(const QByteArray& output);

// The picture file's bytes; empty for a null picture.
QByteArray encodeHelperPicture(const QImage& picture);
// A null picture for bytes that are not a whole picture file.
QImage decodeHelperPicture(const QByteArray& bytes);
// The picture file at `path` as decodeHelperPicture reads it, but mapped
// into memory where the byte order allows rather than copied (a fresh copy
// costs a page fault a page): the helper never writes into a picture file
// the pane has read, it writes a new one and renames it into place.
QImage mapHelperPicture(const QString& path);

} // namespace relaywright
