/*
 * Synthesises sound into one mono buffer of doubles. The instruments compute their notes sample by
 * sample and add them in, so notes overlap freely and may run past the end. The whole-buffer steps
 * (reverb, low-pass, folding, fading, normalising) then rewrite what has been mixed so far, which
 * makes their order part of the sound. Noise comes from seeded generators, so the same calls give
 * the same samples each time. Levels may exceed 1 while mixing; Normalize brings them to the
 * wanted peak.
 */
#include "tools/sounds/Track.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sounds {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2 * pi;
constexpr double nyquist = Track::rate / 2.0;

// xorshift32: our own, so a library update can never change the noise.
struct Noise32 {
    // Must not be zero: xorshift maps zero to itself and the noise would stick at -1. The callers
    // add an odd constant after multiplying, so even a seed of 0 starts well.
    std::uint32_t state;
    double Next() {  // -1..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
    double Unit() { return (Next() + 1) / 2; }
};

// The release scales the level reached at the gate, so a note let go during its attack fades from
// there without a jump: with an attack of 0.4 and a gate of 0.2 it falls from 0.5. Decay must be
// above zero; an attack of zero starts at full level.
double Level(const Envelope& env, double t, double gate) {
    auto held = [&](double x) {
        if (x < env.attack) return x / env.attack;
        return env.sustain + (1 - env.sustain) * std::exp(-(x - env.attack) / env.decay);
    };
    if (t < gate) return held(t);
    return held(gate) * std::max(0.0, 1 - (t - gate) / env.release);
}

// Band-limited by construction: harmonics stop below the Nyquist frequency, so high notes never alias.
double Oscillator(Wave wave, double phase, double freq) {
    if (wave == Wave::Sine) return std::sin(phase);
    // At least the fundamental is kept. With room for four harmonics, a triangle sums 1 and 3 and
    // a saw sums 1 to 4.
    const int limit = std::max(1, static_cast<int>(nyquist * 0.9 / freq));
    double sum = 0;
    switch (wave) {
        case Wave::Triangle:
            for (int n = 1, sign = 1; n <= std::min(limit, 15); n += 2, sign = -sign)
                sum += sign * std::sin(n * phase) / (n * n);
            // The odd terms 1/n² add up to pi²/8 at the crest, so this factor brings the peak
            // close to 1.
            return sum * 8 / (pi * pi);
        case Wave::Square:  // few harmonics: a soft, woody square
            for (int n = 1; n <= std::min(limit, 11); n += 2) sum += std::sin(n * phase) / n;
            return sum * 4 / pi * 0.8;
        case Wave::Saw:
            for (int n = 1; n <= std::min(limit, 12); ++n) sum += std::sin(n * phase) / n;
            return sum * 0.55;
        case Wave::Sine:
            break;
    }
    return 0;
}

// Chamberlin state-variable filter; stable while the centre stays below a sixth of the rate.
struct Svf {
    // Filter memory carried from sample to sample. Each sound needs its own instance, and one
    // instance should serve only one of the two methods, since both advance the same state.
    double low = 0, band = 0;
    double BandPass(double in, double centre, double q) {
        // The cap holds f to about 0.93; at a sixth of the rate it would reach 1.
        const double f = 2 * std::sin(pi * std::min(centre, Track::rate / 6.5) / Track::rate);
        low += f * band;
        const double high = in - low - band / q;
        band += f * high;
        return band;
    }
    double HighPass(double in, double cutoff) {
        const double f = 2 * std::sin(pi * std::min(cutoff, Track::rate / 6.5) / Track::rate);
        low += f * band;
        // The fixed 1.2 takes the place of 1 / q, a q of about 0.83, so there is no marked
        // resonance at the cutoff.
        const double high = in - low - band * 1.2;
        band += f * high;
        return high;
    }
};

}  // namespace

// Equal temperament around A at 69: 81 gives 880 Hz and 60 about 261.6. Fractions of a semitone
// work too.
double Note(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12);
}

Track::Track(double seconds) : buffer(static_cast<size_t>(seconds * rate + 0.5), 0.0) {}

// The bounds check is what lets instruments overrun either end of the buffer. The index is signed
// so that a start before zero is skipped, not wrapped to a huge position.
void Track::Add(std::int64_t index, double value) {
    if (index >= 0 && index < static_cast<std::int64_t>(buffer.size()))
        buffer[static_cast<size_t>(index)] += value;
}

std::vector<float> Track::Samples() const {
    std::vector<float> out(buffer.size());
    std::transform(buffer.begin(), buffer.end(), out.begin(), [](double v) { return static_cast<float>(v); });
    return out;
}

// Glides from f0 to f1 over the gate in equal musical steps: 220 to 880 passes 440 halfway. Both
// frequencies and the gate must be above zero.
void Track::Tone(double at, double gate, double f0, double f1, Wave wave, const Envelope& env, double gain,
                 double vibratoHz, double vibratoDepth) {
    const std::int64_t start = Index(at), count = Index(gate + env.release);
    double phase = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double glide = std::min(t / gate, 1.0);
        double freq = f0 * std::pow(f1 / f0, glide);
        if (vibratoHz > 0) freq *= 1 + vibratoDepth * std::sin(twoPi * vibratoHz * t);
        // Summing the phase keeps the wave continuous while the pitch moves; computing it as
        // frequency times time would bend it wrongly.
        phase += twoPi * freq / rate;
        Add(start + i, gain * Level(env, t, gate) * Oscillator(wave, phase, freq));
    }
}

// Frequency modulation: a second sine at ratio times the pitch bends the phase by up to index
// radians. It dies a little faster than the loudness, so a bright strike settles towards a plain
// sine.
void Track::Bell(double at, double freq, double length, double gain, double ratio, double index) {
    const std::int64_t start = Index(at), count = Index(length);
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double mod = index * std::exp(-t / (length * 0.25)) * std::sin(twoPi * freq * ratio * t);
        const double amp = std::min(t / 0.002, 1.0) * std::exp(-t / (length * 0.28));
        Add(start + i, gain * amp * std::sin(twoPi * freq * t + mod));
    }
}

void Track::Mallet(double at, double freq, double length, double gain) {
    const std::int64_t start = Index(at), count = Index(length);
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double attack = std::min(t / 0.001, 1.0);
        const double body = std::sin(twoPi * freq * t) * std::exp(-t / (length * 0.22));
        const double knock = 0.3 * std::sin(twoPi * freq * 4 * t) * std::exp(-t / (length * 0.04));
        Add(start + i, gain * attack * (body + knock));
    }
}

// A plucked string: a line of noise one period long is replayed and slightly smoothed on every
// pass, so the harsh pick mellows into a pitched tone. The seed picks the noise.
void Track::Pluck(double at, double freq, double length, double gain, std::uint32_t seed) {
    // The averaging filter delays half a sample and a whole-sample line would round the rest: high notes
    // came out up to half a semitone flat. A first-order all-pass supplies the fraction (Jaffe and Smith).
    const double delay = rate / freq - 0.5;
    // The minimum of two keeps the line usable for very high notes.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(delay));
    const double fraction = delay - static_cast<double>(period);
    // For a delay of 99.7 samples the line holds 99, the fraction is 0.7 and c is about 0.176.
    const double c = (1 - fraction) / (1 + fraction);
    std::vector<double> line(period);
    Noise32 noise{seed * 2654435761u + 1};
    double smooth = 0;
    for (double& v : line) v = smooth = 0.5 * smooth + 0.5 * noise.Next();  // a softer pick
    const std::int64_t start = Index(at), count = Index(length);
    const std::int64_t fade = Index(0.01);
    double previous = 0, allPassIn = 0, allPassOut = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const size_t k = static_cast<size_t>(i) % period;
        const double out = line[k];
        const double averaged = 0.5 * (out + previous);
        previous = out;
        allPassOut = c * averaged + allPassIn - c * allPassOut;
        allPassIn = averaged;
        // Every pass loses 0.4 percent besides the averaging, so high notes die sooner: 100 passes
        // keep about 67 percent, 440 about 17.
        line[k] = 0.996 * allPassOut;
        // A straight fade over the last 10 ms, so the cut at the note's end does not click.
        const double tail = std::min(1.0, static_cast<double>(count - i) / static_cast<double>(fade));
        Add(start + i, gain * out * tail);
    }
}

// Unlike Tone's glide, the sweep from c0 to c1 runs through the release as well. Both must be
// above zero.
void Track::Noise(double at, double gate, double c0, double c1, double q, const Envelope& env, double gain,
                  std::uint32_t seed) {
    Noise32 noise{seed * 2246822519u + 12345};
    Svf filter;
    const std::int64_t start = Index(at), count = Index(gate + env.release);
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double centre = c0 * std::pow(c1 / c0, std::min(t / (gate + env.release), 1.0));
        Add(start + i, gain * Level(env, t, gate) * filter.BandPass(noise.Next(), centre, q));
    }
}

// A saw wave stands in for the vocal cords and feeds three band-pass filters side by side, whose
// centres shape the vowel. Vibrato is built in: 1.5 percent at 5.5 Hz.
void Track::Voice(double at, double gate, double p0, double p1, const Formants& vowel, const Envelope& env,
                  double gain) {
    std::array<Svf, 3> formants;
    const std::int64_t start = Index(at), count = Index(gate + env.release);
    double phase = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double freq =
            p0 * std::pow(p1 / p0, std::min(t / gate, 1.0)) * (1 + 0.015 * std::sin(twoPi * 5.5 * t));
        phase += twoPi * freq / rate;
        const double source = Oscillator(Wave::Saw, phase, freq);
        const double voiced = formants[0].BandPass(source, vowel.f1, 6) +
                              0.6 * formants[1].BandPass(source, vowel.f2, 8) +
                              0.25 * formants[2].BandPass(source, vowel.f3, 10);
        Add(start + i, gain * Level(env, t, gate) * voiced);
    }
}

void Track::Kick(double at, double gain) {
    const std::int64_t start = Index(at), count = Index(0.35);
    double phase = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The pitch drops from 155 Hz towards 45 and is near 85 after 35 ms, which gives the
        // thump.
        const double freq = 45 + 110 * std::exp(-t / 0.035);
        phase += twoPi * freq / rate;
        Add(start + i, gain * std::min(t / 0.001, 1.0) * std::exp(-t / 0.11) * std::sin(phase));
    }
}

// Seeded by its start position, so hats at different times differ yet repeat exactly on the next
// render.
void Track::Hat(double at, double gain, double length) {
    Noise32 noise{static_cast<std::uint32_t>(Index(at)) * 747796405u + 99};
    Svf filter;
    const std::int64_t start = Index(at), count = Index(length);
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        Add(start + i, gain * std::exp(-t / (length * 0.3)) * filter.HighPass(noise.Next(), 6500));
    }
}

// The decay restarts at 0, 10 and 20 ms, then jumps back to full at 30 ms for a longer tail.
// Seeded by position, as in Hat.
void Track::Clap(double at, double gain) {
    Noise32 noise{static_cast<std::uint32_t>(Index(at)) * 2891336453u + 7};
    Svf filter;
    const std::int64_t start = Index(at), count = Index(0.22);
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Three quick slaps, then the room.
        const double burst = t < 0.03 ? std::exp(-std::fmod(t, 0.01) / 0.003) : std::exp(-(t - 0.03) / 0.06);
        Add(start + i, gain * burst * filter.BandPass(noise.Next(), 1400, 1.8));
    }
}

void Track::Sparkle(double at, double length, int count, double lowHz, double highHz, double gain,
                    std::uint32_t seed) {
    Noise32 random{seed * 3266489917u + 5};
    for (int n = 0; n < count; ++n) {
        // Each bell gets its own slot and a random place in it, which avoids clumps and gaps: with
        // a length of 1 and four bells, the third falls between 0.5 and 0.75. Time, pitch and
        // loudness draw from one generator, so reordering the draws changes the sound.
        const double when = at + length * (static_cast<double>(n) + random.Unit()) / count;
        const double freq = lowHz * std::pow(highHz / lowHz, random.Unit());
        Bell(when, freq, 0.22, gain * (0.5 + 0.5 * random.Unit()), 2.0, 1.2);
    }
}

// Lines both tracks up at their starts; whatever the other has beyond this track's end is dropped.
void Track::Mix(const Track& other, double gain) {
    for (size_t i = 0; i < std::min(buffer.size(), other.buffer.size()); ++i)
        buffer[i] += gain * other.buffer[i];
}

void Track::WrapInto(double loopSeconds) {
    const size_t loop = static_cast<size_t>(Index(loopSeconds));
    // The remainder lets a tail longer than the loop wrap more than once: in a loop of 1000
    // samples, 1003 and 2003 both land on 3. The loop must be at least one sample long.
    for (size_t i = loop; i < buffer.size(); ++i) buffer[i % loop] += buffer[i];
    buffer.resize(loop);
}

// Does not lengthen the buffer, so the track needs spare time at its end for the echoes to die
// away.
void Track::Reverb(double wet, double roomSeconds) {
    // Schroeder's room: four parallel combs at unrelated delays, then two all-passes to diffuse.
    const std::array<double, 4> combDelays{0.0297, 0.0371, 0.0411, 0.0437};
    const std::array<double, 2> allPassDelays{0.005, 0.0017};
    std::vector<double> out(buffer.size(), 0.0);
    for (double delay : combDelays) {
        const size_t d = static_cast<size_t>(Index(delay));
        // Chosen so that echoes fall by 60 dB in roomSeconds whatever the comb's delay: 0.0297 in
        // a 1.4 second room gives about 0.864.
        const double feedback = std::pow(10.0, -3 * delay / roomSeconds);
        std::vector<double> line(d, 0.0);
        double damp = 0;
        for (size_t i = 0; i < buffer.size(); ++i) {
            const double delayed = line[i % d];
            damp = 0.7 * delayed + 0.3 * damp;  // highs die first, as in a real room
            line[i % d] = buffer[i] + feedback * damp;
            out[i] += delayed * 0.25;
        }
    }
    for (double delay : allPassDelays) {
        const size_t d = static_cast<size_t>(Index(delay));
        std::vector<double> line(d, 0.0);
        for (size_t i = 0; i < out.size(); ++i) {
            const double delayed = line[i % d];
            const double in = out[i];
            line[i % d] = in + 0.7 * delayed;
            out[i] = delayed - 0.7 * in;
        }
    }
    // The dry sound stays at full level and the echoes are added on top. Waiting until here keeps
    // the combs' input dry.
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] += wet * out[i];
}

void Track::LowPass(double cutoffHz) {
    // The share of the remaining distance covered per sample; a higher cutoff brings it nearer 1,
    // which filters less.
    const double a = 1 - std::exp(-twoPi * cutoffHz / rate);
    double state = 0;
    for (double& v : buffer) v = state += a * (v - state);
}

// Counts back from the end, so the very last sample becomes zero: over four samples the factors
// are 0.75, 0.5, 0.25 and 0. A fade longer than the track covers all of it.
void Track::FadeOut(double seconds) {
    const size_t n = std::min(buffer.size(), static_cast<size_t>(Index(seconds)));
    for (size_t i = 0; i < n; ++i)
        buffer[buffer.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(n);
}

void Track::Normalize(double peak) {
    double loudest = 0;
    for (double v : buffer) loudest = std::max(loudest, std::abs(v));
    // Silence is left as it is, which avoids dividing by zero. Quiet tracks are raised as well as
    // loud ones lowered.
    if (loudest > 0)
        for (double& v : buffer) v *= peak / loudest;
}

// A time beyond the end pads with silence. The cut is abrupt, so any FadeOut belongs after it.
void Track::Trim(double seconds) {
    buffer.resize(static_cast<size_t>(Index(seconds)), 0.0);
}

}  // namespace sounds
