#pragma once
// Colour schemes: the shipped scheme file, the display scheme chosen by name,
// the built-in default and the printing scheme, and handing them to the engine.
//
// The scheme file is a plain sequence of 256-byte records numbered from 1. A
// file whose length is not a whole number of records is treated as damaged:
// every reader answers -1 and nothing is read from it.

#include "app/records/colour_scheme_record.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;

namespace relaywright {

inline constexpr const char* kColorSchemeFileName = "Relaywright Schemes(v2).dat";
inline constexpr int32_t kDisplayScheme = 0;
inline constexpr int32_t kPrintingScheme = 1;

// The scheme file in the settings folder.
std::string ColorSchemeFile();

// Reads record `recordNumber` (from 1) into `scheme`: 0, or -1 when the file
// is missing, damaged or has no such record (`scheme` is then not to be used).
int32_t ReadColorScheme(const std::string& file, int32_t recordNumber, ColorScheme& scheme);
// The number of the first record whose trimmed name equals `name` trimmed,
// ignoring case; 0 when none; -1 when the file cannot be read. The tag is not
// tested here.
int32_t FindColorScheme(const std::string& file, std::string_view name);
// `names` becomes element 0 followed by the trimmed names of the records that
// count as schemes; their number, or -1 when the file cannot be read.
int32_t ReadColorSchemeNames(const std::string& file, std::vector<std::string>& names);
// Empties the combo box and fills it with the scheme names in file order,
// selecting the one named `name` (none when no item is); the number of schemes
// (-1 when the file cannot be read).
int32_t FillSchemeCombo(QComboBox& combo, const std::string& file, std::string_view name);
// The message to show for a scheme file that exists but is damaged; "" else.
std::string ColorSchemeFileProblem(const std::string& file);

// The display scheme with the built-in values (unset fields kept).
void SetDefaultColorScheme(ColorScheme& display);
// The printing scheme: white background, black connecting lines, the basic
// palette; the other fields kept. Handed to the engine as slot 1.
void SetPrintingScheme(ColorScheme& printing);

// The colour the screen shows for a colour (a system colour resolved first);
// unchanged on a screen of 24 bits or more.
int32_t GetDisplayedColor(int32_t colour);
int32_t displayedColourAtDepth(int32_t colour, int depth);
// Background and palette replaced by the colours the screen shows.
void MakeSchemeColorsDisplayable(ColorScheme& scheme);

// The display scheme the program uses now (the built-in one before any was
// chosen). It lives in the program's settings, which the start-up holds: the
// start-up installs `displayScheme`; while it is empty the built-in scheme
// answers. Tests that replace it call resetColourSchemeServices().
struct ColourSchemeServices {
    std::function<ColorScheme()> displayScheme;
};
ColourSchemeServices& colourSchemeServices();
void resetColourSchemeServices();
ColorScheme currentDisplayScheme();

// SETDLLSCHEMEINFO with the scheme's 256-byte record.
void handSchemeToEngine(int32_t slot, const ColorScheme& scheme);

// Chooses the display scheme by name: the named record of the scheme file, or
// the built-in default when it is not there; then made displayable. Returns
// the message to show ("" none: a missing file or name is no message).
std::string SelectDisplayScheme(const std::string& file, std::string_view name, ColorScheme& display);

} // namespace relaywright
