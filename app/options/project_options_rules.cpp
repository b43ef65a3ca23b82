/*
 * Holds the decisions behind the project options form and writes its choices to the engine. The
 * checks and projectOptionsEnabled work from their arguments alone; readPermissionFlags and
 * ApplyProjectOptions are the ones that reach the engine. ApplyProjectOptions doesn't check the
 * password entries, so passwordProblem has to pass first. projectUnsavable is meant for flags read
 * after the write, when they show what is really in force.
 */
#include "app/options/project_options_rules.h"

#include "app/controls/command_bar_services.h"
#include "app/display/diagram_modified.h"
#include "app/display/main_view_state.h"
#include "app/editing/undo_service.h"
#include "app/project/project_commands.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

namespace relaywright {

namespace {

using namespace projectflag;

constexpr int32_t kGet = 0, kSet = 1;
constexpr int32_t kPasswordText = 1, kHintText = 2;
// The last layer argument of UpdateInterfaceState after the project options.
constexpr int32_t kAfterProjectOptions = -1;

void setFlag(int32_t flag, int32_t value) { ACCESSPERMISSIONFLAG(kSet, flag, value); }

// The engine returns a string on a set as well, and it has to be released.
void setPasswordText(int32_t kind, const std::string& text) { RW16_FREESTRING(ACCESSPASSWORD(kSet, kind, text.c_str())); }

bool blank(std::string_view text) { return rw::le::trim(text).empty(); }

} // namespace

PermissionFlags readPermissionFlags()
{
    PermissionFlags flags{};
    for (size_t flag = 0; flag < flags.size(); ++flag)
        flags[flag] = ACCESSPERMISSIONFLAG(kGet, static_cast<int32_t>(flag), 0);
    return flags;
}

// Any mode but 1 counts as normal. In normal mode with protection on and load option 1, the load
// options are enabled but the prompt box is not, since it belongs to option 0.
ProjectOptionsEnabled projectOptionsEnabled(int32_t accessMode, bool allowFileSaving, bool protection,
                                            int32_t loadOption)
{
    const bool normal = accessMode != 1;
    ProjectOptionsEnabled enabled;
    enabled.rows = normal;
    enabled.allowFileSaving = !normal;
    enabled.saveAutomatically = !normal && allowFileSaving;
    enabled.passwordControls = protection;
    enabled.loadOptions = protection && normal;
    enabled.promptBox = protection && normal && loadOption == 0;
    return enabled;
}

// "Relay " and "RELAY" match, and so do two empty entries; a leading space counts as a difference.
bool passwordEntriesMatch(std::string_view password, std::string_view confirmation)
{
    return rw::codepage::toUpper(rw::le::trimRight(password)) == rw::codepage::toUpper(rw::le::trimRight(confirmation));
}

// Text in either box means a new password is being entered, so both must be blank.
bool keepsStoredPassword(const ProjectOptionsChoices& choices, bool passwordStored)
{
    return passwordStored && blank(choices.password) && blank(choices.confirmation);
}

std::string passwordProblem(const ProjectOptionsChoices& choices, bool passwordStored)
{
    if (!choices.protection || keepsStoredPassword(choices, passwordStored)) return {};
    // Tested before the comparison, so a blank first entry asks for a password even when the
    // confirmation is filled. "abc" with a blank confirmation gets the other message, and "abc"
    // with "ABC " passes.
    if (blank(choices.password)) return kEnterPasswordMessage;
    if (rw::codepage::toUpper(rw::le::trim(choices.password)) != rw::codepage::toUpper(rw::le::trim(choices.confirmation)))
        return kPasswordsDifferMessage;
    return {};
}

bool projectUnsavable(const PermissionFlags& flags)
{
    const int32_t mode = flags[kAccessMode];
    // Each mode looks at its own flag only: in mode 1 with flag 13 set, saving remains possible
    // even if flag 0 says none.
    return (mode == 0 && flags[kFileSaving] != 0) || (mode == 1 && flags[kTroubleshootingSaving] == 0);
}

void ApplyProjectOptions(const ProjectOptionsChoices& c, bool changed, bool fullAccess)
{
    if (fullAccess) {
        RW16_FREESTRING(ACCESSOWNERINFORMATION(kSet, rw::le::trimRight(c.owner).c_str()));
        setFlag(kFileSaving, c.fileSaving);
        setFlag(kDiagramChanges, c.diagramChanges);
        setFlag(kMainDocument, c.mainDocument);
        setFlag(kWireLabels, c.wireLabels);
        setFlag(kWorkbook, c.workbook);
        setFlag(kNotes, c.notes);
        setFlag(kSimulationScript, c.simulationScript);
        setFlag(kSimulation, c.simulation);
        setFlag(kAccessMode, c.accessMode);
        SetStatusText(c.accessMode == 1 ? kStatusTroubleshooting : kStatusLadderDiagramDesign);
        if (c.protection) {
            // Two blank entries must not be written here, as they would replace the stored
            // password with an empty one.
            if (!keepsStoredPassword(c, ProjectHasPassword())) setPasswordText(kPasswordText, c.password);
            setPasswordText(kHintText, c.hint);
            setFlag(kPasswordRequired, c.loadOption == 1 ? 1 : 0);
            // A prompt box left ticked while option 1 is chosen is stored as 0.
            setFlag(kPromptOnLoad, c.loadOption == 0 && c.prompt ? 1 : 0);
        } else {
            setPasswordText(kPasswordText, "");
            setPasswordText(kHintText, "");
            setFlag(kPasswordRequired, 0);
        }
    }
    setFlag(kSaveAutomatically, c.saveAutomatically ? 1 : 0);
    setFlag(kTroubleshootingSaving, c.allowFileSaving ? 1 : 0);
    if (changed) {
        SetDiagramModified();
        ResetUndoRedo();
    }
    // Comes after the last flag is written, so that the interface is updated from the complete new
    // set.
    UpdateInterfaceState(-1, kAfterProjectOptions);
}

} // namespace relaywright
