#pragma once
// The 133-byte header that opens every file of the program's own formats.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace rw {

enum class FileHeaderType : int16_t {
    LadderDiagram = 1,
    DiagramFormat = 2,
    SymbolLibrary = 3,
    SymbolLibraryCopyData = 4,
    DiagramCopyData = 5,
    Legend = 6,
    Template = 7,
    MultiCellSymbolData = 11,
};

inline constexpr float kFileTag = 12345.543f; // bits 0x4640E62C

struct FileHeader {
    static constexpr size_t kSize = 133;
    static constexpr size_t kTitleLength = 70;
    static constexpr size_t kReservedLength = 38;

    std::string title;                          // blank-padded to 70 on write
    std::array<uint8_t, 3> marker{13, 10, 26};  // CR LF EOF
    int16_t fileType = 0;
    float version = 0.0f;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t reserved = 0;
    std::array<uint8_t, kReservedLength> blanks = makeBlanks();
    float tag = kFileTag;

    static FileHeader make(std::string title, FileHeaderType type, float version);

    std::array<uint8_t, kSize> encode() const;
    // Empty when fewer than 133 bytes are given.
    static std::optional<FileHeader> decode(std::span<const uint8_t> bytes);

private:
    static std::array<uint8_t, kReservedLength> makeBlanks();
};

} // namespace rw
