#pragma once
// The layout of the diagram file (FileHeader type 1, version 1.14) shared by
// its writer and reader: the offsets of the fixed part, the words of the
// count block and the sizes of the records each section stores. Positions
// stored in the file are 1-based (byte offset + 1).

#include "shared/le_codec.h"
#include "shared/records/record_codec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace rw16::diagramfile {

inline constexpr float kHandedBackVersion = 1.01f;
inline constexpr float kBetaVersion = 1.02f;

// Fixed part.
inline constexpr size_t kAccessBlockOffset = 133;
inline constexpr size_t kOwnerTextOffset = 229;
inline constexpr size_t kReservedTextsOffset = 549;
inline constexpr size_t kCountBlockOffset = 699;
inline constexpr size_t kDescriptionStyleOffset = 765;
inline constexpr size_t kWireIdStyleOffset = 857;
inline constexpr size_t kDiagramSizeOffset = 949;
inline constexpr size_t kDrawingLayerPositionOffset = 953;
inline constexpr size_t kLegendPositionOffset = 957;
inline constexpr size_t kDisplayRecordsOffset = 961;
inline constexpr size_t kSymbolSizesOffset = 1015;
inline constexpr size_t kCrossoverStylesOffset = 1039;
inline constexpr size_t kVariablePartOffset = 1041;

inline constexpr size_t kReservedTextCount = 3;
inline constexpr size_t kReservedTextLength = 50;
inline constexpr size_t kStoredDisplayEntries = 3;
// The display entry every stored display record and symbol size comes from.
inline constexpr int32_t kReferenceDisplayEntry = 2;

// Words of the count block, numbered from 1 as the format names them.
enum CountWord : size_t {
    kPowerPointsWord = 1,
    kTransformersWord,
    kDrawRangesWord,
    kPrimitivesWord,
    kSymbolsWord,
    kAssignmentsWord,
    kAssignmentRangesWord,
    kCommonPointsWord,
    kCommonPointRangesWord,
    kSwitchMembersWord,
    kSwitchRangesWord,
    kBreakerMembersWord,
    kBreakerRangesWord,
    kDescriptionTextsWord,
    kScriptStepsWord,
    kLabelCountsWord,
    kDrawingObjectsWord,
    kDrawingTextsWord,
    kFontNamesWord,
    kMultiCellSymbolsWord,
    kMultiCellObjectsWord,
    kMultiCellTextsWord,
    kLegendObjectsWord,
    kLegendTextsWord,
    kLegendFontNamesWord,
    kLegendPictureReferencesWord,
    kTextLayoutWord,
    kIdBoxTextsWord,
    kTerminalStyleMarkWord,
    kLastCountWord = 33,
};
using CountBlock = std::array<int16_t, kLastCountWord + 1>; // element 0 unused

// Record sizes as stored.
inline constexpr size_t kOccupiedCellEntrySize = 5;
inline constexpr size_t kPanelButtonsStored = 20;
inline constexpr int32_t kLegendPictureSlots = 9;
inline constexpr int32_t kStoredSoundChannels = 20;
inline constexpr int32_t kStoredJumperClips = 8;
inline constexpr int32_t kJumperClipValues = 5;
inline constexpr size_t kLegendSizeValues = 4;

// The most a counted text holds.
inline constexpr int32_t kLongestCountedText = 32767;
// The most a 16-bit count or upper bound holds.
inline constexpr int32_t kLargestCount = 32767;

// Positions are stored as 1-based int32, so a file ends before this.
inline constexpr size_t kMostDiagramFileBytes = std::numeric_limits<int32_t>::max() - 1;

// The log whose list the file stores.
inline constexpr int32_t kTroubleshootingLog = 1;

// Full path of the temporary picture file of legend picture slot n.
std::string legendPictureFile(int32_t slot);

// Records go in and out as the engine holds them: packed records as their
// bytes, wide ones as their wide byte image.
template <size_t N> void putRecord(rw::le::Writer& out, const std::array<uint8_t, N>& packed) { out.bytes(packed); }
template <class W> void putRecord(rw::le::Writer& out, const W& wide) { out.bytes(rw::encodeWide(wide)); }

template <size_t N> void getRecord(rw::le::Reader& in, std::array<uint8_t, N>& packed) { in.bytes(packed.data(), N); }
template <class W> void getRecord(rw::le::Reader& in, W& wide)
{
    std::array<uint8_t, sizeof(W)> bytes{};
    in.bytes(bytes.data(), bytes.size());
    rw::decodeWide(bytes, wide);
}

} // namespace rw16::diagramfile
