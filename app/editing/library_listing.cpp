/*
 * Works on symbol libraries by the internal name stored in each file, and looks up symbols in a
 * directory already read. One folder scan feeds both the search for a library and the filling of a
 * list box, and both put every file through CheckFileHeader, which rejects foreign files and
 * supplies the name. List rows that show file and name together are cut to the list's width by
 * measuring the text in the list's own font. Nothing is kept between calls, so each one reads the
 * folder again.
 */
#include "app/editing/library_listing.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/wait_cursor.h"
#include "app/editing/library_messages.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/text/list_utils.h"
#include "app/text/text_utils.h"
#include "platform/gdi/gdi.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <QCursor>
#include <QGuiApplication>

#include <set>

namespace relaywright {

namespace {

constexpr int32_t kLibraryHeaderType = static_cast<int32_t>(rw::FileHeaderType::SymbolLibrary);

int32_t textWidth(gdi::HDC dc, const std::string& text)
{
    gdi::SIZE size{};
    gdi::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void showDuplicateWarning(const std::string& name)
{
    ShowLibraryMessage("There are two or more libraries being loaded that have the same name of " +
                           rw::codepage::toUpper(name) +
                           ". Having the same name may cause the symbols to be displayed incorrectly. Use the "
                           "RENAME LIBRARY feature in the FILE menu of the symbol library to rename one or more of "
                           "the libraries.",
                       kMessageOk | kMessageIconWarning);
}

// Each half of the row gets half the client width in twips, less a fixed margin, because
// FitTextToWidth takes twips. Other item kinds return the name uncut.
std::string listItem(user::HWND list, int32_t itemKind, const std::string& fileName, const std::string& name)
{
    if (itemKind != kItemFileAndInternalName) return name;
    const user::Window* window = user::FindWindowById(list);
    const gdi::HFONT font = window ? window->font() : 0;
    const int32_t halfWidth = (window ? window->clientSize().width() : 0) * kTwipsPerPixel / 2;
    return FitTextToWidth(font, fileName, halfWidth - 240) + " [" + FitTextToWidth(font, name, halfWidth - 150) + "]";
}

} // namespace

std::vector<std::string> LibraryFilesOf(const std::string& folder)
{
    // The array counts from 1, so the copy skips element 0. Starting with one element keeps
    // begin() + 1 valid when the folder has no match.
    TextArray names(1);
    cFileIO::GetFolderContents(folder, "*.slb", 0, names, static_cast<int32_t>(cFileIO::FolderEntryKind::Files));
    return {names.begin() + 1, names.end()};
}

std::string FindLibraryFileByInternalName(const std::string& libraryName, const std::string& folder)
{
    const std::string wanted = rw::codepage::toUpper(rw::le::trim(libraryName));
    for (const std::string& fileName : LibraryFilesOf(folder)) {
        std::string name;
        if (CheckFileHeader(JoinPath(folder, fileName), kLibraryHeaderType, name) &&
            rw::codepage::toUpper(rw::le::trim(name)) == wanted)
            return fileName;
    }
    return "";
}

void ListSymbolLibraries(user::HWND list, const std::string& folder, int32_t itemKind, bool warnOfDuplicates,
                         const std::string& dataRoot)
{
    WaitCursor wait;
    user::ListBox_ResetContent(list);
    const std::string libraryFolder = folder.empty() ? JoinPath(dataRoot, kSymbolLibrariesFolderName) : folder;
    std::set<std::string> listed;
    for (const std::string& fileName : LibraryFilesOf(libraryFolder)) {
        std::string name;
        if (!CheckFileHeader(JoinPath(libraryFolder, fileName), kLibraryHeaderType, name)) continue;
        // The insert must stand before the flag test so that each name is recorded. Three
        // libraries of one name give two warnings, and all three are still listed. Names are
        // compared exactly here, case included.
        if (!listed.insert(name).second && warnOfDuplicates) showDuplicateWarning(name);
        user::ListBox_AddString(list, listItem(list, itemKind, fileName, name).c_str());
    }
}

std::string FitTextToWidth(gdi::HFONT font, const std::string& text, int32_t widthTwips)
{
    const int32_t width = widthTwips / kTwipsPerPixel;
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    // With no font given the context keeps its default font, and previous stays 0 so that nothing
    // is put back.
    const gdi::HGDIOBJ previous = font ? gdi::SelectObject(dc, font) : 0;
    const std::string fitted =
        FitTextWithEllipsis(text, width, [dc](const std::string& part) { return textWidth(dc, part); });
    // GDI wants the original font selected again before the context is deleted; the caller still
    // owns the font passed in.
    if (previous) gdi::SelectObject(dc, previous);
    gdi::DeleteDC(dc);
    return fitted;
}

int32_t FindDirectoryEntryByName(const std::vector<DirectoryEntry>& entries, const std::string& name,
                                 int32_t classType, int32_t symbolClass)
{
    const std::string wanted = rw::le::trim(name);
    for (size_t i = 1; i < entries.size(); ++i) {
        if (!rw::codepage::equalsNoCase(rw::le::trim(entries[i].name), wanted)) continue;
        const bool sameClass = entries[i].classType == classType && entries[i].symbolClass == symbolClass;
        // The first entry of the name decides, even if a later one has the right class. If "OR" is
        // entry 2 under another class, the result is -2, which tells the caller that the name is
        // taken.
        return sameClass ? static_cast<int32_t>(i) : -static_cast<int32_t>(i);
    }
    return 0;
}

} // namespace relaywright
