/*
 * Turns a sound's name into samples by running the matching recipe from a table. A recipe makes a
 * Track of fixed length, adds noise, rings and tones into its one buffer, and ends with finish,
 * which scales the mix to a chosen peak and converts it to 16 bits. Levels inside a recipe
 * therefore only set the balance between its parts. Recipes for repeating sounds make their track
 * 0.1 s too long, and loopOf folds that surplus over the start. The parts of a track also share
 * its noise generator, so reordering calls that draw noise changes the result.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>

namespace soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A mono buffer of floats that sound parts are added into.
class Track {
public:
    // The buffer starts silent and the length is cut to whole samples: 0.5 s gives 11025. The seed
    // must not be 0, since xorshift never leaves 0 and the noise would become a constant.
    explicit Track(double seconds, uint32_t seed = 1)
        : samples_(static_cast<size_t>(seconds * kSampleRate)), noiseState_(seed)
    {
    }

    size_t size() const { return samples_.size(); }
    double seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }

    // A burst of noise from `at` seconds, decaying with time constant `decay`,
    // made duller by a one-pole low-pass (`brightness` 0..1).
    void noiseBurst(double at, double decay, double level, double brightness)
    {
        // State of the low-pass, fresh for this burst. With brightness 1 the noise passes
        // unchanged; with 0.25 each sample moves only a quarter of the way to the new value, which
        // dulls it.
        double low = 0.0;
        // After eight time constants the level is down to e^-8, about 0.03 % of its start, so
        // stopping there leaves no audible step.
        forEachFrom(at, decay * 8.0, [&](double t, double& s) {
            low += brightness * (noise() - low);
            s += level * low * std::exp(-t / decay);
        });
    }

    // A decaying ring at `frequency` from `at` seconds (the ring of metal parts).
    void ring(double at, double frequency, double decay, double level)
    {
        // Time counts from the start of the ring, so the sine begins at 0 and the ring comes in
        // without a jump.
        forEachFrom(at, decay * 8.0, [&](double t, double& s) {
            s += level * std::sin(kTwoPi * frequency * t) * std::exp(-t / decay);
        });
    }

    // A mechanical click: a sharp noise burst, the ring of the moving part and
    // a smaller bounce a few milliseconds later.
    void click(double at, double ringFrequency, double level, double bounceAfter)
    {
        // The first ring may last 8 x 12 = 96 ms. In a shorter track its end is cut off, and the
        // fade in finish smooths the cut.
        noiseBurst(at, 0.0015, level, 0.9);
        ring(at, ringFrequency, 0.012, level * 0.5);
        noiseBurst(at + bounceAfter, 0.001, level * 0.35, 0.9);
        ring(at + bounceAfter, ringFrequency * 1.07, 0.006, level * 0.2);
    }

    // A dull thump of a heavy armature or handle.
    void thump(double at, double frequency, double level)
    {
        noiseBurst(at, 0.004, level * 0.6, 0.25);
        ring(at, frequency, 0.035, level);
    }

    // A tone whose frequency and level follow functions of time, with the
    // given harmonic levels (harmonic 1 first).
    void tone(double at, double length, const std::function<double(double)>& frequency,
              const std::function<double(double)>& level, const std::vector<double>& harmonics)
    {
        // The phase is summed sample by sample because the frequency may change on the way.
        // Computing it as frequency times time would give a wrong pitch during a sweep.
        double phase = 0.0;
        forEachFrom(at, length, [&](double t, double& s) {
            double v = 0.0;
            for (size_t h = 0; h < harmonics.size(); ++h) v += harmonics[h] * std::sin(phase * static_cast<double>(h + 1));
            s += level(t) * v;
            // Wrapping takes off 64 whole turns. The harmonics are whole multiples of the phase,
            // so their sines don't change, while the number stays small enough to keep its
            // precision.
            phase = std::fmod(phase + kTwoPi * frequency(t) / kSampleRate, kTwoPi * 64.0);
        });
    }

    void steadyTone(double frequency, double level, const std::vector<double>& harmonics)
    {
        // Covers the track including any loop overlap. In a loop, frequency times loop length must
        // be a whole number: 29 Hz over 2 s makes 58 cycles, so the tail is in step with the start
        // it is blended into.
        tone(0.0, seconds(), [=](double) { return frequency; }, [=](double) { return level; }, harmonics);
    }

    // Low-passed noise over the whole track at a level that follows `level`.
    void rush(const std::function<double(double)>& level, double brightness)
    {
        // Unlike in a burst, the filter runs on through the whole track, and one noise value is
        // drawn for each sample.
        double low = 0.0;
        forEachFrom(0.0, seconds(), [&](double t, double& s) {
            low += brightness * (noise() - low);
            s += level(t) * low;
        });
    }

    // Multiplies the whole track by a function of time.
    void shape(const std::function<double(double)>& gain)
    {
        // Changes only what is in the buffer already, so it has to follow the parts it should
        // affect.
        forEachFrom(0.0, seconds(), [&](double t, double& s) { s *= gain(t); });
    }

    // Folds the last `overlap` seconds over the start so the track repeats
    // without a seam, and shortens it by that much.
    void makeLoop(double overlap)
    {
        // For a 1.1 s track and 0.1 s overlap, n is 2205 and the loop keeps 22050 of 24255
        // samples. The overlap must not be longer than the track, or the unsigned subtraction
        // wraps around.
        const auto n = static_cast<size_t>(overlap * kSampleRate);
        const size_t loopLength = samples_.size() - n;
        for (size_t i = 0; i < n; ++i) {
            const double w = static_cast<double>(i) / static_cast<double>(n);
            // At i = 0 the weight is 0, so the first sample is purely the one that followed the
            // loop's new last sample; that is what hides the seam. By i = n the blend has moved
            // over to the original start.
            samples_[i] = samples_[i] * w + samples_[loopLength + i] * (1.0 - w);
        }
        // Only now may the tail go, as the blend above reads from it.
        samples_.resize(loopLength);
    }

    // Scales to the peak level and ends a one-shot sound with a short fade.
    std::vector<int16_t> finish(double peak, bool fadeOut) const
    {
        // The tiny floor keeps a silent track from being divided by zero; it comes out as zeros.
        double highest = 1e-9;
        for (double s : samples_) highest = std::max(highest, std::abs(s));
        std::vector<int16_t> out(samples_.size());
        // 22050 / 100 is 220 samples, about 10 ms; a shorter track fades over its whole length.
        // Without a fade this is 0, and since `fromEnd` is at least 1 the division below is never
        // reached.
        const size_t fade = fadeOut ? std::min<size_t>(samples_.size(), kSampleRate / 100) : 0;
        for (size_t i = 0; i < samples_.size(); ++i) {
            double v = samples_[i] / highest * peak;
            const size_t fromEnd = samples_.size() - i;
            if (fromEnd <= fade) v *= static_cast<double>(fromEnd) / static_cast<double>(fade);
            // Scaling by 32767 keeps both +1 and -1 within 16 bits. A peak of 0.5 comes out as
            // 16384.
            out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
        }
        return out;
    }

private:
    // Calls `f` with the time since the part's start, not the track's, so envelopes begin at 0
    // wherever the part lies. What runs past the end of the track is dropped, and a part starting
    // beyond it adds nothing.
    void forEachFrom(double at, double length, const std::function<void(double, double&)>& f)
    {
        const auto first = static_cast<size_t>(std::max(0.0, at) * kSampleRate);
        const size_t last = std::min(samples_.size(), first + static_cast<size_t>(length * kSampleRate));
        for (size_t i = first; i < last; ++i)
            f(static_cast<double>(i - first) / kSampleRate, samples_[i]);
    }

    // Uniform noise in -1..1 from a xorshift generator.
    double noise()
    {
        // Each call advances the state, so the values depend on the seed and on how many were
        // drawn before. Dividing by 2^31 maps the 32-bit state to 0..2, which is then shifted to
        // -1..1.
        noiseState_ ^= noiseState_ << 13;
        noiseState_ ^= noiseState_ >> 17;
        noiseState_ ^= noiseState_ << 5;
        return static_cast<double>(noiseState_) / 2147483648.0 - 1.0;
    }

    std::vector<double> samples_;
    uint32_t noiseState_;
};

using Samples = std::vector<int16_t>;
// Recipes for loops add this to their length and loopOf takes it off again, so a loop plays for
// exactly the length written beside it.
constexpr double kLoopOverlap = 0.1;
const std::vector<double> kHumHarmonics{1.0, 0.5, 0.3, 0.15, 0.08};
const std::vector<double> kRotorHarmonics{1.0, 0.6, 0.35, 0.2, 0.12, 0.08, 0.05};

// ---------------------------------------------------------------------------
// Switching devices

Samples relayClick(double ringFrequency, double level, double bounce, uint32_t seed)
{
    Track t(0.12, seed);
    t.click(0.002, ringFrequency, level, bounce);
    // All parts of the click scale with `level`, which finish cancels out. The loudness comes from
    // the peak here: level 0.9 gives 0.63.
    return t.finish(0.7 * level, true);
}

Samples contactor(bool pullIn)
{
    // Separate seeds give the two directions different noise, so they don't sound like one
    // recording at two volumes.
    Track t(0.35, pullIn ? 11 : 12);
    t.thump(0.002, pullIn ? 170.0 : 140.0, 1.0);
    t.click(0.002, 1500.0, 0.8, pullIn ? 0.011 : 0.008);
    // `x` starts at 0 when the tone does, 20 ms into the track, so the hum begins at its full 0.06
    // and then dies away.
    if (pullIn) t.tone(0.02, 0.3, [](double) { return 100.0; }, [](double x) { return 0.06 * std::exp(-x / 0.08); }, kHumHarmonics);
    return t.finish(pullIn ? 0.85 : 0.7, true);
}

Samples timerRelay(bool pullIn)
{
    Track t(0.2, pullIn ? 21 : 22);
    t.click(0.002, 2600.0, 0.8, 0.006);
    t.click(0.06, 4200.0, 0.25, 0.003); // the timing head's latch
    return t.finish(pullIn ? 0.6 : 0.5, true);
}

Samples pushButton(bool press)
{
    Track t(0.1, press ? 31 : 32);
    // The rub comes first in both directions. On a press the click follows 10 ms later, on a
    // release after only 2 ms.
    t.noiseBurst(0.002, 0.003, 0.6, 0.5);
    t.click(press ? 0.012 : 0.004, press ? 3400.0 : 3000.0, 0.7, 0.004);
    return t.finish(press ? 0.55 : 0.45, true);
}

Samples selector(bool forward)
{
    Track t(0.18, forward ? 41 : 42);
    t.noiseBurst(0.002, 0.02, 0.15, 0.2); // the knob turning
    t.click(0.05, forward ? 2200.0 : 2000.0, 0.9, 0.005);
    return t.finish(0.55, true);
}

Samples snapSwitch(bool on, double ringFrequency, uint32_t seed)
{
    Track t(0.12, seed);
    // Switching off rings a tenth lower: 3100 Hz becomes 2790 Hz.
    t.click(0.002, on ? ringFrequency : ringFrequency * 0.9, 1.0, 0.004);
    return t.finish(on ? 0.6 : 0.5, true);
}

Samples breakerTrip()
{
    Track t(0.3, 51);
    // The click leads and the thump follows 18 ms later; breakerClose has them the other way
    // round.
    t.click(0.002, 2900.0, 1.0, 0.007);
    t.thump(0.02, 210.0, 0.7); // the handle falling to its trip position
    t.noiseBurst(0.05, 0.02, 0.12, 0.6);
    return t.finish(0.85, true);
}

Samples breakerClose()
{
    Track t(0.25, 52);
    t.thump(0.002, 190.0, 1.0);
    t.click(0.004, 2100.0, 0.7, 0.009);
    return t.finish(0.75, true);
}

Samples fusePop()
{
    Track t(0.35, 61);
    t.noiseBurst(0.002, 0.006, 1.0, 0.95);
    t.thump(0.002, 90.0, 0.8);
    t.noiseBurst(0.01, 0.05, 0.15, 0.3); // the fizz of the element
    return t.finish(0.95, true);
}

Samples counterTick()
{
    Track t(0.1, 71);
    t.click(0.002, 3800.0, 0.8, 0.003);
    t.ring(0.002, 900.0, 0.01, 0.2); // the number wheel
    return t.finish(0.5, true);
}

// The main power switch: a heavy handle, and the hum of the panel coming up.
Samples powerSwitch(bool on, double weight)
{
    Track t(on ? 0.6 : 0.4, on ? 81 : 82);
    // A larger weight lowers the pitches and delays the bounce. At 1.4 the thump drops from 120 to
    // about 86 Hz and the bounce moves from 10 to 14 ms.
    t.thump(0.002, 120.0 / weight, 1.0);
    t.click(0.004, 1700.0 / weight, 0.8, 0.01 * weight);
    if (on)
        t.tone(0.01, 0.55, [](double) { return 50.0; }, [](double x) { return 0.25 * std::exp(-x / 0.15); }, kHumHarmonics);
    return t.finish(0.9, true);
}

Samples powerTrip()
{
    Track t(0.5, 83);
    t.noiseBurst(0.002, 0.008, 1.0, 0.9); // the arc
    t.click(0.003, 2500.0, 1.0, 0.006);
    t.thump(0.03, 110.0, 0.9);
    return t.finish(0.95, true);
}

// ---------------------------------------------------------------------------
// Loads and background sounds, all loops of whole cycles

Samples loopOf(Track& t, double peak)
{
    // Folding comes before finish so that the peak is measured on the blended samples. There is no
    // fade, as it would be heard as a dip at each repeat.
    t.makeLoop(kLoopOverlap);
    return t.finish(peak, false);
}

Samples transformerHum()
{
    Track t(1.0 + kLoopOverlap, 91);
    t.steadyTone(100.0, 0.6, kHumHarmonics);
    t.steadyTone(50.0, 0.2, {1.0});
    return loopOf(t, 0.25);
}

Samples panelFan()
{
    Track t(1.0 + kLoopOverlap, 92);
    t.rush([](double) { return 0.5; }, 0.12);
    t.steadyTone(48.0, 0.15, {1.0, 0.3}); // blade pass
    return loopOf(t, 0.25);
}

Samples machineRoom()
{
    Track t(2.0 + kLoopOverlap, 93);
    t.rush([](double) { return 0.35; }, 0.08);
    // A rotor at 29 Hz fits the 2 s loop with 58 whole cycles; a new frequency here has to fit in
    // the same way.
    t.steadyTone(29.0, 0.3, kRotorHarmonics);
    t.steadyTone(100.0, 0.12, kHumHarmonics);
    return loopOf(t, 0.3);
}

Samples horn()
{
    Track t(1.0 + kLoopOverlap, 101);
    // The two tones stand in the ratio 4:5, a major third.
    t.steadyTone(420.0, 0.5, {1.0, 0.7, 0.5, 0.35, 0.25, 0.15});
    t.steadyTone(525.0, 0.4, {1.0, 0.6, 0.4, 0.25});
    return loopOf(t, 0.7);
}

Samples buzzer()
{
    Track t(1.0 + kLoopOverlap, 102);
    // The odd harmonics fall roughly as 1/3, 1/5, 1/7 and 1/9 while the even ones stay weak, which
    // comes close to a square wave and gives the harsh buzz.
    t.steadyTone(200.0, 0.6, {1.0, 0.05, 0.33, 0.05, 0.2, 0.05, 0.14, 0.05, 0.11});
    t.rush([](double) { return 0.05; }, 0.9); // the armature's rattle
    return loopOf(t, 0.6);
}

Samples bell()
{
    // Strikes go on through the overlap, so those at 1.0 and 1.05 s fall on the ones at 0 and 0.05
    // s when the track is folded. The tail also brings the ringing of earlier strikes to the
    // start, which would otherwise begin too dry.
    Track t(1.0 + kLoopOverlap, 103);
    // The clapper strikes 20 times a second; each strike rings the gong.
    for (double at = 0.0; at < t.seconds(); at += 0.05) {
        t.ring(at, 1850.0, 0.08, 0.5);
        t.ring(at, 2930.0, 0.05, 0.25);
        t.ring(at, 4410.0, 0.03, 0.12);
        t.noiseBurst(at, 0.001, 0.2, 0.9);
    }
    return loopOf(t, 0.7);
}

Samples solenoid()
{
    Track t(1.0 + kLoopOverlap, 104);
    t.steadyTone(100.0, 0.5, {1.0, 0.4, 0.25, 0.12});
    t.rush([](double) { return 0.04; }, 0.5);
    return loopOf(t, 0.35);
}

// ---------------------------------------------------------------------------
// Motors. `pitch` scales the rotor speed and hum (below 1 for a large motor).
// Start and coast are equally long, so a start can pick up a coast's position
// from its end and the other way round.

constexpr double kMotorRamp = 2.0;

// Gives 47 Hz for a pitch of 1 and 29.14 Hz for 0.62. Start, run and coast all take their speed
// from here, so they stay matched.
double rotorFrequency(double pitch) { return 47.0 * pitch; }

Samples motorStart(double pitch)
{
    Track t(kMotorRamp, 111);
    const double full = rotorFrequency(pitch);
    // The square root makes the speed rise fast at first. At pitch 1 it starts from 4 Hz and is
    // already at 25.5 Hz, halfway to 47, after 0.5 of the 2 s.
    t.tone(0.0, kMotorRamp, [=](double x) { return 4.0 + (full - 4.0) * std::sqrt(x / kMotorRamp); },
           [](double x) { return 0.3 + 0.5 * (x / kMotorRamp); }, kRotorHarmonics);
    // Inrush: a strong hum that settles as the rotor speeds up.
    t.tone(0.0, kMotorRamp, [=](double) { return 100.0 * pitch; }, [](double x) { return 0.5 * std::exp(-x / 0.6); },
           kHumHarmonics);
    t.rush([](double x) { return 0.25 * x / kMotorRamp; }, 0.15);
    // No fade: the track ends near full level, and a fade would put a dip before a running sound
    // that follows it.
    return t.finish(0.8, false);
}

Samples motorRun(double pitch)
{
    Track t(1.0 + kLoopOverlap, 112);
    // Rounded because the loop lasts 1 s and needs whole cycles. 29.14 Hz becomes 29 Hz;
    // unrounded, the fold would mix two copies out of step.
    t.steadyTone(std::round(rotorFrequency(pitch)), 0.8, kRotorHarmonics);
    t.steadyTone(std::round(100.0 * pitch), 0.1, kHumHarmonics);
    t.rush([](double) { return 0.25; }, 0.15);
    return loopOf(t, 0.8);
}

Samples motorCoast(double pitch)
{
    Track t(kMotorRamp, 113);
    const double full = rotorFrequency(pitch);
    // The start curve run backwards: at time x the rotor has the speed that motorStart has at 2 -
    // x. At pitch 1 both pass 25.5 Hz, here after 1.5 s and there after 0.5 s. Changing one curve
    // means changing the other.
    t.tone(0.0, kMotorRamp, [=](double x) { return 4.0 + (full - 4.0) * std::sqrt(1.0 - x / kMotorRamp); },
           [](double x) { return 0.8 * (1.0 - x / kMotorRamp); }, kRotorHarmonics);
    t.rush([](double x) { return 0.25 * (1.0 - x / kMotorRamp); }, 0.15);
    return t.finish(0.8, true);
}

// A rotor that cannot turn: the windings growl at twice the mains frequency.
Samples motorLockedStart(double pitch)
{
    Track t(1.0, 114);
    // The hum swells from 0.2 to full level over the second at a constant pitch, as the rotor
    // never gains speed.
    t.tone(0.0, 1.0, [=](double) { return 100.0 * pitch; }, [](double x) { return 0.2 + 0.8 * x; }, kHumHarmonics);
    t.noiseBurst(0.0, 0.05, 0.2, 0.3);
    return t.finish(0.8, false);
}

Samples motorLockedStall(double pitch)
{
    Track t(1.0 + kLoopOverlap, 115);
    t.steadyTone(std::round(100.0 * pitch), 1.0, kHumHarmonics);
    t.steadyTone(std::round(50.0 * pitch), 0.3, {1.0});
    // Comes after both tones so that it shakes them together, between 0.6 and 1.0 of their level.
    // Seven cycles a second fit the 1 s loop.
    t.shape([](double x) { return 0.8 + 0.2 * std::sin(kTwoPi * 7.0 * x); }); // the frame rattling
    return loopOf(t, 0.8);
}

Samples motorLockedCoast(double pitch)
{
    Track t(1.0, 116);
    t.tone(0.0, 1.0, [=](double) { return 100.0 * pitch; }, [](double x) { return 1.0 - x; }, kHumHarmonics);
    return t.finish(0.8, true);
}

// Labouring: slowed down, with a hum that beats against itself.
Samples motorLabouring(double pitch)
{
    Track t(1.0 + kLoopOverlap, 117);
    t.steadyTone(std::round(38.0 * pitch), 0.7, kRotorHarmonics);
    t.steadyTone(std::round(100.0 * pitch), 0.35, kHumHarmonics);
    // Two hums 3 Hz apart swell and fade three times a second. The 3 is added after rounding, so
    // both stay at whole frequencies, such as 62 and 65 Hz for a pitch of 0.62.
    t.steadyTone(std::round(100.0 * pitch) + 3.0, 0.35, kHumHarmonics);
    t.rush([](double) { return 0.2; }, 0.15);
    return loopOf(t, 0.8);
}

// ---------------------------------------------------------------------------
// Test probe

Samples probeBeep()
{
    Track t(1.0 + kLoopOverlap, 121);
    t.steadyTone(1000.0, 0.8, {1.0, 0.1});
    return loopOf(t, 0.5);
}

Samples probeButtonClick()
{
    Track t(0.08, 122);
    t.click(0.002, 4500.0, 0.8, 0.003);
    return t.finish(0.5, true);
}

Samples probeButtonSlide()
{
    Track t(0.15, 123);
    // The noise follows half a sine, from silence up to 0.4 in the middle and back. The 0.15 has
    // to equal the track length, or the sine would be cut short or turn negative.
    t.rush([](double x) { return std::sin(std::numbers::pi * x / 0.15) * 0.4; }, 0.6);
    t.click(0.12, 3500.0, 0.5, 0.003);
    return t.finish(0.45, true);
}

using Recipe = std::function<Samples()>;

// The table is built on the first call and kept, so the reference stays valid. It holds functions,
// and a sound is made only when its entry is called. std::less<> allows a lookup by string_view
// without building a string.
const std::map<std::string, Recipe, std::less<>>& recipes()
{
    // The lambdas below use this without a capture, which compiles only because it is constexpr
    // and passed by value.
    constexpr double kLargeMotor = 0.62;
    static const std::map<std::string, Recipe, std::less<>> table{
        {"relay_pull_in", [] { return relayClick(2800.0, 0.9, 0.007, 1); }},
        {"relay_drop_out", [] { return relayClick(2400.0, 0.7, 0.005, 2); }},
        {"contactor_pull_in", [] { return contactor(true); }},
        {"contactor_drop_out", [] { return contactor(false); }},
        {"timer_pull_in", [] { return timerRelay(true); }},
        {"timer_drop_out", [] { return timerRelay(false); }},
        {"button_press", [] { return pushButton(true); }},
        {"button_release", [] { return pushButton(false); }},
        {"selector_turn", [] { return selector(true); }},
        {"selector_turn_back", [] { return selector(false); }},
        {"limit_switch_on", [] { return snapSwitch(true, 3100.0, 3); }},
        {"limit_switch_off", [] { return snapSwitch(false, 3100.0, 4); }},
        {"switch_on", [] { return snapSwitch(true, 2300.0, 5); }},
        {"switch_off", [] { return snapSwitch(false, 2300.0, 6); }},
        {"breaker_trip", breakerTrip},
        {"breaker_close", breakerClose},
        {"fuse_pop", fusePop},
        {"counter_tick", counterTick},
        {"power_on", [] { return powerSwitch(true, 1.0); }},
        {"power_off", [] { return powerSwitch(false, 1.0); }},
        {"heavy_power_on", [] { return powerSwitch(true, 1.4); }},
        {"heavy_power_off", [] { return powerSwitch(false, 1.4); }},
        {"power_trip", powerTrip},
        {"transformer_hum", transformerHum},
        {"panel_fan", panelFan},
        {"machine_room", machineRoom},
        {"horn", horn},
        {"buzzer", buzzer},
        {"bell", bell},
        {"solenoid", solenoid},
        {"motor_start", [] { return motorStart(1.0); }},
        {"motor_run", [] { return motorRun(1.0); }},
        {"motor_coast", [] { return motorCoast(1.0); }},
        {"motor_locked_start", [] { return motorLockedStart(1.0); }},
        {"motor_locked_stall", [] { return motorLockedStall(1.0); }},
        {"motor_locked_coast", [] { return motorLockedCoast(1.0); }},
        {"motor_labouring", [] { return motorLabouring(1.0); }},
        {"large_motor_start", [] { return motorStart(kLargeMotor); }},
        {"large_motor_run", [] { return motorRun(kLargeMotor); }},
        {"large_motor_coast", [] { return motorCoast(kLargeMotor); }},
        {"large_motor_locked_start", [] { return motorLockedStart(kLargeMotor); }},
        {"large_motor_locked_stall", [] { return motorLockedStall(kLargeMotor); }},
        {"large_motor_locked_coast", [] { return motorLockedCoast(kLargeMotor); }},
        {"large_motor_labouring", [] { return motorLabouring(kLargeMotor); }},
        {"probe_beep", probeBeep},
        {"probe_button_click", probeButtonClick},
        {"probe_button_slide", probeButtonSlide},
    };
    return table;
}

} // namespace

// The name must match exactly, including case. Each call runs the recipe again on a new Track with
// the same seed, so repeated calls cost the full work and return the same samples.
std::optional<std::vector<int16_t>> synthesise(std::string_view name)
{
    const auto& table = recipes();
    const auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second();
}

} // namespace soundgen
