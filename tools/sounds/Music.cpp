/*
 * Builds three eight-bar loops by turning tables of chords and notes into calls on a Track, with
 * beats converted to seconds and MIDI numbers to hertz on the way. Each loop is rendered into a
 * track longer than itself, given reverb while the extra time is still there, folded and then
 * normalised. The order matters: folding adds samples together, so the final peak is known only
 * afterwards. The slower two keep their pads on a second track so that the low-pass filter dulls
 * the pads alone.
 */
#include "tools/sounds/Music.h"

#include <vector>

namespace sounds::music {

namespace {

// A note of a melody: start and length in beats from the start of its bar, pitch as a MIDI number.
struct Step {
    // Braces fill start, pitch, length: {1.5, 81, .5} is an eighth note starting halfway through
    // the second beat. Only Play reads the length; Home's mallets ring for a fixed 0.9 seconds.
    double beat, midi, beats;
};
using Bar = std::vector<Step>;
using Chord = std::vector<double>;

// Must outlast the notes still sounding at the loop's end, since Track drops writes past its
// buffer. The longest is Wind's last bell, about 1.8 seconds over; the rest is room for reverb.
constexpr double tail = 3.0;  // seconds rendered past the loop, then folded back in

}  // namespace

Track Home() {
    // At 92 beats a minute a beat lasts about 0.652 seconds, a bar 2.61 and the loop 20.87.
    const double beat = 60.0 / 92, bar = 4 * beat, loop = 8 * bar;
    const std::vector<Chord> chords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                                       {60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const std::vector<Bar> melody = {
        {{0, 76, 1}, {1, 79, .5}, {1.5, 81, .5}, {2, 79, 1}, {3, 76, 1}},
        {{0, 72, 1}, {1, 76, 1}, {2, 74, .5}, {2.5, 72, .5}, {3, 69, 1}},
        {{0, 72, 1}, {1, 74, .5}, {1.5, 76, .5}, {2, 81, 1.5}, {3.5, 79, .5}},
        {{0, 79, 1.5}, {1.5, 74, .5}, {2, 71, 1}, {3, 74, 1}},
        {{0, 76, .5}, {.5, 79, .5}, {1, 84, 1.5}, {2.5, 83, .5}, {3, 79, 1}},
        {{0, 81, 1}, {1, 79, .5}, {1.5, 76, .5}, {2, 72, 1}, {3, 76, 1}},
        {{0, 77, 1}, {1, 81, 1}, {2, 79, .5}, {2.5, 77, .5}, {3, 76, 1}},
        {{0, 74, 1.5}, {1.5, 76, .5}, {2, 74, 1}, {3, 71, 1}},
    };
    Track pad(loop + tail);
    Track t(loop + tail);
    const Envelope padEnv{0.4, 1.5, 0.7, 0.6};
    for (int b = 0; b < 8; ++b) {
        const double at = b * bar;
        for (double n : chords[b]) pad.Tone(at, bar, Note(n), Note(n), Wave::Triangle, padEnv, 0.07);
        // The bass relies on each chord listing its root first: 60 becomes 36, two octaves down,
        // followed by the fifth and the octave.
        const double root = chords[b][0] - 24;
        // The seed offsets 1, 11 and 21 keep the three plucks' seeds apart over all eight bars.
        t.Pluck(at, Note(root), 1.2, 0.35, b + 1);
        t.Pluck(at + 2 * beat, Note(root + 7), 1.0, 0.28, b + 11);
        t.Pluck(at + 3.5 * beat, Note(root + 12), 0.5, 0.2, b + 21);
        for (const Step& s : melody[b]) t.Mallet(at + s.beat * beat, Note(s.midi), 0.9, 0.3);
        for (int e = 0; e < 8; ++e) t.Hat(at + e * beat / 2, e % 2 ? 0.05 : 0.025, 0.04);
    }
    pad.LowPass(1800);
    t.Mix(pad, 1.0);
    t.Reverb(0.25, 1.4);
    t.WrapInto(loop);
    t.Normalize(0.7);
    return t;
}

Track Wind() {
    const double beat = 60.0 / 72, bar = 4 * beat, loop = 8 * bar;
    const std::vector<Chord> chords = {{62, 66, 69, 73}, {59, 62, 66, 69}, {55, 59, 62, 66},
                                       {57, 62, 64, 69}, {52, 55, 59, 62}, {55, 59, 62, 66},
                                       {62, 66, 69, 73}, {57, 62, 64, 69}};
    Track pad(loop + tail);
    Track t(loop + tail);
    const Envelope padEnv{1.2, 3, 0.8, 1.5};
    for (int b = 0; b < 8; ++b) {
        const double at = b * bar;
        for (double n : chords[b]) {
            // Two copies 0.3 percent either side of the pitch beat slowly against each other:
            // around 440 Hz, about 2.6 times a second.
            pad.Tone(at, bar, Note(n) * 0.997, Note(n) * 0.997, Wave::Triangle, padEnv, 0.05);
            pad.Tone(at, bar, Note(n) * 1.003, Note(n) * 1.003, Wave::Triangle, padEnv, 0.05);
        }
        pad.Tone(at, bar, Note(chords[b][0] - 24), Note(chords[b][0] - 24), Wave::Sine, padEnv, 0.12);
        // A slow broken chord high above, one bell a beat.
        for (int k = 0; k < 4; ++k) {
            // Stepping by three through four notes visits each once, and the bar number shifts the
            // start: bar 0 plays 0, 3, 2, 1. Every chord here needs four notes.
            const double n = chords[b][(k * 3 + b) % 4] + 12;
            // Odd bells come half a beat late, so the four land on beats 0, 1.5, 2 and 3.5.
            t.Bell(at + k * beat + (k % 2 ? beat * 0.5 : 0), Note(n), 2.2, 0.1, 2.0, 0.8);
        }
    }
    // Gusts: overlapping swells of filtered noise, every two bars, rising then falling.
    for (int g = 0; g < 4; ++g) {
        const bool rising = g % 2 == 0;
        // Gate plus release is half a second longer than two bars, which makes the overlap.
        t.Noise(g * 2 * bar, 2 * bar - 2, rising ? 350 : 1100, rising ? 1100 : 350, 1.5, {2.5, 10, 1, 2.5},
                0.18, 40 + g);
    }
    pad.LowPass(1500);
    t.Mix(pad, 1.0);
    t.Reverb(0.45, 2.5);
    t.WrapInto(loop);
    t.Normalize(0.65);
    return t;
}

Track Play() {
    const double beat = 60.0 / 116, bar = 4 * beat, loop = 8 * bar;
    const std::vector<Chord> chords = {{65, 69, 72}, {62, 65, 69}, {58, 62, 65}, {60, 64, 67},
                                       {65, 69, 72}, {62, 65, 69}, {58, 62, 65}, {60, 64, 67}};
    const std::vector<Bar> melody = {
        {{0, 81, .5}, {.5, 84, .5}, {1, 81, .5}, {1.5, 79, .5}, {2, 77, 1}, {3, 72, .5}, {3.5, 74, .5}},
        {{0, 77, .5}, {.5, 81, .5}, {1, 86, 1}, {2, 84, .5}, {2.5, 81, .5}, {3, 77, 1}},
        {{0, 86, .5}, {.5, 84, .5}, {1, 81, .5}, {1.5, 77, .5}, {2, 79, 1}, {3, 81, .5}, {3.5, 79, .5}},
        {{0, 79, 1}, {1, 76, .5}, {1.5, 79, .5}, {2, 84, 1.5}},
        {{0, 81, .5}, {.5, 84, .5}, {1, 89, 1}, {2, 88, .5}, {2.5, 84, .5}, {3, 81, 1}},
        {{0, 86, .5}, {.5, 84, .5}, {1, 81, 1}, {2, 77, .5}, {2.5, 79, .5}, {3, 81, 1}},
        {{0, 82, .5}, {.5, 81, .5}, {1, 79, .5}, {1.5, 77, .5}, {2, 74, 1}, {3, 77, 1}},
        {{0, 79, .5}, {.5, 81, .5}, {1, 79, .5}, {1.5, 76, .5}, {2, 72, 1}, {3, 76, .5}, {3.5, 79, .5}},
    };
    Track t(loop + tail);
    for (int b = 0; b < 8; ++b) {
        const double at = b * bar;
        const double root = chords[b][0] - 24;
        // Drums: kick on one and three, a soft clap on two and four, hats on every eighth.
        t.Kick(at, 0.45);
        t.Kick(at + 2 * beat, 0.4);
        if (b % 4 == 3) t.Kick(at + 3.5 * beat, 0.3);
        t.Clap(at + beat, 0.18);
        t.Clap(at + 3 * beat, 0.18);
        for (int e = 0; e < 8; ++e) t.Hat(at + e * beat / 2, e % 2 ? 0.08 : 0.04);
        // Semitones above the root, one for each eighth note of the bar.
        const double bassLine[] = {0, 0, 12, 0, 7, 0, 12, 7};
        for (int e = 0; e < 8; ++e)
            t.Pluck(at + e * beat / 2, Note(root + bassLine[e]), 0.3, 0.3, b * 8 + e + 1);
        for (int k = 0; k < 4; ++k)
            for (double n : chords[b]) t.Mallet(at + (k + 0.5) * beat, Note(n), 0.25, 0.07);
        for (const Step& s : melody[b]) {
            // The extra 0.2 seconds lets a note ring into the next one. Seeding by pitch gives
            // repeated notes the same pick.
            t.Pluck(at + s.beat * beat, Note(s.midi), s.beats * beat + 0.2, 0.3,
                    static_cast<std::uint32_t>(s.midi));
            t.Mallet(at + s.beat * beat, Note(s.midi), 0.5, 0.1);
        }
    }
    t.Reverb(0.18, 1.0);
    t.WrapInto(loop);
    t.Normalize(0.7);
    return t;
}

}  // namespace sounds::music
