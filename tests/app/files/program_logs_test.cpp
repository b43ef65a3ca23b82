#include "app/files/program_logs.h"
#include "tests/app/event_pump.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace relaywright;

namespace {

std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string lines(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts) joined += text + "\r\n";
    return joined;
}

class Logs : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogFolder(folder_.path().toStdString());
        ResetLogFailures();
    }
    void TearDown() override
    {
        SetLogFolder("");
        ResetLogFailures();
    }
    std::filesystem::path file(int kind) const { return folder_.path().toStdString() + "/" + logFileName(kind); }
    QTemporaryDir folder_;
};

} // namespace

TEST_F(Logs, LinesAreTrimmedAndEndInCrLfAndBadKindsOrBlankTextsWriteNothing)
{
    AppendLogLine(kStartupLog, "first  ", true);
    AppendLogLine(kStartupLog, "second");
    AppendLogLine(kStartupLog, "   ");
    AppendLogLine(4, "kind four");
    AppendLogLine(0, "kind zero");
    EXPECT_EQ(readAll(file(kStartupLog)), "first\r\nsecond\r\n");
    AppendLogLine(kStartupLog, "anew", true);
    EXPECT_EQ(readAll(file(kStartupLog)), "anew\r\n");
    EXPECT_EQ(logFileName(kPrintLog), "Relaywright Print Log.txt");
    EXPECT_EQ(logFileName(kLoadProjectLog), "Relaywright Load Project Log.txt");
}

TEST_F(Logs, ALogThatFailedOnceStaysSilentWhileOtherKindsGoOn)
{
    // A folder where the log file should be: the first write fails.
    std::filesystem::create_directory(file(kStartupLog));
    AppendLogLine(kStartupLog, "lost", true);
    std::filesystem::remove(file(kStartupLog));
    AppendLogLine(kStartupLog, "still lost");
    EXPECT_FALSE(std::filesystem::exists(file(kStartupLog)));
    AppendLogLine(kPrintLog, "printed", true);
    EXPECT_EQ(readAll(file(kPrintLog)), "printed\r\n");
}

// A program that ends abruptly (killed, _exit) leaves every line it logged;
// one that batches its lines writes them first (as a signal's or a lost
// display's end does).
TEST_F(Logs, EveryLineWrittenIsInTheFileWhenTheProgramEndsAbruptly)
{
    for (const bool batching : {false, true}) {
        SCOPED_TRACE(batching ? "batching" : "line by line");
        AppendLogLine(kStartupLog, "begun", true);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::optional<LogBatching> batches;
            if (batching) batches.emplace(kStartupLog);
            AppendLogLine(kStartupLog, "second");
            AppendLogLine(kStartupLog, "last before the end");
            EndLogBatching();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_EQ(readAll(file(kStartupLog)), lines({"begun", "second", "last before the end"}));
        // The log goes on where the other process left it.
        AppendLogLine(kStartupLog, "after");
        EXPECT_EQ(readAll(file(kStartupLog)), lines({"begun", "second", "last before the end", "after"}));
    }
}

// A start-up step that hangs (a question unanswered, a stalled call) still
// finds the lines logged before it on disk, without anything else logged.
TEST_F(Logs, ABatchedLineReachesTheDiskWhileItsCallerHangs)
{
    const LogBatching batches(kStartupLog);
    AppendLogLine(kStartupLog, "begun", true);
    AppendLogLine(kStartupLog, "the step that hangs");
    const std::string hungStepsLines = lines({"begun", "the step that hangs"});
    const auto written = [&] { return readAll(file(kStartupLog)) == hungStepsLines; };
    EXPECT_TRUE(event_pump::waitUntil(written, event_pump::kGenerousMs))
        << readAll(file(kStartupLog));
}

// Lines from two threads keep each thread's order; a log begun anew holds
// none of the old log's gathered lines; the end of the batching leaves
// everything on disk, and lines after it are written at once.
TEST_F(Logs, BatchedLinesKeepTheirOrderAndAllAreOnDiskWhenTheBatchingEnds)
{
    std::vector<std::string> ours;
    std::vector<std::string> theirs;
    {
        const LogBatching batches(kStartupLog);
        AppendLogLine(kStartupLog, "old log");
        AppendLogLine(kStartupLog, "begun", true);
        AppendLogLine(kPrintLog, "printed", true);
        EXPECT_EQ(readAll(file(kPrintLog)), lines({"printed"})) << "another log is not batched";
        std::thread other([&] {
            for (int i = 0; i < 300; ++i) {
                theirs.push_back("theirs " + std::to_string(i));
                AppendLogLine(kStartupLog, theirs.back());
            }
        });
        for (int i = 0; i < 300; ++i) {
            ours.push_back("ours " + std::to_string(i));
            AppendLogLine(kStartupLog, ours.back());
        }
        other.join();
    }
    std::string text = readAll(file(kStartupLog));
    ASSERT_TRUE(text.starts_with(lines({"begun"}))) << text;
    for (const std::vector<std::string>* texts : {&ours, &theirs}) {
        size_t from = 0;
        for (const std::string& line : *texts) {
            from = text.find(lines({line}), from);
            ASSERT_NE(from, std::string::npos) << line << " missing or out of order";
        }
    }
    EXPECT_EQ(text.size(), lines({"begun"}).size() + lines(ours).size() + lines(theirs).size());
    AppendLogLine(kStartupLog, "after the start");
    EXPECT_TRUE(readAll(file(kStartupLog)).ends_with(lines({"theirs 299", "after the start"})) ||
                readAll(file(kStartupLog)).ends_with(lines({"ours 299", "after the start"})));
}

// A batch that cannot be written switches its log off for good, as a line
// written by itself does.
TEST_F(Logs, ABatchThatFailsSwitchesItsLogOff)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::filesystem::create_symlink("/dev/full", file(kStartupLog));
    {
        const LogBatching batches(kStartupLog);
        AppendLogLine(kStartupLog, "lost");
    }
    std::filesystem::remove(file(kStartupLog));
    // The log's descriptor closed: a log still on would be created anew.
    SetLogFolder(folder_.path().toStdString());
    AppendLogLine(kStartupLog, "still lost");
    const LogBatching again(kStartupLog);
    AppendLogLine(kStartupLog, "lost as well");
    EndLogBatching();
    EXPECT_FALSE(std::filesystem::exists(file(kStartupLog)));
}
