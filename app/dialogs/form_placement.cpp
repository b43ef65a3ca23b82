#include "app/dialogs/form_placement.h"

#include "app/dialogs/form_helpers.h"

#include <QGuiApplication>
#include <QWidget>

#include <cmath>
#include <string>

namespace relaywright {

namespace {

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
    WriteIniValue(file, section, "Form State", iniIntText(p.state));
    WriteIniValue(file, section, "Form Left", iniIntText(p.left));
    WriteIniValue(file, section, "Form Top", iniIntText(p.top));
    WriteIniValue(file, section, "Form Width", iniIntText(p.width));
    WriteIniValue(file, section, "Form Height", iniIntText(p.height));
}

void PlaceForm(QWidget& form, const FormPlacement& placement)
{
    form.setGeometry(twipsToPixels(placement.left), twipsToPixels(placement.top), twipsToPixels(placement.width),
                     twipsToPixels(placement.height));
    if (!QGuiApplication::screenAt(form.geometry().center())) CenterFormOnScreen(form);
    if (placement.state == 2) form.setWindowState(Qt::WindowMaximized);
}

void CaptureFormPlacement(const QWidget& form, FormPlacement& placement)
{
    const Qt::WindowStates state = form.windowState();
    placement.state = (state & Qt::WindowMaximized) ? 2 : (state & Qt::WindowMinimized) ? 1 : 0;
    if (placement.state != 0) return;
    const QRect frame = form.geometry();
    placement.left = frame.x() * kTwipsPerPixel;
    placement.top = frame.y() * kTwipsPerPixel;
    placement.width = frame.width() * kTwipsPerPixel;
    placement.height = frame.height() * kTwipsPerPixel;
}

} // namespace relaywright
