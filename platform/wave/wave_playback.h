#pragma once
// Plays a WAV file through the default audio output without blocking.

#include <functional>
#include <string>

class QObject;

namespace rw::wave {

// Starts `path` (a code-page text) playing; `ended` runs once from the event loop when it has
// finished or could not be played (no audio output, unreadable file). The
// playback belongs to `owner` and stops with it (then `ended` does not run).
void playWaveFile(const std::string& path, QObject& owner, std::function<void()> ended);

} // namespace rw::wave
