/*
 * Converts between pixels and twips for the screen and the window layout, and holds the settings
 * record of the run. The layout factors and the settings are function-local statics handed out by
 * reference, so a change made through one caller is seen by the others. The sound browser's
 * library name bypasses that record and goes straight to and from the main settings file.
 */
#include "app/settings/settings.h"

#include "app/files/paths.h"
#include "platform/profile/profile.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <QGuiApplication>
#include <QScreen>

namespace relaywright {
namespace {

constexpr double kTwipsPerInch = 1440.0;

int32_t twips(double value) { return rw::roundHalfEven(value); }

} // namespace

ScreenMetrics ScreenMetrics::ofPrimaryScreen()
{
    ScreenMetrics metrics;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return metrics;
    // The factors come first because the size conversions below use them: at 96 dpi a factor is
    // 1440 / 96 = 15, and 1920 pixels become 28800 twips.
    metrics.twipsPerPixelX = kTwipsPerInch / screen->logicalDotsPerInchX();
    metrics.twipsPerPixelY = kTwipsPerInch / screen->logicalDotsPerInchY();
    metrics.widthTwips = twips(metrics.pixelsToTwipsX(screen->size().width()));
    metrics.heightTwips = twips(metrics.pixelsToTwipsY(screen->size().height()));
    return metrics;
}

TwipsPerPixel screenTwipsPerPixel(int32_t dpiX, int32_t dpiY)
{
    // Only the horizontal value picks the two fixed cases.
    if (dpiX == 144) return {10.6, 10.6};
    if (dpiX == 120) return {12, 12.5};
    // Avoids a division by zero; the default of 15 twips a pixel is returned instead.
    if (dpiX <= 0 || dpiY <= 0) return {};
    return {1440.0 / dpiX, 1440.0 / dpiY};
}

TwipsPerPixel& LayoutTwipsPerPixel()
{
    static TwipsPerPixel factors;
    return factors;
}

void SetScreenTwipsPerPixel(int32_t dpiX, int32_t dpiY) { LayoutTwipsPerPixel() = screenTwipsPerPixel(dpiX, dpiY); }

ProgramSettings& programSettings()
{
    static ProgramSettings settings;
    return settings;
}

std::string LoadSoundBrowserLibraryName()
{
    return profile::readString(toFileSystemPath(MainSettingsFile()), "Sound Effects Browser", "Library Name", "",
                               kSettingsNameBuffer);
}

void SaveSoundBrowserLibraryName(std::string_view name)
{
    WriteIniValue(MainSettingsFile(), "Sound Effects Browser", "Library Name", rw::le::trim(name));
}

} // namespace relaywright
