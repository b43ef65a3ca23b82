/*
 * Works out, as plain functions without state of their own, what a file browser shows and accepts.
 * A mode number, or a set of custom settings, becomes a settings record whose filter text is split
 * into file types; a type's extension then serves to pick the start type and to build the list's
 * name pattern. A second group judges the typed name: which listed file it means, whether accept
 * is possible, which extension it gains and which question or message is put to the user. The last
 * group turns a client size and two stored bar positions into boxes, applying the same limits that
 * bound those positions.
 */
#include "app/options/file_browser_rules.h"
#include "app/files/paths.h"
#include "app/text/qt_text.h"

#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <array>

namespace relaywright {

namespace {

constexpr int32_t kSaveFlags = 6;    // 0x2 with the unused 0x4
constexpr int32_t kOpenFlags = 4100; // 0x1000 with the unused 0x4
// The leading "|" lets this be appended straight to another filter. Its type text ends in "*.*]",
// so the type's extension comes out as "*", the value nameFilterOf and applyDefaultExtension treat
// specially.
constexpr std::string_view kAllFiles = "|All Files [*.*]|*.*";

// One built-in mode as literals, so that the table can be constexpr. The flags have no column
// because flagsOfKind derives them from the kind.
struct ModeRow {
    int32_t mode;
    const char* caption;
    const char* filter; // without the "All Files" type
    const char* startType;
    const char* defaultExt;
    int32_t kind;
    bool preview;
    bool allFiles;
};

constexpr const char* kLegendTypes = "Legend Files [*.LEG]|*.LEG";
constexpr const char* kDocumentTypes = "Document Files [*.DOC]|*.DOC";
constexpr const char* kTemplateTypes = "Template Files [*.TPL]|*.TPL";
constexpr const char* kLogTypes = "Text Files [*.LOG]|*.LOG";

// Every built-in mode but 1 and 34, whose diagram type follows the option.
constexpr std::array kModeRows{
    ModeRow{3, " Save Legend File", kLegendTypes, "LEG", "LEG", kBrowserSave, false, true},
    ModeRow{5, " Select A Legend File", kLegendTypes, "LEG", "LEG", kBrowserOpen, true, true},
    ModeRow{8, " Save Document File", kDocumentTypes, "DOC", "DOC", kBrowserSave, false, true},
    ModeRow{9, " Open A Document File", kDocumentTypes, "DOC", "DOC", kBrowserOpen, false, true},
    ModeRow{10, " Save Picture File",
            "Bitmap Files [*.BMP]|*.BMP|Metafile Files [*.WMF]|*.WMF|Icon Files [*.ICO]|*.ICO", "", "", kBrowserSave,
            false, true},
    ModeRow{11, " Load A Picture File",
            "Image Files [*.JPG]|*.JPG|Bitmap Files [*.BMP]|*.BMP|Metafile Files [*.WMF]|*.WMF|Icon Files[*.ICO]|*.ICO",
            "JPG", "", kBrowserOpen, false, true},
    ModeRow{12, " Save Template File", kTemplateTypes, "TPL", "TPL", kBrowserSave, false, true},
    ModeRow{13, " Load A Template File", kTemplateTypes, "TPL", "TPL", kBrowserOpen, true, true},
    ModeRow{14, " Export To Rich Text File", "Rich Text Files [*.RTF]|*.RTF", "RTF", "RTF", kBrowserSave, false, true},
    ModeRow{15, " Save PDF File", "Adobe PDF Files [*.PDF]|*.PDF", "PDF", "PDF", kBrowserSave, false, false},
    ModeRow{20, " Save Bitmap File", "Bitmap Files [*.BMP]|*.BMP", "BMP", "BMP", kBrowserSave, false, true},
    ModeRow{21, " Save Log File", kLogTypes, "LOG", "LOG", kBrowserSave, false, true},
    ModeRow{22, " Open Log File", kLogTypes, "LOG", "LOG", kBrowserOpen, false, true},
    ModeRow{26, " Load PLC I/O Module", "PLC I/O Files [*.PIO]|*.PIO", "PIO", "PIO", kBrowserOpen, true, true},
    ModeRow{27, " Load Terminal Strip", "Terminal Strip Files [*.TIO]|*.TIO", "TIO", "TIO", kBrowserOpen, true, true},
    ModeRow{28, " Load Variable Speed Drive", "Variable Speed Drive Files [*.VIO]|*.VIO", "VIO", "VIO", kBrowserOpen,
            true, true},
    ModeRow{29, " Load Soft Starter", "Soft Starter Files [*.SIO]|*.SIO", "SIO", "SIO", kBrowserOpen, true, true},
    ModeRow{30, " Load A Symbol Library File", "Library Files [*.SLB]|*.SLB", "SLB", "SLB", kBrowserOpen, false,
            false},
    ModeRow{39, " Save JPG File", "JPG Files [*.JPG]|*.JPG", "JPG", "JPG", kBrowserSave, false, true},
    ModeRow{40, " Save BMP File", "BMP Files [*.BMP]|*.BMP", "BMP", "BMP", kBrowserSave, false, true},
    ModeRow{41, " Save GIF File", "GIF Files [*.GIF]|*.GIF", "GIF", "GIF", kBrowserSave, false, true},
    ModeRow{42, " Save EMF File", "EMF Files [*.EMF]|*.EMF", "EMF", "EMF", kBrowserSave, false, true},
    ModeRow{43, " Save PNG File", "PNG Files [*.PNG]|*.PNG", "PNG", "PNG", kBrowserSave, false, true},
    ModeRow{44, " Save TGA File", "TGA Files [*.TGA]|*.TGA", "TGA", "TGA", kBrowserSave, false, true},
    ModeRow{45, " Save TIF File", "TIF Files [*.TIF]|*.TIF", "TIF", "TIF", kBrowserSave, false, true},
    ModeRow{46, " Save DXF File", "DXF Files [*.DXF]|*.DXF", "DXF", "DXF", kBrowserSave, false, true},
};

int32_t flagsOfKind(int32_t kind) { return kind == kBrowserSave ? kSaveFlags : kOpenFlags; }

// A text without a point is returned whole, so callers may pass a bare extension as well as a
// name: "LEG" and "plan.LEG" both give "LEG". A text ending in a point gives an empty result.
std::string afterLastPoint(std::string_view text)
{
    const size_t point = text.rfind('.');
    return std::string(point == std::string_view::npos ? text : text.substr(point + 1));
}

} // namespace

// The two project modes are built here because their filter depends on an option; the others come
// from the table, where a mode without a row gives nullopt.
std::optional<BrowserModeSettings> builtInBrowserMode(int32_t mode, std::string_view diagramExtension)
{
    if (mode == browsermode::kSaveProject || mode == browsermode::kOpenProject) {
        std::string extension = rw::le::trim(diagramExtension);
        if (extension.empty()) extension = "LAD";
        const bool save = mode == browsermode::kSaveProject;
        const int32_t kind = save ? kBrowserSave : kBrowserOpen;
        return BrowserModeSettings{save ? " Save Project" : " Load A Project",
                                   "Diagram Files [*." + extension + "]|*." + extension + std::string(kAllFiles),
                                   "LAD",
                                   "LAD",
                                   kind,
                                   flagsOfKind(kind),
                                   !save};
    }
    const auto row = std::find_if(kModeRows.begin(), kModeRows.end(), [mode](const ModeRow& r) { return r.mode == mode; });
    if (row == kModeRows.end()) return std::nullopt;
    // The "All Files" type is added here rather than in the rows; the PDF and symbol library rows
    // go without it.
    return BrowserModeSettings{row->caption,
                               std::string(row->filter) + (row->allFiles ? std::string(kAllFiles) : std::string()),
                               row->startType,
                               row->defaultExt,
                               row->kind,
                               flagsOfKind(row->kind),
                               row->preview};
}

// Unlike the built-in modes, the flags are taken as given and not derived from the dialog type,
// and there is no preview. With "*" the start type stays "*", so an "All Files" type can still be
// selected while no default extension is set.
BrowserModeSettings customBrowserMode(const BrowserCustomSettings& custom)
{
    const std::string start = rw::le::trim(custom.defaultFilter);
    return BrowserModeSettings{custom.caption,     custom.filterString, start,
                               start == "*" ? "" : start, custom.dialogType, custom.flags,
                               false};
}

std::string fileTypeExtension(std::string_view typeText)
{
    // "Icon Files[*.ICO]" is cut to "ICO]" and then to "ICO". A text without a bracket keeps
    // everything after its last point.
    std::string extension = afterLastPoint(typeText);
    const size_t bracket = extension.find(']');
    if (bracket != std::string::npos) extension.erase(bracket);
    return rw::le::trim(extension);
}

std::vector<FileType> LoadFileTypes(std::string_view filter)
{
    std::vector<FileType> types;
    if (filter.empty()) return types;
    size_t start = 0;
    for (int piece = 0;; ++piece) {
        const size_t bar = filter.find('|', start);
        // For the last piece the count passed is npos, which takes the rest of the text. After a
        // final "|" start equals the filter's length, which substr allows, and the piece is empty.
        const std::string_view text = filter.substr(start, bar == std::string_view::npos ? bar : bar - start);
        if (piece % 2 == 0) types.push_back({std::string(text), fileTypeExtension(text)});
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return types;
}

int32_t SelectFileType(const std::vector<FileType>& types, std::string_view extensionOrName)
{
    // Without this check a blank text would match a type whose extension is empty.
    if (rw::le::trim(extensionOrName).empty()) return -1;
    const std::string wanted = rw::codepage::toUpper(afterLastPoint(extensionOrName));
    for (size_t i = 0; i < types.size(); ++i)
        if (rw::codepage::toUpper(types[i].extension) == wanted) return static_cast<int32_t>(i);
    return -1;
}

std::string filePatternOf(std::string_view extension) { return "*." + std::string(extension); }

std::string nameFilterOf(std::string_view extension)
{
    return extension == "*" ? std::string("*") : filePatternOf(extension);
}

std::optional<int32_t> findListedFile(std::string_view text, int32_t count,
                                      const std::function<std::string(int32_t)>& nameAt)
{
    // Only leading spaces are dropped from the typed text, while listed names are trimmed, so a
    // typed trailing space keeps a name from matching.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view wanted = text.substr(first);
    std::optional<int32_t> found;
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = rw::le::trim(nameAt(i));
        if (!rw::codepage::equalsNoCase(name, wanted)) continue;
        // An exact match ends the search; a match in another case is only remembered, since an
        // exact one may follow. With "A.LAD" and "a.lad" listed, typing "a.lad" remembers 0 and
        // returns 1.
        if (name == wanted) return i;
        if (!found) found = i;
    }
    return found;
}

// When only folders are shown the name plays no part. When only listed files are accepted, a typed
// name needs a selected file beside it, even if an empty result is allowed; that permission covers
// only the blank name.
bool okButtonEnabled(const OkButtonInputs& in)
{
    if (in.displayItems == kShowFoldersOnly) return in.folderSelected;
    if (in.flags & kBrowserListedFileOnly)
        return (in.selectedFiles > 0 && !in.nameBlank) || (in.canReturnEmpty && in.nameBlank);
    return in.canReturnEmpty || !in.nameBlank;
}

std::string applyDefaultExtension(std::string_view name, std::string_view defaultExt, bool mustUse)
{
    std::string result(name);
    if (defaultExt.empty() || defaultExt == "*" || rw::le::trim(name).empty()) return result;
    // With "LAD", "motor" becomes "motor.LAD" in either case, while "motor.v2" becomes
    // "motor.v2.LAD" only with mustUse. A name that gains no extension is returned with its
    // spaces; one that does is trimmed first.
    const bool noPoint = rw::le::trim(name).find('.') == std::string::npos;
    const bool missing = mustUse && result.find(defaultExt) == std::string::npos;
    if (noPoint || missing) result = rw::le::trim(result) + "." + std::string(defaultExt);
    return result;
}

std::string overwriteQuestion(std::string_view path)
{
    return "The file '" + std::string(path) + "' already exists.\r\n\r\nDo you wish to overwrite this file?";
}

std::string invalidFileNameMessage(std::string_view name)
{
    return "The name '" + std::string(name) +
           "' cannot be used as a file name.\r\n\r\nA file name may not be longer than 255 characters and may not "
           "contain any of the characters \\ / : * ? \" < > |.";
}

// The result is a QString, unlike the other messages, because it quotes a name that a code-page
// text cannot hold.
std::optional<QString> unholdableNameMessage(const QString& folder, const QString& name)
{
    if (!holdsAllOf(folder))
        return QStringLiteral("The folder '%1' cannot be used.").arg(folder) + unholdableNameReason();
    if (!holdsAllOf(name))
        return QStringLiteral("The name '%1' cannot be used as a file name.").arg(name) + unholdableNameReason();
    return std::nullopt;
}

std::string moveToTrashQuestion(const std::vector<std::string>& names)
{
    // The name is read only when there is exactly one, so an empty list is harmless here and reads
    // "these 0 items".
    const std::string what = names.size() == 1 ? "'" + names.front() + "'"
                                               : "these " + std::to_string(names.size()) + " items";
    return "Do you wish to move " + what + " to the trash?";
}

int horizontalBarTopLimit() { return kPaneTop + 75; }

int horizontalBarBottomLimit(int clientHeight)
{
    // Follows the spacing layOutBrowser uses from the bottom up, plus room for the list; a change
    // to the gaps there belongs here too. At a height of 600 this gives 390 and the other limit
    // 375, so 375 is returned.
    const int belowBars = clientHeight - kBrowserButtonHeight - 15 - kTypeBarHeight - 20 - kTypeBarHeight - 5 - 75;
    // The window's frame adds kFrameHeightAllowance (25) below the client top.
    const int aboveWindowBottom = clientHeight + 25 - 250;
    return std::min(belowBars, aboveWindowBottom);
}

int defaultHorizontalBarTop(int clientHeight)
{
    return (horizontalBarTopLimit() + horizontalBarBottomLimit(clientHeight)) / 2;
}

BrowserLayout layOutBrowser(const BrowserLayoutInput& in)
{
    BrowserLayout out;
    out.dividerPosition = in.dividerPosition;
    // Keeps the space right of the divider when the window narrows: a stored 650 in a width of 700
    // becomes 600. The rule also applies while the divider is parked, and the result is handed
    // back as the position to store.
    if (in.width < out.dividerPosition + kPreviewRightSpace) out.dividerPosition = in.width - kPreviewRightSpace;
    // The top limit is applied last, so it wins in a window too short for both: below a height of
    // 310 the bottom limit falls under 85.
    out.dividerTop = std::max(horizontalBarTopLimit(), std::min(in.dividerTop, horizontalBarBottomLimit(in.height)));

    const int buttonsTop = in.height - 15 - kBrowserButtonHeight;
    const int buttonsLeft = (in.width - (2 * kBrowserButtonWidth + 15)) / 2;
    out.accept = {buttonsLeft, buttonsTop, kBrowserButtonWidth, kBrowserButtonHeight};
    out.cancel = {buttonsLeft + kBrowserButtonWidth + 15, buttonsTop, kBrowserButtonWidth, kBrowserButtonHeight};

    int paneLeft = kPaneTop, paneWidth = in.width - 2 * kPaneTop;
    int barLeft = 16, barWidth = in.width - 2 * 16;
    if (in.preview) {
        // Parking moves only the drawn divider to the right edge; out.dividerPosition keeps the
        // open position, so it can be opened there again.
        const int dividerLeft = in.parked ? in.width - kPreviewDividerWidth : out.dividerPosition;
        out.divider = {dividerLeft, 0, kPreviewDividerWidth, buttonsTop - 19};
        paneLeft = 9;
        paneWidth = dividerLeft - 18;
        barWidth = dividerLeft - 32 - barLeft;
        // The preview starts on the divider's last pixel column, so the two overlap by one.
        // Parked, that leaves a preview one pixel wide.
        const int previewLeft = dividerLeft + kPreviewDividerWidth - 1;
        out.preview = {previewLeft, 0, std::max(0, in.width - previewLeft), out.divider.height};
        out.line = {0, out.divider.bottom(), in.width, 1};
    }

    // The bars are stacked upward from the buttons. At a height of 600 the buttons start at 560,
    // the name bar at 505 and the type bar at 465, and the list ends at 460.
    out.nameBar = {barLeft, buttonsTop - 20 - kTypeBarHeight, barWidth, kTypeBarHeight};
    out.typeBar = {barLeft, out.nameBar.y - 5 - kTypeBarHeight, barWidth, kTypeBarHeight};
    const int listBottom = out.typeBar.y - 5;
    switch (in.displayItems) {
    case kShowFoldersOnly:
        // The tree also takes the room of the type and name bars, whose boxes are still filled in.
        // The list and the horizontal bar keep empty boxes.
        out.tree = {paneLeft, kPaneTop, paneWidth, buttonsTop - 20 - kPaneTop};
        break;
    case kShowFilesOnly:
        out.list = {paneLeft, kPaneTop, paneWidth, listBottom - kPaneTop};
        break;
    default: {
        // Tree, bar and list touch without gaps: with the bar at 230, the tree spans 10 to 230,
        // the bar 230 to 235, and the list starts at 235.
        const int listTop = out.dividerTop + kHorizontalBarHeight;
        out.tree = {paneLeft, kPaneTop, paneWidth, out.dividerTop - kPaneTop};
        out.bar = {paneLeft, out.dividerTop, paneWidth, kHorizontalBarHeight};
        out.list = {paneLeft, listTop, paneWidth, listBottom - listTop};
        break;
    }
    }
    return out;
}

int draggedDividerPosition(int mouseX, int grabOffset, int clientWidth)
{
    // Subtracting the grab offset keeps the divider from jumping to the mouse. The right-hand
    // space is applied last and beats the least position: in a client 450 wide the result is at
    // most 350, not 400.
    return std::min(std::max(mouseX - grabOffset, kPreviewDividerLeast), clientWidth - kPreviewRightSpace);
}

} // namespace relaywright
