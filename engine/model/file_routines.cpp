/*
 * Keeps the engine's open streams in one table keyed by small numbers, and copies bytes, joins
 * paths and words errors for the exported functions at the end. openEngineFile puts a stream into
 * the table and returns its number; engineFile finds it again, and closeEngineFile closes it by
 * removing the entry. copyFileData takes two such numbers, so both files must be opened first. A
 * failed system call leaves an errno value, which fromErrno turns into the run-time error number
 * that callers receive.
 */
#include "engine/model/file_routines.h"

#include "engine/model/caller_text.h"
#include "engine/model/runtime_errors.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "platform/rw16se/sel_format.h"
#include "platform/user/user.h"
#include "shared/file_names.h"
#include "shared/writer/file_read.h"
#include "shared/le_codec.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/types.h>

namespace rw16 {

namespace runtimeerror {

// Values without a case of their own, 0 among them, become kDeviceIoError, so a failure that set
// no errno still yields an error number.
int32_t fromErrno(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT: return kFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return kPermissionDenied;
    case EISDIR: return kPathFileAccessError;
    case ENOTDIR: return kPathNotFound;
    case ENOSPC:
    case EDQUOT: return kDiskFull;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case ENOMEM: return kOutOfMemory;
    case EBADF: return kBadFileNumber;
    default: return kDeviceIoError;
    }
}

} // namespace runtimeerror

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so fclose is not handed a null stream
// here.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Owns the open streams: erasing an entry closes its file, and streams still open are closed when
// the table is destroyed at program exit. The map keeps its keys in ascending order, which
// freeFileNumber depends on.
std::map<int32_t, std::unique_ptr<std::FILE, FileCloser>>& fileTable()
{
    static std::map<int32_t, std::unique_ptr<std::FILE, FileCloser>> table;
    return table;
}

// The lowest number not in use.
int32_t freeFileNumber()
{
    // With 1, 2 and 4 in use the count goes 1, 2, 3 and stops at the key 4, giving 3. An empty
    // table gives 1, so 0 stays free to mean failure.
    int32_t number = 1;
    for (const auto& [used, file] : fileTable()) {
        if (used != number) break;
        ++number;
    }
    return number;
}

const char* modeOf(FileAccess access)
{
    switch (access) {
    case FileAccess::Read: return "rb";
    case FileAccess::Write: return "wb";
    case FileAccess::ReadWrite: return "r+b";
    }
    // Reached only by a value outside the three enumerators, which then opens for reading and
    // changes nothing on disk.
    return "rb";
}

// Bytes from the current position to the end, or -1 when unknown.
int64_t bytesToEnd(std::FILE* file)
{
    // Measures by seeking to the end and back, so the caller's position is kept: at byte 40 of a
    // 100-byte file the result is 60.
    const off_t here = ftello(file);
    if (here < 0 || fseeko(file, 0, SEEK_END) != 0) return -1;
    const off_t end = ftello(file);
    fseeko(file, here, SEEK_SET);
    return end < 0 ? -1 : int64_t{end} - here;
}

// The error of a short read or write on `file`.
int32_t streamError(std::FILE* file)
{
    // A short read without the stream's error flag means the data ran out; errno says nothing
    // useful then and is not consulted.
    if (std::ferror(file) == 0) return runtimeerror::kInputPastEndOfFile;
    return runtimeerror::fromErrno(errno);
}

int32_t copyBlock(std::FILE* source, std::FILE* target, uint8_t* buffer, size_t size)
{
    // Cleared so that a value left by an earlier call is not reported as the cause of this
    // failure.
    errno = 0;
    if (std::fread(buffer, 1, size, source) != size) return streamError(source);
    if (std::fwrite(buffer, 1, size, target) != size) return runtimeerror::fromErrno(errno);
    return 0;
}

} // namespace

int32_t openEngineFile(const std::string& path, FileAccess access, int32_t& errorNumber)
{
    errno = 0;
    std::error_code ignored;
    const std::filesystem::path name = rw::fileSystemPath(path);
    // Tested before fopen, because on POSIX systems opening a folder for reading can succeed and
    // fail only at the first read.
    if (std::filesystem::is_directory(name, ignored)) {
        errorNumber = runtimeerror::kPathFileAccessError;
        return 0;
    }
    std::FILE* file = std::fopen(name.c_str(), modeOf(access));
    if (!file) {
        errorNumber = runtimeerror::fromErrno(errno);
        return 0;
    }
    const int32_t number = freeFileNumber();
    // From here the table owns the stream. errorNumber is written only on the failing paths.
    fileTable()[number].reset(file);
    return number;
}

void closeEngineFile(int32_t number) { fileTable().erase(number); }

// The table keeps ownership: the pointer is good until closeEngineFile is called for this number,
// and the caller must not close it.
std::FILE* engineFile(int32_t number)
{
    const auto found = fileTable().find(number);
    return found == fileTable().end() ? nullptr : found->second.get();
}

int32_t readWholeFile(const std::string& path, rw::ByteBuffer& bytes, size_t limit, struct stat* status,
                      int* errnoValue)
{
    const int error = rw::readWholeFile(rw::fileSystemPath(path), bytes, limit, status);
    if (errnoValue) *errnoValue = error;
    // Handled before fromErrno, which has no case for EFBIG and would report a device error. The
    // raw value still reaches the caller through errnoValue.
    if (error == EFBIG) return runtimeerror::kOutOfMemory;
    return error == 0 ? 0 : runtimeerror::fromErrno(error);
}

std::string runtimeErrorText(int32_t errorNumber)
{
    // The blanks are the room GETERRMESSAGE writes into; those still at the end afterwards are
    // trimmed off.
    std::string text(255, ' ');
    GETERRMESSAGE(errorNumber, text.data());
    return rw::le::trimRight(text);
}

bool isPlainFileName(std::string_view name) { return rw16se::isPlainLibraryName(name); }

std::string makeFullPath(std::string_view folder, std::string_view name)
{
    std::string path = rw::le::trim(folder);
    std::string file = rw::le::trim(name);
    // " docs " with "/a.txt" gives "docs/a.txt", and "C:" with "a.txt" gives "C:a.txt", since no
    // slash is put after a colon.
    if (path.empty() || (path.back() != ':' && path.back() != '/')) path += '/';
    if (!file.empty() && file.front() == '/') file.erase(0, 1);
    return path + file;
}

std::array<int64_t, 5> copyBlockCounts(int64_t count)
{
    std::array<int64_t, 5> counts{};
    for (size_t i = 0; i < kCopyBlockSizes.size(); ++i) {
        // Each size takes what it can and leaves the remainder to the next: 25010 gives 2, 5, 0,
        // 1, 0. The last size is 1, so no remainder is left over.
        counts[i] = count / kCopyBlockSizes[i];
        count %= kCopyBlockSizes[i];
    }
    return counts;
}

int32_t copyFileData(int32_t sourceNumber, int32_t targetNumber, int64_t count)
{
    std::FILE* source = engineFile(sourceNumber);
    std::FILE* target = engineFile(targetNumber);
    if (!source || !target) return runtimeerror::kBadFileNumber;
    // Must come before the test below, which then catches a source already at its end and returns
    // success without copying.
    if (count < 1) count = bytesToEnd(source);
    if (count < 1) return 0;

    // The first block size is the largest, so one buffer serves the smaller blocks too.
    std::vector<uint8_t> buffer(static_cast<size_t>(kCopyBlockSizes.front()));
    const auto counts = copyBlockCounts(count);
    for (size_t i = 0; i < counts.size(); ++i) {
        for (int64_t block = 0; block < counts[i]; ++block) {
            const int32_t error = copyBlock(source, target, buffer.data(), static_cast<size_t>(kCopyBlockSizes[i]));
            // Blocks copied before the failure stay in the target, and both streams stay where the
            // failing step left them.
            if (error != 0) return error;
        }
    }
    return 0;
}

} // namespace rw16

char* MAKEFULLPATH(const char* folder, const char* name)
{
    return rw16::newCallerText(rw16::makeFullPath(rw16::callerText(folder), rw16::callerText(name)));
}

void CHOOSEFILESYSTEMPATH(const char* nativePath)
{
    // not a program text: the file system's own bytes the program read from a listing
    if (nativePath != nullptr) rw::chooseFileSystemPath(std::filesystem::path(nativePath));
}

void COPYFILEDATADLL(int32_t& result, int32_t source, int32_t target, int64_t count, int32_t showMessage)
{
    const int32_t error = rw16::copyFileData(source, target, count);
    // `result` is written only on failure, so the caller must set it beforehand to recognise
    // success.
    if (error == 0) return;
    if (showMessage != 0)
        user::MessageBoxA(0, rw16::runtimeErrorText(error).c_str(), "The Relaywright [Error]",
                          user::MB_OK | user::MB_ICONEXCLAMATION);
    result = error;
}
