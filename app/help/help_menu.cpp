/*
 * Runs the Help menu's commands and builds the contact tip. The help page and the download page
 * both go through openPage, which uses the opener set by SetPageOpener, or the desktop when none
 * is set. The update command reads the server setting, runs the check and turns its result into
 * one message, whose Yes answer may open a page.
 */
#include "app/help/help_menu.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/files/paths.h"
#include "app/files/shell.h"
#include "app/help/about_box.h"
#include "app/help/update_check.h"
#include "app/settings/program_state.h"

#include <QCoreApplication>

#include <utility>

namespace relaywright {

namespace {

// Built on first use and shared by openPage and SetPageOpener; an empty function means the default
// opener.
PageOpener& pageOpener()
{
    static PageOpener opener;
    return opener;
}

void openPage(const std::string& page)
{
    if (pageOpener()) pageOpener()(page);
    else ShellExecuteOpen(page, "", false);
}

} // namespace

PageOpener SetPageOpener(PageOpener opener)
{
    return std::exchange(pageOpener(), std::move(opener));
}

std::string helpPagePath() { return JoinPath(programState().ProgramFolder, kHelpPageName); }

void CheckForUpdatesCommand()
{
    // Lets pending events, such as repaints, run before the check holds this thread.
    QCoreApplication::processEvents();
    const UpdateServer server = updateServerSetting();
    if (server.url.empty()) {
        ShowMessageBoxSimple(kNoUpdateServerText, msgbox::kOk, msgbox::kIconInformation, 0, "", programWindow());
        return;
    }
    std::string errorText;
    const std::string result = CheckForUpdates(errorText, 10, programVersion(), server);
    QCoreApplication::processEvents();
    const UpdateNotice notice = updateNotice(result, errorText);
    // updateNotice leaves the text empty for a result it cannot split; then nothing is shown.
    if (notice.text.empty()) return;
    const int32_t answer = ShowMessageBoxSimple(notice.text, notice.flags & msgbox::kButtonSetMask,
                                                notice.flags & msgbox::kIconMask, 0, notice.title, programWindow());
    // Only the update notice carries a page, so the other messages just close.
    if (answer == msgbox::kResultYes && !notice.page.empty()) openPage(notice.page);
}

void HelpMenuCommand(int32_t item)
{
    switch (item) {
    case 0: openPage(helpPagePath()); break;
    case 2: CheckForUpdatesCommand(); break;
    case 4: {
        frmAbout about(programWindow());
        about.Setup(0);
        about.exec();
        break;
    }
    default: break;
    }
    WaitForMouseRelease();
}

std::string BuildContactInfoTip()
{
    constexpr std::string_view kLineFormat = "|330|13|0|0|0|0";
    const std::string webPage(webPageAddress(0));
    std::string tip = std::string(kProgramTitle) + '\x01' + webPage + '\x02';
    const std::string lines[] = {std::string(kProgramTitle), "Website: " + webPage,
                                 "Email: " + std::string(kFallbackSupportAddress)};
    // The first line follows character 2 directly, so character 3 is left out before it.
    for (size_t i = 0; i < std::size(lines); ++i) tip += (i == 0 ? "" : "\x03") + lines[i] + std::string(kLineFormat);
    return tip + "\x03||12|0|0|0|0";
}

} // namespace relaywright
