#pragma once
// Which process on which computer: what a mark left in a shared folder says
// of its writer, so that another program can tell whether the writer still
// runs. One computer is one process table (one boot, one process numbers'
// space: a container has its own); a process is its number and its start
// time, so a number given again to another process is not taken for it.

#include <cstdint>
#include <string>

namespace rw {

struct ProcessIdentity {
    std::string bootId;       // the computer's, as it boots
    std::string processSpace; // its process numbers' space ("pid:[4026531836]")
    int64_t pid = 0;
    uint64_t startTicks = 0;  // the process's start time in clock ticks since boot
    bool operator==(const ProcessIdentity&) const = default;
};

// This process's.
const ProcessIdentity& thisProcess();
// Whether two identities are of one computer (one process table).
bool sameComputer(const ProcessIdentity& a, const ProcessIdentity& b);
// Whether the process `process` names runs on this computer: false for
// another computer's, whatever runs here under its number.
bool processRunsHere(const ProcessIdentity& process);
// A process's start time in clock ticks since boot; 0 when it does not run.
uint64_t processStartTicks(int64_t pid);
// Seconds since boot, suspends counted: how long a stall lasted, whatever
// the clock of the day did meanwhile.
double secondsSinceBoot();
// This computer's name, as people know it ("" when the system does not tell).
std::string computerName();

} // namespace rw
