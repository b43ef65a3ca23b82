/*
 * Draws the freely placed shapes, texts and pictures of the export: the diagram's drawing objects,
 * the pictures of multi-cell symbols and the legend. Each pass reads object records from the
 * engine, orders and flips their boxes and hands them to one shared routine that picks the adder
 * by kind; an ObjectSet carries what differs between the passes. For the first two the engine has
 * to place its objects for the reference entry before the records are read. Legend bitmaps go
 * through files in a temporary folder, whose names the last two functions build and recognise.
 */
#include "app/printing/vector_objects.h"

#include "app/editing/drawing_tool_state.h"
#include "app/files/paths.h"
#include "app/printing/vector_adders.h"
#include "app/printing/vector_text.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/code_page.h"
#include "shared/writer/file_replace.h"
#include "shared/le_codec.h"
#include "shared/records/display.h"
#include "shared/records/multicell.h"
#include "shared/vbmath.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <utility>

namespace relaywright {
namespace {

constexpr const char* kDrawingObjectsLayer = "DrawingObjects";
constexpr const char* kLegendLayer = "Legend";
constexpr int32_t kDiagramSet = 0, kPictureSet = 1;
constexpr int32_t kShownPrintedBit = 2;
constexpr int32_t kCentredBit = 0, kRightBit = 1, kMiddleBit = 2, kBottomBit = 3;
constexpr double kPictureGrid = 31;
constexpr int32_t kPathFileAccessError = 75;
// Must stay lower case, as must the extension: IsExportBitmapFileName lowers the name before it
// compares, so a capital here would never match.
constexpr std::string_view kExportBitmapPrefix = "_temp_export_bitmap_";
constexpr std::string_view kExportBitmapExtension = ".bmp";

// The values are those of ObjectType in the engine's records and cannot be renumbered. A kind
// missing here, such as 7 or 11, ends in the default branch of addObject and draws nothing.
enum ObjectKind : int32_t {
    kLine = 2,
    kRectangle = 3,
    kFilledRectangle = 4,
    kEllipse = 5,
    kFilledEllipse = 6,
    kRoundedRectangle = 8,
    kFilledRoundedRectangle = 9,
    kTextBox = 10,
    kPicture = 13,
    kPageNumber = 14,
    kBox = 15,
    kFilledBox = 16,
    kCircle = 17,
    kFilledCircle = 18,
    kRoundedBox = 19,
    kFilledRoundedBox = 20,
};

// How the objects of one set are exported: their layer, whether shapes keep
// their pen width, how much wider than the box a text is measured, whether
// a text keeps one unit from the box, and where texts and faces come from.
struct ObjectSet {
    // Only a view, so the name must outlive the set; the callers pass constants.
    std::string_view layer;
    bool ownPenWidth;
    int32_t measureWidthExtra;
    bool textInset;
    std::function<std::string(int32_t)> text;
    std::function<std::string(int32_t)> face;
};

void orderCorners(rw::DRAWINGOBJECT& o)
{
    int32_t unused1 = 0, unused2 = 0;
    SETBOXXYORDER(o.X1, o.Y1, o.X2, o.Y2, unused1, unused2);
}

// A drawing object's box, flipped (y1 and y2 keep their roles).
struct ObjectBox {
    double x1, y1, x2, y2;
};
ObjectBox flippedBox(const rw::DRAWINGOBJECT& o, double invertHeight)
{
    // After a flip an ordered box has y1 above y2 in value: with height 500, the values 20 and 60
    // become 480 and 440. Code that needs the box's height must therefore take the absolute
    // difference.
    const auto flipped = [invertHeight](double y) { return invertHeight != 0 ? invertHeight - y : y; };
    return {double(o.X1), flipped(o.Y1), double(o.X2), flipped(o.Y2)};
}

void addTextBox(cad::Document& document, const rw::DRAWINGOBJECT& o, const ObjectBox& b, const ObjectSet& set)
{
    // For a text box Param4 is the number of its text, counted from 1, Param1 the number of its
    // face, Param2 the font size and Param3 the bits for style and alignment.
    if (o.Param4 < 1) return;
    const std::string text = set.text(o.Param4);
    if (text.empty()) return;
    const VdFont font{set.face(o.Param1), static_cast<float>(o.Param2), rw::bitSet(o.Param3, kBoldBit),
                      rw::bitSet(o.Param3, kItalicBit), rw::bitSet(o.Param3, kUnderlineBit)};
    const double width = b.x2 - b.x1 + set.measureWidthExtra;
    // The width is kept at 1 or more: a box 1 wide with an extra of -1 would otherwise give a
    // measure box of width 0.
    SizeVDMeasureBox(width > 0 ? static_cast<int32_t>(width) : 1, static_cast<int32_t>(std::abs(b.y2 - b.y1)));
    SetVDMeasureBoxText(text);
    // A named object, so it lives until the function ends; as a temporary it would be gone before
    // the text is wrapped below.
    const VdMeasureBoxFont measureFont(font);
    const VdFontSetup setup = PrepareVDFont(document, font);
    // Centred wins when the right bit is set too, and middle likewise wins over bottom; with
    // neither bit of a pair the value is 0.
    const int32_t hAlign = rw::bitSet(o.Param3, kCentredBit) ? 1 : rw::bitSet(o.Param3, kRightBit) ? 2 : 0;
    const int32_t vAlign = rw::bitSet(o.Param3, kMiddleBit) ? 1 : rw::bitSet(o.Param3, kBottomBit) ? 2 : 0;
    const double inset = set.textInset ? 1 : 0;
    const VdTextBox box{b.x1 + inset, b.y1 + inset, b.x2 - inset, b.y2 - inset, hAlign, vAlign};
    AddVDWrappedText(document, VectorMeasureBox(), text, setup.metrics, setup.widthFactor, box, setup.style,
                     o.ForeColor, 1.0, VdTarget{set.layer, 0, std::nullopt}, kHangingCode, 0);
}

// One object (corners ordered, unless a line, and flipped) by its kind.
void addObject(cad::Document& document, const rw::DRAWINGOBJECT& o, const ObjectBox& b, const ObjectSet& set)
{
    // Width 0 goes to the adders for sets that do not keep their pen widths, whatever the record
    // says; colour and line style are taken from the record in any case.
    const VdPen pen{o.ForeColor, set.ownPenWidth ? double(o.LineWidth) : 0.0, o.LineStyle};
    const VdFill filled{o.FillColor, 1};
    const VdTarget target{set.layer, 0, std::nullopt};
    // Plain and filled kinds share an adder and differ only in the fill passed. Rectangles and
    // boxes are drawn alike, while the ellipse adder also gets the kind, since circles come
    // through the same call.
    switch (o.ObjectType) {
    case kLine: AddVDLine(document, b.x1, b.y1, b.x2, b.y2, pen, target); break;
    case kRectangle:
    case kBox: AddVDRectFromBox(document, b.x1, b.y1, b.x2, b.y2, pen, {}, target); break;
    case kFilledRectangle:
    case kFilledBox: AddVDRectFromBox(document, b.x1, b.y1, b.x2, b.y2, pen, filled, target); break;
    case kEllipse:
    case kCircle: AddVDEllipseFromBox(document, o.ObjectType, b.x1, b.y1, b.x2, b.y2, 0, 0, pen, {}, target); break;
    case kFilledEllipse:
    case kFilledCircle:
        AddVDEllipseFromBox(document, o.ObjectType, b.x1, b.y1, b.x2, b.y2, 0, 0, pen, filled, target);
        break;
    case kRoundedRectangle:
    case kRoundedBox: AddVDRoundRectFromBox(document, b.x1, b.y1, b.x2, b.y2, pen, {}, target); break;
    case kFilledRoundedRectangle:
    case kFilledRoundedBox: AddVDRoundRectFromBox(document, b.x1, b.y1, b.x2, b.y2, pen, filled, target); break;
    case kTextBox: addTextBox(document, o, b, set); break;
    default: break; // points, arcs, polygons, chords, pictures and page numbers
    }
}

std::string diagramFace(int32_t index) { return rw::le::trim(VdEngineText(index, GETFONTNAMELENGTH, GETFONTNAME)); }

std::string drawingText(int32_t set, int32_t n)
{
    // VdEngineText passes on only the text's number, so both calls get the set bound in by a
    // lambda.
    return VdEngineText(
        n, [set](int32_t i) { return GETDRAWINGTEXTLENGTH(set, i); },
        [set](int32_t i, char* buffer) { ACCESSDRAWINGTEXT(0, set, i, buffer); });
}

ObjectSet objectsOfSet(std::string_view layer, int32_t set, bool ownPenWidth, int32_t widthExtra, bool inset)
{
    return ObjectSet{layer, ownPenWidth, widthExtra, inset, [set](int32_t n) { return drawingText(set, n); },
                     diagramFace};
}

const ObjectSet& multiCellPictures()
{
    // Built on the first call and kept. It holds no texts or faces, only the functions that fetch
    // them, so later calls still read what the engine has at that time.
    static const ObjectSet set = objectsOfSet(kGridLayer, kPictureSet, false, -1, true);
    return set;
}

bool isUsable(const rw::McsObjectRange& range) { return range.First >= 1 && range.Last >= range.First; }

// The objects of picture set k of multi-cell symbol s, placed for the 100 %
// entry, each drawn by `draw`.
template <class Draw>
void forPictureObjects(int32_t s, const rw::MULTICELLSYMBOL& symbol, int32_t k, Draw draw)
{
    // The set number can come straight from a cell's record, so it is checked before it indexes
    // the array.
    if (k < 0 || k >= static_cast<int32_t>(rw::kMultiCellPictureRanges)) return;
    const rw::McsObjectRange& range = symbol.PictureRanges[k];
    if (!isUsable(range)) return;
    for (int32_t n = range.First; n <= range.Last; ++n) {
        // Must come before the draw call, which reads object n back from the engine and would
        // otherwise find it where it was last placed. The last argument tells the symbol's own
        // picture (set 0) from the pictures of its cells.
        SETMULTICELLSYMBOLOBJECTVALUES(kReferenceEntry, s, n, k != 0 ? 1 : 0);
        draw(n);
    }
}

void drawMemberCells(cad::Document& document, int32_t s, const rw::MULTICELLSYMBOL& symbol, double invertHeight)
{
    for (int32_t rung = symbol.StartRung; rung <= symbol.StartRung + symbol.Height; ++rung)
        for (int32_t plane = kVerticalPlane; plane <= kHorizontalPlane; ++plane) {
            // A vertical cell lies above the rung it is counted with, so those of the first rung
            // are outside the symbol. The column loop below runs one further for the vertical
            // plane: a symbol at rung 5, column 3 with height 1 and width 2 covers horizontal
            // cells in rungs 5 and 6, columns 3 to 5, and vertical cells in rung 6, columns 3 to
            // 5.
            if (plane == kVerticalPlane && rung == symbol.StartRung) continue;
            for (int32_t column = symbol.StartColumn; column <= symbol.StartColumn + symbol.Width - plane; ++column) {
                rw::LADINDEX cell{};
                GETLADINDEX(rung, plane, column, cell);
                // 0 means the cell has no picture. As set 0 is the symbol's own picture, going on
                // would draw that again at this cell.
                if (cell.PictureItem == 0) continue;
                const int32_t x = rw::roundHalfEven(GETSYMBOLLC(1.0f, column, plane) + double(cell.Property1));
                int32_t y = rw::roundHalfEven(GETSYMBOLUR(1.0f, rung, plane) + double(cell.Property2));
                if (invertHeight != 0) y = static_cast<int32_t>(invertHeight) - y;
                forPictureObjects(s, symbol, cell.PictureItem, [&](int32_t n) {
                    // The objects are flipped within the picture's height of 31, then moved down
                    // by the same 31, which leaves them at the right distance below the flipped
                    // anchor. With height 500, an anchor at y 100 becomes 400; an object value of
                    // 10 gives 31 - 10 + 400 - 31 = 390, the same as 500 - 110.
                    DrawVDMultiCellSymbolObjectPictureItem(document, n, x, y - kPictureGrid,
                                                           static_cast<int32_t>(kPictureGrid));
                });
            }
        }
}

// The picture of the legend's bitmap `index` as a file in the folder; the
// file's path, or "" when the engine holds no bitmap of that index.
std::string saveLegendPicture(int32_t index, const std::string& folder)
{
    rw::DisplayBitmap record{};
    GETDLLBITMAPOBJECTARRAY(index, record);
    const QImage* picture = gdi::BitmapImage(record.Bitmap);
    if (!picture || picture->isNull()) return {};
    // The bitmap is encoded in memory first, so the file is touched only once that has worked. If
    // the encoding fails, the exception's message carries no further detail, because only the
    // writer fills in the error text.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const std::string path = JoinPath(folder, ExportBitmapFileName(index));
    std::string error;
    if (!picture->save(&buffer, "BMP") ||
        !rw::writeFileReplacing(toFileSystemPath(path),
                                std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())),
                                &error, rw::FileFlush::Deferred))
        throw VectorBuildError(kPathFileAccessError, "The picture file \"" + path + "\" could not be written. " + error);
    return path;
}

} // namespace

void DisplayDrawVDDrawingObjects(cad::Document& document, double invertHeight)
{
    const int32_t count = GETUBDRAWINGOBJECTS(kDiagramSet);
    if (count <= 0) return;
    // Places all objects of the diagram for the reference entry; the loop below then reads these
    // positions, so this call has to come first.
    SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(kReferenceEntry);
    const ObjectSet set = objectsOfSet(kDrawingObjectsLayer, kDiagramSet, true, -1, false);
    for (int32_t n = 1; n <= count; ++n) {
        rw::DRAWINGOBJECT o{};
        ACCESSDRAWINGOBJECTSTRUCTURE(0, kDiagramSet, n, o);
        if (o.Status == kObjectGroupContainer) continue; // a selection's frame, not a drawing
        // A line keeps its two ends as they are. Ordering x and y separately would turn a line
        // from (0, 10) to (10, 0) into one from (0, 0) to (10, 10).
        if (o.ObjectType != kLine) orderCorners(o);
        addObject(document, o, flippedBox(o, invertHeight), set);
    }
}

void DisplayDrawVDMultiCellSymbolObjects(cad::Document& document, double invertHeight)
{
    for (int32_t s = 1; s <= GETUBMULTICELLSYMBOLS(); ++s) {
        rw::MULTICELLSYMBOL symbol{};
        GETMULTICELLSYMBOLSTRUCTURE(s, symbol);
        // Set 0 is already placed in the diagram's own coordinates, so it takes no offset and is
        // flipped with the full height, unlike the pictures of the member cells.
        forPictureObjects(s, symbol, 0, [&](int32_t n) {
            DrawVDMultiCellSymbolObjectPictureItem(document, n, 0, 0, static_cast<int32_t>(invertHeight));
        });
        drawMemberCells(document, s, symbol, invertHeight);
    }
}

void DrawVDMultiCellSymbolObjectPictureItem(cad::Document& document, int32_t n, double hOffset, double vOffset,
                                            int32_t invertHeight)
{
    rw::DRAWINGOBJECT o{};
    ACCESSDRAWINGOBJECTSTRUCTURE(0, kPictureSet, n, o);
    orderCorners(o);
    // The flip comes before the offsets, so callers must give offsets that are already in flipped
    // coordinates.
    ObjectBox b = flippedBox(o, invertHeight);
    b.x1 += hOffset, b.x2 += hOffset, b.y1 += vOffset, b.y2 += vOffset;
    if (!rw::bitSet(o.Spare2, kShownPrintedBit)) return;
    addObject(document, o, b, multiCellPictures());
}

void DisplayDrawVDLegendObjects(cad::Document& document, double invertHeight, const std::string& temporaryFolder)
{
    const int32_t count = GETUBLEGENDOBJECTS();
    if (count <= 0) return;
    // A face outside the legend's font table keeps the previous text's face.
    std::string face;
    // The face function refers to the local variable above, so this set must not be kept beyond
    // this call. Texts are measured 4 units wider than their box here, while the other sets
    // measure 1 unit narrower.
    const ObjectSet set{kLegendLayer, false, 4, true,
                        [](int32_t n) { return VdEngineText(n, GETLEGENDTEXTLENGTH, GETLEGENDTEXT); },
                        [&face](int32_t index) {
                            // With face numbers 2, 0 and 3 the second text is drawn in face 2. A
                            // text that is missing or empty never gets this far, so it does not
                            // change the face carried on.
                            if (index >= 1 && index <= GETUBLEGENDFONTTABLE())
                                face = rw::le::trim(VdEngineText(index, GETLEGENDFONTNAMELENGTH, GETLEGENDFONTNAME));
                            return face;
                        }};
    for (int32_t n = 1; n <= count; ++n) {
        rw::DRAWINGOBJECT o{};
        GETLEGENDOBJECTSTRUCTURE(n, o);
        if (o.ObjectType == kPageNumber) continue;
        orderCorners(o);
        const ObjectBox b = flippedBox(o, invertHeight);
        if (o.ObjectType != kPicture) {
            addObject(document, o, b, set);
            continue;
        }
        // For a picture Param4 is the number of the legend's bitmap. Two objects with the same
        // number write the same file name, the later one replacing the earlier.
        if (o.Param4 <= 0) continue;
        const std::string file = saveLegendPicture(o.Param4, temporaryFolder);
        if (!file.empty()) AddVDImageFromBox(document, file, b.x1, b.y1, b.x2, b.y2, kLegendLayer, 0);
    }
}

std::string ExportBitmapFileName(int32_t index)
{
    return std::string(kExportBitmapPrefix) + std::to_string(index) + std::string(kExportBitmapExtension);
}

bool IsExportBitmapFileName(std::string_view fileName)
{
    const std::string name = rw::codepage::toLower(fileName);
    if (!name.starts_with(kExportBitmapPrefix) || !name.ends_with(kExportBitmapExtension)) return false;
    // The two parts cannot overlap, as the prefix ends in "_" and the extension has none, so the
    // length does not fall below zero. "_temp_export_bitmap_7.bmp" leaves "7"; a name with nothing
    // or a non-digit in between is refused.
    const std::string_view index = std::string_view(name).substr(
        kExportBitmapPrefix.size(), name.size() - kExportBitmapPrefix.size() - kExportBitmapExtension.size());
    return !index.empty() && std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace relaywright
