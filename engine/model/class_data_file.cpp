/*
 * Loads a class data file and serves its test spots, class records, connection texts, words and
 * line codes. The sections are read in file order, and counts are checked against the bytes left
 * before tables are sized from them. Everything is built in a local object and moved into the
 * shared data only after the whole input has been read, so a file that breaks off or holds bad
 * counts leaves the earlier data in place. The exported routines then look classes up by number.
 */
#include "engine/model/class_data_file.h"

#include "engine/model/caller_text.h"
#include "engine/model/display_context.h"
#include "engine/model/file_routines.h"
#include "engine/model/runtime_errors.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <new>
#include <vector>

namespace rw16 {

namespace {

using rw::classdata::TestSpot;

// A class data file is a few kilobytes; anything far larger is not one.
constexpr size_t kLargestClassDataFile = size_t{16} << 20;
constexpr int32_t kTrailerValue = 12346;

// A three-dimensional table kept flat: `spots` holds firstCount * secondCount * points entries,
// which testSpot() relies on for its index.
struct TestSpotTable {
    int32_t firstCount = 0;
    int32_t secondCount = 0;
    int32_t points = 0;
    std::vector<TestSpot> spots; // first index outermost, points 1..S innermost
};

struct ClassData {
    TestSpotTable testSpots;
    EngineArray<rw::CLASSRECORD> classes;
    EngineArray<ConnectionDescriptions> connections;
    EngineArray<int16_t> words;
    // Only a staging place during a load: the contents are moved on to lineCodes() before the rest
    // goes into `loaded`.
    EngineArray<rw::LINECODE> lineCodes;
};

// Constant-initialised, so it is ready before any start-up code of other static objects runs.
constinit ClassData loaded;

// Sets `error` unless `count` elements of `size` bytes are left in the input.
bool fitsInInput(const rw::le::Reader& in, int64_t count, size_t size, int32_t& error)
{
    // `error` must be 0 on entry, as the result is read back from it. Dividing the bytes left
    // avoids an overflow in count * size: with 10 bytes left and a size of 4, a count of 2 fits
    // and 3 doesn't.
    if (count < 0) error = runtimeerror::kSubscriptOutOfRange;
    else if (static_cast<uint64_t>(count) > in.remaining() / size) error = runtimeerror::kInputPastEndOfFile;
    return error == 0;
}

// Product of the extents, or -1 when it exceeds `limit`. An empty extent
// makes an empty table, whatever the others are.
int64_t boundedProduct(std::initializer_list<int64_t> extents, int64_t limit)
{
    // Has to come before the loop: with a limit of 3, the extents {5, 0} would otherwise fail on
    // the 5 before the 0 was reached.
    if (std::find(extents.begin(), extents.end(), 0) != extents.end()) return 0;
    int64_t product = 1;
    for (const int64_t extent : extents) {
        // Compares by division so that the product can't overflow. With a limit of 100, a product
        // of 30 and an extent of 4, 30 is above 25 and the result is -1.
        if (extent != 0 && product > limit / extent) return -1;
        product *= extent;
    }
    return product;
}

// The caller must have checked that a whole packed record is left, as a short read isn't reported
// here.
template <class R> R readRecord(rw::le::Reader& in)
{
    std::array<uint8_t, rw::kPackedSize<R>> bytes{};
    in.bytes(bytes.data(), bytes.size());
    R record{};
    rw::widen(bytes, record);
    return record;
}

// An upper bound followed by its records 0..upper.
template <class R> int32_t readRecords(rw::le::Reader& in, EngineArray<R>& table)
{
    const int32_t upper = in.i32();
    int32_t error = in.ok() ? 0 : runtimeerror::kInputPastEndOfFile;
    if (error == 0 && upper < -1) error = runtimeerror::kSubscriptOutOfRange;
    // An upper bound of -1 is an empty table and passes as a count of 0. The sum is made in 64
    // bits because the largest bound plus one doesn't fit in 32.
    if (error != 0 || !fitsInInput(in, int64_t{upper} + 1, rw::kPackedSize<R>, error)) return error;
    table.dim(0, upper);
    for (R& record : table) record = readRecord<R>(in);
    return 0;
}

int32_t readTestSpots(rw::le::Reader& in, TestSpotTable& table)
{
    const int32_t firstUpper = in.i32();
    const int32_t secondUpper = in.i32();
    const int32_t points = in.i32();
    if (!in.ok()) return runtimeerror::kInputPastEndOfFile;
    if (firstUpper < -1 || secondUpper < -1 || points < 0) return runtimeerror::kSubscriptOutOfRange;
    // The limit is counted in spots of 4 bytes, two 16-bit numbers each. Upper bounds 1 and 2 with
    // 10 points make 2 * 3 * 10 = 60 spots, which need 240 bytes.
    const int64_t count = boundedProduct({int64_t{firstUpper} + 1, int64_t{secondUpper} + 1, points},
                                         static_cast<int64_t>(in.remaining() / 4));
    if (count < 0) return runtimeerror::kInputPastEndOfFile;
    // An empty extent lets the others be anything; they must still count in int32.
    if (firstUpper == INT32_MAX || secondUpper == INT32_MAX || points > rw::classdata::kMostTestSpotPoints)
        return runtimeerror::kSubscriptOutOfRange;
    table.firstCount = firstUpper + 1;
    table.secondCount = secondUpper + 1;
    table.points = points;
    table.spots.resize(static_cast<size_t>(count));
    for (TestSpot& spot : table.spots) {
        spot.x = in.i16();
        spot.y = in.i16();
    }
    return 0;
}

// One record out of range refuses the whole file, so no class is installed by a load with a frame
// count outside 0 to kMostClassFrames.
int32_t checkFrameCounts(const EngineArray<rw::CLASSRECORD>& classes)
{
    for (const rw::CLASSRECORD& record : classes)
        if (record.MaxFrames < 0 || record.MaxFrames > rw::classdata::kMostClassFrames)
            return runtimeerror::kSubscriptOutOfRange;
    return 0;
}

// The file gives no count for these texts: there is one set for each class from 1 up, so the class
// records must have been read first. Entry 0 exists but stays empty.
int32_t readConnectionTexts(rw::le::Reader& in, int32_t classUpper, EngineArray<ConnectionDescriptions>& table)
{
    table.dim(0, classUpper);
    for (int32_t c = 1; c <= classUpper; ++c) {
        for (std::string& text : *table.at(c)) {
            const int32_t length = in.i32();
            if (!in.ok()) return runtimeerror::kInputPastEndOfFile;
            if (length < 0) return runtimeerror::kInvalidArgument;
            int32_t error = 0;
            // Checked for each text before it is read, so a damaged length can't ask for more than
            // the input holds. A length of 0 is an empty text.
            if (!fitsInInput(in, length, 1, error)) return error;
            text = in.text(static_cast<size_t>(length));
        }
    }
    return 0;
}

// Laid out like the record tables, an upper bound and then entries 0..upper, but with plain 16-bit
// values that need no widening.
int32_t readWords(rw::le::Reader& in, EngineArray<int16_t>& words)
{
    const int32_t upper = in.i32();
    int32_t error = in.ok() ? 0 : runtimeerror::kInputPastEndOfFile;
    if (error == 0 && upper < -1) error = runtimeerror::kSubscriptOutOfRange;
    if (error != 0 || !fitsInInput(in, int64_t{upper} + 1, 2, error)) return error;
    words.dim(0, upper);
    for (int16_t& word : words) word = in.i16();
    return 0;
}

int32_t readClassData(rw::le::Reader& in, ClassData& data, float& trailer)
{
    in.u32(); // the version word, checked by the program at start-up
    // A section starts where the one before it ended, so after an error the position means nothing
    // and the remaining steps are skipped.
    int32_t error = readTestSpots(in, data.testSpots);
    if (error == 0) error = readRecords(in, data.classes);
    if (error == 0) error = checkFrameCounts(data.classes);
    if (error == 0) error = readConnectionTexts(in, data.classes.upper(), data.connections);
    if (error == 0) error = readWords(in, data.words);
    if (error == 0) error = readRecords(in, data.lineCodes);
    if (error != 0) return error;
    // Only its presence is checked here; loadClassData judges the value.
    trailer = in.f32();
    return in.ok() ? 0 : runtimeerror::kInputPastEndOfFile;
}

} // namespace

int32_t loadClassData(std::span<const uint8_t> bytes)
{
    try {
        rw::le::Reader in(bytes);
        ClassData data;
        float trailer = 0.0f;
        if (const int32_t error = readClassData(in, data, trailer); error != 0) return error;
        // Must come before the next line, which moves the rest of `data` away.
        lineCodes() = std::move(data.lineCodes);
        loaded = std::move(data);
        // The data is already installed at this point, so a wrong trailer is reported to the
        // caller but doesn't undo the load.
        return rw::roundHalfEven(trailer) == kTrailerValue ? kClassDataLoaded : kClassDataTrailerWrong;
    } catch (const std::bad_alloc&) {
        // Running out of memory becomes an error code, so this exception doesn't reach the caller.
        return runtimeerror::kOutOfMemory;
    }
}

int32_t loadClassDataFile(const std::string& path)
{
    rw::ByteBuffer bytes;
    if (const int32_t error = readWholeFile(path, bytes, kLargestClassDataFile); error != 0) return error;
    return loadClassData(bytes);
}

EngineArray<rw::CLASSRECORD>& classRecords() { return loaded.classes; }

// Connections are numbered from 1 but stored from 0. The pointer leads into the loaded data, so it
// must not be kept across another load.
std::string* connectionDescription(int32_t connection, int32_t symbolClass)
{
    ConnectionDescriptions* texts = loaded.connections.at(symbolClass);
    if (!texts || connection < 1 || connection > rw::classdata::kConnectionsPerClass) return nullptr;
    return &(*texts)[static_cast<size_t>(connection - 1)];
}

// `first` and `second` count from 0, but `point` counts from 1. Anything outside the table gives
// null.
const TestSpot* testSpot(int32_t first, int32_t second, int32_t point)
{
    const TestSpotTable& table = loaded.testSpots;
    if (first < 0 || first >= table.firstCount || second < 0 || second >= table.secondCount || point < 1 ||
        point > table.points)
        return nullptr;
    // With a secondCount of 3 and 10 points, spot (1, 2, 4) is at (1 * 3 + 2) * 10 + 3 = 53.
    const size_t index =
        (static_cast<size_t>(first) * static_cast<size_t>(table.secondCount) + static_cast<size_t>(second)) *
            static_cast<size_t>(table.points) +
        static_cast<size_t>(point - 1);
    return &table.spots[index];
}

const EngineArray<int16_t>& classDataWords() { return loaded.words; }

int32_t classMaxFrames(int32_t symbolClass)
{
    const rw::CLASSRECORD* record = loaded.classes.at(symbolClass);
    return record ? record->MaxFrames : 0;
}

// Sizes both tables alike, so that each class record has its connection texts before any file is
// loaded. A later load replaces both with tables of the file's own size.
void setUpSymbolClasses()
{
    loaded.classes.dim(0, kHighestSymbolClass);
    loaded.connections.dim(0, kHighestSymbolClass);
}

} // namespace rw16

using namespace rw16;

namespace {

// `field` is a pointer to a member of the class record, so the getters below share one lookup, and
// a class without a record gives 0.
template <class Field> int32_t classField(int32_t n, Field field)
{
    const rw::CLASSRECORD* record = classRecords().at(n);
    return record ? record->*field : 0;
}

} // namespace

int32_t LOADDLLDATAFILE(const char* path) { return loadClassDataFile(callerText(path)); }

// Leaves `record` as the caller passed it when there is no such class.
void GETCLASSSTRUCTURE(int32_t n, rw::CLASSRECORD& record)
{
    if (const rw::CLASSRECORD* found = classRecords().at(n)) record = *found;
}

int32_t GETCLASSTYPE(int32_t n) { return classField(n, &rw::CLASSRECORD::ClassType); }
int32_t GETCLASSMAXFRAMES(int32_t n) { return classField(n, &rw::CLASSRECORD::MaxFrames); }
int32_t GETCLASSMAPVALUE(int32_t n) { return classField(n, &rw::CLASSRECORD::MapValue); }
int32_t GETCLASSLINESTYLE(int32_t n) { return classField(n, &rw::CLASSRECORD::LineCodeNumber); }
int32_t GETCLASSTEXTBOXUSAGE(int32_t n) { return classField(n, &rw::CLASSRECORD::TextBoxUsage); }

int64_t GETCLASSMENUINFO(int32_t n)
{
    const rw::CLASSRECORD* record = classRecords().at(n);
    // The menu bits are kept as raw bytes and put together here as one little-endian 64-bit
    // number.
    return record ? rw::le::loadI64(record->MenuBits) : 0;
}

// A `direction` of 0 reads the description, and any other value replaces it. Each path returns a
// new caller text, which is empty after a store or for numbers out of range.
char* ACCESSSYMBOLCONNECTIONDESCRIPTION(int32_t direction, int32_t connection, int32_t symbolClass, const char* text)
{
    // The class is tested here as well because connectionDescription() would accept class 0, whose
    // entry exists in the table.
    std::string* description =
        symbolClass >= 1 && symbolClass <= kHighestSymbolClass ? connectionDescription(connection, symbolClass) : nullptr;
    if (!description) return newCallerText("");
    if (direction == 0) return newCallerText(*description);
    *description = callerText(text);
    return newCallerText("");
}
