/*
 * Saves a modified diagram to the folder and name that the start-up settings hold for ladder
 * diagrams, asking first unless the access mode and its auto-save flag skip the question.
 */
#include "app/frame/diagram_saving_stand_ins.h"

#include "app/frame/diagram_saving.h"
#include "app/frame/message_box.h"
#include "app/frame/startup.h"
#include "app/mainwindow/enable_rules.h"
#include "engine/rw16.h"

namespace relaywright::standin {

namespace {

int32_t flag(int32_t number) { return ACCESSPERMISSIONFLAG(0, number, 0); }

bool savingPermitted()
{
    // The two flags work in opposite senses: mode 1 saves when its flag is 1, mode 0 when its flag
    // is 0; other modes do not save.
    const int32_t mode = flag(permission::kAccessMode);
    return (mode == 1 && flag(permission::kTroubleshootingSaving) == 1) ||
           (mode == 0 && flag(permission::kFileSaving) == 0);
}

constexpr int32_t kTroubleshootingAutoSave = 11;

} // namespace

int32_t PromptToSaveChanges()
{
    if (ACCESSDIAGRAMMODIFIEDFLAG(2) == 0 || !savingPermitted()) return 0;
    const bool askless = flag(permission::kAccessMode) == 1 && flag(kTroubleshootingAutoSave) == 1;
    if (!askless) {
        const int32_t answer =
            ShowMessageBoxSimple("The current diagram has changed. Would you like to save the changes?",
                                 msgbox::kYesNoCancel, msgbox::kIconQuestion, 0, kProgramTitle, nullptr);
        if (answer == msgbox::kResultNo) return 0;
        if (answer != msgbox::kResultYes) return -1;
    }
    const FileLocation& project = startupState().settings.fileLocations[kLadderDiagramFiles];
    // Only -1 counts as a failure; another result is reported as 1.
    return SaveDiagramToPath(project.folder, project.name) == -1 ? -1 : 1;
}

} // namespace relaywright::standin
