#pragma once
// Files the exporter writes: each is written beside its place and renamed
// over it once complete, so a failed export leaves no half-written file (and
// an earlier good one stays).

#include <QByteArray>
#include <QString>

namespace exporter {

// "The file '<file>' could not be written: <reason>."
QString notWritten(const QString& file, const QString& reason);
// Writes `bytes` as `target`; empty, or why not.
QString writeWholeFile(const QString& target, const QByteArray& bytes);

} // namespace exporter
