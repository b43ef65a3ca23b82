#pragma once
// A sizeable window's placement as its settings section keeps it: its state
// (0 normal, 1 minimised, 2 maximised) and its left, top, width and height in
// twips, under "Form State", "Form Left", "Form Top", "Form Width" and "Form
// Height". A window reads each key with its own default and bounds
// (ReadPlacementKey) or takes the centred placement most windows share
// (ReadCentredFormPlacement); every window is placed by PlaceForm, taken back
// by CaptureFormPlacement and written by WriteFormPlacement, most through
// KeptFormPlacement, which follows the window while it is open.

#include "app/dialogs/form_helpers.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"

#include <QObject>

#include <cstdint>
#include <string_view>

class QWidget;

namespace relaywright {

struct FormPlacement {
    int32_t state = 0;
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const FormPlacement&) const = default;
};

// One whole-number key of `section` in the main settings file: `fallback`
// when it is missing, held to least..most.
int32_t ReadPlacementKey(std::string_view section, std::string_view key, double fallback, IniBound least,
                         IniBound most);

// A window centred at 14460 x 9000 twips unless `section` says otherwise:
// width and height from 3000 twips to the screen's, left and top from 0 to
// 600 twips short of the screen's right and bottom edges; a window closed
// minimised comes back maximised.
FormPlacement ReadCentredFormPlacement(std::string_view section, const ScreenMetrics& screen);

// The five keys, in the order above.
void WriteFormPlacement(std::string_view section, const FormPlacement& placement);

// What a window's stored placement measures: its inside (the place and size
// of its client area), or the allowance for its borders and caption added to
// the size, with the place of the inside or of the frame.
struct PlacementFrame {
    int width = 0, height = 0; // pixels added to the inside's size
    bool framePlace = false;   // the place is the frame's top left corner
};
inline constexpr PlacementFrame kInsidePlacement{};
inline constexpr PlacementFrame kOutsideSizePlacement{kFrameWidthAllowance, kFrameHeightAllowance, false};
inline constexpr PlacementFrame kOutsidePlacement{kFrameWidthAllowance, kFrameHeightAllowance, true};

// Places `form` as `placement` says (maximised for state 2); a form that would
// lie off every screen is centred on the screen instead.
void PlaceForm(QWidget& form, const FormPlacement& placement, PlacementFrame frame = kInsidePlacement);
// Takes the form's state back and, in the normal state only, its place and size.
void CaptureFormPlacement(const QWidget& form, FormPlacement& placement, PlacementFrame frame = kInsidePlacement);

// A window's placement while it is open: placed once (PlaceForm), then taken
// back (CaptureFormPlacement) on every move, resize and change of state and
// once more before it is read.
class KeptFormPlacement : public QObject {
public:
    // `before`: the placement until the window is placed.
    explicit KeptFormPlacement(QWidget& form, PlacementFrame frame = kInsidePlacement, FormPlacement before = {});

    // Places the window and follows it from then on.
    void restore(const FormPlacement& placement);
    bool placed() const { return placed_; }
    // The placement now.
    const FormPlacement& current();
    // WriteFormPlacement of the placement now.
    void write(std::string_view section);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void capture();

    QWidget& form_;
    PlacementFrame frame_;
    FormPlacement placement_;
    bool placed_ = false;
};

} // namespace relaywright
