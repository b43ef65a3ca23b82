/*
 * Carries out the commands that replace or unlock the open project. Opening a project or a recent
 * file first goes through PromptToSaveChanges, and its -1 stops the command before anything is
 * replaced. The password checks combine the engine's answer with the permission flags, and the
 * login and options commands store the result as the login state, where 1 means full access. The
 * wizard and the password prompt can each be replaced by an installed function.
 */
#include "app/project/project_commands.h"

#include "app/dialogs/file_chooser.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/display/change_rules.h"
#include "app/display/main_view_state.h"
#include "app/editing/new_diagram.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/project/password_prompt.h"
#include "app/project/recent_files.h"
#include "app/project/start_new_diagram.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "platform/rw16se/rw16se.h"
#include "shared/le_codec.h"

#include <QApplication>
#include <QCoreApplication>

#include <utility>

namespace relaywright {

namespace {

constexpr int32_t kGet = 0;
constexpr int32_t kVerify = 2;
constexpr int32_t kPasswordItem = 1;
constexpr int32_t kPasswordRequiredToLoad = 7;
constexpr int32_t kAskForPasswordOnLoad = 8;
constexpr int32_t kTroubleshootingAutoSave = 11;

int32_t flag(int32_t number) { return ACCESSPERMISSIONFLAG(kGet, number, 0); }

// A static inside the function is created on first use, so a handler can be installed at any point
// of the start-up. An empty function means that none is installed; wizardWindow and
// installedPrompt work the same way.
NewProjectWizardHandler& wizardHandler()
{
    static NewProjectWizardHandler handler;
    return handler;
}

NewProjectWizardWindow& wizardWindow()
{
    static NewProjectWizardWindow window;
    return window;
}

// Takes an engine text and frees it.
std::string engineText(char* text)
{
    // Copied before the engine's memory is freed; a null text becomes an empty one.
    std::string value = text != nullptr ? text : "";
    RW16_FREESTRING(text);
    return value;
}

// The two flags have opposite senses: mode 1 needs its flag to be 1, while mode 0 needs its flag
// to be 0. In any other mode saving is refused.
bool savingPermitted()
{
    const int32_t mode = flag(permission::kAccessMode);
    return (mode == 1 && flag(permission::kTroubleshootingSaving) == 1) ||
           (mode == 0 && flag(permission::kFileSaving) == 0);
}

void setStatusText(int32_t code)
{
    // The window step may not be set, and then the status text stays as it is.
    if (const auto& step = diagramLoadWindowSteps().SetStatusText) step(code);
}

PasswordPrompt& installedPrompt()
{
    static PasswordPrompt prompt;
    return prompt;
}

// The prompt owned by the main window, with the normal pointer while it shows
// and the pointer of before afterwards.
bool showPasswordPrompt(int32_t setupType)
{
    // An installed prompt replaces the dialog entirely, so the pointer is left alone.
    if (installedPrompt()) return installedPrompt()(setupType, VerifyProjectPassword);
    // Override cursors form a stack, so this call needs exactly one restore. The inner block
    // destroys the dialog before that restore.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    bool entered = false;
    {
        frmPassword prompt(programWindow());
        prompt.Setup(setupType, VerifyProjectPassword);
        prompt.exec();
        entered = !prompt.PRV_Canceled;
    }
    QApplication::restoreOverrideCursor();
    return entered;
}

} // namespace

FileLocation& projectFile() { return programSettings().fileLocations[kLadderDiagramFiles]; }

void ForgetProjectFile() { projectFile().name.clear(); }

// A result of 0 lets the caller go on, so a diagram that may not be saved is replaced without a
// question.
int32_t PromptToSaveChanges()
{
    if (ACCESSDIAGRAMMODIFIEDFLAG(2) == 0 || !savingPermitted()) return 0;
    // In access mode 1 with this flag set, the changes are saved without asking.
    const bool askless = flag(permission::kAccessMode) == 1 && flag(kTroubleshootingAutoSave) == 1;
    if (!askless) {
        const int32_t answer =
            ShowMessageBoxSimple("The current diagram has changed. Would you like to save the changes?",
                                 msgbox::kYesNoCancel, msgbox::kIconQuestion, 0, kProgramTitle, nullptr);
        if (answer == msgbox::kResultNo) return 0;
        // Any answer other than Yes or No counts as Cancel.
        if (answer != msgbox::kResultYes) return -1;
    }
    return SaveDiagramToPath(projectFile().folder, projectFile().name) == -1 ? -1 : 1;
}

NewProjectWizardHandler SetNewProjectWizardHandler(NewProjectWizardHandler handler)
{
    // Hands back the handler that was installed, so the caller can restore it later.
    return std::exchange(wizardHandler(), std::move(handler));
}

void SetNewProjectWizardWindow(NewProjectWizardWindow window) { wizardWindow() = std::move(window); }

NewProjectWizardAnswer AskNewProjectWizard(const ProjectTemplateContext& context)
{
    if (wizardHandler()) return wizardHandler()();
    if (wizardWindow()) return wizardWindow()(context);
    // A default answer has `cancelled` set, so NewProject stops when neither function is
    // installed.
    return {};
}

void NewProject(bool useWizard)
{
    // The second button, No, is the default, so pressing Enter at once keeps the current project.
    if (ShowMessageBoxSimple("Are you sure you want to start a new project?", msgbox::kYesNo, msgbox::kIconQuestion,
                             msgbox::kDefaultButton2, kProgramTitle, nullptr) != msgbox::kResultYes)
        return;
    std::string templatePath = JoinPath(appFolders().projectWizardTemplates, "Default.rpz");
    if (useWizard) {
        const NewProjectWizardAnswer answer = AskNewProjectWizard(projectTemplateContext());
        if (answer.cancelled) return;
        templatePath = answer.path;
    }
    ReadProjectTemplate(templatePath, NewProjectSettings(), projectTemplateContext());
    StartNewDiagram(1, 1);
    setStatusText(kStatusLadderDiagramDesign);
}

void OpenProject()
{
    QCoreApplication::processEvents();
    if (PromptToSaveChanges() == -1) return;
    const FileBrowserAnswer answer =
        ChooseFile(programWindow(), {browsermode::kOpenProject, projectFile().folder, projectFile().name, 1, 0});
    // Cancelling here keeps the current project open, but a save made by the question before it
    // stands.
    if (!answer.cancelled) OpenDiagram(JoinPath(answer.folder, answer.name));
}

void OpenRecentFile(int32_t entry)
{
    const RecentFiles& list = programSettings().recentFiles;
    // The sign is tested before the cast, which would turn a negative entry into a huge index.
    if (entry < 0 || static_cast<size_t>(entry) >= list.size()) return;
    const RecentFile file = list[static_cast<size_t>(entry)]; // the open reorders the list
    // A blank entry ends the command before the user is asked about saving.
    if (rw::le::trim(file.path).empty()) return;
    if (PromptToSaveChanges() == -1) return;
    ReachRecentFile(file);
    OpenDiagram(file.path);
}

bool VerifyProjectPassword(const std::string& entry)
{
    // The engine answers "-1" for a match. Any other text counts as a wrong password, and so does
    // a null answer, which engineText turns into "".
    return engineText(ACCESSPASSWORD(kVerify, kPasswordItem, entry.c_str())) == "-1";
}

bool ProjectHasPassword() { return !engineText(ACCESSPASSWORD(kGet, kPasswordItem, "")).empty(); }

PasswordPrompt SetPasswordPrompt(PasswordPrompt prompt)
{
    // A moved-from std::function has no specified content, so the slot is assigned again right
    // away.
    PasswordPrompt previous = std::move(installedPrompt());
    installedPrompt() = std::move(prompt);
    return previous;
}

int32_t CheckProjectPassword(bool force)
{
    if (!ProjectHasPassword()) return 1;
    const bool required = flag(kPasswordRequiredToLoad) == 1;
    // Without `force`, a password that is neither required nor to be asked for gives -1 with no
    // prompt. The Login command passes true and so gets past this line to the prompt.
    if (!required && !force && flag(kAskForPasswordOnLoad) != 1) return -1;
    const int32_t setupType = required ? passwordprompt::kRequiredToLoad : passwordprompt::kFullAccess;
    if (showPasswordPrompt(setupType)) return 1;
    // Cancelling gives -2 when loading depends on the password and -1 when the project may stay
    // loaded.
    return required ? -2 : -1;
}

int32_t CheckOptionsPassword()
{
    if (!ProjectHasPassword()) return 1;
    return showPasswordPrompt(passwordprompt::kProjectOptions) ? 1 : -1;
}

void ProjectLoginCommand()
{
    // Stored before it is looked at, so cancelling the prompt also replaces an earlier login
    // state.
    SetProjectLoginState(CheckProjectPassword(true));
    if (ProjectLoginState() != 1) return;
    ShowMessageBoxSimple("You have successfully logged into this project.", msgbox::kOk, msgbox::kIconInformation, 0,
                         kProgramTitle, nullptr);
}

bool ProjectOptionsAllowed()
{
    // Full access gained earlier is not asked for again. A refusal is stored as -1, so the next
    // call prompts once more.
    if (ProjectLoginState() == 1) return true;
    SetProjectLoginState(CheckOptionsPassword());
    return ProjectLoginState() == 1;
}

ProjectTemplateContext projectTemplateContext()
{
    ProjectTemplateContext context;
    context.soundLibrariesFolder = appFolders().soundEffectLibraries;
    char* classes = GETSTRINGOFSYMBOLCLASSESTHATSUPPORTSOUND();
    context.soundClassList = classes != nullptr ? classes : "";
    // Freed only after the list was copied into the context, and with the RW16SE function, not the
    // RW16 one that engineText uses.
    RW16SE_FREESTRING(classes);
    // Captures nothing, so the context can be used after this function has returned.
    context.soundSupports = [](const std::string& classList, const std::string& libraryPath, int32_t recordIndex) {
        return SOUNDSUPPORTSSYMBOLCLASS(classList.c_str(), libraryPath.c_str(), 1, recordIndex);
    };
    return context;
}

} // namespace relaywright
