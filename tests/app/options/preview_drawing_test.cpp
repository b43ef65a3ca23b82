// The preview helper rw16pv as the browser starts it: each kind of file drawn
// fitted to the box with its kind, the legend's pictures written to the
// helper's own folder only, the system library's message once, files it
// cannot read left undrawn, one helper serving requests in turn as fresh
// ones would, and a helper whose input ends before a request.

#include "app/options/preview_drawing.h"

#include "app/options/preview_report.h"

#include "tests/app/options/preview_test_support.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using namespace preview_test;

struct HelperRun {
    int exitCode = -1;
    std::string output;
    QImage picture;
    std::set<std::string> files; // what the run left in its folder
};

// One helper as the browser keeps it: started on `runFolder`, then handed
// requests one after the other.
class Helper {
public:
    Helper(const fs::path& runFolder, const std::string& dataRoot) : folder_(runFolder)
    {
        process_.start(QCoreApplication::applicationDirPath() + "/rw16pv",
                       {QCoreApplication::applicationDirPath(), QString::fromStdString(dataRoot),
                        QString::fromStdString(folder_.string()), QString::fromStdString(picturePath().string())});
        // First the helper says its engine is set up.
        EXPECT_EQ(readUntil("ready\n"), "ready\n");
    }
    ~Helper()
    {
        process_.kill();
        process_.waitForFinished(kLimitMs);
    }

    // The answer to one request ("end" taken off), its picture and what its folder holds.
    HelperRun request(const std::string& file, int width, int height)
    {
        process_.write(QByteArray::fromStdString(file).toPercentEncoding() + "\n" + QByteArray::number(width) + " " +
                       QByteArray::number(height) + "\n");
        HelperRun result;
        result.output = readUntil("end\n");
        EXPECT_TRUE(result.output.ends_with("end\n")) << file;
        if (result.output.ends_with("end\n")) result.output.erase(result.output.size() - 4);
        QFile picture(QString::fromStdString(picturePath().string()));
        if (picture.open(QIODevice::ReadOnly)) result.picture = decodeHelperPicture(picture.readAll());
        result.files = entriesOf(folder_);
        return result;
    }
    // Its input ends: the exit code, -1 when it did not end.
    int end()
    {
        process_.closeWriteChannel();
        return process_.waitForFinished(kLimitMs) && process_.exitStatus() == QProcess::NormalExit
                   ? process_.exitCode()
                   : -1;
    }

private:
    fs::path picturePath() const { return folder_ / "preview.pic"; }
    std::string readUntil(const std::string& last)
    {
        std::string output;
        while (!output.ends_with(last) && process_.waitForReadyRead(kLimitMs))
            output += process_.readAllStandardOutput().toStdString();
        return output;
    }

    fs::path folder_;
    QProcess process_;
};

class PreviewHelperRun : public ::testing::Test {
protected:
    fs::path folder;
    PreviewFiles files;

    void SetUp() override
    {
        folder = fs::path(::testing::TempDir()) /
                 ("preview_helper_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder / "run");
        files = writePreviewFiles(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // A helper of its own for one request, whose input then ends.
    HelperRun run(const std::string& file, int width, int height, const std::string& dataRoot = "")
    {
        fs::remove_all(folder / "run");
        fs::create_directories(folder / "run");
        Helper helper(folder / "run", dataRoot.empty() ? files.dataRoot : dataRoot);
        HelperRun result = helper.request(file, width, height);
        result.exitCode = helper.end();
        return result;
    }
};

TEST_F(PreviewHelperRun, EachKindIsDrawnFittedToTheBox)
{
    struct Case {
        const std::string* file;
        const char* kind;
    };
    for (const Case& c : {Case{&files.project, "kind 1\n"}, Case{&files.legend, "kind 6\n"},
                          Case{&files.templateFile, "kind 7\n"}, Case{&files.plcModule, "kind 11\n"}}) {
        const HelperRun result = run(*c.file, 240, 180);
        EXPECT_EQ(result.exitCode, 0) << *c.file;
        EXPECT_EQ(result.output, c.kind) << *c.file;
        ASSERT_EQ(result.picture.size(), QSize(240, 180)) << *c.file;
        EXPECT_GT(countDrawn(result.picture), 100) << *c.file;
    }
}

TEST_F(PreviewHelperRun, ALegendsPicturesGoToTheHelpersFolderOnly)
{
    const HelperRun result = run(files.legend, 600, 400);
    EXPECT_EQ(result.output, "kind 6\n");
    EXPECT_EQ(result.files, (std::set<std::string>{"bitmap_2.tmp", "bitmap_5.tmp", "preview.pic"}));
    // At its own size (300 x 120, centred in the box): both pictures, 50 x 60 each.
    EXPECT_EQ(countColour(result.picture, kPicture2), 50 * 60 - 1);
    EXPECT_EQ(countColour(result.picture, kPicture5), 50 * 60 - 1);
    EXPECT_EQ(result.picture.pixel(150 + 10 + 58, 140 + 50), qRgb(255, 0, 0)); // box 2's top-left pixel

    // Scaled down into a smaller box, the whole legend still shows.
    const HelperRun small = run(files.legend, 150, 150);
    EXPECT_GT(countColour(small.picture, kPicture2), 100);
    EXPECT_GT(countColour(small.picture, kPicture5), 100);
}

TEST_F(PreviewHelperRun, ATemplateWithoutTheSystemLibraryGivesOneMessageAndIsStillDrawn)
{
    const std::string emptyRoot = (folder / "empty").string();
    fs::create_directories(emptyRoot);
    const HelperRun result = run(files.templateFile, 200, 100, emptyRoot);
    const std::string library = emptyRoot + "/Library/SYS_LIB.SLB";
    const std::string message = "The file '" + library + "' is either not a valid library file or the file is corrupted.";
    EXPECT_EQ(result.output, "kind 7\nmessage " + QByteArray::fromStdString(message).toPercentEncoding().toStdString() + "\n");
    EXPECT_EQ(result.picture.size(), QSize(200, 100));
}

TEST_F(PreviewHelperRun, FilesItCannotReadAreNotDrawn)
{
    writeBytes(folder / "noise.LEG", std::vector<uint8_t>(500, 0x5A));
    std::vector<uint8_t> cut(133 + 20, 0);
    {
        std::ifstream in(files.legend, std::ios::binary);
        in.read(reinterpret_cast<char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    }
    writeBytes(folder / "cut.LEG", cut);
    for (const std::string& file : {files.damaged, (folder / "noise.LEG").string(), (folder / "cut.LEG").string(),
                                    (folder / "missing.LAD").string()}) {
        const HelperRun result = run(file, 200, 100);
        EXPECT_EQ(result.exitCode, 0) << file;
        EXPECT_EQ(result.output, "kind 0\n") << file;
        EXPECT_TRUE(result.picture.isNull()) << file;
    }
}

TEST_F(PreviewHelperRun, OneHelperServesRequestsInTurnAsAFreshOneWould)
{
    struct Case {
        const std::string* file;
        const char* kind;
    };
    const std::vector<Case> cases = {{&files.legend, "kind 6\n"},   {&files.project, "kind 1\n"},
                                     {&files.damaged, "kind 0\n"},  {&files.templateFile, "kind 7\n"},
                                     {&files.plcModule, "kind 11\n"}, {&files.legend, "kind 6\n"},
                                     {&files.project, "kind 1\n"}};
    std::map<std::string, QImage> fresh;
    for (const Case& c : cases)
        if (!fresh.contains(*c.file)) fresh[*c.file] = run(*c.file, 240, 180).picture;

    fs::remove_all(folder / "run");
    fs::create_directories(folder / "run");
    writeBytes(folder / "run" / "before.txt", {1, 2, 3}); // there before the helper: never its to remove
    Helper helper(folder / "run", files.dataRoot);
    for (const Case& c : cases) {
        const HelperRun result = helper.request(*c.file, 240, 180);
        EXPECT_EQ(result.output, c.kind) << *c.file;
        EXPECT_EQ(result.picture, fresh[*c.file]) << *c.file;
        // Nothing of an earlier run is left: the legend's pictures only beside a legend, no picture of the file before.
        std::set<std::string> expected{"before.txt"};
        if (*c.file == files.legend) expected.insert({"bitmap_2.tmp", "bitmap_5.tmp"});
        if (!fresh[*c.file].isNull()) expected.insert("preview.pic");
        EXPECT_EQ(result.files, expected) << *c.file;
    }
    EXPECT_EQ(helper.end(), 0);
}

TEST_F(PreviewHelperRun, AHelperGivenNoFileEndsQuietly)
{
    QProcess helper;
    helper.start(QCoreApplication::applicationDirPath() + "/rw16pv",
                 {QCoreApplication::applicationDirPath(), QString::fromStdString(files.dataRoot),
                  QString::fromStdString((folder / "run").string()),
                  QString::fromStdString((folder / "run" / "preview.pic").string())});
    helper.closeWriteChannel();
    ASSERT_TRUE(helper.waitForFinished(kLimitMs));
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_EQ(helper.readAllStandardOutput(), QByteArray("ready\n"));
    EXPECT_TRUE(fs::is_empty(folder / "run"));
}

} // namespace
} // namespace relaywright
