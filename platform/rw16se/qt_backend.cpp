// The default back end: each voice plays its wave from memory through a
// QAudioSink on the default audio output. Without an application object or an
// output device, voices stay silent and every call still answers.

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/rw16se/sound_backend.h"

namespace rw16se {

namespace {

// WAV data holds 8-bit samples unsigned and 16-bit samples signed, hence the two sample formats.
QAudioFormat audioFormatOf(const WaveFormat& f)
{
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(f.sampleRate));
    format.setChannelCount(f.channels);
    format.setSampleFormat(f.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return format;
}

// Feeds a wave's samples to the sink from a start offset, wrapping round for a
// loop and ending at the wave's end otherwise.
class WaveSource final : public QIODevice {
public:
    WaveSource(std::shared_ptr<const Wave> wave, uint32_t offset, bool loop)
        : wave_(std::move(wave)), pos_(offset), loop_(loop)
    {
    }

    // Sequential means that Qt reads forward only and does not seek; the position is kept in pos_.
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        const qint64 left = static_cast<qint64>(wave_->samples.size()) - static_cast<qint64>(pos_);
        // A loop never runs out, so it reports a large fixed amount in place of the bytes left.
        // The base class adds what it has buffered itself.
        return (loop_ && !wave_->samples.empty() ? std::numeric_limits<int>::max() : left) + QIODevice::bytesAvailable();
    }

protected:
    // With a looping wave of 100 bytes at position 90, a request for 30 copies 10 bytes, wraps to
    // 0 and copies 20 more. Without the loop it returns 10, and the next request gets 0.
    qint64 readData(char* data, qint64 maxSize) override
    {
        const size_t size = wave_->samples.size();
        qint64 written = 0;
        // The size test keeps an empty looping wave from wrapping round forever.
        while (written < maxSize && size > 0) {
            if (pos_ >= size) {
                if (!loop_) break;
                pos_ = 0;
            }
            const auto n = static_cast<size_t>(std::min<qint64>(maxSize - written, static_cast<qint64>(size - pos_)));
            std::memcpy(data + written, wave_->samples.data() + pos_, n);
            pos_ += n;
            written += static_cast<qint64>(n);
        }
        return written;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<const Wave> wave_;
    size_t pos_;
    bool loop_;
};

class QtVoice final : public Voice {
public:
    QtVoice(QAudioDevice device, std::shared_ptr<const Wave> wave)
        : device_(std::move(device)), wave_(std::move(wave)), format_(audioFormatOf(wave_->format))
    {
    }
    // Members are destroyed in reverse order, source_ before sink_, so the sink must be stopped
    // first or it could still read from a source that is gone.
    ~QtVoice() override { stop(); }

    void play(uint32_t offset, bool loop) override
    {
        stop();
        // source_ is empty after stop(), so a voice that returns here reports that it is not
        // playing, at position 0.
        if (device_.isNull() || !device_.isFormatSupported(format_)) return;
        if (!sink_) sink_ = std::make_unique<QAudioSink>(device_, format_);
        // The gain is usually set before the first play, when there is no sink yet to take it.
        sink_->setVolume(gain_);
        source_ = std::make_unique<WaveSource>(wave_, offset, loop);
        source_->open(QIODevice::ReadOnly);
        startOffset_ = offset;
        loop_ = loop;
        sink_->start(source_.get());
    }

    void stop() override
    {
        // The sink pulls its data from the source, so it has to stop before the source is freed.
        if (sink_) sink_->stop();
        source_.reset();
    }

    uint32_t position() const override
    {
        if (!isPlaying()) return 0;
        const uint64_t length = wave_->samples.size();
        // The sink counts the time played since start(), so the start offset is added: from byte
        // 1000, half a second of 8-bit mono at 22050 Hz gives 12025. The result is rounded down to
        // a whole frame, then wrapped for a loop or held at the wave's length.
        uint64_t at = startOffset_ + static_cast<uint64_t>(format_.bytesForDuration(sink_->processedUSecs()));
        at -= at % wave_->format.blockAlign();
        if (length == 0) return 0;
        return static_cast<uint32_t>(loop_ ? at % length : std::min(at, length));
    }

    // Qt makes a sink idle when its source has no more data, so a sound that has played to its end
    // counts as stopped without a call to stop().
    bool isPlaying() const override { return sink_ && source_ && sink_->state() == QAudio::ActiveState; }

    void setGain(float gain) override
    {
        gain_ = gain;
        if (sink_) sink_->setVolume(gain);
    }

private:
    QAudioDevice device_;
    std::shared_ptr<const Wave> wave_;
    QAudioFormat format_;
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<WaveSource> source_;
    uint32_t startOffset_ = 0;
    bool loop_ = false;
    float gain_ = 1.0f;
};

// Qt objects must go before the application object does; once it is going,
// voices made afterwards stay silent.
bool& qtHasEnded()
{
    static bool ended = false;
    return ended;
}

// Set by makeQtBackend before it creates the back end, so releaseBeforeQtEnds finds it filled.
InstallBackendCall& installCall()
{
    static InstallBackendCall install = nullptr;
    return install;
}

// Runs as a Qt post routine while the application object is being destroyed. The flag is set
// before the call, so a back end initialised from then on takes no device.
void releaseBeforeQtEnds()
{
    qtHasEnded() = true;
    installCall()(nullptr);
}

class QtBackend final : public SoundBackend {
public:
    bool initialise() override
    {
        // The output is looked up once for each back end and the result is kept, so the
        // application object must exist before the first call.
        if (!checked_) {
            checked_ = true;
            if (QCoreApplication::instance() && !qtHasEnded()) {
                qAddPostRoutine(releaseBeforeQtEnds);
                device_ = QMediaDevices::defaultAudioOutput();
            }
        }
        return !device_.isNull();
    }

    std::unique_ptr<Voice> createVoice(const VoiceTag&, std::shared_ptr<const Wave> wave) override
    {
        // A voice may be asked for before INITSOUNDEFFECTS was called, so the device is looked up
        // here if need be.
        initialise();
        return std::make_unique<QtVoice>(device_, std::move(wave));
    }

private:
    bool checked_ = false;
    QAudioDevice device_;
};

} // namespace

std::unique_ptr<SoundBackend> makeQtBackend(InstallBackendCall install)
{
    installCall() = install;
    return std::make_unique<QtBackend>();
}

} // namespace rw16se
