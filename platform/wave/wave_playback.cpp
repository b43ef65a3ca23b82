/*
 * Plays a sound through a QSoundEffect that belongs to the caller's object, and learns from its
 * signals when to report the end.
 */
#include "platform/wave/wave_playback.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include "shared/file_names.h"

namespace rw::wave {

void playWaveFile(const std::string& path, QObject& owner, std::function<void()> ended)
{
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        // Deferred, so that `ended` does not run inside this call.
        QTimer::singleShot(0, &owner, std::move(ended));
        return;
    }
    auto* effect = new QSoundEffect(&owner);
    const auto finish = [effect, ended = std::move(ended)] {
        // This runs inside one of the effect's own signals, where deleting the sender at once
        // would break the emission.
        effect->deleteLater();
        ended();
    };
    QObject::connect(effect, &QSoundEffect::playingChanged, &owner, [effect, finish] {
        if (!effect->isPlaying()) finish();
    });
    QObject::connect(effect, &QSoundEffect::statusChanged, &owner, [effect, finish] {
        if (effect->status() == QSoundEffect::Error) finish();
    });
    effect->setSource(QUrl::fromLocalFile(QString::fromStdString(rw::fileSystemPath(path).native())));
    effect->play();
}

} // namespace rw::wave
