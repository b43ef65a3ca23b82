#pragma once
// What the library window's hover tool tip decides, as plain parts: the
// symbol's frames read from its library file (the animation buffer), the
// back-and-forth frame sequence on its step timer, the tip's layout and its
// place on the pointer's screen. The window (library_tool_tip_window.h)
// draws and shows what these decide.

#include "shared/records/symbol.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace relaywright {

inline constexpr int32_t kToolTipDelayMs = 500;
inline constexpr int32_t kFrameStepMs = 500;
inline constexpr int32_t kToolTipWatchMs = 50;

// All frames of one symbol: the draw list (element 0 unused) and, per frame
// 1..F, the first and last index of its records (0 and -1 when it has none).
struct SymbolAnimationFrames {
    std::vector<rw::SYMBOLDRAWINGOBJECT> drawList{rw::SYMBOLDRAWINGOBJECT{}};
    std::vector<rw::PTRRANGE> frames{rw::kEmptyRange};
    int32_t frameCount() const { return static_cast<int32_t>(frames.size()) - 1; }
    void clear() { *this = SymbolAnimationFrames{}; }
};

// Reads symbol `index_number` (directory position, 1-based) of the library
// file `full_path` into `frames`: 0 read, -1 (frames empty) when the file is
// no symbol library or a read or check fails. Each frame takes its first
// picture's objects, in the order stored.
int32_t LoadSymbolFramesInAnimationArray(const std::string& full_path, int32_t index_number,
                                         SymbolAnimationFrames& frames);

// The frame shown while the tip is up: frame 1 at once, then on every step
// (kFrameStepMs) the next one back and forth: with three frames 1, 1, 2, 3,
// 2, 1, 2, 3 ... Fewer than 2 frames: a still picture and no step. The owner
// draws through `draw` and runs the step through `schedule(ms)` / `cancel`.
class TipFrameSequence {
public:
    TipFrameSequence(std::function<void(int32_t frame)> draw, std::function<void(int32_t ms)> schedule,
                     std::function<void()> cancel);
    void start(int32_t frameCount);
    // The step timer fired.
    void stepDue();
    void stop();
    int32_t current() const { return current_; }

private:
    std::function<void(int32_t)> draw_;
    std::function<void(int32_t)> schedule_;
    std::function<void()> cancel_;
    int32_t frameCount_ = 0;
    int32_t current_ = 0;
    bool forward_ = true;
};

// The tip's parts in pixels: the picture, the class panel, the name panel and
// the whole window, for the two captions' text widths.
struct ToolTipLayout {
    QRect picture, classPanel, namePanel;
    QSize window;
};
ToolTipLayout toolTipLayout(int32_t classTextWidth, int32_t nameTextWidth);
// " <class type name> " and " <trimmed symbol name> ".
std::string toolTipClassText(const std::string& classTypeName);
std::string toolTipNameText(const std::string& symbolName);

// The tip's top-left corner for the pointer at `cursor` (global pixels):
// 5 left of and 40 below it, kept on the screen that holds the pointer (the
// nearest one when none does), and above the pointer (its bottom 12 above
// it) when its top would come less than 12 below the pointer.
QPoint toolTipPlacement(QPoint cursor, QSize size, const std::vector<QRect>& screens);

} // namespace relaywright
