#pragma once
// Reader of the readable class tables (classes.csv, class_types.csv,
// line_codes.csv). Used by the build tools that turn them into the compiled
// class tables of RW16Convert and into the class data file, so both come from
// the same rows. Every row is checked; a bad table is refused with a message
// naming the file and line.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rw::classdata {

enum class ContactSense { None, NormallyClosed, NormallyOpen, Positions };
enum class SwitchKind { None, Single, MultiContact };

struct ClassSource {
    int32_t classNumber = 0;
    int32_t classType = 0;
    std::string name;
    int32_t maxFrames = 0;
    int32_t mapValue = 0;
    int32_t lineCode = 0;
    int32_t textBoxUsage = 0;
    uint64_t menuBits = 0;
    ContactSense contact = ContactSense::None;
    SwitchKind switchKind = SwitchKind::None;
    int32_t relayKind = 0; // 0: not a relay
    uint32_t groups = 0;   // bit g set: member of class group g
};

struct ClassTypeSource {
    int32_t classType = 0;
    std::string name;
    bool load = false;
    bool assignmentLoad = false;
    bool associationLoad = false;
    uint32_t groups = 0; // bit g set: member of class-type group g
};

struct LineCodeSource {
    int32_t number = 0;
    std::array<int32_t, 6> ends{};
};

struct ClassTables {
    std::vector<ClassSource> classes;       // index = class number
    std::vector<ClassTypeSource> classTypes; // index = class type
    std::vector<LineCodeSource> lineCodes;   // index = line-code number
};

// Longest class name the class record holds.
inline constexpr size_t kClassNameLength = 40;
// Group numbers that take a class, and those that take a class type.
inline constexpr std::array<int, 8> kClassGroups{1, 3, 5, 7, 12, 13, 14, 22};
inline constexpr std::array<int, 5> kClassTypeGroups{2, 4, 6, 8, 11};

// Reads and cross-checks the three tables. On failure returns nothing and sets
// `error` to a message that names the file and line.
std::optional<ClassTables> readClassTables(const std::string& classesPath, const std::string& classTypesPath,
                                           const std::string& lineCodesPath, std::string& error);

} // namespace rw::classdata
