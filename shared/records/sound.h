#pragma once
// Sound-effect records: SoundChannelRecord (372 bytes; the sound library reads
// and writes the records of a channel set in place, so this is also their
// memory layout) and the 8-byte SoundEffectsInfo block.

#include "shared/records/record_codec.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rw {

inline constexpr size_t kSoundChannelClassListLength = 30;

struct SoundChannelRecord {
    int32_t Loaded;
    int32_t Volume;
    char LibraryFile[52];
    int32_t SoundNumber;
    char SoundName[52];
    uint8_t LibraryData[136];
    int32_t ClassList[kSoundChannelClassListLength];
};
static_assert(sizeof(SoundChannelRecord) == 372 && std::is_standard_layout_v<SoundChannelRecord>);
static_assert(offsetof(SoundChannelRecord, SoundNumber) == 60 && offsetof(SoundChannelRecord, LibraryData) == 116 &&
              offsetof(SoundChannelRecord, ClassList) == 252);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, SoundChannelRecord>
constexpr void mapFields(C& c, W& w)
{
    c.i32(0, w.Loaded);
    c.i32(4, w.Volume);
    c.text(8, 52, w.LibraryFile);
    c.i32(60, w.SoundNumber);
    c.text(64, 52, w.SoundName);
    c.bytes(116, w.LibraryData);
    for (size_t i = 0; i < kSoundChannelClassListLength; ++i) c.i32(252 + 4 * i, w.ClassList[i]);
}

struct SoundEffectsInfo {
    int32_t SoundsOn;         // -1 on, 0 off
    int32_t SoundInitialised; // 1 after the sound library was set up
};
static_assert(sizeof(SoundEffectsInfo) == 8);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, SoundEffectsInfo>
constexpr void mapFields(C& c, W& w)
{
    c.i32(0, w.SoundsOn);
    c.i32(4, w.SoundInitialised);
}

} // namespace rw
