#include "app/files/program_logs.h"

#include "app/files/paths.h"
#include "app/text/text_utils.h"
#include "shared/file_replace.h"
#include "shared/le_codec.h"
#include "shared/text_building.h"

#include <QDateTime>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>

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

// The descriptor each log is kept open on (-1: none yet).
std::array<int, 4>& logDescriptors()
{
    static std::array<int, 4> descriptors{-1, -1, -1, -1};
    return descriptors;
}

void closeLog(int32_t kind)
{
    int& descriptor = logDescriptors()[static_cast<size_t>(kind)];
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
}

void closeLogs()
{
    for (int32_t kind = kStartupLog; kind <= kLoadProjectLog; ++kind) closeLog(kind);
}

// The log's descriptor, opened for appending (anew when `truncate`); -1 when
// it cannot be opened.
int logDescriptor(int32_t kind, bool truncate)
{
    int& descriptor = logDescriptors()[static_cast<size_t>(kind)];
    if (descriptor >= 0 && !truncate) return descriptor;
    closeLog(kind);
    const std::filesystem::path path = toFileSystemPath(JoinPath(logFolder(), logFileName(kind)));
    descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0666);
    return descriptor;
}

bool writeText(int descriptor, std::string_view text)
{
    return rw::writeAllBytes(descriptor, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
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

void SetLogFolder(std::string_view folder)
{
    closeLogs();
    logFolder() = std::string(folder);
}

std::string logDateTimeLine()
{
    const auto twoDigits = [](int value) { return rw::joined({value < 10 ? "0" : "", std::to_string(value)}); };
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return rw::joined({twoDigits(d.month()), "-", twoDigits(d.day()), "-", std::to_string(d.year()), ", ",
                       twoDigits(t.hour()), ":", twoDigits(t.minute()), ":", twoDigits(t.second())});
}

void AppendLogLine(int32_t kind, std::string_view text, bool truncate)
{
    if (kind < kStartupLog || kind > kLoadProjectLog) return;
    const std::string line = rw::le::trimRight(text);
    if (line.empty() || logFailed()[kind]) return;
    // One unbuffered write a line on a descriptor kept open: each line is in
    // the file the moment it is written, so a log is complete up to its last
    // line however the program ends, at one call a line (not an open, a seek,
    // a write and a close, each a round trip on a network home).
    const int descriptor = logDescriptor(kind, truncate);
    if (descriptor < 0 || !writeText(descriptor, line + std::string(kLineBreak))) {
        closeLog(kind);
        logFailed()[static_cast<size_t>(kind)] = true;
    }
}

void ResetLogFailures()
{
    closeLogs();
    logFailed().fill(false);
}

} // namespace relaywright
