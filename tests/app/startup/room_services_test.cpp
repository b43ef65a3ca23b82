// The steps of higher rooms that lower rooms' records start without are all
// there after the start-up's first step (every app test starts from it): an
// empty one would silently skip the step in the program.

#include "app/startup/room_services.h"

#include "app/commands/commands_services.h"
#include "app/controls/command_bar_services.h"
#include "app/display/input_services.h"
#include "app/documents/wire_label_commands.h"
#include "app/input/poll_services.h"
#include "app/project/project_documents.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

TEST(RoomServices, TheFirstStepFillsEveryStepALowerRoomReachesUpFor)
{
    InstallRoomServices();
    const CommandBarServices& bars = commandBarServices();
    EXPECT_TRUE(bars.updateInterfaceState && bars.apply && bars.runMenuCommand && bars.setCutCopyButtonsEnabled &&
                bars.showPictureButton && bars.pressLayerButton);
    EXPECT_TRUE(interfaceRefreshSteps().refreshSecondWindow);
    const PollHoverSteps& hover = pollHoverSteps();
    EXPECT_TRUE(hover.updateAtPoint && hover.showStatus && hover.clearStatus && hover.clearWhenIdle &&
                hover.hideBorder);
    EXPECT_TRUE(labelCommandServices().SetMainDisplayType);
    EXPECT_TRUE(documentServicesInstalled());
}

// A step the set-up forgot is no silent no-op: the lower room's call names
// the record and the member (a debug build stops there; each case runs in a
// child process, so this one keeps its services).
TEST(RoomServicesDeathTest, ALowerRoomsCallOfAnUnfilledStepNamesIt)
{
#ifdef NDEBUG
    GTEST_SKIP() << "a release build logs the unfilled step and goes on";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            commandBarServices().updateInterfaceState = nullptr;
            UpdateInterfaceState(-1, 0);
        },
        "CommandBarServices::updateInterfaceState");
    EXPECT_DEATH(
        {
            inputServices().windowGesture = nullptr;
            TryWindowGesture(0, {}, 1, 0);
        },
        "InputServices::windowGesture");
    EXPECT_DEATH(
        {
            pollHoverSteps().clearStatus = nullptr;
            PollServices().clearHoverStatus();
        },
        "PollHoverSteps::clearStatus");
    EXPECT_DEATH(
        {
            setDocumentServices(nullptr);
            documentServices().clear(kNotesDocumentIndex);
        },
        "DocumentServices");
#endif
}

} // namespace
} // namespace relaywright
