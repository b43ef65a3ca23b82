// Relaywright Export: writes the PDF or DXF of a saved vector document, as
// the export window of Relaywright asks (exporter_arguments.h, export_job.h).
// A console program with no window; Qt draws offscreen.

#include "exporter/export_job.h"

#include <climits>
#include <cstdio>

#include <QGuiApplication>

#include <malloc.h>

namespace {

// A run builds the document, then the PDF's page in a buffer, then its
// compressed copy, each of them megabytes. Memory handed back is kept for the
// next of them rather than returned to the system and asked for anew: fresh
// pages are what such a short run mostly waits for.
void keepFreedMemory()
{
    constexpr int kLargestHeapBlock = 32 << 20; // the most glibc takes
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
}

// Qt's own notes (a missing runtime folder, a font fallback) stay off
// stderr, which carries the one line of a failed run.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv)
{
    keepFreedMemory();
    qInstallMessageHandler(quietQtMessages);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return exporter::runExport(arguments);
}
