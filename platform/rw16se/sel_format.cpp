/*
 * Turns sound records into library bytes and back, and keeps the last library asked for in memory.
 * Both ways of opening, from a file or from bytes, end in opened(), which runs readDirectory and
 * then checkWaveData and hands out a library only when both pass. Later calls such as readWave
 * rely on those checks and index the tables without repeating them. Sample data stays in the
 * stream until readWave seeks to it. kept() and writeLibrary share one static slot, which a write
 * empties.
 */
#include "platform/rw16se/sel_format.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

#include "shared/writer/file_read.h"
#include "shared/writer/file_replace.h"
#include "shared/le_codec.h"

namespace rw16se {

namespace {

constexpr size_t kLibraryHeaderSize = 8;
constexpr size_t kRecordEntrySize = 8;
constexpr size_t kWaveEntrySize = 24;
constexpr uint32_t kLoopFlag = 1;
constexpr size_t kWavHeaderSize = 44;

// The offset of the first byte after the tables: 2 records and 3 waves give 8 + 808 + 4 + 16 + 72
// = 908. With 0 waves it is the least size a file with that many records can have.
uint64_t directoryEnd(uint64_t records, uint64_t waves)
{
    return kLibraryHeaderSize + records * RecordHeader::kSize + 4 + records * kRecordEntrySize +
           waves * kWaveEntrySize;
}

} // namespace

namespace {

// A kept library is taken as it stands, without a new look at its file,
// for this long after the last look: the loads of a start come in a burst,
// and a network home's client takes its files' status from a cache of its
// own for longer than this anyway (NFS: three seconds at least).
constexpr std::chrono::milliseconds kTrustedFor{2000};

struct KeptLibrary {
    std::filesystem::path path;
    struct stat stamp {};
    std::chrono::steady_clock::time_point looked{};
    std::unique_ptr<SelLibrary> library;
};

KeptLibrary& keptLibrary()
{
    static KeptLibrary kept;
    return kept;
}

// A file replaced by renaming another over it shows a different inode; one rewritten in place
// shows in its size or times.
bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

void forgetKeptLibrary() { keptLibrary() = KeptLibrary{}; }

} // namespace

// ---------------------------------------------------------------------------
// Record header

void RecordHeader::encodeInto(uint8_t* out) const
{
    size_t at = 0;
    rw::le::storeText(out + at, name, kNameLength);
    at += kNameLength;
    rw::le::storeText(out + at, classList, kClassListLength);
    at += kClassListLength;
    rw::le::storeText(out + at, description, kDescriptionLength);
    at += kDescriptionLength;
    // The three texts end at 252, so this one empty text covers the remaining 152 bytes, the two
    // blank fields of 100 and 52.
    rw::le::storeText(out + at, "", kSize - at);
}

RecordHeader RecordHeader::decode(const uint8_t* in)
{
    RecordHeader h;
    h.name = rw::le::loadText(in, kNameLength);
    h.classList = rw::le::loadText(in + kNameLength, kClassListLength);
    h.description = rw::le::loadText(in + kNameLength + kClassListLength, kDescriptionLength);
    return h;
}

// Beyond refusing odd formats, this keeps blockAlign() at 1, 2 or 4, so a format that passes can
// be used as a divisor.
bool WaveFormat::isSupported() const
{
    return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) && sampleRate >= 8000 &&
           sampleRate <= 96000;
}

// ---------------------------------------------------------------------------
// Writing

std::vector<uint8_t> encodeLibrary(std::span<const LibraryRecord> records)
{
    size_t waveTotal = 0;
    for (const LibraryRecord& r : records) waveTotal += r.waves.size();

    rw::le::Writer w;
    w.u32(kSelSignature);
    w.i32(static_cast<int32_t>(records.size()));
    // One buffer serves every record, since encodeInto covers all 404 bytes each time.
    std::vector<uint8_t> header(RecordHeader::kSize);
    for (const LibraryRecord& r : records) {
        r.header.encodeInto(header.data());
        w.bytes(header);
    }
    w.i32(static_cast<int32_t>(waveTotal));
    // A running total: records with 2, 0 and 3 waves get first waves 0, 2 and 2.
    uint32_t firstWave = 0;
    for (const LibraryRecord& r : records) {
        w.u32(firstWave);
        w.u32(static_cast<uint32_t>(r.waves.size()));
        firstWave += static_cast<uint32_t>(r.waves.size());
    }
    // The offsets are worked out before any samples are written, so the last loop must visit
    // records and waves in the same order as this one. A single record with one wave puts its data
    // at 8 + 404 + 4 + 8 + 24 = 448.
    uint64_t dataOffset = directoryEnd(records.size(), waveTotal);
    for (const LibraryRecord& r : records) {
        for (const Wave& wave : r.waves) {
            w.u32(static_cast<uint32_t>(dataOffset));
            w.u32(static_cast<uint32_t>(wave.samples.size()));
            w.u32(wave.format.sampleRate);
            w.u16(wave.format.channels);
            w.u16(wave.format.bitsPerSample);
            w.u32(wave.loop ? kLoopFlag : 0);
            w.u32(0);
            dataOffset += wave.samples.size();
        }
    }
    for (const LibraryRecord& r : records)
        for (const Wave& wave : r.waves) w.bytes(wave.samples);
    return w.take();
}

SelStatus writeLibrary(const std::filesystem::path& path, std::span<const LibraryRecord> records)
{
    // Within the trusted period kept() would not look at the file and would answer with the old
    // contents. The slot is emptied even if the write then fails, which costs only a new read.
    forgetKeptLibrary();
    return rw::writeFileReplacing(path, encodeLibrary(records)) ? SelStatus::Ok : SelStatus::WriteFailed;
}

std::vector<uint8_t> encodeWavFile(const Wave& wave)
{
    const WaveFormat& f = wave.format;
    const auto dataBytes = static_cast<uint32_t>(wave.samples.size());
    rw::le::Writer w;
    w.text("RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk head: 100 data bytes give 36 + 100 = 136.
    w.u32(static_cast<uint32_t>(kWavHeaderSize - 8) + dataBytes);
    w.text("WAVE", 4);
    w.text("fmt ", 4);
    w.u32(16);
    w.u16(1); // PCM
    w.u16(f.channels);
    w.u32(f.sampleRate);
    // Bytes per second: 22050 Hz in 16-bit mono gives 22050 * 2 = 44100.
    w.u32(f.sampleRate * f.blockAlign());
    w.u16(static_cast<uint16_t>(f.blockAlign()));
    w.u16(f.bitsPerSample);
    w.text("data", 4);
    w.u32(dataBytes);
    w.bytes(wave.samples);
    return w.take();
}

// ---------------------------------------------------------------------------
// Reading

SelLibrary::Opened SelLibrary::open(const std::filesystem::path& path)
{
    Opened result;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        result.status = std::filesystem::exists(path, ec) ? SelStatus::Unreadable : SelStatus::NotFound;
        return result;
    }
    auto library = std::unique_ptr<SelLibrary>(new SelLibrary());
    library->fileSize_ = std::filesystem::file_size(path, ec);
    library->file_ = std::make_unique<std::ifstream>(path, std::ios::binary);
    // ec still holds the outcome of file_size here; a failure to open shows in the stream instead.
    if (ec || !*library->file_) {
        result.status = SelStatus::Unreadable;
        return result;
    }
    return opened(std::move(library));
}

SelLibrary::Opened SelLibrary::fromBytes(std::span<const uint8_t> bytes)
{
    auto library = std::unique_ptr<SelLibrary>(new SelLibrary());
    library->fileSize_ = bytes.size();
    // The stream gets its own copy, so the caller's bytes need not outlive this call.
    library->file_ = std::make_unique<std::istringstream>(std::string(bytes.begin(), bytes.end()), std::ios::binary);
    return opened(std::move(library));
}


// The slot keeps ownership of the returned library. A later call that fails or loads another file,
// or a writeLibrary, destroys it, so callers must not hold the pointer across such calls.
SelLibrary* SelLibrary::kept(const std::filesystem::path& path, SelStatus& status)
{
    KeptLibrary& kept = keptLibrary();
    const auto lookedNow = std::chrono::steady_clock::now();
    if (kept.library && kept.path == path && lookedNow - kept.looked < kTrustedFor) {
        status = SelStatus::Ok;
        return kept.library.get();
    }
    struct stat now {};
    const bool found = ::stat(path.c_str(), &now) == 0;
    if (!found || !S_ISREG(now.st_mode)) {
        status = !found && errno == ENOENT ? SelStatus::NotFound : SelStatus::Unreadable;
        kept = KeptLibrary{};
        return nullptr;
    }
    status = SelStatus::Ok;
    if (kept.library && kept.path == path && sameFile(kept.stamp, now)) {
        // An unchanged status starts a new trusted period, counted from the time taken before the
        // status call.
        kept.looked = lookedNow;
        return kept.library.get();
    }
    // Dropped before the read, so two whole libraries are not held at once and a failure below
    // leaves the slot empty.
    kept = KeptLibrary{};
    const rw::WholeFileRead read = rw::readWholeFile(path);
    if (read.error != 0) {
        status = read.missing() ? SelStatus::NotFound : SelStatus::Unreadable;
        return nullptr;
    }
    Opened opened = fromBytes(read.bytes);
    status = opened.status;
    if (status != SelStatus::Ok) return nullptr;
    // The stamp dates from before the read: a file changed meanwhile differs from it at the next
    // status call and is read again.
    kept = KeptLibrary{path, now, lookedNow, std::move(opened.library)};
    return kept.library.get();
}

// The order matters: checkWaveData indexes its sums with each record's wave range, which
// readDirectory has bounded by then.
SelLibrary::Opened SelLibrary::opened(std::unique_ptr<SelLibrary> library)
{
    Opened result;
    result.status = library->readDirectory();
    if (result.status == SelStatus::Ok) result.status = library->checkWaveData();
    if (result.status == SelStatus::Ok) result.library = std::move(library);
    return result;
}

SelStatus SelLibrary::readDirectory()
{
    uint8_t head[kLibraryHeaderSize];
    if (fileSize_ < kLibraryHeaderSize) return SelStatus::NotALibrary;
    if (!file_->read(reinterpret_cast<char*>(head), sizeof head)) return SelStatus::Unreadable;
    if (rw::le::loadU32(head) != kSelSignature) return SelStatus::NotALibrary;
    const int32_t recordCount = rw::le::loadI32(head + 4);
    if (recordCount < 0 || recordCount > kMaxRecords) return SelStatus::Corrupt;
    const auto records = static_cast<uint64_t>(recordCount);
    // The headers and the wave count must lie inside the file before they are read.
    if (directoryEnd(records, 0) > fileSize_) return SelStatus::Corrupt;

    // The 4 extra bytes fetch the wave count in the same read; they are cut off again below,
    // leaving headers only.
    rawHeaders_.resize(records * RecordHeader::kSize + 4);
    if (!file_->read(reinterpret_cast<char*>(rawHeaders_.data()), static_cast<std::streamsize>(rawHeaders_.size())))
        return SelStatus::Unreadable;
    const int32_t waveCount = rw::le::loadI32(rawHeaders_.data() + records * RecordHeader::kSize);
    rawHeaders_.resize(records * RecordHeader::kSize);
    if (waveCount < 0 || waveCount > kMaxWaves) return SelStatus::Corrupt;
    const uint64_t tablesEnd = directoryEnd(records, static_cast<uint64_t>(waveCount));
    if (tablesEnd > fileSize_) return SelStatus::Corrupt;

    // Both counts have passed their limits by now, so this takes at most 4096 * 8 + 65536 * 24 =
    // 1605632 bytes.
    std::vector<uint8_t> tables(records * kRecordEntrySize + static_cast<uint64_t>(waveCount) * kWaveEntrySize);
    if (!file_->read(reinterpret_cast<char*>(tables.data()), static_cast<std::streamsize>(tables.size())))
        return SelStatus::Unreadable;

    rw::le::Reader in(tables);
    for (uint64_t i = 0; i < records; ++i) {
        // Braced initialisers are evaluated left to right, so the first value read is firstWave; a
        // call with parentheses would not promise that.
        RecordEntry e{in.u32(), in.u32()};
        // Summed in 64 bits, because 0xFFFFFFFF + 1 would wrap to 0 in 32 and pass. A record
        // without waves may have firstWave equal to the wave count.
        if (uint64_t{e.firstWave} + e.waveCount > static_cast<uint64_t>(waveCount)) return SelStatus::Corrupt;
        records_.push_back(e);
        headers_.push_back(RecordHeader::decode(rawHeaders_.data() + i * RecordHeader::kSize));
    }
    for (int32_t i = 0; i < waveCount; ++i) {
        WaveEntry e{};
        e.offset = in.u32();
        e.bytes = in.u32();
        e.format.sampleRate = in.u32();
        e.format.channels = in.u16();
        e.format.bitsPerSample = in.u16();
        e.loop = (in.u32() & kLoopFlag) != 0;
        in.skip(4);
        // isSupported() has to come first, as it rules out a zero blockAlign() before the
        // remainder is taken.
        if (!e.format.isSupported() || e.bytes > kMaxWaveBytes || e.bytes % e.format.blockAlign() != 0 ||
            e.offset < tablesEnd || uint64_t{e.offset} + e.bytes > fileSize_)
            return SelStatus::Corrupt;
        waves_.push_back(e);
    }
    return in.ok() ? SelStatus::Ok : SelStatus::Corrupt;
}

// Each wave owns its bytes (waves sharing them would multiply what a load
// allocates), and no record asks one load for more than kMaxRecordBytes.
SelStatus SelLibrary::checkWaveData() const
{
    // Empty waves are left out because encodeLibrary gives one the same offset as the wave after
    // it. Sorted behind that wave, it would look like an overlap.
    std::vector<WaveEntry> byOffset;
    for (const WaveEntry& e : waves_)
        if (e.bytes > 0) byOffset.push_back(e);
    std::sort(byOffset.begin(), byOffset.end(), [](const WaveEntry& a, const WaveEntry& b) { return a.offset < b.offset; });
    // With the offsets in order, comparing neighbours is enough; data that ends exactly where the
    // next begins is accepted.
    for (size_t i = 1; i < byOffset.size(); ++i)
        if (uint64_t{byOffset[i - 1].offset} + byOffset[i - 1].bytes > byOffset[i].offset) return SelStatus::Corrupt;

    // bytesBefore[i]: the bytes of waves 0..i-1, so a record's total costs two look-ups.
    std::vector<uint64_t> bytesBefore(waves_.size() + 1, 0);
    for (size_t i = 0; i < waves_.size(); ++i) bytesBefore[i + 1] = bytesBefore[i] + waves_[i].bytes;
    // Waves of 10, 20 and 30 bytes give sums 0, 10, 30, 60, so a record holding the last two
    // totals 60 - 10 = 50.
    for (const RecordEntry& r : records_)
        if (bytesBefore[r.firstWave + r.waveCount] - bytesBefore[r.firstWave] > kMaxRecordBytes) return SelStatus::Corrupt;
    return SelStatus::Ok;
}

// Makes no check of its own: the number must have passed hasRecord. The view points into this
// library and ends with it.
std::span<const uint8_t> SelLibrary::rawHeader(int32_t record) const
{
    return std::span<const uint8_t>(rawHeaders_).subspan(static_cast<size_t>(record - 1) * RecordHeader::kSize,
                                                         RecordHeader::kSize);
}

int32_t SelLibrary::waveCount(int32_t record) const
{
    return hasRecord(record) ? static_cast<int32_t>(records_[static_cast<size_t>(record - 1)].waveCount) : 0;
}

SelStatus SelLibrary::readWave(int32_t record, int32_t wave, Wave& out)
{
    if (!hasRecord(record)) return SelStatus::NoSuchRecord;
    const RecordEntry& r = records_[static_cast<size_t>(record - 1)];
    if (wave < 1 || static_cast<uint32_t>(wave) > r.waveCount) return SelStatus::NoSuchWave;
    // Wave numbers count within the record, the table across all records: wave 1 of a record whose
    // first wave is 2 is waves_[2].
    const WaveEntry& e = waves_[r.firstWave + static_cast<uint32_t>(wave - 1)];
    // Filled apart from `out`, which stays untouched if the read fails.
    Wave result;
    result.format = e.format;
    result.loop = e.loop;
    result.samples.resize(e.bytes);
    // An earlier short read leaves the stream failed, and seekg does nothing on a failed stream,
    // so one bad wave would block all later ones.
    file_->clear();
    file_->seekg(static_cast<std::streamoff>(e.offset));
    // The file may have shrunk since it was opened: a short read is an error.
    if (!file_->read(reinterpret_cast<char*>(result.samples.data()), static_cast<std::streamsize>(e.bytes)))
        return SelStatus::Unreadable;
    out = std::move(result);
    return SelStatus::Ok;
}

// ---------------------------------------------------------------------------
// Names

bool isPlainLibraryName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") return false;
    // A string_view can carry a zero byte, at which a C path would end early, so that is refused
    // along with the separators.
    return name.find_first_of("/\\:") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

} // namespace rw16se
