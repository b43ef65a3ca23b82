// The writer checked at every file-system call it makes, against the
// invariants of its page (shared/writer/README.md), each quoted by the one
// function below that checks it. Each work walked (a save in place, a save
// by rename that takes a mark, the save of a file of the program's own, the
// start's finishing of such files, a kept copy's Delete It, the renumbering
// of copies) is made once to number its calls, then once more for every
// call k, in a child process whose gate (shared/writer/file_calls.h):
// - kills it at call k; then comes the same user's next open (for the
//   program's own files, the start's finishing and their read);
// - stalls it at call k, every call of its other threads too, as a laptop
//   suspended, while another computer saves the same file once the stale
//   limit has passed on the server's clock (the marks' times are moved
//   back, not waited for), then lets it go on: the same user in a plain
//   folder, over the version it opened before, another user in a sticky
//   one, over the file as the stall left it;
// - stalls it at call k while a reader reads the file and looks for cut-off
//   saves, as the diagram's open and the settings' read do;
// - finds the disk full from call k on (at each write and allocation it
//   makes), then the user's own retry follows with room again.
// The folder is the suite's FUSE folder mounted twice, each mount keeping
// its own locks: two computers. Each walk is made with lock calls answering
// ENOLCK (no lock service; the reader is on another computer) and with
// locks kept per computer (the reader on the writer's); a save in place
// with and without the allocation call, and on a server that keeps a new
// file's mode its own (marks another user cannot write over, passed by).
// After each schedule what the users
// do next (answer what their next open asks, save again) must leave nothing
// that asks again or refuses. Each walk prints how many schedules of each
// kind it made, and a failure names each failing schedule by its call.

#include "shared/content_digest.h"
#include "shared/process_identity.h"
#include "shared/writer/cut_off_copies.h"
#include "shared/writer/file_calls.h"
#include "shared/writer/file_read.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/write_leftovers.h"
#include "shared/writer/write_mark.h"
#include "tests/fuse_folder.h"
#include "tests/shared/sleeps_counted.h"
#include "tests/shared/writer/writer_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// ---- another computer
//
// A process stands for a program on another computer of the share once it
// reports another process numbers' space than this computer's: its marks are
// then judged by their time, never by whether their process runs here. The
// space is read through readlink (thisProcess, shared/process_identity.cpp),
// which this binary answers for a forked child that asks to be another
// computer; every other readlink goes through.

namespace schedule_explorer {
std::atomic<bool> onAnotherComputer{false};
constexpr std::string_view kAnotherProcessSpace = "pid:[another computer of the share]";

ssize_t processSpaceShown(const char* path, char* buffer, size_t size)
{
    if (!onAnotherComputer.load() || std::strcmp(path, "/proc/self/ns/pid") != 0) return -1;
    const size_t length = std::min(kAnotherProcessSpace.size(), size);
    std::memcpy(buffer, kAnotherProcessSpace.data(), length);
    return static_cast<ssize_t>(length);
}
} // namespace schedule_explorer

extern "C" ssize_t readlink(const char* path, char* buffer, size_t size) noexcept
{
    using Readlink = ssize_t (*)(const char*, char*, size_t);
    static const auto system = reinterpret_cast<Readlink>(::dlsym(RTLD_NEXT, "readlink"));
    const ssize_t shown = schedule_explorer::processSpaceShown(path, buffer, size);
    return shown >= 0 ? shown : system(path, buffer, size);
}

// The same where the compiler checks the buffer's size (_FORTIFY_SOURCE).
extern "C" ssize_t __readlink_chk(const char* path, char* buffer, size_t size, size_t bufferSize) noexcept
{
    using Readlink = ssize_t (*)(const char*, char*, size_t, size_t);
    static const auto system = reinterpret_cast<Readlink>(::dlsym(RTLD_NEXT, "__readlink_chk"));
    const ssize_t shown = schedule_explorer::processSpaceShown(path, buffer, size);
    return shown >= 0 ? shown : system(path, buffer, size, bufferSize);
}

namespace schedule_explorer {

namespace fs = std::filesystem;
using rw::file_calls::Call;
using rw::file_calls::CallAsked;
using writer_testing::contents;
using writer_testing::kClassGroup;
using writer_testing::kOtherStudent;
using writer_testing::kStudent;
using writer_testing::kTeacher;

// ---- the gate each process of a schedule sets

enum class AtCall { Nothing, Kill, Stall, DiskFull };

struct GateRules {
    bool noLocks = false;      // every lock call answers ENOLCK: no lock service
    bool noAllocation = false; // the allocation call answers EOPNOTSUPP
    // A server that gives every new file its own mode (a forced create
    // mask): a mark keeps the mode it was made with, so another user can
    // neither write over a stale one nor remove it, and passes it by.
    bool marksMasked = false;
    AtCall action = AtCall::Nothing;
    int at = 0;           // the call (from 1) the action is at
    bool listing = false; // each call is listed, with the name of its file
    // A reader's file: the later rounds of its wait are answered at once
    // (laterRoundOfAWait).
    std::string readPath;
};

GateRules gateRules;
int reportFd = -1;        // a child's report pipe
int goFd = -1;            // a child's pipe from its parent: a stall ends at its end
std::string reachedCall;  // the call the action is at, as listed
std::atomic<int> callsMade{0};
std::thread::id numberedThread; // the thread whose calls are numbered
std::atomic<bool> diskFull{false};
std::mutex listedGuard;
std::vector<std::pair<Call, std::string>> listedCalls;
bool readerOpened = false;
long pausesAtReadersOpen = 0;

// The name of the file a call is on: its path's, or the open file's.
std::string fileNameOf(const CallAsked& asked)
{
    if (asked.fd < 0 || asked.path[0] != '\0') return fs::path(asked.path).filename().string();
    std::error_code failure;
    return fs::read_symlink("/proc/self/fd/" + std::to_string(asked.fd), failure).filename().string();
}

// A reader that finds a save shown (a live mark, a lock held, the file
// changing under it) reads again every few milliseconds for a few seconds.
// With the writer stalled nothing changes meanwhile, so every later round
// finds what the first found, and the wait ends as its last round would:
// the second round's open of the file (after the reading thread paused) is
// answered EBUSY, being saved. The reader's pauses take no time.
bool laterRoundOfAWait(const CallAsked& asked)
{
    if (gateRules.readPath.empty() || asked.call != Call::Open || gateRules.readPath != asked.path) return false;
    const long pauses = testing_support::pausesOfThisThread();
    const bool later = readerOpened && pauses != pausesAtReadersOpen;
    readerOpened = true;
    pausesAtReadersOpen = pauses;
    return later;
}

// A stall: the work's thread tells its parent it reached call k and waits
// for the word to go on; meanwhile every call of the process's other
// threads (its mark's touches) waits too, as all of a suspended computer
// does. (Held here rather than by SIGSTOP, which a shell's job control or
// a runner may undo with a SIGCONT of its own.)
std::mutex stallGuard;
std::condition_variable stallEnded;
bool stalled = false;

void stallUntilLetGo()
{
    {
        const std::lock_guard lock(stallGuard);
        stalled = true;
    }
    constexpr char kStalled = 'S';
    char go = 0;
    if (::write(reportFd, &kStalled, 1) == 1)
        while (::read(goFd, &go, 1) < 0 && errno == EINTR) {}
    {
        const std::lock_guard lock(stallGuard);
        stalled = false;
    }
    stallEnded.notify_all();
}

void waitWhileStalled()
{
    std::unique_lock lock(stallGuard);
    stallEnded.wait(lock, [] { return !stalled; });
}

// Numbers the calls of the thread doing the work (the mark's touches come
// on a thread of their own, on their own time: unnumbered, and held with
// the rest by a stall), acts at call k, and answers as the file system
// stood for answers.
int gate(const CallAsked& asked)
{
    const bool numbered = std::this_thread::get_id() == numberedThread;
    if (!numbered) waitWhileStalled();
    const int number = numbered ? ++callsMade : 0;
    if (numbered && gateRules.listing) {
        const std::lock_guard lock(listedGuard);
        listedCalls.emplace_back(asked.call, fileNameOf(asked));
    }
    if (numbered && number == gateRules.at) {
        reachedCall = std::string(rw::file_calls::callName(asked.call)) + ' ' + fileNameOf(asked);
        if (gateRules.action == AtCall::Kill) {
            const std::string said = "reached\n" + std::to_string(reachedCall.size()) + '\n' + reachedCall;
            [[maybe_unused]] const ssize_t put = ::write(reportFd, said.data(), said.size());
            ::kill(::getpid(), SIGKILL);
        }
        if (gateRules.action == AtCall::Stall) stallUntilLetGo();
        if (gateRules.action == AtCall::DiskFull) diskFull = true;
    }
    if (diskFull && (asked.call == Call::Write || asked.call == Call::Allocate)) return ENOSPC;
    if (asked.call == Call::Lock && gateRules.noLocks) return ENOLCK;
    if (asked.call == Call::Allocate && gateRules.noAllocation) return EOPNOTSUPP;
    if (asked.call == Call::SetMode && gateRules.marksMasked && fileNameOf(asked).find(".~rwmark") != std::string::npos)
        return EPERM;
    if (laterRoundOfAWait(asked)) return EBUSY;
    return 0;
}

// The gate of this process from now on, with `rules`, counting the calling
// thread's calls from zero.
void setGate(const GateRules& rules)
{
    gateRules = rules;
    numberedThread = std::this_thread::get_id();
    callsMade = 0;
    diskFull = false;
    readerOpened = false;
    reachedCall.clear();
    listedCalls.clear();
    rw::file_calls::setCallGate(&gate);
}

// ---- child processes

// What a child process sends back: named texts.
class Report {
public:
    Report& put(const std::string& key, const std::string& value)
    {
        fields_[key] = value;
        return *this;
    }
    Report& put(const std::string& key, const char* value) { return put(key, std::string(value)); }
    Report& put(const std::string& key, bool value) { return put(key, std::string(value ? "1" : "0")); }
    Report& put(const std::string& key, int value) { return put(key, std::to_string(value)); }
    std::string get(const std::string& key) const
    {
        const auto found = fields_.find(key);
        return found == fields_.end() ? std::string() : found->second;
    }
    bool flag(const std::string& key) const { return get(key) == "1"; }
    int number(const std::string& key) const { return std::atoi(get(key).c_str()); }

    std::string encoded() const
    {
        std::string text;
        for (const auto& [key, value] : fields_) text += key + '\n' + std::to_string(value.size()) + '\n' + value;
        return text;
    }
    static Report decoded(const std::string& text)
    {
        Report report;
        std::istringstream in(text);
        std::string key, size;
        while (std::getline(in, key) && std::getline(in, size)) {
            std::string value(std::stoul(size), '\0');
            in.read(value.data(), static_cast<std::streamsize>(value.size()));
            report.fields_[key] = value;
        }
        return report;
    }

private:
    std::map<std::string, std::string> fields_;
};

// A forked process running `work`; its report comes back through a pipe,
// after the one byte of a stall where it stalls.
class Child {
public:
    explicit Child(const std::function<Report()>& work)
    {
        int ends[2] = {-1, -1};
        int go[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC) != 0 || ::pipe2(go, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ends[0]);
            ::close(go[1]);
            reportFd = ends[1];
            goFd = go[0];
            // On a thread of its own: the writer's random numbers (its marks'
            // tokens, its temporary names) are drawn per thread, and a forked
            // thread would draw its parent's next ones, as no other computer's
            // writer does.
            std::string text;
            std::thread([&] { text = work().put("reached", reachedCall).encoded(); }).join();
            for (size_t done = 0; done < text.size();) {
                const ssize_t put = ::write(ends[1], text.data() + done, text.size() - done);
                if (put <= 0) break;
                done += static_cast<size_t>(put);
            }
            ::_exit(0);
        }
        ::close(ends[1]);
        ::close(go[0]);
        output_ = ends[0];
        go_ = go[1];
    }
    ~Child()
    {
        if (!ended_ && pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) ::close(output_);
        if (go_ >= 0) ::close(go_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    // Waits until the child stalls (true) or ends (false).
    bool stalled()
    {
        char said = 0;
        ssize_t got = 0;
        while ((got = ::read(output_, &said, 1)) < 0 && errno == EINTR) {}
        if (got == 1 && said != 'S') read_ += said; // the first byte of its report
        return got == 1 && said == 'S';
    }
    // Lets a stalled child go on.
    void letGo()
    {
        constexpr char kGo = 'G';
        [[maybe_unused]] const ssize_t put = ::write(go_, &kGo, 1);
    }
    // Whether it was killed (else it ended of itself), once it has ended.
    bool killed() const { return !WIFEXITED(status_); }
    // Its report once it has ended (of a killed child, the call it reached).
    Report finish()
    {
        std::string text = read_;
        char buffer[4096];
        for (ssize_t got = 0; output_ >= 0 && (got = ::read(output_, buffer, sizeof buffer)) != 0;) {
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) break;
            text.append(buffer, static_cast<size_t>(got));
        }
        if (!ended_) {
            ::waitpid(pid_, &status_, 0);
            ended_ = true;
        }
        return Report::decoded(text);
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    int go_ = -1;
    std::string read_; // what stalled() read of the report
    bool ended_ = false;
    int status_ = 0;
};

// ---- the files

std::span<const uint8_t> bytesOf(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

constexpr size_t kBlock = 4096;

// A version of a diagram: every one begins with the same block (its header
// and a part no edit touched), then bytes of its own; or, `ownFirstBlock`,
// with a first block of its own too.
std::string diagramVersion(char seed, size_t size, bool ownFirstBlock = false)
{
    std::string bytes = "RWDIAGRAM 1\n";
    bytes.resize(kBlock, ownFirstBlock ? seed : '=');
    uint32_t state = static_cast<unsigned char>(seed) * 2654435761u;
    while (bytes.size() < size) {
        state = state * 1664525u + 1013904223u;
        bytes += static_cast<char>('a' + (state >> 24) % 26);
    }
    bytes.resize(size);
    return bytes;
}

struct FileState {
    std::string bytes;
    int64_t modifiedNs = 0;
};

FileState fileStateOf(const fs::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return {};
    return {contents(path), status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec};
}

bool isMarkName(const std::string& name) { return name.find(".~rwmark") != std::string::npos; }
bool isCopyName(const std::string& name) { return name.ends_with(".~rwsaved"); }
bool isWritersName(const std::string& name) { return name.find(".~rw") != std::string::npos; }

std::vector<fs::path> entriesOf(const fs::path& folder, bool (*kind)(const std::string&))
{
    std::vector<fs::path> found;
    std::error_code failure;
    for (const auto& entry : fs::directory_iterator(folder, failure))
        if (kind(entry.path().filename().string())) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// Whether a whole mark of the process `pid` (a child of this one) stands in
// the folder.
bool markOfProcessStands(const fs::path& folder, pid_t pid)
{
    for (const fs::path& mark : entriesOf(folder, isMarkName)) {
        const std::optional<rw::WriteMark> read = rw::readWriteMark(contents(mark));
        if (read && read->process.pid == pid && read->process.bootId == rw::thisProcess().bootId) return true;
    }
    return false;
}

// Every mark in the folder untouched for two minutes by the server's clock:
// the stale limit passed while its writer stood still.
void ageMarks(const fs::path& folder)
{
    constexpr int64_t kAged = 2 * rw::kWriteMarkStaleSeconds;
    for (const fs::path& mark : entriesOf(folder, isMarkName)) {
        if (std::optional<rw::WriteMark> read = rw::readWriteMark(contents(mark)); read && read->touched > kAged) {
            read->touched -= kAged;
            std::fstream(mark, std::ios::in | std::ios::out | std::ios::binary) << rw::writeMarkText(*read);
        }
        struct stat status {};
        if (::stat(mark.c_str(), &status) != 0) continue;
        const struct timespec times[2] = {{status.st_atim.tv_sec - kAged, 0}, {status.st_mtim.tv_sec - kAged, 0}};
        ::utimensat(AT_FDCWD, mark.c_str(), times, 0);
    }
}

// ---- what is walked

enum class Walked {
    SaveInPlace,    // a student's save of the teacher's handout, written into it
    SaveByRename,   // the owner's save of a handout the class may write: renamed over it, marked
    SaveOwnFile,    // a file of the program's own with a second name, written into it
    FinishOwnFiles, // the start's finishing of the program's own files, one of them cut off
    DeleteIt,       // the Delete It of a kept copy no longer offered (its file saved since)
    Renumbering,    // the same of a copy with a later one of the file numbered beside it
};

struct Walk {
    Walked walked;
    bool grows = true;     // the new version is longer (else shorter), across a block boundary
    bool allocates = true; // the file system makes room ahead (else the allocation call is refused)
    bool noLocks = false;  // lock calls answer ENOLCK (else each computer keeps its own locks)
    bool marksMasked = false; // GateRules::marksMasked

    std::string name() const
    {
        static const char* const kNames[] = {"save in place", "save by rename", "save of an own file",
                                             "start's finishing", "Delete It", "renumbering"};
        return std::string(kNames[static_cast<int>(walked)]) + (grows ? ", growing" : ", shrinking") +
               (allocates ? "" : ", no allocation call") + (noLocks ? ", locks ENOLCK" : ", locks per computer") +
               (marksMasked ? ", marks keep their mode" : "");
    }
    bool ownFile() const { return walked == Walked::SaveOwnFile || walked == Walked::FinishOwnFiles; }
    // Whether the work changes only kept copies, never the file (which stays
    // as a cut left it, told of by the copies' records meanwhile).
    bool changesOnlyCopies() const { return walked == Walked::DeleteIt || walked == Walked::Renumbering; }
    bool save() const { return walked == Walked::SaveInPlace || walked == Walked::SaveByRename || walked == Walked::SaveOwnFile; }
    // Whether the walked work tells a user whether it was made (a save).
    bool tellsItsUser() const { return save(); }
    // Whether the walked work begins from a cut-off save of the file.
    bool fromACut() const { return !save(); }
    int cutsBefore() const
    {
        return walked == Walked::Renumbering ? 2 : fromACut() ? 1 : 0;
    }
    GateRules model() const
    {
        GateRules rules;
        rules.noLocks = noLocks;
        rules.noAllocation = !allocates;
        rules.marksMasked = marksMasked;
        return rules;
    }
};

enum class Kind { Kill, Stall, Read, DiskFull };
constexpr const char* kKindNames[] = {"kill", "stall", "read", "full disk"};

// Where the other computer's save is made, and by whom.
enum class Share { PlainSameUser, StickyAnotherUser };

struct Versions {
    std::string old, writer, other;
    // A version before the work's: the teacher's save over a kept copy's
    // cut, or the renumbering's first cut-off save.
    std::string earlier;
    bool whole(const std::string& bytes) const
    {
        return bytes == old || bytes == writer || bytes == other || bytes == earlier;
    }
};

// One schedule's folder, named through each mount and not through FUSE.
struct Scene {
    fs::path backing;
    fs::path first;  // the writer's computer's mount
    fs::path second; // the other computer's
    std::string fileName;
    fs::path copy; // the kept copy a Delete It removes
    fs::path backingFile() const { return backing / fileName; }
    fs::path firstFile() const { return first / fileName; }
    fs::path secondFile() const { return second / fileName; }
};

// ---- outcomes and invariants

struct SaveReport {
    bool ended = false; // ran to its end (not killed)
    bool ok = false;
    std::string error;
};

struct ReadReport {
    std::string who;
    int error = 0;
    bool whole = false;        // the bytes read are a whole version
    bool told = false;         // the same open told of a cut-off save (own offered, or another's)
    bool offeredTorn = false;  // what it offered is no whole version
};

struct Outcome {
    Kind kind = Kind::Kill;
    bool inTheOneWindow = false;       // call k changes the file, right after the work asked for its mark
    bool afterFirstByte = false;       // call k comes after the work's first write into the file
    bool writersMarkTakenOver = false; // its whole mark stood at the stall, and another's save went past it
    SaveReport writer, other, retry;
    FileState atStall, afterOther, afterRefusal, final;
    bool copyAfterRefusal = false;
    rw::CutOffWrites writersNextOpen, othersNextOpen;
    std::vector<ReadReport> reads;
};

using Violations = std::vector<std::string>;

bool offers(const rw::CutOffWrites& writes, const std::string& version)
{
    return writes.own && contents(writes.own->copy) == version;
}

bool names(const rw::CutOffWrites& writes, const std::string& version)
{
    return offers(writes, version) ||
           std::any_of(writes.unnamed.begin(), writes.unnamed.end(),
                       [&](const rw::KeptCutOffWrite& kept) { return contents(kept.copy) == version; });
}

// 1. "The file holds a whole version (the old one or one writer's new one),
// or what a cut left, which its writer's next open offers by the block
// proof; never a mix that a reader takes for whole."
void holdsAWholeVersionOrAnOfferedCut(const Outcome& o, const Versions& versions, Violations& found)
{
    const bool offered = offers(o.writersNextOpen, versions.writer) || names(o.othersNextOpen, versions.other);
    if (!versions.whole(o.final.bytes) && !offered)
        found.push_back("the file holds no whole version and no next open offers what the cut left");
    if (o.writersNextOpen.own && contents(o.writersNextOpen.own->copy) != versions.writer)
        found.push_back("the next open offers a copy that is not the cut-off version");
    if (o.kind == Kind::Kill && o.afterFirstByte && o.final.bytes != versions.writer && !offered)
        found.push_back("a save cut after its first byte into the file is not offered at the next open");
}

// 2. "A writer whose mark was taken over while it stalled writes, cuts and
// re-dates nothing from then on (it asks before every block of the
// overwrite, before the cut to length and before a rename), tells its user
// the save was not made, and keeps its copy where it is the only whole copy
// of its version."
void takenOverWriterWritesNothing(const Outcome& o, const Versions& versions, const Walk& walk, Violations& found)
{
    if (!o.writersMarkTakenOver) return;
    if (!o.inTheOneWindow && o.final.bytes != o.afterOther.bytes)
        found.push_back("the stalled writer wrote or cut the file after its mark was taken over");
    else if (!o.inTheOneWindow && o.final.modifiedNs != o.afterOther.modifiedNs)
        found.push_back("the stalled writer re-dated the file after its mark was taken over");
    // A writer that had written its whole version before it stalled made its
    // save; the other's came after it.
    const bool told = walk.tellsItsUser() && o.atStall.bytes != versions.writer;
    if (told && o.writer.ok && o.final.bytes != versions.writer)
        found.push_back("the stalled writer told its user the save was made while the file holds another version");
    if (told && o.writer.ok && o.other.ok && !o.inTheOneWindow)
        found.push_back("both saves were told they were made: one wrote over the other unasked");
    if (!versions.whole(o.final.bytes) && !offers(o.writersNextOpen, versions.writer) &&
        !names(o.othersNextOpen, versions.other))
        found.push_back("the stalled writer kept no copy of its version where the file holds it torn");
}

// 3. "The one window no file system without locks can close (a stall
// inside one block's write, longer than the stale limit) loses no version
// silently: the stalled writer's read-back tells its user, and a save that
// took another's mark over keeps its copy and record until a later save
// finds its version whole, so its next open names it."
void theOneWindowLosesNoVersionSilently(const Outcome& o, const Versions& versions, const Walk& walk,
                                        Violations& found)
{
    if (!o.writersMarkTakenOver || !o.inTheOneWindow || !o.other.ok || o.final.bytes == versions.other) return;
    if (walk.tellsItsUser() && o.writer.ok && o.final.bytes != versions.writer)
        found.push_back("in the one window the stalled writer's read-back did not tell its user");
    if (!names(o.othersNextOpen, versions.other))
        found.push_back("in the one window the save that took the mark over kept no copy its next open names");
}

// 4. "A reader at any k gets a whole version, or "being saved", never a
// torn one taken for whole and never the cut-off notice for a save still
// running."
void readerGetsAWholeVersionOrBeingSaved(const Outcome& o, const Walk& walk, Violations& found)
{
    for (const ReadReport& read : o.reads) {
        if (read.error == 0 && !read.whole && !read.told && !walk.changesOnlyCopies())
            found.push_back(read.who + " took a torn file for whole");
        if (read.error != 0 && read.error != EBUSY) found.push_back(read.who + " failed: " + std::strerror(read.error));
        if (walk.save() && read.told) found.push_back(read.who + " was told of a cut-off save while the save runs");
        if (read.offeredTorn) found.push_back(read.who + " was offered a copy that is no whole version");
    }
}

// What a save refused for a full disk says and leaves: the file as it was,
// or torn with its copy kept; "may be damaged" never over its new version
// whole; and the user's own retry, once there is room, is not refused as
// being saved.
void aRefusalLeavesNothingInTheWay(const Outcome& o, const Versions& versions, Violations& found)
{
    if (o.kind != Kind::DiskFull || !o.writer.ended || o.writer.ok) return;
    if (!versions.whole(o.afterRefusal.bytes) && !o.copyAfterRefusal)
        found.push_back("a refused save left the file torn and no copy");
    if (o.afterRefusal.bytes == versions.writer && o.writer.error.find("may be damaged") != std::string::npos)
        found.push_back("a refused save says the file may be damaged while it holds the new version whole");
    if (!o.retry.ok) found.push_back("the user's own retry is refused: " + o.retry.error);
}

// ---- the suite's folders and the schedules

// Whether the work's child process stands for another computer than this
// process's: in a stall, while this process saves as the other computer;
// in a read where lock calls answer ENOLCK (where each computer keeps its
// own locks, the reader is on the writer's computer, its locks in the way).
bool writerElsewhere(const Walk& walk, Kind kind)
{
    return kind == Kind::Stall || (kind == Kind::Read && walk.noLocks);
}

std::string versionText(const std::string& bytes, const Versions& versions)
{
    return bytes == versions.old      ? "the old version"
           : bytes == versions.writer ? "the work's version"
           : bytes == versions.other  ? "the other computer's version"
                                      : "torn (" + std::to_string(bytes.size()) + " bytes)";
}

std::string saveText(const SaveReport& save)
{
    if (!save.ended) return "killed";
    if (save.ok) return "made";
    const size_t colon = save.error.find("': ");
    return "refused (" + (colon == std::string::npos ? save.error : save.error.substr(colon + 3)) + ")";
}

// What a failing schedule came to, in a line.
std::string outcomeText(const Outcome& o, const Versions& versions, Kind kind)
{
    std::string text = "the work " + saveText(o.writer);
    if (kind == Kind::Stall)
        text += ", the other's save " + saveText(o.other) + (o.writersMarkTakenOver ? " past the work's mark" : "");
    return text + "; the file holds " + versionText(o.final.bytes, versions);
}

// A folder's files copied into another, with their owners, modes, times
// and second names: a schedule's start made once.
void copyFolder(const fs::path& from, const fs::path& to)
{
    std::map<ino_t, fs::path> copied;
    for (const auto& entry : fs::directory_iterator(from)) {
        struct stat status {};
        if (::lstat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        const fs::path made = to / entry.path().filename();
        if (const auto found = copied.find(status.st_ino); found != copied.end()) {
            fs::create_hard_link(found->second, made);
            continue;
        }
        copied.emplace(status.st_ino, made);
        std::ofstream(made, std::ios::binary) << contents(entry.path());
        ::chown(made.c_str(), status.st_uid, status.st_gid);
        ::chmod(made.c_str(), status.st_mode & 07777);
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        ::utimensat(AT_FDCWD, made.c_str(), times, 0);
    }
}

class ScheduleExplorer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        base_ = new QTemporaryDir;
        const fs::path base = base_->path().toStdString();
        ::chmod(base.c_str(), 0755);
        fs::create_directories(base / "backing");
        first_ = new testing_support::FuseFolder(base / "backing", base / "first",
                                                 testing_support::FuseFolder::Kind::Allocates);
        second_ = new testing_support::FuseFolder(base / "backing", base / "second",
                                                  testing_support::FuseFolder::Kind::Allocates);
    }
    static void TearDownTestSuite()
    {
        delete second_;
        delete first_;
        delete base_;
        if (totals_[0] + totals_[1] + totals_[2] + totals_[3] > 0)
            std::printf("[ explorer ] in this suite: %d kills, %d stalls with another computer's save, %d reads, "
                        "%d full disks\n",
                        totals_[0], totals_[1], totals_[2], totals_[3]);
        std::fill(std::begin(totals_), std::end(totals_), 0);
    }
    void SetUp() override
    {
        if (::geteuid() != 0) GTEST_SKIP() << "the explorer acts as several users: it needs the administrator";
        if (!first_->mounted()) GTEST_SKIP() << first_->why();
        if (!second_->mounted()) GTEST_SKIP() << second_->why();
        rw::setCutOffLog([](std::string_view) {}); // what it tells is looked at through the next open
    }
    void TearDown() override
    {
        rw::setCutOffLog(nullptr);
        rw::file_calls::setCallGate(nullptr);
        testing_support::setPausesInstant(false);
    }

    // Walks every call of the work with every kind of schedule.
    void explore(const Walk& walk);

private:
    using Calls = std::vector<std::pair<Call, std::string>>;

    Scene newScene(const Walk& walk, Share share, const Scene* from = nullptr);
    static Versions versionsOf(const Walk& walk);
    void prepare(const Walk& walk, Scene& scene, const Versions& versions);
    Report runWalked(const Walk& walk, const Scene& scene, const Versions& versions, const std::string& known);
    Calls countCalls(const Walk& walk, const Scene& start, bool elsewhere);
    Violations runSchedule(const Walk& walk, Kind kind, int at, Share share, const Scene& start, const Calls& calls,
                           std::string& outcome);
    void saveFromAnotherComputer(const Walk& walk, const Scene& scene, const Versions& versions, Share share,
                                 const std::string& known, pid_t writer, Outcome& o);
    void readMeanwhile(const Walk& walk, const Scene& scene, const Versions& versions, Outcome& o);
    void nextOpen(const Walk& walk, const Scene& scene, const Versions& versions, Share share, Outcome& o,
                  Violations& found);
    void settle(const Walk& walk, const Scene& scene, const Versions& versions, const Outcome& o, Share share,
                Violations& found);

    static inline QTemporaryDir* base_ = nullptr;
    static inline testing_support::FuseFolder* first_ = nullptr;
    static inline testing_support::FuseFolder* second_ = nullptr;
    static inline int scenes_ = 0;
    static inline int totals_[4] = {0, 0, 0, 0};
};

Versions ScheduleExplorer::versionsOf(const Walk& walk)
{
    const size_t small = kBlock + 1904;     // in two blocks
    const size_t large = 2 * kBlock + 1808; // in three
    Versions versions = walk.grows ? Versions{diagramVersion('o', small), diagramVersion('w', large),
                                              diagramVersion('p', large - 900), ""}
                                   : Versions{diagramVersion('o', large), diagramVersion('w', small),
                                              diagramVersion('p', small + 700), ""};
    // A cut-off save the work begins from, made in the middle of its first
    // blocks (writer_testing::cutOffAWriteInPlace): of its own first block,
    // so that the cut shows there whatever became of equal blocks.
    if (walk.fromACut()) versions.writer = diagramVersion('c', versions.writer.size(), true);
    if (walk.walked == Walked::Renumbering) versions.earlier = diagramVersion('e', versions.writer.size() + 300, true);
    if (walk.walked == Walked::DeleteIt) versions.earlier = diagramVersion('t', versions.old.size() + 200);
    return versions;
}

// A schedule's folder: the student's own for the program's own files, else
// a plain folder anyone may write in, or a sticky class share; a copy of
// `from` (its files as the walked work finds them) when given.
Scene ScheduleExplorer::newScene(const Walk& walk, Share share, const Scene* from)
{
    const fs::path base = base_->path().toStdString();
    const std::string name = "s" + std::to_string(++scenes_);
    Scene scene{base / "backing" / name, first_->path() / name, second_->path() / name,
                walk.ownFile() ? "settings.ini" : "handout.LAD", {}};
    fs::create_directories(scene.backing);
    if (walk.ownFile()) {
        ::chown(scene.backing.c_str(), kStudent, kClassGroup);
        ::chmod(scene.backing.c_str(), 0755);
    } else if (share == Share::StickyAnotherUser) {
        ::chmod(scene.backing.c_str(), 01777);
    } else {
        ::chown(scene.backing.c_str(), kTeacher, kClassGroup);
        ::chmod(scene.backing.c_str(), 0777);
    }
    if (from) {
        copyFolder(from->backing, scene.backing);
        if (!from->copy.empty()) scene.copy = scene.first / from->copy.filename();
    }
    return scene;
}

// The kept copy no longer offered the walked Delete It removes (of the
// renumbering's two, the earlier: the stem's own, the later numbered beside
// it).
fs::path copyToDelete(const Scene& scene)
{
    const FileAccessAs student(kStudent, kClassGroup);
    const rw::CutOffWrites found = rw::cutOffWritesOf(scene.firstFile());
    for (const rw::KeptCutOffWrite& kept : found.unnamed)
        if (kept.copy.filename().string().find('-') == std::string::npos) return kept.copy;
    return {};
}

// The file as the walked work finds it: the teacher's handout anyone may
// write, the student's own such handout, or a file of the program's own
// with a second name; cut off once or twice where the work begins so (for
// the Delete It, the teacher's save over what the cut left since).
void ScheduleExplorer::prepare(const Walk& walk, Scene& scene, const Versions& versions)
{
    const fs::path file = scene.backingFile();
    std::ofstream(file, std::ios::binary) << versions.old;
    const bool teachers = walk.walked != Walked::SaveByRename && !walk.ownFile();
    ::chown(file.c_str(), teachers ? kTeacher : kStudent, kClassGroup);
    ::chmod(file.c_str(), walk.ownFile() ? 0644 : 0666);
    if (walk.ownFile()) fs::create_hard_link(file, scene.backing / (scene.fileName + "-collected"));
    if (walk.walked == Walked::Renumbering)
        writer_testing::cutOffAWriteInPlace(scene.firstFile(), versions.earlier, kStudent);
    if (walk.fromACut()) writer_testing::cutOffAWriteInPlace(scene.firstFile(), versions.writer, kStudent);
    if (walk.walked == Walked::DeleteIt) {
        const FileAccessAs teacher(kTeacher, kClassGroup);
        EXPECT_TRUE(rw::writeFileReplacing(scene.firstFile(), bytesOf(versions.earlier)));
    }
    if (walk.walked == Walked::DeleteIt || walk.walked == Walked::Renumbering) {
        scene.copy = copyToDelete(scene);
        EXPECT_FALSE(scene.copy.empty()) << walk.name() << ": no kept copy to delete";
    }
    // The cut was long ago: the marks its writers left are no one's now,
    // on any computer.
    ageMarks(scene.backing);
}

// The walked work, as the student on the writer's computer (a save over
// the version `known`): its report.
Report ScheduleExplorer::runWalked(const Walk& walk, const Scene& scene, const Versions& versions,
                                   const std::string& known)
{
    const FileAccessAs student(kStudent, kClassGroup);
    std::string error;
    bool ok = true;
    switch (walk.walked) {
    case Walked::SaveInPlace:
    case Walked::SaveByRename: {
        rw::KnownVersion version{std::nullopt, rw::contentDigestOf(bytesOf(known))};
        ok = rw::writeFileReplacing(scene.firstFile(), bytesOf(versions.writer), &error, rw::FileFlush::BeforeRename,
                                    &version);
        break;
    }
    case Walked::SaveOwnFile: ok = rw::writeFileReplacing(scene.firstFile(), bytesOf(versions.writer), &error); break;
    case Walked::FinishOwnFiles: rw::removeStaleTemporariesIn(scene.first); break;
    case Walked::DeleteIt:
    case Walked::Renumbering: rw::forgetCutOffWrite(scene.copy); break;
    }
    return Report().put("ok", ok).put("error", ok ? "" : error);
}

// The work's calls, made on this computer or (`elsewhere`) on another: what
// it finds may be judged otherwise there (a mark by its time, not by its
// process), with other calls.
ScheduleExplorer::Calls ScheduleExplorer::countCalls(const Walk& walk, const Scene& start, bool elsewhere)
{
    const Versions versions = versionsOf(walk);
    const Scene scene = newScene(walk, Share::StickyAnotherUser, &start);
    Child child([&] {
        onAnotherComputer = elsewhere;
        GateRules rules = walk.model();
        rules.listing = true;
        setGate(rules);
        Report report = runWalked(walk, scene, versions, versions.old);
        rw::file_calls::setCallGate(nullptr);
        std::string listing;
        for (const auto& [call, name] : listedCalls) listing += std::to_string(static_cast<int>(call)) + ' ' + name + '\n';
        return report.put("calls", listing);
    });
    const Report report = child.finish();
    EXPECT_TRUE(report.flag("ok")) << walk.name() << ": " << report.get("error");
    Calls calls;
    std::istringstream listing(report.get("calls"));
    int call = 0;
    std::string name;
    while (listing >> call && std::getline(listing >> std::ws, name)) calls.emplace_back(static_cast<Call>(call), name);
    fs::remove_all(scene.backing);
    return calls;
}

std::string withoutDigits(std::string text)
{
    std::erase_if(text, [](char c) { return c >= '0' && c <= '9'; });
    return text;
}

// Call k as counted, as the gate names it.
std::string called(const std::vector<std::pair<Call, std::string>>& calls, int at)
{
    const auto& [call, name] = calls[static_cast<size_t>(at - 1)];
    return std::string(rw::file_calls::callName(call)) + ' ' + name;
}

// Whether the call changes the file itself: writes or cuts it, renames a
// new file over it, sets its times.
bool changesTheFile(const std::pair<Call, std::string>& call, const std::string& fileName)
{
    const auto& [kind, name] = call;
    if (kind == Call::Write || kind == Call::Truncate || kind == Call::SetTimes) return name == fileName;
    const std::string temporary = fileName + ".~rw";
    return kind == Call::Rename && name.size() == temporary.size() + 8 && name.starts_with(temporary) &&
           std::all_of(name.end() - 8, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether a stall at call k falls in the one window no file system without
// locks can close: the work has begun its last look at its mark before it
// changes the file (the call before k was on a mark, and every call from k
// on is too until the one that changes the file: a write, a cut, a rename
// over it, its times set), so another computer that takes the mark over
// now may not be seen by that look, and the change goes on after the stall
// whatever the work asked. A stall before the look began is one the look
// must see.
bool inTheOneWindow(const std::vector<std::pair<Call, std::string>>& calls, int at, const std::string& fileName)
{
    if (at < 2 || !isMarkName(calls[static_cast<size_t>(at - 2)].second)) return false;
    size_t next = static_cast<size_t>(at - 1);
    while (next < calls.size() && isMarkName(calls[next].second) && !changesTheFile(calls[next], fileName)) ++next;
    return next < calls.size() && changesTheFile(calls[next], fileName);
}

// RW_EXPLORE_ONLY, where set, names the schedules to walk by a part of
// their line in a failure ("save in place, growing, locks ENOLCK: stall at
// 42 ("), and keeps what each left, listed: a failing schedule walked alone.
const char* onlyChosen() { return std::getenv("RW_EXPLORE_ONLY"); }
bool chosen(const std::string& schedule)
{
    return onlyChosen() == nullptr || schedule.find(onlyChosen()) != std::string::npos;
}

// What a chosen schedule's folder holds at one of its stages.
void showStage(const Scene& scene, const char* stage)
{
    if (onlyChosen() == nullptr) return;
    std::printf("[ explorer ] %s, %s:", scene.backing.filename().c_str(), stage);
    for (const auto& entry : fs::directory_iterator(scene.backing)) {
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        std::printf(" %s (%ju, %ld bytes)", entry.path().filename().c_str(), static_cast<uintmax_t>(status.st_ino),
                    static_cast<long>(status.st_size));
    }
    std::printf("\n");
}

// While the student's work (on another computer) is stalled at call k, this
// computer, once the stale limit passed, saves the same file over the
// version it opened before (`known`): the student again in a plain folder,
// or another student in a sticky class share.
void ScheduleExplorer::saveFromAnotherComputer(const Walk& walk, const Scene& scene, const Versions& versions,
                                               Share share, const std::string& known, pid_t writer, Outcome& o)
{
    const bool markStood = markOfProcessStands(scene.backing, writer);
    o.atStall = fileStateOf(scene.backingFile());
    ageMarks(scene.backing);
    // The student saves over the version opened before the work began;
    // another student opened the file as the stall left it (a stall this
    // long lets its open through), so that save is made over whatever the
    // work had written.
    const std::string& opened = share == Share::StickyAnotherUser ? o.atStall.bytes : known;
    rw::KnownVersion version{std::nullopt, rw::contentDigestOf(bytesOf(opened))};
    {
        const FileAccessAs as(share == Share::PlainSameUser ? kStudent : kOtherStudent, kClassGroup);
        std::string error;
        const bool ok = rw::writeFileReplacing(scene.secondFile(), bytesOf(versions.other), &error,
                                               rw::FileFlush::BeforeRename, walk.ownFile() ? nullptr : &version);
        o.other = {true, ok, error};
    }
    o.afterOther = fileStateOf(scene.backingFile());
    showStage(scene, "after the other's save");
    o.writersMarkTakenOver = markStood && (o.other.ok || !markOfProcessStands(scene.backing, writer));
}

// While the work is stalled at call k, a reader: on another computer where
// locks answer ENOLCK (only marks keep it out), else on the writer's (its
// locks and marks). Another user opens a handout (its read and its look for
// cut-off saves), and the student's own other program looks for them; the
// program's own file is read as the program reads it.
void ScheduleExplorer::readMeanwhile(const Walk& walk, const Scene& scene, const Versions& versions, Outcome& o)
{
    const fs::path file = walk.noLocks ? scene.secondFile() : scene.firstFile();
    const std::vector<std::pair<std::string, uid_t>> readers =
        walk.ownFile() ? std::vector<std::pair<std::string, uid_t>>{{"the program's read of its own file", kStudent}}
                       : std::vector<std::pair<std::string, uid_t>>{{"another user's open", kTeacher},
                                                                    {"the same user's other program", kStudent}};
    testing_support::setPausesInstant(true);
    for (const auto& [who, user] : readers) {
        const FileAccessAs as(user, kClassGroup);
        ReadReport report{who, 0, true, false, false};
        if (user != kStudent || walk.ownFile()) {
            GateRules rules = walk.model();
            rules.readPath = file.string();
            setGate(rules);
            const rw::WholeFileRead read = walk.ownFile() ? rw::readOwnFile(file) : rw::readWholeFile(file);
            report.error = read.error;
            report.whole = versions.whole(std::string(read.bytes.begin(), read.bytes.end()));
        }
        setGate(walk.model());
        const rw::CutOffWrites cutOff = rw::cutOffWritesOf(file);
        report.told = cutOff.own.has_value() || !cutOff.others.empty();
        report.offeredTorn = cutOff.own && !versions.whole(contents(cutOff.own->copy)) &&
                             contents(cutOff.own->copy) != versions.earlier;
        o.reads.push_back(report);
    }
    testing_support::setPausesInstant(false);
}

// What the next open finds on the writer's computer: the student's (for the
// program's own files, the start's finishing and their read), and the other
// computer's user's.
void ScheduleExplorer::nextOpen(const Walk& walk, const Scene& scene, const Versions& versions, Share share,
                                Outcome& o, Violations& found)
{
    {
        const FileAccessAs student(kStudent, kClassGroup);
        if (walk.ownFile()) {
            rw::removeStaleTemporariesIn(scene.first);
            const rw::WholeFileRead read = rw::readOwnFile(scene.firstFile());
            if (read.error != 0 || !versions.whole(std::string(read.bytes.begin(), read.bytes.end())))
                found.push_back("the next start reads the program's own file torn or not at all");
            o.final = fileStateOf(scene.backingFile());
        }
        o.writersNextOpen = rw::cutOffWritesOf(scene.firstFile());
    }
    if (o.kind == Kind::Stall) {
        const FileAccessAs as(share == Share::PlainSameUser ? kStudent : kOtherStudent, kClassGroup);
        o.othersNextOpen = rw::cutOffWritesOf(scene.firstFile());
    }
}

// 5. "Nothing is removed on a likeness: no copy while it holds the only
// whole copy of a version; nothing is left that asks at every start or
// refuses saves for good; copies and marks pile up no faster than one per
// cut." What the users do next where the writer left files, as the
// diagram's open asks them: each keeps what it names (Keep It), takes what
// it offers (Yes) and saves that, or else saves anew; the next open then
// asks nothing. A cut-off save made after a Delete It is offered.
void ScheduleExplorer::settle(const Walk& walk, const Scene& scene, const Versions& versions, const Outcome& o,
                              Share share, Violations& found)
{
    // A save stalled in the one window cuts the other's save as a kill would.
    int cuts = walk.cutsBefore() + (o.writer.ended && o.writer.ok ? 0 : 1) + (o.other.ended && !o.other.ok ? 1 : 0) +
               (o.writersMarkTakenOver && o.inTheOneWindow ? 1 : 0);
    for (const fs::path& copy : entriesOf(scene.backing, isCopyName)) {
        const std::string kept = contents(copy);
        if (kept != o.final.bytes && versions.whole(kept) && !names(o.writersNextOpen, kept) &&
            !names(o.othersNextOpen, kept) && !versions.whole(o.final.bytes))
            found.push_back("the only whole copy of a version is kept but no open names it");
    }
    if (walk.fromACut() && !walk.ownFile() && o.kind == Kind::Kill) {
        const std::string later = diagramVersion('l', versions.writer.size() + 100, true);
        writer_testing::cutOffAWriteInPlace(scene.firstFile(), later, kStudent);
        ++cuts;
        const FileAccessAs student(kStudent, kClassGroup);
        if (!offers(rw::cutOffWritesOf(scene.firstFile()), later))
            found.push_back("a save cut off after it is not offered at the next open");
    }
    // The other computer's user first: its save, where the file still holds
    // it whole, finds the copy a take-over kept and removes it.
    std::vector<uid_t> users{kStudent};
    if (o.kind == Kind::Stall && share == Share::StickyAnotherUser) users.insert(users.begin(), kOtherStudent);
    for (const uid_t user : users) {
        const FileAccessAs as(user, kClassGroup);
        const rw::CutOffWrites asked = rw::cutOffWritesOf(scene.firstFile());
        for (const rw::KeptCutOffWrite& kept : asked.unnamed) rw::noteCutOffWriteNamed(kept.copy);
        const std::string later =
            asked.own ? contents(asked.own->copy)
                      : diagramVersion(static_cast<char>('A' + user % 26), versions.writer.size() + 77);
        rw::KnownVersion known{std::nullopt, asked.own ? asked.own->fileDigest
                                                       : rw::contentDigestOf(bytesOf(contents(scene.backingFile())))};
        std::string error;
        if (!rw::writeFileReplacing(scene.firstFile(), bytesOf(later), &error, rw::FileFlush::BeforeRename,
                                    walk.ownFile() ? nullptr : &known))
            found.push_back("a later save is refused: " + error);
        else if (contents(scene.backingFile()) != later)
            found.push_back("a later save told it was made left another version");
        showStage(scene, "after a later save");
        const rw::CutOffWrites again = rw::cutOffWritesOf(scene.firstFile());
        if (again.own || !again.unnamed.empty()) found.push_back("the next open asks again what was answered");
    }
    struct stat status {};
    ::stat(scene.backingFile().c_str(), &status);
    {
        const FileAccessAs teacher(kTeacher, kClassGroup);
        if (rw::liveWriteMarkBeside(scene.firstFile(), status)) found.push_back("a live mark is left once all is done");
    }
    const size_t marks = entriesOf(scene.backing, isMarkName).size();
    const size_t copies = entriesOf(scene.backing, isCopyName).size();
    if (marks > 1) found.push_back(std::to_string(marks) + " marks are left once all is done");
    if (copies > static_cast<size_t>(cuts))
        found.push_back(std::to_string(copies) + " copies are left after " + std::to_string(cuts) + " cuts");
}

// One schedule: the work made in a child process with its action at call k,
// what this process does meanwhile, then the checks of every invariant.
Violations ScheduleExplorer::runSchedule(const Walk& walk, Kind kind, int at, Share share, const Scene& start,
                                         const Calls& calls, std::string& outcome)
{
    Violations found;
    const Versions versions = versionsOf(walk);
    const Scene scene = newScene(walk, share, &start);
    const std::string before = contents(scene.backingFile());
    Outcome o;
    o.kind = kind;
    o.inTheOneWindow = inTheOneWindow(calls, at, scene.fileName);
    for (int k = 1; k < at; ++k)
        o.afterFirstByte = o.afterFirstByte || (calls[static_cast<size_t>(k - 1)].first == Call::Write &&
                                                calls[static_cast<size_t>(k - 1)].second == scene.fileName);
    setGate(walk.model());
    Child writer([&] {
        onAnotherComputer = writerElsewhere(walk, kind);
        GateRules rules = walk.model();
        rules.action = kind == Kind::Kill ? AtCall::Kill : kind == Kind::DiskFull ? AtCall::DiskFull : AtCall::Stall;
        rules.at = at;
        setGate(rules);
        Report report = runWalked(walk, scene, versions, versions.old);
        if (kind != Kind::DiskFull) return report;
        // What the refusal left, then the user's own retry with room again
        // (over the file as it is: the user was told what became of it).
        const std::string after = contents(scene.backingFile());
        report.put("after", after).put("copy", !entriesOf(scene.backing, isCopyName).empty());
        diskFull = false;
        const Report retry = runWalked(walk, scene, versions, after);
        return report.put("retry ok", retry.get("ok")).put("retry error", retry.get("error"));
    });
    if ((kind == Kind::Stall || kind == Kind::Read) && !writer.stalled()) {
        found.push_back("the work did not reach its call");
        return found;
    }
    if (kind == Kind::Stall) saveFromAnotherComputer(walk, scene, versions, share, before, writer.pid(), o);
    if (kind == Kind::Read) readMeanwhile(walk, scene, versions, o);
    if (kind == Kind::Stall || kind == Kind::Read) writer.letGo();
    const Report report = writer.finish();
    if (withoutDigits(report.get("reached")) != withoutDigits(called(calls, at)))
        found.push_back("the work's call " + std::to_string(at) + " is not the one counted: " + report.get("reached"));
    if (!writer.killed()) {
        o.writer = {true, report.flag("ok"), report.get("error")};
        o.afterRefusal.bytes = report.get("after");
        o.copyAfterRefusal = report.flag("copy");
        o.retry = {true, report.flag("retry ok"), report.get("retry error")};
    }
    o.final = fileStateOf(scene.backingFile());
    showStage(scene, "after the work");
    // The next open after a kill comes once the stale limit passed: a mark
    // the writer made but had not written yet holds no process to ask, and
    // counts by its time alone.
    if (kind == Kind::Kill) ageMarks(scene.backing);
    nextOpen(walk, scene, versions, share, o, found);

    holdsAWholeVersionOrAnOfferedCut(o, versions, found);
    takenOverWriterWritesNothing(o, versions, walk, found);
    theOneWindowLosesNoVersionSilently(o, versions, walk, found);
    readerGetsAWholeVersionOrBeingSaved(o, walk, found);
    aRefusalLeavesNothingInTheWay(o, versions, found);
    if (!entriesOf(scene.backing, isWritersName).empty()) settle(walk, scene, versions, o, share, found);
    if (onlyChosen() != nullptr) {
        std::printf("[ explorer ] %s (%s) kept:", scene.backing.c_str(), outcomeText(o, versions, kind).c_str());
        for (const auto& entry : fs::directory_iterator(scene.backing))
            std::printf(" %s", entry.path().filename().c_str());
        std::printf("\n");
    } else {
        fs::remove_all(scene.backing);
    }
    outcome = outcomeText(o, versions, kind);
    // Named alike whatever the schedule's folder.
    for (std::string& violation : found)
        for (const fs::path& folder : {scene.first, scene.second})
            for (size_t named = violation.find(folder.string()); named != std::string::npos;
                 named = violation.find(folder.string()))
                violation.replace(named, folder.string().size(), "<share>");
    return found;
}

void ScheduleExplorer::explore(const Walk& walk)
{
    const Versions versions = versionsOf(walk);
    Scene start = newScene(walk, Share::StickyAnotherUser);
    setGate(walk.model());
    prepare(walk, start, versions);
    // This process looks at the table of mounts before the count, so that
    // every child, the counted one too, starts from the same look.
    struct stat status {};
    ::stat(start.firstFile().c_str(), &status);
    rw::onSharedFileSystem(start.firstFile(), status);
    const Calls here = countCalls(walk, start, false);
    const Calls elsewhere = countCalls(walk, start, true);
    ASSERT_FALSE(here.empty() || elsewhere.empty()) << walk.name() << ": no call counted";
    std::map<std::string, std::vector<std::string>> failures;
    int counts[4] = {0, 0, 0, 0};
    const auto run = [&](Kind kind, int at, Share share) {
        const Calls& calls = writerElsewhere(walk, kind) ? elsewhere : here;
        if (at > static_cast<int>(calls.size())) return;
        std::string schedule = std::string(kKindNames[static_cast<int>(kind)]) + " at " + std::to_string(at) + " (" +
                               called(calls, at) + ")";
        if (kind == Kind::Stall)
            schedule += share == Share::PlainSameUser ? ", the same user, plain folder" : ", another user, sticky folder";
        if (!chosen(walk.name() + ": " + schedule)) return;
        std::string outcome;
        const Violations found = runSchedule(walk, kind, at, share, start, calls, outcome);
        ++counts[static_cast<int>(kind)];
        for (const std::string& violation : found) failures[violation].push_back(schedule + ": " + outcome);
    };
    const int most = static_cast<int>(std::max(here.size(), elsewhere.size()));
    for (int at = 1; at <= most; ++at) {
        run(Kind::Kill, at, Share::StickyAnotherUser);
        run(Kind::Stall, at, Share::PlainSameUser);
        if (!walk.ownFile()) run(Kind::Stall, at, Share::StickyAnotherUser);
        run(Kind::Read, at, Share::StickyAnotherUser);
        if (at <= static_cast<int>(here.size()) &&
            (here[static_cast<size_t>(at - 1)].first == Call::Write ||
             here[static_cast<size_t>(at - 1)].first == Call::Allocate))
            run(Kind::DiskFull, at, Share::StickyAnotherUser);
    }
    fs::remove_all(start.backing);
    std::printf("[ explorer ] %s: %zu calls (%zu where judged from another computer); %d kills, %d stalls, %d reads, "
                "%d full disks\n",
                walk.name().c_str(), here.size(), elsewhere.size(), counts[0], counts[1], counts[2], counts[3]);
    for (int kind = 0; kind < 4; ++kind) totals_[kind] += counts[kind];
    if (failures.empty() && onlyChosen() == nullptr) return;
    for (const Calls* calls : {&here, &elsewhere}) {
        std::string numbered;
        for (int at = 1; at <= static_cast<int>(calls->size()); ++at) numbered += "\n  " + std::to_string(at) + " " + called(*calls, at);
        std::printf("[ explorer ] the calls of %s %s:%s\n", walk.name().c_str(),
                    calls == &here ? "on its own computer" : "judged from another computer", numbered.c_str());
    }
    for (const auto& [violation, schedules] : failures) {
        std::string listed;
        for (const std::string& schedule : schedules) listed += "\n    " + schedule;
        ADD_FAILURE() << walk.name() << ": " << violation << " (" << schedules.size() << " schedules):" << listed;
    }
}

// Three suites, each with its own two mounts: the test runner's shards
// (whole suites each) walk them side by side.
class ScheduleExplorerOfSavesInPlace : public ScheduleExplorer {};
class ScheduleExplorerOfOtherSaves : public ScheduleExplorer {};
class ScheduleExplorerOfKeptCopies : public ScheduleExplorer {};

TEST_F(ScheduleExplorerOfSavesInPlace, GrowingWithoutTheAllocationCall)
{
    explore({Walked::SaveInPlace, true, false, false});
}

TEST_F(ScheduleExplorerOfSavesInPlace, ShrinkingWithoutLocksMarksKeepingTheirMode)
{
    explore({Walked::SaveInPlace, false, true, true, true});
}

TEST_F(ScheduleExplorerOfOtherSaves, SaveByRenameThatTakesAMark)
{
    explore({Walked::SaveByRename, true, true, false});
    explore({Walked::SaveByRename, false, true, true});
}

TEST_F(ScheduleExplorerOfOtherSaves, SaveOfAProgramsOwnFile)
{
    explore({Walked::SaveOwnFile, true, false, true});
}

TEST_F(ScheduleExplorerOfKeptCopies, StartsFinishingOfTheProgramsOwnFiles)
{
    explore({Walked::FinishOwnFiles, false, true, false});
}

TEST_F(ScheduleExplorerOfKeptCopies, DeleteItOfAKeptCopy)
{
    explore({Walked::DeleteIt, true, true, false});
    explore({Walked::DeleteIt, true, false, true});
}

TEST_F(ScheduleExplorerOfKeptCopies, RenumberingOfCopies)
{
    explore({Walked::Renumbering, true, true, false});
    explore({Walked::Renumbering, false, false, true});
}

} // namespace schedule_explorer
