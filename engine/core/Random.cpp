/*
 * Draws floats, integers and identifiers from one shared engine, so a seed fixes the whole
 * sequence and an added draw changes the results after it.
 */
#include "engine/core/Random.h"

#include "engine/core/Log.h"

namespace engine {

void Random::Seed(std::uint64_t seed) {
    engine.seed(seed);
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Draw on a 24-bit grid so both ends are reachable, as a closed range promises.
    std::uint64_t bits = engine() >> 40;
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * t;
}

int Random::Range(int min, int maxExclusive) {
    // Returns without drawing, so an empty range does not shift later results.
    if (maxExclusive <= min) {
        Log::Format("Random::Range: empty range [{}, {}), using {}", min, maxExclusive, min);
        return min;
    }
    // The distribution includes both ends, hence the - 1: (0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<long long> dist(min, static_cast<long long>(maxExclusive) - 1);
    return static_cast<int>(dist(engine));
}

std::uint64_t Random::Next64() {
    return engine();
}

std::string Random::Guid() {
    static const char* hex = "0123456789abcdef";
    std::string out(32, '0');
    std::uint64_t a = engine(), b = engine();
    for (int i = 0; i < 16; ++i) {
        // Lowest hex digit first: a value of 0x12 is written as "21" followed by zeros.
        out[i] = hex[(a >> (i * 4)) & 0xF];
        out[16 + i] = hex[(b >> (i * 4)) & 0xF];
    }
    return out;
}

}  // namespace engine
