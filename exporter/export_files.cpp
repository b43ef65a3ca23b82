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
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return notWritten(target, file.errorString());
    return commitWhole(file, target);
}

} // namespace exporter
