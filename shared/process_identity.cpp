#include "shared/process_identity.h"

#include <limits.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>

namespace rw {

namespace {

std::string firstLineOf(const char* file)
{
    std::ifstream in(file); // not a program text: a fixed name under /proc
    std::string line;
    std::getline(in, line);
    return line;
}

// The name of this process's process numbers' space ("pid:[…]"), "" when
// the system does not tell it.
std::string ownProcessSpace()
{
    std::array<char, 64> name{};
    const ssize_t length = ::readlink("/proc/self/ns/pid", name.data(), name.size() - 1);
    return length > 0 ? std::string(name.data(), static_cast<size_t>(length)) : std::string();
}

} // namespace

// Field 22 of /proc/<pid>/stat, the start time in clock ticks since boot;
// 0 when the process is not there. The name in field 2 may hold blanks and
// brackets, so the count starts after its last ')'.
uint64_t processStartTicks(int64_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), {});
    const size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return 0;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    for (int number = 3; number <= 22 && fields >> field; ++number)
        if (number == 22) return std::strtoull(field.c_str(), nullptr, 10);
    return 0;
}

// Never destroyed: threads that are never joined (the touches of marks) may
// read it while the process's exit handlers run. Made anew in a child
// forked after it was first asked for, which is another process.
const ProcessIdentity& thisProcess()
{
    static std::atomic<const ProcessIdentity*> own{nullptr};
    const ProcessIdentity* known = own.load();
    if (known && known->pid == ::getpid()) return *known;
    const auto* made = new ProcessIdentity{firstLineOf("/proc/sys/kernel/random/boot_id"), ownProcessSpace(),
                                           ::getpid(), processStartTicks(::getpid())};
    own.store(made);
    return *made;
}

bool sameComputer(const ProcessIdentity& a, const ProcessIdentity& b)
{
    return !a.bootId.empty() && a.bootId == b.bootId && a.processSpace == b.processSpace;
}

bool processRunsHere(const ProcessIdentity& process)
{
    return sameComputer(process, thisProcess()) && process.startTicks != 0 && process.pid > 0 &&
           processStartTicks(process.pid) == process.startTicks;
}

double secondsSinceBoot()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string computerName()
{
    std::array<char, HOST_NAME_MAX + 1> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0) return {};
    return name.data();
}

} // namespace rw
