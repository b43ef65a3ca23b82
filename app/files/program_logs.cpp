#include "app/files/program_logs.h"

#include "app/files/paths.h"
#include "app/text/text_utils.h"
#include "shared/le_codec.h"

#include <QDateTime>

#include <array>
#include <fstream>

namespace relaywright {

namespace {

std::string& logFolder()
{
    static std::string folder;
    return folder;
}

std::array<bool, 4>& logFailed()
{
    static std::array<bool, 4> failed{};
    return failed;
}

} // namespace

std::string logFileName(int32_t kind)
{
    switch (kind) {
    case kStartupLog: return "Relaywright Startup Log.txt";
    case kPrintLog: return "Relaywright Print Log.txt";
    case kLoadProjectLog: return "Relaywright Load Project Log.txt";
    default: return {};
    }
}

void SetLogFolder(std::string_view folder) { logFolder() = std::string(folder); }

std::string logDateTimeLine()
{
    const auto twoDigits = [](int value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return twoDigits(d.month()) + "-" + twoDigits(d.day()) + "-" + std::to_string(d.year()) + ", " +
           twoDigits(t.hour()) + ":" + twoDigits(t.minute()) + ":" + twoDigits(t.second());
}

void AppendLogLine(int32_t kind, std::string_view text, bool truncate)
{
    if (kind < kStartupLog || kind > kLoadProjectLog) return;
    const std::string line = rw::le::trimRight(text);
    if (line.empty() || logFailed()[kind]) return;
    std::ofstream file(toFileSystemPath(JoinPath(logFolder(), logFileName(kind))),
                       std::ios::binary | (truncate ? std::ios::trunc : std::ios::app));
    if (file) file << line << kLineBreak;
    if (file) file.close();
    if (!file) logFailed()[kind] = true;
}

void ResetLogFailures() { logFailed().fill(false); }

} // namespace relaywright
