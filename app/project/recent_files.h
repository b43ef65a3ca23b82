#pragma once
// The four project files used last, most recent first, and their items in the
// File menus of the diagram view (commands 122..125) and the document views
// (1111..1114).

#include "app/settings/settings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace relaywright {

inline constexpr int32_t kFirstDiagramRecentFileCommand = 122;
inline constexpr int32_t kFirstDocumentRecentFileCommand = 1111;
// The longest path a menu item shows.
inline constexpr int kRecentFileCaptionLength = 50;

// "&" + n + " " + the path shortened to 50 characters; "" when it cannot be shortened.
std::string RecentFileCaption(int32_t n, std::string_view path);

// Sets one menu item's caption and visibility; the command table installs it
// (without one the list is kept but shown nowhere). Returns the previous one.
using RecentFileMenuItemWriter = std::function<void(int32_t command, const std::string& caption, bool visible)>;
RecentFileMenuItemWriter SetRecentFileMenuItemWriter(RecentFileMenuItemWriter writer);

// Puts `path` at the head of `list` (an entry equal to it, trimmed and without
// regard to case, moves up as stored) and rewrites the menus when the list changed.
void AddRecentFile(RecentFiles& list, std::string_view path);
// Makes the entry's path reach the very file it was used by again (the twin
// picked by its bytes), while that file is there.
void ReachRecentFile(const RecentFile& file);
// Closes the gaps of `list` and writes its entries into both menus.
void UpdateRecentFileMenu(RecentFiles& list);

// The same on the program's list (the settings' "MRUs").
void AddRecentFile(std::string_view path);
void UpdateRecentFileMenu();

} // namespace relaywright
