#pragma once
// Fonts and text styles: the installed scalable fonts, the program's default
// font, the font and size lists of the dialogs, the repair of a loaded
// diagram's font table and text styles, and the measuring of a text style.
//
// A "TrueType" font of the stored diagrams is a scalable font here. A text
// style's three measured values go into its pixel fields: average character
// width `Reserved20`, maximum character width `Reserved21`, height
// `LineHeight`.

#include "shared/records/font_options.h"

#include <QFont>

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QWidget;

namespace relaywright {

// Rebuilds the installed-font list (1-based: element 0 unused) and returns its size.
int32_t EnumerateInstalledFonts();
// The list as enumerated (element 0 unused); tests may set their own.
const std::vector<std::string>& InstalledFonts();
void SetInstalledFonts(std::vector<std::string> fonts);

// "Arial" when it is installed (case ignored); else the family Qt's font
// matching gives for "Arial" when that is installed; else the first
// installed font; else "".
std::string GetDefaultFontName();
// The default font of this run (set at start-up from GetDefaultFontName).
const std::string& DefaultFontName();
void SetDefaultFontName(std::string name);

// The trimmed name of entry n of the diagram's font table ("" for none).
std::string FontTableName(int32_t n);
// 1-based index of the installed font named `name` (trimmed, case ignored); 0 none.
int32_t FindInstalledFont(const std::string& name);
void FillFontNameList(QComboBox& list);
// "2", "4", ... "72".
void FillFontSizeList(QComboBox& list);
// Sizes to offer for a font, 1-based (element 0 unused): 40 down to 6 for a
// scalable font or an empty name, else the font's own sizes up to 18, large
// to small.
std::vector<int32_t> GetAvailableFontSizes(const std::string& name);

// Replaces every font of the diagram's font table that is not installed by
// the default font, with one message per missing font. Returns how many. A
// font drawn with a metric-compatible face (fontconfig's aliases, such as the
// Liberation faces for Arial, Times New Roman and Courier New) counts as
// installed and keeps its name.
int32_t SubstituteMissingFonts();
// Repairs a style (font index beyond the font table -> 1, size below 6 -> 8)
// and measures it. True when something was repaired.
bool ValidateTextStyle(rw::FONTOPTIONS& style);
// Validates, measures and stores the three text styles at 100 % and for both
// windows; one message when any was repaired. Returns the number of repairs.
int32_t CheckDiagramTextStyles();
// Lays the four terminal-ID boxes of the 100 % style around the symbol of
// display entry 2 (above, below, left and right below the connecting line),
// sized by the style's measured font, and stores the style at 100 % and for
// both windows. Box 1 starts 2 pixels left of the symbol: the left margin of
// the display records.
void SetTerminalIdBoxSizes();

// The font a style names: family from the font table, size, bold, italic
// and underline from bits 4, 5 and 6.
QFont TextStyleFont(const rw::FONTOPTIONS& style);
void ApplyTextStyleToMainWindowFont(const rw::FONTOPTIONS& style, QWidget& mainWindow);
// Average and maximum character width and height of the style's font, in pixels.
void MeasureTextStyle(rw::FONTOPTIONS& style);

// The combo's item texts indexed like the list; `reverse` only changes the
// order in which they are read.
std::vector<std::string> GetComboListItems(const QComboBox& combo, bool reverse);

} // namespace relaywright
