/*
 * Turns three comma-separated text tables into vectors whose positions equal the row numbers. A
 * table file is first loaded into memory as trimmed data rows. Each row is then split into fields
 * that pass through small readers, which either store a value or leave a message. The first
 * message stops the work and comes back to the caller with file and line in front. Class types and
 * line codes have to be parsed before the classes, because their row counts set the range of the
 * class rows' references to them.
 */
#include "data/classes/class_table_source.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <string_view>

namespace rw::classdata {

namespace {

// The result is a view into the given text, so it lives no longer than that text. Stripping '\r'
// matters because the files are opened in binary mode, where CRLF line ends reach the parser.
std::string_view trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Empty fields are kept: "a,,b" gives three fields and an empty line gives one empty field. There
// is no quoting, so a field cannot contain the separator. The views point into the given line.
std::vector<std::string_view> splitFields(std::string_view line, char separator)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const auto end = line.find(separator, start);
        fields.push_back(trim(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

// One table file: its data lines with their line numbers, comments and blank
// lines skipped. A row failure is reported as "file:line: message".
class TableFile {
public:
    bool open(const std::string& path, std::string& error)
    {
        path_ = path;
        // not a program text: a path of the build, as its command line gives it
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = path + ": cannot be read";
            return false;
        }
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            // Counted before the skip below, so that skipped lines count too and messages give the
            // real line in the file.
            ++number;
            const auto content = trim(line);
            // '#' starts a comment only as the first character of a trimmed line; later in a row
            // it is part of a field.
            if (content.empty() || content.front() == '#') continue;
            rows_.push_back({number, std::string(content)});
        }
        // A file without data rows still opens successfully; readClassTables decides whether an
        // empty table is acceptable.
        return true;
    }

    // Calls `parseRow` for every row with its fields and expected index.
    bool forEachRow(size_t fieldCount, std::string& error,
                    const std::function<bool(const std::vector<std::string_view>&, int index, std::string&)>& parseRow) const
    {
        // Counts data rows from 0, unlike the stored line number, and is what readIndex compares
        // the first field with.
        int index = 0;
        for (const auto& [number, text] : rows_) {
            const auto fields = splitFields(text, ',');
            std::string message;
            if (fields.size() != fieldCount)
                message = "expected " + std::to_string(fieldCount) + " fields, found " + std::to_string(fields.size());
            else
                parseRow(fields, index, message);
            // The message alone decides failure, and parseRow's return value is not looked at. A
            // row parser that refuses a row must therefore leave a non-empty message, or the row
            // is silently passed over.
            if (!message.empty()) {
                error = path_ + ":" + std::to_string(number) + ": " + message;
                return false;
            }
            ++index;
        }
        return true;
    }

private:
    struct Row {
        int number;
        // An owned copy, because the line buffer in open is reused; the field views handed to
        // parseRow point into it.
        std::string text;
    };
    std::string path_;
    std::vector<Row> rows_;
};

// The whole field must be a number: "12x", "+5" and an empty field fail. An out-of-range number is
// still written to value before the result turns false, so callers must not use value after a
// failure.
bool parseInt(std::string_view field, int32_t low, int32_t high, int32_t& value)
{
    const auto* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    return ec == std::errc{} && ptr == end && value >= low && value <= high;
}

// An integer field in [low, high]; on failure the message names the column.
bool readInt(std::string_view field, const char* column, int32_t low, int32_t high, int32_t& value,
             std::string& message)
{
    if (parseInt(field, low, high, value)) return true;
    message = std::string(column) + " '" + std::string(field) + "' is not a number from " + std::to_string(low) +
              " to " + std::to_string(high);
    return false;
}

bool readFlag(std::string_view field, const char* column, bool& value, std::string& message)
{
    if (field == "y" || field == "-") {
        value = field == "y";
        return true;
    }
    message = std::string(column) + " must be 'y' or '-'";
    return false;
}

// A blank-separated list of numbers, each one of `allowed` (or in [low, high]
// when `allowed` is empty), folded into a bit set.
template <typename Bits>
bool readBitList(std::string_view field, const char* column, int32_t low, int32_t high, Bits& bits,
                 std::string& message, const int* allowedBegin = nullptr, const int* allowedEnd = nullptr)
{
    bits = 0;
    // Repeated blanks produce empty items, which are skipped, so an empty field is a valid empty
    // list. A "-" is not, since it does not parse as a number.
    for (const auto item : splitFields(field, ' ')) {
        if (item.empty()) continue;
        int32_t value = 0;
        const bool known = parseInt(item, low, high, value) &&
                           (allowedBegin == nullptr || std::find(allowedBegin, allowedEnd, value) != allowedEnd);
        if (!known) {
            message = std::string(column) + " holds an unknown number '" + std::string(item) + "'";
            return false;
        }
        // "1 3" gives 2 | 8 = 10, and a repeated number changes nothing. The shift is defined only
        // while high stays below the width of Bits: 31 for the 32-bit groups, 63 for the 64-bit
        // menu bits.
        bits |= Bits{1} << value;
    }
    return true;
}

bool readContact(std::string_view field, ContactSense& sense, std::string& message)
{
    if (field == "nc") sense = ContactSense::NormallyClosed;
    else if (field == "no") sense = ContactSense::NormallyOpen;
    else if (field == "pos") sense = ContactSense::Positions;
    else if (field == "-") sense = ContactSense::None;
    else message = "contact must be nc, no, pos or -";
    // Relies on message being empty on entry. forEachRow starts each row with an empty one, and
    // the && chains stop at the first failing field.
    return message.empty();
}

bool readSwitch(std::string_view field, SwitchKind& kind, std::string& message)
{
    if (field == "single") kind = SwitchKind::Single;
    else if (field == "multi") kind = SwitchKind::MultiContact;
    else if (field == "-") kind = SwitchKind::None;
    else message = "switch must be single, multi or -";
    return message.empty();
}

bool readIndex(std::string_view field, const char* column, int index, int32_t& value, std::string& message)
{
    if (!readInt(field, column, 0, 0xFFFF, value, message)) return false;
    // Holding each number to its row position is what lets the tables be indexed by number. Rows
    // numbered 0, 1, 3 fail at the third with "3 out of order: expected 2"; duplicates fail the
    // same way.
    if (value == index) return true;
    message = std::string(column) + " " + std::to_string(value) + " out of order: expected " + std::to_string(index);
    return false;
}

bool readName(std::string_view field, std::string& name, std::string& message)
{
    const bool printable = std::all_of(field.begin(), field.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test below
        // without this cast. Length is counted in bytes, and an empty name passes.
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte != 0x7F;
    });
    if (field.size() > kClassNameLength || !printable) {
        message = "name must be printable and at most " + std::to_string(kClassNameLength) + " characters";
        return false;
    }
    name = std::string(field);
    return true;
}

bool readClassTypes(const TableFile& file, std::vector<ClassTypeSource>& types, std::string& error)
{
    return file.forEachRow(6, error, [&](const auto& f, int index, std::string& message) {
        ClassTypeSource row;
        // The chain stops at the first bad field, so message describes that one and the incomplete
        // row is not stored.
        const bool ok = readIndex(f[0], "type", index, row.classType, message) && readName(f[1], row.name, message) &&
                        readFlag(f[2], "load", row.load, message) &&
                        readFlag(f[3], "assignment_load", row.assignmentLoad, message) &&
                        readFlag(f[4], "association_load", row.associationLoad, message) &&
                        readBitList(f[5], "groups", 0, 31, row.groups, message, kClassTypeGroups.begin(),
                                    kClassTypeGroups.end());
        if (ok) types.push_back(row);
        return ok;
    });
}

bool readLineCodes(const TableFile& file, std::vector<LineCodeSource>& codes, std::string& error)
{
    return file.forEachRow(7, error, [&](const auto& f, int index, std::string& message) {
        LineCodeSource row;
        bool ok = readIndex(f[0], "number", index, row.number, message);
        // Field 0 is the number, so line end 0 comes from field 1 and the six ends fill the seven
        // fields.
        for (size_t end = 0; ok && end < row.ends.size(); ++end)
            ok = readInt(f[end + 1], "line end", 0, 0xFF, row.ends[end], message);
        if (ok) codes.push_back(row);
        return ok;
    });
}

bool isValidMapValue(int32_t value) { return (value >= 0 && value <= 15) || value == 254 || value == 255; }

bool readClasses(const TableFile& file, const ClassTables& tables, std::vector<ClassSource>& classes,
                 std::string& error)
{
    // With 10 class types, a class row may name types 0 to 9. This bound keeps later lookups by
    // classType and lineCode inside their tables.
    const auto typeCount = static_cast<int32_t>(tables.classTypes.size());
    const auto lineCodeCount = static_cast<int32_t>(tables.lineCodes.size());
    return file.forEachRow(12, error, [&](const auto& f, int index, std::string& message) {
        ClassSource row;
        int32_t relay = 0;
        bool ok = readIndex(f[0], "class", index, row.classNumber, message) &&
                  readInt(f[1], "type", 0, typeCount - 1, row.classType, message) &&
                  readName(f[2], row.name, message) && readInt(f[3], "frames", 0, 255, row.maxFrames, message) &&
                  readInt(f[4], "map", 0, 255, row.mapValue, message) &&
                  readInt(f[5], "line_code", 0, lineCodeCount - 1, row.lineCode, message) &&
                  readInt(f[6], "text_boxes", 0, 31, row.textBoxUsage, message) &&
                  readBitList(f[7], "menu", 1, 63, row.menuBits, message) && readContact(f[8], row.contact, message) &&
                  readSwitch(f[9], row.switchKind, message) &&
                  (f[10] == "-" || readInt(f[10], "relay", 1, 6, relay, message)) &&
                  readBitList(f[11], "groups", 0, 31, row.groups, message, kClassGroups.begin(), kClassGroups.end());
        // Narrows the 0 to 255 range accepted above. Testing ok first keeps an earlier field's
        // message from being overwritten.
        if (ok && !isValidMapValue(row.mapValue)) {
            message = "map must be 0 to 15, 254 or 255";
            ok = false;
        }
        // A "-" field skips readInt and leaves relay at 0, the value for a class that is no relay.
        row.relayKind = relay;
        if (ok) classes.push_back(row);
        return ok;
    });
}

} // namespace

std::optional<ClassTables> readClassTables(const std::string& classesPath, const std::string& classTypesPath,
                                           const std::string& lineCodesPath, std::string& error)
{
    TableFile classesFile, typesFile, lineCodesFile;
    ClassTables tables;
    if (!classesFile.open(classesPath, error) || !typesFile.open(classTypesPath, error) ||
        !lineCodesFile.open(lineCodesPath, error))
        return std::nullopt;
    if (!readClassTypes(typesFile, tables.classTypes, error) || !readLineCodes(lineCodesFile, tables.lineCodes, error))
        return std::nullopt;
    // Checked before the classes are read: with an empty table the highest permitted reference
    // would be -1, and every class row would be refused with a misleading range.
    if (tables.classTypes.empty() || tables.lineCodes.empty()) {
        error = "the class-type and line-code tables must not be empty";
        return std::nullopt;
    }
    std::vector<ClassSource> classes;
    if (!readClasses(classesFile, tables, classes, error)) return std::nullopt;
    if (classes.empty()) {
        error = classesPath + ": no classes";
        return std::nullopt;
    }
    tables.classes = std::move(classes);
    return tables;
}

} // namespace rw::classdata
