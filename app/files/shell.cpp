/*
 * Opens files, folders and addresses, starts programs, and holds two timing helpers. A text is
 * first sorted into an address, a local program or another local target; programs go to QProcess,
 * the rest to the desktop's handler through QDesktopServices. ShellExecuteOpen acts on what it is
 * given at once, while OpenHyperlinkTarget has classifyHyperlinkTarget narrow the target and asks
 * its caller before a program starts. Waits run in a local event loop, so events are still handled
 * meanwhile.
 */
#include "app/files/shell.h"

#include <cerrno>
#include <signal.h>
#include <cmath>
#include <thread>

#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "app/files/paths.h"
#include "app/text/qt_text.h"
#include "platform/user/user.h"
#include "shared/le_codec.h"

namespace relaywright {

namespace {

// "scheme:..." with a scheme of two or more letters is an address
// (http:, https:, mailto:, ftp:, file:).
bool isAddress(const QString& target)
{
    // At least one character must follow the first letter, so "C:" is no address while "mailto:"
    // is; a file name such as "notes:1" counts as an address too.
    static const QRegularExpression kScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return kScheme.match(target).hasMatch();
}

// An address as it is, anything else as the local file it names.
QUrl desktopUrl(const std::string& trimmed)
{
    const QString text = toQt(trimmed);
    return isAddress(text) ? QUrl(text) : QUrl::fromLocalFile(QFileInfo(toQtPath(trimmed)).absoluteFilePath());
}

bool isProgram(const QFileInfo& file)
{
    // Folders usually carry the execute permission as well, so isFile keeps them from counting as
    // programs.
    return file.isFile() && file.isExecutable();
}

bool isWebOrMailScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp") ||
           scheme == QLatin1String("mailto");
}

LinkTarget localLinkTarget(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists()) return {};
    return {isProgram(file) ? LinkTargetKind::Program : LinkTargetKind::File, file.absoluteFilePath().toStdString()};
}

int32_t runProgram(const QString& program, const QStringList& arguments, bool wait,
                   const std::function<void(int64_t)>& started = {})
{
    if (!wait) return QProcess::startDetached(program, arguments) ? kShellProcessStarted : ENOEXEC;
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    if (!process.waitForStarted()) return ENOEXEC;
    if (started) started(process.processId());
    // A program that ended before this point has already sent its finished signal, and a quit sent
    // to a loop not yet running is lost: without this test exec would never return.
    if (process.state() != QProcess::NotRunning) loop.exec();
    return kShellProcessStarted;
}

} // namespace

int32_t ShellExecuteOpen(std::string_view file, std::string_view parameters, bool wait)
{
    const std::string trimmed = rw::le::trim(file);
    if (trimmed.empty()) return ENOENT;
    if (!isAddress(toQt(trimmed))) {
        const QFileInfo local(toQtPath(trimmed));
        if (!local.exists()) return ENOENT;
        if (isProgram(local)) {
            // Split by quotes and blanks, with no shell between: a "b c" gives the two arguments a
            // and b c.
            const QStringList arguments = QProcess::splitCommand(toQt(parameters));
            return runProgram(local.absoluteFilePath(), arguments, wait);
        }
    }
    return QDesktopServices::openUrl(desktopUrl(trimmed)) ? kShellNoProcess : ENOEXEC;
}

int32_t RunProgramAndWait(std::string_view program, const std::vector<std::string>& arguments,
                          const std::function<void(int64_t)>& started)
{
    const QFileInfo file(toQtPath(program));
    if (!file.exists()) return ENOENT;
    if (!isProgram(file)) return ENOEXEC;
    QStringList list;
    for (const std::string& argument : arguments) list.append(toQt(argument));
    return runProgram(file.absoluteFilePath(), list, true, started);
}

void EndProgram(int64_t processId)
{
    // For kill, zero and negative numbers mean process groups or every process, so only a positive
    // number passes.
    if (processId > 0) ::kill(static_cast<pid_t>(processId), SIGKILL);
}

LinkTarget classifyHyperlinkTarget(std::string_view trimmedTarget)
{
    const QString target = toQt(trimmedTarget);
    if (target.isEmpty()) return {};
    if (isAddress(target)) {
        const QUrl url(target, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid()) return {};
        if (scheme == QLatin1String("file")) return url.isLocalFile() ? localLinkTarget(url.toLocalFile()) : LinkTarget{};
        // A mailto address has no host, so only the other schemes must name one.
        if (!isWebOrMailScheme(scheme) || (scheme != QLatin1String("mailto") && url.host().isEmpty())) return {};
        return {LinkTargetKind::Address, url.toString().toStdString()};
    }
    if (target.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return classifyHyperlinkTarget("http://" + std::string(trimmedTarget));
    if (const LinkTarget local = localLinkTarget(target); local.kind != LinkTargetKind::Unknown) return local;
    if (!target.contains(QLatin1Char('/')))
        if (const QString program = QStandardPaths::findExecutable(target); !program.isEmpty())
            return {LinkTargetKind::Program, program.toStdString()};
    return {};
}

int32_t OpenHyperlinkTarget(std::string_view target, const std::function<bool(const std::string& name)>& mayStart)
{
    const LinkTarget link = classifyHyperlinkTarget(rw::le::trim(target));
    const QString opened = QString::fromStdString(link.opened);
    switch (link.kind) {
    case LinkTargetKind::Address: return QDesktopServices::openUrl(QUrl(opened)) ? 0 : -1;
    case LinkTargetKind::File: return QDesktopServices::openUrl(QUrl::fromLocalFile(opened)) ? 0 : -1;
    case LinkTargetKind::Program: {
        const QFileInfo program(opened); // not a program text: the UTF-8 path Qt found the program at
        // A refusal, or no mayStart at all, starts nothing yet answers 0; -1 is left for unknown
        // targets and failed openings.
        if (!mayStart || !mayStart(fromQt(program.fileName()))) return 0;
        return runProgram(program.absoluteFilePath(), {}, false) == kShellProcessStarted ? 0 : -1;
    }
    case LinkTargetKind::Unknown: break;
    }
    return -1;
}

void WaitSeconds(float seconds)
{
    // Written as a negated comparison so that NaN returns here too, like zero and negative values.
    if (!(seconds > 0)) return;
    QEventLoop loop;
    // Rounded up, so a short wait never becomes none: 0.0004 seconds gives 1 millisecond.
    QTimer::singleShot(static_cast<int>(std::ceil(seconds * 1000.0f)), &loop, &QEventLoop::quit);
    loop.exec();
}

uint32_t GetNextTickCount(int64_t previous)
{
    uint32_t tick = user::GetTickCount();
    // A negative previous means there is no earlier tick to differ from; otherwise this spins,
    // yielding, until the count changes.
    while (previous > -1 && tick == previous) {
        std::this_thread::yield();
        tick = user::GetTickCount();
    }
    return tick;
}

} // namespace relaywright
