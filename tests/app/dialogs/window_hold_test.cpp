// A held window is disabled only once events run, enabled again when the hold
// ends, and left to the outer hold when holds nest.

#include "app/dialogs/window_hold.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <memory>
#include <vector>

namespace relaywright {
namespace {

// A window's side that records each change asked of it.
struct RecordedWindow {
    bool enabled = true;
    std::vector<bool> changes;
    WindowHold::Window side()
    {
        return {[this] { return enabled; },
                [this](bool e) {
                    enabled = e;
                    changes.push_back(e);
                }};
    }
};

TEST(WindowHold, TheWindowIsDisabledOnlyOnceEventsRun)
{
    RecordedWindow quiet;
    { WindowHold hold(quiet.side()); }
    EXPECT_TRUE(quiet.changes.empty()) << "no events ran";

    RecordedWindow window;
    {
        WindowHold hold(window.side());
        QCoreApplication::processEvents();
        EXPECT_EQ(window.changes, (std::vector<bool>{false}));
        QCoreApplication::processEvents();
        hold.release();
        EXPECT_EQ(window.changes, (std::vector<bool>{false, true}));
    }
    EXPECT_EQ(window.changes, (std::vector<bool>{false, true})) << "released once";

    RecordedWindow disabled;
    disabled.enabled = false;
    {
        WindowHold hold(disabled.side());
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(disabled.changes.empty()) << "a disabled window stays as it was";
}

TEST(WindowHold, AnInnerHoldLeavesTheWindowToTheOuterOne)
{
    RecordedWindow window;
    {
        WindowHold outer(window.side());
        {
            WindowHold inner(window.side());
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(window.changes, (std::vector<bool>{false})) << "still held by the outer step";
    }
    EXPECT_EQ(window.changes, (std::vector<bool>{false, true}));

    // After both, a new hold is the outermost again.
    RecordedWindow next;
    {
        WindowHold hold(next.side());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(next.changes, (std::vector<bool>{false, true}));
}

TEST(WindowHold, AWidgetGoneBeforeTheHoldEndsIsLeftAlone)
{
    auto widget = std::make_unique<QWidget>();
    WindowHold hold(widget.get());
    QCoreApplication::processEvents();
    EXPECT_FALSE(widget->isEnabled());
    widget.reset();
    hold.release();
}

} // namespace
} // namespace relaywright
