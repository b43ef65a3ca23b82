#pragma once
// The ladder grid's spacing and size. The column spacing (the horizontal
// connecting line between two symbol boxes) and the rung spacing (the
// vertical one) set the grid at zoom 1; the engine derives the diagram's size
// in pixels, the text boxes and the drawing objects' places from them. The
// spacing toolbar steps them one pixel at a time while its button is held
// (`SpacingRepeat`, app/mainwindow/spacing_toolbar.h), the new diagram sets them once; both go through
// `SetDiagramSpacing`, which refuses a spacing that would make the diagram too
// large to display. `SetDiagramSize` sets the rungs and columns in the engine
// and shows them on the size panel pnlToolBar(5).

#include <cstdint>
#include <functional>
#include <string>

namespace relaywright {

namespace spacing {
inline constexpr int32_t kMinimum = 15;
inline constexpr int32_t kMaximum = 115;
inline constexpr int32_t kBoxSize = 31;
inline constexpr int32_t kCentreOffset = 15;
// 0.955 x 32767: the largest width or height at zoom 1 the display takes.
inline constexpr double kLargestExtent = 31292.485;
} // namespace spacing

// The spacing toolbar's commands (its item ids).
enum SpacingCommand : int32_t {
    kWiderColumns = 1,
    kNarrowerColumns = 2,
    kTallerRungs = 3,
    kShorterRungs = 4,
};

struct GridSpacing {
    int32_t column = spacing::kMinimum;
    int32_t rung = spacing::kMinimum;
    bool operator==(const GridSpacing&) const = default;
};

// One step of a spacing command, both values held to 15..115; another
// command changes nothing.
GridSpacing steppedSpacing(int32_t command, GridSpacing now);

// The spacing of the engine's zoom-1 entry.
GridSpacing currentDiagramSpacing();

// Applies a spacing (each held to 15..115): 0 applied, -1 refused with the
// horizontal or vertical message when the diagram would be wider or higher
// than the display takes (nothing changes then). The caller redraws.
int32_t SetDiagramSpacing(int32_t columnSpacing, int32_t rungSpacing);

// The repeat of a held spacing button: a step at the press, the next 500 ms
// later, another 500 ms after that, then one every 50 ms until the release.
// A refused step ends the repeat, so a held button shows its message once.
// The timer is the caller's: `schedule(ms)` asks for `due()` after ms
// milliseconds, `cancel` drops the request.
class SpacingRepeat {
public:
    inline static constexpr int32_t kFirstDelayMs = 500;
    inline static constexpr int32_t kRepeatDelayMs = 50;
    // Steps before the repeat quickens (the press and the first repeat).
    inline static constexpr int32_t kSlowSteps = 2;

    SpacingRepeat(std::function<bool(int32_t command)> step, std::function<void(int32_t ms)> schedule,
                  std::function<void()> cancel);

    // A press (or double click) of command `command`'s button.
    void press(int32_t command);
    // The requested time has come.
    void due();
    // The button was let go.
    void release();

    bool running() const { return command_ != 0; }
    int32_t command() const { return command_; }

private:
    void stepAndSchedule();

    std::function<bool(int32_t)> step_;
    std::function<void(int32_t)> schedule_;
    std::function<void()> cancel_;
    int32_t command_ = 0;
    int32_t steps_ = 0;
};

// "<rungs> x <columns>"
std::string diagramSizeText(int32_t rungs, int32_t columns);

// Hands the size to the engine, sizes its rung-usage, crossover and cell
// arrays and shows it on the size panel.
void SetDiagramSize(int32_t rungs, int32_t columns);
// The engine's diagram size on the size panel (nothing without the panel).
void ShowDiagramSizeStatus();

} // namespace relaywright
