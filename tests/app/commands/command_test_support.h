#pragma once
// Command handlers that record what the dispatch runs, and a settable state
// for the guards and enable rules.

#include "app/commands/commands.h"

#include <vector>

namespace relaywright::testing {

struct RecordedCommand {
    CommandBar bar;
    int32_t id;
    Action action;
    int32_t arg1;
    int32_t arg2;
};

class RecordingHandlers : public CommandHandlers {
public:
    explicit RecordingHandlers(std::vector<RecordedCommand>& log) : log_(log) {}
    void run(const CommandRow& row, int32_t arg1, int32_t arg2) override
    {
        log_.push_back({row.bar, row.id, row.action, arg1, arg2});
    }

private:
    std::vector<RecordedCommand>& log_;
};

// A state in which every command is allowed: power off, no permission set,
// normal mode, both layers visible and unlocked.
inline CommandState openState()
{
    CommandState state;
    state.wireStyleNames = {""};
    return state;
}

} // namespace relaywright::testing
