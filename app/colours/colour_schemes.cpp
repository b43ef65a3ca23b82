/*
 * Finds colour schemes in a file of fixed-size records, prepares the chosen one for the screen and
 * passes schemes to the engine. Each lookup builds a SchemeFileReader, which loads the file in its
 * constructor and then answers from memory, so two separate calls can see different contents.
 * SelectDisplayScheme therefore searches and fetches through one reader, falls back to the
 * built-in scheme, and fits the colours to the screen last. The scheme in use is not stored here:
 * currentDisplayScheme asks a callback held in one shared object.
 */
#include "app/colours/colour_schemes.h"

#include "app/colours/interface_colours.h"
#include "app/files/paths.h"
#include "app/settings/settings_ini.h"
#include "app/text/qt_text.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/writer/file_read.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <algorithm>
#include <optional>

namespace relaywright {
namespace {

bool sameSchemeName(std::string_view a, std::string_view b)
{
    return rw::codepage::equalsNoCase(rw::le::trim(a), rw::le::trim(b));
}

std::string damagedFileText(const std::string& file)
{
    return "The colour scheme file \"" + file + "\" is damaged and cannot be read. The built-in colour scheme \"" +
           kDefaultColorSchemeName + "\" is used instead.";
}

// The scheme file read whole (a few records: one read, not a seek and a
// read a record); not `ok()` when it is missing, unreadable or damaged (a
// length that is not a whole number of records: `damaged()`).
class SchemeFileReader {
public:
    explicit SchemeFileReader(const std::string& file)
    {
        rw::WholeFileRead read = rw::readWholeFile(toFileSystemPath(file));
        // Leaves both flags false, which lets SelectDisplayScheme tell a failed read from a bad
        // length.
        if (read.error != 0) return;
        // With 256-byte records, 512 bytes are two records, while 600 bytes leave 88 over and
        // count as damaged. An empty file passes with a count of 0, so a search in it answers 0
        // and not -1.
        damaged_ = read.bytes.size() % kColorSchemeSize != 0;
        if (damaged_) return;
        bytes_ = std::move(read.bytes);
        ok_ = true;
    }

    bool ok() const { return ok_; }
    bool damaged() const { return damaged_; }
    int64_t count() const { return static_cast<int64_t>(bytes_.size() / kColorSchemeSize); }

    // Record n (from 1); nullopt outside 1..count.
    std::optional<ColorScheme> record(int64_t n) const
    {
        if (!ok_ || n < 1 || n > count()) return std::nullopt;
        ColorSchemeBytes bytes{};
        // Records count from 1 and bytes from 0: record 2 starts at byte 256.
        std::copy_n(bytes_.begin() + (n - 1) * static_cast<int64_t>(kColorSchemeSize), bytes.size(), bytes.begin());
        return decodeColorScheme(bytes);
    }

    // The number of the first record named `name` (from 1): 0 when none is,
    // -1 when the file is not ok.
    int32_t find(std::string_view name) const
    {
        if (!ok_) return -1;
        // The limit of INT32_MAX keeps the conversion of the returned number exact.
        for (int64_t n = 1; n <= count() && n <= INT32_MAX; ++n) {
            const auto found = record(n);
            if (!found) return -1;
            if (sameSchemeName(found->Name, name)) return static_cast<int32_t>(n);
        }
        return 0;
    }

private:
    std::vector<uint8_t> bytes_;
    bool ok_ = false;
    bool damaged_ = false;
};

} // namespace

std::string ColorSchemeFile() { return JoinPath(SettingsFolder(), kColorSchemeFileName); }

int32_t ReadColorScheme(const std::string& file, int32_t recordNumber, ColorScheme& scheme)
{
    SchemeFileReader reader(file);
    const auto record = reader.record(recordNumber);
    if (!record) return -1;
    // Reached only with a decoded record, so a failure leaves the caller's scheme as it was.
    scheme = *record;
    return 0;
}

int32_t FindColorScheme(const std::string& file, std::string_view name) { return SchemeFileReader(file).find(name); }

int32_t ReadColorSchemeNames(const std::string& file, std::vector<std::string>& names)
{
    // Done before the file is opened, so names from an earlier call do not survive a failure. The
    // blank element 0 makes the list count from 1.
    names.assign(1, std::string());
    SchemeFileReader reader(file);
    if (!reader.ok()) return -1;
    for (int64_t n = 1; n <= reader.count(); ++n) {
        const auto record = reader.record(n);
        if (!record) {
            names.assign(1, std::string());
            return -1;
        }
        // Positions in the list are not record numbers: when record 2 is not listed, record 3
        // becomes names[2]. Look a chosen name up with FindColorScheme instead of passing its
        // position to ReadColorScheme.
        if (isListedScheme(*record)) names.push_back(rw::le::trim(record->Name));
    }
    return static_cast<int32_t>(names.size() - 1);
}

int32_t FillSchemeCombo(QComboBox& combo, const std::string& file, std::string_view name)
{
    combo.clear();
    std::vector<std::string> names;
    const int32_t count = ReadColorSchemeNames(file, names);
    if (count <= 0) return count;
    int selected = -1;
    for (std::size_t n = 1; n < names.size(); ++n) {
        combo.addItem(toQt(names[n]));
        // Of equal names the first wins. Combo items count from 0 and names from 1, hence n - 1.
        if (selected < 0 && sameSchemeName(names[n], name)) selected = static_cast<int>(n - 1);
    }
    // Needed even for -1, because Qt selects the first item added to an empty combo box by itself.
    combo.setCurrentIndex(selected);
    return count;
}

std::string ColorSchemeFileProblem(const std::string& file)
{
    std::error_code error;
    const auto path = toFileSystemPath(file);
    // A missing file or a folder gives no message; the error code overload keeps file system
    // failures from throwing.
    if (!std::filesystem::is_regular_file(path, error)) return {};
    const auto length = std::filesystem::file_size(path, error);
    // A length that cannot be read falls through and is reported as damaged, too.
    if (!error && length % kColorSchemeSize == 0) return {};
    return damagedFileText(file);
}

void SetDefaultColorScheme(ColorScheme& display) { applyDefaultColorScheme(display); }

void SetPrintingScheme(ColorScheme& printing)
{
    printing.Background = kBasicColours[15];
    printing.ConnectingLines = 0;
    printing.Palette = kBasicColours;
    // Comes last because the engine gets a record encoded at this moment; later changes to
    // `printing` need another call.
    handSchemeToEngine(kPrintingScheme, printing);
}

int32_t displayedColourAtDepth(int32_t colour, int depth)
{
    if (depth >= 24) return colour;
    // Depths below 24 other than 15 are treated as 16 bits, with six bits for green instead of
    // five.
    const auto format = depth == 15 ? QImage::Format_RGB555 : QImage::Format_RGB16;
    QImage pixel(1, 1, QImage::Format_RGB32);
    // Red sits in the lowest byte of a colour and blue in the third, so 0x0000FF is pure red; qRgb
    // takes the channels one by one.
    pixel.setPixel(0, 0, qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    // Going down to the screen's format and back drops the bits that it cannot hold.
    const QRgb shown = pixel.convertToFormat(format).convertToFormat(QImage::Format_RGB32).pixel(0, 0);
    return rgbColour(qRed(shown), qGreen(shown), qBlue(shown));
}

int32_t GetDisplayedColor(int32_t colour)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A system colour holds an index and no channels, so it is resolved before the conversion.
    // With no screen the assumed depth of 32 leaves the colour unchanged.
    return displayedColourAtDepth(GetSystemColor(colour), screen ? screen->depth() : 32);
}

void MakeSchemeColorsDisplayable(ColorScheme& scheme)
{
    // Background and palette hold plain RGB values afterwards, so a later change of the system
    // colours no longer reaches them.
    scheme.Background = GetDisplayedColor(scheme.Background);
    for (int32_t& colour : scheme.Palette) colour = GetDisplayedColor(colour);
}

ColourSchemeServices& colourSchemeServices()
{
    static ColourSchemeServices services;
    return services;
}

void resetColourSchemeServices() { colourSchemeServices() = {}; }

ColorScheme currentDisplayScheme()
{
    const auto& displayScheme = colourSchemeServices().displayScheme;
    ColorScheme scheme = displayScheme ? displayScheme() : ColorScheme{};
    // An empty name counts as no scheme chosen, whether the callback is not installed or returned
    // an unnamed scheme.
    if (scheme.Name.empty()) applyDefaultColorScheme(scheme);
    return scheme;
}

void handSchemeToEngine(int32_t slot, const ColorScheme& scheme)
{
    const ColorSchemeBytes bytes = encodeColorScheme(scheme);
    SETDLLSCHEMEINFO(slot, bytes.data());
}

std::string SelectDisplayScheme(const std::string& file, std::string_view name, ColorScheme& display)
{
    // The file read once (on a network disk each read is a round trip); only
    // one that could not be read is looked at again for the message.
    const SchemeFileReader reader(file);
    // find answers 0 or -1 when it has no match and record refuses both, so an unknown name and an
    // unreadable file end in the default alike.
    if (const auto named = reader.record(reader.find(name))) display = *named;
    else SetDefaultColorScheme(display);
    MakeSchemeColorsDisplayable(display);
    if (reader.damaged()) return damagedFileText(file);
    return reader.ok() ? std::string() : ColorSchemeFileProblem(file);
}

} // namespace relaywright
