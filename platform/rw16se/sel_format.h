#pragma once
// The sound library file (*.sel). All values little-endian:
//
//   0          i32   signature "RSE1" (type 1: a sound effect library)
//   4          i32   record count N (0..kMaxRecords)
//   8          N x 404-byte record headers, record 1 first:
//                    name 52, class list 100, description 100, two blank texts 100 and 52
//   8 + 404N   i32   wave count W (0..kMaxWaves), all records together
//              N x   record entry: i32 first wave (0-based), i32 wave count
//              W x   wave entry (24 bytes): u32 data offset from the file start,
//                    u32 data bytes, u32 sample rate, u16 channels,
//                    u16 bits per sample, u32 flags (bit 0: the wave loops),
//                    u32 reserved 0
//   then the waves' sample data (signed 16-bit or unsigned 8-bit PCM, interleaved).
//
// The reader checks every count, offset and length against the file's size
// before it uses it and refuses the whole file when one is wrong. Waves own
// their bytes: two waves whose data overlap make the file corrupt, and a
// record's waves together hold at most kMaxRecordBytes, the most one channel
// load allocates.

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rw16se {

inline constexpr uint32_t kSelSignature = 0x31455352; // bytes "RSE1"
inline constexpr int32_t kSoundEffectLibraryType = 1;
inline constexpr int32_t kMaxRecords = 4096;
inline constexpr int32_t kMaxWaves = 65536;
inline constexpr uint32_t kMaxWaveBytes = 64u << 20;
inline constexpr uint64_t kMaxRecordBytes = 64u << 20;

struct RecordHeader {
    static constexpr size_t kSize = 404;
    static constexpr size_t kNameLength = 52;
    static constexpr size_t kClassListLength = 100;
    static constexpr size_t kDescriptionLength = 100;

    std::string name;
    std::string classList;   // class types, decimal, separated by ","
    std::string description;

    void encodeInto(uint8_t* out) const;
    static RecordHeader decode(const uint8_t* in);
};

struct WaveFormat {
    uint32_t sampleRate = 22050;
    uint16_t channels = 1;
    uint16_t bitsPerSample = 16;

    uint32_t blockAlign() const { return channels * (bitsPerSample / 8u); }
    bool isSupported() const;
};

struct Wave {
    WaveFormat format;
    bool loop = false;
    std::vector<uint8_t> samples;
};

struct LibraryRecord {
    RecordHeader header;
    std::vector<Wave> waves;
};

enum class SelStatus {
    Ok,
    NotFound,      // no such file
    Unreadable,    // the file could not be opened or read
    NotALibrary,   // too short or a wrong signature
    Corrupt,       // a count, offset or length does not fit the file
    NoSuchRecord,
    NoSuchWave,
    WriteFailed,
};

// The file's bytes for a set of records.
std::vector<uint8_t> encodeLibrary(std::span<const LibraryRecord> records);
// Writes the library through a temporary file beside it, so a failed write
// leaves an existing library as it was.
SelStatus writeLibrary(const std::filesystem::path& path, std::span<const LibraryRecord> records);

// A RIFF WAVE file holding one wave.
std::vector<uint8_t> encodeWavFile(const Wave& wave);

// An open, validated sound library. Record and wave numbers are 1-based.
class SelLibrary {
public:
    struct Opened;
    static Opened open(const std::filesystem::path& path);
    // The same over a file's bytes held in memory.
    static Opened fromBytes(std::span<const uint8_t> bytes);
    // The library at `path` read whole and kept: the next call for the same
    // path answers the kept one while the file's status (its inode, size and
    // times) is unchanged, at one status call, and at none within two
    // seconds of the last look (writeLibrary drops it at once). One library
    // is kept at a time (the last asked for). Null, with `status` saying why, when it cannot
    // be had. A start asks for one library once for every sound channel;
    // opening it each time would read its directory anew, a call to the
    // disk apiece (a file server's round trip on a network home).
    static SelLibrary* kept(const std::filesystem::path& path, SelStatus& status);

    int32_t recordCount() const { return static_cast<int32_t>(headers_.size()); }
    bool hasRecord(int32_t record) const { return record >= 1 && record <= recordCount(); }
    // The caller has checked the record number.
    const RecordHeader& header(int32_t record) const { return headers_[static_cast<size_t>(record - 1)]; }
    std::span<const uint8_t> rawHeader(int32_t record) const;
    int32_t waveCount(int32_t record) const;
    // Reads a wave's samples; NoSuchRecord / NoSuchWave / Unreadable otherwise.
    SelStatus readWave(int32_t record, int32_t wave, Wave& out);

private:
    struct WaveEntry {
        uint32_t offset;
        uint32_t bytes;
        WaveFormat format;
        bool loop;
    };
    struct RecordEntry {
        uint32_t firstWave;
        uint32_t waveCount;
    };

    std::unique_ptr<std::istream> file_;
    uint64_t fileSize_ = 0;
    std::vector<uint8_t> rawHeaders_;
    std::vector<RecordHeader> headers_;
    std::vector<RecordEntry> records_;
    std::vector<WaveEntry> waves_;

    static Opened opened(std::unique_ptr<SelLibrary> library);
    SelStatus readDirectory();
    SelStatus checkWaveData() const;
};

struct SelLibrary::Opened {
    SelStatus status = SelStatus::NotFound;
    std::unique_ptr<SelLibrary> library; // set when status is Ok
};

// A library name as a channel record names it: a plain file name that stays
// inside the sound folder (not empty, no path separator or drive, not "." or
// "..").
bool isPlainLibraryName(std::string_view name);

} // namespace rw16se
