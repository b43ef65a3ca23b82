#pragma once
// A sizeable window's placement as its settings section keeps it: its state
// (0 normal, 1 minimised, 2 maximised) and its frame's left, top, width and
// height in twips, under "Form State", "Form Left", "Form Top", "Form Width"
// and "Form Height". A window reads each key with its own default and bounds
// (ReadPlacementKey) or takes the centred placement most windows share
// (ReadCentredFormPlacement); every window writes it with WriteFormPlacement.

#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"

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

// Places `form` as `placement` says (maximised for state 2); a form that would
// lie off every screen is centred on the screen instead.
void PlaceForm(QWidget& form, const FormPlacement& placement);
// Takes the form's state back and, in the normal state only, its place and size.
void CaptureFormPlacement(const QWidget& form, FormPlacement& placement);

} // namespace relaywright
