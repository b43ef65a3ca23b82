/*
 * Reads a window's place from the settings, applies it, follows the window while it is open and
 * writes the place back. Stored values are in twips and converted to pixels only at the form.
 * KeptFormPlacement ties the steps together: restore places the form and starts watching it, its
 * events refresh the kept placement, and write saves the latest one.
 */
#include "app/dialogs/form_placement.h"

#include "app/dialogs/form_helpers.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <cmath>
#include <string>

namespace relaywright {

namespace {

// In twips, 15 to a pixel: 964 x 600 pixels centred, at least 200 wide and high, and 40 pixels
// kept back from the screen's far edges.
constexpr int32_t kCentredWidth = 14460, kCentredHeight = 9000, kLeast = 3000, kOnScreen = 600;

} // namespace

int32_t ReadPlacementKey(std::string_view section, std::string_view key, double fallback, IniBound least,
                         IniBound most)
{
    return iniInt(GetIniValue("", section, key, fallback, kIniNumber, least, most));
}

FormPlacement ReadCentredFormPlacement(std::string_view section, const ScreenMetrics& screen)
{
    FormPlacement p;
    p.state = ReadPlacementKey(section, "Form State", 0, kNotSet, kNotSet);
    if (p.state == 1) p.state = 2; // a window closed minimised comes back maximised
    // On a screen 28800 twips wide the default is (28800 - 14460) / 2 = 7170, and the upper bound
    // is 28200.
    p.left = ReadPlacementKey(section, "Form Left", std::floor((screen.widthTwips - kCentredWidth) / 2.0), 0,
                              screen.widthTwips - kOnScreen);
    p.top = ReadPlacementKey(section, "Form Top", std::floor((screen.heightTwips - kCentredHeight) / 2.0), 0,
                             screen.heightTwips - kOnScreen);
    p.width = ReadPlacementKey(section, "Form Width", kCentredWidth, kLeast, screen.widthTwips);
    p.height = ReadPlacementKey(section, "Form Height", kCentredHeight, kLeast, screen.heightTwips);
    return p;
}

void WriteFormPlacement(std::string_view section, const FormPlacement& p)
{
    const std::string file = MainSettingsFile();
    // It has to be a named local so that it lasts through all five writes; a temporary would be
    // gone before the first.
    const IniBatch oneWrite;
    WriteIniValue(file, section, "Form State", iniIntText(p.state));
    WriteIniValue(file, section, "Form Left", iniIntText(p.left));
    WriteIniValue(file, section, "Form Top", iniIntText(p.top));
    WriteIniValue(file, section, "Form Width", iniIntText(p.width));
    WriteIniValue(file, section, "Form Height", iniIntText(p.height));
}

void PlaceForm(QWidget& form, const FormPlacement& placement, PlacementFrame frame)
{
    const QPoint place(twipsToPixels(placement.left), twipsToPixels(placement.top));
    // The stored size includes the frame: 14460 twips are 964 pixels, and a frame.width of 7
    // leaves 957 for the inside.
    const QSize size(twipsToPixels(placement.width) - frame.width, twipsToPixels(placement.height) - frame.height);
    if (frame.framePlace) {
        form.resize(size);
        // move() places a window's outer frame while setGeometry() places its inside, hence the
        // two branches.
        form.move(place);
    } else {
        form.setGeometry(QRect(place, size));
    }
    // A saved place may lie on a monitor that is no longer there. This runs before maximising, so
    // the normal place is corrected too.
    if (!QGuiApplication::screenAt(form.geometry().center())) CenterFormOnScreen(form);
    if (placement.state == 2) form.setWindowState(Qt::WindowMaximized);
}

void CaptureFormPlacement(const QWidget& form, FormPlacement& placement, PlacementFrame frame)
{
    const Qt::WindowStates state = form.windowState();
    // Maximised is tested first, so a window that is minimised from the maximised state counts as
    // 2.
    placement.state = (state & Qt::WindowMaximized) ? 2 : (state & Qt::WindowMinimized) ? 1 : 0;
    // The last normal place and size stay as they were, so the window can return to them later.
    if (placement.state != 0) return;
    const QRect inside = form.geometry();
    // This must mirror PlaceForm, or the window would shift by its frame at each save and restore.
    const QPoint place = frame.framePlace ? form.frameGeometry().topLeft() : inside.topLeft();
    placement.left = place.x() * kTwipsPerPixel;
    placement.top = place.y() * kTwipsPerPixel;
    placement.width = (inside.width() + frame.width) * kTwipsPerPixel;
    placement.height = (inside.height() + frame.height) * kTwipsPerPixel;
}

KeptFormPlacement::KeptFormPlacement(QWidget& form, PlacementFrame frame, FormPlacement before)
    : form_(form), frame_(frame), placement_(before)
{
}

void KeptFormPlacement::restore(const FormPlacement& placement)
{
    placement_ = placement;
    PlaceForm(form_, placement_, frame_);
    // The filter and placed_ are set after the first placing, so the moves and resizes it causes
    // do not overwrite placement_.
    if (!placed_) form_.installEventFilter(this);
    placed_ = true;
}

const FormPlacement& KeptFormPlacement::current()
{
    capture();
    return placement_;
}

void KeptFormPlacement::write(std::string_view section) { WriteFormPlacement(section, current()); }

bool KeptFormPlacement::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == &form_ && (type == QEvent::Resize || type == QEvent::Move || type == QEvent::WindowStateChange))
        capture();
    // The event is only observed; returning false lets the form handle it as usual.
    return false;
}

void KeptFormPlacement::capture()
{
    // Until restore has run, the form's position means nothing and the placement given to the
    // constructor stands.
    if (placed_) CaptureFormPlacement(form_, placement_, frame_);
}

} // namespace relaywright
