// rw16pv: the file browser's preview helper, a process of its own whose
// engine is the preview copy (preview_drawing.h). The browser starts it with
// an argument list (never through a shell):
//     rw16pv <program folder> <data root> <temp folder> <picture>
// It sets its engine up, readies its picture writer and prints "ready", then
// reads its one request from standard input: a line with the file's path
// (the file system's bytes, percent-encoded) and a line "<width> <height>",
// the box in pixels. So the browser can start the helper before a file is
// selected, hand it the file when one is and count the run's time from
// "ready". It draws the file fitted to the box, writes the drawing as a PNG
// file to <picture> (nothing when it drew nothing) and prints "kind <n>" and
// then one line "message <text>" for each message the browser is to show
// (the Windows-1252 text percent-encoded), and last "end": the report is
// whole and the browser need not wait for the process to end. Input that
// ends before a request ends the helper quietly.

#include "app/files/paths.h"
#include "app/options/preview_drawing.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// The first picture a process writes makes Qt look through every image
// format plugin installed; done here, it is done before the run's time counts.
void readyPictureWriter()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_RGB32).save(&buffer, "PNG");
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // it never shows a window
    QApplication application(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: rw16pv <program folder> <data root> <temp folder> <picture>\n"
                             "       with \"<percent-encoded file>\\n<width> <height>\\n\" on standard input\n");
        return 2;
    }
    using namespace relaywright;
    PreviewRequest request;
    request.programFolder = fromFileSystemPath(argv[1]);
    request.dataRoot = fromFileSystemPath(argv[2]);
    request.tempFolder = fromFileSystemPath(argv[3]);
    const bool prepared = PrepareEngineForPreview(request);
    readyPictureWriter();
    // The browser counts the run's time from here.
    std::printf("ready\n");
    std::fflush(stdout);

    std::string file;
    if (!std::getline(std::cin, file) || !(std::cin >> request.width >> request.height)) return 0;
    request.file = fromFileSystemPath(QByteArray::fromPercentEncoding(QByteArray::fromStdString(file)).toStdString());
    PreviewDrawing drawing;
    if (prepared) drawing = DrawFilePreview(request);
    if (!drawing.image.isNull() && !drawing.image.save(QFile::decodeName(argv[4]), "PNG"))
        drawing.kind = kPreviewNothing;
    std::printf("kind %d\n", drawing.kind);
    for (const std::string& message : drawing.messages)
        std::printf("message %s\n", QByteArray::fromStdString(message).toPercentEncoding().constData());
    std::printf("end\n");
    // The answer is complete: nothing of this process needs tearing down.
    std::fflush(stdout);
    std::_Exit(0);
}
