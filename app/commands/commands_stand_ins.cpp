#include "app/commands/commands_stand_ins.h"

#include "app/commands/commands_services.h"
#include "app/dialogs/message_box.h"
#include "app/settings/settings_ini.h"
#include "shared/le_codec.h"

namespace relaywright::standin {

std::string GetSupportEmailAddress(std::string_view key, std::string_view fallback)
{
    constexpr std::string_view kSection = "Email Address";
    if (SettingsFolder().empty()) return std::string(fallback); // no settings file yet
    const std::string file = MainSettingsFile();
    const IniValue value = GetIniValue(file, kSection, key, std::string(fallback), kIniText);
    const std::string* text = std::get_if<std::string>(&value);
    const std::string address = rw::le::trim(text ? *text : std::string(fallback));
    WriteIniValue(file, kSection, key, address);
    return address;
}

} // namespace relaywright::standin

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
