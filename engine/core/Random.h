#pragma once
// The one random source of the game: seeded once at start (--seed) and reseeded by tests.
// Main thread only.
#include <cstdint>
#include <random>
#include <string>

namespace engine {

class Random {
  public:
    static void Seed(std::uint64_t seed);
    // Uniform in [min, max] (both ends included).
    static float Range(float min, float max);
    // Uniform in [min, max); an empty range yields min with one log line.
    static int Range(int min, int maxExclusive);
    static float Value() { return Range(0.0f, 1.0f); }
    static std::uint64_t Next64();
    // 32 lowercase hex digits from the seeded source (identifiers, not secrets).
    static std::string Guid();
    static std::mt19937_64& Engine() { return engine; }

  private:
    static inline std::mt19937_64 engine{20261226};
};

}  // namespace engine
