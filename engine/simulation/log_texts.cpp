// Texts shared by the two logs and the program: time splits, component and
// class names, cell places (GETFULLTIMEFROMSECONDS, GETCOMMONNAMEFORSYMBOLCLASS,
// GETGRIDPOSITIONDESCRIPTION).

#include "engine/simulation/log_texts.h"

#include "engine/model/caller_text.h"
#include "engine/model/texts_and_fonts.h"
#include "engine/rw16.h"
#include "shared/text_building.h"
#include "shared/vbmath.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace rw16 {

// Works on whole hundredths in integers: 3725.5 seconds become 372550, which splits into 1 hour, 2
// minutes, 5 seconds and 50 hundredths. Rounding first turns 59.996 into 6000, so the result is 1
// minute and 0 seconds instead of 59 seconds and 100 hundredths.
FullTime fullTimeFromSeconds(float seconds)
{
    // Rounding the whole to hundredths first lets a rounded 100 carry upward.
    const int32_t total = rw::roundHalfEven(static_cast<double>(seconds) * 100.0);
    // Integer division and remainder both cut toward zero, which gives the parts of a negative
    // time their minus signs.
    return {total / 360000, total / 6000 % 60, total / 100 % 60, total % 100};
}

std::string elapsedTimeText(float seconds)
{
    // Each part carries its own sign, so -1.5 seconds read "h0:m0:s-1.-50". The hundredths are
    // made positive first because their two digits are written separately; 5 hundredths become
    // "05".
    const FullTime t = fullTimeFromSeconds(seconds);
    const int32_t hundredths = std::abs(t.hundredths);
    return rw::joined({"h", std::to_string(t.hours), ":m", std::to_string(t.minutes), ":s", std::to_string(t.seconds),
                       ".", t.hundredths < 0 ? "-" : "", std::to_string(hundredths / 10),
                       std::to_string(hundredths % 10)});
}

std::string signedNumberText(int32_t value) { return rw::joined({value < 0 ? "" : " ", std::to_string(value)}); }

namespace {

std::string trimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    // Text of blanks only must leave here, since substr throws when it starts at npos. Only the
    // blank character is trimmed; tabs and line ends stay.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::string logComponentText(int32_t description, std::string_view fallback)
{
    if (description < 0) return {};
    if (description == 0) return trimBlanks(std::string(fallback));
    // One scan from the left: three blanks become two, four become two.
    const std::string text = textAt(descriptionTexts(), description);
    // Line ends become blanks before pairs are collapsed, so a blank followed by a line end also
    // shrinks to one blank. In the other order that pair would stay.
    return trimBlanks(rw::replacedAll(rw::replacedAll(text, "\r\n", " "), "  ", " "));
}

// Looks the class up in a table of inclusive ranges. The ranges do not overlap, so the order of
// the rows does not affect the result; keep it so when adding a class.
std::string commonNameOfSymbolClass(int32_t symbolClass)
{
    struct Range {
        int32_t first, last;
        const char* name;
    };
    // The size must equal the number of rows. A larger one would add zeroed rows that match class
    // 0 with a null name, and building a string from null is undefined.
    static constexpr std::array<Range, 44> kNames{{
        {-1, -1, "Wire"},
        {1, 1, "Inactive Symbol"},
        {45, 54, "Inactive Symbol"},
        {57, 57, "Inactive Symbol"},
        {59, 59, "Inactive Symbol"},
        {2, 3, "SPST Switch"},
        {27, 27, "SPDT Switch"},
        {72, 72, "SPDT Switch"},
        {28, 28, "DPST Switch"},
        {29, 29, "DPDT Switch"},
        {73, 73, "DPDT Switch"},
        {30, 30, "TPST Switch"},
        {4, 4, "Horn"},
        {5, 5, "Indicator"},
        {58, 58, "Push To Test Indicator"},
        {6, 6, "Common Point"},
        {7, 7, "Relay"},
        {61, 61, "Relay"},
        {68, 68, "Relay"},
        {10, 10, "Interval Relay"},
        {11, 11, "Recycle Relay"},
        {12, 12, "Alternating Relay"},
        {14, 14, "Alternating Relay"},
        {13, 13, "Latching Relay"},
        {15, 15, "Latching Relay"},
        {22, 22, "One Shot Relay"},
        {63, 63, "One Shot Relay"},
        {70, 70, "Recycling Relay"},
        {23, 23, "NC Contact"},
        {24, 24, "NO Contact"},
        {60, 60, "SPDT Contact"},
        {71, 71, "SPDT Contact"},
        {25, 25, "Rung Number"},
        {26, 26, "Contact Location"},
        {31, 32, "Pushbutton"},
        {35, 35, "Single Phase Motor"},
        {36, 36, "Three Phase Motor"},
        {62, 62, "Wye-Delta Motor"},
        {37, 44, "Multi-Position Switch"},
        {55, 56, "Counter"},
        {64, 65, "Phase Monitor"},
        {66, 66, "Fuse"},
        {67, 67, "Voltage Meter"},
        {69, 69, "Circuit Breaker"},
    }};
    for (const Range& r : kNames)
        if (symbolClass >= r.first && symbolClass <= r.last) return r.name;
    // Classes without a row, such as 0, 8 or 33, get an empty name.
    return {};
}

std::string gridPositionDescription(int32_t plane)
{
    if (plane == 0) return "Vertical";
    if (plane == 1) return "Horizontal";
    return {};
}

} // namespace rw16

// Fills elements 1 to 4 and leaves element 0 untouched, so the caller's array needs room for five
// values. A null pointer is ignored.
void GETFULLTIMEFROMSECONDS(float seconds, int32_t* fullTime)
{
    if (!fullTime) return;
    const rw16::FullTime t = rw16::fullTimeFromSeconds(seconds);
    fullTime[1] = t.hours;
    fullTime[2] = t.minutes;
    fullTime[3] = t.seconds;
    fullTime[4] = t.hundredths;
}

char* GETCOMMONNAMEFORSYMBOLCLASS(int32_t symbolClass)
{
    // A class without a name is passed on as an empty string, not as null.
    return rw16::newCallerText(rw16::commonNameOfSymbolClass(symbolClass));
}

char* GETGRIDPOSITIONDESCRIPTION(int32_t plane)
{
    return rw16::newCallerText(rw16::gridPositionDescription(plane));
}
