// rw16pv: the file browser's preview helper, a process of its own whose
// engine is the preview copy (preview_drawing.h). The browser starts it with
// an argument list (never through a shell):
//     rw16pv <program folder> <data root> <temp folder> <picture>
// It sets its engine up and prints "ready", warms its drawing up with a
// diagram of its own unless a request is already waiting (and stops
// warming up, between two of its steps, when one comes), then serves
// requests from standard input, one after the other, for as long as the
// browser keeps it:
// a request is a line with the file's path (the file system's bytes,
// percent-encoded) and a line "<width> <height>", the box in pixels. So the
// browser can start the helper before a file is selected, hand it each file
// as it is selected and count a run's time from "ready". For each request it
// first removes what earlier runs left in its temporary folder (only what
// appeared there since it started), draws the file fitted to the box, writes
// the drawing to <picture> (preview_report.h; nothing when it drew nothing)
// and prints "kind <n>", then one line "message <text>" for each message the
// browser is to show (the code-page text percent-encoded), and last "end":
// the report is whole. Input that ends (or breaks off) before a request ends
// the helper quietly.

#include "app/files/paths.h"
#include "app/options/preview_drawing.h"
#include "app/options/preview_report.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>

#include <malloc.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr int kLargestHeapBlock = 32 << 20; // glibc's bound: larger blocks are mapped apart
constexpr int kKeptMemory = 256 << 20;      // what the heap may keep unused
constexpr size_t kReserve = 24 << 20;       // a large diagram's tables, the picture and its copies

// The memory the previews use is taken from the system at start, all pages
// at once, and kept for every run: a first touch of each page one by one
// (a page fault a page) costs more than the whole load of a large diagram
// where page faults are dear (in a virtual machine). Freed, the block stays
// in the heap for the runs' tables and pictures.
void reserveHeap()
{
    ::mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    ::mallopt(M_TRIM_THRESHOLD, kKeptMemory);
    void* block = std::malloc(kReserve);
    if (block == nullptr) return;
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + kReserve) & ~(page - 1);
    // Where the system cannot fill pages ahead, they come at their first touch.
    (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
    std::free(block);
}

std::set<fs::path> entriesOf(const fs::path& folder)
{
    std::set<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.insert(it->path());
    return entries;
}

// Removes what appeared in `folder` since `kept` was listed.
void removeLeftovers(const fs::path& folder, const std::set<fs::path>& kept)
{
    for (const fs::path& entry : entriesOf(folder)) {
        std::error_code ignored;
        if (!kept.contains(entry)) fs::remove_all(entry, ignored);
    }
}

bool inputWaiting()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return ::poll(&input, 1, 0) > 0;
}

// The next request; false when the input ends first.
bool readRequest(relaywright::PreviewRequest& request)
{
    std::string file, size;
    if (!std::getline(std::cin, file) || !std::getline(std::cin, size)) return false;
    request.width = request.height = 0;
    std::sscanf(size.c_str(), "%d %d", &request.width, &request.height);
    // not a program text: the browser's own bytes of the file selected
    const fs::path onDisk(QByteArray::fromPercentEncoding(QByteArray::fromStdString(file)).toStdString());
    // Its text reaches that very file, not a twin whose name reads the same.
    relaywright::chooseFileSystemPath(onDisk);
    request.file = relaywright::fromFileSystemPath(onDisk);
    return true;
}

// Written whole under another name and renamed into place: the browser
// shows the last picture from the file it mapped, which stays as it was.
bool writePicture(const QImage& image, const char* path)
{
    const std::string written = std::string(path) + ".new";
    QFile file(QFile::decodeName(written.c_str()));
    const QByteArray bytes = relaywright::encodeHelperPicture(image);
    const bool whole = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
                       file.flush();
    file.close();
    // not a program text: the browser's own bytes of the path, as the helper was given them
    return whole && std::rename(written.c_str(), path) == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    reserveHeap();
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
    const fs::path tempFolder = toFileSystemPath(request.tempFolder);
    const std::set<fs::path> before = entriesOf(tempFolder);
    const bool prepared = PrepareEngineForPreview(request);
    // The browser counts the run's time from here.
    std::printf("ready\n");
    std::fflush(stdout);
    // Until the first request comes (a helper started late, on a loaded
    // machine, finds it waiting and serves it at once).
    if (prepared && !inputWaiting()) {
        const QImage picture = WarmUpPreview(request, inputWaiting);
        if (!picture.isNull()) writePicture(picture, argv[4]);
        removeLeftovers(tempFolder, before);
    }

    while (readRequest(request)) {
        removeLeftovers(tempFolder, before);
        PreviewDrawing drawing;
        if (prepared) drawing = DrawFilePreview(request);
        if (!drawing.image.isNull() && !writePicture(drawing.image, argv[4])) drawing.kind = kPreviewNothing;
        std::printf("kind %d\n", drawing.kind);
        for (const std::string& message : drawing.messages)
            std::printf("message %s\n", QByteArray::fromStdString(message).toPercentEncoding().constData());
        std::printf("end\n");
        std::fflush(stdout);
    }
    // Nothing of this process needs tearing down.
    std::_Exit(0);
}
