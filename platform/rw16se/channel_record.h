#pragma once
// The 372-byte sound channel record as the engine and the diagram file keep it,
// read and written field by field in place. A channel set is 21 such records
// (channels 0 to 20) laid one after the other.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/le_codec.h"

namespace rw16se {

inline constexpr int32_t kFirstChannel = 1;
inline constexpr int32_t kLastChannel = 20;
inline constexpr size_t kChannelRecordSize = 372;
inline constexpr size_t kClassListEntries = 30;

class ChannelRecordView {
public:
    static constexpr size_t kLoaded = 0;
    static constexpr size_t kVolume = 4;
    static constexpr size_t kLibraryFile = 8;
    static constexpr size_t kLibraryFileLength = 52;
    static constexpr size_t kSoundNumber = 60;
    static constexpr size_t kSoundName = 64;
    static constexpr size_t kSoundNameLength = 52;
    // This library's own working data: a signature, the channel's load handle
    // and its wave count (the rest of the 136 bytes is left as found).
    static constexpr size_t kLibraryData = 116;
    static constexpr size_t kLibraryDataLength = 136;
    static constexpr size_t kClassList = 252;

    // Channel `channel` of the set at `channelSet`; the caller has checked the
    // channel number.
    ChannelRecordView(void* channelSet, int32_t channel)
        : p_(static_cast<uint8_t*>(channelSet) + static_cast<size_t>(channel) * kChannelRecordSize)
    {
    }

    int32_t loaded() const { return rw::le::loadI32(p_ + kLoaded); }
    void setLoaded(int32_t v) { rw::le::storeI32(p_ + kLoaded, v); }
    int32_t volume() const { return rw::le::loadI32(p_ + kVolume); }
    void setVolume(int32_t v) { rw::le::storeI32(p_ + kVolume, v); }
    std::string libraryFile() const { return rw::le::trim(rw::le::loadText(p_ + kLibraryFile, kLibraryFileLength)); }
    void setLibraryFile(std::string_view name) { rw::le::storeText(p_ + kLibraryFile, name, kLibraryFileLength); }
    int32_t soundNumber() const { return rw::le::loadI32(p_ + kSoundNumber); }
    void setSoundNumber(int32_t v) { rw::le::storeI32(p_ + kSoundNumber, v); }
    std::string soundName() const { return rw::le::trim(rw::le::loadText(p_ + kSoundName, kSoundNameLength)); }
    void setSoundName(std::string_view name) { rw::le::storeText(p_ + kSoundName, name, kSoundNameLength); }

    uint32_t dataSignature() const { return rw::le::loadU32(p_ + kLibraryData); }
    uint32_t loadHandle() const { return rw::le::loadU32(p_ + kLibraryData + 4); }
    int32_t waveCount() const { return rw::le::loadI32(p_ + kLibraryData + 8); }
    void setWorkingData(uint32_t signature, uint32_t handle, int32_t waves)
    {
        rw::le::storeU32(p_ + kLibraryData, signature);
        rw::le::storeU32(p_ + kLibraryData + 4, handle);
        rw::le::storeI32(p_ + kLibraryData + 8, waves);
    }

    int32_t classListEntry(size_t i) const { return rw::le::loadI32(p_ + kClassList + 4 * i); }
    void setClassListEntry(size_t i, int32_t v) { rw::le::storeI32(p_ + kClassList + 4 * i, v); }

private:
    uint8_t* p_;
};

inline bool isChannelNumber(int32_t channel) { return channel >= kFirstChannel && channel <= kLastChannel; }

} // namespace rw16se
