#include "app/options/preview_report.h"

#include <QList>

namespace relaywright {

HelperReport readHelperReport(const QByteArray& output)
{
    HelperReport report;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("kind ")) report.kind = line.mid(5).trimmed().toInt();
        else if (line.startsWith("message ")) report.messages.push_back(QByteArray::fromPercentEncoding(line.mid(8)).toStdString());
    }
    return report;
}

} // namespace relaywright
