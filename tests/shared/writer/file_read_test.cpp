// The hold between readers and writers of a file that another user's save
// may be writing in place: which files a reader holds, what it reads while
// such a save is at work, a save by rename that meets one, and a save that
// replaces only the version its caller knows.

#include "shared/writer/cut_off_copies.h"
#include "shared/writer/file_calls.h"
#include "shared/writer/file_read.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/file_write_in_place.h"
#include "tests/fuse_folder.h"
#include "tests/shared/writer/writer_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace {

namespace fs = std::filesystem;
using namespace writer_testing;


std::string text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }


// A folder in `base` that only the administrator may write, and the
// program's own folder of copies there, the student's.
fs::path foldersOfTheAdministratorAndTheProgram(const fs::path& base, const fs::path& program)
{
    EXPECT_EQ(::chmod(base.c_str(), 0755), 0);
    const fs::path handouts = base / "handouts";
    fs::create_directories(handouts);
    fs::create_directories(program);
    EXPECT_EQ(::chmod(handouts.c_str(), 0755), 0);
    EXPECT_EQ(::chown(program.c_str(), kStudent, kClassGroup), 0);
    return handouts;
}

// A share anyone may make files in, with the teacher's one-name diagram
// that anyone may write (mode 0666).
fs::path teachersOpenFile(const fs::path& base, const std::string& bytes)
{
    EXPECT_EQ(::chmod(base.c_str(), 0755), 0);
    const fs::path share = base / "share";
    fs::create_directories(share);
    EXPECT_EQ(::chmod(share.c_str(), 01777), 0);
    const fs::path file = share / "teacher.LAD";
    std::ofstream(file) << bytes;
    EXPECT_EQ(::chown(file.c_str(), kTeacher, kClassGroup), 0);
    EXPECT_EQ(::chmod(file.c_str(), 0666), 0);
    return file;
}

} // namespace

// Which files a reader holds: one another user may write (a group shared
// with others), or one with a second name; the owner's plain file, saved by
// rename, costs no hold.
TEST(FileRead, AFileAnotherUserMayWriteOrWithASecondNameIsReadUnderTheHold)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const struct {
        const char* name;
        mode_t mode;
        bool secondName;
        bool held;
    } cases[] = {
        {"plain", 0644, false, false},      {"private", 0600, false, false}, {"group writes", 0664, false, true},
        {"anyone writes", 0666, false, true}, {"linked", 0644, true, true},
    };
    for (const auto& c : cases) {
        const fs::path file = folder / c.name;
        std::ofstream(file) << c.name;
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), kClassGroup), 0);
        }
        if (c.secondName) fs::create_hard_link(file, file.string() + ".2");
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        if (rw::groupOfOneUser(status.st_uid, status.st_gid) && (c.mode & S_IWGRP) != 0) {
            std::cout << "[ SKIPPED  ] " << c.name << ": the user's group is the user's alone\n";
            continue;
        }
        EXPECT_EQ(rw::mayBeWrittenInPlace(file, status), c.held) << c.name;
        const rw::WholeFileRead read = rw::readWholeFile(file);
        EXPECT_EQ(read.error, 0) << c.name;
        EXPECT_EQ(read.mayBeWrittenInPlace, c.held) << c.name;
        EXPECT_EQ(text(read.bytes), c.name);
    }
}

// The one rule of saves in place, as readers and the writer follow it: by
// the file's status, whether the user may give a new file its group, and
// whether its folder takes the user's new files.
TEST(FileRead, OneRuleTellsWhichFilesAreWrittenInPlace)
{
    struct stat plain {};
    plain.st_mode = S_IFREG | 0644;
    plain.st_nlink = 1;
    plain.st_uid = kStudent;
    const auto with = [&](auto change) {
        struct stat status = plain;
        change(status);
        return status;
    };
    const struct {
        const char* name;
        struct stat status;
        bool inGroup;
        bool inPlace;
    } cases[] = {
        {"the user's own", plain, true, false},
        {"a second name", with([](struct stat& s) { s.st_nlink = 2; }), true, true},
        {"another user's", with([](struct stat& s) { s.st_uid = kTeacher; }), true, true},
        {"a group the user is not in", plain, false, true},
        {"a folder", with([](struct stat& s) { s.st_mode = S_IFDIR | 0755; }), true, false},
    };
    for (const auto& c : cases) EXPECT_EQ(rw::renameLosesFile(c.status, kStudent, c.inGroup), c.inPlace) << c.name;
}

// The student's own one-name files in a folder only the administrator may
// write, and one of a group the student is not in: each is saved in place,
// and a reader holds it; the same file in the student's own folder is not.
TEST(FileRead, AFileNoNewFileCanReplaceIsReadUnderTheHold)
{
    if (::geteuid() != 0) GTEST_SKIP() << "a folder the user may not write needs the administrator to make it";
    QTemporaryDir dir;
    const fs::path base = dir.path().toStdString();
    const fs::path handouts = foldersOfTheAdministratorAndTheProgram(base, base / "own");
    const struct {
        fs::path file;
        gid_t group;
        bool held;
    } cases[] = {
        {handouts / "collected.LAD", kClassGroup, true},
        {base / "own" / "regrouped.LAD", kClassGroup + 1, true}, // a group no user here is in
        {base / "own" / "plain.LAD", kClassGroup, false},
    };
    for (const auto& c : cases) {
        std::ofstream(c.file) << "the student's";
        ASSERT_EQ(::chown(c.file.c_str(), kStudent, c.group), 0);
        ASSERT_EQ(::chmod(c.file.c_str(), 0644), 0);
        const FileAccessAs student(kStudent, kClassGroup);
        struct stat status {};
        ASSERT_EQ(::stat(c.file.c_str(), &status), 0);
        EXPECT_EQ(rw::writtenInPlace(c.file, status), c.held) << c.file;
        EXPECT_EQ(rw::readWholeFile(c.file).mayBeWrittenInPlace, c.held) << c.file;
    }
}

// A student's second program reads the student's own one-name diagram in a
// folder the student may not write while the first saves it (in place, as
// no new file can be made there), by its path or through a link in the
// student's own folder, which the save judges by the folder the link leads
// to: told it is being saved, never given half the old and half the new
// bytes; afterwards the new version whole.
TEST(FileRead, TheUsersOwnFileInAFolderTheUserMayNotWriteIsNeverReadHalfSaved)
{
    if (::geteuid() != 0) GTEST_SKIP() << "a folder the user may not write needs the administrator to make it";
    QTemporaryDir dir;
    const fs::path base = dir.path().toStdString();
    const fs::path program = base / "program";
    const fs::path file = foldersOfTheAdministratorAndTheProgram(base, program) / "own.LAD";
    const fs::path link = program / "linked.LAD";
    fs::create_symlink(file, link);
    const std::string second = "the second version, longer than the first " + std::string(8000, 's');
    rw::keepCutOffCopiesIn(program);
    for (const fs::path& read : {file, link}) {
        std::ofstream(file, std::ios::trunc) << "the first version";
        ASSERT_EQ(::chown(file.c_str(), kStudent, kClassGroup), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
        rw::WholeFileRead during;
        {
            HeldUpSave save(file, kStudent, second, true);
            {
                const FileAccessAs student(kStudent, kClassGroup);
                during = rw::readWholeFile(read);
            }
            EXPECT_TRUE(save.finish()) << save.error();
        }
        EXPECT_EQ(during.error, EBUSY) << read;
        EXPECT_TRUE(during.bytes.empty()) << read;
        const FileAccessAs student(kStudent, kClassGroup);
        EXPECT_EQ(text(rw::readWholeFile(read).bytes), second) << read;
    }
    rw::keepCutOffCopiesIn({});
}

// The teacher opens their own one-name 0666 diagram while a student saves it
// in place: the read waits and is told it is being saved, never given half
// the old and half the new bytes; once the save is done it reads the new
// version whole.
TEST(FileRead, TheOwnersReadDuringAnotherUsersWriteInPlaceGetsOneWholeVersion)
{
    if (::geteuid() != 0) GTEST_SKIP() << "another user's save needs the administrator to act as two users";
    QTemporaryDir dir;
    const std::string theirs = "the student's version, longer than the teacher's " + std::string(4000, 's');
    const fs::path file = teachersOpenFile(dir.path().toStdString(), "the teacher's version");
    HeldUpSave student(file, kStudent, theirs);
    rw::WholeFileRead during;
    {
        const FileAccessAs teacher(kTeacher, kClassGroup);
        during = rw::readWholeFile(file);
    }
    ASSERT_TRUE(student.finish()) << student.error();
    EXPECT_EQ(during.error, EBUSY);
    EXPECT_TRUE(during.bytes.empty());
    EXPECT_EQ(rw::fileErrorReason(during.error), "it is being saved by another program");

    const FileAccessAs teacher(kTeacher, kClassGroup);
    const rw::WholeFileRead after = rw::readWholeFile(file);
    EXPECT_EQ(after.error, 0);
    EXPECT_EQ(text(after.bytes), theirs);
}

// The owner saves by rename while a student's save in place holds the file:
// the owner's save waits for it and is refused, the student's version stays
// whole and the only one; after it the owner's save goes through.
TEST(FileRead, ASaveByRenameDuringAnotherUsersWriteInPlaceWaitsAndIsRefused)
{
    if (::geteuid() != 0) GTEST_SKIP() << "another user's save needs the administrator to act as two users";
    QTemporaryDir dir;
    const fs::path file = teachersOpenFile(dir.path().toStdString(), "the teacher's first version");
    const std::string theirs = "the student's version";
    HeldUpSave student(file, kStudent, theirs);
    std::string error;
    bool ownersWritten = false;
    {
        const FileAccessAs teacher(kTeacher, kClassGroup);
        ownersWritten = rw::writeFileReplacing(file, textBytes("the teacher's second version"), &error);
    }
    ASSERT_TRUE(student.finish()) << student.error();
    EXPECT_FALSE(ownersWritten);
    EXPECT_EQ(error, "The file '" + file.string() + "' could not be written: it is being saved by another program");
    EXPECT_EQ(contents(file), theirs);

    const FileAccessAs teacher(kTeacher, kClassGroup);
    ASSERT_TRUE(rw::writeFileReplacing(file, textBytes("the teacher's second version"), &error)) << error;
    EXPECT_EQ(contents(file), "the teacher's second version");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(after.st_uid, kTeacher);
}

// A save that is to replace only the version its caller knows: a file with
// other bytes since is left as it is and reported; one whose stamp alone
// changed, or that is gone, is written. By rename and in place alike.
TEST(FileRead, ASaveReplacesOnlyTheVersionItsCallerKnows)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const struct {
        const char* change;
        std::function<void(const fs::path&)> apply;
        bool replaced;
    } cases[] = {
        {"none", [](const fs::path&) {}, true},
        {"touched", [](const fs::path& p) { fs::last_write_time(p, fs::file_time_type::clock::now()); }, true},
        {"written over", [](const fs::path& p) { std::ofstream(p, std::ios::in | std::ios::out) << "OTHER"; }, false},
        {"removed", [](const fs::path& p) { fs::remove(p); }, true},
    };
    for (const bool linked : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.change) + (linked ? ", linked" : ""));
            const fs::path file = folder / "plan.LAD";
            fs::remove(file);
            fs::remove(folder / "plan2.LAD");
            const std::string known = "the version the program knows";
            std::ofstream(file) << known;
            if (linked) fs::create_hard_link(file, folder / "plan2.LAD");
            struct stat status {};
            ASSERT_EQ(::stat(file.c_str(), &status), 0);
            rw::KnownVersion version{rw::fileStampOf(status), rw::contentDigestOf(textBytes(known))};
            c.apply(file);
            const std::string before = fs::exists(file) ? contents(file) : "";
            std::string error;
            EXPECT_EQ(rw::writeFileReplacing(file, textBytes("the new version"), &error, rw::FileFlush::BeforeRename,
                                             &version),
                      c.replaced)
                << error;
            EXPECT_EQ(version.foundChanged, !c.replaced);
            EXPECT_EQ(contents(file), c.replaced ? "the new version" : before);
            if (!c.replaced) {
                EXPECT_EQ(error, "The file '" + file.string() +
                                     "' could not be written: it has been changed by another program");
            }
        }
}

// Two students save the teacher's file a moment apart, both knowing the
// version they opened: the second waits for the first one's hold and then
// finds the first one's version, which it leaves as it is.
TEST(FileRead, ASaveThatWaitedForAnotherWriteInPlaceFindsTheFileChanged)
{
    if (::geteuid() != 0) GTEST_SKIP() << "another user's save needs the administrator to act as two users";
    QTemporaryDir dir;
    const std::string opened = "the teacher's version";
    const fs::path file = teachersOpenFile(dir.path().toStdString(), opened);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    rw::KnownVersion version{rw::fileStampOf(status), rw::contentDigestOf(textBytes(opened))};
    const std::string firsts = "the first student's version";
    HeldUpSave first(file, kStudent, firsts);
    std::string error;
    bool secondWritten = true;
    std::thread second([&] {
        const FileAccessAs as(kOtherStudent, kClassGroup);
        secondWritten = rw::writeFileReplacing(file, textBytes("the second student's version"), &error,
                                               rw::FileFlush::BeforeRename, &version);
    });
    first.letGo();
    second.join();
    ASSERT_TRUE(first.finish()) << first.error();
    EXPECT_FALSE(secondWritten);
    EXPECT_TRUE(version.foundChanged);
    EXPECT_EQ(contents(file), firsts);
}

namespace {

std::atomic<int> readCalls{0};

int countsReadCalls(const rw::file_calls::CallAsked&)
{
    ++readCalls;
    return 0;
}

// A user of this system with a group of the same name that is theirs alone
// (as a system that gives each user a group of their own has); none where
// there is none.
std::optional<std::pair<uid_t, gid_t>> userWithAGroupOfTheirOwn()
{
    for (const char* name : {"daemon", "bin", "sys", "lp", "man", "games"}) {
        const struct passwd* user = ::getpwnam(name);
        const struct group* group = ::getgrnam(name);
        if (user && group && user->pw_uid != 0 && rw::groupOfOneUser(user->pw_uid, group->gr_gid))
            return std::pair{user->pw_uid, group->gr_gid};
    }
    return std::nullopt;
}

} // namespace

// On a network home (a folder passed through FUSE), the user's own diagram
// whose group is the user's alone (a group for each user, a umask of 002):
// no other user may write it, so its read costs the calls of the same file
// at 0644, with no hold and no look for a save's mark.
TEST(FileRead, AFileOfAGroupThatIsItsOwnersAloneCostsNoCallMoreThanAPrivateOne)
{
    if (::geteuid() != 0) GTEST_SKIP() << "files of another user need the administrator to make them";
    const std::optional<std::pair<uid_t, gid_t>> owner = userWithAGroupOfTheirOwn();
    if (!owner) GTEST_SKIP() << "no user here has a group of their own";
    QTemporaryDir dir;
    const fs::path base = dir.path().toStdString();
    ASSERT_EQ(::chmod(base.c_str(), 0755), 0);
    testing_support::FuseFolder home(base / "backing", base / "home");
    if (!home.mounted()) GTEST_SKIP() << home.why();
    ASSERT_EQ(::chown((base / "backing").c_str(), owner->first, owner->second), 0);
    for (const auto& [name, mode] : {std::pair{"private.LAD", 0644}, std::pair{"grouped.LAD", 0664}}) {
        const fs::path file = base / "backing" / name;
        std::ofstream(file) << "the owner's diagram";
        ASSERT_EQ(::chown(file.c_str(), owner->first, owner->second), 0);
        ASSERT_EQ(::chmod(file.c_str(), static_cast<mode_t>(mode)), 0);
    }
    const FileAccessAs as(owner->first, owner->second);
    const auto callsToRead = [](const fs::path& file) {
        rw::readWholeFile(file); // what is asked once a run: the folder's rights, the mount's kind
        readCalls = 0;
        rw::file_calls::setCallGate(countsReadCalls);
        const rw::WholeFileRead read = rw::readWholeFile(file);
        rw::file_calls::setCallGate(nullptr);
        EXPECT_EQ(read.error, 0) << file;
        EXPECT_FALSE(read.mayBeWrittenInPlace) << file;
        return readCalls.load();
    };
    EXPECT_EQ(callsToRead(home.path() / "grouped.LAD"), callsToRead(home.path() / "private.LAD"));
}
