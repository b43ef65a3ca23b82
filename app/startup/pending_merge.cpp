/*
 * Carries out a library merge noted in the general settings file: the two names are read, resolved
 * to paths, merged and then blanked, so the next start finds nothing to do. A failed merge is not
 * tried again; the user is asked to do it by hand.
 */
#include "app/startup/pending_merge.h"

#include "app/editing/library_merge.h"
#include "app/editing/library_messages.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "app/text/text_utils.h"
#include "shared/le_codec.h"

namespace relaywright {

namespace {

constexpr const char* kSection = "Merge Libraries";

std::string libraryKey(const std::string& general, const char* key)
{
    // Trimmed, so a value of blanks only counts as missing.
    return rw::le::trim(iniText(GetIniValue(general, kSection, key, IniValue(std::string()), kIniText)));
}

// A bare name lies in the symbol libraries folder.
std::string libraryPath(const std::string& name)
{
    return name.find('/') == std::string::npos ? JoinPath(appFolders().symbolLibraries, name) : name;
}

} // namespace

void RunPendingLibraryMerge(QWidget* progressOwner)
{
    const std::string general = GeneralSettingsFile();
    const std::string destination = libraryKey(general, "Destination");
    const std::string source = libraryKey(general, "Source");
    // With either name missing nothing is merged, and the other key stays as it is.
    if (destination.empty() || source.empty()) return;
    int32_t count = 0;
    const MergeResult result =
        MergeSymbolLibraries(libraryPath(destination), libraryPath(source), count,
                             {appFolders().symbolLibraryBackups, appFolders().temporary}, progressOwner);
    {
        // The inner block ends the batch before the message below can hold up the start, and the
        // keys are cleared before the result is looked at.
        const IniBatch oneWrite;
        WriteIniValue(general, kSection, "Destination", "");
        WriteIniValue(general, kSection, "Source", "");
    }
    if (result == kMerged) return;
    ShowCaptionedMessage(std::string("There was an error merging the newest symbol library with your existing 'All "
                                     "Symbols' library.") +
                             kDoubleLineBreak +
                             "Please merge your existing 'All Symbols' library with the newest library yourself." +
                             kDoubleLineBreak +
                             "Go to the symbol library menu <File> then <Merge A Library...> to do this.",
                         "Merge Symbol Libraries", kMessageOk | kMessageIconInformation);
}

} // namespace relaywright
