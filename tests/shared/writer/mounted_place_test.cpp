// The key of a file wherever its file system is mounted: by the mount's
// source where that names a place, else by the resolved path.

#include "shared/writer/mounted_place.h"

#include "shared/writer/cut_off_copies.h"
#include "tests/fuse_folder.h"
#include "tests/shared/writer/writer_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;
using namespace writer_testing;
using testing_support::FuseFolder;

TEST(MountedPlace, ASourceThatNamesAPlaceKeysTheFileByItElseTheResolvedPath)
{
    const struct {
        const char* source;
        const char* root;
        const char* inside;
        const char* key;
    } cases[] = {
        {"server:/export/class", "/", "week1/plan.LAD", "mount server:/export/class /week1/plan.LAD"},
        {"student@server:/home/student", "/", "plan.LAD", "mount student@server:/home/student /plan.LAD"},
        {"//server/class", "/", "plan.LAD", "mount //server/class /plan.LAD"},
        // A bind mount of a disk's folder: the folder is the mount's root.
        {"/dev/sda2", "/srv/class", "plan.LAD", "mount /dev/sda2 /srv/class/plan.LAD"},
        {"/srv/backing", "/", "plan.LAD", "mount /srv/backing /plan.LAD"},
        {"tmpfs", "/", "plan.LAD", "path /mnt/share/plan.LAD"},
        // What libfuse gives a file system that names itself neither by fsname nor by subtype.
        {"/dev/fuse", "/", "plan.LAD", "path /mnt/share/plan.LAD"},
        {"portal", "/", "plan.LAD", "path /mnt/share/plan.LAD"},
        {"C:", "/", "plan.LAD", "path /mnt/share/plan.LAD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rw::placeKeyOf(c.source, c.root, c.inside, "/mnt/share/plan.LAD"), c.key) << c.source;
}

// The same file through a linked folder has one key; another file another.
TEST(MountedPlace, ALinkedFolderLeadsToTheSameKey)
{
    QTemporaryDir dir;
    const fs::path base = dir.path().toStdString();
    fs::create_directories(base / "class");
    std::ofstream(base / "class" / "plan.LAD") << "plan";
    fs::create_directory_symlink(base / "class", base / "linked");
    const std::string key = rw::mountedPlaceKey(base / "class" / "plan.LAD");
    EXPECT_FALSE(key.empty());
    EXPECT_EQ(rw::mountedPlaceKey(base / "linked" / "plan.LAD"), key);
    EXPECT_NE(rw::mountedPlaceKey(base / "class" / "other.LAD"), key);
}

// The student's own handout in a folder the student may not write, its
// save cut off through one mount of the folder (the copy kept in the
// program's folder): found through a second mount of the same folder, never
// through a mount of another folder at that same path, nor through a mount
// whose source names no place.
TEST(MountedPlace, ACopyInTheProgramsFolderIsFoundThroughAnyMountOfItsFolderOnly)
{
    QTemporaryDir dir;
    const fs::path base = dir.path().toStdString();
    ASSERT_EQ(::chmod(base.c_str(), 0755), 0);
    const auto mountOf = [&](const char* backing, const char* point, FuseFolder::Kind kind) {
        return std::make_unique<FuseFolder>(base / backing, base / point, kind);
    };
    auto first = mountOf("class", "first", FuseFolder::Kind::SourceNamesBacking);
    if (!first->mounted()) GTEST_SKIP() << first->why();
    auto second = mountOf("class", "second", FuseFolder::Kind::SourceNamesBacking);
    const auto alike = mountOf("class", "alike", FuseFolder::Kind::Plain);
    ASSERT_TRUE(second->mounted() && alike->mounted());
    const auto handOut = [](const fs::path& folder) {
        fs::create_directories(folder);
        EXPECT_EQ(::chmod(folder.c_str(), 0755), 0);
        const fs::path handout = folder / "handout.LAD";
        std::ofstream(handout) << std::string(3000, 'o');
        EXPECT_EQ(::chown(handout.c_str(), kStudent, kClassGroup), 0);
        EXPECT_EQ(::chmod(handout.c_str(), 0644), 0);
    };
    handOut(base / "class");
    const fs::path program = base / "program";
    fs::create_directories(program);
    ASSERT_EQ(::chown(program.c_str(), kStudent, kClassGroup), 0);
    rw::keepCutOffCopiesIn(program);
    const std::string saved = std::string(2000, 'n') + " the edit";
    cutOffAWriteInPlace(first->path() / "handout.LAD", saved, kStudent);
    ASSERT_EQ(copiesIn(program).size(), 2u);

    const auto offered = [](const fs::path& file) {
        const FileAccessAs student(kStudent, kClassGroup);
        const std::optional<rw::CutOffWrite> found = rw::cutOffWriteOf(file);
        return found ? contents(found->copy) : "";
    };
    EXPECT_EQ(offered(second->path() / "handout.LAD"), saved);
    EXPECT_EQ(offered(alike->path() / "handout.LAD"), "") << "a mount named as every other is its own place";

    // Another folder, holding what the cut left in the first, at the second's path.
    second.reset();
    handOut(base / "other");
    fs::copy_file(base / "class" / "handout.LAD", base / "other" / "handout.LAD",
                  fs::copy_options::overwrite_existing);
    const auto other = mountOf("other", "second", FuseFolder::Kind::SourceNamesBacking);
    ASSERT_TRUE(other->mounted());
    EXPECT_EQ(offered(other->path() / "handout.LAD"), "");
    EXPECT_EQ(offered(first->path() / "handout.LAD"), saved);
    rw::keepCutOffCopiesIn({});
}

// Two unrelated folders, each mounted by a FUSE file system that names
// itself neither by fsname nor by subtype (its source "/dev/fuse"), each
// with the student's own handout of one name in a folder the student may
// not write: a save of the first cut off (its copy kept in the program's
// folder) is offered for the first, and the second's open neither offers
// it nor names it (nor so lets Delete It take it).
TEST(MountedPlace, AFuseDeviceAsSourceNamesNoPlace)
{
    QTemporaryDir dir;
    const fs::path base = dir.path().toStdString();
    ASSERT_EQ(::chmod(base.c_str(), 0755), 0);
    FuseFolder first(base / "week1", base / "first", FuseFolder::Kind::SourceIsFuseDevice);
    if (!first.mounted()) GTEST_SKIP() << first.why();
    FuseFolder second(base / "week2", base / "second", FuseFolder::Kind::SourceIsFuseDevice);
    ASSERT_TRUE(second.mounted());
    for (const char* week : {"week1", "week2"}) {
        ASSERT_EQ(::chmod((base / week).c_str(), 0755), 0);
        const fs::path handout = base / week / "handout.LAD";
        std::ofstream(handout) << "the handout of " << week << std::string(3000, 'o');
        ASSERT_EQ(::chown(handout.c_str(), kStudent, kClassGroup), 0);
        ASSERT_EQ(::chmod(handout.c_str(), 0644), 0);
    }
    const fs::path program = base / "program";
    fs::create_directories(program);
    ASSERT_EQ(::chown(program.c_str(), kStudent, kClassGroup), 0);
    rw::keepCutOffCopiesIn(program);
    const std::string saved = std::string(2000, 'n') + " the edit";
    cutOffAWriteInPlace(first.path() / "handout.LAD", saved, kStudent);
    ASSERT_EQ(copiesIn(program).size(), 2u);

    {
        const FileAccessAs student(kStudent, kClassGroup);
        const rw::CutOffWrites seconds = rw::cutOffWritesOf(second.path() / "handout.LAD");
        EXPECT_FALSE(seconds.own);
        EXPECT_TRUE(seconds.unnamed.empty());
        EXPECT_EQ(copyOf(rw::cutOffWriteOf(first.path() / "handout.LAD")), saved);
    }
    rw::keepCutOffCopiesIn({});
}

} // namespace
