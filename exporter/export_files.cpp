#include "exporter/export_files.h"

#include <QSaveFile>

namespace exporter {

QString notWritten(const QString& file, const QString& reason)
{
    return "The file '" + file + "' could not be written: " + reason + ".";
}

QString writeWholeFile(const QString& target, const QByteArray& bytes)
{
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return notWritten(target, file.errorString());
    return {};
}

} // namespace exporter
