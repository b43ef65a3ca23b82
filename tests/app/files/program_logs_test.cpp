#include "app/files/program_logs.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace relaywright;

namespace {

std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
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

// A program that ends abruptly (killed, _exit) leaves every line it logged.
TEST_F(Logs, EveryLineWrittenIsInTheFileWhenTheProgramEndsAbruptly)
{
    AppendLogLine(kStartupLog, "begun", true);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AppendLogLine(kStartupLog, "second");
        AppendLogLine(kStartupLog, "last before the end");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(readAll(file(kStartupLog)), "begun\r\nsecond\r\nlast before the end\r\n");
    // The log goes on where the other process left it.
    AppendLogLine(kStartupLog, "after");
    EXPECT_EQ(readAll(file(kStartupLog)), "begun\r\nsecond\r\nlast before the end\r\nafter\r\n");
}
