#pragma once
// The legend file (*.LEG, FileHeader type 6) and its one codec: every reader
// and writer of legend files (LoadLegendFile of the project commands, the
// legend page of the diagram options, the file browser's preview helper) goes
// through it. Plain C++ over shared/, so the fuzz target builds it alone.
//
// Layout (little-endian, packed, no gaps):
//   0     133  FileHeader: type 6, version 1.0, tag 12345.543
//   133    50  reserved text field: written as zeros, skipped
//   183     2  object count No        185  2  text count Nt
//   187     2  font name count Nf
//   189     2  legend left (legend value 3)   191  2  legend top (4)
//   193     2  legend width (1)               195  2  legend height (2)
//   197    50  reserved block: written as zeros, skipped
//   247        No objects as DrawingObjectV11 (36 bytes), in drawing order
//              Nt texts: a 16-bit length L and L single-byte characters
//              Nf font names, the same form, trimmed of blanks
//   P      72  picture table: slots 1..9, each (start, length) as two int32;
//              start is the 1-based file position of the picture's first byte,
//              (0, 0) a slot without a picture
//   P + 72     the pictures of the used slots in slot order, each a complete
//              bitmap (BMP) file, back to back; nothing follows the last one.
// A reader takes an entry whose start is above 0 as present and reads the
// pictures one after the other from P + 72; it never seeks to a start.
//
// The decoder checks a file whole before anything uses it: the counts, the
// text lengths and the picture lengths against the file's size, nothing after
// the last picture, at most nine picture boxes, and every text, font and
// picture index of an object in range. A file that fails is refused whole.

#include "shared/file_header.h"
#include "shared/records/drawing_object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace relaywright {

inline constexpr int32_t kLegendPictureSlots = 9;
inline constexpr float kLegendFileVersion = 1.0f;
inline constexpr size_t kLegendObjectsOffset = 247;
inline constexpr size_t kLegendPictureTableSize = 8 * kLegendPictureSlots;

// Object types the legend gives a meaning of its own; every other type is a shape.
inline constexpr int32_t kLegendTextBox = 10;
inline constexpr int32_t kLegendPictureBox = 13;
inline constexpr int32_t kLegendPageCount = 14;

// The four legend values in file order: left, top, width, height.
using LegendFileSizes = std::array<int16_t, 4>;

struct LegendFileContent {
    std::vector<rw::DRAWINGOBJECT> objects;  // in drawing order; fields 19 to 22 are not stored
    std::vector<std::string> texts;          // text index k is texts[k - 1]
    std::vector<std::string> fontNames;      // font index k is fontNames[k - 1]
    LegendFileSizes sizes{};
    std::array<std::vector<uint8_t>, kLegendPictureSlots> pictures; // slot i at [i - 1]; empty: none
};
bool operator==(const LegendFileContent& a, const LegendFileContent& b);

// Codes as LoadLegendFile reports them.
inline constexpr int32_t kLegendRead = 0;
inline constexpr int32_t kLegendDamaged = 1;
inline constexpr int32_t kNotALegend = 2;
inline constexpr int32_t kLegendNotFound = 4;
inline constexpr int32_t kNewerLegend = 5;

// The run-time error numbers a damaged file is reported with.
inline constexpr int32_t kInputPastEnd = 62;      // a count or length beyond the file, or bytes after it
inline constexpr int32_t kSubscriptOutOfRange = 9; // an index of an object outside its table

struct LegendDecodeResult {
    int32_t code = kLegendDamaged;
    int32_t errorNumber = 0; // with kLegendDamaged
    LegendFileContent content;
};
LegendDecodeResult decodeLegendFile(std::span<const uint8_t> bytes);

// The file's bytes with `header` in front (the legend template of the global
// values). Texts longer than 32767 bytes are cut; counts must fit 16 bits.
std::vector<uint8_t> encodeLegendFile(const LegendFileContent& content, const rw::FileHeader& header);
// The 0-based offset of the picture table (P) of a file of this content.
size_t legendPictureTableOffset(const LegendFileContent& content);

// The legend page's working copy as the writer takes it: the caption of each
// text box's panel (k-th text box at [k - 1]) and the bitmap file of each
// picture box's panel (i-th picture box at [i - 1], empty without a picture).
struct LegendWorkingCopy {
    std::vector<rw::DRAWINGOBJECT> objects;
    std::vector<std::string> textBoxCaptions;
    std::vector<std::string> fontNames;
    LegendFileSizes sizes{};
    std::vector<std::vector<uint8_t>> pictureBoxBitmaps;
};
// Numbers the working copy's objects again as the writer stores them: the
// k-th text box takes its caption (blanks only: no text, index 0; else the
// next place in the list of texts), the i-th picture box takes slot i with
// or without a picture. Returns the content to encode.
LegendFileContent numberLegendForWriting(LegendWorkingCopy& copy);

} // namespace relaywright
