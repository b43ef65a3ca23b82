#include "exporter/export_job.h"

#include "exporter/dxf_export.h"
#include "exporter/export_files.h"
#include "exporter/exporter_arguments.h"
#include "exporter/pdf_export.h"
#include "platform/cad/document_file.h"
#include "shared/writer/file_replace.h"

#include <QFile>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace exporter {

namespace {

// One line, whatever the reason held.
QString oneLine(QString text)
{
    for (QChar& c : text)
        if (c.unicode() < 0x20) c = ' ';
    return text;
}

// The answer in the result file: nothing for success, else the reason quoted.
// A scratch file the program reads once and deletes: written whole and
// renamed into place like every file here, but left to the system to flush
// (the file the user asked for is flushed before it takes its place).
QString writeResult(const QString& resultFile, const QString& error)
{
    if (resultFile.isEmpty()) return {};
    const QByteArray text = error.isEmpty() ? QByteArray() : ("\"" + QString(error).replace('"', '\'') + "\"\r\n").toUtf8();
    std::string failure;
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.constData()), static_cast<size_t>(text.size()));
    if (rw::writeFileReplacing(QFile::encodeName(resultFile).toStdString(), bytes, &failure, rw::FileFlush::Deferred))
        return {};
    return QString::fromStdString(failure) + ".";
}

void showError(const QString& error)
{
    std::fprintf(stderr, "Relaywright Export: %s\n", error.toUtf8().constData());
}

QString exportDocument(const ExportRequest& request)
{
    const cad::ReadResult read = cad::loadDocument(QFile::encodeName(request.projectFile).toStdString());
    if (!read.document)
        return "The document '" + request.projectFile + "' could not be read: " + QString::fromStdString(read.message);
    if (request.type == ExportType::Pdf) return writePdf(*read.document, request.exportFile, request.pdf);
    return writeDxf(*read.document, request.exportFile, request.dxfVersion);
}

} // namespace

int runExport(const QStringList& arguments)
{
    const ParsedArguments parsed = parseArguments(arguments);
    if (!parsed.request) {
        const QString error = oneLine(parsed.error);
        if (parsed.showErrors) showError(error);
        if (const QString failed = writeResult(parsed.resultFile, error); !failed.isEmpty() && parsed.showErrors)
            showError(oneLine(failed));
        return kExitBadArguments;
    }
    const ExportRequest& request = *parsed.request;
    if (request.showParams)
        for (const auto& [key, value] : request.items) std::printf("%s=%s\n", qPrintable(key), value.toUtf8().constData());
    // An unfinished run (a crash, a kill) leaves this answer behind; a result
    // file that cannot be written stops the run before the target is touched.
    QString error = writeResult(request.resultFile, "The export did not finish.");
    if (error.isEmpty()) {
        error = oneLine(exportDocument(request));
        if (const QString failed = writeResult(request.resultFile, error); !failed.isEmpty()) {
            if (error.isEmpty()) QFile::remove(request.exportFile);
            error = oneLine(failed);
        }
    }
    if (error.isEmpty()) return kExitWritten;
    if (request.showErrors) showError(error);
    return kExitFailed;
}

} // namespace exporter
