// Starts the real program under an X server (xvfb-run) with a fresh data root,
// waits for the end of its start-up, takes a screenshot of the screen, checks
// that the diagram windows show what the engine drew, and closes the program
// the way a session end would (SIGTERM), expecting a clean exit.
//
// Usage: program_screenshot <relaywright> <output folder>

#include "app/records/colour_scheme_record.h"
#include "tests/app/first_start_answers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <vector>

namespace {

int fail(const char* what)
{
    std::fprintf(stderr, "program_screenshot: %s\n", what);
    return 1;
}

void waitMs(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

bool waitForLogLine(const QString& logPath, const QByteArray& line, QProcess& program, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs && program.state() == QProcess::Running) {
        QFile log(logPath);
        if (log.open(QIODevice::ReadOnly) && log.readAll().contains(line)) return true;
        waitMs(100);
    }
    return false;
}

// The deadline of a wait for the program: generous for a loaded two-core
// machine under the sanitizers, only ever reached when the test fails.
constexpr int kGenerousMs = 30000;

QImage screenshot()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

relaywright::ColorScheme defaultScheme()
{
    relaywright::ColorScheme scheme;
    relaywright::applyDefaultColorScheme(scheme);
    return scheme;
}

// The engine erases each diagram window's back buffer with the diagram
// background of the default scheme, draws the cell grid over it and copies
// it to the window: the background must fill most of the diagram windows
// on the screen (the second window may show another of its panes), and
// the grid's ink the rest. `report` prints what was found.
bool showsBackBuffers(const QImage& shot, QRgb background, bool report)
{
    // Rows without background (the window toolbar panels between the two
    // windows) do not count towards the area, nor columns where the grey is
    // only a stray pixel of the furniture.
    std::vector<int> perColumn(static_cast<size_t>(shot.width()));
    int rowsWithBackground = 0;
    for (int y = 0; y < shot.height(); ++y) {
        bool rowHasBackground = false;
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == background) {
                ++perColumn[static_cast<size_t>(x)];
                rowHasBackground = true;
            }
        if (rowHasBackground) ++rowsWithBackground;
    }
    QRect box;
    long long matching = 0;
    for (int x = 0; x < shot.width(); ++x) {
        const int count = perColumn[static_cast<size_t>(x)];
        if (count * 4 < rowsWithBackground) continue;
        box |= QRect(x, 0, 1, rowsWithBackground);
        matching += count;
    }
    if (report)
        std::printf("diagram background %06X: %lld pixels in %dx%d at %d,%d\n", background & 0xFFFFFF, matching,
                    box.width(), box.height(), box.x(), box.y());
    const long long area = static_cast<long long>(box.width()) * rowsWithBackground;
    return box.width() >= 400 && box.height() >= 300 && matching * 10 >= area * 6 && matching * 100 <= area * 99;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 3) return fail("usage: program_screenshot <relaywright> <output folder>");
    const QString programPath = QString::fromLocal8Bit(argv[1]);
    const QString outputFolder = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outputFolder);

    QTemporaryDir home;
    if (!home.isValid()) return fail("no temporary folder");
    relaywright::testing::answerFirstStartQuestions(home.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(programPath, {});
    if (!program.waitForStarted(10000)) return fail("the program did not start");

    const QString dataRoot = home.path() + QStringLiteral("/Documents/ZPK Software/Relaywright");
    const QString log = dataRoot + QStringLiteral("/Program Files/Relaywright Startup Log.txt");
    if (!waitForLogLine(log, "Intialize completed", program, 60000)) {
        program.kill();
        return fail("the start-up log never reached \"Intialize completed\"");
    }
    // The first frames reach the screen when the machine gets to them: the
    // screen is looked at again until the windows show the back buffers, or
    // a deadline generous for a loaded machine passes.
    const relaywright::ColorScheme scheme = defaultScheme();
    const QRgb background = qRgb(scheme.Background & 0xFF, (scheme.Background >> 8) & 0xFF,
                                 (scheme.Background >> 16) & 0xFF);
    QElapsedTimer looking;
    looking.start();
    QImage shot = screenshot();
    while (!showsBackBuffers(shot, background, false) && looking.elapsed() < kGenerousMs &&
           program.state() == QProcess::Running) {
        waitMs(200);
        shot = screenshot();
    }
    shot.save(outputFolder + QStringLiteral("/program_screenshot.png"));
    if (!showsBackBuffers(shot, background, true)) {
        program.kill();
        return fail("the diagram windows do not show the engine's back buffers");
    }

    program.terminate();
    if (!program.waitForFinished(kGenerousMs)) {
        program.kill();
        return fail("the program did not close on SIGTERM");
    }
    if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        return fail("the program did not end cleanly");
    return 0;
}
