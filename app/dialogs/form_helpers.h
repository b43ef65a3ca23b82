#pragma once
// Small routines every window of the program shares: placing forms and
// controls, the program font, measuring a font, the colour dialog, list
// search, the numeric key filter and the waits for the mouse and ESC.
//
// Positions and sizes are Qt's logical pixels. Lengths the forms were laid out
// with in twips are converted with kTwipsPerPixel (the 96-dpi value), so they
// scale with the screen as Qt scales its pixels.

#include "app/text/qt_text.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <QColor>
#include <QFont>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QIcon;
class QKeyEvent;
class QPainter;
class QListWidget;
class QRadioButton;
class QWidget;

namespace relaywright {

inline constexpr int kTwipsPerPixel = 15;
constexpr int twipsToPixels(int twips) { return twips / kTwipsPerPixel; }

// The window sizes the forms were laid out with include their frame and
// caption; a Qt dialog sets its client size, so these are taken off first.
inline constexpr int kFrameWidthAllowance = 7;
inline constexpr int kFrameHeightAllowance = 25;

// The font the forms were designed in, which every window replaces by the
// program font when it loads.
inline constexpr std::string_view kDesignFontName = "MS Sans Serif";
// The program font chosen by the start-up's font test ("Microsoft Sans Serif"
// until the test has run).
const std::string& ProgramFontName();
void SetProgramFontName(std::string_view name);

// InterfaceColors entry `entry` as the windows paint it: by default the
// InterfaceColors table with its system colours resolved; tests may install
// their own source (nullptr restores the default).
using InterfaceColorSource = std::function<QColor(int entry)>;
void SetInterfaceColorSource(InterfaceColorSource source);
QColor InterfaceColor(int entry);
// An RGB value as the program stores colours (0x00BBGGRR).
QColor colorOfRgb(int32_t rgb);
// The stored form (0x00BBGGRR) of a colour.
int32_t rgbOf(const QColor& colour);

// The size a form's frame and client area take together (its geometry before
// the window system has framed it).
QSize windowSizeOf(const QWidget& form);

// Moves the form to the middle of the primary screen's work area.
void CenterFormOnScreen(QWidget& form);
// Moves the form so that its middle is the owner's middle plus the offsets.
void CenterFormOnForm(const QWidget& owner, QWidget& form, int xOffset, int yOffset);
// Moves the control to the middle of the form's client area plus the offsets
// (integer halves).
void CenterControlOnForm(const QWidget& form, QWidget& control, int xOffset, int yOffset);
// Places a dialog's two buttons ("Ok", "Cancel"; 81 x 25 pixels) side by
// side, `gap` pixels apart, centred as a pair 20 pixels above the form's bottom.
void placeButtonPair(const QWidget& form, QWidget& first, QWidget& second, int gap);
// A frame holding two option buttons one above the other (the form's option
// button pair, `options` gets them), for a layout.
QGroupBox* makeOptionPair(QWidget* parent, std::array<QRadioButton*, 2>& options, const char* first,
                          const char* second);
// A layout row with the two buttons side by side in its middle.
QHBoxLayout* centredButtonRow(QWidget* first, QWidget* second);

// Two buttons side by side, `gap` apart, centred as a pair across the form,
// their bottoms `fromBottom` above its bottom edge.
void CenterButtonPair(const QWidget& form, QWidget& left, QWidget& right, int gap, int fromBottom);

// True when a top-level window's object name, upper-cased, equals the
// trimmed, upper-cased name.
bool IsFormLoaded(std::string_view formName);
// The top-level window of that name, or nullptr.
QWidget* FindLoadedForm(std::string_view formName);

// Gives the form and every control whose font family is `oldName` (trimmed,
// any case) the family `newName`; size and style stay. Nothing happens when
// either name is blank or both are the same name.
void ChangeFormsFontType(QWidget& form, std::string_view oldName, std::string_view newName);
// What every window runs when it loads: the design font replaced by the
// program font.
void ApplyProgramFont(QWidget& form);
// Redraws a form and every control on it (after the colour scheme changed).
void RefreshEntireForm(QWidget& form);

// Style bits of GetFontTextHeight.
inline constexpr int32_t kFontStyleBold = 16;
inline constexpr int32_t kFontStyleItalic = 32;
inline constexpr int32_t kFontStyleUnderline = 64;
QFont makeFont(std::string_view name, double points, int32_t styleBits);
// The line height in pixels of the text "Wg" in that font.
int32_t GetFontTextHeight(std::string_view fontName, double points, int32_t styleBits);

// A toolbar picture `size` pixels square, drawn (antialiased, on a clear
// ground) by `draw` on a 20 x 20 grid.
QIcon drawnIcon(int size, const std::function<void(QPainter&)>& draw);

// Asks for a colour over the main window, starting at `initialColor` (an RGB
// value 0x00BBGGRR; -1 starts at black). Returns the chosen colour, or -1
// when the user cancels.
int32_t ShowColorDialog(int32_t initialColor);

// The object name of the first of the form's controls (in creation order)
// that is `window`, or "Not Found".
std::string GetControlNameFromHwnd(const QWidget& form, const QWidget* window);

// Index of the first entry equal to `text` by the code page's case rule;
// the last index (count - 1, -1 for an empty list) when none matches.
int32_t FindListIndexByText(const QStringList& entries, std::string_view text);
int32_t FindListIndexByText(const QListWidget& list, std::string_view text);
int32_t FindListIndexByText(const QComboBox& list, std::string_view text);

// The 1-based position of the code, written with three digits, in the list of
// keys a numeric field accepts ("008,013,037,039,046,048,...,057"); 0 refuses it.
int32_t IsNumericEntryKey(int32_t keyCode);
// True for a key press that enters a character IsNumericEntryKey refuses
// (keys that enter no character, like the arrows, pass).
bool isRefusedNumericKey(const QKeyEvent& event);
// Drops refused key presses on `field` (owned by the field).
void InstallNumericKeyFilter(QWidget& field);

// Runs pending window messages, then keeps running them until the engine
// reports no mouse button down.
void WaitForMouseRelease();
// Waits until the engine reports ESC down and then up again. Window messages
// keep running meanwhile: they are what feeds the key state.
void WaitForEscKey();

} // namespace relaywright
