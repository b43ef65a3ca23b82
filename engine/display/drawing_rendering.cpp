/*
 * Paints the diagram's drawing objects and the legend's objects into a device context, for the
 * screen or for printing. Both ways into the diagram layer, the registered layer painter and
 * DISPLAYDRAWDRAWINGOBJECTS, fill a LayerPass and hand it to drawDiagramLayer, which refreshes an
 * object from its grid reference, tests it against the clip and passes it on as a text box or a
 * shape. Text from diagram and legend meets in drawBoxText, which leaves the output to an
 * installed drawer. The remaining functions test visibility, square proportional objects and
 * convert between coordinates and grid references. The layer painter and the text drawer have to
 * be set before painting shows their part.
 */
#include "engine/display/drawing_rendering.h"

#include "engine/display/display_frame.h"
#include "engine/display/display_geometry.h"
#include "engine/display/display_options.h"
#include "engine/display/grid_references.h"
#include "engine/display/object_drawing.h"
#include "engine/display/object_selection.h"
#include "engine/display/primitives.h"
#include "engine/display/zoom_state.h"
#include "engine/model/configuration.h"
#include "engine/model/drawing_layer.h"
#include "engine/model/project_access.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/rect_ops.h"
#include "platform/rw16convert/rw16convert.h"
#include "platform/user/user.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <algorithm>

namespace rw16 {
namespace {

// Stands in the place of a window number where objects are handled without one of the two screen
// windows.
constexpr int32_t kPagesEntry = 2;
constexpr int32_t kLockToGridBit = 2; // Flags bit 1
constexpr int32_t kBoldBit = 1 << 4;
constexpr int32_t kItalicBit = 1 << 5;
constexpr int32_t kUnderlineBit = 1 << 6;
// Param3 packs layout and style together: 0x35 is layout 5 with the bold and italic bits set.
constexpr int32_t kLayoutBits = 0x0F;
constexpr int32_t kPointsToPixels = 96;
constexpr int32_t kPointsPerInch = 72;
constexpr int32_t kPrintWithSegments = 2;

// While this is empty, drawBoxText still sets up the font and format window but puts out no text.
DescriptionTextDrawer descriptionTextDrawer;

bool isHidden(const rw::DRAWINGOBJECT& o) { return ((o.Options >> kHiddenOptionBit) & 1) != 0; }

// The box against the clip rectangle: the object's pixels are inclusive.
bool meetsClip(gdi::RECT box, const gdi::RECT& clip)
{
    box = drawingRect(box.left, box.top, box.right, box.bottom, false);
    return boxesMeet(box, clip);
}

gdi::RECT clipOf(const int32_t* clip) { return clip ? gdi::RECT{clip[0], clip[1], clip[2], clip[3]} : gdi::RECT{}; }

// A negative height asks CreateFont for the character height without internal leading. 12 points
// give 12 * 96 / 72 = 16, so -16 is returned.
int32_t fontHeightOf(int32_t points) { return -gdi::MulDiv(points, kPointsToPixels, kPointsPerInch); }

gdi::RECT shiftedBox(const rw::DRAWINGOBJECT& o, int32_t xOffset, int32_t yOffset)
{
    return {o.X1 - xOffset, o.Y1 - yOffset, o.X2 - xOffset, o.Y2 - yOffset};
}

// The settings that stay fixed during one paint of a layer. Instances are built from brace lists
// in member order, so a member added or moved here means changing those lists. A printMode of 0 is
// the screen, and 2 also splits the sides of unselected rectangles into segments.
struct LayerPass {
    gdi::HDC dc;
    int32_t entry;
    gdi::RECT clip;
    int32_t xOffset;
    int32_t yOffset;
    int32_t printMode;
    int32_t outlines;
    float zoom;
    int32_t minPenWidth;
};

int32_t schemeOf(const LayerPass& pass) { return pass.printMode != 0 ? kPrintScheme : 0; }

// Frame and text colour of a diagram text box by its status; -1 no frame.
struct TextBoxLook {
    int32_t frame = -1;
    bool frameAsStored = true;
    int32_t text = 0;
};

TextBoxLook textBoxLook(const rw::DRAWINGOBJECT& o, const LayerPass& pass)
{
    // On paper a text box gets no frame, whatever its selection, and its text keeps the stored
    // colour.
    if (pass.printMode != 0) return {-1, true, o.ForeColor};
    const int32_t converted = convertToSchemeColor(0, o.ForeColor);
    const int32_t frameWord = schemeWord(0, kTextBoxFrameWord);
    switch (o.Status) {
    case kObjectSelectedWithOthers: return {frameWord, true, converted};
    case kObjectOnlySelected: return {o.ForeColor, false, converted};
    case kObjectNotSelected:
        // An unselected box shows its frame just when outlines are on and troubleshooting mode is
        // off.
        return {pass.outlines != 0 && !troubleshootingAccessMode() ? frameWord : -1, true, converted};
    default: return {-1, true, schemeWord(0, kEditedTextWord)};
    }
}

// Answers 1 when the box's text was drawn.
int32_t drawDiagramTextBox(const rw::DRAWINGOBJECT& o, const LayerPass& pass)
{
    const TextBoxLook look = textBoxLook(o, pass);
    if (look.frame != -1) {
        // The frame is drawn from a copy, so the frame colour doesn't end up in the stored object.
        rw::DRAWINGOBJECT frame = o;
        frame.ForeColor = look.frame;
        drawObject(pass.dc, frame, pass.xOffset, pass.yOffset,
                   {pass.zoom, look.frameAsStored, true, pass.minPenWidth, pass.printMode});
    }
    // Param4 is the number of the text, counted from 1; 0 or less means the box has none. An empty
    // text still leaves the frame drawn but adds nothing to the count.
    const std::string text = o.Param4 > 0 ? textAt(*drawingTexts(kDiagramObjectSet), o.Param4) : std::string();
    if (text.empty()) return 0;
    // The point size is scaled before it becomes a height: 8 points at zoom 1.5 are 12 points,
    // giving -16. For text boxes LineStyle holds the height of a text line, so it scales with the
    // zoom as well.
    drawBoxText(pass.dc, {text, textAt(fontTable(), o.Param1), fontHeightOf(toPixels(double(pass.zoom) * o.Param2)),
                          o.Param3, o.Param3 & kLayoutBits, look.text, toPixels(double(pass.zoom) * o.LineStyle),
                          shiftedBox(o, pass.xOffset, pass.yOffset)});
    return 1;
}

void drawDiagramShape(const rw::DRAWINGOBJECT& o, const LayerPass& pass)
{
    // Colours are converted on a copy, because the stored ones must survive a change of scheme or
    // of the conversion switch.
    rw::DRAWINGOBJECT copy = o;
    copy.ForeColor = convertToSchemeColor(schemeOf(pass), o.ForeColor);
    copy.FillColor = convertToSchemeColor(schemeOf(pass), o.FillColor);
    if (o.Status == kObjectNotSelected) {
        if (pass.printMode == kPrintWithSegments && o.ObjectType == kRectangleObject) {
            const int32_t clip[4] = {pass.clip.left, pass.clip.top, pass.clip.right, pass.clip.bottom};
            RECTANGLEABSWITHLINES(pass.dc, o.X1 - pass.xOffset, o.Y1 - pass.yOffset, o.X2 - pass.xOffset,
                                  o.Y2 - pass.yOffset, kRectangleSegment, copy.ForeColor, o.LineStyle, o.LineWidth,
                                  clip);
            return;
        }
        drawObject(pass.dc, copy, pass.xOffset, pass.yOffset,
                   {pass.zoom, true, true, pass.minPenWidth, pass.printMode});
        return;
    }
    // Selected shapes and the container use a minimum pen width of 1 in place of the pass's own.
    // Shapes with another status are not drawn.
    if (isSelected(o) || o.Status == kObjectGroupContainer)
        drawObject(pass.dc, copy, pass.xOffset, pass.yOffset, {pass.zoom, true, true, 1, pass.printMode});
}

// The object whose handles show: the first of status 1 or 4.
int32_t handleObject(std::span<const rw::DRAWINGOBJECT> objects)
{
    // Indices returned are 1-based, as in the object arrays, so 0 can say that no handles are to
    // be shown.
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].Status == kObjectOnlySelected || objects[i].Status == kObjectGroupContainer)
            return static_cast<int32_t>(i) + 1;
    return 0;
}

void drawSelectionHandles(const rw::DRAWINGOBJECT& o, const LayerPass& pass)
{
    // The container has no lock of its own to show, so its handles reflect the lock state of the
    // highlighted objects.
    const bool locked = o.Status == kObjectGroupContainer ? GETDOHIGHLIGHTEDOBJECTSLOCKED() == 1 : isLocked(o);
    const rw::ResizeHandleSet handles = resizeHandles(o, kHandleMinHalfSize, kHandleMinHalfSize, false);
    drawResizeHandles(pass.dc, o, handles, pass.xOffset, pass.yOffset, locked);
}

int32_t drawDiagramLayer(const LayerPass& pass, int32_t typeFilter)
{
    DrawingObjectArray& objects = *drawingObjects(kDiagramObjectSet);
    if (objects.upper() < 1 || layerSwitches().drawingShown == 0) return 0;
    // Handles belong to the window last used, so the other half of a split screen shows the
    // selection without them.
    int32_t handles = pass.entry == lastWindowUsed() ? handleObject(objectRecords(objects)) : 0;
    int32_t texts = 0;
    for (int32_t n = 1; n <= objects.upper(); ++n) {
        if (typeFilter != 0 && objects.at(n)->ObjectType != typeFilter) continue;
        // Has to come before the clip test, since it recomputes the object's coordinates for this
        // entry. It writes to the stored record, which therefore holds the positions of the entry
        // painted last.
        refreshFromGridReference(pass.entry, n);
        const rw::DRAWINGOBJECT& o = *objects.at(n);
        const bool shows = meetsClip(objectClipBox(o, pass.xOffset, pass.yOffset), pass.clip);
        // Handles are dropped when their object lies outside the clip. A hidden object is not
        // painted but keeps its handles.
        if (n == handles && !isHidden(o) && !shows) handles = 0;
        if (isHidden(o) || !shows) continue;
        if (o.ObjectType == kTextBoxObject)
            texts += drawDiagramTextBox(o, pass);
        else
            drawDiagramShape(o, pass);
    }
    // Drawn after the loop so that objects higher in the stacking order don't cover the handles.
    // Printing leaves them out.
    if (pass.printMode == 0 && handles != 0) drawSelectionHandles(*objects.at(handles), pass);
    return texts;
}

void drawLegendObject(const rw::DRAWINGOBJECT& o, const LayerPass& pass, const std::string& pageText)
{
    const gdi::RECT box = shiftedBox(o, pass.xOffset, pass.yOffset);
    const auto legendText = [&](const std::string& text, int32_t layoutBits) {
        drawBoxText(pass.dc, {text, textAt(legendFontNames(), o.Param1), fontHeightOf(o.Param2), o.Param3, layoutBits,
                              o.ForeColor, toPixels(double(pass.zoom) * o.LineStyle), box});
    };
    switch (o.ObjectType) {
    case kTextBoxObject: {
        const std::string text = textAt(legendTexts(), o.Param4);
        if (!text.empty()) legendText(text, o.Param3 & kLayoutBits);
        return;
    }
    case kPageCountObject:
        // The page text comes from the caller, and layout 0 is used whatever Param3 says.
        legendText(pageText, 0);
        return;
    case kPictureObject: {
        // A picture is copied pixel for pixel without scaling, and one without a loaded slot is
        // skipped. The corners are inclusive, so X1 10 and X2 19 copy 10 columns.
        const rw::DisplayBitmap* slot = o.Param4 > 0 ? pictureSlots().at(o.Param4) : nullptr;
        if (slot && slot->DeviceContext != 0)
            gdi::BitBlt(pass.dc, box.left, box.top, o.X2 - o.X1 + 1, o.Y2 - o.Y1 + 1, slot->DeviceContext, 0, 0,
                        gdi::SRCCOPY);
        return;
    }
    default:
        break;
    }
    if (o.Status != kObjectNotSelected) return;
    if (pass.printMode == kPrintWithSegments && o.ObjectType == kRectangleObject) {
        const int32_t clip[4] = {pass.clip.left, pass.clip.top, pass.clip.right, pass.clip.bottom};
        RECTANGLEABSWITHLINES(pass.dc, box.left, box.top, box.right, box.bottom, kRectangleSegment, o.ForeColor,
                              o.LineStyle, o.LineWidth, clip);
        return;
    }
    rw::DRAWINGOBJECT copy = o;
    drawObject(pass.dc, copy, pass.xOffset, pass.yOffset, {pass.zoom, false, false, 1, pass.printMode});
}

// Moves the second point so that the box becomes a square of the shorter side.
void makeProportional(int32_t fixedX, int32_t fixedY, int32_t& x, int32_t& y)
{
    // The differences are taken in 64 bits, as two distant 32-bit coordinates could overflow. With
    // the fixed point at 10,10 and the other at 50,-20 the sides are 40 and 30, so the point moves
    // to 40,-20 and stays in the same direction from the fixed one.
    const int64_t dx = int64_t{x} - fixedX, dy = int64_t{y} - fixedY;
    const int64_t side = std::min(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    x = static_cast<int32_t>(fixedX + (dx < 0 ? -side : side));
    y = static_cast<int32_t>(fixedY + (dy < 0 ? -side : side));
}

void paintDrawingObjects(const DisplayPass& pass)
{
    // Without a client rectangle there is nothing to clip against, so the layer is not painted.
    if (!pass.clientRect) return;
    drawDiagramLayer({pass.dc, pass.window, clipOf(pass.clientRect), pass.hScroll, pass.vScroll, 0, pass.outlines,
                      pass.zoom, 1},
                     0);
}

} // namespace

DescriptionTextDrawer setDescriptionTextDrawer(DescriptionTextDrawer drawer)
{
    // After the swap the parameter holds the former drawer, which is returned so that a caller can
    // put it back later.
    std::swap(descriptionTextDrawer, drawer);
    return drawer;
}

void drawBoxText(gdi::HDC dc, const BoxText& t)
{
    const int32_t formatBox = formatTextWindow();
    const gdi::RECT& b = t.box;
    // The format window covers the inside of the box, one pixel in from the frame: left 10 and
    // right 60 give a start of 11 and a width of 49.
    user::MoveWindow(formatBox, b.left + 1, b.top + 1, b.right - b.left - 1, b.bottom - b.top - 1, 0);
    const std::string face = rw::le::trim(t.face);
    const gdi::HFONT font = gdi::CreateFontA(
        t.fontHeight, 0, 0, 0, (t.style & kBoldBit) != 0 ? gdi::FW_BOLD : 0, (t.style & kItalicBit) != 0 ? 1 : 0,
        (t.style & kUnderlineBit) != 0 ? 1 : 0, 0, gdi::DEFAULT_CHARSET, 0, 0, gdi::NONANTIALIASED_QUALITY, 0,
        face.c_str());
    user::SetWindowTextA(formatBox, t.text.c_str());
    const gdi::HGDIOBJ previous = gdi::SelectObject(dc, font);
    // The window needs the same font as the device context, so that what is measured in the one
    // agrees with what is drawn in the other.
    user::SetWindowFont(formatBox, font, 0);
    gdi::SetTextColor(dc, static_cast<gdi::COLORREF>(t.colour));
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    if (descriptionTextDrawer) descriptionTextDrawer(dc, formatBox, t.text, t.lineHeight, b, t.layoutBits);
    // The font has to leave both the device context and the window before DeleteObject, since
    // neither keeps a copy of its own and GDI won't delete a font that is still selected.
    gdi::SelectObject(dc, previous);
    user::SetWindowFont(formatBox, gdi::GetStockObject(gdi::SYSTEM_FONT), 0);
    gdi::DeleteObject(font);
}

// Splits an inclusive range into pairs of start and length, the last one shortened to fit. First
// 0, last 249 and segment 100 give 0 with 100, 100 with 100 and 200 with 50. If last lies before
// first by one or more, the list is empty.
std::vector<std::pair<int32_t, int32_t>> sideSegments(int32_t first, int32_t last, int32_t segment)
{
    std::vector<std::pair<int32_t, int32_t>> segments;
    const int64_t length = int64_t{last} - first + 1;
    // A segment length of 0 or less leaves the side whole.
    const int64_t step = segment > 0 ? segment : std::max<int64_t>(length, 1);
    for (int64_t done = 0; done < length; done += step)
        segments.emplace_back(static_cast<int32_t>(first + done), static_cast<int32_t>(std::min(step, length - done)));
    return segments;
}

// Until this has run, the drawing objects layer has no painter from here;
// DISPLAYDRAWDRAWINGOBJECTS works without it.
void setUpDrawingRendering()
{
    setLayerPainter(DisplayLayer::DrawingObjects, paintDrawingObjects);
}

} // namespace rw16

using namespace rw16;

// Returns the number of text boxes whose text was handed on for drawing, or 0 without a clip. A
// type filter of 0 lets all object types through.
int32_t DISPLAYDRAWDRAWINGOBJECTS(int32_t dc, int32_t entry, const int32_t* clip, int32_t xOffset, int32_t yOffset,
                                  int32_t printMode, int32_t outlines, float zoom, int32_t typeFilter,
                                  int32_t minPenWidth)
{
    if (!clip) return 0;
    return drawDiagramLayer({dc, entry, clipOf(clip), xOffset, yOffset, printMode, outlines, zoom, minPenWidth},
                            typeFilter);
}

void DISPLAYDRAWLEGENDOBJECTS(int32_t dc, const int32_t* clip, int32_t xOffset, int32_t yOffset, int32_t printMode,
                              int32_t, const char* pageText, float scale)
{
    if (!clip) return;
    const LayerPass pass{dc, kPagesEntry, clipOf(clip), xOffset, yOffset, printMode, 0, scale, 1};
    // A null page text becomes an empty string, so the page count object needs no check of its
    // own.
    const std::string page = pageText ? pageText : "";
    for (const rw::DRAWINGOBJECT& o : objectRecords(legendObjects()))
        if (meetsClip(objectClipBox(o, xOffset, yOffset), pass.clip)) drawLegendObject(o, pass, page);
}

void REFRESHDRAWINGOBJECTS()
{
    // Window 1 exists just for a split screen. Windows without a buffer or device context are
    // skipped, and the result stays in the back buffer, since nothing is copied to the screen
    // here.
    for (int32_t window = 0; window <= 1; ++window) {
        if (window == 1 && splitScreenType() == 0) break;
        const BackBuffer* buffer = backBuffer(window);
        const DisplayWindow* shown = displayWindow(window);
        if (!buffer || !shown || buffer->dc == 0) continue;
        const int32_t clip[4] = {0, 0, shown->width, shown->height};
        DISPLAYDRAWDRAWINGOBJECTS(buffer->dc, window, clip, horizontalScroll(window), verticalScroll(window), 0, 0,
                                  zoomFactor(window), 0, 1);
    }
}

void RECTANGLEABSWITHLINES(int32_t dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t segment,
                           int32_t colour, int32_t style, int32_t width, const int32_t* clip)
{
    if (!clip) return;
    const gdi::RECT clipBox = clipOf(clip);
    ToolSelection tools(dc);
    // GDI keeps a dash pattern only for pens one pixel wide, so the requested width applies to
    // solid pens and the others get width 0, the thinnest line.
    tools.selectOwned(gdi::CreatePen(style, style <= 0 ? width : 0, static_cast<gdi::COLORREF>(colour)));
    for (int32_t x : {left, right}) {
        gdi::MoveToEx(dc, x, top, nullptr);
        // Each LineTo starts where the last one stopped, so the side stays joined without a move
        // in between. The extra pixel around the segment gives the thin line an area to test
        // against the clip. For 0 to 249 in steps of 100 the end points are 99, 199 and 249.
        for (const auto& [y, n] : sideSegments(top, bottom, segment))
            if (boxesMeet({x - 1, y - 1, x + 1, y + n + 1}, clipBox)) gdi::LineTo(dc, x, y + n - 1);
    }
    for (int32_t y : {top, bottom}) {
        gdi::MoveToEx(dc, left, y, nullptr);
        for (const auto& [x, n] : sideSegments(left, right, segment))
            if (boxesMeet({x - 1, y - 1, x + n + 1, y + 1}, clipBox)) gdi::LineTo(dc, x + n - 1, y);
    }
}

int32_t ISDRAWINGOBJECTVISIBLE(int32_t window, int32_t n)
{
    const rw::DRAWINGOBJECT* o = n >= 1 ? drawingObjects(kDiagramObjectSet)->at(n) : nullptr;
    const DisplayWindow* shown = displayWindow(window);
    if (!o || !shown) return 0;
    const double zoom = zoomFactor(window);
    // Scaling happens on a copy, so asking about visibility leaves the stored coordinates alone.
    // The answer is purely geometric and takes no account of the hidden option or the layer
    // switch.
    rw::DRAWINGOBJECT scaled = *o;
    scaled.X1 = toPixels(zoom * o->X1);
    scaled.Y1 = toPixels(zoom * o->Y1);
    scaled.X2 = toPixels(zoom * o->X2);
    scaled.Y2 = toPixels(zoom * o->Y2);
    const gdi::RECT box = objectClipBox(scaled, horizontalScroll(window), verticalScroll(window));
    return meetsClip(box, {0, 0, shown->width, shown->height}) ? 1 : 0;
}

void MAKEXYSPROPORTIONAL(const int32_t* fixed, int32_t* moving)
{
    // Both arrays hold x and then y. The fixed point stays, and the moving one is changed in
    // place.
    if (fixed && moving) makeProportional(fixed[0], fixed[1], moving[0], moving[1]);
}

// The squared corners are also anchored anew, so the next paint, which
// places every object from its grid reference, keeps them square.
void RESETALLPROPORTIONALDRAWINGOBJECTSXYS()
{
    // The zoom is set to 1 before the refresh so that squaring and anchoring both work on unscaled
    // coordinates. The former value is put back at the end, after the last reference has been
    // rebuilt.
    const float previous = SETSCREENZOOMVALUE(0, 1.0f);
    SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(0);
    DrawingObjectArray& objects = *drawingObjects(kDiagramObjectSet);
    for (int32_t n = 1; n <= objects.upper(); ++n) {
        rw::DRAWINGOBJECT& o = *objects.at(n);
        if (ISDRAWINGOBJECTAPROPORTIONALTYPE(o.ObjectType) != 1) continue;
        makeProportional(o.X1, o.Y1, o.X2, o.Y2);
        rebuildGridReference(0, n);
    }
    SETSCREENZOOMVALUE(0, previous);
}

// Recomputes the coordinates of objects not locked to the grid from their references.
// SETDONONAUTORESIZINGGRIDREFERENCEFROMVALUES goes the other way, so calling this one second would
// overwrite coordinates that had not yet been turned into references.
void RESETDONONAUTORESIZINGVALUES100PERCENT()
{
    DrawingObjectArray& objects = *drawingObjects(kDiagramObjectSet);
    for (int32_t n = 1; n <= objects.upper(); ++n)
        if ((objects.at(n)->Flags & kLockToGridBit) == 0) refreshFromGridReference(kPagesEntry, n);
}

// Takes the present coordinates as correct and derives the references from them, so they must
// belong to the pages entry and not to a zoomed window. Objects locked to the grid keep their
// references.
void SETDONONAUTORESIZINGGRIDREFERENCEFROMVALUES()
{
    DrawingObjectArray& objects = *drawingObjects(kDiagramObjectSet);
    for (int32_t n = 1; n <= objects.upper(); ++n)
        if ((objects.at(n)->Flags & kLockToGridBit) == 0) rebuildGridReference(kPagesEntry, n);
}
