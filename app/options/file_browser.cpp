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

FileBrowserAnswer askWithSystemDialog(QWidget* owner, const FileBrowserRequest& request)
{
    const std::string start = JoinPath(request.folder, request.name);
    const QString filter = QStringLiteral("Ladder diagrams (*.lad *.LAD);;All files (*)");
    const QString chosen =
        request.mode == browsermode::kOpenProject
            ? QFileDialog::getOpenFileName(owner, QStringLiteral(" Load A Project"), toQt(start), filter)
            : QFileDialog::getSaveFileName(owner, QStringLiteral("Save Project As"), toQt(start), filter);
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
