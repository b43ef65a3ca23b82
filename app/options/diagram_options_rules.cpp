/*
 * Turns the dialog's state into plain answers and carries out the store behind "Ok". The small
 * functions at the top work from their arguments alone, so they need no engine and no order of
 * calls. ApplyDiagramOptions does the storing: it takes the edited values and a record of steps,
 * and passes over a step that is left empty. defaultDiagramOptionsApplySteps fills that record
 * with the engine and main-window calls but leaves applyLegend empty, so a caller that wants the
 * legend stored sets it.
 */
#include "app/options/diagram_options_rules.h"

#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/fonts.h"
#include "app/editing/symbol_cells.h"
#include "app/project/legend_files.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "shared/vbmath.h"

#include <cstdio>

namespace relaywright {

namespace {

// 15 / 1440 is 1/96 inch per pixel, the factor from which imageTooLargeMessage builds its scale.
constexpr double kTwipsPerPixelAt96Dpi = 15.0;
constexpr double kTwipsPerInchExact = 1440.0;

// Ten is first printed as "10.00", then loses both decimals and the point; trimming stops there,
// so the zero of "10" stays. 50.80 becomes "50.8".
std::string twoDecimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", rw::roundHalfEven(value * 100.0) / 100.0);
    std::string shown = text;
    // Shown as a number is: no trailing zeros, no lone point.
    while (shown.find('.') != std::string::npos && (shown.back() == '0' || shown.back() == '.')) {
        const bool point = shown.back() == '.';
        shown.pop_back();
        if (point) break;
    }
    return shown;
}

} // namespace

std::string RemoveTextEndLineFeedCharacters(const std::string& text)
{
    const size_t n = text.size();
    if (n >= 2) {
        // The pair is tested before the single characters, otherwise CR LF would lose only its LF
        // and keep the CR. One break goes per call: "A\r\n\r\n" becomes "A\r\n".
        const std::string last = text.substr(n - 2);
        if (last == "\r\n" || last == "\n\r") return text.substr(0, n - 2);
    }
    if (n >= 1 && (text.back() == '\r' || text.back() == '\n')) return text.substr(0, n - 1);
    return text;
}

bool sampleShown(double size, const std::string& fontName)
{
    return size > 0 && fontName.find_first_not_of(' ') != std::string::npos;
}

Qt::Alignment legendTextAlignment(int32_t styleBits)
{
    // The higher bit of each pair wins, and no bit gives left and top: 9 (8 + 1) is centred at the
    // bottom, 3 is right-aligned at the top. Bits from 0x10 up, such as the font styles, have no
    // effect, so callers need not mask them.
    const Qt::Alignment horizontal = (styleBits & 2) != 0   ? Qt::AlignRight
                                     : (styleBits & 1) != 0 ? Qt::AlignHCenter
                                                            : Qt::AlignLeft;
    const Qt::Alignment vertical = (styleBits & 8) != 0   ? Qt::AlignBottom
                                   : (styleBits & 4) != 0 ? Qt::AlignVCenter
                                                          : Qt::AlignTop;
    return horizontal | vertical;
}

LegendButtons legendButtons(size_t objectCount, int32_t selectedSlot, bool selectedHasPicture)
{
    LegendButtons b;
    if (objectCount > 0) b.addCaption = "Change Legend...";
    b.saveAndRemoveEnabled = objectCount > 0;
    // Slot 0, which pickLegendPicture returns for a miss, hides both picture buttons.
    b.changePictureVisible = selectedSlot > 0;
    b.clearPictureVisible = selectedSlot > 0 && selectedHasPicture;
    return b;
}

LegendScrollRange legendScrollRange(int canvas, int viewport)
{
    if (canvas <= viewport) return {};
    const int largeChange = viewport / 4;
    // The maximum is the hidden part plus one large change: a canvas of 1000 in a viewport of 400
    // gives 100 and 700, and 700 - 100 is the 600 pixels left to scroll.
    return {true, largeChange, canvas - viewport + largeChange};
}

int32_t pickLegendPicture(const LegendHotRectangles& hot, int x, int y)
{
    // Where boxes overlap, the higher slot wins. Slots count from 1, the array from 0.
    for (int32_t slot = 9; slot >= 1; --slot) {
        const QRect& r = hot[static_cast<size_t>(slot - 1)];
        if (r.isValid() && r.contains(x, y)) return slot;
    }
    return 0;
}

std::string imageTooLargeMessage(int width, int height, int32_t measurementScale)
{
    const bool millimetres = measurementScale == 1;
    // A box 192 pixels wide comes out as 2 inches, or as 50.8 in millimetres.
    const double scale = kTwipsPerPixelAt96Dpi / kTwipsPerInchExact * (millimetres ? 25.4 : 1.0);
    return "The image you are trying to load is too large for this picture box. The maximum size for this picture "
           "box is:\r\n\r\n" +
           std::to_string(width) + " X " + std::to_string(height) + " pixels, or " + twoDecimals(width * scale) +
           " X " + twoDecimals(height * scale) + (millimetres ? " mm's at 96 DPI." : " inches at 96 DPI.");
}

DiagramOptionsApplySteps defaultDiagramOptionsApplySteps()
{
    DiagramOptionsApplySteps s;
    s.addFontName = [](const std::string& name) { return ADDFONTNAMETOFONTTABLE(name.c_str()); };
    s.storeZoom100Styles = [](const DiagramTextStyles& styles) {
        SETDLLDESCRIPTIONZOOM100STRUCTURE(styles[0]);
        SETDLLWIREIDZOOM100STRUCTURE(styles[1]);
        SETDLLTERMINALIDZOOM100STRUCTURE(styles[2]);
    };
    s.storeWindowStyles = [](int32_t window, const rw::SymbolSize& size, const DiagramTextStyles& styles) {
        SETDLLSYMBOLSIZESTRUCTURE(size, window);
        SETDLLDESCRIPTIONSTRUCTURE(window, styles[0]);
        SETDLLWIREIDSTRUCTURE(window, styles[1]);
        SETDLLTERMINALIDSTRUCTURE(window, styles[2]);
    };
    s.checkDiagramTextStyles = [] { CheckDiagramTextStyles(); };
    s.setScreenZoom = [](int32_t window, float zoom) { return SETSCREENZOOMVALUE(window, zoom); };
    s.setDisplayStructure = [](int32_t window) { SETDISPLAYSTRUCTURE(window, 1); };
    s.saveDiagramBitmapObjects = [] { SaveDiagramBitmapObjects(); };
    s.setTerminalIdBoxSizes = [] { SetTerminalIdBoxSizes(); };
    s.setAllScrollBarValues = [] {
        // The pointer is null when there are no diagram windows; the step then does nothing.
        if (DiagramSurfaces* main = diagramWindows()) main->SetAllScrollBarValues();
    };
    s.refreshMultiCellSymbolPictures = [] { RefreshMultiCellSymbolPictures(); };
    s.markDiagramModified = SetDiagramModified;
    return s;
}

void ApplyDiagramOptions(const DiagramOptionsValues& values, const DiagramOptionsApplySteps& steps)
{
    const auto run = [](const std::function<void()>& step) {
        if (step) step();
    };
    // Works on a copy, so the caller's values keep their old font indexes. The names have to be
    // entered before a style is stored, because the style carries the index the font table
    // answers.
    DiagramTextStyles styles = values.styles;
    for (size_t i = 0; i < styles.size(); ++i)
        if (!values.fontNames[i].empty() && steps.addFontName) styles[i].FontIndex = steps.addFontName(values.fontNames[i]);
    if (steps.storeZoom100Styles) steps.storeZoom100Styles(styles);
    std::array<float, 2> keptZoom{1.0f, 1.0f};
    for (int32_t window = 0; window < 2; ++window) {
        if (steps.storeWindowStyles) steps.storeWindowStyles(window, values.symbolSize, styles);
        run(steps.checkDiagramTextStyles);
        // Each window's zoom is kept on its own: one at 1.5 goes to 1 here, stays there through
        // the legend, bitmap and ID box steps, and gets 1.5 back in the second loop.
        if (steps.setScreenZoom) keptZoom[static_cast<size_t>(window)] = steps.setScreenZoom(window, 1.0f);
        if (steps.setDisplayStructure) steps.setDisplayStructure(window);
    }
    run(steps.applyLegend);
    run(steps.saveDiagramBitmapObjects);
    run(steps.setTerminalIdBoxSizes);
    for (int32_t window = 0; window < 2; ++window)
        if (steps.setScreenZoom) steps.setScreenZoom(window, keptZoom[static_cast<size_t>(window)]);
    // Scroll bars and symbol pictures come after the zoom is restored, so they are updated at the
    // zoom the user sees.
    run(steps.setAllScrollBarValues);
    run(steps.refreshMultiCellSymbolPictures);
    // The steps above run even when nothing was edited; only the modified mark depends on the
    // flag.
    if (values.changed) run(steps.markDiagramModified);
}

} // namespace relaywright
