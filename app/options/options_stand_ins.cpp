/*
 * Answers both template sound commands by handing a title to CommandNotAvailable; the record is
 * neither read nor changed.
 */
#include "app/options/options_stand_ins.h"

#include "app/commands/commands_stand_ins.h"

namespace relaywright::standin {

void SetupTemplateSoundChannels(ProjectTemplateRecord& /*record*/) { CommandNotAvailable("Setup Channels"); }

void SetupTemplateSoundVolume(ProjectTemplateRecord& /*record*/) { CommandNotAvailable("Setup Volume"); }

} // namespace relaywright::standin
