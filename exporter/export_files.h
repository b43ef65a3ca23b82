#pragma once
// Files the exporter writes: each is written beside its place and renamed
// over it once complete, so a failed export leaves no half-written file (and
// an earlier good one stays).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <span>

class QSaveFile;

namespace exporter {

// "The file '<file>' could not be written: <reason>."
QString notWritten(const QString& file, const QString& reason);
// Completes a file written through `file` as `target`: what is still
// buffered is written and checked before the file takes its place (Qt's own
// commit lets an error at that last write pass, which left an empty file on a
// full disk). Empty, or why not; a failed file leaves nothing behind.
QString commitWhole(QSaveFile& file, const QString& target);
// Writes `bytes` (or its pieces one after the other) as `target`; empty, or why not.
QString writeWholeFile(const QString& target, const QByteArray& bytes);
QString writeWholeFile(const QString& target, std::span<const QByteArrayView> pieces);

} // namespace exporter
