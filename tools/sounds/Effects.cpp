/*
 * Synthesizes the game's sound effects in code. Each function makes a Track of fixed length,
 * layers tones, noise, bells, mallets and sparkles on it at chosen start times, and returns it by
 * value. Finish closes all of them except BoostersFreeze, which must loop and so does its own
 * ending. Where LowPass is called partway, the order matters: the layers meant to be softened go
 * in before it and the bright ones after. Pitches are either plain frequencies or MIDI numbers
 * passed through Note.
 */
#include "tools/sounds/Effects.h"

namespace sounds::effects {

namespace {

// Short, percussive: the shape of most taps and chimes.
Envelope Perc(double decay, double release = 0.03) {
    // With a sustain of 0 the sound dies away through its decay alone, however long the note is
    // held.
    return {0.002, decay, 0, release};
}
// Held at a level, for whooshes and swells.
Envelope Swell(double attack, double release, double sustain = 0.9) {
    // The decay of 10 outlasts even the longest track here (3.6), so it never runs out within an
    // effect.
    return {attack, 10, sustain, release};
}

// Notes, by MIDI number.
constexpr double C4 = 60, E4 = 64, G4 = 67, C5 = 72, D5 = 74, E5 = 76, G5 = 79, A5 = 81, B5 = 83, C6 = 84,
                 D6 = 86, E6 = 88, G6 = 91, A6 = 93, B6 = 95, C7 = 96;

// Every effect ends the same way: a short fade so the cut never clicks, then a set loudness.
Track Finish(Track track, double peak, double reverbWet = 0, double room = 0.6) {
    // Reverb comes first so the fade also covers its tail, and Normalize last because both change
    // the peak. A wet level of 0 keeps short sounds such as Click dry.
    if (reverbWet > 0) track.Reverb(reverbWet, room);
    track.FadeOut(0.03);
    track.Normalize(peak);
    return track;
}

}  // namespace

// A low sine dropping from 180 to 60 gives the thump, falling noise the crack, and a few late
// sparkles the debris.
Track ExplosionCrack() {
    Track t(0.45);
    t.Tone(0, 0.12, 180, 60, Wave::Sine, Perc(0.06), 0.9);
    t.Noise(0, 0.15, 3200, 700, 1.2, {0.001, 0.045, 0, 0.05}, 1.4);
    t.Sparkle(0.03, 0.2, 4, 1800, 4200, 0.18);
    return Finish(t, 0.8, 0.15, 0.5);
}

// Noise and tone climb together, the tone to three times its starting pitch, while sparkles trail
// on after both.
Track StarShooting() {
    Track t(0.95);
    t.Noise(0, 0.5, 600, 5000, 2, Swell(0.25, 0.3, 0.6), 0.8);
    t.Tone(0, 0.45, 620, 1860, Wave::Triangle, Swell(0.15, 0.25, 0.7), 0.18);
    t.Sparkle(0.1, 0.65, 10, 2000, 6000, 0.22);
    return Finish(t, 0.75, 0.25, 1.0);
}

// The second bell sits a fifth above the first and the mallet an octave below it, so they blend
// into one strike.
Track StarRating() {
    Track t(0.85);
    t.Bell(0, Note(E6), 0.8, 0.6);
    t.Bell(0.01, Note(B6), 0.6, 0.2, 2.0, 1.0);
    t.Mallet(0, Note(E5), 0.4, 0.25);
    t.Sparkle(0.05, 0.35, 3, 3000, 6000, 0.12);
    return Finish(t, 0.75, 0.2, 0.8);
}

// A short upward rush; the sparkles start at 0.15, before it has ended, to cover the arrival.
Track StarFlyingToChest() {
    Track t(0.55);
    t.Noise(0, 0.25, 1200, 4000, 3, Swell(0.05, 0.15, 0.7), 0.7);
    t.Tone(0, 0.25, 900, 1500, Wave::Sine, Swell(0.03, 0.15, 0.6), 0.15);
    t.Sparkle(0.15, 0.3, 5, 2500, 5500, 0.18);
    return Finish(t, 0.7, 0.2, 0.6);
}

Track ProgressNextLevel() {
    Track t(0.85);
    const double notes[] = {C5, E5, G5, C6};
    // Climbs a C major chord and gets louder, from 0.5 to 0.8; the last note, at 0.24, coincides
    // with the bell below.
    for (int i = 0; i < 4; ++i) t.Mallet(0.08 * i, Note(notes[i]), 0.5, 0.5 + 0.1 * i);
    t.Bell(0.24, Note(C6), 0.55, 0.15);
    return Finish(t, 0.75, 0.2, 0.7);
}

Track PopupOutOfSpace() {
    Track t(0.75);
    const Envelope held{0.01, 0.3, 0.6, 0.1};
    t.Tone(0, 0.15, Note(G4), Note(G4), Wave::Square, held, 0.3);
    // The second note is lower and also sags by 4 percent, which makes it sound let down. The
    // mallets double both notes an octave below.
    t.Tone(0.2, 0.3, Note(E4), Note(E4) * 0.96, Wave::Square, held, 0.3);
    t.Mallet(0, Note(G4 - 12), 0.3, 0.3);
    t.Mallet(0.2, Note(E4 - 12), 0.4, 0.3);
    t.LowPass(2400);
    return Finish(t, 0.7, 0.15, 0.5);
}

Track LevelFlyingToChest() {
    Track t(0.55);
    t.Noise(0, 0.25, 800, 3000, 2.5, Swell(0.08, 0.12, 0.7), 0.7);
    // The pluck and bell wait until 0.28, just after the rush of 0.25, and mark the landing a
    // fifth apart.
    t.Pluck(0.28, Note(G5), 0.25, 0.5);
    t.Bell(0.28, Note(D6), 0.25, 0.15);
    return Finish(t, 0.7, 0.2, 0.6);
}

Track FoundNewItem() {
    Track t(1.15);
    const double arpeggio[] = {G5, C6, E6, G6};
    for (int i = 0; i < 4; ++i) t.Bell(0.07 * i, Note(arpeggio[i]), 0.6, 0.4);
    const Envelope chord{0.02, 0.4, 0.5, 0.35};
    // The soft chord enters at 0.25, right after the last arpeggio bell at 0.21.
    for (double n : {C5, E5, G5}) t.Tone(0.25, 0.4, Note(n), Note(n), Wave::Triangle, chord, 0.12);
    t.Sparkle(0.25, 0.6, 8, 2500, 6500, 0.15);
    return Finish(t, 0.8, 0.25, 1.0);
}

Track DailyGiftOpening() {
    Track t(1.35);
    t.Tone(0, 0.08, 120, 70, Wave::Sine, Perc(0.06), 0.8);
    // The noise swells until 0.8, and the bells answer at 0.85 as the release.
    t.Noise(0.05, 0.75, 400, 6000, 2.5, Swell(0.6, 0.15, 1), 0.5);
    for (double n : {C6, E6, G6}) t.Bell(0.85, Note(n), 0.5, 0.3);
    t.Sparkle(0.8, 0.45, 10, 2500, 7000, 0.15);
    return Finish(t, 0.8, 0.25, 1.0);
}

Track DailyGiftClaim() {
    Track t(1.0);
    t.Bell(0, Note(B5), 0.25, 0.45, 2.0, 1.5);  // the classic coin step: a fourth up
    t.Bell(0.07, Note(E6), 0.6, 0.5, 2.0, 1.5);
    // The chord arrives once both coin notes have sounded, at 0.2.
    for (double n : {C6, E6, G6}) t.Mallet(0.2, Note(n), 0.6, 0.2);
    t.Sparkle(0.15, 0.5, 7, 3000, 7000, 0.15);
    return Finish(t, 0.8, 0.2, 0.8);
}

Track CompleteLevel() {
    Track t(2.3);
    const Envelope brass{0.015, 0.25, 0.6, 0.08};
    const double pickup[] = {G4, C5, E5};
    // Three pickup notes 0.12 apart, each doubled an octave higher, lead to the held note at 0.36.
    // That one ends at 0.68, leaving a small gap before the finale at 0.8.
    for (int i = 0; i < 3; ++i) {
        t.Tone(0.12 * i, 0.09, Note(pickup[i]), Note(pickup[i]), Wave::Square, brass, 0.22);
        t.Tone(0.12 * i, 0.09, Note(pickup[i] + 12), Note(pickup[i] + 12), Wave::Triangle, brass, 0.12);
    }
    t.Tone(0.36, 0.32, Note(G5), Note(G5), Wave::Square, brass, 0.22, 5, 0.004);
    const Envelope finale{0.02, 0.8, 0.5, 0.6};
    for (double n : {C5, E5, G5, C6})
        t.Tone(0.8, 0.9, Note(n), Note(n), Wave::Square, finale, 0.12, 5, 0.004);
    t.Tone(0.8, 0.9, Note(C4 - 12), Note(C4 - 12), Wave::Triangle, finale, 0.35);
    t.Kick(0.8, 0.6);
    t.Noise(0.8, 0.1, 7000, 4000, 0.8, {0.002, 0.5, 0, 0.6}, 0.3);
    t.LowPass(6000);
    // Added after LowPass so the bells stay bright. They alternate C7 and G6, starting with C7.
    for (int i = 0; i < 4; ++i) t.Bell(0.8 + 0.06 * i, Note(C6 + (i % 2 ? 7 : 12)), 0.6, 0.15);
    t.Sparkle(0.85, 1.1, 12, 2500, 7000, 0.12);
    return Finish(t, 0.85, 0.25, 1.2);
}

// Two bells step up a fourth; the mallet strengthens the second from an octave below.
Track CompleteGoal() {
    Track t(0.75);
    t.Bell(0, Note(G5), 0.4, 0.45);
    t.Bell(0.09, Note(C6), 0.6, 0.5);
    t.Mallet(0.09, Note(C5), 0.4, 0.25);
    return Finish(t, 0.75, 0.2, 0.7);
}

Track CoinsReward() {
    Track t(0.95);
    // The same fourth three times, each pair a whole tone higher; the upper note of each pair is
    // the louder one.
    const double pings[] = {B5, E6, B5 + 2, E6 + 2, B5 + 4, E6 + 4};
    for (int i = 0; i < 6; ++i) t.Bell(0.065 * i, Note(pings[i]), 0.3, i % 2 ? 0.4 : 0.3, 2.0, 1.4);
    t.Sparkle(0.2, 0.5, 6, 3500, 7500, 0.12);
    return Finish(t, 0.75, 0.15, 0.6);
}

Track Click() {
    Track t(0.12);
    t.Tone(0, 0.03, 1400, 900, Wave::Sine, {0.001, 0.03, 0, 0.05}, 0.6);
    t.Tone(0, 0.02, 700, 650, Wave::Triangle, {0.001, 0.025, 0, 0.04}, 0.3);
    // A burst of only 0.004 gives the contact its tick; the two tones above add the body.
    t.Noise(0, 0.004, 3000, 3000, 1, {0.0005, 0.003, 0, 0.004}, 0.4);
    return Finish(t, 0.55);
}

Track ChestOpening() {
    Track t(1.65);
    // 110 is a frequency, not a MIDI number, so it doesn't go through Note.
    t.Mallet(0, 110, 0.3, 0.7);
    t.Noise(0, 0.05, 900, 500, 1, Perc(0.04), 0.6);
    t.Noise(0.15, 0.3, 500, 5000, 2, Swell(0.25, 0.1, 0.8), 0.35);
    const double chord[] = {C5, E5, G5, C6, E6};
    // The bells spread from 0.35 to 0.53, starting while the rush of noise is still sounding.
    for (int i = 0; i < 5; ++i) t.Bell(0.35 + 0.045 * i, Note(chord[i]), 1.0, 0.3);
    t.Sparkle(0.35, 1.0, 14, 2500, 7000, 0.13);
    return Finish(t, 0.8, 0.3, 1.2);
}

// Tone and noise both fall, the tone to a third of its pitch, like something being drawn back.
Track BoostersUndo() {
    Track t(0.45);
    t.Tone(0, 0.25, 1200, 400, Wave::Sine, {0.01, 0.3, 0.5, 0.1}, 0.5);
    t.Noise(0, 0.2, 3000, 800, 2, Swell(0.05, 0.1, 0.6), 0.4);
    return Finish(t, 0.7, 0.15, 0.4);
}

Track BoostersMagnet() {
    Track t(1.0);
    const Envelope hum{0.05, 10, 0.8, 0.15};
    // The two hums are an octave apart, rise by a fifth and share one vibrato, so they move as a
    // single sound.
    t.Tone(0, 0.7, 220, 330, Wave::Saw, hum, 0.3, 8, 0.03);
    t.Tone(0, 0.7, 440, 660, Wave::Sine, hum, 0.2, 8, 0.03);
    t.LowPass(2500);
    t.Bell(0.78, Note(A5), 0.22, 0.35, 1.4, 2.5);  // the clink of things arriving
    return Finish(t, 0.7, 0.15, 0.5);
}

Track BoostersFreeze() {
    // The lap is eight bells of 0.3 each, so the beat carries on across the seam. The extra 1.2
    // leaves room for the last bell, which ends at 3.0, and the reverb.
    constexpr double loop = 2.4;
    Track t(loop + 1.2);
    t.Noise(0, loop, 6000, 6000, 4, {0.001, 10, 1, 0.001}, 0.12);
    const double icy[] = {E6, B6, G6 + 1, E6 + 6, B6 - 12, G6 + 1 + 12, E6, A6 + 1};
    // Loudness alternates every two bells and the fifth argument cycles every three, so the
    // combination repeats only after six.
    for (int i = 0; i < 8; ++i) t.Bell(0.3 * i, Note(icy[i]), 0.9, i % 2 ? 0.22 : 0.3, 1.0 + (i % 3), 0.8);
    // Reverb must precede the wrap so its tail is folded in as well, and Normalize must follow
    // because the overlap can raise the peak. A fade-out as in Finish would leave a dip at each
    // lap.
    t.Reverb(0.35, 1.0);
    t.WrapInto(loop);  // the tails ring on into the next lap: no seam
    t.Normalize(0.6);
    return t;
}

Track BoostersFan() {
    Track t(1.35);
    t.Noise(0, 0.7, 400, 1800, 0.8, Swell(0.3, 0.5, 0.8), 0.6);
    // The higher noise joins 0.1 later over the deep one, and both end at 0.7, ahead of the slowly
    // wobbling tone.
    t.Noise(0.1, 0.6, 1500, 4000, 2, Swell(0.3, 0.4, 0.6), 0.35, 9);
    t.Tone(0, 0.8, 90, 140, Wave::Triangle, Swell(0.3, 0.4, 0.7), 0.2, 12, 0.05);
    return Finish(t, 0.7, 0.1, 0.5);
}

Track BoostersBounce() {
    Track t(0.45);
    t.Tone(0, 0.06, 300, 600, Wave::Sine, {0.002, 10, 1, 0.001}, 0.5);
    // Starts at 0.06 on 600, exactly where and when the first tone ends, so the jump turns into a
    // wobbling fall without a break.
    t.Tone(0.06, 0.3, 600, 350, Wave::Sine, Perc(0.15, 0.06), 0.55, 14, 0.06);
    t.Mallet(0, 200, 0.2, 0.3);
    return Finish(t, 0.7);
}

Track BoostersAirplane() {
    Track t(1.6);
    const Envelope flyBy{0.45, 10, 0.8, 0.35};
    // The propeller's chop is a fast vibrato; the pitch falls as it passes.
    t.Tone(0, 1.2, 115, 85, Wave::Saw, flyBy, 0.35, 28, 0.08);
    t.LowPass(1800);
    // Added after LowPass, so the air noise keeps its highs while the engine is muffled.
    t.Noise(0, 1.2, 500, 1500, 1, flyBy, 0.35);
    return Finish(t, 0.7, 0.1, 0.5);
}

Track AirplaneSmall() {
    Track t(0.85);
    const Envelope flyBy{0.2, 10, 0.8, 0.2};
    // Exactly twice the pitches of BoostersAirplane in half the time, with a quicker vibrato.
    t.Tone(0, 0.6, 230, 170, Wave::Saw, flyBy, 0.3, 36, 0.08);
    t.LowPass(2600);
    t.Noise(0, 0.6, 1000, 3000, 1.5, flyBy, 0.3);
    return Finish(t, 0.7, 0.1, 0.4);
}

Track NewToolHairbrush() {
    Track t(1.05);
    for (int i = 0; i < 3; ++i) {
        // Strokes alternate direction, rising, falling and rising; each lasts 0.18 of its 0.3
        // slot, which leaves a pause between them.
        const bool down = i % 2;
        t.Noise(0.3 * i, 0.18, down ? 4500 : 2500, down ? 2500 : 4500, 1.5, Swell(0.05, 0.08, 0.8), 0.6,
                i + 1);
    }
    t.Sparkle(0.85, 0.15, 2, 4000, 6000, 0.15);
    return Finish(t, 0.65, 0.1, 0.4);
}

Track NewToolLipstick() {
    Track t(0.75);
    // A rising, trembling slide, then a dull click at 0.35 with a bell just behind it.
    t.Tone(0, 0.2, 900, 1600, Wave::Sine, Swell(0.02, 0.05, 0.8), 0.35, 18, 0.02);
    t.Tone(0.35, 0.04, 500, 250, Wave::Sine, Perc(0.04), 0.6);
    t.Bell(0.38, Note(E6), 0.35, 0.25);
    return Finish(t, 0.7, 0.15, 0.5);
}

Track NewToolPowder() {
    Track t(0.85);
    // The low falling noise is the puff; the higher, quieter one gives it air, and the sparkles
    // settle afterwards.
    t.Noise(0, 0.25, 800, 400, 0.7, {0.01, 0.15, 0.3, 0.2}, 0.7);
    t.Noise(0.02, 0.2, 5000, 7000, 2, Swell(0.05, 0.2, 0.5), 0.2, 4);
    t.Sparkle(0.1, 0.55, 6, 3000, 7000, 0.15);
    return Finish(t, 0.65, 0.2, 0.7);
}

Track NewToolSoap() {
    Track t(0.95);
    const double bubbles[][2] = {{0, 300}, {0.11, 420}, {0.19, 360}, {0.33, 520}, {0.45, 440}, {0.6, 600}};
    // Each bubble is a start time and a pitch that triples, such as 300 to 900. The gaps vary from
    // 0.08 to 0.15 so they don't sound mechanical.
    for (const auto& b : bubbles) t.Tone(b[0], 0.05, b[1], b[1] * 3, Wave::Sine, Perc(0.04, 0.03), 0.5);
    return Finish(t, 0.7, 0.2, 0.5);
}

Track CryVoice() {
    Track t(1.35);
    const Formants ah{800, 1200, 2800};
    t.Voice(0, 0.45, 520, 430, ah, {0.04, 10, 1, 0.08}, 0.6);
    // The second sob drops further than the first (500 to 330 against 520 to 430) and fades while
    // held; it ends at 1.1, just before the sniff.
    t.Voice(0.55, 0.55, 500, 330, ah, {0.05, 0.5, 0.6, 0.15}, 0.6);
    t.Noise(1.12, 0.06, 2800, 3200, 2, Swell(0.02, 0.04), 0.2, 5);  // a sniff
    return Finish(t, 0.7, 0.15, 0.5);
}

Track GiggleVoice() {
    Track t(0.95);
    const Formants ee{300, 2300, 3000};
    for (int i = 0; i < 5; ++i) {
        // Each laugh starts 30 lower, from 760 down to 640, and drops 8 percent within itself.
        const double pitch = 760 - 30 * i;
        t.Voice(0.13 * i, 0.07, pitch, pitch * 0.92, ee, {0.008, 10, 1, 0.04}, 0.6);
    }
    return Finish(t, 0.7, 0.12, 0.4);
}

Track CollectItems() {
    Track t(0.22);
    t.Tone(0, 0.05, 880, 1320, Wave::Triangle, Perc(0.06), 0.5);
    // The mallet strikes 1320, the pitch the tone is sliding up to, so the two merge.
    t.Mallet(0.03, 1320, 0.18, 0.4);
    return Finish(t, 0.7);
}

Track NewToolAppear() {
    Track t(1.05);
    t.Noise(0, 0.6, 500, 6000, 3, Swell(0.55, 0.3, 0.8), 0.35);
    const double rise[] = {C6, D6, E6, G6, A6, C7};
    // The bells climb a five-note scale from 0.1 to 0.45, inside the swell of the noise.
    for (int i = 0; i < 6; ++i) t.Bell(0.1 + 0.07 * i, Note(rise[i]), 0.4, 0.25);
    t.Sparkle(0.4, 0.5, 6, 3000, 7000, 0.12);
    return Finish(t, 0.75, 0.25, 0.9);
}

Track NewToolApply() {
    Track t(0.8);
    // A soft tap falling an octave comes first; both bells then ring together at 0.05, a fifth
    // apart.
    t.Tone(0, 0.05, 600, 300, Wave::Sine, Perc(0.05), 0.5);
    t.Bell(0.05, Note(G5), 0.5, 0.3);
    t.Bell(0.05, Note(D6), 0.5, 0.25);
    t.Sparkle(0.05, 0.55, 8, 3000, 7000, 0.14);
    return Finish(t, 0.7, 0.2, 0.7);
}

// The shortest and quietest effect here, left without reverb.
Track HoverItem() {
    Track t(0.07);
    t.Tone(0, 0.01, 1800, 1500, Wave::Sine, {0.001, 0.012, 0, 0.02}, 0.5);
    return Finish(t, 0.3);
}

Track RewardItemFlyout() {
    Track t(0.45);
    // A quick rising pop; the rush starts at 0.02 and the bell tops it at 0.12.
    t.Tone(0, 0.06, 400, 900, Wave::Sine, Perc(0.05), 0.5);
    t.Noise(0.02, 0.2, 1500, 5000, 2.5, Swell(0.05, 0.12, 0.7), 0.45);
    t.Bell(0.12, Note(G6), 0.3, 0.15);
    return Finish(t, 0.7, 0.15, 0.5);
}

Track LoadingTransition() {
    Track t(0.85);
    // The attack takes 0.35 of the 0.4 held, so the sound keeps growing almost until it is let go.
    t.Noise(0, 0.4, 300, 2500, 1.2, Swell(0.35, 0.35, 0.9), 0.6);
    t.Tone(0, 0.4, 300, 600, Wave::Triangle, Swell(0.3, 0.3, 0.8), 0.1);
    return Finish(t, 0.6, 0.2, 0.7);
}

Track NewToolAccomplished() {
    Track t(1.65);
    // Pairs of start time and MIDI note. The bell chord below begins at 0.7, together with the
    // last one.
    const double tune[][2] = {{0, C5}, {0.14, E5}, {0.28, G5}, {0.42, E5}, {0.56, G5}, {0.7, C6}};
    for (const auto& n : tune) t.Mallet(n[0], Note(n[1]), 0.45, 0.45);
    t.Pluck(0, Note(C4 - 12), 0.6, 0.4);
    t.Pluck(0.56, Note(G4 - 24), 0.5, 0.35);
    for (double n : {C6, E6, G6}) t.Bell(0.7, Note(n), 0.9, 0.22);
    t.Sparkle(0.72, 0.8, 10, 2500, 7000, 0.12);
    return Finish(t, 0.8, 0.25, 1.0);
}

Track ThreeItemMatch() {
    Track t(0.9);
    t.Tone(0, 0.04, 300, 150, Wave::Sine, Perc(0.04), 0.6);
    const double chime[] = {E6, G6, C7};
    // Three chimes 0.05 apart; the last, C7 at 0.1, lands with the mallet two octaves below it.
    for (int i = 0; i < 3; ++i) t.Bell(0.05 * i, Note(chime[i]), 0.6, 0.35);
    t.Mallet(0.1, Note(C5), 0.4, 0.25);
    t.Sparkle(0.1, 0.45, 6, 3000, 7000, 0.14);
    return Finish(t, 0.8, 0.2, 0.7);
}

}  // namespace sounds::effects
