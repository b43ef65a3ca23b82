/*
 * Asks an update server for a newer program version and for support addresses. Both go through
 * downloadServerLines, which fetches a text file into a temporary file and returns its lines.
 * CheckForUpdates condenses the index into a flag, an underscore and a page address, and
 * updateNotice turns that or the error into a message. The server comes from the settings; an
 * empty address means none is set, which GetSupportEmailAddress tests before connecting.
 */
#include "app/help/update_check.h"

#include "app/dialogs/program_window.h"
#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/files/temp_files.h"
#include "app/help/update_transfer.h"
#include "app/settings/settings_ini.h"
#include "app/text/qt_text.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <QApplication>
#include <QCursor>
#include <QUrl>
#include <QWidget>

#include <fstream>

namespace relaywright {

namespace {

// Gives one part more than there are separators: "3_2_0_1" gives four, an empty text one empty
// part.
std::vector<std::string> splitAt(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

int32_t wholeValue(std::string_view text) { return iniInt(IniValue(LeadingNumber(text))); }

std::string settingText(std::string_view key)
{
    return iniText(GetIniValue(MainSettingsFile(), "Update", key, IniValue(std::string()), kIniText));
}


} // namespace

std::vector<std::string> readServerFileLines(const std::string& path)
{
    std::ifstream in(toFileSystemPath(path), std::ios::binary);
    // Bytes past the limit are dropped. A file that cannot be opened reads 0 bytes and ends as no
    // lines.
    std::string bytes(static_cast<size_t>(kMaximumTransferBytes), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    std::vector<std::string> lines = splitAt(bytes, '\n');
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    // A final line end leaves an empty last part, so two ended lines split into three parts. One
    // such part is removed; earlier blank lines stay.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

ProgramVersion programVersion() { return {RW_VERSION_MAJOR, RW_VERSION_MINOR, RW_VERSION_REVISION}; }

std::string versionText(const ProgramVersion& version)
{
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.revision);
}

// The password is taken as written, since spaces may belong to it; the other two are trimmed.
// Without a settings folder the address is empty, as if no server were set.
UpdateServer updateServerSetting()
{
    if (SettingsFolder().empty()) return {};
    return {rw::le::trim(settingText("Server")), rw::le::trim(settingText("User")), settingText("Password")};
}

// Gives 1 when b is higher and -1 when a is. Empty texts are tested before equality, so two empty
// ones give -2.
int32_t CompareVersionStrings(std::string_view a, std::string_view b)
{
    const std::string first = rw::le::trim(a), second = rw::le::trim(b);
    if (first.empty()) return -2;
    if (second.empty()) return -3;
    if (first == second) return 0;
    const std::vector<std::string> left = splitAt(first, '.'), right = splitAt(second, '.');
    // Parts compare as numbers: 1.9 against 1.10 gives 1, as 9 is below 10. Parts only one side
    // has do not count, so 1.2 against 1.2.5 gives 0.
    for (size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
        const double l = LeadingNumber(left[i]), r = LeadingNumber(right[i]);
        if (l < r) return 1;
        if (l > r) return -1;
    }
    return 0;
}

// One slash joins the two: "a/" and "/b" give "a/b". An empty base gives a leading slash.
std::string JoinUrlPath(std::string_view base, std::string_view name)
{
    std::string joined = rw::le::trim(base);
    if (joined.empty() || joined.back() != '/') joined += '/';
    std::string_view rest = name;
    std::string trimmedName = rw::le::trim(rest);
    if (!trimmedName.empty() && trimmedName.front() == '/') trimmedName.erase(0, 1);
    return joined + trimmedName;
}

// The update page is handed on to be opened on the desktop, so only http and https addresses with
// a host pass; a file address gives false.
bool isWebPageAddress(std::string_view page)
{
    const QUrl url(toQt(page), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// The first line is major_minor_revision_flag, the second the page. For a running 3.1.4, "3_2_0_1"
// gives "1_" and the page; "4_0_0_0" gives "", because the major number must match.
std::string updateFromIndex(const std::vector<std::string>& lines, const ProgramVersion& running)
{
    if (lines.empty()) return "";
    const std::vector<std::string> parts = splitAt(lines[0], '_');
    if (parts.size() != 4 || wholeValue(parts[0]) != running.major) return "";
    const int32_t minor = wholeValue(parts[1]), revision = wholeValue(parts[2]);
    const bool newer = minor > running.minor || (minor == running.minor && revision > running.revision);
    if (!newer || lines.size() < 2) return "";
    const std::string page = rw::le::trim(lines[1]);
    if (!isWebPageAddress(page)) return "";
    const int32_t flag = wholeValue(parts[3]) == 1 ? 1 : 0;
    return std::to_string(flag) + "_" + page;
}

std::string addressFromLabelLines(const std::vector<std::string>& lines, std::string_view key)
{
    const std::string sought = rw::codepage::toUpper(rw::le::trim(key));
    for (const std::string& line : lines) {
        const std::vector<std::string> parts = splitAt(line, ',');
        // A line without exactly one comma is passed over; the first matching label wins, even
        // with an empty address.
        if (parts.size() == 2 && rw::codepage::toUpper(rw::le::trim(parts[0])) == sought) return rw::le::trim(parts[1]);
    }
    return "";
}

UpdateNotice updateNotice(std::string_view result, std::string_view errorText)
{
    if (!result.empty()) {
        // Split at the first underscore, so underscores in the page address survive.
        const size_t split = result.find('_');
        if (split == std::string_view::npos) return {};
        const bool normal = LooksNumeric(result.substr(0, split)) && LeadingNumber(result.substr(0, split)) == 0;
        return {normal ? "An update is available. Would you like to go to the download page to download it now?"
                       : "A critical program update is available. This update fixes critical issues with the "
                         "program. Would you like to go to the download page to download it now?",
                36, "Update Available", std::string(result.substr(split + 1))};
    }
    if (!errorText.empty())
        return {"There was a problem accessing ZPK Software's web site. The following error occurred:\r\n\r\n" +
                    std::string(errorText),
                64, "ZPK Software Website Access", ""};
    return {"No updates are currently available for the program.", 64, "", ""};
}

std::vector<std::string> downloadServerLines(const UpdateServer& server, std::string_view remotePath,
                                             int32_t timeoutSeconds, ErrorInfo& error)
{
    UpdateTransfer transfer;
    error = transfer.FtpConnect(server.url, server.user, server.password, timeoutSeconds);
    if (!error.succeeded()) return {};
    const std::string local = GetUniqueTempFileName(appFolders().temporary, "", false);
    if (local.empty()) {
        error = {kOwnRefusal, "No temporary file could be made for the download."};
        return {};
    }
    error = transfer.FtpDownloadFile(remotePath, local);
    std::vector<std::string> lines;
    // Read only after success, so a failed download never reaches the parsers; the temporary file
    // is deleted either way.
    if (error.succeeded()) lines = readServerFileLines(local);
    transfer.FtpDisconnect();
    DeleteFiles(local);
    return lines;
}

// An empty result has two meanings, told apart by errorText: empty for no update, otherwise the
// failure's text.
std::string CheckForUpdates(std::string& errorText, int32_t timeoutSeconds, const ProgramVersion& running,
                            const UpdateServer& server)
{
    errorText.clear();
    ErrorInfo error;
    const std::vector<std::string> lines = downloadServerLines(server, kUpdateIndexPath, timeoutSeconds, error);
    errorText = rw::le::trim(error.text);
    return error.succeeded() ? updateFromIndex(lines, running) : "";
}

// Asks the server first, then the settings file, then takes the fallback. A failed download gives
// no lines and so an empty address, which leads on to the next source.
std::string GetSupportEmailAddress(std::string_view key, std::string_view fallback)
{
    constexpr std::string_view kSection = "Email Address";
    const std::string sought = rw::codepage::toUpper(rw::le::trim(key));
    std::string address;
    const UpdateServer server = updateServerSetting();
    if (!server.url.empty()) {
        QWidget* window = programWindow();
        // The window is disabled during the transfer and gets its earlier state back, so one
        // already disabled stays so.
        const bool wasEnabled = window != nullptr && window->isEnabled();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (window != nullptr) window->setEnabled(false);
        ErrorInfo error;
        address = addressFromLabelLines(downloadServerLines(server, kSupportLabelPath, 10, error), sought);
        if (window != nullptr) window->setEnabled(wasEnabled);
        QApplication::restoreOverrideCursor();
    }
    if (SettingsFolder().empty()) return address.empty() ? std::string(fallback) : address;
    if (address.empty())
        address = rw::le::trim(iniText(GetIniValue(MainSettingsFile(), kSection, sought, IniValue(std::string(fallback)), kIniText)));
    // Also saves a fallback, under the upper-cased key, so a later call that gets no server answer
    // can find the same address.
    WriteIniValue(MainSettingsFile(), kSection, sought, address);
    return address;
}

// The views point at string literals, so they stay valid for the whole run; an unknown number
// gives the home page.
std::string_view webPageAddress(int32_t page)
{
    switch (page) {
    case 1: return "https://www.relaywright.example/version-history";
    case 2: return "https://www.relaywright.example/learning-center";
    default: return "https://www.relaywright.example/";
    }
}

} // namespace relaywright
