// Times OpenDiagram of the generated 500 x 20 diagram (bench/large_diagram.h)
// in the started program, from the call to the first repaint of diagram
// window 0, beside a plain copy of the same file measured in the same run:
// open_diagram_bench [repeats]

#include "app/frame/diagram_loading.h"
#include "app/frame/message_box.h"
#include "app/frame/startup.h"
#include "app/mainwindow/main_window.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds from OpenDiagram to the first painted frame of window 0.
double openToFirstFrameMs(const std::string& path)
{
    relaywright::DiagramSurfaceWidget& window = relaywright::mainWindow()->picwindow(0);
    QEventLoop painted;
    window.onPainted = [&] { painted.quit(); };
    QElapsedTimer timer;
    timer.start();
    relaywright::OpenDiagram(path);
    window.update();
    QTimer::singleShot(5000, &painted, &QEventLoop::quit);
    painted.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    window.onPainted = nullptr;
    return ms;
}

double copyMs(const std::string& from, const std::string& to)
{
    QElapsedTimer timer;
    timer.start();
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    // Messages (a font this system lacks, say) are counted, never waited on.
    int messages = 0;
    relaywright::SetProgramMessageHandler([&](const relaywright::ProgramMessage& message) {
        ++messages;
        return relaywright::ProgramMessageAnswer{relaywright::messageDefaultResult(message.flags), 0};
    });
    auto environment = relaywright::StartupEnvironment::ofProcess(argc, argv);
    environment.setCurrentFolder = false;
    environment.arguments.clear(); // the repeat count is no file to open
    if (relaywright::InitializeProgram(environment) != relaywright::StartupResult::Ready) return 1;

    bench::buildLargeDiagram(500, 20);
    const std::string file = home.path().toStdString() + "/large.lad";
    const std::string copy = home.path().toStdString() + "/copy.lad";
    int32_t reserved = 0, error = 0;
    std::string errorText(255, ' ');
    SAVEDIAGRAM(file.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    if (error != 0) {
        std::fprintf(stderr, "open_diagram_bench: the diagram could not be saved (%d)\n", error);
        return 1;
    }

    std::vector<double> opens, copies;
    for (int i = 0; i < repeats; ++i) {
        copies.push_back(copyMs(file, copy));
        opens.push_back(openToFirstFrameMs(file));
    }
    std::printf("OpenDiagram of 500 x 20 (%ju bytes) to first frame: %.1f ms median of %d "
                "(reference: plain copy of the file %.2f ms)\n",
                static_cast<uintmax_t>(std::filesystem::file_size(file)), median(opens), repeats, median(copies));
    if (messages != 0) std::printf("(%d messages answered without a window)\n", messages);
    relaywright::UnloadMainWindow();
    return 0;
}
