// No exception leaves an export of the engine (shared/export_boundary.h): the
// exports reached through librw16.so run behind their guards.

#include "engine/rw16.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

TEST(EngineExportBoundary, AThrowingMessageBoxLeavesTheCallUnharmed)
{
    const user::MessageBoxHandler handlers[] = {
        [](const user::MessageBoxRequest&) -> int { throw std::bad_alloc(); },
        [](const user::MessageBoxRequest&) -> int { throw std::runtime_error("no window"); },
    };
    for (const auto& handler : handlers) {
        const user::MessageBoxHandler previous = user::SetMessageBoxHandler(handler);
        // Copying between files that are not open fails and shows the error box.
        int32_t result = 0;
        EXPECT_NO_THROW(COPYFILEDATADLL(result, 250, 251, 16, 1));
        user::SetMessageBoxHandler(previous);
    }
}
