#pragma once
// The update server's one small transfer service over libcurl: connect (the
// login checked), get one file, disconnect. Accepted addresses: https, http,
// ftps, ftp and file; on FTP, TLS is tried with the server's certificate
// checked; at most 64 KiB are read; no redirect is followed. Failures carry
// the codes of GetFtpErrorText. The password goes to libcurl only: it is
// never logged, shown or written anywhere.

#include "app/files/error_info.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace relaywright {

// The text of a transfer failure code; "Unknown error" for any other code.
std::string GetFtpErrorText(int32_t code);
// The code of a libcurl result (CURLcode): name resolution 2, connect time-out
// 6, refused 7, login 301, AUTH TLS 210, certificate 106, other TLS 100, abort
// 4; any other failure kUnknownTransferError; 0 for success.
int32_t transferErrorCode(int curlCode);
inline constexpr int32_t kUnknownTransferError = 1000;
// The largest file the service reads.
inline constexpr int64_t kMaximumTransferBytes = 64 * 1024;

class UpdateTransfer {
public:
    UpdateTransfer();
    ~UpdateTransfer();
    UpdateTransfer(const UpdateTransfer&) = delete;
    UpdateTransfer& operator=(const UpdateTransfer&) = delete;

    // Reaches `url` (for FTP: logs in) within `timeoutSeconds`.
    ErrorInfo FtpConnect(std::string_view url, std::string_view user, std::string_view password,
                         int32_t timeoutSeconds);
    // Gets `remotePath` below the connected address into `localPath`.
    ErrorInfo FtpDownloadFile(std::string_view remotePath, std::string_view localPath);
    // Ends the connection; a second call does nothing.
    ErrorInfo FtpDisconnect();

private:
    ErrorInfo perform(std::string_view url, std::FILE* target);

    void* curl_ = nullptr; // CURL*, kept so the download reuses the connection
    std::string base_;
    std::string user_, password_;
    int32_t timeoutSeconds_ = 10;
};

} // namespace relaywright
