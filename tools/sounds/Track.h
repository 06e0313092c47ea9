#pragma once
// A mono sound being synthesised: a float buffer and the instruments that add into it at a time.
// Everything is deterministic (own noise generator, no clock), so the same calls give the same samples.
#include <cstdint>
#include <vector>

namespace sounds {

enum class Wave { Sine, Triangle, Square, Saw };

// Gate time is the note's length; after it the level falls to zero over release.
struct Envelope {
    double attack = 0.004;  // seconds to full level
    double decay = 0.15;    // seconds: time constant of the fall towards sustain
    double sustain = 0;     // level held until the gate ends
    double release = 0.04;  // seconds
};

struct Formants {
    double f1, f2, f3;  // Hz, of a sung vowel
};

class Track {
  public:
    static constexpr int rate = 44100;

    explicit Track(double seconds);

    // ---- instruments (times in seconds, frequencies in Hz, gains linear)
    // A pitched tone gliding exponentially from f0 to f1 over its gate.
    void Tone(double at, double gate, double f0, double f1, Wave wave, const Envelope& env, double gain,
              double vibratoHz = 0, double vibratoDepth = 0);
    // Bell or chime: two-operator FM whose brightness fades with the note.
    void Bell(double at, double freq, double length, double gain, double ratio = 3.5, double index = 2.0);
    // Wooden mallet: a sine with a quickly fading fourth harmonic.
    void Mallet(double at, double freq, double length, double gain);
    // Plucked string (Karplus-Strong), soft and round.
    void Pluck(double at, double freq, double length, double gain, std::uint32_t seed = 7);
    // Band-passed noise whose centre sweeps exponentially from c0 to c1 Hz.
    void Noise(double at, double gate, double c0, double c1, double q, const Envelope& env, double gain,
               std::uint32_t seed = 1);
    // A cartoon voice: a buzzy source through three vowel formants, pitch gliding p0 to p1.
    void Voice(double at, double gate, double p0, double p1, const Formants& vowel, const Envelope& env,
               double gain);
    void Kick(double at, double gain);
    void Hat(double at, double gain, double length = 0.05);
    void Clap(double at, double gain);
    // A scatter of tiny high bells between lowHz and highHz.
    void Sparkle(double at, double length, int count, double lowHz, double highHz, double gain,
                 std::uint32_t seed = 3);

    // ---- finishing
    // Folds everything past loopSeconds back onto the start, so the tail rings into the next lap.
    void Mix(const Track& other, double gain);
    void WrapInto(double loopSeconds);
    void Reverb(double wet, double roomSeconds);
    void LowPass(double cutoffHz);
    void FadeOut(double seconds);
    // Scales so the loudest sample reaches peak, and trims to the given length.
    void Normalize(double peak);
    void Trim(double seconds);

    std::vector<float> Samples() const;
    double Length() const { return static_cast<double>(buffer.size()) / rate; }  // seconds

  private:
    void Add(std::int64_t index, double value);
    std::int64_t Index(double seconds) const { return static_cast<std::int64_t>(seconds * rate + 0.5); }

    std::vector<double> buffer;  // mixed in double, handed out as float
};

// MIDI note number to Hz (69 = A4 = 440 Hz).
double Note(double midi);

}  // namespace sounds
