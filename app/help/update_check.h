#pragma once
// The update check and the support address: both read one small text file
// from the update server (update_transfer.h) and decide from its lines. The
// decisions are plain functions of those lines.
//
// Safe forms: the server, user and password are settings ([Update] "Server",
// "User", "Password" of the main settings file), none built in; the password
// is never logged or shown. With no server set nothing touches the network. A
// downloaded file is only read, never run, and its temporary file goes in
// every case. A download page is offered only when it is an absolute http or
// https address.

#include "app/files/error_info.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

// The running program's version: major.minor.revision.
struct ProgramVersion {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t revision = 0;
};
// The version of this build (the project version).
ProgramVersion programVersion();
// "major.minor.revision", each number in its shortest decimal form.
std::string versionText(const ProgramVersion& version);

// The update server of the settings; an empty url means none is set.
struct UpdateServer {
    std::string url;
    std::string user;
    std::string password;
};
UpdateServer updateServerSetting();

inline constexpr std::string_view kUpdateIndexPath = "/RW16/Quenmark/Index.dat";
inline constexpr std::string_view kSupportLabelPath = "/label.dat";

// 0 equal, 1 a is lower, -1 a is higher, -2 a is empty, -3 b is empty;
// compared part by part by numeric value over the shorter one's parts.
int32_t CompareVersionStrings(std::string_view a, std::string_view b);
// base (trimmed, ending in "/") + name (trimmed, one leading "/" dropped).
std::string JoinUrlPath(std::string_view base, std::string_view name);

// The update check's answer from the index file's lines: flag ("0" normal,
// "1" critical) + "_" + download page when the index lists a newer version of
// the running major version and an http(s) page, else "".
std::string updateFromIndex(const std::vector<std::string>& lines, const ProgramVersion& running);
// Whether `page` is an absolute http or https address.
bool isWebPageAddress(std::string_view page);

// The address of the first label line "key, address" (exactly two parts)
// whose key, trimmed and upper-cased, is `key`; "" when none.
std::string addressFromLabelLines(const std::vector<std::string>& lines, std::string_view key);

// What "Check For Updates..." shows for the check's result and error text.
struct UpdateNotice {
    std::string text;
    int32_t flags = 0;
    std::string title;
    std::string page; // opened on Yes; empty: no question asked
};
UpdateNotice updateNotice(std::string_view result, std::string_view errorText);
inline constexpr std::string_view kNoUpdateServerText =
    "No update server is set, so the program cannot check for updates. The address of one can be entered as "
    "\"Server\" in the [Update] section of the settings file.";

// The lines of a downloaded server file: at most its first 64 KiB are read;
// CR LF or LF ends a line; no last empty line.
std::vector<std::string> readServerFileLines(const std::string& path);
// Downloads `remotePath` from the update server into a temporary file and
// answers its lines (at most 64 KiB read), the file deleted whatever
// happens. `error` receives the last failure (number 0 on success).
std::vector<std::string> downloadServerLines(const UpdateServer& server, std::string_view remotePath,
                                             int32_t timeoutSeconds, ErrorInfo& error);

// Reads the index from the update server: see updateFromIndex. `errorText`
// receives the trimmed text of the failure, or "".
std::string CheckForUpdates(std::string& errorText, int32_t timeoutSeconds,
                            const ProgramVersion& running = programVersion(),
                            const UpdateServer& server = updateServerSetting());
// The support address for `key` from the server's label file; without it the
// [Email Address] setting, else `fallback`; written back to the setting.
std::string GetSupportEmailAddress(std::string_view key, std::string_view fallback);
// The support address when none better is known.
inline constexpr std::string_view kFallbackSupportAddress = "support@relaywright.example";

// The addresses of the maker's pages (home, version history, learning centre).
std::string_view webPageAddress(int32_t page);
inline constexpr int32_t kLearningCenterPage = 2;

} // namespace relaywright
