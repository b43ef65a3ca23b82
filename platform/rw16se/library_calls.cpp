// The calls about sound library files and the library's set-up.

#include <algorithm>
#include <cstdlib>

#include "platform/rw16se/channel_table.h"
#include "platform/rw16se/class_list.h"
#include "platform/rw16se/rw16se.h"
#include "platform/rw16se/sound_backend.h"
#include "shared/file_names.h"
#include "shared/writer/file_replace.h"

namespace rw16se {

namespace {

// Every symbol class type whose symbols can carry a sound: switches, loads,
// relay coils, push buttons, breakers, meters, motors, selector switches,
// counters and phase monitors.
constexpr const char* kClassesWithSound = "2,3,4,7,8,9,14,16,17,18,19,20,21";

std::string& temporaryFolder()
{
    static std::string folder;
    return folder;
}

// Error texts name the file without its folder; a null path gives an empty name.
std::string fileNameOf(const char* path) { return path ? rw::fileSystemPath(path).filename().string() : std::string(); }

// The library at `path`, opened for a call whose `kind` must be the sound
// effect library type; `status` tells why there is none.
SelLibrary::Opened openForCall(const char* path, int32_t kind = kSoundEffectLibraryType)
{
    // No library comes with this answer, so callers must test the status before they use
    // `library`.
    if (!path || kind != kSoundEffectLibraryType) return {SelStatus::NotALibrary, nullptr};
    return SelLibrary::open(rw::fileSystemPath(path));
}

} // namespace

// Ok gives an empty text, the sign of success in the calls that return texts. `record` appears
// only in the messages about a missing record or wave.
std::string describeLibraryError(SelStatus status, std::string_view libraryName, int32_t record)
{
    const std::string name(libraryName);
    switch (status) {
    case SelStatus::Ok: return {};
    case SelStatus::NotFound: return "The sound effect library '" + name + "' could not be found.";
    case SelStatus::Unreadable: return "The sound effect library '" + name + "' could not be read.";
    case SelStatus::NotALibrary: return "The file '" + name + "' is not a sound effect library.";
    case SelStatus::Corrupt: return "The sound effect library '" + name + "' is damaged.";
    case SelStatus::NoSuchRecord:
        return "The sound effect library '" + name + "' has no sound effect #" + std::to_string(record) + ".";
    case SelStatus::NoSuchWave:
        return "The sound effect #" + std::to_string(record) + " of the library '" + name + "' has no such sound.";
    case SelStatus::WriteFailed: return "The sound file could not be written.";
    }
    // The switch has no default, which lets a compiler warn about a status without a case; a value
    // that matches none ends here.
    return {};
}

} // namespace rw16se

using namespace rw16se;

// 0 is success here, unlike in STARTSOUND, where 0 is failure.
int32_t INITSOUNDEFFECTS(int32_t) { return currentBackend().initialise() ? 0 : -1; }

void SETDLLTEMPPATH(const char* folder) { temporaryFolder() = folder ? folder : ""; }

// Pairs with the std::malloc in newText. std::free also accepts the null pointer that newText
// returns when memory runs out.
void RW16SE_FREESTRING(char* text) { std::free(text); }

// Opens the file to find out, and any status other than Ok is answered with 0.
int32_t GETLIBRARYTYPE(const char* libraryPath)
{
    return openForCall(libraryPath).status == SelStatus::Ok ? kSoundEffectLibraryType : 0;
}

// An empty text means success. With a null `header` the call only checks that the library opens
// and has the record.
char* GETLIBRARYRECORDHEADER(const char* libraryPath, int32_t kind, int32_t record, uint8_t* header)
{
    auto opened = openForCall(libraryPath, kind);
    if (opened.status != SelStatus::Ok) return newText(describeLibraryError(opened.status, fileNameOf(libraryPath)));
    if (!opened.library->hasRecord(record))
        return newText(describeLibraryError(SelStatus::NoSuchRecord, fileNameOf(libraryPath), record));
    if (header) {
        const auto raw = opened.library->rawHeader(record);
        // The size of the caller's buffer is not passed in, so it must have room for the complete
        // raw header.
        std::copy(raw.begin(), raw.end(), header);
    }
    return newText("");
}

// 0 also stands for a library that could not be opened.
int32_t GETTOTALWAVFILESINRECORD(const char* libraryPath, int32_t record)
{
    auto opened = openForCall(libraryPath);
    return opened.status == SelStatus::Ok ? opened.library->waveCount(record) : 0;
}

int32_t EXTRACTWAVFILEFROMLIBRARY(const char* libraryPath, int32_t kind, int32_t record, int32_t wave,
                                  const char* fileName, int32_t& dataBytes, int32_t& sampleRate,
                                  int32_t& bitsPerSample)
{
    // Cleared first, so that each early return leaves defined values; the real ones are set only
    // after the file has been written.
    dataBytes = sampleRate = bitsPerSample = 0;
    if (!fileName) return 0;
    const std::filesystem::path target = rw::fileSystemPath(fileName);
    // A relative target must be a bare file name, while an absolute path is taken as it is.
    if (!target.is_absolute() && !isPlainLibraryName(fileName)) return 0;
    auto opened = openForCall(libraryPath, kind);
    Wave out;
    // The order of the tests matters: `library` may be used only once the status is Ok.
    if (opened.status != SelStatus::Ok || opened.library->readWave(record, wave, out) != SelStatus::Ok) return 0;
    // A relative name lands in the library's own folder, not in the working directory of the
    // process.
    const std::filesystem::path where = target.is_absolute() ? target : rw::fileSystemPath(libraryPath).parent_path() / target;
    if (!rw::writeFileReplacing(where, encodeWavFile(out))) return 0;
    dataBytes = static_cast<int32_t>(out.samples.size());
    sampleRate = static_cast<int32_t>(out.format.sampleRate);
    bitsPerSample = out.format.bitsPerSample;
    return 1;
}

char* GETSTRINGOFSYMBOLCLASSESTHATSUPPORTSOUND() { return newText(kClassesWithSound); }

// Answers 1 when the classes meet, 0 when they do not, and -1 when the library or the record is
// not available. A null or empty class list asks for nothing in particular and gives 1.
int32_t SOUNDSUPPORTSSYMBOLCLASS(const char* classList, const char* libraryPath, int32_t kind, int32_t record)
{
    auto opened = openForCall(libraryPath, kind);
    if (opened.status != SelStatus::Ok || !opened.library->hasRecord(record)) return -1;
    return classListsMeet(classList ? classList : "", opened.library->header(record).classList) ? 1 : 0;
}
