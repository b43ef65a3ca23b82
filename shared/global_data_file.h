#pragma once
// The program's global data file ("RW16KZTGLB.DAT", beside the program, only
// read) and its one writer: the build tool in data/global that ships the file
// and the tests that write small files both encode through
// `encodeGlobalDataFile`; the program's reader is app/tables/global_data_file.
//
// Layout (little-endian, no gaps; "counted" = int16 length, then the bytes):
//   float32 version 1.0;
//   int16 x 4, read and not used;
//   class types 0..21: counted name, int16 text colour, int16 back colour
//   (basic colour numbers 0..15);
//   drawing-object type names 0..19, 30 blank-padded bytes each;
//   line styles 0..4 of the drawing tools: int16, low byte the pen style;
//   symbol primitive type names 0..21, counted;
//   tool-window placements 1..5, 40 bytes each: name (20 blank-padded bytes),
//   int32 left, top, width, height (twips), int32 visible (non-zero);
//   frame captions, counted, class 1..73 fastest, then frame 1..8;
//   float32 tag 12345.543.

#include "shared/file_header.h"
#include "shared/writer/file_replace.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rw::globaldata {

inline constexpr const char* kGlobalDataFileName = "RW16KZTGLB.DAT";
inline constexpr float kGlobalDataFileVersion = 1.0f;

inline constexpr int kValueCount = 4;
inline constexpr int kClassTypeCount = 22;         // class types 0..21
inline constexpr int kDrawingObjectNameCount = 20; // drawing-object types 0..19
inline constexpr size_t kDrawingObjectNameLength = 30;
inline constexpr int kLineStyleCount = 5;          // line styles 0..4
inline constexpr int kPrimitiveNameCount = 22;     // primitive types 0..21
inline constexpr int kToolWindowCount = 5;         // placements 1..5
inline constexpr size_t kToolWindowNameLength = 20;
inline constexpr int kCaptionedClasses = 73;       // classes 1..73
inline constexpr int kCaptionedFrames = 8;         // frames 1..8
inline constexpr int kFrameCaptionCount = kCaptionedClasses * kCaptionedFrames;
// A counted text's length is a 16-bit count.
inline constexpr size_t kLongestCountedText = 32767;

struct ClassTypeEntry {
    std::string name;
    int16_t textColour = 0;
    int16_t backColour = 0;
};

// Where a tool window stands (twips) and whether it shows. Entries: 1 symbol
// library window, 2 test-probe window, 3 panel-buttons window, 4 not used,
// 5 sound-effects volume window.
struct ToolWindowPlacement {
    std::string name; // 20 characters as stored
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t visible = 0;
};

struct GlobalDataFileContent {
    float version = kGlobalDataFileVersion;
    std::array<int16_t, kValueCount> values{};
    std::array<ClassTypeEntry, kClassTypeCount> classTypes;
    std::array<std::string, kDrawingObjectNameCount> drawingObjectNames; // 30 characters as stored
    std::array<int16_t, kLineStyleCount> lineStylePens{};
    std::array<std::string, kPrimitiveNameCount> primitiveNames;
    std::array<ToolWindowPlacement, kToolWindowCount + 1> toolWindows; // 1..5, entry 0 unused
    std::array<std::string, kFrameCaptionCount> frameCaptions;        // file order
    float tag = kFileTag;
};

// Position of the caption of frame f of class c in the file order (c fastest).
constexpr size_t frameCaptionIndex(int classNumber, int frame)
{
    return static_cast<size_t>((frame - 1) * kCaptionedClasses + (classNumber - 1));
}
constexpr bool isCaptionedFrame(int classNumber, int frame)
{
    return classNumber >= 1 && classNumber <= kCaptionedClasses && frame >= 1 && frame <= kCaptionedFrames;
}

inline void putCountedText(le::Writer& out, std::string_view text)
{
    const size_t length = std::min(text.size(), kLongestCountedText);
    out.i16(static_cast<int16_t>(length));
    out.bytes({reinterpret_cast<const uint8_t*>(text.data()), length});
}

// The file's bytes; texts longer than their field are cut.
inline std::vector<uint8_t> encodeGlobalDataFile(const GlobalDataFileContent& content)
{
    le::Writer out;
    out.f32(content.version);
    for (const int16_t value : content.values) out.i16(value);
    for (const ClassTypeEntry& type : content.classTypes) {
        putCountedText(out, type.name);
        out.i16(type.textColour);
        out.i16(type.backColour);
    }
    for (const std::string& name : content.drawingObjectNames) out.text(name, kDrawingObjectNameLength);
    for (const int16_t pen : content.lineStylePens) out.i16(pen);
    for (const std::string& name : content.primitiveNames) putCountedText(out, name);
    for (int n = 1; n <= kToolWindowCount; ++n) {
        const ToolWindowPlacement& window = content.toolWindows[static_cast<size_t>(n)];
        out.text(window.name, kToolWindowNameLength);
        out.i32(window.left);
        out.i32(window.top);
        out.i32(window.width);
        out.i32(window.height);
        out.i32(window.visible);
    }
    for (const std::string& caption : content.frameCaptions) putCountedText(out, caption);
    out.f32(content.tag);
    return out.take();
}

inline bool writeGlobalDataFile(const std::filesystem::path& path, const GlobalDataFileContent& content,
                                std::string& error)
{
    return writeFileReplacing(path, encodeGlobalDataFile(content), &error);
}

} // namespace rw::globaldata
