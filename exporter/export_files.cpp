/*
 * Writes through a QSaveFile, so the target changes only at the final commit. writeWholeFile opens
 * it and writes the pieces in order, then commitWhole finishes; each returns an empty string or
 * the complete error message.
 */
#include "exporter/export_files.h"

#include <QSaveFile>

namespace exporter {

QString notWritten(const QString& file, const QString& reason)
{
    return "The file '" + file + "' could not be written: " + reason + ".";
}

QString commitWhole(QSaveFile& file, const QString& target)
{
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        file.commit(); // removes the partial file
        return notWritten(target, reason);
    }
    return file.commit() ? QString() : notWritten(target, file.errorString());
}

QString writeWholeFile(const QString& target, const QByteArray& bytes)
{
    const QByteArrayView whole(bytes);
    return writeWholeFile(target, std::span(&whole, 1));
}

QString writeWholeFile(const QString& target, std::span<const QByteArrayView> pieces)
{
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) return notWritten(target, file.errorString());
    // A short write counts as a failure; returning here destroys the uncommitted file, which drops
    // the temporary and leaves the target as it was.
    for (const QByteArrayView piece : pieces)
        if (file.write(piece.data(), piece.size()) != piece.size()) return notWritten(target, file.errorString());
    return commitWhole(file, target);
}

} // namespace exporter
