/*
 * Turns an avatar key, a number held as text, into one of sixteen fixed colours.
 */
#include "game/events/LevelRaceAvatars.h"

#include <charconv>

engine::Color LevelRaceAvatars::ColourOf(const std::string& key) {
    // Bright, well-separated hues that read against the panel's violet.
    static const engine::Color colours[Count] = {
        {0.95f, 0.33f, 0.36f}, {0.20f, 0.65f, 0.95f}, {0.35f, 0.78f, 0.36f}, {0.98f, 0.78f, 0.18f},
        {0.70f, 0.40f, 0.92f}, {0.10f, 0.75f, 0.72f}, {0.96f, 0.50f, 0.70f}, {0.55f, 0.40f, 0.25f},
        {0.40f, 0.45f, 0.95f}, {0.85f, 0.60f, 0.20f}, {0.30f, 0.55f, 0.35f}, {0.90f, 0.25f, 0.55f},
        {0.45f, 0.80f, 0.95f}, {0.65f, 0.70f, 0.20f}, {0.85f, 0.45f, 0.30f}, {0.50f, 0.50f, 0.60f}};
    // A key that does not start with a number leaves n at 1. So "7" gives colours[6], while "17"
    // and "abc" both give colours[0].
    int n = 1;
    std::from_chars(key.data(), key.data() + key.size(), n);
    if (n < 1 || n > Count) n = 1;
    return colours[n - 1];
}
