/*
 * Holds the caller while another program's save shows at a file, yet keeps the interface alive. A
 * detached thread does the looking and reports through shared atomic flags, while a local event
 * loop polls them and, if the wait lasts, shows a window with a progress bar and Cancel.
 * Cancelling leaves the loop at once without joining the thread, so the flags are owned jointly by
 * both sides.
 */
#include "app/project/save_shown_wait.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/program_window.h"
#include "app/dialogs/progress_window.h"
#include "app/files/paths.h"
#include "shared/detached_work.h"
#include "shared/writer/file_read.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <sys/fsuid.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>

namespace relaywright {

namespace {

constexpr int kPollMs = 10;

// What the looks' thread and the waiting interface share; the thread may
// outlive the wait (cancelled while a look is held up by the home).
struct SharedWait {
    // Set by the interface to call off the looks; the other three flags carry news back from their
    // thread.
    std::atomic<bool> cancelled{false};
    std::atomic<bool> found{false};
    std::atomic<bool> done{false};
    std::atomic<bool> noneShown{false};
};

// The window of a wait that lasts: the wait's time on its bar and Cancel.
std::unique_ptr<frmStatusBar> waitWindow()
{
    constexpr int32_t kStyle = 4, kWidthTwips = 6000;
    constexpr int kTextEntry = 6, kFillEntry = 5, kBackEntry = 4;
    auto window = std::make_unique<frmStatusBar>(programWindow());
    window->SetCaption("Opening the Diagram");
    window->SetStyle(kStyle);
    window->SetWidth(kWidthTwips);
    window->SetTextColor(InterfaceColor(kTextEntry));
    window->SetFillColor(InterfaceColor(kFillEntry));
    window->SetBackColor(InterfaceColor(kBackEntry));
    window->Label1->setText(QStringLiteral("Another program is saving the file: waiting for its save to end."));
    window->SetButtonCaption("Cancel");
    window->SetCurrentValue(0, 0);
    window->CenterForm(programWindow());
    window->SetFormVisible(true, 0, nullptr);
    return window;
}

} // namespace

bool WaitForAnotherProgramsSave(const std::string& path)
{
    const std::filesystem::path file = toFileSystemPath(path);
    if (!rw::saveMayShowAt(file)) return false;
    const auto wait = std::make_shared<SharedWait>();
    // The looks judge as this thread's reads do (each thread has its own file-system user).
    const auto user = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
    // No valid id is -1, so these calls change nothing and return the ids in force.
    const auto group = static_cast<gid_t>(::setfsgid(static_cast<gid_t>(-1)));
    rw::runDetached([wait, file, user, group] {
        ::setfsgid(group);
        ::setfsuid(user);
        // Stored before done, so a poll that sees done set also sees the final result.
        wait->noneShown = rw::waitWhileSaveShown(file, wait->cancelled, &wait->found);
        wait->done = true;
    });
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer waited;
    std::unique_ptr<frmStatusBar> window;
    const auto cancel = [&] {
        wait->cancelled = true;
        loop.quit();
    };
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Because the flag is polled, a thread that finishes before the loop starts is still
        // noticed at the first tick.
        if (wait->done) return loop.quit();
        // A wait that ends before the delay passes without a window.
        if (!window && wait->found && waited.elapsed() >= kSaveShownWindowDelayMs) {
            window = waitWindow();
            QObject::connect(window->Command1, &QPushButton::clicked, &loop, cancel);
        }
        // The elapsed time is capped at the longest wait, so the bar stops at 100; a quarter of
        // that wait gives 25.
        if (window)
            window->SetCurrentValue(
                static_cast<float>(100 * std::min<qint64>(waited.elapsed(), rw::kSaveShownWaitMilliseconds) /
                                   rw::kSaveShownWaitMilliseconds),
                0);
    });
    waited.start();
    poll.start(kPollMs);
    loop.exec();
    if (window) window->Unload();
    // After Cancel the thread may still be held up, with done unset, and the answer is then false;
    // true needs looks that finished with a true result.
    return wait->done && wait->noneShown;
}

} // namespace relaywright
