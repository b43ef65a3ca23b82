// Reading the state the enable rules and the guards look at.

#include "app/circuit/sound_volume_window.h"
#include "app/circuit/test_probe.h"
#include "app/commands/enable_rules.h"
#include "app/display/interface_mode_state.h"
#include "app/display/main_view_state.h"
#include "app/documents/label_page.h"
#include "app/editing/copy_selection.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/new_diagram.h"
#include "app/editing/wire_colour_items.h"
#include "app/project/diagram_saving.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"

namespace relaywright {

namespace {

// Mode argument of the ACCESS calls that read a value; the 0 passed beside it in the value place
// is a filler.
constexpr int32_t kGet = 0;

// An empty set answers false without a search: the array pointer must be nonzero and the upper
// bound above 0 before FINDOBJECTWITHSTATUS is handed either.
bool anyDrawingObjectSelected()
{
    constexpr int32_t kSelected = 1, kGroupContainer = 4;
    const intptr_t objects = GETDRAWINGOBJECTARRAYPTR(kDiagramObjectSet);
    const int32_t upper = GETUBDRAWINGOBJECTS(kDiagramObjectSet);
    return objects != 0 && upper > 0 && FINDOBJECTWITHSTATUS(objects, upper, 0, kSelected | kGroupContainer, 0) != 0;
}

} // namespace

// Reads everything afresh on each call and keeps nothing, so a caller that changes the engine or a
// window must call again to see the change.
CommandState readCommandState()
{
    CommandState s;
    s.powerState = GETGLBPOWERSWITCH();
    for (int32_t flag = 0; flag < permission::kCount; ++flag) s.flags[flag] = ACCESSPERMISSIONFLAG(kGet, flag, 0);
    s.interfaceMode = InterfaceModeState().Mode;
    s.mainDisplayType = MainDisplayType();
    s.pasteContentKind = clipboardState().PasteContentKind;
    s.probeSkinLoaded = testProbeState().skinLoaded;
    // The layer values are tested in two ways: visible means exactly 1, while a lock is any
    // nonzero value.
    s.gridVisible = GETGLBDISPLAYGRIDLAYER() == 1;
    s.gridLocked = GETGLBDISPLAYGRIDLAYERLOCK() != 0;
    s.drawingVisible = GETGLBDISPLAYDRAWINGLAYER() == 1;
    s.drawingLocked = GETGLBDISPLAYDRAWINGLAYERLOCK() != 0;
    s.referenceBoxes = GETGLBDISPLAYOUTLINES() != 0;
    s.snapToGrid = GETSNAPGRIDENABLED() != 0;
    s.normalWireColours = ACCESSGLBWIRECOLORSENABLED(kGet, 0) != 0;
    rw::SoundEffectsInfo sound{};
    ACCESSSOUNDEFFECTSINFO(kGet, sound);
    // On is exactly -1 here, so a field left at the 0 it was initialised with, or a 1, reads as
    // off.
    s.soundEffectsOn = sound.SoundsOn == -1;
    s.volumeWindowShown = IsSoundEffectsVolumeWindowShown();
    s.cellsHighlighted = highlightedArea().Present != 0;
    s.drawingObjectsSelected = anyDrawingObjectSelected();
    s.loginState = ProjectLoginState();
    s.autoSaveFileExists = autoSaveStatus().AutoSaveFileFound;
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    s.rungs = size.Rungs;
    s.columns = size.Columns;
    s.labelTemplateSet = diagramLabelTemplateSet();
    // Clips are numbered from 1, so clipPlaced[0] is not written here. The five values in v are
    // required by the call and then dropped; the return value alone tells whether the clip is
    // placed.
    for (int32_t clip = 1; clip <= 4; ++clip) {
        int32_t v[5]{};
        s.clipPlaced[clip] = ACCESSJUMPER(14, clip, v[0], v[1], v[2], v[3], v[4]) != 0;
    }
    s.wireStyleNames = readWireStyleNames();
    return s;
}

} // namespace relaywright
