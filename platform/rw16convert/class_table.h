#pragma once
// The class tables, generated at build time from data/classes (classes.csv,
// class_types.csv, line_codes.csv; README.md there documents the columns) into
// the static library rw16convert_classes. RW16Convert's class predicates answer
// from these rows; tests that compare other tables with them link the same
// library (librw16convert.so exports its C calls only).

#include <cstdint>
#include <span>

namespace rw16convert {

enum class ContactSense : uint8_t { None, NormallyClosed, NormallyOpen, Positions };
enum class SwitchKind : uint8_t { None, Single, MultiContact };

struct ClassRow {
    int32_t classNumber;
    int32_t classType;
    const char* name;
    int32_t maxFrames;
    int32_t mapValue;
    int32_t lineCode;
    int32_t textBoxUsage;
    uint64_t menuBits;
    ContactSense contact;
    SwitchKind switchKind;
    int32_t relayKind; // 0: not a relay
    uint32_t groups;   // bit g: member of class group g

    bool inGroup(int32_t group) const { return group >= 0 && group < 32 && (groups >> group) & 1u; }
};

struct ClassTypeRow {
    int32_t classType;
    const char* name;
    bool load;
    bool assignmentLoad;
    bool associationLoad;
    uint32_t groups; // bit g: member of class-type group g

    bool inGroup(int32_t group) const { return group >= 0 && group < 32 && (groups >> group) & 1u; }
};

struct LineCodeRow {
    int32_t number;
    int32_t ends[6];
};

// Rows indexed by class number, class type and line-code number.
std::span<const ClassRow> classTable();
std::span<const ClassTypeRow> classTypeTable();
std::span<const LineCodeRow> lineCodeTable();

// The row of a class or class type, null when there is none.
const ClassRow* findClass(int32_t symbolClass);
const ClassTypeRow* findClassType(int32_t classType);

} // namespace rw16convert
