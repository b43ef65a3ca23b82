#pragma once
// What the Project Options dialog decides, as plain functions, and how its
// choices reach the engine: which controls are enabled, the password check
// at "Ok", the colour of the two password entries, whether the project has
// become unsavable, and Apply.
//
// The engine keeps the password only as a salted hash, so the dialog cannot
// show it: both boxes open empty, two blank boxes keep a stored password,
// and typed entries are checked and replace it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace relaywright {

// The permission flags of the project (ACCESSPERMISSIONFLAG 0..13).
using PermissionFlags = std::array<int32_t, 14>;
namespace projectflag {
inline constexpr int32_t kFileSaving = 0, kDiagramChanges = 1, kMainDocument = 2, kWireLabels = 3, kWorkbook = 4,
                         kNotes = 5, kSimulation = 6, kPasswordRequired = 7, kPromptOnLoad = 8,
                         kSimulationScript = 9, kAccessMode = 10, kSaveAutomatically = 11, kUnused = 12,
                         kTroubleshootingSaving = 13;
} // namespace projectflag
PermissionFlags readPermissionFlags();

// The dialog's choices. The rows hold their flag's value (0 allow / 1 none,
// or 0 normal / 1 locked / 2 hidden); `notes` is the notes option shown.
struct ProjectOptionsChoices {
    int32_t fileSaving = 0, diagramChanges = 0, simulation = 0;
    int32_t mainDocument = 0, wireLabels = 0, workbook = 0, notes = 0, simulationScript = 0;
    int32_t accessMode = 0; // 1 troubleshooting
    bool allowFileSaving = false, saveAutomatically = false;
    bool protection = false;
    int32_t loadOption = 0; // 0 loads without the password, 1 the password is required
    bool prompt = false;
    std::string password, confirmation, hint, owner;
};

// Which groups of controls are enabled.
struct ProjectOptionsEnabled {
    bool rows = true;       // the six rows, the notes options, the Owner and Password tabs
    bool allowFileSaving = false;
    bool saveAutomatically = false;
    bool passwordControls = false; // the frame, both boxes, the hint, their labels, the note
    bool loadOptions = false;
    bool promptBox = false;
    bool operator==(const ProjectOptionsEnabled&) const = default;
};
ProjectOptionsEnabled projectOptionsEnabled(int32_t accessMode, bool allowFileSaving, bool protection,
                                            int32_t loadOption);

// The two entries, right-trimmed and upper-cased, are the same (the green
// colour of both boxes; red otherwise).
bool passwordEntriesMatch(std::string_view password, std::string_view confirmation);
// Both entries blank while a password is stored: it stays.
bool keepsStoredPassword(const ProjectOptionsChoices& choices, bool passwordStored);
// The message that keeps "Ok" from closing, "" when the entries pass.
std::string passwordProblem(const ProjectOptionsChoices& choices, bool passwordStored);
inline constexpr const char* kEnterPasswordMessage =
    "Please enter a password. If you don't wish to use a password then uncheck the box.";
inline constexpr const char* kPasswordsDifferMessage =
    "The passwords you've entered do not match. Please re-enter your passwords.";

// No saving is left: normal mode with "None" for file saving, or
// troubleshooting without "Allow File Saving".
bool projectUnsavable(const PermissionFlags& flags);

// Apply: with full access the owner text, the rows, the mode (and its status
// text) and the password; in any case flags 11 and 13; when something was
// changed the diagram is marked modified (undo and redo are cleared: a
// snapshot would bring the old access settings back); then the interface
// follows the new permissions.
void ApplyProjectOptions(const ProjectOptionsChoices& choices, bool changed, bool fullAccess);

} // namespace relaywright
