// The key of a file wherever its file system is mounted: by the mount's
// source where that names a place, else by the resolved path.

#include "shared/mounted_place.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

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

} // namespace
