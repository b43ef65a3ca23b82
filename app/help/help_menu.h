#pragma once
// The Help menu: the help page, the update check and the About box, and the
// maker's contact text for the tips window.

#include <cstdint>
#include <functional>
#include <string>

namespace relaywright {

// 0 opens the help page in the desktop's browser, 2 checks for updates, 4
// shows the About box; any other item does nothing. Then waits, letting
// window messages run, until no mouse button is down.
void HelpMenuCommand(int32_t item);
// The help page the build places beside the program.
std::string helpPagePath();
inline constexpr const char* kHelpPageName = "Relaywright Help.html";
// The update check of "Check For Updates...": its message, and on Yes the
// download page opened.
void CheckForUpdatesCommand();
// What opens the help page and the download page (by default
// ShellExecuteOpen: the desktop's browser); tests record the pages instead. Returns the opener it replaces;
// nullptr puts back the default.
using PageOpener = std::function<void(const std::string& page)>;
PageOpener SetPageOpener(PageOpener opener);

// The contact text of the tips window: name, character 1, web page,
// character 2, then its lines separated by character 3.
std::string BuildContactInfoTip();

} // namespace relaywright
