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
    metrics.twipsPerPixelX = kTwipsPerInch / screen->logicalDotsPerInchX();
    metrics.twipsPerPixelY = kTwipsPerInch / screen->logicalDotsPerInchY();
    metrics.widthTwips = twips(metrics.pixelsToTwipsX(screen->size().width()));
    metrics.heightTwips = twips(metrics.pixelsToTwipsY(screen->size().height()));
    return metrics;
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
