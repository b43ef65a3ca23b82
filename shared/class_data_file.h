#pragma once
// The class data file the engine reads at start-up ("RW16KZTXYDLL.DAT"), and
// its one writer: the build tool that ships the program's own file and the
// tests that write small files both encode through `encodeClassDataFile`.
//
// Layout (little-endian, no header record):
//   float32 1.0, the version word the program checks at start-up;
//   int32 A, B, S: upper bounds of the test-spot table (0..A, 0..B, 1..S;
//   S is at most the six line ends of a symbol);
//   (A+1)(B+1)S entries of int16 x, int16 y, first index outermost;
//   int32 N, then the 68-byte class records 0..N (MaxFrames 0..256: a cell
//   numbers its frame in a byte);
//   for class 1..N, connection descriptions 1..6: int32 length, the bytes;
//   int32 W, then int16 words 0..W;
//   int32 M, then the 24-byte LINECODE records 0..M;
//   float32 trailer, valid when it rounds to 12346.
// Header only: the build tool in data/classes writes it, the engine reads it,
// and the engine's tests write their fixture files with it.

#include "shared/writer/file_replace.h"
#include "shared/le_codec.h"
#include "shared/records/symbol.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace rw::classdata {

inline constexpr const char* kClassDataFileName = "RW16KZTXYDLL.DAT";
inline constexpr float kClassDataFileVersion = 1.0f;
// Any value that rounds to 12346 marks a complete file; the file tag of the
// program's other files is one.
inline constexpr float kClassDataFileTrailer = 12345.543f;
inline constexpr int kConnectionsPerClass = 6;
// A symbol's test spots are its line ends.
inline constexpr int32_t kMostTestSpotPoints = kConnectionsPerClass;
// A cell numbers its frame in a byte.
inline constexpr int32_t kMostClassFrames = 256;

struct TestSpot {
    int16_t x = 0;
    int16_t y = 0;
};

struct ClassDataFileContent {
    float version = kClassDataFileVersion;
    int32_t spotFirstUpper = -1;  // A
    int32_t spotSecondUpper = -1; // B
    int32_t spotPoints = 0;       // S
    std::vector<TestSpot> testSpots; // (A+1)(B+1)S entries in file order
    std::vector<CLASSRECORD> classes; // 0..N
    // Connection descriptions of classes 1..N (entry 0 is class 1).
    std::vector<std::array<std::string, kConnectionsPerClass>> connections;
    std::vector<int16_t> words;        // 0..W
    std::vector<LINECODE> lineCodes;   // 0..M
    float trailer = kClassDataFileTrailer;
};

template <class R> void putRecord(le::Writer& out, const R& record)
{
    std::array<uint8_t, kPackedSize<R>> bytes{};
    narrow(record, bytes);
    out.bytes(bytes);
}

// The file's bytes. Counts are written from the vectors' sizes; classes
// without connection texts get empty ones.
inline std::vector<uint8_t> encodeClassDataFile(const ClassDataFileContent& content)
{
    le::Writer out;
    out.f32(content.version);
    out.i32(content.spotFirstUpper);
    out.i32(content.spotSecondUpper);
    out.i32(content.spotPoints);
    for (const TestSpot& spot : content.testSpots) {
        out.i16(spot.x);
        out.i16(spot.y);
    }
    out.i32(static_cast<int32_t>(content.classes.size()) - 1);
    for (const CLASSRECORD& record : content.classes) putRecord(out, record);
    for (size_t c = 1; c < content.classes.size(); ++c) {
        for (int n = 0; n < kConnectionsPerClass; ++n) {
            const std::string text = c - 1 < content.connections.size() ? content.connections[c - 1][n] : "";
            out.i32(static_cast<int32_t>(text.size()));
            out.bytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
        }
    }
    out.i32(static_cast<int32_t>(content.words.size()) - 1);
    for (const int16_t word : content.words) out.i16(word);
    out.i32(static_cast<int32_t>(content.lineCodes.size()) - 1);
    for (const LINECODE& code : content.lineCodes) putRecord(out, code);
    out.f32(content.trailer);
    return out.take();
}

inline bool writeClassDataFile(const std::filesystem::path& path, const ClassDataFileContent& content,
                               std::string& error)
{
    return writeFileReplacing(path, encodeClassDataFile(content), &error);
}

} // namespace rw::classdata
