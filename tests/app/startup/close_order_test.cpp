// The order of a close's calls on the disk: the whole program started in a
// fresh home and unloaded as main() unloads it writes the settings files
// before it deletes anything in its temporary folder (and so before it
// waits for the recovery copy's worker, which comes between): on a slow
// home a logout's SIGKILL that cuts the close short should find the
// settings written. The calls are seen in their order by one inotify
// instance watching both folders.

#include "app/files/app_folders.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "app/startup/shut_down.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace relaywright {
namespace {

namespace fs = std::filesystem;

// What the close did, in order: 'S' a settings file written, 'T' a file of
// the temporary folder deleted.
std::string callsInOrder(int notify, int settingsWatch)
{
    std::string calls;
    alignas(inotify_event) std::array<char, 64 * 1024> buffer{};
    for (ssize_t got; (got = ::read(notify, buffer.data(), buffer.size())) > 0;)
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            calls += event->wd == settingsWatch ? 'S' : 'T';
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    return calls;
}

TEST(CloseOrder, TheSettingsAreWrittenBeforeTheTemporaryFolderIsCleanedUp)
{
    program_test::ProgramInHome program;
    testing::MessageRecorder messages;
    ASSERT_NE(program.start(), nullptr);
    const fs::path settings = fs::path(SettingsFolder());
    const fs::path temp = fs::path(appFolders().temporary);
    std::ofstream(temp / "left.tmp") << "a temporary file of this run";
    programSettings().app.AutoSaveDelay += 1; // a setting the session changed

    const int notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(notify, 0);
    const int settingsWatch = ::inotify_add_watch(notify, settings.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    ASSERT_GE(settingsWatch, 0);
    ASSERT_GE(::inotify_add_watch(notify, temp.c_str(), IN_DELETE), 0);
    MainWindowUnload(); // what main() runs once the event loop has ended
    const std::string calls = callsInOrder(notify, settingsWatch);
    ::close(notify);
    program.stop();

    ASSERT_NE(calls.find('S'), std::string::npos) << "no settings file written";
    ASSERT_NE(calls.find('T'), std::string::npos) << "nothing deleted in the temporary folder";
    EXPECT_LT(calls.rfind('S'), calls.find('T')) << calls;
}

} // namespace
} // namespace relaywright
