/*
 * Maps a diagram element to a help topic number, and a topic number to the name of its page.
 * Loading empties the index, splits the file into lines and keeps the usable ones as records from
 * 1 upward. GETACTIVEHELPID computes a number from the element alone, without looking at the
 * index; GETACTIVEHELPFILENAMEFROMID then searches the index for it, so a computed topic may still
 * have no page and give an empty text.
 */
#include "engine/model/active_help.h"

#include "engine/model/caller_text.h"
#include "engine/model/circuit_table_services.h"
#include "engine/model/file_routines.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace rw16 {
namespace {

// The index file is a few kilobytes; anything far larger is not one.
constexpr size_t kLargestIndexFile = 16u << 20;

// The value of a numeric text as the index file means it: the leading number
// of the trimmed field, 0 when it does not start with one.
double numericValue(std::string_view field)
{
    const std::string text = rw::le::trim(field);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // An unmoved end pointer means no number was read. Trailing text is tolerated, so "12abc"
    // counts as 12, while infinity and NaN count as 0.
    return end == text.c_str() || !std::isfinite(value) ? 0.0 : value;
}

// The first two comma-separated fields of a line; further fields are ignored.
std::array<std::string_view, 2> firstTwoFields(std::string_view line)
{
    const size_t comma = line.find(',');
    // Without a comma the page name is empty, which makes appendIndexLine drop the line.
    // "1001,a.htm,x" gives "1001" and "a.htm".
    if (comma == std::string_view::npos) return {line, {}};
    std::string_view rest = line.substr(comma + 1);
    return {line.substr(0, comma), rest.substr(0, rest.find(','))};
}

void appendIndexLine(std::string_view line)
{
    const auto [idField, nameField] = firstTwoFields(line);
    const double id = numericValue(idField);
    std::string page = rw::le::trim(nameField);
    // A topic is the rounded number: one that rounds to 0 is none.
    if (!(id > 0.5) || id > INT32_MAX || page.empty() || !isPlainFileName(page)) return;
    // The name is checked at full length and cut afterwards. The cut can leave a blank at the end,
    // hence the second trim when the record is stored.
    page.resize(std::min(page.size(), kHelpPageNameLength));
    EngineArray<HelpIndexRecord>& index = helpIndex();
    index.redimPreserve(index.upper() + 1);
    *index.at(index.upper()) = {rw::roundHalfEven(id), rw::le::trimRight(page)};
}

// Kind 2: the transformer's topic by its kind and primary winding.
int32_t transformerTopic(int32_t kind, int32_t winding)
{
    constexpr int32_t kSingle = 0, kParallel = 1, kSeries = 2;
    const auto byWinding = [&](int32_t single, int32_t parallel, int32_t series) {
        if (winding == kSingle) return single;
        if (winding == kParallel) return parallel;
        if (winding == kSeries) return series;
        return 0;
    };
    switch (kind) {
    // The arguments run single, parallel, series, but the topic numbers run single, series,
    // parallel: winding 1 gives 3203 and winding 2 gives 3202.
    case 4: return byWinding(3201, 3203, 3202);
    case 5: return byWinding(3204, 3206, 3205);
    case 6: return 3200;
    case 8: return 3207;
    case 9: return 3208;
    case 10: return 3209;
    case 11: return 3210;
    default: return 0;
    }
}

int32_t transformerHelpId(int32_t powered, int32_t rung, int32_t plane, int32_t column)
{
    constexpr int32_t kPoweredOffset = 11;
    const int32_t n = firstTransformer([&](const rw::XFMR& x) { return isRecordAtCell(x, rung, plane, column); });
    rw::XFMR record{};
    if (n == 0 || !circuitTableServices().transformer(n, record)) return 0;
    const int32_t topic = transformerTopic(record.Kind, record.WindingType);
    // The offset skips the eleven topics 3200 to 3210, so 3201 becomes 3212 under power. Topic 0
    // stays 0, or an unknown kind would turn into topic 11.
    return topic != 0 && powered != 0 ? topic + kPoweredOffset : topic;
}

int32_t powerPointHelpId(int32_t powered, int32_t rung, int32_t plane, int32_t column)
{
    constexpr int32_t kRecordsPerSet = 4;
    constexpr int32_t kPoweredOffset = 10;
    const int32_t n = firstPowerPoint([&](const rw::POWERPOINT& p) { return isRecordAtCell(p, rung, plane, column); });
    rw::POWERPOINT setRecord{};
    // The type is read from the first record of each group of four: n = 7 gives 7 - 6 % 4 = 5, and
    // so does n = 8. For n = 0 the result is meaningless, but the next test leaves before using
    // it.
    const int32_t firstOfSet = n - (n - 1) % kRecordsPerSet;
    if (n == 0 || !circuitTableServices().powerPoint(firstOfSet, setRecord)) return 0;
    int32_t topic = 0;
    switch (setRecord.PowerType) {
    case 1: topic = 3101; break;
    case 2: topic = 3102; break;
    case 3: topic = 3103; break;
    case 7: topic = 3104; break;
    default: return 0;
    }
    return powered != 0 ? topic + kPoweredOffset : topic;
}

// Kinds whose topic is the number plus a fixed base (kinds 4..34 but 22, 27, 33).
int32_t topicBase(int32_t kind)
{
    // Keep the array size equal to the number of pairs. A larger size would add {0, 0} pairs, and
    // kind 0 would then be found with base 0 instead of being unknown.
    static constexpr std::array<std::pair<int32_t, int32_t>, 28> kBases{{
        {4, 3300},  {5, 4000},  {6, 3700},  {7, 3730},  {8, 3750},  {9, 4030},  {10, 4060},
        {11, 3760}, {12, 3770}, {13, 3780}, {14, 3790}, {15, 3800}, {16, 3810}, {17, 4100},
        {18, 4190}, {19, 4300}, {20, 3820}, {21, 3830}, {23, 5900}, {24, 3250}, {25, 4500},
        {26, 5000}, {28, 5500}, {29, 5600}, {30, 5700}, {31, 5800}, {32, 6000}, {34, 3860},
    }};
    for (const auto& [k, base] : kBases)
        if (k == kind) return base;
    return -1;
}

} // namespace

EngineArray<HelpIndexRecord>& helpIndex()
{
    static EngineArray<HelpIndexRecord> index;
    return index;
}

void readHelpIndex(std::string_view text)
{
    while (!text.empty()) {
        // A CR LF pair ends two lines, the second of them empty and dropped by appendIndexLine. A
        // last line without a line end is still read.
        const size_t end = text.find_first_of("\r\n");
        appendIndexLine(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

void setUpActiveHelpIndex() { helpIndex().dim(0, 0); }

} // namespace rw16

using namespace rw16;

char* LOADACTIVEHELPINDEXFILE(const char* path)
{
    // Emptied before the file is read, since readHelpIndex only appends; after a failed read the
    // index therefore stays empty.
    helpIndex().dim(0, 0);
    rw::ByteBuffer bytes;
    const int32_t error = readWholeFile(callerText(path), bytes, kLargestIndexFile);
    if (error != 0) return newCallerText(runtimeErrorText(error));
    readHelpIndex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return newCallerText("");
}

char* GETACTIVEHELPFILENAMEFROMID(int32_t id)
{
    const EngineArray<HelpIndexRecord>& index = helpIndex();
    // If a topic occurs twice in the file, the earlier line wins.
    for (int32_t n = 1; n <= index.upper(); ++n)
        if (index.at(n)->topic == id) return newCallerText(index.at(n)->page);
    return newCallerText("");
}

// For kinds 2 and 3, number, a and b are the rung, plane and column of the cell. For the others
// except 27, number is added to a base: kind 5 with number 3 gives 4003, kind 22 with flag 0 and
// number 5 gives 3845.
int32_t GETACTIVEHELPID(int32_t kind, int32_t flag, int32_t number, int32_t a, int32_t b)
{
    // Wraps like 32-bit arithmetic for a number near the limit instead of overflowing.
    const auto plus = [number](int32_t base) { return static_cast<int32_t>(int64_t{number} + base); };
    switch (kind) {
    case 1: return plus(flag != 0 ? 2000 : 1000);
    case 2: return transformerHelpId(flag, number, a, b);
    case 3: return powerPointHelpId(flag, number, a, b);
    case 22: return plus(flag != 0 ? 3850 : 3840);
    case 27: return 1;
    default: {
        const int32_t base = topicBase(kind);
        return base < 0 ? 0 : plus(base);
    }
    }
}
