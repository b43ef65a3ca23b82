#include "app/options/preview_drawing.h"

#include "app/colours/colour_schemes.h"
#include "app/controls/command_bar_services.h"
#include "app/dialogs/message_box.h"
#include "app/display/window_zoom.h"
#include "app/editing/copy_data_file.h"
#include "app/editing/diagram_templates.h"
#include "app/editing/fonts.h"
#include "app/editing/new_diagram.h"
#include "app/editing/project_template.h"
#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/project/diagram_loading.h"
#include "app/project/legend_files.h"
#include "app/records/colour_scheme_record.h"
#include "app/records/engine_codes.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/user/standard_windows.h"
#include "platform/user/user.h"
#include "shared/file_header.h"
#include "shared/le_codec.h"
#include "shared/multicell_data_file.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>

namespace relaywright {
namespace {

// A legend's drawing is cut at this side (a preview shows no more).
constexpr int kLargestDrawingSide = 8192;
constexpr int32_t kHighlightedAreaValues = 38;
constexpr int32_t kFirstWindow = 0;
constexpr int32_t kSystemSymbols = 10;
constexpr int kSymbolGrid = 31;
constexpr int kSymbolGap = 12;
constexpr const char* kPageCountText = "< Page Count >";

// The messages of a preview: collected while `collecting`, answered unseen.
struct MessageSink {
    bool collecting = false;
    std::vector<std::string> collected;
};
MessageSink& messageSink()
{
    static MessageSink sink;
    return sink;
}

// The preview helper has no command bars: what its new diagrams and pastes
// ask of them (the interface refresh, the Cut and Copy buttons) does nothing.
void installNoCommandBars()
{
    constexpr auto nothing = [](auto&&...) {};
    CommandBarServices& s = commandBarServices();
    s.updateInterfaceState = nothing;
    s.apply = nothing;
    s.runMenuCommand = nothing;
    s.setCutCopyButtonsEnabled = nothing;
    s.showPictureButton = nothing;
    s.pressLayerButton = nothing;
}

ProgramMessageAnswer answerUnseen(const ProgramMessage& message)
{
    MessageSink& sink = messageSink();
    if (sink.collecting && std::find(sink.collected.begin(), sink.collected.end(), message.text) == sink.collected.end())
        sink.collected.push_back(message.text);
    int32_t result = messageDefaultResult(message.flags);
    if (const auto set = messageButtonSet(message.flags))
        for (const MessageButton& button : set->buttons)
            if (button.result == msgbox::kResultCancel) result = msgbox::kResultCancel;
    return {result, message.checkValue};
}

// The file's header, when it has one of the program's.
std::optional<rw::FileHeader> readHeader(const std::string& path)
{
    std::ifstream in(toFileSystemPath(path), std::ios::binary);
    std::array<uint8_t, rw::FileHeader::kSize> bytes{};
    if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return std::nullopt;
    std::optional<rw::FileHeader> header = rw::FileHeader::decode(bytes);
    if (!header || header->tag != rw::kFileTag) return std::nullopt;
    return header;
}

// The drawing scaled down (never up) into a white box of the request's size, centred.
QImage fittedToBox(const QImage& drawing, const PreviewRequest& request)
{
    QImage box(request.width, request.height, QImage::Format_RGB32);
    box.fill(Qt::white);
    if (drawing.isNull()) return box;
    const QImage shown = drawing.width() > request.width || drawing.height() > request.height
                             ? drawing.scaled(request.width, request.height, Qt::KeepAspectRatio,
                                              Qt::SmoothTransformation)
                             : drawing;
    QPainter painter(&box);
    painter.drawImage((request.width - shown.width()) / 2, (request.height - shown.height()) / 2, shown);
    return box;
}

// A white drawing surface of `size` and its device context.
class Canvas {
public:
    explicit Canvas(QSize size)
    {
        QImage white(size, QImage::Format_RGB32);
        white.fill(Qt::white);
        bitmap_ = gdi::CreateBitmapFromImage(white);
        dc_ = gdi::CreateCompatibleDC(0);
        previous_ = gdi::SelectObject(dc_, bitmap_);
        gdi::SetBkMode(dc_, gdi::TRANSPARENT);
    }
    ~Canvas()
    {
        gdi::SelectObject(dc_, previous_);
        gdi::DeleteDC(dc_);
        gdi::DeleteObject(bitmap_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int32_t dc() const { return static_cast<int32_t>(dc_); }
    QImage image() const
    {
        const QImage* pixels = gdi::BitmapImage(bitmap_);
        return pixels ? pixels->copy() : QImage();
    }

private:
    gdi::HBITMAP bitmap_ = 0;
    gdi::HDC dc_ = 0;
    gdi::HGDIOBJ previous_ = 0;
};

// The diagram in window 0 at the zoom that fits it into the box, but never
// below the smallest zoom the diagram windows take: a diagram too big for the
// box at that zoom shows its top left (the engine draws only the cells in the
// window, so the time stays that of a window, whatever the diagram's size).
QImage drawDiagram(const PreviewRequest& request)
{
    SETGLBDISPLAYGRIDLAYER(1);
    SETGLBDISPLAYDRAWINGLAYER(1);
    RESETGLBDISPLAYOUTLINES();
    SETSCREENZOOMVALUE(kFirstWindow, 1.0f);
    const double width = GETDISPLAYTOTALSIZEX(kFirstWindow), height = GETDISPLAYTOTALSIZEY(kFirstWindow);
    if (width <= 0 || height <= 0) return {};
    const float fit = static_cast<float>(std::min(request.width / width, request.height / height));
    SETSCREENZOOMVALUE(kFirstWindow, std::clamp(fit, kZoomMinimum, 1.0f));
    const QSize size(std::clamp(GETDISPLAYTOTALSIZEX(kFirstWindow), 1, request.width),
                     std::clamp(GETDISPLAYTOTALSIZEY(kFirstWindow), 1, request.height));

    auto surface = std::make_shared<user::SurfaceWindow>(size);
    const user::HWND window = user::RegisterWindow(surface);
    user::BackBuffer buffer = user::CreateBackBuffer(window);
    SETDLLPICTUREBOXARRAY(kFirstWindow, user::GetDC(window), window, size.width(), size.height());
    SETDLLBITMAPARRAY(kFirstWindow, rw::DisplayBitmap{buffer.bitmap, buffer.dc, buffer.previous});
    SETDLLVSCROLLGLOBALS(0, kFirstWindow);
    SETDLLHSCROLLGLOBALS(0, kFirstWindow);
    std::array<int32_t, kHighlightedAreaValues> noBlock{};
    DISPLAYSCREEN(kFirstWindow, 0, noBlock.data());
    const QImage* pixels = buffer.bitmap != 0 ? gdi::BitmapImage(buffer.bitmap) : nullptr;
    QImage drawing = pixels ? pixels->copy() : QImage();
    SETDLLBITMAPARRAY(kFirstWindow, rw::DisplayBitmap{});
    user::DeleteBackBuffer(buffer);
    user::UnregisterWindow(window);
    return drawing;
}

// The legend at its own size, from its top-left corner (the file's values:
// left, top, width, height).
QImage drawLegend(const LegendFileSizes& sizes)
{
    const auto [left, top, width, height] = sizes;
    if (width <= 0 || height <= 0) return {};
    const Canvas canvas(QSize(std::min<int>(width, kLargestDrawingSide), std::min<int>(height, kLargestDrawingSide)));
    const int32_t clip[4] = {0, 0, width, height};
    DISPLAYDRAWLEGENDOBJECTS(canvas.dc(), clip, left, top, 0, 0, kPageCountText, 1.0f);
    return canvas.image();
}

// The first picture of each symbol of the table, side by side.
QImage drawSymbolRow()
{
    const int32_t count = std::min(GETUBLADSYMBOL(), kSystemSymbols);
    if (count < 1) return {};
    const int pitch = kSymbolGrid + kSymbolGap;
    const Canvas canvas(QSize(count * pitch + kSymbolGap, kSymbolGrid + 2 * kSymbolGap));
    for (int32_t n = 1; n <= count; ++n) {
        rw::LADSYMBOL symbol{};
        GETLADSYMBOLSTRUCTURE(n, symbol);
        const int32_t first = GETLADDRAWPTRSSTART(symbol.FirstDrawRange);
        const int32_t last = GETLADDRAWPTRSEND(symbol.FirstDrawRange);
        if (first < 1 || last < first) continue;
        std::vector<rw::SYMBOLDRAWINGOBJECT> primitives(static_cast<size_t>(last) + 1);
        for (int32_t i = first; i <= last; ++i) GETLADDRAWSTRUCTURE(i, primitives[static_cast<size_t>(i)]);
        DRAWSYMBOLFROMDATALONG(canvas.dc(), kHorizontalPlane, primitives.data(), first, last,
                               kSymbolGap + (n - 1) * pitch, kSymbolGap, 0, 1, 0, 0, 1.0f);
    }
    return canvas.image();
}

// What a new preview diagram holds besides its cells.
enum class PreviewFrame {
    Bare,       // no power points, no rung numbers
    WithLabels, // the default power points, rungs numbered: texts as a project's
};

// A new, empty preview diagram (no legend or sounds) with the ten system
// symbols; `rungs` 0 keeps the default size.
void startPreviewDiagram(const PreviewRequest& request, int32_t rungs, int32_t columns,
                         PreviewFrame frame = PreviewFrame::Bare)
{
    ProjectTemplateRecord settings;
    SetProjectTemplateDefaults(settings);
    if (rungs > 0) {
        settings.Rungs = rungs;
        settings.Columns = columns;
    }
    if (frame == PreviewFrame::Bare) {
        settings.IncludeRungNumbers = 0;
        settings.PowerType = 0;
    } else {
        settings.IncludeRungNumbers = 1;
    }
    settings.SoundChannels = {};
    settings.LegendFileName.clear();
    settings.DiagramTemplateFile.clear();
    CreateNewDiagram(settings, "", false, {request.dataRoot, request.tempFolder, {}});
}

PreviewDrawing previewDiagram(const PreviewRequest& request)
{
    DiagramDataRead read;
    const float version = LoadDiagramData(request.file, read);
    if (read.resultCode != 0 || !(version > 1.01f)) return {};
    LoadDiagramLegendPictures(version);
    SubstituteMissingFonts();
    CheckDiagramTextStyles();
    SetTerminalIdBoxSizes();
    SETXOVERSELECTIONS();
    SIZERUNGUSAGEARRAY();
    SETRUNGUSAGEARRAY(0, 0);
    SETALLMULTICELLSYMBOLPICTUREITEMPTRS();
    return {kPreviewDiagram, fittedToBox(drawDiagram(request), request), {}};
}

PreviewDrawing previewLegend(const PreviewRequest& request)
{
    int32_t code = 0;
    std::string path = request.file;
    LegendFileSizes sizes{};
    if (LoadLegendFile(code, path, sizes) != 1) return {};
    return {kPreviewLegend, fittedToBox(drawLegend(sizes), request), {}};
}

// The rungs and columns of a template's block of cells (none for a template
// of drawing objects only, or one that cannot be read), so that the preview
// diagram is no larger than the block it shows.
std::optional<std::pair<int32_t, int32_t>> templateBlock(const std::string& path)
{
    constexpr int64_t kLargestTemplate = 64LL << 20;
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path, bytes, kLargestTemplate, nullptr) != 0) return std::nullopt;
    CopyDataReadContext context;
    context.expectedType = kPreviewTemplate;
    const CopyDataRead read = readCopyDataFile(bytes, context);
    if (read.status != CopyDataStatus::Ok || !read.file.cells) return std::nullopt;
    const rw::HighlightedArea& area = read.file.cells->area;
    return std::pair(area.RungsSpanned + 1, area.ColumnsSpanned + 1);
}

PreviewDrawing previewTemplate(const PreviewRequest& request)
{
    const std::optional<std::pair<int32_t, int32_t>> block = templateBlock(request.file);
    MessageSink& sink = messageSink();
    sink.collecting = true; // the system library's messages go back
    startPreviewDiagram(request, block ? block->first + 2 : 0, block ? block->second + 1 : 0);
    sink.collecting = false; // the paste's are answered unseen
    const bool pasted = PasteNewDiagramTemplate(request.file) != -1;
    const QImage drawing = pasted ? drawDiagram(request) : drawSymbolRow();
    return {kPreviewTemplate, fittedToBox(drawing, request), std::move(sink.collected)};
}

// The component's kind and block size, read from the fixed place of its first values.
struct ModuleBlock {
    int32_t kind = 0;
    int32_t width = 0;
    int32_t height = 0;
};
std::optional<ModuleBlock> readModuleBlock(const std::string& path)
{
    namespace mcs = rw::mcsdata;
    std::ifstream in(toFileSystemPath(path), std::ios::binary);
    std::array<uint8_t, rw::FileHeader::kSize + 32> bytes{};
    if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return std::nullopt;
    rw::le::Reader reader(bytes);
    reader.seek(rw::FileHeader::kSize);
    std::array<int32_t, 8> v{};
    for (int32_t& value : v) value = reader.i32();
    if (v[0] != mcs::kWidthTag || v[2] != mcs::kHeightTag || v[4] != mcs::kValueTag || v[6] != mcs::kKindTag)
        return std::nullopt;
    const ModuleBlock block{v[7], v[1], v[3]};
    constexpr int32_t kLargestBlock = 200;
    if (block.kind < mcs::kPlcIoModule || block.kind > mcs::kSoftStarter || block.width < 1 || block.height < 1 ||
        block.width > kLargestBlock || block.height > kLargestBlock)
        return std::nullopt;
    return block;
}

PreviewDrawing previewModule(const PreviewRequest& request)
{
    const std::optional<ModuleBlock> block = readModuleBlock(request.file);
    if (!block) return {};
    startPreviewDiagram(request, block->height + 2, block->width + 1);
    int32_t symbol = 0, rung = 0, column = 0;
    if (LOADMULTICELLSYMBOLDATAFILE(request.file.c_str(), block->kind, 1, 1, symbol, rung, column) != 0) return {};
    SETRUNGUSAGEARRAY(0, 0);
    SETALLMULTICELLSYMBOLPICTUREITEMPTRS();
    return {kPreviewModule, fittedToBox(drawDiagram(request), request), {}};
}

} // namespace

bool PrepareEngineForPreview(const PreviewRequest& request)
{
    SetProgramMessageHandler(answerUnseen);
    RouteEngineMessageBoxes();
    installNoCommandBars();
    AppFolders folders;
    folders.dataRoot = request.dataRoot;
    folders.library = JoinPath(request.dataRoot, "Library");
    folders.systemLibrary = JoinPath(folders.library, "SYS_LIB.SLB");
    folders.temporary = request.tempFolder;
    setAppFolders(folders);
    for (int32_t i = 0; i < 16; ++i) SETDLLQBCOLORS(i, kBasicColours[static_cast<size_t>(i)]);
    SETDLLPATHS(request.programFolder.c_str(), request.tempFolder.c_str());
    if (LOADDLLDATAFILE(JoinPath(request.programFolder, "RW16KZTXYDLL.DAT").c_str()) != 1) return false;
    ACCESSDIAGRAMWIRESTYLEARRAY(1, kLastWireStyle);
    if (!LoadGlobalValues(request.programFolder)) return false;
    handSchemeToEngine(0, currentDisplayScheme());
    EnumerateInstalledFonts();
    SetDefaultFontName(GetDefaultFontName());
    static const int32_t formattingTextBox = user::RegisterWindow(std::make_shared<user::FormattingTextBox>());
    SETDLLFORMATTEXTHWNDS(formattingTextBox, 0);
    SETXOVERSELECTIONS();
    return true;
}

// The warm-up diagram draws the texts a project draws (rung numbers, the
// power points' labels) into a box of about a pane's size, so the first file
// selected finds the fonts' glyphs and the buffers it needs ready.
QImage WarmUpPreview(const PreviewRequest& request, const std::function<bool()>& requestWaiting)
{
    constexpr int32_t kWarmUpRungs = 100, kWarmUpColumns = 20, kWarmUpSide = 512;
    startPreviewDiagram(request, kWarmUpRungs, kWarmUpColumns, PreviewFrame::WithLabels);
    if (requestWaiting()) return {};
    PreviewRequest warmUp = request;
    warmUp.file = JoinPath(request.tempFolder, "warm-up.lad");
    warmUp.width = warmUp.height = kWarmUpSide;
    int32_t reserved = 0, error = 0;
    std::string errorText(255, ' ');
    SAVEDIAGRAM(warmUp.file.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    return error == 0 && !requestWaiting() ? DrawFilePreview(warmUp).image : QImage();
}

PreviewDrawing DrawFilePreview(const PreviewRequest& request)
{
    if (request.width < 1 || request.height < 1) return {};
    const std::optional<rw::FileHeader> header = readHeader(request.file);
    if (!header) return {};
    switch (header->fileType) {
    case static_cast<int16_t>(rw::FileHeaderType::LadderDiagram):
        return previewDiagram(request);
    case static_cast<int16_t>(rw::FileHeaderType::Legend):
        return previewLegend(request);
    case static_cast<int16_t>(rw::FileHeaderType::Template):
        return previewTemplate(request);
    case static_cast<int16_t>(rw::FileHeaderType::MultiCellSymbolData):
        return previewModule(request);
    default:
        return {};
    }
}

} // namespace relaywright
