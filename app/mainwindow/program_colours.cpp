/*
 * Applies colour settings to the main window's controls through their palettes and reads
 * backgrounds back. A target gives a control, an optional item and a part; the control is found by
 * object name and the part is turned into palette roles, each of which gets the colour. The main
 * window itself is handled apart: it stores its background and paints it.
 */
#include "app/mainwindow/program_colours.h"

#include "app/dialogs/form_helpers.h"
#include "app/mainwindow/main_window.h"

#include <QAbstractScrollArea>
#include <QToolBar>
#include <QToolButton>

#include <string_view>
#include <vector>

namespace relaywright {

namespace {

constexpr std::string_view kMainWindow = "frmmain";
constexpr std::string_view kBackground = "background";

// The palette roles a part stands for on `widget`; none for a part we do
// not draw.
std::vector<QPalette::ColorRole> rolesOf(std::string_view part, const QWidget& widget)
{
    // The role depends on the widget, so callers must pass the one that is really painted.
    if (part == kBackground) return {widget.backgroundRole()};
    if (part == "colour part 0" || part == "colour part 1" || part == "colour part 2") return {QPalette::Window};
    if (part == "button background" || part == "tab face" || part == "colour slot 15") return {QPalette::Button};
    if (part == "colour slot 30") return {QPalette::Window};
    if (part == "text") return {QPalette::Text, QPalette::ButtonText};
    if (part == "selected row") return {QPalette::Highlight};
    if (part == "selected text") return {QPalette::HighlightedText};
    // An empty list makes set() return false without touching the widget.
    return {};
}

// The widget that shows a control's background: a text control's text area.
QWidget& paintedWidget(QWidget& control)
{
    // A scroll area's viewport covers its inside, so a background set on the area itself would not
    // show there.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&control)) return *area->viewport();
    return control;
}

void setRole(QWidget& widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
    // Child widgets do not normally fill their own background in Qt; without this the new colour
    // could stay unseen.
    if (role == widget.backgroundRole()) widget.setAutoFillBackground(true);
}

} // namespace

QWidget* MainWindowColours::control(const ColourTarget& target) const
{
    QString name = QString::fromStdString(target.control);
    if (target.item >= 0) {
        // A control array whose name ends in a digit takes "_" before the item.
        if (!name.isEmpty() && name.back().isDigit()) name += QLatin1Char('_');
        // Item 2 of "abc" becomes "abc2", but item 2 of "abc1" becomes "abc1_2", which keeps it
        // apart from item 12 of "abc". A negative item leaves the name as it is.
        name += QString::number(target.item);
    }
    return window_.findChild<QWidget*>(name);
}

bool MainWindowColours::set(const ColourTarget& target, int32_t value)
{
    // The value is resolved first, so get() may return a different number from the one passed in.
    const QColor colour = colorOfRgb(GetSystemColor(value));
    if (target.control == kMainWindow) {
        if (target.part != kBackground) return false;
        window_.setFormBackground(colour);
        return true;
    }
    QWidget* found = control(target);
    if (!found) return false;
    QWidget& painted = target.part == kBackground ? paintedWidget(*found) : *found;
    const std::vector<QPalette::ColorRole> roles = rolesOf(target.part, painted);
    if (roles.empty()) return false;
    const bool buttons = target.part == "button background" || target.part == "tab face" ||
                         target.part == "colour slot 15";
    for (const QPalette::ColorRole role : roles) {
        setRole(painted, role, colour);
        // Tool buttons inside the control get the colour directly, so it does not depend on
        // palette inheritance.
        if (buttons)
            for (QToolButton* button : found->findChildren<QToolButton*>()) setRole(*button, role, colour);
    }
    return true;
}

std::optional<int32_t> MainWindowColours::get(const ColourTarget& target) const
{
    if (target.part != kBackground) return std::nullopt;
    if (target.control == kMainWindow) {
        const QColor background = window_.formBackground();
        return background.isValid() ? std::optional<int32_t>(rgbOf(background)) : std::nullopt;
    }
    QWidget* found = control(target);
    if (!found) return std::nullopt;
    const QWidget& painted = paintedWidget(*found);
    // A control that was found gives its palette's colour even if set() was never called for it.
    return rgbOf(painted.palette().color(painted.backgroundRole()));
}

} // namespace relaywright
