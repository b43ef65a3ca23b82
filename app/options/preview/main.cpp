// rw16pv: the file browser's preview helper, a process of its own whose
// engine is the preview copy (preview_drawing.h). The browser starts it for
// each file it previews, with an argument list (never through a shell):
//     rw16pv <file> <width> <height> <program folder> <data root> <temp folder> <picture>
// It draws the file fitted to a box of width x height pixels, writes the
// drawing as a PNG file to <picture> (nothing when it drew nothing) and
// prints "kind <n>" and then one line "message <text>" for each message the
// browser is to show (the Windows-1252 text percent-encoded). Paths are the
// file system's bytes.

#include "app/files/paths.h"
#include "app/options/preview_drawing.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // it never shows a window
    QApplication application(argc, argv);
    if (argc != 8) {
        std::fprintf(stderr, "usage: rw16pv <file> <width> <height> <program folder> <data root> <temp folder> "
                             "<picture>\n");
        return 2;
    }
    using namespace relaywright;
    PreviewRequest request;
    request.file = fromFileSystemPath(argv[1]);
    request.width = std::atoi(argv[2]);
    request.height = std::atoi(argv[3]);
    request.programFolder = fromFileSystemPath(argv[4]);
    request.dataRoot = fromFileSystemPath(argv[5]);
    request.tempFolder = fromFileSystemPath(argv[6]);

    PreviewDrawing drawing;
    if (PrepareEngineForPreview(request)) drawing = DrawFilePreview(request);
    if (!drawing.image.isNull() && !drawing.image.save(QFile::decodeName(argv[7]), "PNG"))
        drawing.kind = kPreviewNothing;
    std::printf("kind %d\n", drawing.kind);
    for (const std::string& message : drawing.messages)
        std::printf("message %s\n", QByteArray::fromStdString(message).toPercentEncoding().constData());
    return 0;
}
