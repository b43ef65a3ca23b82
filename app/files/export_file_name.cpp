/*
 * Builds the file name for an export, or its full path, from a project name, a part number and an
 * extension. The stem is fixed first; with counting on, the loop then puts numbers between stem
 * and ending until no such file exists. The file is made last, so a call without creation leaves
 * the disk unchanged.
 */
#include "app/files/export_file_name.h"

#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "shared/le_codec.h"
#include "shared/text_building.h"

#include <array>
#include <fcntl.h>
#include <unistd.h>

namespace relaywright {
namespace {

constexpr std::array<const char*, 5> kPartLabels = {"Ladder Diagram", "Document", "Wire Labels", "Workbook", "Notes"};

// GetBaseName drops the folder and the last extension: "/p/Pump.prj" with part 1 gives
// "Pump(Document)". A part outside the table adds no label.
std::string stemOf(const std::string& projectName, int32_t part)
{
    std::string stem = cFileIO::GetBaseName(rw::le::trim(projectName));
    // Tested after the cut, since ".prj" also leaves an empty base.
    if (rw::le::trim(stem).empty()) stem = "New Project";
    if (part >= 0 && part < static_cast<int32_t>(kPartLabels.size()))
        stem.append("(").append(kPartLabels[static_cast<size_t>(part)]).append(")");
    return stem;
}

// Makes the file unless it exists; never follows a link, never truncates.
bool createEmptyFile(const std::string& path)
{
    const int fd = ::open(toFileSystemPath(path).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    return ::close(fd) == 0;
}

} // namespace

std::string MakeExportFileName(const std::string& projectName, int32_t part, const std::string& folder,
                               const std::string& extension, bool countUp, bool fullPath, bool createFile)
{
    if (!IsExistingFolder(folder)) return "";
    const std::string stem = stemOf(projectName, part);
    const std::string trimmed = rw::le::trim(extension);
    const std::string ending = rw::joined({".", trimmed.empty() ? "tmp" : trimmed});
    std::string name = rw::joined({stem, ending});
    for (int64_t n = 1; countUp && IsExistingFile(JoinPath(folder, name)); ++n)
        name = rw::joined({stem, "(", std::to_string(n), ")", ending});
    const std::string path = JoinPath(folder, name);
    if (createFile && !createEmptyFile(path)) return "";
    return fullPath ? path : name;
}

} // namespace relaywright
