/*
 * Puts the command's name in quotes into a fixed sentence and shows it in an information box with
 * an OK button and the program's title.
 */
#include "app/commands/commands_stand_ins.h"

#include "app/commands/commands_services.h"
#include "app/dialogs/message_box.h"

namespace relaywright {

std::string commandNotAvailableText(std::string_view commandName)
{
    return "\"" + std::string(commandName) + "\" is not available yet in this version of The Relaywright.";
}

void CommandNotAvailable(std::string_view commandName)
{
    ShowMessageBoxSimple(commandNotAvailableText(commandName), msgbox::kOk, msgbox::kIconInformation, 0,
                         kProgramTitle, nullptr);
}

} // namespace relaywright
