#include "app/editing/paste_status.h"

#include "app/controls/command_bar_services.h"
#include "app/editing/copy_data_file.h"
#include "app/editing/copy_selection.h"
#include "app/files/paths.h"
#include "platform/user/user.h"
#include "shared/file_header.h"

#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QTimer>

#include <array>
#include <filesystem>
#include <fstream>

namespace relaywright {

namespace {

constexpr int32_t kPasteStatusIntervalMs = 3000;

bool mouseButtonHeld()
{
    for (const int key : {user::VK_LBUTTON, user::VK_RBUTTON, user::VK_MBUTTON})
        if ((static_cast<uint16_t>(user::GetAsyncKeyState(key)) & 0x8000) != 0) return true;
    return false;
}

// The paste-status check: while it is on, a change in the clipboard file's
// folder (another instance copying) reads the header again; a read put off by
// a held mouse button is tried again by `timerPasteStatus` (3 s, one shot).
// Nothing ticks while nothing changes.
struct PasteStatusWatch {
    QPointer<QFileSystemWatcher> watcher;
    QPointer<QTimer> timerPasteStatus;
    bool tag = false; // set at start-up while the clipboard held nothing
};

PasteStatusWatch& pasteStatusWatch()
{
    static PasteStatusWatch watch;
    return watch;
}

// Both made on first use, with the application as their owner.
PasteStatusWatch& pasteStatusObjects()
{
    PasteStatusWatch& watch = pasteStatusWatch();
    if (!watch.timerPasteStatus) {
        watch.timerPasteStatus = new QTimer(QCoreApplication::instance());
        watch.timerPasteStatus->setObjectName(QStringLiteral("timerPasteStatus"));
        watch.timerPasteStatus->setInterval(kPasteStatusIntervalMs);
        watch.timerPasteStatus->setSingleShot(true);
        QObject::connect(watch.timerPasteStatus, &QTimer::timeout, [] { UpdatePasteStatus(false); });
    }
    if (!watch.watcher) {
        watch.watcher = new QFileSystemWatcher(QCoreApplication::instance());
        QObject::connect(watch.watcher, &QFileSystemWatcher::directoryChanged, [] { UpdatePasteStatus(false); });
    }
    return watch;
}

void stopPasteStatusWatch()
{
    PasteStatusWatch& watch = pasteStatusObjects();
    watch.timerPasteStatus->stop();
    if (!watch.watcher->directories().isEmpty()) watch.watcher->removePaths(watch.watcher->directories());
}

} // namespace

void UpdatePasteStatus(bool force)
{
    if (!force && mouseButtonHeld()) {
        pasteStatusObjects().timerPasteStatus->start();
        return;
    }
    std::error_code error;
    const std::filesystem::path file = toFileSystemPath(copyDataFilePath());
    if (!std::filesystem::is_regular_file(file, error) || std::filesystem::file_size(file, error) == 0 || error)
        return;
    std::ifstream in(file, std::ios::binary);
    std::array<uint8_t, rw::FileHeader::kSize> bytes{};
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return; // a file shorter than its header says nothing yet
    stopPasteStatusWatch();
    const int32_t kind = rw::FileHeader::decode(bytes)->reserved;
    clipboardState().PasteContentKind = kind >= kCopyObjects && kind <= kCopyCellsAndObjects ? kind : 0;
    UpdateInterfaceState(-1, 0);
}

void StartPasteStatusCheck()
{
    UpdatePasteStatus(true);
    if (clipboardState().PasteContentKind != 0) return;
    pasteStatusWatch().tag = true;
    UpdateInterfaceState(-1, 0);
}

void UpdatePasteStatusTimer(bool allowed)
{
    stopPasteStatusWatch();
    PasteStatusWatch& watch = pasteStatusWatch();
    if (allowed && watch.tag && clipboardState().PasteContentKind == 0)
        watch.watcher->addPath(toQtPath(cFileIO::GetParentFolderName(copyDataFilePath())));
}

void ResetPasteStatusCheck()
{
    stopPasteStatusWatch();
    pasteStatusWatch().tag = false;
}

bool PasteStatusCheckActive()
{
    const PasteStatusWatch& watch = pasteStatusWatch();
    return (watch.watcher && !watch.watcher->directories().isEmpty()) ||
           (watch.timerPasteStatus && watch.timerPasteStatus->isActive());
}

} // namespace relaywright
