/*
 * Matches the fonts a diagram names with those the system has, and measures text styles with the
 * result. The installed list and the default font name are module-wide state: both must be set
 * before the font table is repaired, because missing entries are looked up in the one and replaced
 * by the other. Styles refer to fonts by table index, so repairing the table first lets the later
 * style checks measure the fonts that will be used.
 */
#include "app/editing/fonts.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace relaywright {
namespace {

// Element 0 is a placeholder, so an index of 0 can mean "not found"; searches and list filling
// start at 1.
std::vector<std::string> installedFonts{std::string()};
std::string defaultFontName;

constexpr std::string_view kTextStyleRepairMessage =
    "An error has occurred extracting information from the Font Table for this diagram. Default fonts will be "
    "substituted. Some text may appear differently due to this.";

bool isInstalledFamily(const std::string& name) { return FindInstalledFont(name) > 0; }

// Whether fontconfig draws the family with a metric-compatible face (as
// Liberation Sans takes the place of Arial with Arial's widths). Its
// substitution binds those faces as strongly as the family itself, and the
// generic fallbacks weakly; the family counts as present when the face it
// matches is one of the strong ones.
bool hasMetricCompatibleFace(const std::string& name)
{
    const std::string family = rw::codepage::toUtf8(rw::le::trim(name));
    if (family.empty()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Both substitutions must run before FcFontMatch: the first adds the configured aliases and
    // fallbacks, the second fills in defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    std::vector<QString> strong;
    FcValue value{};
    FcValueBinding binding{};
    // Starts at 1 to pass over the leading family, normally the requested name itself; only the
    // substitutes that follow are of interest.
    for (int i = 1; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i)
        if (binding != FcValueBindingWeak && value.type == FcTypeString)
            strong.push_back(QString::fromUtf8(reinterpret_cast<const char*>(value.u.s)));
    FcResult result{};
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* matched = nullptr;
    bool found = false;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch) {
        // The matched string belongs to the match pattern, so it is copied into a QString before
        // that pattern is destroyed below.
        const QString face = QString::fromUtf8(reinterpret_cast<const char*>(matched));
        found = std::any_of(strong.begin(), strong.end(),
                            [&](const QString& s) { return s.compare(face, Qt::CaseInsensitive) == 0; });
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return found;
}

} // namespace

std::string FontTableName(int32_t n)
{
    // The engine writes into the caller's buffer, so it must be sized from the reported length
    // first; a negative length is treated as 0.
    std::string buffer(static_cast<size_t>(std::max(0, GETFONTNAMELENGTH(n))), ' ');
    GETFONTNAME(n, buffer.data());
    return rw::le::trim(buffer);
}

int32_t EnumerateInstalledFonts()
{
    std::vector<std::string> fonts{std::string()};
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isSmoothlyScalable(family)) fonts.push_back(fromQt(family));
    SetInstalledFonts(std::move(fonts));
    // The placeholder is not counted, so the result is also the highest valid index.
    return static_cast<int32_t>(installedFonts.size()) - 1;
}

const std::vector<std::string>& InstalledFonts() { return installedFonts; }

void SetInstalledFonts(std::vector<std::string> fonts)
{
    // Restores the placeholder for an empty list, which keeps the "size minus one" count and the
    // 1-based loops valid.
    if (fonts.empty()) fonts.emplace_back();
    installedFonts = std::move(fonts);
}

std::string GetDefaultFontName()
{
    constexpr std::string_view kPreferred = "Arial";
    if (FindInstalledFont(std::string(kPreferred)) > 0) return std::string(kPreferred);
    // The family the system draws "Arial" with, when that one is installed.
    const std::string matched = fromQt(QFontInfo(QFont(toQt(kPreferred))).family());
    // Returns the spelling of the installed list rather than Qt's, as the comparison ignores case.
    if (const int32_t index = FindInstalledFont(matched)) return installedFonts[static_cast<size_t>(index)];
    return installedFonts.size() > 1 ? installedFonts[1] : std::string();
}

const std::string& DefaultFontName() { return defaultFontName; }
void SetDefaultFontName(std::string name) { defaultFontName = std::move(name); }

int32_t FindInstalledFont(const std::string& name)
{
    const std::string wanted = rw::le::trim(name);
    for (size_t i = 1; i < installedFonts.size(); ++i)
        if (rw::codepage::equalsNoCase(rw::le::trim(installedFonts[i]), wanted)) return static_cast<int32_t>(i);
    return 0;
}

void FillFontNameList(QComboBox& list)
{
    for (size_t i = 1; i < installedFonts.size(); ++i) list.addItem(toQt(installedFonts[i]));
}

void FillFontSizeList(QComboBox& list)
{
    for (int32_t size = 2; size <= 72; size += 2) list.addItem(QString::number(size));
}

std::vector<int32_t> GetAvailableFontSizes(const std::string& name)
{
    std::vector<int32_t> sizes{0};
    const QString family = toQt(rw::le::trim(name));
    // This lookup respects case, unlike FindInstalledFont: a name unknown in exactly this spelling
    // gets the scalable list.
    if (!family.isEmpty() && QFontDatabase::families().contains(family) && !QFontDatabase::isSmoothlyScalable(family)) {
        // A bitmap font: the sizes it can take, from 18 points down.
        QList<int> own = QFontDatabase::pointSizes(family);
        std::sort(own.begin(), own.end(), std::greater<>());
        // Sorting has put equal sizes side by side, so comparing with the last one kept is enough
        // to drop duplicates: 24, 18, 12, 12, 10 gives 18, 12, 10 after the placeholder.
        for (int size : own)
            if (size <= 18 && size >= 1 && (sizes.size() == 1 || sizes.back() != size)) sizes.push_back(size);
        return sizes;
    }
    for (int32_t size = 40; size >= 6; --size) sizes.push_back(size);
    return sizes;
}

int32_t SubstituteMissingFonts()
{
    int32_t substituted = 0;
    for (int32_t n = 1; n <= GETUBFONTTABLE(); ++n) {
        const std::string name = FontTableName(n);
        // The cheap lookup in the list comes first; fontconfig is asked only about names that are
        // not in it.
        if (isInstalledFamily(name) || hasMetricCompatibleFace(name)) continue;
        ShowMessageBoxSimple("The diagram being loaded is using the font '" + rw::codepage::toUpper(name) +
                                 "', which cannot be found on this system. The font '" +
                                 rw::codepage::toUpper(defaultFontName) + "' will be substituted for it.",
                             msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, nullptr);
        // Only the name of entry n changes. Its index stays, so the styles that refer to it need
        // no update and pick up the default font.
        SETFONTNAME(n, defaultFontName.c_str());
        ++substituted;
    }
    return substituted;
}

QFont TextStyleFont(const rw::FONTOPTIONS& style)
{
    QFont font(toQt(FontTableName(style.FontIndex)));
    // Qt accepts only point sizes above 0, so an unset or negative size is drawn at 8.
    font.setPointSizeF(style.FontSize > 0 ? style.FontSize : 8.0);
    font.setBold((style.StyleBits & kBoldMask) != 0);
    font.setItalic((style.StyleBits & kItalicMask) != 0);
    font.setUnderline((style.StyleBits & kUnderlineMask) != 0);
    return font;
}

void ApplyTextStyleToMainWindowFont(const rw::FONTOPTIONS& style, QWidget& mainWindow)
{
    mainWindow.setFont(TextStyleFont(style));
}

void MeasureTextStyle(rw::FONTOPTIONS& style)
{
    const QFontMetrics metrics(TextStyleFont(style));
    style.Reserved20 = metrics.averageCharWidth();
    style.Reserved21 = metrics.maxWidth();
    style.LineHeight = metrics.height();
}

bool ValidateTextStyle(rw::FONTOPTIONS& style)
{
    bool repaired = false;
    // The index is corrected before measuring, because the measured font is looked up through it.
    if (style.FontIndex > GETUBFONTTABLE()) {
        style.FontIndex = 1;
        repaired = true;
    }
    if (style.FontSize < 6.0f) {
        style.FontSize = 8.0f;
        repaired = true;
    }
    // Runs whether or not something was repaired: the stored pixel values come from the fonts of
    // this system, not from the diagram.
    MeasureTextStyle(style);
    return repaired;
}

void SetTerminalIdBoxSizes()
{
    rw::SymbolSize symbol{};
    GETDLLSYMBOLSIZESTRUCTURE(symbol, 2);
    const int32_t b = symbol.BoxSize, h = symbol.HorizontalLineLength, m = symbol.CentreOffset;
    rw::FONTOPTIONS style{};
    GETDLLTERMINALIDZOOM100STRUCTURE(style);
    // The box sizes below depend on the measured width and height, so the style has to be
    // validated and measured first.
    ValidateTextStyle(style);
    const int32_t w = style.Reserved20, t = style.LineHeight;
    // With an average width of 7 and a height of 14 this box starts at (-2, -16), is 28 wide and
    // 16 high, and so ends exactly at the symbol's top edge, 0.
    style.BoxLeft0 = -2, style.BoxTop0 = -(t + 2), style.BoxWidth0 = 4 * w, style.BoxHeight0 = t + 2;
    style.BoxLeft1 = -2, style.BoxTop1 = b + 1, style.BoxWidth1 = 4 * w, style.BoxHeight1 = t + 2;
    // For a line length of 20 the left box starts at -16 and is 15 wide, ending at -1, just before
    // the symbol; the right box has the same width and starts 1 past it.
    style.BoxLeft2 = 4 - h, style.BoxTop2 = m + 2, style.BoxWidth2 = h - 5, style.BoxHeight2 = t + 2;
    style.BoxLeft3 = b + 1, style.BoxTop3 = m + 2, style.BoxWidth3 = h - 5, style.BoxHeight3 = t + 2;
    SETDLLTERMINALIDZOOM100STRUCTURE(style);
    for (int32_t window = 0; window <= 1; ++window) SETDLLTERMINALIDSTRUCTURE(window, style);
}

int32_t CheckDiagramTextStyles()
{
    rw::FONTOPTIONS description{}, wireId{}, terminalId{};
    GETDLLDESCRIPTIONZOOM100STRUCTURE(description);
    GETDLLWIREIDZOOM100STRUCTURE(wireId);
    GETDLLTERMINALIDZOOM100STRUCTURE(terminalId);
    int32_t repairs = 0;
    // A diagram without a terminal-ID style takes over the wire-ID style. The copy is made before
    // that one is validated, so a fault in it counts for both: a wire-ID size of 4 then gives 3
    // repairs in all, one for the copy and one for each style.
    if (terminalId.FontIndex < 1) {
        terminalId = wireId;
        ++repairs;
    }
    repairs += ValidateTextStyle(wireId) ? 1 : 0;
    repairs += ValidateTextStyle(description) ? 1 : 0;
    repairs += ValidateTextStyle(terminalId) ? 1 : 0;
    SETDLLDESCRIPTIONZOOM100STRUCTURE(description);
    SETDLLWIREIDZOOM100STRUCTURE(wireId);
    SETDLLTERMINALIDZOOM100STRUCTURE(terminalId);
    // Each window holds its own copies of the styles, so the 100 % versions are written to both
    // after every repair is done.
    for (int32_t window = 0; window <= 1; ++window) {
        SETDLLDESCRIPTIONSTRUCTURE(window, description);
        SETDLLWIREIDSTRUCTURE(window, wireId);
        SETDLLTERMINALIDSTRUCTURE(window, terminalId);
    }
    if (repairs > 0)
        ShowMessageBoxSimple(kTextStyleRepairMessage, msgbox::kOk, msgbox::kIconWarning, 0, kProgramTitle,
                             nullptr);
    return repairs;
}

std::vector<std::string> GetComboListItems(const QComboBox& combo, bool reverse)
{
    std::vector<std::string> items(static_cast<size_t>(combo.count()));
    for (int i = 0; i < combo.count(); ++i) {
        // Each text is stored under the index it was read from, so both directions return the same
        // vector.
        const int index = reverse ? combo.count() - 1 - i : i;
        items[static_cast<size_t>(index)] = fromQt(combo.itemText(index));
    }
    return items;
}

} // namespace relaywright
