// The preview helper rw16pv as the browser starts it: each kind of file drawn
// fitted to the box with its kind, the legend's pictures written to the
// helper's own folder only, the system library's message once, files it
// cannot read left undrawn, and a helper whose input ends before a request.

#include "app/options/preview_drawing.h"

#include "tests/app/options/preview_test_support.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using namespace preview_test;

constexpr int kLimitMs = 30000;

struct HelperRun {
    int exitCode = -1;
    std::string output;
    QImage picture;
    std::set<std::string> files; // what the run left in its folder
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

    HelperRun run(const std::string& file, int width, int height, const std::string& dataRoot = "")
    {
        fs::remove_all(folder / "run");
        fs::create_directories(folder / "run");
        const QString picture = QString::fromStdString((folder / "run" / "preview.png").string());
        QProcess helper;
        helper.start(QCoreApplication::applicationDirPath() + "/rw16pv",
                     {QCoreApplication::applicationDirPath(),
                      QString::fromStdString(dataRoot.empty() ? files.dataRoot : dataRoot),
                      QString::fromStdString((folder / "run").string()), picture});
        helper.write(QByteArray::fromStdString(file).toPercentEncoding() + "\n" + QByteArray::number(width) + " " +
                     QByteArray::number(height) + "\n");
        helper.closeWriteChannel();
        HelperRun result;
        if (!helper.waitForFinished(kLimitMs)) return result;
        result.exitCode = helper.exitCode();
        result.output = helper.readAllStandardOutput().toStdString();
        // First the helper says its engine is set up; the answer follows, and last "end".
        EXPECT_EQ(result.output.substr(0, 6), "ready\n") << file;
        result.output.erase(0, 6);
        EXPECT_TRUE(result.output.ends_with("end\n")) << file;
        if (result.output.ends_with("end\n")) result.output.erase(result.output.size() - 4);
        result.picture = QImage(picture);
        for (const auto& entry : fs::directory_iterator(folder / "run")) result.files.insert(entry.path().filename());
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
    EXPECT_EQ(result.files, (std::set<std::string>{"bitmap_2.tmp", "bitmap_5.tmp", "preview.png"}));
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

TEST_F(PreviewHelperRun, AHelperGivenNoFileEndsQuietly)
{
    QProcess helper;
    helper.start(QCoreApplication::applicationDirPath() + "/rw16pv",
                 {QCoreApplication::applicationDirPath(), QString::fromStdString(files.dataRoot),
                  QString::fromStdString((folder / "run").string()),
                  QString::fromStdString((folder / "run" / "preview.png").string())});
    helper.closeWriteChannel();
    ASSERT_TRUE(helper.waitForFinished(kLimitMs));
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_EQ(helper.readAllStandardOutput(), QByteArray("ready\n"));
    EXPECT_TRUE(fs::is_empty(folder / "run"));
}

} // namespace
} // namespace relaywright
