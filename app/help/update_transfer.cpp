/*
 * Talks to the update server through one libcurl handle and turns libcurl and file errors into a
 * number with a text. FtpConnect has to come first: it stores the address, login and time limit,
 * creates the handle and lets perform make a request without a body. FtpDownloadFile then goes
 * through the same perform, this time with a local file for the body. libcurl results pass through
 * transferErrorCode and GetFtpErrorText, while local file errors come from errno. FtpDisconnect
 * frees the handle and overwrites the password, and the destructor relies on it.
 */
#include "app/help/update_transfer.h"

#include "app/files/paths.h"
#include "app/help/update_check.h"

#include <curl/curl.h>

#include <mutex>

namespace relaywright {

namespace {

constexpr const char* kAcceptedProtocols = "https,http,ftps,ftp,file";

struct FileTarget {
    std::FILE* file = nullptr;
    // Running total for one request, needed because libcurl hands over the body in chunks.
    int64_t written = 0;
};

size_t writeToFile(char* data, size_t size, size_t count, void* userData)
{
    auto& target = *static_cast<FileTarget*>(userData);
    const size_t bytes = size * count;
    target.written += static_cast<int64_t>(bytes);
    // With 60000 bytes counted, a chunk of 8000 makes 68000, above 65536: none of that chunk is
    // written and the first 60000 stay in the file. Exactly 65536 bytes still pass.
    if (target.written > kMaximumTransferBytes) return 0; // ends the transfer with a write error
    return std::fwrite(data, 1, bytes, target.file);
}

// Claims all bytes as consumed; without a write function libcurl would send them to standard
// output.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

CURL* curlHandle(void*& handle)
{
    static std::once_flag initialised;
    // The global setup runs once per process, even when several objects connect at the same time.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // If creation fails the handle stays null, which FtpConnect reports as code 5.
    if (handle == nullptr) handle = curl_easy_init();
    return static_cast<CURL*>(handle);
}

ErrorInfo failure(int32_t code) { return {code, GetFtpErrorText(code)}; }

} // namespace

std::string GetFtpErrorText(int32_t code)
{
    switch (code) {
    case 1: return "Empty hostname";
    case 2: return "DNS lookup failed";
    case 3: return "DNS timeout";
    case 4: return "Aborted by application.";
    case 5: return "Internal failure.";
    case 6: return "Connect Timed Out";
    case 7: return "Connect Rejected (or failed for some other reason)";
    case 100: return "TLS internal error.";
    case 101: return "Failed to send client hello.";
    case 102: return "Unexpected handshake message.";
    case 103: return "Failed to read server hello.";
    case 104: return "No server certificate.";
    case 105: return "Unexpected TLS protocol version.";
    case 106:
        return "Server certificate verify failed (the server certificate is expired or the cert's signature "
               "verification failed).";
    case 107: return "Unacceptable TLS protocol version.";
    case 109: return "Failed to read handshake messages.";
    case 110: return "Failed to send client certificate handshake message.";
    case 111: return "Failed to send client key exchange handshake message.";
    case 112: return "Client certificate's private key not accessible.";
    case 113: return "Failed to send client cert verify handshake message.";
    case 114: return "Failed to send change cipher spec handshake message.";
    case 115: return "Failed to send finished handshake message.";
    case 116: return "Server's Finished message is invalid.";
    case 200: return "Connected, but failed to receive greeting from FTP server.";
    case 210: return "Failed to do AUTH TLS or AUTH SSL.";
    case 300: return "Async operation in progress";
    case 301: return "Login failure.";
    default: return "Unknown error";
    }
}

int32_t transferErrorCode(int curlCode)
{
    switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OK: return 0;
    case CURLE_COULDNT_RESOLVE_HOST: return 2;
    // libcurl gives this result for a slow connect and for a transfer that overruns its limit, so
    // both read as "Connect Timed Out".
    case CURLE_OPERATION_TIMEDOUT: return 6;
    case CURLE_COULDNT_CONNECT: return 7;
    case CURLE_LOGIN_DENIED: return 301;
    case CURLE_USE_SSL_FAILED: return 210;
    case CURLE_PEER_FAILED_VERIFICATION: return 106;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT: return 100;
    case CURLE_ABORTED_BY_CALLBACK: return 4;
    // A body over the size limit and an HTTP error status land here as well; 1000 has no case in
    // GetFtpErrorText, so it reads "Unknown error".
    default: return kUnknownTransferError;
    }
}

UpdateTransfer::UpdateTransfer() = default;

UpdateTransfer::~UpdateTransfer() { FtpDisconnect(); }

ErrorInfo UpdateTransfer::FtpConnect(std::string_view url, std::string_view user, std::string_view password,
                                     int32_t timeoutSeconds)
{
    FtpDisconnect();
    base_ = JoinUrlPath(url, "");
    user_ = user;
    password_ = password;
    timeoutSeconds_ = timeoutSeconds;
    // The joined base ends in a slash, so an empty or blank address comes out as just "/".
    if (base_ == "/") return failure(1);
    if (curlHandle(curl_) == nullptr) return failure(5);
    return perform(base_, nullptr);
}

ErrorInfo UpdateTransfer::FtpDownloadFile(std::string_view remotePath, std::string_view localPath)
{
    if (curl_ == nullptr) return failure(5);
    // The local file is created or emptied before the request starts, so after a failure it can be
    // empty or hold part of the body.
    std::FILE* file = std::fopen(toFileSystemPath(localPath).c_str(), "wb");
    if (file == nullptr) return errorInfoOfErrno(errno);
    ErrorInfo result = perform(JoinUrlPath(base_, remotePath), file);
    // Closing flushes buffered bytes, so a full disk may show up only here. An earlier transfer
    // error is kept, as it is the cause.
    if (std::fclose(file) != 0 && result.succeeded()) result = errorInfoOfErrno(errno);
    return result;
}

ErrorInfo UpdateTransfer::FtpDisconnect()
{
    if (curl_ != nullptr) curl_easy_cleanup(static_cast<CURL*>(curl_));
    curl_ = nullptr;
    // clear() alone would leave the characters in the buffer, so they are overwritten at the same
    // length first.
    password_.assign(password_.size(), '\0');
    password_.clear();
    return {};
}

// One request: `target` null only reaches the address (for FTP: the login),
// else the body is written into it.
ErrorInfo UpdateTransfer::perform(std::string_view url, std::FILE* target)
{
    CURL* curl = static_cast<CURL*>(curl_);
    // Drops the options of the previous request, above all the no-body option set while
    // connecting, but keeps the open connection for reuse.
    curl_easy_reset(curl);
    const std::string address(url);
    FileTarget file{target, 0};
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kAcceptedProtocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeoutSeconds_));
    // The limit covers a whole request, connecting included. Connect and download each get their
    // own, so with 10 seconds the pair can take about 20.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds_));
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Turns down a file whose announced size is too large; writeToFile counts the bytes that
    // really arrive.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaximumTransferBytes));
    if (!user_.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user_.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password_.c_str());
    }
    if (target == nullptr) {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    } else {
        // An HTTP status of 400 or more fails a download. While connecting it does not, so a
        // server that answers 404 for the base address still counts as reached.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &file);
    }
    const int32_t code = transferErrorCode(curl_easy_perform(curl));
    return code == 0 ? ErrorInfo{} : failure(code);
}

} // namespace relaywright
