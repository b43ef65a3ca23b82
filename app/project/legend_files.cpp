/*
 * Moves legends and their pictures between disk, the engine's tables and one temporary file per
 * picture slot. Loading reads the whole legend file into memory, decodes it, and only then fills
 * the engine's tables and passes each picture through its slot file into the engine. Saving
 * encodes a numbered working copy and replaces the file in one step. Beside the slot files there
 * is a store of remembered bytes keyed by path; code that rewrites or moves a slot file must
 * update both, or the store would answer with an older picture.
 */
#include "app/project/legend_files.h"

#include "app/dialogs/message_box.h"
#include "app/editing/new_diagram.h"
#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/files/temp_files.h"
#include "app/project/diagram_loading.h"
#include "app/tables/global_values.h"
#include "app/text/text_utils.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "shared/code_page.h"
#include "shared/writer/file_replace.h"
#include "shared/le_codec.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace relaywright {
namespace {

// Upper bound of the copy buffer. A copy of 150,000 bytes runs as blocks of 65,536, 65,536 and
// 18,928.
constexpr int64_t kCopyBlock = 64 * 1024;
// A legend of nine large pictures stays far below this; anything bigger is no legend.
constexpr int64_t kLargestLegendFile = 256 * 1024 * 1024;

// Closing through this deleter drops the result of fclose. Code that writes a file therefore
// releases the handle and closes it by hand, so that a failed final flush is noticed.
struct FileCloser {
    void operator()(std::FILE* file) const
    {
        if (file) std::fclose(file);
    }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

void showWarning(const std::string& text)
{
    ShowMessageBoxSimple(text, msgbox::kOk, msgbox::kIconWarning, 0, kProgramTitle, nullptr);
}

void showInformation(const std::string& text)
{
    ShowMessageBoxSimple(text, msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, nullptr);
}

// True only for Retry; Cancel and any other result of the box count as giving up.
bool retryAfter(const std::string& text)
{
    return ShowMessageBoxSimple(text, msgbox::kRetryCancel, msgbox::kIconWarning, 0, kProgramTitle, nullptr) ==
           msgbox::kResultRetry;
}

// kInputPastEnd is reported by copyBlock itself and is no system error number, so it gets its own
// text instead of strerror's.
std::string describe(int32_t number)
{
    return number == kInputPastEnd ? std::string("Input past end of file") : std::string(std::strerror(number));
}

// Loading and saving both name slot files through this function, so slot n has the same path in
// either direction and the store of remembered bytes can be keyed by it.
std::string slotFilePath(int32_t n) { return JoinPath(appFolders().temporary, GetBitmapTempFileName(n)); }

// A new file for writing: never an existing one, never through a link.
FileHandle createNewFile(const std::string& path)
{
    // O_EXCL makes the open fail when the name is taken, so callers delete the old file first.
    // Mode 0600 leaves the file to its owner.
    const int fd = ::open(toFileSystemPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    FileHandle file(::fdopen(fd, "wb"));
    // A failed fdopen does not take over the descriptor, so it would leak unless closed here.
    if (!file) ::close(fd);
    return file;
}

// Measures from the current position to the end and then puts the position back: at position 100
// of a 250-byte file it gives 150. A stream that cannot be positioned gives 0, so nothing is
// copied from it.
int64_t restOf(std::FILE* file)
{
    const long position = std::ftell(file);
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(file);
    std::fseek(file, position, SEEK_SET);
    return std::max<int64_t>(0, end - position);
}

// One block copied; the error number of its failure, or 0.
int32_t copyBlock(std::FILE* source, std::FILE* target, std::vector<char>& buffer, size_t length)
{
    // fread does not set errno at the end of a file, so a value left by an earlier call would be
    // taken for the cause. With errno cleared, a short read that leaves it at 0 means that the
    // source ended.
    errno = 0;
    const size_t read = std::fread(buffer.data(), 1, length, source);
    if (read != length) return errno != 0 ? errno : kInputPastEnd;
    // The bytes may still sit in the stream's buffer after this succeeds; a full disk can show
    // only when the target is closed.
    if (std::fwrite(buffer.data(), 1, length, target) != length) return errno != 0 ? errno : -1;
    return 0;
}

std::string legendReadErrorMessage(const std::string& path, int32_t number)
{
    return "An unknown error has occurred while accessing the file " + rw::codepage::toUpper(path) +
           ". Error Code -" + std::to_string(number);
}

// Gives each table its size before its entries are set. The engine counts entries from 1, so
// c.objects[0] becomes entry 1.
void storeLegendTables(const LegendFileContent& c)
{
    SIZELEGENDOBJECTARRAY(static_cast<int32_t>(c.objects.size()));
    SIZELEGENDTEXTARRAY(static_cast<int32_t>(c.texts.size()));
    SIZELEGENDFONTTABLEARRAY(static_cast<int32_t>(c.fontNames.size()));
    for (size_t i = 0; i < c.objects.size(); ++i) SETLEGENDOBJECTSTRUCTURE(static_cast<int32_t>(i + 1), c.objects[i]);
    for (size_t i = 0; i < c.texts.size(); ++i) SETLEGENDTEXT(static_cast<int32_t>(i + 1), c.texts[i].c_str());
    for (size_t i = 0; i < c.fontNames.size(); ++i)
        SETLEGENDFONTNAME(static_cast<int32_t>(i + 1), c.fontNames[i].c_str());
}

// Each used slot's bytes into its temporary file, then into the slot.
void storeLegendPictures(const LegendFileContent& c, std::vector<uint8_t>& bytes)
{
    // The stream reads straight from `bytes` without a copy, so the vector must keep its size and
    // outlive the stream.
    FileHandle file(::fmemopen(bytes.data(), bytes.size(), "rb"));
    if (!file) return;
    // The pictures follow the table in slot order, and an empty slot takes no room. With sizes
    // 100, 0 and 50, slot 1 starts at this position and slot 3 starts 100 bytes later.
    long position = static_cast<long>(legendPictureTableOffset(c) + kLegendPictureTableSize);
    for (int32_t n = 1; n <= kLegendPictureSlots; ++n) {
        const std::vector<uint8_t>& picture = c.pictures[static_cast<size_t>(n - 1)];
        // This skip is needed for more than speed: a count of 0 means "the rest of the source" to
        // LoadOrSaveBitmapFile and would copy the following pictures into this slot.
        if (picture.empty()) continue;
        std::fseek(file.get(), position, SEEK_SET);
        // Advances by the decoded size and not by what was read, before the copy can fail.
        position += static_cast<long>(picture.size());
        int32_t error = 0;
        std::string path;
        LoadLegendPictures(error, file.get(), static_cast<int64_t>(picture.size()), n, path);
        // A failed slot has already been reported and cleared by LoadLegendPictures; the loop goes
        // on with the next one.
        if (error == 0) LoadLegendBitmapObject(path, n);
    }
}

} // namespace

std::string legendOpenMessage(const std::string& path, int error)
{
    if (error == ENOENT || error == ENOTDIR) return "The path specified for the legend file is not valid.";
    return "The following error has occurred while trying to load the legend file " + rw::codepage::toUpper(path) +
           ":     " + kBlankLine + std::strerror(error);
}

// Copies block by block, and a retry repeats only the block that failed. Success leaves
// errorNumber untouched, so callers set it to 0 beforehand.
void LoadOrSaveBitmapFile(int32_t& errorNumber, std::FILE* source, std::FILE* target, int64_t byteCount,
                          bool showErrors)
{
    if (!source || !target) {
        errorNumber = -1;
        return;
    }
    int64_t remaining = byteCount > 0 ? byteCount : restOf(source);
    // The buffer is no larger than the copy needs: 10 bytes for a 10-byte copy, 65,536 for a
    // megabyte.
    std::vector<char> buffer(static_cast<size_t>(std::min(std::max<int64_t>(remaining, 1), kCopyBlock)));
    while (remaining > 0) {
        const size_t length = static_cast<size_t>(std::min(remaining, kCopyBlock));
        // Remembered before the block starts, because a failed attempt may have moved either
        // stream part of the way.
        const long from = std::ftell(source), to = std::ftell(target);
        for (;;) {
            const int32_t failure = copyBlock(source, target, buffer, length);
            if (failure == 0) break;
            // Giving up leaves the blocks already written in the target; removing them is up to
            // the caller.
            if (!showErrors || !retryAfter(describe(failure))) {
                errorNumber = failure;
                return;
            }
            // The end and error marks of a stream stay set, so they are cleared before the block
            // is read and written again from its old positions.
            std::clearerr(source);
            std::clearerr(target);
            std::fseek(source, from, SEEK_SET);
            std::fseek(target, to, SEEK_SET);
        }
        remaining -= static_cast<int64_t>(length);
    }
}

void LoadLegendPictures(int32_t& errorNumber, std::FILE* legendFile, int64_t byteCount, int32_t n, std::string& path)
{
    path = slotFilePath(n);
    DeleteFiles(path);
    // Bytes remembered under this path belong to the picture that was just deleted.
    ForgetPictureFile(path);
    int32_t error = 0;
    {
        FileHandle target = createNewFile(path);
        if (!target) error = errno != 0 ? errno : -1;
        else LoadOrSaveBitmapFile(error, legendFile, target.get(), byteCount, false);
        // Releasing first keeps FileHandle from closing the stream a second time. The close
        // flushes the last bytes and can fail by itself; an error found earlier is kept.
        if (target && std::fclose(target.release()) != 0 && error == 0) error = -1;
    }
    if (error == 0) return;
    errorNumber = -1;
    showWarning("An error has occurred while loading one or more of the legends picture boxes. Some of the picture "
                "boxes may not appear correctly because of this problem.");
    SETALLLEGENDBITMAPOBJECTSWITHPTRVALUETOVALUE(n, 0);
    // A copy that broke off would otherwise leave part of a bitmap under the slot's name.
    DeleteFiles(path);
}

int32_t LoadLegendFile(int32_t& resultCode, std::string& path, LegendFileSizes& sizes)
{
    resultCode = kLegendRead;
    path = rw::le::trim(path);
    if (!IsExistingFile(path)) {
        resultCode = kLegendNotFound;
        showWarning("The file '" + path + "' could not be found.");
        return 0;
    }
    std::vector<uint8_t> bytes;
    const int32_t readError = ReadWholeFile(path, bytes, kLargestLegendFile,
                                            [&path](int error) { return retryAfter(legendOpenMessage(path, error)); });
    if (readError != 0) {
        resultCode = kLegendDamaged;
        // Only a positive number brings up a message here; a negative one still ends the load as
        // damaged, but without a further box.
        if (readError > 0) showWarning(legendReadErrorMessage(path, readError));
        return 0;
    }
    LegendDecodeResult read = decodeLegendFile(bytes);
    resultCode = read.code;
    switch (read.code) {
    case kNotALegend:
        showInformation("The file '" + path + "' is not a legend file and cannot be loaded.");
        return 0;
    case kNewerLegend:
        showInformation("The file you are trying to load was created with a version of The Relaywright that is newer "
                        "then the one you are currently running. You will need to get a more recent version of The "
                        "Relaywright before you can load this file.");
        return 0;
    case kLegendDamaged:
        showWarning(legendReadErrorMessage(path, read.errorNumber));
        return 0;
    default:
        break;
    }
    sizes = read.content.sizes;
    storeLegendTables(read.content);
    // Picture trouble does not undo the load: each failed slot is reported by itself, and the
    // result stays 1 because the tables are already in place.
    storeLegendPictures(read.content, bytes);
    return 1;
}

void CopyBitmapFileIntoProject(int32_t& errorNumber, const std::string& source, const std::string& target,
                               bool showErrors)
{
    const std::string from = rw::le::trim(source), to = rw::le::trim(target);
    if (IsExistingFile(to)) DeleteFiles(to);
    int32_t error = 0;
    {
        FileHandle input(std::fopen(toFileSystemPath(from).c_str(), "rb"));
        // The target is created only once the source is open, so a missing source leaves no empty
        // file behind.
        FileHandle output = input ? createNewFile(to) : nullptr;
        if (!input || !output) error = -1;
        else LoadOrSaveBitmapFile(error, input.get(), output.get(), 0, false);
        if (output && std::fclose(output.release()) != 0) error = -1;
    }
    if (error == 0) return;
    errorNumber = -1;
    if (showErrors) showWarning("An unknown error has occurred while copying the bitmap file.");
}

int32_t SaveDiagramBitmapObjects()
{
    for (int32_t n = 1; n <= kLegendPictureSlots; ++n) {
        rw::DisplayBitmap slot{};
        GETDLLBITMAPOBJECTARRAY(n, slot);
        // A slot without a usable image is passed over, and its slot file and remembered bytes
        // stay as they are.
        const QImage* picture = slot.Bitmap != 0 ? gdi::BitmapImage(slot.Bitmap) : nullptr;
        if (!picture || picture->width() <= 0 || picture->height() <= 0) continue;
        // Encoded in memory first, so that the same bytes can go to the file and into the store.
        QByteArray bitmapFile;
        QBuffer buffer(&bitmapFile);
        buffer.open(QIODevice::WriteOnly);
        const std::string path = slotFilePath(n);
        DeleteFiles(path);
        // Forgotten before the new bytes are ready, so an early return with -1 does not leave the
        // old picture remembered for a deleted file.
        ForgetPictureFile(path);
        if (!picture->save(&buffer, "BMP")) return -1;
        std::vector<uint8_t> bytes(bitmapFile.begin(), bitmapFile.end());
        // The slot files are the program's own temporary copies: no flush.
        if (!rw::writeFileReplacing(toFileSystemPath(path), bytes, nullptr, rw::FileFlush::Deferred)) return -1;
        KeepPictureFileBytes(path, std::move(bytes));
    }
    return 0;
}

void MoveLegendPictureFiles(const std::string& from, const std::string& to)
{
    for (int32_t n = 1; n <= kLegendPictureSlots; ++n) {
        const std::string old = JoinPath(from, GetBitmapTempFileName(n));
        const std::vector<uint8_t>* known = KeptPictureFileBytes(old);
        if (!known) continue;
        // Copied before the old entry is forgotten, as `known` points at bytes that this function
        // does not own.
        std::vector<uint8_t> bytes = *known;
        ForgetPictureFile(old);
        const std::string path = JoinPath(to, GetBitmapTempFileName(n));
        // The slot files are the program's own temporary copies: no flush.
        // Known from memory even when the file could not be written, so the
        // recovery copies keep the picture.
        rw::writeFileReplacing(toFileSystemPath(path), bytes, nullptr, rw::FileFlush::Deferred);
        KeepPictureFileBytes(path, std::move(bytes));
    }
}

std::string WriteLegendFile(const std::string& path, LegendWorkingCopy& copy)
{
    const LegendFileContent content = numberLegendForWriting(copy);
    // Both limits are checked before encoding, so a refused legend leaves the file on disk
    // untouched.
    const auto pictureBoxes = std::count_if(content.objects.begin(), content.objects.end(),
                                            [](const rw::DRAWINGOBJECT& o) { return o.ObjectType == kLegendPictureBox; });
    if (pictureBoxes > kLegendPictureSlots) return "A legend holds at most nine picture boxes.";
    // A table of 32,767 entries still passes; 32,768 is refused.
    constexpr size_t kLargestCount = 32767;
    if (content.objects.size() > kLargestCount || content.texts.size() > kLargestCount ||
        content.fontNames.size() > kLargestCount)
        return "The legend has more objects or texts than a legend file can hold.";
    const rw::FileHeader header = makeFileHeaderTemplates()[static_cast<size_t>(rw::FileHeaderType::Legend)];
    std::string error;
    if (!rw::writeFileReplacing(toFileSystemPath(rw::le::trim(path)), encodeLegendFile(content, header), &error))
        return error.empty() ? std::string("The legend file could not be written.") : error;
    return "";
}

} // namespace relaywright
