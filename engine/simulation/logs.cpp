// Window handles and limits of the simulation log (0) and the troubleshooting
// log (1). Writing lines comes with the logs themselves.

#include "engine/rw16.h"

#include "engine/simulation/log_settings.h"

namespace rw16 {
namespace {
LogSettings logs[2];
}

LogSettings& logSettings(int32_t log) { return logs[log == 0 ? 0 : 1]; }

} // namespace rw16

void SETLOGHWNDS(int32_t log, int32_t listWindow, int32_t labelWindow)
{
    rw16::LogSettings& settings = rw16::logSettings(log);
    settings.listWindow = listWindow;
    settings.labelWindow = labelWindow;
}

void SETLOGMAXLINES(int32_t log, int32_t maxLines)
{
    if (log < 0 || log > 1) return;
    rw16::logSettings(log).maxLines = maxLines;
}
