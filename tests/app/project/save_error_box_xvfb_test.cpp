// The real program on a private X server: a save that is refused shows its
// error box painted, its text on its own background, at once, not a black
// rectangle while the save waits for the answer. The project's name is made
// a loop of symbolic links once it is open, which the save refuses. Skipped
// where no Xvfb or no X11 headers exist.

#include "tests/app/file_bytes.h"
#include "tests/app/startup/program_under_x.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QHash>
#include <QImage>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <optional>

namespace relaywright {
namespace {

// Whether the picture of a box shows a painted face: most of it one colour
// that is not black, and dark strokes on it (the text).
bool showsPaintedText(const QImage& box)
{
    if (box.isNull() || box.width() < 20 || box.height() < 20) return false;
    QHash<QRgb, int> counts;
    int dark = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) {
            const QRgb pixel = box.pixel(x, y);
            ++counts[pixel];
            if (qGray(pixel) < 96) ++dark;
        }
    QRgb face = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) most = it.value(), face = it.key();
    const int pixels = box.width() * box.height();
    return qGray(face) > 128 && most * 2 > pixels && dark > 50 && dark * 4 < pixels;
}

// Makes the file one nobody may change (not written, removed or renamed,
// the administrator's writes too) while it lives, where the file system
// can; `made` says whether it could. (A folder of that kind no longer
// refuses a save: the file is then written where it stands.)
class UnchangeableFile {
public:
    explicit UnchangeableFile(const fs::path& file)
        : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC))
    {
        made = fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags_) == 0 && setFlags(flags_ | FS_IMMUTABLE_FL);
    }
    ~UnchangeableFile()
    {
        if (made) setFlags(flags_);
        if (fd_ >= 0) ::close(fd_);
    }
    UnchangeableFile(const UnchangeableFile&) = delete;
    UnchangeableFile& operator=(const UnchangeableFile&) = delete;
    bool made = false;

private:
    bool setFlags(int flags) { return ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0; }
    int fd_;
    int flags_ = 0;
};

// The project's name made a loop of symbolic links, which the save refuses.
void turnIntoALinkLoop(const fs::path& file)
{
    fs::remove(file);
    fs::create_symlink("loop.lad", file);
    fs::create_symlink(file.filename(), file.parent_path() / "loop.lad");
}

// Two refusals, each on a program of its own: a project file that cannot
// be written, and a project name that leads round a loop of links.
TEST_F(ProgramUnderX, ARefusedSavesErrorBoxIsPaintedWithItsText)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    for (const bool unwritableFile : {true, false}) {
        SCOPED_TRACE(unwritableFile ? "a file that cannot be written" : "a loop of links");
        const program_test::TestFolders t = program_test::prepareProgramTest("save_box_x_");
        const EditedPlan plan = startEditingAPlan(t);
        ASSERT_TRUE(mainWindow());
        const std::vector<uint8_t> before = testing::readBytes(plan.file);
        std::optional<UnchangeableFile> locked;
        if (unwritableFile) {
            locked.emplace(plan.file);
            if (!locked->made) {
                ASSERT_TRUE(logOut(program_));
                continue; // the file system keeps no such mark
            }
        } else {
            turnIntoALinkLoop(plan.file);
        }

        x_.typeKey(*mainWindow(), "s", false, true);
        std::optional<XSession::Window> box;
        ASSERT_TRUE(waitFor(program_, [&] {
            box = x_.findWindow(XSession::Kind::Dialog, "Save Diagram", true);
            return box.has_value();
        })) << "no error box";
        QImage shot;
        const bool painted = waitFor(program_, [&] { return showsPaintedText(shot = x_.grabWindow(*box)); }, 20000);
        const fs::path picture = fs::path(::testing::TempDir()) /
                                 (unwritableFile ? "save_error_box_file.png" : "save_error_box_links.png");
        shot.save(QString::fromStdString(picture.string()));
        EXPECT_TRUE(painted) << "the box is not painted: " << picture;
        x_.typeKey(*box, "Return", false);
        EXPECT_TRUE(waitFor(program_, [&] { return !x_.findWindow(XSession::Kind::Dialog, "Save Diagram", true); }));
        ASSERT_TRUE(logOut(program_));
        locked.reset();
        if (unwritableFile) EXPECT_EQ(testing::readBytes(plan.file), before);
        else EXPECT_TRUE(fs::is_symlink(plan.file));
        x_.killServer();
    }
}

} // namespace
} // namespace relaywright
