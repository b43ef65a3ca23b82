/*
 * Both routines pass through notBuilt, which appends the routine's name and arguments as text to
 * the shared editingStandInCalls() list before it reports the command as unavailable.
 */
#include "app/editing/context_menu_stand_ins.h"

#include "app/commands/commands_stand_ins.h"
#include "app/editing/editing_stand_ins.h"

namespace relaywright::standin {

namespace {

void record(std::string text) { editingStandInCalls().push_back(std::move(text)); }

// A command whose work is not built: recorded, and the user is told.
void notBuilt(std::string_view command, std::string text)
{
    record(std::move(text));
    CommandNotAvailable(command);
}

} // namespace

bool SoundEffectSelectForm(int32_t classType, int32_t& channel)
{
    notBuilt("Set Sound Effect", "frmSoundEffectSelect " + std::to_string(classType) + " " + std::to_string(channel));
    // True means cancelled, so `channel` keeps the value the caller passed in.
    return true;
}

void ShowSymbolInLibrary(const std::string& libraryDescription, const std::string& symbolName)
{
    notBuilt("Show Symbol In Library", "ShowSymbolInLibrary " + libraryDescription + "|" + symbolName);
}

} // namespace relaywright::standin
