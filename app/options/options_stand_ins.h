#pragma once
// Stand-ins for what the options dialogs open of work not built yet: the
// sound effects set-up dialog and the volume window in their template mode
// (set-up type 0, over the new-project record's channels). Each tells the
// user that it is not available yet.

#include "app/editing/project_template.h"

namespace relaywright::standin {

// frmSoundEffectsSetup with set-up type 0.
void SetupTemplateSoundChannels(ProjectTemplateRecord& record);
// frmSoundEffectsVolume with set-up type 0.
void SetupTemplateSoundVolume(ProjectTemplateRecord& record);

} // namespace relaywright::standin
