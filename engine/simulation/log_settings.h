#pragma once

#include <cstdint>

namespace rw16 {

inline constexpr int32_t kSimulationLogIndex = 0;
inline constexpr int32_t kTroubleshootingLogIndex = 1;

// Arguments of ADDLINETOSIMULATIONLOG: a line with its times, stamped now.
inline constexpr int32_t kLogWithTimes = 1;
inline constexpr float kLogTimeNow = -1.0f;

struct LogSettings {
    int32_t listWindow = 0;
    int32_t labelWindow = 0;
    int32_t maxLines = 0;
    int32_t enabled = 0;
    float startTime = 0.0f;
    float lastTime = 0.0f;
};

// Log 0 is the simulation log; any other value the troubleshooting log.
LogSettings& logSettings(int32_t log);

} // namespace rw16
