/*
 * Empties what the engine holds about the old diagram and builds a new one from a settings record.
 * CreateNewDiagram leads: it may ask to save, resets search, test tools and zoom, sets the size,
 * clears the tables, and then adds text styles, system symbols, power points, layers, template and
 * legend in that order. The clearing must come before the building, because the symbols and fonts
 * go into the tables it empties. Window work goes through optional callbacks, and the modified
 * mark and undo history are reset near the end, after the content is in place.
 */
#include "app/editing/new_diagram.h"

#include "app/circuit/panel_buttons_window.h"
#include "app/circuit/script_list.h"
#include "app/circuit/sound_effects.h"
#include "app/circuit/sound_volume_window.h"
#include "app/editing/diagram_spacing.h"
#include "app/editing/find_text.h"
#include "app/editing/fonts.h"
#include "app/editing/library_loading.h"
#include "app/editing/undo_service.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/files/service_calls.h"
#include "app/files/temp_files.h"
#include "app/help/active_help.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

namespace relaywright {
namespace {

// Shared by the whole program through the two access functions below; clearing a diagram puts it
// back to 1.
int32_t loginState = 1;

constexpr const char* kSystemLibrary = "SYS_LIB.SLB";
constexpr int32_t kLastSystemSymbol = 10;
constexpr int32_t kRungNumberSymbol = 11;
constexpr int32_t kRungNumberClassType = 12;
constexpr int32_t kDefaultTextSize = 8;
constexpr int32_t kAccessModePermission = 10;

// The engine hands back a string from its set calls as well, and that string has to be released
// through the engine's own function.
void freeText(char* text) { RW16_FREESTRING(text); }

void resetProjectAccess()
{
    freeText(ACCESSPASSWORD(kSetOperation, 1, ""));
    freeText(ACCESSPASSWORD(kSetOperation, 2, ""));
    freeText(ACCESSPASSWORD(kSetOperation, 0, "0"));
    // Covers flags 0 to 9; flag 10, the access mode, is reset separately in CreateNewDiagram, so
    // ClearDiagramData alone leaves it as it was.
    for (int32_t flag : {0, 1, 2, 3, 4, 9, 5, 6, 7, 8}) ACCESSPERMISSIONFLAG(kSetOperation, flag, 0);
    freeText(ACCESSOWNERINFORMATION(kSetOperation, ""));
    loginState = 1;
}

void emptyDiagramTables()
{
    // The last argument of the two-argument sizing calls is 0 here, where the paste code passes 1
    // to append to a table and keep its entries.
    SIZELADDRAWARRAY(0, 0);
    SIZELADDRAWPTRSARRAY(0, 0);
    SIZELADSYMBOLARRAY(0, 0);
    SIZEDESCRIPTIONTEXTARRAY(0);
    SIZEWIREIDTEXTARRAY(0);
    SIZEIDBOXTEXTARRAY(0);
    SIZEPOWERPOINTARRAY(0);
    SIZEXFMRARRAY(0);
    SIZELADASSIGNMENTARRAY(0, 0);
    SIZELADASSIGNMENTPTRSARRAY(0, 0);
    SIZECOMMONPOINTARRAY(0, 0);
    SIZECOMMONPOINTPTRARRAY(0, 0);
    for (int32_t type = 0; type <= 1; ++type) {
        SIZELADGROUPARRAY(type, 0, 0);
        SIZELADGROUPPTRSARRAY(type, 0, 0);
    }
    // Unlike the tables around it, this one is given an upper index of 19 and not 0.
    SIZEPANELBUTTONASSIGNMENTARRAY(19);
    SIZEFONTTABLEARRAY(0);
    for (int32_t set = 0; set <= 1; ++set) {
        SIZEDRAWINGOBJECTARRAY(set, 0);
        SIZEDRAWINGTEXTARRAY(set, 0, 0);
    }
    SIZEMULTICELLSYMBOLARRAY(0, 0);
    SIZEMULTICELLSYMBOLOBJECTINFOARRAY(0, 0);
    rw::ScriptStep noStep{};
    ACCESSSIMULATIONSCRIPTARRAY(1, 0, noStep);
}

void clearHighlightGroups()
{
    for (int32_t entry = 0; entry <= 2; ++entry) {
        SETGLBHIGHLIGHTGROUPPTR(entry, 0);
        SETGLBHIGHLIGHTGROUPTYPES(entry, 0);
    }
}

void clearLabelDocument()
{
    rw::WireLabelPage page{};
    rw::le::storeText(reinterpret_cast<uint8_t*>(page.TemplateName), "", sizeof page.TemplateName);
    ACCESSLABELDOCUMENT(kSetOperation, page);
    rw::WIRENUMBERLABELCOUNT none{};
    ACCESSWIRENUMBERLABELCOUNTARRAY(-1, 0, none);
}

void resetTroubleshootingItems()
{
    for (int32_t probe = 0; probe <= 1; ++probe) {
        int32_t v[5] = {};
        ACCESSPROBE(1, probe, v[0], v[1], v[2], v[3], v[4]);
    }
    for (int32_t clip = 1; clip <= 4; ++clip) {
        int32_t v[5] = {};
        ACCESSJUMPER(1, clip, v[0], v[1], v[2], v[3], v[4]);
    }
}

void clearSearch()
{
    char empty[1] = {'\0'};
    rw::SEARCHHIT hit{};
    ACCESSSEARCH(0, empty, 0, hit);
    // The shown count is refreshed after the engine's search has been emptied.
    UpdateFindResultCount();
}

void zoomWindowsToOne()
{
    for (int32_t window = 0; window <= 1; ++window) SETSCREENZOOMVALUE(window, 1.0f);
}

void setDefaultTextStyles()
{
    rw::FONTOPTIONS style{};
    // The style needs a font index, so the default font is added to the table first; this has to
    // run after the font table was emptied, or the index would refer to an entry that is gone.
    style.FontIndex = ADDFONTNAMETOFONTTABLE(DefaultFontName().c_str());
    style.FontSize = kDefaultTextSize;
    // Measured once the font and size are set; the same measured style then goes to three kinds of
    // text, at zoom 100 and in both windows.
    MeasureTextStyle(style);
    SETDLLDESCRIPTIONZOOM100STRUCTURE(style);
    SETDLLWIREIDZOOM100STRUCTURE(style);
    SETDLLTERMINALIDZOOM100STRUCTURE(style);
    for (int32_t window = 0; window <= 1; ++window) {
        SETDLLDESCRIPTIONSTRUCTURE(window, style);
        SETDLLWIREIDSTRUCTURE(window, style);
        SETDLLTERMINALIDSTRUCTURE(window, style);
    }
}

// Symbol numbers start at 1, so 0 can mean that no loaded symbol has the class type.
int32_t firstSymbolOfClassType(int32_t classType)
{
    for (int32_t n = 1; n <= GETUBLADSYMBOL(); ++n) {
        rw::LADSYMBOL symbol{};
        GETLADSYMBOLSTRUCTURE(n, symbol);
        if (symbol.ClassType == classType) return n;
    }
    return 0;
}

void placeSymbol(int32_t rung, int32_t plane, int32_t column, int32_t symbol)
{
    rw::LADINDEX cell{};
    // The cell is read, changed in two fields and written back, which leaves its other fields as
    // they were.
    GETLADINDEX(rung, plane, column, cell);
    cell.SymbolCode = symbol;
    cell.Enabled = 1;
    SETLADINDEX(rung, plane, column, cell);
}

// Rung numbers down column 1 until a cell already holds a symbol.
void placeRungNumbers(int32_t rungs)
{
    // Looked up by class type and not by its library index, as the number in the table depends on
    // what was loaded. If the symbol did not load, no rung number is placed.
    const int32_t symbol = firstSymbolOfClassType(kRungNumberClassType);
    if (symbol == 0) return;
    for (int32_t rung = 1; rung <= rungs; ++rung) {
        if (GETLADINDEXSYMBOLPTR(rung, kHorizontalPlane, 1) != 0) break;
        placeSymbol(rung, kHorizontalPlane, 1, symbol);
    }
    SETRUNGUSAGEARRAY(0, 0);
}

// Symbols 1..10 of the system library, and 11 (the rung number) when asked.
int32_t loadSystemSymbols(bool withRungNumber, const NewDiagramContext& context)
{
    const std::string folder = JoinPath(context.dataFolder, "Library");
    const int32_t last = withRungNumber ? kRungNumberSymbol : kLastSystemSymbol;
    int32_t loaded = 0;
    for (int32_t index = 1; index <= last; ++index) {
        int32_t newIndex = 0;
        // A result of 0 counts as loaded; a symbol that fails is passed over and the next one is
        // still tried.
        if (LoadSymbolFromLibrary(folder, kSystemLibrary, index, newIndex, false) == 0) ++loaded;
    }
    return loaded;
}

void placePowerPoints(const ProjectTemplateRecord& settings, int32_t column, const NewDiagramContext& context)
{
    if (settings.PowerType == 0) return;
    // Without the window step, as in a headless run, wire style 1 is used.
    const int32_t wireStyle = context.windows.selectedWireStyle ? context.windows.selectedWireStyle() : 1;
    int32_t firstRung = 0, firstColumn = 0;
    SETPOWERPOINTS(settings.PowerType, wireStyle, 1, column, nullptr, -1, -1, firstRung, firstColumn);
}

void setLayers(const NewDiagramContext& context)
{
    callIfSet(context.windows.showDefaultLayers);
    SETGLBDISPLAYGRIDLAYER(1);
    SETGLBDISPLAYOUTLINES();
    SETGLBDISPLAYDRAWINGLAYER(1);
    SETGLBDISPLAYDRAWINGLAYERLOCK(0);
    SETGLBDISPLAYGRIDLAYERLOCK(0);
}

// A bare name is taken from `folder` under the data folder.
std::string dataPath(const std::string& name, const char* folder, const NewDiagramContext& context)
{
    // A name with a slash or backslash is used as it stands; a bare "a.dat" with folder
    // "Templates" becomes Templates/a.dat below the data folder.
    if (name.find_first_of("/\\") != std::string::npos) return name;
    return JoinPath(JoinPath(context.dataFolder, folder), name);
}

void pasteTemplate(ProjectTemplateRecord& settings, const NewDiagramContext& context)
{
    const std::string name = rw::le::trim(settings.DiagramTemplateFile);
    if (name.empty()) return;
    const auto& paste = context.windows.pasteDiagramTemplate;
    // The name is blanked when the step is not set or answers -1, so the settings never name a
    // template that was not pasted.
    if (!paste || paste(dataPath(name, "Templates", context)) == -1) settings.DiagramTemplateFile.clear();
}

void loadLegend(ProjectTemplateRecord& settings, const NewDiagramContext& context)
{
    const std::string name = rw::le::trim(settings.LegendFileName);
    if (name.empty()) return;
    LegendSizes sizes;
    const auto& load = context.windows.loadLegendFile;
    // On failure the legend sizes keep the zeros that ClearLegendData stored.
    if (!load || !load(dataPath(name, "Legends", context), sizes)) {
        settings.LegendFileName.clear();
        return;
    }
    // The loader returns the values in the order 3, 4, 1, 2.
    constexpr int32_t kSizeSlot[] = {3, 4, 1, 2};
    // Value 0 goes to slot 3, value 1 to slot 4, value 2 to slot 1 and value 3 to slot 2.
    for (size_t i = 0; i < sizes.values.size(); ++i) ACCESSLEGENDSIZE(kSetOperation, kSizeSlot[i], sizes.values[i]);
}

} // namespace

std::string GetBitmapTempFileName(int32_t n) { return "bitmap_" + std::to_string(n) + ".tmp"; }

int32_t ProjectLoginState() { return loginState; }
void SetProjectLoginState(int32_t state) { loginState = state; }

void ClearLegendData(const NewDiagramContext& context)
{
    DeleteAllBitmapTempFiles(context.tempFolder);
    DELETEALLBITMAPOBJECTBITMAPS();
    SIZEDLLBITMAPOBJECTARRAY(9);
    SIZELEGENDOBJECTARRAY(0);
    SIZELEGENDTEXTARRAY(0);
    SIZELEGENDFONTTABLEARRAY(0);
    for (int32_t which = 1; which <= 4; ++which) ACCESSLEGENDSIZE(kSetOperation, which, 0);
}

void ClearDiagramData(const NewDiagramContext& context)
{
    resetProjectAccess();
    clearHighlightGroups();
    emptyDiagramTables();
    scriptList().Clear(); // the script emptied with the tables
    ClearLegendData(context);
    clearLabelDocument();
    // The font table was emptied above, so the default font is added again as its first entry.
    ADDFONTNAMETOFONTTABLE(DefaultFontName().c_str());
}

int32_t CreateNewDiagram(ProjectTemplateRecord& settings, const std::string& /*name*/, bool ask,
                         const NewDiagramContext& context)
{
    const NewDiagramWindowSteps& windows = context.windows;
    // Asked before anything is touched, so a cancel leaves the open diagram whole.
    if (ask && windows.promptToSaveChanges && windows.promptToSaveChanges() == -1) return -1;
    callIfSet(windows.setBusyCursor, true);
    callIfSet(windows.clearTroubleshootingState);
    ACCESSPERMISSIONFLAG(kSetOperation, kAccessModePermission, 0);
    clearSearch();
    resetTroubleshootingItems();
    zoomWindowsToOne();
    callIfSet(windows.resetInterface);
    ShowActiveHelpTopic(GETACTIVEHELPID(kIntroductionHelp, 0, 0, 0, 0));

    rw::DIAGRAMSIZE size{static_cast<int16_t>(settings.Rungs), static_cast<int16_t>(settings.Columns)};
    SETDLLDIAGRAMSIZESTRUCTURE(size);
    ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(kSetOperation, settings.TextLayout);
    SIZERUNGUSAGEARRAY();
    ClearDiagramData(context);
    SetDiagramSize(settings.Rungs, settings.Columns);
    setDefaultTextStyles();
    // The settings hold the spacing above the minimum. Halves round to the even number, so 2.5
    // adds 2 and 3.5 adds 4 to kMinimum.
    SetDiagramSpacing(rw::roundHalfEven(settings.HorizontalSpacing) + spacing::kMinimum,
                      rw::roundHalfEven(settings.VerticalSpacing) + spacing::kMinimum);
    callIfSet(windows.resizeDiagramWindows);

    const bool rungNumbers = settings.IncludeRungNumbers != 0;
    loadSystemSymbols(rungNumbers, context);
    if (rungNumbers) placeRungNumbers(settings.Rungs);
    // Rung numbers fill column 1, so the power points move to column 2 when they are wanted.
    placePowerPoints(settings, rungNumbers ? 2 : 1, context);
    callIfSet(windows.resetScrollBars);
    setLayers(context);
    pasteTemplate(settings, context);
    loadLegend(settings, context);
    // Comes after the template and legend, so the documents are set up from settings whose
    // unreadable file names are already blank.
    callIfSet(windows.setUpDocuments, settings);

    SETRUNGUSAGEARRAY(0, 0);
    // Reset after the build, so that nothing done while building counts as a change or can be
    // undone.
    ResetDiagramModified();
    ResetUndoRedo();
    callIfSet(windows.resetTextToolDefaults);
    WriteSoundEffectChannels(settings.SoundChannels);
    UpdateVolumeControlSettings();
    SETGLBPOWERSWITCH(0);
    zoomWindowsToOne();
    RefreshPanelButtonCaptions();
    callIfSet(windows.refreshControls);
    callIfSet(windows.setBusyCursor, false);
    return 0;
}

} // namespace relaywright
