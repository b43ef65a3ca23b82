/*
 * Reads one symbol's animation frames out of a library file and works out how a tip steps through
 * them, how large its parts are and where it goes. LoadSymbolFramesInAnimationArray turns the
 * stored record into one flat draw list with an index range per frame, and the number of ranges is
 * what TipFrameSequence::start takes. The sequence owns no timer: each step draws through one
 * callback and asks for the next step through another. Layout and placement keep no state; the
 * window size from the first is the input of the second.
 */
#include "app/symbols/library_tool_tip.h"

#include "app/dialogs/form_helpers.h"
#include "app/editing/library_file.h"
#include "app/records/stored_records.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "shared/text_building.h"

#include <algorithm>
#include <limits>

namespace relaywright {

namespace {

constexpr int32_t kPictureTwips = 45, kPictureSizeTwips = 1050;
constexpr int32_t kPanelOverlapTwips = 15, kWindowMarginTwips = 60;
constexpr int32_t kPanelTextMargin = 12;
constexpr int32_t kLeftOfPointer = 5, kBelowPointer = 40, kClearOfPointer = 12;
// The first picture of a frame; the second variant is not shown.
constexpr int32_t kFirstVariant = 0;

// The screen that holds the point, else the nearest one.
QRect screenOf(QPoint point, const std::vector<QRect>& screens)
{
    // QRect's right() and bottom() are the last pixels inside, so an axis on which the point lies
    // within the screen adds 0. Squares are compared in 64 bits to avoid overflow, and on a tie
    // the earlier screen wins. An empty list would give a null rectangle, so toolTipPlacement
    // tests for that first.
    QRect best;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (const QRect& screen : screens) {
        if (screen.contains(point)) return screen;
        const int64_t dx = std::max({screen.left() - point.x(), 0, point.x() - screen.right()});
        const int64_t dy = std::max({screen.top() - point.y(), 0, point.y() - screen.bottom()});
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = screen;
        }
    }
    return best;
}

// Moves [start, start + length) onto [low, high]: right when it starts
// before low, else left when it ends past high.
int keptOn(int start, int length, int low, int high)
{
    // A length of 76 starting at 1100 on 0..1079 ends past high and moves to 1079 - 76 + 1 = 1004.
    // A length greater than the whole range can still come out below low.
    if (start < low) return low;
    if (start + length - 1 > high) return high - length + 1;
    return start;
}

} // namespace

int32_t LoadSymbolFramesInAnimationArray(const std::string& full_path, int32_t index_number,
                                         SymbolAnimationFrames& frames)
{
    // Cleared before the first check, so each -1 return below leaves no frames behind.
    frames.clear();
    std::string description;
    if (!CheckFileHeader(full_path, static_cast<int32_t>(rw::FileHeaderType::SymbolLibrary), description)) return -1;
    DirectoryEntry entry;
    std::vector<uint8_t> bytes;
    {
        LibraryFile file(full_path, "rb");
        if (!file) return -1;
        int32_t error = 0;
        ReadLibrarySymbolBytes(file.get(), index_number, entry, bytes, error);
        if (error != 0) return -1;
    }
    const auto record = rw::symlib::decodeRecord(bytes);
    if (!record) return -1;
    std::vector<rw::DRAWINGOBJECT> objects;
    // Element 0 of the record's objects is passed over; the objects count from 1, as in the draw
    // list.
    for (size_t j = 1; j < record->objects.size(); ++j) {
        rw::DRAWINGOBJECT object{};
        CONVERTV11TODRAWINGOBJECTSTRUCTURE(record->objects[j], object, 0);
        objects.push_back(object);
    }
    // Each frame's range covers exactly the records put into the list for it.
    const int32_t frameCount = std::max(0, GETCLASSMAXFRAMES(entry.symbolClass));
    for (int32_t f = 1; f <= frameCount; ++f) {
        // The draw list already holds its unused element 0, so frame 1 starts at index 1. With two
        // matching objects in frame 1 and none in frame 2, frame 1 covers 1..2 and frame 2 gets
        // first 3 and last 2, a count of 0.
        const int32_t first = static_cast<int32_t>(frames.drawList.size());
        for (const rw::DRAWINGOBJECT& object : objects)
            if (object.GroupNumber == f && object.Flags == kFirstVariant && object.Status == 0)
                frames.drawList.push_back(UnpackLadDraw(PackDrawingObject(object)));
        const int32_t last = static_cast<int32_t>(frames.drawList.size()) - 1;
        frames.frames.push_back(rw::rangeOf(first, last - first + 1));
    }
    return 0;
}

TipFrameSequence::TipFrameSequence(std::function<void(int32_t)> draw, std::function<void(int32_t)> schedule,
                                   std::function<void()> cancel)
    : draw_(std::move(draw)), schedule_(std::move(schedule)), cancel_(std::move(cancel))
{
}

void TipFrameSequence::start(int32_t frameCount)
{
    // A step still pending from the previous symbol would otherwise advance the new one. current_
    // stays 0 although frame 1 is drawn, so the first step draws frame 1 once more.
    cancel_();
    frameCount_ = frameCount;
    forward_ = true;
    current_ = 0;
    draw_(1);
    if (frameCount_ >= 2) schedule_(kFrameStepMs);
}

void TipFrameSequence::stepDue()
{
    if (frameCount_ < 2) return;
    if (forward_) {
        // Neither end frame is drawn twice at a turn: with three frames, 3 steps up to 4 and
        // becomes 2, and 1 steps down to 0 and becomes 2. Both turns need a second frame, hence
        // the test above.
        if (++current_ > frameCount_) {
            forward_ = false;
            current_ = frameCount_ - 1;
        }
    } else if (--current_ < 1) {
        forward_ = true;
        current_ = 2;
    }
    draw_(current_);
    schedule_(kFrameStepMs);
}

void TipFrameSequence::stop()
{
    cancel_();
    frameCount_ = 0;
    current_ = 0;
}

ToolTipLayout toolTipLayout(int32_t classTextWidth, int32_t nameTextWidth)
{
    ToolTipLayout layout;
    // If these come to 3, 70 and 1 pixels, text widths of 60 and 80 give a class panel at 72, 72
    // wide, a name panel at 143, 92 wide, and a window of 238 by 76. Each panel overlaps its left
    // neighbour by the 1 pixel.
    const int32_t at = twipsToPixels(kPictureTwips), size = twipsToPixels(kPictureSizeTwips);
    const int32_t overlap = twipsToPixels(kPanelOverlapTwips);
    layout.picture = QRect(at, at, size, size);
    layout.classPanel = QRect(at + size - overlap, at, classTextWidth + kPanelTextMargin, size);
    layout.namePanel = QRect(layout.classPanel.left() + layout.classPanel.width() - overlap, at,
                             nameTextWidth + kPanelTextMargin, size);
    layout.window = QSize(layout.classPanel.width() + layout.namePanel.width() + size +
                              twipsToPixels(kWindowMarginTwips),
                          at * 2 + size);
    return layout;
}

std::string toolTipClassText(const std::string& classTypeName) { return rw::joined({" ", classTypeName, " "}); }
std::string toolTipNameText(const std::string& symbolName) { return rw::joined({" ", rw::le::trim(symbolName), " "}); }

QPoint toolTipPlacement(QPoint cursor, QSize size, const std::vector<QRect>& screens)
{
    QPoint at(cursor.x() - kLeftOfPointer, cursor.y() + kBelowPointer);
    if (!screens.empty()) {
        const QRect screen = screenOf(cursor, screens);
        at.setX(keptOn(at.x(), size.width(), screen.left(), screen.right()));
        at.setY(keptOn(at.y(), size.height(), screen.top(), screen.bottom()));
    }
    // Near the screen's bottom the clamp pushes the tip up over the pointer. Pointer at 1060,
    // height 76, screen to 1079: 1100 is clamped to 1004, less than 1072, so the top becomes 1060
    // - 12 - 76 = 972. This last move is not clamped again.
    if (at.y() < cursor.y() + kClearOfPointer) at.setY(cursor.y() - kClearOfPointer - size.height());
    return at;
}

} // namespace relaywright
