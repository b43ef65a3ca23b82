// Relaywright Export: writes the PDF or DXF of a saved vector document, as
// the export window of Relaywright asks (exporter_arguments.h, export_job.h).
// A console program with no window; Qt draws offscreen.

#include "exporter/export_job.h"
#include "shared/process_memory.h"

#include <cstdio>

#include <QGuiApplication>

namespace {

// Qt's own notes (a missing runtime folder, a font fallback) stay off
// stderr, which carries the one line of a failed run.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv)
{
    // A run builds the document, then the page in a buffer, then its
    // compressed copy: each takes the memory the one before freed.
    rw::keepFreedMemory();
    qInstallMessageHandler(quietQtMessages);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return exporter::runExport(arguments);
}
