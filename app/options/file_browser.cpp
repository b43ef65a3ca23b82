#include "app/options/file_browser.h"

#include "app/files/paths.h"
#include "shared/cp1252.h"

#include <QFileDialog>

namespace relaywright {

namespace {

FileBrowserHandler& browserHandler()
{
    static FileBrowserHandler handler;
    return handler;
}

QString toQt(const std::string& text) { return QString::fromStdString(rw::cp1252::toUtf8(text)); }

struct SystemDialog {
    bool open;
    QString caption;
    QString filter;
};

SystemDialog systemDialogFor(int32_t mode)
{
    const QString allFiles = QStringLiteral(";;All Files [*.*] (*)");
    switch (mode) {
    case browsermode::kOpenProject:
        return {true, QStringLiteral(" Load A Project"), QStringLiteral("Ladder diagrams (*.lad *.LAD);;All files (*)")};
    case browsermode::kPlcIoModule: return {true, QStringLiteral(" Load PLC I/O Module"), "PLC I/O Files [*.PIO] (*.PIO *.pio)" + allFiles};
    case browsermode::kTerminalStrip: return {true, QStringLiteral(" Load Terminal Strip"), "Terminal Strip Files [*.TIO] (*.TIO *.tio)" + allFiles};
    case browsermode::kVariableSpeedDrive: return {true, QStringLiteral(" Load Variable Speed Drive"), "Variable Speed Drive Files [*.VIO] (*.VIO *.vio)" + allFiles};
    case browsermode::kSoftStarter: return {true, QStringLiteral(" Load Soft Starter"), "Soft Starter Files [*.SIO] (*.SIO *.sio)" + allFiles};
    default: return {false, QStringLiteral("Save Project As"), QStringLiteral("Ladder diagrams (*.lad *.LAD);;All files (*)")};
    }
}

FileBrowserAnswer askWithSystemDialog(QWidget* owner, const FileBrowserRequest& request)
{
    const std::string start = JoinPath(request.folder, request.name);
    const SystemDialog dialog = systemDialogFor(request.mode);
    const QString chosen = dialog.open
                               ? QFileDialog::getOpenFileName(owner, dialog.caption, toQt(start), dialog.filter)
                               : QFileDialog::getSaveFileName(owner, dialog.caption, toQt(start), dialog.filter);
    FileBrowserAnswer answer;
    if (chosen.isEmpty()) return answer;
    const PathParts parts = SplitPath(rw::cp1252::fromUtf8(chosen.toStdString()));
    answer.cancelled = false;
    answer.folder = parts.folder;
    answer.name = parts.file;
    return answer;
}

} // namespace

FileBrowserHandler SetFileBrowserHandler(FileBrowserHandler handler)
{
    return std::exchange(browserHandler(), std::move(handler));
}

void frmLoad::Setup(QWidget* owner, int32_t mode, const std::string& folder, const std::string& name,
                    int32_t disableToolWindows, int32_t allowEmpty)
{
    const FileBrowserRequest request{mode, folder, name, disableToolWindows, allowEmpty};
    const FileBrowserAnswer answer =
        browserHandler() ? browserHandler()(request) : askWithSystemDialog(owner, request);
    PRV_Cancel = answer.cancelled;
    PRV_RetPath = answer.folder;
    PRV_RetName = answer.name;
}

} // namespace relaywright
