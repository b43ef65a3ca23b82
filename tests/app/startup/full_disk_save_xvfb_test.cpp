// The real program on a private X server saving a hard-linked project (one
// written in place) on a disk with no room left: the box says so, and both
// names of the file hold the diagram as it was, nothing left beside them.
// Skipped where no Xvfb, no X11 headers or no small file system to fill
// (it needs the administrator) is at hand.

#include "tests/app/startup/program_under_x.h"
#include "tests/full_file_system.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace relaywright {
namespace {

std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Fills the file system of `folder` to its last byte with the file `name`.
bool fillUp(const fs::path& folder, const char* name)
{
    const int fd = ::open((folder / name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string block(512, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

TEST_F(ProgramUnderX, ASaveOfAHardLinkedProjectOnAFullDiskSaysSoAndChangesNeitherName)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    testing_support::FullFileSystem disk;
    if (!disk.mounted()) GTEST_SKIP() << "no small file system to fill";
    const fs::path share = disk.path().toStdString();
    fs::remove(share / testing_support::FullFileSystem::kFillerName);
    const program_test::TestFolders t = program_test::prepareProgramTest("full_disk_save_x_");
    const EditedPlan plan = preparePlan(t, share);
    fs::create_hard_link(plan.file, share / "collected.lad");
    ASSERT_TRUE(fillUp(share, testing_support::FullFileSystem::kFillerName));
    const std::string before = bytesOf(plan.file);
    ASSERT_FALSE(before.empty());
    ASSERT_NO_FATAL_FAILURE(startAndCut(plan));

    x_.typeKey(*mainWindow(), "s", false, true);
    ASSERT_TRUE(waitFor(program_, [&] { return x_.findWindow(XSession::Kind::Dialog, "Save Diagram", true).has_value(); }))
        << "no box told of the failed save";
    EXPECT_EQ(bytesOf(plan.file), before);
    EXPECT_EQ(bytesOf(share / "collected.lad"), before);
    EXPECT_EQ(disk.leftBesideFiller(), (QStringList{"collected.lad", "plan.lad"}));
}

} // namespace
} // namespace relaywright
