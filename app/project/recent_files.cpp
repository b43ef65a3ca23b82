/*
 * Keeps a most-recent-first list of project files and mirrors it into two menus. A newly used path
 * is trimmed, moved or inserted at the head, and then UpdateRecentFileMenu closes gaps and calls
 * the installed writer. Installing a writer draws nothing by itself, so an update must follow
 * before the entries show.
 */
#include "app/project/recent_files.h"

#include "app/files/paths.h"
#include "app/settings/settings.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "shared/text_building.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace relaywright {

namespace {

RecentFileMenuItemWriter& menuItemWriter()
{
    static RecentFileMenuItemWriter writer;
    return writer;
}

void closeGaps(RecentFiles& list)
{
    // Passes repeat until one swaps nothing, which keeps the entries in order: {A, blank, blank,
    // B} becomes {A, blank, B, blank}, then {A, B, blank, blank}.
    bool moved = true;
    while (moved) {
        moved = false;
        for (size_t k = 1; k < list.size(); ++k) {
            if (!list[k].empty() && list[k - 1].empty()) {
                std::swap(list[k - 1], list[k]);
                moved = true;
            }
        }
    }
}

} // namespace

std::string RecentFileCaption(int32_t n, std::string_view path)
{
    const std::string shown = CompactPathToLength(path, kRecentFileCaptionLength);
    if (shown.empty()) return "";
    return rw::joined({"&", std::to_string(n), " ", shown});
}

RecentFileMenuItemWriter SetRecentFileMenuItemWriter(RecentFileMenuItemWriter writer)
{
    return std::exchange(menuItemWriter(), std::move(writer));
}

void AddRecentFile(RecentFiles& list, std::string_view path)
{
    const std::string trimmed = rw::le::trim(path);
    if (trimmed.empty()) return;
    // The file used by its own bytes, where its text would reach its twin.
    std::filesystem::path onDisk = chosenFileSystemPath(trimmed);
    const auto found = std::find_if(list.begin(), list.end(), [&](const RecentFile& entry) {
        return rw::codepage::equalsNoCase(rw::le::trim(entry.path), trimmed);
    });
    if (found == list.begin()) {
        // The order and captions stay as they are, so only the on-disk path is refreshed and the
        // menus are left alone.
        found->onDisk = std::move(onDisk);
        return;
    }
    if (found != list.end()) {
        found->onDisk = std::move(onDisk);
        std::rotate(list.begin(), found, found + 1);
    } else {
        // The last entry is turned to the front and overwritten there: adding E to {A, B, C, D}
        // gives {E, A, B, C}.
        std::rotate(list.begin(), list.end() - 1, list.end());
        list.front() = {trimmed, std::move(onDisk)};
    }
    UpdateRecentFileMenu(list);
}

void ReachRecentFile(const RecentFile& file)
{
    std::error_code error;
    // Given an error code, the check does not throw: a file that cannot be looked at counts as
    // absent.
    if (!file.onDisk.empty() && std::filesystem::exists(file.onDisk, error)) chooseFileSystemPath(file.onDisk);
}

void UpdateRecentFileMenu(RecentFiles& list)
{
    closeGaps(list);
    const RecentFileMenuItemWriter& write = menuItemWriter();
    if (!write) return;
    for (size_t k = 0; k < list.size(); ++k) {
        if (list[k].empty()) continue;
        const std::string caption = RecentFileCaption(static_cast<int32_t>(k) + 1, list[k].path);
        const int32_t offset = static_cast<int32_t>(k);
        // The fourth entry, k = 3, is numbered 4 and goes to commands 125 and 1114; an empty
        // caption hides the item.
        write(kFirstDiagramRecentFileCommand + offset, caption, !caption.empty());
        write(kFirstDocumentRecentFileCommand + offset, caption, !caption.empty());
    }
}

void AddRecentFile(std::string_view path) { AddRecentFile(programSettings().recentFiles, path); }

void UpdateRecentFileMenu() { UpdateRecentFileMenu(programSettings().recentFiles); }

} // namespace relaywright
