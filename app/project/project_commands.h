#pragma once
// The project commands: a new project (from the default template or the
// wizard), opening a project file, the question whether to save a changed
// diagram before it is replaced, and the two password checks of a protected
// project (at load and Login, and before the project options).
//
// The password itself never leaves the engine: it keeps a salted hash and
// verifies an entry (ACCESSPASSWORD direction 2). The prompt gets a verifier,
// never the password, and nothing here logs or shows what was typed.

#include "app/editing/project_template.h"
#include "app/settings/settings.h"

#include <cstdint>
#include <functional>
#include <string>

namespace relaywright {

// The open project's file: its name (empty while the project has none) and
// folder, kept as the settings' ladder-diagram location.
FileLocation& projectFile();
// A new diagram has no file: Save then asks for a name, so nothing can be
// written over the previous project's file. The folder stays the browser's.
void ForgetProjectFile();

// Asks whether to save a modified diagram (when saving is permitted): 0
// nothing saved (unchanged, not permitted, or No), 1 saved, -1 cancelled or
// the save failed.
int32_t PromptToSaveChanges();

// The new-project wizard shown modally over the main window: the template
// path Finish wrote (possibly empty), or cancelled when the user closed it.
struct NewProjectWizardAnswer {
    bool cancelled = true;
    std::string path;
};
// Tests install an answer (nullptr: the window again); answers the previous one.
using NewProjectWizardHandler = std::function<NewProjectWizardAnswer()>;
NewProjectWizardHandler SetNewProjectWizardHandler(NewProjectWizardHandler handler);
// The wizard window is the options room's (ShowNewProjectWizard); the
// start-up sets it.
using NewProjectWizardWindow = std::function<NewProjectWizardAnswer(const ProjectTemplateContext& context)>;
void SetNewProjectWizardWindow(NewProjectWizardWindow window);
// The handler's answer when a test set one, else the window's; cancelled
// when there is neither.
NewProjectWizardAnswer AskNewProjectWizard(const ProjectTemplateContext& context);

// After "Are you sure you want to start a new project?": reads the default
// template (or the one the wizard wrote; nothing happens when the wizard is
// closed) and starts a new diagram, which asks to save the changes first.
void NewProject(bool useWizard);
// Asks to save the changes, then opens the project the browser picks.
void OpenProject();
// The File menus' recent-file entry 0..3: asks to save the changes, then
// opens the project that entry names (an empty entry does nothing).
void OpenRecentFile(int32_t entry);

// The engine's verdict on a typed password (trimmed, case ignored).
bool VerifyProjectPassword(const std::string& entry);
// Whether the project has a password.
bool ProjectHasPassword();

namespace passwordprompt {
inline constexpr int32_t kFullAccess = 0;      // the project loads without it
inline constexpr int32_t kRequiredToLoad = 1;
inline constexpr int32_t kProjectOptions = 2;
} // namespace passwordprompt

// Shows the password prompt of `setupType` with `verify` checking each entry;
// true when the right password was entered, false when cancelled. Tests
// install their own; nullptr restores the dialog. Answers the previous one.
using PasswordVerifier = std::function<bool(const std::string& entry)>;
using PasswordPrompt = std::function<bool(int32_t setupType, const PasswordVerifier& verify)>;
PasswordPrompt SetPasswordPrompt(PasswordPrompt prompt);

// 1 full access (no password, or it was entered), -1 a password that was not
// entered (the project stays loaded with its permissions), -2 the password
// that is required to load the project was refused.
int32_t CheckProjectPassword(bool force);
// 1 the project options may open, -1 refused.
int32_t CheckOptionsPassword();
// The Login command: prompts, keeps the result as the login state and says
// so when it gave full access.
void ProjectLoginCommand();
// The Project Options command's check: true when the options may open.
bool ProjectOptionsAllowed();

// The context every template read of the program uses.
ProjectTemplateContext projectTemplateContext();

} // namespace relaywright
