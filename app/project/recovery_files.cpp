#include "app/project/recovery_files.h"

#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/files/temp_folder_lock.h"
#include "app/project/diagram_saving.h"
#include "app/text/date_values.h"

#include <QDateTime>
#include <QFileInfo>

namespace relaywright {

RecoveryFileOnOffer DescribeLeftRecoveryFile(const std::string& path)
{
    const QDateTime written = QFileInfo(toQtPath(path)).lastModified();
    return {path, LeftRecoveryFileProject(path), written.isValid() ? timeOnDateText(written) : std::string()};
}

std::vector<RecoveryFileOnOffer> RecoveryFilesOnOffer()
{
    std::vector<RecoveryFileOnOffer> files;
    const AutoSaveStatus& status = autoSaveStatus();
    const std::string own = autoSaveFilePath();
    // Until this run writes it, the own file is one an earlier run left.
    if (IsExistingFile(own))
        files.push_back(status.TimeStamp.empty() ? DescribeLeftRecoveryFile(own)
                                                 : RecoveryFileOnOffer{own, status.ProjectName, status.TimeStamp});
    for (const std::string& kept : KeptRecoveryFiles()) files.push_back(DescribeLeftRecoveryFile(kept));
    return files;
}

void NoteOwnRecoveryFileProject()
{
    // Until this run writes one, the file there is an earlier run's.
    if (!autoSaveStatus().TimeStamp.empty()) NoteRecoveryFileProject(autoSaveStatus().ProjectName);
}

} // namespace relaywright
