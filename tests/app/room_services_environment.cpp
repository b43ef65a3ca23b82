// Every program test starts from what the program's start-up fills in first:
// the services the higher rooms offer the lower ones (the command bars'
// interface refresh, the input room's modes and gestures, the hover, the
// documents' store). A test that runs
// a lower room's routine alone reaches them as the program does; a test that
// replaces a member puts it back.

#include "app/startup/room_services.h"

#include <gtest/gtest.h>

namespace {

class RoomServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { relaywright::InstallRoomServices(); }
};

[[maybe_unused]] ::testing::Environment* const roomServices =
    ::testing::AddGlobalTestEnvironment(new RoomServicesEnvironment);

} // namespace
