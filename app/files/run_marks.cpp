#include "app/files/run_marks.h"

#include "shared/process_identity.h"

#include <cstdlib>
#include <sstream>

namespace relaywright {

namespace {

constexpr std::string_view kMarkFirstLine = "Relaywright run";

} // namespace

std::string runMarkText(const RunMark& mark)
{
    std::string project = mark.project.substr(0, 260);
    for (char& c : project)
        if (c == '\n' || c == '\r') c = ' ';
    std::string text = std::string(kMarkFirstLine) + "\nboot=" + mark.bootId + "\nspace=" + mark.processSpace +
                       "\npid=" + std::to_string(mark.pid) + "\nstart=" + std::to_string(mark.startTicks) +
                       "\nproject=" + project + "\ntouched=" + std::to_string(mark.touched) + "\n";
    text.resize(kRunMarkBytes, ' ');
    return text;
}

std::optional<RunMark> readRunMark(std::string_view text)
{
    std::istringstream lines{std::string(text)};
    std::string line;
    if (!std::getline(lines, line) || line != kMarkFirstLine) return std::nullopt;
    RunMark mark;
    int fields = 0;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) break;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "boot") mark.bootId = value;
        else if (key == "space") mark.processSpace = value;
        else if (key == "pid") mark.pid = std::strtoll(value.c_str(), nullptr, 10);
        else if (key == "start") mark.startTicks = std::strtoull(value.c_str(), nullptr, 10);
        else if (key == "project") mark.project = value;
        else if (key == "touched") {
            mark.touched = std::strtoll(value.c_str(), nullptr, 10);
            continue; // an earlier version's mark has none
        } else continue;
        ++fields;
    }
    if (fields != 5 || mark.bootId.empty() || mark.pid <= 0) return std::nullopt;
    return mark;
}

bool holderRuns(LockAnswer lock, const HolderFacts& facts)
{
    if (lock == LockAnswer::HeldElsewhere || !facts.markRead) return true;
    if (facts.mark && facts.markOfThisComputer) return lock == LockAnswer::NoLocks && facts.markedProcessRuns;
    // Another computer's mark, or none: a file that names no run yet may be
    // one a start elsewhere has just made, its mark still on its way.
    return !facts.secondsSinceTouched || *facts.secondsSinceTouched < kRunMarkStaleSeconds;
}

namespace {

rw::ProcessIdentity identityOf(const RunMark& mark) { return {mark.bootId, mark.processSpace, mark.pid, mark.startTicks}; }

// Never destroyed: the thread that touches the marks reads it and is never
// joined, so it may still run while the process's exit handlers run.
const RunMark& ownMarkHeld()
{
    const rw::ProcessIdentity& own = rw::thisProcess();
    static const RunMark& mark = *new RunMark{own.bootId, own.processSpace, own.pid, own.startTicks, ""};
    return mark;
}

} // namespace

RunMark ownRunMark() { return ownMarkHeld(); }

bool sameComputer(const RunMark& a, const RunMark& b) { return rw::sameComputer(identityOf(a), identityOf(b)); }

bool isOwnMark(const RunMark& mark)
{
    const RunMark& own = ownMarkHeld();
    return sameComputer(mark, own) && mark.pid == own.pid && mark.startTicks == own.startTicks;
}

int64_t secondsSinceTouch(const std::optional<RunMark>& mark, int64_t fileSeconds, int64_t serverNow)
{
    return serverNow - (mark && mark->touched != 0 ? mark->touched : fileSeconds);
}

void HoldWatch::confirmed(double now) { confirmed_ = now; }

HoldWatch::Answer HoldWatch::answer(double now) const
{
    if (lost_) return Answer::Lost;
    // Another computer judges the mark ended once it is kRunMarkStaleSeconds
    // old: a touch late by less than a period leaves time to spare.
    constexpr double kLookAgainSeconds = kRunMarkStaleSeconds - kRunMarkRefreshSeconds;
    return confirmed_ && now - *confirmed_ < kLookAgainSeconds ? Answer::Ours : Answer::LookAgain;
}

bool markedProcessRuns(const RunMark& mark) { return rw::processRunsHere(identityOf(mark)); }

} // namespace relaywright
