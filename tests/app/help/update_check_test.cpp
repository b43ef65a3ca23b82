/*
 * Follows an update check from its text rules to the menu item. Two index lines become an empty
 * string or a flag, an underscore and a page address; that string or an error text becomes a
 * notice, and a yes opens the page. The first tests call these steps directly with fixed input.
 * The later ones run them against a local FTP server in a child process, with settings and
 * temporary folders redirected, so a server has to be started and its settings written before a
 * menu command can reach it.
 */
#include "app/files/app_folders.h"
#include "app/help/help_menu.h"
#include "app/help/update_check.h"
#include "app/help/update_transfer.h"
#include "app/settings/program_state.h"
#include "app/settings/settings_ini.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <vector>

namespace relaywright {
namespace {

using testing::MessageRecorder;

// A fixed version keeps the expected results independent of the build's own number. The menu test
// cannot pass it in and works from programVersion() instead.
const ProgramVersion kRunning{16, 2, 5};
constexpr std::string_view kPage = "https://updates.example/get_it";

TEST(UpdateIndex, OnlyANewerVersionOfTheSameMajorWithAWebPageIsOffered)
{
    // The index's first line holds four numbers: three are compared with the running version and
    // the last sets the flag, where 1 gives "1_" while 0 and 2 give "0_". 16_3_0 beats 16.2.5 by
    // its minor number, but 17_0_0 gives nothing because the major differs. Three or five numbers
    // are refused, as are pages with a file or javascript scheme or with no scheme.
    const struct {
        const char* line;
        const char* page;
        std::string expected;
    } cases[] = {
        {"16_2_6_0", "https://updates.example/get_it", "0_https://updates.example/get_it"},
        {"16_3_0_1", " https://updates.example/get_it ", "1_https://updates.example/get_it"},
        {"16_2_6_2", "https://updates.example/get_it", "0_https://updates.example/get_it"},
        {"16_2_5_0", "https://updates.example/get_it", ""},
        {"16_1_9_0", "https://updates.example/get_it", ""},
        {"17_0_0_0", "https://updates.example/get_it", ""},
        {"16_2_6", "https://updates.example/get_it", ""},
        {"16_2_6_0_1", "https://updates.example/get_it", ""},
        {"16_2_6_0", "file:///etc/passwd", ""},
        {"16_2_6_0", "javascript:alert(1)", ""},
        {"16_2_6_0", "updates.example/get_it", ""},
        {"16_2_6_0", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(updateFromIndex({c.line, c.page}, kRunning), c.expected) << c.line << " " << c.page;
    // An index without its second line, or with no lines, means no update and must not be read
    // past its end.
    EXPECT_EQ(updateFromIndex({"16_2_6_0"}, kRunning), "");
    EXPECT_EQ(updateFromIndex({}, kRunning), "");
}

TEST(UpdateIndex, TheNoticeSplitsAtTheFirstUnderscoreAndShowsFailures)
{
    // The page address contains an underscore itself, in get_it, so splitting at a later one would
    // cut the address.
    const UpdateNotice normal = updateNotice("0_https://updates.example/get_it", "");
    EXPECT_EQ(normal.text, "An update is available. Would you like to go to the download page to download it now?");
    EXPECT_EQ(normal.flags, 36);
    EXPECT_EQ(normal.title, "Update Available");
    EXPECT_EQ(normal.page, kPage);
    const UpdateNotice critical = updateNotice("1_https://updates.example/", "");
    EXPECT_EQ(critical.text, "A critical program update is available. This update fixes critical issues with the "
                             "program. Would you like to go to the download page to download it now?");
    EXPECT_EQ(critical.page, "https://updates.example/");
    const UpdateNotice failed = updateNotice("", "Login failure.");
    EXPECT_EQ(failed.text,
              "There was a problem accessing ZPK Software's web site. The following error occurred:\r\n\r\n"
              "Login failure.");
    EXPECT_EQ(failed.flags, 64);
    EXPECT_EQ(failed.title, "ZPK Software Website Access");
    EXPECT_TRUE(failed.page.empty());
    // Neither an update nor an error: the user is still told something, because the check was
    // asked for from the menu.
    const UpdateNotice none = updateNotice("", "");
    EXPECT_EQ(none.text, "No updates are currently available for the program.");
    EXPECT_EQ(none.flags, 64);
    EXPECT_EQ(none.title, "");
}

TEST(UpdateIndex, VersionsCompareByNumberAndUrlsJoinWithOneSlash)
{
    // The result is -1 when the first is newer, 1 when the second is, -2 when the first is blank
    // and -3 when the second is. Parts compare as numbers, so 2.10 beats 2.9, and just the parts
    // both have count, so 1.2 equals 1.2.5.
    const struct {
        const char *a, *b;
        int32_t expected;
    } versions[] = {
        {"2.10", "2.9", -1}, {" 1.0 ", "1.0", 0}, {"1.2", "1.2.5", 0}, {"1.2.4", "1.2.5", 1},
        {"", "1.0", -2},     {"1.0", " ", -3},    {"3", "2.9", -1},
    };
    for (const auto& v : versions) EXPECT_EQ(CompareVersionStrings(v.a, v.b), v.expected) << v.a << " " << v.b;
    EXPECT_EQ(JoinUrlPath(" ftp://host ", " /label.dat "), "ftp://host/label.dat");
    // Three slashes meet at the join and two remain: a doubled slash at the start of the path is
    // not folded into one.
    EXPECT_EQ(JoinUrlPath("ftp://host/base/", "//x"), "ftp://host/base//x");
    EXPECT_EQ(JoinUrlPath("file:///srv/updates", "RW16/Quenmark/Index.dat"), "file:///srv/updates/RW16/Quenmark/Index.dat");
}

TEST(SupportLabel, TheKeyMatchesTrimmedInAnyCaseAndOnlyOnTwoPartLines)
{
    // The second line has the right key but three parts, so it is passed over; the third matches
    // once trimmed, and the fourth comes too late because the first match wins.
    const std::vector<std::string> lines = {"OTHER,other@x.example", "zpksoftwaretech, a, b@x.example",
                                            "  zpkSoftwareTech  ,  help@x.example  ", "ZPKSOFTWARETECH,late@x.example"};
    EXPECT_EQ(addressFromLabelLines(lines, " ZPKSOFTWARETECH"), "help@x.example");
    EXPECT_EQ(addressFromLabelLines({"zpksoftwaretech, a, b@x.example"}, "ZPKSOFTWARETECH"), "");
    EXPECT_EQ(addressFromLabelLines({}, "ZPKSOFTWARETECH"), "");
}

TEST(TransferErrors, CurlFailuresMapOntoTheCodesAndTheirTexts)
{
    // A null text means that just the code is checked for that row.
    const struct {
        CURLcode curl;
        int32_t code;
        const char* text;
    } cases[] = {
        {CURLE_OK, 0, nullptr},
        {CURLE_COULDNT_RESOLVE_HOST, 2, "DNS lookup failed"},
        {CURLE_OPERATION_TIMEDOUT, 6, "Connect Timed Out"},
        {CURLE_COULDNT_CONNECT, 7, "Connect Rejected (or failed for some other reason)"},
        {CURLE_LOGIN_DENIED, 301, "Login failure."},
        {CURLE_USE_SSL_FAILED, 210, "Failed to do AUTH TLS or AUTH SSL."},
        {CURLE_PEER_FAILED_VERIFICATION, 106, nullptr},
        {CURLE_SSL_CONNECT_ERROR, 100, "TLS internal error."},
        {CURLE_ABORTED_BY_CALLBACK, 4, "Aborted by application."},
        {CURLE_REMOTE_FILE_NOT_FOUND, kUnknownTransferError, "Unknown error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(transferErrorCode(c.curl), c.code) << c.curl;
        if (c.text) {
            EXPECT_EQ(GetFtpErrorText(c.code), c.text);
        }
    }
    // A code without a text of its own falls back to the general one instead of an empty string.
    EXPECT_EQ(GetFtpErrorText(108), "Unknown error");
    EXPECT_EQ(GetFtpErrorText(300), "Async operation in progress");
}

TEST(HelpMenu, IndexOpensTheHelpPageBesideTheProgram)
{
    std::vector<std::string> pages;
    PageOpener previous = SetPageOpener([&](const std::string& page) { pages.push_back(page); });
    // Points the program folder at the test binary's directory, where the help page has to exist
    // for the last check to pass.
    const std::string savedFolder = std::exchange(programState().ProgramFolder,
                                                  QCoreApplication::applicationDirPath().toStdString());
    HelpMenuCommand(0);
    HelpMenuCommand(1);
    // Both globals are put back before the first ASSERT, since a failing ASSERT leaves the test at
    // once and would let the changes leak into later tests.
    programState().ProgramFolder = savedFolder;
    SetPageOpener(std::move(previous));
    // Two commands ran but one page was opened, so command 1 opens none.
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].ends_with("/Relaywright Help.html"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pages[0])));
}

TEST(ContactTip, NamesTheProjectItsPageAndAddressWithoutATelephone)
{
    const std::string tip = BuildContactInfoTip();
    // The bytes \x01 and \x02 enclose the page address, and \x03 starts a row whose fields are
    // parted by bars. The last row has an empty text.
    const size_t one = tip.find('\x01'), two = tip.find('\x02');
    ASSERT_NE(one, std::string::npos);
    ASSERT_NE(two, std::string::npos);
    EXPECT_EQ(tip.substr(one + 1, two - one - 1), "https://www.relaywright.example/");
    EXPECT_NE(tip.find("\x03Website: https://www.relaywright.example/|330|13|0|0|0|0"), std::string::npos);
    EXPECT_NE(tip.find("Email: "), std::string::npos);
    EXPECT_EQ(tip.find("Sales"), std::string::npos);
    EXPECT_TRUE(tip.ends_with("\x03||12|0|0|0|0"));
}

// Records the pages the Help menu opens.
struct OpenedPages {
    // The opener keeps a pointer to this object, so the object must stay where it was built. pages
    // is declared before previous_ and thus exists before the opener is installed; the destructor
    // puts the old opener back while pages is still alive.
    OpenedPages()
        : previous_(SetPageOpener([this](const std::string& page) { pages.push_back(page); }))
    {
    }
    ~OpenedPages() { SetPageOpener(std::move(previous_)); }
    std::vector<std::string> pages;

private:
    PageOpener previous_;
};

// An update folder served by a loopback FTP server and as a file URL; the
// settings, the program's folders and the temporary folder are the test's.
class UpdateServerTest : public ::testing::Test {
protected:
    QTemporaryDir settingsDir, served, temporary;
    AppFolders savedFolders_;
    QProcess server;
    std::string ftpUrl;
    // The blank and the hyphen have to survive the settings file, the server's command line and
    // the login unchanged.
    const std::string user = "student", password = "sec-ret 1";

    void SetUp() override
    {
        // Saved before the change so that TearDown can restore it. With a temporary folder of its
        // own, the test can tell a file left behind by a check from files of other programs.
        savedFolders_ = appFolders();
        AppFolders folders = savedFolders_;
        folders.temporary = temporary.path().toStdString();
        setAppFolders(folders);
        SetSettingsFolder(settingsDir.path().toStdString());
        // Made up front because QFile does not create missing folders when it opens a file for
        // writing.
        QDir(served.path()).mkpath(QStringLiteral("RW16/Quenmark"));
    }
    void TearDown() override
    {
        // The child process ends before the fixture's folders are deleted, as it serves files out
        // of one of them.
        stopServer();
        SetSettingsFolder("");
        setAppFolders(savedFolders_);
    }

    // The index lies in a subfolder and the labels at the root of the served folder. Empty labels
    // write nothing, so a label.dat from an earlier call stays.
    void serve(const std::string& index, const std::string& labels = "")
    {
        write("RW16/Quenmark/Index.dat", index);
        if (!labels.empty()) write("label.dat", labels);
    }
    // A failing ASSERT returns from this helper alone; the test that called it goes on. ASSERT
    // also needs the function to return void.
    void write(const QString& name, const std::string& text)
    {
        QFile file(served.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    std::string fileUrl() const { return QUrl::fromLocalFile(served.path()).toString().toStdString(); }

    // Starts the FTP server; false (the test skips) without pyftpdlib.
    bool startServer()
    {
        // Tries the import in a process of its own. A missing interpreter and a missing module
        // both end in false, and the calling test is then skipped, not failed.
        QProcess probe;
        probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
        if (!probe.waitForFinished(event_pump::kGenerousMs) || probe.exitCode() != 0) return false;
        server.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(RW_TEST_DATA_DIR "/../app/help/ftp_server.py"), served.path(),
                      QString::fromStdString(user), QString::fromStdString(password)});
        // Waits for a whole line or for the process to end, so a script that dies at its start
        // does not use up the full timeout.
        if (!event_pump::waitUntil([&] { return server.canReadLine() || server.state() == QProcess::NotRunning; },
                                   event_pump::kGenerousMs))
            return false;
        const QString line = QString::fromLatin1(server.readLine()).trimmed();
        if (!line.startsWith(QStringLiteral("PORT "))) return false;
        ftpUrl = "ftp://127.0.0.1:" + line.mid(5).toStdString();
        return true;
    }
    void stopServer()
    {
        // Some tests stop the server themselves and TearDown calls this again, so a stopped server
        // is a plain return. Waiting after the kill makes sure that the port is closed before the
        // next connection attempt.
        if (server.state() == QProcess::NotRunning) return;
        server.kill();
        server.waitForFinished(event_pump::kGenerousMs);
    }

    // Writes to the settings file in the test's own folder, which works because SetUp has already
    // redirected it.
    void setServerSetting(const std::string& url, const std::string& name, const std::string& secret)
    {
        WriteIniValue(MainSettingsFile(), "Update", "Server", url);
        WriteIniValue(MainSettingsFile(), "Update", "User", name);
        WriteIniValue(MainSettingsFile(), "Update", "Password", secret);
    }
    // Counts hidden entries too, so a leftover file whose name begins with a dot does not go
    // unseen.
    bool temporaryFolderEmpty() const { return QDir(temporary.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
};

TEST_F(UpdateServerTest, TheIndexIsReadOverFtpAndAsAFileUrl)
{
    if (!startServer()) GTEST_SKIP() << "no python3-pyftpdlib";
    // The lines may end in CRLF or LF, and the last one may lack its line end.
    const struct {
        const char* index;
        std::string expected;
    } cases[] = {
        {"16_2_6_0\r\nhttps://updates.example/get_it\r\n", "0_https://updates.example/get_it"},
        {"16_3_0_1\nhttps://updates.example/get_it", "1_https://updates.example/get_it"},
        {"16_2_5_0\nhttps://updates.example/get_it", ""},
        {"16_2_6\nhttps://updates.example/get_it", ""},
        {"16_2_6_0\njavascript:alert(1)", ""},
    };
    for (const auto& c : cases) {
        serve(c.index);
        // The same folder is read both ways: over FTP with the login, and as a file URL with empty
        // credentials.
        for (const UpdateServer& where : {UpdateServer{ftpUrl, user, password}, UpdateServer{fileUrl(), "", ""}}) {
            // Starts with old text to show that a check that works clears the error, even when it
            // offers no update.
            std::string error = "stale";
            EXPECT_EQ(CheckForUpdates(error, 10, kRunning, where), c.expected) << c.index << " at " << where.url;
            EXPECT_EQ(error, "") << where.url;
            EXPECT_TRUE(temporaryFolderEmpty());
        }
    }
}

TEST_F(UpdateServerTest, FailuresGiveTheirTextsAndLeaveNoTemporaryFile)
{
    if (!startServer()) GTEST_SKIP() << "no python3-pyftpdlib";
    serve("16_2_6_0\nhttps://updates.example/get_it");
    std::string error;
    EXPECT_EQ(CheckForUpdates(error, 10, kRunning, {ftpUrl, user, "wrong"}), "");
    EXPECT_EQ(error, "Login failure.");
    EXPECT_EQ(CheckForUpdates(error, 10, kRunning, {ftpUrl + "/missing", user, password}), "");
    EXPECT_EQ(error, "Unknown error");
    EXPECT_EQ(CheckForUpdates(error, 10, kRunning, {"gopher://127.0.0.1/", "", ""}), "");
    EXPECT_EQ(error, "Unknown error");
    // One byte over the limit. The transfer is refused as a whole; a cut-off index is not handed
    // on to the parser.
    write("RW16/Quenmark/Index.dat", std::string(kMaximumTransferBytes + 1, 'x'));
    EXPECT_EQ(CheckForUpdates(error, 10, kRunning, {ftpUrl, user, password}), "");
    EXPECT_EQ(error, "Unknown error");
    EXPECT_TRUE(temporaryFolderEmpty());
    // Comes last because the cases above need the server. The port is now closed, so the
    // connection is refused instead of timing out.
    stopServer();
    EXPECT_EQ(CheckForUpdates(error, 10, kRunning, {ftpUrl, user, password}), "");
    EXPECT_EQ(error, "Connect Rejected (or failed for some other reason)");
}

TEST_F(UpdateServerTest, TheMenuItemAsksAndOpensOnlyTheOfferedPage)
{
    if (!startServer()) GTEST_SKIP() << "no python3-pyftpdlib";
    setServerSetting(ftpUrl, user, password);
    OpenedPages opened;
    MessageRecorder messages;
    // Only when the running version is older than the index's: the build's own.
    const ProgramVersion running = programVersion();
    // One minor number above the running version, whatever the build's is: for 16.2 the index says
    // 16_3_0_0.
    serve(std::to_string(running.major) + "_" + std::to_string(running.minor + 1) + "_0_0\nhttps://updates.example/get_it");
    // The answer has to be in place before the command runs, since the command asks its question
    // while it runs.
    messages.answer(msgbox::kResultYes);
    HelpMenuCommand(2);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Update Available");
    EXPECT_EQ(messages.shown[0].flags, 36);
    EXPECT_EQ(opened.pages, std::vector<std::string>{"https://updates.example/get_it"});

    messages.shown.clear();
    opened.pages.clear();
    stopServer();
    HelpMenuCommand(2);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "ZPK Software Website Access");
    EXPECT_NE(messages.shown[0].text.find("Connect Rejected (or failed for some other reason)"), std::string::npos);
    // The message quotes the error, but the login password must not show up in it.
    EXPECT_EQ(messages.shown[0].text.find(password), std::string::npos);

    // Without a server address the command shows a text of its own and tries no transfer. The
    // empty page list below covers the failed check as well, as it was last cleared before that.
    messages.shown.clear();
    setServerSetting("", "", "");
    HelpMenuCommand(2);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kNoUpdateServerText);
    EXPECT_TRUE(opened.pages.empty());
}

TEST_F(UpdateServerTest, TheSupportAddressComesFromTheServerElseTheSetting)
{
    if (!startServer()) GTEST_SKIP() << "no python3-pyftpdlib";
    serve("", "OTHER, x@y.example\r\n  zpksoftwaretech ,  desk@relaywright.example  \r\n");
    setServerSetting(ftpUrl, user, password);
    EXPECT_EQ(GetSupportEmailAddress("ZPKSOFTWARETECH", "fallback@relaywright.example"), "desk@relaywright.example");
    stopServer();
    // The server is gone, yet its address still comes back: the first call stored it under "Email
    // Address" in the settings.
    EXPECT_EQ(GetSupportEmailAddress("zpksoftwaretech ", "fallback@relaywright.example"), "desk@relaywright.example");
    // Emptying the stored address and the server setting leaves the caller's fallback as the last
    // source.
    WriteIniValue(MainSettingsFile(), "Email Address", "ZPKSOFTWARETECH", "");
    setServerSetting("", "", "");
    EXPECT_EQ(GetSupportEmailAddress("ZPKSOFTWARETECH", "fallback@relaywright.example"), "fallback@relaywright.example");
    EXPECT_TRUE(temporaryFolderEmpty());
}

} // namespace
} // namespace relaywright
