// The unload's ESC cancel request: from the unload on, the engine's ESC
// poll reads the key as held (also after the key state is reset when the
// window loses the focus), while no window receives a key event.

#include "app/settings/program_state.h"
#include "app/settings/settings.h"
#include "app/startup/shut_down.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "tests/app/program_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

namespace relaywright {
namespace {

class KeyEventCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) ++count;
        return false;
    }
};

TEST(ShutDown, TheUnloadHoldsEscForPollingLoopsWithoutAKeyEvent)
{
    const program_test::TestFolders t = program_test::prepareProgramTest("shut_down_");
    program_test::useFolders(t);
    programState() = ProgramState{}; // a start-up that never completed: no settings written
    programSettings() = ProgramSettings{};
    user::ResetKeyState();
    ASSERT_EQ(GETESCKEY(), 0);

    QLineEdit focused;
    focused.show();
    focused.setFocus();
    KeyEventCounter keys;
    qApp->installEventFilter(&keys);
    MainWindowUnload();
    QApplication::processEvents();
    qApp->removeEventFilter(&keys);

    EXPECT_EQ(GETESCKEY(), 1);
    user::ResetKeyState(); // the hidden main window lost the focus
    EXPECT_EQ(GETESCKEY(), 1);
    EXPECT_EQ(keys.count, 0);
    EXPECT_TRUE(focused.text().isEmpty());
    user::SetEscapeCancelRequest(false);
    EXPECT_EQ(GETESCKEY(), 0);
}

} // namespace
} // namespace relaywright
