#pragma once
// The main window as ApplyProgramColors (app/colours/interface_colours.h)
// colours it. A target names a control of the main window by its form name
// and item: control "pnlToolBar" item 5 is the widget "pnlToolBar5", an item
// of "TXRuler1" is "TXRuler1_<item>", item -1 the control itself; "frmmain"
// is the main window. Parts:
//   - "background": the control's own background, a text control's that of
//     its text area; the colour parts of the document bars and texts: the
//     control's background outside any text area;
//   - "button background": the buttons of a toolbar;
//   - "tab face" and "text" of a tab toolbar: its buttons' face and text;
//   - "colour slot 15" and "colour slot 30" of a menu bar: its buttons'
//     face and the bar;
//   - "text", "selected row" and "selected text" of a list.
// A control that is missing and a part we do not draw (a style value, the
// tabs' hot and selected colours, a list's further colour) are refused, so
// the routine skips them. A colour is 0x00BBGGRR or a system colour.
//
// A background is the control's palette and so reaches its children that
// set none of their own, as a panel's colour reaches what lies on it. The
// main window's own background is painted by the window itself
// (frmmain::setFormBackground), so the dialogs it owns keep theirs.

#include "app/colours/interface_colours.h"

class QWidget;

namespace relaywright {

class frmmain;

class MainWindowColours : public ProgramColourSurface {
public:
    explicit MainWindowColours(frmmain& window) : window_(window) {}

    bool set(const ColourTarget& target, int32_t value) override;
    std::optional<int32_t> get(const ColourTarget& target) const override;

private:
    QWidget* control(const ColourTarget& target) const;

    frmmain& window_;
};

} // namespace relaywright
