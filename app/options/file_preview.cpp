#include "app/options/file_preview.h"

#include "app/dialogs/message_box.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/options/preview_report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/prctl.h>

#include <csignal>

namespace relaywright {
namespace {

const QString kPictureName = QStringLiteral("preview.pic");
// The helper's first line: its engine is set up and it reads its request.
const QByteArray kReadyLine = QByteArrayLiteral("ready\n");
// The helper's last line: its report is whole.
const QByteArray kEndLine = QByteArrayLiteral("\nend\n");
// How many runs' time a helper still setting its engine up when handed its file may take more.
constexpr int kSetUpTimeouts = 6;

QString helperProgram()
{
    const QString& program = previewHelper().program;
    return program.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/rw16pv") : program;
}

QString programFolder() { return QCoreApplication::applicationDirPath(); }

// The folder the private temporary folders are made in: the program's own.
QString temporaryBase()
{
    const std::string& folder = appFolders().temporary;
    return !folder.empty() && QFileInfo(toQtPath(folder)).isDir() ? toQtPath(folder) : QDir::tempPath();
}

} // namespace

PreviewHelper& previewHelper()
{
    static PreviewHelper helper;
    return helper;
}

FilePreviewPane::FilePreviewPane(QWidget* parent) : QWidget(parent)
{
    start_.setSingleShot(true);
    start_.setInterval(0);
    QObject::connect(&start_, &QTimer::timeout, this, [this] { startHelper(); });
    timeout_.setSingleShot(true);
    QObject::connect(&timeout_, &QTimer::timeout, this, [this] { stopCurrentRun(); });
}

// Helpers still ending are reaped without a word to the pane being
// destroyed (each was killed by ReleasePreview, so none keeps it waiting).
FilePreviewPane::~FilePreviewPane()
{
    ReleasePreview();
    for (QProcess* process : findChildren<QProcess*>()) {
        QObject::disconnect(process, nullptr, this, nullptr);
        process->kill();
        process->waitForFinished();
        delete process;
    }
}

void FilePreviewPane::PreviewFile(const std::filesystem::path& file)
{
    previewedFile_ = fromFileSystemPath(file);
    previewedOnDisk_ = file;
    kind_ = 0;
    picture_ = QImage();
    pictureSize_ = QSize();
    reportMessages_ = true;
    update();
    // A selection goes to the helper at once, not after the browser has
    // repainted for it; the layout's redraws wait for the layout to settle.
    start_.stop();
    startHelper();
}

void FilePreviewPane::DrawPreview()
{
    update();
    if (previewedFile_.empty()) return;
    const QSize size = this->size() * devicePixelRatioF();
    const bool drawn = !picture_.isNull() && pictureSize_ == size;
    const bool coming = current_.process && currentSize_ == size;
    if (!drawn && !coming) start_.start();
}

void FilePreviewPane::ReleasePreview()
{
    released_ = true;
    start_.stop();
    stopCurrentRun();
    if (QProcess* process = std::exchange(waiting_, {}).process) process->kill();
    previewedFile_.clear();
    previewedOnDisk_.clear();
    kind_ = 0;
    picture_ = QImage();
    pictureSize_ = QSize();
    privateFolder_.reset();
}

void FilePreviewPane::StartHelperEarly()
{
    released_ = false;
    startWaitingHelper();
}

void FilePreviewPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    StartHelperEarly();
}

void FilePreviewPane::stopCurrentRun()
{
    timeout_.stop();
    if (QProcess* process = std::exchange(current_, {}).process) process->kill();
}

QString FilePreviewPane::runFolder()
{
    if (!privateFolder_ || !privateFolder_->isValid())
        privateFolder_ = std::make_unique<QTemporaryDir>(temporaryBase() + QStringLiteral("/preview-XXXXXX"));
    if (!privateFolder_->isValid()) return {};
    const QString folder = privateFolder_->filePath(QStringLiteral("run%1").arg(++folders_));
    return QDir().mkdir(folder) ? folder : QString();
}

// One helper serves the selections one after the other; it is started
// before the first, so it has set its engine up by then.
void FilePreviewPane::startWaitingHelper()
{
    if (waiting_.process || released_) return;
    const QString folder = runFolder();
    if (folder.isEmpty()) return;
    auto* process = new QProcess(this);
    process->setProgram(helperProgram());
    process->setArguments(
        {programFolder(), toQtPath(appFolders().dataRoot), folder, folder + QLatin1Char('/') + kPictureName});
    process->setStandardErrorFile(QProcess::nullDevice());
    // The helper ends with the program, whatever way the program ends.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    QObject::connect(process, &QProcess::finished, this, [this, process, folder] { helperEnded(process, folder); });
    QObject::connect(process, &QProcess::errorOccurred, this, [this, process, folder](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) helperEnded(process, folder);
    });
    QObject::connect(process, &QProcess::readyReadStandardOutput, this, [this, process] { helperSpoke(process); });
    waiting_ = HelperRun{process, folder, {}, false};
    process->start();
}

// The helper's output so far is kept; its first line says its engine is set
// up, from when the run's time counts; the current run's last line, that
// its report is whole.
void FilePreviewPane::helperSpoke(QProcess* process)
{
    HelperRun* run = waiting_.process == process ? &waiting_ : current_.process == process ? &current_ : nullptr;
    if (run == nullptr) return;
    run->output += process->readAllStandardOutput();
    if (run == &current_ && run->output.endsWith(kEndLine)) {
        takeReport();
        return;
    }
    if (run->ready || !run->output.startsWith(kReadyLine)) return;
    run->ready = true;
    if (run == &current_) timeout_.start(previewHelper().timeoutMs);
}

void FilePreviewPane::startHelper()
{
    stopCurrentRun();
    const QSize size = this->size() * devicePixelRatioF();
    if (previewedFile_.empty() || size.isEmpty()) return;
    startWaitingHelper();
    if (!waiting_.process) return;
    ++runs_;
    current_ = std::exchange(waiting_, {});
    currentSize_ = size;
    currentReports_ = std::exchange(reportMessages_, false);
    current_.process->write(QByteArray::fromStdString(previewedOnDisk_.native()).toPercentEncoding() + '\n' +
                            QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height()) + '\n');
    // Into the pipe now, not when the event loop next looks (a helper still
    // starting, or a full pipe, gets it from the event loop).
    if (current_.process->state() == QProcess::Running) current_.process->waitForBytesWritten(0);
    // A helper still setting its engine up gets longer; its drawing then gets the run's time.
    timeout_.start(current_.ready ? previewHelper().timeoutMs : kSetUpTimeouts * previewHelper().timeoutMs);
}

// A helper ended: one waiting, or one whose run a newer selection, a new
// size or the timeout ended, is only cleared away; the current run's helper
// ended before its report was whole reports what it said.
void FilePreviewPane::helperEnded(QProcess* process, const QString& folder)
{
    process->deleteLater();
    if (process == waiting_.process) waiting_ = {};
    if (process == current_.process) takeReport();
    QDir(folder).removeRecursively();
}

// The helper of a run that reported waits for the next selection while it
// runs; else (or when one waits already) a helper is started for it.
void FilePreviewPane::keepWaiting(HelperRun run)
{
    const bool running = run.process->state() == QProcess::Running;
    if (running && !waiting_.process && !released_) {
        run.output.clear();
        waiting_ = std::move(run);
        return;
    }
    if (running) run.process->closeWriteChannel(); // its input ends, and so does it
    startWaitingHelper();
}

// The current run's picture and messages are taken; its helper, still
// running, waits for the next selection, else a new one is started.
void FilePreviewPane::takeReport()
{
    HelperRun run = std::exchange(current_, {});
    timeout_.stop();
    run.output += run.process->readAllStandardOutput();
    QImage picture = mapHelperPicture(run.folder + QLatin1Char('/') + kPictureName);
    const HelperReport result = readHelperReport(run.output);
    keepWaiting(std::move(run));
    if (!picture.isNull()) {
        picture.setDevicePixelRatio(devicePixelRatioF());
        picture_ = picture;
        pictureSize_ = currentSize_;
        kind_ = result.kind;
        update();
    }
    if (currentReports_)
        for (const std::string& message : result.messages)
            ShowMessageBoxSimple(message, msgbox::kOk, msgbox::kIconWarning, 0, kProgramTitle, window());
}

void FilePreviewPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!picture_.isNull()) painter.drawImage(QPoint(0, 0), picture_);
}

} // namespace relaywright
